#include "moviemaker/MMProjectRenderer.h"

#include "moviemaker/MMProjectRendererFF.h"
#include "platform/FFmpegEditPlatform.h"

MMProjectRenderer* MMProjectRenderer::Create()
{
    return new MMProjectRendererFF(std::make_unique<platform::FFmpegEditPlatform>());
}
