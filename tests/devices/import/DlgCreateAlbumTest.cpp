// The create-album dialog: its texts by media type, the name rules, the
// node's refusals (a name it holds already is named as such), each refusal
// keeping the dialog open, and its size: its content's, whole from the start.

#include "devices/import/DlgCreateAlbum.h"
#include "platform/X11Window.h"
#include "tests/core/NodeFakes.h"
#include "tests/devices/import/PanelFixture.h"
#include "ui/VDBitmapButton.h"

#include <wx/textctrl.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Runs the create-album dialog against a node that records what it creates, and compares the
// texts, messages and geometry that come out. The modal tests go through TypeAndConfirm, which
// queues the typing and the click before the dialog starts its own loop and turns a refusal into
// STILL_OPEN, a result that is neither wxID_OK nor wxID_CANCEL. The size tests show the dialog
// without a modal loop, so the test body can measure it while it is open. Node and message
// recorder belong to the fixture, so they start fresh for each test but are shared by all dialogs
// within one.
const int STILL_OPEN = -1;

// Creates albums of every media type and lists them; an existing name is
// refused, and so is "Refused", which it never lists.
class AlbumMakerNode : public test::AlbumNode
{
public:
    // The one name present from the start, which the "already named" cases run into.
    AlbumMakerNode() { albumNames = {wxS("Holidays")}; }
    bool CreatePhotoAlbum(const wxString& name) override { return Make(1, name); }
    bool CreateVideoAlbum(const wxString& name) override { return Make(2, name); }
    bool CreatePlaylist(const wxString& name) override { return Make(3, name); }

    std::vector<std::pair<int, wxString>> created;

private:
    // The media type only tells which of the three calls was made. Names share one list, so
    // "Holidays" is refused for a playlist as well as for an album.
    bool Make(int mediaType, const wxString& name)
    {
        if (name == wxS("Refused") || std::find(albumNames.begin(), albumNames.end(), name) != albumNames.end())
            return false;
        // Only a success changes the lists, and a created name is refused from then on.
        albumNames.push_back(name);
        created.emplace_back(mediaType, name);
        return true;
    }
};

class DlgCreateAlbumGui : public test::PanelFixture
{
protected:
    // Runs the dialog modally, types the name and clicks OK; a refusal leaves
    // it open, and the run is then ended with STILL_OPEN.
    int TypeAndConfirm(DlgCreateAlbum& dialog, const wxString& typed)
    {
        // Queued before ShowModal, because that call returns only once the dialog has ended; the
        // modal loop then runs the function. The name is copied, while the dialog is held by
        // reference and outlives the loop.
        dialog.CallAfter([&dialog, typed] {
            auto* field = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(wxS("text")));
            ASSERT_TRUE(field);
            // ChangeValue sets the text without sending a text event.
            field->ChangeValue(typed);
            Click(&dialog, wxID_OK);
            // An accepted name has ended the modal run by now, and a second EndModal must not
            // replace its wxID_OK.
            if (dialog.IsModal())
                dialog.EndModal(STILL_OPEN);
        });
        return dialog.ShowModal();
    }

    // Whether every child lies wholly inside the client area.
    static void ExpectChildrenInside(const DlgCreateAlbum& dialog)
    {
        // Child rectangles are relative to the client area, so the client rectangle starts at 0,0
        // here.
        const wxRect client(dialog.GetClientSize());
        for (const wxWindow* child : dialog.GetChildren())
            EXPECT_TRUE(client.Contains(child->GetRect()))
                << child->GetName() << " at " << child->GetRect().y << " of " << client.height;
    }

    static wxString LabelOf(const DlgCreateAlbum& dialog)
    {
        auto* label = dynamic_cast<wxTrnspStaticText*>(dialog.FindWindow(5105));
        // A missing label gives an empty text, which fails the comparison instead of crashing.
        return label ? label->GetShownLabel() : wxString();
    }

    test::RecordingUserInterface m_ui;
    AlbumMakerNode m_node;
};

