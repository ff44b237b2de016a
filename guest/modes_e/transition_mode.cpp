// The transition mode: construction of the mode and its resources, the frame update and events,
// the release step and the operations on all 54 composite models of its three groups.
#include "guest/element2d/static_model_element.h"
#include "guest/modes_e/modes_e.h"
#include "guest/root_object/root_object.h"

namespace guest {

// The Japanese twins' callees at the Japanese addresses their description names.
GUEST_DECLARE2(func_001E85F0, 0x001E85F0, 0x001EA190);  // overlays update
GUEST_DECLARE2(func_001593F0, 0x001593F0, 0x00159FB0);  // matrix-row refresh
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity
GUEST_DECLARE2(func_0013E630, 0x0013E630, 0x0013E810);  // four-float set
GUEST_DECLARE2(func_00339040, 0x00339040, 0x0033E1B0);  // group step
GUEST_DECLARE2(func_00339420, 0x00339420, 0x0033E590);  // effect step
GUEST_DECLARE2(func_003399E0, 0x003399E0, 0x0033EB50);  // effect start
GUEST_DECLARE2(func_001E7430, 0x001E7430, 0x001E8E20);  // holder poll
GUEST_DECLARE2(func_001E7230, 0x001E7230, 0x001E8C20);  // ring step (empty)
GUEST_DECLARE2(func_001E72D0, 0x001E72D0, 0x001E8CC0);  // ring put
GUEST_DECLARE2(func_001E7530, 0x001E7530, 0x001E8F20);  // holder set
GUEST_DECLARE2(func_001E8090, 0x001E8090, 0x001E9B10);  // GameMode event handler
GUEST_DECLARE2(func_001E74C0, 0x001E74C0, 0x001E8EB0);  // holder release
GUEST_DECLARE2(func_001E7240, 0x001E7240, 0x001E8C30);  // ring release
GUEST_DECLARE2(func_001E7100, 0x001E7100, 0x001E8AF0);  // GameMode release step (empty)
GUEST_DECLARE2(func_001E87D0, 0x001E87D0, 0x001EA470);  // GameMode constructor
GUEST_DECLARE2(func_001E75C0, 0x001E75C0, 0x001E8FB0);  // holder reset
GUEST_DECLARE2(func_001E7390, 0x001E7390, 0x001E8D80);  // ring reset
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE2(func_0030B810, 0x0030B810, 0x003106D0);  // EntryTable constructor

namespace {
// The class tables and the code addresses the constructors hand on, in the selected release.
constexpr DataAddr transition_vt_resources{TransitionResources::vt_set, 0x004E5950};
KV_INLINE u32 transition_group_ctor() { return rel(0x0033A620u, 0x0033F790u); }
KV_INLINE u32 transition_group_dtor() { return rel(0x00337FE0u, 0x0033D150u); }
}  // namespace

u32 transition_element(u32 resources, u32 group, u32 element) {
    return resources + TransitionResources::groups + TransitionGroup::size * group + TransitionGroup::elements +
           StaticModelElement::size * element;
}

// The RootObject part of an element: its ElementList's word +256.
u32 transition_element_root(GuestContext* ctx, u32 element) {
    return ElementList::root.get(ctx, StaticModelElement::list.get(ctx, element));
}

namespace {
// The effect record as the constructor leaves it: inactive, empty, identity place, unit point.
void transition_mode_effect_clear(GuestContext* ctx, u32 mode, bool all_words, u32 ra) {
    u32 e = mode + TransitionMode::effect;
    TransitionEffect::active.set(ctx, e, 0);
    TransitionEffect::byte1.set(ctx, e, 0);
    TransitionEffect::word4.set(ctx, e, 0);
    TransitionEffect::word8.set(ctx, e, 0);
    if (all_words) TransitionEffect::word12.set(ctx, e, 0);
    TransitionEffect::word16.set(ctx, e, 0);
    TransitionEffect::object.set(ctx, e, 0);
    if (all_words) TransitionEffect::slot.set(ctx, e, 0);
    call(ctx, func_002AC130, ra, e + TransitionEffect::matrix);
    u32 v = e + TransitionEffect::vector;
    st_f(ctx, v + 0, 0.0f);
    st_f(ctx, v + 4, 0.0f);
    st_f(ctx, v + 8, 0.0f);
    st_f(ctx, v + 12, 1.0f);
}

// The out-of-view position (largest float thrice, 1.0) written as the node's translation row,
// after the node and its children are marked dirty.
void transition_mode_hide(GuestContext* ctx, u32 element, u32 ra) {
    u32 node = StaticModelElement::stream.get(ctx, element);
    call(ctx, func_002A1E20, ra, node);
    u32 far = 0x7F7FFFFF;
    st<u32>(ctx, node + 48, far);
    st<u32>(ctx, node + 52, far);
    st<u32>(ctx, node + 56, far);
    st<u32>(ctx, node + 60, 0x3F800000);
}

void transition_mode_root_slot28(GuestContext* ctx, u32 element, u32 value, u32 ra) {
    vcall(ctx, transition_element_root(ctx, element), k_modes_e_root_vtable, 28, ra, value);
}
}  // namespace

// ---- Construction ----------------------------------------------------------------------------

// The constructor, the group constructor and the resources' release: the Japanese program's
// twins (0x33F4F0, 0x33F790, 0x33F7F0) take the same steps over the mode's fields there, with that
// program's class tables and callees.
GUEST_FUNCTION2(0x0033A380, 0x2A0, 0x0033F4F0, 0x2A0, func_0033A380) {
    u32 mode = arg<0>(ctx), owner = arg<1>(ctx), own = GameMode::members(mode);
    call(ctx, func_001E87D0, self, mode, owner);
    GameMode::vtable.set(ctx, mode, TransitionMode::vt_mode);
    TransitionMode::resources.set(ctx, own, 0);
    transition_mode_effect_clear(ctx, own, true, self);
    ObjectHolder::object.set(ctx, own + TransitionMode::holder, 0);
    ObjectHolder::keep.set(ctx, own + TransitionMode::holder, 0);
    for (u32 h = own + TransitionMode::ring + ObjectHolderRing::holders; h < own + 348; h += ObjectHolder::size) {
        poll(ctx);
        ObjectHolder::object.set(ctx, h, 0);
        ObjectHolder::keep.set(ctx, h, 0);
    }
    call(ctx, func_001E7390, self, own + TransitionMode::ring);
    // A failed allocation leaves the mode without resources; every method tests for that.
    u32 r = call(ctx, func_00100670, self, TransitionResources::size);
    if (r != 0) {
        TransitionResources::manager.set(ctx, r, GameMode::owner.get(ctx, mode));
        TransitionResources::vtable.set(ctx, r, transition_vt_resources);
        call(ctx, func_00157630, self, r + TransitionResources::file);
        TransitionResources::buffer.set(ctx, r, 0);
        call(ctx, func_001023D0, self, r + TransitionResources::template0, StaticModelElement::ctor_address(), StaticModelElement::dtor_address(),
             StaticModelElement::size, 2u);
        call(ctx, func_001023D0, self, r + TransitionResources::groups, transition_group_ctor(), transition_group_dtor(),
             TransitionGroup::size, TransitionResources::group_count);
    }
    TransitionMode::resources.set(ctx, own, r);
    transition_mode_effect_clear(ctx, own, false, self);
    call(ctx, func_001E75C0, self, own + TransitionMode::holder);
    call(ctx, func_001E7390, self, own + TransitionMode::ring);
    ret(ctx, mode);
}

GUEST_FUNCTION2(0x0033A620, 0x60, 0x0033F790, 0x60, func_0033A620) {
    u32 group = arg<0>(ctx);
    TransitionGroup::vtable.set(ctx, group, TransitionGroup::vt_record);
    TransitionGroup::enabled.set(ctx, group, 0);
    call(ctx, func_001023D0, self, group + TransitionGroup::elements, StaticModelElement::ctor_address(), StaticModelElement::dtor_address(),
         StaticModelElement::size, TransitionGroup::element_count);
    call(ctx, func_0030B810, self, group + TransitionGroup::entries);
    ret(ctx, group);
}

GUEST_FUNCTION2(0x0033A680, 0x50, 0x0033F7F0, 0x50, func_0033A680) {
    u32 own = GameMode::members(arg<0>(ctx));
    u32 r = TransitionMode::resources.get(ctx, own);
    if (r != 0) vcall(ctx, r, 43136, 8, self, 1u);
    TransitionMode::resources.set(ctx, own, 0);
}

// The group accessors take the index and the flag as words and use their low bits.
GUEST_FUNCTION2(0x0033B260, 0x20, 0x003403D0, 0x20, func_0033B260) {
    ret(ctx, arg<0>(ctx) + TransitionGroup::elements + StaticModelElement::size * (arg<1>(ctx) & 0xFFFF));
}

GUEST_FUNCTION2(0x0033B1D0, 0x80, 0x00340340, 0x80, func_0033B1D0) {
    u32 group = arg<0>(ctx), flag = arg<1>(ctx);
    for (u32 j = 0; j < TransitionGroup::element_count; ++j) {
        poll(ctx);
        transition_mode_root_slot28(ctx, group + TransitionGroup::elements + StaticModelElement::size * j, flag, self);
    }
    TransitionGroup::held.set(ctx, group, (u8)flag);
}

GUEST_FUNCTION2(0x0033B250, 0x10, 0x003403C0, 0x10, func_0033B250) {
    st<u8>(ctx, arg<0>(ctx) + 8, (u8)arg<1>(ctx));
}

// ---- Frame update and events -------------------------------------------------------------------

// The manager's mode or, failing that, its companion has one of the mask's flag bits.
GUEST_FUNCTION2(0x0033A270, 0x60, 0x0033F3E0, 0x60, func_0033A270) {
    u32 manager = arg<0>(ctx), mask = arg<1>(ctx);
    u32 mode = ModeManager::mode.get(ctx, manager);
    if (mode != 0 && (GameMode::flags.get(ctx, mode) & mask) != 0) {
        ret(ctx, 1);
        return;
    }
    u32 companion = ModeManager::companion.get(ctx, manager);
    ret(ctx, companion != 0 && (ld<u16>(ctx, companion) & mask) != 0 ? 1 : 0);
}

namespace {
// Offsets of each group's elements against the named entries: A[i] then B[i], bit patterns kept
// (both negative zeros carry the sign bit alone).
constexpr u32 k_transition_offsets[6][4] = {
    {0x3E19999A, 0x3E19999A, 0x00000000, 0x3F800000}, {0xBE800000, 0x80000000, 0x00000000, 0x3F800000},
    {0x3E19999A, 0x3E19999A, 0x80000000, 0x3F800000}, {0xBEB33333, 0x3ECCCCCD, 0x3E99999A, 0x3F800000},
    {0xBE99999A, 0x3ECCCCCD, 0x00000000, 0x3F800000}, {0xBEB33333, 0x3ECCCCCD, 0xBE99999A, 0x3F800000},
};
f32 transition_bits(u32 b) {
    f32 f;
    __builtin_memcpy(&f, &b, 4);
    return f;
}
}  // namespace

// The frame update, the events and the release steps: the Japanese program's twins (0x33F130,
// 0x33F050, 0x33EFA0, 0x33F020, 0x33F120) take the same steps over the mode's fields there.
GUEST_FUNCTION2(0x00339FC0, 0x2B0, 0x0033F130, 0x2B0, func_00339FC0) {
    u32 mode = arg<0>(ctx), own = GameMode::members(mode);
    f32 step = arg_f<0>(ctx);
    u32 manager = GameMode::owner.get(ctx, mode);
    call(ctx, func_001E85F0, self, mode, step);
    call(ctx, func_001593F0, self, manager);
    u32 r = TransitionMode::resources.get(ctx, own);
    if (r != 0) {
        Frame f(ctx, 0xF0);
        static_identity_ensure(ctx, self);
        u32 m = f.at(0x40);
        call(ctx, func_002AC130, self, m);
        for (u32 k = 0; k < 64; k += 16) {
            poll(ctx);
            st128(ctx, m + k, ld128(ctx, static_identity_matrix + k));
        }
        vcall(ctx, manager, 276, 176, self, m, 0u);
        u32 vectors = f.at(0x80);
        for (u32 v = 0; v < 6; ++v) {
            poll(ctx);
            const u32* b = k_transition_offsets[v];
            call(ctx, func_0013E630, self, vectors + 16 * v, transition_bits(b[0]), transition_bits(b[1]),
                 transition_bits(b[2]), transition_bits(b[3]));
        }
        u32 flag = call(ctx, func_0033A270, self, manager, 4u) & 0xFF;
        for (u32 i = 0; i < TransitionResources::group_count; ++i) {
            poll(ctx);
            call(ctx, func_00339040, self, r + TransitionResources::groups + TransitionGroup::size * i, manager, 0u, 0u,
                 vectors + 16 * i, vectors + 48 + 16 * i, flag, step);
        }
    }
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle != 0) {
        call(ctx, func_00339420, self, own + TransitionMode::effect, ModesEBattle::time_step.get(ctx, battle));
        call(ctx, func_001E7430, self, own + TransitionMode::holder);
        call(ctx, func_001E7230, self, own + TransitionMode::ring);
    }
}

