// The follow-effect mode: an effect that follows a node, an effect table started at a place,
// three spare effect entries and the objects handed over by events.
#include "guest/battle_commands/battle_state.h"
#include "guest/modes_e/modes_e.h"

namespace guest {

GUEST_DECLARE2(func_00183610, 0x00183610, 0x00184550);  // Matrix4 default constructor
GUEST_DECLARE2(func_00328CB0, 0x00328CB0, 0x0032DBC0);  // EffectEntry default
GUEST_DECLARE2(func_00327AB0, 0x00327AB0, 0x0032C9C0);  // EffectTable initialise
GUEST_DECLARE2(func_003284C0, 0x003284C0, 0x0032D3D0);  // EffectEntry empty
GUEST_DECLARE2(func_00327860, 0x00327860, 0x0032C770);  // EffectTable release
GUEST_DECLARE2(func_00327EC0, 0x00327EC0, 0x0032CDD0);  // EffectEntry release
GUEST_DECLARE2(func_00327900, 0x00327900, 0x0032C810);  // EffectTable start
GUEST_DECLARE2(func_00327F20, 0x00327F20, 0x0032CE30);  // EffectEntry start
GUEST_DECLARE2(func_003271B0, 0x003271B0, 0x0032C0C0);  // two one-shot objects
GUEST_DECLARE2(func_00327270, 0x00327270, 0x0032C180);  // EffectTable step
GUEST_DECLARE2(func_00327B90, 0x00327B90, 0x0032CAA0);  // EffectEntry step
GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // element index by name
GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // element record of an index
GUEST_DECLARE2(func_001DFB00, 0x001DFB00, 0x001E1430);  // a matrix's translation row
GUEST_DECLARE2(func_001DFA10, 0x001DFA10, 0x001E1340);  // translation matrix of a point
GUEST_DECLARE(func_0013ADA0);  // matrix copy through an identity
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // translation row of a matrix
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // (0, 0, 0, 1.0)
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // Matrix4 product

namespace {
constexpr DataAddr k_follow_sound_a{0x004B4580, 0x004BADE0}, k_follow_sound_b{0x004B4588, 0x004BADE8},
    k_follow_element_name{0x004B90C0, 0x004BF970};
// Mind the order of 582 and 583: func_00327AB0 takes shot_b first, func_003271B0 takes shot_a
// first.
constexpr u32 k_follow_object = 578, k_follow_table_object = 581, k_follow_shot_a = 582, k_follow_shot_b = 583;

// Places the record's object at O x R x T (the first placement at O x O x R x T): O the offset,
// R the manager's matrix without its translation, T the followed node's position.
void follow_place(GuestContext* ctx, u32 r, bool first, u32 ra) {
    Frame f(ctx, 0x1A0);
    u32 m = f.at(0), q = f.at(0x40), t = f.at(0x60), rot = f.at(0xA0), p1 = f.at(0xE0), p2 = f.at(0x120),
        p3 = f.at(0x160);
    // Both must be set: func_0033C670 writes them before it creates the object, and callers come
    // here only with a non-zero object.
    u32 node = FollowEffectRecord::node.get(ctx, r), manager = FollowEffectRecord::manager.get(ctx, r);
    modes_e_copy64(ctx, m, node + 64);
    call(ctx, func_001DFB00, ra, q, m);
    call(ctx, func_001DFA10, ra, t, q);
    // Works on a copy, so clearing the translation leaves the manager's own matrix whole.
    call(ctx, func_0013ADA0, ra, rot, ModeManager::matrix.get(ctx, manager));
    call(ctx, func_00147BA0, ra, call(ctx, func_00147BD0, ra, rot));
    u32 o = r + FollowEffectRecord::offset;
    // The offset is turned before the node's position is added, so it lies along the manager's
    // axes; the reverse order would turn the position too.
    call(ctx, func_002ABB90, ra, p1, o, rot);
    call(ctx, func_002ABB90, ra, p2, p1, t);
    u32 place = p2;
    if (first) {
        // O counts twice here: with an offset of (0, 0, 5), no turn and the node at (100, 0, 0),
        // the first placement is at (100, 0, 10) and later ones at (100, 0, 5).
        call(ctx, func_002ABB90, ra, p3, o, p2);
        place = p3;
    }
    vcall(ctx, FollowEffectRecord::object.get(ctx, r), 144, 116, ra, place);
}

u32 follow_spare(u32 own, u32 k) { return own + FollowEffectMode::spares + FollowEffectMode::entry_size * k; }
}  // namespace

// The Japanese mode (0x3415C0-0x341E40, each twin where the previous one ends at the European
// sizes) takes the same steps over its fields 256 bytes further on, its class table, its data words
// and that program's callees.
GUEST_FUNCTION2(0x0033CCD0, 0x270, 0x00341E40, 0x270, func_0033CCD0) {
    // Builds the mode in two stages: the loop brings the members to an empty state, then the
    // table, spares, holder and ring get their starting calls and the element index is looked up.
    u32 mode = arg<0>(ctx), manager = arg<1>(ctx);
    u32 own = GameMode::members(mode);
    call(ctx, func_001E87D0, self, mode, manager);
    // Written after func_001E87D0, so this class's table stands whatever that call leaves in the
    // field.
    GameMode::vtable.set(ctx, mode, FollowEffectMode::vt_mode);
    u32 r = own + FollowEffectMode::record;
    // The record is cleared in both passes, everything below the break in the first alone.
    for (int pass = 0; pass < 2; ++pass) {
        poll(ctx);
        FollowEffectRecord::manager.set(ctx, r, 0);
        FollowEffectRecord::node.set(ctx, r, 0);
        FollowEffectRecord::object.set(ctx, r, 0);
        call(ctx, func_002AC130, self, r + FollowEffectRecord::offset);
        if (pass == 1) break;
        u32 t = own + FollowEffectMode::table;
        st<u8>(ctx, t, 0);
        for (u32 k = 2; k < 8; k += 2) st<u16>(ctx, t + k, 0);  // no poll: three halfwords
        for (u32 k = 8; k < 28; k += 4) st<u32>(ctx, t + k, 0);  // no poll: five words
        call(ctx, func_00183610, self, t + 32);
        call(ctx, func_00183610, self, t + 96);
        // The end test relies on the spares starting right where the table's entries end; a member
        // placed between them would be treated as an entry.
        for (u32 e = own + FollowEffectMode::table_entries; e < own + FollowEffectMode::spares;
             e += FollowEffectMode::entry_size) {
            poll(ctx);
            call(ctx, func_00328CB0, self, e);
        }
        // The zero in word 0 of a spare marks it as free: func_0033C980 looks for it when it needs
        // a spare to start.
        for (u32 k = 0; k < FollowEffectMode::spare_count; ++k) {
            poll(ctx);
            u32 e = follow_spare(own, k);
            st<u32>(ctx, e, 0);
            st<u32>(ctx, e + 4, 0);
            modes_e_unit_point(ctx, e + 16);
            modes_e_unit_point(ctx, e + 32);
            call(ctx, func_002AC130, self, e + 48);
            st<u32>(ctx, e + 112, 0xFFFFFFFF);
            st<u32>(ctx, e + 116, 0xFFFFFFFF);
        }
        ObjectHolder::object.set(ctx, own + FollowEffectMode::holder, 0);
        ObjectHolder::keep.set(ctx, own + FollowEffectMode::holder, 0);
        for (u32 k = 0; k < ObjectHolderRing::count; ++k) {
            poll(ctx);
            u32 h = own + FollowEffectMode::ring + ObjectHolderRing::holders + ObjectHolder::size * k;
            ObjectHolder::object.set(ctx, h, 0);
            ObjectHolder::keep.set(ctx, h, 0);
        }
        call(ctx, func_001E7390, self, own + FollowEffectMode::ring);
    }
    u32 sound_a = ld<u32>(ctx, k_follow_sound_a), sound_b = ld<u32>(ctx, k_follow_sound_b);
    call(ctx, func_00327AB0, self, own + FollowEffectMode::table, k_follow_table_object, k_follow_shot_b,
         k_follow_shot_a, sound_a, sound_b);
    for (u32 k = 0; k < FollowEffectMode::spare_count; ++k) {
        poll(ctx);
        call(ctx, func_003284C0, self, follow_spare(own, k), ld<u32>(ctx, k_follow_sound_a),
             ld<u32>(ctx, k_follow_sound_b));
    }
    call(ctx, func_001E75C0, self, own + FollowEffectMode::holder);
    call(ctx, func_001E7240, self, own + FollowEffectMode::ring);
    // Kept as 16 bits, so a result of -1 becomes 0xFFFF, the value func_0033CB40 takes as no such
    // element.
    FollowEffectMode::element.set(
        ctx, own, (u16)call(ctx, func_00151580, self, GameMode::owner.get(ctx, mode), k_follow_element_name));
    ret(ctx, mode);
}

// The members go back through the release methods before the manager deletes the mode.
GUEST_FUNCTION2(0x0033C450, 0xB0, 0x003415C0, 0xB0, func_0033C450) {
    // A null mode skips the vtable write but still goes to modes_e_destroy, whose result is
    // returned.
    u32 mode = arg<0>(ctx);
    if (mode != 0) GameMode::vtable.set(ctx, mode, FollowEffectMode::vt_mode);
    ret(ctx, modes_e_destroy(ctx, mode, arg<1>(ctx), self));
}

// Gives back the table, spares, holder and ring, then passes the mode to func_001E7100. The
// followed object is not handled here but in func_0033C920, which in turn leaves the spares alone.
GUEST_FUNCTION2(0x0033C8A0, 0x80, 0x00341A10, 0x80, func_0033C8A0) {
    u32 mode = arg<0>(ctx);
    u32 own = GameMode::members(mode);
    call(ctx, func_00327860, self, own + FollowEffectMode::table);
    for (u32 k = 0; k < FollowEffectMode::spare_count; ++k) {
        poll(ctx);
        call(ctx, func_00327EC0, self, follow_spare(own, k));
    }
    call(ctx, func_001E74C0, self, own + FollowEffectMode::holder);
    call(ctx, func_001E7240, self, own + FollowEffectMode::ring);
    call(ctx, func_001E7100, self, mode);
}

GUEST_FUNCTION2(0x0033C920, 0x60, 0x00341A90, 0x60, func_0033C920) {
    u32 mode = arg<0>(ctx);
    u32 own = GameMode::members(mode);
    u32 r = own + FollowEffectMode::record;
    u32 object = FollowEffectRecord::object.get(ctx, r);
    if (object != 0) {
        vcall(ctx, object, 144, 88, self);
        // With object at zero a second run skips the virtual call, and func_0033C500 does nothing
        // until event 588 starts a new one.
        FollowEffectRecord::object.set(ctx, r, 0);
        FollowEffectRecord::node.set(ctx, r, 0);
    }
    call(ctx, func_00327860, self, own + FollowEffectMode::table);
    call(ctx, func_001E74C0, self, own + FollowEffectMode::holder);
    call(ctx, func_001E7240, self, own + FollowEffectMode::ring);
}

// Routes an event by its code, which also decides what object points to: something to hand over
// for 585, 586 and 574, a 64-byte matrix for 587 and 589, a matrix with a node address at byte 128
// for 588. Other codes go on to func_001E8090.
GUEST_FUNCTION2(0x0033C980, 0x190, 0x00341AF0, 0x190, func_0033C980) {
    u32 mode = arg<0>(ctx), object = arg<1>(ctx), code = arg<2>(ctx);
    u32 own = GameMode::members(mode);
    u32 manager = GameMode::owner.get(ctx, mode);
    if (code == 586 || code == 585) {
        call(ctx, func_001E72D0, self, own + FollowEffectMode::ring, object, 1u);
    } else if (code == 574) {
        call(ctx, func_001E7530, self, own + FollowEffectMode::holder, object, 0u);
    } else if (code == 589 || code == 587) {
        Frame f(ctx, 0x40);
        u32 m = f.at(0);
        call(ctx, func_002AC130, self, m);
        // The start calls below get this frame's copy, so they may rely on its address only until
        // they return.
        modes_e_copy64(ctx, m, object);
        if (code == 587) {
            call(ctx, func_00327900, self, own + FollowEffectMode::table, manager, m);
            return;
        }
        // Takes the first free spare: with spare 0 busy and 1 free, 1 starts and 2 is not looked
        // at. When none is free the event has no effect, and the two one-shot objects are not made
        // either.
        for (u32 k = 0; k < FollowEffectMode::spare_count; ++k) {
            poll(ctx);
            u32 e = follow_spare(own, k);
            if (ld<u32>(ctx, e) != 0) continue;
            call(ctx, func_00327F20, self, e, manager, k_follow_table_object, m, 0u);
            call(ctx, func_003271B0, self, manager, m, k_follow_shot_a, k_follow_shot_b);
            return;
        }
    } else if (code == 588) {
        call(ctx, func_0033C670, self, own + FollowEffectMode::record, object, manager);
    } else {
        call(ctx, func_001E8090, self, mode, object, code);
    }
}

GUEST_FUNCTION2(0x0033CB10, 0x30, 0x00341C80, 0x30, func_0033CB10) {
    u32 mode = arg<0>(ctx);
    // Goes through the mode's own vtable, so a class that replaces entry 112 is reached too; the
    // result is passed back unchanged.
    ret(ctx, vcall(ctx, mode, GameMode::vtable.offset, 112, self, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)));
}

