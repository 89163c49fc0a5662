/*
 * Resolves a picture's name to a path and loads it in two layers: LoadSkinBitmap fills a bitmap,
 * and LoadControlBitmap wraps one for a control that owns its picture.
 */
#include "ui/SkinGraphics.h"

#include "core/GraphicsFolder.h"
#include "core/JPEGFile.h"
#include "core/ProgramFolders.h"

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

wxString FindSkinGraphic(const wxString& name)
{
    if (const GraphicsFolder* folder = GetGraphicsFolderInstance())
        return folder->FindGraphicsFile(name);
    return JoinPath(GetGraphicsFolder(), name);
}

bool LoadSkinBitmap(wxBitmap& bitmap, const wxString& path)
{
    // Cleared first, so that a failure below cannot leave the earlier picture in place.
    bitmap = wxBitmap();
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    wxImage image;
    if (!LoadPicture(image, path, false))
        return false;
    bitmap = wxBitmap(image);
    return bitmap.IsOk();
}

bool LoadControlBitmap(std::unique_ptr<wxBitmap>& bitmap, const wxString& path)
{
    bitmap.reset();
    auto loaded = std::make_unique<wxBitmap>();
    if (!LoadSkinBitmap(*loaded, path)) {
        wxLogDebug("Skin picture not loaded: %s", path);
        return false;
    }
    // Handed over only once loaded, so the control gets a usable picture or a null pointer.
    bitmap = std::move(loaded);
    return true;
}
