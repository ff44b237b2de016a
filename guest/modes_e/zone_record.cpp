// The zone record: a placed object with two triangle slots around it, rebuilt every frame after
// a start delay until its duration, the object's end or an ending contact.
#include "guest/modes_e/modes_e.h"

namespace guest {

GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE_EU(func_00149600);  // triangle normal as row 3
GUEST_DECLARE_EU(func_00319D30);  // triangle slot from a point record
GUEST_DECLARE2(func_003199D0, 0x003199D0, 0x0031E710);  // busy bytes of a slot's record block
GUEST_DECLARE_EU(func_003199B0);  // clear a slot's contact

using namespace modes_e;

namespace {
constexpr DataAddr k_zone_delay{0x004B4328, 0x004BAB88};
}  // namespace

// Slots a zone was launched without are 0 and take no calls.
void modes_e_zone_finish(GuestContext* ctx, u32 zone, u32 ra) {
    if (ZoneRecord::active.get(ctx, zone) != 0) {
        const u32 slots[2] = {ZoneRecord::slot0.get(ctx, zone), ZoneRecord::slot1.get(ctx, zone)};
        for (u32 slot : slots) {  // no poll: two slots
            if (slot != 0) vcall(ctx, slot, HitVolume::vtable_offset, HitVolume::slot_deactivate, ra);
        }
    }
    ZoneRecord::manager.set(ctx, zone, 0);
    u32 object = ZoneRecord::object.get(ctx, zone);
    if (object != 0) {
        vcall(ctx, object, 144, 104, ra, 1u, 0u);
        ZoneRecord::object.set(ctx, zone, 0);
    }
    ZoneRecord::active.set(ctx, zone, 0);
}

namespace {

void zone_geometry(GuestContext* ctx, u32 zone, u32 ra) {
    Frame f(ctx, 0x120);
    u32 r = f.at(0), p = f.at(0x40), corners = f.at(0x50), rows = f.at(0x90), pos = f.at(0xD0);
    u32 m = zone + ZoneRecord::matrix;
    st128(ctx, pos, ld128(ctx, m + 48));
    for (u32 k = 0; k < 48; k += 16) {
        poll(ctx);
        st128(ctx, r + k, ld128(ctx, m + k));
    }
    modes_e_unit_point(ctx, r + 48);
    const f32 pts[4][2] = {{-20.0f, -30.0f}, {20.0f, -30.0f}, {20.0f, 30.0f}, {-20.0f, 30.0f}};
    for (u32 k = 0; k < 4; ++k) {
        poll(ctx);
        u32 c = corners + 16 * k;
        st_f(ctx, p, pts[k][0]);
        st_f(ctx, p + 4, pts[k][1]);
        st_f(ctx, p + 8, is_jp() ? 2.0f : 6.0f);  // the Japanese zone lies lower
        st_f(ctx, p + 12, 1.0f);
        call(ctx, func_002ACE80, ra, c, p, r);
        for (u32 j = 0; j < 12; j += 4) st_f(ctx, c + j, fadd(ld_f(ctx, pos + j), ld_f(ctx, c + j)));  // no poll: x, y, z
        st_f(ctx, c + 12, 1.0f);
    }
    const u32 tri[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 slot = i == 0 ? ZoneRecord::slot0.get(ctx, zone) : ZoneRecord::slot1.get(ctx, zone);
        f32 lift = i == 0 ? 10.0f : -10.0f;
        for (u32 k = 0; k < 3; ++k) {
            poll(ctx);
            u32 c = corners + 16 * tri[i][k], row = rows + 16 * k;
            st_f(ctx, row, ld_f(ctx, c));
            st_f(ctx, row + 4, fadd(ld_f(ctx, c + 4), lift));
            st_f(ctx, row + 8, ld_f(ctx, c + 8));
            st_f(ctx, row + 12, 1.0f);
        }
        modes_e_unit_point(ctx, rows + 48);
        if (slot == 0) continue;
        call(ctx, func_00149600, ra, rows);
        call(ctx, func_00319D30, ra, slot, rows);
        call(ctx, func_002AC130, ra, slot + HitVolume::transform);
        st128(ctx, slot + HitVolume::position, ld128(ctx, pos));
        vcall(ctx, slot, HitVolume::vtable_offset, HitVolume::slot_activate, ra);
        HitVolume::disabled.set(ctx, slot, 0);
    }
}
}  // namespace

// The Japanese record's launch, step and clear (0x346980, 0x346180, 0x346BA0) are the same over
// that program's start delay, with the corners at z = 2.0.
GUEST_FUNCTION2(0x00341760, 0x220, 0x00346980, 0x220, func_00341760) {
    u32 zone = arg<0>(ctx), manager = arg<1>(ctx), object = arg<4>(ctx);
    f32 duration = arg_f<0>(ctx);
    ZoneRecord::active.set(ctx, zone, 1);
    ZoneRecord::manager.set(ctx, zone, manager);
    ZoneRecord::timer.set(ctx, zone, 0.0f);
    ZoneRecord::duration.set(ctx, zone, duration);
    ZoneRecord::object.set(ctx, zone, object);
    u32 m = zone + ZoneRecord::matrix, from = ModeManager::matrix.get(ctx, manager);
    for (u32 k = 0; k < 48; k += 16) {
        poll(ctx);
        st128(ctx, m + k, ld128(ctx, from + k));
    }
    st128(ctx, m + 48, ld128(ctx, object + 48));
    u32 owner = vcall(ctx, manager, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner, self);
    if (owner == 0) {
        // Without a pool the zone runs without slots; stale ones of an earlier zone are not reused.
        ZoneRecord::slot0.set(ctx, zone, 0);
        ZoneRecord::slot1.set(ctx, zone, 0);
        return;
    }
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 slot = call(ctx, func_00318060, self, owner);
        st<u32>(ctx, zone + 16 + 4 * i, slot);
        modes_e_slot_params_copy(ctx, slot + ModeSlot::info, owner + FighterCombat::template_info);
        vcall(ctx, slot, HitVolume::vtable_offset, HitVolume::slot_activate, self);
        HitVolume::disabled.set(ctx, slot, 1);
    }
}

