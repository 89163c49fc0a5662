#pragma once
// Base of the web nodes that sign in with the OAuth 2 flow for installed
// applications.

#include "web/NodeInternet.h"

class NodeGoogle : public NodeInternet
{
protected:
    NodeGoogle();
};
