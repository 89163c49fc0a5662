/*
 * Runs the OGG handler and its getters on each input.
 */
#include "metadata/OGGHandler.h"

#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzTarget.h"

ZM_FUZZ_TARGET(ogg)
{
    FuzzTagHandler<OGGHandler>(L"fuzz.ogg", data, size);
}
