#!/usr/bin/env bash
# screenshot-sheet.sh WINE_RUN PREFIX PROGRAM ARTIFACTS [SHOT...]
#
# Takes screenshots, from the X display the test session runs Wine on, of the
# module's windows as a user reaches them: the property sheet on each page,
# the item dialog in each link state, the page picker over a site structure
# a drag in progress, and the item dialog and the picker where they open over
# the sheet (ARTIFACTS/<shot>.png for each default shot below).
# PROGRAM is sheet_screenshot.exe, which opens the window, says where it
# stands and waits until the picture is taken. A SHOT of the form
# PICTURE:ARGUMENT names the picture and gives PROGRAM the argument (a shot
# without one gives PROGRAM its own name), so other programs can use the
# script (controls-popup:popup). Fails when a picture is missing, has not the
# window's size, or is blank.
set -euo pipefail

wine_run=$1
prefix=$2
program=$3
artifacts=$4
shift 4
shots=("$@")
[ ${#shots[@]} -gt 0 ] || shots=(general style item-web item-page item-email item-file picker drag item-over-sheet picker-over-sheet)

command -v import >/dev/null || { echo "screenshot-sheet: 'import' is missing (ImageMagick)" >&2; exit 1; }
command -v identify >/dev/null || { echo "screenshot-sheet: 'identify' is missing (ImageMagick)" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "screenshot-sheet: no DISPLAY; run through scripts/wine-session" >&2; exit 1; }
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

windows_path() { echo "Z:${1//\//\\}"; }

status=0
for request in "${shots[@]}"; do
    shot=${request%%:*}
    argument=${request#*:}
    out=$artifacts/$shot.png
    rm -f "$out" "$work/ready" "$work/done"
    "$wine_run" "$prefix" "$program" "$argument" "$(windows_path "$work/ready")" "$(windows_path "$work/done")" &
    pid=$!
    for _ in $(seq 600); do
        [ -s "$work/ready" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ ! -s "$work/ready" ]; then
        echo "screenshot-sheet: the window did not come up for $shot" >&2
        touch "$work/done"
        wait "$pid" || true
        status=1
        continue
    fi
    read -r x y width height < <(tr -d '\r' <"$work/ready")
    sleep 0.5
    import -window root -crop "${width}x${height}+${x}+${y}" +repage "$out"
    touch "$work/done"
    if ! wait "$pid"; then
        echo "screenshot-sheet: $(basename "$program") failed for $shot" >&2
        status=1
    fi
    read -r got_width got_height colours < <(identify -format '%w %h %k\n' "$out")
    echo "screenshot-sheet: $out: ${got_width}x${got_height}, $colours colours (window at $x,$y)"
    if [ "$got_width" != "$width" ] || [ "$got_height" != "$height" ] || [ "$colours" -lt 8 ]; then
        echo "screenshot-sheet: $out is not a picture of the window" >&2
        status=1
    fi
done
exit $status
