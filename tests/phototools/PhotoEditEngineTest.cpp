// The photo edit engine: each effect and adjustment against the library
// calls it stands for, run on the same picture in the test; red-eye
// removal, straightening, crop, resize, turns and the quick-preview copy.

#include "phototools/PhotoEditEngine.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Runs the engine and a bare Magick++ picture from the same pixels and compares the results as
// 8-bit RGB bytes. Plasma makes the input, FromToolkit turns it into the reference picture, and
// Bytes flattens either kind for the comparison. The tests cover effects that stay pending until
// CommitEffect, adjustments computed again from the base, operations such as Crop and Resize that
// replace the base, and the scaled copy made by CopyViewTo.
class PhotoEditEngineTest : public ::testing::Test
{
protected:
    // Runs once ahead of the first test of the suite, because each test here creates at least one
    // engine.
    static void SetUpTestSuite() { PhotoEditEngine::InitLibrary(); }

    // A seeded plasma picture made by convert, as a toolkit image.
    wxImage Plasma(int width, int height)
    {
        // The size is part of the name, so pictures of different sizes in one test get files of
        // their own. Asking for the same size again overwrites the file with the same seeded
        // picture.
        const wxString path = m_dir.File(wxString::Format(wxS("plasma-%dx%d.png"), width, height));
        EXPECT_EQ(test::RunShell(wxString::Format(wxS("convert -seed 7 -size %dx%d plasma:fractal -depth 8 '%s'"),
                                                  width, height, path)),
                  0);
        wxImage image(path, wxBITMAP_TYPE_PNG);
        EXPECT_TRUE(image.IsOk());
        return image;
    }

    static Magick::Image FromToolkit(const wxImage& image)
    {
        Magick::Image picture;
        // A wxImage stores its pixels as packed red, green and blue bytes without row padding,
        // which is the layout that "RGB" with CharPixel describes.
        picture.read(static_cast<size_t>(image.GetWidth()), static_cast<size_t>(image.GetHeight()), "RGB",
                     Magick::CharPixel, image.GetData());
        return picture;
    }

    // The picture's 8-bit RGB bytes, which is what the editor shows.
    static std::vector<unsigned char> Bytes(const Magick::Image& picture)
    {
        // Writing pixels out is not a const operation in Magick++, hence the copy. It is cheap, as
        // the copies share their pixels until one is changed.
        Magick::Image copy = picture;
        // Three bytes for each pixel: a 96 x 72 picture gives 20736 bytes.
        std::vector<unsigned char> bytes(copy.columns() * copy.rows() * 3);
        copy.write(0, 0, copy.columns(), copy.rows(), "RGB", Magick::CharPixel, bytes.data());
        return bytes;
    }

    static std::vector<unsigned char> Bytes(const wxImage& image)
    {
        // wxImage keeps alpha in a separate buffer, so only the colours are compared.
        return std::vector<unsigned char>(image.GetData(), image.GetData() + image.GetWidth() * image.GetHeight() * 3);
    }

    test::TempDir m_dir;
};

using Calls = std::function<void(Magick::Image&)>;
using MagickCore::Quantum;

} // namespace

