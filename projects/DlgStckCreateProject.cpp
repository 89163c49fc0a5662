#include "projects/DlgStckCreateProject.h"

#include "core/GraphicsFolder.h"
#include "core/UserInterface.h"
#include "core/XmlFunctions.h"
#include "ui/VDBitmapSizer.h"
#include "ui/wxTrnspStaticText.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/listimpl.cpp>
#include <wx/log.h>
#include <wx/xml/xml.h>

WX_DEFINE_LIST(StickerPages);

wxIMPLEMENT_CLASS(DlgStckCreateProject, DlgCreateProject);

wxBEGIN_EVENT_TABLE(DlgStckCreateProject, DlgCreateProject)
    EVT_BUTTON(wxID_OK, DlgStckCreateProject::OnOK)
wxEND_EVENT_TABLE()

DlgStckCreateProject::DlgStckCreateProject(wxWindow* parent, const wxString& templatesFolder)
    : m_templatesFolder(templatesFolder)
{
    m_prompt = _("Enter Stickers Page name:");
    Create(parent, wxID_ANY, _("Create New Stickers Page"), wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxWANTS_CHARS);
}

DlgStckCreateProject::~DlgStckCreateProject()
{
    m_layouts.DeleteContents(true);
    m_layouts.Clear();
}

wxString DlgStckCreateProject::CatalogueFile(const wxString& templatesFolder)
{
    wxFileName file(templatesFolder, wxS("Stickers"), wxS("xml"));
    const GraphicsFolder* graphics = GetGraphicsFolderInstance();
    if (graphics && !graphics->GetLanguage().empty())
        file.AppendDir(graphics->GetLanguage());
    return file.GetFullPath();
}

void DlgStckCreateProject::ReadCatalogue(wxArrayString& names)
{
    const wxString path = CatalogueFile(m_templatesFolder);
    wxXmlDocument document;
    {
        wxLogNull quiet;
        if (!wxFileName::FileExists(path) || !LoadXmlDocument(document, path))
            return;
    }
    for (wxXmlNode* sticker = document.GetRoot()->GetChildren(); sticker; sticker = sticker->GetNext()) {
        if (sticker->GetType() != wxXML_ELEMENT_NODE || sticker->GetName() != wxS("Sticker"))
            continue;
        auto* layout = new StickerLayout;
        layout->Width = GetXmlAttrInt(sticker, wxS("Width"));
        layout->Height = GetXmlAttrInt(sticker, wxS("Height"));
        layout->Columns = GetXmlAttrInt(sticker, wxS("Columns"));
        layout->Rows = GetXmlAttrInt(sticker, wxS("Rows"));
        layout->SpaceH = GetXmlAttrInt(sticker, wxS("SpaceH"));
        layout->SpaceV = GetXmlAttrInt(sticker, wxS("SpaceV"));
        layout->MarginLeft = GetXmlAttrInt(sticker, wxS("MarginLeft"));
        layout->MarginTop = GetXmlAttrInt(sticker, wxS("MarginTop"));
        layout->Template = sticker->GetAttribute(wxS("Template"));
        m_layouts.Append(layout);
        names.Add(sticker->GetAttribute(wxS("Name"), wxS("Error")));
    }
}

void DlgStckCreateProject::CreateControls()
{
    DlgCreateProject::CreateControls();
    const wxString labelKey = wxS("Choose Labels:");
    m_contentSizer->Add(new wxTrnspStaticText(this, ID_PROMPT, labelKey, wxGetTranslation(labelKey),
                                              wxDefaultPosition, wxDefaultSize, 0, wxS("staticText")),
                        0, wxTOP, 5);
    wxArrayString names;
    ReadCatalogue(names);
    m_listBox = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, names, wxLB_SINGLE,
                              wxDefaultValidator, wxS("listBox"));
    if (!names.empty())
        m_listBox->SetSelection(0);
    ShowAllRows(m_listBox);
    m_contentSizer->Add(m_listBox, 0, wxEXPAND);
}

void DlgStckCreateProject::OnOK(wxCommandEvent& event)
{
    const int selection = m_listBox->GetSelection();
    if (selection == wxNOT_FOUND || static_cast<size_t>(selection) >= m_layouts.GetCount()) {
        ShowMessageBox(_("Please choose a label sheet and try again"), GetTitle(), wxOK | wxCENTRE);
        return;
    }
    m_layout = *m_layouts.Item(selection)->GetData();
    event.Skip();
}
