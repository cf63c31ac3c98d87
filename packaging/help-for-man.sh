#!/bin/sh
# Hands help2man the program's --help in the shape it reads a synopsis from: each further form of
# the command on an "or:" line, and the lines that continue a form joined to it.
# Usage: help-for-man.sh PROGRAM --help|--version
set -eu
prog=$1
shift
if [ "${1:-}" != "--help" ]; then exec "$prog" "$@"; fi
"$prog" --help | awk '
  /^Usage: / { in_usage = 1; line = $0; next }
  in_usage && /^       tovarix/ { print line; sub(/^       /, "   or: "); line = $0; next }
  in_usage && /^               / { sub(/^ +/, " "); line = line $0; next }
  in_usage { print line; in_usage = 0 }
  { print }'
