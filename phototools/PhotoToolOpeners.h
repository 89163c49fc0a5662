#pragma once
// The openers of the photo tools, one per tool: each builds its window over
// its own copy of the items (null: none) as a child of parent, or focuses
// the one already open, and returns whether a window was shown. The
// application hands the views' requests to these. GUI thread.

class ContentList;
class wxWindow;

bool OpenSlideShow(ContentList* items, wxWindow* parent);
bool OpenPrintPhotos(ContentList* items, wxWindow* parent);
bool OpenImageEditor(ContentList* items, wxWindow* parent);
bool OpenPhotoProperties(ContentList* items, wxWindow* parent);
bool OpenGeotag(ContentList* items, wxWindow* parent);
