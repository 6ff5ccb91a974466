#!/usr/bin/env bash
# Screen readers reach self-drawn controls from their own process: read-accessibility reads the
# controls accessible-demo serves through AccessibleWindow (names, roles, states, values, places
# at 96 and 144 dpi, hit testing, wrong calls), presses and focuses them through the interface,
# sees the change events each press causes, and is cut off cleanly once the window detaches.
set -euo pipefail
: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${WINEPREFIX:?run inside tests/wine/wine-session}" "${DISPLAY:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine
tools=$TONEDECK_BUILD/tests/wine/tools
reader=$tools/read-accessibility.exe demo=$tools/accessible-demo.exe
require_files "$reader" "$demo" "$probe"
class=TonedeckAccessibleDemo title="Accessible demo"
work=$(mktemp -d)
trap 'kill_started; rm -rf "$work"; wine reg delete "HKCU\\Control Panel\\Desktop" /v LogPixels /f >/dev/null 2>&1 || true' EXIT

demo_pid=
start_demo() {
    wine "$demo" >"$work/demo.log" 2>&1 &
    demo_pid=$!
    pids+=("$demo_pid")
    wait_until 20 "the demo window shows" grep -q ready "$work/demo.log"
}
close_demo() {
    wine "$probe" close "$class" "$title" >/dev/null 2>&1
    ended "$demo_pid" 20
}
read_demo() { wine "$reader" "$@" 2>&1 | tr -d '\r'; }  # [--events N] STEP...: the output
expect() {  # what expected actual
    [[ "$3" == "$2" ]] || fail "$1: expected
$2
got
$3"
}
pressed() { tr -d '\r' <"$work/demo.log" | grep -qx "$1"; }  # line: the demo recorded that request

# The controls accessible-demo serves, in 96-dpi units: name role state [value] action.
main_page() {
    cat <<'LIST'
Language: English|push-button|focused,focusable||Press
Equalizer|check-button|focusable||Check
No room|radio-button|checked,focusable||Check
Hall|radio-button|focusable||Check
Volume|slider|focusable|50 %|
Louder|push-button|focusable||Press
Microphone|push-button|unavailable||Press
Main|page-tab|selected,focusable,selectable||Switch
3D|page-tab|focusable,selectable||Switch
Detach|push-button|focusable||Press
LIST
}
expected_tree() {  # dpi origin-x origin-y client-state < controls: the lines `tree` must print
    local dpi=$1 ox=$2 oy=$3 n=0 name role states value action line
    local -a lines=()
    while IFS='|' read -r name role states value action; do
        local left=$((10 + n % 3 * 110)) top=$((10 + n / 3 * 40))
        local x=$((left * dpi / 96)) y=$((top * dpi / 96))
        local w=$(((left + 100) * dpi / 96 - x)) h=$(((top + 30) * dpi / 96 - y))
        n=$((n + 1))
        line="child $n role=$role name=\"$name\" state=$states"
        [[ -n $value ]] && line+=" value=\"$value\""
        [[ -n $action ]] && line+=" action=\"$action\""
        lines+=("$line location=$((ox + x)),$((oy + y)),$w,$h")
    done
    echo "origin $ox,$oy"
    echo "client role=client name=\"$title\" state=$4 location=$ox,$oy,340,170"
    echo "children ${#lines[@]}"
    printf '%s\n' "${lines[@]}"
}

for dpi in 96 144; do
    echo "== every control read from another process at $dpi dpi"
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    start_demo
    read -r shown left top _ <<<"$(state "$class" "$title")"
    [[ $shown == visible ]] || fail "the demo window is not visible"
    tree=$(read_demo "$class" "$title" tree)
    expect "the tree at $dpi dpi" "$(main_page | expected_tree "$dpi" "$left" "$top" focusable)" "$tree"
    # The middle of Volume (child 5), a corner of the client with no control, and outside.
    hits=$(read_demo "$class" "$title" hit $((left + 170 * dpi / 96)) $((top + 65 * dpi / 96)) \
        hit $((left + 2)) $((top + 2)) hit $((left - 5)) $((top - 5)))
    expect "hit testing at $dpi dpi" "hit $((left + 170 * dpi / 96)),$((top + 65 * dpi / 96)) child=5
hit $((left + 2)),$((top + 2)) child=0
hit $((left - 5)),$((top - 5)) none" "$hits"
    ((dpi == 144)) && { close_demo; break; }

    echo "== wrong calls get the documented answers"
    expect "wrong calls" "bad name-past-the-end hr=80070057
bad name-negative hr=80070057
bad name-not-i4 hr=80070057
bad child-simple hr=00000001
bad action-client hr=80020003
bad action-past-the-end hr=80070057
bad value-client hr=80020003
bad navigate-first hr=00000000
navigate-first child=1
bad navigate-past-last hr=00000001
bad parent hr=00000000" "$(read_demo "$class" "$title" bad | grep -v '^bad parent-\|^parent role')"
    # The parent is the window's standard object (Wine answers its role with E_NOTIMPL).
    read_demo "$class" "$title" bad | grep -q '^bad parent-role' || fail "the parent is no IAccessible"

    # The demo's grid: 1 2 3 / 4 5 6 / 7 8 9 / 10.
    expect "moving about" "navigate 0 first child=1 hr=00000000
navigate 0 last child=10 hr=00000000
navigate 5 next child=6 hr=00000000
navigate 1 previous child=-1 hr=00000001
navigate 2 down child=5 hr=00000000
navigate 8 up child=5 hr=00000000
navigate 4 right child=5 hr=00000000
navigate 6 left child=5 hr=00000000
navigate 6 right child=-1 hr=00000001
navigate 10 down child=-1 hr=00000001" "$(read_demo "$class" "$title" navigate 0 first navigate 0 last \
        navigate 5 next navigate 1 previous navigate 2 down navigate 8 up navigate 4 right \
        navigate 6 left navigate 6 right navigate 10 down)"

    echo "== presses through the reader change the controls and raise their events"
    expect "switching on, choosing a radio" "press 2 hr=00000000
press 4 hr=00000000
event state-change 2
event state-change 3
event state-change 4" "$(read_demo --events 3 "$class" "$title" press Equalizer press Hall)"
    pressed "press 2 Equalizer" && pressed "press 4 Hall" || fail "the demo did not get the presses"
    expect "moving the focus" "focus 6 hr=00000000
event state-change 1
event state-change 6
event focus 6" "$(read_demo --events 3 "$class" "$title" focus Louder)"
    pressed "focus 6 Louder" || fail "the demo did not get the focus request"
    expect "a new caption and a new value" "press 1 hr=00000000
press 6 hr=00000000
event name-change 1
event value-change 5" "$(read_demo --events 2 "$class" "$title" press "Language: English" press Louder)"
    tree=$(read_demo "$class" "$title" tree)
    for line in 'child 1 role=push-button name="Language: Deutsch" state=focusable action="Press"' \
        'child 2 role=check-button name="Equalizer" state=checked,focusable action="Uncheck"' \
        'child 3 role=radio-button name="No room" state=focusable action="Check"' \
        'child 4 role=radio-button name="Hall" state=checked,focusable action="Check"' \
        'child 5 role=slider name="Volume" state=focusable value="60 %"' \
        'child 6 role=push-button name="Louder" state=focused,focusable action="Press"'; do
        grep -qF "$line " <<<"$tree" || fail "after the presses the tree lacks: $line
$tree"
    done
    echo "== another page is one reorder, then the reader reads the new set"
    pages=$(read_demo --events 2 "$class" "$title" press 3D wait 2 tree)
    grep -qx "children 4" <<<"$pages" || fail "the 3D page does not have 4 children:
$pages"
    grep -qF 'child 4 role=page-tab name="3D" state=selected,focusable,selectable' <<<"$pages" ||
        fail "the 3D tab is not selected:
$pages"
    expect "events of the page switch" "event reorder 0
event focus 1" "$(grep '^event' <<<"$pages")"
    # Unavailable, sliders and the client have no default action.
    [[ $(read_demo "$class" "$title" press Depth) == "press 2 hr=80020003" ]] ||
        fail "a slider took a default action"
    read_demo --events 2 "$class" "$title" press Main wait 2 count | grep -qx "count 10 hr=00000000" ||
        fail "the main page did not come back"

    echo "== once the window detaches, a reader holding the object is cut off"
    detached=$(read_demo "$class" "$title" press Detach cut-off again tree)
    # RPC_E_DISCONNECTED from the object itself when the call was on its way as it detached;
    # through the disconnected proxy Windows answers CO_E_OBJNOTCONNECTED, Wine RPC_S_UNKNOWN_IF.
    grep -qE '^cut-off hr=(80010108|800401fd|800706b5)$' <<<"$detached" ||
        fail "a detached object still answered:
$detached"
    # Asked anew, the window gives the system's own object for its client: no children.
    grep -qx "children 0" <<<"$detached" || fail "the window still serves its controls:
$detached"
    pressed "press 10 Detach" || fail "the demo did not get the Detach press"
    close_demo
    pressed closed || fail "the demo did not close cleanly"
done
echo "PASS"
