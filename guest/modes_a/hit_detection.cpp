// The battle frame's hit detection between the two fighters' FighterCombat parts: projectile
// against projectile, then each fighter's attack slots against the other's body, the first
// fighter first. Also the body-wide operations and the class's forwarding and adjusting entries.
#include "guest/battle_fighters/fighter.h"
#include "guest/modes_a/modes_a.h"

namespace guest {

GUEST_DECLARE_EU(func_001E6290);  // ModeManager: act on the busy object
GUEST_DECLARE_EU(func_001E7840);  // ModeManager: mode and companion pass
GUEST_DECLARE_EU(func_001E78C0);  // ModeManager: mode and companion pass
GUEST_DECLARE_EU(func_001C0FA0);  // clash event flag to the mode and members
GUEST_DECLARE_EU(func_001E7D30);  // destroy the mode and companion
GUEST_DECLARE_EU(func_002EB630);  // FighterCombat destructor
GUEST_DECLARE_EU(func_003188D0);

static u32 hit_detection_body(u32 c, u32 k) { return c + FighterCombat::body_volumes + HitVolume::size * k; }
static u32 hit_detection_slot(u32 c, u32 k) { return c + FighterCombat::slots + ModeSlot::size * k; }

// The frame's hit data of the eleven body volumes: records free, flags and contact cleared.
void combat_clear_frame_hits(GuestContext* ctx, u32 combat) {
    for (u32 k = 0; k < FighterCombat::body_count; ++k) {
        poll(ctx);
        u32 v = hit_detection_body(combat, k);
        for (u32 r = 0; r < HitRecord::count; ++r) {  // no poll: three records
            HitRecord::used.set(ctx, v + HitVolume::records + HitRecord::size * r, 0);
            HitRecord::attacker.set(ctx, v + HitVolume::records + HitRecord::size * r, 0);
        }
        HitVolume::hit_a.set(ctx, v, 0);
        HitVolume::hit_b.set(ctx, v, 0);
        vector4_unit_point(ctx, v + HitVolume::contact);
    }
}

GUEST_FUNCTION_EU(0x00317640, 0x110, func_00317640) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx);
    combat_clear_frame_hits(ctx, a);
    combat_clear_frame_hits(ctx, b);
    call(ctx, func_00317750, self, a, b, 1u);
    call(ctx, func_00317750, self, a, b, 0u);
    call(ctx, func_003179E0, self, a, b);
    call(ctx, func_003179E0, self, b, a);
}

static bool hit_detection_armed(GuestContext* ctx, u32 s) {
    return HitVolume::active.get(ctx, s) != 0 && HitVolume::disabled.get(ctx, s) == 0;
}

// Projectiles in slots 4 to 7: the first pass tests the pairs with a quad, the second the
// others. Touching projectiles are marked; a quad destroys the non-quad one it touches.
GUEST_FUNCTION_EU(0x00317750, 0x1C0, func_00317750) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx);
    bool quads = arg<2>(ctx) != 0;
    for (u32 i = 4; i < 8; ++i) {
        poll(ctx);
        u32 sa = hit_detection_slot(a, i);
        if (!hit_detection_armed(ctx, sa)) continue;
        for (u32 j = 4; j < 8; ++j) {
            poll(ctx);
            u32 sb = hit_detection_slot(b, j);
            if (!hit_detection_armed(ctx, sb)) continue;
            bool qa = HitVolume::type.get(ctx, sa) == HitVolume::quad_type;
            bool qb = HitVolume::type.get(ctx, sb) == HitVolume::quad_type;
            if ((qa || qb) != quads) continue;
            if (call(ctx, func_00317050, self, sa, sb) == 0) continue;
            HitVolume::hit_b.set(ctx, sa, 1);
            HitVolume::hit_b.set(ctx, sb, 1);
            HitVolume::hit_a.set(ctx, sa, 1);
            HitVolume::hit_a.set(ctx, sb, 1);
            if (qa && !qb) {
                HitVolume::disabled.set(ctx, sb, 1);
                ModeSlot::destroyed.set(ctx, sb, 1);
            }
            if (qb && !qa) {
                HitVolume::disabled.set(ctx, sa, 1);
                ModeSlot::destroyed.set(ctx, sa, 1);
            }
        }
    }
}

