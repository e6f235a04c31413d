#!/usr/bin/env bash
# Installs the Debian packages Korvane needs. Run as root (or with sudo
# available). A second run with everything present returns at once.
#
#   bash scripts/setup.sh              everything: building, testing, fuzzing,
#                                      benchmarking, packing and the soak
#   bash scripts/setup.sh --runtime    only building and opening the window
set -euo pipefail

# Building the window (scripts/run.sh). Configuring the project also reads
# what korvane-sim and the lab's charts are built from (CLI11 and JSON are
# headers only), so those come too.
RUNTIME=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev qt6-translations-l10n
  libopencv-core-dev libopencv-imgproc-dev libopencv-imgcodecs-dev
  libjpeg62-turbo-dev libpng-dev
  fonts-wqy-microhei fonts-dejavu-core
  libcli11-dev nlohmann-json3-dev
)
DEVELOPMENT=(
  # Tests without a display, screenshots and benchmarks.
  xvfb xauth imagemagick
  libgtest-dev libgmock-dev libbenchmark-dev
  # Fuzzing (scripts/fuzz.sh): clang with its sanitizer runtimes and libFuzzer.
  clang-14 libclang-rt-14-dev libfuzzer-14-dev
  # Driving the real window in the soak (scripts/soak.sh).
  xdotool
  # Checking the installed menu entry and AppStream metadata; packing the
  # .deb (dpkg-shlibdeps).
  desktop-file-utils appstream dpkg-dev file
)

case "${1:-}" in
  "") PACKAGES=("${RUNTIME[@]}" "${DEVELOPMENT[@]}") ;;
  --runtime) PACKAGES=("${RUNTIME[@]}") ;;
  *)
    echo "usage: bash scripts/setup.sh [--runtime]" >&2
    exit 2
    ;;
esac

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
