// The photo area's own order kept over a list that grows: appended photos
// merged into place give the order a whole sort gives, with many photos of
// the same moment; a list changed otherwise (a photo removed, a date read
// anew, another list) is put in order whole.

#include "core/CIPhoto.h"
#include "core/ContentList.h"
#include "views/PhotoOrder.h"

#include <gtest/gtest.h>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

class PhotoOrderTest : public ::testing::Test
{
protected:
    PhotoOrderTest() { m_list.SetOwnsItems(true); }

    // A photo of one of a few moments (0: none), in one of a few folders.
    CIPhoto* Append(std::mt19937& random)
    {
        auto* photo = new CIPhoto(wxString::Format(wxS("/p/Roll %d/IMG_%d.jpg"), int(random() % 3),
                                                   int(random() % 40)));
        const int moment = int(random() % 4);
        if (moment)
            photo->SetDateTaken(wxDateTime(1, wxDateTime::Jun, 2020, moment, 0, 0));
        m_list.Append(photo, false);
        return photo;
    }

    // The list's paths and dates, and the same sorted whole by the rule.
    struct Row
    {
        bool dated;
        wxDateTime date;
        wxString path;
    };
    std::vector<Row> Rows() const
    {
        std::vector<Row> rows;
        for (ContentItem* item : m_list.GetItems()) {
            const wxDateTime date = static_cast<CIPhoto*>(item)->GetDateTaken();
            rows.push_back({date.IsValid(), date, item->GetPath()});
        }
        return rows;
    }
    static std::vector<wxString> Paths(const std::vector<Row>& rows)
    {
        std::vector<wxString> paths;
        for (const Row& row : rows)
            paths.push_back(row.path);
        return paths;
    }
    std::vector<wxString> WholeSort() const
    {
        std::vector<Row> rows = Rows();
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            if (a.dated != b.dated)
                return !a.dated;
            if (a.dated && !a.date.IsEqualTo(b.date))
                return a.date.IsEarlierThan(b.date);
            const int byName = wxCmpNatural(a.path.AfterLast('/'), b.path.AfterLast('/'));
            return byName != 0 ? byName < 0 : a.path < b.path;
        });
        return Paths(rows);
    }

    ContentList m_list;
    PhotoOrder m_order;
};

TEST_F(PhotoOrderTest, PhotosAppendedInStepsComeWhereAWholeSortPutsThem)
{
    std::mt19937 random(7);
    for (int i = 0; i < 150; ++i)
        Append(random);
    m_order.Keep(&m_list);
    ASSERT_EQ(Paths(Rows()), WholeSort());

    // Steps as an import's refreshes bring them: many, one, none.
    for (const int step : {37, 1, 0, 15, 200, 2}) {
        SCOPED_TRACE(step);
        for (int i = 0; i < step; ++i)
            Append(random);
        m_order.Keep(&m_list);
        EXPECT_EQ(Paths(Rows()), WholeSort());
    }
}

TEST_F(PhotoOrderTest, AListChangedOtherwiseIsPutInOrderWhole)
{
    std::mt19937 random(11);
    for (int i = 0; i < 60; ++i)
        Append(random);
    m_order.Keep(&m_list);

    // A photo removed, then others appended.
    m_list.RemoveAt(10);
    for (int i = 0; i < 5; ++i)
        Append(random);
    m_order.Keep(&m_list);
    EXPECT_EQ(Paths(Rows()), WholeSort());

    // A date read anew for a photo in order already.
    static_cast<CIPhoto*>(m_list.GetItem(3))->SetDateTaken(wxDateTime(1, wxDateTime::Jun, 2030));
    m_order.Keep(&m_list);
    EXPECT_EQ(Paths(Rows()), WholeSort());

    // Another list, which the first one's photos do not describe.
    ContentList other;
    other.SetOwnsItems(true);
    for (int i = 0; i < 8; ++i) {
        auto* photo = new CIPhoto(wxString::Format(wxS("/q/%d.jpg"), 8 - i));
        other.Append(photo, false);
    }
    m_order.Keep(&other);
    std::vector<wxString> names;
    for (ContentItem* item : other.GetItems())
        names.push_back(item->GetPath().AfterLast('/'));
    EXPECT_EQ(names, (std::vector<wxString>{"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg", "6.jpg", "7.jpg", "8.jpg"}));
}

// The current photo stays current when others are merged before it.
TEST_F(PhotoOrderTest, TheCurrentPhotoStaysCurrent)
{
    std::mt19937 random(3);
    for (int i = 0; i < 20; ++i)
        Append(random);
    m_order.Keep(&m_list);
    m_list.SetCurrent(12);
    const ContentItem* current = m_list.GetItem(12);
    for (int i = 0; i < 20; ++i)
        Append(random);
    m_order.Keep(&m_list);
    EXPECT_EQ(m_list.GetItem(m_list.GetCurrent()), current);
}

} // namespace
