/*
 * Takes over a new tool: after false, the pointer is null or deleted.
 */
#include "phototools/ShowOrDeleteFrame.h"

#include "phototools/PhotoWizardBase.h"
#include "ui/ShowToolWindow.h"

bool ShowOrDeleteFrame(PhotoWizardBase* frame)
{
    if (!frame)
        return false;
    if (frame->IsCreated()) {
        ShowToolWindow(frame);
        return true;
    }
    delete frame;
    return false;
}
