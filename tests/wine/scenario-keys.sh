#!/usr/bin/env bash
# The panel from the keyboard against a simulated device, with real key events under Wine: Tab
# to the 60 Hz knob, arrows and Page Up/Down move it (the band registers each time), Shift+Tab
# and Enter on EQ-EN, Ctrl+Tab to the next page, the focus mark in both skins, Esc to the tray.
# On the way, "Tonedeck.exe /preset 2" from a second start drives the running panel (also written
# "/preset=2"); unknown switches are refused without a window; "/load NAME" finds a profile where
# Save puts it; while the box of a failed /load shows, commands are answered busy.
# With SCREENSHOTS set, the focus mark's screenshots are saved there.
set -euo pipefail
: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${WINEPREFIX:?run inside tests/wine/wine-session}" "${DISPLAY:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine winepath xdotool import iconv convert
exe=$TONEDECK_BUILD/apps/tonedeck-sim/TonedeckSim.exe
sender=$TONEDECK_BUILD/apps/tonedeck/Tonedeck.exe
hostile=$TONEDECK_BUILD/tests/wine/tools/send-hostile-command.exe
require_files "$exe" "$sender" "$hostile" "$probe" "$exit_sender"

install_panel "$exe"
# Beside the running panel, as installed: the same configuration names the same panel.
cp "$sender" "$sim_folder/"
command_start() {  # expected-exit-code arguments...: a second start with a command
    local code=0 line
    line=$(wine "$sim_folder/Tonedeck.exe" "${@:2}" 2>/dev/null | tr -d '\r') || code=$?
    echo "$line"
    [[ $code == "$1" ]] || fail "Tonedeck.exe ${*:2} exited with $code, not $1"
    [[ $line == "Tonedeck ${*:2}: "* ]] || fail "Tonedeck.exe ${*:2} printed '$line'"
}
band60() { echo "$(device_value 288) $(device_value 289)"; }
keys() { xdotool key --delay 150 "$@"; }
# Without a window manager nobody hands the X keyboard focus to a window Windows activated.
x_focus() { xdotool search --name '^TonedeckApp$' windowfocus --sync; }
# The focus mark's amber line lies three units outside the control's left edge.
amber=#f5b83d
marked() {  # control: the amber line shows beside its middle
    local y=$((top + $(control_field "$1" 1) + $(control_field "$1" 3) / 2))
    [[ $(screen_pixel $((left + $(control_field "$1" 0) - 3)) "$y") == "$amber" ]]
}

echo "== a command without a running panel says so and starts none"
command_start 4 /show

echo "== unknown switches and extra arguments are refused without a window; -start still starts"
no_window_start() {  # arguments...: exit code 2, the known commands named, no window shown
    local seen
    seen=$(timeout 60 wine "$probe" run 30 "$(winepath -w "$sim_folder/Tonedeck.exe" | tr -d '\r')" "$@" \
        2>/dev/null | tr -d '\r') || true
    echo "$seen"
    grep -qx 'exit 2' <<<"$seen" || fail "Tonedeck.exe $* did not exit with 2: $seen"
    grep -q '^window ' <<<"$seen" && fail "Tonedeck.exe $* showed a window"
    return 0
}
no_window_start /frobnicate
no_window_start -preset:9
no_window_start /report 'C:\report.txt' extra
[[ -e $WINEPREFIX/drive_c/report.txt ]] && fail "/report with an extra argument wrote the report"
line=$(wine "$sim_folder/Tonedeck.exe" /frobnicate 2>/dev/null | tr -d '\r') || true
[[ $line == "Tonedeck /frobnicate: bad argument, nothing done: /frobnicate is no command; the commands are /preset, "*"/report and -start (exit code 2)" ]] \
    || fail "/frobnicate printed '$line'"

echo "== restored from the tray, the window takes the keys"
start_sim_panel
restore_from_tray
wait_until 10 "the window file is written" showing EQPage
x_focus
[[ $(band60) == "00 04" ]] || fail "the 60 Hz band starts at $(band60), not the reset code 400"
marked EQ60HzSliderImage && fail "a focus mark shows before any key"

echo "== Tab in reading order to the 60 Hz knob: minimise, close, five tabs, three buttons"
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
wait_until 10 "the focus mark is on the 60 Hz knob" marked EQ60HzSliderImage

echo "== Up, Page Up, Page Down, Down and Left move it as a drag to that place would"
for step in "Up:35 04" "Prior:99 06" "Next:35 04" "Down:00 04" "Left:EF 03" "Right:00 04"; do
    keys "${step%%:*}"
    wait_until 10 "${step%%:*} sets the 60 Hz band to ${step#*:}" is "${step#*:}" band60
done
wait_until 10 "the mark follows the knob" marked EQ60HzSliderImage

echo "== Tonedeck.exe /preset 2 sends S2's bands, answered once they are sent; bad arguments do nothing"
keys Up
wait_until 10 "Up raises S1's 60 Hz band" is "35 04" band60
command_start 0 /preset 2
[[ $(band60) == "00 04" ]] || fail "/preset 2 left the 60 Hz band at $(band60), not S2's 00 04"
before=$(md5sum <"$sim_folder/TonedeckSim.state.ini")
command_start 2 /preset 5
command_start 2 -eq maybe
# What another program could send instead: each refused as a bad argument.
answers=$(wine "$hostile" "$title" 2>/dev/null | tr -d '\r')
echo "$answers"
[[ $(grep -c ' 54440002$' <<<"$answers") == 8 ]] || fail "a malformed message was not refused"
[[ $(md5sum <"$sim_folder/TonedeckSim.state.ini") == "$before" ]] || fail "a bad argument changed the device"
command_start 0 -PRESET 1
[[ $(band60) == "35 04" ]] || fail "/preset 1 left the 60 Hz band at $(band60), not S1's 35 04"
echo "== the value after = or : as the installer takes it"
command_start 0 /preset=2
[[ $(band60) == "00 04" ]] || fail "/preset=2 left the 60 Hz band at $(band60), not S2's 00 04"
command_start 0 -preset:1
[[ $(band60) == "35 04" ]] || fail "-preset:1 left the 60 Hz band at $(band60), not S1's 35 04"

echo "== Shift+Tab back to EQ-EN and Enter clear the bypass bit 7 of register 297"
(( 0x$(device_value 297) & 0x80 )) || fail "bypass bit is clear before EQ-EN: $(device_value 297)"
keys shift+Tab shift+Tab shift+Tab
wait_until 10 "the focus mark is on EQ-EN" marked EQEQENImage
keys Return
wait_until 10 "the bypass bit clears" eval '(( (0x$(device_value 297) & 0x80) == 0 ))'

echo "== Ctrl+Tab shows the 3D page; the focus goes to its tab"
keys ctrl+Tab
wait_until 10 "the 3D page shows" showing D3Page
wait_until 10 "the focus mark is on the 3D tab" marked Page3DLabel
keys ctrl+shift+Tab
wait_until 10 "Ctrl+Shift+Tab shows the EQ page again" showing EQPage
keys ctrl+Tab Tab Tab Tab Tab Tab Tab Tab  # past the tabs and the 3D switch
wait_until 10 "the focus mark is on the left alpha knob" marked D3LAlphaSliderImage

echo "== the focus mark in both skins"
shots=${SCREENSHOTS:-$(mktemp -d)}
sleep 0.5
window_shot "$shots/Graphite-keyboard-focus.png"
switch_skin Porcelain
wait_until 10 "the window still shows" eval '[[ $(main_state) == visible* ]]'
read -r _ left top width height <<<"$(main_state)"
x_focus
wait_until 10 "the focus mark shows in Porcelain" marked D3LAlphaSliderImage
window_shot "$shots/Porcelain-keyboard-focus.png"
echo "Screenshots: $shots/Graphite-keyboard-focus.png $shots/Porcelain-keyboard-focus.png"

echo "== /load NAME finds the profile where Save puts it, typed in any folder"
saves=$(winepath -u "$(wine cmd /c echo %USERPROFILE% 2>/dev/null | tr -d '\r')")/Tonedeck
mkdir -p "$saves"
{
    printf '[EQ]\n'
    for preset in 1 2 3 4; do printf 'S%d=0x123,0x400,0x400,0x400,0x400,1\n' $preset; done
    printf '[3D]\nLeftAlpha=10\nLeftBeta=3\nRightAlpha=10\nRightBeta=3\nFBM=1\n3DEN=0\n'
    printf '[Effect]\nCurrentEffect=1\n[Virtual7ch1]\n'
    for speaker in C L LS LB RB RS SUB R; do printf '%s=100,100\n' $speaker; done
    printf '7ch1EN=0\n[LED]\nLEDON=1\n'
} | sed 's/$/\r/' >"$saves/Gaming.ini"
line=$(command_start 0 /load Gaming)
[[ $line == *"$(winepath -w "$saves" | tr -d '\r')\Gaming"* ]] || fail "/load Gaming did not name where it loaded from: $line"
wait_until 10 "the profile's 60 Hz band is sent" is "23 01" band60

echo "== while the box of a failed /load shows, commands are answered busy and add no box"
boxes() { wine "$probe" shown "#32770" 2>/dev/null | tr -d '\r' | grep -c . || true; }
line=$(command_start 6 /load Missing)
[[ $line == *"no profile at "*"\Missing nor "*"\Tonedeck\Missing"* ]] || fail "/load Missing did not name both places: $line"
wait_until 10 "the box of the failed /load shows" is 1 boxes
before=$(md5sum <"$sim_folder/TonedeckSim.state.ini")
command_start 5 /preset 2
command_start 5 /eq toggle
command_start 5 /load Missing
command_start 5 /show
sleep 1
[[ $(boxes) == 1 ]] || fail "$(boxes) boxes show, not one"
[[ $(md5sum <"$sim_folder/TonedeckSim.state.ini") == "$before" ]] || fail "a command under the box changed the device"
wine "$probe" close "#32770" "$title" >/dev/null 2>&1 || true
wait_until 20 "the box is closed" is 0 boxes
command_start 0 /preset 2
x_focus

echo "== Esc hides the window to the tray, as its close button does"
keys Escape
wait_until 10 "the window hides" eval '[[ $(main_state) != visible* ]]'
kill -0 "$panel" || fail "the panel ended instead of going to the tray"

send_exit "$panel"
ended "$panel" 15
echo "PASS"
