/*
 * Each opener creates its tool on the heap and hands it straight to ShowOrDeleteFrame, whose
 * answer it returns. The new object may have no window of its own, because Create refuses when
 * parent is given and a window of the same name is open. So nothing here keeps or uses the pointer
 * after that call. The last string of a call is this window name, so two tools must not share one.
 */
#include "phototools/PhotoToolOpeners.h"

#include "phototools/PrintPhotos.h"
#include "phototools/PhotoProperties.h"
#include "phototools/SetGPSLocation.h"
#include "phototools/ShowOrDeleteFrame.h"
#include "phototools/SlideShow.h"
#include "phototools/ZoltImageEdit.h"

#include <wx/intl.h>

bool OpenSlideShow(ContentList* items, wxWindow* parent)
{
    // The style floats the tool above its parent, so parent should not be null here.
    return ShowOrDeleteFrame(new SlideShow(items, parent, 6012, wxS("Slideshow"), _("Slideshow"), wxDefaultPosition,
                                           wxSize(640, 480),
                                           wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT,
                                           wxS("SlideShow")));
}

bool OpenPrintPhotos(ContentList* items, wxWindow* parent)
{
    return ShowOrDeleteFrame(new PrintPhotos(items, parent, 6006, wxS("Print photos"), _("Print photos"),
                                             wxDefaultPosition, wxSize(640, 480),
                                             wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT,
                                             wxS("PrintPhoto")));
}

bool OpenImageEditor(ContentList* items, wxWindow* parent)
{
    return ShowOrDeleteFrame(new ZoltImageEdit(items, parent, 10000, wxS("Enhance image"), _("Enhance image"),
                                               wxDefaultPosition, wxSize(800, 600),
                                               wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT,
                                               wxS("Edit")));
}

bool OpenPhotoProperties(ContentList* items, wxWindow* parent)
{
    // The arguments are few because this class takes only the items and the parent.
    return ShowOrDeleteFrame(new PhotoProperties(items, parent));
}

bool OpenGeotag(ContentList* items, wxWindow* parent)
{
    return ShowOrDeleteFrame(new SetGPSLocation(items, parent, SetGPSLocation::ID_WINDOW, wxS("Geotag"), _("Geotag"),
                                                wxDefaultPosition, wxSize(640, 480),
                                                wxDEFAULT_FRAME_STYLE | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT,
                                                wxS("SetGPSLocation")));
}
