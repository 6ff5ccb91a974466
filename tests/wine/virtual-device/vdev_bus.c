/* The virtual sound device's bus driver, for the Wine tests only. Installed from vdev.inf on a
 * root-enumerated device, it answers commands from the test (vdev_protocol.h) on its command
 * device, and while "plugged" reports two children to the Plug and Play manager as a USB
 * composite device of the family would show them:
 *   - interface 0, the audio function: hardware ID USB\VID_0C76&PID_xxxx&REV_0100&MI_00 and a
 *     KSCATEGORY_AUDIO interface (a raw device: no function driver);
 *   - interface 3, the HID function: hardware ID USB\VID_0C76&PID_xxxx&REV_0100&MI_03, whose
 *     function driver is Windows' hidclass with our minidriver (vdev_hid.c) on top; the
 *     minidriver passes the HID requests down to this PDO, which answers them with the
 *     simulated firmware (vdev_model.h).
 * It also stands in for the audio filter driver's control device, "\\.\Class#TonedeckExtension&
 * 0C76&00" and "...&0C76&xxxx", answering its requests with the simulated filter driver. */
#include <ntddk.h>

#include "vdev_model.h"
#include "vdev_protocol.h"

/* Filled in for %v in the child IDs and used as the VendorID of the HID attributes. */
#define VENDOR_ID 0x0C76
#define POOL_TAG 0x76656476 /* "vdev" */

/* hidport.h (not in mingw-w64): the internal requests hidclass sends a minidriver. */
#define HID_INTERNAL(id) CTL_CODE(FILE_DEVICE_KEYBOARD, (id), METHOD_NEITHER, FILE_ANY_ACCESS)
/* These use METHOD_NEITHER, so hid_request finds the transfer packet in irp->UserBuffer and the
   string id in Type3InputBuffer rather than in a system buffer. */
#define IOCTL_HID_GET_DEVICE_DESCRIPTOR_ HID_INTERNAL(0)
#define IOCTL_HID_GET_REPORT_DESCRIPTOR_ HID_INTERNAL(1)
#define IOCTL_HID_READ_REPORT_ HID_INTERNAL(2)
#define IOCTL_HID_WRITE_REPORT_ HID_INTERNAL(3)
#define IOCTL_HID_GET_STRING_ HID_INTERNAL(4)
#define IOCTL_HID_ACTIVATE_DEVICE_ HID_INTERNAL(7)
#define IOCTL_HID_DEACTIVATE_DEVICE_ HID_INTERNAL(8)
#define IOCTL_HID_GET_DEVICE_ATTRIBUTES_ HID_INTERNAL(9)
/* SET_FEATURE and GET_FEATURE share function 100 and differ only in transfer method. hid_request
   handles neither of them, so both get STATUS_NOT_SUPPORTED. */
#define IOCTL_HID_SET_FEATURE_ CTL_CODE(FILE_DEVICE_KEYBOARD, 100, METHOD_IN_DIRECT, FILE_ANY_ACCESS)
#define IOCTL_HID_SET_OUTPUT_REPORT_ CTL_CODE(FILE_DEVICE_KEYBOARD, 101, METHOD_IN_DIRECT, FILE_ANY_ACCESS)
#define IOCTL_HID_GET_FEATURE_ CTL_CODE(FILE_DEVICE_KEYBOARD, 100, METHOD_OUT_DIRECT, FILE_ANY_ACCESS)
#define IOCTL_HID_GET_INPUT_REPORT_ CTL_CODE(FILE_DEVICE_KEYBOARD, 104, METHOD_OUT_DIRECT, FILE_ANY_ACCESS)

/* The packet hidclass hands over for report transfers. hid_transfer reads reportBufferLen to
   decide whether the report ID byte is inside reportBuffer. */
typedef struct {
    UCHAR *reportBuffer;
    ULONG reportBufferLen;
    UCHAR reportId;
} XFER_PACKET;

/* Filled in for IOCTL_HID_GET_DEVICE_ATTRIBUTES_, with Size set to its own size and Reserved left
   zero. */
typedef struct {
    ULONG Size;
    USHORT VendorID;
    USHORT ProductID;
    USHORT VersionNumber;
    USHORT Reserved[11];
} DEVICE_ATTRIBUTES;

#pragma pack(push, 1)
/* Packed so its size is exactly 9 bytes (1+1+2+1+1+1+2), the size that copy_out sends and that
   bLength declares. */
typedef struct {
    UCHAR bLength;
    UCHAR bDescriptorType;
    USHORT bcdHID;
    UCHAR bCountry;
    UCHAR bNumDescriptors;
    UCHAR bReportType;
    USHORT wReportLength;
} HID_DESCRIPTOR_;
#pragma pack(pop)

/* A vendor collection with one 8-byte input and one 8-byte output report and no report IDs:
 * 9-byte reports to the host, the first byte the report ID 0, as the firmware takes them. */
static const UCHAR report_descriptor[] = {
    0x06, 0x00, 0xFF,  /* Usage Page (vendor 0xFF00) */
    0x09, 0x01,        /* Usage 1 */
    0xA1, 0x01,        /* Collection (Application) */
    0x15, 0x00,        /*   Logical Minimum 0 */
    0x26, 0xFF, 0x00,  /*   Logical Maximum 255 */
    0x75, 0x08,        /*   Report Size 8 */
    0x95, 0x08,        /*   Report Count 8 */
    0x09, 0x01,        /*   Usage 1 */
    0x81, 0x02,        /*   Input (Data, Variable, Absolute) */
    0x09, 0x02,        /*   Usage 2 */
    0x91, 0x02,        /*   Output (Data, Variable, Absolute) */
    0xC0,              /* End Collection */
};
/* One report ID byte plus the 8 data bytes of the report descriptor's input and output reports. */
#define REPORT_LENGTH 9