GUEST_FUNCTION2(0x00339EE0, 0xD0, 0x0033F050, 0xD0, func_00339EE0) {
    u32 mode = arg<0>(ctx), argument = arg<1>(ctx), code = arg<2>(ctx), own = GameMode::members(mode);
    if (code == 171 || code == 170) {
        call(ctx, func_001E72D0, self, own + TransitionMode::ring, argument, 1u);
    } else if (code == 159) {
        call(ctx, func_001E7530, self, own + TransitionMode::holder, argument, 0u);
    } else if (code == 162) {
        // The effect starts at a copy of the matrix on the stack, not at the argument.
        Frame f(ctx, 0x50);
        u32 m = f.at(0);
        call(ctx, func_002AC130, self, m);
        for (u32 k = 0; k < 64; k += 16) {
            poll(ctx);
            st128(ctx, m + k, ld128(ctx, argument + k));
        }
        call(ctx, func_003399E0, self, own + TransitionMode::effect, GameMode::owner.get(ctx, mode), m);
    } else {
        call(ctx, func_001E8090, self, mode, argument, code);
    }
}

GUEST_FUNCTION2(0x00339E30, 0x80, 0x0033EFA0, 0x80, func_00339E30) {
    u32 mode = arg<0>(ctx), own = GameMode::members(mode);
    u32 e = own + TransitionMode::effect;
    if (TransitionEffect::active.get(ctx, e) != 0) {
        u32 slot = TransitionEffect::slot.get(ctx, e);
        if (slot != 0) {
            vcall(ctx, slot, 624, 20, self);
            TransitionEffect::slot.set(ctx, e, 0);
        }
        // An active record always holds its object: the start sets the byte only after creating it.
        vcall(ctx, TransitionEffect::object.get(ctx, e), 144, 88, self);
        TransitionEffect::active.set(ctx, e, 0);
    }
    call(ctx, func_001E74C0, self, own + TransitionMode::holder);
    call(ctx, func_001E7240, self, own + TransitionMode::ring);
    call(ctx, func_001E7100, self, mode);
}

