#pragma once
// The support report on Windows: the running panel shows it and copies it to the clipboard on
// the user's OK; "Tonedeck.exe /report [FILE]" writes it to FILE or to its console.

// clang-format off
#include <windows.h>
// clang-format on

#include <string>
#include <vector>

#include "apps/tonedeck/device_side.h"
#include "common/audio_config.h"
#include "panel/app/panel_controller.h"
#include "panel/app/report_command.h"
#include "panel/app/support_report.h"
#include "panel/window/quick_texts.h"

namespace tonedeck {

// What both reports tell of this process and its files: version, bits, the failed-call log,
// the folders and the user's files beside `choicesFile`. The caller adds skin, language and
// hotkeys as it knows them.
SupportReportFacts ProgramFacts(const AudioConfig& config, const std::u16string& choicesFile);

// The report as the running panel sees the machine: its skin, language and hotkeys.
std::u16string PanelSupportReport(PanelController& panel, const AudioConfig& config,
                                  SystemInfo& system, FileSystem& files, DeviceSide& devices,
                                  std::vector<std::u16string> hotkeyResults);

// Shows the report with the question; copies it on OK. A copy that fails is said so.
void OfferSupportReport(HWND owner, const std::u16string& caption, const QuickTexts& texts,
                        const std::u16string& report);

// The whole /report run; the process's exit code (0 written, 1 not).
int RunReportCommand(const ReportCommand& command, DeviceSide& devices);

}  // namespace tonedeck
