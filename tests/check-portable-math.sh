#!/usr/bin/env bash
# Fails when the core, the tools or the stand-in simulator call the C library's transcendental functions
# instead of util/Math.h's, which give the same bits on every system. Comments are not code; the window
# (src/app) only draws and may use the C library's.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
calls="$(grep -rnE --include='*.cpp' --include='*.h' --exclude-dir=app \
  '(^|std::|[^_a-zA-Z0-9.:])(sin|cos|tan|asin|acos|atan|atan2|hypot|exp|log|log10|log2|pow|sinh|cosh|tanh)\(' \
  src simulator/src tools | sed -E 's#//.*##' |
  grep -E '(^|std::|[^_a-zA-Z0-9.:])(sin|cos|tan|asin|acos|atan|atan2|hypot|exp|log|log10|log2|pow|sinh|cosh|tanh)\(' || true)"
if [ -n "$calls" ]; then
  echo "the C library's math functions called where util/Math.h's must be:" >&2
  echo "$calls" >&2
  exit 1
fi
echo "no call of the C library's transcendental functions in the core, the tools or the stand-in simulator"
