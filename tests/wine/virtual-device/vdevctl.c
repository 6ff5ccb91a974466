/* vdevctl: the test's hand on the virtual sound device (tests/wine/virtual-device).
 *   vdevctl install INF      installs the bus driver on a root-enumerated device (run the
 *                            Windows' own bitness: 64-bit on a 64-bit Windows)
 *   vdevctl plug [PID]       plugs the device in (product 161B by default)
 *   vdevctl unplug           pulls it out
 *   vdevctl state            the device's state, INI text as TonedeckSim.state.ini
 *   vdevctl traffic          reports and driver requests since the last call
 *   vdevctl children         children reported and started
 *   vdevctl check [PID]      each step a program meets on the way to the device, as a 32-bit
 *                            program sees it: plug, arrival notice, HID listing, attributes,
 *                            caps, a register read through output and input reports, the
 *                            audio listing with its hardware ID, the filter driver's device,
 *                            unplug and the removal notice. Prints "step ...: ok|FAILED ...".
 * Exit code 0 when all went well. */
#include <windows.h>
#include <dbt.h>
#include <setupapi.h>
#include <newdev.h>
#include <hidsdi.h>
#include <hidpi.h>
#include <stdio.h>
#include <wchar.h>

#include "vdev_protocol.h"

/* The interface class that window_proc filters notices on, that find_hid enumerates and that check
   registers for arrival and removal notification. */
static const GUID hid_class = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
/* install hands this to SetupDiCreateDeviceInfoW as the class of the root device it registers. */
static const GUID no_class;
/* Enumerated two ways: find_audio walks its devices, count_audio_interfaces walks its active
   interfaces. */
static const GUID audio_class = {0x6994AD04, 0x93EF, 0x11D0, {0xA3, 0xCC, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96}};

/* Fails with INVALID_HANDLE_VALUE until the bus driver has loaded and created its link; install
   polls on exactly this. */
static HANDLE open_command(void) {
    return CreateFileW(VDEV_COMMAND_PATH, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
}

/* One request per handle: open, one buffered DeviceIoControl, close. A NULL returned is replaced
   by dummy, because DeviceIoControl without an OVERLAPPED needs a place for the byte count. The
   error is printed before CloseHandle can change the last error. */
static BOOL command(DWORD code, const void *in, DWORD in_size, void *out, DWORD out_size, DWORD *returned) {
    HANDLE device = open_command();
    DWORD dummy;
    BOOL ok;
    if (device == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "vdevctl: the bus driver's command device does not open (error %lu)\n", GetLastError());
        return FALSE;
    }
    /* DeviceIoControl takes a non-const input pointer, hence the cast. */
    ok = DeviceIoControl(device, code, (void *)in, in_size, out, out_size, returned ? returned : &dummy, NULL);
    if (!ok) fprintf(stderr, "vdevctl: command %#lx failed (error %lu)\n", code, GetLastError());
    CloseHandle(device);
    return ok;
}

/* The removal of the last plug's children may still be under way (ERROR_BUSY): a plug of the same
   product waits for it, for a while, as a user waits before plugging the device in again. */
static BOOL plug(USHORT product) {
    HANDLE device = open_command();
    DWORD dummy;
    BOOL ok = FALSE;
    int attempt;
    if (device == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "vdevctl: the bus driver's command device does not open (error %lu)\n", GetLastError());
        return FALSE;
    }
    /* Up to 100 tries 200 ms apart, about 20 seconds; any failure other than ERROR_BUSY ends the
       loop at once. */
    for (attempt = 0; attempt < 100; ++attempt) {
        ok = DeviceIoControl(device, VDEV_IOCTL_PLUG, &product, sizeof(product), NULL, 0, &dummy, NULL);
        if (ok || GetLastError() != ERROR_BUSY) break;
        Sleep(200);
    }
    if (!ok) fprintf(stderr, "vdevctl: plug failed (error %lu)\n", GetLastError());
    CloseHandle(device);
    return ok;
}

/* Registers ROOT\TONEDECKVDEV\0000 with the bus hardware ID, installs the INF's driver on it, then
   waits for the command device; returns the process exit code, 0 or 1. */
