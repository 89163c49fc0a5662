#pragma once
// What watches the pages of a browser dialog (a web service's sign-in):
// told of every navigation, loaded page and title, it may cancel a
// navigation or end the dialog. The owner sets it on the dialog after
// making the dialog. GUI thread.

#include <wx/string.h>

class WebBrowserDialog;

class ReloadEventCallbackClass
{
public:
    virtual ~ReloadEventCallbackClass() = default;
    virtual void SetOwnerDialog(WebBrowserDialog* dialog) { m_ownerDialog = dialog; }
    // False cancels the navigation.
    virtual bool OnBeforeNavigate(const wxString& url) = 0;
    // A page has loaded; false ends the dialog with 5100.
    virtual bool OnNavigated(const wxString& url) = 0;
    // The page's title, and the address of the page that shows it.
    virtual void OnTitleChange(const wxString&, const wxString&) {}

protected:
    WebBrowserDialog* m_ownerDialog = nullptr;
};
