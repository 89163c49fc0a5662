#pragma once
// One sticker design printed on every label of a range of a label sheet,
// placed from the paper's edge and moved by the user's correction (both in
// thousandths of an inch). One page. GUI thread.

#include <wx/print.h>

class StickersPage;

class StickersPrintout : public wxPrintout
{
public:
    StickersPrintout(StickersPage* page, const wxString& title);

    bool HasPage(int page) override;
    // False without a device context or when the design cannot be drawn.
    bool OnPrintPage(int page) override;

    // Label positions counted from 1, row by row.
    int m_from = 1;
    int m_to = 1;
    int m_correctionX = 0;
    int m_correctionY = 0;

private:
    StickersPage* m_page;
};