GUEST_FUNCTION2(0x00339EB0, 0x30, 0x0033F020, 0x30, func_00339EB0) {
    u32 own = GameMode::members(arg<0>(ctx));
    call(ctx, func_001E74C0, self, own + TransitionMode::holder);
    call(ctx, func_001E7240, self, own + TransitionMode::ring);
}

GUEST_FUNCTION2(0x00339FB0, 0x10, 0x0033F120, 0x10, func_00339FB0) {}

// ---- Operations on every element -----------------------------------------------------------------
// The Japanese twins (0x33F440, 0x33F840, 0x33F920, 0x33F980, 0x33FA60, 0x33FB30, 0x33FBC0) take the
// same steps with the resources 256 bytes further on and that program's callees.

namespace {
using TransitionElementStep = void (*)(GuestContext* ctx, u32 element, u32 value, u32 ra);
void transition_step_opacity(GuestContext* ctx, u32 e, u32 value, u32 ra) {
    call(ctx, func_00152760, ra, StaticModelElement::list.get(ctx, e), value);
}
void transition_step_hide(GuestContext* ctx, u32 e, u32, u32 ra) { transition_mode_hide(ctx, e, ra); }
void transition_step_element28(GuestContext* ctx, u32 e, u32 value, u32 ra) {
    vcall(ctx, e, 12, k_element_slot28, ra, value);
}

// Every element of the three groups in group order; with `hold`, each group's hold flag takes the
// value's low byte once its elements are done.
void transition_each(GuestContext* ctx, u32 r, TransitionElementStep step, u32 value, bool hold, u32 ra) {
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        for (u32 j = 0; j < TransitionGroup::element_count; ++j) {
            poll(ctx);
            step(ctx, transition_element(r, i, j), value, ra);
        }
        if (hold) TransitionGroup::held.set(ctx, r + TransitionResources::groups + TransitionGroup::size * i, (u8)value);
    }
}
}  // namespace

