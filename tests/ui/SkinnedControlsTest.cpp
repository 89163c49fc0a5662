// Controls styled from a skin container: labels, captioned image buttons,
// text fields and choices take the container's fonts and colours or their
// fallbacks, and the labels of the compound check box and radio button act
// on their box when clicked.

#include "tests/common/TestSupport.h"
#include "tests/ui/SkinFixture.h"
#include "ui/VDCheckBox.h"
#include "ui/VDRadioButton.h"
#include "ui/XMLBitmapButton.h"
#include "ui/XMLCheckBox.h"
#include "ui/XMLChoice.h"
#include "ui/XMLCombo.h"
#include "ui/XMLRadioButton.h"
#include "ui/XMLTextCtrl.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/frame.h>
#include <wx/uiaction.h>

#include <memory>
#include <vector>

namespace {

// Expected colour of a label whose container has no TextFont, whether the container is in the skin
// ("Dialogs") or not ("Nowhere").
const wxColour DEFAULT_LABEL(70, 70, 70);

// Each container lacks something different: "Dialogs" has no font, "Styled" no ChoiceFont, and
// "Margins" gives a left margin but no top one, so the tests reach different fallbacks by
// container name. The six button colours run from 1 to 6 in the order the button test lists its
// members, so two swapped colours show up as a wrong grey. Changing a size here means changing the
// expected numbers in the tests.
const wxChar* const SKIN = wxS(R"(<Skin>
    <Dialogs><BackgroundColor Red="200" Green="210" Blue="220"/></Dialogs>
    <Styled>
        <TextFont Face="Courier" Size="11" Weight="NORMAL"><TextColor1 Red="10" Green="20" Blue="30"/></TextFont>
        <EditFont Size="13"><TextColor1 Red="1" Green="2" Blue="3"/>
            <TextBackColor Red="240" Green="240" Blue="200"/></EditFont>
        <ButtonFont Size="12" Weight="LIGHT" UseShadow="1">
            <TextColor1 Red="1" Green="1" Blue="1"/><TextColor2 Red="2" Green="2" Blue="2"/>
            <TextColorDisabled1 Red="3" Green="3" Blue="3"/><TextColorDisabled2 Red="4" Green="4" Blue="4"/>
            <TextColorSelected1 Red="5" Green="5" Blue="5"/><TextColorSelected2 Red="6" Green="6" Blue="6"/>
        </ButtonFont>
    </Styled>
    <Choosy><ChoiceFont Size="15"/><EditFont Size="13"/></Choosy>
    <Margins><ButtonFont Size="10"/><ButtonMargins Left="4"/></Margins>
</Skin>)");

// Reaches the caption font, which only the buttons themselves see.
class ProbeButton : public XMLBitmapButton
{
public:
    using XMLBitmapButton::XMLBitmapButton;
    // The button keeps ownership of the font, so the pointer must not be deleted or used after the
    // button is gone. It is null when no font is held.
    const wxFont* GetCaptionFont() const { return m_captionFont.get(); }
};

// Loads the skin and one button picture, then offers a hidden frame as parent for the controls.
// Tests that only read fonts and colours leave the frame hidden; tests that click must call
// ShowWith before ClickOn, because a click needs a real position on the screen.
class SkinnedControlsGui : public test::SkinFixture
{
protected:
    SkinnedControlsGui()
    {
        // A fatal assertion cannot be used in a constructor, so a skin that fails to load is
        // recorded here and the test body still runs.
        EXPECT_TRUE(LoadSkin(SKIN));
        WritePicture(wxS("button.png"), 100, 20, wxColour(120, 120, 120));
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("controls"), wxPoint(20, 20), wxSize(400, 300));
    }

    // Destroying the frame also destroys its child controls, which is why the tests create them
    // with new and never delete them. The event loop member still exists at this point, since
    // members are destroyed after this body.
    ~SkinnedControlsGui() override { m_frame->Destroy(); }

    // Shows the frame with the sizer laid out at its top left.
    void ShowWith(wxSizer* sizer)
    {
        // The frame takes ownership of the sizer, so callers must not delete it.
        m_frame->SetSizer(sizer);
        m_frame->Show();
        m_frame->Layout();
        // The condition never becomes true, so this is a plain wait during which pending show,
        // size and paint events are handled.
        test::PumpUntil([] { return false; }, 200);
    }

