/*
 * Draws one page of a printout in a window: the frame first, then the photos with the frame's
 * thickness as margins. Paging goes through SetPage, which ignores a page the printout rejects and
 * otherwise asks for a repaint, so OnPaint and DrawPreview do all the drawing.
 */
#include "phototools/PhotoPrintPreview.h"

#include "phototools/PhotoPrintout.h"

#include <wx/dcclient.h>

wxBEGIN_EVENT_TABLE(PhotoPrintPreview, wxWindow)
    EVT_PAINT(PhotoPrintPreview::OnPaint)
wxEND_EVENT_TABLE()

PhotoPrintPreview::PhotoPrintPreview(wxWindow* parent, wxWindowID id, PhotoPrintout* printout,
                                     const wxPoint& position, const wxSize& size, long style, const wxString& name)
    : wxWindow(parent, id, position, size, style, name), m_printout(printout)
{
    FrameGraphics names;
    names[FRAME_LEFT] = wxS("printpreview_left.png");
    names[FRAME_RIGHT] = wxS("printpreview_right.png");
    names[FRAME_TOP] = wxS("printpreview_top.png");
    names[FRAME_BOTTOM] = wxS("printpreview_bot.png");
    names[FRAME_LEFTTOP] = wxS("printpreview_top_left.png");
    names[FRAME_LEFTBOTTOM] = wxS("printpreview_bot_left.png");
    names[FRAME_RIGHTTOP] = wxS("printpreview_top_right.png");
    names[FRAME_RIGHTBOTTOM] = wxS("printpreview_bot_right.png");
    LoadFrameBitmaps(names, m_frame);
}

void PhotoPrintPreview::SetPage(int page)
{
    if (!m_printout || !m_printout->IsPageValid(page))
        return;
    m_currentPage = page;
    Refresh();
}

void PhotoPrintPreview::NextPage()
{
    wxCriticalSectionLocker lock(m_pageLock);
    SetPage(m_currentPage + 1);
}

void PhotoPrintPreview::PreviousPage()
{
    SetPage(m_currentPage - 1);
}

void PhotoPrintPreview::DrawPreview(wxDC& dc)
{
    const wxSize size = GetClientSize();
    DrawBitmapFrame(dc, 0, 0, size.x, size.y, m_frame, *wxWHITE);
    if (!m_printout)
        return;
    // A frame picture that failed to load counts as no margin. DrawPage takes each margin off both
    // opposite sides, so the top picture's height also serves for the bottom and the left one's
    // width for the right.
    const int top = m_frame[FRAME_TOP].IsOk() ? m_frame[FRAME_TOP].GetHeight() : 0;
    const int left = m_frame[FRAME_LEFT].IsOk() ? m_frame[FRAME_LEFT].GetWidth() : 0;
    // While this context is the printout's own, GetPageRect can use the toolkit's logical page
    // rectangle. It is taken back afterwards because the context in OnPaint dies with the handler.
    m_printout->SetDC(&dc);
    m_printout->DrawPage(dc, m_currentPage, top, left);
    m_printout->SetDC(nullptr);
}

void PhotoPrintPreview::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DrawPreview(dc);
}
