// The beam mode: an element of the fighter's model attached to another and collapsed on request,
// up to three beams launched from it toward the opponent that grow until they reach a surface,
// fade and end, and twenty effect records whose value oscillates; and its companion.
#include "guest/modes_f/modes_f.h"

namespace guest {

GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // element record of an index
GUEST_DECLARE2(func_00151580, 0x00151580, 0x001520D0);  // element index by name, 0xFFFF when none
GUEST_DECLARE2(func_00158A30, 0x00158A30, 0x00159580);  // element record of an index-map entry
GUEST_DECLARE(func_00106578);     // Matrix4 product (SDK)
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node and its children dirty
GUEST_DECLARE(func_0013AEA0);     // the default identity
GUEST_DECLARE_EU(func_00180B40);  // rotation about X
GUEST_DECLARE(func_0013AE00);     // rotation about Y
GUEST_DECLARE(func_0013AD00);     // rotation about Z
GUEST_DECLARE(func_0013ADA0);     // matrix copy through an identity
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // Matrix4 product
GUEST_DECLARE2(func_00147BD0, 0x00147BD0, 0x00147DD0);  // translation row of a matrix
GUEST_DECLARE2(func_00147BA0, 0x00147BA0, 0x00147DA0);  // (0, 0, 0, 1.0)
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // vector scale
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise x, y, z
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // vector length
GUEST_DECLARE2(func_002EAF00, 0x002EAF00, 0x002EF6F0);  // a fighter's opponent
GUEST_DECLARE_EU(func_001B1BD0);  // a scene object's value set
GUEST_DECLARE2(func_001DFB00, 0x001DFB00, 0x001E1430);  // a matrix's translation row
GUEST_DECLARE2(func_001DFA10, 0x001DFA10, 0x001E1340);  // translation matrix of a point
GUEST_DECLARE2(func_00318060, 0x00318060, 0x0031CDA0);  // a slot from the pool
GUEST_DECLARE2(func_00319D70, 0x00319D70, 0x0031EAB0);  // slot sphere at a position
GUEST_DECLARE2(func_00319D60, 0x00319D60, 0x0031EAA0);  // the slot's shape point member
GUEST_DECLARE2(func_003199D0, 0x003199D0, 0x0031E710);  // contacts recorded in a slot's block
GUEST_DECLARE_EU(func_00318F60);  // EffectRecord release
GUEST_DECLARE_EU(func_001E8070);  // GameMode second event method (empty)
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // a matrix's translation row set
GUEST_DECLARE_EU(func_00156670);  // triangle record from three points
GUEST_DECLARE_EU(func_00156650);  // 8-byte key copy
GUEST_DECLARE_EU(func_00156720);  // an address handed back
GUEST_DECLARE_EU(func_00156620);  // Vector4 x
GUEST_DECLARE_EU(func_00156610);  // Vector4 y
GUEST_DECLARE_EU(func_00156630);  // Vector4 z
GUEST_DECLARE_EU(func_00156640);  // Vector4 w
GUEST_DECLARE_EU(func_0023DCD0);  // segment against the stage's faces
GUEST_DECLARE(sinf, 0x0011F6F0);

namespace {
// The class's guest data. The Japanese program's is not known but for its class tables and the
// anchor-point table (the one the animated-effect companion also uses there): those words are
// read through eu_data.
constexpr u32 k_beam_name = 0x004FFF98, k_beam_angle_x = 0x004B9DB0, k_beam_angle_y = 0x004B9DB4,
              k_beam_angle_z = 0x004B9DB8, k_beam_offset = 0x004B9DC0, k_beam_fade_in = 0x00413F10,
              k_beam_growth = 0x004B42F0, k_beam_max = 0x004B42E8, k_beam_alpha = 0x004FFFA0,
              k_beam_phase_speed = 0x004FFFA4;
constexpr u32 k_beam_dir_y = 0x004FFFA8, k_beam_height = 0x004FFF9C;  // the European launch's alone
constexpr ModesECompanion k_beam_companion = {
    {0x004DF370, 0x004E5DA0}, {0x004B9DA8, 0}, {0x004A8ED0, 0x004AF6F0}, func_001E8950, "the beam mode's companion"};
constexpr f32 k_beam_pi = 3.14159274f;  // 0x40490FDB
bool g_beam_missing_logged = false;

// The class's own fields in the selected release.
u32 beam_record(u32 mode, u32 i) { return GameMode::members(mode) + BeamMode::beams + BeamRecord::size * i; }
u32 beam_phase(u32 mode, u32 j) { return GameMode::members(mode) + BeamMode::phases + PhaseSlot::size * j; }
u16 beam_element(GuestContext* ctx, u32 mode) { return BeamMode::element.get(ctx, GameMode::members(mode)); }

// The element the mode's name did not find (0xFFFF) has no record: its work is skipped.
bool beam_element_missing(GuestContext* ctx, u32 mode) {
    if (beam_element(ctx, mode) != 0xFFFF) return false;
    if (!g_beam_missing_logged) {
        g_beam_missing_logged = true;
        log_line("guest", "beam mode %08X: its owner has no element of the beam's name; the element is left alone", mode);
    }
    return true;
}

void beam_put(GuestContext* ctx, u32 v, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, v, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, w);
}

void beam_empty(GuestContext* ctx, u32 rec, u32 ra) {
    modes_e_release_slot_object(ctx, BeamRecord::slot.addr(rec), BeamRecord::object.addr(rec), ra);
}

void beam_clear(GuestContext* ctx, u32 mode) {
    for (u32 i = 0; i < BeamMode::beam_count; ++i) {
        poll(ctx);
        BeamRecord::slot.set(ctx, beam_record(mode, i), 0);
        BeamRecord::object.set(ctx, beam_record(mode, i), 0);
    }
    for (u32 j = 0; j < BeamMode::phase_count; ++j) {
        poll(ctx);
        PhaseSlot::record.set(ctx, beam_phase(mode, j), 0);
    }
}

// T(0, 0, length) x base: the beam's frame moved along its own z axis.
void beam_along(GuestContext* ctx, u32 out, u32 base, f32 length, u32 scratch, u32 ra) {
    u32 s = scratch, t = scratch + 0x40, row = scratch + 0x80;
    call(ctx, func_0013AEA0, ra, s);
    beam_put(ctx, row, 0.0f, 0.0f, length, 1.0f);
    call(ctx, func_00164B80, ra, s, row);
    call(ctx, func_0013ADA0, ra, t, s);
    call(ctx, func_002ABB90, ra, out, t, base);
}

}  // namespace

