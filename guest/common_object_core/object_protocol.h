// The construction and destruction protocol of the game's object classes, as one set of helpers.
//
// Construction: a constructor takes the object in $a0 and returns it. A class with virtual bases
// takes an in-charge flag in $a1; when its low 16 bits are non-zero the object is complete, and the
// constructor first points at its virtual bases and builds them where a complete object holds
// them. Parts are built in order of their offsets; each level stores its own vtable words over
// those its bases left, once they are built, and then writes each virtual base's offset word:
// (object + where a complete object of this level holds the base) - (the base's address), 0 for a
// complete object.
//
// Destruction: a destructor takes the object and a flags word and returns the object; a null
// object returns 0 and touches nothing. Each level stores its vtable words back (and the offset
// words), calls its body (a virtual slot of the level's own table) and destroys its members with
// -1 and its bases with 0 from the highest offset down; the virtual bases go only when the flags
// word is non-zero, and the storage goes back to the game heap only when the low 16 bits of the
// flags, read as a signed number, are above 0. So 1 deletes, -1 destroys a complete object in
// place (members, array elements), 0 destroys a base part, and 0x10000 or 0x8000 free nothing.
#pragma once
#include "guest/release_layout.h"
#include "guest/render_state/render_state.h"
#include "guest/root_object/root_object.h"
#include "runtime/guest.h"

