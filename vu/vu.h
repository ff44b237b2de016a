// The VU side: VIF0 and VIF1 with UNPACK, the VU interpreter and run driver, and VU1's translated
// programs with the translator and the start-up scan that find them. It takes its data from DMA
// channels 0 and 1 and hands GIF packets to PATH1 (XGKICK) and PATH2 (DIRECT).
#pragma once
#include <stdio.h>

// Maps the VIF status registers into guest memory's slow path, puts VIF0 and VIF1 on DMA channels
// 0 and 1 and gives GS recordings their VIF1 and VU1 parts. Start-up calls it once; tests call it
// for what they run; a second call changes nothing.
void vu_connect();

// Registers the game's VU1 programs; returns their number and writes how many were compiled now.
int vu1_scan_programs(int compile, int* compiled_now);
// Writes the translated programs' sources into folder; the program's exit status.
int vu1_gen_sources(const char* folder);

// MSCAL, MSCALF (start = pair address) and MSCNT (start -1): runs the unit's program to its end.
void vu_run(int unit, int start, unsigned itop);
// Logs the program starts and interpreted pairs (end of a --shot run).
void vu1_program_stats();
// Writes or reads the VU1 block of a GS recording; 1 on success.
int vu1_state_io(FILE* file, int write);