static int install(const wchar_t *inf) {
    /* A REG_MULTI_SZ: the explicit \0 and the literal's own terminator end the list, and sizeof
       counts both, so the registry property gets the whole list. */
    static const wchar_t hardware_ids[] = L"TONEDECKVDEV\\BUS\0";
    SP_DEVINFO_DATA device = {sizeof(device)};
    wchar_t full[MAX_PATH];
    BOOL reboot = FALSE;
    HDEVINFO set;
    int i;
    /* UpdateDriverForPlugAndPlayDevicesW wants the INF as a full path, so a relative argument is
       resolved against the current directory. */
    GetFullPathNameW(inf, MAX_PATH, full, NULL);
    set = SetupDiCreateDeviceInfoList(NULL, NULL);
    if (set == INVALID_HANDLE_VALUE) return fprintf(stderr, "install: no device list (%lu)\n", GetLastError()), 1;
    /* The instance ID is fixed, so a rerun gets ERROR_DEVINST_ALREADY_EXISTS and goes straight to
       the driver update, keeping the hardware ID the first run set. */
    if (!SetupDiCreateDeviceInfoW(set, L"ROOT\\TONEDECKVDEV\\0000", &no_class, NULL, NULL, 0, &device)) {
        if (GetLastError() != ERROR_DEVINST_ALREADY_EXISTS) {
            return fprintf(stderr, "install: SetupDiCreateDeviceInfo failed (%lu)\n", GetLastError()), 1;
        }
    } else {
        if (!SetupDiSetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID, (const BYTE *)hardware_ids, sizeof(hardware_ids))) {
            return fprintf(stderr, "install: hardware ID not set (%lu)\n", GetLastError()), 1;
        }
        /* Turns the in-memory element into a registered device node, which the driver update can
           then find by hardware ID. */
        if (!SetupDiCallClassInstaller(DIF_REGISTERDEVICE, set, &device)) {
            return fprintf(stderr, "install: DIF_REGISTERDEVICE failed (%lu)\n", GetLastError()), 1;
        }
    }
    SetupDiDestroyDeviceInfoList(set);
    /* In a prefix fresh from wineboot, the first install may find the driver's service not yet
     * openable (SetupDiInstallDevice: "Failed to open service"), and again in the same process:
     * run vdevctl install again (a new process) then. */
    for (int attempt = 1; attempt <= 1; ++attempt) {
        /* INSTALLFLAG_FORCE installs the INF's driver even when the device already has one judged
           as good; the reboot flag is not looked at. */
        if (!UpdateDriverForPlugAndPlayDevicesW(NULL, hardware_ids, full, INSTALLFLAG_FORCE, &reboot)) {
            return fprintf(stderr, "install: UpdateDriverForPlugAndPlayDevices failed (%lu)\n", GetLastError()), 1;
        }
        /* 40 opens 100 ms apart, about 4 seconds, for the driver to create its link. */
        for (i = 0; i < 40; ++i) {
            HANDLE device_handle = open_command();
            if (device_handle != INVALID_HANDLE_VALUE) {
                CloseHandle(device_handle);
                printf("install: the bus driver runs (attempt %d)\n", attempt);
                return 0;
            }
            Sleep(100);
        }
    }
    fprintf(stderr, "install: the bus driver's command device did not appear (%lu)\n", GetLastError());
    return 1;
}

/* Writes exactly the bytes the driver returned, with no terminator needed. The 1 MiB buffer is
   static to keep it off the stack; a longer text makes command fail and print its error. */
static int print_text(DWORD code) {
    static char text[1 << 20];
    DWORD returned = 0;
    if (!command(code, NULL, 0, text, sizeof(text), &returned)) return 1;
    fwrite(text, 1, returned, stdout);
    return 0;
}

/* --- check ---------------------------------------------------------------------------------- */

static int failures;
/* One line per check, flushed at once so output stays in order with stderr and survives a hang.
   For example, step("plug", FALSE, NULL) prints "step plug: FAILED", and a detail "(x)" is
   appended after a space. Each failure counts toward check's exit code. */
