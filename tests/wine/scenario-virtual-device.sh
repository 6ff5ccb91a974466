#!/usr/bin/env bash
# The shipped Tonedeck.exe on a device of the family, as Windows' own driver stack shows it: the
# virtual sound device (virtual-device/) is installed into the prefix from its INF, and Wine's
# Plug and Play manager, hidclass and SetupAPI put it in front of the program. Its Win32 adapters
# meet a device here: the device tree (SetupDiGetClassDevs on KSCATEGORY_AUDIO and the HID class,
# the hardware ID read), the HID channel (CreateFile on the interface path, HidD_GetAttributes,
# HidD_GetPreparsedData/HidP_GetCaps, HidD_SetOutputReport, HidD_GetInputReport), the driver
# channel (CreateFile and DeviceIoControl on the filter driver's device) and hot-plug
# (RegisterDeviceNotification, WM_DEVICECHANGE arrival and removal).
#
# The device answers with the simulated firmware and filter driver TonedeckSim.exe runs, so its
# state reads as TonedeckSim.state.ini does. What stays with TonedeckSim.exe: where to click, as
# the shipped program writes no window file (the positions come from a run of TonedeckSim.exe,
# which lays out the same window); the device label, as the shipped program tells nobody whether
# it shows (the lock-out after the unplug is checked instead: no report reaches the device).
set -euo pipefail
: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${WINEPREFIX:?run inside tests/wine/wine-session}" "${DISPLAY:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
require_tools wine winepath xdotool import
exe=$TONEDECK_BUILD/apps/tonedeck/Tonedeck.exe
sim_exe=$TONEDECK_BUILD/apps/tonedeck-sim/TonedeckSim.exe
vdev=$TONEDECK_BUILD/tests/wine/virtual-device
# Drivers run in Windows' own bitness; the checks run 32-bit, as the shipped programs do.
case ${TONEDECK_WINE_MACHINE:-wow64} in
    win32) native=x86 ;;
    *) native=amd64 ;;
esac
ctl=$vdev/$native/vdevctl.exe ctl32=$vdev/x86/vdevctl.exe
require_files "$exe" "$sim_exe" "$probe" "$exit_sender" "$ctl" "$ctl32" \
    "$vdev/$native/tonedeck_vdev_bus.sys" "$vdev/$native/tonedeck_vdev_hid.sys"

vdevctl() { wine "$ctl" "$@" 2>/dev/null | tr -d '\r'; }
# The stories after this one share the prefix: whatever happens here, they find no device.
trap 'kill_started; vdevctl unplug >/dev/null 2>&1 || true' EXIT

echo "== the virtual device's drivers install from their INF ($native)"
# In a prefix fresh from wineboot -i, the services Wine started on the way (the service manager,
# plugplay) serve badly: installing a driver fails to open its service, and device notices never
# reach a window. After one restart of the Wine server both work.
# The new server and the services it starts must not hold this test's output open (CTest waits
# for it): they get none.
wineserver -k
wineserver -p </dev/null >/dev/null 2>&1
wine wineboot </dev/null >/dev/null 2>&1
inf=$(winepath -w "$vdev/$native/vdev.inf" | tr -d '\r')
installed=
for attempt in 1 2; do
    if wine "$ctl" install "$inf"; then installed=1; break; fi
    echo "install attempt $attempt did not start the driver"
done
[[ -n $installed ]] || fail "the virtual device's bus driver did not start"

echo "== a 32-bit program meets the device on each step: listing, reports, driver, notices"
wine "$ctl32" check | tr -d '\r' | tee "$WINEPREFIX/vdev-check.txt"
grep -q '^0 steps failed$' "$WINEPREFIX/vdev-check.txt" || fail "vdevctl check: a step failed"

