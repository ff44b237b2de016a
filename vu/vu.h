// VU1 programs: the start-up scan and the source generator.
#pragma once
// Registers the game's VU1 programs; returns their number and writes how many were compiled now.
int vu1_scan_programs(int compile, int* compiled_now);
// Writes the translated programs' sources into folder; the program's exit status.
int vu1_gen_sources(const char* folder);
// Logs the program starts and interpreted pairs (end of a --shot run).
void vu1_program_stats();
