#pragma once
// Base of every web-service node: one account at one photo or video site.
// Kind bit 0x100 besides the service's own; the ready flag means signed in
// and is false until the user signs in.

#include "core/ZoltNode.h"

class NodeInternet : public ZoltNode
{
public:
    // The node's own sign-in window ended without signing in; cleared when a
    // sign-in starts.
    bool HasLoginFailed() const { return m_loginFailed; }
    void SetLoginFailed(bool failed) { m_loginFailed = failed; }

protected:
    NodeInternet();

private:
    bool m_loginFailed = false;
};
