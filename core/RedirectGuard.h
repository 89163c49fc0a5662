#pragma once
// Where the connections of one libcurl exchange may lead. A server may
// answer with a redirect to any address; one reached at a public address
// must not send the program on to this computer or its networks (a router's
// pages, a cloud machine's metadata service at 169.254.169.254). So every
// connection after the first must go to a public address or to one of the
// first connection's own class: a server on this computer or the local
// network (a media server, a test's stand-in) may still send the program to
// its neighbours of that class.
//
// The program's one redirect policy: a transfer that follows redirects
// follows at most ten (Follow), and the connections of every transfer are
// checked by a guard (Apply) that tells the user of a redirect it refused.

#include <curl/curl.h>

#include <wx/string.h>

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

    // Lets the handle follow redirects, as far as the policy goes; what they
    // lead to is checked by the guard applied to the transfer.
    static void Follow(CURL* handle);

    // Checks every connection the handle opens, and every request it sends,
    // from now on; the guard must outlive the transfer, or be released from a
    // handle that lives on.
    void Apply(CURL* handle);
    static void Release(CURL* handle);
    // Whether a connection was refused (the transfer then fails).
    bool WasRefused() const { return m_refused; }
    // Warns, when a connection was refused, that the answer from url
    // pointed to an address that is not followed.
    void TellRefusal(const wxString& url) const;

private:
    // Whether a connection to an address of the class may be used; the
    // first sets the origin.
    bool Admit(AddressClass target);
    static curl_socket_t OpenSocket(void* guard, curlsocktype purpose, curl_sockaddr* address);
    // Every request, also one on a connection kept from an earlier transfer,
    // which opens no socket.
    static int CheckRequest(void* guard, char* peer, char* local, int peerPort, int localPort);

    bool m_hasOrigin = false;
    AddressClass m_origin = ADDRESS_PUBLIC;
    bool m_refused = false;
};
