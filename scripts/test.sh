#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; builds the Debian package and tests it;
# then builds the core tests again with ThreadSanitizer (build-tsan/) and runs them there, and
# with AddressSanitizer and UBSan (build-fuzz/, clang), where the fuzz targets replay their
# corpora and fuzz for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
ctest --test-dir build --output-on-failure -j2

# The Debian package as users install it: built in Release into build-package/, checked with
# lintian, and its programs run from a scratch root against build/'s fake-lofter.
scripts/package.sh
scripts/test-package.sh

# The core tests: the folders of the core's subsystems and of the fake service they use; the
# window and browser tests (app/, login/) need the desktop and stay out. A TSan build is slow,
# so only these test targets (and what they use) are built.
core=(model net settings download ebook sites subscriptions fake-lofter)
# QProcess starts the CLI with a vfork-like clone that shares the test's memory until it execs;
# a thread the test's own server starts meanwhile looks to TSan like one the child started, and
# TSan would end the test. The child does nothing but exec.
export TSAN_OPTIONS="die_after_fork=0 suppressions=$PWD/scripts/tsan.supp"
[ -f build-tsan/build.ninja ] || cmake -S . -B build-tsan -G Ninja -DSKYLARK_TSAN=ON
targets=()
for name in "${core[@]}"; do targets+=("tests/$name/all"); done
cmake --build build-tsan --target "${targets[@]}"
status=0
for name in "${core[@]}"; do
  ctest --test-dir "build-tsan/tests/$name" --output-on-failure -j2 || status=1
done

# The same tests under AddressSanitizer (with its leak check) and UBSan, every finding fatal, in
# the tree that holds the fuzz targets; then the targets replay their corpora and fuzz a while.
[ -f build-fuzz/build.ninja ] ||
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSKYLARK_FUZZ=ON
cmake --build build-fuzz --target "${targets[@]}" tests/fuzz/all
for name in "${core[@]}" fuzz; do
  ctest --test-dir "build-fuzz/tests/$name" --output-on-failure -j2 || status=1
done
scripts/fuzz.sh 20 || status=1
exit "$status"
