// The single-song tag panel inside the "Song properties" window over copies
// of the fixture songs in a real library: the values shown for one song and
// for several, what saving writes into the files (read back with ffprobe),
// the placeholder's focus rules, protected and read-only songs, the file
// details and the album cover.

#include "core/ZoltNode.h"
#include "metadata/AudioMetaData.h"
#include "phototools/PhotoProperties.h"
#include "properties/FingerprintThread.h"
#include "properties/MusicProperties.h"
#include "properties/SingleFingerprintManager.h"
#include "tests/common/WindowTreeDump.h"
#include "tests/properties/PropertiesFixture.h"
#include "tests/properties/lookup/ProtectedSong.h"

#include <gtest/gtest.h>

#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Field = SingleFingerprintManager::Field;

// What a field shows when the selected songs differ. The tests compare the exact text, and a save
// must never write it into a file.
const wxString kMultiple = wxS("(multiple values)");

// A node whose files exist or not, as told.
class ExistsNode : public TestNode
{
public:
    // The paths given to this node name no real files, so the answer about existence is fixed here
    // for every item.
    explicit ExistsNode(bool exists) : m_exists(exists) {}
    bool PhotoFileExists(ContentItem*) override { return m_exists; }

private:
    bool m_exists;
};

class SingleFingerprintManagerGui : public test::PropertiesWindowFixture<MusicProperties>
{
protected:
    // Opens the window on the list and keeps a weak reference, which turns null once the window is
    // destroyed; WindowGone relies on that. The returned panel may be used only while the window
    // lives.
    SingleFingerprintManager* Open(ContentList* list)
    {
        auto* window = new MusicProperties(list, m_parent, true, false);
        EXPECT_TRUE(window->IsCreated());
        window->Show();
        m_window = window;
        return window->GetSinglePanel();
    }

    void TearDown() override
    {
        // The window goes first, while the library and the parent window set up by the base
        // fixture are still there.
        DeleteWindow();
        PropertiesFixture::TearDown();
    }

    wxString Value(Field field) const { return m_window->GetSinglePanel()->GetField(field)->GetValue(); }
    // SetValue sends a text event as real typing does, unlike ChangeValue, so the panel hears of
    // the change.
    void Type(Field field, const wxString& text) { m_window->GetSinglePanel()->GetField(field)->SetValue(text); }

    // Sets a tag of an MP3 copy with mutagen's tool and reads the library's
    // song again.
    void Retag(const wxString& path, const wxString& option, const wxString& value)
    {
        // The option is one of mid3v2's: -a for the artist, -t for the title, -A for the album.
        // The value is quoted because it may hold spaces.
        ASSERT_EQ(0, test::RunShell(wxS("mid3v2 ") + option + wxS(" ") + test::ShellQuote(value) + wxS(" ") +
                                    test::ShellQuote(path)));
        // The library read the tags when the song was added, so without reading them again it
        // would still hold the old ones.
        ASSERT_TRUE(Song(path)->LoadDetails());
    }

};

// The md5 of an MP3's picture as mutagen reads it, or "none".
wxString PictureMd5(const wxString& path)
{
    // Hashes the bytes of the first APIC frame, so the result can be compared with the md5sum of a
    // picture file. The path goes in as an argument rather than into the script's text, which
    // spares it a second quoting.
    return test::CaptureShell(wxS("/usr/bin/python3 -c ") +
                              test::ShellQuote(wxS("import hashlib, sys\nfrom mutagen.id3 import ID3\n"
                                                   "p = ID3(sys.argv[1]).getall('APIC')\n"
                                                   "print(hashlib.md5(p[0].data).hexdigest() if p else 'none')")) +
                              wxS(" ") + test::ShellQuote(path));
}

// Songs of the test node that have only their fields.
struct CommonCase
{
    // Each value makes one song, so the number of values also decides between the single-song and
    // the several-songs display.
    const char* field;
    std::vector<const char*> values;
    const char* shown;
};

