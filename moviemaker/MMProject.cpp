/*
 * Gives a movie project its default settings, when it is made and at each Init, and converts its
 * font style to and from a code.
 */
#include "moviemaker/MMProject.h"

#include "moviemaker/MMContentItemBase.h"

#include <wx/intl.h>

MMProject::MMProject()
{
    Init();
}

void MMProject::Init()
{
    m_items.Clear();
    id = -1;
    // Translated when Init runs, so the name follows the language set at that moment.
    name = _("New Movie Maker Project");
    dimensionX = 640;
    dimensionY = 480;
    musicFile.clear();
    musicVolume = 70;
    overlayText.clear();
    m_backgroundColour = wxColour(0, 255, 0);
    m_textColour = wxColour(wxS("CYAN"));
    textAlignment = 0;
    font = wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false);
}

int MMProject::GetFontStyle() const
{
    return GetFontStyleCode(font);
}

void MMProject::SetFontStyle(int code)
{
    SetFontStyleCode(font, code);
}
