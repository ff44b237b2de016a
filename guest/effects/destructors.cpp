// The effect classes' destructors. Each level installs its class's vtable group, calls its
// release hook (slot +76 through +8) when the class has one, destroys its own parts, and hands
// on to the level below; the drawable bases are destroyed by their destructors or by the same
// steps inline. The memory is freed only for flags whose low 16 bits are above 0.
#include "guest/common_object_core/object_protocol.h"
#include "guest/drawables/drawables.h"
#include "guest/effects/effects.h"
#include "guest/element2d/element_list.h"
#include "guest/root_object/root_object.h"
#include "guest/particle_emitters/particle_emitters.h"

namespace guest {

// Tears effect objects down from the most derived class to the root, rewriting the vtable pointers
// at each level before a virtual call, so that a hook resolves to the class being destroyed and
// not to one already gone. Small helpers stand for one level, one inlined base or a pair of
// levels, and the destructors string them together. Lower destructors are called with flags 0,
// which leaves the memory to the outermost one and its effects_finish. The two classes with
// virtual bases also find their root through a pointer in the object, and destroy those bases only
// when flags are nonzero.
GUEST_DECLARE_EU(func_0017F030);  // NodeDrawable destructor
GUEST_DECLARE_EU(func_00182C90);  // the wide NodeDrawable's destructor
GUEST_DECLARE_EU(func_001843C0);  // DrawableBase destructor
GUEST_DECLARE_EU(func_001849F0);  // common object base destructor
GUEST_DECLARE_EU(func_00183290);  // render-state part destructor
GUEST_DECLARE_EU(func_00185200);  // common-base member destructor
GUEST_DECLARE_EU(func_00185270);  // matrix member destructor
GUEST_DECLARE2(func_00150E60, 0x00150E60, 0x001519B0);  // composite element destructor
GUEST_DECLARE_EU(func_00191820);  // particle element destructor
GUEST_DECLARE_EU(func_00190860);  // particle element destructor (another class)
GUEST_DECLARE_EU(func_002B4BF0);  // element draw base destructor
GUEST_DECLARE2(func_002B27C0, 0x002B27C0, 0x002B5710);  // ColourMember destructor
GUEST_DECLARE_EU(func_002A28D0);  // list item record destructor
GUEST_DECLARE_EU(func_001E9F70);  // leaf node destructor
GUEST_DECLARE2(func_002B7AC0, 0x002B7AC0, 0x002BAA10);  // render node destructor
GUEST_DECLARE2(func_002B13D0, 0x002B13D0, 0x002B4320);  // TestStatePacket destructor
GUEST_DECLARE2(func_002B1020, 0x002B1020, 0x002B3F70);  // BlendStatePacket destructor
GUEST_DECLARE_EU(func_002B0E10);  // FRAME state packet destructor
GUEST_DECLARE_EU(func_002A76F0);  // the 0x4DAA60 packet object's destructor
GUEST_DECLARE2(func_0014A2A0, 0x0014A2A0, 0x0014A4A0);  // small array holder destructor
GUEST_DECLARE_EU(func_002A2540);  // VertexStream destructor
GUEST_DECLARE_EU(func_002A5950);  // the element list's member destructor
GUEST_DECLARE_EU(func_002AB240);  // pointer array release
GUEST_DECLARE_EU(func_001DBC40);
GUEST_DECLARE_EU(func_001DC2C0);
GUEST_DECLARE_EU(func_001DC3B0);

namespace {
// Selects where the fifth vtable pointer lies and its spacing: +336 with V + 0x80 for
// effects_node, +496 with V + 0x88 for effects_drawable. A wrong choice would overwrite a field of
// another part.
enum EffectsLayout : u8 { effects_node, effects_drawable };
// Further vtable pointers of a class's second or third base (an offset of 0 is none).
struct EffectsExtra {
    // Offsets count from the start of the whole object, not from the base they belong to: 688 and
    // 752 are a particle element at +688 and the second pointer 64 bytes inside it.
    u32 at1 = 0, vt1 = 0, at2 = 0, vt2 = 0;
};
constexpr u32 effects_vt_node_drawable = 0x004D1920, effects_vt_wide = 0x004D1850, effects_vt_third = 0x004CE7C0;
constexpr u32 effects_slot_hook = 76;
}  // namespace

// A class's vtable group: V and its fixed spacing at the layout's five pointers, and any further
// pointers of its second or third base.
static void effects_group(GuestContext* ctx, u32 o, u32 v, EffectsLayout layout, EffectsExtra more = {}) {
    // With V = 0x4CDEB0 and effects_drawable the stores are 0x4CDEB0 at +8, 0x4CDEC4 at +104,
    // 0x4CDED8 at +160, 0x4CDF18 at +320 and 0x4CDF38 at +496.
    st<u32>(ctx, o + 8, v);
    st<u32>(ctx, o + 104, v + 0x14);
    st<u32>(ctx, o + 160, v + 0x28);
    st<u32>(ctx, o + 320, v + 0x68);
    if (layout == effects_node) {
        st<u32>(ctx, o + 336, v + 0x80);
    } else {
        st<u32>(ctx, o + 496, v + 0x88);
    }
    if (more.at1 != 0) st<u32>(ctx, o + more.at1, more.vt1);
    if (more.at2 != 0) st<u32>(ctx, o + more.at2, more.vt2);
}

// The vtable is read from o + 8 at the moment of the call, so the hook that runs is that of the
// last group stored.
static void effects_hook(GuestContext* ctx, u32 o, u32 ra) { vcall(ctx, o, 8, effects_slot_hook, ra); }

// One level with its release hook.
static void effects_level(GuestContext* ctx, u32 o, u32 v, EffectsLayout layout, u32 ra,
                          EffectsExtra more = {}) {
    // The group has to be stored before the hook is called; in a chain of levels the other order
    // would run the hook of the level above a second time.
    effects_group(ctx, o, v, layout, more);
    effects_hook(ctx, o, ra);
}

// The render-state parts under every drawable base.
static void effects_render_state(GuestContext* ctx, u32 o, u32 ra) {
    // From here the object counts as a plain render-state object: the same +76 slot is called once
    // more, now through that class's vtable, before its three parts go in descending order, +144,
    // +96 and +0.
    st<u32>(ctx, o + 8, RenderStateObject::vt_blend);
    st<u32>(ctx, o + 104, RenderStateObject::vt_test);
    st<u32>(ctx, o + 160, RenderStateObject::vt_root);
    effects_hook(ctx, o, ra);
    // These tests look at the address of the part, as a pointer conversion would, not at any
    // stored field; for a nonzero o they fail only if the 32-bit sum wraps to 0.
    if (o + 144 != 0) {
        // The root part at +144 keeps its vtable pointer 16 bytes in, hence +160; the pointer is
        // set to the root class before slot 12 is called through it.
        st<u32>(ctx, o + 160, RootObject::vt_root);
        vcall(ctx, o + 144, 16, 12, ra);
    }
    if (o + 96 != 0) {
        // The part's own vtable goes in at its +8 before the packet destructor takes the same
        // address, with flags 0 because the part lies inside the object.
        st<u32>(ctx, o + 104, TestStatePart::vt_part);
        call(ctx, func_002B13D0, ra, o + 96, 0u);
    }
    if (o != 0) {
        st<u32>(ctx, o + 8, BlendStatePart::vt_part);
        call(ctx, func_002B1020, ra, o, 0u);
    }
}

// Carries out the node drawable's destruction without a call to func_0017F030. The hook runs while
// all parts still exist; then the parts at +384, +336 and +176 go from the highest offset down,
// and the render-state parts last.
static void effects_inline_node_drawable(GuestContext* ctx, u32 o, u32 ra) {
    effects_level(ctx, o, effects_vt_node_drawable, effects_node, ra);
    call(ctx, func_002B27C0, ra, o + 384, (u32)-1);
    call(ctx, func_002A28D0, ra, o + 336, 0u);
    call(ctx, func_001E9F70, ra, o + 176, 0u);
    effects_render_state(ctx, o, ra);
}

// The drawable counterpart of effects_inline_node_drawable: the same order of steps, but with the
// parts at +544, +496 and +176 and a render node in place of the leaf node.
static void effects_inline_drawable_base(GuestContext* ctx, u32 o, u32 ra) {
    effects_level(ctx, o, DrawableBase::vt[0], effects_drawable, ra);
    call(ctx, func_002B27C0, ra, o + 544, (u32)-1);
    call(ctx, func_002A28D0, ra, o + 496, 0u);
    call(ctx, func_002B7AC0, ra, o + 176, 0u);
    effects_render_state(ctx, o, ra);
}

// The small class at +704: its vtable and its release hook.
static void effects_third_base(GuestContext* ctx, u32 o, u32 ra) {
    // The class begins at +704 and has its vtable pointer at its own +16, so the store goes to
    // +720. Slot 20 is then called with o + 704 as the object.
    st<u32>(ctx, o + 720, effects_vt_third);
    vcall(ctx, o + 704, 16, 20, ra);
}

// Flags 0 keep the lower destructor from freeing the object, since the caller still uses o and
// decides on the memory itself in effects_finish.
static void effects_base(GuestContext* ctx, GuestFunction destructor, u32 o, u32 ra) { call(ctx, destructor, ra, o, 0u); }

// Must be the last step, as o may no longer be valid memory afterwards. The address is still
// returned, freed or not.
static void effects_finish(GuestContext* ctx, u32 o, u32 flags, u32 ra) {
    // Only the low 16 bits count, read as signed: 1 frees, 0 and 0xFFFFFFFF (-1) do not, and
    // neither do 0x8000 (-32768) or 0x10000 (low half 0).
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, ra, o);
    ret(ctx, o);
}