TEST_F(SingleFingerprintManagerGui, CommonValuesOfSeveralSongs)
{
    // An empty first value gives way to a later one, so "" and "A" show "A", but "A" followed by
    // "" counts as different. Track 0 shows as an empty field for one song, yet 0 beside 5 still
    // differs. The path case sets no field at all: its songs differ by their numbered paths.
    const CommonCase cases[] = {
        {"title", {"A", "A"}, "A"},
        {"title", {"A", "B"}, "(multiple values)"},
        {"title", {"", "A"}, "A"},
        {"title", {"A", ""}, "(multiple values)"},
        {"artist", {"X", "X", "Y"}, "(multiple values)"},
        {"track", {"0", "5"}, "(multiple values)"},
        {"track", {"3", "3"}, "3"},
        {"track", {"0"}, ""},
        {"track", {"7"}, "7"},
        {"path", {"", ""}, "(multiple values)"},
        {"year", {"0000 00 00"}, ""},
        {"year", {"1999", "1999"}, "1999"},
    };
    for (const CommonCase& c : cases) {
        SCOPED_TRACE(wxString::Format(wxS("%s %d"), c.field, static_cast<int>(c.values.size())));
        ContentList list(&m_node);
        list.SetMediaType(ContentItem::MEDIA_MUSIC);
        int n = 0;
        for (const char* value : c.values) {
            auto* song = new CISong(wxString::Format(wxS("/music/song%d.mp3"), ++n));
            const wxString text = wxString::FromUTF8(value);
            const wxString field = c.field;
            if (field == wxS("title"))
                song->SetTitle(text);
            else if (field == wxS("artist"))
                song->SetArtist(text.wc_str());
            else if (field == wxS("track"))
                song->SetTrack(wxAtoi(text));
            else if (field == wxS("year"))
                song->SetYear(text.wc_str());
            // A lone song is left unselected and reaches the panel as the current item instead.
            song->SetSelected(c.values.size() > 1);
            list.Append(song, true);
        }
        list.SetCurrent(0);
        SingleFingerprintManager* panel = Open(&list);
        const wxString field = c.field;
        // Names not listed here fall through to the path field, which is how the "path" case gets
        // its role.
        const Field role = field == wxS("title")   ? Field::FIELD_TITLE
                           : field == wxS("artist") ? Field::FIELD_ARTIST
                           : field == wxS("track")  ? Field::FIELD_TRACK
                           : field == wxS("year")   ? Field::FIELD_YEAR
                                                    : Field::FIELD_PATH;
        EXPECT_EQ(panel->GetField(role)->GetValue(), wxString::FromUTF8(c.shown));
        EXPECT_EQ(panel->GetEditedItems()->GetCount(), static_cast<int>(c.values.size()));
        // Deleted within the round, because the window works on a list that is destroyed when the
        // round ends.
        delete m_window.get();
    }
}

TEST_F(SingleFingerprintManagerGui, AFieldStillShowingThePlaceholderIsNotWritten)
{
    const wxString a = AddSong(wxS("a.mp3"));
    const wxString b = AddSong(wxS("b.mp3"));
    // Only the artists are made to differ; the titles stay alike and so still show their common
    // value.
    Retag(a, wxS("-a"), wxS("Artist One"));
    Retag(b, wxS("-a"), wxS("Artist Two"));
    Open(Items(3, true));
    EXPECT_EQ(Value(Field::FIELD_ARTIST), kMultiple);
    EXPECT_EQ(Value(Field::FIELD_TITLE), wxS("Sine Song"));
    test::SaveScreenshot(m_window, wxS("song_properties_two_songs.png"));
    EXPECT_FALSE(m_window->GetSinglePanel()->GetFileLink()->IsEnabled());
    EXPECT_EQ(m_window->GetSinglePanel()->GetFileLink()->GetLabel(), kMultiple);
    EXPECT_EQ(Value(Field::FIELD_PATH), kMultiple);
    // The album is the only field typed into. The artist still shows the placeholder, so each file
    // must keep its own artist while both receive the album.
    Type(Field::FIELD_ALBUM, wxS("Shared Album"));
    Press(wxID_OK);
    // OK saves before the window closes, so once the window has gone the files are ready to be
    // read back.
    EXPECT_TRUE(WindowGone(3000));
    EXPECT_EQ(Probe(a, wxS("artist")), wxS("Artist One"));
    EXPECT_EQ(Probe(b, wxS("artist")), wxS("Artist Two"));
    EXPECT_EQ(Probe(a, wxS("album")), wxS("Shared Album"));
    EXPECT_EQ(Probe(b, wxS("album")), wxS("Shared Album"));
    // The caller's songs took the saved values.
    EXPECT_EQ(Song(a)->GetAlbum(), wxS("Shared Album"));
    EXPECT_EQ(Song(b)->GetArtist(), wxS("Artist Two"));
    EXPECT_TRUE(m_ui.messages.empty());
}

TEST_F(SingleFingerprintManagerGui, ATypedNameGoesIntoEverySong)
{
    const wxString a = AddSong(wxS("a.mp3"));
    const wxString b = AddSong(wxS("b.mp3"));
    // Retagging one copy makes the artists differ, so the typed name replaces the placeholder and
    // must end up in both files.
    Retag(a, wxS("-a"), wxS("Artist One"));
    Open(Items(3, true));
    Type(Field::FIELD_ARTIST, wxS("Both"));
    Press(wxID_OK);
    EXPECT_TRUE(WindowGone(3000));
    EXPECT_EQ(Probe(a, wxS("artist")), wxS("Both"));
    EXPECT_EQ(Probe(b, wxS("artist")), wxS("Both"));
}

