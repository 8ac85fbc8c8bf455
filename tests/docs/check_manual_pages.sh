#!/usr/bin/env bash
# The manual pages render without a single warning: groff with every
# warning on (-ww) and mandoc's lint at its strictest level, each where it
# is installed (.ci/run installs both). An alias page (.so) must name a
# page that is there. Exit 77 (skipped) when neither tool is installed.
# Usage: check_manual_pages.sh DOCS_DIR
set -uo pipefail
docs=$1
pages=("$docs/quill.1" "$docs/qlr.1" "$docs/quill.5")
aliases=("$docs/quillpw.1" "$docs/qlrpw.1")
failed=0
linted=()

report() {  # tool page output
  [ -z "$3" ] && return 0
  echo "$1 on $2:"
  echo "$3"
  failed=1
}

for page in "${pages[@]}"; do
  [ -f "$page" ] || { echo "missing: $page"; failed=1; continue; }
  bad=$(LC_ALL=C grep -n '[^ -~]' "$page")
  report "non-ASCII bytes" "$page" "$bad"
done
if command -v groff >/dev/null; then
  linted+=(groff)
  for page in "${pages[@]}"; do
    report "groff -man -ww -z" "$page" "$(groff -man -ww -z "$page" 2>&1)"
  done
fi
if command -v mandoc >/dev/null; then
  linted+=(mandoc)
  for page in "${pages[@]}"; do
    report "mandoc -T lint" "$page" "$(mandoc -T lint -W style "$page" 2>&1)"
  done
fi
for alias in "${aliases[@]}"; do
  target=$(sed -n 's/^\.so man[0-9]*\///p' "$alias")
  [ -n "$target" ] && [ -f "$docs/$target" ] || { echo "$alias names no page of $docs"; failed=1; }
done

if ((${#linted[@]} == 0)); then
  echo "SKIP: neither groff nor mandoc is installed; the pages were not rendered"
  exit 77
fi
((failed)) && exit 1
echo "manual pages lint clean with: ${linted[*]}"
((${#linted[@]} == 2)) || echo "note: only ${linted[*]} is installed here"
exit 0
