#pragma once
// Opening a link in the user's preferred web browser or mail program.
//
// Callers may rely on: only http:, https: and mailto: links are ever handed
// on, as one argument and never through a shell; every other text (file:,
// javascript:, a bare path, anything holding blanks or control characters)
// is refused with false. Links come from web replies and pages, so this
// filter is the only thing between them and the desktop's launcher.
// GUI thread only.
//
// PrepareEmbeddedBrowser is called once before the toolkit starts.
//
// Every web view the toolkit makes while another is alive is related to the
// oldest living one: the program's browsers then share one web process, as
// many pages of one desktop browser do. Each view still gets settings of its
// own, so that what one browser allows no other does.

#include <wx/string.h>

namespace platform {

// True when url is a link this layer is willing to open.
bool IsBrowserLink(const wxString& url);

// Hands an accepted link to the desktop's handler (the toolkit's default
// browser launch, which ends in xdg-open); true when it was launched.
bool OpenInBrowser(const wxString& url);

// The embedded web engine draws without accelerated compositing: on a
// display without a graphics driver (a virtual one) pages stay blank
// otherwise. A value the user set is kept.
void PrepareEmbeddedBrowser();

} // namespace platform
