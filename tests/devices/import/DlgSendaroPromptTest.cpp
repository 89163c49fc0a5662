// The offer to upload a get-media run's shared files, under a skin of the
// test's own with its own word for "Sendaro": the rows it makes, the sign-in
// and uploads behind "Upload" (site nodes of the test whose sign-in and
// transfers answer as the test says), and "Cancel".

#include "core/GetMediaData.h"
#include "core/NodeRegistry.h"
#include "core/SiteSignIn.h"
#include "core/ContentItem.h"
#include "core/ZoltNode.h"
#include "devices/import/DlgSendaroPrompt.h"
#include "tests/common/TestSupport.h"
#include "tests/devices/import/PanelFixture.h"
#include "tests/ui/SkinFixture.h"
#include "ui/VDSlider.h"
#include "ui/XMLBitmapButton.h"
#include "ui/wxTrnspStaticText.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/statbmp.h>
#include <wx/timer.h>

#include <functional>
#include <set>

namespace {

// Result of a run ended by the guard timer; it differs from the button ids, so a prompt that does
// not close fails the test.
const int NO_END = -1;

// A web site's node: records the slider of its row and the state of the
// prompt's buttons at each transfer, and takes the files it is told to.
class Site : public ZoltNode
{
public:
    // The caller names only the bit of its own site; the internet bit, which both nodes need, is
    // added here.
    Site(unsigned kind, const wxString& icon, const wxString& name)
    {
        AddKindBits(kind | KIND_INTERNET);
        SetIconName(icon);
        SetName(name);
    }

    // Runs in the middle of an upload, so it sees the row and the buttons as a user would at that
    // moment. The path is noted before the answer is given, so a refused file is listed in m_paths
    // too.
    bool TransferItem(ContentItem* item) override
    {
        m_paths.push_back(item->GetPath());
        // The share target found for the site's code carries the widgets of the site's row, which
        // is how the slider is reached from here.
        const ShareTarget* row = m_data->FindShareTarget(m_code);
        m_sliderValues.push_back(static_cast<VDSlider*>(row->progressSlider)->GetValue());
        // The flag is sticky: a single transfer during which either button was enabled leaves it
        // true to the end.
        m_buttonsEnabled = m_buttonsEnabled || m_prompt->GetUploadButton()->IsEnabled() ||
                           m_prompt->GetCancelButton()->IsEnabled();
        return m_refused.count(item->GetPath()) == 0;
    }

