/*
 * Saves, finds and deletes passwords in the desktop's keyring through libsecret, each keyed by
 * kind and account under one fixed schema. Storing, looking up and removing each ask IsAvailable
 * first, anew on every call, since the service may stop or the collection be locked in between.
 * That check runs in steps: a usable session bus address, an owner of the service name, a session
 * with the service, then the lock state of the default collection. Nothing is kept between calls
 * here but the constant schema.
 */
#include "platform/SecretStore.h"

#include <gio/gio.h>
#include <libsecret/secret.h>

#include <memory>

namespace platform {

namespace {

const char kServiceName[] = "org.freedesktop.secrets";
// How long a question to the bus may take.
const int kBusTimeoutMs = 3000;

const SecretSchema* Schema()
{
    // The reserved fields stay zero.
    static const SecretSchema schema = [] {
        SecretSchema made{};
        // Items are matched by this name and the attributes, so changing either leaves passwords
        // stored earlier unfound.
        made.name = "zoltmanager.SavedPassword";
        made.flags = SECRET_SCHEMA_NONE;
        // The zeroed entries after these two end the attribute list.
        made.attributes[0] = {"kind", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &schema;
}

// Drops the reference that g_bus_get_sync and the libsecret getters hand to their caller, on every
// return path.
struct ObjectUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};

// The session bus when one is set up; GIO is never asked to launch one.
GDBusConnection* SessionBus()
{
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    // An autolaunch: address would make connecting run a launcher, so it counts as no bus, like a
    // missing or empty address.
    const bool usable = address && *address && !g_str_has_prefix(address, "autolaunch:");
    g_free(address);
    return usable ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr) : nullptr;
}

// Whether the service runs now: asking it directly would have the bus start it.
bool IsServiceRunning(GDBusConnection* bus)
{
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner",
                                                  g_variant_new("(s)", kServiceName), G_VARIANT_TYPE("(b)"),
                                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, kBusTimeoutMs, nullptr, nullptr);
    if (!reply)
        return false;
    // g_variant_get writes an int-sized gboolean for "b"; a C++ bool here would be overrun.
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

} // namespace

bool SecretStore::IsAvailable()
{
    std::unique_ptr<GDBusConnection, ObjectUnref> bus(SessionBus());
    if (!bus || !IsServiceRunning(bus.get()))
        return false;
    std::unique_ptr<SecretService, ObjectUnref> service(
        secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, nullptr));
    if (!service)
        return false;
    std::unique_ptr<SecretCollection, ObjectUnref> collection(
        secret_collection_for_alias_sync(service.get(), SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr,
                                         nullptr));
    return collection && !secret_collection_get_locked(collection.get());
}

bool SecretStore::Store(const std::string& kind, const std::string& account, const std::string& label,
                        const std::string& secret)
{
    // The trailing arguments are name and value pairs ended by nullptr; the names must be those in
    // Schema().
    return IsAvailable() && secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                                       secret.c_str(), nullptr, nullptr, "kind", kind.c_str(),
                                                       "account", account.c_str(), nullptr);
}

bool SecretStore::Lookup(const std::string& kind, const std::string& account, std::string& secret)
{
    if (!IsAvailable())
        return false;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, nullptr, "kind", kind.c_str(), "account",
                                               account.c_str(), nullptr);
    if (!found)
        return false;
    // Copied first, because the free wipes and releases libsecret's buffer.
    secret = found;
    secret_password_free(found);
    return true;
}

bool SecretStore::Remove(const std::string& kind, const std::string& account)
{
    if (!IsAvailable())
        return false;
    // The call also returns false when nothing matched, so only the error marks a failure;
    // removing an absent password gives true.
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "kind", kind.c_str(), "account", account.c_str(),
                               nullptr);
    const bool cleared = !error;
    if (error)
        g_error_free(error);
    return cleared;
}

} // namespace platform
