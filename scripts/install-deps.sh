#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need.
# Idempotent: prints nothing and touches nothing when all are present.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev
      libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libpng-dev fonts-dejavu-core
      libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth clang libssl-dev libicu-dev
      libvorbis-dev vorbis-tools)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq >/dev/null
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
