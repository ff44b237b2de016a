// The small virtual methods of the factory classes from 0x180880 to 0x182310: their clear and
// set-up methods, their message methods, and three setters of their part classes.
#include "guest/common_object/common_object.h"

namespace guest {

namespace {

// Offsets of the parts to clear, in ascending order. Sixteen bits suffice, as the highest is
// 12416. The count is passed separately with each use and has to match the list.
constexpr u16 methods2_384[] = {384}, methods2_384_1792[] = {384, 1792}, methods2_1270[] = {384, 1984, 3584, 6784},
              methods2_352[] = {352}, methods2_384_1984[] = {384, 1984},
              methods2_1720[] = {384, 1984, 3584, 5184, 6784, 8192, 9600, 11008, 12416},
              methods2_1E60[] = {384, 1984, 3584, 4992, 6400};

// The first step of each set-up method below: it resets the part list that the later steps append
// to.
void methods2_begin(GuestContext* ctx, u32 o, u32 ra) { call(ctx, func_001B5750, ra, o); }

}  // namespace

// The axis set of an extended part with the up and forward vectors, built on the stack.
void methods_axis_up_forward(GuestContext* ctx, u32 part, u32 ra) {
    // Both vectors live in one guest stack frame that has to last until the final call, which
    // receives their addresses. Up is (0, 1, 0) and forward is (0, 0, -1), each with 1 as its
    // fourth word.
    Frame f(ctx, 0x20);
    u32 up = f.at(0), forward = f.at(0x10);
    call(ctx, func_0013E630, ra, up, 0.0f, 1.0f, 0.0f, 1.0f);
    call(ctx, func_0013E630, ra, forward, 0.0f, 0.0f, -1.0f, 1.0f);
    call(ctx, func_001811E0, ra, part, 1u, up, forward);
}

GUEST_FUNCTION_EU(0x00180F70, 0x40, func_00180F70) { factory_clear(ctx, arg<0>(ctx), methods2_384, 1, self); }
// The two offsets are a 1408-byte common part at +384 and the extended part behind it, the same
// pair that func_00181120 sets up.
GUEST_FUNCTION_EU(0x001810D0, 0x50, func_001810D0) { factory_clear(ctx, arg<0>(ctx), methods2_384_1792, 2, self); }
// Three of the four extended parts and the emitter: the part at +5184 is not released.
GUEST_FUNCTION_EU(0x00181270, 0x70, func_00181270) { factory_clear(ctx, arg<0>(ctx), methods2_1270, 4, self); }
GUEST_FUNCTION_EU(0x00181460, 0x40, func_00181460) { factory_clear(ctx, arg<0>(ctx), methods2_352, 1, self); }
GUEST_FUNCTION_EU(0x001814F0, 0x50, func_001814F0) { factory_clear(ctx, arg<0>(ctx), methods2_384_1984, 2, self); }
GUEST_FUNCTION_EU(0x001815C0, 0x50, func_001815C0) { factory_clear(ctx, arg<0>(ctx), methods2_384_1984, 2, self); }
GUEST_FUNCTION_EU(0x00181670, 0x50, func_00181670) { factory_clear(ctx, arg<0>(ctx), methods2_384_1984, 2, self); }
// The same nine offsets as in the part table of the destructor func_00187A40, but walked from the
// lowest up, where the destructor goes from the highest down.
GUEST_FUNCTION_EU(0x00181720, 0xC0, func_00181720) { factory_clear(ctx, arg<0>(ctx), methods2_1720, 9, self); }
GUEST_FUNCTION_EU(0x00181E60, 0x80, func_00181E60) { factory_clear(ctx, arg<0>(ctx), methods2_1E60, 5, self); }
GUEST_FUNCTION_EU(0x00182310, 0x50, func_00182310) { factory_clear(ctx, arg<0>(ctx), methods2_384_1792, 2, self); }

// Configures its part with a direct call, so it also has to append it itself.
GUEST_FUNCTION_EU(0x00180FB0, 0x50, func_00180FB0) {
    u32 o = arg<0>(ctx);
    methods2_begin(ctx, o, self);
    call(ctx, func_001EBB90, self, o + 384, 17u, -1.0f);
    part_append(ctx, o, o + 384, self);
}

GUEST_FUNCTION_EU(0x00181120, 0xC0, func_00181120) {
    u32 o = arg<0>(ctx);
    methods2_begin(ctx, o, self);
    common_part_setup(ctx, o, 384, 15, self);
    ext_part_setup(ctx, o, 1792, 29, self);
    // After the set-up of the part at +1792, so that the axes are applied to a part that is
    // already configured.
    methods_axis_up_forward(ctx, o + 1792, self);
}

GUEST_FUNCTION_EU(0x001812E0, 0x160, func_001812E0) {
    u32 o = arg<0>(ctx);
    methods2_begin(ctx, o, self);
    ext_part_setup(ctx, o, 384, 13, self);
    ext_part_setup(ctx, o, 1984, 14, self);
    ext_part_setup(ctx, o, 3584, 14, self);
    // This fourth extended part is set up like the others but gets no colour in the loop below,
    // which lists three offsets.
    ext_part_setup(ctx, o, 5184, 30, self);
    call(ctx, func_001D5D60, self, o + 6784, 32u);
    part_append(ctx, o, o + 6784, self);
    // One 16-byte slot for each of the three parts, at 0, 16 and 32, although the colour is the
    // same, so the parts get separate vector addresses.
    Frame f(ctx, 0x30);
    const u32 parts[3] = {384, 1984, 3584};
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        vector_put(ctx, f.at(16 * i), 0.7f, 0.5f, 0.2f, 1.0f);
        part_slot(ctx, o + parts[i], 344, self, f.at(16 * i));
    }
}

