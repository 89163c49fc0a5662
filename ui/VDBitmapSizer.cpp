#include "ui/VDBitmapSizer.h"

#include "core/DrawingRoutines.h"
#include "ui/ControlsDocument.h"
#include "ui/SkinGraphics.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

wxIMPLEMENT_CLASS2(VDBitmapSizer, wxEvtHandler, wxBoxSizer);

wxBEGIN_EVENT_TABLE(VDBitmapSizer, wxEvtHandler)
    EVT_SIZE(VDBitmapSizer::OnSize)
    EVT_PAINT(VDBitmapSizer::OnPaint)
    EVT_WINDOW_DESTROY(VDBitmapSizer::OnWindowDestroy)
wxEND_EVENT_TABLE()

namespace {

int Width(const wxBitmap& bitmap)
{
    return bitmap.IsOk() ? bitmap.GetWidth() : 0;
}

int Height(const wxBitmap& bitmap)
{
    return bitmap.IsOk() ? bitmap.GetHeight() : 0;
}

// Tile starts along one side: every tile length from the start while a whole
// tile fits, then one last tile flush with the end.
std::vector<int> TileStarts(int from, int extent, int tile)
{
    std::vector<int> starts;
    for (int at = from; at <= from + extent - tile - 1; at += tile)
        starts.push_back(at);
    starts.push_back(from + extent - tile);
    return starts;
}

void CollectBitmapSizers(wxSizer* sizer, std::vector<VDBitmapSizer*>& found)
{
    if (auto* bitmapSizer = dynamic_cast<VDBitmapSizer*>(sizer))
        found.push_back(bitmapSizer);
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (item->IsSizer())
            CollectBitmapSizers(item->GetSizer(), found);
    }
}

void CollectWindowSizers(wxWindow* window, std::vector<VDBitmapSizer*>& found)
{
    if (wxSizer* sizer = window->GetSizer())
        CollectBitmapSizers(sizer, found);
    for (wxWindow* child : window->GetChildren())
        CollectWindowSizers(child, found);
}

} // namespace

VDBitmapSizer::VDBitmapSizer(int orientation, wxWindow* window, const wxString& frameName)
    : wxBoxSizer(orientation), m_window(window), m_frameName(frameName)
{
    if (m_window)
        m_window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    LoadFrame();
}

VDBitmapSizer::~VDBitmapSizer()
{
    // A sizer can be replaced while its window lives on; the window must not
    // keep a handler that is gone.
    if (m_pushed)
        m_window->RemoveEventHandler(this);
}

void VDBitmapSizer::LoadFrame()
{
    FrameGraphics names;
    FrameMargins margins;
    const ControlsDocument* document = GetControlsDocument();
    if (document)
        document->GetBitmapFrame(m_frameName, names, &margins);

    m_pieces = FrameBitmaps();
    LoadFrameBitmaps(names, m_pieces);
    m_background = wxBitmap();
    if (!names[FRAME_BACKGROUND].empty())
        LoadSkinBitmap(m_background, FindSkinGraphic(names[FRAME_BACKGROUND]));

    if (!m_background.IsOk())
        m_backgroundShape = BACKGROUND_NONE;
    else if (m_background.GetHeight() < m_background.GetWidth())
        m_backgroundShape = BACKGROUND_WIDE;
    else if (m_background.GetHeight() > m_background.GetWidth())
        m_backgroundShape = BACKGROUND_TALL;
    else
        m_backgroundShape = BACKGROUND_SQUARE;

    m_backgroundColour = document ? document->GetColour(m_frameName, wxS("BackgroundColor")) : wxColour();

    // Sides the skin leaves open take the thickness of their edge picture.
    if (margins.top < 0)
        margins.top = Height(m_pieces[FRAME_TOP]);
    if (margins.bottom < 0)
        margins.bottom = Height(m_pieces[FRAME_BOTTOM]);
    if (margins.left < 0)
        margins.left = Width(m_pieces[FRAME_LEFT]);
    if (margins.right < 0)
        margins.right = Width(m_pieces[FRAME_RIGHT]);
    m_margins = margins;

    // What the pictures need; the children's needs are added by CalcMin.
    wxSize pictures;
    switch (m_backgroundShape) {
    case BACKGROUND_WIDE:
        pictures.x = m_background.GetWidth();
        pictures.y = Height(m_pieces[FRAME_LEFTTOP]) + Height(m_pieces[FRAME_LEFT]) +
                     Height(m_pieces[FRAME_LEFTBOTTOM]);
        break;
    case BACKGROUND_TALL:
        pictures.x = Width(m_pieces[FRAME_LEFTTOP]) + Width(m_pieces[FRAME_TOP]) + Width(m_pieces[FRAME_RIGHTTOP]);
        pictures.y = m_background.GetHeight();
        break;
    default:
        pictures.x = Width(m_pieces[FRAME_LEFT]) + Width(m_pieces[FRAME_RIGHT]);
        pictures.y = Height(m_pieces[FRAME_TOP]) + Height(m_pieces[FRAME_BOTTOM]);
        break;
    }
    SetMinSize(pictures);
}

