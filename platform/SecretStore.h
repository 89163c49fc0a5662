#pragma once
// The desktop's store of secrets, the freedesktop Secret Service, through
// libsecret: the passwords the user lets the program remember are kept
// there when the desktop offers one, under a schema of the program's own
// with two attributes, the kind of password and the account.
//
// Callers may rely on:
// - IsAvailable is true only when a Secret Service already runs on the
//   session bus and its default collection exists and is unlocked. Nothing
//   is started for the question (no bus, no service), and no call of this
//   class ever makes the desktop show a prompt: with the collection locked
//   or missing the store counts as absent.
// - Every call blocks its thread for at most a few seconds, on any thread.
// - Failures are false results; nothing is logged (secrets stay out of logs).

#include <string>

namespace platform {

class SecretStore
{
public:
    static bool IsAvailable();
    // Keeps secret for (kind, account), replacing what was kept; label is
    // what the desktop's key manager shows.
    static bool Store(const std::string& kind, const std::string& account, const std::string& label,
                      const std::string& secret);
    // The secret kept for (kind, account); false when none is.
    static bool Lookup(const std::string& kind, const std::string& account, std::string& secret);
    // True when nothing is kept for (kind, account) afterwards.
    static bool Remove(const std::string& kind, const std::string& account);
};

} // namespace platform
