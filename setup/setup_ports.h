/*
 * Bundles references to the twelve Windows ports the installer uses, so setup code can take one
 * SetupPorts instead of twelve parameters. The struct owns none of them, and each port must
 * outlive the bundle.
 */
#pragma once
// Everything the installer asks of Windows, handed in as one bundle.

#include "ports/clock.h"
#include "ports/device_tree.h"
#include "ports/file_operations.h"
#include "ports/file_system.h"
#include "ports/io_control.h"
#include "ports/payloads.h"
#include "ports/processes.h"
#include "ports/profile_store.h"
#include "ports/registry.h"
#include "ports/service_manager.h"
#include "ports/shell.h"
#include "ports/system_info.h"

namespace tonedeck {

struct SetupPorts {
    FileSystem& files;
    FileOperations& fileOps;
    ProfileStore& profiles;
    SystemInfo& system;
    Registry& registry;
    ServiceManager& services;
    Processes& processes;
    Payloads& payloads;
    Shell& shell;
    DeviceTree& devices;
    IoControl& io;
    Clock& clock;
};

}  // namespace tonedeck