// Every destructor: a null object returns 0; the flags are read before any call.
#define EFFECTS_DESTRUCTOR_BEGIN   \
    u32 o = arg<0>(ctx);           \
    u32 flags = arg<1>(ctx);       \
    if (o == 0) return ret(ctx, 0)

// Three hooks run in all, each through a different vtable: the class's own, the DrawableBase one
// and the render-state one.
GUEST_FUNCTION_EU(0x001DB850, 0x1C0, func_001DB850) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, 0x004CDEB0, effects_drawable, self);
    effects_inline_drawable_base(ctx, o, self);
    effects_finish(ctx, o, flags, self);
}

// Both levels also set the two pointers of the particle element at +688, so it matches the class
// whose hook is running. The element is destroyed after both hooks and before the wide base below
// it.
GUEST_FUNCTION_EU(0x001DBA10, 0x140, func_001DBA10) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, 0x004CDF70, effects_node, self, EffectsExtra{688, 0x004CE040, 752, 0x004CE068});
    effects_level(ctx, o, 0x004CF8A0, effects_node, self, EffectsExtra{688, 0x004CF970, 752, 0x004CF998});
    call(ctx, func_00191820, self, o + 688, 0u);
    effects_base(ctx, func_00182C90, o, self);
    effects_finish(ctx, o, flags, self);
}

