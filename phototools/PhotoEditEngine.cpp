/*
 * Edits one photo with Magick++ and keeps a wxImage of the result for display. m_base holds the
 * picture without the pending adjustments, and ApplyAdjustments rebuilds m_current from it, so
 * repeated changes do not pile up; UpdatePreview then copies m_current into m_preview. Crop,
 * red-eye removal and resizing edit m_base and m_current alike, which keeps the adjustments
 * changeable. An effect alters m_current alone until CommitEffect makes it the new base or
 * UndoEffect restores the picture saved before it.
 */
#include "phototools/PhotoEditEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

using MagickCore::Quantum;

namespace {

// An 8-bit value as a quantum of the library's depth.
Quantum CharToQuantum(unsigned char value)
{
    // The cast truncates, so 0.5 is added to round. With 16-bit quanta the factor is 257, and 128
    // becomes 32896.
    return static_cast<Quantum>(value * (QuantumRange / 255.0) + 0.5);
}

// The inner rectangle of a picture turned by radians: what is left after
// cutting away the corners the turn brings in. Empty when nothing is left.
wxSize InnerSize(int width, int height, double radians)
{
    // At 0.1 radians a 400 x 300 picture loses 40 rows at the top and bottom, leaving 220, and the
    // width follows in proportion: 293. From about 20.6 degrees on, nothing is left of that
    // picture.
    const int d = static_cast<int>(std::tan(std::fabs(radians)) * width);
    const int newHeight = height - 2 * d;
    if (newHeight <= 0 || height <= 0)
        return wxSize();
    return wxSize(static_cast<int>(static_cast<double>(newHeight) * width / height), newHeight);
}

// Turns image by radians about its centre and cuts out its inner rectangle,
// centred in the (larger) turned image. Invalid when nothing is left.
wxImage TurnAndCut(const wxImage& image, double radians)
{
    const wxSize inner = InnerSize(image.GetWidth(), image.GetHeight(), radians);
    if (inner.x <= 0 || inner.y <= 0)
        return wxImage();
    // wxImage turns counter-clockwise for a positive angle; the minus makes positive radians
    // clockwise.
    const wxImage turned =
        image.Rotate(-radians, wxPoint(image.GetWidth() / 2, image.GetHeight() / 2), true, nullptr);
    const wxRect cut((turned.GetWidth() - inner.x) / 2, (turned.GetHeight() - inner.y) / 2, inner.x, inner.y);
    return turned.GetSubImage(cut);
}

} // namespace

void PhotoEditEngine::InitLibrary()
{
    // Magick++ needs this before its other calls.
    Magick::InitializeMagick(nullptr);
}

bool PhotoEditEngine::IsEmpty(const Magick::Image& image)
{
    return image.columns() == 0 || image.rows() == 0;
}

void PhotoEditEngine::ToImage(Magick::Image& image, wxImage& out)
{
    const size_t width = image.columns();
    const size_t height = image.rows();
    // Three packed bytes per pixel. It must come from malloc, because the wxImage that takes it
    // over releases it with free.
    auto* bytes = static_cast<unsigned char*>(std::malloc(width * height * 3));
    image.write(0, 0, width, height, "RGB", Magick::CharPixel, bytes);
    // The false hands bytes over to out; freeing them here would free them twice.
    out.Create(static_cast<int>(width), static_cast<int>(height), bytes, false);
}

void PhotoEditEngine::FromImage(const wxImage& image)
{
    m_current.read(static_cast<size_t>(image.GetWidth()), static_cast<size_t>(image.GetHeight()), "RGB",
                   Magick::CharPixel, image.GetData());
    // A plain wxImage assignment would share its pixels with the caller's image; Copy gives the
    // preview its own.
    m_preview = image.Copy();
}

int PhotoEditEngine::GetWidth() const
{
    return static_cast<int>(m_current.columns());
}

int PhotoEditEngine::GetHeight() const
{
    return static_cast<int>(m_current.rows());
}

