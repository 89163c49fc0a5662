/*
 * Prepares what a test of the thumbnail strip needs before its body runs: the skin XML, the
 * pictures that XML names, and a registry holding a library node. MakeList builds on MakeJpegs,
 * which runs a shell loop over ImageMagick's convert, and wraps each resulting path in a titled
 * photo. A list belongs to the fixture's own node unless the caller gives another.
 */
#pragma once
// A thumbnail strip skin of known sizes over JPEGs made by ImageMagick:
// scroll buttons 20 wide, frames 80 x 90, a 6-pixel gap and a background 100
// high, so a strip 500 wide has 4 cells at x 32, 118, 204 and 290, top 5.

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "core/NodeRegistry.h"
#include "tests/common/TestSupport.h"
#include "tests/core/NodeFakes.h"
#include "tests/core/Sandbox.h"
#include "tests/core/TestNode.h"
#include "tests/ui/SkinFixture.h"

#include <memory>
#include <vector>

namespace test {

// Each picture named here must be written by SetUp under the same name. The Thumbnails margin sets
// the step between cells: 80 + 6 = 86 leads from x 32 to 118, 204 and 290.
const char* const STRIP_SKIN = R"(<?xml version="1.0" encoding="UTF-8"?>
<Skin>
  <ThumbnailStrip>
    <Tools>
      <Item Type="BITMAPBUTTON" ID="127" Graphic="scroll_left.png"/>
      <Item Type="BITMAPBUTTON" ID="128" Alignment="RIGHT" Graphic="scroll_right.png"/>
    </Tools>
    <PhotoBitmaps Normal="normal.png" Selected="selected.png" Instruction="instruction.png" Focused="focused.png"/>
    <Margins Thumbnails="6" Left="7" Right="7" Top="7" Bottom="8"/>
    <BkgdBitmaps Left="bg_left.png" Right="bg_right.png" Middle="bg_mid.png"/>
    <ShowTitle Position="BOTTOM" Alignment="CENTER" HGap="-1"/>
    <TitleFont Face="Arial" Family="SWISS" Style="NORMAL" Weight="NORMAL" Size="8">
      <TextColor1 Red="0" Green="0" Blue="0"/>
    </TitleFont>
    <Menu Name="Context"><Item Name="Remove" ID="142"/></Menu>
    <Menu Name="ContextVideos"><Item Name="Remove" ID="142"/></Menu>
  </ThumbnailStrip>
</Skin>
)";

// The four colours differ so that a pixel of a drawn strip tells which frame bitmap was used.
const wxColour NORMAL_COLOUR(200, 200, 200);
const wxColour SELECTED_COLOUR(0, 0, 255);
const wxColour FOCUSED_COLOUR(255, 0, 0);
const wxColour INSTRUCTION_COLOUR(0, 255, 0);

class StripFixture : public SkinFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp, and googletest then skips the test body.
        ASSERT_TRUE(LoadSkin(STRIP_SKIN));
        WritePicture(wxS("scroll_left.png"), 100, 96, *wxLIGHT_GREY);
        WritePicture(wxS("scroll_right.png"), 100, 96, *wxLIGHT_GREY);
        WritePicture(wxS("normal.png"), 80, 90, NORMAL_COLOUR);
        WritePicture(wxS("selected.png"), 80, 90, SELECTED_COLOUR);
        WritePicture(wxS("focused.png"), 80, 90, FOCUSED_COLOUR);
        WritePicture(wxS("instruction.png"), 80, 90, INSTRUCTION_COLOUR);
        for (const char* name : {"bg_left.png", "bg_right.png", "bg_mid.png"})
            WritePicture(name, 8, 100, *wxWHITE);
        m_library = MakeLibraryNode();
        m_registry.AddNode(m_library);
    }

    // The registry's library node; the registry owns it.
    virtual ZoltNode* MakeLibraryNode() { return new KindNode(ZoltNode::KIND_LIBRARY); }

    // count JPEGs in the media folder, photo01.jpg on.
    std::vector<wxString> MakeJpegs(int count)
    {
        // seq -w pads to the width of count, and the names built below follow it: 3 gives
        // photo1.jpg to photo3.jpg, 12 gives photo01.jpg to photo12.jpg. The exit 1 lets one
        // failed convert fail the whole command.
        const wxString command = wxString::Format(
            wxS("cd '%s' && for i in $(seq -w 1 %d); do convert -size 64x48 gradient:red-navy photo$i.jpg || exit 1; "
                "done"),
            m_media.Path(), count);
        // ASSERT_EQ cannot be used in a function that returns a value, so a failure is recorded
        // and the paths are still returned.
        EXPECT_EQ(0, RunShell(command));
        std::vector<wxString> paths;
        for (int i = 1; i <= count; ++i)
            paths.push_back(m_media.File(wxString::Format(count >= 10 ? wxS("photo%02d.jpg") : wxS("photo%d.jpg"), i)));
        return paths;
    }

    // A list of the node (the test node by default) holding count new photos
    // titled "Photo N".
    std::unique_ptr<ContentList> MakeList(int count, ZoltNode* owner = nullptr)
    {
        auto list = std::make_unique<ContentList>(owner ? owner : &m_node);
        list->SetMediaType(1);
        int n = 0;
        for (const wxString& path : MakeJpegs(count)) {
            auto* photo = new CIPhoto(path);
            photo->SetTitle(wxString::Format(wxS("Photo %d"), ++n));
            list->Append(photo, true);
        }
        return list;
    }

    // Members are destroyed in reverse order, so the event loop outlives the sandbox, the registry
    // and the nodes it owns.
    ActiveEventLoop m_loop;
    HomeSandbox m_sandbox;
    NodeRegistry m_registry;
    ZoltNode* m_library = nullptr;
    TestNode m_node;
    TempDir m_media;
    RecordingUserInterface m_ui;
};

} // namespace test