TEST_F(SingleFingerprintManagerGui, AChangeOfLetterCaseAloneIsWritten)
{
    const wxString a = AddSong(wxS("a.mp3"));
    // The old and new titles differ in one capital only. A comparison that ignored case would take
    // the field as unchanged and write nothing.
    Retag(a, wxS("-t"), wxS("beatles"));
    Open(Items(3));
    EXPECT_EQ(Value(Field::FIELD_TITLE), wxS("beatles"));
    Type(Field::FIELD_TITLE, wxS("Beatles"));
    Press(wxID_OK);
    EXPECT_TRUE(WindowGone(3000));
    EXPECT_EQ(Probe(a, wxS("title")), wxS("Beatles"));
    EXPECT_EQ(Song(a)->GetTitle(), wxS("Beatles"));
}

TEST_F(SingleFingerprintManagerGui, ThePlaceholderLeavesAFocusedFieldAndComesBackToAnEmptyOne)
{
    const wxString a = AddSong(wxS("a.mp3"));
    AddSong(wxS("b.mp3"));
    Retag(a, wxS("-a"), wxS("Artist One"));
    SingleFingerprintManager* panel = Open(Items(3, true));
    // Focus events need an active window, so it is brought to the front before focus is moved
    // about.
    m_window->Raise();
    wxTextCtrl* artist = panel->GetField(Field::FIELD_ARTIST);
    wxTextCtrl* composer = panel->GetField(Field::FIELD_COMPOSER);
    // Focus moves once the display has told the toolkit; the field's value
    // follows.
    auto focus = [](wxWindow* field, wxTextCtrl* watched, const wxString& value) {
        // Waits for both the focus and the watched field's text, since the text changes in answer
        // to the focus event and may lag behind it.
        field->SetFocus();
        return test::PumpUntil(
            [field, watched, value] { return wxWindow::FindFocus() == field && watched->GetValue() == value; }, 5000);
    };
    // Entering the field clears the placeholder, so that typing starts from nothing; leaving it
    // empty brings the placeholder back.
    EXPECT_TRUE(focus(artist, artist, wxString()));
    EXPECT_TRUE(focus(composer, artist, kMultiple));
    // A field that never showed the placeholder stays empty.
    composer->ChangeValue(wxString());
    // Moves focus out of the emptied composer field. Both songs share one composer, so it never
    // held the placeholder and must not gain it now.
    EXPECT_TRUE(focus(artist, artist, wxString()));
    EXPECT_EQ(composer->GetValue(), wxString());
    // Text put in while the field has focus survives leaving it; only an empty field gets the
    // placeholder again.
    artist->ChangeValue(wxS("Typed"));
    EXPECT_TRUE(focus(composer, artist, wxS("Typed")));
}

TEST_F(SingleFingerprintManagerGui, AProtectedSongIsReadOnlyAndRefused)
{
    const wxString path = m_media.File(wxS("locked.m4a"));
    ASSERT_TRUE(test::MakeProtectedCopy(test::FixturePath(wxS("song_plain.m4a")), path));
    // Makes sure that the copy really counts as protected, as otherwise the checks below would be
    // about an ordinary song.
    ASSERT_TRUE(AudioMetaData::IsProtected(path.wc_str()));
    ASSERT_TRUE(Library()->AddSongFile(path));
    SingleFingerprintManager* panel = Open(Items(3));
    EXPECT_FALSE(panel->CanSave());
    for (Field field : {Field::FIELD_TITLE, Field::FIELD_ALBUM, Field::FIELD_ARTIST, Field::FIELD_ALBUM_ARTIST,
                        Field::FIELD_COMPOSER, Field::FIELD_TRACK, Field::FIELD_YEAR, Field::FIELD_COMMENT})
        EXPECT_FALSE(panel->GetField(field)->IsEditable()) << field;
    // Refusing the item is what brings up the message. The count of one also shows that merely
    // opening the window on such a song says nothing.
    EXPECT_FALSE(panel->CheckItem(panel->GetCurrentSong()));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("The selected file cannot be modified. Reason: protected file"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Message"));
}

TEST_F(SingleFingerprintManagerGui, ASongOfAReadOnlyNodeIsReadOnly)
{
    // The node neither accepts changes nor stores tags. The refusal then carries no reason, unlike
    // the one for a protected file.
    m_node.readOnly = true;
    m_node.canSaveTags = false;
    ContentList list(&m_node);
    list.Append(new CISong(wxS("/music/song.mp3")), true);
    list.SetCurrent(0);
    SingleFingerprintManager* panel = Open(&list);
    EXPECT_FALSE(panel->CanSave());
    EXPECT_FALSE(panel->GetField(Field::FIELD_TITLE)->IsEditable());
    EXPECT_FALSE(panel->CheckItem(panel->GetCurrentSong()));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("The selected file cannot be modified."));
}