    // A real left click in the middle of the window.
    static void ClickOn(wxWindow* window)
    {
        wxUIActionSimulator simulator;
        // The simulator works in screen coordinates: a window at (30, 50) of size 60 x 16 is
        // clicked at (60, 58).
        simulator.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
        // Lets the pointer movement be handled before the button goes down.
        test::PumpUntil([] { return false; }, 50);
        simulator.MouseClick();
        // Gives the click time to take effect. Checks that a click does nothing rely on this wait,
        // as they have no event to wait for.
        test::PumpUntil([] { return false; }, 100);
    }

    test::ActiveEventLoop m_loop;
    wxFrame* m_frame;
};

// Covers both ways of making a label: the full constructor with a container name, and creation by
// class name followed by Create.
TEST_F(SkinnedControlsGui, LabelsTakeTheContainersTextFontOrTheDefault)
{
    struct Case
    {
        const wxChar* container;
        wxString face;
        int size;
        wxFontWeight weight;
        wxColour colour;
    };
    // "Dialogs" is in the skin without a TextFont and "Nowhere" is not in the skin at all; both
    // must end at the same Arial 8 bold default.
    const Case cases[] = {
        {wxS("Styled"), wxS("Courier"), 11, wxFONTWEIGHT_NORMAL, wxColour(10, 20, 30)},
        {wxS("Dialogs"), wxS("Arial"), 8, wxFONTWEIGHT_BOLD, DEFAULT_LABEL},
        {wxS("Nowhere"), wxS("Arial"), 8, wxFONTWEIGHT_BOLD, DEFAULT_LABEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.container);
        auto* label = new wxTrnspStaticText(m_frame, wxID_ANY, wxS("Key"), wxS("Text"), c.container);
        const wxFont font = label->GetTextFont();
        EXPECT_EQ(font.GetFaceName(), c.face);
        EXPECT_EQ(font.GetPointSize(), c.size);
        EXPECT_EQ(font.GetWeight(), c.weight);
        EXPECT_EQ(label->GetForegroundColour(), c.colour);
        EXPECT_EQ(label->GetLabelKey(), wxS("Key")) << "the untranslated text stays for re-translation";
    }

    // Made by class name, a label is styled from "Dialogs".
    std::unique_ptr<wxObject> made(wxCreateDynamicObject(wxS("wxTrnspStaticText")));
    auto* label = dynamic_cast<wxTrnspStaticText*>(made.get());
    ASSERT_NE(label, nullptr);
    // The pointer is given up only after the cast has been checked, so a failed cast still frees
    // the object. From Create on, the frame owns the label as its child.
    made.release();
    // No container is passed here, so the checks below see the one the label picks by itself.
    ASSERT_TRUE(label->Create(m_frame, wxID_ANY, wxS("Key"), wxS("Text")));
    EXPECT_EQ(label->GetContainer(), wxS("Dialogs"));
    EXPECT_EQ(label->GetForegroundColour(), DEFAULT_LABEL);
}

TEST_F(SkinnedControlsGui, TextFieldsAndChoicesTakeTheEditFonts)
{
    // The toolkit's font size differs between platforms, so it is read from a temporary plain
    // choice instead of being written as a number. The temporary is gone after this statement; the
    // font copy remains.
    const wxFont plain = wxChoice(m_frame, wxID_ANY).GetFont();
    wxTextCtrl* field = new XMLTextCtrl(m_frame, wxID_ANY, wxS("value"), wxS("Styled"));
    EXPECT_EQ(field->GetFont().GetPointSize(), 13);
    EXPECT_EQ(field->GetForegroundColour(), wxColour(1, 2, 3));
    EXPECT_EQ(field->GetBackgroundColour(), wxColour(240, 240, 200));

    struct Case
    {
        const wxChar* container;
        int size;
    };
    // "Choosy" holds both a ChoiceFont of 15 and an EditFont of 13, so getting 15 proves the order
    // of the lookup and not just that a font was found.
    const Case cases[] = {
        {wxS("Choosy"), 15},                  // its own font first
        {wxS("Styled"), 13},                  // else the edit font
        {wxS("Dialogs"), plain.GetPointSize()},  // else the toolkit's
    };
    const wxString entries[] = {wxS("one"), wxS("two")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.container);
        // The two constructors take the entries differently, as a counted array and as a
        // wxArrayString, and place the container argument differently. Both must give the same
        // font and the same two entries.
        XMLChoice* counted = new XMLChoice(m_frame, wxID_ANY, c.container, wxDefaultPosition, wxDefaultSize, 2,
                                           entries);
        XMLChoice* listed = new XMLChoice(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxArrayString(2, entries), c.container);
        for (XMLChoice* choice : {counted, listed}) {
            EXPECT_EQ(choice->GetFont().GetPointSize(), c.size);
            EXPECT_EQ(choice->GetCount(), 2u);
        }
        // The combo is held to the same sizes as the choice, including the ChoiceFont before the
        // EditFont.
        XMLCombo* combo = new XMLCombo(m_frame, wxID_ANY, wxS("one"), c.container, wxDefaultPosition, wxDefaultSize,
                                       2, entries);
        EXPECT_EQ(combo->GetFont().GetPointSize(), c.size);
    }
}

