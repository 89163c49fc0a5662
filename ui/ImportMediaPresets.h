#pragma once
// The skin's "ImportMedia" section decides which media types a window that
// moves media offers (its "MediaTypes" item) and which start ticked
// ("DefaultValues"). The import dialog takes the item of its opening command,
// the copy-to-device window the first one. GUI thread.

class XMLCheckBox;

// Offered (and preset) media-type boxes: photo 1, video 2, music 4. A box a
// window does not have is null and counts as unticked.
struct MediaTypeBoxes
{
    XMLCheckBox* photos;
    XMLCheckBox* videos;
    XMLCheckBox* music;

    // The mask of the ticked boxes, hidden ones included: a box the skin hides
    // still counts when its preset ticked it.
    int GetTickedMask() const;
    // Whether a box the user can see is ticked.
    bool IsAnyShownTicked() const;
};

// itemId: the "Id" of the wanted item, or -1 for the first item whatever its
// id. Without such an item, or without its "MediaTypes", every box stays
// shown and unticked; a box whose type is not offered is hidden with its
// label; "DefaultValues" ticks or unticks all three.
void ApplyImportMediaPresets(int itemId, const MediaTypeBoxes& boxes);