// A lookup thread that never runs: it only marks the panel as looking up.
class IdleThread : public FingerprintThread
{
public:
    IdleThread() : FingerprintThread(nullptr, nullptr, nullptr) {}
    ExitCode Entry() override { return nullptr; }
};

// Inherits the constructors unchanged and makes SetThread public, so that the test can start and
// end the looking-up state by hand.
class LookingUpPanel : public SingleFingerprintManager
{
public:
    using SingleFingerprintManager::SingleFingerprintManager;
    using SingleFingerprintManager::SetThread;
};

TEST_F(SingleFingerprintManagerGui, NothingIsSavedWhileACleaningLookupRuns)
{
    AddSong(wxS("a.mp3"));
    for (bool cleanMode : {false, true}) {
        auto* host = new wxFrame(m_parent, wxID_ANY, wxS("host"));
        host->SetSizer(new wxBoxSizer(wxVERTICAL));
        {
            // The panel is built in the host frame without a properties window. The inner scope
            // destroys it before the host, whose children its controls are.
            LookingUpPanel panel(host, nullptr, cleanMode, nullptr);
            panel.CreateControls();
            panel.SetItems(Items(3), false);
            EXPECT_TRUE(panel.CanSave());
            IdleThread thread;
            panel.SetThread(&thread);
            // Only the cleaning panel refuses to save during the lookup; the plain one allows it
            // throughout.
            EXPECT_EQ(panel.CanSave(), !cleanMode);
            // Must come while the thread on the stack is still alive, and makes saving possible
            // again in both modes.
            panel.OnLookupFinished();
            EXPECT_TRUE(panel.CanSave());
        }
        host->Destroy();
    }
}

TEST_F(SingleFingerprintManagerGui, FileDetailsOfALameSong)
{
    const wxString folder = m_media.File(wxS("Long Song"));
    ASSERT_TRUE(wxFileName::Mkdir(folder));
    const wxString path = wxFileName(folder, wxS("Long Song.mp3")).GetFullPath();
    // Makes a tone of 205 seconds, which is 3 x 60 + 25 and so shows as 03:25, and encodes it at a
    // constant 192 kb/s, the rate expected in the format text. The intermediate wave file is
    // removed so that only the song stays in the folder.
    ASSERT_EQ(0, test::RunShell(wxS("cd ") + test::ShellQuote(folder) +
                                wxS(" && sox -n -r 44100 -c 2 -b 16 long.wav synth 205 sine 440 && "
                                    "lame --quiet -b 192 --cbr long.wav 'Long Song.mp3' && rm long.wav")));
    ASSERT_TRUE(Library()->AddSongFile(path));
    SingleFingerprintManager* panel = Open(Items(3));
    test::SaveScreenshot(m_window, wxS("song_properties_one_song.png"));
    // The size depends on the encoder, so the expected text is made from the real file with the
    // same formatting function.
    const wxString size = PhotoProperties::FormatFileSize(wxFileName::GetSize(path).GetValue());
    EXPECT_EQ(panel->GetFileDetailsText(), wxS("Long Song(") + size + wxS(", 03:25minutes)"));
    EXPECT_EQ(panel->GetFormatText(), wxS("MP3 (192 kb/s)"));
    wxHyperlinkCtrl* link = panel->GetFileLink();
    EXPECT_TRUE(link->IsEnabled());
    // The folder is named like the file: the link still names the folder.
    EXPECT_EQ(link->GetURL(), wxS("file://") + folder);
    // The event is built by hand and sent to the link's handler, so no pointer has to be moved.
    wxHyperlinkEvent click(link, link->GetId(), link->GetURL());
    link->GetEventHandler()->ProcessEvent(click);
    // The click must go out as a request to open a folder; the list of opened links stays empty
    // although the control holds a URL.
    ASSERT_EQ(m_ui.folders.size(), 1u);
    EXPECT_EQ(m_ui.folders[0], folder);
    EXPECT_TRUE(m_ui.links.empty());
}

