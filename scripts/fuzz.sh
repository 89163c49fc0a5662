#!/usr/bin/env bash
# Long fuzzing runs: builds the libFuzzer targets of tests/fuzz into build-fuzz/
# (clang 14, AddressSanitizer and UndefinedBehaviorSanitizer) and runs each
# target for the given time, a few at once.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS is per target (default 1800); the targets are the names of the
# tests/fuzz/*Fuzzer.cpp files (default all of them). ZM_FUZZ_JOBS targets run
# at once (default 3, one core each). Each target's corpus grows in
# build-fuzz/fuzz-corpus/<target>, seeded from the media fixtures and
# tests/fuzz/seeds; inputs that fail land in build-fuzz/fuzz-artifacts/<target>,
# to be made into regression inputs under tests/fuzz/regressions/<target>.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZM_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-1800}
shift || true
jobs=${ZM_FUZZ_JOBS:-3}

if [[ $# -gt 0 ]]; then
    targets=("$@")
else
    targets=()
    for source in "$root"/tests/fuzz/*Fuzzer.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi

command -v clang++-14 >/dev/null || { echo "fuzz.sh: needs clang 14 (apt-get install clang-14)" >&2; exit 1; }
CC=clang-14 CXX=clang++-14 cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZM_BUILD_FUZZERS=ON
cmake --build "$build" -j"$jobs" --target "${targets[@]}"
"$root/tests/fixtures/make_fixtures.sh" "$build/fixtures"

# The libFuzzer name of a target (JsonFuzzer -> json) is its registered name: the
# first argument of ZM_FUZZ_TARGET in its source.
fuzz_name() {
    sed -n 's/^ZM_FUZZ_TARGET(\([a-z0-9_]*\)).*/\1/p' "$root/tests/fuzz/$1.cpp"
}

# Fills a target's corpus with its seeds: fixtures of the extensions seeds.txt
# gives it, its seeds/ and its regressions/.
seed() {
    local target=$1 name corpus extension
    name=$(fuzz_name "$target")
    corpus=$build/fuzz-corpus/$name
    mkdir -p "$corpus" "$build/fuzz-artifacts/$name"
    for extension in $(awk -v t="$name" '$1 == t { $1 = ""; print }' "$root/tests/fuzz/seeds.txt"); do
        find "$build/fixtures" -maxdepth 1 -name "*.$extension" -exec cp -t "$corpus" {} +
    done
    for folder in seeds regressions; do
        [[ ! -d $root/tests/fuzz/$folder/$name ]] || cp -rT "$root/tests/fuzz/$folder/$name" "$corpus"
    done
}

run() {
    local target=$1 name
    name=$(fuzz_name "$target")
    # Every run's output goes to its log; the last line of the summary is its execution count.
    "$build/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-artifacts/$name/" "$build/fuzz-corpus/$name" \
        > "$build/fuzz-$name.log" 2>&1 && result=clean || result="FAILED (see $build/fuzz-$name.log)"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$name.log" | tail -1)
    echo "$name: ${runs:-?} executions, $result"
    [[ $result == clean ]]
}

for target in "${targets[@]}"; do
    seed "$target"
done
# Saves sync their files to disk; on a memory file system that costs nothing.
if [[ -z ${TMPDIR:-} && -w /dev/shm ]]; then
    export TMPDIR=/dev/shm
fi
export -f run fuzz_name
export root build seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run "$1"' _ {}
