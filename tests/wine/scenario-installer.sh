#!/usr/bin/env bash
# The shipped installer under Wine, as a user runs it, on the machine the session made
# (TONEDECK_WINE_MACHINE): the wizard is driven with the mouse and keys, then what it placed is
# checked (files in their folders, both registry views, which payload went where, the trace
# lines, the services, the started control panel) and listed. A second run over the first
# replaces everything; the uninstaller then takes it all away again but for a skin and a language
# the user added in the install folder, and a comparison of the whole prefix before and after
# shows that nothing but those and the user's own folder is left. The installer's list of what it
# placed names every file of the install folder; on the 64-bit machine's Windows 10 run the list
# is taken away first, so the uninstaller falls back to what this release carries.
# First of all a wizard is cancelled after a language was picked: it asks, No keeps it running,
# Yes ends it, and neither the user's file nor anything else on the machine has changed.
# Every wizard runs with /log: its finish page must say how the run ended and offer a restart only
# where one is needed, Enter (no Tab first) ends it, and its exit code and the log's last lines
# (the page, the choice, the code) are checked; a second run's log keeps the first one's as its
# .bak, a first log has none. On the 64-bit machine a wizard whose update package cannot be
# run (Windows' update installer missing) must name the failed step in its box, claim nothing on its finish
# page, start no panel and end with 1603. "/?" lists the switches on the output it was started
# with, and in a box when it has none.
# Unattended: refused command lines and a package without AudioConfig.cfg end with their exit
# codes by themselves (a box would hold the program until the time-out), then "/quiet" installs
# over the running installation (the control panel is closed first) with every step in its log,
# and the uninstall that follows is quiet too, with its exit code. On the 64-bit machine the
# update is taken away before, so the quiet run needs a restart (3010), and the Windows 10 run
# is "/passive".
#
# 32-bit Windows: step 8 has nothing to do. 64-bit Windows 7 SP1 (Wine's default): the first run
# finds the update missing, shows the warning, writes the package into the install folder and
# runs Windows' update installer on it by its path in the 64-bit system folder (a stand-in put in
# the place of Wine's own wusa.exe), which registers the update; the package is gone afterwards,
# and the ".msu" handler the user registered for themselves never runs. The second run finds the
# update registered. 64-bit Windows 10 (the installer's version set to win10): step 8 does not
# look.
# Trust: Wine gives every process an elevated token (measured: TokenElevation 1, type full, high
# integrity, with and without requireAdministrator), so the installer always has the desktop
# shell start the control panel; the panel's parent is then explorer.exe, never the installer.
# The installer writes nothing in the user's profile: the language picked goes into the install
# folder's AudioConfig.cfg, and the panel notes it in the user's own file at its start. A package
# whose AudioConfig.cfg names the install folder "..\ProgramData\Tonedeck" ends with 1603 and
# changes nothing.
set -euo pipefail

: "${TONEDECK_BUILD:?}" "${TONEDECK_SOURCE:?}" "${WINEPREFIX:?run inside tests/wine/wine-session}" "${DISPLAY:?}"
source "$TONEDECK_SOURCE/tests/wine/panel-lib.sh"
current_trace=
fail() {
    echo "FAIL: $* (after ${SECONDS} s)" >&2
    if [[ -n $current_trace && -f $current_trace ]]; then
        echo "last trace lines:" >&2
        grep -a 'dispatch_exception' "$current_trace" | tail -15 >&2 || true
    fi
    exit 1
}
require_tools wine xdotool iconv cmp diff
# Wine prefers its own built-in wusa.exe to the file in the system folder; Windows runs the file.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}wusa.exe=n"
dist=$TONEDECK_BUILD/dist
service_probe=$TONEDECK_BUILD/tests/wine/tools/service-probe.exe
payloads=$TONEDECK_BUILD/apps/tonedeck-setup/payloads
update_handler=$TONEDECK_BUILD/tests/wine/tools/update-handler.exe
require_files "$dist/TonedeckSetup.exe" "$dist/Background.bmp" "$probe" "$service_probe" \
    "$update_handler" "$exit_sender" "$payloads/Tonewarden32.exe" "$payloads/Tonewarden64.exe"

# The service manager of a prefix just made by "wineboot -i" answers queries but times out
# starting a newly created service; one started afresh works as on Windows.
# Wine's own background programs come up again with it: they get no handle on this script's
# output, which ctest waits on.
wineserver -k </dev/null >/dev/null 2>&1
wineserver -p </dev/null >/dev/null 2>&1
wine wineboot </dev/null >/dev/null 2>&1
wine "$probe" state Desktop Desktop </dev/null >/dev/null 2>&1 || true

c=$WINEPREFIX/drive_c
case ${TONEDECK_WINE_MACHINE:?run inside tests/wine/wine-session} in
    win32)
        [[ ! -d $c/windows/syswow64 ]] || fail "the 32-bit machine has a syswow64 folder"
        bits=32
        program_files='C:\Program Files'
        x86_system=$c/windows/system32
        native_view=''
        ;;
    wow64)
        [[ -d $c/windows/syswow64 ]] || fail "the 64-bit machine has no syswow64 folder"
        bits=64
        program_files='C:\Program Files (x86)'
        x86_system=$c/windows/syswow64
        native_view=/reg:64
        ;;