/* The KSCATEGORY_AUDIO interface class that the audio child registers and turns on when it starts. */
static const GUID ks_category_audio = {0x6994AD04, 0x93EF, 0x11D0, {0xA3, 0xCC, 0x00, 0xA0, 0xC9, 0x22, 0x31, 0x96}};

/* All six kinds of device object share one set of dispatch routines, and each routine branches on
   this value. */
enum kind { KIND_BUS, KIND_AUDIO, KIND_HID, KIND_COMMAND, KIND_FILTER_CONTROL, KIND_FILTER_DEVICE };

/* One per device object. It is zeroed when the object is created, so every flag starts FALSE and
   interface_name starts empty. */
struct extension {
    enum kind kind;
    DEVICE_OBJECT *lower;      /* the bus FDO: the device below it */
    /* Set TRUE by create_child and cleared by unplug. child_pnp deletes a child on
       IRP_MN_REMOVE_DEVICE only once this is FALSE. */
    BOOLEAN reported;          /* a child: still reported in the bus relations */
    USHORT product;            /* a child: the product it was plugged in as */
    /* Set on IRP_MN_START_DEVICE and cleared on removal. VDEV_IOCTL_CHILDREN counts it. */
    BOOLEAN started;
    /* Mirrors the last state given to IoSetDeviceInterfaceState, so set_interface never repeats a
       state. */
    BOOLEAN interface_on;
    UNICODE_STRING interface_name;
};

/* Set by add_device and cleared when the bus is removed. plug refuses while bus_fdo is null, and
   bus_pdo is the target of each relations invalidation. */
static DEVICE_OBJECT *bus_fdo, *bus_pdo;
/* A slot stays filled after unplug until Plug and Play removes that child. Until then, plug
   answers STATUS_DEVICE_BUSY for the same product. */
static DEVICE_OBJECT *children[2]; /* 0 audio, 1 HID */
/* Children of an earlier plug whose removal Plug and Play has not finished yet (Wine may keep a
   removed audio device for a long while): they stand aside for a device of another product. */
static DEVICE_OBJECT *leaving[8];
/* The two named device objects created in DriverEntry. Requests on them reach filter_request. */
static DEVICE_OBJECT *filter_control, *filter_device;
/* Guarded by lock. It is read by create, by HID transfers, by filter requests and by the state
   query. */
static BOOLEAN plugged;
/* Starts as 0x161B and is replaced only by a successful plug. The HID attributes and the filter
   device's path read it. */
static USHORT product_id = 0x161B;
/* A kernel mutex that guards children, leaving, plugged, product_id changes and every call into
   the simulated model. */
static KMUTEX lock;
/* Guarded by the cancel spin lock rather than the mutex, because cancel_read runs with that spin
   lock held. */
static LIST_ENTRY pending_reads;
/* Room for the 33-character prefix, four hex digits and a NUL (38 characters). filter_link points
   into this buffer. */
static WCHAR filter_link_text[64];
static UNICODE_STRING filter_link;

/* A non-alertable wait with no time limit. It is only called outside the cancel spin lock, since
   waiting on a mutex needs an IRQL below DISPATCH_LEVEL. */
static void take_lock(void) { KeWaitForSingleObject(&lock, Executive, KernelMode, FALSE, NULL); }
static void drop_lock(void) { KeReleaseMutex(&lock, FALSE); }

static struct extension *ext_of(DEVICE_OBJECT *device) { return device->DeviceExtension; }

/* Returns the status so that dispatch routines can return the call directly. For PnP answers,
   information carries the pool pointer being handed over. */
static NTSTATUS complete(IRP *irp, NTSTATUS status, ULONG_PTR information) {
    irp->IoStatus.Status = status;
    irp->IoStatus.Information = information;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    return status;
}

/* Writes exactly four upper-case digits and no terminator; for example, 0x0C76 becomes "0C76". */
static void hex4(WCHAR *out, USHORT value) {
    static const WCHAR digits[] = L"0123456789ABCDEF";
    int i;
    for (i = 0; i < 4; ++i) out[i] = digits[(value >> (12 - 4 * i)) & 0xF];
}

/* A copy of text (a list when it holds NULs) in pool memory, for an IRP_MN_QUERY_ID answer. */
static WCHAR *pool_text(const WCHAR *text, SIZE_T characters) {
    /* Paged pool, because the receiver of an IRP_MN_QUERY_ID or device-text answer frees the
       buffer itself. A null return is passed on to the caller, which fails the IRP. */
    WCHAR *copy = ExAllocatePoolWithTag(PagedPool, characters * sizeof(WCHAR), POOL_TAG);
    if (copy) RtlCopyMemory(copy, text, characters * sizeof(WCHAR));
    return copy;
}

/* "USB\VID_0C76&PID_xxxx&REV_0100&MI_0n" and friends, with the child's product. */
static SIZE_T child_id(WCHAR *out, const WCHAR *format, int interface_number, USHORT product) {
    /* Expands %v, %p and %i and returns the length without the terminator. For example,
       "USB\\VID_%v&PID_%p&MI_0%i" with interface 3 and product 0x161B gives
       "USB\VID_0C76&PID_161B&MI_03" (27 characters). %i writes a single digit, so interface
       numbers stay between 0 and 9. */
    SIZE_T n = 0;
    const WCHAR *p;
    for (p = format; *p; ++p) {
        if (*p == L'%' && p[1] == L'v') { hex4(out + n, VENDOR_ID); n += 4; ++p; }
        else if (*p == L'%' && p[1] == L'p') { hex4(out + n, product); n += 4; ++p; }
        else if (*p == L'%' && p[1] == L'i') { out[n++] = L'0' + interface_number; ++p; }
        else out[n++] = *p;
    }
    out[n] = 0;
    return n;
}

