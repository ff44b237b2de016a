// The constructors of the object factory's classes: the FactoryObject root, the part classes they
// embed and the classes themselves, over a few shared construction steps written once here.
// Functions at guest 0x38AA40 to 0x3B3690 have their Japanese copies 0x6330 further on; the tables
// they store are DataAddr values, and the callees are declared with each release's address.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE2(func_00240AE0, 0x00240AE0, 0x00243A30);  // Node constructor
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_001B3F50, 0x001B3F50, 0x001B5380);  // RenderStateObject constructor
GUEST_DECLARE2(func_00152580, 0x00152580, 0x001530D0);  // composite element constructor
GUEST_DECLARE_EU(func_00155990);  // AnimationSet constructor
GUEST_DECLARE2(func_001B3F30, 0x001B3F30, 0x001B5360);  // TrackCursor constructor
GUEST_DECLARE2(func_001B3EF0, 0x001B3EF0, 0x001B5320);  // MatrixTrack constructor
GUEST_DECLARE2(func_001B3AD0, 0x001B3AD0, 0x001B4F00);  // CommonObjectBase constructor
GUEST_DECLARE2(func_0013E630, 0x0013E630, 0x0013E810);  // four-float store
GUEST_DECLARE2(func_00183610, 0x00183610, 0x00184550);  // identity matrix constructor
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);  // the point (0, 0, 0, 1.0)
GUEST_DECLARE2(func_0038ABA0, 0x0038ABA0, 0x00390ED0);  // FactoryObject constructor
GUEST_DECLARE2(func_0038C3F0, 0x0038C3F0, 0x00392720);  // CommonPart constructor
GUEST_DECLARE2(func_0038F2C0, 0x0038F2C0, 0x003955F0);  // CommonPartExt constructor

// The FactoryObject root's second-base and FactoryObject tables as the guest forms them where a
// constructor builds them inline: the upper half 0x4D0000 and these offsets, which differ between
// the releases as the tables do (0x4C8AC0, 0x4C8AE0, 0x4CD7D0, 0x4CD7E8; 0x4CF3C0, 0x4CF3E0,
// 0x4D4100, 0x4D4118).
struct CtorHalf {
    s32 eu, jp;
};
inline constexpr u32 k_half_upper = 0x004D0000;  // not a data address: the upper half both releases load
inline constexpr CtorHalf k_half_second_link{-30016, -3136}, k_half_second_node{-29984, -3104}, k_half_factory{-10288, 16640},
    k_half_factory_second{-10264, 16664};
KV_INLINE u32 ctor_half(u32 upper, CtorHalf h) { return upper + (u32)(is_jp() ? h.jp : h.eu); }

// ---- The construction steps ------------------------------------------------------------------
// The FactoryObject root in its inline form: the Node, the second base's two levels, the
// FactoryObject tables, the PartList words and its 32 entries in four passes of eight (the kernel
// poll between passes). The same stores as func_0038ABA0.
// ra_node: the Node constructor call's return address where a description gives it.
void ctor_factory_object(GuestContext* ctx, u32 o, u32 ra, u32 ra_node = 0);
// A level's tables: V at +144, V + 0x18 at +172.
KV_INLINE void ctor_own(GuestContext* ctx, u32 o, DataAddr table) {
    const u32 v = table;
    st<u32>(ctx, o + 144, v);
    st<u32>(ctx, o + 172, v + 0x18);
}
// The start of a class constructor with the root in the body: the root, then the class's tables.
KV_INLINE void ctor_start(GuestContext* ctx, u32 o, DataAddr v, u32 ra) {
    ctor_factory_object(ctx, o, ra);
    ctor_own(ctx, o, v);
}
// The start of a compact class constructor: the root by its call (return address ra), then the
// base class's tables.
KV_INLINE void ctor_called_start(GuestContext* ctx, u32 o, DataAddr base, u32 ra) {
    call(ctx, func_0038ABA0, ra, o);
    ctor_own(ctx, o, base);
}
// The usual start of a class constructor: the root by its call (return address self + 0x14), then
// the intermediate class's tables.
KV_INLINE void ctor_root_and_base(GuestContext* ctx, u32 o, DataAddr base, u32 self) { ctor_called_start(ctx, o, base, self + 0x14); }
// A CommonPart and a CommonPartExt at p in their inline form (in charge, size argument s): the
// same stores and calls as func_0038C3F0(p, 1, s) and func_0038F2C0(p, 1, s) leave, over the
// out-of-line CommonObjectBase and CommonObjectBaseExt constructors.
// ra_root and ra_base: the two calls' return addresses where a description gives them.
void ctor_common_part(GuestContext* ctx, u32 p, u32 s, u32 ra, u32 ra_root = 0, u32 ra_base = 0);
void ctor_ext_part(GuestContext* ctx, u32 p, u32 s, u32 ra, u32 ra_root = 0, u32 ra_base = 0);
// The CommonPartStateGroup (a CommonPart with its RootObject at +1664 and a render-state group
// at +1344) and the CommonPartMatrix (the oriented base, RootObject at +1416), in the same form.
void ctor_state_group_part(GuestContext* ctx, u32 p, u32 s, u32 ra);
void ctor_matrix_part(GuestContext* ctx, u32 p, u32 s, u32 ra);

