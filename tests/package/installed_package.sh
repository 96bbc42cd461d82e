#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, installed into scratch roots:
#   installed_package.sh runs DEB VERSION     (on an X screen: on_desktop.sh)
#     unpacked as dpkg does (dpkg -x): the programs are in /usr/games, the
#     command-line solver counts every tiling, the window opens, the manual
#     pages read, the menu entry names a program and an icon that are there,
#     and the programs write nothing into the home folder;
#   installed_package.sh removal DEB VERSION
#     installed and purged with dpkg on a throw-away root and database: every
#     file it put down is gone again, and what was there before is untouched.
set -u
mode=$1 deb=$2 version=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs dpkg on the throw-away root (as root, or as if under fakeroot).
throwaway_dpkg() {
  if [ "$(id -u)" -eq 0 ]; then
    dpkg --root="$root" "$@"
  else
    fakeroot dpkg --root="$root" --force-not-root "$@"
  fi
}

case $mode in
runs)
  dpkg -x "$deb" "$root" || fail "dpkg -x failed"
  for f in usr/games/kavelo usr/games/kavelo-cli usr/share/doc/kavelo/copyright \
    usr/share/doc/kavelo/changelog.gz usr/share/man/man6/kavelo.6.gz \
    usr/share/man/man1/kavelo-cli.1.gz usr/share/applications/kavelo.desktop \
    usr/share/metainfo/kavelo.metainfo.xml; do
    [ -f "$root/$f" ] || fail "not in the package: /$f"
  done

  home=$scratch/home
  mkdir -p "$home"
  export HOME=$home
  unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME

  out=$("$root/usr/games/kavelo-cli" --count) || fail "kavelo-cli --count failed"
  [ "$out" = "9356 : complete!" ] || fail "kavelo-cli --count printed '$out'"

  for page in man6/kavelo.6.gz man1/kavelo-cli.1.gz; do
    lexgrog "$root/usr/share/man/$page" >/dev/null || fail "man cannot read $page"
  done

  # The menu entry starts a program of the package and shows its icon.
  exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/kavelo.desktop")
  [ -x "$root/usr/games/${exec_line%% *}" ] || fail "the menu entry starts '$exec_line'"
  icon=$(sed -n 's/^Icon=//p' "$root/usr/share/applications/kavelo.desktop")
  ls "$root"/usr/share/icons/hicolor/*/apps/"$icon".* >/dev/null 2>&1 ||
    fail "no icon '$icon' in the package"

  # The window opens with its caption, and ends on SIGTERM.
  "$root/usr/games/kavelo" 2>"$scratch/stderr" &
  pid=$!
  title="Kavelo version $version"
  for _ in $(seq 100); do
    xwininfo -root -tree 2>/dev/null | grep -qF "\"$title\"" && break
    kill -0 $pid 2>/dev/null || fail "kavelo ended: $(cat "$scratch/stderr")"
    sleep 0.2
  done
  xwininfo -root -tree | grep -qF "\"$title\"" || fail "no window '$title' within 20 s"
  kill -TERM $pid
  for _ in $(seq 50); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  kill -0 $pid 2>/dev/null && fail "kavelo still runs 5 s after SIGTERM"

  # (The sound server's client library keeps a link to its runtime folder
  # there, whoever uses it.)
  left=$(find "$home" -mindepth 1 -not -path "$home/.config" -not -path "$home/.config/pulse*")
  [ -z "$left" ] || fail "the programs wrote into the home folder: $left"
  ;;
removal)
  # A root with the folders a system already has, each holding a file of
  # another package, all of which must stay.
  mkdir -p "$root"/var/lib/dpkg/{info,updates,triggers}
  touch "$root"/var/lib/dpkg/{status,available}
  for d in usr/games usr/share/{applications,metainfo,doc,man/man1,man/man6} \
    usr/share/icons/hicolor/{scalable,128x128}/apps; do
    mkdir -p "$root/$d"
    touch "$root/$d/other"
  done
  before=$(cd "$root" && find . -not -path './var/lib/dpkg*' | sort)

  throwaway_dpkg --force-depends -i "$deb" >/dev/null 2>&1 ||
    fail "dpkg -i failed: $(throwaway_dpkg --force-depends -i "$deb" 2>&1)"
  listed=$(throwaway_dpkg -L kavelo) || fail "dpkg does not list the package's files"
  while IFS= read -r f; do
    [ -e "$root$f" ] || fail "dpkg lists $f but it is not there"
  done <<<"$listed"
  [ -x "$root/usr/games/kavelo-cli" ] || fail "kavelo-cli is not installed"

  throwaway_dpkg --purge kavelo >/dev/null 2>&1 || fail "dpkg --purge failed"
  after=$(cd "$root" && find . -not -path './var/lib/dpkg*' | sort)
  [ "$before" = "$after" ] ||
    fail "removing the package changed the root: $(diff <(echo "$before") <(echo "$after"))"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
echo "ok: $mode"