static NTSTATUS query_id(DEVICE_OBJECT *device, IRP *irp) {
    IO_STACK_LOCATION *stack = IoGetCurrentIrpStackLocation(irp);
    /* The audio child is interface 0 and the HID child is interface 3, matching the Address
       reported in the capabilities. */
    const int interface_number = ext_of(device)->kind == KIND_AUDIO ? 0 : 3;
    const USHORT product = ext_of(device)->product;
    WCHAR buffer[256];
    SIZE_T n = 0;
    switch (stack->Parameters.QueryId.IdType) {
    case BusQueryDeviceID:
        /* The +1 keeps the terminator inside the count that pool_text copies. */
        n = child_id(buffer, L"USB\\VID_%v&PID_%p&MI_0%i", interface_number, product) + 1;
        break;
    case BusQueryHardwareIDs:
        /* A multi-string: two NUL-terminated IDs follow each other, and the extra NUL added after
           them ends the list. */
        n = child_id(buffer, L"USB\\VID_%v&PID_%p&REV_0100&MI_0%i", interface_number, product) + 1;
        n += child_id(buffer + n, L"USB\\VID_%v&PID_%p&MI_0%i", interface_number, product) + 1;
        buffer[n++] = 0;
        break;
    case BusQueryCompatibleIDs:
        if (interface_number == 3) {
            /* These formats hold no %, so the interface number and product passed in are not used. */
            n = child_id(buffer, L"TONEDECKVDEV\\HID", 0, product) + 1;
        } else {
            n = child_id(buffer, L"USB\\Class_01&SubClass_01", 0, product) + 1;
        }
        buffer[n++] = 0;
        break;
    case BusQueryInstanceID:
        /* Gives "7&1a2b3c4d&0&0000" for the audio child and "7&1a2b3c4d&0&0003" for the HID child. */
        n = child_id(buffer, L"7&1a2b3c4d&0&000%i", interface_number, product) + 1;
        break;
    default:
        /* Other ID types complete with whatever status and information the IRP already carried. */
        return complete(irp, irp->IoStatus.Status, irp->IoStatus.Information);
    }
    WCHAR *answer = pool_text(buffer, n);
    if (!answer) return complete(irp, STATUS_NO_MEMORY, 0);
    return complete(irp, STATUS_SUCCESS, (ULONG_PTR)answer);
}

/* Takes one IRP at a time under the cancel spin lock and clears its cancel routine, then completes
   it after releasing the lock. Both this loop and cancel_read change the list only under that
   lock, so each queued read is removed by just one of them. */
static void complete_pending_reads(NTSTATUS status) {
    KIRQL irql;
    for (;;) {
        IRP *irp = NULL;
        IoAcquireCancelSpinLock(&irql);
        if (!IsListEmpty(&pending_reads)) {
            LIST_ENTRY *entry = RemoveHeadList(&pending_reads);
            irp = CONTAINING_RECORD(entry, IRP, Tail.Overlay.ListEntry);
            IoSetCancelRoutine(irp, NULL);
        }
        IoReleaseCancelSpinLock(irql);
        if (!irp) break;
        complete(irp, status, 0);
    }
}

/* The I/O manager calls this with the cancel spin lock held. It unlinks the IRP and releases the
   lock at the IRQL saved in the IRP before completing it. */
static void NTAPI cancel_read(DEVICE_OBJECT *device, IRP *irp) {
    (void)device;
    RemoveEntryList(&irp->Tail.Overlay.ListEntry);
    IoReleaseCancelSpinLock(irp->CancelIrql);
    complete(irp, STATUS_CANCELLED, 0);
}

/* Does nothing when no interface name was registered (the HID child never registers one) or when
   the state is already the one asked for. */
static void set_interface(struct extension *ext, BOOLEAN on) {
    if (!ext->interface_name.Buffer || ext->interface_on == on) return;
    IoSetDeviceInterfaceState(&ext->interface_name, on);
    ext->interface_on = on;
}

