#!/usr/bin/env bash
# Installs the Debian 12 packages the build and the tests need, when any is missing.
# As root it installs them; otherwise it says what to install and stops.
set -euo pipefail

PAQUETES=(
    build-essential cmake ninja-build pkg-config git
    libsqlite3-dev sqlite3 libsodium-dev libpq-dev postgresql-15
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libfuzzer-14-dev
    qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools qt6-svg-dev
    qt6-positioning-dev libqt6positioning6-plugins qt6-sensors-dev qt6-multimedia-dev
    qt6-httpserver-dev qt6-websockets-dev qt6-qpa-plugins
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtquick-shapes
    qml6-module-qtpositioning qml6-module-qtsensors qml6-module-qtmultimedia
    qml6-module-qttest qml6-module-qtqml-workerscript
    fonts-dejavu-core fonts-open-sans tshark
    xvfb xdotool imagemagick
)

faltan=()
for p in "${PAQUETES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        faltan+=("$p")
    fi
done

if [ ${#faltan[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing; install them, then run this command again:" >&2
    echo "  sudo apt-get install ${faltan[*]}" >&2
    exit 1
fi

echo "Installing ${#faltan[@]} Debian packages: ${faltan[*]}"
export DEBIAN_FRONTEND=noninteractive
# tshark asks whether non-root users may capture; the tests only read capture files.
echo "wireshark-common wireshark-common/install-setuid boolean false" | debconf-set-selections
apt-get update -q
apt-get install -y -q --no-install-recommends "${faltan[@]}"
