#include "phototools/ShowOrDeleteFrame.h"

#include "phototools/PhotoWizardBase.h"

bool ShowOrDeleteFrame(PhotoWizardBase* frame)
{
    if (!frame)
        return false;
    if (frame->IsCreated())
        return frame->Show();
    delete frame;
    return false;
}