// The 0x4CE0B0 group is replaced before anything is called, so the first hook to run is that of
// 0x4CE180. func_001DBC40 then continues with the 0x4CED40 level.
GUEST_FUNCTION_EU(0x001DBB50, 0xF0, func_001DBB50) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_group(ctx, o, 0x004CE0B0, effects_node);
    effects_level(ctx, o, 0x004CE180, effects_node, self);
    effects_base(ctx, func_001DBC40, o, self);
    effects_finish(ctx, o, flags, self);
}

// Serves both as a complete destructor and as the lower part of func_001DBB50, which passes flags
// 0 and frees the object itself.
GUEST_FUNCTION_EU(0x001DBC40, 0x1C0, func_001DBC40) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, 0x004CED40, effects_node, self);
    effects_inline_node_drawable(ctx, o, self);
    effects_finish(ctx, o, flags, self);
}

// Goes through the same 0x4CE180 and 0x4CED40 levels as func_001DBB50, but runs the second one in
// place and calls the node drawable's destructor directly.
GUEST_FUNCTION_EU(0x001DBE00, 0x100, func_001DBE00) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, 0x004CE180, effects_node, self);
    effects_level(ctx, o, 0x004CED40, effects_node, self);
    effects_base(ctx, func_0017F030, o, self);
    effects_finish(ctx, o, flags, self);
}

