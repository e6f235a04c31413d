#!/usr/bin/env bash
# Regenerates the nine image assets in assets/ with tools/assetgen (Qt 6 Gui,
# WenQuanYi Micro Hei). The output is committed; the simulator's own build
# never runs this.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${root}/build-assetgen"
cmake -S "${root}/tools/assetgen" -B "${build}" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "${build}"
mkdir -p "${root}/assets"
QT_QPA_PLATFORM=offscreen "${build}/korvane-assetgen" "${root}/assets"
echo "make-assets: wrote $(ls "${root}/assets" | wc -l) files to ${root}/assets"
