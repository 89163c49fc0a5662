#pragma once
// The openers' last step: a freshly built photo tool is shown when Create
// built it, else (its window was already open and got the focus instead) the
// new object is deleted. GUI thread.

class PhotoWizardBase;

// True when the tool was shown.
bool ShowOrDeleteFrame(PhotoWizardBase* frame);
