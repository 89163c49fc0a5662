/*
 * Sorts addresses into classes and refuses connections that leave the class of the first for
 * anything but a public address. Apply hooks a guard into a libcurl handle at two points, and both
 * OpenSocket and CheckRequest reduce the address to a class and ask Admit. Admit records the first
 * class as the origin and notes refusals, which TellRefusal reports after the transfer. The origin
 * lasts as long as the guard, so each exchange needs a guard of its own.
 */
#include "core/RedirectGuard.h"

#include "core/CurlSetup.h"

#include <wx/intl.h>
#include <wx/log.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <cstring>

namespace {

const long kMaxRedirects = 10;

// In host order.
RedirectGuard::AddressClass ClassifyIpv4(uint32_t address)
{
    const auto in = [address](uint32_t network, int bits) {
        return (address >> (32 - bits)) == (network >> (32 - bits));
    };
    if (in(0x7F000000, 8) || in(0x00000000, 8))
        return RedirectGuard::ADDRESS_LOOPBACK;
    if (in(0xA9FE0000, 16))
        return RedirectGuard::ADDRESS_LINK_LOCAL;
    // 192.0.0.0/24 holds the protocol assignments: carrier NAT64 and DS-Lite gateways.
    if (in(0x0A000000, 8) || in(0xAC100000, 12) || in(0xC0A80000, 16) || in(0x64400000, 10) || in(0xC0000000, 24) ||
        in(0xE0000000, 3))
        return RedirectGuard::ADDRESS_PRIVATE;
    return RedirectGuard::ADDRESS_PUBLIC;
}

RedirectGuard::AddressClass ClassifyIpv6(const unsigned char* bytes)
{
    static const unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    static const unsigned char kZero[15] = {};
    if (std::memcmp(bytes, kMappedPrefix, sizeof kMappedPrefix) == 0)
        return ClassifyIpv4(uint32_t(bytes[12]) << 24 | uint32_t(bytes[13]) << 16 | uint32_t(bytes[14]) << 8 |
                            bytes[15]);
    // Matches :: and ::1, which differ in the last byte alone.
    if (std::memcmp(bytes, kZero, sizeof kZero) == 0 && bytes[15] <= 1)
        return RedirectGuard::ADDRESS_LOOPBACK;
    // The mask keeps the top two bits of the second byte, which makes this fe80::/10, from fe80 to
    // febf.
    if (bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0x80)
        return RedirectGuard::ADDRESS_LINK_LOCAL;
    // fec0::/10, the old site-local range, still names hosts of the site.
    const bool siteLocal = bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0xC0;
    if ((bytes[0] & 0xFE) == 0xFC || bytes[0] == 0xFF || siteLocal)
        return RedirectGuard::ADDRESS_PRIVATE;
    return RedirectGuard::ADDRESS_PUBLIC;
}

} // namespace

RedirectGuard::AddressClass RedirectGuard::Classify(const sockaddr* address)
{
    // The address is stored in network order, while ClassifyIpv4 compares in host order.
    if (address->sa_family == AF_INET)
        return ClassifyIpv4(ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr));
    if (address->sa_family == AF_INET6)
        return ClassifyIpv6(reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr.s6_addr);
    // Unix sockets and the like name this computer.
    return ADDRESS_LOOPBACK;
}

bool RedirectGuard::MayFollow(AddressClass origin, AddressClass target)
{
    // The classes have no ranking: a private origin may lead to private or public addresses, but
    // not to loopback or link-local ones.
    return target == ADDRESS_PUBLIC || target == origin;
}

void RedirectGuard::Follow(CURL* handle)
{
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
}

void RedirectGuard::Apply(CURL* handle)
{
    // This callback runs before a connection is made, so a refused address is never contacted. The
    // request callback below covers connections that are reused.
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, &RedirectGuard::OpenSocket);
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, &RedirectGuard::CheckRequest);
    curl_easy_setopt(handle, CURLOPT_PREREQDATA, this);
}

void RedirectGuard::Release(CURL* handle)
{
    // The handle would otherwise keep pointers to a guard that may be gone by its next transfer.
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, nullptr);
    curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, nullptr);
    curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, nullptr);
    curl_easy_setopt(handle, CURLOPT_PREREQDATA, nullptr);
}

bool RedirectGuard::Admit(AddressClass target)
{
    if (!m_hasOrigin) {
        m_hasOrigin = true;
        m_origin = target;
    } else if (!MayFollow(m_origin, target)) {
        // Stays set for the life of the guard, so the refusal can still be told once the transfer
        // has failed.
        m_refused = true;
        return false;
    }
    return true;
}

int RedirectGuard::CheckRequest(void* data, char* peer, char*, int, int)
{
    sockaddr_in6 v6{};
    sockaddr_in v4{};
    const sockaddr* address = nullptr;
    if (peer && inet_pton(AF_INET, peer, &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        address = reinterpret_cast<const sockaddr*>(&v4);
    } else if (peer && inet_pton(AF_INET6, peer, &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        address = reinterpret_cast<const sockaddr*>(&v6);
    }
    // A peer that cannot be read as an address counts as loopback, which a public origin may not
    // reach.
    const AddressClass target = address ? Classify(address) : ADDRESS_LOOPBACK;
    return static_cast<RedirectGuard*>(data)->Admit(target) ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

void RedirectGuard::TellRefusal(const wxString& url) const
{
    if (m_refused)
        wxLogWarning(_("The answer from %s pointed to an address of this computer or its local network, "
                       "which is not followed."),
                     DescribeUrlForLog(url));
}

curl_socket_t RedirectGuard::OpenSocket(void* data, curlsocktype purpose, curl_sockaddr* address)
{
    if (purpose == CURLSOCKTYPE_IPCXN && !static_cast<RedirectGuard*>(data)->Admit(Classify(&address->addr)))
        return CURL_SOCKET_BAD;
    // The close-on-exec flag keeps programs launched meanwhile from inheriting the socket.
    return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}
