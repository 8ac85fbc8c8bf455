#!/bin/sh
# Only the host layer may touch the host: escape bytes, terminal modes,
# ioctl and the wall clock stay in src/platform/.
cd "$(dirname "$0")/.." || exit 2
found=$(grep -rnE '\\x1b|\\033|termios|ioctl|system_clock|<unistd.h>|<poll.h>' src \
  --include='*.cpp' --include='*.h' | grep -v '^src/platform/' | grep -v '^src/qlr/')
if [ -n "$found" ]; then
  echo "host access outside src/platform/:"
  echo "$found"
  exit 1
fi
echo "layers clean"
