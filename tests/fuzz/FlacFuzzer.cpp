/*
 * Runs the FLAC handler and its getters on each input.
 */
#include "metadata/FLACHandler.h"

#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzTarget.h"

ZM_FUZZ_TARGET(flac)
{
    FuzzTagHandler<FLACHandler>(L"fuzz.flac", data, size);
}