TEST_F(SingleFingerprintManagerGui, FileDetailsOfMissingUnsizedAndEscapedSongs)
{
    struct Case
    {
        const char* path;
        // A size of -1 means that the node does not know it, and the details then leave the size
        // out.
        std::int64_t size;
        bool exists;
        wxString details;
    };
    // The name is shown without its extension and with escapes resolved, so "My%20Song.mp3" reads
    // "My Song". Without a size only the duration stands in the brackets, and for a file that does
    // not exist the duration is all that is left.
    const Case cases[] = {
        {"/music/My%20Song.mp3", 4404019, true,
         wxS("My Song(") + PhotoProperties::FormatFileSize(4404019) + wxS(", 03:25minutes)")},
        {"/music/Unsized.mp3", -1, true, wxS("Unsized(03:25minutes)")},
        {"/music/Gone.mp3", -1, false, wxS("03:25minutes")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ExistsNode node(c.exists);
        node.fileSize = c.size;
        ContentList list(&node);
        auto* song = new CISong(wxString::FromUTF8(c.path));
        // 205 seconds are shown as 03:25. No bit rate is set, which is why the format below is
        // plain "MP3".
        song->SetDuration(205);
        list.Append(song, true);
        list.SetCurrent(0);
        SingleFingerprintManager* panel = Open(&list);
        EXPECT_EQ(panel->GetFileDetailsText(), c.details);
        EXPECT_EQ(panel->GetFileLink()->IsShown(), c.exists);
        EXPECT_EQ(panel->GetFormatText(), wxS("MP3"));
        // The window must go before the list and the node of this round, which it still refers to.
        delete m_window.get();
    }
}

TEST_F(SingleFingerprintManagerGui, ACoverNeedsAnAlbumName)
{
    AddSong(wxS("a.mp3"));
    Open(Items(3));
    // Covers are kept by album name, so with this field empty there is nothing to file a cover
    // under, or to remove it from.
    Type(Field::FIELD_ALBUM, wxString());
    Press(SingleFingerprintManager::ID_DELETE_COVER);
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Cover cannot be changed because the album name is not set. Please set an "
                                         "album name and try again"));
    // The refusal must leave no pending change behind that a later save would carry out.
    EXPECT_FALSE(m_window->GetSinglePanel()->IsCoverChanged());
}

TEST_F(SingleFingerprintManagerGui, SeveralAlbumsTakeNoCover)
{
    const wxString a = AddSong(wxS("a.mp3"));
    AddSong(wxS("b.mp3"));
    // One song's album is changed and the other keeps the fixture's, so the album field shows the
    // placeholder.
    Retag(a, wxS("-A"), wxS("One"));
    Open(Items(3, true));
    EXPECT_EQ(Value(Field::FIELD_ALBUM), kMultiple);
    // The placeholder is text in the field but not an album name, so the check must refuse it and
    // say so once.
    EXPECT_FALSE(m_window->GetSinglePanel()->CheckAlbumNameForCover());
    EXPECT_EQ(m_ui.messages.size(), 1u);
}

TEST_F(SingleFingerprintManagerGui, AChosenPictureBecomesTheAlbumCoverAndNocoverRemovesIt)
{
    const wxString a = AddSong(wxS("a.mp3"));
    Open(Items(3));
    Type(Field::FIELD_ALBUM, wxS("Sea"));
    // A file that is not a picture is turned down with a message, and the window stays ready for
    // the next choice.
    m_window->SelectCoverFile(m_media.File(wxS("notes.txt")));
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Invalid picture format"));
    m_window->SelectCoverFile(test::FixturePath(wxS("photo_plain.jpg")));
    EXPECT_TRUE(m_window->GetSinglePanel()->HasCurrentCover());
    Press(wxID_OK);
    EXPECT_TRUE(WindowGone(3000));
    wxString cover;
    // The album was typed in this same window, so finding the cover under "Sea" shows that it was
    // filed under the new name and not the one the file had before.
    ASSERT_TRUE(ZoltNode::GetAlbumCoverPath(wxS("Sea"), cover));
    // The sides keep their ratio: 300 x 250 / 400 is 187.5, which comes out as 188.
    wxImage picture(cover);
    // The 400 x 300 photo is kept at the 250 pixels covers are shown at.
    EXPECT_EQ(picture.GetSize(), wxSize(250, 188));
    EXPECT_EQ(Song(a)->GetAlbum(), wxS("Sea"));
    EXPECT_EQ(Song(a)->GetCoverPath(), cover);
    // The chosen cover takes the place of the file's own picture.
    EXPECT_EQ(test::CaptureShell(wxS("md5sum < ") + test::ShellQuote(cover) + wxS(" | cut -c1-32")), PictureMd5(a));

    // Opened again on the saved song, so the cover shown now comes from what was stored and not
    // from the earlier choice.
    Open(Items(3));
    EXPECT_TRUE(m_window->GetSinglePanel()->HasCurrentCover());
    // Takes the cover out of the panel at once, while the library and the file follow when OK is
    // pressed.
    Press(SingleFingerprintManager::ID_DELETE_COVER);
    EXPECT_FALSE(m_window->GetSinglePanel()->HasCurrentCover());
    Press(wxID_OK);
    EXPECT_TRUE(WindowGone(3000));
    EXPECT_FALSE(ZoltNode::GetAlbumCoverPath(wxS("Sea"), cover));
    EXPECT_FALSE(wxFileName::FileExists(cover));
    // Removing the cover also strips the picture from the song's own tag.
    EXPECT_EQ(wxS("none"), PictureMd5(a));
}

