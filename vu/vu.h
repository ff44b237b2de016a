// VU1 programs: the start-up scan and the source generator.
#pragma once
#include <stdio.h>

// Registers the game's VU1 programs; returns their number and writes how many were compiled now.
int vu1_scan_programs(int compile, int* compiled_now);
// Writes the translated programs' sources into folder; the program's exit status.
int vu1_gen_sources(const char* folder);

// Writes or reads the VU1 block of a GS recording; 1 on success.
int vu1_state_io(FILE* file, int write);