wxBitmap PhotoEditEngine::GetPreviewBitmap(int width, int height) const
{
    if (!m_loaded || !m_preview.IsOk())
        return wxBitmap();
    // If either side is 0 the preview keeps its own size.
    if (width && height)
        return wxBitmap(m_preview.Scale(width, height, wxIMAGE_QUALITY_NORMAL));
    return wxBitmap(m_preview);
}

void PhotoEditEngine::ResetAdjustments()
{
    m_brightness = m_saturation = m_contrast = m_sharpness = m_temperature = m_tint = 0;
    m_straightenAngle = 0;
    m_mirrored = m_flipped = false;
    m_quarterTurns = 0;
}

void PhotoEditEngine::LoadFromImage(const wxImage& image)
{
    ResetAdjustments();
    m_current = Magick::Image();
    FromImage(image);
    // Magick images share pixels until one of them is changed, so this copy costs little.
    m_base = m_current;
    m_modified = false;
    m_loaded = true;
}

bool PhotoEditEngine::TakeResult(wxImage& out)
{
    out = m_preview.Copy();
    // The adjustments are now part of the base, so they must return to zero, or the next rebuild
    // would apply them a second time.
    m_base = m_current;
    ResetAdjustments();
    m_modified = false;
    return true;
}

bool PhotoEditEngine::CopyViewTo(PhotoEditEngine& target, int width, int height, const wxRect& rect) const
{
    if (!m_loaded)
        return false;
    // ToImage needs a non-const image, and this method may not change m_base.
    Magick::Image base = m_base;
    wxImage image;
    ToImage(base, image);
    // Turns, mirror and flip go in the same order as in ApplyAdjustments. They end up in the
    // target's pixels, so the target keeps no turns of its own and only the tone values are passed
    // on.
    for (int turn = 0; turn < m_quarterTurns; ++turn)
        image = image.Rotate90(true);
    if (m_mirrored)
        image = image.Mirror(true);
    if (m_flipped)
        image = image.Mirror(false);
    if (width && height)
        image = image.Scale(width, height, wxIMAGE_QUALITY_NORMAL);
    if (rect.width > 0 && rect.height > 0) {
        // In an 800 x 600 view a 300 x 200 rect is cut out, while one covering the view needs no
        // cut. With width and height both 0 the rect is ignored, since the trimmed sizes are then
        // not smaller.
        wxRect visible = rect;
        visible.width = std::min(visible.width, width);
        visible.height = std::min(visible.height, height);
        if (visible.width < width || visible.height < height)
            image = image.GetSubImage(visible);
    }

    target.ResetAdjustments();
    target.m_current = Magick::Image();
    target.FromImage(image);
    target.m_base = target.m_current;
    // Must be set before ApplyAdjustments, because UpdatePreview does nothing while the engine is
    // not loaded.
    target.m_loaded = true;
    target.m_modified = false;
    target.m_brightness = m_brightness;
    target.m_saturation = m_saturation;
    target.m_contrast = m_contrast;
    target.m_sharpness = m_sharpness;
    target.m_temperature = m_temperature;
    target.m_tint = m_tint;
    target.ApplyAdjustments();
    return true;
}

// Works on whichever adjustment field the caller passes; an unchanged value returns false and
// spares the rebuild.
bool PhotoEditEngine::SetAdjustment(int& field, int value)
{
    if (field == value)
        return false;
    field = value;
    return ApplyAdjustments();
}

bool PhotoEditEngine::RotateLeft()
{
    // Turns are counted clockwise and kept within 0 to 3, so one left turn from 0 is stored as
    // three right turns.
    m_quarterTurns = m_quarterTurns == 0 ? 3 : m_quarterTurns - 1;
    return ApplyAdjustments();
}

bool PhotoEditEngine::RotateRight()
{
    m_quarterTurns = m_quarterTurns == 3 ? 0 : m_quarterTurns + 1;
    return ApplyAdjustments();
}

bool PhotoEditEngine::ToggleMirror()
{
    m_mirrored = !m_mirrored;
    return ApplyAdjustments();
}

bool PhotoEditEngine::ToggleFlip()
{
    m_flipped = !m_flipped;
    return ApplyAdjustments();
}

