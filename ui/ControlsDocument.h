#pragma once
// The skin: Controls.xml from the graphics folder, parsed once at start-up and
// read by every window while it builds itself. Questions are asked by name: a
// container (a top-level element named after a window, "Dialogs" by default)
// and a role inside it. Every lookup takes the first element of that exact
// name. A document that did not load answers every question as missing, so
// the program runs with unstyled windows. Read-only after loading; GUI thread.

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

class wxWindow;

// Skin "ID" attributes hold the command id minus this offset.
const int SKIN_ID_OFFSET = 5999;

class ControlsDocument : public wxXmlDocument
{
public:
    // Empty and not loaded; published through GetControlsDocument.
    ControlsDocument();
    ~ControlsDocument() override;
    ControlsDocument(const ControlsDocument&) = delete;
    ControlsDocument& operator=(const ControlsDocument&) = delete;

    // Loads "Controls.xml" from the graphics folder as UTF-8; the answer is
    // also kept as the loaded flag. A parse error is reported in the log.
    bool Load();
    bool IsLoaded() const { return m_loaded; }

    // The first top-level element of that name, or, with a sub-name, the
    // first child of that name inside it; null when missing or not loaded.
    wxXmlNode* FindContainer(const wxString& name, const wxString& subName = wxString()) const;

    // The "Name" of the first "String" of "StringResources" with that "Key";
    // the key itself when there is none. Not translated here.
    wxString GetString(const wxString& key) const;
    // The leading decimal number of the element's "Value"; 0 when missing.
    int GetValue(const wxString& container, const wxString& element) const;
    // "Width" and "Height" of the container's "MinSize", also given to the
    // window as its minimum size; (0, 0) and the window untouched when missing.
    wxSize GetMinSize(wxWindow* window, const wxString& container) const;

    // Switches: true when the root holds an element of that name.
    bool SupportsDLNA() const;
    bool DontCreatePlaylists() const;
    bool IgnoreBlankCD() const;

    // Appends the non-empty "Name" of every "Effect" of "EditEffects" in
    // document order; false when the skin has no "EditEffects".
    bool GetEditEffects(wxArrayString& effects) const;

    // The first child of "MediaTypeTool" in "Frame" that has an "ID"; id gets
    // its command id. Null, with id SKIN_ID_OFFSET, when there is none.
    wxXmlNode* GetMediaTypeToolId(int& id) const;
    // The first child of element that has an "ID"; id gets its command id.
    // Null, with id SKIN_ID_OFFSET, when there is none.
    static wxXmlNode* FindItemId(wxXmlNode* element, int& id);

private:
    bool HasSwitch(const wxString& name) const;

    bool m_loaded = false;
};

// The application's skin document; null before it exists and after it is gone.
ControlsDocument* GetControlsDocument();