// The default face record for the stage collision queries: a triangle of three unit points (their
// addresses handed through the identity service where the caller does), the key {0, 0, 0} and
// three grey colours packed a byte per component through the component readers.
void modes_f_default_face(GuestContext* ctx, u32 face, u32 scratch, bool through, u32 ra) {
    u32 p = scratch, key = scratch + 0x10, colour = scratch + 0x20;
    beam_put(ctx, p, 0.0f, 0.0f, 0.0f, 1.0f);
    u32 pts[3] = {p, p, p};
    if (through)
        for (u32& a : pts) a = call(ctx, func_00156720, ra, p);  // no poll: three points
    call(ctx, func_00156670, ra, face, pts[0], pts[1], pts[2]);
    st<u32>(ctx, key, 0);
    st<u32>(ctx, key + 4, 0);
    call(ctx, func_00156650, ra, face + 64, key);
    beam_put(ctx, colour, 0.5f, 0.5f, 0.5f, 0.5f);
    const GuestFunction readers[4] = {func_00156620, func_00156610, func_00156630, func_00156640};
    for (u32 w = 72; w <= 80; w += 4) {  // no poll: three words
        u32 word = 0;
        for (u32 c = 0; c < 4; ++c) {  // no poll: four components
            call(ctx, readers[c], ra, colour);
            word |= ((u32)cvt_w_s(fmul(255.0f, ret_f_of(ctx))) & 0xFF) << (8 * c);
        }
        st<u32>(ctx, face + w, word);
    }
}

// The Japanese twins lie in the European order, 0x5220 further on up to the launch and 0x5080
// from its forwarder; each takes its European size, the distance to its next given Japanese
// neighbour, but the Japanese launch, which is given its own.
GUEST_FUNCTION2(0x00344E70, 0x300, 0x00349EF0, 0x300, func_00344E70) {
    u32 mode = arg<0>(ctx), own = GameMode::members(mode);
    call(ctx, func_001E87D0, self, mode, arg<1>(ctx));
    GameMode::vtable.set(ctx, mode, BeamMode::vt_mode);
    beam_clear(ctx, mode);
    u32 name = eu_ld<u32>(ctx, k_beam_name, "the beam element's name");
    u32 index = call(ctx, func_00151580, self, GameMode::owner.get(ctx, mode), name);
    BeamMode::element.set(ctx, own, (u16)index);
    BeamMode::hidden.set(ctx, own, 0);
    beam_clear(ctx, mode);
}

