#!/usr/bin/env bash
# Installs what is missing, builds and plays. Without a display the game runs headless.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The developer tools (cheats and a save editor) stay out of the played build.
scripts/build.sh -DORVANTHE_DEVTOOLS=OFF
BUILD_DIR=${BUILD_DIR:-build}
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* ]]; then
  echo "no display found: running headless" >&2
  set -- --headless --frames 900 "$@"
fi
exec "$BUILD_DIR/orvanthe" "$@"
