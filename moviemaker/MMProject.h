#pragma once
// A movie project: its settings (one MMProjects row) and its items (its
// MMFrames rows), which it owns.

#include "moviemaker/MMContentItemList.h"

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

class MMProject
{
public:
    MMProject();
    MMProject(const MMProject&) = delete;
    MMProject& operator=(const MMProject&) = delete;

    // Back to a new project's settings, without items.
    void Init();

    MMContentItemList& GetItems() { return m_items; }
    const MMContentItemList& GetItems() const { return m_items; }
    const wxColour& GetBackgroundColour() const { return m_backgroundColour; }
    void SetBackgroundColour(const wxColour& colour) { m_backgroundColour = colour; }
    const wxColour& GetTextColour() const { return m_textColour; }
    void SetTextColour(const wxColour& colour) { m_textColour = colour; }
    // Bit 0 bold weight, bit 1 italic style.
    int GetFontStyle() const;
    void SetFontStyle(int code);

    // -1 until stored.
    int id = -1;
    wxString name;
    int dimensionX = 640;
    int dimensionY = 480;
    wxString musicFile;
    // 0 to 100.
    int musicVolume = 70;
    wxString overlayText;
    // 0 left, 1 centred, 2 right.
    int textAlignment = 0;
    wxFont font;

private:
    MMContentItemList m_items;
    wxColour m_backgroundColour;
    wxColour m_textColour;
};
