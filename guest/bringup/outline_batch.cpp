// OutlineBatch: the closed five-vertex line that frames a CellDrawPass's current cell, over a
// packet buffer of the engine with its own blend and test state; its build, send, release and
// two destructor levels, the base level's build and send, its vertex accessors, its entries, and
// three empty functions other areas call.
#include "guest/bringup/bringup.h"

namespace guest {

namespace {
// The packet buffer of count vertices and the batch's presets, as both levels build them.
void outline_buffer(GuestContext* ctx, u32 o, s32 count, u32 self) {
    // The count is stored first because the packet buffer call below reads it back from the object
    // and passes on only its low 16 bits.
    OutlineBatch::vertex_count.set(ctx, o, count);
    u32 buffer = ta_alloc(ctx, func_00100670, 52, self, "outline batch build");
    call(ctx, func_002A64F0, self, buffer, (u32)(u16)OutlineBatch::vertex_count.get(ctx, o), 1u);
    // The new pointer replaces the old one without a look at it, so a batch that still holds a
    // buffer must be released before it is built again.
    OutlineBatch::buffer.set(ctx, o, buffer);
    vcall(ctx, buffer, 8, 56, self, 2u);
    vcall(ctx, buffer, 8, 48, self, 64u);
    vcall(ctx, buffer, 8, 52, self, 8u);
    call(ctx, func_001EA670, self, o + OutlineBatch::blend);
    call(ctx, func_001EA380, self, o + OutlineBatch::test);
}
void outline_send(GuestContext* ctx, u32 self) {
    // Both arguments are read before the first call, because calls pass their own arguments
    // through the same ctx.
    u32 o = arg<0>(ctx), target = arg<1>(ctx);
    // Test and blend go to the target ahead of the vertices, since GS state applies to the
    // primitives that follow it.
    call(ctx, func_002B12C0, self, o + OutlineBatch::test, target);
    call(ctx, func_002B0F40, self, o + OutlineBatch::blend, target);
    vcall(ctx, OutlineBatch::buffer.get(ctx, o), 8, 16, self, target);
}
void outline_drop_buffer(GuestContext* ctx, u32 o, u32 self) {
    u32 buffer = OutlineBatch::buffer.get(ctx, o);
    if (buffer == 0) return;
    vcall(ctx, buffer, 8, 8, self, 1u);
    // Clearing the pointer makes a repeated release return early, so the destructors can run this
    // whether or not the buffer is already gone.
    OutlineBatch::buffer.set(ctx, o, 0);
}
void outline_base_destroy(GuestContext* ctx, u32 o, u32 self) {
    // From here virtual calls resolve at the base level. Each part gets its plain part table back
    // right before its own teardown, test before blend, the reverse of the set-up order in
    // outline_buffer.
    StatePacket::table.set(ctx, o + OutlineBatch::blend, OutlineBatch::vt_base);
    StatePacket::table.set(ctx, o + OutlineBatch::test, OutlineBatch::vt_base_test);
    outline_drop_buffer(ctx, o, self);
    StatePacket::table.set(ctx, o + OutlineBatch::test, TestStatePart::vt_part);
    call(ctx, func_002B13D0, self, o + OutlineBatch::test, 0u);
    StatePacket::table.set(ctx, o + OutlineBatch::blend, BlendStatePart::vt_part);
    call(ctx, func_002B1020, self, o + OutlineBatch::blend, 0u);
}
}  // namespace

GUEST_FUNCTION_EU(0x002399C0, 0x200, func_002399C0) {
    u32 o = arg<0>(ctx), rect = arg<1>(ctx);
    outline_buffer(ctx, o, 5, self);
    s32 x = ld<s32>(ctx, rect), y = ld<s32>(ctx, rect + 4), w = ld<s32>(ctx, rect + 8), h = ld<s32>(ctx, rect + 12);
    // The far corner is the last pixel inside the rectangle, hence the 1.0 taken off: x 10, y 20,
    // w 100, h 50 gives (10,20), (10,69), (109,69), (109,20) and (10,20) again, which closes the
    // line.
    f32 x1 = cvt_s_w(x), y1 = cvt_s_w(y), x2 = fsub(fadd(cvt_s_w(x), cvt_s_w(w)), 1.0f), y2 = fsub(fadd(cvt_s_w(y), cvt_s_w(h)), 1.0f);
    const f32 xy[10] = {x1, y1, x1, y2, x2, y2, x2, y1, x1, y1};
    Frame f(ctx, 0x10);
    for (u32 j = 0; j < 5; ++j) {
        poll(ctx);
        call(ctx, func_0013E630, self, f.at(0), xy[2 * j], xy[2 * j + 1], 0.0f, 1.0f);
        // Vertices lie 32 bytes apart and only the first 16 bytes of each are written here; the
        // fifth one starts at byte 128.
        call(ctx, func_00238660, self, call(ctx, func_00238690, self, o) + 32 * j, f.at(0));
    }
}

// The caller chooses the vertex count, and no positions are written.
GUEST_FUNCTION_EU(0x0023B780, 0xA0, func_0023B780) { outline_buffer(ctx, arg<0>(ctx), arg<1, s32>(ctx), self); }

GUEST_FUNCTION_EU(0x00238600, 0x60, func_00238600) { outline_send(ctx, self); }
GUEST_FUNCTION_EU(0x0023B820, 0x60, func_0023B820) { outline_send(ctx, self); }

GUEST_FUNCTION_EU(0x00238930, 0x50, func_00238930) { outline_drop_buffer(ctx, arg<0>(ctx), self); }

GUEST_FUNCTION_EU(0x00238830, 0x100, func_00238830) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        StatePacket::table.set(ctx, o + OutlineBatch::blend, OutlineBatch::vt_batch);
        StatePacket::table.set(ctx, o + OutlineBatch::test, OutlineBatch::vt_batch_test);
        // Slot 44 runs with the batch tables back in place and before the base teardown changes
        // them, so it still sees a whole batch.
        vcall(ctx, o, 8, 44, self);
        outline_base_destroy(ctx, o, self);
        ta_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002398F0, 0xD0, func_002398F0) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o != 0) {
        outline_base_destroy(ctx, o, self);
        ta_free_by_flags(ctx, o, flags, self);
    }
    ret(ctx, o);
}

