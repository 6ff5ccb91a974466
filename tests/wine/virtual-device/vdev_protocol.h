/* What the test tool (vdevctl) and the virtual device's bus driver agree on: the name of the
 * bus driver's command device and its I/O control codes. Plain C: the driver side is C. */
#pragma once

/* Opened by the test as \\.\TonedeckVirtualDevice; created by the bus driver when it loads. */
#define VDEV_COMMAND_DEVICE_NAME L"\\Device\\TonedeckVirtualDevice"
#define VDEV_COMMAND_LINK_NAME L"\\??\\TonedeckVirtualDevice"
#define VDEV_COMMAND_PATH L"\\\\.\\TonedeckVirtualDevice"

#define VDEV_CTL(function) (((0x22) << 16) | ((function) << 2) | 0 /* METHOD_BUFFERED */)

/* In: a 16-bit product ID. Plugs the device in with vendor 0x0C76 and that product. */
#define VDEV_IOCTL_PLUG VDEV_CTL(0x900)
/* Pulls the device out. */
#define VDEV_IOCTL_UNPLUG VDEV_CTL(0x901)
/* Out: the device's state as INI text in the format of TonedeckSim.state.ini. */
#define VDEV_IOCTL_STATE VDEV_CTL(0x902)
/* Out: the reports and driver requests since the last call, one line each; then forgotten. */
#define VDEV_IOCTL_TRAFFIC VDEV_CTL(0x903)
/* Out: two 32-bit counts, children reported to the Plug and Play manager and children started. */
#define VDEV_IOCTL_CHILDREN VDEV_CTL(0x904)
