/*
 * Writes diagnostics to standard error: log lines, user notices, the dump that ends the process,
 * and a trace of guest function entries. log_line and fatal build a head and pass it with their
 * arguments to put_line, while user_notice formats its own text and then calls the attached hook.
 * The attach functions store callbacks that run later on whichever thread reports. trace_enter
 * keeps a bitmap of addresses already seen and, on request, entry counters that print_profile
 * prints and frees.
 */
#include "runtime/log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/functions.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/memory.h"

s32 g_verbosity = 1;
u32 g_trace;

const char* const g_reg_names[32] = {
    "zero", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7",
    "s0",   "s1", "s2", "s3", "s4", "s5", "s6", "s7", "t8", "t9", "k0", "k1", "gp", "sp", "fp", "ra",
};

// A line of `head` and the formatted text, written to standard error in one piece, so that the
// lines of the program's threads never mix within a line.
static void put_line(const char* head, const char* format, va_list ap) {
    char line[1024];
    // The first vsnprintf uses up ap, so the second pass for a long line needs its own copy.
    va_list again;
    va_copy(again, ap);
    const size_t h = strnlen(head, 128);
    memcpy(line, head, h);
    const int n = vsnprintf(line + h, sizeof line - h, format, ap);
    if (n < 0) {
        va_end(again);
        return;
    }
    const size_t length = h + (size_t)n;
    // vsnprintf returns the full length even when it cut the text. Up to 1022 characters stay in
    // the local buffer; longer lines take a heap block.
    char* text = length + 1 < sizeof line ? line : (char*)malloc(length + 2);
    if (!text) {
        // No room for a long line: its start, whole, still goes out.
        text = line;
    } else if (text != line) {
        memcpy(text, head, h);
        vsnprintf(text + h, (size_t)n + 1, format, again);
    }
    const size_t written = text == line ? std::min(length, sizeof line - 2) : length;
    text[written] = '\n';
    fwrite(text, 1, written + 1, stderr);
    if (text != line) free(text);
    va_end(again);
}

void log_line(const char* category, const char* format, ...) {
    if (g_verbosity <= 0) return;
    char head[64];
    snprintf(head, sizeof head, "[%-6s %5u] ", category, vblank_count());
    va_list ap;
    va_start(ap, format);
    put_line(head, format, ap);
    va_end(ap);
}

static void (*g_user_notice)(const char* text);

void attach_user_notice(void (*show)(const char* text)) { g_user_notice = show; }

void user_notice(const char* format, ...) {
    char text[512];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    fprintf(stderr, "%s\n", text);
    if (g_user_notice) g_user_notice(text);
}

static void (*g_register_reports[4])(const char* name, u32 value);

void add_fatal_register_report(void (*report)(const char* name, u32 value)) {
    // Slots fill from the front, so the first empty one proves the report is not registered yet; a
    // fifth different report ends the process.
    for (auto& slot : g_register_reports) {
        if (slot == report) return;
        if (!slot) {
            slot = report;
            return;
        }
    }
    fatal(nullptr, "more than %zu fatal dump reports", sizeof g_register_reports / sizeof g_register_reports[0]);
}

// MIPS jal (opcode 3) or jalr (opcode 0, function 9): 0x0320F809 & 0xFC00003F gives 9.
static bool is_call_instruction(u32 word) { return (word >> 26) == 3 || (word & 0xFC00003Fu) == 9; }

void fatal(GuestContext* ctx, const char* format, ...) {
    char head[48];
    snprintf(head, sizeof head, "\n*** FATAL (thread %d): ", ee_current_thread());
    va_list ap;
    va_start(ap, format);
    put_line(head, format, ap);
    va_end(ap);
    if (ctx) {
        for (int i = 0; i < 32; ++i)
            fprintf(stderr, "%4s=%016llX%s", g_reg_names[i], (unsigned long long)ctx->gpr[i].lo,
                    (i % 4 == 3) ? "\n" : " ");
        fprintf(stderr, "ra is in %s\n", guest_function_name((u32)ctx->gpr[RA].lo));
        for (auto report : g_register_reports)
            for (int i = 1; report && i < 32; ++i) report(g_reg_names[i], (u32)ctx->gpr[i].lo);
        fprintf(stderr, "stack (return addresses from sp up):\n");
        if (g_ram) {
            // Drops the segment bits and aligns down to a word: 0x21FFFFE2 becomes 0x1FFFFE0.
            u32 start = (u32)ctx->gpr[SP].lo & 0x1FFFFFCu;
            int lines = 0;
            for (u32 a = start; a < start + 8192 && a + 4 <= GUEST_RAM_SIZE && lines < 24; a += 4) {
                u32 v;
                __builtin_memcpy(&v, g_ram + a, 4);
                // A return address is the call's address plus 8, past the delay slot. The lower
                // bound keeps v - 8 at 0x100000 or above. Old values left on the stack can pass
                // these tests too.
                if (v < 0x100008 || v > 0x1FFFFFF || (v & 3)) continue;
                u32 before;
                __builtin_memcpy(&before, g_ram + v - 8, 4);
                if (!is_call_instruction(before)) continue;
                fprintf(stderr, "  sp+%04X: %08X in %s\n", a - start, v, guest_function_name(v));
                ++lines;
            }
        }
    }
    fflush(stderr);
    // Skips destructors and exit handlers, hence the explicit flush before it.
    _Exit(1);
}

