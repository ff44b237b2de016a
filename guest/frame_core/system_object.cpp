// The SystemObject, root of the game's frame loop: the system set-up, the frame step that
// measures the frame in vertical blanks and runs the object tree and the tasks once, and the
// object's accessors and destructor.
#include "guest/frame_core/frame_core.h"
#include "guest/render_state/render_state.h"
#include "port/hooks.h"

namespace guest {

namespace {
constexpr u32 system_object_memory_format = 0x00418860;  // the debug memory line's format
// The Japanese program's SystemObject table: 0x30 past its resident object's class table at
// 0x4CF070, as the European one lies 0x30 past 0x4C8770.
constexpr DataAddr system_object_table{SystemObject::vt_system, 0x004CF0A0};

// Both releases' set-up: the Japanese one ends with one more call.
void system_object_setup(GuestContext* ctx, u32 self) {
    st<u32>(ctx, system_object_ptr, 0);
    call(ctx, func_0023FC20, self);
    call(ctx, func_002BFA80, self);
    call(ctx, func_0013AA30, self);
    u32 block = call(ctx, func_00100670, self, TaskScheduler::size);
    if (block == 0) frame_core_out_of_memory(ctx, "system set-up: the task scheduler", TaskScheduler::size);
    call(ctx, func_0013AA00, self, block);
    call(ctx, func_0013A900, self, call(ctx, func_0013AA20, self), 96u);
    call(ctx, func_0013AA20, self);
    u32 o = call(ctx, func_00100670, self, SystemObject::size);
    // Every later step reads through the object: the set-up cannot go on without it.
    if (o == 0) frame_core_out_of_memory(ctx, "system set-up: the SystemObject", SystemObject::size);
    SystemObject::vtable.set(ctx, o, system_object_table);
    for (u32 i = 0; i < 8; ++i) st<u32>(ctx, o + 4 * i, 0);  // no poll: eight words
    st<u32>(ctx, system_object_ptr, o);
    {
        Frame f(ctx, 0x40);
        u32 mode = f.at(0);
        call(ctx, func_002BF9D0, self, mode);
        call(ctx, func_002A8210, self, ld<u32>(ctx, engine_object_ptr) + EngineObject::display, mode);
        call(ctx, func_002A84D0, self, mode, -1);
    }
    call(ctx, func_0023BA80, self);
    call(ctx, func_00142070, self);
    call(ctx, func_001565B0, self);
    call(ctx, func_002E1DB0, self);
    call(ctx, func_0030CBF0, self);
    call(ctx, func_0023C660, self);
    st<u32>(ctx, battle_state_ptr, 0);
    call(ctx, func_00170D00, self);
}

// The debug line of heap and GS memory, printed on a press of bit 0x4.
void system_object_memory_line(GuestContext* ctx, u32 self) {
    Frame f(ctx, 0x20);
    u32 stats = f.at(0);
    call_at(ctx, func_00100220, 0x00100230, self, stats);
    f32 a = fdiv(u32_to_f32(ld<u32>(ctx, stats + 12)), 1048576.0f);
    u32 gs = call(ctx, func_002B0520, self, gs_memory_manager);
    f32 b = fdiv(cvt_s_w((s32)(gs * 4)), 1024.0f);
    call(ctx, func_00121728, self, a);
    u64 da = ret64_of(ctx);
    call(ctx, func_00121728, self, b);
    u64 db = ret64_of(ctx);
    call(ctx, printf, self, system_object_memory_format, ld<u32>(ctx, stats + 16), da, db);
}
}  // namespace

void frame_core_out_of_memory(GuestContext* ctx, const char* what, u32 bytes) {
    fatal(ctx, "%s: the game heap has no %u bytes", what, bytes);
}

GUEST_FUNCTION(0x00139590, 0x10, func_00139590) { ret(ctx, system_object(ctx)); }

GUEST_FUNCTION(0x00138DE0, 0x10, func_00138DE0) { ret(ctx, system_pad_task(ctx)); }

GUEST_FUNCTION_EU(0x00138DD0, 0x10, func_00138DD0) {
    ret(ctx, SystemTaskTable::archive_reader.get(ctx, SystemObject::task_table.get(ctx, system_object(ctx))));
}

GUEST_FUNCTION(0x00138B20, 0x10, func_00138B20) { scene_30fps_hook(ctx); }

GUEST_FUNCTION_EU(0x00139680, 0x110, func_00139680) { system_object_setup(ctx, self); }
GUEST_FUNCTION_JP(0x00139680, 0x110, func_00139680) {
    system_object_setup(ctx, self);
    call(ctx, func_002C6960, self);
}

GUEST_FUNCTION_EU(0x00138B30, 0x2A0, func_00138B30) {
    u32 o = arg<0>(ctx);
    call(ctx, func_0030C7F0, self);
    u32 n = ld<u32>(ctx, vblank_counter);
    u32 elapsed = n - SystemObject::vblank_last.get(ctx, o);
    SystemObject::vblank_last.set(ctx, o, n);
    u32 w = ld<u32>(ctx, vblank_counter);
    if (ld_f(ctx, tree_root_scale) != 1.0f) {
        f32 v = ld_f(ctx, tree_root_step);
        ClockNode::override_speed.set(ctx, clock_tree_root, 0.0f);
        ClockNode::speed.set(ctx, clock_tree_root, 1.0f);
        ClockNode::override_time.set(ctx, clock_tree_root, 0.0f);
        ClockNode::override_started.set(ctx, clock_tree_root, 0);
        call(ctx, func_00141B60, self, clock_tree_root, v);
    }
    call(ctx, func_002BFA40, self);
    f32 factor = fdiv(60.0f, ret_f_of(ctx));
    f32 step = fmul(u32_to_f32(elapsed), factor);
    if (!(step <= 8.0f)) step = 8.0f;
    call(ctx, func_00141EB0, self, clock_tree_root, step);
    call(ctx, func_0013A2A0, self, call(ctx, func_0013AA20, self));
    if (call(ctx, func_0013E020, self, system_pad_task(ctx), -1) & 0x4) system_object_memory_line(ctx, self);
    if ((call(ctx, func_0013E080, self, system_pad_task(ctx), -1) & 0xF0F0) == 0) {
        call(ctx, func_00194460, self);
        call(ctx, func_00194460, self);
    }
    call(ctx, func_001B7260, self, SystemObject::stream_manager.get(ctx, o), ld_f(ctx, default_draw_step));
    st<u16>(ctx, frame_stamp, (u16)(ld<u16>(ctx, frame_stamp) + 1));
    SystemObject::frame_counter.set(ctx, o, SystemObject::frame_counter.get(ctx, o) + 1);
    if (SystemObject::request_30fps.get(ctx, o) != 0) {
        wait_while(ctx, [&] { return ld<u32>(ctx, vblank_counter) == w; });
    }
}

GUEST_FUNCTION_EU(0x001395A0, 0xE0, func_001395A0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        SystemObject::vtable.set(ctx, o, SystemObject::vt_system);
        call(ctx, func_00157010, self);
        u32 view = SystemObject::layout_view.get(ctx, o);
        call(ctx, func_002A0330, self, ld<u32>(ctx, engine_object_ptr), view != 0 ? view + 192 : 0u);
        // The layout view, the member at +4 and the task table, each through its own table.
        const u32 members[3][2] = {{8, 176}, {4, 4}, {28, 12}};
        for (const auto& m : members) {  // no poll: three members
            u32 p = ld<u32>(ctx, o + m[0]);
            if (p == 0) continue;
            vcall(ctx, p, m[1], 8, self, 1u);
            st<u32>(ctx, o + m[0], 0);
        }
        st<u32>(ctx, system_object_ptr, 0);
        if (frees(flags)) call(ctx, func_001004B0, self, o);
    }
    ret(ctx, o);
}

}  // namespace guest
