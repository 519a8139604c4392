#!/bin/bash
# Makes a release: a Release build of the Windows program (optimised, stripped), its
# installer Sorvano-setup-<build>.exe and the portable zip Sorvano-<build>-portable.zip,
# copied into dist/. Installs what is missing, like the other scripts.
#   scripts/release.sh [--build-date yyyy/mm/dd]
# The build date is the identifier that the about dialog compares with the maker's page
# (default: the one the build files name).
set -euo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

build_date=
while [ $# -gt 0 ]; do
  case $1 in
    --build-date) build_date=${2:?--build-date needs yyyy/mm/dd}; shift 2 ;;
    *) sorvano_die "unknown option $1 (usage: scripts/release.sh [--build-date yyyy/mm/dd])" ;;
  esac
done
if [ -n "$build_date" ] && ! [[ $build_date =~ ^[0-9]{4}/[0-9]{2}/[0-9]{2}$ ]]; then
  sorvano_die "the build date is yyyy/mm/dd, not $build_date"
fi

sorvano_prepare_machine
sorvano_ensure_mingw_xlsxwriter
sorvano_ensure_mingw_expat

tree=$SORVANO_BUILD/win-release
dist=$SORVANO_ROOT/dist
options=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s -DSORVANO_BENCH=OFF
         -DSORVANO_DIST_DIR="$dist")
# Without --build-date, the build files' date, not the one an earlier run left in the cache.
if [ -n "$build_date" ]; then options+=(-DSORVANO_BUILD_DATE="$build_date"); else options+=(-USORVANO_BUILD_DATE); fi
cmake -S "$SORVANO_ROOT" -B "$tree" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$SORVANO_ROOT/cmake/mingw-i686.cmake" \
  -DSORVANO_MINGW_XLSXWRITER="$SORVANO_MINGW_XLSXWRITER" \
  -DSORVANO_MINGW_EXPAT="$SORVANO_MINGW_EXPAT" "${options[@]}" >/dev/null
cmake --build "$tree" -j "$SORVANO_JOBS" --target sorvano_installer sorvano_portable_zip

build_id=$(sed -n 's/^SORVANO_BUILD_DATE:STRING=//p' "$tree/CMakeCache.txt" | tr -d /)
sorvano_log "release of build $build_id in $dist:"
ls -l "$dist/Sorvano-setup-$build_id.exe" "$dist/Sorvano-$build_id-portable.zip" >&2
