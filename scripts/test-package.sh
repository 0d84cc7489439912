#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh wrote as users get it: lintian, the desktop
# entry, the AppStream data and the manual page; then the programs unpacked into a scratch root
# (dpkg -x): skylark-cli's help, a listing and a download from fake-lofter (of build/, which
# scripts/build.sh makes), and the desktop app's window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
deb=$(echo build-package/skylark_*_amd64.deb)
fake_lofter=$source/build/tools/fake-lofter/fake-lofter
[ -f "$deb" ] || { echo "test-package: no package; run scripts/package.sh" >&2; exit 1; }
[ -x "$fake_lofter" ] || { echo "test-package: no fake-lofter; run scripts/build.sh" >&2; exit 1; }

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "test-package: $*" >&2; exit 1; }
# Waits up to 30 s for a command to succeed.
wait_for() {
  for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done
  return 1
}

echo "== lintian $deb"
lintian --fail-on error "$deb"

echo "== desktop entry, AppStream data, manual page"
root=$scratch/root
dpkg -x "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
[ -f "$root/usr/share/skylark/help.html" ] || fail "the help page is not in /usr/share/skylark/"
units=$root/usr/lib/systemd/user
grep -qx 'ExecStart=/usr/bin/skylark-cli update' "$units/skylark-update.service" ||
  fail "the user service does not run skylark-cli update"
grep -qx 'OnCalendar=00/6:00' "$units/skylark-update.timer" ||
  fail "the user timer does not run every 6 hours"
manual=$(MANWIDTH=100 man -l "$root/usr/share/man/man1/skylark-cli.1.gz" 2>&1)
for word in list download settings fetch --work-folder --cookies "exit codes" soft.dat \
            cookies.txt SKYLARK_LOFTER_API SKYLARK_TRACE XDG_CONFIG_HOME; do
  grep -q -- "$word" <<<"$manual" || fail "the manual page does not mention $word"
done

echo "== skylark-cli from the package"
cli=$root/usr/bin/skylark-cli
export HOME=$scratch/home XDG_CONFIG_HOME=$scratch/config
start=$scratch/start
mkdir -p "$HOME" "$start"
# Whole outputs are matched: under pipefail, a grep -q that stops reading early fails the pipe.
[[ $("$cli" --help) == *"--work-folder DIR"* ]] || fail "skylark-cli --help"
"$fake_lofter" --port 0 "$source/tools/fake-lofter/examples/demo.json" >"$scratch/fake-lofter.out" &
pids+=($!)
wait_for grep -q '^http' "$scratch/fake-lofter.out" || fail "fake-lofter did not start"
base=$(head -n1 "$scratch/fake-lofter.out")
export SKYLARK_LOFTER_API=$base
(cd "$start" && "$cli" list "${base}demo/" --page-interval 0) >"$scratch/albums" ||
  fail "skylark-cli list"
[ -s "$scratch/albums" ] || fail "skylark-cli list found no album"
(cd "$start" && "$cli" download "${base}demo/" --to "$scratch/pictures" --albums 1 \
                 --page-interval 0) || fail "skylark-cli download"
[ -n "$(find "$scratch/pictures" -type f \( -name '*.jpg' -o -name '*.png' \))" ] ||
  fail "skylark-cli download saved no picture"
[ -f "$XDG_CONFIG_HOME/skylark/soft.dat" ] || fail "no soft.dat in \$XDG_CONFIG_HOME/skylark/"
[ "$(stat -c %a "$XDG_CONFIG_HOME/skylark")" = 700 ] || fail "the configuration folder is not 0700"

echo "== the desktop app from the package, under Xvfb"
export XDG_CONFIG_HOME=$scratch/app-config
# Waits up to 30 s until the Xvfb of pid $1 has named its display and takes a client there.
xvfb_takes_clients() {
  for _ in $(seq 300); do
    [ -s "$scratch/display" ] && DISPLAY=:$(cat "$scratch/display") xdpyinfo >/dev/null 2>&1 &&
      return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# The X server is the machine's, not the package's: one that starts but takes no client is
# started again, and what it said is shown.
for attempt in 1 2 3; do
  Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$scratch/display" \
    2>"$scratch/xvfb.log" &
  xvfb=$!
  pids+=("$xvfb")
  xvfb_takes_clients "$xvfb" && break
  echo "test-package: Xvfb took no client (try $attempt of 3); it said:" >&2
  cat "$scratch/xvfb.log" >&2
  kill "$xvfb" 2>/dev/null || true
  [ "$attempt" -lt 3 ] || fail "Xvfb did not start"
done
export DISPLAY=:$(cat "$scratch/display") QT_QPA_PLATFORM=xcb
(cd "$start" && exec "$root/usr/bin/skylark") >"$scratch/app.log" 2>&1 &
app=$!
pids+=("$app")
window_shows() { [[ $(xwininfo -root -tree) == *'"云雀LOFTER收藏家"'* ]]; }
app_failed() { cat "$scratch/app.log" >&2; fail "$1"; }
wait_for window_shows || app_failed "the desktop app's window did not show"
kill -0 "$app" || app_failed "the desktop app ended"
[ -f "$XDG_CONFIG_HOME/skylark/soft.dat" ] || fail "the desktop app wrote no soft.dat"

[ -z "$(ls -A "$start")" ] || fail "the programs wrote into the folder they were started from"
echo "test-package: the package installs and runs"
