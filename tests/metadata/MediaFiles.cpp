/*
 * Gives the tests a media file by name and keeps what it builds for the rest of the process. Made
 * takes the shared fixture if there is one, then a file built earlier, and only then runs a
 * recipe, first resolving what the recipe needs through itself. The built files lie in one
 * temporary folder shared by all tests, so a test that changes a file must work on a copy from
 * CopyTo. The remaining functions let tests look at results: bytes, leftover files and the output
 * of Python scripts.
 */
#include "tests/metadata/MediaFiles.h"

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <map>
#include <memory>

namespace media {

namespace {

struct Recipe
{
    const char* needs;   // made first; space-separated
    // Uses bare file names, as it starts inside the folder. It must exit with 0 and leave a file
    // named exactly like its map key, or Made reports a failure.
    const char* command; // run in the folder of the made files
};

// Files the shared fixtures (tests/fixtures) do not hold, made from them.
const std::map<wxString, Recipe>& Recipes()
{
    // In huge_stsz.m4a the script finds the table by its type, reads the sample count 12 bytes
    // after it and sets each four-byte size from 16 bytes on to 1000000. An AAC frame holds 1024
    // samples, so at 44100 Hz there are about 43 frames a second, and 43 times 8,000,000 bits
    // gives the rate claimed.
    static const std::map<wxString, Recipe> recipes = {
        // MP3
        {"mono.mp3", {"song.wav", "lame --quiet --noreplaygain -m m -b 64 song.wav mono.mp3"}},
        {"mpeg2.mp3", {"song.wav", "lame --quiet --noreplaygain --resample 22.05 -b 64 song.wav mpeg2.mp3"}},
        // 40 seconds whose loudness swells and falls, so that a variable bit
        // rate varies; lame writes a Xing header (an Info header for CBR).
        {"swell.wav", {"", "sox -R -D -n -r 44100 -c 2 -b 16 swell.wav synth 40 pinknoise tremolo 0.3 80 gain -8"}},
        {"swell_vbr.mp3", {"swell.wav", "lame --quiet --noreplaygain -V 2 swell.wav swell_vbr.mp3"}},
        {"swell_abr.mp3", {"swell.wav", "lame --quiet --noreplaygain --abr 112 swell.wav swell_abr.mp3"}},
        {"swell_cbr.mp3", {"swell.wav", "lame --quiet --noreplaygain -b 160 swell.wav swell_cbr.mp3"}},
        {"swell_vbr_mono.mp3", {"swell.wav", "lame --quiet --noreplaygain -m m -V 5 swell.wav swell_vbr_mono.mp3"}},
        {"swell_vbr_mpeg2.mp3", {"swell.wav", "lame --quiet --noreplaygain --resample 22.05 -V 6 swell.wav"
                                              " swell_vbr_mpeg2.mp3"}},
        // ID3v2 in front and ID3v1 behind the audio.
        {"swell_vbr_tagged.mp3", {"swell_vbr.mp3", "cp swell_vbr.mp3 swell_vbr_tagged.mp3 && id3v2 -t Swell"
                                                   " -a Noise swell_vbr_tagged.mp3"}},
        // A cover of about 600 KB (noise does not compress) in front of the
        // audio, with an ID3v1 tag behind it.
        {"cover600k.jpg", {"", "convert -size 1050x1050 xc:gray -seed 3 +noise Random -quality 80 cover600k.jpg"}},
        {"swell_vbr_cover600k.mp3", {"swell_vbr_tagged.mp3 cover600k.jpg",
                                     "cp swell_vbr_tagged.mp3 swell_vbr_cover600k.mp3 && eyeD3 --no-config"
                                     " --add-image cover600k.jpg:FRONT_COVER swell_vbr_cover600k.mp3 > /dev/null"}},
        {"swell_cbr_cover600k.mp3", {"swell_cbr.mp3 cover600k.jpg",
                                     "cp swell_cbr.mp3 swell_cbr_cover600k.mp3 && eyeD3 --no-config --to-v2.3"
                                     " --add-image cover600k.jpg:FRONT_COVER swell_cbr_cover600k.mp3 > /dev/null"}},
        // id3v2 writes ID3v2.3 and ID3v1 tags; genre 17 becomes "(17)".
        {"id3v2tool.mp3", {"song_cbr128.mp3", "cp song_cbr128.mp3 id3v2tool.mp3 && id3v2 -t 'Tool Title'"
                                              " -a 'Tool Artist' -A 'Tool Album' -y 2001 -T 5/9 -g 17"
                                              " -c 'Tool comment' id3v2tool.mp3"}},
        // mid3v2 writes ID3v2.4.
        {"mid3v2.mp3", {"song_cbr128.mp3", "cp song_cbr128.mp3 mid3v2.mp3 && mid3v2 -t 'Mid Title' -a 'Mid Artist'"
                                           " -A 'Mid Album' -T 07/12 --TCON '(17)Rock' --TPE2 'Mid Band'"
                                           " --TCOM 'Mid Composer' --TCOP 'Mid Copyright' --TPUB 'Mid Label'"
                                           " -c 'Mid comment' -y 2003 mid3v2.mp3 > /dev/null"}},
        // An ID3v2.3 tag that holds a recording time (TDRC) beside its year frame, as some writers leave it.
        {"v23_with_tdrc.mp3", {"song_cbr128.mp3", "cp song_cbr128.mp3 v23_with_tdrc.mp3 && /usr/bin/python3 -c"
                                                  " \"from mutagen.id3 import ID3, TIT2, TYER, TDRC; t = ID3();"
                                                  " t.add(TIT2(encoding=3, text='Dated')); t.add(TYER(encoding=0,"
                                                  " text='2009')); t.add(TDRC(encoding=0, text='2009'));"
                                                  " t.save('v23_with_tdrc.mp3', v2_version=3)\""}},
        {"ffmpeg.mp3", {"song.wav", "ffmpeg -v error -nostdin -i song.wav -c:a libmp3lame -b:a 128k"
                                    " -metadata title='Ff Title' -metadata artist='Ff Artist' -metadata album='Ff Album'"
                                    " -metadata date=2005 -metadata track=4 -metadata genre=Jazz"
                                    " -metadata album_artist='Ff Band' -metadata composer='Ff Composer' ffmpeg.mp3"}},
        // M4A: ffmpeg puts the moov after the media data unless asked for faststart.
        {"ffmpeg.m4a", {"song.wav", "ffmpeg -v error -nostdin -i song.wav -c:a aac -b:a 96k -metadata title='Sine Title'"
                                    " -metadata artist='Sine Artist' -metadata album='Sine Album' -metadata date=2011"
                                    " ffmpeg.m4a"}},
        // The moov after the media data, its item list ending with the cover.
        {"cover_last.m4a", {"song.wav cover.jpg", "ffmpeg -v error -nostdin -i song.wav -i cover.jpg -map 0:a -map 1"
                                                  " -c:a aac -b:a 96k -c:v copy -disposition:v attached_pic"
                                                  " -metadata title='Sine Title' -metadata artist='Sine Artist'"
                                                  " -metadata album='Sine Album' cover_last.m4a"}},
        {"faststart.m4a", {"song.wav", "ffmpeg -v error -nostdin -i song.wav -i song.wav -map 0:a -map 1:a -c:a aac"
                                       " -b:a 96k -metadata title=Short -movflags +faststart faststart.m4a"}},
        // A sample-size table whose sizes claim about 350 Mbit/s.
        {"huge_stsz.m4a", {"ffmpeg.m4a", "/usr/bin/python3 -c \"import struct; d = bytearray(open('ffmpeg.m4a', 'rb')"
                                         ".read()); i = d.find(b'stsz'); n = struct.unpack_from('>I', d, i + 12)[0];"
                                         " [struct.pack_into('>I', d, i + 16 + 4 * k, 1000000) for k in range(n)];"
                                         " open('huge_stsz.m4a', 'wb').write(d)\""}},
        {"atomic.m4a", {"song_plain.m4a cover.jpg",
                        "AtomicParsley song_plain.m4a --tracknum 7/12 --genre 'Classic Rock' --artwork cover.jpg"
                        " --title 'Atomic Title' --artist 'Atomic Artist' --albumArtist 'Atomic Band'"
                        " --composer 'Atomic Composer' --comment 'Atomic comment' --year 1984 --output atomic.m4a"
                        " > /dev/null"}},
        // Track numbers with their totals in the same item.
        {"track_total.ogg", {"song_plain.ogg", "cp song_plain.ogg track_total.ogg && vorbiscomment -a -t TITLE=Total"
                                               " -t TRACKNUMBER=2/8 track_total.ogg"}},
        {"track_total.flac", {"song_plain.flac", "cp song_plain.flac track_total.flac && metaflac --set-tag=TITLE=Total"
                                                 " --set-tag=TRACKNUMBER=2/8 track_total.flac"}},
        {"track_total.wma", {"song_tagged.wma", "cp song_tagged.wma track_total.wma && /usr/bin/python3 -c \"from"
                                                " mutagen.asf import ASF; f = ASF('track_total.wma');"
                                                " f['WM/TrackNumber'] = ['3/12']; f.save()\""}},
    };
    // The map is never changed after this, so the iterator Made holds stays valid while it calls
    // itself for the needs.
    return recipes;
}

// Creates the folder at the first call and returns the same one afterwards; that is what lets Made
// find earlier results.
const test::TempDir& Folder()
{
    static const std::unique_ptr<test::TempDir> folder(new test::TempDir);
    return *folder;
}

} // namespace

// Tries the cheapest source first, so a fixture wins over a recipe of the same name. Each failure
// adds a test failure at the place it arises and returns an empty path; a caller further up the
// recursion passes the empty path on without a second message.
wxString Made(const wxString& name)
{
    const wxString fixture = test::FixturePath(name);
    if (wxFileExists(fixture))
        return fixture;
    const wxString path = Folder().File(name);
    if (wxFileExists(path))
        return path;
    const auto recipe = Recipes().find(name);
    if (recipe == Recipes().end()) {
        // ADD_FAILURE does not leave the function or the test, so callers still have to cope with
        // the empty path.
        ADD_FAILURE() << "no fixture or recipe for " << name;
        return wxString();
    }
    // What a recipe is made from lies beside it.
    for (const wxString& need : wxSplit(recipe->second.needs, ' ', 0)) {
        const wxString source = need.empty() ? wxString() : Made(need);
        // A need that was itself built already lies in the folder; a fixture has to be copied
        // there, because the command names it without a path.
        if (!need.empty() && (source.empty() || (!wxFileExists(Folder().File(need)) &&
                                                 !wxCopyFile(source, Folder().File(need)))))
            return wxString();
    }
    // The && keeps the recipe from running in the current directory when the cd fails.
    const wxString command = "cd " + test::ShellQuote(Folder().Path()) + " && " + recipe->second.command;
    // The exit status alone is not enough: a tool may report success without having written the
    // expected file.
    if (test::RunShell(command) != 0 || !wxFileExists(path)) {
        ADD_FAILURE() << "making " << name << " failed: " << command;
        return wxString();
    }
    return path;
}

wxString CopyTo(const test::TempDir& dir, const wxString& name, const wxString& as)
{
    const wxString source = Made(name);
    const wxString target = dir.File(as.empty() ? name : as);
    // wxCopyFile overwrites by default, so copying to the same name again brings a changed file
    // back to its first state.
    if (source.empty() || !wxCopyFile(source, target))
        return wxString();
    return target;
}

bool NoSaveLeftovers(const wxString& path)
{
    wxArrayString files;
    // Names such as .song.mp3.0badf00d.retag.mp3 start with a dot and are found only with
    // wxDIR_HIDDEN. Without wxDIR_DIRS the search stays in this one folder.
    wxDir::GetAllFiles(wxFileName(path).GetPath(), &files, wxS("*.retag.*"), wxDIR_FILES | wxDIR_HIDDEN);
    return files.empty();
}

// The caller must make sure that four bytes exist from offset on, as the index is not checked. The
// bytes 00 00 01 2C give 300.
uint32_t BE32(const std::vector<uint8_t>& bytes, size_t offset)
{
    // Each byte is widened before its shift; a plain uint8_t becomes a signed int, which a top
    // byte of 0x80 or more would overflow.
    return uint32_t(bytes[offset]) << 24 | uint32_t(bytes[offset + 1]) << 16 | uint32_t(bytes[offset + 2]) << 8 |
           bytes[offset + 3];
}

// The script crosses the shell as one quoted word, line breaks included, and finds the path in
// sys.argv[1].
wxString Python(const std::string& script, const wxString& path)
{
    // The system interpreter carries mutagen; a pyenv shim first on PATH may not.
    return test::CaptureShell("/usr/bin/python3 -c " + test::ShellQuote(wxString::FromUTF8(script)) + " " + test::ShellQuote(path));
}

std::string Utf8(const wchar_t* text)
{
    // A null pointer becomes readable text, so a comparison fails with a message instead of
    // crashing the test run.
    return text ? std::string(wxString(text).utf8_str()) : std::string("(null)");
}

} // namespace media
