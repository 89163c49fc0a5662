// The update rules of the main frame's commands, case by case.

#include "app/FrameCommandRules.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs DecideFrameCommand against states built by hand, with no window or frame involved. A table
// row starts from the state of LibraryState, changes what the row is about, and lists ids whose
// command must come out enabled or disabled. Check puts one row through that path; an id named in
// neither list is not tested for the row. The tests after the table cover the rest of the answer:
// whether the video envelope is asked, the check mark, and the empty answer for an id without a
// rule.
const int LIBRARY = 6136;
const int HOME = 6135;
const int SITE_BROWSER = 6160;
const unsigned KIND_LIBRARY = 0x1;
const unsigned KIND_DISK = 0x2;
// Two bits at once, 0x180. It shares none with KIND_LIBRARY or KIND_DISK, so a row that assigns it
// also takes the library kind away.
const unsigned KIND_WEB = 0x100 | 0x80;

// The library mode with the current envelope showing three library photos,
// the second one current.
FrameCommandState LibraryState()
{
    // Fields not set here keep the defaults of FrameCommandState, and rows rely on them:
    // hasController, ready, canDeleteItems and supportsVideoLookup are turned off by rows without
    // having been turned on here.
    FrameCommandState state;
    state.mode = LIBRARY;
    state.hasCurrentEnvelope = true;
    FrameCommandState::List list;
    list.count = 3;
    // Counted from zero, so 1 is the second of the three; rows use -1 for no current item.
    list.currentIndex = 1;
    FrameCommandState::Owner owner;
    owner.kindBits = KIND_LIBRARY;
    owner.canCreateAlbums = true;
    owner.canCreatePlaylists = true;
    // The owner goes in before the list is assigned below, because the state holds its own lists
    // and later changes to this local would not reach them.
    list.owner = owner;
    state.currentList = list;
    state.hasPhotoEnvelope = true;
    // Equal to the current list at first but separate from it: the rows for 6107 change this one
    // and leave currentList alone.
    state.photoList = list;
    return state;
}

struct Case
{
    const char* what;
    // Must hold a callable, since calling an empty std::function throws; the row that changes
    // nothing therefore passes a lambda with an empty body.
    std::function<void(FrameCommandState&)> change;
    std::vector<int> enabled;
    std::vector<int> disabled;
};

// Builds a fresh state for the row, so that no change leaks into the next one, then looks up the
// ids of both lists.
void Check(const Case& c)
{
    SCOPED_TRACE(c.what);
    FrameCommandState state = LibraryState();
    c.change(state);
    for (int id : c.enabled) {
        const auto answer = DecideFrameCommand(id, state);
        // Stops before an empty answer is dereferenced. The assertion leaves just this function,
        // so the remaining rows still run.
        ASSERT_TRUE(answer) << id;
        EXPECT_TRUE(answer->enabled) << id;
    }
    for (int id : c.disabled) {
        const auto answer = DecideFrameCommand(id, state);
        // A disabled command must still have an answer; an id without a rule would fail here
        // instead of passing as disabled.
        ASSERT_TRUE(answer) << id;
        EXPECT_FALSE(answer->enabled) << id;
    }
}

// These ids go off together for an empty list or one without an owner, and stay on together in the
// site browser, on the home page and without a controller.
const std::vector<int> LIBRARY_RULE = {6142, 6111, 6102, 6103, 6114, 6113, 6106, 6143, 6112, 6141, 6117, 6118};
const std::vector<int> IMPORT_RULE = {6125, 6183, 6184, 6185, 6110};

