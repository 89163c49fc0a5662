/*
 * Runs the WMA handler and its getters on each input.
 */
#include "metadata/WMAHandler.h"

#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzTarget.h"

ZM_FUZZ_TARGET(wma)
{
    FuzzTagHandler<WMAHandler>(L"fuzz.wma", data, size);
}