static NTSTATUS child_pnp(DEVICE_OBJECT *device, IRP *irp) {
    IO_STACK_LOCATION *stack = IoGetCurrentIrpStackLocation(irp);
    struct extension *ext = ext_of(device);
    switch (stack->MinorFunction) {
    case IRP_MN_START_DEVICE:
        /* The interface is registered only at the first start; later starts reuse the stored name. */
        if (ext->kind == KIND_AUDIO && !ext->interface_name.Buffer) {
            IoRegisterDeviceInterface(device, &ks_category_audio, NULL, &ext->interface_name);
        }
        set_interface(ext, TRUE);
        ext->started = TRUE;
        return complete(irp, STATUS_SUCCESS, 0);
    case IRP_MN_QUERY_ID:
        return query_id(device, irp);
    case IRP_MN_QUERY_CAPABILITIES: {
        DEVICE_CAPABILITIES *caps = stack->Parameters.DeviceCapabilities.Capabilities;
        /* RawDeviceOK lets the audio child start with no function driver, and Address repeats the
           interface number. */
        caps->Removable = 1;
        caps->SurpriseRemovalOK = 1;
        caps->RawDeviceOK = ext->kind == KIND_AUDIO;
        caps->Address = ext->kind == KIND_AUDIO ? 0 : 3;
        return complete(irp, STATUS_SUCCESS, 0);
    }
    case IRP_MN_QUERY_DEVICE_TEXT: {
        const WCHAR *text = ext->kind == KIND_AUDIO ? L"Tonedeck virtual sound device" : L"Tonedeck virtual HID";
        /* Only the description is answered; location and other text types keep their incoming
           status. */
        if (stack->Parameters.QueryDeviceText.DeviceTextType != DeviceTextDescription) {
            return complete(irp, irp->IoStatus.Status, irp->IoStatus.Information);
        }
        WCHAR *answer = pool_text(text, wcslen(text) + 1);
        return complete(irp, answer ? STATUS_SUCCESS : STATUS_NO_MEMORY, (ULONG_PTR)answer);
    }
    case IRP_MN_QUERY_DEVICE_RELATIONS:
        /* TargetDeviceRelation is answered with the device itself, plus a reference that the
           receiver releases. */
        if (stack->Parameters.QueryDeviceRelations.Type == TargetDeviceRelation) {
            DEVICE_RELATIONS *relations = ExAllocatePoolWithTag(PagedPool, sizeof(*relations), POOL_TAG);
            if (!relations) return complete(irp, STATUS_NO_MEMORY, 0);
            relations->Count = 1;
            relations->Objects[0] = device;
            ObReferenceObject(device);
            return complete(irp, STATUS_SUCCESS, (ULONG_PTR)relations);
        }
        return complete(irp, irp->IoStatus.Status, irp->IoStatus.Information);
    case IRP_MN_SURPRISE_REMOVAL:
        set_interface(ext, FALSE);
        /* HID reads still waiting fail with STATUS_DELETE_PENDING so that hidclass stops waiting
           for them. */
        if (ext->kind == KIND_HID) complete_pending_reads(STATUS_DELETE_PENDING);
        return complete(irp, STATUS_SUCCESS, 0);
    case IRP_MN_REMOVE_DEVICE:
        set_interface(ext, FALSE);
        ext->started = FALSE;
        if (ext->kind == KIND_HID) complete_pending_reads(STATUS_DELETE_PENDING);
        take_lock();
        /* A child that is still reported keeps its device object across removal. Only a child that
           unplug dropped from the relations is deleted, and its slot in children or leaving is
           cleared first so that a later plug is no longer busy. */
        if (!ext->reported) {
            int i;
            for (i = 0; i < 2; ++i) if (children[i] == device) children[i] = NULL;
            for (i = 0; i < 8; ++i) if (leaving[i] == device) leaving[i] = NULL;
            drop_lock();
            if (ext->interface_name.Buffer) RtlFreeUnicodeString(&ext->interface_name);
            /* The IRP is completed before its own device object is deleted. */
            complete(irp, STATUS_SUCCESS, 0);
            IoDeleteDevice(device);
            return STATUS_SUCCESS;
        }
        drop_lock();
        return complete(irp, STATUS_SUCCESS, 0);
    case IRP_MN_QUERY_REMOVE_DEVICE:
    case IRP_MN_CANCEL_REMOVE_DEVICE:
    case IRP_MN_QUERY_STOP_DEVICE:
    case IRP_MN_CANCEL_STOP_DEVICE:
    case IRP_MN_STOP_DEVICE:
        return complete(irp, STATUS_SUCCESS, 0);
    default:
        return complete(irp, irp->IoStatus.Status, irp->IoStatus.Information);
    }
}

/* Makes room for two entries and lists only children still reported, each with a reference that
   Plug and Play releases. Unplugged and set-aside children are left out, so Plug and Play removes
   them. */
static NTSTATUS bus_relations(IRP *irp) {
    DEVICE_RELATIONS *relations;
    ULONG count = 0;
    int i;
    take_lock();
    relations = ExAllocatePoolWithTag(PagedPool, sizeof(*relations) + 2 * sizeof(DEVICE_OBJECT *), POOL_TAG);
    if (!relations) {
        drop_lock();
        return STATUS_NO_MEMORY;
    }
    for (i = 0; i < 2; ++i) {
        if (children[i] && ext_of(children[i])->reported) {
            relations->Objects[count++] = children[i];
            ObReferenceObject(children[i]);
        }
    }
    relations->Count = count;
    drop_lock();
    irp->IoStatus.Information = (ULONG_PTR)relations;
    return STATUS_SUCCESS;
}

static NTSTATUS bus_pnp(DEVICE_OBJECT *device, IRP *irp) {
    IO_STACK_LOCATION *stack = IoGetCurrentIrpStackLocation(irp);
    struct extension *ext = ext_of(device);
    DEVICE_OBJECT *lower = ext->lower;
    switch (stack->MinorFunction) {
    case IRP_MN_QUERY_DEVICE_RELATIONS:
        /* Only BusRelations is answered here; every other relation type goes down unchanged. */
        if (stack->Parameters.QueryDeviceRelations.Type == BusRelations) {
            NTSTATUS status = bus_relations(irp);
            /* A nonzero status is a failure: the IRP is completed here and is not passed down. */
            if (status) return complete(irp, status, 0);
            irp->IoStatus.Status = STATUS_SUCCESS;
        }
        break;
    case IRP_MN_START_DEVICE:
    case IRP_MN_SURPRISE_REMOVAL:
    case IRP_MN_QUERY_REMOVE_DEVICE:
    case IRP_MN_CANCEL_REMOVE_DEVICE:
    case IRP_MN_QUERY_STOP_DEVICE:
    case IRP_MN_CANCEL_STOP_DEVICE:
    case IRP_MN_STOP_DEVICE:
        /* These are marked successful and then passed down, as a function driver that has nothing
           to do for them would. */
        irp->IoStatus.Status = STATUS_SUCCESS;
        break;
    case IRP_MN_REMOVE_DEVICE: {
        NTSTATUS status;
        /* The IRP is passed down before detaching and deleting. The globals are cleared so that
           plug refuses and a later add_device can create a new bus. */
        irp->IoStatus.Status = STATUS_SUCCESS;
        IoSkipCurrentIrpStackLocation(irp);
        status = IoCallDriver(lower, irp);
        IoDetachDevice(lower);
        bus_fdo = NULL;
        bus_pdo = NULL;
        IoDeleteDevice(device);
        return status;
    }
    default:
        break;
    }
    IoSkipCurrentIrpStackLocation(irp);
    return IoCallDriver(lower, irp);
}

