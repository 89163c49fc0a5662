/*
 * Runs the M4A handler and its getters on each input.
 */
#include "metadata/M4AHandler.h"

#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzTarget.h"

ZM_FUZZ_TARGET(m4a)
{
    FuzzTagHandler<M4AHandler>(L"fuzz.m4a", data, size);
}
