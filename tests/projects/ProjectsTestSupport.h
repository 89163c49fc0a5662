#pragma once
// Pictures made by ImageMagick and XML read back by Python's own parser for
// the tests of the print projects.

#include "tests/common/TestSupport.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/generic/prntdlgg.h>
#include <wx/print.h>
#include <wx/window.h>
#include <wx/string.h>

#include <clocale>
#include <cstdlib>

class wxXmlNode;

namespace test {

// The file's bytes as Latin-1 text; empty when it cannot be read.
inline wxString ReadBytes(const wxString& path)
{
    wxString text;
    wxFFile file(path, wxS("rb"));
    if (file.IsOpened())
        file.ReadAll(&text, wxConvISO8859_1);
    return text;
}

// The face fontconfig draws for that name (fc-match's first family).
inline wxString FaceDrawnFor(const wxString& face)
{
    return CaptureShell(wxS("fc-match -f '%{family[0]}' ") + ShellQuote(face)).Trim();
}

// A width x height picture of one colour (an ImageMagick colour name) at
// path, its folders made; false when convert failed.
inline bool MakePicture(const wxString& path, int width, int height, const wxString& colour)
{
    wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return RunShell(wxString::Format(wxS("convert -size %dx%d xc:%s %s"), width, height, ShellQuote(colour),
                                     ShellQuote(path))) == 0;
}

// A mouse event of that type at the window point, the left button held or
// not, as the page gets it.
inline void PageMouse(wxWindow* page, wxEventType type, const wxPoint& at, bool leftDown)
{
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.m_leftDown = leftDown;
    event.SetEventObject(page);
    page->ProcessWindowEvent(event);
}

// Presses at from, moves by (dx, dy) window pixels steps times, releases.
inline void PageDrag(wxWindow* page, const wxPoint& from, int dx, int dy, int steps)
{
    PageMouse(page, wxEVT_LEFT_DOWN, from, true);
    wxPoint at = from;
    for (int i = 0; i < steps; ++i) {
        at += wxPoint(dx, dy);
        PageMouse(page, wxEVT_MOTION, at, true);
    }
    PageMouse(page, wxEVT_LEFT_UP, at, false);
}

// Prints pages 1 to lastPage of the printout on data's paper into a
// PostScript file at path, as the desktop's print dialog hands them on;
// whether it printed.
inline bool PrintToPostScript(wxPrintout& printout, wxWindow* parent, wxPrintData data, const wxString& path,
                              int lastPage)
{
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetFilename(path);
    wxPrintDialogData dialogData(data);
    dialogData.SetFromPage(1);
    dialogData.SetToPage(lastPage);
    wxPostScriptPrinter printer(&dialogData);
    return printer.Print(parent, &printout, false);
}

// What Python's ElementTree reads of the file: for the element at the path
// (an ElementTree path from the root, "." for the root itself) its name and
// its attributes in document order, "Name a=1 b=2".
inline wxString PythonElement(const wxString& file, const wxString& path)
{
    const wxString script = wxS("import sys, xml.etree.ElementTree as E\n"
                                "e = E.parse(sys.argv[1]).getroot().find(sys.argv[2])\n"
                                "print(e.tag + ''.join(' %s=%s' % kv for kv in e.attrib.items()))\n");
    return CaptureShell(wxS("python3 -c ") + ShellQuote(script) + wxS(" ") + ShellQuote(file) + wxS(" ") +
                        ShellQuote(path));
}

// German formats of one locale category for the process while it lives,
// from a locale compiled into a folder of its own (the system has none but C).
class GermanLocale
{
public:
    GermanLocale(int category, const wxString& folder) : m_category(category)
    {
        m_ok = RunShell(wxS("localedef -i de_DE -c -f UTF-8 ") + ShellQuote(folder + wxS("/de_DE.UTF-8")) +
                        wxS(" >/dev/null 2>&1")) <= 1;
        setenv("LOCPATH", folder.utf8_str(), 1);
        m_ok = m_ok && std::setlocale(category, "de_DE.UTF-8") != nullptr;
    }
    ~GermanLocale()
    {
        std::setlocale(m_category, "C");
        unsetenv("LOCPATH");
    }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;
    bool IsOk() const { return m_ok; }

private:
    int m_category;
    bool m_ok = false;
};

} // namespace test
