#pragma once
// A node tree in a shown frame, under a plain parent that records what the
// tree tells it, styled from colour-coded strips: every image of a strip has a
// colour of its own, so a pixel shows which image was drawn.

#include "app/ZoltTreeCtl.h"
#include "app/ZoltTreeCtlEvent.h"
#include "core/AppEvents.h"
#include "tests/ui/SkinFixture.h"
#include "ui/FontSpec.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <vector>

namespace test {

const int STRIP_HEIGHT = 20;
const int LEFT_WIDTH = 10;   // one image of the left strip
const int MIDDLE_WIDTH = 4;
const int RIGHT_WIDTH = 10;
const int HEADING_HEIGHT = 16;
const int TREE_WIDTH = 200;
const int TREE_HEIGHT = 300;
const int MARGIN = 10;  // the tree's default
const int NODE_ROW = 4 + STRIP_HEIGHT;        // default node gap and the strip
const int HEADING_ROW = 8 + HEADING_HEIGHT;  // default heading gap and the piece

inline wxColour LeftImageColour(int index) { return wxColour(20 + 30 * index, 0, 0); }
inline wxColour MiddleImageColour(int index) { return wxColour(0, 0, 100 + 100 * index); }
inline wxColour RightImageColour(int index) { return wxColour(0, 20 + 25 * index, 60); }
const wxColour HEADING_COLOUR(240, 220, 0);

inline wxColour Pixel(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// What the parent received.
struct TreeNotice
{
    wxEventType type;
    wxObject* source;
    ZoltTreeItem* item;
    int x;
    int y;
    wxArrayString targetAlbums;  // of a dropped list, as seen while handled
};

class TreeParent : public wxPanel
{
public:
    explicit TreeParent(wxWindow* parent) : wxPanel(parent) {}

    std::vector<TreeNotice> notices;
    std::vector<TreeNotice> Take(wxEventType type) const;

private:
    void OnTreeEvent(ZoltTreeCtlEvent& event);
    void OnBeginDrag(wxCommandEvent& event);

    wxDECLARE_EVENT_TABLE();
};

class TreeFixture : public SkinFixture
{
protected:
    TreeFixture();
    ~TreeFixture() override;

    // Loads the colour-coded strips and heading pieces, and the default album
    // font; false when the node strips do not load.
    bool StyleTree();
    // The tree drawn at its client size.
    wxImage Snapshot();
    // Sends a mouse event of that type at the point, with the left button
    // held when asked.
    void Mouse(wxEventType type, int x, int y, bool leftHeld = false);
    int CountNotices(wxEventType type) const;

    wxFrame* m_frame = nullptr;
    TreeParent* m_parent = nullptr;
    ZoltTreeCtl* m_tree = nullptr;
};

} // namespace test
