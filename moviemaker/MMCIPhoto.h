#pragma once
// A photo of a movie: how long it stays on screen, its zoom and effect.

#include "moviemaker/MMCILibraryItem.h"

class MMCIPhoto : public MMCILibraryItem
{
public:
    // Takes ownership of item, the project's own copy of a library photo.
    explicit MMCIPhoto(ContentItem* item);
    // A photo of a stored project: its properties, then the library photo with that id.
    MMCIPhoto(const wxString& properties, int uniqueItemId);

    wxString GetProperties() const override;
    int GetDuration() const override { return m_duration; }

    // The library node's photo with that id, else one made from its PICTURES
    // row; an unknown id gives a photo without path and with id -1.
    void AttachLibraryItem(int id);

    void SetDuration(int seconds) { m_duration = seconds; }

protected:
    void ReadProperties(const wxXmlNode& root) override;

private:
    int m_duration = 5;
};
