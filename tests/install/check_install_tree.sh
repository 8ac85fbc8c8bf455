#!/usr/bin/env bash
# Installs a build folder into a temporary prefix as a packager does
# (cmake --install --prefix --strip) and checks what lands there: the file
# list, the modes, stripped programs that still work (the secured edition's
# tag once, an installed qlr run for real), and that the uninstall target
# takes it all back, leaving only shared folders such as bin/.
# Usage: check_install_tree.sh BUILD_DIR EXPECTED_FILE_LIST
set -euo pipefail
build=$1
expected=$2
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

work=$(mktemp -d /tmp/quill-install-tree-XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
(cd "$prefix" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort) >"$work/files"
LC_ALL=C sort "$expected" | diff -u - "$work/files" || fail "the install tree differs from $expected"

for program in qlr quill quillpw; do
  [ "$(stat -c %a "$prefix/bin/$program")" = 755 ] || fail "bin/$program is not mode 755"
  if command -v readelf >/dev/null; then
    ! readelf -S "$prefix/bin/$program" | grep -qF .symtab || fail "bin/$program is not stripped"
  fi
done
[ "$(readlink "$prefix/bin/qlrpw")" = qlr ] || fail "bin/qlrpw is not a link to qlr beside it"
[ -z "$(find "$prefix/share" -type f ! -perm 644)" ] || fail "files under share/ are not mode 644"
sh "$source_dir/tools/count_password_tag.sh" "$prefix/bin/quillpw" "$prefix/bin/quill" >/dev/null ||
  fail "the stripped secured edition does not hold its password tag exactly once"

# 77 from the run of qlr (no tmux) skips this test once the rest has passed.
run_status=0
bash "$here/check_installed_qlr.sh" "$prefix/bin" "$prefix/share/quill/QUILL.HLP" || run_status=$?
[ "$run_status" = 0 ] || [ "$run_status" = 77 ] || exit "$run_status"

cmake --build "$build" --target uninstall >"$work/uninstall.log" ||
  { cat "$work/uninstall.log"; fail "the uninstall target failed"; }
left=$(cd "$prefix" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "bin share share/doc share/man share/man/man1 share/man/man5 " ] ||
  fail "after uninstall, left under the prefix: $left"
echo "install tree as expected; uninstall left only the shared folders"
exit "$run_status"