TEST_F(PhotoEditEngineTest, EveryEffectIsExactlyItsLibraryCalls)
{
    const wxImage picture = Plasma(96, 72);
    struct Case
    {
        const char* name;
        void (PhotoEditEngine::*apply)();
        Calls reference;
    };
    const Case cases[] = {
        {"Charcoal", &PhotoEditEngine::ApplyCharcoal, [](Magick::Image& i) { i.charcoal(0.0, 1.0); }},
        {"Negate", &PhotoEditEngine::ApplyNegate, [](Magick::Image& i) { i.negate(false); }},
        {"Oil Paint", &PhotoEditEngine::ApplyOilPaint, [](Magick::Image& i) { i.oilPaint(3.0); }},
        {"Wave", &PhotoEditEngine::ApplyWave, [](Magick::Image& i) { i.wave(5.0, 5.0); }},
        {"Texturize", &PhotoEditEngine::ApplyEmboss, [](Magick::Image& i) { i.emboss(0.0, 1.0); }},
        {"Emboss", &PhotoEditEngine::ApplyShade, [](Magick::Image& i) { i.shade(30.0, 30.0, true); }},
        {"Grayscale", &PhotoEditEngine::ApplyGrayscale,
         [](Magick::Image& i) {
             i.type(Magick::GrayscaleType);
             // The type goes back to true colour so that the result has three colour channels
             // again, though all of them now hold the same grey.
             i.type(Magick::TrueColorType);
         }},
        {"Sepia", &PhotoEditEngine::ApplySepia,
         [](Magick::Image& i) {
             i.type(Magick::GrayscaleType);
             i.type(Magick::TrueColorType);
             // A gamma above 1 lightens the middle tones and one below 1 darkens them. Red rises,
             // green stays and blue falls, which gives the grey picture its brown tone; this needs
             // the separate channels restored just before.
             i.gamma(1.24, 1.0, 0.76);
         }},
        {"Edge", &PhotoEditEngine::ApplyEdge, [](Magick::Image& i) { i.edge(0.0); }},
        {"Raise", &PhotoEditEngine::ApplyRaise, [](Magick::Image& i) { i.raise(Magick::Geometry(2, 2, 0, 0), false); }},
        {"LargeWave", &PhotoEditEngine::ApplyLargeWave, [](Magick::Image& i) { i.wave(25.0, 150.0); }},
    };
    for (const Case& c : cases) {
        PhotoEditEngine engine;
        engine.LoadFromImage(picture);
        // Taken before the effect runs, to compare with the picture that UndoEffect brings back.
        const std::vector<unsigned char> before = Bytes(engine.GetPreview());
        (engine.*c.apply)();
        Magick::Image expected = FromToolkit(picture);
        c.reference(expected);
        // The size is compared with the reference and not with the input, since the wave effects
        // make the picture higher.
        EXPECT_EQ(engine.GetWidth(), static_cast<int>(expected.columns())) << c.name;
        EXPECT_EQ(engine.GetHeight(), static_cast<int>(expected.rows())) << c.name;
        EXPECT_TRUE(Bytes(engine.GetCurrent()) == Bytes(expected)) << c.name;
        EXPECT_TRUE(Bytes(engine.GetPreview()) == Bytes(expected)) << c.name;
        // An applied effect already shows in both the current picture and the preview, but it does
        // not count as a change before CommitEffect.
        EXPECT_FALSE(engine.IsModified()) << c.name;

        engine.UndoEffect();
        EXPECT_TRUE(Bytes(engine.GetPreview()) == before) << c.name;
    }

    PhotoEditEngine waved;
    waved.LoadFromImage(picture);
    waved.ApplyWave();
    // A wave of amplitude 5 needs 5 more rows above and 5 below, so 72 becomes 82.
    EXPECT_EQ(waved.GetHeight(), 72 + 10);
    // Brightness is set on top of the pending wave, so that the commit has an adjustment to clear
    // as well. Afterwards the value must be 0 and the base must equal the current picture; a 10
    // left standing would be applied once more by the next rebuild.
    waved.SetBrightness(10);
    waved.CommitEffect();
    EXPECT_TRUE(waved.IsModified());
    EXPECT_EQ(waved.GetBrightness(), 0);
    EXPECT_EQ(waved.GetQuarterTurns(), 0);
    EXPECT_TRUE(Bytes(waved.GetBase()) == Bytes(waved.GetCurrent()));
}

