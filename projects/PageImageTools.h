#pragma once
// The picture tools of the page editors: the clip-art list (a category
// choice over the sub-folders of the skin's clip-art folder and a table of
// the chosen category's pictures) and the crop dialog through which one of
// the editor's photos becomes a picture of the page. The owner keeps its own
// ids and event table, and calls in from its handlers. GUI thread.

#include <wx/string.h>

class ContentList;
class VDImgTable;
class VDOpenCropDlg;
class wxChoice;
class wxCommandEvent;
class wxFrame;
class wxSizer;
class wxWindow;

class PageImageTools
{
public:
    // editor: the window the crop dialog reports to, hidden while it is open.
    explicit PageImageTools(wxFrame* editor);

    // The folder named by the "/Paths/Clipart" setting.
    const wxString& GetClipartFolder() const { return m_clipartFolder; }
    // The category choice (sorted, its first entry chosen) and the table
    // listing that category, added to sizer.
    void CreateClipartControls(wxWindow* parent, wxSizer* sizer, int categoryId, int tableId);
    // Lists the chosen category's pictures; the whole folder without one.
    void ShowClipartCategory();

    // Opens the crop dialog over items, storing into folder, and hides the
    // editor behind it; nothing while one is open.
    void OpenCropDialog(const wxString& folder, bool templateMode, ContentList* items, const wxString& name);
    // For the open dialog's first report (it reports again when it closes):
    // shows the editor, ends the dialog and gives the picture's path, empty
    // when none was made. False for any other report.
    bool EndCrop(const wxCommandEvent& event, wxString& path);
    // Ends the open dialog without a picture.
    void CloseCropDialog();
    VDOpenCropDlg* GetCropDialog() const { return m_cropDialog; }

private:
    wxFrame* m_editor;
    wxString m_clipartFolder;
    wxChoice* m_category = nullptr;
    VDImgTable* m_table = nullptr;
    VDOpenCropDlg* m_cropDialog = nullptr;
};
