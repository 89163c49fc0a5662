#pragma once
// The photo envelope's map view: the skin's map page in the embedded
// browser, drawing the located photos of the list from a marker file
// ("info.xml" in the user folder) that the view writes before every load.
// Each marker carries its position and the HTML of its information window,
// made from the skin's templates ("Map" for photos of known size, else
// "MapForUnloaded") with links to its neighbours by index. Without internet
// or without located photos the empty page shows. GUI thread.

#include "ui/WebBrowser.h"
#include "views/ControlBase.h"

#include <wx/string.h>

#include <vector>

class GoogleMapControl : public WebBrowser, public BrowserEvents, public ControlBase
{
public:
    GoogleMapControl(wxWindow* parent, wxWindowID id, const wxString& name = wxS("WebBrowserDialog"),
                     const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = 0);

    wxSize GetDefaultSize() override { return wxSize(0, 0); }
    // Rewrites the marker file and reloads the page; only while active.
    void Refresh() override;
    // Tells the user when there is no internet, then shows the map (or the
    // empty page).
    void Activate() override;
    // Reloads the page (after a change of language).
    bool UpdateMenus() override;

    // Writes the marker file and loads the map page, or the empty page.
    void ShowMap();
    // False, writing nothing, for a list without located photos; the file
    // is replaced whole or not at all.
    bool WriteMarkersFile();
    static wxString GetMarkersFilePath();
    void UpdateStatusText();
    // The file address of a page with the marker file's path, percent-encoded,
    // as its "f" query.
    static wxString MakePageUrl(const wxString& pagePath, const wxString& markersPath);

    int GetLocatedCount() const { return m_locatedCount; }

protected:
    wxSize DoGetBestSize() const override { return wxSize(0, 0); }

private:
    // The four templates of one skin container. One whose conversions are not
    // those it is filled with counts as missing.
    struct Templates
    {
        wxString info;
        wxString next;
        wxString prev;
        wxString total;
    };

    void LoadTemplates();
    void CountLocated();
    // The information window of the marker being written, its main template
    // filled with infoValues; empty when the set's main template is missing
    // (the user is told).
    wxString BuildInfoHtml(bool sizeKnown, const std::vector<wxString>& infoValues);

    Templates m_loaded;
    Templates m_unloaded;
    int m_locatedCount = 0;
    int m_markerIndex = -1;

    wxDECLARE_CLASS(GoogleMapControl);
};