// Reads through the buffer pointer, so it is valid only between build and release.
GUEST_FUNCTION_EU(0x00238690, 0x10, func_00238690) { ret(ctx, ld<u32>(ctx, OutlineBatch::buffer.get(ctx, arg<0>(ctx)) + 44)); }
GUEST_FUNCTION_EU(0x00238660, 0x10, func_00238660) {
    ta_copy_qword(ctx, arg<0>(ctx), arg<1>(ctx));
    ret(ctx, arg<0>(ctx));
}
GUEST_FUNCTION_EU(0x00238670, 0x10, func_00238670) { ret(ctx, arg<0>(ctx) + 8); }
GUEST_FUNCTION_EU(0x00238680, 0x10, func_00238680) { ret(ctx, arg<0>(ctx)); }

// These four entries receive the address of the test part. They step back to the start of the
// batch and enter the real send or destructor with it.
GUEST_FUNCTION_EU(0x0023BA00, 0x10, func_0023BA00) { ta_enter(ctx, arg<0>(ctx) - OutlineBatch::test, func_0023B820); }
GUEST_FUNCTION_EU(0x0023BA10, 0x10, func_0023BA10) { ta_enter(ctx, arg<0>(ctx) - OutlineBatch::test, func_002398F0); }
GUEST_FUNCTION_EU(0x0023BA20, 0x10, func_0023BA20) { ta_enter(ctx, arg<0>(ctx) - OutlineBatch::test, func_00238600); }
GUEST_FUNCTION_EU(0x0023BA30, 0x10, func_0023BA30) { ta_enter(ctx, arg<0>(ctx) - OutlineBatch::test, func_00238830); }

GUEST_FUNCTION_EU(0x0023BA60, 0x10, func_0023BA60) {}
// One body is registered under two guest addresses.
GUEST_FUNCTION2(0x0023BA70, 0x10, 0x0023E9B0, 0x10, func_0023BA70) {}
GUEST_FUNCTION_EU(0x0023BA80, 0x10, func_0023BA80) {}

}  // namespace guest