bool PhotoEditEngine::ApplyAdjustments()
{
    if (IsEmpty(m_base))
        return false;
    // Starts afresh from the unadjusted picture. The order of turn, mirror and flip below is the
    // one ToBaseRect takes back, so the two must change together.
    m_current = m_straightenAngle != 0 ? m_straightened : m_base;
    m_current.rotate(m_quarterTurns * 90.0);
    if (m_mirrored)
        m_current.flop();
    if (m_flipped)
        m_current.flip();
    // The arguments are percentages with 100 meaning unchanged: a brightness of 20 passes 120. The
    // last one, the hue, stays as it is.
    if (m_brightness || m_saturation)
        m_current.modulate(100.0 + m_brightness, 100.0 + m_saturation, 100.0);
    // The sign picks raising or lowering the contrast, the size its strength, around the middle of
    // the quantum range.
    if (m_contrast)
        m_current.sigmoidalContrast(m_contrast > 0, std::abs(m_contrast), QuantumRange / 2.0);
    // Radii follow the longer side, so a scaled-down copy from CopyViewTo looks like the full
    // picture. At 1200 pixels a sharpness of -10 blurs with radius 20 and sigma 10.
    const double largest = static_cast<double>(std::max(m_current.columns(), m_current.rows()));
    if (m_sharpness > 0)
        m_current.unsharpmask(largest * 0.002, largest / 600, m_sharpness, 0.0);
    else if (m_sharpness < 0)
        m_current.blur(largest / 60, -m_sharpness * largest / 1200);
    // Red, green and blue gammas, all 1 when both values are 0. Temperature 5 with tint 0 gives
    // 0.6, 1 and 1.4, which darkens red and lightens blue.
    m_current.gamma(1 - 0.08 * m_temperature - 0.04 * m_tint, 1 + 0.04 * m_tint,
                    1 + 0.08 * m_temperature - 0.04 * m_tint);
    UpdatePreview();
    m_modified = true;
    return true;
}

bool PhotoEditEngine::SetStraightenAngle(double degrees)
{
    if (IsEmpty(m_base) || degrees == m_straightenAngle)
        return false;
    if (degrees != 0) {
        Magick::Image base = m_base;
        wxImage image;
        ToImage(base, image);
        const wxImage cut = TurnAndCut(image, degrees * M_PI / 180);
        // Leaves before the angle is stored, so a turn too steep for this picture keeps the
        // earlier straightening.
        if (!cut.IsOk())
            return false;
        m_straightened.read(static_cast<size_t>(cut.GetWidth()), static_cast<size_t>(cut.GetHeight()), "RGB",
                            Magick::CharPixel, cut.GetData());
    }
    // For 0 degrees m_straightened keeps its old content, which is harmless because
    // ApplyAdjustments then takes m_base.
    m_straightenAngle = degrees;
    return ApplyAdjustments();
}

wxBitmap PhotoEditEngine::PreviewStraighten(double degrees)
{
    // The result is also invalid for angle 0 and when the cut leaves nothing, so it has to be
    // tested before drawing.
    if (!m_preview.IsOk() || degrees == m_straightenAngle)
        return wxBitmap();
    m_straightenAngle = degrees;
    if (degrees == 0)
        return wxBitmap();
    const wxImage cut = TurnAndCut(m_preview, degrees * M_PI / 180);
    return cut.IsOk() ? wxBitmap(cut) : wxBitmap();
}

// Makes the straightened picture the base ahead of a direct edit, so that shown coordinates differ
// from the base's only by turns, mirror and flip. The angle goes to 0 to keep the picture from
// being straightened twice.
void PhotoEditEngine::FoldStraighten()
{
    if (m_straightenAngle != 0) {
        m_base = m_straightened;
        m_straightenAngle = 0;
    }
}

void PhotoEditEngine::UpdatePreview()
{
    if (m_loaded)
        ToImage(m_current, m_preview);
}