namespace {
constexpr u32 TRACE_BASE = 0x100000;
constexpr u32 TRACE_LAST = 0x4FFFFF;
constexpr u32 TRACE_SLOTS = 1u << 20;

// One bit per instruction word from TRACE_BASE to TRACE_LAST: 0x400000 bytes / 4 = 2^20 slots.
u64 g_first_entry[TRACE_SLOTS / 64];
u32* g_counts;
bool g_counts_read;
u32 g_count_start, g_count_report;
u32 g_entry_report_address;
void (*g_entry_report)(GuestContext* ctx);

const char* exact_name(u32 address) {
    const GuestFunctionRecord* r = find_guest_function(address);
    return r ? r->name : "?";
}

void print_profile() {
    u32* indices = (u32*)malloc(sizeof(u32) * TRACE_SLOTS);
    u32 n = 0;
    if (indices) {
        for (u32 i = 0; i < TRACE_SLOTS; ++i)
            if (g_counts[i]) indices[n++] = i;
        qsort(indices, n, sizeof(u32), trace_count_compare);
        for (u32 k = 0; k < n; ++k) {
            u32 a = TRACE_BASE + 4 * indices[k];
            fprintf(stderr, "[count] %08X %9u %s\n", a, g_counts[indices[k]], exact_name(a));
        }
        free(indices);
    }
    // Clearing the pointer also stops the counting, so the profile is printed once.
    free(g_counts);
    g_counts = nullptr;
}
}  // namespace

int trace_count_compare(const void* a, const void* b) {
    // Reads g_counts, so the array must outlive the sort. It compares instead of subtracting
    // because a u32 difference may not fit an int; larger counts come first.
    u32 ca = g_counts[*(const u32*)a], cb = g_counts[*(const u32*)b];
    return ca < cb ? 1 : ca > cb ? -1 : 0;
}

void trace_attach_entry_report(u32 address, void (*report)(GuestContext* ctx)) {
    g_entry_report_address = report ? address : 0;
    g_entry_report = report;
}

void trace_enter(GuestContext* ctx, u32 address) {
    // Detaching leaves address 0, which an entry could match, hence the pointer test.
    if (KV_UNLIKELY(address == g_entry_report_address) && g_entry_report) g_entry_report(ctx);
    if (!g_counts_read) {
        g_counts_read = true;
        const char* v = getenv("KVORAN_TRACE_COUNT");
        unsigned start, report;
        // Both numbers are needed. "60,600" counts entries from blank 60 to 599; the first entry
        // at 600 or later prints the profile and is not counted.
        if (v && sscanf(v, "%u,%u", &start, &report) == 2) {
            g_count_start = start;
            g_count_report = report;
            g_counts = (u32*)calloc(TRACE_SLOTS, sizeof(u32));
        }
    }
    bool in_range = address >= TRACE_BASE && address <= TRACE_LAST;
    if (g_counts) {
        u32 now = vblank_count();
        if (now >= g_count_report) print_profile();
        else if (now >= g_count_start && in_range) ++g_counts[(address - TRACE_BASE) >> 2];
    }
    if (!in_range) return;
    u32 slot = (address - TRACE_BASE) >> 2;
    // Address 0x100104 gives slot 65, which is word 1, bit 1.
    u64 bit = 1ull << (slot & 63);
    if (g_first_entry[slot >> 6] & bit) return;
    g_first_entry[slot >> 6] |= bit;
    fprintf(stderr, "[trace %5u] t%d %08X %s\n", vblank_count(), ctx ? ctx->thread_id : -1, address,
            exact_name(address));
}
