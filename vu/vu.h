// VU1 programs and runs: the start-up scan, the source generator and the run driver.
#pragma once
#include <stdio.h>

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