GUEST_FUNCTION_EU(0x001814A0, 0x50, func_001814A0) {
    u32 o = arg<0>(ctx);
    methods2_begin(ctx, o, self);
    call(ctx, func_001D6750, self, o + 352, 100u);
    part_append(ctx, o, o + 352, self);
    // The two preset calls come in the same order as in func_00180410, which is the reverse of
    // emitter_presets.
    call(ctx, func_001EA6C0, self, o + 352);
    call(ctx, func_001EA540, self, o + 448);
}

GUEST_FUNCTION_EU(0x00181540, 0x80, func_00181540) {
    u32 o = arg<0>(ctx);
    methods2_begin(ctx, o, self);
    ext_part_setup(ctx, o, 384, 9, self);
    ext_part_setup(ctx, o, 1984, 11, self);
    // Applies to the second part alone, and after its set-up, since the slot is called through the
    // part.
    part_slot(ctx, o + 1984, 328, self, 20.0f);
}

GUEST_FUNCTION_EU(0x00181610, 0x60, func_00181610) {
    u32 o = arg<0>(ctx);
    methods2_begin(ctx, o, self);
    ext_part_setup(ctx, o, 384, 6, self);
    ext_part_setup(ctx, o, 1984, 7, self);
}

GUEST_FUNCTION_EU(0x001816C0, 0x60, func_001816C0) {
    u32 o = arg<0>(ctx);
    methods2_begin(ctx, o, self);
    ext_part_setup(ctx, o, 384, 8, self);
    ext_part_setup(ctx, o, 1984, 7, self);
}

// Handles codes 11 and 3 and ignores the rest. The data argument is read as one word for code 11
// and handed on as a vector address for code 3.
GUEST_FUNCTION_EU(0x00181000, 0xD0, func_00181000) {
    u32 o = arg<0>(ctx), code = arg<1>(ctx), data = arg<2>(ctx);
    if (code == 11) {
        u32 mode = ld<u32>(ctx, data);
        call(ctx, func_001EA760, self, o + 384, mode);
        call(ctx, func_001EA760, self, o + 1792, mode);
        // The same byte in both parts, at +1333: 384 + 1333 = 1717 and 1792 + 1333 = 3125. It is
        // cleared after the mode has been passed on.
        st<u8>(ctx, o + 1717, 0);
        st<u8>(ctx, o + 3125, 0);
    } else if (code == 3) {
        Frame f(ctx, 0x10);
        u32 v = f.at(0);
        // The result goes to a stack vector that both parts receive, so it is computed once, and
        // the frame stays open until both slot calls have returned.
        call(ctx, func_002ACFD0, self, v, data, 0.5f);
        part_slot(ctx, o + 384, 344, self, v);
        part_slot(ctx, o + 1792, 344, self, v);
    }
}

GUEST_FUNCTION_EU(0x00181250, 0x20, func_00181250) {
    // 7444 is 660 bytes into the part at +6784. Other codes leave the object untouched.
    if (arg<1>(ctx) == 1) st<u8>(ctx, arg<0>(ctx) + 7444, 0);
}

GUEST_FUNCTION_EU(0x00181440, 0x20, func_00181440) {
    if (arg<1>(ctx) == 1) st<u8>(ctx, arg<0>(ctx) + 996, 0);
}

// Code 3 halves the colour but keeps its alpha.
GUEST_FUNCTION_EU(0x00181DC0, 0xA0, func_00181DC0) {
    u32 o = arg<0>(ctx), data = arg<2>(ctx);
    // Leaves before the data address is used, so other codes may carry any value there.
    if (arg<1>(ctx) != 3) return;
    Frame f(ctx, 0x10);
    u32 v = f.at(0);
    // For (0.8, 0.4, 0.2, 0.9) the parts receive (0.4, 0.2, 0.1, 0.9). The result is built in a
    // stack vector, which leaves the message's own data unchanged for later receivers.
    vector_put(ctx, v, fmul(ld_f(ctx, data), 0.5f), fmul(ld_f(ctx, data + 4), 0.5f), fmul(ld_f(ctx, data + 8), 0.5f),
               ld_f(ctx, data + 12));
    part_slot(ctx, o + 384, 344, self, v);
    part_slot(ctx, o + 1984, 344, self, v);
}

GUEST_FUNCTION_EU(0x00180B20, 0x20, func_00180B20) {
    u32 o = arg<0>(ctx);
    // All four components are copied at once, and before the call below, which gets just the
    // object and so has to find the new colour in it.
    st128(ctx, o + CompactObjectBase::colour, ld128(ctx, arg<1>(ctx)));
    call(ctx, func_001EB570, self, o);
}

GUEST_FUNCTION_EU(0x00181D70, 0x40, func_00181D70) {
    u32 o = arg<0>(ctx);
    // The copy comes first because the next call works on the object's own matrix; the caller's
    // matrix isn't passed to it.
    matrix_copy(ctx, o + CommonObjectBase::vertex_stream, arg<1>(ctx));
    call(ctx, func_002A1E20, self, o + CommonObjectBase::vertex_stream);
}

GUEST_FUNCTION_EU(0x00181DB0, 0x10, func_00181DB0) {
    // Replaces the last of the matrix's four 16-byte rows, at +48, and leaves the first three as
    // they are.
    st128(ctx, arg<0>(ctx) + CommonObjectBaseExt::matrix + 48, ld128(ctx, arg<1>(ctx)));
}

}  // namespace guest
