#!/bin/sh
# The layers of the source, checked by make test.
#  - Each folder of src/ may include its own headers and those of the
#    folders before it in src/CMakeLists.txt, never those of a folder after
#    it; every folder must be named there.
#  - qlr, the start command, is a program of its own: it includes only its
#    own headers and the platform's, its terminal, process and signal calls
#    stay in the files of its host library (qlr_host in src/qlr/CMakeLists.txt)
#    and main.cpp, and the rest of qlr includes none of those files' headers:
#    it reaches them through its interfaces.
#  - Inside the host layer the same holds for its folders, in the order
#    src/platform/CMakeLists.txt names them: a folder includes its own
#    headers, those of the folders before it and the interface headers at
#    the top of src/platform/; those top headers include only each other.
#    Each of its folders builds one library, named platform_<folder>.
#  - Only the host layer touches the host: escape bytes, terminal modes,
#    ioctl and the wall clock stay in src/platform/ (and qlr's host files).
cd "$(dirname "$0")/.." || exit 2
status=0

fail() {
  echo "$1"
  status=1
}

# The folders in layer order, lowest first.
order=$(sed -n 's/^add_subdirectory(\([a-z_]*\)).*/\1/p' src/CMakeLists.txt)
for dir in src/*/; do
  name=$(basename "$dir")
  echo "$order" | grep -qx "$name" || fail "src/$name is not named in src/CMakeLists.txt"
done

# The folders a folder may include: its own and those before it; for qlr,
# its own and the platform's.
allowed() {
  if [ "$1" = qlr ]; then
    printf 'qlr\nplatform\n'
  else
    echo "$order" | sed "/^$1\$/q" | grep -vx qlr
  fi
}

for folder in $order; do
  [ -d "src/$folder" ] || continue
  ok=$(allowed "$folder" | tr '\n' ' ')
  found=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' -r "src/$folder" \
            --include='*.h' --include='*.cpp' |
          awk -v ok=" $ok" '{
            match($0, /"[^"\/]+\//); dir = substr($0, RSTART + 1, RLENGTH - 2)
            if (index(ok, " " dir " ") == 0) print }')
  [ -z "$found" ] || fail "include of a folder above src/$folder/:
$found"
done

# The host layer's own folders, lowest first, and the same rule inside it.
platform_order=$(sed -n 's/^add_subdirectory(\([a-z_0-9]*\)).*/\1/p' src/platform/CMakeLists.txt)
for dir in src/platform/*/; do
  name=$(basename "$dir")
  echo "$platform_order" | grep -qx "$name" ||
    fail "src/platform/$name is not named in src/platform/CMakeLists.txt"
  built=$(sed -n 's/^add_library(\([a-z_0-9]*\).*/\1/p' "${dir}CMakeLists.txt" 2>/dev/null | tr '\n' ' ')
  [ "$built" = "platform_$name " ] ||
    fail "src/platform/$name builds ${built:-no library }rather than platform_$name alone"
done
# Includes of a platform folder (platform/NAME/...) in the given files
# whose NAME is not among the allowed ones.
platform_includes_outside() {
  ok=" $1 "
  shift
  [ "$#" -gt 0 ] || return 0
  grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/[^"/]+/' "$@" /dev/null |
    awk -v ok="$ok" '{
      match($0, /"platform\/[^"\/]+\//); dir = substr($0, RSTART + 10, RLENGTH - 11)
      if (index(ok, " " dir " ") == 0) print }'
}
top_files=$(ls src/platform/*.h src/platform/*.cpp 2>/dev/null)
# shellcheck disable=SC2086
found=$(platform_includes_outside "" $top_files)
[ -z "$found" ] || fail "include of a platform folder from the interface headers of src/platform/:
$found"
for folder in $platform_order; do
  [ -d "src/platform/$folder" ] || continue
  ok=$(echo "$platform_order" | sed "/^$folder\$/q" | tr '\n' ' ')
  files=$(find "src/platform/$folder" -name '*.h' -o -name '*.cpp' | sort)
  # shellcheck disable=SC2086
  found=$(platform_includes_outside "$ok" $files)
  [ -z "$found" ] || fail "include of a platform folder above src/platform/$folder/:
$found"
done

# qlr's host files: the sources of qlr_host, their headers, and main.cpp.
qlr_host=$(sed -n '/^add_library(qlr_host/,/)/p' src/qlr/CMakeLists.txt |
           tr ' ()' '\n\n\n' | sed -n 's/\.cpp$//p')
host_files="src/qlr/main.cpp"
for base in $qlr_host; do host_files="$host_files src/qlr/$base.cpp src/qlr/$base.h"; done
outside_host=""
for file in src/qlr/*.h src/qlr/*.cpp; do
  case " $host_files " in *" $file "*) ;; *) outside_host="$outside_host $file" ;; esac
done
if [ -n "$outside_host" ]; then
  found=$(grep -nE '\\x1b|\\033|termios|ioctl|<poll\.h>|<signal\.h>|<sys/wait\.h>|system_clock|sigaction|\bfork\(|\bexecv|tcsetpgrp|isatty' $outside_host)
  [ -z "$found" ] || fail "terminal, process or signal calls outside qlr's host files:
$found"
  for base in $qlr_host; do
    found=$(grep -n "#include \"qlr/$base.h\"" $outside_host)
    [ -z "$found" ] || fail "qlr reaches its host files past its interfaces:
$found"
  done
fi

found=$(grep -rnE '\\x1b|\\033|termios|ioctl|system_clock|<unistd.h>|<poll.h>' src \
  --include='*.cpp' --include='*.h' | grep -v '^src/platform/' | grep -v '^src/qlr/')
[ -z "$found" ] || fail "host access outside src/platform/:
$found"

[ "$status" = 0 ] && echo "layers clean"
exit "$status"