TEST_F(PhotoEditEngineTest, AdjustmentsRebuildTheShownPictureFromTheBase)
{
    const wxImage picture = Plasma(120, 80);
    struct Case
    {
        const char* name;
        std::function<bool(PhotoEditEngine&)> set;
        Calls reference;
    };
    // Temperature and tint appear in the references only as gamma factors for red, green and blue.
    // Temperature 5 takes 0.4 from red and gives 0.4 to blue; tint 5 takes 0.2 from red and blue
    // and gives it to green. The closing gamma of 1 in the other cases mirrors the step that ends
    // a rebuild.
    const Case cases[] = {
        {"all zero", [](PhotoEditEngine& e) { return e.ApplyAdjustments(); },
         [](Magick::Image& i) { i.gamma(1, 1, 1); }},
        {"brightness 20", [](PhotoEditEngine& e) { return e.SetBrightness(20); },
         [](Magick::Image& i) {
             // Modulate takes percentages of brightness, saturation and hue, with 100 meaning
             // unchanged, so brightness 20 becomes 120.
             i.modulate(120, 100, 100);
             i.gamma(1, 1, 1);
         }},
        {"contrast 10", [](PhotoEditEngine& e) { return e.SetContrast(10); },
         [](Magick::Image& i) {
             // The midpoint is half of QuantumRange, so it stays at middle grey whatever quantum
             // depth the library was built with.
             i.sigmoidalContrast(true, 10, QuantumRange / 2.0);
             i.gamma(1, 1, 1);
         }},
        {"contrast -4", [](PhotoEditEngine& e) { return e.SetContrast(-4); },
         [](Magick::Image& i) {
             // The sign of the contrast moves into the flag and the strength is passed as a
             // positive number: -4 becomes false and 4.
             i.sigmoidalContrast(false, 4, QuantumRange / 2.0);
             i.gamma(1, 1, 1);
         }},
        {"temperature 5", [](PhotoEditEngine& e) { return e.SetTemperature(5); },
         [](Magick::Image& i) { i.gamma(0.6, 1.0, 1.4); }},
        {"tint 5", [](PhotoEditEngine& e) { return e.SetTint(5); },
         [](Magick::Image& i) { i.gamma(0.8, 1.2, 0.8); }},
        {"turned and mirrored", [](PhotoEditEngine& e) { return e.RotateRight() && e.ToggleMirror(); },
         [](Magick::Image& i) {
             // The turn comes before the mirror. In the other order the same two calls would give
             // a picture turned by a further 180 degrees.
             i.rotate(90);
             i.flop();
             i.gamma(1, 1, 1);
         }},
    };
    for (const Case& c : cases) {
        PhotoEditEngine engine;
        engine.LoadFromImage(picture);
        ASSERT_TRUE(c.set(engine)) << c.name;
        Magick::Image expected = FromToolkit(picture);
        c.reference(expected);
        EXPECT_TRUE(Bytes(engine.GetCurrent()) == Bytes(expected)) << c.name;
        EXPECT_TRUE(Bytes(engine.GetPreview()) == Bytes(expected)) << c.name;
        // This holds for the "all zero" case too: calling ApplyAdjustments marks the picture as
        // modified even when no value differs from 0.
        EXPECT_TRUE(engine.IsModified()) << c.name;
    }

    PhotoEditEngine engine;
    engine.LoadFromImage(picture);
    EXPECT_TRUE(engine.ApplyAdjustments());
    EXPECT_TRUE(Bytes(engine.GetCurrent()) == Bytes(engine.GetBase()));
    EXPECT_TRUE(engine.SetSaturation(15));
    EXPECT_FALSE(engine.SetSaturation(15)) << "the same value again changes nothing";
}

TEST_F(PhotoEditEngineTest, SharpnessScalesWithTheLargerSide)
{
    // 3000 x 2000: blur radius 50, sigma 12.5; unsharp mask radius 6, sigma 5.
    const wxImage picture = Plasma(3000, 2000);
    struct Case
    {
        int sharpness;
        Calls reference;
    };
    // The sign picks the operation: -5 blurs and 5 sharpens. The radii belong to a larger side of
    // 3000, so a different picture size needs different numbers here.
    const Case cases[] = {
        {-5, [](Magick::Image& i) { i.blur(50, 12.5); }},
        {5, [](Magick::Image& i) { i.unsharpmask(6, 5, 5, 0); }},
    };
    for (const Case& c : cases) {
        PhotoEditEngine engine;
        engine.LoadFromImage(picture);
        ASSERT_TRUE(engine.SetSharpness(c.sharpness));
        Magick::Image expected = FromToolkit(picture);
        c.reference(expected);
        // The rebuild ends with a gamma step for either sign, so it is added once here instead of
        // in both references.
        expected.gamma(1, 1, 1);
        EXPECT_TRUE(Bytes(engine.GetCurrent()) == Bytes(expected)) << c.sharpness;
    }
}

