#!/usr/bin/env bash
# Runs the app with the demo guide: installs what is missing, builds, starts it. Any arguments
# are passed on to the app (for example --tour DIR). On a machine without a display the app
# renders its tour offscreen and says where the pictures are.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup-debian.sh

# Only what the demo runs: the app with the demo guide and the comment service. The tests and
# the benchmarks are left out, so the first run shows the app after a few minutes, not after the
# whole project. Its own folder, so a build of one's own in build/ keeps its options.
# CMAKE_BUILD_PARALLEL_LEVEL limits the compiler processes (all cores otherwise).
build=${VERTILO_DEMO_BUILD:-build-demo}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVERTILO_TESTS=OFF \
    -DVERTILO_BENCH=OFF -DVERTILO_TOOLS=ON
cmake --build "$build" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" \
    --target vertilo_norvaria vertilo-comentarios

# The desktop has no GPS or compass: replay the demo walk and the scripted compass readings,
# unless the environment already chooses other sources.
export VERTILO_FUENTE_POSICION=${VERTILO_FUENTE_POSICION:-nmea}
export VERTILO_FUENTE_SENSORES=${VERTILO_FUENTE_SENSORES:-guion}
export VERTILO_GUION=${VERTILO_GUION:-$(cd "$build" && pwd)/bin/guia/sensores-demo.txt}

# Shared comments work out of the box: the reference comment service runs beside the app on
# 127.0.0.1:8765 (the app's default service address) and stops with it.
"$build/bin/vertilo-comentarios" --base-de-datos "$build/comentarios-demo.db" &
comentarios=$!
trap 'kill "$comentarios" 2>/dev/null || true' EXIT
"$build/bin/vertilo_norvaria" "$@"