// A wide node drawable level: its group, then the 0x4D1850 group without a hook, then the node
// drawable's destructor.
static void effects_wide_level(GuestContext* ctx, u32 o, u32 v, u32 ra) {
    // Only the hook of v is called here. The 0x4D1850 group that follows just changes the object's
    // class before func_0017F030 takes over.
    effects_level(ctx, o, v, effects_node, ra);
    effects_group(ctx, o, effects_vt_wide, effects_node);
    effects_base(ctx, func_0017F030, o, ra);
}

// A null object leaves before the first store; otherwise the class adds nothing to destroy beyond
// what effects_wide_level covers.
GUEST_FUNCTION_EU(0x001DBF00, 0xF0, func_001DBF00) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_wide_level(ctx, o, 0x004CE250, self);
    effects_finish(ctx, o, flags, self);
}

// Same steps as func_001DB850 with the group at 0x4CE320.
GUEST_FUNCTION_EU(0x001DBFF0, 0x1C0, func_001DBFF0) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, 0x004CE320, effects_drawable, self);
    effects_inline_drawable_base(ctx, o, self);
    effects_finish(ctx, o, flags, self);
}

// The pointer at +720 is set twice, first to this class's 0x4CE498 and then by effects_third_base,
// which calls slot 20 through the second value. No +76 hook is called at this level or for
// 0x4CE630; the first one comes inside func_001DC2C0.
GUEST_FUNCTION_EU(0x001DC1B0, 0x110, func_001DC1B0) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_group(ctx, o, 0x004CE3E0, effects_drawable, EffectsExtra{720, 0x004CE498});
    effects_third_base(ctx, o, self);
    effects_group(ctx, o, 0x004CE630, effects_drawable);
    effects_base(ctx, func_001DC2C0, o, self);
    effects_finish(ctx, o, flags, self);
}

// The 0x4CE570 group gives way to 0x4CE4B0 before the hook call, so the hook is the one of
// 0x4CE4B0. The rest is left to the DrawableBase destructor.
GUEST_FUNCTION_EU(0x001DC2C0, 0xF0, func_001DC2C0) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_group(ctx, o, 0x004CE570, effects_drawable);
    effects_level(ctx, o, 0x004CE4B0, effects_drawable, self);
    effects_base(ctx, func_001843C0, o, self);
    effects_finish(ctx, o, flags, self);
}

// Handles the 0x4CE4B0 level with the drawable base inlined; func_001DC570 and func_001DC640 use
// it as their lower destructor, with flags 0.
GUEST_FUNCTION_EU(0x001DC3B0, 0x1C0, func_001DC3B0) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, 0x004CE4B0, effects_drawable, self);
    effects_inline_drawable_base(ctx, o, self);
    effects_finish(ctx, o, flags, self);
}

// Two groups are stored in a row with no call between them, from the derived class to the one
// below. The hooks start in func_001DC3B0, which installs its own group first.
GUEST_FUNCTION_EU(0x001DC570, 0xD0, func_001DC570) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_group(ctx, o, 0x004CE630, effects_drawable);
    effects_group(ctx, o, 0x004CE570, effects_drawable);
    effects_base(ctx, func_001DC3B0, o, self);
    effects_finish(ctx, o, flags, self);
}

// Like func_001DC1B0, the class has the small base at +704, which is destroyed first. The next
// group is 0x4CE570 directly, without the 0x4CE630 level in between.
GUEST_FUNCTION_EU(0x001DC640, 0x110, func_001DC640) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_group(ctx, o, 0x004CE6F0, effects_drawable, EffectsExtra{720, 0x004CE7A8});
    effects_third_base(ctx, o, self);
    effects_group(ctx, o, 0x004CE570, effects_drawable);
    effects_base(ctx, func_001DC3B0, o, self);
    effects_finish(ctx, o, flags, self);
}

// Destroys the small class on its own: o is its start here, so the vtable goes to +16, the place
// effects_third_base reaches as +720 inside a larger object.
GUEST_FUNCTION_EU(0x001DC750, 0x70, func_001DC750) {
    EFFECTS_DESTRUCTOR_BEGIN;
    st<u32>(ctx, o + 16, effects_vt_third);
    vcall(ctx, o, 16, 20, self);
    effects_finish(ctx, o, flags, self);
}

