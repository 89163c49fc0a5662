// Shared text routines: durations, edit distance and similarity, e-mail
// plausibility, safe file names, white space, and shortening to a width.

#include "core/TextUtils.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

namespace {

TEST(TextUtils, FormatDuration)
{
    // Hours appear only from 3600 seconds on and may grow past two digits: 360000 / 3600 = 100.
    // Negative input is shown as zero.
    const struct
    {
        int seconds;
        const char* text;
    } cases[] = {
        {0, "00:00"},      {59, "00:59"},         {60, "01:00"},         {3599, "59:59"},
        {3600, "01:00:00"}, {3661, "01:01:01"},   {36000, "10:00:00"},   {360000, "100:00:00"},
        {-5, "00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST(TextUtils, EditDistanceAndSimilarity)
{
    // Insertions, deletions and substitutions cost one each. "flaw" to "lawn" drops the f and adds
    // an n, making 2; swapping neighbours, as in "ab" and "ba", also costs 2, and a change of case
    // costs 1.
    const struct
    {
        const char* a;
        const char* b;
        unsigned distance;
    } cases[] = {
        {"flaw", "lawn", 2}, {"a", "xa", 1},     {"ab", "ba", 2},          {"", "abc", 3},
        {"abc", "", 3},      {"", "", 0},        {"kitten", "sitting", 3}, {"Abc", "abc", 1},
        {"same", "same", 0}, {"abcdef", "azced", 3},
    };
    for (const auto& c : cases) {
        const wxString a = wxString::FromUTF8(c.a), b = wxString::FromUTF8(c.b);
        EXPECT_EQ(GetEditDistance(a, b), c.distance) << c.a << " / " << c.b;
        // Distance must not depend on argument order, so each pair is also checked reversed.
        EXPECT_EQ(GetEditDistance(b, a), c.distance) << c.b << " / " << c.a;
    }
    // Characters, not bytes: "é" against "e" is one substitution.
    EXPECT_EQ(GetEditDistance(wxString::FromUTF8("caf\xc3\xa9"), wxS("cafe")), 1u);

    // The values fit 1 - distance / (sum of both lengths): "flaw" and "lawn" give 1 - 2/8 = 0.75,
    // and "abc" and "xyz" give 1 - 3/6 = 0.5. Two empty texts would divide by zero there and are
    // expected to count as equal.
    EXPECT_FLOAT_EQ(GetStringSimilarity(wxS("Abbey Road"), wxS("Abbey Road")), 1.0f);
    EXPECT_FLOAT_EQ(GetStringSimilarity(wxS("flaw"), wxS("lawn")), 0.75f);
    EXPECT_FLOAT_EQ(GetStringSimilarity(wxS("abc"), wxS("xyz")), 0.5f);
    EXPECT_FLOAT_EQ(GetStringSimilarity(wxS(""), wxS("abc")), 0.0f);
    EXPECT_FLOAT_EQ(GetStringSimilarity(wxS(""), wxS("")), 1.0f);
}

TEST(TextUtils, EmailAddressPlausibility)
{
    // Six characters is the shortest accepted here. The rejected names below lack either the '@'
    // or the dot.
    EXPECT_TRUE(IsValidEmailAddress(wxS("a@b.cd")));
    EXPECT_FALSE(IsValidEmailAddress(wxS("a@b.c")));       // five characters
    EXPECT_TRUE(IsValidEmailAddress(wxS("first.last@host")));  // any order
    EXPECT_FALSE(IsValidEmailAddress(wxS("name.example.com")));
    EXPECT_FALSE(IsValidEmailAddress(wxS("name@examplecom")));
    EXPECT_FALSE(IsValidEmailAddress(wxS("")));
}

TEST(TextUtils, MakeValidFileName)
{
    // Each forbidden character becomes its own underscore, so the length stays the same and
    // neighbours are not merged: nine in, nine out on the next line.
    EXPECT_EQ(MakeValidFileName(wxS("AC/DC: Live?")), wxS("AC_DC_ Live_"));
    EXPECT_EQ(MakeValidFileName(wxS("*?\\/:<>|\"")), wxS("_________"));
    EXPECT_EQ(MakeValidFileName(wxString::FromUTF8("Caf\xc3\xa9 del Mar - 01.mp3")),
              wxString::FromUTF8("Caf\xc3\xa9 del Mar - 01.mp3"));
}

TEST(TextUtils, WhiteSpace)
{
    // Among the ASCII characters only the space and codes 9 to 13, tab to carriage return, count.
    for (int c = 0; c < 128; ++c)
        EXPECT_EQ(IsWhiteSpace(wxUniChar(c)), c == 32 || (c >= 9 && c <= 13)) << c;
    // The no-break space is not white space here, so text routines must not expect it to be
    // treated as such.
    EXPECT_FALSE(IsWhiteSpace(wxUniChar(0xA0)));
}

// Width of a text as EllipsizeText measures it.
int TextWidth(const wxString& text)
{
    // A memory DC needs a bitmap selected before it can measure; the bitmap's size does not limit
    // the text extent.
    wxBitmap bitmap(10, 10);
    wxMemoryDC dc(bitmap);
    return dc.GetTextExtent(text).GetWidth();
}

TEST(TextUtilsGui, EllipsizeLeavesShortTextsAndUnflaggedTextsAlone)
{
    // One pixel is too narrow for any of these texts, so an unchanged result comes from the text's
    // short length or the missing flag, not from a fit.
    const wxSize tiny(1, 20);
    EXPECT_EQ(EllipsizeText(wxS("abcdef"), tiny, ELLIPSIZE_END), wxS("abcdef"));
    EXPECT_EQ(EllipsizeText(wxS("ab/cde"), tiny, ELLIPSIZE_PATH), wxS("ab/cde"));
    const wxString longText = wxS("A rather long song title that will not fit");
    EXPECT_EQ(EllipsizeText(longText, tiny, 0), longText);
    // One pixel of slack is needed, because a text exactly as wide as the box is already
    // shortened.
    EXPECT_EQ(EllipsizeText(longText, wxSize(TextWidth(longText) + 1, 20), ELLIPSIZE_END), longText);
}

TEST(TextUtilsGui, EllipsizeAtTheEndFitsTheBox)
{
    const wxString text = wxS("A rather long song title that will not fit");
    const wxSize box(TextWidth(wxS("A rather long")), 20);
    const wxString result = EllipsizeText(text, box, ELLIPSIZE_END);
    EXPECT_TRUE(result.EndsWith(wxS("...")));
    // Without the three dots, the result must be an unchanged beginning of the text.
    EXPECT_TRUE(text.StartsWith(result.Left(result.length() - 3)));
    EXPECT_LE(TextWidth(result), box.GetWidth());
    // Cuts come three characters at a time after the first six.
    EXPECT_EQ((text.length() - (result.length() - 3) - 6) % 3, 0u);

    // Exactly as wide as the box: shortened once.
    EXPECT_EQ(EllipsizeText(text, wxSize(TextWidth(text), 20), ELLIPSIZE_END),
              text.Left(text.length() - 6) + wxS("..."));
}

TEST(TextUtilsGui, EllipsizePathKeepsTheFileName)
{
    const wxString path = wxS("/home/someone/Music/Artist Name/Album Title/01 Song.mp3");
    // Sized from a sample result, so the file name fits with some of the folder part before it.
    const wxSize box(TextWidth(wxS("/home/someone/M.../01 Song.mp3")), 20);
    const wxString result = EllipsizeText(path, box, ELLIPSIZE_PATH);
    EXPECT_TRUE(result.EndsWith(wxS(".../01 Song.mp3"))) << result;
    // The first dot in the result belongs to the ellipsis, as the folders contain none, so this
    // compares the part kept in front of it.
    EXPECT_TRUE(path.StartsWith(result.BeforeFirst('.')));
    EXPECT_LE(TextWidth(result), box.GetWidth());

    // No room left before the file name: the result is cut at its end instead.
    const wxSize narrow(TextWidth(wxS("/01 Song")), 20);
    const wxString cut = EllipsizeText(path, narrow, ELLIPSIZE_PATH);
    EXPECT_TRUE(cut.EndsWith(wxS("..."))) << cut;
    EXPECT_LE(TextWidth(cut), narrow.GetWidth());
}

} // namespace
