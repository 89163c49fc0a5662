#pragma once
// Geotagging: the photo tools' thumbnail strip above the map page
// "GeoCode.html" of the skin's html folder, on which the user picks a
// position, and the buttons that write it into the current photo or into
// all of them. The page reports through navigations to its own address
// whose fragment starts with a callback word and the position:
// "#vdgeochanged(lat, lon)" remembers it, "#vdgeosave(lat, lon)" and
// "#vdgeosaveall(lat, lon)" also write it. Navigations to other pages are
// refused. TIFF photos are not geotagged. GUI thread.

#include "phototools/PhotoWizardBase.h"
#include "ui/WebBrowser.h"

class ContentItem;

class SetGPSLocation : public PhotoWizardBase, public BrowserEvents
{
public:
    enum
    {
        ID_WINDOW = 6016,
        ID_BROWSER = 1003,
        ID_APPLY_ONE = 1004,
        ID_APPLY_ALL = 1005
    };

    // A callback of the page, as read from a navigation's address.
    struct Callback
    {
        enum Action
        {
            NONE,
            CHANGED,
            SAVE,
            SAVE_ALL
        };
        Action action = NONE;
        double latitude = 361.0;
        double longitude = 361.0;
    };

    // Over the selected photos of items (all when none is selected); the
    // caller shows the window when IsCreated() and deletes it otherwise.
    SetGPSLocation(ContentList* items, wxWindow* parent, wxWindowID id, const wxString& title,
                   const wxString& translatedTitle, const wxPoint& position, const wxSize& size, long style,
                   const wxString& name);

    bool OnBeforeNavigate(const wxString& url) override;

    // True when the photo's extension holds "TIF"; unless quiet the user is
    // told it cannot be geotagged.
    static bool IsTiffPhoto(const ContentItem* photo, bool quiet);
    bool ApplyToCurrent();
    bool ApplyToAll();

    // The callback of a navigation to url while the page at pagePath is
    // shown: NONE unless url is that page's file address whose fragment
    // starts with a callback word followed by "(" and a position on the
    // globe.
    static Callback ReadCallback(const wxString& url, const wxString& pagePath);
    // True when url is the file address of the page at pagePath, fragment
    // aside.
    static bool IsPageAddress(const wxString& url, const wxString& pagePath);

    double GetLatitude() const { return m_latitude; }
    double GetLongitude() const { return m_longitude; }
    WebBrowser* GetBrowser() const { return m_browser; }

protected:
    wxSize DoGetBestSize() const override { return wxSize(800, 600); }

private:
    void CreateControls();
    // Writes the stored position into the photo and saves it.
    bool Geotag(ContentItem* photo);
    bool HasPosition() const;

    void OnApplyOne(wxCommandEvent& event);
    void OnApplyAll(wxCommandEvent& event);
    void OnCloseButton(wxCommandEvent& event);

    double m_longitude = 361.0;
    double m_latitude = 361.0;
    WebBrowser* m_browser = nullptr;
    // The page shown; empty when it was not found.
    wxString m_pagePath;

    wxDECLARE_EVENT_TABLE();
};
