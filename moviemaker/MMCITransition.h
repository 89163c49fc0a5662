#pragma once
// A transition between two items of a movie: its kind and length only.

#include "moviemaker/MMContentItemBase.h"

#include <wx/image.h>

class MMCITransition : public MMContentItemBase
{
public:
    MMCITransition();
    explicit MMCITransition(const wxString& properties);

    // A 50 x 50 black picture.
    const wxImage* GetThumbnail() override { return &m_thumbnail; }
    wxString GetProperties() const override;
    int GetDuration() const override { return m_duration; }

    void SetDuration(int seconds) { m_duration = seconds; }
    // Index in the movie maker's list of transitions.
    int GetTransitionType() const { return m_transitionType; }
    void SetTransitionType(int type) { m_transitionType = type; }

protected:
    void ReadProperties(const wxXmlNode& root) override;

private:
    int m_transitionType = 0;
    int m_duration = 5;
    wxImage m_thumbnail;
};