// The beams and effect records go back through the release method, not here.
GUEST_FUNCTION2(0x00343630, 0xB0, 0x00348850, 0xB0, func_00343630) {
    u32 mode = arg<0>(ctx);
    if (mode != 0) GameMode::vtable.set(ctx, mode, BeamMode::vt_mode);
    ret(ctx, modes_e_destroy(ctx, mode, arg<1>(ctx), self));
}

// A record without a beam object is skipped, whatever its slot word holds.
GUEST_FUNCTION2(0x00344A90, 0xD0, 0x00349B10, 0xD0, func_00344A90) {
    u32 mode = arg<0>(ctx);
    for (u32 i = 0; i < BeamMode::beam_count; ++i) {
        poll(ctx);
        u32 rec = beam_record(mode, i);
        if (BeamRecord::object.get(ctx, rec) != 0) beam_empty(ctx, rec, self);
    }
    for (u32 j = 0; j < BeamMode::phase_count; ++j) {
        poll(ctx);
        u32 p = PhaseSlot::record.get(ctx, beam_phase(mode, j));
        if (p == 0) continue;
        call(ctx, func_00318F60, self, p);
        PhaseSlot::record.set(ctx, beam_phase(mode, j), 0);
    }
}

GUEST_FUNCTION2(0x00344590, 0x30, 0x00349610, 0x30, func_00344590) {
    u32 mode = arg<0>(ctx);
    ret(ctx, vcall(ctx, mode, GameMode::vtable.offset, 112, self, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)));
}

GUEST_FUNCTION2(0x00344910, 0xB0, 0x00349990, 0xB0, func_00344910) {
    u32 mode = arg<0>(ctx), flag = arg<1>(ctx) & 0xFF, own = GameMode::members(mode);
    bool missing = beam_element_missing(ctx, mode);
    u32 record = missing ? 0 : call(ctx, func_00151560, self, GameMode::owner.get(ctx, mode), (u32)beam_element(ctx, mode));
    Frame f(ctx, 0x80);
    u32 m = f.at(0), s = f.at(0x40);
    call(ctx, func_002AC130, self, m);
    BeamMode::hidden.set(ctx, own, (u8)flag);
    if (BeamMode::hidden.get(ctx, own) == 0 || missing) return;
    // Collapsed to nothing: every entry 0 but m33.
    call(ctx, func_002AC130, self, s);
    call(ctx, func_002AC130, self, s);
    for (u32 k = 0; k < 60; k += 20) st_f(ctx, s + k, 0.0f);  // no poll: the diagonal
    call(ctx, func_00106578, self, m, m, s);
    modes_e_copy64(ctx, record, m);
    call(ctx, func_002A1E20, self, record);
}

