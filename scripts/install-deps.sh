#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; quiet when nothing is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git
    clang libclang-rt-14-dev llvm
    libgtest-dev libgmock-dev libbenchmark-dev
    libsqlite3-dev libfreetype-dev libpng-dev nlohmann-json3-dev
    libsdl2-dev libsdl2-mixer-dev
    libmp3lame-dev libmpg123-dev
    fonts-dejavu-core fonts-dejavu-extra fonts-wqy-microhei
    xvfb xauth
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
