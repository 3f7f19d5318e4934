#!/usr/bin/env bash
# Runs test program $2 whole, in a single process, its output kept in $1/whole/; shows the output
# only when the program fails.
set -uo pipefail
build=$1
programa=$2
# shellcheck source=scripts/lsan-tracer.sh
. "$(dirname "$0")/lsan-tracer.sh"

nombre=$(basename "$programa")
log="$build/whole/$nombre.log"
# A program whose folder writes leak suppressions of its own (the rendered screens) runs with them
# and with the full stacks they match, as ctest runs it.
propias="$build/tests/${nombre#test_}/lsan.supp"
if [ -f "$propias" ]; then
    export LSAN_OPTIONS="suppressions=$propias:fast_unwind_on_malloc=0"
fi
for intento in $(seq "$lsan_tracer_runs"); do
    timeout 1200 "$programa" >"$log" 2>&1 && exit 0
    if [ "$intento" -lt "$lsan_tracer_runs" ] && only_the_lsan_tracer_fell "$log"; then
        echo "$programa, run whole: every test passed but LeakSanitizer's tracer crashed; once more:"
        continue
    fi
    break
done
echo "$programa, run whole, failed:"
tail -n 80 "$log"
exit 1