// A drawable base level over another whose destructor lies elsewhere: both groups, the lower
// one's hook, then the DrawableBase destructor.
static void effects_drawable_pair(GuestContext* ctx, u32 o, u32 v, bool hook, u32 below, u32 ra) {
    // With hook false the group v is overwritten by the lower level before any call, so only the
    // hook of below runs here.
    effects_group(ctx, o, v, effects_drawable);
    if (hook) effects_hook(ctx, o, ra);
    effects_level(ctx, o, below, effects_drawable, ra);
    effects_base(ctx, func_001843C0, o, ra);
}

// The upper class has no hook call of its own, hence false; the first hook is that of the
// BillboardEmitter group.
GUEST_FUNCTION_EU(0x001DC840, 0xF0, func_001DC840) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_drawable_pair(ctx, o, 0x004CE7E0, false, BillboardEmitter::vt[0], self);
    effects_finish(ctx, o, flags, self);
}

// The array holder at +640 belongs to the 0x4CEC70 level, so it goes after that level's hook,
// which may still need it, and before the pointers change to 0x4CED40.
GUEST_FUNCTION_EU(0x001DCC70, 0x110, func_001DCC70) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, 0x004CEC70, effects_node, self);
    call(ctx, func_0014A2A0, self, o + 640, (u32)-1);
    effects_level(ctx, o, 0x004CED40, effects_node, self);
    effects_base(ctx, func_0017F030, o, self);
    effects_finish(ctx, o, flags, self);
}

// One class level over the inlined node drawable, the same shape as func_001DBC40 with another
// group.
GUEST_FUNCTION_EU(0x001DCD80, 0x1C0, func_001DCD80) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, 0x004CEE10, effects_node, self);
    effects_inline_node_drawable(ctx, o, self);
    effects_finish(ctx, o, flags, self);
}

// Both the class's hook and the ParticleField one run, in that order, before the DrawableBase
// destructor.
GUEST_FUNCTION_EU(0x001DCF40, 0x100, func_001DCF40) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_drawable_pair(ctx, o, 0x004CEEE0, true, ParticleField::vt[0], self);
    effects_finish(ctx, o, flags, self);
}

// The lower level repeats the group and hook that func_001DD240 uses for a plain EmitterManager,
// then leaves the base to func_001843C0.
GUEST_FUNCTION_EU(0x001DD040, 0x100, func_001DD040) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_drawable_pair(ctx, o, RingEmitterManager::vt, true, EmitterManager::vt, self);
    effects_finish(ctx, o, flags, self);
}

// Differs from func_001DD040 only in the upper group, vt_arc in place of vt.
GUEST_FUNCTION_EU(0x001DD140, 0x100, func_001DD140) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_drawable_pair(ctx, o, RingEmitterManager::vt_arc, true, EmitterManager::vt, self);
    effects_finish(ctx, o, flags, self);
}

// Destroys an EmitterManager that is the complete object; the two ring destructors do not call it
// but go through the same level in effects_drawable_pair.
GUEST_FUNCTION_EU(0x001DD240, 0x1C0, func_001DD240) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, EmitterManager::vt, effects_drawable, self);
    effects_inline_drawable_base(ctx, o, self);
    effects_finish(ctx, o, flags, self);
}

// Passes its own group to effects_wide_level, so the hook runs as this class and the wide group is
// stored only afterwards.
GUEST_FUNCTION_EU(0x001DD400, 0xF0, func_001DD400) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_wide_level(ctx, o, 0x004CF1E0, self);
    effects_finish(ctx, o, flags, self);
}

GUEST_FUNCTION_EU(0x001DD790, 0x1C0, func_001DD790) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, 0x004CF440, effects_node, self);
    effects_inline_node_drawable(ctx, o, self);
    effects_finish(ctx, o, flags, self);
}

GUEST_FUNCTION_EU(0x001DD950, 0x1C0, func_001DD950) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, 0x004CF510, effects_drawable, self);
    effects_inline_drawable_base(ctx, o, self);
    effects_finish(ctx, o, flags, self);
}

