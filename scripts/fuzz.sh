#!/usr/bin/env bash
# Fuzzes with libFuzzer (clang, ASan, UBSan) for a bounded time, in two targets: the AMF
# decoders, and the whole path of a request body through the comment service's gateway (packet,
# messages, operation and arguments, the store in memory, the answer).
# Exits non-zero when a fuzzer finds a crash (the input is kept in build-fuzz/); exits 0 with a
# note when clang++, libFuzzer, or Qt Core or SQLite for pkg-config is missing.
#   VERTILO_FUZZ_SECONDS  total run time, shared by the two targets (default 90)
#   VERTILO_FUZZ_JOBS     parallel compilations (default: the number of processors)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${VERTILO_FUZZ_SECONDS:-90}
out=build-fuzz
cxx=${CXX_FUZZ:-clang++}

if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "fuzz: $cxx not found (Debian: clang, libfuzzer-14-dev); not fuzzing."
    exit 0
fi
for module in Qt6Core sqlite3; do
    if ! pkg-config --exists "$module"; then
        echo "fuzz: pkg-config knows no $module (Debian: qt6-base-dev, libsqlite3-dev); not fuzzing."
        exit 0
    fi
done

mkdir -p "$out/corpus" "$out/corpus-peticion"
# libFuzzer ships apart from clang on Debian: make sure it links before building the targets.
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
    >"$out/probe.cpp"
if ! "$cxx" -fsanitize=fuzzer "$out/probe.cpp" -o "$out/probe" >/dev/null 2>&1; then
    echo "fuzz: $cxx cannot link libFuzzer (Debian: libfuzzer-14-dev); not fuzzing."
    exit 0
fi

# Every source is compiled once, in parallel, with the fuzzer's coverage instrumentation; each
# target then links the AMF codec and its own sources.
# shellcheck disable=SC2054
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fPIC -fsanitize=address,undefined
    -fno-sanitize-recover=undefined -Wall -Wextra -Werror -Isrc -Itools/comentarios)
# shellcheck disable=SC2207
flags+=($(pkg-config --cflags Qt6Core sqlite3 | sed "s|-I|-isystem |g"))
mkdir -p "$out/obj"
# object SOURCE...: the object files of those sources.
object() {
    for source in "$@"; do echo "$out/obj/$(echo "$source" | tr / _).o"; done
}
amf=(src/services/amf/*.cpp)
gateway=(tools/comentarios/Pasarela.cpp tools/comentarios/AlmacenComentarios.cpp)
pids=()
for source in "${amf[@]}" "${gateway[@]}" fuzz/amf_fuzz.cpp fuzz/peticion_fuzz.cpp; do
    "$cxx" "${flags[@]}" -fsanitize=fuzzer-no-link -c "$source" \
        -o "$(object "$source")" &
    pids+=($!)
    # A failure shows when its compilation is waited for below.
    while [ "$(jobs -rp | wc -l)" -ge "${VERTILO_FUZZ_JOBS:-$(nproc)}" ]; do wait -n || true; done
done
for pid in "${pids[@]}"; do wait "$pid"; done
# shellcheck disable=SC2046
"$cxx" -fsanitize=fuzzer,address,undefined $(object "${amf[@]}" fuzz/amf_fuzz.cpp) \
    $(pkg-config --libs Qt6Core) -o "$out/amf_fuzz"
# shellcheck disable=SC2046
"$cxx" -fsanitize=fuzzer,address,undefined \
    $(object "${amf[@]}" "${gateway[@]}" fuzz/peticion_fuzz.cpp) \
    $(pkg-config --libs Qt6Core sqlite3) -o "$out/peticion_fuzz"

# The same sanitizer option as the test command, for the same crash of the leak check (test.sh).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The total is shared, the remainder of an odd total going to the first target.
second=$((seconds / 2))
first=$((seconds - second))
[ "$second" -ge 1 ] || second=1

# run NAME SECONDS WHAT CORPUS SEEDS: new inputs go to CORPUS (kept between runs), SEEDS holds
# the committed ones. The fuzzer's progress lines go to a log; its final statistics (or the
# crash) are shown.
run() {
    local name=$1 time=$2 what=$3 corpus=$4 seeds=$5 status=0
    echo "fuzz: running $what for ${time}s (progress in $out/$name.log)"
    "$out/$name" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$out/$name-" -print_final_stats=1 "$corpus" "$seeds" \
        >"$out/$name.log" 2>&1 || status=$?
    grep -E '^(stat::|==[0-9]+==|SUMMARY|Done )' "$out/$name.log" | tail -n 12 || true
    if [ "$status" -ne 0 ]; then
        tail -n 60 "$out/$name.log"
        echo "fuzz: $name failed (status $status); the input is in $out/ ($name-crash-*, -leak-*, -timeout-*)."
        exit "$status"
    fi
}
run amf_fuzz "$first" "the AMF decoders" "$out/corpus" fuzz/corpus
run peticion_fuzz "$second" "the gateway's request path" "$out/corpus-peticion" fuzz/corpus-peticion
echo "fuzz: no crash in ${seconds}s."
