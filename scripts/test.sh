#!/usr/bin/env bash
# Every test: installs what is missing, builds with AddressSanitizer and UBSan, runs ctest; then
# builds Release and runs each benchmark once.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh

build=${VERTILO_TEST_BUILD:-build-tests}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVERTILO_SANITIZE=ON -DVERTILO_WERROR=ON
cmake --build "$build" -j "$(nproc)"

# Without intercept_tls_get_addr=0 LeakSanitizer's tracer now and then crashed at a program's end
# (see scripts/lsan-tracer.sh): the runtime of GCC 12 takes a dynamic TLS block that happens to
# start 16 bytes into a page for an old glibc's block with a header, reads a range out of the two
# words before it, and scans that. Its log showed it: "DTLS 12 at 0x00000000a17f-0x00080000b281".
# Without the interception no leak report came up in the whole suite: glibc keeps dynamic TLS in
# heap blocks that the thread's own TLS leads to, so what they point to is still found.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software

# The decoders of outside input are fuzzed for a bounded time before the test suite runs.
bash scripts/fuzz.sh

. scripts/lsan-tracer.sh
ctest_runs=1
until ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$(nproc)" \
    ${ctest_again:+--rerun-failed}; do
    # Only tests that failed by the sanitizer's tracer alone are run again.
    [ "$ctest_runs" -lt "$lsan_tracer_runs" ] || exit 1
    registro="$build/Testing/Temporary/LastTest.log"
    while IFS=: read -r _ prueba; do
        ctest_output_of "$registro" "$prueba" >"$build/fallo.log"
        only_the_lsan_tracer_fell "$build/fallo.log" || exit 1
    done <"$build/Testing/Temporary/LastTestsFailed.log"
    echo "Every test that failed passed but for LeakSanitizer's tracer crashing; these once more:"
    ctest_again=1
    ctest_runs=$((ctest_runs + 1))
done

# Once more, each test program run whole in a single process, side by side: a test must not lean
# on having a process of its own. A program's output is shown only when it fails.
mkdir -p "$build/whole"
find "$build/bin" -maxdepth 1 -name 'test_*' -type f -perm -u+x -print0 |
    xargs -0 -n 1 -P "$(nproc)" bash scripts/run-whole.sh "$build"

# Release builds with warnings as errors too: its optimiser reports what a Debug build never
# sees. The benchmarks are built there and each runs briefly, to show that it still works; their
# figures are read on a quiet machine, not here.
release=${VERTILO_RELEASE_BUILD:-build-release}
cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVERTILO_WERROR=ON
cmake --build "$release" -j "$(nproc)"
for bench in "$release"/bin/bench_*; do
    [ -x "$bench" ] || continue
    "$bench" --benchmark_min_time=0.01
done
