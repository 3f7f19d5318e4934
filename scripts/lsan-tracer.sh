# shellcheck shell=bash
# Sourced by the test scripts.
# LeakSanitizer's stop-the-world tracer can die of a segfault while it checks a program that
# has finished for leaks ("Tracer caught signal 11", then "LeakSanitizer has encountered a fatal
# error"), before it has reported anything: a fault of the sanitizer's runtime. The cause seen so
# far is kept away by an option (test.sh); should the runtime crash so for another, a run whose
# tests all passed and whose only fault is that one is run again, up to `lsan_tracer_runs` runs in
# all, and says so. A leak report, a sanitizer error, a failed test, a timeout or the crash in
# every run still fails.
# shellcheck disable=SC2034 # read by the scripts that source this one
lsan_tracer_runs=5

# True when the output in file $1 shows every test passed and nothing wrong but the tracer's crash.
only_the_lsan_tracer_fell() {
    grep -q 'Tracer caught signal' "$1" &&
        grep -q 'LeakSanitizer has encountered a fatal error' "$1" &&
        grep -q '^\[  PASSED  \]' "$1" &&
        ! grep -q -E 'ERROR: (LeakSanitizer|AddressSanitizer)|runtime error:|^\[  FAILED  \]' "$1"
}

# The output ctest kept of test $2 in its log $1.
ctest_output_of() {
    awk -v nombre="$2" '
        index($0, "Testing: " nombre) && substr($0, index($0, "Testing: ") + 9) == nombre { dentro = 1 }
        dentro { print }
        dentro && /time elapsed:/ { exit }' "$1"
}
