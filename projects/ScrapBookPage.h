#pragma once
// One scrapbook page, shown zoomed to fit and centred, and edited: a paper
// size in page units, a colour or a tiled pattern, an optional frame drawn
// from a corner and an edge piece, and the page items. The editor reuses one
// page for every page of the open scrapbook: it loads a page element into
// it, saves it back, and renders it for export and printing. Pictures keep
// their proportions while resized. GUI thread.

#include "projects/SBPageCanvas.h"

#include <wx/image.h>

class wxXmlNode;

class ScrapBookPage : public SBPageCanvas
{
public:
    ScrapBookPage(wxWindow* parent, wxWindowID id, const wxString& framesFolder, const wxString& patternsFolder,
                  const wxString& clipartFolder, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);

    void InitDefaults();
    // An empty editable page of that paper size, fitted into the window.
    void NewPage(const wxSize& paper);
    void ClearPage();
    // kind: SB_ITEM_IMAGE or SB_ITEM_CLIPART. False, nothing selected, when
    // the file is no picture.
    bool AddPicture(const wxString& path, int kind);

    void SetPageColour(const wxColour& colour);
    const wxColour& GetPageColour() const { return m_pageColour; }
    // A file that is no picture leaves the page without a pattern.
    void SetPattern(const wxString& path);
    void ClearPattern();
    const wxString& GetPatternName() const { return m_patternName; }
    bool HasPattern() const { return m_pattern.IsOk(); }
    bool SetFrame(const wxString& path);
    void ClearFrame();
    const wxString& GetFrameName() const { return m_frameName; }
    bool HasFrame() const { return m_frame.IsOk(); }

    // The page at scale pixels per page unit, without outline or selection.
    wxBitmap RenderBitmap(float scale);
    void DrawOnDC(wxDC& dc, float scale);
    // The page at its paper size, written whole or not at all.
    bool SaveAsImage(const wxString& path);

    // Replaces the element's children by the page's content.
    bool SaveToXml(wxXmlNode* element);
    // Rebuilds the page from the element; an empty images folder keeps the
    // page's own. The modified flag stays as it was.
    bool LoadFromXml(wxXmlNode* element, const wxString& imagesFolder, bool editable, bool repaint);

    wxString m_imagesFolder;

protected:
    wxPoint NewTextPosition() const override { return wxPoint(m_pageWidth / 4, m_pageHeight / 4); }
    bool CanEditItems() const override { return m_editingEnabled; }
    bool KeepsProportions(const SBItem* item) const override { return item->GetType() == SB_ITEM_IMAGE; }

private:
    void Reset();
    void FitZoom(const wxSize& box);
    // The page's content at the scale into (0, 0) of dc.
    void DrawPage(wxDC& dc, float scale, bool outline);
    void DrawPattern(wxDC& dc, const wxRect& rect, float scale);
    bool DrawFrame(wxDC& dc, const wxRect& rect, float scale);
    void Changed(bool erase);

    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);

    wxString m_framesFolder;
    wxString m_patternsFolder;
    wxString m_clipartFolder;
    wxString m_frameName;
    wxImage m_frame;
    wxString m_patternName;
    wxImage m_pattern;

    wxDECLARE_CLASS(ScrapBookPage);
    wxDECLARE_EVENT_TABLE();
};
