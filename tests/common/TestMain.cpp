// Test entry: starts the toolkit the way the program does (see StartToolkit).

#include "tests/common/TestSupport.h"

#include <gtest/gtest.h>

#ifdef ZM_LSAN_SUPPRESSIONS
// LeakSanitizer asks for this at start.
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" ZM_LSAN_SUPPRESSIONS ":print_suppressions=0";
}
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!test::StartToolkit(argc, argv))
        return 2;
    const int result = RUN_ALL_TESTS();
    test::StopToolkit();
    return result;
}
