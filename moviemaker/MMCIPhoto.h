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
    int GetScale() const { return m_scale; }
    void SetScale(int percent) { m_scale = percent; }
    bool IsScaleToFit() const { return m_scaleToFit; }
    void SetScaleToFit(bool fit) { m_scaleToFit = fit; }
    int GetEffect() const { return m_effect; }
    void SetEffect(int effect) { m_effect = effect; }

protected:
    void ReadProperties(const wxXmlNode& root) override;

private:
    int m_duration = 5;
    int m_scale = 100;
    bool m_scaleToFit = true;
    int m_effect = 0;
};