// Both levels call their hooks, first through 0x4CF5D0 and then through 0x4D01A0.
GUEST_FUNCTION_EU(0x001DDB10, 0x100, func_001DDB10) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_drawable_pair(ctx, o, 0x004CF5D0, true, 0x004D01A0, self);
    effects_finish(ctx, o, flags, self);
}

GUEST_FUNCTION_EU(0x001DDC10, 0xF0, func_001DDC10) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_wide_level(ctx, o, 0x004CF690, self);
    effects_finish(ctx, o, flags, self);
}

// The particle element lies at +624, 64 bytes lower than in the classes over the wide group, and
// its second pointer at +688. It is destroyed before the node drawable levels begin.
GUEST_FUNCTION_EU(0x001DDD00, 0x1E0, func_001DDD00) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, 0x004CF760, effects_node, self, EffectsExtra{624, 0x004CF830, 688, 0x004CF858});
    call(ctx, func_00191820, self, o + 624, 0u);
    effects_inline_node_drawable(ctx, o, self);
    effects_finish(ctx, o, flags, self);
}

// A particle element base destroyed inline: its class's two vtables, its release hook, then the
// base class's vtables (where it has its own) and the base destructor.
static void effects_inline_element(GuestContext* ctx, u32 part, u32 vt, u32 base_vt, GuestFunction base, u32 ra) {
    // The second pointer is 0x28 past the first: a vt of 0x4CCD00 puts 0x4CCD28 at part + 64.
    // Unlike the drawables, the element has its main pointer at +0, and its hook is slot 64.
    st<u32>(ctx, part, vt);
    st<u32>(ctx, part + 64, vt + 0x28);
    vcall(ctx, part, 0, 64, ra);
    // A base_vt of 0 skips the change of class, and the base destructor then starts with the
    // pointers of vt still in place.
    if (base_vt != 0) {
        st<u32>(ctx, part, base_vt);
        st<u32>(ctx, part + 64, base_vt + 0x28);
    }
    call(ctx, base, ra, part, 0u);
}

// The element's pointers are stored three times: this class's values for the hook, then 0x4CCD00
// for the element's own hook, then 0x4CD0B0 before func_002B4BF0.
GUEST_FUNCTION_EU(0x001DDEE0, 0x230, func_001DDEE0) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, 0x004CFB20, effects_node, self, EffectsExtra{624, 0x004CFBF0, 688, 0x004CFC18});
    effects_inline_element(ctx, o + 624, 0x004CCD00, 0x004CD0B0, func_002B4BF0, self);
    effects_inline_node_drawable(ctx, o, self);
    effects_finish(ctx, o, flags, self);
}

GUEST_FUNCTION_EU(0x001DE110, 0x1C0, func_001DE110) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, 0x004CFC50, effects_node, self);
    effects_inline_node_drawable(ctx, o, self);
    effects_finish(ctx, o, flags, self);
}

// Spells out the steps of effects_wide_element because its element is destroyed inline, with no
// separate base vtable, instead of by func_00191820.
GUEST_FUNCTION_EU(0x001DE2D0, 0x140, func_001DE2D0) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, 0x004CFD20, effects_node, self, EffectsExtra{688, 0x004CFDF0, 752, 0x004CFE18});
    effects_inline_element(ctx, o + 688, 0x004CCDC0, 0, func_00190860, self);
    effects_group(ctx, o, effects_vt_wide, effects_node);
    effects_base(ctx, func_0017F030, o, self);
    effects_finish(ctx, o, flags, self);
}

GUEST_FUNCTION_EU(0x001DE410, 0x1C0, func_001DE410) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, 0x004D00D0, effects_node, self);
    effects_inline_node_drawable(ctx, o, self);
    effects_finish(ctx, o, flags, self);
}

GUEST_FUNCTION_EU(0x001DE5D0, 0x1C0, func_001DE5D0) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_level(ctx, o, 0x004D0260, effects_node, self);
    effects_inline_node_drawable(ctx, o, self);
    effects_finish(ctx, o, flags, self);
}

