#!/usr/bin/env bash
# screenshot-sheet.sh WINE_RUN PREFIX PROGRAM ARTIFACTS [SHOT...]
#
# Takes screenshots, from the X display the test session runs Wine on, of the
# module's property sheet on each of its pages (ARTIFACTS/sheet-general.png,
# ARTIFACTS/sheet-style.png) and of its two other dialog templates as plain
# dialogs (ARTIFACTS/dialog-item.png, ARTIFACTS/dialog-picker.png). PROGRAM is
# sheet_screenshot.exe, which opens the window, says where it stands and waits
# until the picture is taken. Other SHOTs name other pictures: PROGRAM is
# then given the part of the name after its first "-" (controls-popup:
# "popup"). Fails when a picture is missing, has not the window's size, or is
# blank.
set -euo pipefail

wine_run=$1
prefix=$2
program=$3
artifacts=$4
shift 4
shots=("$@")
[ ${#shots[@]} -gt 0 ] || shots=(sheet-general sheet-style dialog-item dialog-picker)

command -v import >/dev/null || { echo "screenshot-sheet: 'import' is missing (ImageMagick)" >&2; exit 1; }
command -v identify >/dev/null || { echo "screenshot-sheet: 'identify' is missing (ImageMagick)" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "screenshot-sheet: no DISPLAY; run through scripts/wine-session" >&2; exit 1; }
mkdir -p "$artifacts"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

windows_path() { echo "Z:${1//\//\\}"; }

status=0
for shot in "${shots[@]}"; do
    page=${shot#*-}
    out=$artifacts/$shot.png
    rm -f "$out" "$work/ready" "$work/done"
    "$wine_run" "$prefix" "$program" "$page" "$(windows_path "$work/ready")" "$(windows_path "$work/done")" &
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
