#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; builds the Debian package and tests it;
# then builds the core tests again with ThreadSanitizer (build-tsan/) and runs them there.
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
exit "$status"
