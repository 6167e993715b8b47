#!/usr/bin/env bash
# scale-check.sh WINE_RUN PREFIX LAYOUT_TEST SHEET_SHOTS CONTROLS_SHOTS ARTIFACTS
#
# The editor's windows at 96, 144 and 192 dots per inch. For each resolution
# a copy of the session's Wine prefix is set to it (LogPixels) and gets a
# wineserver of its own; in it LAYOUT_TEST (scale_layout_tests.exe) checks
# every dialog's layout, and the screenshot programs photograph the sheet's
# pages, the item dialog, the page picker, the colour popup and the icon list
# into ARTIFACTS/scale-DPI/, and puts each window's three pictures side by
# side in ARTIFACTS/scale-WINDOW.png. Everything started here is ended here.
set -euo pipefail

wine_run=$1
session_prefix=$2
layout_test=$3
sheet_shots=$4
controls_shots=$5
artifacts=$6
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/platform-paths"
wineserver=$TRESSLIN_WINESERVER

status=0
for dpi in 96 144 192; do
    prefix=$(dirname "$session_prefix")/prefix-scale-$dpi
    rm -rf "$prefix"
    cp -a "$session_prefix" "$prefix"
    # A server of the prefix's own, started first so that Wine's background
    # programs do not hold this script's output open.
    WINEPREFIX=$prefix "$wineserver" -p >/dev/null 2>&1
    "$wine_run" "$prefix" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
    "$wine_run" "$prefix" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
        /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
    # The resolution is read when the server starts its first desktop.
    WINEPREFIX=$prefix "$wineserver" -k || true
    WINEPREFIX=$prefix "$wineserver" -w || true
    WINEPREFIX=$prefix "$wineserver" -p >/dev/null 2>&1

    echo "scale-check: $dpi dots per inch"
    if ! TRESSLIN_EXPECTED_DPI=$dpi "$wine_run" "$prefix" "$layout_test" --gtest_filter='ScaleLayoutTest.*'; then
        echo "scale-check: the layout at $dpi dots per inch is wrong" >&2
        status=1
    fi
    out=$artifacts/scale-$dpi
    bash "$here/screenshot-sheet.sh" "$wine_run" "$prefix" "$sheet_shots" "$out" general style item-web item-page picker ||
        status=1
    bash "$here/screenshot-sheet.sh" "$wine_run" "$prefix" "$controls_shots" "$out" popup:popup iconlist:iconlist ||
        status=1
    WINEPREFIX=$prefix "$wineserver" -k || true
    WINEPREFIX=$prefix "$wineserver" -w || true
    rm -rf "$prefix"
done
# Each window at the three resolutions side by side, for the eye.
for shot in general style item-web item-page picker popup iconlist; do
    pictures=()
    for dpi in 96 144 192; do
        [ -f "$artifacts/scale-$dpi/$shot.png" ] && pictures+=("$artifacts/scale-$dpi/$shot.png")
    done
    [ ${#pictures[@]} -eq 3 ] || continue
    montage "${pictures[@]}" -tile 3x1 -geometry +12+0 -gravity north -background white \
        "$artifacts/scale-$shot.png" || status=1
done
exit $status
