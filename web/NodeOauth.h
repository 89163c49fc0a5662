#pragma once
// Base of the web nodes whose service signs in with three-legged OAuth 1.0a.

#include "web/NodeInternet.h"

class NodeOauth : public NodeInternet
{
protected:
    NodeOauth();
};
