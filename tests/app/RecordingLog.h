#pragma once
// Collects what is logged while it lives, instead of printing it.

#include <wx/log.h>

#include <vector>

namespace test {

class RecordingLog : public wxLog
{
public:
    struct Record
    {
        wxLogLevel level;
        wxString text;
    };

    RecordingLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~RecordingLog() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<Record> records;

    // The texts logged at that level, a line each.
    wxString Texts(wxLogLevel level) const
    {
        wxString texts;
        for (const Record& record : records)
            if (record.level == level)
                texts += record.text + wxS("\n");
        return texts;
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        records.push_back({level, msg});
    }

private:
    wxLog* m_previous;
};

} // namespace test
