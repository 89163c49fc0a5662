#pragma once
// What the content views may ask of the photo tools that live above them:
// the editor, printing, e-mail, slideshow, geotagging, properties and the
// creative print projects. The tools' layer implements it and publishes
// itself with SetPhotoToolServices; while none is published (as in tests, or
// before the tools exist) GetPhotoToolServices is null and the commands that
// open a tool do nothing. GUI thread.

class ContentList;
class wxWindow;

class PhotoToolServices
{
public:
    enum Tool
    {
        TOOL_EDITOR,
        TOOL_PRINT,
        TOOL_EMAIL,
        TOOL_SLIDESHOW,
        TOOL_GEOTAG,
        TOOL_PROPERTIES,
        TOOL_FRAME_MAKER,
        TOOL_SCRAPBOOK,
        TOOL_STICKERS,
        TOOL_DIARY,
        TOOL_STORY_BOOK,
        // The music area's windows: song properties, tag-cleaning and
        // look-up search preferences.
        TOOL_MUSIC_PROPERTIES,
        TOOL_MUSIC_PREFERENCES,
        TOOL_SEARCH_PREFERENCES,
        // The video side's windows: properties, properties looking the
        // videos up, and the movie maker.
        TOOL_VIDEO_PROPERTIES,
        TOOL_VIDEO_LOOKUP,
        TOOL_MOVIE_MAKER
    };

    virtual ~PhotoToolServices() = default;

    // Opens the tool's window as a child of parent over the list (null: no
    // items), or raises the one already open. The slideshow and the editor
    // copy the items they are given; the others keep the list. False when
    // nothing was opened.
    virtual bool OpenTool(Tool tool, ContentList* list, wxWindow* parent) = 0;
};

PhotoToolServices* GetPhotoToolServices();
// The tools publish themselves (and null when they go).
void SetPhotoToolServices(PhotoToolServices* services);
