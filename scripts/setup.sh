#!/usr/bin/env bash
# Installs the Debian 12 packages Skylark needs to build, run and test. Quick when nothing is missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-webengine-dev qt6-webengine-dev-tools
  libcurl4-openssl-dev zlib1g-dev libzip-dev epubcheck
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev libssl-dev
  qt6-translations-l10n fonts-noto-cjk xvfb xauth
  curl wget openssl ca-certificates python3
  dpkg-dev help2man lintian desktop-file-utils appstream man-db x11-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
