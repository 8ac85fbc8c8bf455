#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in a build directory of
# their own and runs each one for a bounded time on a copy of its seed
# corpus. Exits non-zero when a target crashes (the crashing input is kept
# under the build directory) or when a target does not build.
#
#   tools/run_fuzzers.sh [target...]     default: every target
#   FUZZ_SECONDS=30      time per target
#   FUZZ_BUILD_DIR=dir   default: build-fuzz inside the repository (ignored by git)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

seconds=${FUZZ_SECONDS:-30}
build=${FUZZ_BUILD_DIR:-$repo/build-fuzz}
# Every target fuzz/targets.cmake names, so that none is left out.
mapfile -t all_targets < <(sed -n 's/^quill_fuzz_target(\([a-z_]*\).*/\1/p' fuzz/targets.cmake)
((${#all_targets[@]})) || { echo "no targets found in fuzz/targets.cmake" >&2; exit 1; }
targets=("$@")
((${#targets[@]})) || targets=("${all_targets[@]}")

# clang and its sanitizer and fuzzer runtime come from Debian's packages.
packages=(clang libclang-rt-14-dev cmake make libncurses-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S "$repo" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DQUILL_FUZZ=ON -DQUILL_TESTS=OFF -DQUILL_SANITIZE=OFF -DQUILL_WERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/%/_fuzz}"

work=$(mktemp -d /tmp/quill-fuzz-run-XXXXXX)
trap 'rm -rf "$work"' EXIT
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

failed=()
summary=()
for target in "${targets[@]}"; do
  corpus="$work/$target"
  mkdir -p "$corpus"
  cp -R "fuzz/corpus/$target/." "$corpus/"
  log="$work/$target.log"
  echo "== $target: ${seconds}s"
  status=0
  TMPDIR="$work" "$build/fuzz/${target}_fuzz" "$corpus" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  summary+=("$(printf '%-14s %10s runs %8s exec/s  status %s' "$target" "${runs:-?}" "${rate:-?}" "$status")")
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    echo "-- $target failed (status $status); the end of its log:"
    tail -n 60 "$log"
  fi
done

echo "== fuzzing summary (${seconds}s per target)"
printf '%s\n' "${summary[@]}"
if ((${#failed[@]})); then
  echo "crashed: ${failed[*]}; inputs kept in $artifacts"
  exit 1
fi
echo "no crashes"
