#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts down, installed into a scratch prefix and looked
# at with the checkers Debian has for them, where they are installed: the
# manual pages with man-db's lexgrog and man --warnings, the AppStream metainfo
# with appstreamcli, the menu entry with desktop-file-validate.
# Usage: installed_files.sh BUILD_DIR WITH_GUI (ON or OFF) VERSION
set -u
build=$1 gui=$2 version=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"

pages=(share/man/man1/kavelo-cli.1.gz)
wanted=(bin/kavelo-cli share/doc/kavelo/COPYING share/doc/kavelo/changelog.gz
  share/bash-completion/completions/kavelo-cli)
if [ "$gui" = ON ]; then
  pages+=(share/man/man6/kavelo.6.gz)
  wanted+=(bin/kavelo share/applications/kavelo.desktop share/metainfo/kavelo.metainfo.xml
    share/icons/hicolor/scalable/apps/kavelo.svg share/icons/hicolor/128x128/apps/kavelo.png)
fi
wanted+=("${pages[@]}")
for f in "${wanted[@]}"; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done

# bash-completion loads the file named after the command when it is first completed.
bash -c 'source "$1" && complete -p kavelo-cli' _ "$prefix/share/bash-completion/completions/kavelo-cli" \
  >/dev/null || fail "the installed completion does not set up kavelo-cli"
if command -v lexgrog >/dev/null && command -v man >/dev/null; then
  for page in "${pages[@]}"; do
    man=$prefix/$page
    lexgrog "$man" || fail "lexgrog cannot read the NAME section of $page"
    # The way Debian's package checker looks for mistakes in a manual page.
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
      man --warnings -E UTF-8 -l -Tutf8 -Z "$man" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warns about $page: $warnings"
  done
else
  echo "man-db is not installed: the manual page is not checked"
fi

if [ "$gui" = ON ]; then
  if command -v appstreamcli >/dev/null; then
    # The component is named after kavelo.desktop; a reverse-DNS name would
    # need a domain the project owns, so that one warning is only noted.
    appstreamcli validate-tree --no-net --explain \
      --override=cid-desktopapp-is-not-rdns=info "$prefix" ||
      fail "appstreamcli finds fault with the installed metainfo"
    appstreamcli validate --pedantic --no-net --explain \
      --override=cid-desktopapp-is-not-rdns=info "$prefix/share/metainfo/kavelo.metainfo.xml" ||
      fail "appstreamcli --pedantic finds fault with the metainfo"
    release=$(appstreamcli metainfo-to-news --format yaml \
      "$prefix/share/metainfo/kavelo.metainfo.xml" - 2>/dev/null | sed -n 's/^Version: //p')
    [ "$release" = "$version" ] || fail "the metainfo's release is '$release', not $version"
  else
    echo "appstream is not installed: the metainfo is not checked"
  fi
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/kavelo.desktop" ||
      fail "desktop-file-validate finds fault with the menu entry"
  else
    echo "desktop-file-utils is not installed: the menu entry is not checked"
  fi
fi
echo "ok: installed and checked"