TEST(FrameCommandRules, TableOfStates)
{
    const Case cases[] = {
        {"a library photo is current", [](FrameCommandState&) {},
         {6142, 6111, 6102, 6103, 6114, 6113, 6106, 6143, 6112, 6141, 6117, 6118, 6123, 6124, 6187, 6107, 6125,
          6110, 6157, 6188, 6189, 6194, 6249, 6250},
         {}},
        {"an import runs", [](FrameCommandState& s) { s.importRunning = true; }, {6102, 6123}, IMPORT_RULE},
        {"a tool window is open", [](FrameCommandState& s) { s.toolWindows = 1; }, {6102, 6114, 6125},
         {6157, 6188, 6189, 6194}},
        // The tool-window rule comes first for the properties command.
        {"an empty list", [](FrameCommandState& s) { s.currentList->count = 0; },
         {6157}, LIBRARY_RULE},
        {"a web node's list",
         [](FrameCommandState& s) { s.currentList->owner->kindBits = KIND_WEB; },
         {6113, 6143, 6112, 6117, 6118}, {6111, 6102, 6103, 6141, 6142, 6114, 6106, 6187}},
        {"a web node's list without a current item",
         [](FrameCommandState& s) {
             // Assigned, not or-ed in. Compared with the row before, 6143, 6117 and 6118 are in
             // neither list, so this row does not pin them.
             s.currentList->owner->kindBits = KIND_WEB;
             s.currentList->currentIndex = -1;
         },
         {6113, 6112}, {6111, 6102, 6103, 6141, 6142, 6114, 6106}},
        {"no current item",
         [](FrameCommandState& s) { s.currentList->currentIndex = -1; },
         {6142, 6111, 6114, 6113, 6106, 6143, 6112, 6117, 6118, 6123, 6124}, {6102, 6103, 6141, 6187}},
        {"a node that cannot delete",
         [](FrameCommandState& s) { s.currentList->owner->canDeleteItems = false; },
         {6114, 6113, 6106, 6143, 6112}, {6142, 6111, 6102, 6103, 6141}},
        {"a list without an owner",
         [](FrameCommandState& s) { s.currentList->owner.reset(); },
         {6194}, {6142, 6111, 6102, 6103, 6114, 6113, 6106, 6143, 6112, 6141, 6117, 6118, 6123, 6124, 6187}},
        {"no current envelope",
         [](FrameCommandState& s) {
             // 6194 stays enabled without a list, as it does without an owner above; the last row
             // turns it off through an owner that lacks the lookup.
             s.hasCurrentEnvelope = false;
             s.currentList.reset();
         },
         {6125, 6157, 6194, 6249}, {6102, 6114, 6123, 6124, 6187}},
        {"the site browser", [](FrameCommandState& s) {
             // The mode outweighs the missing list: 6102 and 6114 are off in the row above, yet on
             // here with the same envelope and list taken away.
             s.mode = SITE_BROWSER;
             s.currentList.reset();
             s.hasCurrentEnvelope = false;
         },
         LIBRARY_RULE, {6123, 6124, 6187}},
        {"the home page", [](FrameCommandState& s) { s.mode = HOME; }, LIBRARY_RULE, {6123, 6124, 6187}},
        {"no controller", [](FrameCommandState& s) { s.hasController = false; }, LIBRARY_RULE,
         {6249, 6250, 6123}},
        {"a disk node's list", [](FrameCommandState& s) { s.currentList->owner->kindBits = KIND_DISK; },
         {6123, 6124, 6102}, {6187}},
        {"a node not signed in",
         [](FrameCommandState& s) { s.currentList->owner->ready = false; }, {6187, 6102}, {6123, 6124}},
        {"a node without albums",
         [](FrameCommandState& s) {
             s.currentList->owner->canCreateAlbums = false;
             s.currentList->owner->canCreatePlaylists = false;
         },
         {6187}, {6123, 6124}},
        {"a read-only node for the map", [](FrameCommandState& s) { s.photoList->owner->readOnly = true; }, {},
         {6107}},
        {"a web node for the map", [](FrameCommandState& s) { s.photoList->owner->kindBits = KIND_WEB; }, {},
         {6107}},
        {"no photo envelope",
         [](FrameCommandState& s) {
             // The current list stays as it was, which shows that 6107 depends on the photo
             // envelope and not on the current one.
             s.hasPhotoEnvelope = false;
             s.photoList.reset();
         },
         {}, {6107}},
        {"a node without video lookup",
         [](FrameCommandState& s) { s.currentList->owner->supportsVideoLookup = false; }, {}, {6194}},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(FrameCommandRules, PlayAndStopAskTheVideoEnvelopeOnlyWhileItIsCurrent)
{
    FrameCommandState state = LibraryState();
    for (int id : {6249, 6250}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(DecideFrameCommand(id, state)->askVideoEnvelope);
        state.currentIsVideoEnvelope = true;
        EXPECT_TRUE(DecideFrameCommand(id, state)->askVideoEnvelope);
        // The video flag is still set at this point, so the missing controller is what turns the
        // request off.
        state.hasController = false;
        EXPECT_FALSE(DecideFrameCommand(id, state)->askVideoEnvelope);
        EXPECT_FALSE(DecideFrameCommand(id, state)->enabled);
        // Starts 6250 afresh; with the controller still missing, its second expectation would
        // fail.
        state = LibraryState();
    }
}

TEST(FrameCommandRules, ChecksFollowFullViewAndTitles)
{
    FrameCommandState state = LibraryState();
    // An optional is compared with a plain bool, so an answer that leaves the mark unset fails
    // too. The mark is the reverse of fullView.
    EXPECT_EQ(DecideFrameCommand(6708, state)->checked, true);
    state.fullView = true;
    EXPECT_EQ(DecideFrameCommand(6708, state)->checked, false);
    EXPECT_TRUE(DecideFrameCommand(6708, state)->enabled);

    EXPECT_FALSE(DecideFrameCommand(6176, state)->enabled);
    // Disabled, yet the mark is a definite false and not left unset as it is for 6102 below.
    EXPECT_EQ(DecideFrameCommand(6176, state)->checked, false);
    state.thumbnailViewActive = true;
    state.showingTitles = true;
    EXPECT_TRUE(DecideFrameCommand(6176, state)->enabled);
    EXPECT_EQ(DecideFrameCommand(6176, state)->checked, true);
    // The other rules leave the check mark alone.
    EXPECT_FALSE(DecideFrameCommand(6102, state)->checked.has_value());
}

TEST(FrameCommandRules, IdsWithoutARuleAreLeftToOthers)
{
    // The answer itself must be empty, which differs from an answer that says disabled.
    const FrameCommandState state = LibraryState();
    for (int id : {6119, 6120, 6101, 6100, 6135, 6700})
        EXPECT_FALSE(DecideFrameCommand(id, state).has_value()) << id;
}

TEST(FrameCommandRules, TagPreferencesWaitForTheTagLookupAndItsWindow)
{
    FrameCommandState state = LibraryState();
    EXPECT_TRUE(DecideFrameCommand(6193, state)->enabled);
    state.tagLookupRunning = true;
    EXPECT_FALSE(DecideFrameCommand(6193, state)->enabled);
    // Cleared again so that the open window alone accounts for the last refusal.
    state.tagLookupRunning = false;
    state.lookupWindowOpen = true;
    EXPECT_FALSE(DecideFrameCommand(6193, state)->enabled);
}

} // namespace
