/*
 * Registers the check box's run-time class information, so wxWidgets can create it by name.
 */
#include "ui/VDCheckBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(VDCheckBox, wxCheckBox);