TEST_F(SkinnedControlsGui, CaptionedButtonsTakeTheButtonFontWhateverSizeIsAsked)
{
    // Without a "ButtonFont" the plain button's font at 8 points.
    auto* plain = new ProbeButton(m_frame, wxID_ANY, wxS("button.png"), wxS("Go"), wxS("Go"), wxS("Dialogs"));
    EXPECT_TRUE(plain->HasStrip()) << "a plain name is found in the graphics folder";
    // The requested 12 must have no effect: the caption font below is still 8 points.
    plain->SetFontSize(12);
    ASSERT_NE(plain->GetCaptionFont(), nullptr);
    EXPECT_EQ(plain->GetCaptionFont()->GetPointSize(), 8);

    // The picture is given by full path here, while the other buttons use the plain name; both
    // must load.
    auto* styled = new ProbeButton(m_frame, wxID_ANY, m_dir.File(wxS("button.png")), wxS("Go"), wxS("Go"),
                                   wxS("Styled"));
    EXPECT_TRUE(styled->HasStrip());
    ASSERT_NE(styled->GetCaptionFont(), nullptr);
    EXPECT_EQ(styled->GetCaptionFont()->GetPointSize(), 12);
    EXPECT_EQ(styled->GetCaptionFont()->GetWeight(), wxFONTWEIGHT_LIGHT);
    const std::vector<wxColour> colours = {styled->m_textColour,         styled->m_shadowColour,
                                           styled->m_disabledTextColour, styled->m_disabledShadowColour,
                                           styled->m_selectedTextColour, styled->m_selectedShadowColour};
    // Index 0 expects grey 1 and index 5 expects grey 6, matching the numbering of the colours in
    // the skin.
    for (size_t i = 0; i < colours.size(); ++i) {
        const unsigned char grey = static_cast<unsigned char>(i + 1);
        EXPECT_EQ(colours[i], wxColour(grey, grey, grey)) << i;
    }
    EXPECT_TRUE(styled->m_useShadow);
    EXPECT_EQ(wxPoint(styled->m_captionX, styled->m_captionY), wxPoint(-1, -1)) << "placed automatically";

    auto* margins = new ProbeButton(m_frame, wxID_ANY, wxS("button.png"), wxS("Go"), wxS("Go"), wxS("Margins"));
    EXPECT_EQ(margins->GetCaptionFont()->GetPointSize(), 10);
    // ButtonMargins sets Left="4" alone, so x becomes 4 while y keeps the -1 that stands for
    // automatic placement.
    EXPECT_EQ(wxPoint(margins->m_captionX, margins->m_captionY), wxPoint(4, -1));

    // Without caption no skin font is asked for.
    auto* bare = new ProbeButton(m_frame, wxID_ANY, wxS("button.png"), wxDefaultPosition, wxS("Styled"));
    EXPECT_TRUE(bare->HasStrip());
    ASSERT_NE(bare->GetCaptionFont(), nullptr);
    // "Styled" has a ButtonFont of 12, so 8 shows that the skin font was not taken.
    EXPECT_EQ(bare->GetCaptionFont()->GetPointSize(), 8);
}

// Real clicks need the display to themselves.
using LabelClicksScreenGui = SkinnedControlsGui;

