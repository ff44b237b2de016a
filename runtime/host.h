// Small host services shared across the runtime.
#pragma once
#include <stddef.h>
#include <stdio.h>

#include "runtime/types.h"

int exe_folder(char* buffer, size_t size);
int data_folder(char* buffer, size_t size);
int cache_folder(char* buffer, size_t size);
// A settings or data file in the data folder.
int data_file_path(char* buffer, size_t size, const char* name);
// Opens a settings or data file for reading; nullptr when it is missing or cannot be read. One
// that is not a regular file (a FIFO would block the reader for ever) is not opened: a log line
// under `category` says so, and the caller keeps its defaults.
FILE* open_data_file(const char* path, const char* category);
// Writes a settings or data file whole, as text: a new file beside it replaces it once complete
// (platform::replace_file), so a kill or a full disk leaves the old one and a link of its name is
// replaced, never followed. A write that cannot be made is logged under `category` with its
// reason, once for each file and reason (a setting stepped again says nothing new). 0 or -1.
int write_data_file(const char* path, const char* category, const char* text, size_t length);
// Whether `name` is that of a new file write_data_file makes for one of the data folder's settings
// files (`window`, `widescreen` and `training`), as a writer killed mid-write leaves it beside them.
bool is_settings_write(const char* name);
const char* find_disc_file(const char* name);

void* host_aligned_alloc(size_t alignment, size_t size);
void host_aligned_free(void* block);

int wildcard_match(const char* pattern, const char* text);
double process_cpu_seconds();
void name_thread(const char* name);  // names the calling host thread
[[noreturn]] void sleep_forever();

extern double g_tsc_scale;  // nanoseconds per time-stamp-counter tick
void calibrate_tsc();

void start_hook();
void end_of_run_hook();

// Reads a whole regular file of at most `limit` bytes into a heap buffer (free() it); null when
// it cannot be read, is larger, or is no regular file (a FIFO is refused, not waited on).
u8* read_whole_file(const char* path, u64* length, u64 limit = ~0ull);