// The element follows index-map entry 7 while the owner's layout drives its records and its
// animation table holds nothing for the element itself.
GUEST_FUNCTION2(0x003445C0, 0x350, 0x00349640, 0x350, func_003445C0) {
    u32 mode = arg<0>(ctx);
    u8 hidden = BeamMode::hidden.get(ctx, GameMode::members(mode));
    if (hidden != 0) {
        call(ctx, func_00344910, self, mode, (u32)hidden);
        return;
    }
    u32 owner = GameMode::owner.get(ctx, mode);
    if (ld<u16>(ctx, ld<u32>(ctx, owner + 732) + 16) == 0) return;
    if (beam_element_missing(ctx, mode)) return;
    u32 index = beam_element(ctx, mode);
    u32 anim = ld<u32>(ctx, ld<u32>(ctx, owner + 772) + 52) + 16 * index;
    bool animated = false;
    for (u32 w = 0; w < 12 && !animated; w += 4) {  // no poll: three words
        u32 p = ld<u32>(ctx, anim + w);
        animated = p != 0 && (ld<u32>(ctx, p + 8) & 0xFFFF) != 0;
    }
    u32 r = call(ctx, func_00158A30, self, owner, 7u);
    u32 node = call(ctx, func_00151560, self, owner, index);
    if (animated) return;
    Frame f(ctx, 0x2C0);
    u32 a = f.at(0), x = f.at(0x40), cx = f.at(0x80), y = f.at(0xC0), cy = f.at(0x100), z = f.at(0x140),
        cz = f.at(0x180), h = f.at(0x1C0), j = f.at(0x200), l = f.at(0x240), angles = f.at(0x280), v = f.at(0x290);
    call(ctx, func_002AC130, self, a);
    modes_e_copy64(ctx, a, r + 64);
    const struct {
        u32 m, copy, angle;
        GuestFunction turn;
    } turns[3] = {{x, cx, eu_data(ctx, k_beam_angle_x, "the beam element's turn"), func_00180B40},
                  {y, cy, eu_data(ctx, k_beam_angle_y, "the beam element's turn"), func_0013AE00},
                  {z, cz, eu_data(ctx, k_beam_angle_z, "the beam element's turn"), func_0013AD00}};
    for (u32 k = 0; k < 3; ++k) {  // no poll: three rotations
        st_f(ctx, angles + 4 * k, ld_f(ctx, turns[k].angle));
        call(ctx, func_0013AEA0, self, turns[k].m);
        call(ctx, turns[k].turn, self, turns[k].m, angles + 4 * k);
        call(ctx, func_0013ADA0, self, turns[k].copy, turns[k].m);
    }
    call(ctx, func_002ABB90, self, h, cz, cy);
    call(ctx, func_0013ADA0, self, x, h);
    call(ctx, func_002ABB90, self, j, x, cx);
    call(ctx, func_0013ADA0, self, x, j);
    call(ctx, func_002ABB90, self, l, x, a);
    for (u32 row = 0; row < 48; row += 16) {  // no poll: three rows
        for (u32 c = 0; c < 12; c += 4) st<u32>(ctx, a + row + c, ld<u32>(ctx, l + row + c));  // no poll: three columns
    }
    call(ctx, func_0013ADA0, self, x, a);
    call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, x));
    call(ctx, func_0013ADA0, self, y, x);
    call(ctx, func_002ACE80, self, v, eu_data(ctx, k_beam_offset, "the beam element's offset"), y);
    for (u32 c = 0; c < 12; c += 4) st_f(ctx, a + 48 + c, fadd(ld_f(ctx, a + 48 + c), ld_f(ctx, v + c)));  // no poll: x, y, z
    modes_e_copy64(ctx, node + 64, a);
}

// The Japanese program's launch takes the positions all the same.
GUEST_FUNCTION2(0x00344B60, 0x190, 0x00349BE0, 0x190, func_00344B60) {
    u32 mode = arg<0>(ctx), data = arg<1>(ctx), code = arg<2>(ctx), a3 = arg<3>(ctx);
    u32 owner = GameMode::owner.get(ctx, mode);
    if (code == 535 || code == 554) {
        if (vcall(ctx, data, 144, 124, self) != 0) call(ctx, func_001B1BD0, self, data, 0u);
        return;
    }
    if (code != 533) {
        call(ctx, func_001E8090, self, mode, data, code, a3);
        return;
    }
    u32 fighter = vcall(ctx, owner, FighterCombat::vtable_offset, FighterCombat::slot_fighter, self);
    // Without its element a beam has no place to leave from; the object is not kept, as when
    // every record is in use.
    if (beam_element_missing(ctx, mode)) return;
    u32 element = call(ctx, func_00151560, self, fighter + 128, (u32)beam_element(ctx, mode));
    for (u32 i = 0; i < BeamMode::beam_count; ++i) {
        poll(ctx);
        u32 rec = beam_record(mode, i);
        if (BeamRecord::object.get(ctx, rec) != 0) continue;
        Frame f(ctx, 0x20);
        u32 opp = f.at(0), own = f.at(0x10);
        u32 other = call(ctx, func_002EAF00, self,
                         vcall(ctx, owner, FighterCombat::vtable_offset, FighterCombat::slot_fighter, self));
        beam_put(ctx, opp, 0.0f, 0.0f, 0.0f, 1.0f);
        st128(ctx, opp, ld128(ctx, ld<u32>(ctx, other + 44) + 48));
        u32 me = vcall(ctx, owner, FighterCombat::vtable_offset, FighterCombat::slot_fighter, self);
        beam_put(ctx, own, 0.0f, 0.0f, 0.0f, 1.0f);
        st128(ctx, own, ld128(ctx, ld<u32>(ctx, me + 44) + 48));
        call(ctx, func_00344180, self, rec, data, owner, element + 64, own, opp);
        return;
    }
}