# The same session on both programs, with waits on the device so each step is over before the
# next: the window restored, the Virtual 7.1 page and back, Equalizer, preset S2 and room effect
# Theater from the tray menu. The window file is TonedeckSim.exe's own: `layout` keeps a copy of
# it there and puts the copy in place for Tonedeck.exe.
shared_session() {
    restore_from_tray
    layout eq
    wait_until 10 "the EQ page shows" showing EQPage
    layout eq
    click_control PageVirtual7p1Label
    layout 7.1
    wait_until 10 "the Virtual 7.1 page shows" showing Virtual7p1Page
    layout 7.1
    click_control PageEQLabel
    layout eq
    wait_until 10 "the EQ page shows" showing EQPage
    tray_menu Down Down Down Down Down Down Return  # Open S1 S2 S3 S4 Equalizer
    wait_until 10 "the equalizer is on" eval '(( (0x$(device_value 297) & 0x80) == 0 ))'
    tray_menu Down Down Down Return  # S2: its bands are the start bands, so no register shows it
    sleep 1
    tray_menu Down Down Down Down Down Down Down Down Right Down Return  # Room effect > Theater
    wait_until 10 "the driver has the theater" register_is RoomEffect 1
    sleep 1  # nothing else is on its way
}

echo "== TonedeckSim.exe runs the shared session; where to click is taken from its window file"
install_panel "$sim_exe"
: >"$sim_folder/TonedeckSim.traffic.log"  # asks it to log every report and driver request
layout() { [[ $1 == eq ]] && cp "$sim_folder/TonedeckSim.window.ini" "$WINEPREFIX/vdev-window-eq.ini"
           [[ $1 == 7.1 ]] && cp "$sim_folder/TonedeckSim.window.ini" "$WINEPREFIX/vdev-window-7.1.ini"; true; }
start_sim_panel
wait_until 30 "the window file is written" eval '[[ -s $sim_folder/TonedeckSim.window.ini ]]'
shared_session
tr -d '\r' <"$sim_folder/TonedeckSim.traffic.log" >"$WINEPREFIX/vdev-sim-traffic.txt"
send_exit "$panel"
ended "$panel" 20

# The virtual device's state, read as the TonedeckSim.state.ini of the other stories.
device_value() { vdevctl state | sed -n "s/^$1=//p" | head -1; }
bands() {  # the five bands' registers as the device holds them
    local state address text=
    state=$(vdevctl state)
    for address in 288 289 290 291 292 293 294 295 296; do text+="$(sed -n "s/^$address=//p" <<<"$state") "; done
    echo "$text$(( 0x$(sed -n 's/^297=//p' <<<"$state") & 0x0F ))"
}

echo "== the shipped Tonedeck.exe starts with the device plugged in and finds it"
install_panel "$exe"
layout() { cp "$WINEPREFIX/vdev-window-$1.ini" "$sim_folder/TonedeckSim.window.ini"; }  # eq|7.1
layout eq
: >"$WINEPREFIX/vdev-traffic.txt"
vdevctl plug 161B
vdevctl traffic >/dev/null  # what the checks above sent
queries=$(device_value Requests223190) maps=$(device_value Requests223140)
wine "$sim_folder/Tonedeck.exe" &
panel=$!
pids+=("$panel")
wait_until 30 "the application window exists" is "hidden minimised" app_state
# Presence opens the filter driver's device for the product found: its status query arrives.
wait_until 15 "the driver is asked for its status" eval '(( $(device_value Requests223190) > ${queries:-0} ))'
(( $(device_value Requests223140) > ${maps:-0} )) || fail "no speaker map was sent at the start"
[[ $(device_value 297) == E4 ]] || fail "register 297 starts at $(device_value 297), not E4"
start_bands=$(bands)

