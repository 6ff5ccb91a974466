// Runs a command beside simulated sound devices on umockdev hidraw nodes, so that tonedeck can be
// tried without hardware:
//
//   umockdev-wrapper tonedeck-sim-host [--devices N] -- sh -c 'tonedeck list; tonedeck eq on'
//
// Each device is the simulated firmware behind /dev/hidrawN (serials TD0001, TD0002, ...). The
// command runs as a child with the testbed's environment; this program answers its device calls
// until it ends, and exits with its exit code.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/linux/hidraw_testbed.h"

int main(int argc, char** argv) {
    int devices = 1;
    int first = 1;
    for (; first < argc; ++first) {
        if (std::strcmp(argv[first], "--devices") == 0 && first + 1 < argc) {
            devices = std::atoi(argv[++first]);
        } else if (std::strcmp(argv[first], "--") == 0) {
            ++first;
            break;
        } else {
            break;
        }
    }
    if (first >= argc || devices < 0 || devices > 8) {
        std::fprintf(stderr, "usage: umockdev-wrapper %s [--devices 0..8] -- COMMAND...\n",
                     argv[0]);
        return 2;
    }
    try {
        tonedeck::test::HidrawTestbed bed;
        for (int i = 0; i < devices; ++i) {
            char serial[16];
            std::snprintf(serial, sizeof serial, "TD%04d", i + 1);
            bed.Add(i, 0x0C76, 0x161B, serial);
        }
        const pid_t child = ::fork();
        if (child == 0) {
            ::execvp(argv[first], argv + first);
            std::perror(argv[first]);
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
