// The main frame's tag-cleaning commands over the current list's songs.

#include "app/NodeController.h"
#include "app/ZoltFrame.h"
#include "core/ContentItem.h"
#include "core/ContentList.h"
#include "core/UserInterface.h"
#include "core/ZoltNode.h"
#include "properties/PropertiesToolOpeners.h"
#include "views/EnvelopeBase.h"

#include <wx/intl.h>

void ZoltFrame::OnCleanTagsManual(wxCommandEvent&)
{
    NodeController* controller = GetNodeController();
    EnvelopeBase* envelope = controller && controller->HasCurrentView() ? controller->GetCurrentEnvelope() : nullptr;
    ContentList* list = envelope ? envelope->GetContentList() : nullptr;
    if (!list)
        return;
    ZoltNode* owner = list->GetOwner();
    if (owner && owner->IsReadOnly()) {
        ShowMessageBox(wxString::Format(_("Cannot clean tags from %s.\n\nCannot write to this device"),
                                        wxGetTranslation(owner->GetName())),
                       _("Alert"), wxOK, this);
        return;
    }
    const int selected = list->CountSelected(ContentItem::MEDIA_MUSIC);
    if (selected == 0 && list->GetCurrent() < 0) {
        ShowMessageBox(_("No songs are selected. Please select songs and try again."), _("Message"), wxOK, this);
        return;
    }
    if (selected <= 1)
        OpenSongLookup(list, this);
}
