#pragma once
// A photo's details under the photo tools' thumbnail strip: its file, type,
// dimensions, size, date and position, and its title, description and
// keywords to edit when its node may change it. Another photo made current
// in the strip, or OK, saves the photo shown when it was changed; a save
// that fails is reported and the window stays on that photo. The keyword
// dialog edits a copy that the photo takes at its next save, so keywords
// confirmed there and then cancelled here leave the photo as it was.
// GUI thread.

#include "phototools/PhotoWizardBase.h"

#include <wx/arrstr.h>

#include <cstdint>

class ContentItem;
class wxTextCtrl;
class wxWindow;

class PhotoProperties : public PhotoWizardBase
{
public:
    enum
    {
        ID_WINDOW = 6018,
        ID_TITLE = 1000,
        ID_DESCRIPTION = 1001,
        ID_KEYWORDS = 1002,
        ID_MODIFY = 1003
    };

    // Over all photos of items, the list's current one shown. The caller
    // shows the window when IsCreated(), and deletes it otherwise (a window
    // of that name was open and was raised instead).
    PhotoProperties(ContentList* items, wxWindow* parent);

    // Fills the form from the list's current photo.
    void ShowCurrentPhoto();
    // The form's title, description and keywords into the photo shown, then
    // its save; false (reported) when it failed, or without a photo.
    bool SaveCurrentPhoto();

    // "Not available" for a size unknown (-1) or 0, else bytes, kB, MB, GB
    // or TB with one decimal, in capitals.
    static wxString FormatFileSize(std::int64_t size);

    ContentItem* GetCurrentPhoto() const { return m_currentPhoto; }
    bool IsModified() const { return m_modified; }
    wxTextCtrl* GetField(int row) const { return m_fields[row]; }

    // The rows of the form, in order.
    enum Row
    {
        ROW_FILE_NAME,
        ROW_TITLE,
        ROW_DESCRIPTION,
        ROW_KEYWORDS,
        ROW_TYPE,
        ROW_DIMENSIONS,
        ROW_SIZE,
        ROW_DATE,
        ROW_LONGITUDE,
        ROW_LATITUDE,
        ROW_COUNT
    };

private:
    void CreateControls();
    // The photo in place of the current one again after a failed save.
    void KeepShownPhoto();

    void OnTextChanged(wxCommandEvent& event);
    void OnModifyKeywords(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnCurrentPhotoChanged(wxCommandEvent& event);

    ContentItem* m_currentPhoto = nullptr;
    wxTextCtrl* m_fields[ROW_COUNT] = {};
    wxWindow* m_modifyButton = nullptr;
    // The keyword dialog's copy of the shown photo's keywords.
    wxArrayString m_keywords;
    bool m_modified = false;

    wxDECLARE_EVENT_TABLE();
};
