#pragma once
// Signing a web-service node in without opening any window, for code below
// the web folder (the upload offer after a get-media run). The web nodes
// live above, so their sign-in is installed from there; until one is
// installed a node counts as signed in only when it already is (IsReady).
// GUI thread.

#include <functional>

class ZoltNode;

using SiteSignIn = std::function<bool(ZoltNode* node)>;

// Installs the sign-in; an empty one restores the default.
void SetSiteSignIn(SiteSignIn signIn);
// True when the node is signed in afterwards; false for null.
bool SignInSiteQuietly(ZoltNode* node);