// A wide node drawable with a particle element at +688 destroyed by its destructor.
static void effects_wide_element(GuestContext* ctx, u32 o, u32 v, u32 ra) {
    // The element's vtables follow the main group at fixed distances: for v = 0x4D0330 they are
    // 0x4D0400 at +688 and 0x4D0428 at +752.
    effects_level(ctx, o, v, effects_node, ra, EffectsExtra{688, v + 0xD0, 752, v + 0xF8});
    call(ctx, func_00191820, ra, o + 688, 0u);
    effects_group(ctx, o, effects_vt_wide, effects_node);
    effects_base(ctx, func_0017F030, o, ra);
}

GUEST_FUNCTION_EU(0x001DE790, 0x110, func_001DE790) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_wide_element(ctx, o, 0x004D0330, self);
    effects_finish(ctx, o, flags, self);
}

GUEST_FUNCTION_EU(0x001DE8A0, 0x110, func_001DE8A0) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_wide_element(ctx, o, 0x004D0470, self);
    effects_finish(ctx, o, flags, self);
}

// ---- The two classes with virtual bases --------------------------------------------------------------
namespace {
// The first nine fields are vtables; the three levels are offsets from the object's start, from
// which effects_virtual_group works out the displacement stored beside each virtual base.
struct EffectsVirtualGroup {
    u32 main, test, root_part, element, list, list_root, stream, member, matrix;
    u32 root_level, list_level, stream_level;
};
constexpr EffectsVirtualGroup effects_composite = {0x004CEAF0, 0x004CEB04, 0x004CEB18, 0x004CEB58, 0x004CEBFC,
                                                   0x004CEBD8, 0x004CEC44, 0x004CEB84, 0x004CEB98, 432, 464, 752};
// Each level is 16 lower than in effects_composite (416 for 432, 448 for 464, 736 for 752), so the
// displacements change when the object is taken down to its base class.
constexpr EffectsVirtualGroup effects_composite_base = {0x004D1160, 0x004D1174, 0x004D1188, 0x004D11C8, 0x004D126C,
                                                        0x004D1248, 0x004D12B4, 0x004D11F4, 0x004D1208, 416, 448, 736};
constexpr u32 effects_list = 464, effects_stream = 752, effects_root = 432;
}  // namespace

static void effects_virtual_group(GuestContext* ctx, u32 o, const EffectsVirtualGroup& g) {
    // The root's address comes from the pointer at +720, which must still be valid whenever a
    // group is installed.
    u32 root = ld<u32>(ctx, o + 720);
    st<u32>(ctx, o + 8, g.main);
    st<u32>(ctx, o + 104, g.test);
    st<u32>(ctx, o + 160, g.root_part);
    st<u32>(ctx, o + 188, g.element);
    st<u32>(ctx, o + effects_list + 276, g.list);
    st<u32>(ctx, root + 16, g.list_root);
    st<u32>(ctx, o + effects_stream + 144, g.stream);
    st<u32>(ctx, o + 236, g.member);
    st<u32>(ctx, o + 312, g.matrix);
    // Stores the level's offset minus the base's real place. For a root at o + 432 that is 0 with
    // effects_composite and -16 with effects_composite_base; the list and the stream below get the
    // same two values.
    st<u32>(ctx, root + 20, o + g.root_level - root);
    st<u32>(ctx, o + effects_list + 280, o + g.list_level - (o + effects_list));
    st<u32>(ctx, o + effects_stream + 416, o + g.stream_level - (o + effects_stream));
}