TEST_F(PhotoEditEngineTest, RedEyeLosesItsRedAndNothingElseChanges)
{
    // Left half pure red, right half grey, a white column; 12 x 8.
    wxImage picture(12, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            if (x == 11)
                picture.SetRGB(x, y, 255, 255, 255);
            else if (x < 6)
                picture.SetRGB(x, y, 255, 0, 0);
            else
                picture.SetRGB(x, y, 128, 128, 128);
        }
    PhotoEditEngine engine;
    engine.LoadFromImage(picture);
    engine.RemoveRedEyes(wxRect(0, 0, 12, 6));
    const wxImage& shown = engine.GetPreview();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 12; ++x) {
            // The rectangle of 12 x 6 changes only columns 0 to 10 and rows 0 to 4; column 11 and
            // row 5 lie in it but are left alone.
            const bool inside = y < 5 && x < 11;  // the last row and column stay
            const bool wasRed = x < 6;
            // Red pixels inside drop from 255 to 0. The grey columns 6 to 10 are inside as well
            // and must keep their 128, which shows that the colour decides and not the position
            // alone.
            const int expectedRed = inside && wasRed ? 0 : picture.GetRed(x, y);
            EXPECT_EQ(shown.GetRed(x, y), expectedRed) << x << "," << y;
            EXPECT_EQ(shown.GetGreen(x, y), picture.GetGreen(x, y)) << x << "," << y;
        }
    // Red-eye removal counts as a change at once, without the commit that an effect needs.
    EXPECT_TRUE(engine.IsModified());

    // With the last column and row left out, a rectangle one pixel wide or high has no pixel to
    // change.
    for (const wxRect& thin : {wxRect(0, 0, 1, 6), wxRect(0, 0, 6, 1)}) {
        PhotoEditEngine untouched;
        untouched.LoadFromImage(picture);
        untouched.RemoveRedEyes(thin);
        EXPECT_TRUE(Bytes(untouched.GetPreview()) == Bytes(picture));
    }
}

TEST_F(PhotoEditEngineTest, StraighteningCutsTheCentredInnerRectangle)
{
    // A black marker of 10 x 10 in the middle of a white 400 x 300 picture.
    wxImage picture(400, 300);
    picture.SetRGB(wxRect(0, 0, 400, 300), 255, 255, 255);
    picture.SetRGB(wxRect(195, 145, 10, 10), 0, 0, 0);
    PhotoEditEngine engine;
    engine.LoadFromImage(picture);
    ASSERT_TRUE(engine.SetStraightenAngle(2.0));
    // Both sides shrink by about the same factor, 0.913, so the 4:3 shape is kept. The sizes are
    // asserted because the expected centre below is worked out from them.
    ASSERT_EQ(engine.GetWidth(), 365);
    ASSERT_EQ(engine.GetHeight(), 274);

    const wxImage& shown = engine.GetPreview();
    // The average position of the dark pixels is the centre of the marker. It should lie at 182.5
    // and 137, the middle of the cut picture; an inner rectangle cut off centre would shift it.
    long sumX = 0, sumY = 0, count = 0;
    for (int y = 0; y < shown.GetHeight(); ++y)
        for (int x = 0; x < shown.GetWidth(); ++x)
            if (shown.GetRed(x, y) < 64) {
                sumX += x;
                sumY += y;
                ++count;
            }
    // The marker has about 100 pixels, some of them blended with white at its turned edges. The
    // check also keeps the divisions below from dividing by zero.
    ASSERT_GT(count, 50);
    EXPECT_NEAR(static_cast<double>(sumX) / count, 365 / 2.0, 1.0);
    EXPECT_NEAR(static_cast<double>(sumY) / count, 274 / 2.0, 1.0);

    EXPECT_FALSE(engine.SetStraightenAngle(2.0));
    // Angle 0 brings back every byte of the original, which works only if the turn starts from the
    // base and not from the picture already straightened.
    ASSERT_TRUE(engine.SetStraightenAngle(0));
    EXPECT_EQ(engine.GetWidth(), 400);
    EXPECT_TRUE(Bytes(engine.GetPreview()) == Bytes(picture));

    // So wide that no row would be left: refused, nothing changes.
    PhotoEditEngine wide;
    // At 3 degrees a width of 2000 tilts by about 105 pixels from end to end, far more than the 20
    // rows there are.
    wide.LoadFromImage(Plasma(2000, 20));
    EXPECT_FALSE(wide.SetStraightenAngle(3.0));
    EXPECT_EQ(wide.GetStraightenAngle(), 0);
    EXPECT_EQ(wide.GetHeight(), 20);
}