// Part-class levels shared by the part and factory-class constructors: the five words of a level
// W on the DrawableBase layout (+8, +104, +160, +320, +496) or the NodeDrawable layout (fifth at
// +336), the record emitter level 0x4CDA20 and the level 0x4CEA30 with their fields.
void part_classes_drawable_words(GuestContext* ctx, u32 p, DataAddr w);
void part_classes_node_words(GuestContext* ctx, u32 p, DataAddr w);
// The DrawableBase built in the body, call for call as its constructor builds it.
void part_classes_drawable_base(GuestContext* ctx, u32 p, u32 ra);
void part_classes_emitter_level(GuestContext* ctx, u32 p);
void part_classes_level_4cea30(GuestContext* ctx, u32 p);
// The effect level 0x4CED40 over the NodeDrawable: its words and fields.
void part_classes_level_4ced40(GuestContext* ctx, u32 p);
// The end of a constructor frame with n saved registers ($s0 to $s(n-1) at +0, +16 ..., $ra at
// +16 n), as an inner entry runs it: the registers back from the frame, $sp raised.
void ctor_frame_leave(GuestContext* ctx, u32 n);
// The end of a CommonPartExt part's construction at p from its fourth word on, from the registers
// the guest keeps them in ($v1 the fourth word, $t1 the RootObject's, $t0, $a3, $a2, $a1 the seventh
// to tenth), as the inner entries inside it resume it.
void ctor_ext_part_tail_registers(GuestContext* ctx, u32 p);
// The PartList clear from the registers the guest keeps it in ($a1 the cursor, $a2 the count of
// entries cleared): passes of eight until the count reaches 32, the kernel poll between them.
void ctor_part_list_clear_registers(GuestContext* ctx);

// The ElementPart (the facing part 0x4D0FE0, its virtual bases at +520, +544 and +832) in its inline
// form, and the compact class 0x4D1160 built in the body (its bases at +416, +448 and +736 placed
// and built when in charge).
// stream_arg: the VertexStream constructor's $a1 (1 on every path; inner entries pass the register
// that holds it).
void ctor_element_part(GuestContext* ctx, u32 p, u32 ra, u32 stream_arg = 1);
// The in-charge start of those parts: the three base pointers for the bases at r, e and v (the
// ElementList's RootObject pointer, then +176 and +180) and the three bases built.
void ctor_virtual_bases(GuestContext* ctx, u32 p, u32 r, u32 e, u32 v, u32 stream_arg, u32 ra);
void ctor_compact_class(GuestContext* ctx, u32 m, bool in_charge, u32 ra);
// The CompactObjectBase subclass 0x4CEAF0 (its bases at +432, +464, +752 placed and built when in
// charge), its words, displacement words and fields.
void ctor_composite_member(GuestContext* ctx, u32 p, bool in_charge, u32 ra);

// The NodeDrawable part of the effect class 0x4CED40 (no virtual base): its constructor, its
// five words, its fields.
void multi_part_effect_node(GuestContext* ctx, u32 p, u32 ra);

// The constructors' frame with n saved registers: 16 (n + 1) bytes, $s0 (the object) to $s(n-1)
// at +0, +16 ..., $ra at +16 n; $v0 = the object.
class FactoryCtor {
public:
    explicit FactoryCtor(GuestContext* ctx, u32 n = 1) : ctx_(ctx), f_(ctx, 16 * (n + 1)) {
        for (u32 k = 0; k < n; ++k) f_.save128((Reg)(S0 + k), 16 * k);  // no poll: a few registers
        f_.save(RA, 16 * n);
        o = arg<0>(ctx);
        set_reg(ctx, S0, o);
    }
    ~FactoryCtor() { ret(ctx_, o); }
    FactoryCtor(const FactoryCtor&) = delete;
    FactoryCtor& operator=(const FactoryCtor&) = delete;
    u32 o;

private:
    GuestContext* ctx_;
    Frame f_;
};

// The leaf classes of the two single-part bases, called form: the root (return address self +
// 0x14), the base's tables, its part by its constructor (self + 0x3C) with 1 and 8, the class
// constant K at +1792 (PartFactoryBase) or +1984 (ExtPartFactoryBase), the leaf's tables.
void ctor_leaf(GuestContext* ctx, u32 o, bool ext, u32 k, DataAddr v, u32 self);
// Their destructors' levels (the 48-byte destructor frame around them): the leaf's tables, the
// base's, the base's release call, the part destroyed with -1, the root with 0.
void dtor_leaf(GuestContext* ctx, u32 o, bool ext, DataAddr v, u32 ra);
// A whole leaf destructor (frame, levels, release) with the return addresses the second share's
// descriptions give: the base's release call +0x60, the part +0x6C, the root +0x78, the free +0x90.
void dtor_leaf_described(GuestContext* ctx, u32 self, bool ext, DataAddr v);
inline constexpr DataAddr k_part_factory_base = 0x004E1F20, k_ext_part_factory_base = 0x004E18A0;

}  // namespace guest