// A's attack slots against B's body: each slot hits at most the lowest body volume it touches,
// and none while B's hit-immunity time is not 0.0.
GUEST_FUNCTION_EU(0x003179E0, 0x120, func_003179E0) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx);
    u32 fighter = vcall(ctx, b, FighterCombat::vtable_offset, FighterCombat::slot_fighter, self);
    call(ctx, func_0031EA80, self, fighter + Fighter::gauge);
    if (ret_f_of(ctx) != 0.0f) return;
    for (u32 i = 0; i < FighterCombat::slot_count; ++i) {
        poll(ctx);
        for (u32 j = 0; j < FighterCombat::body_count; ++j) {
            poll(ctx);
            if (call(ctx, func_00317910, self, a, b, hit_detection_slot(a, i), hit_detection_body(b, j)) != 0) break;
        }
    }
}

GUEST_FUNCTION_EU(0x00317910, 0xD0, func_00317910) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx), s = arg<2>(ctx), v = arg<3>(ctx);
    if (!hit_detection_armed(ctx, s) || HitVolume::active.get(ctx, v) == 0) return ret(ctx, 0);
    if (call(ctx, func_00317050, self, s, v) == 0) return ret(ctx, 0);
    HitVolume::hit_a.set(ctx, s, 1);
    call(ctx, func_00319A30, self, v + HitVolume::records, a, s + ModeSlot::info);
    vcall(ctx, a, FighterCombat::vtable_offset, FighterCombat::slot_hit_given, self, s);
    vcall(ctx, b, FighterCombat::vtable_offset, FighterCombat::slot_hit_taken, self, v);
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x00318000, 0x60, func_00318000) { combat_clear_frame_hits(ctx, arg<0>(ctx)); }

GUEST_FUNCTION_EU(0x00318260, 0x80, func_00318260) {
    u32 c = arg<0>(ctx);
    u32 op = arg<1>(ctx) == 0 ? HitVolume::slot_deactivate : HitVolume::slot_activate;
    for (u32 k = 0; k < FighterCombat::body_count; ++k) {
        poll(ctx);
        vcall(ctx, hit_detection_body(c, k), HitVolume::vtable_offset, op, self);
    }
}

// Forwarding methods: the target runs with the same registers.
GUEST_FUNCTION_EU(0x003188D0, 0x20, func_003188D0) { jump(ctx, func_001E6290); }
GUEST_FUNCTION_EU(0x003188F0, 0x20, func_003188F0) { jump(ctx, func_001E7840); }
GUEST_FUNCTION_EU(0x00318910, 0x20, func_00318910) { jump(ctx, func_001E78C0); }

// Adjusting entries: from a base's address to the FighterCombat's, then the target.
static void hit_detection_from_virtual_base(GuestContext* ctx) {
    u32 base = arg<0>(ctx);
    set_reg(ctx, A0, base + ld<u32>(ctx, base + 20) - FighterCombat::base_adjust);
}
GUEST_FUNCTION_EU(0x00319E20, 0x20, func_00319E20) {
    hit_detection_from_virtual_base(ctx);
    jump(ctx, func_001C0FA0);
}
GUEST_FUNCTION_EU(0x00319E40, 0x20, func_00319E40) {
    hit_detection_from_virtual_base(ctx);
    jump(ctx, func_003188D0);
}
GUEST_FUNCTION_EU(0x00319E60, 0x20, func_00319E60) {
    hit_detection_from_virtual_base(ctx);
    jump(ctx, func_001E7D30);
}
GUEST_FUNCTION_EU(0x00319E80, 0x20, func_00319E80) {
    hit_detection_from_virtual_base(ctx);
    jump(ctx, func_002EB630);
}
GUEST_FUNCTION_EU(0x00319EA0, 0x10, func_00319EA0) {
    set_reg(ctx, A0, arg<0>(ctx) - 288);
    jump(ctx, func_002EB630);
}
GUEST_FUNCTION_EU(0x00319EB0, 0x10, func_00319EB0) {
    set_reg(ctx, A0, arg<0>(ctx) - 704);
    jump(ctx, func_002EB630);
}

}  // namespace guest
