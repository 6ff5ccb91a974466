#!/usr/bin/env bash
# A skin that cannot be shown does not keep the panel alive: after a failed switch to a skin whose
# folder lacks a picture, the tray menu's Close still saves the last profile, puts the simulated
# device back into its neutral state and ends the program, so the next start is not locked out.
set -euo pipefail
: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${WINEPREFIX:?run inside tests/wine/wine-session}" "${DISPLAY:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine winepath xdotool iconv
exe=$TONEDECK_BUILD/apps/tonedeck-sim/TonedeckSim.exe
require_files "$exe" "$probe"

install_panel "$exe"
rm "$sim_folder/Skin/Porcelain/button_down.png"
close_error_boxes() {  # clicks OK on every error box of the panel that shows
    local box_x box_y box_w box_h
    while [[ $(state "#32770" "$title") == visible* ]]; do
        read -r _ box_x box_y box_w box_h <<<"$(state "#32770" "$title")"
        xdotool mousemove $((box_x + box_w / 2)) $((box_y + box_h - 24)) click 1
        sleep 2
    done
}

echo "== Skin > Porcelain from the tray menu fails on the missing picture"
start_sim_panel
restore_from_tray
[[ $(device_value 256) != 00 ]] || fail "register 256 is 00 before the exit"
tray_menu Up Up Right Down Return
wait_until 20 "the error box shows" eval '[[ $(state "#32770" "$title") == visible* ]]'
close_error_boxes

echo "== tray Close ends the program after the device is put back"
rm -f "$peruser/LastProfile.ini"
tray_menu Up Return
deadline=$((SECONDS + 40))
while kill -0 "$panel" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the panel still runs after Close"
    close_error_boxes
    sleep 0.5
done
[[ -s $peruser/LastProfile.ini ]] || fail "no LastProfile.ini in $peruser"
[[ $(device_value 256) == 00 ]] || fail "register 256 is $(device_value 256) after the exit"
[[ $(device_value RoomEffect) == 0 ]] || fail "room effect $(device_value RoomEffect) after the exit"
[[ $(device_value SpeakerEnable) == 0 ]] || fail "speaker map enabled after the exit"

echo "== the next start is not locked out"
start_sim_panel
send_exit "$panel"
ended "$panel" 30
echo "PASS"