int VDBitmapSizer::GetLeftHeight() const
{
    return Height(m_pieces[FRAME_LEFT]);
}

int VDBitmapSizer::GetLeftTopHeight() const
{
    return Height(m_pieces[FRAME_LEFTTOP]);
}

int VDBitmapSizer::GetLeftBottomHeight() const
{
    return Height(m_pieces[FRAME_LEFTBOTTOM]);
}

void VDBitmapSizer::PushHandler()
{
    if (m_pushed || !m_window)
        return;
    m_window->PushEventHandler(this);
    m_pushed = true;
}

wxSize VDBitmapSizer::GetMarginsSize() const
{
    return wxSize(m_margins.left + m_margins.right, m_margins.top + m_margins.bottom);
}

wxSize VDBitmapSizer::CalcMin()
{
    // Both margins of each side count, so that children keep their minimum
    // inside a frame whose sides differ.
    return wxBoxSizer::CalcMin() + GetMarginsSize();
}

void VDBitmapSizer::RepositionChildren(const wxSize& minSize)
{
    const wxPoint position = m_position;
    const wxSize size = m_size;
    m_position += wxPoint(m_margins.left, m_margins.top);
    m_size -= GetMarginsSize();
    m_size.IncTo(wxSize(0, 0));
    wxSize inner = minSize - GetMarginsSize();
    inner.IncTo(wxSize(0, 0));
    wxBoxSizer::RepositionChildren(inner);
    m_position = position;
    m_size = size;
}

void VDBitmapSizer::DrawFrame(wxDC& dc, const wxRect& rect) const
{
    if (m_backgroundShape == BACKGROUND_NONE) {
        DrawBitmapFrame(dc, rect.x, rect.y, rect.width, rect.height, m_pieces, m_backgroundColour);
        return;
    }

    if (m_backgroundColour.IsOk())
        FillRectangle(dc, rect, m_backgroundColour);

    const int tileWidth = m_background.GetWidth();
    const int tileHeight = m_background.GetHeight();
    std::vector<int> columns{rect.x};
    std::vector<int> rows{rect.y};
    int frameWidth = rect.width;
    int frameHeight = rect.height;
    if (m_backgroundShape != BACKGROUND_TALL)
        rows = TileStarts(rect.y, rect.height, tileHeight);
    if (m_backgroundShape != BACKGROUND_WIDE)
        columns = TileStarts(rect.x, rect.width, tileWidth);
    if (m_backgroundShape == BACKGROUND_WIDE)
        frameWidth = std::max(frameWidth, tileWidth);
    if (m_backgroundShape == BACKGROUND_TALL)
        frameHeight = std::max(frameHeight, tileHeight);

    for (int y : rows)
        for (int x : columns)
            dc.DrawBitmap(m_background, x, y, false);
    DrawBitmapFrame(dc, rect.x, rect.y, frameWidth, frameHeight, m_pieces, wxColour());
}

void VDBitmapSizer::OnSize(wxSizeEvent& event)
{
    event.Skip();
    m_window->Refresh();
}

void VDBitmapSizer::OnPaint(wxPaintEvent& event)
{
    // The window's own painting follows, over the frame.
    event.Skip();
    const wxSize size = GetSize();
    if (size.x <= 0 || size.y <= 0)
        return;

    // Drawn off screen, so that resizing does not flicker; where the skin
    // paints nothing the window keeps its own colour.
    wxBitmap buffer(size);
    {
        wxMemoryDC memory(buffer);
        memory.SetBackground(wxBrush(m_window->GetBackgroundColour()));
        memory.Clear();
        memory.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        memory.SetBrush(*wxTRANSPARENT_BRUSH);
        DrawFrame(memory, wxRect(size));
    }
    wxPaintDC dc(m_window);
    dc.DrawBitmap(buffer, GetPosition(), false);
}

void VDBitmapSizer::OnWindowDestroy(wxWindowDestroyEvent& event)
{
    event.Skip();
    if (!m_pushed || event.GetEventObject() != m_window)
        return;
    // A window going away insists that nothing is left on its chain; the
    // handlers after this one still hear of it.
    m_pushed = false;
    m_window->RemoveEventHandler(this);
    m_window->GetEventHandler()->ProcessEvent(event);
}

void PushBitmapSizerHandlers(wxWindow* window)
{
    if (!window)
        return;
    std::vector<VDBitmapSizer*> found;
    CollectWindowSizers(window, found);
    // The last one pushed handles first; outer frames must paint first.
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        (*it)->PushHandler();
}
