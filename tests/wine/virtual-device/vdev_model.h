/* The device side of the virtual device, for the bus driver (C): the project's own firmware
 * model (platform/sim/sim_sound_firmware) and filter driver model (platform/sim/sim_filter_driver)
 * behind a C interface, so the driver answers as the simulated device does, by the same code. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Registers and GPIO to their power-on values, as when the device is plugged in. */
void vdev_model_power_on(void);
/* A report as the firmware sees it: report ID byte first. Nonzero when accepted. */
int vdev_model_output_report(const uint8_t* report, size_t length);
/* Fills the report (report ID byte first). Nonzero when answered. */
int vdev_model_input_report(uint8_t* report, size_t length);
/* One request to the filter driver's device, opened as `path` (NUL-terminated UTF-16). Buffered
 * I/O: `buffer` holds the input and takes the output. Nonzero when it succeeded. */
int vdev_model_driver_request(const uint16_t* path, uint32_t code, uint8_t* buffer,
                              size_t input_length, size_t output_length, uint32_t* returned);
/* The state as INI text (TonedeckSim.state.ini's format). Returns the length the whole text
 * needs; writes at most `capacity` bytes. */
size_t vdev_model_describe(int present, char* text, size_t capacity);
/* The traffic since the last call, one line per report or request; taken when it fits. */
size_t vdev_model_take_traffic(char* text, size_t capacity);

#ifdef __cplusplus
}
#endif
