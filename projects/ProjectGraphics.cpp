#include "projects/ProjectGraphics.h"

#include "core/AppEvents.h"
#include "core/CIPhoto.h"
#include "core/GraphicsFolder.h"
#include "core/ProgramFolders.h"
#include "core/ReplacingFileStream.h"
#include "core/ZoltNode.h"
#include "ui/BitmapFrame.h"

#include <wx/app.h>

#include <wx/arrstr.h>
#include <wx/config.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/window.h>

wxString ProjectGraphic(const wxString& name)
{
    const GraphicsFolder* folder = GetGraphicsFolderInstance();
    return folder ? folder->FindGraphicsFile(name) : GetGraphicsFolder() + name;
}

wxString GraphicsSubFolder(const wxString& key)
{
    wxFileName folder = wxFileName::DirName(GetGraphicsFolder());
    const wxString value = wxConfigBase::Get()->Read(wxS("/Paths/") + key, wxString());
    if (!value.empty() && value != wxS(".") && value != wxS("..") &&
        value.find_first_of(wxFileName::GetPathSeparators() + wxS(":")) == wxString::npos)
        folder.AppendDir(value);
    folder.Normalize(wxPATH_NORM_ENV_VARS | wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE |
                     wxPATH_NORM_LONG);
    return folder.GetPath();
}

void CopyLanguageVariant(const wxString& folder, const wxString& fileName, const wxString& language)
{
    wxFileName source(folder, fileName);
    source.AppendDir(language);
    if (language.empty() || !source.FileExists())
        return;
    const wxFileName target(folder, fileName);
    bool copied = false;
    {
        wxLogNull quiet;
        wxFileInputStream in(source.GetFullPath());
        ReplacingFileStream out(target.GetFullPath());
        copied = in.IsOk() && out.IsOk() && out.Write(in).IsOk() && in.GetLastError() == wxSTREAM_EOF && out.Commit();
    }
    if (!copied)
        wxLogError(wxS("Could not copy %s over %s"), source.GetFullPath(), target.GetFullPath());
}

void ListGraphicsCategories(wxArrayString& names, const wxString& key)
{
    const wxString folder = GraphicsSubFolder(key);
    if (!wxDir::Exists(folder))
        return;
    wxLogNull quiet;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return;
    wxArrayString found;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxS("*"), wxDIR_DIRS); more; more = dir.GetNext(&name)) {
        const int dot = name.Find('.', true);
        found.Add(dot == wxNOT_FOUND ? name : name.Left(dot));
    }
    found.Sort();
    for (const wxString& category : found)
        names.Add(category);
}

wxSize DrawImageFrame(wxDC& dc, const wxImage& frame, int x, int y, int width, int height, float scale,
                      bool outside)
{
    if (!frame.IsOk())
        return wxSize(0, 0);
    int scaledWidth = static_cast<int>(frame.GetWidth() * scale * 0.5f);
    if (scaledWidth % 2 == 1)
        ++scaledWidth;
    const int scaledHeight = static_cast<int>(frame.GetHeight() * scale * 0.5f);
    // Too small to cut into two pieces: nothing worth drawing.
    if (scaledWidth < 2 || scaledHeight < 1)
        return wxSize(0, 0);
    const wxImage scaled = frame.Scale(scaledWidth, scaledHeight, wxIMAGE_QUALITY_NORMAL);
    const wxSize piece(scaledWidth / 2, scaledHeight);
    const wxImage corner = scaled.GetSubImage(wxRect(wxPoint(0, 0), piece));
    const wxImage edge = scaled.GetSubImage(wxRect(wxPoint(piece.x, 0), piece));
    FrameBitmaps pieces;
    pieces[FRAME_LEFT] = wxBitmap(edge.Rotate90(false));
    pieces[FRAME_RIGHT] = wxBitmap(edge.Rotate90(true));
    pieces[FRAME_TOP] = wxBitmap(edge);
    pieces[FRAME_BOTTOM] = wxBitmap(edge.Rotate180());
    pieces[FRAME_LEFTTOP] = wxBitmap(corner);
    pieces[FRAME_LEFTBOTTOM] = wxBitmap(corner.Rotate90(false));
    pieces[FRAME_RIGHTTOP] = wxBitmap(corner.Rotate90(true));
    pieces[FRAME_RIGHTBOTTOM] = wxBitmap(corner.Rotate180());
    if (outside) {
        x -= piece.x;
        y -= piece.y;
        width += 2 * piece.x;
        height += 2 * piece.y;
    }
    DrawBitmapFrame(dc, x, y, width, height, pieces, wxColour());
    return piece;
}

void NotifyPhotoAlbumChanged(ZoltNode* library, const wxString& album)
{
    wxCommandEvent refresh(wxEVT_REFRESH_PHOTO_NODE);
    refresh.SetString(album);
    refresh.SetClientData(library);
    if (wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr)
        top->GetEventHandler()->ProcessEvent(refresh);
}
