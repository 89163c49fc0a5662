// The "Song properties", "Clean single track" and "Video properties" windows
// at their own sizes, each opened, closed by its title bar and opened again:
// every control lies across the window's client area, every field comes
// wholly into view when the tag column is scrolled to it, and each one-line
// field keeps the height of a plain field of the desktop's font.

#include "core/ContentList.h"
#include "properties/MusicProperties.h"
#include "properties/SingleFingerprintManager.h"
#include "properties/VideoFingerprintManager.h"
#include "properties/VideoProperties.h"
#include "tests/properties/PropertiesFixture.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/hyperlink.h>
#include <wx/scrolwin.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

// What a control shows: a text field's text, or its label.
wxString Value(wxWindow* window)
{
    auto* text = wxDynamicCast(window, wxTextCtrl);
    return text ? text->GetValue() : window->GetLabel();
}

// The fixture's skin with the shipped skin's edit fonts.
const char* const FONTS_SKIN = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <FingerprintLeft>
    <BackgroundColor Red="255" Green="255" Blue="255"/>
    <EditFont Face="Arial" Family="SWISS" Style="NORMAL" Weight="NORMAL" Size="10"/>
  </FingerprintLeft>
  <Dialogs>
    <EditFont Face="Arial" Family="SWISS" Style="NORMAL" Weight="NORMAL" Size="10"/>
  </Dialogs>
  <FingerprintRight>
    <BackgroundColor Red="230" Green="236" Blue="245"/>
    <ButtonGraphics Apply="apply.png" ApplyAll="apply_all.png"/>
  </FingerprintRight>
</Skin>
)";

class PropertiesWindowLayoutGui : public test::PropertiesFixture
{
protected:
    void SetUp() override
    {
        PropertiesFixture::SetUp();
        ASSERT_TRUE(LoadSkin(FONTS_SKIN));
    }

    void TearDown() override
    {
        if (m_window)
            delete m_window.get();
        PropertiesFixture::TearDown();
    }

    // Shows the window and runs events until its size and layout stand still.
    void Settle(wxWindow* window)
    {
        m_window = window;
        window->Show();
        ASSERT_TRUE(test::RepaintOnScreen(window));
        wxRect last;
        int same = 0;
        test::PumpUntil(
            [&] {
                const wxRect now = window->GetScreenRect();
                same = now == last ? same + 1 : 0;
                last = now;
                return same >= 5;
            },
            3000);
    }

    // Closes the window as its title bar's button does and waits for it to go.
    void CloseByTitleBar()
    {
        ASSERT_TRUE(m_window);
        m_window->Close();
        EXPECT_TRUE(test::PumpUntil(
            [this] {
                wxTheApp->ProcessIdle();
                return !m_window;
            },
            3000));
    }

    // The height of a lone one-line field in the desktop's font, grown by
    // as much as the field's font is taller.
    static int PlainHeight(wxWindow* field)
    {
        auto* plain = new wxTextCtrl(field->GetParent(), wxID_ANY);
        const int best = plain->GetBestSize().y;
        const int chars = plain->GetCharHeight();
        plain->Destroy();
        return std::max(best, best - chars + field->GetCharHeight());
    }