// A song whose title alone changes keeps its own picture, which is not the
// library's re-encoded cover of its album, and its track total.
TEST_F(SingleFingerprintManagerGui, ATitleChangeKeepsTheFilesOwnPicture)
{
    const wxString a = AddSong(wxS("a.mp3"));
    const wxString before = PictureMd5(a);
    ASSERT_NE(wxS("none"), before);
    wxString cover;
    ASSERT_TRUE(ZoltNode::GetAlbumCoverPath(Song(a)->GetAlbum(), cover));
    // The library's cover and the file's picture must differ at the start; if they were equal, the
    // check after the save could not tell which of them the file holds.
    ASSERT_NE(test::CaptureShell(wxS("md5sum < ") + test::ShellQuote(cover) + wxS(" | cut -c1-32")), before);
    Open(Items(3));
    Type(Field::FIELD_TITLE, wxS("New Title"));
    Press(wxID_OK);
    EXPECT_TRUE(WindowGone(3000));
    EXPECT_EQ(wxS("New Title"), Probe(a, wxS("title")));
    EXPECT_EQ(before, PictureMd5(a));
    // The total of 12 must survive a save in which the track was not edited at all.
    EXPECT_EQ(wxS("3/12"), Probe(a, wxS("track")));
    // Writing the tag can change the length of the file, so the library's song has to take over
    // the new size.
    EXPECT_EQ(Song(a)->GetFileSize(), std::int64_t(wxFileName::GetSize(a).GetValue()));
}

// Title, track, artist and album of an MP3 as mutagen reads them.
wxString MutagenTags(const wxString& path)
{
    // Joins the four values with bars in a fixed order. A missing tag leaves an empty place, so
    // the others keep their positions.
    return test::CaptureShell(wxS("/usr/bin/python3 -c ") +
                              test::ShellQuote(wxS("import sys\nfrom mutagen.easyid3 import EasyID3\n"
                                                   "t = EasyID3(sys.argv[1])\n"
                                                   "print('|'.join(t.get(k, [''])[0] for k in "
                                                   "('title', 'tracknumber', 'artist', 'album')))")) +
                              wxS(" ") + test::ShellQuote(path));
}

// A song's file replaced under the library by another song's (moved over
// it, as a tag editor or a sync tool does): the window shows the file's own
// tags, not the library's, and a save writes the edited title alone onto the
// file as it is then, though it was replaced once more while the window was
// open. The library then holds what the file holds.
TEST_F(SingleFingerprintManagerGui, ASaveWritesOnlyTheEditedTagOntoTheFileAsItIsNow)
{
    const wxString a = AddSong(wxS("a.mp3"));
    // Prepares the other song completely under its own name and then moves it over a.mp3, so the
    // library's path suddenly leads to a different file. The track goes into the command unquoted
    // and must therefore be a plain number.
    const auto replace = [&](const wxString& title, const wxString& track, const wxString& artist) {
        const wxString other = m_media.File(wxS("other.mp3"));
        ASSERT_TRUE(wxCopyFile(test::FixturePath(wxS("song_id3v23.mp3")), other));
        ASSERT_EQ(0, test::RunShell(wxS("mid3v2 -t ") + test::ShellQuote(title) + wxS(" -T ") + track +
                                    wxS(" -a ") + test::ShellQuote(artist) + wxS(" -A 'Other Album' ") +
                                    test::ShellQuote(other)));
        ASSERT_EQ(0, test::RunShell(wxS("mv ") + test::ShellQuote(other) + wxS(" ") + test::ShellQuote(a)));
    };
    replace(wxS("Other Song"), wxS("6"), wxS("Other Artist"));
    // The library still holds track 3 from the first file, so a window that showed its values
    // could not show the 6 expected below.
    ASSERT_EQ(3, Song(a)->GetTrack()) << "the library's older copy";

    Open(Items(3));
    EXPECT_EQ(wxS("Other Song"), Value(Field::FIELD_TITLE));
    EXPECT_EQ(wxS("6"), Value(Field::FIELD_TRACK));
    EXPECT_EQ(wxS("Other Artist"), Value(Field::FIELD_ARTIST));
    EXPECT_EQ(wxS("Other Album"), Value(Field::FIELD_ALBUM));

    // This second exchange happens after the window has read its values, which makes the fields 6
    // and "Other Artist" out of date by the time of the save.
    replace(wxS("Third Song"), wxS("9"), wxS("Third Artist"));
    Type(Field::FIELD_TITLE, wxS("New Title"));
    Press(wxID_OK);
    EXPECT_TRUE(WindowGone(3000));
    // Only the title comes from the window. Track 9 and "Third Artist" come from the newest file,
    // so the untouched fields were not written back; the album is the same in both replacements.
    EXPECT_EQ(wxS("New Title|9|Third Artist|Other Album"), MutagenTags(a));
    // The library's song takes over what the file holds after the save, including the values that
    // the window never showed.
    EXPECT_EQ(9, Song(a)->GetTrack());
    EXPECT_EQ(wxS("Third Artist"), Song(a)->GetArtist());
    EXPECT_EQ(wxS("New Title"), Song(a)->GetTitle());
}