namespace guest {

// The two tests of the protocol.
KV_INLINE bool object_frees(u32 flags) { return (s16)(u16)flags > 0; }
KV_INLINE bool object_in_charge(u32 flag) { return (u16)flag != 0; }

// The last step of every destructor.
KV_INLINE void object_free_by_flags(GuestContext* ctx, u32 object, u32 flags, u32 ra) {
    if (object_frees(flags)) call(ctx, func_001004B0, ra, object);
}

// One vtable word of a level: the value stored at object + offset.
struct VtableWord {
    u32 offset;
    u32 value;
};
KV_INLINE void object_store_words(GuestContext* ctx, u32 object, const VtableWord* words, u32 count) {
    for (u32 i = 0; i < count; ++i) st<u32>(ctx, object + words[i].offset, words[i].value);  // no poll: a level's few words
}

// The offset word of a virtual base at `base` (its word at base + word_offset): where a complete
// object of this level would hold it, minus where it is.
KV_INLINE void object_offset_word(GuestContext* ctx, u32 base, u32 word_offset, u32 complete_at) {
    st<u32>(ctx, base + word_offset, complete_at - base);
}

// A level's body: the virtual slot `slot` of the table whose pointer is at object + vptr.
KV_INLINE void object_body(GuestContext* ctx, u32 object, u32 vptr, u32 slot, u32 ra) {
    vcall(ctx, object, vptr, slot, ra);
}

// A RootObject part destroyed in place (the root destructor with flags 0): the root table back at
// +16 and its release hook, slot +12.
KV_INLINE void root_object_destroy_in_place(GuestContext* ctx, u32 root, u32 ra) {
    RootObject::vtable.set(ctx, root, RootObject::vt_root);
    vcall(ctx, root, RootObject::vtable.offset, 12, ra);
}

// ---- RenderStateObject: the level every drawable class starts from ------------------------------
namespace RenderStateObject {
constexpr u32 blend = 0;    // BlendStatePacket part, its table at +8
constexpr u32 test = 96;    // TestStatePacket part, its table at +104
constexpr u32 root = 144;   // RootObject part, its table at +160
constexpr Field<u32, 8> vtable;
constexpr Field<u32, 104> vtable_test;
constexpr Field<u32, 148> root_flag;  // the RootObject part's word +4
constexpr Field<u32, 160> vtable_root;
constexpr u32 size = 176;
// Slots of the table at +8.
constexpr u32 slot_changed = 12;  // render state changed
constexpr u32 slot_body = 76;     // the destructor body
// Its own tables (while the packets are its bases, theirs are BlendStatePart's and TestStatePart's).
constexpr DataAddr vt_blend = 0x004CB220;
constexpr DataAddr vt_test = 0x004CB234;
constexpr DataAddr vt_root = 0x004CB248;
}  // namespace RenderStateObject

// Its construction in place: the blend packet, the test packet, the RootObject, its three words.
KV_INLINE void render_state_object_build(GuestContext* ctx, u32 object, u32 ra) {
    call(ctx, func_002B1080, ra, object + RenderStateObject::blend);
    RenderStateObject::vtable.set(ctx, object, BlendStatePart::vt_part);
    call(ctx, func_002B1430, ra, object + RenderStateObject::test);
    RenderStateObject::vtable_test.set(ctx, object, TestStatePart::vt_part);
    call(ctx, func_00141AA0, ra, object + RenderStateObject::root);
    RenderStateObject::vtable.set(ctx, object, RenderStateObject::vt_blend);
    RenderStateObject::vtable_test.set(ctx, object, RenderStateObject::vt_test);
    RenderStateObject::vtable_root.set(ctx, object, RenderStateObject::vt_root);
}

// Its destruction in place with flags 0: its words, its body, the RootObject part, the packets.
KV_INLINE void render_state_object_destroy(GuestContext* ctx, u32 object, u32 ra) {
    RenderStateObject::vtable.set(ctx, object, RenderStateObject::vt_blend);
    RenderStateObject::vtable_test.set(ctx, object, RenderStateObject::vt_test);
    RenderStateObject::vtable_root.set(ctx, object, RenderStateObject::vt_root);
    object_body(ctx, object, RenderStateObject::vtable.offset, RenderStateObject::slot_body, ra);
    root_object_destroy_in_place(ctx, object + RenderStateObject::root, ra);
    RenderStateObject::vtable_test.set(ctx, object, TestStatePart::vt_part);
    call(ctx, func_002B13D0, ra, object + RenderStateObject::test, 0u);
    RenderStateObject::vtable.set(ctx, object, BlendStatePart::vt_part);
    call(ctx, func_002B1020, ra, object + RenderStateObject::blend, 0u);
}

// ---- Inner entries -------------------------------------------------------------------------------
// An entry inside a function runs on the frame the function opened: at its end it restores the
// registers saved there and releases the frame, as the function's epilogue does.
struct SavedRegister {
    Reg r;
    u32 offset;
    bool wide;  // saved with sq (128 bits)
};
KV_INLINE void frame_leave(GuestContext* ctx, u32 size, const SavedRegister* saved, u32 count) {
    u32 sp = reg(ctx, SP);
    for (u32 i = 0; i < count; ++i) {  // no poll: a few saved registers
        if (saved[i].wide) {
            ctx->gpr[saved[i].r] = ld128(ctx, sp + saved[i].offset);
        } else {
            ctx->gpr[saved[i].r].lo = ld<u64>(ctx, sp + saved[i].offset);
        }
    }
    set_reg64(ctx, SP, reg64(ctx, SP) + size);
}
// The destructors' 48-byte frame: $s0 at +0 and $s1 at +16 (128 bits), $ra at +32.
inline constexpr SavedRegister k_destructor_frame[] = {{RA, 32, false}, {S1, 16, true}, {S0, 0, true}};
KV_INLINE void destructor_frame_leave(GuestContext* ctx) { frame_leave(ctx, 48, k_destructor_frame, 3); }

// One Matrix4 copied row by row.
KV_INLINE void matrix_copy(GuestContext* ctx, u32 to, u32 from) {
    for (u32 i = 0; i < 64; i += 16) st128(ctx, to + i, ld128(ctx, from + i));  // no poll: four rows
}

// A random value of the game's generator as a float in [0, 1]: unsigned, rounded to single
// precision, times 2^-32 (the largest values give exactly 1.0).
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);
KV_INLINE f32 random_unit(GuestContext* ctx, u32 ra) {
    u32 r = call(ctx, func_00194460, ra);
    return fmul((f32)r, 2.3283064e-10f);
}

}  // namespace guest
