// The destructors of the object factory's classes: one 48-byte frame, one flags convention and a
// few recurring stages (a level's own tables and its release call, the inline destruction of each
// kind of embedded part, the array of elements, the FactoryObject root), written once here; each
// destructor is a short body running the stages of its class in order. The folder holds the
// first share of the classes, guest/factory_dtors_b the second, over the same stages.
// European table only: no description gives these functions a Japanese address.
#pragma once
#include "guest/common_object_core/common_object_core.h"
#include "runtime/guest.h"

namespace guest {

// Callees of the stages (their areas own them).
GUEST_DECLARE(func_001004B0);     // the game heap's release
GUEST_DECLARE(func_00102360);     // the run-time's array destruction
GUEST_DECLARE_EU(func_002409D0);  // Node destructor
GUEST_DECLARE_EU(func_002A2540);  // VertexStream destructor
GUEST_DECLARE2(func_00170C10, 0x00170C10, 0x00171830);  // FactoryObject destructor
GUEST_DECLARE_EU(func_001EA8D0);  // CommonPartOriented destructor
GUEST_DECLARE_EU(func_001EDBE0);  // the facing ElementPart destructor
GUEST_DECLARE2(func_001ED9E0, 0x001ED9E0, 0x001EF820);  // CommonPart destructor
GUEST_DECLARE_EU(func_00189A30);  // CommonPartExt destructor
GUEST_DECLARE_EU(func_001B3370);  // CompactObjectBase destructor
GUEST_DECLARE2(func_00150E60, 0x00150E60, 0x001519B0);  // composite element destructor
GUEST_DECLARE2(func_00150190, 0x00150190, 0x00150CE0);  // ElementList destructor
GUEST_DECLARE_EU(func_00208090);  // RenderStateGroup destructor

// ---- The frame -----------------------------------------------------------------------------------
// Every destructor opens 48 bytes: $s0 (128 bits) at +0, $s1 at +16, $ra at +32, and keeps the
// object in one of $s0 and $s1 and the flags in the other. A null object skips every stage; at the
// end the object is released when the low halfword of the flags, signed, is above 0, $v0 is the
// object and the caller's registers come back from the frame. A body entered at an inner address
// runs on the frame its main entry opened, with the object and flags in their registers.
//
// Every call a destructor of this folder and of guest/factory_dtors_b makes returns to its calling
// instruction + 8 (the free-block poisoning's call chains keep only such addresses). Their calls run
// in the order of the body's call instructions, so a body opened with its entry address (0 for the
// main entry) takes each call's return address from the next call instruction of its code in guest
// memory, from where it was entered on (dtor_ra); a body whose code is not in guest memory names its
// own address, as the other destructors of the family do.
class FactoryDtor {
public:
    FactoryDtor(GuestContext* ctx, u32 self, bool resumed, bool object_in_s0 = false);
    FactoryDtor(GuestContext* ctx, u32 self, u32 entry, bool resumed, bool object_in_s0 = false);
    ~FactoryDtor();
    FactoryDtor(const FactoryDtor&) = delete;
    FactoryDtor& operator=(const FactoryDtor&) = delete;
    u32 o;      // the object
    u64 flags;  // the whole flags register
    bool release_test = true;  // false: the body released the object itself
    u32 release_ra = 0;        // the release call's return address where a description gives it

private:
    GuestContext* ctx_;
    u32 self_;
    bool resumed_;
    s32 sites_ = -1;  // this activation's call-site cursor, -1 for none
};
// The return address of the next call of the destructor at `ra` (its own address, as every stage is
// handed it): its next call instruction + 8, or `ra` itself where it has no cursor.
u32 dtor_ra(GuestContext* ctx, u32 ra);
// The flags tests: the release test and the virtual-base test.
KV_INLINE bool dtor_releases(u64 flags) { return (s16)(u16)flags > 0; }
KV_INLINE bool dtor_virtual_bases(u64 flags) { return flags != 0; }
// An entry in the epilogue after $ra is reloaded: $s1 and $s0 back, the frame popped, $v0 and
// $ra as they are.
void dtor_epilogue_entry(GuestContext* ctx);

// ---- The stages ---------------------------------------------------------------------------------
// A level's own tables (V at +144, V + 0x18 at +172) and its release call (slot +52 of the table
// now at +144).
KV_INLINE void dtor_own(GuestContext* ctx, u32 o, u32 v) {
    st<u32>(ctx, o + 144, v);
    st<u32>(ctx, o + 172, v + 0x18);
}
void dtor_release_call(GuestContext* ctx, u32 o, u32 ra);
KV_INLINE void dtor_level(GuestContext* ctx, u32 o, u32 v, u32 ra) {
    dtor_own(ctx, o, v);
    dtor_release_call(ctx, o, ra);
}
// The FactoryObject root, inline (the same stores and calls as func_00170C10(o, 0)) or called.
void stage_factory_object(GuestContext* ctx, u32 o, u32 ra);
// The same from its release call on, its two tables already stored.
void stage_factory_object_from_release(GuestContext* ctx, u32 o, u32 ra);
KV_INLINE void stage_factory_object_call(GuestContext* ctx, u32 o, u32 ra) { call(ctx, func_00170C10, dtor_ra(ctx, ra), o, 0u); }
// The elements of an array, last first, each destroyed with -1 by the run-time routine.
KV_INLINE void stage_array(GuestContext* ctx, u32 first, u32 destructor, u32 size, u32 count, u32 ra) {
    call(ctx, func_00102360, dtor_ra(ctx, ra), first, destructor, size, count);
}
// A common-layout level (CommonPart, CommonPartExt, CommonPartOriented and their subclasses): its
// ten table words and offset word, and its body through slot +76.
void common_words(GuestContext* ctx, u32 p, const CommonLevel& level);
// The offset word of a common-layout level alone, and the body call through the word at p + 8.
void common_offset_word(GuestContext* ctx, u32 p, u32 root_at);
KV_INLINE void part_body(GuestContext* ctx, u32 p, u32 ra) { vcall(ctx, p, 8, 76, dtor_ra(ctx, ra)); }
// The inline part stages: the part at p destroyed completely (the same as its out-of-line
// destructor called with -1). The _rest forms run what follows the part's words, the release
// call made through `body_at` (the part itself on the main path).
void stage_common_part(GuestContext* ctx, u32 p, u32 ra);
void stage_ext_part(GuestContext* ctx, u32 p, u32 ra);
void stage_oriented_part(GuestContext* ctx, u32 p, u32 ra);
void stage_element_part(GuestContext* ctx, u32 p, u32 ra);    // the facing ElementPart, 0x4D0FE0
void stage_compact_part(GuestContext* ctx, u32 p, u32 ra);    // CompactObjectBase, 0x4D1160
void common_part_rest(GuestContext* ctx, u32 p, u32 body_at, u32 ra);
void ext_part_rest(GuestContext* ctx, u32 p, u32 body_at, u32 ra);
void element_part_rest(GuestContext* ctx, u32 p, u32 body_at, u32 ra);
// CommonPartStateGroup, the CommonPart subclass 0x4CF2B0 with a RenderStateGroup at +1344.
void stage_grouped_part(GuestContext* ctx, u32 p, u32 ra);
void compact_part_rest(GuestContext* ctx, u32 p, u32 body_at, u32 ra);
// The table words of a CompactObjectBase-layout level (nine words, three offset words for the
// places root_at, list_at and stream_at of the level).
void compact_words(GuestContext* ctx, u32 p, const CompactObjectBase::Level& level);
// A drawable member's five words at +8, +104, +160, +320 and +496 (DrawableBase layout) or +336
// (NodeDrawable layout), from its class table W.
KV_INLINE void drawable_words(GuestContext* ctx, u32 m, u32 w) { drawable_layout_store(ctx, m, w); }
KV_INLINE void node_words(GuestContext* ctx, u32 m, u32 w) { node_layout_store(ctx, m, w); }

// The second-base entries use adjust_this (common_object_core.h): $a0 back by the adjustment, then
// the destructor as a tail call ($a1 and $ra unchanged; $a0 is not tested).

}  // namespace guest