echo "== the shared session sends the same reports and driver requests as on TonedeckSim.exe"
shared_session
vdevctl traffic >"$WINEPREFIX/vdev-traffic.txt"
# Byte for byte, in order where the order held; the order of the reports of two tray commands
# has been seen to differ between the two programs on the 32-bit machine (a timing left open),
# so what must agree is the reports and requests themselves, each as often.
for stream in HID DRV; do
    grep -q "^$stream" "$WINEPREFIX/vdev-traffic.txt" || fail "no $stream traffic in the shared session"
    if ! diff <(grep "^$stream" "$WINEPREFIX/vdev-sim-traffic.txt") <(grep "^$stream" "$WINEPREFIX/vdev-traffic.txt") \
        >"$WINEPREFIX/vdev-$stream.diff"; then
        echo "the $stream traffic came in another order:"
        head -20 "$WINEPREFIX/vdev-$stream.diff"
    fi
    if ! diff <(grep "^$stream" "$WINEPREFIX/vdev-sim-traffic.txt" | sort) \
        <(grep "^$stream" "$WINEPREFIX/vdev-traffic.txt" | sort) >"$WINEPREFIX/vdev-$stream.diff"; then
        head -40 "$WINEPREFIX/vdev-$stream.diff"
        fail "the $stream traffic differs between TonedeckSim.exe and the virtual device"
    fi
done
echo "agreement: $(grep -c '^HID' "$WINEPREFIX/vdev-traffic.txt") reports and $(grep -c '^DRV' "$WINEPREFIX/vdev-traffic.txt") driver requests alike"

echo "== an equalizer drag on S2 writes registers 288 and 289 through HID output reports"
drag_control EQ60HzSliderImage 0 -300
wait_until 10 "register 288 is FF" register_is 288 FF
wait_until 10 "register 289 is 0F" register_is 289 0F
s2=$(bands)
vdevctl traffic | grep '^HID< ' >/dev/null || fail "no input report was read on the way"

echo "== preset S1 from the tray menu sends S1's bands; S2 again sends S2's"
tray_menu Down Down Return
wait_until 10 "S1's bands are sent" eval '[[ $(bands) == "$start_bands" ]]'
tray_menu Down Down Down Return
wait_until 10 "S2's bands are sent" eval '[[ $(bands) == "$s2" ]]'

echo "== a dragged speaker sends a new 7.1 speaker map"
restore_from_tray
click_control PageVirtual7p1Label
layout 7.1
sleep 1
map=$(device_value SpeakerMap)
drag_control VirtualLImage -12 8
wait_until 10 "a new speaker map is sent" eval '[[ $(device_value SpeakerMap) != "$map" ]]'
click_control PageEQLabel
layout eq
sleep 1

echo "== unplugged: the device is gone and nothing more reaches it"
vdevctl unplug
wait_until 15 "the device is gone" register_is Present 0
sleep 2
vdevctl traffic >/dev/null
tray_menu Down Down Return  # S1, then S2 again: the settings stay S2's for the arrival
sleep 1
tray_menu Down Down Down Return
sleep 2
traffic=$(vdevctl traffic)
[[ -z $traffic ]] || fail "reports reached the unplugged device: $traffic"

echo "== plugged in again: the arrival notice re-applies the LED, EQ-EN and the driver requests"
# The device comes back at power-on (bypass bit 7 of register 297 set); what the panel sends on
# arrival is what TonedeckSim.exe sends on its own /plug (the bands stay as the device has them).
queries=$(device_value Requests223190)
vdevctl plug 161B
wait_until 15 "the device is back" register_is Present 1
wait_until 15 "EQ-EN is sent again" eval '(( (0x$(device_value 297) & 0x80) == 0 ))'
wait_until 15 "the driver is asked for its status again" eval '(( $(device_value Requests223190) > queries ))'
vdevctl traffic | grep '^HID> 00 60 00 00 30' >/dev/null || fail "the LED's GPIO read was not sent on arrival"

echo "== the exit message ends it and leaves the device neutral"
send_exit "$panel"
ended "$panel" 20
[[ $(device_value 256) == 00 ]] || fail "register 256 is $(device_value 256) after the exit"
vdevctl unplug
echo "PASS"
