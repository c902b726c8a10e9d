#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the build machine's, then the
# sanitizer job (every test again under AddressSanitizer and UBSan, each fuzz target over
# its seeds), then the ARM64 build's under qemu.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
(cd build && ctest --output-on-failure --parallel "$(nproc)" --timeout 600) | tee "$log"
# A test that skips because something is missing is an install step that is missing.
if grep -q '(Skipped)' "$log"; then
    echo "some tests were skipped; add what they need to scripts/install-deps.sh" >&2
    exit 1
fi
bash scripts/sanitize.sh
bash scripts/test-arm64.sh