static NTSTATUS NTAPI dispatch_pnp(DEVICE_OBJECT *device, IRP *irp) {
    switch (ext_of(device)->kind) {
    case KIND_BUS:
        return bus_pnp(device, irp);
    case KIND_AUDIO:
    case KIND_HID:
        return child_pnp(device, irp);
    default:
        return complete(irp, irp->IoStatus.Status, irp->IoStatus.Information);
    }
}

static NTSTATUS NTAPI dispatch_power(DEVICE_OBJECT *device, IRP *irp) {
    struct extension *ext = ext_of(device);
    /* PoStartNextPowerIrp comes first for every kind. Only the bus passes the IRP down; the other
       kinds succeed at once. */
    PoStartNextPowerIrp(irp);
    if (ext->kind == KIND_BUS) {
        IoSkipCurrentIrpStackLocation(irp);
        return PoCallDriver(ext->lower, irp);
    }
    return complete(irp, STATUS_SUCCESS, 0);
}

static NTSTATUS NTAPI dispatch_create_close(DEVICE_OBJECT *device, IRP *irp) {
    IO_STACK_LOCATION *stack = IoGetCurrentIrpStackLocation(irp);
    const enum kind kind = ext_of(device)->kind;
    /* Opening the command device always succeeds. The filter devices can be opened only while
       plugged. */
    if (stack->MajorFunction == IRP_MJ_CREATE && (kind == KIND_FILTER_CONTROL || kind == KIND_FILTER_DEVICE)) {
        /* The filter driver's devices are there only while it runs for a device. */
        BOOLEAN present;
        take_lock();
        present = plugged;
        drop_lock();
        if (!present) return complete(irp, STATUS_NO_SUCH_DEVICE, 0);
    }
    return complete(irp, STATUS_SUCCESS, 0);
}

/* Creates an unnamed child whose product is copied from product_id, so plug must set product_id
   first, as it does just before calling this. */
static NTSTATUS create_child(enum kind kind, DEVICE_OBJECT **out) {
    DEVICE_OBJECT *device;
    NTSTATUS status = IoCreateDevice(bus_fdo->DriverObject, sizeof(struct extension), NULL,
                                      FILE_DEVICE_UNKNOWN, FILE_AUTOGENERATED_DEVICE_NAME, FALSE, &device);
    if (status) return status;
    RtlZeroMemory(device->DeviceExtension, sizeof(struct extension));
    ext_of(device)->kind = kind;
    ext_of(device)->reported = TRUE;
    ext_of(device)->product = product_id;
    device->Flags &= ~DO_DEVICE_INITIALIZING;
    *out = device;
    return STATUS_SUCCESS;
}

static void filter_link_for(USHORT product) {
    static const WCHAR prefix[] = L"\\??\\Class#TonedeckExtension&0C76&";
    SIZE_T n = wcslen(prefix);
    RtlCopyMemory(filter_link_text, prefix, n * sizeof(WCHAR));
    hex4(filter_link_text + n, product);
    filter_link_text[n + 4] = 0;
    RtlInitUnicodeString(&filter_link, filter_link_text);
}

/* The children of the last plug that Plug and Play has not removed yet step aside for another
   product's; the same product's would take their names, so it waits for them. */
static void set_leaving_children_aside(USHORT product) {
    /* Only unreported children of a different product move. When all eight leaving slots are full,
       the child stays in children and plug reports busy. */
    int i, j;
    for (i = 0; i < 2; ++i) {
        if (!children[i] || ext_of(children[i])->reported || ext_of(children[i])->product == product) continue;
        for (j = 0; j < 8; ++j) {
            if (leaving[j]) continue;
            leaving[j] = children[i];
            children[i] = NULL;
            break;
        }
    }
}

static NTSTATUS plug(USHORT product) {
    NTSTATUS status = STATUS_SUCCESS;
    take_lock();
    /* Setting leaving children aside is skipped while plugged: those children are still reported. */
    if (!plugged) set_leaving_children_aside(product);
    /* Plugging again while plugged succeeds without change, even for another product. A child left
       in a slot (a same-product child still leaving, or no free slot) gives STATUS_DEVICE_BUSY. */
    if (plugged || !bus_fdo || children[0] || children[1]) {
        status = plugged ? STATUS_SUCCESS : STATUS_DEVICE_BUSY; /* the last unplug is not over */
        drop_lock();
        return status;
    }
    product_id = product;
    if ((status = create_child(KIND_AUDIO, &children[0])) || (status = create_child(KIND_HID, &children[1]))) {
        drop_lock();
        return status;
    }
    /* The simulated firmware is powered on before plugged is set, so no request sees a plugged
       device that is not yet powered. */
    vdev_model_power_on();
    plugged = TRUE;
    /* bus_pdo is copied while the lock is held because removing the bus clears it. The
       invalidation below runs after the lock is dropped. */
    DEVICE_OBJECT *pdo = bus_pdo;
    drop_lock();
    filter_link_for(product);
    UNICODE_STRING target;
    RtlInitUnicodeString(&target, L"\\Device\\TonedeckExtensionDevice");
    IoCreateSymbolicLink(&filter_link, &target);
    /* Makes Plug and Play query BusRelations again, and the new query now lists both children. */
    IoInvalidateDeviceRelations(pdo, BusRelations);
    return STATUS_SUCCESS;
}

