/*
 * Keeps one unowned pointer to the tools; replacing it deletes nothing.
 */
#include "core/PhotoToolServices.h"

namespace {

PhotoToolServices* g_services = nullptr;

} // namespace

PhotoToolServices* GetPhotoToolServices()
{
    return g_services;
}

void SetPhotoToolServices(PhotoToolServices* services)
{
    g_services = services;
}