namespace {
// The launch's first steps: what the record held is released, and it takes the object afresh.
void beam_take(GuestContext* ctx, u32 rec, u32 object, u32 ra) {
    if (BeamRecord::object.get(ctx, rec) != 0) beam_empty(ctx, rec, ra);
    BeamRecord::object.set(ctx, rec, object);
    BeamRecord::length.set(ctx, rec, 0.0f);
    BeamRecord::age.set(ctx, rec, 0.0f);
    BeamRecord::stopped.set(ctx, rec, 0);
}

// Its last: length 0 and white at alpha 0 to the object, and a slot from the pool at the element.
void beam_start(GuestContext* ctx, u32 rec, u32 object, u32 owner, u32 em, u32 scratch, u32 ra) {
    u32 colour = scratch, e = scratch + 0x10;
    vcall(ctx, object, 144, 104, ra, 5u, rec + BeamRecord::length.offset);
    beam_put(ctx, colour, 1.0f, 1.0f, 1.0f, 0.0f);
    vcall(ctx, object, 144, 104, ra, 3u, colour);
    u32 pool = vcall(ctx, owner, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner, ra);
    if (pool == 0) return;
    u32 slot = call(ctx, func_00318060, ra, pool);
    BeamRecord::slot.set(ctx, rec, slot);
    modes_e_slot_params_copy(ctx, slot + ModeSlot::info, pool + FighterCombat::template_info);
    beam_put(ctx, e, 0.0f, 0.0f, 0.0f, 1.0f);
    st128(ctx, e, ld128(ctx, em + 48));
    call(ctx, func_00319D70, ra, slot, e, ld_f(ctx, pool + 30272));
    modes_e_copy64(ctx, slot + HitVolume::transform, em);
}
}  // namespace

GUEST_FUNCTION_EU(0x00344180, 0x410, func_00344180) {
    u32 rec = arg<0>(ctx), object = arg<1>(ctx), owner = arg<2>(ctx), em = arg<3>(ctx), own = arg<4>(ctx),
        opp = arg<5>(ctx);
    beam_take(ctx, rec, object, self);
    Frame f(ctx, 0x1A0);
    u32 v = f.at(0), t = f.at(0x10), fm = f.at(0x50), r = f.at(0x90), k = f.at(0xD0), q = f.at(0x110),
        d = f.at(0x150), vv = f.at(0x160), scratch = f.at(0x170);
    call(ctx, func_001DFB00, self, v, em);
    call(ctx, func_001DFA10, self, t, v);
    call(ctx, func_0013ADA0, self, fm, ModeManager::matrix.get(ctx, owner));
    call(ctx, func_00147BA0, self, call(ctx, func_00147BD0, self, fm));
    call(ctx, func_0013ADA0, self, r, fm);
    call(ctx, func_002ABB90, self, k, r, t);
    call(ctx, func_002AC130, self, q);
    modes_e_copy64(ctx, q, k);
    // Nudged a tenth of a unit toward the opponent, at the fixed launch height.
    beam_put(ctx, d, fsub(ld_f(ctx, opp), ld_f(ctx, own)), ld_f(ctx, k_beam_dir_y), fsub(ld_f(ctx, opp + 8), ld_f(ctx, own + 8)),
             1.0f);
    call(ctx, func_002AD410, self, d);
    call(ctx, func_002ACFD0, self, vv, d, 0.1f);
    for (u32 c = 0; c < 12; c += 4) st_f(ctx, q + 48 + c, fadd(ld_f(ctx, q + 48 + c), ld_f(ctx, vv + c)));  // no poll: x, y, z
    st<u32>(ctx, q + 52, ld<u32>(ctx, k_beam_height));
    vcall(ctx, object, 144, 116, self, q);
    beam_start(ctx, rec, object, owner, em, scratch, self);
}
// The Japanese launch leaves the object where it stands: no start transform, and the two
// positions it is handed go unread.
GUEST_FUNCTION_JP(0x003493A0, 0x270, func_00344180) {
    u32 rec = arg<0>(ctx), object = arg<1>(ctx), owner = arg<2>(ctx), em = arg<3>(ctx);
    beam_take(ctx, rec, object, self);
    Frame f(ctx, 0x20);
    beam_start(ctx, rec, object, owner, em, f.at(0), self);
}

