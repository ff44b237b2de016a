// Start-up of the port executable: the command line, the disc and the guest executable, the mode
// it asks for, and the "game" thread.
#pragma once
#include <stddef.h>

#include "runtime/types.h"

int program_main(int argc, char** argv);
int check_release(const char* path);
void game_thread();

// Reads the boot executable's name from SYSTEM.CNF text into name[32]: 0; -1 when the text names
// none; -2 when what it names is no plain file name of at most 31 characters (a path, "..", a
// control character), with the name as given, its unprintable bytes escaped, in `shown`.
int boot_name_from_system_cnf(const char* text, char name[32], char* shown = nullptr, size_t shown_size = 0);

// Reads --shot's value, decimal numbers of 0 to 2147483647 separated by commas, appending them to
// the list while it has room; `given` counts them all: 0, or -1 for any other value (an empty one
// or item, a sign, a point, an exponent, any other character, a larger number).
int parse_shot_list(const char* value, s32* list, int capacity, int* count, int* given);

// Values of start-up that other parts read.
extern u32 g_elf_entry;
extern char g_boot_name[32];