GUEST_FUNCTION2(0x0033CB40, 0xE0, 0x00341CB0, 0xE0, func_0033CB40) {
    u32 mode = arg<0>(ctx);
    u32 own = GameMode::members(mode);
    u32 manager = GameMode::owner.get(ctx, mode);
    u32 current = ModeManager::mode.get(ctx, manager), companion = ModeManager::companion.get(ctx, manager);
    // The value 8 in the flags of either the current mode or its companion is enough; each address
    // is tested before its flags are read.
    bool asked = (current != 0 && (GameMode::flags.get(ctx, current) & 8) != 0) ||
                 (companion != 0 && (ld<u16>(ctx, companion) & 8) != 0);
    if (!asked) return;
    u16 index = FollowEffectMode::element.get(ctx, own);
    // No element has the name: the record would lie past the manager's array.
    if (index == 0xFFFF) return;
    u32 e = call(ctx, func_00151560, self, manager, (u32)index);
    Frame f(ctx, 0x40);
    u32 m = f.at(0);
    call(ctx, func_002AC130, self, m);
    // The 64 bytes at 208 replace those at the start of the record, whose old content is lost;
    // func_002A1E20 comes last so that it gets the changed record.
    modes_e_copy64(ctx, m, e + 208);
    modes_e_copy64(ctx, e, m);
    call(ctx, func_002A1E20, self, e);
}