TEST_F(LabelClicksScreenGui, ClickingACheckBoxLabelTogglesTheBoxOnceUnlessDisabled)
{
    const int id = 10016;
    auto* check = new XMLCheckBox(m_frame, id, wxS("Save Login and Password"), wxS("Save"), wxS("Dialogs"));
    std::vector<int> events;
    // The handler writes to a local vector by reference, so no check box event may be processed
    // after the test body ends.
    m_frame->Bind(wxEVT_CHECKBOX, [&events, id](wxCommandEvent& event) {
        EXPECT_EQ(event.GetId(), id);
        events.push_back(event.GetInt());
    });
    // The compound check box is itself a sizer holding box and label, so it is handed to the frame
    // directly.
    ShowWith(check);
    // A colour of its own would hide the tick on GTK3.
    EXPECT_FALSE(check->GetBox()->UseBackgroundColour());
    EXPECT_EQ(check->GetLabel()->GetName(), wxS("staticText"));

    ClickOn(check->GetLabel());
    // Fatal, because without a first event the counts and values below would mean nothing.
    ASSERT_TRUE(test::PumpUntil([&events] { return !events.empty(); }, 3000));
    EXPECT_TRUE(check->GetValue());
    ClickOn(check->GetLabel());
    EXPECT_TRUE(test::PumpUntil([&events] { return events.size() == 2; }, 3000));
    EXPECT_FALSE(check->GetValue());
    // Exactly one event per click, first ticked and then cleared. A label that toggled the box
    // twice would add entries here.
    EXPECT_EQ(events, (std::vector<int>{1, 0}));

    check->Enable(false);
    EXPECT_FALSE(check->GetBox()->IsEnabled());
    EXPECT_FALSE(check->GetLabel()->GetEnabled());
    // The box is clear at this point, so a click that got through would both tick it and add a
    // third event.
    ClickOn(check->GetLabel());
    EXPECT_FALSE(check->GetValue());
    EXPECT_EQ(events.size(), 2u);

    // Hiding must reach the label as well as the compound control's own state.
    check->Hide();
    EXPECT_FALSE(check->IsShown());
    EXPECT_FALSE(check->GetLabel()->IsShown());
    check->Show();
    EXPECT_TRUE(check->IsShown());
}

TEST_F(LabelClicksScreenGui, ClickingARadioLabelSelectsItOnlyWhenUnselected)
{
    auto* row = new wxBoxSizer(wxVERTICAL);
    // wxRB_GROUP starts a new group and the second button, made without it, joins that group. This
    // is what clears the first when the second is selected.
    auto* first = new XMLRadioButton(m_frame, 10043, wxS("No Album"), wxS("No Album"), wxRB_GROUP, wxS("Dialogs"));
    auto* second = new XMLRadioButton(m_frame, 10041, wxS("Existing Album"), wxS("Existing Album"),
                                      wxS("Dialogs"));
    row->Add(first);
    row->Add(second);
    std::vector<int> selected;
    m_frame->Bind(wxEVT_RADIOBUTTON, [&selected](wxCommandEvent& event) {
        EXPECT_EQ(event.GetInt(), 1);
        selected.push_back(event.GetId());
    });
    ShowWith(row);
    // Setting the value from code sends no event, so the list is still empty when the clicks
    // begin.
    first->SetValue(true);

    // The selected one's label does nothing; the other's selects it.
    ClickOn(first->GetLabel());
    ClickOn(second->GetLabel());
    ASSERT_TRUE(test::PumpUntil([&selected] { return !selected.empty(); }, 3000));
    // One entry after two clicks shows that the click on the already selected label reported
    // nothing.
    EXPECT_EQ(selected, std::vector<int>{10041});
    EXPECT_TRUE(second->GetValue());
    EXPECT_FALSE(first->GetValue());

    // Enable(false) leaves the label as it is; Disable greys it too.
    first->Enable(false);
    EXPECT_FALSE(first->GetRadioButton()->IsEnabled());
    EXPECT_TRUE(first->GetLabel()->GetEnabled());
    first->Disable();
    EXPECT_FALSE(first->GetLabel()->GetEnabled());
    // The first button is unselected now, so a working label would select it; only the disabled
    // state keeps the click from doing so.
    ClickOn(first->GetLabel());
    EXPECT_FALSE(first->GetValue());
    EXPECT_EQ(selected.size(), 1u);
}

} // namespace
