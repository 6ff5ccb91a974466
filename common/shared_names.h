#pragma once
// Names the control panel, the installer and the filter driver must agree on.

namespace tonedeck {

// Registered window message that asks every running control panel to close.
inline constexpr char16_t kExitMessageName[] = u"WM_HVN16xxAPP_EXIT";
inline constexpr wchar_t kExitMessageNameWide[] = L"WM_HVN16xxAPP_EXIT";

// The filter driver's device paths: "<prefix><vendor 4 hex>&<product 4 hex>", and the control
// device that exists while the driver runs at all.
inline constexpr char16_t kDriverDevicePathPrefix[] = u"\\\\.\\Class#TonedeckExtension&";
inline constexpr char16_t kDriverControlDevicePath[] = u"\\\\.\\Class#TonedeckExtension&0C76&00";

// The filter driver's kernel service and the device service, as the installer registers them.
inline constexpr char16_t kFilterDriverName[] = u"Tonegate";
inline constexpr char16_t kDeviceServiceName[] = u"Tonewarden";

}  // namespace tonedeck
