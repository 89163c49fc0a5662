/*
 * Keeps one replaceable sign-in function for the whole process and falls back to the node's own
 * ready state while none is set.
 */
#include "core/SiteSignIn.h"

#include "core/ZoltNode.h"

namespace {

SiteSignIn& InstalledSignIn()
{
    static SiteSignIn signIn;
    return signIn;
}

} // namespace

void SetSiteSignIn(SiteSignIn signIn)
{
    InstalledSignIn() = std::move(signIn);
}

bool SignInSiteQuietly(ZoltNode* node)
{
    if (!node)
        return false;
    const SiteSignIn& signIn = InstalledSignIn();
    return signIn ? signIn(node) : node->IsReady();
}
