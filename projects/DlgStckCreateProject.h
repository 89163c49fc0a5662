#pragma once
// The name dialog of a new sticker design, with the list of label sheets of
// the templates folder's "Stickers.xml" (of the language's sub-folder when
// the program uses one). GUI thread.

#include "projects/DlgCreateProject.h"
#include "projects/StickerLayout.h"

#include <wx/list.h>

class wxListBox;

WX_DECLARE_LIST(StickerLayout, StickerPages);

class DlgStckCreateProject : public DlgCreateProject
{
public:
    DlgStckCreateProject(wxWindow* parent, const wxString& templatesFolder);
    ~DlgStckCreateProject() override;

    // The sheet chosen with OK; all 0 before.
    const StickerLayout& GetLayout() const { return m_layout; }
    wxListBox* GetListBox() const { return m_listBox; }
    // The catalogue's path for the folder: in the language's sub-folder when there is one.
    static wxString CatalogueFile(const wxString& templatesFolder);

protected:
    void CreateControls() override;

private:
    // The sheets of the catalogue; none when it is missing or broken.
    void ReadCatalogue(wxArrayString& names);
    void OnOK(wxCommandEvent& event);

    wxListBox* m_listBox = nullptr;
    wxString m_templatesFolder;
    StickerPages m_layouts;
    StickerLayout m_layout;

    wxDECLARE_CLASS(DlgStckCreateProject);
    wxDECLARE_EVENT_TABLE();
};
