// The movie thread: its construction, thread body and destructor, the command classes' run and
// destructors, and the this-adjusting entries of its command interfaces.
#include "guest/front_end/front_end.h"
#include "guest/engine/engine.h"

namespace guest {

// Runs queued movie commands one after another on a worker thread. The body func_002C2FC0 fetches
// a command, calls it and deletes it; a command's run function only forwards to the target stored
// in it. The thread object carries several interface table pointers, and the small entries at the
// end turn a pointer to one of those back into the thread's start before jumping to the action.
// Constructor and destructor share the table lists, whose offsets must agree with the adjustments
// in those entries.
GUEST_DECLARE_EU(func_002A99F0);  // back into the engine's object pool
GUEST_DECLARE_EU(func_002A9C30);  // pooled-entry base destructor
GUEST_DECLARE_EU(func_002AA8F0);  // next queued command at a level
GUEST_DECLARE_EU(func_002AABF0);  // engine thread destructor
GUEST_DECLARE_EU(func_002AAC90);  // engine thread constructor
GUEST_DECLARE_EU(func_002C2C60);  // the actions
GUEST_DECLARE2(func_002C2D30, 0x002C2D30, 0x002C5E70);
GUEST_DECLARE_EU(func_002C2D90);
GUEST_DECLARE_EU(func_002C2DA0);
GUEST_DECLARE2(func_002C2DD0, 0x002C2DD0, 0x002C5ED0);
GUEST_DECLARE2(func_002C2E40, 0x002C2E40, 0x002C5F40);
GUEST_DECLARE2(func_002C2F10, 0x002C2F10, 0x002C6010);

namespace {
constexpr u32 thread_interface_base = 0x004CADF0;
constexpr u32 thread_interface_mid[7] = {0x004CADE0, 0x004DC1F0, 0x004DC1E0, 0x004DC1D0, 0x004DC1C0, 0x004DC1B0, 0x004DC1A0};
// The class's final tables and where each goes; the tables have no Japanese address.
constexpr u32 thread_final_offsets[10] = {0, 84, 88, 144, 148, 152, 156, 160, 164, 168};
// Paired by index with the offsets above: index 4 puts 0x004DC248 at +148.
constexpr u32 thread_final_classes[10] = {0x004DC200, 0x004DC210, 0x004DC220, 0x004DC238, 0x004DC248,
                                          0x004DC258, 0x004DC268, 0x004DC278, 0x004DC288, 0x004DC298};

// Stores the final tables from the one at `from` on.
void thread_final_tables(GuestContext* ctx, u32 t, u32 from) {
    for (u32 i = from; i < 10; ++i)  // no poll: ten words
        st<u32>(ctx, t + thread_final_offsets[i], eu_data(ctx, thread_final_classes[i], "the movie thread's class tables"));
}

// The destructor from its store into +144 on (the continuation entry starts there).
void thread_destroy(GuestContext* ctx, u32 t, u32 flags, u32 from, u32 ra) {
    thread_final_tables(ctx, t, from);
    // Busy is set by the constructor and cleared here, before the engine's thread destructor runs.
    // That destructor gets flags 0, so the memory is freed below, only on the caller's request.
    MovieThread::busy.set(ctx, t, 0);
    call(ctx, func_002AABF0, ra, t, 0u);
    if (fe_frees(flags)) call(ctx, func_001004B0, ra, t);
    ret(ctx, t);
}

// The command holds no work of its own: slot 12 of its target does it, and that result is
// returned.
void command_run(GuestContext* ctx, u32 ra) {
    u32 target = EngineMessage::target.get(ctx, arg<0>(ctx));
    ret(ctx, vcall(ctx, target, 0, 12, ra));
}

// Commands come from the engine's pool, so the memory goes back through func_002A99F0 with the
// fixed message size and not through the heap release the thread uses. A null command returns 0.
void command_destroy(GuestContext* ctx, u32 vtable, u32 ra) {
    u32 c = arg<0>(ctx), flags = arg<1>(ctx);
    if (c == 0) {
        ret(ctx, 0);
        return;
    }
    EngineMessage::vtable.set(ctx, c, vtable);
    call(ctx, func_002A9C30, ra, c, 0u);
    if (fe_frees(flags)) call(ctx, func_002A99F0, ra, c, EngineMessage::size);
    ret(ctx, c);
}

// Only A0 changes, and this is a jump, not a call: the other arguments pass through and the action
// returns straight to the original caller. A pointer to t + 148 with adjust -148 becomes t.
void thread_enter(GuestContext* ctx, s32 adjust, GuestFunction fn) {
    set_reg(ctx, A0, arg<0>(ctx) + (u32)adjust);
    jump(ctx, fn);
}
}  // namespace

GUEST_FUNCTION_EU(0x002C2FB0, 0x10, func_002C2FB0) { ret(ctx, arg<0>(ctx)); }

// The body runs the queued commands for ever; the destructor shares the function's code.
GUEST_FUNCTION_EU(0x002C2FC0, 0x130, func_002C2FC0) {
    // One function serves three entry addresses, told apart by the entry: 0x002C2FC0 + 0x60 is
    // 0x002C3020, the destructor, and + 0xAC is 0x002C306C, its continuation.
    if (entry == self + 0x60) {
        u32 t = arg<0>(ctx);
        if (t == 0) {
            ret(ctx, 0);
            return;
        }
        thread_destroy(ctx, t, arg<1>(ctx), 0, self);
        return;
    }
    // Entered midway, so the state is in registers: S1 holds the thread, S0 the flags and V0 the
    // table for +144. Indices 0 to 3 count as stored, hence the start at index 4, which is +148.
    if (entry == self + 0xAC) {
        u32 t = reg(ctx, S1);
        st<u32>(ctx, t + 144, reg(ctx, V0));
        thread_destroy(ctx, t, reg(ctx, S0), 4, self);
        return;
    }
    u32 t = arg<0>(ctx);
    for (;;) {
        poll(ctx);
        // A command finishes and is deleted before the next is fetched, so commands on this thread
        // never overlap. Argument 1 to slot 8 asks for its memory to be released too.
        u32 cmd = call(ctx, func_002AA8F0, self, t, 16u);
        vcall(ctx, cmd, 0, 12, self);
        if (cmd != 0) vcall(ctx, cmd, 0, 8, self, 1u);
    }
}
GUEST_ENTRY_EU(0x002C3020, func_002C2FC0);
GUEST_ENTRY_EU(0x002C306C, func_002C2FC0);

// The Japanese program builds its one worker thread object with it (the size is the European one).
GUEST_FUNCTION2(0x002C30F0, 0x140, 0x002C6160, 0x140, func_002C30F0) {
    u32 t = arg<0>(ctx);
    call(ctx, func_002AAC90, self, t, arg<1>(ctx), arg<2>(ctx) & 0xFFFF, arg<3>(ctx));
    for (u32 i = 0; i < 7; ++i) {
        poll(ctx);
        // Both stores hit the same word, so the second one stands until thread_final_tables
        // replaces it. The final tables must therefore come after this loop.
        st<u32>(ctx, t + MovieThread::interfaces + 4 * i, eu_data(ctx, thread_interface_base, "the movie thread's interface vtable"));
        st<u32>(ctx, t + MovieThread::interfaces + 4 * i, eu_data(ctx, thread_interface_mid[i], "the movie thread's interface vtable"));
    }
    thread_final_tables(ctx, t, 0);
    MovieThread::release_record.set(ctx, t, 0);
    MovieThread::movie.set(ctx, t, 0);
    MovieThread::file_name.set(ctx, t, 0);
    MovieThread::started.set(ctx, t, 0);
    MovieThread::busy.set(ctx, t, 1);
    ret(ctx, t);
}

GUEST_FUNCTION_EU(0x002C3230, 0x30, func_002C3230) { command_run(ctx, self); }
GUEST_FUNCTION_EU(0x002C3260, 0x30, func_002C3260) { command_run(ctx, self); }
GUEST_FUNCTION_EU(0x002C3290, 0x30, func_002C3290) { command_run(ctx, self); }
GUEST_FUNCTION_EU(0x002C32C0, 0x30, func_002C32C0) { command_run(ctx, self); }
GUEST_FUNCTION_EU(0x002C32F0, 0x30, func_002C32F0) { command_run(ctx, self); }

// The five command destructors differ only in the table they restore.
GUEST_FUNCTION_EU(0x002C3320, 0x70, func_002C3320) { command_destroy(ctx, 0x004DC2D0, self); }
GUEST_FUNCTION_EU(0x002C3390, 0x70, func_002C3390) { command_destroy(ctx, 0x004DC2E0, self); }
GUEST_FUNCTION_EU(0x002C3400, 0x70, func_002C3400) { command_destroy(ctx, 0x004DC2F0, self); }
GUEST_FUNCTION_EU(0x002C3470, 0x70, func_002C3470) { command_destroy(ctx, 0x004DC300, self); }
GUEST_FUNCTION_EU(0x002C34E0, 0x70, func_002C34E0) { command_destroy(ctx, 0x004DC310, self); }

GUEST_FUNCTION_EU(0x002C3550, 0x10, func_002C3550) {
    set_reg(ctx, A0, arg<0>(ctx) - 32);
    // Jumps by address to land on the destructor entry; going to func_002C2FC0 by its start would
    // run the endless command loop instead.
    jump_ptr(ctx, 0x002C3020);  // the destructor's entry
}
// With func_002C2FB0, which returns its argument, the entry simply yields the thread's start. Each
// interface from +144 to +168 has one such entry and one that leads to its action.
GUEST_FUNCTION_EU(0x002C3560, 0x10, func_002C3560) { thread_enter(ctx, -88, func_002C2FB0); }
GUEST_FUNCTION_EU(0x002C3570, 0x10, func_002C3570) { thread_enter(ctx, -144, func_002C2FB0); }
GUEST_FUNCTION_EU(0x002C3580, 0x10, func_002C3580) { thread_enter(ctx, -144, func_002C2D30); }
GUEST_FUNCTION_EU(0x002C3590, 0x10, func_002C3590) { thread_enter(ctx, -148, func_002C2FB0); }
GUEST_FUNCTION_EU(0x002C35A0, 0x10, func_002C35A0) { thread_enter(ctx, -148, func_002C2F10); }
GUEST_FUNCTION_EU(0x002C35B0, 0x10, func_002C35B0) { thread_enter(ctx, -152, func_002C2FB0); }
GUEST_FUNCTION_EU(0x002C35C0, 0x10, func_002C35C0) { thread_enter(ctx, -152, func_002C2C60); }
GUEST_FUNCTION_EU(0x002C35D0, 0x10, func_002C35D0) { thread_enter(ctx, -156, func_002C2FB0); }
GUEST_FUNCTION_EU(0x002C35E0, 0x10, func_002C35E0) { thread_enter(ctx, -156, func_002C2E40); }
GUEST_FUNCTION_EU(0x002C35F0, 0x10, func_002C35F0) { thread_enter(ctx, -160, func_002C2FB0); }
GUEST_FUNCTION_EU(0x002C3600, 0x10, func_002C3600) { thread_enter(ctx, -160, func_002C2DD0); }
GUEST_FUNCTION_EU(0x002C3610, 0x10, func_002C3610) { thread_enter(ctx, -164, func_002C2FB0); }
GUEST_FUNCTION_EU(0x002C3620, 0x10, func_002C3620) { thread_enter(ctx, -164, func_002C2D90); }
GUEST_FUNCTION_EU(0x002C3630, 0x10, func_002C3630) { thread_enter(ctx, -168, func_002C2FB0); }
GUEST_FUNCTION_EU(0x002C3640, 0x10, func_002C3640) { thread_enter(ctx, -168, func_002C2DA0); }

}  // namespace guest