TEST_F(DlgCreateAlbumGui, NameRulesAndRefusalsKeepTheDialogOpen)
{
    // The longest name accepted; the case with 31 characters is refused.
    const wxString thirty(30, 'a');
    struct Case
    {
        int mediaType;
        wxString typed;
        wxString message;  // empty: created and ended with OK
        wxString createdName;
    };
    // The length counts after trimming: two spaces, 30 letters, a tab and a space make 34 typed
    // characters, yet the name passes with 30. The message for " Holidays " likewise quotes the
    // trimmed name. Types 2 and 3 share the playlist wording.
    const Case cases[] = {
        {1, thirty, wxString(), thirty},
        {1, wxS("  ") + wxString(30, 'b') + wxS("\t "), wxString(), wxString(30, 'b')},
        {1, wxString(31, 'c'), wxS("Too many characters in name"), wxString()},
        {1, wxS("   "), wxS("Please enter a name for your new Album"), wxString()},
        {3, wxS(""), wxS("Please enter a name for your new Playlist"), wxString()},
        {2, wxS(" \t"), wxS("Please enter a name for your new Playlist"), wxString()},
        {1, wxS("  Summer 2019 "), wxString(), wxS("Summer 2019")},
        {1, wxS("Holidays"), wxS("There is already an album named \"Holidays\".\n\nPlease choose another name."),
         wxString()},
        {3, wxS(" Holidays "),
         wxS("There is already a playlist named \"Holidays\".\n\nPlease choose another name."), wxString()},
        {2, wxS("Holidays"), wxS("There is already a playlist named \"Holidays\".\n\nPlease choose another name."),
         wxString()},
        // Another refusal keeps the general message.
        {1, wxS("Refused"), wxS("Error creating Album, Please check that Album does not exist already."), wxString()},
        {3, wxS("Refused"), wxS("Error creating Playlist, Please check that Playlist does not exist already."),
         wxString()},
        {3, wxS("Road trip"), wxString(), wxS("Road trip")},
        {2, wxS("Clips"), wxString(), wxS("Clips")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_ui.messages.clear();
        // Only the record of creations is emptied. The node still holds the names from earlier
        // cases, so each accepted case needs a name of its own.
        m_node.created.clear();
        DlgCreateAlbum dialog(&m_node, c.mediaType, m_frame);
        const int result = TypeAndConfirm(dialog, c.typed);
        if (c.message.empty()) {
            EXPECT_EQ(result, wxID_OK);
            EXPECT_TRUE(m_ui.messages.empty());
            // Exactly one creation, through the call that belongs to the media type.
            EXPECT_EQ(m_node.created, (std::vector<std::pair<int, wxString>>{{c.mediaType, c.createdName}}));
            EXPECT_EQ(dialog.GetAlbumName(), c.createdName);
        } else {
            EXPECT_EQ(result, STILL_OPEN);
            // Stops here on a wrong count, as the next lines read the first message.
            ASSERT_EQ(m_ui.messages.size(), 1u);
            EXPECT_EQ(m_ui.messages[0].text, c.message);
            EXPECT_EQ(m_ui.messages[0].caption, wxS("Error"));
            // Holds for both kinds of refusal, by the dialog's name rules and by the node.
            EXPECT_TRUE(m_node.created.empty());
        }
    }
}

TEST_F(DlgCreateAlbumGui, TextsNameAnAlbumForPhotosAndAPlaylistOtherwise)
{
    struct Case
    {
        int mediaType;
        wxString title;
        wxString label;
    };
    const Case cases[] = {
        {1, wxS("Create new album"), wxS("Enter album name:")},
        {2, wxS("Create new playlist"), wxS("Enter playlist name:")},
        {3, wxS("Create new playlist"), wxS("Enter playlist name:")},
    };
    for (const Case& c : cases) {
        DlgCreateAlbum dialog(&m_node, c.mediaType, m_frame);
        EXPECT_EQ(dialog.GetTitle(), c.title) << c.mediaType;
        EXPECT_EQ(LabelOf(dialog), c.label) << c.mediaType;
        EXPECT_EQ(dialog.GetName(), wxS("dialog"));
        ASSERT_TRUE(dialog.GetDefaultButton());
        EXPECT_EQ(dialog.GetDefaultButton()->GetId(), wxID_OK);
        ASSERT_TRUE(dialog.GetCancelButton());
        EXPECT_EQ(dialog.GetCancelButton()->GetId(), wxID_CANCEL);
    }
}

TEST_F(DlgCreateAlbumGui, AsTallAsItsContent)
{
    // One type for each wording, since the label's length can affect the layout.
    for (int mediaType : {1, 3}) {
        SCOPED_TRACE(mediaType);
        DlgCreateAlbum dialog(&m_node, mediaType, m_frame);
        dialog.Show();
        // The checks below need the size the X server really gave the window, which arrives only
        // while events are handled.
        ASSERT_TRUE(test::PumpUntil([&] { return platform::IsShownAtX11Size(&dialog); }));
        const wxSize client = dialog.GetClientSize();
        EXPECT_NEAR(client.y, dialog.GetSizer()->GetMinSize().y, 3);
        ExpectChildrenInside(dialog);
        // Under the buttons no more room than at their right.
        const wxRect cancel = dialog.FindWindow(wxID_CANCEL)->GetRect();
        // GetBottom and GetRight both name the last pixel inside the rectangle, so the two
        // differences are one too large alike and can be compared. With a client height of 100 and
        // a button from y 70, 20 high, GetBottom is 89 and the difference 11 for a gap of 10.
        EXPECT_NEAR(client.y - cancel.GetBottom(), client.x - cancel.GetRight(), 2);
        dialog.Hide();
    }
}

TEST_F(DlgCreateAlbumGui, WholeAndCentredAsSoonAsShown)
{
    // A temporary entry field gives the natural height to compare with; it is gone at the end of
    // this statement.
    const int entryHeight = wxTextCtrl(m_frame, wxID_ANY).GetBestSize().y;
    for (int mediaType : {3, 1}) {
        SCOPED_TRACE(mediaType);
        DlgCreateAlbum dialog(&m_node, mediaType, m_frame);
        dialog.Show();
        // No events yet: a window manager may give the window another size
        // before the one asked, a smaller one here.
        dialog.SetSize(wxSize(40, 20));
        auto* field = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(wxS("text")));
        ASSERT_TRUE(field);
        // The field keeps its full height although the window was just asked to be 40 by 20.
        EXPECT_EQ(field->GetSize().y, entryHeight);
        ExpectChildrenInside(dialog);
        // A window of 300 by 120 at 50,40 has its centre at 200,100. The tolerance of 2 below
        // leaves room for halves lost in integer division.
        const wxPoint centre = dialog.GetRect().GetPosition() + dialog.GetSize() / 2;
        const wxPoint parentCentre = m_frame->GetRect().GetPosition() + m_frame->GetSize() / 2;
        EXPECT_NEAR(centre.x, parentCentre.x, 2);
        EXPECT_NEAR(centre.y, parentCentre.y, 2);
        dialog.Hide();
    }
}

TEST_F(DlgCreateAlbumGui, WithoutANodeOkLeavesTheDialogOpenAndSaysNothing)
{
    DlgCreateAlbum dialog(nullptr, 1, m_frame);
    // The dialog neither ends nor reports an error, so the run is ended by TypeAndConfirm.
    EXPECT_EQ(TypeAndConfirm(dialog, wxS("Summer")), STILL_OPEN);
    EXPECT_TRUE(m_ui.messages.empty());

    // Dynamic creation makes one without a node, as for photos.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject(wxS("DlgCreateAlbum")));
    // The lookup by class name gives null for a class that is not registered, and the cast then
    // fails the check.
    EXPECT_TRUE(dynamic_cast<DlgCreateAlbum*>(made.get()));
}

} // namespace
