#!/bin/sh
# Checks that includes point downwards: util <- data <- ui <- printing, spreadsheet <- subsystems
# <- app. A subsystem may include the subsystems below it (lower rank) and never src/app. Prints
# every include that points the wrong way and fails when there is one.
set -eu
src="$(cd "$(dirname "$0")/../src" && pwd)"

rank() {  # the level of a folder under src/
  case "$1" in
    util) echo 0 ;;
    data) echo 1 ;;
    ui) echo 2 ;;
    printing | spreadsheet) echo 3 ;;
    catalogue) echo 10 ;;
    participants) echo 11 ;;
    orders | money | bonuses) echo 12 ;;
    app) echo 99 ;;
    *) echo 20 ;;  # a subsystem not listed here sits above the ones that are
  esac
}

bad=0
for file in $(find "$src" -name '*.h' -o -name '*.cpp' | sort); do
  rel="${file#"$src"/}"
  from="${rel%%/*}"
  from_rank=$(rank "$from")
  for target in $(sed -n 's/^#include "\([a-z_]*\)\/.*"/\1/p' "$file" | sort -u); do
    [ "$target" = "$from" ] && continue
    to_rank=$(rank "$target")
    ok=1
    if [ "$from_rank" -lt 10 ] || [ "$to_rank" -ge 10 ]; then
      # the layers below the subsystems include only what lies below them; subsystems include
      # lower subsystems only
      [ "$to_rank" -lt "$from_rank" ] || ok=0
    fi
    [ "$target" = app ] && [ "$from" != app ] && ok=0
    if [ $ok -eq 0 ]; then
      echo "src/$rel includes $target/: not allowed from $from/"
      bad=1
    fi
  done
done
[ $bad -eq 0 ] && echo "every include points downwards"
exit $bad
