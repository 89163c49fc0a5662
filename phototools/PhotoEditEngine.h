#pragma once
// One picture being edited, held in Magick++ images so that the adjustments
// can always be recomputed from an unadjusted base, an effect can be tried
// and taken back, and the result shown as an 8-bit RGB toolkit image.
//
// The editor keeps a full-size engine and a screen-size quick-preview engine
// filled from it by CopyViewTo, which sliders drive while they are dragged.
// An engine knows no window; it is used on the GUI thread.
//
// current: what is shown (base, or straightened, with turns, mirror, flip,
// adjustments and a tried effect); base: the unadjusted picture into which
// crop, red-eye removal, resize, committed effects and enhancement are folded.

#include <Magick++.h>

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

class PhotoEditEngine
{
public:
    PhotoEditEngine() = default;

    // Magick++ must be initialised once before any engine works.
    static void InitLibrary();

    static void ToImage(Magick::Image& image, wxImage& out);
    void FromImage(const wxImage& image);

    int GetWidth() const;
    int GetHeight() const;
    bool IsLoaded() const { return m_loaded; }
    bool IsModified() const { return m_modified; }
    // The preview scaled to width x height when both are set, else as it is;
    // a null bitmap while nothing is loaded.
    wxBitmap GetPreviewBitmap(int width, int height) const;
    const wxImage& GetPreview() const { return m_preview; }

    void LoadFromImage(const wxImage& image);
    // The adjusted picture becomes the new base; out receives it.
    bool TakeResult(wxImage& out);
    // Fills target with the visible part (rect, in the width x height
    // rescaled picture) of the unstraightened picture and this engine's
    // adjustments.
    bool CopyViewTo(PhotoEditEngine& target, int width, int height, const wxRect& rect) const;

    bool SetBrightness(int value) { return SetAdjustment(m_brightness, value); }
    bool SetSaturation(int value) { return SetAdjustment(m_saturation, value); }
    bool SetContrast(int value) { return SetAdjustment(m_contrast, value); }
    bool SetSharpness(int value) { return SetAdjustment(m_sharpness, value); }
    bool SetTemperature(int value) { return SetAdjustment(m_temperature, value); }
    bool SetTint(int value) { return SetAdjustment(m_tint, value); }
    int GetBrightness() const { return m_brightness; }
    int GetSaturation() const { return m_saturation; }
    int GetContrast() const { return m_contrast; }
    int GetSharpness() const { return m_sharpness; }
    int GetTemperature() const { return m_temperature; }
    int GetTint() const { return m_tint; }

    bool RotateLeft();
    bool RotateRight();
    bool ToggleMirror();
    bool ToggleFlip();
    int GetQuarterTurns() const { return m_quarterTurns; }
    bool IsMirrored() const { return m_mirrored; }
    bool IsFlipped() const { return m_flipped; }
    // Quarter turns, a mirror or a flip are in effect.
    bool IsReoriented() const { return m_quarterTurns != 0 || m_mirrored || m_flipped; }
    // Degrees; 0 shows base again. False when nothing is loaded, the angle is
    // already set, or the picture is too wide for it to keep any rows.
    bool SetStraightenAngle(double degrees);
    double GetStraightenAngle() const { return m_straightenAngle; }
    // The look of a straighten, from the preview alone, while its slider moves.
    wxBitmap PreviewStraighten(double degrees);
    bool ApplyAdjustments();

    // Rectangles and sizes are those of the picture as shown; base gets the
    // same part of itself, through the turns, mirror and flip in effect.
    void Crop(const wxRect& rect);
    void RemoveRedEyes(const wxRect& rect);
    void Resize(int width, int height);
    // A rectangle of the shown picture in base's coordinates.
    wxRect ToBaseRect(const wxRect& shown) const;
    void AutoEnhance();

    void ApplyCharcoal();
    void ApplyNegate();
    void ApplyOilPaint();
    void ApplyWave();
    void ApplyEmboss();
    void ApplyGrayscale();
    void ApplySepia();
    void ApplyShade();
    void ApplyEdge();
    void ApplyRaise();
    void ApplyLargeWave();
    void CommitEffect();
    void UndoEffect();

    // Red pixels inside rect (its last row and column excepted) lose their red.
    static void RemoveRedEye(Magick::Image& image, const wxRect& rect);

    const Magick::Image& GetCurrent() const { return m_current; }
    const Magick::Image& GetBase() const { return m_base; }

private:
    bool SetAdjustment(int& field, int value);
    void ResetAdjustments();
    void FoldStraighten();
    void UpdatePreview();
    // Keeps the picture before an effect so that it can be taken back.
    template <typename Effect>
    void ApplyEffect(Effect effect);
    static bool IsEmpty(const Magick::Image& image);

    Magick::Image m_current;
    Magick::Image m_base;
    Magick::Image m_straightened;
    Magick::Image m_beforeEffect;
    wxImage m_preview;
    bool m_loaded = false;
    bool m_modified = false;
    int m_brightness = 0;
    int m_saturation = 0;
    int m_contrast = 0;
    int m_sharpness = 0;
    int m_temperature = 0;
    int m_tint = 0;
    double m_straightenAngle = 0;
    bool m_mirrored = false;
    bool m_flipped = false;
    int m_quarterTurns = 0;
};
