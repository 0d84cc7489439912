#!/usr/bin/env bash
# Builds the Debian package: a Release tree made for installing in build-package/, then
# build-package/skylark_<version>_amd64.deb with CPack. Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The optimisation and hardening flags Debian builds its own packages with, all of them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      -DSKYLARK_INSTALL_LAYOUT=ON \
      -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build build-package
(cd build-package && cpack -G DEB)
ls build-package/skylark_*_amd64.deb
