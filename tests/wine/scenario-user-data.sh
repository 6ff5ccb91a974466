#!/usr/bin/env bash
# The user's settings under Wine, for a Windows user whose name is Cyrillic: a change made from
# the tray survives the end of the session (log-off or shut-down, when Windows ends the program
# without closing it); a LastProfile.ini that cannot be written is told with the file and the
# system's reason; the Save dialog asks before it replaces a file.
set -euo pipefail
: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${WINEPREFIX:?run inside tests/wine/wine-session}" "${DISPLAY:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine wineboot wineserver winepath xdotool iconv
exe=$TONEDECK_BUILD/apps/tonedeck-sim/TonedeckSim.exe
require_files "$exe" "$probe" "$exit_sender"

# A prefix of its own: the user name is fixed when a prefix is made.
user_name=Дмитрий
export WINEPREFIX=$(dirname "$WINEPREFIX")/prefix-cyrillic
mkdir -p "$WINEPREFIX"
stop_prefix() { kill_started; wineserver -k >/dev/null 2>&1 || true; }
trap stop_prefix EXIT
export USER=$user_name LOGNAME=$user_name
wineboot -i >/dev/null 2>&1
home=$WINEPREFIX/drive_c/users/$user_name
[[ -d $home/AppData/Roaming ]] || fail "no profile folder of $user_name: $(ls "$WINEPREFIX/drive_c/users")"
install_panel "$exe" "$home/AppData/Roaming/Tonedeck"

eq_on() { (( (0x$(device_value 297) & 0x80) == 0 )); }  # the bypass bit 7 clear
box_shows() { [[ $(state "#32770" "$title") == visible* ]]; }
box_text() { wine "$probe" texts "#32770" "$title" 2>/dev/null | tr -d '\r'; }
profile_line() { ini_value "$peruser/LastProfile.ini" "$1"; }

echo "== Equalizer on from the tray menu, then the session ends"
start_sim_panel
eq_on && fail "the equalizer is on before the menu turns it on"
tray_menu Down Down Down Down Down Down Return  # Open, S1 S2 S3 S4 Equalizer
wait_until 10 "the equalizer is on" eq_on
wine wineboot --end-session --force >/dev/null 2>&1 || true
wait_until 30 "the session's end ends the panel" eval '! kill -0 "$panel" 2>/dev/null'
[[ $(profile_line S1) == *,1 ]] || fail "LastProfile.ini holds S1='$(profile_line S1)', not the equalizer on"

echo "== the next start has the equalizer on"
rm -f "$sim_folder/TonedeckSim.state.ini"  # the device as the next start leaves it
start_sim_panel
wait_until 20 "the equalizer is on again" eq_on

echo "== a read-only LastProfile.ini: a change in the window is told, with the file and the reason"
saved=$(md5sum <"$peruser/LastProfile.ini")
chmod a-w "$peruser/LastProfile.ini"  # Wine's read-only attribute
restore_from_tray
wait_until 10 "the window file is written" showing EQPage
click_control LEDImage
wait_until 20 "the error box shows" box_shows
text=$(box_text)
echo "$text"
grep -qF "LastProfile.ini" <<<"$text" || fail "the box does not name the file"
grep -qiF "denied" <<<"$text" || fail "the box does not give the system's reason"
[[ $(md5sum <"$peruser/LastProfile.ini") == "$saved" ]] || fail "the read-only file changed"
wine "$probe" close "#32770" "$title"
wait_until 10 "the box closes" eval '! box_shows'
chmod u+w "$peruser/LastProfile.ini"

echo "== Save asks before it replaces a file"
profiles=$home/Tonedeck  # USERPROFILE\Tonedeck, where the dialogs start
mkdir -p "$profiles"
printf '[Mine]\r\nkeep=me\r\n' >"$profiles/mysound.ini"
mine=$(md5sum <"$profiles/mysound.ini")
dialog_shows() { [[ -n $(wine "$probe" shown "#32770" 2>/dev/null | tr -d '\r' | grep -v "^[0-9a-f]* $title\$") ]]; }
click_control Menu1Label
wait_until 20 "the Save dialog shows" dialog_shows
read -r _ dx dy dw dh <<<"$(wine "$probe" state "#32770" "Save As" 2>/dev/null | tr -d '\r')"
xdotool mousemove $((dx + dw / 2)) $((dy + dh / 2)) sleep 0.3 type --delay 50 mysound
xdotool key Return
# Wine's comdlg32 asks in a box captioned "Error": "File already exists. Do you want to replace it?"
question() { wine "$probe" texts "#32770" Error 2>/dev/null | tr -d '\r'; }
wait_until 20 "the replace question shows" eval 'question | grep -q "already exists"'
read -r _ qx qy qw qh <<<"$(state "#32770" Error)"
xdotool mousemove $((qx + qw / 2)) $((qy + qh / 2)) sleep 0.3 key n  # No: back in the dialog
wait_until 10 "the question closes" eval '! question | grep -q "already exists"'
xdotool mousemove $((dx + dw / 2)) $((dy + dh / 2)) sleep 0.3 key Escape  # the dialog cancelled
wait_until 20 "the Save dialog closes" eval '! dialog_shows'
[[ $(md5sum <"$profiles/mysound.ini") == "$mine" ]] || fail "the file was replaced without asking"

echo "== Close still saves and ends the panel"
send_exit "$panel"
ended "$panel" 40
echo "PASS"