GUEST_FUNCTION2(0x0033A2D0, 0xB0, 0x0033F440, 0xB0, func_0033A2D0) {
    u32 r = TransitionMode::resources.get(ctx, GameMode::members(arg<0>(ctx)));
    if (r != 0) transition_each(ctx, r, transition_step_opacity, arg<1>(ctx), false, self);
}

GUEST_FUNCTION2(0x0033A6D0, 0xE0, 0x0033F840, 0xE0, func_0033A6D0) {
    u32 r = TransitionMode::resources.get(ctx, GameMode::members(arg<0>(ctx)));
    if (r != 0) transition_each(ctx, r, transition_step_hide, 0u, false, self);
}

GUEST_FUNCTION2(0x0033A7B0, 0x60, 0x0033F920, 0x60, func_0033A7B0) {
    u32 r = TransitionMode::resources.get(ctx, GameMode::members(arg<0>(ctx)));
    if (r != 0) {
        for (u32 i = 0; i < 3; ++i) {
            poll(ctx);
            if (TransitionGroup::held.get(ctx, r + TransitionResources::groups + TransitionGroup::size * i) != 0) {
                ret(ctx, 1);
                return;
            }
        }
    }
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x0033A810, 0xE0, 0x0033F980, 0xE0, func_0033A810) {
    u32 mode = arg<0>(ctx), flag = arg<1>(ctx);
    u32 r = TransitionMode::resources.get(ctx, GameMode::members(mode));
    if (r != 0) transition_each(ctx, r, transition_mode_root_slot28, flag, true, self);
    call(ctx, func_001E8630, self, mode, flag);
}