    // Faults of the window top: a shown control reaching across its client
    // area, a field that scrolling the tag column does not bring wholly into
    // view, a one-line field taller than a plain one.
    static std::vector<wxString> Faults(wxWindow* top, wxScrolledWindow* column, const std::vector<wxWindow*>& fields)
    {
        std::vector<wxString> faults;
        const wxRect client(top->ClientToScreen(wxPoint(0, 0)), top->GetClientSize());
        auto describe = [](wxWindow* window) {
            const wxRect rect = window->GetScreenRect();
            return wxString::Format(wxS("%s %s at %d,%d %dx%d"), window->GetClassInfo()->GetClassName(),
                                    Value(window), rect.x, rect.y, rect.width, rect.height);
        };
        std::function<void(wxWindow*, bool)> walk = [&](wxWindow* window, bool scrolled) {
            for (wxWindow* child : window->GetChildren()) {
                if (!child->IsShown() || child->IsTopLevel())
                    continue;
                const wxRect rect = child->GetScreenRect();
                const bool across = rect.x >= client.x && rect.GetRight() <= client.GetRight();
                if (rect.width > 0 && rect.height > 0 && !(scrolled ? across : client.Contains(rect)))
                    faults.push_back(describe(child) + wxString::Format(wxS(" outside the client area %dx%d"),
                                                                        client.width, client.height));
                walk(child, scrolled || child == column);
            }
        };
        walk(top, false);
        const wxRect view(column->GetScreenPosition(), column->GetClientSize());
        for (wxWindow* field : fields) {
            if (!field->IsShown()) {
                faults.push_back(describe(field) + wxS(" is hidden"));
                continue;
            }
            // Scrolled so that the field's bottom is at the column's bottom.
            // A field may lie in a holder inside the column.
            const wxPoint inColumn = column->ScreenToClient(field->GetScreenPosition());
            const int bottom = column->CalcUnscrolledPosition(inColumn).y + field->GetSize().y;
            int unitX = 0;
            int unitY = 0;
            column->GetScrollPixelsPerUnit(&unitX, &unitY);
            column->Scroll(0, unitY > 0 ? std::max(0, (bottom - view.height + unitY - 1) / unitY) : 0);
            test::PumpUntil([] { return false; }, 50);
            const wxRect rect = field->GetScreenRect();
            if (!view.Contains(rect) || !client.Contains(rect))
                faults.push_back(describe(field) + wxString::Format(wxS(" scrolled to, outside the view %dx%d"),
                                                                    view.width, view.height));
            auto* text = wxDynamicCast(field, wxTextCtrl);
            if (text && !text->IsMultiLine() && field->GetSize().y != PlainHeight(field))
                faults.push_back(describe(field) + wxString::Format(wxS(", a plain field is %d high"),
                                                                    PlainHeight(field)));
        }
        column->Scroll(0, 0);
        return faults;
    }

    static std::vector<wxWindow*> SongFields(SingleFingerprintManager* panel)
    {
        using F = SingleFingerprintManager;
        std::vector<wxWindow*> fields;
        for (F::Field field : {F::FIELD_TITLE, F::FIELD_ARTIST, F::FIELD_ALBUM_ARTIST, F::FIELD_COMPOSER,
                               F::FIELD_ALBUM, F::FIELD_YEAR, F::FIELD_COMMENT, F::FIELD_PATH})
            fields.push_back(panel->GetField(field));
        return fields;
    }

    wxWeakRef<wxWindow> m_window;
};

struct SongCase
{
    const char* what;
    bool cleanMode;
};

TEST_F(PropertiesWindowLayoutGui, SongWindowsShowEveryFieldAtEachOpening)
{
    AddSong(wxS("a.mp3"));
    for (const SongCase& c : {SongCase{"plain", false}, SongCase{"clean", true}}) {
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(wxString::Format(wxS("%s, opening %d"), c.what, opening));
            auto* window = new MusicProperties(Items(3), m_parent, true, c.cleanMode);
            ASSERT_TRUE(window->IsCreated());
            Settle(window);
            EXPECT_EQ(window->GetSize(), c.cleanMode ? wxSize(900, 520) : wxSize(470, 520));
            SingleFingerprintManager* panel = window->GetSinglePanel();
            std::vector<wxWindow*> fields = SongFields(panel);
            fields.push_back(panel->GetFileLink());
            for (const wxString& fault : Faults(window, wxDynamicCast(panel->GetPanel(), wxScrolledWindow), fields))
                ADD_FAILURE() << fault;
            CloseByTitleBar();
        }
    }
}

TEST_F(PropertiesWindowLayoutGui, VideoWindowShowsEveryFieldAtEachOpening)
{
    AddVideo(wxS("clip.avi"));
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(wxString::Format(wxS("opening %d"), opening));
        auto* window = new VideoProperties(Items(2), m_parent, false);
        ASSERT_TRUE(window->IsCreated());
        Settle(window);
        EXPECT_EQ(window->GetSize(), wxSize(450, 500));
        VideoFingerprintManager* panel = window->GetPanel();
        // The shown text fields, also those in the holders of a field's forms.
        std::vector<wxWindow*> fields;
        std::function<void(wxWindow*)> collect = [&](wxWindow* window) {
            for (wxWindow* child : window->GetChildren()) {
                if (!child->IsShown())
                    continue;
                if (wxDynamicCast(child, wxTextCtrl))
                    fields.push_back(child);
                else
                    collect(child);
            }
        };
        collect(panel->GetPanel());
        EXPECT_GE(fields.size(), 10u);
        for (const wxString& fault : Faults(window, wxDynamicCast(panel->GetPanel(), wxScrolledWindow), fields))
            ADD_FAILURE() << fault;
        CloseByTitleBar();
    }
}

} // namespace
