// The EE core, the ground floor of the port executable: the guest context and memory, the guest
// function tables and the release, EE threads and kernel calls, interrupt delivery with the
// vertical-blank clock and the EE timers, VU0 macro mode, the log and the fatal dump. The units
// above call it and, where it must reach them, register with it at start-up: register windows
// (memory.h), the SIF link and the display mode (kernel.h), vertical-blank hooks (interrupts.h),
// the fatal dump's reports (log.h) and VU1's busy state (vu0.h).
#pragma once

// Maps the EE timers' registers (0x10000000-0x10001FFF) into guest memory's slow path. Start-up
// calls it once; tests call it for what they run; a second call changes nothing.
void runtime_connect();
