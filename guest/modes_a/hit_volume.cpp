// The shape test between two hit volumes, the hit records a volume keeps of the hits it took,
// and the placement of a volume from a matrix.
#include "guest/modes_a/modes_a.h"

namespace guest {

namespace {
// A volume's shape as the neighbour tests take it, built in the caller's frame: a sphere is
// {centre, radius +16}, a capsule a segment {start, end}, a quad its four points.
struct HitVolumeShape {
    u32 type;
    u32 sphere, segment, quad;
};
}  // namespace

static void hit_volume_copy16(GuestContext* ctx, u32 to, u32 from) {
    st128(ctx, to, ld128(ctx, from));
}

static HitVolumeShape hit_volume_shape(GuestContext* ctx, u32 v, u32 local, f32* radius_sum) {
    HitVolumeShape s{HitVolume::type.get(ctx, v), local, local + 32, local + 64};
    if (s.type == HitVolume::sphere) {
        hit_volume_copy16(ctx, s.sphere, v + HitVolume::position);
        st_f(ctx, s.sphere + 16, HitVolume::sphere_radius.get(ctx, v));
    } else if (s.type == HitVolume::capsule) {
        hit_volume_copy16(ctx, s.segment, v + HitVolume::position);
        hit_volume_copy16(ctx, s.segment + 16, v + HitVolume::capsule_end);
        *radius_sum = fadd(*radius_sum, HitVolume::capsule_radius.get(ctx, v));
    } else if (s.type == HitVolume::quad_type) {
        for (u32 k = 0; k < 4; ++k) hit_volume_copy16(ctx, s.quad + 16 * k, v + HitVolume::quad + 16 * k);  // no poll: four points
    }
    return s;
}

// X and Y touch: 1 for two spheres, else the low byte of the neighbour test; the contact point
// goes into +512 of both on a touch (a sphere pair computes none and gives (0, 0, 0, 1.0)).
GUEST_FUNCTION_EU(0x00317050, 0x5F0, func_00317050) {
    u32 x = arg<0>(ctx), y = arg<1>(ctx);
    Frame f(ctx, 0x140);
    f32 radius = 0.0f;
    HitVolumeShape a = hit_volume_shape(ctx, x, f.at(0x00), &radius);
    HitVolumeShape b = hit_volume_shape(ctx, y, f.at(0x80), &radius);
    u32 contact = f.at(0x100);
    vector4_unit_point(ctx, contact);
    u32 touch = 0;
    if (a.type == HitVolume::sphere && b.type == HitVolume::sphere) {
        f32 dx = fsub(ld_f(ctx, a.sphere), ld_f(ctx, b.sphere));
        f32 dy = fsub(ld_f(ctx, a.sphere + 4), ld_f(ctx, b.sphere + 4));
        f32 dz = fsub(ld_f(ctx, a.sphere + 8), ld_f(ctx, b.sphere + 8));
        f32 d2 = fadd(fadd(fmul(dx, dx), fmul(dy, dy)), fmul(dz, dz));
        f32 r = fadd(ld_f(ctx, a.sphere + 16), ld_f(ctx, b.sphere + 16));
        touch = d2 < fmul(r, r) ? 1 : 0;
    } else if (a.type == HitVolume::sphere && b.type == HitVolume::capsule) {
        call(ctx, func_00148140, self, a.sphere, b.segment, contact, radius);
        touch = (u8)reg(ctx, V0);
    } else if (a.type == HitVolume::sphere && b.type == HitVolume::quad_type) {
        touch = (u8)call(ctx, func_001480F0, self, a.sphere, b.quad, contact);
    } else if (a.type == HitVolume::capsule && b.type == HitVolume::sphere) {
        call(ctx, func_00148140, self, b.sphere, a.segment, contact, radius);
        touch = (u8)reg(ctx, V0);
    } else if (a.type == HitVolume::capsule && b.type == HitVolume::capsule) {
        call(ctx, func_00148190, self, a.segment, b.segment, contact, radius);
        touch = (u8)reg(ctx, V0);
    } else if (a.type == HitVolume::capsule && b.type == HitVolume::quad_type) {
        touch = (u8)call(ctx, func_001480A0, self, a.segment, b.quad, contact);
    } else if (a.type == HitVolume::quad_type && b.type == HitVolume::sphere) {
        touch = (u8)call(ctx, func_001480F0, self, b.sphere, a.quad, contact);
    } else if (a.type == HitVolume::quad_type && b.type == HitVolume::capsule) {
        touch = (u8)call(ctx, func_001480A0, self, b.segment, a.quad, contact);
        if (touch == 0) {
            u32 reversed = f.at(0x110);
            hit_volume_copy16(ctx, reversed, b.segment + 16);
            hit_volume_copy16(ctx, reversed + 16, b.segment);
            touch = (u8)call(ctx, func_001480A0, self, reversed, a.quad, contact);
        }
    }
    if (touch != 0) {
        hit_volume_copy16(ctx, x + HitVolume::contact, contact);
        hit_volume_copy16(ctx, y + HitVolume::contact, contact);
    }
    ret(ctx, touch);
}

// The AttackInfo copy as the guest moves it, field by field: its padding bytes +83, +86 and
// +87 stay as they were.
void mode_slot_info_copy(GuestContext* ctx, u32 to, u32 from) {
    st<u32>(ctx, to, ld<u32>(ctx, from));
    for (u32 k = 4; k < 8; ++k) st<u8>(ctx, to + k, ld<u8>(ctx, from + k));      // no poll: four bytes
    for (u32 k = 8; k < 80; k += 4) st<u32>(ctx, to + k, ld<u32>(ctx, from + k));  // no poll: 18 words
    st<u16>(ctx, to + 80, ld<u16>(ctx, from + 80));
    st<u8>(ctx, to + 82, ld<u8>(ctx, from + 82));
    st<u16>(ctx, to + 84, ld<u16>(ctx, from + 84));
    for (u32 k = 88; k < 108; k += 4) st<u32>(ctx, to + k, ld<u32>(ctx, from + k));  // no poll: five words
    st<u16>(ctx, to + 108, ld<u16>(ctx, from + 108));
    st<u16>(ctx, to + 110, ld<u16>(ctx, from + 110));
    st<u32>(ctx, to + 112, ld<u32>(ctx, from + 112));
}

// The first free of the volume's three records takes the hit; a fourth hit in a frame is lost.
GUEST_FUNCTION_EU(0x00319A30, 0x170, func_00319A30) {
    u32 records = arg<0>(ctx);
    for (u32 k = 0; k < HitRecord::count; ++k) {
        poll(ctx);
        u32 r = records + HitRecord::size * k;
        if (HitRecord::used.get(ctx, r) != 0) continue;
        HitRecord::used.set(ctx, r, 1);
        HitRecord::attacker.set(ctx, r, arg<1>(ctx));
        mode_slot_info_copy(ctx, r + HitRecord::info, arg<2>(ctx));
        return;
    }
}

// The volume takes the matrix, and its local offset turned by the matrix's rotation moves it.
GUEST_FUNCTION_EU(0x003194E0, 0xC0, func_003194E0) {
    u32 v = arg<0>(ctx), m = arg<1>(ctx);
    Frame f(ctx, 0x60);
    u32 rotation = f.at(0x00), moved = f.at(0x40);
    for (u32 k = 0; k < 64; k += 16) {  // no poll: four rows
        hit_volume_copy16(ctx, v + HitVolume::transform + k, m + k);
        hit_volume_copy16(ctx, rotation + k, m + k);
    }
    vector4_unit_point(ctx, rotation + 48);
    call(ctx, func_002ACE80, self, moved, v + HitVolume::offset, rotation);
    for (u32 k = 0; k < 12; k += 4)  // no poll: x, y, z
        st_f(ctx, v + HitVolume::position + k, fadd(ld_f(ctx, v + HitVolume::position + k), ld_f(ctx, moved + k)));
}

GUEST_FUNCTION_EU(0x003182E0, 0x10, func_003182E0) { HitVolume::active.set(ctx, arg<0>(ctx), 0); }
GUEST_FUNCTION_EU(0x003182F0, 0x10, func_003182F0) {
    HitVolume::active.set(ctx, arg<0>(ctx), 1);
    HitVolume::disabled.set(ctx, arg<0>(ctx), 0);
}

}  // namespace guest
