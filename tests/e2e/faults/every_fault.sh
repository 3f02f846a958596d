#!/usr/bin/env bash
# every_fault.sh BUILD_DIR: the fault runner over every line of writes.txt, with a fault at
# every write statement and COMMIT, on a throw-away cluster of its own.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
cluster=/tmp/ostrel-faults-$(echo "$root" | md5sum | cut -c1-10)
"$root/tests/support/test_cluster.sh" start "$cluster" "$root" >/dev/null
trap '"$root/tests/support/test_cluster.sh" stop "$cluster" >/dev/null' EXIT
export OSTREL_TEST_CLUSTER=$cluster
failed=0
while read -r program scenario saved; do
  case "$program" in '' | '#'*) continue ;; esac
  binary=$(find "$build" -type f -name "$program" -perm -u+x | head -n 1)
  "$build/tests/e2e/fault_runner" --every "$binary" "$root/tests/e2e/$scenario" "$saved" || failed=1
done <"$here/writes.txt"
exit $failed
