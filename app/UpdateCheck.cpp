/*
 * Decides whether an update check is due and launches the configured program without waiting for
 * it. The scheduled check reads period and last date, then goes through the same launch function
 * that other callers use with their own format key. That function validates program and format
 * before it builds any argument.
 */
#include "app/UpdateCheck.h"

#include "core/Version.h"

#include <wx/cmdline.h>
#include <wx/config.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <string>
#include <vector>

bool IsUpdateArgumentFormat(const wxString& format)
{
    wxString conversions;
    for (size_t i = 0; i < format.length(); ++i) {
        if (format[i] != '%')
            continue;
        if (i + 1 < format.length() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        if (i + 1 >= format.length())
            return false;
        // Only the character right after the percent sign is kept, so "%u %s %s" gives "uss",
        // while "%5u %s %s" gives "5ss" and is refused.
        conversions << format[i + 1];
        ++i;
    }
    return conversions == wxS("uss");
}

bool StartUpdateProgram(const wxString& formatKey, const wxString& localeName)
{
    wxConfigBase* config = wxConfigBase::Get();
    const wxString program = config->Read(wxS("/Updates/Setup"), wxString());
    const wxString format = config->Read(formatKey, wxString());
    if (program.empty() || !wxFileName::IsFileExecutable(program)) {
        wxLogDebug(wxS("No update program to run: \"%s\""), program);
        return false;
    }
    // The format is settings text, so it must match the three argument types before Format uses
    // it.
    if (!IsUpdateArgumentFormat(format)) {
        wxLogDebug(wxS("The update arguments of %s are refused: they must take a number and two texts, \"%s\""),
                     formatKey, format);
        return false;
    }
    const wxString arguments =
        wxString::Format(format, static_cast<unsigned>(wxGetProcessId()), GetVersionString(), localeName);

    // The program path is added unsplit, so spaces in it do no harm. All words must be in place
    // before argv takes pointers into them, as a growing vector would move the strings.
    std::vector<std::string> words{std::string(program.fn_str())};
    for (const wxString& word : wxCmdLineParser::ConvertStringToArgs(arguments, wxCMD_LINE_SPLIT_UNIX))
        words.emplace_back(word.utf8_str());
    std::vector<const char*> argv;
    for (const std::string& word : words)
        argv.push_back(word.c_str());
    argv.push_back(nullptr);
    if (wxExecute(argv.data(), wxEXEC_ASYNC) <= 0) {
        wxLogDebug(wxS("The update program %s did not start"), program);
        return false;
    }
    return true;
}

bool RunScheduledUpdateCheck(const wxDateTime& now, const wxString& localeName)
{
    wxConfigBase* config = wxConfigBase::Get();
    long period = 0;
    // A missing or non-numeric period counts as 0, which means weekly.
    if (!config->Read(wxS("/Updates/PeriodId"), wxString()).ToLong(&period))
        period = 0;
    if (period == -1)
        return false;

    wxString last = config->Read(wxS("/Updates/LastCheck"), wxString());
    if (last.empty())
        last = wxS("2000-1-1");
    wxDateTime lastCheck;
    const bool known = lastCheck.ParseFormat(last, wxS("%Y-%m-%d"));
    // 168 hours are 7 days and 672 are 28. A date that cannot be parsed does not hold the check
    // back.
    const wxTimeSpan interval = wxTimeSpan::Hours(period == 0 ? 168 : 672);
    if (known && now - lastCheck < interval)
        return false;

    if (!StartUpdateProgram(wxS("/Updates/SilentCmd"), localeName))
        return false;  // a failed start is tried again next time
    config->Write(wxS("/Updates/LastCheck"), now.Format(wxS("%Y-%m-%d")));
    return true;
}
