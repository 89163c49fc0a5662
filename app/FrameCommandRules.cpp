/*
 * Decides each command from the snapshot alone, in one chain of id tests. Rules that need a flag
 * or two are settled in the chain, while ids that depend on the current list and its owner go to
 * LibraryRule or AlbumRule. These two differ outside library mode or without a controller:
 * LibraryRule then allows the command, AlbumRule refuses it.
 */
#include "app/FrameCommandRules.h"

#include <algorithm>
#include <initializer_list>

namespace {

const int MODE_LIBRARY = 6136;
// The kinds are bits tested by mask, so one owner may carry both: 0x101 is library and internet at
// once.
const unsigned KIND_LIBRARY = 0x1;
const unsigned KIND_INTERNET = 0x100;

bool IsOneOf(int id, std::initializer_list<int> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The commands of the views.
bool LibraryRule(int id, const FrameCommandState& state)
{
    if (state.mode != MODE_LIBRARY || !state.hasController)
        return true;
    const auto& list = state.currentList;
    // An empty list, or one without an owner, disables every id that comes here, before the owner
    // is looked at.
    if (!state.hasCurrentEnvelope || !list || list->count < 1 || !list->owner)
        return false;
    const FrameCommandState::Owner& owner = *list->owner;
    if ((owner.kindBits & KIND_INTERNET) && IsOneOf(id, {6142, 6111, 6102, 6103, 6114, 6141, 6106}))
        return false;
    if (!owner.canDeleteItems && IsOneOf(id, {6142, 6111, 6102, 6103, 6141}))
        return false;
    // With five items and currentIndex -1, 6102 is refused, while 6111 passes if the owner allowed
    // it above.
    if (list->currentIndex < 0 && IsOneOf(id, {6102, 6103, 6141}))
        return false;
    // Ids in none of the lists above, such as 6113, need only a non-empty list with an owner.
    return true;
}

// Create album, remove album, add to album.
bool AlbumRule(int id, const FrameCommandState& state)
{
    const auto& list = state.currentList;
    if (state.mode != MODE_LIBRARY || !state.hasController || !state.hasCurrentEnvelope || !list || !list->owner)
        return false;
    const FrameCommandState::Owner& owner = *list->owner;
    switch (id) {
    case 6123:
        return owner.ready && owner.canCreateAlbums;
    case 6124:
        return owner.ready && owner.canCreatePlaylists;
    default:
        // Reached for 6187, which needs a current item but, unlike the two cases above, does not
        // ask whether the owner is ready.
        return (owner.kindBits & KIND_LIBRARY) && list->currentIndex >= 0;
    }
}

} // namespace

std::optional<FrameCommandAnswer> DecideFrameCommand(int id, const FrameCommandState& state)
{
    FrameCommandAnswer answer;
    if (IsOneOf(id, {6188, 6157, 6189})) {
        answer.enabled = state.toolWindows < 1;
    } else if (id == 6193) {
        answer.enabled = !state.tagLookupRunning && !state.lookupWindowOpen;
    } else if (IsOneOf(id, {6125, 6183, 6184, 6185, 6110})) {
        // A running import blocks these only while there is a controller.
        answer.enabled = !state.hasController || !state.importRunning;
    } else if (id == 6176) {
        answer.enabled = state.thumbnailViewActive;
        answer.checked = state.showingTitles;
    } else if (id == 6708) {
        // Only the check mark depends on the state; enabled keeps its default of true.
        answer.checked = !state.fullView;
    } else if (IsOneOf(id, {6142, 6111, 6102, 6103, 6114, 6113, 6106, 6143, 6112, 6141, 6117, 6118})) {
        answer.enabled = LibraryRule(id, state);
    } else if (id == 6107) {
        const auto& list = state.photoList;
        answer.enabled = state.hasPhotoEnvelope && list && list->owner && !(list->owner->kindBits & KIND_INTERNET) &&
                         !list->owner->readOnly;
    } else if (id == 6194) {
        const auto& list = state.currentList;
        // Missing information counts the other way than for 6107: without a list or an owner, the
        // tool windows alone decide.
        answer.enabled = state.toolWindows < 1 && !(list && list->owner && !list->owner->supportsVideoLookup);
    } else if (IsOneOf(id, {6249, 6250})) {
        answer.enabled = state.hasController;
        answer.askVideoEnvelope = state.hasController && state.currentIsVideoEnvelope;
    } else if (IsOneOf(id, {6123, 6187, 6124})) {
        answer.enabled = AlbumRule(id, state);
    } else {
        return std::nullopt;
    }
    return answer;
}
