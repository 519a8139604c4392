#!/bin/bash
# Japanese on a machine whose locale is not Japanese: runs the start-up on a Japanese-named
# list and a tally with its marks and report box again with Wine in LOCALE (default
# C.UTF-8, code page 1252), and compares the pictures the tally test leaves (the grid and
# status bar after the tally, the dialog) with those of the run in the Japanese locale.
# Empty boxes instead of characters change thousands of pixels; a blinking caret a few.
#   tests/e2e/locale_check.sh BUILD_WIN_DIR [LOCALE]
# Needs the Wine session of scripts/test-all.sh or scripts/with-wine.sh, and the
# pictures of a run in the Japanese locale in BUILD_WIN_DIR/tests/e2e/e2e-logs.
set -uo pipefail

tree=$1
locale=${2:-C.UTF-8}
logs=$tree/tests/e2e/e2e-logs
pictures=(TallyTest-marks.bmp TallyTest-dialog.bmp)
max_changed=2000
caption_rows=21

reference=$(mktemp -d)
trap 'rm -rf "$reference"' EXIT
for picture in "${pictures[@]}"; do
  [ -f "$logs/$picture" ] || { echo "locale_check: no $picture from the Japanese run" >&2; exit 1; }
  cp "$logs/$picture" "$reference/"
done

# A program that an earlier test could not end (Wine sometimes keeps a process whose modal
# dialog was open when it was terminated) would stand in front of the window pictured.
# Only this Wine session's programs are ended: others may run beside it.
for pid in $(pgrep -f 'Sorvano\.exe' || true); do
  if tr '\0' '\n' < "/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=${WINEPREFIX:-}"; then
    kill "$pid" 2>/dev/null || true
  fi
done
sleep 1

LANG=$locale LC_ALL='' ctest --test-dir "$tree" --output-on-failure \
  -R 'e2e\.(TallyTest\.TallyReportsMarksAndSurvivesSaveAndReload|StartupTest\.ShowsTheMainWindowOnItsListAndEndsWithCodeZeroWhenClosed)$' ||
  exit 1

status=0
for picture in "${pictures[@]}"; do
  # The caption bar is left out: whether the window is drawn active when the picture is
  # taken depends on timing, not on the locale, and its text is Wine's, not ours.
  /usr/bin/convert "$reference/$picture" -crop +0+$caption_rows +repage "$reference/${picture%.bmp}-client.png"
  /usr/bin/convert "$logs/$picture" -crop +0+$caption_rows +repage "$reference/${picture%.bmp}-new.png"
  changed=$(compare -metric AE "$reference/${picture%.bmp}-client.png" "$reference/${picture%.bmp}-new.png" null: 2>&1 | tr -dc '0-9')
  if [ "${changed:-999999}" -gt "$max_changed" ]; then
    echo "locale_check: $picture under $locale differs from the Japanese run in $changed pixels" >&2
    cp "$reference/$picture" "$logs/${picture%.bmp}-ja.bmp"
    status=1
  else
    echo "locale_check: $picture under $locale: $changed pixels differ (at most $max_changed)"
  fi
done
exit "$status"