TEST_F(SingleFingerprintManagerGui, AFailedWriteOfThePlayingSongIsReportedAndKeepsTheOldTags)
{
    // The song gets a folder of its own, so that this folder alone can be made read-only.
    const wxString a = AddSong(wxS("a.mp3"), wxS("song_id3v23.mp3"), wxS("locked"));
    ContentList* songs = Items(3);
    songs->SetPlaying(Song(a));
    const wxString before = test::CaptureShell(wxS("md5sum < ") + test::ShellQuote(a));
    Open(songs);
    Type(Field::FIELD_TITLE, wxS("New Title"));
    {
        // The folder is locked only for the length of the block, so the song is added and read
        // back under normal conditions.
        test::ReadOnlyFolder locked(m_media.File(wxS("locked")));
        // Saves through the panel rather than the OK button, so that the result can be checked
        // directly.
        EXPECT_FALSE(m_window->GetSinglePanel()->SaveTags(true));
    }
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Failed to save new tags. Reason: the song is currently in use."));
    // Neither the library's song nor the file may take the new title: the first is compared by its
    // title, the second by its checksum.
    EXPECT_EQ(Song(a)->GetTitle(), wxS("Sine Song"));
    EXPECT_EQ(test::CaptureShell(wxS("md5sum < ") + test::ShellQuote(a)), before);
}

// The window's copy of a song is in use only while the player plays the
// caller's song, whatever it did when the window opened: a song that ended
// (or was stopped) meanwhile is saved, one that started is refused.
TEST_F(SingleFingerprintManagerGui, ASongIsInUseOnlyWhileThePlayerPlaysIt)
{
    struct Case
    {
        const char* what;
        bool playingAtOpen;
        bool playingAtSave;
    };
    for (const Case& c : {Case{"ended", true, false}, Case{"started", false, true}}) {
        SCOPED_TRACE(c.what);
        // Each case uses a file of its own, so the second starts from the fixture's title and not
        // from the one that the first case saved.
        const wxString a = AddSong(wxString(c.what) + wxS(".mp3"));
        CISong* song = Song(a);
        ContentList* songs = Items(3);
        // In the second round the library holds both songs and Items makes the first current, so
        // the new one has to be chosen explicitly.
        songs->SetCurrent(songs->IndexOf(song));
        // Set before the window opens, so that the panel's copy is made from a song that is
        // playing.
        if (c.playingAtOpen)
            songs->SetPlaying(song);
        Open(songs);
        Type(Field::FIELD_TITLE, wxS("New Title"));
        // As the player keeps the flags when a song starts, ends or is stopped.
        if (c.playingAtSave)
            songs->SetPlaying(song);
        else
            songs->ClearPlaying();
        m_ui.messages.clear();
        // The result follows the state at this moment. The song that ended is saved although it
        // was playing at opening, and the one that started is refused although it was idle then.
        EXPECT_EQ(m_window->GetSinglePanel()->SaveTags(true), !c.playingAtSave);
        if (c.playingAtSave) {
            ASSERT_EQ(m_ui.messages.size(), 1u);
            EXPECT_EQ(m_ui.messages[0].text, wxS("Failed to save new tags. Reason: the song is currently in use."));
            EXPECT_EQ(Probe(a, wxS("title")), wxS("Sine Song"));
        } else {
            EXPECT_TRUE(m_ui.messages.empty());
            EXPECT_EQ(Probe(a, wxS("title")), wxS("New Title"));
        }
        // The next round uses the same list, so no song may stay marked as playing.
        songs->ClearPlaying();
        // SaveTags leaves the window open, so it is removed here before the next round opens
        // another.
        DeleteWindow();
    }
}

