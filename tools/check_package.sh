#!/usr/bin/env bash
# Makes the Debian package of a build folder (cpack -G DEB) and checks that
# it installs and removes cleanly: dpkg -i puts every file of the package in
# place, the installed qlr runs for real (menus from /usr/bin, the help
# document from /usr/share/quill, the secured edition's first run as root),
# man finds the pages, dpkg --verify then reports the rewritten quillpw and
# nothing else, as quill(1) says, and dpkg -r takes every file away again.
# Needs root, and leaves alone a quill package that was installed before.
# Usage: tools/check_package.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
fail() { echo "FAIL: $*"; exit 1; }

[ "$(id -u)" -eq 0 ] || { echo "SKIP: installing a package needs root"; exit 77; }
if dpkg-query -W -f='${Status}' quill 2>/dev/null | grep -q 'ok installed'; then
  fail "a quill package is installed on this machine already; remove it (dpkg -r quill) first"
fi

rm -f "$build"/quill_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; fail "cpack -G DEB failed"; }
deb=$(ls "$build"/quill_*.deb)
echo "== $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
mapfile -t files < <(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$')

installed=0
trap '((installed)) && dpkg -r quill >/dev/null 2>&1 || true' EXIT
dpkg -i "$deb" >"$build/dpkg-install.log" 2>&1 || { cat "$build/dpkg-install.log"; fail "dpkg -i failed"; }
installed=1
for file in "${files[@]}"; do [ -e "$file" ] || fail "dpkg -i did not install $file"; done
[ "$(readlink /usr/bin/qlrpw)" = qlr ] || fail "/usr/bin/qlrpw is not a link to qlr"
echo "dpkg -i: ${#files[@]} files in place"
if command -v man >/dev/null; then
  for page in "1 quill" "1 quillpw" "1 qlr" "1 qlrpw" "5 quill"; do
    # shellcheck disable=SC2086
    man -w $page >/dev/null || fail "man does not find $page"
  done
fi
bash tests/install/check_installed_qlr.sh /usr/bin /usr/share/quill/QUILL.HLP
# The first run keeps the owner password inside the executable: the package
# manager sees that file changed (its checksum), and no other.
verified=$(dpkg --verify quill || true)
echo "dpkg --verify quill: $verified"
[ "$(echo "$verified" | awk '{print $NF}')" = /usr/bin/quillpw ] ||
  fail "dpkg --verify should report /usr/bin/quillpw alone"
case "$verified" in ??5*) ;; *) fail "dpkg --verify does not name the checksum of quillpw" ;; esac

dpkg -r quill >"$build/dpkg-remove.log" 2>&1 || { cat "$build/dpkg-remove.log"; fail "dpkg -r failed"; }
installed=0
for file in "${files[@]}"; do [ ! -e "$file" ] || fail "dpkg -r left $file"; done
for folder in /usr/share/quill /usr/share/doc/quill; do
  [ ! -e "$folder" ] || fail "dpkg -r left $folder"
done
! dpkg-query -W -f='${Status}' quill 2>/dev/null | grep -q 'ok installed' || fail "dpkg still lists quill"
echo "dpkg -r: every file removed; the package installs and removes cleanly"
