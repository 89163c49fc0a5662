#include "metadata/WAVHandler.h"

#include "tests/metadata/MediaFiles.h"

#include <gtest/gtest.h>

#include <wx/dir.h>

#include <cstdlib>
#include <vector>

namespace {

TEST(WAVHandler, PropertiesFromTheDecoder)
{
    test::TempDir dir;
    const wxString path = dir.File("tone.wav");
    test::MustRun("sox -n -r 44100 -c 2 -b 16 " + test::ShellQuote(path) + " synth 10 sine 440");
    ASSERT_EQ("10.000000", test::CaptureShell("soxi -D " + test::ShellQuote(path)));
    const std::vector<uint8_t> before = test::ReadBytes(path);

    WAVHandler file(path.wc_str());
    EXPECT_EQ(kFormatWav, file.GetFormatCode());
    ASSERT_TRUE(file.Read(false)); // the properties come whether asked for or not
    EXPECT_TRUE(file.IsRead());
    EXPECT_EQ(10, file.GetDuration());
    EXPECT_EQ(2, file.GetChannels());
    EXPECT_EQ(44100, file.GetSampleRate());
    EXPECT_EQ(16, file.GetBitsPerSample());
    EXPECT_EQ(std::atoi(test::CaptureShell("ffprobe -v error -show_entries stream=bit_rate -of csv=p=0 " +
                                           test::ShellQuote(path)).utf8_str()),
              file.GetBitrate());
    EXPECT_EQ(44100 * 2 * 16, file.GetBitrate());

    // No tags: getters leave the value buffer alone, setters and saving change nothing.
    file.GetTitle();
    EXPECT_EQ(nullptr, file.GetValueBuffer().Data());
    file.SetTitle(L"Not kept");
    file.SetTrackNumber(3);
    EXPECT_EQ(0, file.GetTrackNumber());
    EXPECT_FALSE(file.SetAlbumArtFromFile(media::Made("cover.jpg").wc_str()));
    EXPECT_FALSE(file.HasAlbumArt());
    EXPECT_EQ(nullptr, file.GetAlbumArt());
    EXPECT_FALSE(file.Save(nullptr));
    EXPECT_FALSE(file.Save(dir.File("copy.wav").wc_str()));
    EXPECT_EQ(before, test::ReadBytes(path));
    wxArrayString files;
    EXPECT_EQ(1u, wxDir::GetAllFiles(dir.Path(), &files));
}

TEST(WAVHandler, FileTheDecoderCannotOpen)
{
    test::TempDir dir;
    const wxString path = dir.File("broken.wav");
    ASSERT_TRUE(test::WriteBytes(path, {'R', 'I', 'F', 'F', 0x10, 0, 0, 0, 'J', 'U', 'N', 'K'}));
    WAVHandler file(path.wc_str());
    EXPECT_EQ(kFormatWav, file.GetFormatCode());
    EXPECT_FALSE(file.Read(true));
    EXPECT_FALSE(file.IsRead());
    EXPECT_EQ(0, file.GetDuration());
    EXPECT_FALSE(WAVHandler(dir.File("missing.wav").wc_str()).Read(true));
}

} // namespace