// A save that fails says why and keeps the window open with what was typed;
// the file stays as it was.
TEST_F(SingleFingerprintManagerGui, AFailedSaveNamesItsCauseAndKeepsTheTyping)
{
    // Records the window each box speaks for; the rest goes on to m_ui.
    struct Owners : UserInterface
    {
        // Puts itself in front of the fixture's interface for as long as it lives; the destructor
        // puts that one back before the test's teardown runs.
        explicit Owners(UserInterface& ui) : ui(ui) { SetUserInterface(this); }
        ~Owners() override { SetUserInterface(&ui); }
        int ShowMessage(const wxString& text, const wxString& caption, long style, wxWindow* parent) override
        {
            // Notes the parent and passes the message on, so m_ui.messages fills as usual and
            // parents gains one entry for each message.
            parents.push_back(parent);
            return ui.ShowMessage(text, caption, style, parent);
        }
        int ChooseOne(const wxString& message, const wxString& caption, const wxArrayString& choices, int initial,
                      wxWindow* parent) override
        {
            return ui.ChooseOne(message, caption, choices, initial, parent);
        }
        bool AskText(const wxString& message, const wxString& caption, const wxString& initial, wxString& answer,
                     wxWindow* parent) override
        {
            return ui.AskText(message, caption, initial, answer, parent);
        }
        wxString ChooseFile(const wxString& message, const wxString& folder, const wxString& wildcard, long style,
                            wxWindow* parent) override
        {
            return ui.ChooseFile(message, folder, wildcard, style, parent);
        }
        void BeginBusy() override { ui.BeginBusy(); }
        void EndBusy() override { ui.EndBusy(); }
        bool OpenLink(const wxString& url) override { return ui.OpenLink(url); }
        bool OpenFolder(const wxString& folder) override { return ui.OpenFolder(folder); }
        UserInterface& ui;
        std::vector<wxWindow*> parents;
    } owners(m_ui);
    struct Case
    {
        const char* what;
        // The %s is replaced by the song's full path when the expected message is put together.
        const char* cause;
    };
    for (const Case& c : {Case{"write-protected", "the file %s is write-protected"},
                          Case{"missing", "the file %s no longer exists"}}) {
        SCOPED_TRACE(c.what);
        const wxString a = AddSong(wxString(c.what) + wxS(".mp3"));
        const wxString before = test::CaptureShell(wxS("md5sum < ") + test::ShellQuote(a));
        ContentList* songs = Items(3);
        songs->SetCurrent(songs->IndexOf(songs->FindByPath(a)));
        Open(songs);
        Type(Field::FIELD_TITLE, wxS("New Title"));
        m_ui.messages.clear();
        owners.parents.clear();
        {
            // Stays null in the "missing" case. Otherwise it holds the write protection until the
            // end of this block, so the file can be written again when OK is pressed the second
            // time.
            std::unique_ptr<test::ReadOnlyFile> locked;
            if (wxString(c.what) == wxS("write-protected")) {
                locked = std::make_unique<test::ReadOnlyFile>(a);
            } else {
                ASSERT_TRUE(wxRenameFile(a, a + wxS(".away")));
            }
            Press(wxID_OK);
            // Runs events for 300 milliseconds in which a closing window would have gone, so that
            // staying open is really observed.
            EXPECT_FALSE(WindowGone(300));
            ASSERT_EQ(m_ui.messages.size(), 1u);
            EXPECT_EQ(m_ui.messages[0].text,
                      wxS("Failed to save new tags. Reason: ") + wxString::Format(c.cause, a) + wxS("."));
            // The box speaks for the window, which gets the keys back.
            ASSERT_EQ(owners.parents.size(), 1u);
            // The message may be given any control inside the window as its parent, so the
            // top-level window above it is compared.
            EXPECT_EQ(wxGetTopLevelParent(owners.parents[0]), m_window.get());
            EXPECT_EQ(Value(Field::FIELD_TITLE), wxS("New Title"));
        }
        // Only the "missing" case gets here with no file. Its song is moved back under the old
        // name, so that the checksum can be taken and the second save has something to write to.
        if (!wxFileExists(a)) {
            ASSERT_TRUE(wxRenameFile(a + wxS(".away"), a));
        }
        EXPECT_EQ(test::CaptureShell(wxS("md5sum < ") + test::ShellQuote(a)), before);
        EXPECT_EQ(Song(a)->GetTitle(), wxS("Sine Song"));
        // Once the file can be written, OK saves what was typed and closes.
        Press(wxID_OK);
        EXPECT_TRUE(WindowGone(3000));
        EXPECT_EQ(Probe(a, wxS("title")), wxS("New Title"));
    }
}

TEST_F(SingleFingerprintManagerGui, AClickOnCancelClosesTheWindow)
{
    AddSong(wxS("a.mp3"));
    Open(Items(3));
    m_window->Raise();
    // A real click reaches the button only once the window is on the screen, so this waits for it
    // to be drawn.
    ASSERT_TRUE(test::RepaintOnScreen(m_window));
    wxWindow* cancel = m_window->FindWindow(wxID_CANCEL);
    ASSERT_NE(cancel, nullptr);
    // The simulator works in screen coordinates, so the middle of the button is converted from the
    // button's own.
    const wxPoint centre = cancel->ClientToScreen(wxPoint(cancel->GetSize().x / 2, cancel->GetSize().y / 2));
    wxUIActionSimulator mouse;
    mouse.MouseMove(centre);
    // The condition is never true, so this simply runs events for 300 milliseconds and lets the
    // pointer's move be handled before the click follows.
    test::PumpUntil([] { return false; }, 300);
    mouse.MouseClick();
    EXPECT_TRUE(WindowGone(3000));
}

} // namespace
