/*
 * Registers the class with wxWidgets' run-time type information, naming wxRadioButton as base.
 */
#include "ui/VDRadioButton.h"

wxIMPLEMENT_DYNAMIC_CLASS(VDRadioButton, wxRadioButton);
