#!/bin/bash
# Runs one installer test on a Wine prefix of its own: a fresh copy of the build's
# prefix with a wineserver of its own, so that what an installer writes (the registry,
# C:\, the Start menu) never reaches another test. The test itself runs through
# run_e2e.sh (its log, its screenshot on failure), then the copy's wineserver is
# stopped and the copy removed.
set -u

exe=$1
shift
e2e_wrapper=$(dirname "${BASH_SOURCE[0]}")/../e2e/run_e2e.sh
for argument in "$@"; do
  case $argument in
    --gtest_list_tests) exec wine "$exe" "$@" ;;
  esac
done

name=all
for argument in "$@"; do
  case $argument in --gtest_filter=*) name=${argument#--gtest_filter=} ;; esac
done
prefixes=$(cd "$(dirname "$exe")" && pwd)/prefixes
clean=$prefixes/$(printf '%s' "$name" | tr -c 'A-Za-z0-9._-' '_')

base=${WINEPREFIX:?the installer tests run through scripts/test-all.sh or scripts/with-wine.sh}
rm -rf "$clean"
mkdir -p "$prefixes"
cp -a "$base" "$clean" || exit 1
export WINEPREFIX=$clean
stop_wineserver() { wineserver -k 2>/dev/null; wineserver -w 2>/dev/null; rm -rf "$clean"; }
trap stop_wineserver EXIT
wineserver -p

bash "$e2e_wrapper" "$exe" "$@"
status=$?

# The pictures of the pages, also as PNG for a look in a browser.
log_dir=$(dirname "$exe")/e2e-logs
for picture in "$log_dir"/*.bmp; do
  [ -e "$picture" ] || break
  [ "$picture" -nt "${picture%.bmp}.png" ] && convert "$picture" "${picture%.bmp}.png" 2>/dev/null
done
exit "$status"
