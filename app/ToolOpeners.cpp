/*
 * Maps a tool id to the function that opens its window and hands that function's answer back
 * unchanged. The class adds no state of its own, so the id alone decides the route. List and
 * parent are passed on as they came, without a null check here; the two preferences tools get the
 * parent only.
 */
#include "app/ToolOpeners.h"

#include "moviemaker/MovieMaker.h"
#include "phototools/PhotoToolOpeners.h"
#include "phototools/email/EmailPhotoWizard.h"
#include "projects/VDFrameMaker.h"
#include "projects/VDScrapBook.h"
#include "projects/VDStickers.h"
#include "projects/VDStoryMaker.h"
#include "properties/PropertiesToolOpeners.h"

bool ToolOpeners::OpenTool(Tool tool, ContentList* list, wxWindow* parent)
{
    switch (tool) {
    case TOOL_SLIDESHOW:
        return OpenSlideShow(list, parent);
    case TOOL_PRINT:
        return OpenPrintPhotos(list, parent);
    case TOOL_EDITOR:
        return OpenImageEditor(list, parent);
    case TOOL_PROPERTIES:
        return OpenPhotoProperties(list, parent);
    case TOOL_GEOTAG:
        return OpenGeotag(list, parent);
    case TOOL_EMAIL:
        return OpenEmailPhotoWizard(list, parent);
    case TOOL_FRAME_MAKER:
        return OpenFrameMaker(list, parent);
    case TOOL_STICKERS:
        return OpenStickers(list, parent);
    case TOOL_SCRAPBOOK:
        return OpenScrapBook(list, parent);
    case TOOL_DIARY:
        return OpenStoryMaker(VDStoryMaker::MODE_DIARY, list, parent);
    case TOOL_STORY_BOOK:
        return OpenStoryMaker(VDStoryMaker::MODE_BOOK, list, parent);
    case TOOL_MUSIC_PROPERTIES:
        return OpenMusicProperties(list, parent);
    case TOOL_MUSIC_PREFERENCES:
        return OpenMusicPreferences(parent);
    case TOOL_SEARCH_PREFERENCES:
        return OpenSearchPreferences(parent);
    // One opener serves both ids; its last argument is true for the lookup and false for the plain
    // properties.
    case TOOL_VIDEO_PROPERTIES:
    case TOOL_VIDEO_LOOKUP:
        return OpenVideoProperties(list, parent, tool == TOOL_VIDEO_LOOKUP);
    case TOOL_MOVIE_MAKER:
        return OpenMovieMaker(list, parent);
    // An id added to Tool without a case here also ends up in this answer.
    default:
        return false;
    }
}
