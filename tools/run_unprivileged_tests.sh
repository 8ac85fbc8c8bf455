#!/usr/bin/env bash
# The tests that root cannot make fail (a read-only folder, a 0444 page, a
# copy cut short by permissions, a Move of a read-only page) skip when run
# as root; this runs them as an ordinary user, by --gtest_filter, from a
# test build (make test's build-test). It fails when any of them fails, skips, or is not found.
# Needs root: it creates the user (useradd -m) when it is missing.
# Usage: tools/run_unprivileged_tests.sh BUILD_DIR [USER]
set -euo pipefail
build=$(cd "$1" && pwd)
user=${2:-quill-tester}
fail() { echo "FAIL: $*"; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "run as root: it runs the tests as the user $user"
id -u "$user" >/dev/null 2>&1 || useradd -m "$user"
home=$(getent passwd "$user" | cut -d: -f6)

# program (relative to BUILD_DIR) and the tests of it that skip as root.
runs=(
  "tests/platform/host_files_test HostFilesTest.ReadOnlyDirectoryRefusesWithPermissionDenied"
  "tests/platform/host_files_test HostFilesTest.AReadOnlyPageFileOpensForReadingOnly"
  "tests/platform/host_files_test HostFilesTest.MayReplaceAFileWithAWriteBitInAFolderItsUserMayWrite"
  "tests/qlr/qlr_first_use_test FirstUseTest.AFailedCopyLeavesNoPartialHelpDocument"
  "tests/shell/password_area_test PasswordAreaTest.FirstRunOnAFileThatCannotBeReplacedIsRefusedBeforeAsking"
  "tests/maintenance/move_entries_test MoveEntriesTest.AReadOnlyMainPageIsRefusedBeforeThePark"
)
log=$(mktemp /tmp/quill-unprivileged-XXXXXX)
trap 'rm -f "$log"' EXIT
chmod 644 "$log"
for run in "${runs[@]}"; do
  program=$build/${run%% *}
  filter=${run#* }
  runuser -u "$user" -- test -x "$program" ||
    fail "$user cannot run $program: the build tree and the folders above it must be readable"
  status=0
  (cd "$home" && runuser -u "$user" -- env HOME="$home" "$program" --gtest_filter="$filter" \
     --gtest_brief=0) >"$log" 2>&1 || status=$?
  if ((status != 0)) || grep -q '^\[  SKIPPED \]' "$log" || ! grep -q '^\[  PASSED  \] 1 test' "$log"; then
    cat "$log"
    fail "$filter as $user: it failed, skipped or did not run"
  fi
  echo "as $user: $filter passed"
done
