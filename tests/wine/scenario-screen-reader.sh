#!/usr/bin/env bash
# The panel as a screen reader meets it, from read-accessibility's own process: every drawn
# control of the page with a name, a role and, for sliders, a value, at the places the window
# draws them; a press through the interface reaches the device and raises its change event; a
# key that moves the focused slider raises a value change.
set -euo pipefail
: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${WINEPREFIX:?run inside tests/wine/wine-session}" "${DISPLAY:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine winepath xdotool
exe=$TONEDECK_BUILD/apps/tonedeck-sim/TonedeckSim.exe
reader=$TONEDECK_BUILD/tests/wine/tools/read-accessibility.exe
require_files "$exe" "$reader" "$probe" "$exit_sender"
work=$(mktemp -d)
trap 'kill_started; rm -rf "$work"' EXIT

read_panel() {  # [--events N] STEP...: what read-accessibility prints; fails when it fails
    local watch=()
    if [[ $1 == --events ]]; then watch=("$1" "$2"); shift 2; fi
    local out
    out=$(wine "$reader" "${watch[@]}" TAudioMainForm TonedeckApp "$@" 2>&1) ||
        fail "read-accessibility $*: $out"
    tr -d '\r' <<<"$out"
}
children() { grep '^child ' <<<"$1"; }
tree_has() { grep -q "$1" <<<"$(read_panel tree)"; }  # pattern (read whole: no broken pipe)
child_line() { grep -m1 "name=\"$2\"" <<<"$1" || fail "no control named '$2' in
$1"; }  # tree name
# Each main-window control a reader must find, with its role, on every page (English).
own_controls='Minimize|push-button
Close to the tray|push-button
Equalizer|page-tab
Room effects|page-tab
Device light|check-button
Sync to device|check-button
Save|push-button
Load|push-button'

install_panel "$exe"
start_sim_panel
restore_from_tray
wait_until 10 "the window file is written" showing EQPage
xdotool search --name '^TonedeckApp$' windowfocus --sync

echo "== every control of every page has a name, a role and (sliders) a value"
for pair in PageEQLabel:EQPage Page3DLabel:D3Page PageEffectLabel:EffectPage \
    PageMicLabel:MicPage PageVirtual7p1Label:Virtual7p1Page; do
    tab=${pair%:*}
    click_control "$tab"
    wait_until 10 "$tab's page shows" showing "${pair#*:}"
    tree=$(read_panel tree)
    grep -q '^client role=client name="TonedeckApp"' <<<"$tree" || fail "no client object:
$tree"
    count=$(children "$tree" | wc -l)
    (( count >= 15 )) || fail "$tab: only $count controls reach the reader:
$tree"
    while read -r line; do
        [[ $line =~ role=(push-button|check-button|radio-button|slider|page-tab)\ name=\"[^\"]+\" ]] ||
            fail "$tab: a control without a name or a known role: $line"
        if [[ $line == *role=slider* ]]; then
            [[ $line =~ value=\"[^\"]+\" ]] || fail "$tab: a slider without a value: $line"
        fi
    done < <(children "$tree")
    while IFS='|' read -r name role; do
        [[ $(child_line "$tree" "$name") == *"role=$role "* ]] ||
            fail "$tab: '$name' is no $role: $(child_line "$tree" "$name")"
    done <<<"$own_controls"
    echo "$tab: $count controls"
done

echo "== places: the close button where the window draws it"
click_control PageEQLabel
wait_until 10 "the equalizer page shows" showing EQPage
tree=$(read_panel tree)
read -r _ origin <<<"$(grep '^origin ' <<<"$tree")"
expected="location=$((${origin%,*} + $(control_field CloseImage 0))),$((${origin#*,} + $(control_field CloseImage 1))),$(control_field CloseImage 2),$(control_field CloseImage 3)"
[[ $(child_line "$tree" "Close to the tray") == *"$expected"* ]] ||
    fail "the close button is not at $expected: $(child_line "$tree" "Close to the tray")"

echo "== a press through the interface: EQ ON clears the bypass bit and says it is checked"
(( 0x$(device_value 297) & 0x80 )) || fail "bypass bit is clear before EQ ON: $(device_value 297)"
[[ $(child_line "$tree" "EQ ON") != *checked* ]] || fail "EQ ON starts checked"
events=$(read_panel --events 1 press "EQ ON" wait 1)
wait_until 10 "the bypass bit clears" eval '(( (0x$(device_value 297) & 0x80) == 0 ))'
id=$(child_line "$tree" "EQ ON" | awk '{ print $2 }')
grep -q "^event state-change $id\$" <<<"$events" || fail "no state change of child $id:
$events"
[[ $(child_line "$(read_panel tree)" "EQ ON") == *checked* ]] || fail "EQ ON does not read checked"

echo "== the focused slider's value follows the arrow keys, with a value change event"
slider=$(children "$tree" | grep -m1 'role=slider')
name=$(sed 's/.* name="\([^"]*\)".*/\1/' <<<"$slider")
id=$(awk '{ print $2 }' <<<"$slider")
value=$(sed 's/.* value="\([^"]*\)".*/\1/' <<<"$slider")
read_panel focus "$name" >/dev/null
wait_until 10 "'$name' reads focused" tree_has "name=\"$name\" state=[^ ]*focused"
read_panel --events 1 wait 1 >"$work/events" &
reading=$!
sleep 1.5
xdotool key Up
wait "$reading" || fail "no event after the key: $(cat "$work/events")"
grep -q "^event value-change $id\$" "$work/events" || fail "no value change of child $id:
$(cat "$work/events")"
after=$(child_line "$(read_panel tree)" "$name" | sed 's/.* value="\([^"]*\)".*/\1/')
[[ $after != "$value" ]] || fail "'$name' still reads $value after Up"
echo "'$name': $value -> $after"

send_exit "$panel"
ended "$panel" 15
echo "PASS"