static void step(const char *name, BOOL ok, const char *detail) {
    printf("step %s: %s%s%s\n", name, ok ? "ok" : "FAILED", detail && *detail ? " " : "", detail ? detail : "");
    fflush(stdout);
    if (!ok) ++failures;
}

/* Shared between window_proc, which bumps the counters and fills last_path, and check, which waits
   on them. */
static HWND window;
static int arrivals, removals;
static wchar_t last_path[512];

/* Counts only interface notices of hid_class whose name contains VID_0C76, so other HID devices
   coming and going cannot satisfy pump_until; every arrival or removal message is answered TRUE. */
static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DEVICECHANGE && (wparam == DBT_DEVICEARRIVAL || wparam == DBT_DEVICEREMOVECOMPLETE)) {
        DEV_BROADCAST_HDR *header = (DEV_BROADCAST_HDR *)lparam;
        if (header && header->dbch_devicetype == DBT_DEVTYP_DEVICEINTERFACE) {
            DEV_BROADCAST_DEVICEINTERFACE_W *record = (DEV_BROADCAST_DEVICEINTERFACE_W *)lparam;
            /* _wcsupr uppercases the name in place so the match ignores case; last_path therefore
               holds the uppercased name. */
            if (IsEqualGUID(&record->dbcc_classguid, &hid_class) && wcsstr(_wcsupr(record->dbcc_name), L"VID_0C76")) {
                lstrcpynW(last_path, record->dbcc_name, 512);
                if (wparam == DBT_DEVICEARRIVAL) ++arrivals; else ++removals;
            }
        }
        return TRUE;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

/* Notices reach window_proc only when this thread dispatches messages, so waiting means pumping.
   Each round sleeps up to 100 ms or until input arrives; the unsigned tick difference stays right
   across GetTickCount's wraparound. With 10000 ms and no notice, that is about 100 rounds, then
   FALSE. */
static BOOL pump_until(int *counter, int wanted, DWORD milliseconds) {
    DWORD start = GetTickCount();
    while (*counter < wanted && GetTickCount() - start < milliseconds) {
        MSG msg;
        MsgWaitForMultipleObjects(0, NULL, FALSE, 100, QS_ALLINPUT);
        while (PeekMessageW(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    return *counter >= wanted;
}

/* The interface path of the first HID interface naming our vendor and product; "" when none. */
static BOOL find_hid(USHORT product, wchar_t *path, int *count) {
    /* count ends as the number of all present HID interfaces, other vendors' included, and keeps
       counting after the first match. wanted is e.g. "VID_0C76&PID_161B" for 0x161B; %04X gives
       uppercase hex to match the uppercased path. path needs room for 1024 characters. */
    HDEVINFO set = SetupDiGetClassDevsW(&hid_class, NULL, NULL, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    SP_DEVICE_INTERFACE_DATA iface = {sizeof(iface)};
    wchar_t wanted[32];
    DWORD i;
    BOOL found = FALSE;
    *count = 0;
    path[0] = 0;
    if (set == INVALID_HANDLE_VALUE) return FALSE;
    swprintf(wanted, 32, L"VID_0C76&PID_%04X", product);
    for (i = 0; SetupDiEnumDeviceInterfaces(set, NULL, &hid_class, i, &iface); ++i) {
        char buffer[2048];
        /* cbSize must be the structure's own size, not the buffer's; a path too long for the 2048
           bytes makes the detail call fail and that interface is skipped. */
        SP_DEVICE_INTERFACE_DETAIL_DATA_W *detail = (void *)buffer;
        detail->cbSize = sizeof(*detail);
        ++*count;
        if (!SetupDiGetDeviceInterfaceDetailW(set, &iface, detail, sizeof(buffer), NULL, NULL)) continue;
        wchar_t upper[1024];
        lstrcpynW(upper, detail->DevicePath, 1024);
        _wcsupr(upper);
        if (!found && wcsstr(upper, wanted)) {
            lstrcpynW(path, detail->DevicePath, 1024);
            found = TRUE;
        }
    }
    SetupDiDestroyDeviceInfoList(set);
    return found;
}

/* Walks devices, not interfaces. wcsstr and the copy see only the first string of the hardware ID
   list. sizeof(ids) - 4 keeps the last two characters zero, so even a truncated list stays
   terminated. hardware_id gets at most 255 characters plus NUL. */
static BOOL find_audio(wchar_t *hardware_id, int *count) {
    HDEVINFO set = SetupDiGetClassDevsW(&audio_class, NULL, NULL, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    SP_DEVINFO_DATA device = {sizeof(device)};
    DWORD i;
    BOOL found = FALSE;
    *count = 0;
    hardware_id[0] = 0;
    if (set == INVALID_HANDLE_VALUE) return FALSE;
    for (i = 0; SetupDiEnumDeviceInfo(set, i, &device); ++i) {
        wchar_t ids[512] = {0};
        ++*count;
        if (SetupDiGetDeviceRegistryPropertyW(set, &device, SPDRP_HARDWAREID, NULL, (BYTE *)ids, sizeof(ids) - 4, NULL) &&
            !found && wcsstr(ids, L"VID_0C76")) {
            lstrcpynW(hardware_id, ids, 256);
            found = TRUE;
        }
    }
    SetupDiDestroyDeviceInfoList(set);
    return found;
}

/* Active KSCATEGORY_AUDIO interfaces whose path names our vendor and product. */
static int count_audio_interfaces(USHORT product) {
    /* Same matching as find_hid, but counts every matching active interface rather than stopping
       at a path. */
    HDEVINFO set = SetupDiGetClassDevsW(&audio_class, NULL, NULL, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    SP_DEVICE_INTERFACE_DATA iface = {sizeof(iface)};
    wchar_t wanted[32];
    int count = 0;
    DWORD i;
    if (set == INVALID_HANDLE_VALUE) return 0;
    swprintf(wanted, 32, L"VID_0C76&PID_%04X", product);
    for (i = 0; SetupDiEnumDeviceInterfaces(set, NULL, &audio_class, i, &iface); ++i) {
        char buffer[2048];
        SP_DEVICE_INTERFACE_DETAIL_DATA_W *detail = (void *)buffer;
        detail->cbSize = sizeof(*detail);
        if (!SetupDiGetDeviceInterfaceDetailW(set, &iface, detail, sizeof(buffer), NULL, NULL)) continue;
        if (wcsstr(_wcsupr(detail->DevicePath), wanted)) ++count;
    }
    SetupDiDestroyDeviceInfoList(set);
    return count;
}

/* Notification is registered before the plug so the arrival cannot be missed. Every step runs even
   after an earlier failure, except those needing an open handle, and each failure is counted. */
static int check(USHORT product) {
    char detail[1024];
    wchar_t path[1024], hardware_id[256], expected[64];
    int count = 0;
    BOOL ok;
    WNDCLASSW wc = {0};
    DEV_BROADCAST_DEVICEINTERFACE_W filter = {sizeof(filter), DBT_DEVTYP_DEVICEINTERFACE};
    wc.lpfnWndProc = window_proc;
    wc.hInstance = GetModuleHandleW(NULL);
    wc.lpszClassName = L"vdevctl";
    RegisterClassW(&wc);
    /* A never-shown top-level window, needed because notices are asked for with
       DEVICE_NOTIFY_WINDOW_HANDLE. */
    window = CreateWindowW(L"vdevctl", L"vdevctl", WS_OVERLAPPED, 0, 0, 10, 10, NULL, NULL, wc.hInstance, NULL);
    filter.dbcc_classguid = hid_class;
    ok = RegisterDeviceNotificationW(window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE) != NULL;
    step("register-notification", ok, NULL);

    /* Through command rather than plug, so an ERROR_BUSY is not retried here. */
    ok = command(VDEV_IOCTL_PLUG, &product, sizeof(product), NULL, 0, NULL);
    step("plug", ok, NULL);
    ok = pump_until(&arrivals, 1, 10000);
    snprintf(detail, sizeof detail, "(%d arrival notices, last %ls)", arrivals, last_path);
    step("arrival-notice", ok, detail);

    ok = find_hid(product, path, &count);
    /* Listing can lag the arrival notice: up to 50 more looks, 100 ms apart. */
    for (int i = 0; !ok && i < 50; ++i) Sleep(100), ok = find_hid(product, path, &count);
    snprintf(detail, sizeof detail, "(%d HID interfaces; ours %ls)", count, path);
    step("hid-listed", ok, detail);

    HANDLE hid = ok ? CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                  OPEN_EXISTING, FILE_FLAG_OVERLAPPED, NULL) : INVALID_HANDLE_VALUE;
    /* GetLastError is read right after CreateFileW, before step's printing can change it. */
    snprintf(detail, sizeof detail, "(error %lu)", hid == INVALID_HANDLE_VALUE ? GetLastError() : 0);
    step("hid-open", hid != INVALID_HANDLE_VALUE, detail);
    if (hid != INVALID_HANDLE_VALUE) {
        HIDD_ATTRIBUTES attributes = {sizeof(attributes)};
        PHIDP_PREPARSED_DATA preparsed = NULL;
        HIDP_CAPS caps = {0};
        ok = HidD_GetAttributes(hid, &attributes);
        snprintf(detail, sizeof detail, "(vendor %04X product %04X version %04X)", attributes.VendorID,
                 attributes.ProductID, attributes.VersionNumber);
        /* The version is printed but not checked. */
        step("hid-attributes", ok && attributes.VendorID == 0x0C76 && attributes.ProductID == product, detail);
        ok = HidD_GetPreparsedData(hid, &preparsed) && HidP_GetCaps(preparsed, &caps) == HIDP_STATUS_SUCCESS;
        if (preparsed) HidD_FreePreparsedData(preparsed);
        snprintf(detail, sizeof detail, "(input %u output %u feature %u)", caps.InputReportByteLength,
                 caps.OutputReportByteLength, caps.FeatureReportByteLength);
        /* Both lengths are 9: the report ID byte plus 8 bytes. The feature length is printed only. */
        step("hid-caps", ok && caps.InputReportByteLength == 9 && caps.OutputReportByteLength == 9, detail);
        /* Register 256 reads 0x41 at power-on: set-address report, then the input report. */
        BYTE out[9] = {0x00, 0x60, 0x00, 0x01, 0x10, 0, 0, 0, 0}, in[9] = {0};
        /* Byte 0 of both buffers is the report ID; the expected value is read back from in[2]. */
        ok = HidD_SetOutputReport(hid, out, sizeof(out));
        snprintf(detail, sizeof detail, "(error %lu)", ok ? 0 : GetLastError());
        step("hid-output-report", ok, detail);
        ok = HidD_GetInputReport(hid, in, sizeof(in));
        /* in starts zeroed, so a failed read prints 00. */
        snprintf(detail, sizeof detail, "(error %lu, register 256 = %02X)", ok ? 0 : GetLastError(), in[2]);
        step("hid-input-report", ok && in[2] == 0x41, detail);
        CloseHandle(hid);
    }

    ok = find_audio(hardware_id, &count);
    /* For 0x161B: USB\VID_0C76&PID_161B&REV_0100&MI_00. wcscmp compares it case-sensitively with
       the first hardware ID in the list. */
    swprintf(expected, 64, L"USB\\VID_0C76&PID_%04X&REV_0100&MI_00", product);
    snprintf(detail, sizeof detail, "(%d audio devices; ours %ls)", count, hardware_id);
    step("audio-listed", ok && !wcscmp(hardware_id, expected), detail);

    {
        wchar_t driver_path[64];
        BYTE record[8] = {0};
        DWORD returned = 0;
        /* For 0x161B: \\.\Class#TonedeckExtension&0C76&161B. */
        swprintf(driver_path, 64, L"\\\\.\\Class#TonedeckExtension&0C76&%04X", product);
        HANDLE driver = CreateFileW(driver_path, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
        snprintf(detail, sizeof detail, "(%ls: error %lu)", driver_path, driver == INVALID_HANDLE_VALUE ? GetLastError() : 0);
        step("driver-open", driver != INVALID_HANDLE_VALUE, detail);
        if (driver != INVALID_HANDLE_VALUE) {
            /* One 8-byte buffer serves as input and output, as buffered I/O allows; the step
               passes only on 8 returned bytes with record[0] and record[4] equal to 1. */
            ok = DeviceIoControl(driver, 0x223190, record, sizeof(record), record, sizeof(record), &returned, NULL);
            snprintf(detail, sizeof detail, "(status query: %lu bytes, %02X %02X %02X %02X %02X)", returned, record[0],
                     record[1], record[2], record[3], record[4]);
            step("driver-status-query", ok && returned == 8 && record[0] == 1 && record[4] == 1, detail);
            CloseHandle(driver);
        }
    }

    ok = command(VDEV_IOCTL_UNPLUG, NULL, 0, NULL, 0, NULL);
    step("unplug", ok, NULL);
    ok = pump_until(&removals, 1, 10000);
    snprintf(detail, sizeof detail, "(%d removal notices)", removals);
    step("removal-notice", ok, detail);
    /* Up to 5 seconds while the HID interface is still listed, then one final look decides the
       step; path and count are overwritten on each call. */
    for (int i = 0; i < 50 && find_hid(product, path, &count); ++i) Sleep(100);
    step("hid-gone", !find_hid(product, path, &count), NULL);
    for (int i = 0; i < 50 && count_audio_interfaces(product) > 0; ++i) Sleep(100);
    step("audio-interface-gone", count_audio_interfaces(product) == 0, NULL);
    /* Wine 8 keeps a device whose interfaces are all disabled in a DIGCF_PRESENT |
     * DIGCF_DEVICEINTERFACE set (only its interfaces are left out); Windows leaves it out. */
    ok = find_audio(hardware_id, &count);
    /* Printed as a note, not a step, so either answer leaves the failure count alone. */
    printf("note audio-device-in-present-set: %s\n", ok ? "yes (as Wine 8 does)" : "no (as Windows does)");
    printf("%d steps failed\n", failures);
    return failures ? 1 : 0;
}

/* PID is read as hex from argv[2], 0x161B when absent; the cast keeps the low 16 bits, so "1161B"
   gives 0x161B, and text with no hex digits gives 0. For install, argv[2] is the INF path and the
   parsed product goes unused. */
int wmain(int argc, wchar_t **argv) {
    USHORT product = argc > 2 ? (USHORT)wcstoul(argv[2], NULL, 16) : 0x161B;
    if (argc < 2) return fprintf(stderr, "usage: vdevctl install INF | plug [PID] | unplug | state | traffic | children | check [PID]\n"), 2;
    /* install without an INF argument falls through to "unknown command", exit code 2. */
    if (!wcscmp(argv[1], L"install") && argc > 2) return install(argv[2]);
    if (!wcscmp(argv[1], L"plug")) return plug(product) ? 0 : 1;
    if (!wcscmp(argv[1], L"unplug")) return command(VDEV_IOCTL_UNPLUG, NULL, 0, NULL, 0, NULL) ? 0 : 1;
    if (!wcscmp(argv[1], L"state")) return print_text(VDEV_IOCTL_STATE);
    if (!wcscmp(argv[1], L"traffic")) return print_text(VDEV_IOCTL_TRAFFIC);
    if (!wcscmp(argv[1], L"children")) {
        ULONG counts[2] = {0, 0};
        DWORD returned;
        /* Two ULONGs, reported then started; returned is not compared with their size. */
        if (!command(VDEV_IOCTL_CHILDREN, NULL, 0, counts, sizeof(counts), &returned)) return 1;
        printf("reported %lu started %lu\n", counts[0], counts[1]);
        return 0;
    }
    if (!wcscmp(argv[1], L"check")) return check(product);
    /* Prints what the listing functions see right now, without plugging or unplugging. */
    if (!wcscmp(argv[1], L"list")) {
        wchar_t found[1024];
        int count;
        BOOL ok = find_hid(product, found, &count);
        printf("hid: %d interfaces, ours %s %ls\n", count, ok ? "present" : "absent", found);
        /* found is reused; find_audio writes at most 256 characters into it. */
        ok = find_audio(found, &count);
        printf("audio: %d devices, ours %s %ls\n", count, ok ? "present" : "absent", found);
        printf("audio: %d active interfaces of ours\n", count_audio_interfaces(product));
        return 0;
    }
    fprintf(stderr, "vdevctl: unknown command\n");
    return 2;
}