static NTSTATUS unplug(void) {
    int i;
    take_lock();
    if (!plugged) {
        drop_lock();
        return STATUS_SUCCESS;
    }
    /* Children keep their slots with reported FALSE. The next relations query leaves them out, and
       the removal that follows deletes them in child_pnp. */
    plugged = FALSE;
    for (i = 0; i < 2; ++i) if (children[i]) ext_of(children[i])->reported = FALSE;
    DEVICE_OBJECT *pdo = bus_pdo;
    drop_lock();
    IoDeleteSymbolicLink(&filter_link);
    /* Reads waiting on the HID child end with STATUS_DEVICE_NOT_CONNECTED. */
    complete_pending_reads(STATUS_DEVICE_NOT_CONNECTED);
    IoInvalidateDeviceRelations(pdo, BusRelations);
    return STATUS_SUCCESS;
}

static NTSTATUS command(IRP *irp) {
    IO_STACK_LOCATION *stack = IoGetCurrentIrpStackLocation(irp);
    const ULONG in_length = stack->Parameters.DeviceIoControl.InputBufferLength;
    const ULONG out_length = stack->Parameters.DeviceIoControl.OutputBufferLength;
    UCHAR *buffer = irp->AssociatedIrp.SystemBuffer;
    switch (stack->Parameters.DeviceIoControl.IoControlCode) {
    case VDEV_IOCTL_PLUG:
        /* The input must hold at least a USHORT product ID. */
        if (in_length < sizeof(USHORT)) return complete(irp, STATUS_INVALID_PARAMETER, 0);
        return complete(irp, plug(*(USHORT *)buffer), 0);
    case VDEV_IOCTL_UNPLUG:
        return complete(irp, unplug(), 0);
    case VDEV_IOCTL_STATE:
    case VDEV_IOCTL_TRAFFIC: {
        SIZE_T needed;
        take_lock();
        if (stack->Parameters.DeviceIoControl.IoControlCode == VDEV_IOCTL_STATE) {
            /* The model returns the size it needs. For example, needing 120 bytes with 64 given
               yields STATUS_BUFFER_OVERFLOW and no bytes reported. */
            needed = vdev_model_describe(plugged, (char *)buffer, out_length);
        } else {
            needed = vdev_model_take_traffic((char *)buffer, out_length);
        }
        drop_lock();
        if (needed > out_length) return complete(irp, STATUS_BUFFER_OVERFLOW, 0);
        return complete(irp, STATUS_SUCCESS, needed);
    }
    case VDEV_IOCTL_CHILDREN: {
        /* counts[0] is the number of reported children and counts[1] the number started. Between
           an unplug and the removals that follow, it can read {0, 2}. */
        ULONG counts[2] = {0, 0};
        int i;
        if (out_length < sizeof(counts)) return complete(irp, STATUS_BUFFER_TOO_SMALL, 0);
        take_lock();
        for (i = 0; i < 2; ++i) {
            if (!children[i]) continue;
            if (ext_of(children[i])->reported) ++counts[0];
            if (ext_of(children[i])->started) ++counts[1];
        }
        drop_lock();
        RtlCopyMemory(buffer, counts, sizeof(counts));
        return complete(irp, STATUS_SUCCESS, sizeof(counts));
    }
    default:
        return complete(irp, STATUS_NOT_SUPPORTED, 0);
    }
}

/* The model is told which device the request came through. The filter device's path ends in the
   current product in hex, for example "&0C76&161B", and the control device's path ends in "&00". */
static NTSTATUS filter_request(DEVICE_OBJECT *device, IRP *irp) {
    IO_STACK_LOCATION *stack = IoGetCurrentIrpStackLocation(irp);
    static const WCHAR base[] = L"\\\\.\\Class#TonedeckExtension&0C76&";
    const SIZE_T n = wcslen(base);
    WCHAR path[64];
    uint32_t returned = 0;
    int ok;
    RtlCopyMemory(path, base, n * sizeof(WCHAR));
    if (ext_of(device)->kind == KIND_FILTER_DEVICE) {
        hex4(path + n, product_id);
        path[n + 4] = 0;
    } else {
        path[n] = L'0';
        path[n + 1] = L'0';
        path[n + 2] = 0;
    }
    /* Only METHOD_BUFFERED is accepted, because the model reads its input from, and writes its
       answer to, the one system buffer. */
    if (METHOD_FROM_CTL_CODE(stack->Parameters.DeviceIoControl.IoControlCode) != METHOD_BUFFERED) {
        return complete(irp, STATUS_INVALID_DEVICE_REQUEST, 0);
    }
    take_lock();
    /* While unplugged the model is not called at all, and the request fails with
       STATUS_INVALID_DEVICE_REQUEST. */
    ok = plugged && vdev_model_driver_request((const uint16_t *)path, stack->Parameters.DeviceIoControl.IoControlCode,
                                              irp->AssociatedIrp.SystemBuffer,
                                              stack->Parameters.DeviceIoControl.InputBufferLength,
                                              stack->Parameters.DeviceIoControl.OutputBufferLength, &returned);
    drop_lock();
    return complete(irp, ok ? STATUS_SUCCESS : STATUS_INVALID_DEVICE_REQUEST, ok ? returned : 0);
}

