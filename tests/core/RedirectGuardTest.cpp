// Which addresses a followed redirect may lead to, by the class of the
// first connection's address.

#include "core/RedirectGuard.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <string>

namespace {

// Checks the two halves of the redirect decision separately, each with a table. The first turns
// address texts into socket addresses and compares the class that Classify gives them. The second
// passes classes straight to MayFollow, so it needs no addresses and a failure there points to the
// rule, not to the ranges. Nothing connects to a network.
RedirectGuard::AddressClass ClassOf(const std::string& text)
{
    // Large enough and suitably aligned for both address families, and zeroed so that the port and
    // other unset fields have a fixed value.
    sockaddr_storage storage{};
    if (text.find(':') == std::string::npos) {
        auto* address = reinterpret_cast<sockaddr_in*>(&storage);
        address->sin_family = AF_INET;
        // inet_pton returns 1 only for a valid text, so a mistyped row shows up here as well. An
        // ASSERT would not compile in a function that returns a value.
        EXPECT_EQ(inet_pton(AF_INET, text.c_str(), &address->sin_addr), 1) << text;
    } else {
        auto* address = reinterpret_cast<sockaddr_in6*>(&storage);
        address->sin6_family = AF_INET6;
        EXPECT_EQ(inet_pton(AF_INET6, text.c_str(), &address->sin6_addr), 1) << text;
    }
    // Only the pointer is passed, with no length, so the family set above is what tells the two
    // layouts apart.
    return RedirectGuard::Classify(reinterpret_cast<const sockaddr*>(&storage));
}

TEST(RedirectGuard, AddressesAreClassedByTheirRanges)
{
    const struct
    {
        const char* address;
        RedirectGuard::AddressClass expected;
    } cases[] = {
        {"127.0.0.1", RedirectGuard::ADDRESS_LOOPBACK},
        {"127.255.0.9", RedirectGuard::ADDRESS_LOOPBACK},
        {"0.0.0.0", RedirectGuard::ADDRESS_LOOPBACK},
        {"::1", RedirectGuard::ADDRESS_LOOPBACK},
        {"::", RedirectGuard::ADDRESS_LOOPBACK},
        {"::ffff:127.0.0.1", RedirectGuard::ADDRESS_LOOPBACK},
        {"169.254.169.254", RedirectGuard::ADDRESS_LINK_LOCAL},
        {"169.254.0.1", RedirectGuard::ADDRESS_LINK_LOCAL},
        {"fe80::1", RedirectGuard::ADDRESS_LINK_LOCAL},
        {"febf::1", RedirectGuard::ADDRESS_LINK_LOCAL},
        {"::ffff:169.254.169.254", RedirectGuard::ADDRESS_LINK_LOCAL},
        {"10.0.0.1", RedirectGuard::ADDRESS_PRIVATE},
        {"10.255.255.255", RedirectGuard::ADDRESS_PRIVATE},
        {"172.16.0.1", RedirectGuard::ADDRESS_PRIVATE},
        {"172.31.255.254", RedirectGuard::ADDRESS_PRIVATE},
        {"192.168.1.1", RedirectGuard::ADDRESS_PRIVATE},
        {"100.64.0.1", RedirectGuard::ADDRESS_PRIVATE},
        {"100.127.255.255", RedirectGuard::ADDRESS_PRIVATE},
        {"224.0.0.251", RedirectGuard::ADDRESS_PRIVATE},
        {"255.255.255.255", RedirectGuard::ADDRESS_PRIVATE},
        {"fc00::1", RedirectGuard::ADDRESS_PRIVATE},
        {"fd12:3456::1", RedirectGuard::ADDRESS_PRIVATE},
        {"ff02::c", RedirectGuard::ADDRESS_PRIVATE},
        {"::ffff:192.168.0.10", RedirectGuard::ADDRESS_PRIVATE},
        {"192.0.0.1", RedirectGuard::ADDRESS_PRIVATE},
        {"192.0.0.255", RedirectGuard::ADDRESS_PRIVATE},
        {"::ffff:192.0.0.170", RedirectGuard::ADDRESS_PRIVATE},
        {"fec0::1", RedirectGuard::ADDRESS_PRIVATE},
        {"feff:ffff::1", RedirectGuard::ADDRESS_PRIVATE},
        // The neighbours of those ranges are public.
        {"8.8.8.8", RedirectGuard::ADDRESS_PUBLIC},
        {"1.0.0.1", RedirectGuard::ADDRESS_PUBLIC},
        {"128.0.0.1", RedirectGuard::ADDRESS_PUBLIC},
        {"169.253.255.255", RedirectGuard::ADDRESS_PUBLIC},
        {"169.255.0.1", RedirectGuard::ADDRESS_PUBLIC},
        {"172.15.255.255", RedirectGuard::ADDRESS_PUBLIC},
        {"172.32.0.1", RedirectGuard::ADDRESS_PUBLIC},
        {"192.167.1.1", RedirectGuard::ADDRESS_PUBLIC},
        {"100.63.255.255", RedirectGuard::ADDRESS_PUBLIC},
        {"100.128.0.1", RedirectGuard::ADDRESS_PUBLIC},
        {"223.255.255.255", RedirectGuard::ADDRESS_PUBLIC},
        {"11.0.0.1", RedirectGuard::ADDRESS_PUBLIC},
        {"2001:4860:4860::8888", RedirectGuard::ADDRESS_PUBLIC},
        {"192.0.1.1", RedirectGuard::ADDRESS_PUBLIC},
        {"191.255.255.255", RedirectGuard::ADDRESS_PUBLIC},
        {"fe00::1", RedirectGuard::ADDRESS_PUBLIC},
        {"::2", RedirectGuard::ADDRESS_PUBLIC},
        {"::ffff:8.8.8.8", RedirectGuard::ADDRESS_PUBLIC},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassOf(c.address), c.expected) << c.address;
}

TEST(RedirectGuard, APublicStartLeadsOnlyToPublicAddresses)
{
    using G = RedirectGuard;
    // The order of the two classes matters: loopback to public is followed, public to loopback is
    // not. In the rows that are followed, the target is public or of the same class as the origin.
    const struct
    {
        G::AddressClass origin;
        G::AddressClass target;
        bool followed;
    } cases[] = {
        {G::ADDRESS_PUBLIC, G::ADDRESS_PUBLIC, true},
        {G::ADDRESS_PUBLIC, G::ADDRESS_PRIVATE, false},
        {G::ADDRESS_PUBLIC, G::ADDRESS_LINK_LOCAL, false},
        {G::ADDRESS_PUBLIC, G::ADDRESS_LOOPBACK, false},
        // A server of this computer or a local network may lead to its
        // neighbours, and anywhere out, but not into another of them.
        {G::ADDRESS_LOOPBACK, G::ADDRESS_LOOPBACK, true},
        {G::ADDRESS_LOOPBACK, G::ADDRESS_PUBLIC, true},
        {G::ADDRESS_LOOPBACK, G::ADDRESS_LINK_LOCAL, false},
        {G::ADDRESS_LOOPBACK, G::ADDRESS_PRIVATE, false},
        {G::ADDRESS_PRIVATE, G::ADDRESS_PRIVATE, true},
        {G::ADDRESS_PRIVATE, G::ADDRESS_PUBLIC, true},
        {G::ADDRESS_PRIVATE, G::ADDRESS_LINK_LOCAL, false},
        {G::ADDRESS_PRIVATE, G::ADDRESS_LOOPBACK, false},
        {G::ADDRESS_LINK_LOCAL, G::ADDRESS_LINK_LOCAL, true},
        {G::ADDRESS_LINK_LOCAL, G::ADDRESS_LOOPBACK, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(G::MayFollow(c.origin, c.target), c.followed) << c.origin << " to " << c.target;
}

} // namespace
