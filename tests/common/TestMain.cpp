// Test entry: starts the toolkit the way the program does. With a display the
// full GUI application is initialised; without one only the base library is,
// so headless suites run anywhere.

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {

class TestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "C.UTF-8");

    const char* display = std::getenv("DISPLAY");
    const bool gui = display && *display;
    if (gui)
        wxApp::SetInstance(new TestApp);
    else
        wxApp::SetInstance(new wxAppConsole);

    if (!wxEntryStart(argc, argv) || (gui && !wxTheApp->CallOnInit())) {
        std::fprintf(stderr, "The toolkit did not start (display \"%s\").\n", gui ? display : "");
        return 2;
    }
    wxInitAllImageHandlers();

    const int result = RUN_ALL_TESTS();

    if (gui)
        wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