// Maps a rectangle on the shown picture to m_base by undoing flip, mirror and turns, last one
// first. It reads the size of m_current, so it must run before that image is cut, and after
// FoldStraighten.
wxRect PhotoEditEngine::ToBaseRect(const wxRect& shown) const
{
    wxRect rect = shown;
    // The shown size before the flip and the mirror, which keep it.
    int width = static_cast<int>(m_current.columns());
    int height = static_cast<int>(m_current.rows());
    // In a shown height of 200, a rect at y 30 with height 50 came from y 120.
    if (m_flipped)
        rect.y = height - rect.y - rect.height;
    if (m_mirrored)
        rect.x = width - rect.x - rect.width;
    // Each clockwise turn taken back: its x was the earlier y, its y counted
    // from the earlier right edge.
    for (int turn = 0; turn < m_quarterTurns; ++turn) {
        // A 400 x 300 base turned once is shown as 300 x 400. The shown rect at (10, 20), 50 x 60,
        // goes back to (20, 240), 60 x 50.
        rect = wxRect(rect.y, width - rect.x - rect.width, rect.height, rect.width);
        // Taking back a turn swaps the sides, and the next pass needs the new width.
        std::swap(width, height);
    }
    return rect;
}

void PhotoEditEngine::Crop(const wxRect& rect)
{
    if (IsEmpty(m_base))
        return;
    FoldStraighten();
    const wxRect baseRect = ToBaseRect(rect);
    // Both pictures are cut, so the pending adjustments stay changeable and m_current needs no
    // rebuild.
    for (auto [image, part] : {std::make_pair(&m_base, baseRect), std::make_pair(&m_current, rect)}) {
        const auto width = static_cast<size_t>(part.width);
        const auto height = static_cast<size_t>(part.height);
        image->crop(Magick::Geometry(width, height, part.x, part.y));
        // Cropping leaves the old canvas and offset in the page; without this reset later crops
        // would be measured from them.
        image->page(Magick::Geometry(width, height, 0, 0));
    }
    UpdatePreview();
    m_straightened = m_base;
    m_modified = true;
}

void PhotoEditEngine::RemoveRedEyes(const wxRect& rect)
{
    if (IsEmpty(m_base))
        return;
    FoldStraighten();
    // Each picture is corrected in its own coordinates: m_current for the screen, m_base so that
    // the correction survives the next rebuild.
    RemoveRedEye(m_base, ToBaseRect(rect));
    RemoveRedEye(m_current, rect);
    UpdatePreview();
    m_straightened = m_base;
    m_modified = true;
}

void PhotoEditEngine::Resize(int width, int height)
{
    if (IsEmpty(m_base))
        return;
    FoldStraighten();
    const Magick::Geometry size(static_cast<size_t>(width), static_cast<size_t>(height));
    // The size is a box to fit, as zoom keeps the proportions: 4000 x 3000 into 800 x 800 gives
    // 800 x 600.
    m_current.zoom(size);
    // After an odd number of quarter turns the base lies on its side, so its box is turned too.
    m_base.zoom(m_quarterTurns % 2 ? Magick::Geometry(size.height(), size.width()) : size);
    UpdatePreview();
    m_straightened = m_base;
    m_modified = true;
}

void PhotoEditEngine::AutoEnhance()
{
    if (IsEmpty(m_current))
        return;
    FoldStraighten();
    m_current.normalize();
    UpdatePreview();
    // The normalized picture already contains the adjustments, so it becomes the base and they are
    // reset.
    m_base = m_current;
    ResetAdjustments();
    m_modified = true;
}

void PhotoEditEngine::RemoveRedEye(Magick::Image& image, const wxRect& rect)
{
    // Gives this image its own pixels; otherwise writing to them could also change copies that
    // share them.
    image.modifyImage();
    // Direct colours are needed, since the pixels are edited by channel and not through a palette.
    image.type(Magick::TrueColorType);
    for (int y = rect.y; y < rect.y + rect.height - 1; ++y) {
        for (int x = rect.x; x < rect.x + rect.width - 1; ++x) {
            Magick::PixelPacket* pixel = image.getPixels(x, y, 1, 1);
            if (!pixel)
                continue;
            const unsigned red = static_cast<unsigned>(pixel->red * 0.5133333);
            const unsigned blue = static_cast<unsigned>(pixel->blue * 0.1933333);
            const unsigned green = pixel->green;
            // Only pixels whose weighted red still leads count as red. In 8-bit terms, red 200,
            // green 60 and blue 52 weigh about 102, 60 and 10, so red becomes 70 / 1.0266666,
            // about 68. A grey of 200 has weighted red 102 against green 200 and stays.
            if (red >= green && red >= blue) {
                const double value =
                    (MagickCore::ScaleQuantumToChar(static_cast<Quantum>(green)) +
                     MagickCore::ScaleQuantumToChar(static_cast<Quantum>(blue))) / 1.0266666;
                pixel->red = CharToQuantum(static_cast<unsigned char>(std::clamp(value, 0.0, 255.0)));
                // Writes the changed pixel back to the image.
                image.syncPixels();
            }
        }
    }
}