GUEST_FUNCTION2(0x003449C0, 0xD0, 0x00349A40, 0xD0, func_003449C0) {
    u32 mode = arg<0>(ctx), data = arg<1>(ctx), code = arg<2>(ctx);
    if (code != 545 && code != 541) {
        call(ctx, func_001E8070, self, mode, data, code, arg<3>(ctx));
        return;
    }
    for (u32 j = 0; j < BeamMode::phase_count; ++j) {
        poll(ctx);
        u32 slot = beam_phase(mode, j);
        if (PhaseSlot::record.get(ctx, slot) != 0) continue;
        PhaseSlot::record.set(ctx, slot, data);
        PhaseSlot::phase.set(ctx, slot, 0.0f);
        return;
    }
}

// The beams and the oscillation run on the battle's step; the frame time goes to the overlays.
GUEST_FUNCTION2(0x00344CF0, 0x180, 0x00349D70, 0x180, func_00344CF0) {
    u32 mode = arg<0>(ctx);
    call(ctx, func_001E85F0, self, mode, arg_f<0>(ctx));
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle == 0) return;
    u32 owner = GameMode::owner.get(ctx, mode);
    u32 fighter = vcall(ctx, owner, FighterCombat::vtable_offset, FighterCombat::slot_fighter, self);
    u32 element = call(ctx, func_00151560, self, fighter + 128, (u32)beam_element(ctx, mode));
    for (u32 i = 0; i < BeamMode::beam_count; ++i) {
        poll(ctx);
        u32 rec = beam_record(mode, i);
        if (BeamRecord::object.get(ctx, rec) != 0)
            call(ctx, func_003436E0, self, rec, owner, element + 64, ModesEBattle::time_step.get(ctx, battle));
    }
    for (u32 j = 0; j < BeamMode::phase_count; ++j) {
        poll(ctx);
        u32 slot = beam_phase(mode, j), p = PhaseSlot::record.get(ctx, slot);
        if (p == 0) continue;
        f32 dt = ModesEBattle::time_step.get(ctx, ld<u32>(ctx, battle_state_ptr));
        if (ld<u32>(ctx, p) == 0) {
            call(ctx, func_00318F60, self, p);
            PhaseSlot::record.set(ctx, slot, 0);
            continue;
        }
        f32 phase = PhaseSlot::phase.get(ctx, slot);
        call(ctx, sinf, self, phase);
        f32 s = ret_f_of(ctx);
        st_f(ctx, p + 68, fadd(fadd(ld_f(ctx, p + 68), 0.0f), fmul(0.25f, s)));
        f32 speed = fdiv(fmul(k_beam_pi, eu_ld<f32>(ctx, k_beam_phase_speed, "the beam's phase speed")), 180.0f);
        PhaseSlot::phase.set(ctx, slot, fadd(fadd(phase, 0.0f), fmul(speed, dt)));
    }
}

