// The two battle sides, the fighters' links to them and the accessors from a side to its
// fighter, from a fighter to its side and from one side to the other.
#include "guest/battle_main/battle_main.h"

namespace guest {

GUEST_FUNCTION_EU(0x002EC7E0, 0x70, func_002EC7E0) {
    u32 s = arg<0>(ctx);
    clock_node_build(ctx, s);
    ClockNode::vtable.set(ctx, s, BattleSide::vt_side);
    BattleSide::index.set(ctx, s, 0xFFFF);
    BattleSide::slot.set(ctx, s, 0);
    ret(ctx, s);
}

GUEST_FUNCTION_EU(0x002EC7D0, 0x10, func_002EC7D0) { BattleSide::index.set(ctx, arg<0>(ctx), (u16)arg<1>(ctx)); }

GUEST_FUNCTION_EU(0x002EC3A0, 0x50, func_002EC3A0) {
    u32 other = (BattleSide::index.get(ctx, arg<0>(ctx)) + 1u) & 1u;
    ret(ctx, ld<u32>(ctx, battle_state_ptr) + BattleState::sides + BattleSide::size * other);
}

// The attached object of a slot, through the identity the game passes it through.
static u32 battle_side_slot(GuestContext* ctx, u32 s, u32 index, u32 self) {
    u32 o = ld<u32>(ctx, BattleSide::slot.addr(s) + 4 * (index & 0xFFFF));
    return o == 0 ? 0 : call(ctx, func_002EC990, self, o);
}

GUEST_FUNCTION_EU(0x002EC550, 0x40, func_002EC550) { ret(ctx, battle_side_slot(ctx, arg<0>(ctx), arg<1>(ctx), self)); }
GUEST_FUNCTION_EU(0x002EC510, 0x40, func_002EC510) { ret(ctx, battle_side_slot(ctx, arg<0>(ctx), arg<1>(ctx), self)); }
GUEST_FUNCTION_EU(0x002EC990, 0x10, func_002EC990) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x002EC980, 0x10, func_002EC980) { ret(ctx, FighterBase::side.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x002EC3F0, 0x50, func_002EC3F0) {
    u32 f = BattleSide::slot.get(ctx, arg<0>(ctx));
    if (f == 0) return ret(ctx, 1);
    ret(ctx, (vcall(ctx, f, Fighter::vtable, 36, self) & 0xFF) != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002EC440, 0x60, func_002EC440) {
    u32 s = arg<0>(ctx), value = arg<1>(ctx);
    u32 f = BattleSide::slot.get(ctx, s);
    if (f == 0) return;
    if (vcall(ctx, f, Fighter::vtable, 32, self) != 0)
        vcall(ctx, BattleSide::slot.get(ctx, s), Fighter::vtable, 28, self, value);
}

GUEST_FUNCTION_EU(0x002EC4A0, 0x70, func_002EC4A0) {
    u32 s = arg<0>(ctx), value = arg<1>(ctx);
    u32 f = BattleSide::slot.get(ctx, s);
    if (f == 0) return;
    if ((vcall(ctx, f, Fighter::vtable, 32, self) & 0xFF) == 0)
        vcall(ctx, BattleSide::slot.get(ctx, s), Fighter::vtable, 24, self, value);
}

// The fighters' per-frame slots, forwarded when the side holds a fighter.
static void battle_side_forward(GuestContext* ctx, u32 slot_offset, u32 self) {
    u32 f = BattleSide::slot.get(ctx, arg<0>(ctx));
    if (f != 0) vcall(ctx, f, Fighter::vtable, slot_offset, self);
}
GUEST_FUNCTION_EU(0x002EC370, 0x30, func_002EC370) { battle_side_forward(ctx, 52, self); }
GUEST_FUNCTION_EU(0x002EC340, 0x30, func_002EC340) { battle_side_forward(ctx, 56, self); }
GUEST_FUNCTION_EU(0x002EC310, 0x30, func_002EC310) { battle_side_forward(ctx, 60, self); }

GUEST_FUNCTION_EU(0x002ECA70, 0x30, func_002ECA70) {
    u32 f = battle_fighter(ctx, arg<0>(ctx), arg<1>(ctx) & 0xFFFF);
    call(ctx, func_002E8EA0, self, f, arg_f<0>(ctx));
}

GUEST_FUNCTION_EU(0x002ECAA0, 0x30, func_002ECAA0) {
    u32 f = battle_fighter(ctx, arg<0>(ctx), arg<1>(ctx) & 0xFFFF);
    call(ctx, func_002E6570, self, f, arg<2>(ctx), arg_f<0>(ctx));
}

// ---- Attachment ---------------------------------------------------------------------------------

// The slot holding `object` (0 for the first empty one), or 0xFFFF when none does.
static u16 battle_side_find(GuestContext* ctx, u32 s, u32 object) {
    for (u16 i = 0; i < BattleSide::slot_count; ++i) {
        poll(ctx);
        if (ld<u32>(ctx, BattleSide::slot.addr(s) + 4u * i) == object) return i;
    }
    return 0xFFFF;
}

// Takes `node` out of its parent's child list and clears its parent and next links. The walk
// relies on the node being in the list its parent link names; a broken list is reported and
// left as it is.
void battle_node_unlink(GuestContext* ctx, u32 node) {
    u32 parent = ClockNode::parent.get(ctx, node);
    if (parent != 0) {
        u32 link = ClockNode::child.addr(parent);
        for (u32 n = ld<u32>(ctx, link); n != node; n = ld<u32>(ctx, link)) {
            poll(ctx);
            if (n == 0) {
                log_line("battle", "node %08X is missing from the child list of its parent %08X", node, parent);
                link = 0;
                break;
            }
            link = ClockNode::next.addr(n);
        }
        if (link != 0) st<u32>(ctx, link, ClockNode::next.get(ctx, node));
    }
    ClockNode::next.set(ctx, node, 0);
    ClockNode::parent.set(ctx, node, 0);
}

GUEST_FUNCTION_EU(0x002EC590, 0x90, func_002EC590) {
    u32 s = arg<0>(ctx), object = arg<1>(ctx);
    u16 i = battle_side_find(ctx, s, 0);
    if (i == 0xFFFF) {
        // The side has one slot and the callers attach only to an empty side: a second
        // attach would overwrite memory past the slot table.
        log_line("battle", "battle side %08X is taken: %08X not attached", s, object);
        return;
    }
    call(ctx, func_002EC8D0, self, object, s, (u32)i);
    st<u32>(ctx, BattleSide::slot.addr(s) + 4u * i, object);
}

static void battle_side_detach(GuestContext* ctx, u32 s, u32 self) {
    u32 object = BattleSide::slot.get(ctx, s);
    if (object == 0) return;
    call(ctx, func_002EC850, self, object);
    u16 i = battle_side_find(ctx, s, object);
    if (i != 0xFFFF) st<u32>(ctx, BattleSide::slot.addr(s) + 4u * i, 0);
    BattleSide::slot.set(ctx, s, 0);
}

GUEST_FUNCTION_EU(0x002EC620, 0xA0, func_002EC620) { battle_side_detach(ctx, arg<0>(ctx), self); }

GUEST_FUNCTION_EU(0x002EC6C0, 0x110, func_002EC6C0) {
    u32 s = arg<0>(ctx);
    battle_side_detach(ctx, s, self);
    battle_node_unlink(ctx, s);
}

GUEST_FUNCTION_EU(0x002EC8D0, 0xB0, func_002EC8D0) {
    u32 object = arg<0>(ctx), s = arg<1>(ctx);
    u16 index = (u16)arg<2>(ctx);
    FighterBase::side.set(ctx, object, s);
    u32 link = ClockNode::child.addr(s);
    for (u32 n = ld<u32>(ctx, link); n != 0; n = ld<u32>(ctx, link)) {
        poll(ctx);
        link = ClockNode::next.addr(n);
    }
    st<u32>(ctx, link, object);
    ClockNode::parent.set(ctx, object, s);
    clock_tree_reset(ctx, object);
    call(ctx, func_00141AD0, self, object);
    FighterBase::slot.set(ctx, object, index);
}

GUEST_FUNCTION_EU(0x002EC850, 0x80, func_002EC850) {
    u32 object = arg<0>(ctx);
    battle_node_unlink(ctx, object);
    FighterBase::side.set(ctx, object, 0);
    FighterBase::slot.set(ctx, object, 0xFFFF);
}

GUEST_FUNCTION_EU(0x002EC9A0, 0xB0, func_002EC9A0) {
    u32 o = arg<0>(ctx);
    if ((s16)arg<1>(ctx) != 0) {
        FighterBase::virtual_base.set(ctx, o, o + FighterBase::base_matrix);
        call(ctx, func_002AC130, self, o + FighterBase::base_matrix);
    }
    clock_node_build(ctx, o);
    ClockNode::vtable.set(ctx, o, FighterBase::vt_fighter_base);
    FighterBase::side.set(ctx, o, 0);
    const u32 vectors[] = {FighterBase::vector_a, FighterBase::vector_b};
    for (u32 v : vectors) {  // no poll: two host values
        Vector4::x.set(ctx, o + v, 0.0f);
        Vector4::y.set(ctx, o + v, 0.0f);
        Vector4::z.set(ctx, o + v, 0.0f);
        Vector4::w.set(ctx, o + v, 1.0f);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002ECA50, 0x10, func_002ECA50) { ret(ctx, 0x004B7300); }
GUEST_FUNCTION_EU(0x002ECA60, 0x10, func_002ECA60) {}

}  // namespace guest