static NTSTATUS NTAPI dispatch_device_control(DEVICE_OBJECT *device, IRP *irp) {
    switch (ext_of(device)->kind) {
    case KIND_COMMAND:
        return command(irp);
    case KIND_FILTER_CONTROL:
    case KIND_FILTER_DEVICE:
        return filter_request(device, irp);
    default:
        return complete(irp, STATUS_INVALID_DEVICE_REQUEST, 0);
    }
}

/* A 9-byte firmware report from a transfer packet (the report ID byte is not in the buffer
 * when the device has no report IDs). */
static NTSTATUS hid_transfer(IRP *irp, BOOLEAN output) {
    XFER_PACKET *packet = irp->UserBuffer;
    UCHAR report[REPORT_LENGTH];
    ULONG offset, length;
    int ok;
    if (!packet || !packet->reportBuffer) return complete(irp, STATUS_INVALID_PARAMETER, 0);
    /* A 9-byte buffer already holds the ID byte; any other length must be 8, with the ID missing.
       For example, a length of 8 gives offset 1 and 9 bytes, which is accepted, while 7 gives 8
       and is rejected. */
    offset = packet->reportBufferLen == REPORT_LENGTH ? 0 : 1;
    length = packet->reportBufferLen + offset;
    if (length != REPORT_LENGTH) return complete(irp, STATUS_INVALID_BUFFER_SIZE, 0);
    RtlZeroMemory(report, sizeof(report));
    take_lock();
    if (!plugged) {
        drop_lock();
        return complete(irp, STATUS_DEVICE_NOT_CONNECTED, 0);
    }
    if (output) {
        /* When the buffer lacks the ID byte, the packet's reportId fills report[0]. */
        if (offset) report[0] = packet->reportId;
        RtlCopyMemory(report + offset, packet->reportBuffer, packet->reportBufferLen);
        ok = vdev_model_output_report(report, REPORT_LENGTH);
    } else {
        /* The model fills all 9 bytes, and the offset skips the ID byte when the caller's buffer
           has no room for it. */
        ok = vdev_model_input_report(report, REPORT_LENGTH);
        if (ok) RtlCopyMemory(packet->reportBuffer, report + offset, packet->reportBufferLen);
    }
    drop_lock();
    return complete(irp, ok ? STATUS_SUCCESS : STATUS_IO_DEVICE_ERROR, ok ? packet->reportBufferLen : 0);
}

/* Writes to UserBuffer, which is the output buffer for these METHOD_NEITHER requests. Nothing is
   copied when OutputBufferLength is too small. */
static NTSTATUS copy_out(IRP *irp, const void *data, ULONG size) {
    IO_STACK_LOCATION *stack = IoGetCurrentIrpStackLocation(irp);
    if (stack->Parameters.DeviceIoControl.OutputBufferLength < size) return complete(irp, STATUS_BUFFER_TOO_SMALL, 0);
    RtlCopyMemory(irp->UserBuffer, data, size);
    return complete(irp, STATUS_SUCCESS, size);
}

static NTSTATUS hid_request(DEVICE_OBJECT *device, IRP *irp) {
    IO_STACK_LOCATION *stack = IoGetCurrentIrpStackLocation(irp);
    (void)device;
    switch (stack->Parameters.DeviceIoControl.IoControlCode) {
    case IOCTL_HID_GET_DEVICE_DESCRIPTOR_: {
        /* Type 0x21 with bcdHID 1.00 and one class descriptor, of type 0x22, whose length is that
           of report_descriptor. */
        HID_DESCRIPTOR_ descriptor = {sizeof(HID_DESCRIPTOR_), 0x21, 0x0100, 0, 1, 0x22, sizeof(report_descriptor)};
        return copy_out(irp, &descriptor, sizeof(descriptor));
    }
    case IOCTL_HID_GET_REPORT_DESCRIPTOR_:
        return copy_out(irp, report_descriptor, sizeof(report_descriptor));
    case IOCTL_HID_GET_DEVICE_ATTRIBUTES_: {
        DEVICE_ATTRIBUTES attributes;
        RtlZeroMemory(&attributes, sizeof(attributes));
        attributes.Size = sizeof(attributes);
        attributes.VendorID = VENDOR_ID;
        attributes.ProductID = product_id;
        attributes.VersionNumber = 0x0100;
        return copy_out(irp, &attributes, sizeof(attributes));
    }
    case IOCTL_HID_GET_STRING_: {
        /* The low 16 bits of Type3InputBuffer carry the string id. Ids 14 and 15 get the two
           names, and every other id gets "0001". */
        const ULONG id = (ULONG)(ULONG_PTR)stack->Parameters.DeviceIoControl.Type3InputBuffer & 0xFFFF;
        const WCHAR *text = id == 14 ? L"Tonedeck" : id == 15 ? L"Tonedeck virtual sound device" : L"0001";
        return copy_out(irp, text, (wcslen(text) + 1) * sizeof(WCHAR));
    }
    case IOCTL_HID_READ_REPORT_: {
        /* The device sends no input of its own: a read waits until the device goes. */
        KIRQL irql;
        IoAcquireCancelSpinLock(&irql);
        /* An IRP already cancelled is completed at once rather than queued with no cancel routine
           left to run. */
        if (irp->Cancel) {
            IoReleaseCancelSpinLock(irql);
            return complete(irp, STATUS_CANCELLED, 0);
        }
        /* The IRP is marked pending before it is queued, because another thread may complete it as
           soon as the lock is released. */
        IoMarkIrpPending(irp);
        InsertTailList(&pending_reads, &irp->Tail.Overlay.ListEntry);
        IoSetCancelRoutine(irp, cancel_read);
        IoReleaseCancelSpinLock(irql);
        return STATUS_PENDING;
    }
    case IOCTL_HID_SET_OUTPUT_REPORT_:
    case IOCTL_HID_WRITE_REPORT_:
        return hid_transfer(irp, TRUE);
    case IOCTL_HID_GET_INPUT_REPORT_:
        return hid_transfer(irp, FALSE);
    /* Accepted with no effect on the simulated firmware. */
    case IOCTL_HID_ACTIVATE_DEVICE_:
    case IOCTL_HID_DEACTIVATE_DEVICE_:
        return complete(irp, STATUS_SUCCESS, 0);
    default:
        return complete(irp, STATUS_NOT_SUPPORTED, 0);
    }
}

