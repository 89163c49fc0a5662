#pragma once
// The editing layer over FFmpeg's libraries: clips are decoded from their in
// point, pictures read by the reader given (the toolkit's own by default),
// both fitted to the frame keeping their shape and centred on black; the
// sound is 44.1 kHz stereo, silent where no clip gives any. Needs the
// toolkit's image handlers.

#include "platform/EditPlatform.h"

#include <functional>

class wxImage;

namespace platform {

class FFmpegEditPlatform : public EditPlatform
{
public:
    static constexpr int FRAME_RATE = 25;
    static constexpr int SAMPLE_RATE = 44100;
    static constexpr int AUDIO_BIT_RATE = 128000;

    // Reads a picture file as it is to be seen; false when it cannot. Pictures
    // are decoded by the caller's photo reader and its ceilings only.
    using PictureReader = std::function<bool(const wxString& file, wxImage& image)>;

    explicit FFmpegEditPlatform(PictureReader readPicture);

    bool ProbeMedia(const wxString& file, bool still, EditMediaInfo& info) override;
    // "Microsoft Video 1" (msvideo1) and "WMAudio Encoder DMO" (wmav2) first,
    // then every other encoder of the kind by its long name.
    std::vector<EditCompressor> ListCompressors(EditCategory category) override;
    EditRenderResult RenderAvi(const EditTimeline& timeline, wxOutputStream& out, const wxString& videoEncoder,
                               const wxString& audioEncoder, const wxSize& frameSize) override;

private:
    PictureReader m_readPicture;
};

} // namespace platform
