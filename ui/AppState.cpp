/*
 * Publishes the most recently constructed AppState until that same object is destroyed.
 */
#include "ui/AppState.h"

namespace {

AppState* g_instance = nullptr;

} // namespace

AppState::AppState()
{
    g_instance = this;
}

AppState::~AppState()
{
    if (g_instance == this)
        g_instance = nullptr;
}

AppState* GetAppState()
{
    return g_instance;
}