TEST_F(PhotoEditEngineTest, CropResizeAndTurns)
{
    PhotoEditEngine engine;
    engine.LoadFromImage(Plasma(400, 300));
    engine.Crop(wxRect(10, 20, 100, 50));
    EXPECT_EQ(engine.GetWidth(), 100);
    EXPECT_EQ(engine.GetHeight(), 50);
    // A Magick crop leaves its offset, here 10 and 20, on the page of the picture. The base must
    // have it cleared, or later steps that respect the page would work from a shifted origin.
    const Magick::Geometry page = engine.GetBase().page();
    EXPECT_EQ(page.xOff(), 0);
    EXPECT_EQ(page.yOff(), 0);
    EXPECT_EQ(engine.GetPreview().GetWidth(), 100);

    // A crop while straightened keeps the straightened picture.
    PhotoEditEngine straight;
    straight.LoadFromImage(Plasma(400, 300));
    ASSERT_TRUE(straight.SetStraightenAngle(2.0));
    straight.Crop(wxRect(0, 0, 365, 274));
    // The straightened pixels are now the base, 365 columns wide, so the angle has to return to 0;
    // otherwise the next rebuild would turn them a second time.
    EXPECT_EQ(straight.GetStraightenAngle(), 0);
    EXPECT_EQ(straight.GetBase().columns(), 365u);

    PhotoEditEngine big;
    big.LoadFromImage(Plasma(400, 300).Scale(4000, 3000));
    // The two numbers are a box to fit into, not the final size. The width allows a factor of 0.5
    // and the height 0.67; the smaller one wins and gives 2000 x 1500.
    big.Resize(2000, 2000);
    EXPECT_EQ(big.GetWidth(), 2000);
    EXPECT_EQ(big.GetHeight(), 1500);
    EXPECT_EQ(big.GetBase().columns(), 2000u);

    PhotoEditEngine turns;
    turns.LoadFromImage(Plasma(40, 30));
    turns.RotateLeft();
    // Turns are counted to the right and kept within 0 to 3, so one turn left from 0 is 3.
    EXPECT_EQ(turns.GetQuarterTurns(), 3);
    EXPECT_EQ(turns.GetWidth(), 30);
    turns.RotateRight();
    EXPECT_EQ(turns.GetQuarterTurns(), 0) << "right of 3 turns wraps to 0";
    EXPECT_EQ(turns.GetWidth(), 40);
}

TEST_F(PhotoEditEngineTest, TheQuickPreviewShowsTheVisiblePartWithTheSameAdjustments)
{
    PhotoEditEngine full;
    full.LoadFromImage(Plasma(400, 300));
    full.SetBrightness(20);
    full.SetTint(-3);
    PhotoEditEngine preview;
    ASSERT_TRUE(full.CopyViewTo(preview, 200, 150, wxRect(0, 0, 200, 150)));
    EXPECT_EQ(preview.GetWidth(), 200);
    EXPECT_EQ(preview.GetHeight(), 150);
    EXPECT_EQ(preview.GetBrightness(), 20);
    EXPECT_EQ(preview.GetTint(), -3);
    wxImage base;
    Magick::Image fullBase = full.GetBase();
    PhotoEditEngine::ToImage(fullBase, base);
    // The reference scales the base first and adjusts it afterwards. The order matters for an
    // exact comparison, because adjusting before scaling rounds differently.
    Magick::Image reference = FromToolkit(base.Scale(200, 150, wxIMAGE_QUALITY_NORMAL));
    reference.modulate(120, 100, 100);
    // Tint moves the factors by 0.04 a step, so -3 gives 0.12: red and blue rise to 1.12 and green
    // falls to 0.88.
    reference.gamma(1 + 0.12, 1 - 0.12, 1 + 0.12);
    EXPECT_TRUE(Bytes(preview.GetCurrent()) == Bytes(reference));

    // The rectangle is measured in the scaled 200 x 150 picture, so its 60 x 30 pixels come out at
    // that size. The target engine is used again, and the new copy replaces the earlier one.
    ASSERT_TRUE(full.CopyViewTo(preview, 200, 150, wxRect(50, 40, 60, 30)));
    EXPECT_EQ(preview.GetWidth(), 60);
    EXPECT_EQ(preview.GetHeight(), 30);
}

TEST_F(PhotoEditEngineTest, AnEmptyEngineDoesNothing)
{
    PhotoEditEngine empty;
    PhotoEditEngine target;
    EXPECT_FALSE(empty.ApplyAdjustments());
    EXPECT_FALSE(empty.SetStraightenAngle(1.0));
    EXPECT_FALSE(empty.CopyViewTo(target, 10, 10, wxRect()));
    EXPECT_FALSE(empty.GetPreviewBitmap(10, 10).IsOk());
    // These calls return nothing, so what counts is that they come back without a picture to work
    // on and leave the size at 0 and the engine unmodified.
    empty.AutoEnhance();
    empty.Crop(wxRect(0, 0, 5, 5));
    empty.ApplyCharcoal();
    empty.UndoEffect();
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_FALSE(empty.IsModified());
}
