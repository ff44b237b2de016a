// The asset-loading screen classes: the screen commands that a script-driven screen's steps run,
// and the argument lists they read.
#pragma once
#include "runtime/guest.h"

namespace guest {

// One node of a command's argument list: +4 the next node, +8 vptr; slot +12 answers the value
// as an integer, +16 as a float, +20 as a name.
namespace ScriptArg {
constexpr Field<u32, 4> next;
constexpr Field<u32, 8> vptr;
constexpr u32 slot_int = 12, slot_float = 16, slot_name = 20;
}  // namespace ScriptArg

// A ScreenElementRecord (512 bytes): one picture element of a screen, its two files and slots,
// edge rules, colours, draw record, positions and timed values.
namespace ScreenElementRecord {
constexpr Field<u8, 0> quad_ready;
constexpr Field<u8, 1> images_bound;
constexpr Field<u32, 4> file_a;
constexpr Field<s32, 8> slot_a;
constexpr Field<u32, 12> file_b;
constexpr Field<s32, 16> slot_b;
constexpr Field<u8, 20> edge_top;
constexpr Field<u8, 21> edge_right;
constexpr Field<u8, 22> edge_bottom;
constexpr Field<u8, 23> edge_left;
constexpr Field<f32, 24> edges_on;
constexpr Field<u16, 100> draw_word;
}  // namespace ScreenElementRecord

// A MovingFactoryObject: a ScheduledObject with a velocity after it.
namespace MovingFactoryObject {
constexpr u32 velocity = 400;
}  // namespace MovingFactoryObject

// A PartSequence: a FactoryObject with four ScheduledObject parts played one after another.
namespace PartSequence {
constexpr u32 parts = 352, most = 4;
constexpr Field<u8, 1952> count;
constexpr Field<u8, 1953> started;
constexpr Field<u16, 1954> current;
constexpr Field<f32, 1956> elapsed;
constexpr Field<u32, 1960> context;
}  // namespace PartSequence

// Command results: done, waiting for a condition, waiting for a file load.
constexpr u32 k_cmd_done = 0, k_cmd_wait = 5, k_cmd_loading = 2;

// A command's walk over its argument list, each value read once in list order. A required value
// behind a null link ends the command (it answers 0; the reader logs it once); an optional one
// keeps its default; a value with no default and no node reads 0.
struct ScreenArgs {
    GuestContext* ctx;
    u32 node;
    u32 ra;
    const char* command;
    bool short_list;
};

KV_INLINE ScreenArgs screen_args(GuestContext* ctx, u32 head, u32 ra, const char* command) {
    return ScreenArgs{ctx, head, ra, command, false};
}

KV_INLINE bool sa_present(ScreenArgs& a) { return a.node != 0; }

KV_INLINE void sa_skip(ScreenArgs& a) {
    if (a.node != 0) a.node = ScriptArg::next.get(a.ctx, a.node);
}

KV_INLINE bool sa_need(ScreenArgs& a) {
    if (a.node != 0) return true;
    if (!a.short_list)
        log_line("guest", "screen command %s: its script gave too few values; the step is skipped", a.command);
    a.short_list = true;
    return false;
}

KV_INLINE u32 sa_int_or(ScreenArgs& a, u32 fallback) {
    if (a.node == 0) return fallback;
    u32 v = vcall(a.ctx, a.node, ScriptArg::vptr.offset, ScriptArg::slot_int, a.ra);
    a.node = ScriptArg::next.get(a.ctx, a.node);
    return v;
}

KV_INLINE f32 sa_float_or(ScreenArgs& a, f32 fallback) {
    if (a.node == 0) return fallback;
    vcall(a.ctx, a.node, ScriptArg::vptr.offset, ScriptArg::slot_float, a.ra);
    f32 v = ret_f_of(a.ctx);
    a.node = ScriptArg::next.get(a.ctx, a.node);
    return v;
}

KV_INLINE u32 sa_name_or(ScreenArgs& a, u32 fallback) {
    if (a.node == 0) return fallback;
    u32 v = vcall(a.ctx, a.node, ScriptArg::vptr.offset, ScriptArg::slot_name, a.ra);
    a.node = ScriptArg::next.get(a.ctx, a.node);
    return v;
}

// Required values: read when present, else the command is marked short (see sa_need).
KV_INLINE u32 sa_int(ScreenArgs& a) { return sa_need(a) ? sa_int_or(a, 0) : 0; }
KV_INLINE f32 sa_float(ScreenArgs& a) { return sa_need(a) ? sa_float_or(a, 0.0f) : 0.0f; }
KV_INLINE u32 sa_name(ScreenArgs& a) { return sa_need(a) ? sa_name_or(a, 0) : 0; }

}  // namespace guest
