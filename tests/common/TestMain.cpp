// Test entry: a stack printed on a crash, a watchdog that explains a hang, a
// display of the process's own for GUI tests run by ctest, then the toolkit,
// started the way the program starts it (see StartToolkit).

#include "tests/common/FatalSignalStack.h"
#include "tests/common/HangWatchdog.h"
#include "tests/common/OwnDisplay.h"
#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#ifdef ZM_LSAN_SUPPRESSIONS
// LeakSanitizer asks for this at start.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" ZM_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
#endif

int main(int argc, char** argv)
{
    test::PrintStackOnFatalSignal();
    testing::InitGoogleTest(&argc, argv);
    // The build lists the tests; that needs no toolkit.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    test::OwnDisplay display;
    int result;
    {
        test::HangWatchdog watchdog;
        if (!display.StartIfAsked() || !test::StartToolkit(argc, argv))
            return 2;
        result = RUN_ALL_TESTS();
        test::StopToolkit();
    }
    // The media libraries' threads may still use the display while the
    // process ends; killing the server first made the toolkit's lost-display
    // handler end the process with status 1 after every test had passed. The
    // server is told to die with this process, so it follows it.
    std::exit(result);
}
