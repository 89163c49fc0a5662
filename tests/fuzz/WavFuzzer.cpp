/*
 * Runs the WAV handler and its getters on each input.
 */
#include "metadata/WAVHandler.h"

#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzTarget.h"

ZM_FUZZ_TARGET(wav)
{
    FuzzTagHandler<WAVHandler>(L"fuzz.wav", data, size);
}