// Flags have three outcomes here: 0 destroys only the object's own parts and leaves the virtual
// bases to the caller, -1 destroys the virtual bases too, and 1 also frees the memory.
GUEST_FUNCTION_EU(0x001DC930, 0x2B0, func_001DC930) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_virtual_group(ctx, o, effects_composite);
    // The second group replaces the first with no call between, so the hook runs as the base
    // class.
    effects_virtual_group(ctx, o, effects_composite_base);
    effects_hook(ctx, o, self);
    call(ctx, func_00185270, self, o + 240, 0u);
    call(ctx, func_00185200, self, o + 192, 0u);
    call(ctx, func_00150E60, self, o + 176, 0u);
    call(ctx, func_00183290, self, o, 0u);
    if (flags != 0) {
        // The virtual bases go in descending order: stream at +752, list at +464, root at +432.
        // The root has to be last because the list's destruction still writes to it.
        call(ctx, func_002A2540, self, o + effects_stream, 0u);
        if (o + effects_list != 0) {
            u32 root = ld<u32>(ctx, o + 720);
            st<u32>(ctx, o + effects_list + 276, ElementList::vt_list);
            st<u32>(ctx, root + 16, ElementList::vt_list_root);
            // The list is now treated as an object of its own, whose root level is the list's
            // start + 280, or o + 744. With the root at o + 432 the displacement is 312.
            st<u32>(ctx, root + 20, o + 744 - root);
            vcall(ctx, o + effects_list, 276, 12, self);
            call(ctx, func_002A5950, self, o + 496, (u32)-1);
            call(ctx, func_002AB240, self, o + 468, 0u);
        }
        if (o + effects_root != 0) {
            st<u32>(ctx, o + effects_root + 16, RootObject::vt_root);
            vcall(ctx, o + effects_root, 16, 12, self);
        }
    }
    effects_finish(ctx, o, flags, self);
}

namespace {
struct EffectsCommonGroup {
    u32 vt[9];  // at +8, +104, +160, +468, +624, +952, +1148, +1212, +1288
    u32 root_vt, root_level;
};
// The places of the nine pointers, in the order of EffectsCommonGroup::vt; the loop in
// effects_common_group pairs the two arrays by index, so they must change together.
constexpr u32 effects_common_at[9] = {8, 104, 160, 468, 624, 952, 1148, 1212, 1288};
constexpr EffectsCommonGroup effects_common_part = {
    {0x004CF2B0, 0x004CF2C4, 0x004CF2D8, 0x004CF318, 0x004CF360, 0x004CF380, 0x004CF3B0, 0x004CF3BC, 0x004CF3D0},
    0x004CF418,
    1664};
constexpr EffectsCommonGroup effects_common_base = {
    {0x004D0E50, 0x004D0E64, 0x004D0E78, 0x004D0EB8, 0x004D0F00, 0x004D0F20, 0x004D0F50, 0x004D0F5C, 0x004D0F70},
    0x004D0FB8,
    1340};
constexpr u32 effects_common_root = 1664;
}  // namespace

static void effects_common_group(GuestContext* ctx, u32 o, const EffectsCommonGroup& g) {
    u32 root = ld<u32>(ctx, o + 448);
    for (u32 i = 0; i < 9; ++i) st<u32>(ctx, o + effects_common_at[i], g.vt[i]);  // no poll: nine pointers
    st<u32>(ctx, root + 16, g.root_vt);
    // With the root at o + 1664 the displacement is 0 for effects_common_part, and 1340 - 1664 =
    // -324 once the object is reduced to effects_common_base.
    st<u32>(ctx, root + 20, o + g.root_level - root);
}

GUEST_FUNCTION_EU(0x001DD560, 0x230, func_001DD560) {
    EFFECTS_DESTRUCTOR_BEGIN;
    effects_common_group(ctx, o, effects_common_part);
    // The derived part's members go from +1616 down to +1344 while its own group is installed.
    // Only then does the base group go in, and the hook call after it runs as the base class.
    call(ctx, func_002B0E10, self, o + 1616, (u32)-1);
    call(ctx, func_002B0E10, self, o + 1568, (u32)-1);
    st<u32>(ctx, o + 1480, BlendStatePart::vt_part);
    call(ctx, func_002B1020, self, o + 1472, 0u);
    st<u32>(ctx, o + 1432, TestStatePart::vt_part);
    call(ctx, func_002B13D0, self, o + 1424, 0u);
    call(ctx, func_002A76F0, self, o + 1344, (u32)-1);
    effects_common_group(ctx, o, effects_common_base);
    effects_hook(ctx, o, self);
    call(ctx, func_001849F0, self, o, 0u);
    // The root is destroyed only for nonzero flags, after func_001849F0 has finished with the
    // object; a caller that passes 0 keeps responsibility for it.
    if (flags != 0 && o + effects_common_root != 0) {
        st<u32>(ctx, o + effects_common_root + 16, RootObject::vt_root);
        vcall(ctx, o + effects_common_root, 16, 12, self);
    }
    effects_finish(ctx, o, flags, self);
}

}  // namespace guest
