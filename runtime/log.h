// Log line, fatal dump and the --trace output, all on standard error.
#pragma once
#include "runtime/context.h"

extern s32 g_verbosity;  // 1 by default, 0 with -q, 2 with -v, 3 with -vv
extern u32 g_trace;      // 1 with --trace: every guest function calls trace_enter on entry

// "[%-6s %5u] " (category, vertical-blank count), the message and a line feed; nothing at verbosity 0.
void log_line(const char* category, const char* format, ...) KV_PRINTF(2, 3);

// What the user must be told, whatever the verbosity: the message and a line feed on standard
// error, as start-up's refusals are, and to the hook the display attaches (the window's title).
void user_notice(const char* format, ...) KV_PRINTF(1, 2);
// The display's hook for user_notice; any thread may call it.
void attach_user_notice(void (*show)(const char* text));

// Writes the dump (registers and guest stack when ctx is given) and ends the process with 1.
[[noreturn]] void fatal(GuestContext* ctx, const char* format, ...) KV_PRINTF(2, 3);
// A report that the dump asks about each of registers 1 to 31 (its name and low 32 bits), after
// the registers and before the stack; the port registers its freed-block report at start-up.
// Registering a report again changes nothing.
void add_fatal_register_report(void (*report)(const char* name, u32 value));

void trace_enter(GuestContext* ctx, u32 address);
// A report that the trace runs at every entry of the guest function (or entry point) at `address`,
// on the guest thread entering it; the port attaches its heap report there when asked. A later
// attachment replaces the earlier one; a null report detaches.
void trace_attach_entry_report(u32 address, void (*report)(GuestContext* ctx));
int trace_count_compare(const void* a, const void* b);

// Register names as the dump prints them.
extern const char* const g_reg_names[32];
