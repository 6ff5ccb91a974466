#!/usr/bin/env bash
# Start-up errors of the shipped programs stay on the screen until the user closes them, and the
# program then ends: the installer without its configuration or its icon file, the control panel
# without its configuration. (The control panel's broken-skin start is in scenario-window.sh.)
set -euo pipefail
: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${WINEPREFIX:?run inside tests/wine/wine-session}" "${DISPLAY:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine xdotool
dist=$TONEDECK_BUILD/dist
require_files "$dist/TonedeckSetup.exe" "$TONEDECK_BUILD/apps/tonedeck/Tonedeck.exe" "$probe"
c=$WINEPREFIX/drive_c
work=$(mktemp -d)
trap 'kill_started; rm -rf "$work"' EXIT

# Starts the program, sees its error box with the expected text stay for 3 s, closes it with OK
# and waits for the program to end with the expected exit code.
error_box_stays() {  # program caption expected-text-part exit-code
    local program=$1 caption=$2 expected=$3 exit_code=$4 log=$work/msgbox.log pid
    WINEDEBUG=-all,+msgbox wine "$program" 2>"$log" &
    pid=$!
    pids+=("$pid")
    wait_until 30 "the error box '$caption' shows" eval '[[ $(state "#32770" "$caption") == visible* ]]'
    grep -aF "MSGBOX_OnInit" "$log" | grep -aqF "$expected" ||
        fail "error box text: $(grep -a MSGBOX_OnInit "$log" || echo none)"
    sleep 3
    [[ $(state "#32770" "$caption") == visible* ]] || fail "the error box went by itself"
    kill -0 "$pid" 2>/dev/null || fail "the program ended under its error box"
    local box_x box_y box_w box_h
    read -r _ box_x box_y box_w box_h <<<"$(state "#32770" "$caption")"
    xdotool mousemove $((box_x + box_w / 2)) $((box_y + box_h - 24)) click 1
    local deadline=$((SECONDS + 20)) code=0
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the program still runs after its error box was closed"
        sleep 0.2
    done
    wait "$pid" || code=$?
    # The shell sees only the low byte of a Windows exit code (1603 arrives as 67).
    ((code == exit_code % 256)) || fail "exit code $code after the error, not $exit_code (low byte $((exit_code % 256)))"
}

echo "== the installer without AudioConfig.cfg"
mkdir -p "$c/setup1"
cp -r "$dist/." "$c/setup1/"
rm "$c/setup1/AudioConfig.cfg"
# Without the configuration every name is empty: the check of the names refuses the first one
# before any of them becomes a path.
error_box_stays 'C:\setup1\TonedeckSetup.exe' TonedeckSetup 'InstallFolderName=, which is not a plain name' 1603

echo "== the installer without its icon file"
mkdir -p "$c/setup2"
cp -r "$dist/." "$c/setup2/"
rm "$c/setup2/Tonedeck.ico"
error_box_stays 'C:\setup2\TonedeckSetup.exe' TonedeckSetup 'Tonedeck.ico' 1603

echo "== the control panel without AudioConfig.cfg"
mkdir -p "$c/panel"
cp -r "$TONEDECK_SOURCE/data/." "$c/panel/"
cp "$TONEDECK_BUILD/apps/tonedeck/Tonedeck.exe" "$c/panel/"
rm "$c/panel/AudioConfig.cfg"
error_box_stays 'C:\panel\Tonedeck.exe' Tonedeck 'is not a valid integer value' 0
echo "PASS"
