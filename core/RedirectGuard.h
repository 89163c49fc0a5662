#pragma once
// Where the connections of one libcurl exchange may lead. A server may
// answer with a redirect to any address; one reached at a public address
// must not send the program on to this computer or its networks (a router's
// pages, a cloud machine's metadata service at 169.254.169.254). So every
// connection after the first must go to a public address or to one of the
// first connection's own class: a server on this computer or the local
// network (a media server, a test's stand-in) may still send the program to
// its neighbours of that class.

#include <curl/curl.h>

struct sockaddr;

class RedirectGuard
{
public:
    enum AddressClass
    {
        ADDRESS_PUBLIC,
        // The private ranges of IPv4 and IPv6, shared address space, and
        // multicast and reserved addresses (nothing public lives there).
        ADDRESS_PRIVATE,
        ADDRESS_LINK_LOCAL,
        // Loopback and the unspecified address, which reaches this computer.
        ADDRESS_LOOPBACK
    };

    static AddressClass Classify(const sockaddr* address);
    static bool MayFollow(AddressClass origin, AddressClass target);

    // Checks every connection the handle opens from now on; the guard must
    // outlive the transfer.
    void Apply(CURL* handle);
    // Whether a connection was refused (the transfer then fails).
    bool WasRefused() const { return m_refused; }

private:
    static curl_socket_t OpenSocket(void* guard, curlsocktype purpose, curl_sockaddr* address);

    bool m_hasOrigin = false;
    AddressClass m_origin = ADDRESS_PUBLIC;
    bool m_refused = false;
};
