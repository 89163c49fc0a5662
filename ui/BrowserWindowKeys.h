#pragma once
// The keys of a window showing one web page: the page takes them when the
// window shows, as a browser's page does (no control of the window's own
// would take them otherwise), and Escape closes the window as its close box
// does. GUI thread.

class WebBrowser;
class wxWindow;

void HookBrowserWindowKeys(wxWindow* window, WebBrowser* browser);
