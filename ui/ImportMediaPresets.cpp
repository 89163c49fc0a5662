/*
 * Sets up the photo, video and music check boxes from an item of the skin's ImportMedia section,
 * and reports which are ticked. Visibility and ticks are set independently, so a hidden box can be
 * ticked.
 */
#include "ui/ImportMediaPresets.h"

#include "core/XmlFunctions.h"
#include "ui/ControlsDocument.h"
#include "ui/XMLCheckBox.h"

namespace {

// The attribute is set to exactly "1".
bool IsOn(const wxXmlNode* element, const wxString& attribute)
{
    // A missing attribute counts as off, and so does "true".
    return element->GetAttribute(attribute, wxS("0")) == wxS("1");
}

wxXmlNode* FindImportItem(int itemId)
{
    const ControlsDocument* skin = GetControlsDocument();
    wxXmlNode* section = skin ? skin->FindContainer(wxS("ImportMedia")) : nullptr;
    for (wxXmlNode* item = section ? section->GetChildren() : nullptr; item; item = item->GetNext()) {
        if (item->GetType() != wxXML_ELEMENT_NODE || item->GetName() != wxS("Item"))
            continue;
        long id = 0;
        // A negative itemId takes the first Item. Otherwise the whole attribute must parse as a
        // number, so "12abc" never matches 12; an Item without an Id matches 0, and the first of
        // duplicates wins.
        if (itemId < 0 || (item->GetAttribute(wxS("Id"), wxS("0")).ToLong(&id) && id == itemId))
            return item;
    }
    return nullptr;
}

} // namespace

int MediaTypeBoxes::GetTickedMask() const
{
    int mask = 0;
    int bit = 1;
    for (const XMLCheckBox* box : {photos, videos, music}) {
        if (box && box->GetValue())
            mask |= bit;
        // Shifts even for a null box, so positions stay fixed: photos 1, videos 2, music 4. Photos
        // and music ticked give 5.
        bit <<= 1;
    }
    return mask;
}

bool MediaTypeBoxes::IsAnyShownTicked() const
{
    for (const XMLCheckBox* box : {photos, videos, music}) {
        if (box && box->IsShown() && box->GetValue())
            return true;
    }
    return false;
}

void ApplyImportMediaPresets(int itemId, const MediaTypeBoxes& boxes)
{
    wxXmlNode* item = FindImportItem(itemId);
    wxXmlNode* offered = item ? FindXmlChild(item, wxS("MediaTypes")) : nullptr;
    // Without MediaTypes nothing changes, not even through DefaultValues. Past this point all
    // three boxes must exist.
    if (!offered)
        return;
    boxes.videos->Show(IsOn(offered, wxS("Videos")));
    boxes.music->Show(IsOn(offered, wxS("Music")));
    boxes.photos->Show(IsOn(offered, wxS("Photos")));

    if (wxXmlNode* preset = FindXmlChild(item, wxS("DefaultValues"))) {
        boxes.photos->SetValue(IsOn(preset, wxS("Photos")));
        boxes.videos->SetValue(IsOn(preset, wxS("Videos")));
        boxes.music->SetValue(IsOn(preset, wxS("Music")));
    }
}
