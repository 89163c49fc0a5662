/*
 * Picks the concrete renderer and gives its editing platform ReadPhoto, so that photos come in
 * through the program's own picture loader.
 */
#include "moviemaker/MMProjectRenderer.h"

#include "core/JPEGFile.h"
#include "moviemaker/MMProjectRendererFF.h"
#include "platform/FFmpegEditPlatform.h"

#include <wx/image.h>

MMProjectRenderer* MMProjectRenderer::Create()
{
    return new MMProjectRendererFF(std::make_unique<platform::FFmpegEditPlatform>(&MMProjectRenderer::ReadPhoto));
}

bool MMProjectRenderer::ReadPhoto(const wxString& file, wxImage& image)
{
    return LoadPicture(image, file, false);
}
