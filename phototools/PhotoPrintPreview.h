#pragma once
// The print wizard's page: the current page of a printout drawn inside a
// frame of eight skin pictures ("printpreview_left.png" and its kin), the
// photos placed within the frame. The page starts at 0; SetPage and the
// paging calls move only to pages the printout calls valid. The printout is
// borrowed. GUI thread.

#include "ui/BitmapFrame.h"

#include <wx/thread.h>
#include <wx/window.h>

class PhotoPrintout;

class PhotoPrintPreview : public wxWindow
{
public:
    PhotoPrintPreview(wxWindow* parent, wxWindowID id, PhotoPrintout* printout,
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = 0, const wxString& name = wxASCII_STR(wxPanelNameStr));

    int GetCurrentPage() const { return m_currentPage; }
    PhotoPrintout* GetPrintout() const { return m_printout; }
    void SetPage(int page);
    void NextPage();
    void PreviousPage();

    // The paint handler's work, on any context of the window's size.
    void DrawPreview(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);

    PhotoPrintout* m_printout = nullptr;
    int m_currentPage = 0;
    FrameBitmaps m_frame;
    wxCriticalSection m_pageLock;

    wxDECLARE_EVENT_TABLE();
};