    // The fixture sets the data and the code, and MakePrompt() sets the prompt. All three must be
    // in place before an upload starts, because TransferItem() uses them unchecked.
    GetMediaData* m_data = nullptr;
    int m_code = 0;
    DlgSendaroPrompt* m_prompt = nullptr;
    std::vector<wxString> m_paths;
    std::vector<int> m_sliderValues;
    // Full paths for which the transfer reports failure; empty by default, so every file is
    // accepted.
    std::set<wxString> m_refused;
    bool m_buttonsEnabled = false;
};

class SendaroPromptGui : public test::SkinFixture
{
protected:
    // Builds the whole scene: the pictures that the skin and the nodes name, the skin, two site
    // nodes and six shared files. A test may still change who is signed in or which files are
    // refused before it runs the prompt.
    SendaroPromptGui()
    {
        WritePicture(wxS("dlg_btn_bottom.png"), 5 * 70, 24, wxColour(120, 120, 120));
        WritePicture(wxS("logo_sendaro.png"), 40, 40, wxColour(20, 90, 200));
        WritePicture(wxS("icon_fb.png"), 20, 20, wxColour(230, 30, 30));
        WritePicture(wxS("icon_yt.png"), 20, 20, wxColour(30, 200, 30));
        WritePicture(wxS("track.png"), 120, 12, wxColour(200, 200, 200));
        WritePicture(wxS("thumb.png"), 10, 12, wxColour(50, 50, 50));
        // The skin renames "Sendaro" to "Zendo", so an expected text with the new word shows that
        // it went through the string table. The slider is a template for the rows: its Max of 2 is
        // not kept, as the rows end up with 6 and 4.
        EXPECT_TRUE(LoadSkin(wxS(R"(<Skin>
            <StringResources><String Key="Sendaro" Name="Zendo"/></StringResources>
            <Dialogs><BackgroundColor Red="250" Green="250" Blue="250"/></Dialogs>
            <PhotoWizard><BackgroundColor Red="255" Green="255" Blue="255"/></PhotoWizard>
            <SendaroProgress><Tools>
                <Item Type="SLIDER" ID="252" Toolbar="TOP" Graphic="track.png" ThumbGraphic="thumb.png"
                      Min="0" Max="2" LeftMargin="2" RightMargin="2"/>
            </Tools></SendaroProgress>
        </Skin>)")));
        m_top = new wxFrame(nullptr, wxID_ANY, wxS("top"), wxPoint(0, 0), wxSize(600, 500));
        wxTheApp->SetTopWindow(m_top);
        m_top->Show();

        // Both nodes exist already, since they are created by the member initialisers before this
        // body runs.
        for (Site* site : {m_facebook, m_youtube}) {
            m_nodes.AddNode(site);
            site->m_data = &m_data;
        }
        m_facebook->m_code = SHARE_FACEBOOK;
        m_youtube->m_code = SHARE_YOUTUBE;
        // Three files for Facebook and two for YouTube, so the rows differ in their counts and
        // slider ranges and cannot be mixed up unnoticed.
        for (const char* path : {"/card/a.jpg", "/card/b.jpg", "/card/c.JPG"})
            m_data.AddShareTarget(path, SHARE_FACEBOOK);
        for (const char* path : {"/card/d.mp4", "/card/e.avi"})
            m_data.AddShareTarget(path, SHARE_YOUTUBE);
        // The tree has no Flickr node.
        m_data.AddShareTarget(wxS("/card/f.jpg"), SHARE_FLICKR);
        // The callback looks into m_signedIn each time it is asked, so a test can still change the
        // set after the fixture is built.
        SetSiteSignIn([this](ZoltNode* node) { return m_signedIn.count(node) != 0; });
        m_signedIn = {m_facebook, m_youtube};
    }

    ~SendaroPromptGui() override
    {
        // The callback is set globally and holds a pointer to this fixture, so it has to be
        // removed before the fixture goes.
        SetSiteSignIn(nullptr);
        wxTheApp->SetTopWindow(nullptr);
        m_top->Destroy();
        test::PumpUntil([] { return false; }, 50);
    }

    // Also hands the prompt to both sites, which look at its buttons during transfers. The title
    // is passed with the word "Sendaro" so that its replacement can be checked. The caller must
    // destroy the prompt.
    DlgSendaroPrompt* MakePrompt()
    {
        auto* prompt = new DlgSendaroPrompt(&m_data, nullptr, 6028,
                                            wxS("Upload Photos and Videos to your Sites via Sendaro"),
                                            wxDefaultPosition, wxSize(330, 240),
                                            wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
        m_facebook->m_prompt = m_youtube->m_prompt = prompt;
        return prompt;
    }

    // Runs the prompt modally with the click done once it shows.
    int Run(DlgSendaroPrompt* prompt, int button)
    {
        // Lives on the stack while ShowModal() blocks below, so the reference held by the queued
        // lambda stays valid.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [prompt](wxTimerEvent&) {
            if (prompt->IsModal())
                prompt->EndModal(NO_END);
        });
        prompt->CallAfter([prompt, button, &guard] {
            // Started ahead of the click, so the 5000 ms cover the handling of the click as well,
            // as far as events are processed during it.
            guard.StartOnce(5000);
            wxCommandEvent click(wxEVT_BUTTON, button);
            prompt->ProcessWindowEvent(click);
        });
        return prompt->ShowModal();
    }

    // The shown labels of the prompt, top to bottom and left to right.
    static std::vector<wxString> Labels(wxWindow* prompt)
    {
        // With this fixture the list has five entries: 0 the introduction, 1 and 2 the name and
        // status of Facebook, 3 and 4 those of YouTube. The tests pick the statuses by index 2 and
        // 4.
        std::vector<wxString> labels;
        for (const wxTrnspStaticText* text : test::PanelFixture::ShownTexts(prompt)) {
            wxString label = text->GetShownLabel();
            label.Replace(wxS("\n"), wxS(" "));  // wrapped lines
            labels.push_back(label);
        }
        return labels;
    }

    // The code must have a share target, as the result of the search is used unchecked. The slider
    // itself may be null when no row was made, and the cast keeps it null.
    VDSlider* SliderOf(int code) { return static_cast<VDSlider*>(m_data.FindShareTarget(code)->progressSlider); }

    test::ActiveEventLoop m_loop;
    wxFrame* m_top;
    test::RecordingUserInterface m_ui;
    NodeRegistry m_nodes;
    Site* m_facebook = new Site(ZoltNode::KIND_FACEBOOK, wxS("icon_fb.png"), wxS("Facebook"));
    Site* m_youtube = new Site(ZoltNode::KIND_YOUTUBE, wxS("icon_yt.png"), wxS("YouTube"));
    std::set<ZoltNode*> m_signedIn;
    GetMediaData m_data;
};

TEST_F(SendaroPromptGui, EachSiteWithANodeGetsARowWithItsIconAndCount)
{
    // The first half checks the rows without showing the prompt; the second half needs it on
    // screen to read pixels.
    DlgSendaroPrompt* prompt = MakePrompt();
    EXPECT_EQ(prompt->GetTitle(), wxS("Upload Photos and Videos to your Sites via Zendo"));
    EXPECT_EQ(prompt->GetName(), wxS("dialog"));
    EXPECT_EQ(Labels(prompt),
              (std::vector<wxString>{
                  wxS("Zendo files were found on your camera, and are ready to upload to the following sites:"),
                  wxS("Facebook (3 files)  "), wxS("Waiting to Upload"), wxS("YouTube (2 files)  "),
                  wxS("Waiting to Upload")}));
    // The sliders are made together with the rows but stay hidden while the status reads "Waiting
    // to Upload".
    for (int code : {SHARE_FACEBOOK, SHARE_YOUTUBE}) {
        ASSERT_NE(SliderOf(code), nullptr);
        EXPECT_FALSE(SliderOf(code)->IsShown());
    }
    // The range is two steps per file: three files give 6, two give 4.
    EXPECT_EQ(SliderOf(SHARE_FACEBOOK)->GetMaximum(), 6);
    EXPECT_EQ(SliderOf(SHARE_YOUTUBE)->GetMaximum(), 4);
    // The Flickr file is in the data, but no node stands for that site, so no row was made and the
    // target has no status text.
    EXPECT_EQ(m_data.FindShareTarget(SHARE_FLICKR)->statusText, nullptr);

    // On screen: the logo, then each site's icon in its row.
    prompt->Show();
    ASSERT_TRUE(test::PumpUntil([prompt] { return prompt->IsShownOnScreen(); }));
    // The texts paint themselves; the pictures are native.
    wxWindow* firstText = nullptr;
    // Keeps the first text among the children. Its repaint serves as the sign that the window has
    // been drawn before the pixels are read.
    for (wxWindow* child : prompt->GetChildren()) {
        if (!firstText && dynamic_cast<wxTrnspStaticText*>(child))
            firstText = child;
    }
    ASSERT_TRUE(test::RepaintOnScreen(firstText));
    std::vector<wxStaticBitmap*> pictures;
    for (wxWindow* child : prompt->GetChildren()) {
        if (auto* picture = dynamic_cast<wxStaticBitmap*>(child))
            pictures.push_back(picture);
    }
    ASSERT_EQ(pictures.size(), 3u);
    // The colours the constructor wrote, in the order the pictures were added: logo, Facebook,
    // YouTube.
    const wxColour expected[] = {wxColour(20, 90, 200), wxColour(230, 30, 30), wxColour(30, 200, 30)};
    for (size_t i = 0; i < pictures.size(); ++i) {
        // The native picture has no paint of its own to wait for.
        const wxImage shot = test::CaptureScreen(pictures[i]->GetScreenRect());
        ASSERT_TRUE(shot.IsOk());
        // Each picture is one solid colour, so the pixel in the middle is enough and the edges do
        // not matter.
        const wxColour centre(shot.GetRed(shot.GetWidth() / 2, shot.GetHeight() / 2),
                              shot.GetGreen(shot.GetWidth() / 2, shot.GetHeight() / 2),
                              shot.GetBlue(shot.GetWidth() / 2, shot.GetHeight() / 2));
        EXPECT_EQ(centre, expected[i]) << i;
    }
    prompt->Destroy();
}

// Follows a run in which both sites are signed in and accept everything.
TEST_F(SendaroPromptGui, UploadHandsEachSiteItsFilesAndReportsEveryRow)
{
    DlgSendaroPrompt* prompt = MakePrompt();
    EXPECT_EQ(Run(prompt, DlgSendaroPrompt::ID_UPLOAD), DlgSendaroPrompt::ID_UPLOAD);

    EXPECT_EQ(m_facebook->m_paths, (std::vector<wxString>{wxS("/card/a.jpg"), wxS("/card/b.jpg"), wxS("/card/c.JPG")}));
    // The slider moves one step before a transfer and one after it, so file n is handed over at 2n
    // - 1: 1, 3 and 5 for three files. The last step brings it to the maximum of 6.
    EXPECT_EQ(m_facebook->m_sliderValues, (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(SliderOf(SHARE_FACEBOOK)->GetValue(), 6);
    EXPECT_EQ(m_youtube->m_sliderValues, (std::vector<int>{1, 3}));
    EXPECT_EQ(SliderOf(SHARE_YOUTUBE)->GetValue(), 4);
    EXPECT_FALSE(m_facebook->m_buttonsEnabled || m_youtube->m_buttonsEnabled);
    EXPECT_FALSE(prompt->GetUploadButton()->IsEnabled());
    EXPECT_EQ(Labels(prompt)[2], wxS("Upload Complete"));
    EXPECT_EQ(Labels(prompt)[4], wxS("Upload Complete"));
    // One closing message for the whole run, not one per site.
    ASSERT_EQ(m_ui.messages.size(), 1u);
    EXPECT_EQ(m_ui.messages[0].text, wxS("Zendo Uploads Complete"));
    EXPECT_EQ(m_ui.messages[0].caption, wxS("Zendo"));
    prompt->Destroy();
}

TEST_F(SendaroPromptGui, ASiteThatCannotSignInOrRefusesAFileReadsFailed)
{
    // Both ways to fail in one run: YouTube is not signed in, and Facebook refuses its second
    // file.
    m_signedIn = {m_facebook};
    m_facebook->m_refused = {wxS("/card/b.jpg")};
    DlgSendaroPrompt* prompt = MakePrompt();
    EXPECT_EQ(Run(prompt, DlgSendaroPrompt::ID_UPLOAD), DlgSendaroPrompt::ID_UPLOAD);

    // The refused file does not keep the others back.
    EXPECT_EQ(m_facebook->m_paths.size(), 3u);
    // Without a sign-in no file is offered to the site at all.
    EXPECT_TRUE(m_youtube->m_paths.empty());
    // One refusal out of three is enough to mark the whole row as failed.
    EXPECT_EQ(Labels(prompt)[2], wxS("Upload Failed"));
    EXPECT_EQ(Labels(prompt)[4], wxS("Upload Failed"));
    // The closing message still comes when every row has failed.
    EXPECT_EQ(m_ui.messages.size(), 1u);
    prompt->Destroy();
}

TEST_F(SendaroPromptGui, CancelUploadsNothing)
{
    DlgSendaroPrompt* prompt = MakePrompt();
    // The button's id must come back as the result, which rules out an end by the guard. The empty
    // message list shows that the closing message belongs to uploads alone.
    EXPECT_EQ(Run(prompt, DlgSendaroPrompt::ID_CANCEL), DlgSendaroPrompt::ID_CANCEL);
    EXPECT_TRUE(m_facebook->m_paths.empty());
    EXPECT_TRUE(m_youtube->m_paths.empty());
    EXPECT_TRUE(m_ui.messages.empty());
    prompt->Destroy();
}

} // namespace