GUEST_FUNCTION2(0x00340F60, 0x800, 0x00346180, 0x800, func_00340F60) {
    u32 zone = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    if (ZoneRecord::active.get(ctx, zone) == 0) return;
    u32 object = ZoneRecord::object.get(ctx, zone);
    if (object == 0 || vcall(ctx, object, 144, 96, self) == 0) {
        modes_e_zone_finish(ctx, zone, self);
        return;
    }
    f32 t = fadd(ZoneRecord::timer.get(ctx, zone), dt);
    ZoneRecord::timer.set(ctx, zone, t);
    if (t <= ld_f(ctx, k_zone_delay)) return;
    if (!(ZoneRecord::duration.get(ctx, zone) > t)) {
        modes_e_zone_finish(ctx, zone, self);
        return;
    }
    u32 manager = ZoneRecord::manager.get(ctx, zone);
    if (vcall(ctx, manager, FighterCombat::vtable_offset, 212, self) != 0) zone_geometry(ctx, zone, self);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 slot = i == 0 ? ZoneRecord::slot0.get(ctx, zone) : ZoneRecord::slot1.get(ctx, zone);
        if (slot == 0) continue;
        if ((call(ctx, func_003199D0, self, slot + HitVolume::records) & 0xFFFF) == 0) continue;
        if (HitVolume::hit_b.get(ctx, slot) == 0) {
            modes_e_zone_finish(ctx, zone, self);
            return;
        }
        call(ctx, func_003199B0, self, slot + HitVolume::records);
    }
}

GUEST_FUNCTION2(0x00341980, 0x50, 0x00346BA0, 0x50, func_00341980) {
    for (u32 i = 0; i < 6; ++i) {
        poll(ctx);
        u32 zone = arg<0>(ctx) + ZoneRecord::size * i;
        ZoneRecord::active.set(ctx, zone, 0);
        ZoneRecord::manager.set(ctx, zone, 0);
        ZoneRecord::object.set(ctx, zone, 0);
    }
}

}  // namespace guest
