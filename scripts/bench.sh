#!/usr/bin/env bash
# Builds the benchmarks, makes their corpus and prints their figures beside
# those of the peer tools (see README.md, "Benchmarks"). ZM_BENCH_SCALE
# scales the corpus and the library's rows: 0.05 gives a quick run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZM_BUILD_DIR:-$root/build}
"$root/scripts/install-deps.sh"
"$root/scripts/install-deps.sh" "$root/bench/debian-packages.txt"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZM_BUILD_BENCH=ON
# As scripts/build.sh builds: CMAKE_BUILD_PARALLEL_LEVEL compilers at once (on a shared machine, say 3).
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target zm_bench zm_start_peer zoltmanager
corpus=${ZM_BENCH_CORPUS:-$build/bench-corpus}
"$root/bench/make_corpus.sh" "$corpus"
rows=$(python3 -c "import sys; print(max(1000, round(100000 * float(sys.argv[1]))))" "${ZM_BENCH_SCALE:-1}")
ZM_BENCH_CORPUS=$corpus ZM_BENCH_ROWS=$rows python3 "$root/bench/run_bench.py" "$build/bin" "$corpus"
