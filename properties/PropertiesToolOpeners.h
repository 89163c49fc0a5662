#pragma once
// The openers of the song and video properties windows and the tag-cleaning
// preferences: each builds its window over the items as a child of parent,
// or raises the one already open, and returns whether a window was shown.
// The application hands the views' requests to these. GUI thread.

class ContentList;
class MultiFingerprintManager;
class MusicProperties;
class wxWindow;

// Plain editing of the selected songs' tags.
bool OpenMusicProperties(ContentList* items, wxWindow* parent);
// The current song looked up in the recognition service beside its tags;
// with batch, that running lookup's results album by album (the caller keeps
// batch). The window shown, or null.
MusicProperties* OpenSongLookup(ContentList* items, wxWindow* parent, MultiFingerprintManager* batch = nullptr);
// The selected video's tags; with lookup the movie search beside them.
bool OpenVideoProperties(ContentList* items, wxWindow* parent, bool lookup);
// The AutoClean and search-language preferences, modal.
bool OpenMusicPreferences(wxWindow* parent);
bool OpenSearchPreferences(wxWindow* parent);