esac
setup=$c/setup
install=$(winepath -u "$program_files\\Tonedeck")
install=${install%/}
links="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tonedeck"
peruser=$(echo "$c"/users/*/AppData/Roaming)/Tonedeck
native_system=$c/windows/system32
package=Windows6.1-KB3033929-x64.msu
cbs='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Component Based Servicing\Packages'
cp -r "$dist" "$setup"
mkdir -p "$c/tools" "$c/hijack"
# Windows' update installer, where Windows keeps it: the installer must find it there by its path.
cp "$update_handler" "$native_system/wusa.exe"
# It is a 32-bit program: its log beside itself lands where Windows redirects a 32-bit program.
handler_log=$x86_system/update-handler.log
# A handler for ".msu" files that any user may register for themselves: it must never run.
cp "$update_handler" "$c/hijack/"
hijack_log=$c/hijack/update-handler.log
work=$(mktemp -d)
panel_running() { wine "$probe" state TApplication "Tonedeck Audio Center" >/dev/null 2>&1; }
cleanup() {
    # A panel the installer started would outlive this script and stand in the next test's way.
    if panel_running; then wine "$exit_sender" >/dev/null 2>&1 || true; fi
    kill_started
    rm -rf "$work"
}
trap cleanup EXIT

wine reg add 'HKCU\Software\Classes\.msu' /ve /d Tonedeck.Hijack /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Classes\Tonedeck.Hijack\shell\open\command' /ve \
    /d '"C:\hijack\update-handler.exe" "%1"' /f >/dev/null 2>&1

traced() { grep -aqF "dispatch_exception \"$2" "$1"; }  # trace-file line-start
window() { xdotool search --name "$1" 2>/dev/null | head -1; }
has_window() { [[ -n $(window "$1") ]]; }
window_gone() { ! xdotool getwindowname "$1" >/dev/null 2>&1; }
click() {  # x y in the wizard's client area
    local id x y
    id=$(window '\(V[0-9.]*\)$')
    eval "$(xdotool getwindowgeometry --shell "$id")"
    xdotool mousemove $((X + $1)) $((Y + $2)) click 1
}
# Which reg.exe "wine reg" starts is Wine's choice: every query names its registry view.
reg_value() {  # key value [view]: the data as reg prints it, from the 32-bit view unless given
    wine reg query "$1" /v "$2" "${3:-/reg:32}" 2>/dev/null | tr -d '\r' | awk -v v="$2" '$1 == v { sub(/^[ \t]*[^ \t]+[ \t]+REG_[A-Z_]+[ \t]+/, ""); print }'
}
no_key() { ! wine reg query "$1" "${2:-/reg:32}" >/dev/null 2>&1; }  # key [view]
service_state() { wine "$service_probe" state Tonewarden 2>/dev/null | tr -d '\r' || true; }
panel_gone() { ! panel_running; }
setup_gone() { ! kill -0 "$setup_pid" 2>/dev/null; }
per_user_value() { iconv -f UTF-16 -t UTF-8 "$peruser/AudioConfig.cfg" | tr -d '\r' | sed -n "s/^$1=//p"; }  # key
per_user_language() { per_user_value DefaultLanguage; }
# The panel's Linux process in this session's prefix (other sessions run the same Windows path).
panel_pid() {
    local pid
    for pid in $(pgrep -f 'Tonedeck\\Tonedeck\.exe'); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" &&
            { echo "$pid"; return 0; }
    done
    return 0
}
panel_parent() { wine "$probe" parent TApplication "Tonedeck Audio Center" 2>/dev/null | tr -d '\r'; }
wizard_texts() { wine "$probe" texts TMainForm "$(xdotool getwindowname "$(window '\(V[0-9.]*\)$')")" 2>/dev/null | tr -d '\r'; }
next_caption() {  # language-folder: the Next button's text in that language
    case $1 in Deutsch) echo 'Weiter >' ;; Francais) echo 'Suivant >' ;; *) echo 'Next >' ;; esac
}
language_shown() { grep -qxF "$(next_caption "$1")" <<<"$(wizard_texts)"; }  # language-folder
pick_language() {  # language-keys language-folder: through the list, as a user picks it
    local attempt
    for attempt in 1 2 3; do
        sleep 1
        click 90 84        # the language list opens
        sleep 0.5
        xdotool key $1 Return  # one key name or several
        wait_until_quietly 3 language_shown "$2" && return 0
    done
    fail "the language list did not take $2"
}
handler_runs() { [[ -f $handler_log ]] && wc -l <"$handler_log" || echo 0; }
# The probe runs the program, notes every window it shows and reads its whole exit code (Wine's
# own ends at 255); a box or a question would show, and hold the program until the time-out.
unattended() {  # expected-code seconds program [switch...]: ends by itself, showing nothing
    local expected=$1 seconds=$2 seen
    shift 2
    seen=$(WINEDEBUG=-all,warn+seh wine "$probe" run "$seconds" "$@" 2>>"$work/trace-quiet" </dev/null | tr -d '\r')
    [[ $seen == "exit $expected" ]] || fail "$* ended so: $seen"
}
logged() { sed '1s/^\xEF\xBB\xBF//' "$1" | tr -d '\r' | grep -xF -- "$2" >/dev/null; }  # log-file line (no -q: an early exit would fail the pipe)
log_ends_with() {  # log-file line...: its last lines, in order
    local expected
    expected=$(printf '%s\n' "${@:2}")
    [[ $(sed '1s/^\xEF\xBB\xBF//' "$1" | tr -d '\r' | tail -n $(($# - 1))) == "$expected" ]] ||
        fail "the log $1 ends so: $(tr -d '\r' <"$1" | tail -n $(($# - 1)))"
}
language_text() {  # key language-folder: the caption of a key of section [Setup]
    iconv -f UTF-16 -t UTF-8 "$setup/Language/$2/Language.ini" | tr -d '\r' |
        sed -n "/^\[Setup\]/,/^\[/s/^$1=//p" | head -1 | cut -d, -f1 | sed 's/^"\(.*\)"$/\1/'
}
finish_texts() { wine "$probe" shown-texts TMainForm "$(xdotool getwindowname "$(window '\(V[0-9.]*\)$')")" 2>/dev/null | tr -d '\r'; }

# The whole machine as two sorted lists: every file and folder of drive C: (with its size), and
# every registry key and value of HKEY_LOCAL_MACHINE (both views) and HKEY_CURRENT_USER.
snapshot() {  # name
    (cd "$c" && find . \( -type f -printf 'file %p %s\n' \) -o \( -type d -printf 'dir  %p\n' \) | sort) >"$work/$1.files"
    local hive
    : >"$work/$1.registry"
    for hive in HKLM HKCU; do
        wine reg export "$hive" "$(winepath -w "$work/$1.$hive.reg")" /y $native_view >/dev/null 2>&1 ||
            fail "reg export $hive"
        iconv -f UTF-16 -t UTF-8 "$work/$1.$hive.reg" | tr -d '\r' |
            awk '/^\[/ { key = $0; print key; next } NF && key != "" { print key " " $0 }' >>"$work/$1.registry"
    done
    sort -o "$work/$1.registry" "$work/$1.registry"
}
# What Wine changes by itself between two snapshots: its own timestamps, caches and run state.
wine_noise='Software\\Wine|CurrentControlSet\\Control\\Session Manager|\\Explorer\\|MuiCache|\\DeviceClasses\\|\\Enum\\|\\Hardware|HARDWARE\\|\\Perflib|\\Time Zones|\\TimeZoneInformation|\\Fonts\\|\\DynDa|\\ShellNoRoam|\\Windows NT\\CurrentVersion\\Winlogon|\\Network\\|\\Printers\\|\\spooler|\\RNG|\\Cryptography|\\Control\\Print|\\Internet Settings|\\WinSock2|\\Services\\(Tcpip|WinSock|Dnscache|Eventlog)|\\Tracing|\\MMDevices|\\Control\\(Video|Class|ServiceCurrent)'
changes() {  # before after kind: lines added (+) and removed (-) between two snapshots
    diff "$work/$1.$3" "$work/$2.$3" | sed -n 's/^> /+ /p; s/^< /- /p' | grep -avE "$wine_noise" |
        grep -avE '^[+-] (file|dir ) \./(windows/(temp|Installer|logs)|users/[^/]*/(Temp|AppData/Local))(/|$)' || true
}
# The wizard with its log, to the end: the message boxes are answered (their texts kept in
# $work/boxes), the finish page is checked for what it says and offers, and Enter, with no Tab
# first, ends the wizard with the exit code expected; its log ends with the finish page and
# that code. How the page ends the run: "installed" (no restart offered), "restart" (offered and
# preselected; "later" is taken, so as never to restart the test machine) or "failed".
run_setup() {  # trace-file language-keys language-folder title message-boxes log finish exit-code
    local trace=$1 key=$2 language=$3 title=$4 boxes=$5 log=$6 finish=$7 expected=$8
    current_trace=$trace
    WINEDEBUG=-all,warn+seh wine 'C:\setup\TonedeckSetup.exe' "/log=$log" 2>"$trace" &
    setup_pid=$!
    pids+=("$setup_pid")
    wait_until 30 "the wizard shows" has_window '\(V[0-9.]*\)$'
    wait_until 10 "the wizard shows its texts" traced "$trace" '==> TMainForm::FormShow'
    # A loaded machine may take a click before the wizard answers: each step is tried again
    # until its result shows.
    local shown attempt
    pick_language "$key" "$language"
    shown=$(xdotool getwindowname "$(window '\(V[0-9.]*\)$')")
    [[ $shown == "$title (V1.0.0.0)" ]] || fail "wizard title is '$shown'"
    next_taken() { traced "$trace" '===== Install STEP1'; }
    for attempt in 1 2 3 4 5; do
        click 157 131      # Next
        wait_until_quietly 4 next_taken && break
    done
    wait_until 90 "step 8 runs" traced "$trace" '===== Install STEP8'
    local box
    : >"$work/boxes"
    for ((n = 0; n < boxes; n++)); do
        wait_until 20 "message box $((n + 1)) shows" has_window '^Install$'
        sleep 0.5
        wine "$probe" texts '#32770' Install 2>/dev/null | tr -d '\r' >>"$work/boxes"
        box=$(window '^Install$')
        eval "$(xdotool getwindowgeometry --shell "$box")"
        xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 15)) click 1  # OK
        wait_until 10 "message box $((n + 1)) closes" window_gone "$box"
    done
    finish_page_shows() { ! grep -qxF -- "$(next_caption "$language")" <<<"$(finish_texts)"; }
    wait_until 20 "the finish page shows" finish_page_shows
    sleep 0.5
    local texts now later page_text offer
    texts=$(finish_texts)
    now=$(language_text LabelRebootRadioBtn "$language")
    later=$(language_text LabelNoRebootRadioBtn "$language")
    offer='##### Finish page offers no restart #####'
    case $finish in
        installed) page_text=$(language_text LabelInstalled "$language") ;;
        restart) page_text=$(language_text LabelReboot "$language")
                 offer="##### Finish page offers: $now (checked), $later #####" ;;
        failed) page_text="$(language_text LabelNotInstalled "$language") $(language_text LabelStepFailed8 "$language")" ;;
    esac
    echo "-- the finish page shows: $(tr '\n' '|' <<<"$texts")"
    grep -qxF -- "$page_text" <<<"$texts" || fail "the finish page does not say '$page_text'"
    if [[ $finish == restart ]]; then
        grep -qxF -- "$now (checked)" <<<"$texts" || fail "the restart is not preselected"
        local attempt
        for attempt in 1 2 3; do
            click 60 90    # "restart later"
            wait_until_quietly 3 eval 'grep -qxF -- "$later (checked)" <<<"$(finish_texts)"' && break
        done
    else
        ! grep -qF -- "$now" <<<"$texts" || fail "a restart is offered where none is needed"
        ! grep -qF -- "$(language_text LabelReboot "$language")" <<<"$texts" ||
            fail "the finish page claims a restart"
    fi
    # Enter, with no Tab before it, is Finish.
    local wizard
    wizard=$(window '\(V[0-9.]*\)$')
    eval "$(xdotool getwindowgeometry --shell "$wizard")"
    xdotool mousemove $((X + 200)) $((Y + 40)) key Return
    wait_until 20 "Enter ends the wizard on its finish page" setup_gone
    local code=0
    wait "$setup_pid" || code=$?
    ((code == expected % 256)) || fail "the wizard ended with $code, not $expected"
    local choice=('##### Finish: the control panel starts #####'
        "##### Control panel started as the signed-in user: $program_files\\Tonedeck\\Tonedeck.exe #####")
    [[ $finish == failed ]] && choice=('##### Finish: the control panel is not started #####')
    log_ends_with "$(winepath -u "$log")" "##### Finish page: $page_text #####" "$offer" "${choice[@]}" \
        "##### Exit code = $expected #####"
}