template <typename Effect>
void PhotoEditEngine::ApplyEffect(Effect effect)
{
    if (IsEmpty(m_current))
        return;
    // Holds one step: a second effect works on top of the first and replaces this copy. m_base is
    // untouched, so an ApplyAdjustments before CommitEffect drops the effect.
    m_beforeEffect = m_current;
    effect(m_current);
    UpdatePreview();
}

void PhotoEditEngine::ApplyCharcoal()
{
    // Radius 0 lets the library choose one to suit the sigma.
    ApplyEffect([](Magick::Image& image) { image.charcoal(0.0, 1.0); });
}

void PhotoEditEngine::ApplyNegate()
{
    ApplyEffect([](Magick::Image& image) { image.negate(false); });
}

void PhotoEditEngine::ApplyOilPaint()
{
    ApplyEffect([](Magick::Image& image) { image.oilPaint(3.0); });
}

void PhotoEditEngine::ApplyWave()
{
    // Amplitude, then wavelength. The picture grows by twice the amplitude, so 300 rows become
    // 310.
    ApplyEffect([](Magick::Image& image) { image.wave(5.0, 5.0); });
}

void PhotoEditEngine::ApplyEmboss()
{
    ApplyEffect([](Magick::Image& image) { image.emboss(0.0, 1.0); });
}

void PhotoEditEngine::ApplyGrayscale()
{
    ApplyEffect([](Magick::Image& image) {
        image.type(Magick::GrayscaleType);
        // Back to true colour, so that later colour operations are not held to greys.
        image.type(Magick::TrueColorType);
    });
}

void PhotoEditEngine::ApplySepia()
{
    ApplyEffect([](Magick::Image& image) {
        image.type(Magick::GrayscaleType);
        image.type(Magick::TrueColorType);
        // Tints the greys: a middle grey of 0.5 becomes about 0.57 red, 0.5 green and 0.40 blue.
        image.gamma(1.24, 1.0, 0.76);
    });
}

void PhotoEditEngine::ApplyShade()
{
    ApplyEffect([](Magick::Image& image) { image.shade(30.0, 30.0, true); });
}

void PhotoEditEngine::ApplyEdge()
{
    ApplyEffect([](Magick::Image& image) { image.edge(0.0); });
}

void PhotoEditEngine::ApplyRaise()
{
    ApplyEffect([](Magick::Image& image) {
        // The frame is a fortieth of the longer side, 30 pixels for 1200; false gives it a sunken
        // look.
        const size_t size = static_cast<size_t>(std::max(image.columns(), image.rows()) / 40.0);
        image.raise(Magick::Geometry(size, size, 0, 0), false);
    });
}

void PhotoEditEngine::ApplyLargeWave()
{
    ApplyEffect([](Magick::Image& image) { image.wave(25.0, 150.0); });
}

void PhotoEditEngine::CommitEffect()
{
    // m_current holds the effect and the adjustments together, hence the reset below. Dropping the
    // saved copy leaves UndoEffect nothing to bring back.
    m_base = m_current;
    m_beforeEffect = Magick::Image();
    ResetAdjustments();
    m_modified = true;
}

void PhotoEditEngine::UndoEffect()
{
    if (IsEmpty(m_beforeEffect))
        return;
    m_current = m_beforeEffect;
    // Emptied so that a second call does nothing until another effect is applied.
    m_beforeEffect = Magick::Image();
    UpdatePreview();
}
