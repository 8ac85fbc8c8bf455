#!/usr/bin/env bash
# The version is written once, in project() of the top CMakeLists.txt, and
# every place that shows it agrees: the programs' -V, the manual pages'
# .TH lines (plain and gzipped), the changelog's top entry and the Debian
# package's Version field (when cpack and dpkg-deb are there).
# Usage: check_version.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1
source_dir=$2
version=$3
fail() { echo "FAIL: $*"; exit 1; }

for program in quill quillpw qlr; do
  shown=$("$build/$program" -V)
  [ "$shown" = "$program $version" ] || fail "$program -V says '$shown', project() says $version"
done

for page in quill.1 qlr.1 quill.5; do
  th=$(grep '^\.TH' "$build/man/$page")
  case "$th" in *"\"quill $version\""*) ;; *) fail "$page: $th does not name quill $version" ;; esac
  zcat "$build/man/$page.gz" | cmp -s - "$build/man/$page" || fail "$page.gz is not $page"
done

top=$(zcat "$build/changelog.gz" | head -n 1)
[ "$top" = "quill ($version) unstable; urgency=medium" ] || fail "the changelog begins '$top'"

# Nowhere else in the sources is the version written by hand.
written=$(cd "$source_dir" &&
  grep -rlwF "$version" README.md docs src tests tools cmake bench fuzz 2>/dev/null || true)
[ -z "$written" ] || fail "the version $version is written by hand in: $written"

if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null; then
  work=$(mktemp -d /tmp/quill-version-XXXXXX)
  trap 'rm -rf "$work"' EXIT
  (cd "$build" && cpack -G DEB -B "$work" >"$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
  deb=$(ls "$work"/quill_*.deb)
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
  [ "$(basename "$deb")" = "quill_${version}_$(dpkg-deb -f "$deb" Architecture).deb" ] ||
    fail "the package is named $(basename "$deb")"
  echo "package: $(basename "$deb")"
else
  echo "note: cpack or dpkg-deb is missing; the package was not made"
fi
echo "every place names version $version"