check_installed() {  # trace-file language manual-file [unattended]
    local trace=$1 language=$2 manual=$3 unattended=${4:-}
    echo "-- registry: the device-ID groups, the Run value and the uninstall entry in the 32-bit view"
    local usb
    usb=$(reg_value 'HKLM\SOFTWARE\HVN USB DeviceId Group' 1)
    [[ $usb == 'USB\VID_0C76&PID_16XX&REV_0100&MI_00,'* ]] || fail "USB group value 1 is '$usb'"
    [[ $(reg_value 'HKLM\SOFTWARE\HVN HID DeviceId Group' 1) == 'HID\VID_0C76&PID_16XX'* ]] ||
        fail "HID group not published"
    [[ $(reg_value 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' Tonedeck) == \
       "\"$program_files\\Tonedeck\\Tonedeck.exe\" -start" ]] || fail "Run value"
    local entry
    entry='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\HVN16xxAudioExt'
    local uninstaller="\"$program_files\\Tonedeck\\TonedeckUninstall.exe\""
    [[ $(reg_value "$entry" UninstallString) == "$uninstaller" ]] ||
        fail "UninstallString is '$(reg_value "$entry" UninstallString)'"
    [[ $(reg_value "$entry" DisplayIcon) == "$uninstaller" ]] || fail "DisplayIcon"
    [[ $(reg_value "$entry" DisplayName) == 'Tonedeck Audio Center' ]] || fail "DisplayName"
    [[ $(reg_value "$entry" DisplayVersion) == '1.0.0.0' ]] || fail "DisplayVersion"
    [[ $(reg_value "$entry" Publisher) == 'Tonedeck Audio' ]] || fail "Publisher"
    if [[ -n $native_view ]]; then
        for key in 'HVN USB DeviceId Group' 'HVN HID DeviceId Group' \
                   'Microsoft\Windows\CurrentVersion\Uninstall\HVN16xxAudioExt'; do
            no_key "HKLM\\SOFTWARE\\$key" /reg:64 || fail "the 64-bit view has $key"
        done
        [[ -z $(reg_value 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Run' Tonedeck /reg:64) ]] ||
            fail "the 64-bit view has the Run value"
    fi
    echo "-- registry: the driver's service key (not redirected)"
    local svc='HKLM\SYSTEM\CurrentControlSet\Services\Tonegate'
    [[ $(reg_value "$svc" Type) == 0x1 && $(reg_value "$svc" Start) == 0x3 &&
       $(reg_value "$svc" ErrorControl) == 0x1 ]] || fail "driver service key values"
    [[ $(reg_value "$svc" ImagePath) == 'System32\DRIVERS\Tonegate.sys' ]] || fail "driver ImagePath"
    echo "-- device service: the $bits-bit build, registered from and running in the native system folder"
    [[ $(service_state) == running ]] || fail "Tonewarden is '$(service_state)'"
    local image
    image=$(reg_value 'HKLM\SYSTEM\CurrentControlSet\Services\Tonewarden' ImagePath)
    [[ ${image,,} == *'c:\windows\system32\tonewarden.exe'* ]] || fail "Tonewarden ImagePath is '$image'"
    echo "-- files: driver and service in the native system folder, the $bits-bit payloads"
    cmp -s "$native_system/Tonewarden.exe" "$payloads/Tonewarden$bits.exe" || fail "Tonewarden.exe is not the $bits-bit build"
    cmp -s "$native_system/drivers/Tonegate.sys" "$payloads/Tonegate$bits.placeholder" || fail "Tonegate.sys is not the $bits-bit build"
    if [[ -n $native_view ]]; then
        for file in Tonewarden.exe drivers/Tonegate.sys; do
            [[ ! -e $c/windows/syswow64/$file ]] || fail "$file went to syswow64: redirection was on"
        done
    fi
    for folder in "$x86_system" "$native_system" "$install"; do
        [[ ! -e $folder/$package ]] || fail "the update package was left in $folder"
    done
    [[ ! -e $hijack_log ]] || fail "the user's own .msu handler ran: $(cat "$hijack_log")"
    echo "-- files: the install folder under $program_files"
    cmp -s "$install/Tonedeck.exe" "$TONEDECK_BUILD/apps/tonedeck/Tonedeck.exe" || fail "Tonedeck.exe differs"
    cmp -s "$install/TonedeckUninstall.exe" "$TONEDECK_BUILD/apps/tonedeck-uninstall/TonedeckUninstall.exe" ||
        fail "TonedeckUninstall.exe differs"
    cmp -s "$install/Tonedeck.ico" "$setup/Tonedeck.ico" || fail "Tonedeck.ico differs"
    local config_changes expected_changes=''
    config_changes=$(diff <(iconv -f UTF-16 -t UTF-8 "$setup/AudioConfig.cfg") \
        <(iconv -f UTF-16 -t UTF-8 "$install/AudioConfig.cfg") | grep '^[<>]' | tr -d '\r' || true)
    [[ $language == English ]] || expected_changes=$'< DefaultLanguage=English\n> DefaultLanguage='"$language"
    [[ $config_changes == "$expected_changes" ]] ||
        fail "the installed AudioConfig.cfg differs so: $config_changes"
    diff -r "$setup/Skin" "$install/Skin" >/dev/null || fail "skin tree differs"
    diff -r "$setup/Language" "$install/Language" >/dev/null || fail "language tree differs"
    cmp -s "$install/Manual/$language/$manual" "$setup/Manual/$language/$manual" || fail "manual missing"
    [[ $bits == 32 || ! -e "$c/Program Files/Tonedeck" ]] || fail "a 64-bit Program Files folder was used"
    for link in "Tonedeck Audio Center" "Uninstall Tonedeck" "Tonedeck User Manual"; do
        [[ -s "$links/$link.lnk" ]] || fail "shortcut '$link' missing"
    done
    echo "-- the installer's list names every file and folder it placed in the install folder"
    local listed placed
    listed=$(sed '1s/^\xEF\xBB\xBF//' "$install/Installed.lst" | tr -d '\r' | sort)
    placed=$(cd "$install" && find . -mindepth 1 ! -name Installed.lst \( \( -type d -printf '%P\\\n' \) -o -printf '%P\n' \) |
        tr / '\\' | sort)
    [[ $listed == "$placed" ]] || fail "the list and the install folder differ: $(diff <(echo "$placed") <(echo "$listed") | head -5)"
    echo "-- trace lines"
    local step
    for step in 1 2 3 4 5 6 7 8; do
        traced "$trace" "===== Install STEP$step =====" || fail "no STEP$step trace"
    done
    ! grep -aqF '(0x8000' "$trace" || fail "a step failed: $(grep -aF '(0x8000' "$trace")"
    ! traced "$trace" '***** TMainForm::Copy_KB3033929' || fail "the update package was not written"
    echo "-- control panel: started by the desktop shell, never by the elevated installer"
    wait_until 20 "the control panel runs" panel_running
    [[ $(panel_parent) == explorer.exe ]] || fail "the control panel was started by '$(panel_parent)'"
    if [[ -n $unattended ]]; then
        traced "$trace" '##### Control panel started as the signed-in user:' ||
            fail "the quiet install did not start the panel as the signed-in user"
    fi
    wait_until 20 "the panel notes the installation's language in the user's file" \
        is "$language" per_user_value SetupLanguage
}

# The uninstaller, quiet, as a package manager starts it: it works in its own process and ends
# with 0, showing nothing; then all is gone but the user's own files named (paths relative to
# the install folder).
uninstall() {  # [kept-path...]
    local kept=""
    if (($#)); then
        kept=$(cd "$install" && find "$@" | while read -r path; do
            while [[ $path == */* ]]; do echo "$path"; path=${path%/*}; done; echo "$path"
        done | sort -u)
    fi
    unattended 0 120 "$program_files\\Tonedeck\\TonedeckUninstall.exe" /quiet
    left_in_install() { [[ -e $install ]] && (cd "$install" && find . -mindepth 1 -printf '%P\n' | sort); }
    gone() { [[ $(left_in_install) == "$kept" ]]; }
    wait_until 60 "nothing of ours is left in the install folder" gone
    wait_until 20 "the control panel ends" panel_gone
    wait_until 20 "the uninstall entry is gone" no_key 'HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\HVN16xxAudioExt'
    wait_until 20 "the device service is gone" is missing service_state
}

# Everything an installation added to the machine, as one list a reader can check.
list_placed() {  # snapshot-before snapshot-after
    echo "-- placed on this machine: files (the install folder's trees counted), registry keys and values"
    local added
    added=$(changes "$1" "$2" files | sed -n 's/^+ //p')
    grep -avE '^(file|dir ) \./Program Files[^/]*/Tonedeck/(Skin|Language)/' <<<"$added" | sed 's/^/   /'
    local tree
    for tree in Skin Language; do
        grep -aE "^file \./Program Files[^/]*/Tonedeck/$tree/" <<<"$added" |
            awk -v t="$tree" '{ n++; b += $NF } END { printf "   tree %s: %d files, %d bytes\n", t, n, b }'
    done
    changes "$1" "$2" registry | sed -n 's/^+ /   /p'
}

# Nothing may be left but the user's own folder, what Windows itself keeps of the update, and
# this test's own update handler.
check_residue() {  # snapshot-before snapshot-after
    local left
    left=$( { changes "$1" "$2" files; changes "$1" "$2" registry; } | grep -a '^+' |
        grep -avF "/AppData/Roaming/Tonedeck" |
        grep -aviF 'Component Based Servicing' | grep -avF ' ./tools/' |
        grep -avE ' \./windows/(system32|syswow64)/update-handler\.log ' || true)
    echo "-- left after uninstall, besides the user's folder: ${left:-nothing}"
    [[ -z $left ]] || fail "the uninstaller left: $left"
    [[ $(per_user_language) != "" ]] || fail "the user's own configuration went"
}

# The user's own file, with a section only the user writes, from an earlier installation.
mkdir -p "$peruser"
{ cat "$setup/AudioConfig.cfg"; printf '[Hotkeys]\r\nMicMute=Ctrl+Alt+M\r\n' | iconv -f UTF-8 -t UTF-16LE; } >"$peruser/AudioConfig.cfg"
cp "$peruser/AudioConfig.cfg" "$work/peruser.before"
snapshot clean

echo "== cancelled (${SECONDS} s): Deutsch picked, Cancel answered No, then Yes; nothing changes"
current_trace=$work/trace0
WINEDEBUG=-all,warn+seh wine 'C:\setup\TonedeckSetup.exe' 2>"$current_trace" &
setup_pid=$!
pids+=("$setup_pid")
wait_until 30 "the wizard shows" has_window '\(V[0-9.]*\)$'
wait_until 10 "the wizard shows its texts" traced "$current_trace" '==> TMainForm::FormShow'
pick_language Home Deutsch
question='^Tonedeck Audio Center Setup$'  # the box's caption: the wizard's title without version
question_texts() { wine "$probe" texts '#32770' 'Tonedeck Audio Center Setup' 2>/dev/null | tr -d '\r'; }
cancel_asks() {  # answer-key
    local attempt box
    for attempt in 1 2 3; do
        click 376 131  # Cancel
        wait_until_quietly 5 has_window "$question" && break
    done
    wait_until 5 "the question shows" has_window "$question"
    sleep 0.5
    grep -qxF 'Möchten Sie die Installation abbrechen?' <<<"$(question_texts)" ||
        fail "the question reads: $(question_texts)"
    box=$(window "$question")
    xdotool key --window "$box" "$1" 2>/dev/null || xdotool key "$1"
    wait_until 10 "the question closes" window_gone "$box"
}
cancel_asks n
sleep 1
setup_gone && fail "the wizard ended although the question was answered No"
language_shown Deutsch || fail "the wizard lost its language after No"
cancel_asks y
wait_until 20 "the wizard ends on Yes" setup_gone
cmp -s "$peruser/AudioConfig.cfg" "$work/peruser.before" || fail "the cancelled wizard changed the user's file"
snapshot cancelled
left=$( { changes clean cancelled files; changes clean cancelled registry; } || true)
[[ -z $left ]] || fail "the cancelled wizard changed the machine: $left"

if [[ $TONEDECK_WINE_MACHINE == win32 ]]; then
    echo "== 32-bit Windows (${SECONDS} s): Deutsch; step 8 has nothing to do, no restart is needed"
    run_setup "$work/trace1" Home Deutsch "Tonedeck Audio Center Setup" 0 'C:\tools\wizard.log' installed 0
    check_installed "$work/trace1" Deutsch "Tonedeck Benutzerhandbuch.html"
    traced "$work/trace1" '##### The OS is 32-Bit #####' || fail "step 8 did not see a 32-bit Windows"
    [[ $(handler_runs) == 0 ]] || fail "the update was run on a 32-bit Windows"
else
    echo "== 64-bit Windows 7 SP1 (${SECONDS} s): Deutsch; the update is missing, so it is run"
    ! wine reg query "$cbs" /reg:64 2>/dev/null | grep -aq Package_for_KB3033929 ||
        fail "the prefix already has the update"
    run_setup "$work/trace1" Home Deutsch "Tonedeck Audio Center Setup" 1 'C:\tools\wizard.log' restart 3010
    check_installed "$work/trace1" Deutsch "Tonedeck Benutzerhandbuch.html"
    traced "$work/trace1" '***** Service pack KDB3033929 not EXIST! *****' || fail "update not looked for"
    [[ $(tr -d '\r' <"$handler_log") == "$program_files\\Tonedeck\\$package|$(stat -c %s "$payloads/update-package.placeholder.msu")" ]] ||
        fail "the update installer ran as '$(tr -d '\r' <"$handler_log")'"
fi
echo "-- the user's file: the installer left it alone; the panel noted the installation's language"
user_file_changes=$(diff <(iconv -f UTF-16 -t UTF-8 "$work/peruser.before") \
    <(iconv -f UTF-16 -t UTF-8 "$peruser/AudioConfig.cfg") | grep '^[<>]' | tr -d '\r' || true)
[[ $user_file_changes == '> SetupLanguage=Deutsch' ]] ||
    fail "the user's file changed so: $user_file_changes"
snapshot installed
list_placed clean installed

echo "-- a new log has no copy beside it"
[[ ! -e $c/tools/wizard.log.bak ]] || fail "the first run's log has a copy beside it"
cp "$c/tools/wizard.log" "$work/wizard1.log"

echo "== second run over the first (${SECONDS} s): Français; everything is replaced in place"
printf 'stale' >> "$install/AudioConfig.cfg"
rm -f "$install/Skin/Graphite/SkinSetting.ini"
run_setup "$work/trace2" End Francais "Installation de Tonedeck Audio Center" 0 'C:\tools\wizard.log' installed 0
cmp -s "$c/tools/wizard.log.bak" "$work/wizard1.log" || fail "the earlier run's log is not kept as its copy"
wait_until 20 "the control panel runs again" panel_running
check_installed "$work/trace2" Francais "Manuel Tonedeck.html"
[[ $(per_user_language) == Francais ]] || fail "the panel did not take the new installation's language"
traced "$work/trace2" '***** Create Directory FAIL! *****' || fail "existing folders not traced"
if [[ $TONEDECK_WINE_MACHINE == wow64 ]]; then
    ! traced "$work/trace2" '***** Service pack' || fail "the registered update was looked for again"
    [[ $(handler_runs) == 1 ]] || fail "the registered update was run again"
fi

unattended_start=$SECONDS
echo "== unattended (${SECONDS} s): refused command lines and a broken package end by themselves"
current_trace=$work/trace-quiet
unattended 1639 30 'C:\setup\TonedeckSetup.exe' /quiet /silent
unattended 1639 30 'C:\setup\TonedeckSetup.exe' /quiet /quiet
unattended 1639 30 'C:\setup\TonedeckSetup.exe' /norestart
unattended 1639 30 'C:\setup\TonedeckSetup.exe' /quiet /lang=Nowhere '/log=C:\tools\lang.log'
logged "$c/tools/lang.log" '***** Not a language of this package: Nowhere *****' || fail "the language is not in the log"
unattended 1639 30 "$program_files\\Tonedeck\\TonedeckUninstall.exe" /silent
[[ -f $install/TonedeckUninstall.exe ]] || fail "a refused uninstall removed something"
mkdir "$c/broken"
cp "$dist/TonedeckSetup.exe" "$c/broken/"
unattended 1603 30 'C:\broken\TonedeckSetup.exe' /quiet '/log=C:\tools\broken.log'
logged "$c/tools/broken.log" '***** The package has no C:\broken\AudioConfig.cfg *****' ||
    fail "the missing AudioConfig.cfg is not in the log: $(cat "$c/tools/broken.log")"
logged "$c/tools/broken.log" '##### Exit code = 1603 #####' || fail "no exit code in the log"
rm -rf "$c/broken"
echo "-- a package naming its install folder ..\\ProgramData\\Tonedeck: 1603, nothing written"
mkdir "$c/badname"
cp -r "$dist/." "$c/badname/"
iconv -f UTF-16 -t UTF-8 "$dist/AudioConfig.cfg" |
    sed 's/^InstallFolderName=Tonedeck/InstallFolderName=..\\ProgramData\\Tonedeck/' |
    iconv -f UTF-8 -t UTF-16 >"$c/badname/AudioConfig.cfg"
snapshot before_badname
unattended 1603 30 'C:\badname\TonedeckSetup.exe' /quiet '/log=C:\tools\badname.log'
logged "$c/tools/badname.log" "***** The package's AudioConfig.cfg gives InstallFolderName=..\\ProgramData\\Tonedeck, which is not a plain name (no \\ or /, drive, \"..\", trailing dot or space, or device name). Nothing was installed. *****" ||
    fail "the refused name is not in the log: $(cat "$c/tools/badname.log")"
snapshot after_badname
left=$( { changes before_badname after_badname files; changes before_badname after_badname registry; } |
    grep -avF ' ./tools/badname.log' || true)
[[ -z $left ]] || fail "the refused package changed the machine: $left"
[[ ! -e $c/ProgramData/Tonedeck ]] || fail "the refused package made C:\\ProgramData\\Tonedeck"
rm -rf "$c/badname"

echo "== /? lists the switches (${SECONDS} s): on the output it was started with, else in a box"
usage_line='/quiet - installs with no window and no question.'
listed=$(wine 'C:\setup\TonedeckSetup.exe' '/?' </dev/null 2>/dev/null | tr -d '\r') ||
    fail "/? with an output ended with $?"
grep -qxF -- "$usage_line" <<<"$listed" || fail "/? wrote: $listed"
WINEDEBUG=-all wine "$probe" run-alone 30 'C:\setup\TonedeckSetup.exe' -? >"$work/help-run" 2>/dev/null </dev/null &
help_run=$!
pids+=("$help_run")
wait_until 20 "the list shows in a box" has_window '^TonedeckSetup$'
sleep 0.5
grep -qxF -- "$usage_line" <<<"$(wine "$probe" texts '#32770' TonedeckSetup 2>/dev/null | tr -d '\r')" ||
    fail "the box reads: $(wine "$probe" texts '#32770' TonedeckSetup 2>/dev/null)"
xdotool key --window "$(window '^TonedeckSetup$')" Return 2>/dev/null || true
help_box_gone() { ! has_window '^TonedeckSetup$'; }
wait_until_quietly 5 help_box_gone || xdotool key Return
wait "$help_run" || true
[[ $(tr -d '\r' <"$work/help-run") == $'window #32770 TonedeckSetup\nexit 0' ]] ||
    fail "/? without an output ended so: $(cat "$work/help-run")"

expected=0
if [[ $TONEDECK_WINE_MACHINE == wow64 ]]; then
    # Without the update, Windows' update installer runs and Windows must restart.
    wine reg delete "$cbs" /f /reg:64 >/dev/null 2>&1 || true
    expected=3010
fi
echo "== /quiet over the running installation (${SECONDS} s): Deutsch, exit code $expected"
panel_running || fail "the control panel of the second run is not running"
panel_before=$(panel_pid)
[[ -n $panel_before ]] || fail "the running control panel's process is not found"
unattended $expected 300 'C:\setup\TonedeckSetup.exe' -QUIET /norestart /lang=deutsch '/log:C:\tools\quiet.log'
! kill -0 "$panel_before" 2>/dev/null || fail "the control panel was not closed"
check_installed "$work/trace-quiet" Deutsch "Tonedeck Benutzerhandbuch.html" unattended
[[ $(per_user_language) == Deutsch ]] || fail "the panel did not take the quiet install's language"
echo "-- the log holds every step and the outcome"
for line in '==> TonedeckSetup /quiet' '==> TMainForm::Install' '===== Install STEP1 =====' \
    '===== Install STEP2 =====' '===== Install STEP3 =====' '===== Install STEP4 =====' \
    '===== Install STEP5 =====' '===== Install STEP6 =====' '===== Install STEP7 =====' \
    '===== Install STEP8 =====' "##### Exit code = $expected #####"; do
    logged "$c/tools/quiet.log" "$line" || { tr -d '\r' <"$c/tools/quiet.log" | tail -20 >&2; fail "the log lacks '$line'"; }
done
if [[ $TONEDECK_WINE_MACHINE == wow64 ]]; then
    logged "$c/tools/quiet.log" '***** Install: '"$(iconv -f UTF-16 -t UTF-8 "$setup/Language/Deutsch/Language.ini" |
        tr -d '\r' | sed -n 's/^LabelWarning4=//p' | cut -d, -f1)"' *****' || fail "warning 4 is not in the log"
    [[ $(handler_runs) == 2 ]] || fail "the update was not run for the quiet install"
fi
echo "-- unattended runs took $((SECONDS - unattended_start)) s"

if [[ $TONEDECK_WINE_MACHINE == wow64 ]]; then
    echo "== 64-bit Windows 7 whose update package cannot be opened (${SECONDS} s): English; the wizard says which step failed, offers no restart and ends with 1603"
    wine reg delete "$cbs" /f /reg:64 >/dev/null 2>&1 || true
    mv "$native_system/wusa.exe" "$work/wusa.exe.away"
    run_setup "$work/trace4" 'Home Down' English "Tonedeck Audio Center Setup" 2 'C:\tools\failed.log' failed 1603
    grep -qxF -- "$(language_text LabelWarning2 English)(Code = 0x80000006)" "$work/boxes" ||
        fail "the failure box shows no code: $(cat "$work/boxes")"
    grep -qxF -- "$(language_text LabelStepFailed8 English)" "$work/boxes" ||
        fail "the failure box does not say what failed: $(cat "$work/boxes")"
    sleep 2
    panel_gone || fail "the control panel was started after the failed installation"
    [[ $(handler_runs) == 2 ]] || fail "the update handler ran"
    logged "$c/tools/failed.log" '***** TMainForm::Install_KB3033929 (0x80000601) *****' ||
        fail "the log does not name the failed update"
    mv "$work/wusa.exe.away" "$native_system/wusa.exe"
fi

echo "== uninstall (${SECONDS} s): everything goes but the user's own folder, skin and language"
cp -r "$install/Skin/Graphite" "$install/Skin/Mine"
cp -r "$install/Language/English" "$install/Language/Mine"
uninstall Skin/Mine Language/Mine
for shipped in Skin/Graphite Skin/Porcelain Language/English Manual; do
    [[ ! -e $install/$shipped ]] || fail "$shipped is still there"
done
diff -r "$setup/Skin/Graphite" "$install/Skin/Mine" >/dev/null || fail "the user's skin changed"
diff -r "$setup/Language/English" "$install/Language/Mine" >/dev/null || fail "the user's language changed"
rm -rf "$install"
snapshot uninstalled
check_residue clean uninstalled

if [[ $TONEDECK_WINE_MACHINE == wow64 ]]; then
    echo "== 64-bit Windows 10 (${SECONDS} s): English; step 8 does not look for the update"
    wine reg delete "$cbs" /f /reg:64 >/dev/null 2>&1 || true
    wine reg add 'HKCU\Software\Wine\AppDefaults\TonedeckSetup.exe' /v Version /d win10 /f >/dev/null 2>&1
    snapshot before10
    current_trace=$work/trace3
    seen=$(WINEDEBUG=-all,warn+seh wine "$probe" run 300 'C:\setup\TonedeckSetup.exe' /passive /norestart \
        /lang=English 2>"$work/trace3" </dev/null | tr -d '\r')
    [[ $seen == $'window TonedeckSetupProgress Tonedeck Audio Center Setup (V1.0.0.0)\nexit 0' ]] ||
        fail "the passive install showed and ended so: $seen"
    check_installed "$work/trace3" English "Tonedeck User Manual.html" unattended
    traced "$work/trace3" '##### The OS is not Win7 #####' || fail "step 8 did not see Windows 10"
    [[ $(handler_runs) == 2 ]] || fail "the update was run on Windows 10"
    echo "-- without the installer's list, only what this release carries goes"
    rm "$install/Installed.lst"
    cp -r "$install/Skin/Porcelain" "$install/Skin/Mine"
    uninstall Skin/Mine
    rm -rf "$install"
    snapshot uninstalled10
    check_residue before10 uninstalled10
fi
echo "PASS (${SECONDS} s)"
