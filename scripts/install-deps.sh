#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; quiet when nothing is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git python3
    clang libclang-rt-14-dev llvm
    libgtest-dev libgmock-dev libbenchmark-dev
    libsqlite3-dev libfreetype-dev libpng-dev nlohmann-json3-dev
    libsdl2-dev libsdl2-mixer-dev libasound2-dev
    libmp3lame-dev libmpg123-dev
    fonts-dejavu-core fonts-dejavu-extra fonts-wqy-microhei
    xvfb xauth
    libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libpixman-1-dev
    openjdk-17-jdk-headless
    g++-aarch64-linux-gnu qemu-user
)
# The libraries of the ARM64 build (scripts/test-arm64.sh), from Debian's arm64 architecture.
arm64_packages=(
    libsqlite3-dev:arm64 libfreetype-dev:arm64 libpng-dev:arm64
    libgtest-dev:arm64 libgmock-dev:arm64
)

missing=()
for package in "${packages[@]}" "${arm64_packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $sudo dpkg --add-architecture arm64
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
