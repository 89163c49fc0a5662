#include "web/NodeInternet.h"

NodeInternet::NodeInternet()
{
    AddKindBits(KIND_INTERNET);
    SetReady(false);
}
