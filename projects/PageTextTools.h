#pragma once
// The text tools of the page editors: the text field, font face, size,
// bold, italic, underline, colour and three alignments, applied to the
// selected text of a page canvas and filled from a text the page selects.
// The owner window keeps its own ids, laid out from the "Add Text" button on
// in the order of the enum below, and its own place for the controls.
// GUI thread.

#include <wx/colourdata.h>
#include <wx/event.h>

#include <functional>

class SBPageCanvas;
class VDBitmapButton;
class wxArrayString;
class wxChoice;
class wxComboBox;
class wxSizer;
class wxTextCtrl;
class wxString;
class wxWindow;

class PageTextTools : public wxEvtHandler
{
public:
    // Offsets from the owner's "Add Text" id.
    enum
    {
        ADD_TEXT = 0,
        TEXT = 1,
        FONT_FACE = 2,
        BOLD = 3,
        ITALIC = 4,
        UNDERLINE = 5,
        FONT_SIZE = 6,
        TEXT_COLOUR = 7,
        ALIGN_LEFT = 8,
        ALIGN_CENTRE = 9,
        ALIGN_RIGHT = 10
    };
    // How a text the page selects is shown: quietly, or through the change
    // notices, which write the values back and count as an edit.
    enum ShowMode
    {
        SHOW_QUIETLY,
        SHOW_AS_EDIT
    };
    using ColourChooser = std::function<bool(wxColourData&)>;

    // Whether the window's text ids lie in the order above.
    template <class Window>
    static constexpr bool FollowsIdOrder()
    {
        const int first = Window::ID_ADD_TEXT;
        return Window::ID_TEXT == first + TEXT && Window::ID_FONT_FACE == first + FONT_FACE &&
               Window::ID_BOLD == first + BOLD && Window::ID_ITALIC == first + ITALIC &&
               Window::ID_UNDERLINE == first + UNDERLINE && Window::ID_FONT_SIZE == first + FONT_SIZE &&
               Window::ID_TEXT_COLOUR == first + TEXT_COLOUR && Window::ID_ALIGN_LEFT == first + ALIGN_LEFT &&
               Window::ID_ALIGN_CENTRE == first + ALIGN_CENTRE && Window::ID_ALIGN_RIGHT == first + ALIGN_RIGHT;
    }

    // The digits a size text starts with ("36pt" is 36); 0 without any, or
    // for a size no font could have.
    static int ReadSize(const wxString& text);

    // Handles the clicks and the page's selection reports reaching owner.
    PageTextTools(wxWindow* owner, int addTextId, ShowMode showMode, ColourChooser chooseColour);

    // The text field (textHeight high), the font label and the two rows of
    // tools, added to column; sizes are the size list's entries.
    void CreateControls(wxWindow* parent, wxSizer* column, int textHeight, const wxArrayString& sizes,
                        const wxString& size);
    void SetPage(SBPageCanvas* page) { m_page = page; }
    // Disabling empties the text field; enabling focuses it.
    void EnableControls(bool enable);

private:
    int GetAlignment() const;
    int GetSize() const;

    void OnAddText(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnFontFace(wxCommandEvent& event);
    void OnFontSize(wxCommandEvent& event);
    void OnBold(wxCommandEvent& event);
    void OnItalic(wxCommandEvent& event);
    void OnUnderline(wxCommandEvent& event);
    void OnTextColour(wxCommandEvent& event);
    void OnAlign(wxCommandEvent& event);
    void OnTextItemSelected(wxCommandEvent& event);
    void OnTextItemDeselected(wxCommandEvent& event);

    const int m_firstId;
    const ShowMode m_showMode;
    ColourChooser m_chooseColour;
    SBPageCanvas* m_page = nullptr;
    wxTextCtrl* m_text = nullptr;
    wxChoice* m_fontFace = nullptr;
    wxComboBox* m_fontSize = nullptr;
    VDBitmapButton* m_bold = nullptr;
    VDBitmapButton* m_italic = nullptr;
    VDBitmapButton* m_underline = nullptr;
    VDBitmapButton* m_textColourButton = nullptr;
    VDBitmapButton* m_alignButtons[3] = {};
    wxColourData m_textColour;
};
