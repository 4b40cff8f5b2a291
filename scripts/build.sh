#!/usr/bin/env bash
# build.sh <build-dir> [cmake options...] [-- targets...]: configure (once)
# and build everything, or only the targets named after "--".
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; shift
options=()
while (($#)) && [ "$1" != "--" ]; do options+=("$1"); shift; done
(($#)) && shift   # the "--"
cmake -S "$root" -B "$dir" -G Ninja "${options[@]}" >/dev/null
if (($#)); then
  cmake --build "$dir" --parallel "$(nproc)" --target "$@"
else
  cmake --build "$dir" --parallel "$(nproc)"
fi
