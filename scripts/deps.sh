#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

# Installs the Debian packages that building, running and testing the clock need, when any
# is missing. Sourced by run.sh and test.sh; uses sudo when not run as root.
set -euo pipefail

velmo_packages_build=(
    dpkg-dev
    cmake g++ make pkg-config
    qt6-base-dev libgl-dev libxcb1-dev libpng-dev
    fonts-ipafont-gothic qt6-translations-l10n
)
velmo_packages_test=(
    libgtest-dev googletest libbenchmark-dev
    clang libclang-rt-dev
    xvfb openbox fluxbox mutter xfwm4 xdotool x11-utils x11-apps x11-xserver-utils wmctrl imagemagick
    libx11-dev
    faketime libfaketime
    desktop-file-utils dpkg-dev file
    lintian appstream reuse man-db
    debhelper devscripts autopkgtest
    python3 python3-xdg
    dbus-daemon at-spi2-core python3-pyatspi qt6-gtk-platformtheme
    orca speech-dispatcher
    clang-format
)

velmo_install_missing() {
    local missing=() p
    for p in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
}
