#!/usr/bin/env bash
# Runs an installed qlr the way a user does, in tmux on a private socket, on
# a fresh drive and with nothing of the build in the environment: it must
# find the menu programs beside itself and the help document in
# ../share/quill, copy that onto the drive, show it under Help, and end
# after Quit; the installed secured edition must take its first run (which
# rewrites its own file) and then ask for that password, also when started
# through the link qlrpw as a login shell is.
# Usage: check_installed_qlr.sh BINDIR INSTALLED_HELP_DOCUMENT
set -euo pipefail
bindir=$1
help=$2
command -v tmux >/dev/null || { echo "SKIP: tmux is not installed"; exit 77; }

work=$(mktemp -d /tmp/quill-installed-qlr-XXXXXX)
drive="$work/drive"
mkdir "$drive"
# Each server gets a socket of its own: a kill-server returns before the
# server has gone, and a new-session on the same socket meanwhile reaches
# the dying server, which then ends it ("server exited unexpectedly").
servers=0
socket="quill-installed-$$-$servers"
tm() { tmux -L "$socket" "$@"; }
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/quill-installed-$$-"*
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  tm capture-pane -p -t 0 2>/dev/null || true
  exit 1
}

# Starts qlr with the arguments given; its status lands in $work/status.
start() { startAs qlr "$@"; }
# Starts a program of bindir with the arguments given.
startAs() {
  rm -f "$work/status"
  servers=$((servers + 1))
  socket="quill-installed-$$-$servers"
  local program=$1
  shift
  local run="env -i HOME='$drive' QUILL_DRIVE_C='$drive' PATH=/usr/bin:/bin LC_ALL=C.UTF-8"
  run+=" TERM=xterm-256color '$bindir/$program' $*"
  tm -u -f /dev/null new-session -d -x 80 -y 25 \
    "cd '$drive' && $run; echo \$? > '$work/status.new' && mv '$work/status.new' '$work/status'; sleep 600"
}
finish() { tm kill-server 2>/dev/null || true; }

# Polls the screen for a text, at most 20 seconds (sanitizer builds under load).
waitFor() {
  for _ in $(seq 1000); do
    tm capture-pane -p -t 0 2>/dev/null | grep -qF -- "$1" && return 0
    sleep 0.02
  done
  fail "never showed: $1"
}
waitForStatus() {
  for _ in $(seq 1000); do
    [ -f "$work/status" ] && { cat "$work/status"; return 0; }
    sleep 0.02
  done
  fail "qlr did not end"
}
send() { tm send-keys -t 0 "$@"; }

# The basic edition: first use, Help, Quit.
start
waitFor "Quit Menu"
cmp -s "$help" "$drive/QUILL/QUILL.HLP" || fail "first use did not copy $help onto the drive"
send h
waitFor "THE PROGRAM MENU"
send Escape
waitFor "Quit Menu"
send q
status=$(waitForStatus)
[ "$status" = 0 ] || fail "qlr ended with status $status after Quit"
[ "$(cat "$drive/QUILL/QUILL.BAT")" = $'ECHO OFF\r\nCD\\\r' ] || fail "Quit did not write the exit batch"
finish

# The secured edition: the first run sets the owner password in the
# installed executable, the next run (through the link qlrpw) asks for it
# at Quit.
start --secured
waitFor "Please enter your password:"
send owner Enter
waitFor "Please enter it again to confirm:"
send owner Enter
waitFor "Initialization will terminate at next key press!"
send x
status=$(waitForStatus)
[ "$status" = 2 ] || fail "the secured first run ended with status $status, not 2"
finish
startAs qlrpw
waitFor "Quit Menu"
send q
waitFor "Enter Password Please"
send owner Enter
status=$(waitForStatus)
[ "$status" = 0 ] || fail "qlrpw ended with status $status after Quit"
finish
echo "installed qlr works: menus beside it, help document from ../share/quill, secured first run, qlrpw"
