#include "moviemaker/MMProjectRenderer.h"

#include "core/JPEGFile.h"
#include "moviemaker/MMProjectRendererFF.h"
#include "platform/FFmpegEditPlatform.h"

#include <wx/image.h>

MMProjectRenderer* MMProjectRenderer::Create()
{
    // Photos as they are seen, and none past the decoding ceilings.
    return new MMProjectRendererFF(std::make_unique<platform::FFmpegEditPlatform>(
        [](const wxString& file, wxImage& image) { return LoadPicture(image, file, false); }));
}