// Steps the mode: func_001E85F0 runs in any case, the mode's own members only while there is a
// battle state.
GUEST_FUNCTION2(0x0033CC20, 0xB0, 0x00341D90, 0xB0, func_0033CC20) {
    u32 mode = arg<0>(ctx);
    u32 own = GameMode::members(mode);
    f32 step = arg_f<0>(ctx);
    call(ctx, func_001E85F0, self, mode, step);
    if (ld<u32>(ctx, battle_state_ptr) == 0) return;
    call(ctx, func_0033C500, self, own + FollowEffectMode::record);
    // The table advances by the step passed in, the spares by the battle state's frame_step, read
    // again for each spare; the two need not be equal.
    call(ctx, func_00327270, self, own + FollowEffectMode::table, mode, step);
    for (u32 k = 0; k < FollowEffectMode::spare_count; ++k) {
        poll(ctx);
        u32 battle = ld<u32>(ctx, battle_state_ptr);
        call(ctx, func_00327B90, self, follow_spare(own, k), mode, BattleState::frame_step.get(ctx, battle));
    }
    call(ctx, func_001E7430, self, own + FollowEffectMode::holder);
    call(ctx, func_001E7230, self, own + FollowEffectMode::ring);
}

// Starts following anew, ending an earlier object first, so the record holds one at most. If
// creation fails, the zero stored as object makes the step and the release pass the record over,
// although node and manager are set.
GUEST_FUNCTION2(0x0033C670, 0x230, 0x003417E0, 0x230, func_0033C670) {
    u32 r = arg<0>(ctx), source = arg<1>(ctx), manager = arg<2>(ctx);
    u32 old = FollowEffectRecord::object.get(ctx, r);
    if (old != 0) {
        vcall(ctx, old, 144, 88, self);
        FollowEffectRecord::object.set(ctx, r, 0);
        FollowEffectRecord::node.set(ctx, r, 0);
    }
    FollowEffectRecord::manager.set(ctx, r, manager);
    {
        Frame f(ctx, 0x60);
        u32 m = f.at(0), p = f.at(0x40);
        modes_e_copy64(ctx, m, source);
        call(ctx, func_001DFB00, self, p, m);
        // Only the source's translation is kept: a source at (0, 2, 5) gives a plain shift by (0,
        // 2, 5), which follow_place later turns by the manager's matrix.
        call(ctx, func_001DFA10, self, r + FollowEffectRecord::offset, p);
    }
    FollowEffectRecord::node.set(ctx, r, ld<u32>(ctx, source + 128));
    u32 object = modes_create(ctx, manager, k_follow_object, 0, modes_create_unplaced, self);
    FollowEffectRecord::object.set(ctx, r, object);
    // follow_place reads object, node, manager and offset from the record, so all four are stored
    // before this call.
    if (object != 0) follow_place(ctx, r, true, self);
}

// A zero from virtual entry 96 ends the following; otherwise the object is placed again from the
// node's present position.
GUEST_FUNCTION2(0x0033C500, 0x170, 0x00341670, 0x170, func_0033C500) {
    u32 r = arg<0>(ctx);
    u32 object = FollowEffectRecord::object.get(ctx, r);
    if (object == 0) return;
    if (vcall(ctx, object, 144, 96, self) == 0) {
        // The field is read again in case entry 96 has cleared it; only an object still recorded
        // gets entry 88.
        if (FollowEffectRecord::object.get(ctx, r) != 0) vcall(ctx, object, 144, 88, self);
        FollowEffectRecord::object.set(ctx, r, 0);
        FollowEffectRecord::node.set(ctx, r, 0);
        return;
    }
    follow_place(ctx, r, false, self);
}

}  // namespace guest
