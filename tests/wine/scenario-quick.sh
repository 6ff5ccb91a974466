#!/usr/bin/env bash
# The tray quick menu and the global hotkeys of TonedeckSim.exe under Wine: items picked with the
# keyboard reach the device; hotkeys from the per-user AudioConfig.cfg reach it too, each with a
# notification from the tray icon; a malformed line and a key another program holds are reported
# once, naming the line and the key; a key Windows uses is left alone unless the line insists; a
# held hotkey acts once; without the device the menu's items are grey and a hotkey only tells the
# user. The tray's switch for profiles that follow the program in front is stored in the user's
# file with the rest kept; a profile linked to notepad is on the device while notepad has the
# keyboard, and the user's own settings come back when regedit takes it; after a new start with
# regedit in front, the first switch to notepad puts its profile on, and a start with notepad in
# front puts it on without any switch. The link's two dialogs are
# titled by what they ask for. (Wine raises no foreground event; the keyboard focus moving into
# another program's window tells the same.)
set -euo pipefail
: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${WINEPREFIX:?run inside tests/wine/wine-session}" "${DISPLAY:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine winepath xdotool iconv
exe=$TONEDECK_BUILD/apps/tonedeck-sim/TonedeckSim.exe
holder=$TONEDECK_BUILD/tests/wine/tools/hold-hotkey.exe
require_files "$exe" "$probe" "$exit_sender" "$holder"

install_panel "$exe"
work=$(mktemp -d)
eq_on() { (( (0x$(device_value 297) & 0x80) == 0 )); }  # the bypass bit 7 clear
# Wine grabs no keys from X: a key reaches the hotkeys only when a Wine window has the keyboard.
# Without a window manager the focus follows the pointer, so the keys are typed over the tray.
hotkey() { xdotool mousemove $tray_x $tray_y sleep 0.3 key "$1"; }
# Wine shows a tray icon's balloon as a visible tooltip of the balloon style (TTS_BALLOON); its
# text lives in the tooltip's tool, out of another program's reach, so only its showing is seen.
balloons() {
    local style _ count=0
    while read -r style _; do (( 0x$style & 0x40 )) && count=$((count + 1)); done \
        < <(wine "$probe" shown tooltips_class32 2>/dev/null | tr -d '\r')
    echo $count
}
box_shows() { [[ $(state "#32770" "$title") == visible* ]]; }
box_text() { wine "$probe" texts "#32770" "$title" 2>/dev/null | tr -d '\r'; }

echo "== hotkeys in the per-user AudioConfig.cfg, one line malformed, one with Alt+F4; Ctrl+Alt+M held elsewhere"
{
    iconv -f UTF-16 -t UTF-8 "$peruser/AudioConfig.cfg" | tr -d '\r'
    printf '\n[Hotkeys]\nPresetS1=Ctrl+Alt+1\nEqualizer=Ctrl+Alt+E\nLed=Ctrl+Alt+Hyper\n'
    printf 'MicMute=Ctrl+Alt+M\nNextPreset=Ctrl+Alt+N ; one step\nPresetS3=Alt+F4\n'
} | sed 's/$/\r/' >"$work/config.txt"
bad_line=$(grep -n '^Led=' "$work/config.txt" | cut -d: -f1)
alt_f4_line=$(grep -n '^PresetS3=' "$work/config.txt" | cut -d: -f1)
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$work/config.txt"; } >"$peruser/AudioConfig.cfg"
wine "$holder" 3 77 300 >"$work/holder.txt" 2>&1 &  # Ctrl+Alt+M: MOD_CONTROL|MOD_ALT, 'M'
pids+=("$!")
wait_until 20 "the other program holds Ctrl+Alt+M" grep -q held "$work/holder.txt"

echo "== the start reports the line and the held key in one box"
start_sim_panel
wait_until 20 "the hotkey report shows" box_shows
report=$(box_text)
echo "$report"
# The lines as the file now stands: the start may have noted the installation's language in it.
bad_line=$(iconv -f UTF-16 -t UTF-8 "$peruser/AudioConfig.cfg" | grep -n '^Led=' | cut -d: -f1)
alt_f4_line=$(iconv -f UTF-16 -t UTF-8 "$peruser/AudioConfig.cfg" | grep -n '^PresetS3=' | cut -d: -f1)
grep -qF "Line $bad_line was ignored: Hyper is no key name." <<<"$report" ||
    fail "the report does not name line $bad_line"
grep -qF "Ctrl+Alt+M (Mute microphone) is in use by another program." <<<"$report" ||
    fail "the report does not name the held key"
grep -qF "Line $alt_f4_line was ignored: Alt+F4 is used by Windows and most programs. To take it all the same, write Alt+F4 ! on the line." <<<"$report" ||
    fail "the report does not warn about Alt+F4 on line $alt_f4_line"
grep -qF "Ctrl+Alt+1" <<<"$report" && fail "the report names a hotkey that works"
grep -qF "Ctrl+Alt+N" <<<"$report" && fail "the report names the hotkey with a note after it"
# Alt+F4 is still free for another program: the panel did not register it.
wine "$holder" 1 115 1 >"$work/alt-f4.txt" 2>&1 || true  # MOD_ALT, VK_F4
grep -q held "$work/alt-f4.txt" || fail "the panel took Alt+F4: $(cat "$work/alt-f4.txt")"
wine "$probe" close "#32770" "$title"
wait_until 10 "the report closes" eval '! box_shows'

echo "== Equalizer from the tray menu clears the bypass bit"
eq_on && fail "the equalizer is on before the menu turns it on"
tray_menu Down Down Down Down Down Down Return  # Open, S1 S2 S3 S4 Equalizer
wait_until 10 "the equalizer is on" eq_on

echo "== Room effect > Theater from the tray menu reaches the driver"
[[ $(device_value RoomEffect) == 0 ]] || fail "room effect starts at $(device_value RoomEffect)"
tray_menu Down Down Down Down Down Down Down Down Right Down Return  # Open ... 3D sound, Room effect > Theater
wait_until 10 "the driver has the theater" register_is RoomEffect 1

echo "== S1's 60 Hz band raised in the window; Preset S2 from the tray menu sends S2's bands"
restore_from_tray
wait_until 10 "the window file is written" showing EQPage
drag_control EQ60HzSliderImage 0 -300
wait_until 10 "register 288 is FF" register_is 288 FF
tray_menu Down Down Down Return
wait_until 10 "S2's 60 Hz band is sent" eval '! register_is 288 FF'

echo "== the hotkeys: Ctrl+Alt+1 picks S1, Ctrl+Alt+E turns the equalizer off, each with a balloon"
[[ $(balloons) == 0 ]] || fail "a balloon shows before any hotkey"
hotkey ctrl+alt+1
wait_until 10 "S1's 60 Hz band is sent again" register_is 288 FF
wait_until 10 "a balloon shows" is 1 balloons
wait_until 40 "the balloon is gone" is 0 balloons
hotkey ctrl+alt+e
wait_until 10 "the equalizer is off" eval '! eq_on'
wait_until 10 "a balloon shows" is 1 balloons

echo "== NextPreset held 1.2 s moves one preset: S4 to S1, not on to S2 or S3"
tray_menu Down Down Down Down Down Return  # Open, S1 S2 S3 S4
wait_until 10 "S4's bands are sent" eval '! register_is 288 FF'
xdotool mousemove $tray_x $tray_y sleep 0.3 keydown ctrl+alt+n sleep 1.2 keyup ctrl+alt+n
wait_until 10 "S1's bands are sent" register_is 288 FF
sleep 2
register_is 288 FF || fail "the held NextPreset moved past S1"

echo "== without the device: the locked menu items do nothing, a hotkey only tells the user"
wine "$exe" /unplug
wait_until 15 "the device is gone" register_is Present 0
wait_until 40 "the balloon is gone" is 0 balloons
# A grey item is not picked; were it picked, the action would be refused with a balloon.
tray_menu Down Down Down Down Down Down Return  # Equalizer
sleep 3
[[ $(balloons) == 0 ]] || fail "the Equalizer item is not grey without the device"
box_shows && fail "a menu item opened a box"
hotkey ctrl+alt+e
wait_until 10 "a balloon tells there is no device" is 1 balloons
sleep 1
box_shows && fail "the hotkey opened a box instead of a notification"
wine "$exe" /plug
wait_until 15 "the device is back" register_is Present 1
eq_on && fail "the locked hotkey changed the equalizer"

echo "== the tray's switch for profiles that follow the program in front is kept per user"
[[ $(user_choice AppProfiles) == "" ]] || fail "the switch is stored before it was used"
tray_menu Up Up Up Up Up Up Return  # Close, Skin, Language, New devices, Copy support report, the switch
wait_until 10 "the switch is stored off" is 0 user_choice AppProfiles
tray_menu Up Up Up Up Up Up Return
wait_until 10 "the switch is stored on" is 1 user_choice AppProfiles
user_choice PresetS1 | grep -qF Ctrl+Alt+1 || fail "the hotkeys did not stay in the file"

echo "== a profile linked to notepad while notepad is in front, the user's own settings after"
band60() { echo "$(device_value 288) $(device_value 289)"; }
# S1 sent anew, so that the registers hold the user's settings and not an older page's
hotkey ctrl+alt+1
sleep 1
own=$(band60)
[[ $own != "23 01" ]] || fail "the 60 Hz band already holds the linked profile's 123"
{
    printf '[EQ]\n'
    for preset in 1 2 3 4; do printf 'S%d=0x123,0x400,0x400,0x400,0x400,1\n' $preset; done
    printf '[3D]\nLeftAlpha=10\nLeftBeta=3\nRightAlpha=10\nRightBeta=3\nFBM=1\n3DEN=0\n'
    printf '[Effect]\nCurrentEffect=1\n[Virtual7ch1]\n'
    for speaker in C L LS LB RB RS SUB R; do printf '%s=100,100\n' $speaker; done
    printf '7ch1EN=0\n[LED]\nLEDON=1\n'
} | sed 's/$/\r/' >"$peruser/Notepad sound.ini"
linked=$(winepath -w "$peruser/Notepad sound.ini" | tr -d '\r')
{
    iconv -f UTF-16 -t UTF-8 "$peruser/AudioConfig.cfg" | tr -d '\r'
    printf '\n[AppProfiles]\nnotepad.exe=%s\n' "$linked"
} | sed 's/$/\r/' >"$work/config.txt"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$work/config.txt"; } >"$peruser/AudioConfig.cfg"
wine notepad >/dev/null 2>&1 &
pids+=($!)
wait_until 20 "notepad's profile is on the device" is "23 01" band60
wine regedit >/dev/null 2>&1 &
pids+=($!)
wait_until 20 "the user's own settings are back" is "$own" band60
kill "${pids[@]: -2}" 2>/dev/null || true
# On a 64-bit Windows regedit outlives its launcher: it is closed as a user closes it once its
# launcher is gone, so that the tray menu below does not open over it.
sleep 2
wine "$probe" close RegEdit_RegEdit "Registry Editor" >/dev/null 2>&1 || true
wait_until 20 "regedit is gone" eval '[[ $(state RegEdit_RegEdit "Registry Editor") != visible* ]]'

echo "== the two dialogs of \"Link a sound profile\" say what to choose"
dialog_shows() { wine "$probe" shown "#32770" 2>/dev/null | tr -d '\r' | grep -qF "$1"; }
profile_title="Choose the sound profile to link to a program"
program_title="Choose the program for the sound profile"
tray_menu Up Up Up Up Up Up Up Up Return  # ... Copy support report, the switch, Unlink, Link
wait_until 20 "the profile dialog shows with its title" dialog_shows "$profile_title"
xdotool search --name "^$profile_title\$" windowfocus --sync sleep 0.3 type --delay 30 "$linked"
xdotool key Return
wait_until 20 "the program dialog shows with its title" dialog_shows "$program_title"
wine "$probe" close "#32770" "$program_title" >/dev/null 2>&1 || true
wait_until 20 "the program dialog is gone" eval '! dialog_shows "$program_title"'

echo "== the panel started while regedit is in front: the first switch to notepad is taken"
send_exit "$panel"
ended "$panel" 20
wine regedit >/dev/null 2>&1 &
editor=$!
pids+=("$editor")
wait_until 20 "regedit shows" eval '[[ $(state RegEdit_RegEdit "Registry Editor") == visible* ]]'
start_sim_panel
sleep 2
[[ $(band60) != "23 01" ]] || fail "notepad's profile is on with regedit in front"
wine notepad >/dev/null 2>&1 &
pids+=($!)
wait_until 20 "notepad's profile is on the device at the first switch" is "23 01" band60

echo "== the panel started while notepad is in front: its profile goes on without a switch"
# A program that stays in front raises no event: under Wine, not even when its window is brought
# forward again from a window that is not Wine's, so the panel asks which program is in front.
send_exit "$panel"
ended "$panel" 20
kill "$editor" 2>/dev/null || true
sleep 2
wine "$probe" close RegEdit_RegEdit "Registry Editor" >/dev/null 2>&1 || true
wait_until 20 "regedit is gone" eval '[[ $(state RegEdit_RegEdit "Registry Editor") != visible* ]]'
start_sim_panel
wait_until 20 "notepad's profile is on the device" is "23 01" band60
kill "${pids[@]: -2:1}" 2>/dev/null || true

echo "== the exit message ends it"
send_exit "$panel"
ended "$panel" 20
rm -rf "$work"
echo "PASS"
