/*
 * Runs the MP3 handler and its getters on each input.
 */
#include "metadata/MP3Handler.h"

#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzTarget.h"

ZM_FUZZ_TARGET(mp3)
{
    FuzzTagHandler<MP3Handler>(L"fuzz.mp3", data, size);
}