GUEST_FUNCTION2(0x0033A8F0, 0xD0, 0x0033FA60, 0xD0, func_0033A8F0) {
    u32 mode = arg<0>(ctx), value = arg<1>(ctx);
    u32 r = TransitionMode::resources.get(ctx, GameMode::members(mode));
    if (r != 0) transition_each(ctx, r, transition_step_element28, value, false, self);
    call(ctx, func_001E8670, self, mode, value);
}

GUEST_FUNCTION2(0x0033A9C0, 0x90, 0x0033FB30, 0x90, func_0033A9C0) {
    u32 mode = arg<0>(ctx), value = arg<1>(ctx);
    u32 r = TransitionMode::resources.get(ctx, GameMode::members(mode));
    if (r != 0) {
        for (u32 i = 0; i < 3; ++i) {
            poll(ctx);
            call(ctx, func_0033AA50, self, r + TransitionResources::groups + TransitionGroup::size * i, value);
        }
    }
    call(ctx, func_001E86B0, self, mode, value);
}

// Group reset: four passes over the eighteen elements, releasing the hold in the middle.
GUEST_FUNCTION2(0x0033AA50, 0x120, 0x0033FBC0, 0x120, func_0033AA50) {
    u32 group = arg<0>(ctx), value = arg<1>(ctx);
    u32 first = group + TransitionGroup::elements;
    for (u32 j = 0; j < TransitionGroup::element_count; ++j) {
        poll(ctx);
        vcall(ctx, first + StaticModelElement::size * j, 12, k_element_slot24, self, value);
    }
    for (u32 j = 0; j < TransitionGroup::element_count; ++j) {
        poll(ctx);
        transition_mode_root_slot28(ctx, first + StaticModelElement::size * j, 0u, self);
    }
    TransitionGroup::held.set(ctx, group, 0);
    for (u32 j = 0; j < TransitionGroup::element_count; ++j) {
        poll(ctx);
        transition_mode_hide(ctx, first + StaticModelElement::size * j, self);
    }
}

}  // namespace guest