GUEST_FUNCTION2(0x003436E0, 0xAA0, 0x00348900, 0xAA0, func_003436E0) {
    u32 rec = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    u32 object = BeamRecord::object.get(ctx, rec);
    if (object == 0) return;
    f32 fade_in = eu_ld<f32>(ctx, k_beam_fade_in, "the beam's fade-in time");
    f32 t1 = fadd(fade_in, 20.0f), t2 = fadd(t1, 10.0f);
    if ((vcall(ctx, object, 144, 96, self) & 0xFF) == 0) {
        beam_empty(ctx, rec, self);
        return;
    }
    Frame f(ctx, 0x2B0);
    u32 bm = f.at(0), tip = f.at(0x40), scratch = f.at(0x80), seg = f.at(0x120), hit = f.at(0x140), p = f.at(0x150),
        face = f.at(0x180), span = f.at(0x1E0), m = f.at(0x1F0),
        col = f.at(0x230);
    modes_e_copy64(ctx, bm, object);
    u32 base = bm + 48;
    if (BeamRecord::stopped.get(ctx, rec) == 0) {
        f32 x = fadd(fadd(0.0f, BeamRecord::length.get(ctx, rec)), fmul(dt, eu_ld<f32>(ctx, k_beam_growth, "the beam's growth")));
        f32 max = eu_ld<f32>(ctx, k_beam_max, "the beam's greatest length");
        BeamRecord::length.set(ctx, rec, x <= max ? x : max);
        beam_along(ctx, tip, bm, BeamRecord::length.get(ctx, rec), scratch, self);
        st128(ctx, seg, ld128(ctx, base));
        st128(ctx, seg + 16, ld128(ctx, tip + 48));
        beam_put(ctx, hit, 0.0f, 0.0f, 0.0f, 1.0f);
        modes_f_default_face(ctx, face, p, false, self);
        u32 battle = ld<u32>(ctx, battle_state_ptr);
        u32 touched = call(ctx, func_0023DCD0, self, ModesEBattle::stage.get(ctx, battle), seg, hit, face);
        if (touched != 0 && (ld<u32>(ctx, face + 64) & 0xF) != 3) {
            BeamRecord::stopped.set(ctx, rec, 1);
            beam_put(ctx, span, fsub(ld_f(ctx, base), ld_f(ctx, hit)), fsub(ld_f(ctx, base + 4), ld_f(ctx, hit + 4)),
                     fsub(ld_f(ctx, base + 8), ld_f(ctx, hit + 8)), 1.0f);
            call(ctx, func_002AD340, self, span);
            BeamRecord::length.set(ctx, rec, fadd(1.0f, ret_f_of(ctx)));
        }
        vcall(ctx, object, 144, 104, self, 5u, rec + BeamRecord::length.offset);
    }
    beam_along(ctx, m, bm, BeamRecord::length.get(ctx, rec), scratch, self);
    st<u32>(ctx, m + 52, ld<u32>(ctx, base + 4));
    u32 ms = BeamRecord::slot.get(ctx, rec);
    if (ms != 0) {
        modes_e_copy64(ctx, ms + HitVolume::transform, m);
        st128(ctx, call(ctx, func_00319D60, self, ms) + 16, ld128(ctx, base));
        if (call(ctx, func_003199D0, self, ms + HitVolume::records) != 0) {
            vcall(ctx, ms, HitVolume::vtable_offset, HitVolume::slot_deactivate, self);
            BeamRecord::slot.set(ctx, rec, 0);
        }
    }
    // Fade in, hold, fade out; past the end (or on an unordered age) the object is let go and the
    // next step's busy query empties the record.
    f32 a = BeamRecord::age.get(ctx, rec), alpha;
    if (a < fade_in) {
        alpha = fdiv(a, 10.0f);
    } else if (a >= fade_in && a < t1) {
        alpha = eu_ld<f32>(ctx, k_beam_alpha, "the beam's held alpha");
    } else if (a >= t1 && a < t2) {
        alpha = fdiv(fsub(t2, a), 10.0f);
    } else {
        vcall(ctx, object, 144, 88, self);
        return;
    }
    beam_put(ctx, col, 1.0f, 1.0f, 1.0f, alpha);
    vcall(ctx, object, 144, 104, self, 3u, col);
    BeamRecord::age.set(ctx, rec, fadd(a, dt));
}

GUEST_FUNCTION2(0x00345220, 0x50, 0x0034A2A0, 0x50, func_00345220) {
    modes_e_companion_build(ctx, arg<0>(ctx), arg<1>(ctx), k_beam_companion, self);
}
GUEST_FUNCTION2(0x00345170, 0xB0, 0x0034A1F0, 0xB0, func_00345170) {
    modes_e_companion_draw(ctx, arg<0>(ctx), arg_f<0>(ctx), k_beam_companion, self);
}
GUEST_FUNCTION2(0x00345270, 0x10, 0x0034A2F0, 0x10, func_00345270) { ret(ctx, arg<0>(ctx) + 8); }
GUEST_FUNCTION2(0x00345280, 0xA0, 0x0034A300, 0xA0, func_00345280) {
    ret(ctx, modes_e_companion_destroy(ctx, arg<0>(ctx), arg<1>(ctx), k_beam_companion, self));
}

}  // namespace guest
