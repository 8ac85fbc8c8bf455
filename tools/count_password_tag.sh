#!/bin/sh
# Counts the password area's tag in built programs: the secured edition must
# hold it exactly once (the search takes its first occurrence), the basic
# edition nowhere. Usage: count_password_tag.sh SECURED BASIC
secured=$1
basic=$2
# The tag, spelled from its bytes so that this script never matches itself.
tag=$(printf '\074\052\041\100')
count() { LC_ALL=C grep -o -a -F -e "$tag" "$1" | wc -l | tr -d ' '; }
status=0
for file in "$secured" "$basic"; do
  [ -f "$file" ] || { echo "missing: $file"; exit 2; }
done
n=$(count "$secured")
echo "$secured: $n"
[ "$n" = 1 ] || { echo "the secured edition must hold the tag exactly once"; status=1; }
n=$(count "$basic")
echo "$basic: $n"
[ "$n" = 0 ] || { echo "the basic edition must not hold the tag"; status=1; }
exit $status
