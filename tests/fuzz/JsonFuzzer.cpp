/*
 * Parses the bytes as JSON text and frees the result.
 */
#include "core/JsonValue.h"

#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzTarget.h"

#include <memory>

ZM_FUZZ_TARGET(json)
{
    std::unique_ptr<JsonValue>(JsonValue::Parse(FuzzText(data, size)));
}