static NTSTATUS NTAPI dispatch_internal_device_control(DEVICE_OBJECT *device, IRP *irp) {
    if (ext_of(device)->kind == KIND_HID) return hid_request(device, irp);
    return complete(irp, STATUS_INVALID_DEVICE_REQUEST, 0);
}

static NTSTATUS NTAPI add_device(DRIVER_OBJECT *driver, DEVICE_OBJECT *pdo) {
    DEVICE_OBJECT *device;
    NTSTATUS status;
    /* Only one bus FDO may exist. A second root device gets STATUS_DEVICE_ALREADY_ATTACHED until
       the first bus is removed. */
    if (bus_fdo) return STATUS_DEVICE_ALREADY_ATTACHED; /* one bus is enough */
    status = IoCreateDevice(driver, sizeof(struct extension), NULL, FILE_DEVICE_BUS_EXTENDER, 0, FALSE, &device);
    if (status) return status;
    RtlZeroMemory(device->DeviceExtension, sizeof(struct extension));
    ext_of(device)->kind = KIND_BUS;
    /* The device below the bus FDO; bus_pnp and dispatch_power pass IRPs down to it. */
    ext_of(device)->lower = IoAttachDeviceToDeviceStack(device, pdo);
    bus_pdo = pdo;
    bus_fdo = device;
    device->Flags &= ~DO_DEVICE_INITIALIZING;
    return STATUS_SUCCESS;
}

/* Creates a named device with buffered I/O and, when a link is given, a DOS link to it. out may be
   NULL. */
static NTSTATUS named_device(DRIVER_OBJECT *driver, const WCHAR *name, const WCHAR *link, enum kind kind,
                             DEVICE_OBJECT **out) {
    UNICODE_STRING device_name, link_name;
    DEVICE_OBJECT *device;
    NTSTATUS status;
    RtlInitUnicodeString(&device_name, name);
    status = IoCreateDevice(driver, sizeof(struct extension), &device_name, FILE_DEVICE_UNKNOWN, 0, FALSE, &device);
    if (status) return status;
    RtlZeroMemory(device->DeviceExtension, sizeof(struct extension));
    ext_of(device)->kind = kind;
    device->Flags |= DO_BUFFERED_IO;
    device->Flags &= ~DO_DEVICE_INITIALIZING;
    if (link) {
        RtlInitUnicodeString(&link_name, link);
        if ((status = IoCreateSymbolicLink(&link_name, &device_name))) return status;
    }
    if (out) *out = device;
    return STATUS_SUCCESS;
}

/* Removes the command link and the filter control link. The product-specific link belongs to plug
   and unplug. */
static void NTAPI unload(DRIVER_OBJECT *driver) {
    UNICODE_STRING link;
    (void)driver;
    RtlInitUnicodeString(&link, VDEV_COMMAND_LINK_NAME);
    IoDeleteSymbolicLink(&link);
    RtlInitUnicodeString(&link, L"\\??\\Class#TonedeckExtension&0C76&00");
    IoDeleteSymbolicLink(&link);
}

NTSTATUS NTAPI DriverEntry(DRIVER_OBJECT *driver, UNICODE_STRING *registry) {
    NTSTATUS status;
    (void)registry;
    /* The mutex and the read list are set up before any dispatch routine or device object exists. */
    KeInitializeMutex(&lock, 0);
    InitializeListHead(&pending_reads);
    driver->DriverExtension->AddDevice = add_device;
    driver->DriverUnload = unload;
    driver->MajorFunction[IRP_MJ_PNP] = dispatch_pnp;
    driver->MajorFunction[IRP_MJ_POWER] = dispatch_power;
    driver->MajorFunction[IRP_MJ_CREATE] = dispatch_create_close;
    driver->MajorFunction[IRP_MJ_CLOSE] = dispatch_create_close;
    driver->MajorFunction[IRP_MJ_DEVICE_CONTROL] = dispatch_device_control;
    driver->MajorFunction[IRP_MJ_INTERNAL_DEVICE_CONTROL] = dispatch_internal_device_control;
    /* Created in order: command device, filter control, filter device. The first failure is
       returned at once. */
    if ((status = named_device(driver, VDEV_COMMAND_DEVICE_NAME, VDEV_COMMAND_LINK_NAME, KIND_COMMAND, NULL))) return status;
    if ((status = named_device(driver, L"\\Device\\TonedeckExtensionControl", L"\\??\\Class#TonedeckExtension&0C76&00",
                               KIND_FILTER_CONTROL, &filter_control))) return status;
    return named_device(driver, L"\\Device\\TonedeckExtensionDevice", NULL, KIND_FILTER_DEVICE, &filter_device);
}
