#!/usr/bin/env bash
# Builds the optimised programs and packs them, with their assets, menu entry,
# icons, man pages, copyright, changelog and AppStream metadata, into a Debian
# package: out/release/korvane_VERSION-REVISION_ARCH.deb.
# Install it with: apt-get install ./out/release/korvane_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target korvane korvane-sim korvane_icons korvane_man_pages \
  korvane_changelog
(cd out/release && cpack -G DEB >/dev/null)
echo "package.sh: built $(ls out/release/korvane_*.deb)" >&2
