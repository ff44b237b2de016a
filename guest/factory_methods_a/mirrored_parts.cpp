// Factory classes of small part rows: the timed drawable's set-up, a part turned at random at
// every attach, rows of parts sharing one scale, turned rows with two mirrored in x, and rows
// of four emitters set up alike before any is listed.
#include "guest/factory_methods_a/factory_parts.h"

namespace guest {

// Sets up, attaches and releases guest objects that carry their parts at fixed byte offsets,
// usually from +384 on. A set-up function readies the parts first and then gives some of them a
// placement, a float or a test state, since those steps work on parts already in place. The
// release functions hand a list of offsets to factory_release, and that list has to agree with the
// layout the matching set-up filled. A common part advances the next offset by 1408 bytes and an
// extended one by 1600, so changing a part's kind moves the parts behind it. No state is kept here
// between calls; it is all in guest memory.
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // random next
GUEST_DECLARE_EU(func_001EA540);  // test-state preset
GUEST_DECLARE(func_0013ADA0);  // matrix copy

namespace {

constexpr FactoryPartKind mirrored_cp = factory_common, mirrored_cpx = factory_common_ext;
constexpr f32 mirrored_y[3] = {0, 1, 0}, mirrored_z[3] = {0, 0, 1}, mirrored_x[3] = {1, 0, 0}, mirrored_minus_z[3] = {0, 0, -1};

// Address of part i in a row made of common parts alone; an extended part in the row would shift
// the later ones. With the 1408-byte step, part 4 lies at o + 384 + 5632 = o + 6016.
KV_INLINE u32 mirrored_part(u32 o, u32 i) { return o + 384 + CommonPart::size * i; }

void mirrored_release_row(GuestContext* ctx, u32 n, u32 ra) {
    // The table holds eight offsets, 1408 apart, and the first n are released, so n must not
    // exceed 8. The steps have to stay equal to CommonPart::size, by which mirrored_setup_row
    // places the same parts.
    static constexpr u16 offsets[] = {384, 1792, 3200, 4608, 6016, 7424, 8832, 10240};
    factory_release(ctx, arg<0>(ctx), offsets, n, ra);
}
void mirrored_release(GuestContext* ctx, u32 second, u32 ra) {
    // Built on each call because the second offset varies: 1792 follows a common part (384 + 1408)
    // and 1984 an extended one (384 + 1600).
    const u16 offsets[] = {384, (u16)second};
    factory_release(ctx, arg<0>(ctx), offsets, ra);
}
void mirrored_release_384(GuestContext* ctx, u32 ra) {
    static constexpr u16 offsets[] = {384};
    factory_release(ctx, arg<0>(ctx), offsets, ra);
}
// A row of common parts from +384 with their ids.
void mirrored_setup_row(GuestContext* ctx, const u8* ids, u32 n, u32 ra) {
    u32 o = arg<0>(ctx);
    // Done once for the whole object before its first part. ids must hold at least n entries, one
    // for each part in row order.
    call(ctx, func_001B5750, ra, o);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        factory_part_setup(ctx, o, {(u16)(384 + CommonPart::size * i), mirrored_cp, ids[i]}, ra);
    }
}

void mirrored_four_emitters(GuestContext* ctx, u32 ra) {
    // Both emitter set-ups below come through here, so a change to these numbers alters both
    // classes alike.
    static constexpr u32 r[4] = {120, 224, 200, 248};
    static constexpr f32 c[4] = {1.0f, 1.0f, 0.3f, 1.0f}, v[3] = {4.0f, 60.0f, 0.55f};
    factory_four_emitters(ctx, arg<0>(ctx), r, c, v, ra);
}
void mirrored_release_emitters(GuestContext* ctx, u32 ra) {
    // Four emitters 672 bytes apart, beginning at +352 and not at the +384 of the part rows.
    static constexpr u16 offsets[] = {352, 1024, 1696, 2368};
    factory_release(ctx, arg<0>(ctx), offsets, ra);
}

}  // namespace

// Releases the part at +384 and the drawable at +1792, the two things the next function sets up.
GUEST_FUNCTION2(0x001FB670, 0x48, 0x001FD4B0, 0x48, func_001FB670) { mirrored_release(ctx, 1792, self); }

GUEST_FUNCTION2(0x001FB6C0, 0x78, 0x001FD500, 0x78, func_001FB6C0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, mirrored_cp, 4}};
    factory_setup(ctx, o, parts, self);
    // The drawable takes the place right behind the single common part, 384 + 1408 = 1792, so it
    // is set up apart from the parts table.
    factory_drawable_setup(ctx, o, 1792, 3, self);
    vcall(ctx, o + 384, factory_part_vtable, factory_slot_phase, self, 2.0f);
    st<u32>(ctx, o + 352, 0);  // the drawable's timer
}

GUEST_FUNCTION2(0x001FB740, 0x38, 0x001FD580, 0x38, func_001FB740) { mirrored_release_384(ctx, self); }

GUEST_FUNCTION2(0x001FB780, 0x3C, 0x001FD5C0, 0x3C, func_001FB780) {
    static constexpr u8 ids[] = {0};
    mirrored_setup_row(ctx, ids, 1, self);
}

GUEST_FUNCTION2(0x001FB7C0, 0x48, 0x001FD600, 0x48, func_001FB7C0) { mirrored_release(ctx, 1984, self); }

GUEST_FUNCTION2(0x001FB810, 0x58, 0x001FD650, 0x58, func_001FB810) {
    // The second part starts at 1984 because the extended part before it takes 1600 bytes; the
    // release above names the same offset.
    static constexpr FactorySetupPart parts[] = {{384, mirrored_cpx, 1}, {1984, mirrored_cp, 2}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x001FB870, 0x30, 0x001FD6B0, 0x30, func_001FB870) { factory_broadcast(ctx, arg<0>(ctx), arg<1>(ctx), 576, 0x8000, self); }

// The attach comes first; then the part takes a fresh turn about Y in [0, 2 pi].
GUEST_FUNCTION2(0x001FB8A0, 0xB8, 0x001FD6E0, 0xB8, func_001FB8A0) {
    // The arguments are gathered before any call is made, and args.object is used again after the
    // attach and the random draw.
    AttachArgs args = factory_attach_args(ctx);
    factory_attach(ctx, args, self);
    u32 r = call(ctx, func_00194460, self);
    Frame f(ctx, 0x10);
    u32 angle = f.at(0);
    // The first factor is 2^-32, which brings the 32-bit number into 0 to 1, and the second is 2
    // pi. For example 0x80000000 gives 0.5 and so pi. The upper end can be reached, as 0xFFFFFFFF
    // rounds up to 2^32 when turned into an f32. The result goes to guest memory because the
    // placement takes the angle by address, so the frame must outlive the next call.
    st_f(ctx, angle, fmul(fmul((f32)r, 2.3283064e-10f), 6.2831855f));
    placements_local(ctx, args.object + 384, placements_r(placement_ry, angle), self);
}

GUEST_FUNCTION2(0x001FB960, 0x38, 0x001FD7A0, 0x38, func_001FB960) { mirrored_release_384(ctx, self); }

GUEST_FUNCTION2(0x001FB9A0, 0x3C, 0x001FD7E0, 0x3C, func_001FB9A0) {
    static constexpr u8 ids[] = {27};
    mirrored_setup_row(ctx, ids, 1, self);
}

GUEST_FUNCTION2(0x001FB9E0, 0x48, 0x001FD820, 0x48, func_001FB9E0) { mirrored_release(ctx, 1984, self); }

GUEST_FUNCTION2(0x001FBA30, 0x98, 0x001FD870, 0x98, func_001FBA30) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, mirrored_cpx, 25}, {1984, mirrored_cp, 26}};
    factory_setup(ctx, o, parts, self);
    // The address is o + 1792, but no second part begins there: it lies 1408 bytes into the
    // extended part, which runs from 384 to 1984. The turn is therefore stored in that part's
    // extra space.
    placements_store(ctx, o + 384 + 1408, placements_r(placement_ry, factory_gp_less(31680)), self);
}

GUEST_FUNCTION2(0x001FBAD0, 0x48, 0x001FD910, 0x48, func_001FBAD0) { mirrored_release(ctx, 1792, self); }

GUEST_FUNCTION2(0x001FBB20, 0x54, 0x001FD960, 0x54, func_001FBB20) {
    static constexpr u8 ids[] = {23, 24};
    mirrored_setup_row(ctx, ids, 2, self);
}

GUEST_FUNCTION2(0x001FBB80, 0x68, 0x001FD9C0, 0x68, func_001FBB80) {
    // Two extended parts, then two common ones: 384 + 1600 = 1984, + 1600 = 3584, + 1408 = 4992.
    static constexpr u16 offsets[] = {384, 1984, 3584, 4992};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001FBBF0, 0x15C, 0x001FDA30, 0x15C, func_001FBBF0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, mirrored_cpx, 21}, {1984, mirrored_cpx, 21}, {3584, mirrored_cp, 22}, {4992, mirrored_cp, 22}};
    factory_setup(ctx, o, parts, self);
    placements_axis(ctx, o + 384, mirrored_y, mirrored_minus_z, self);
    placements_axis(ctx, o + 1984, mirrored_y, mirrored_minus_z, self);
    // The two parts with id 22 are set up alike, and this float on the last one is what tells them
    // apart.
    vcall(ctx, o + 4992, factory_part_vtable, factory_slot_phase, self, 20.0f);
}

// The counts 8, 4, 4 and 3 equal the part counts of the four row set-ups that follow, in the same
// order, so a count has to change together with its row.
GUEST_FUNCTION2(0x001FBD50, 0xA8, 0x001FDB90, 0xA8, func_001FBD50) { mirrored_release_row(ctx, 8, self); }
GUEST_FUNCTION2(0x001FBE00, 0x68, 0x001FDC40, 0x68, func_001FBE00) { mirrored_release_row(ctx, 4, self); }
GUEST_FUNCTION2(0x001FBE70, 0x68, 0x001FDCB0, 0x68, func_001FBE70) { mirrored_release_row(ctx, 4, self); }
GUEST_FUNCTION2(0x001FBEE0, 0x58, 0x001FDD20, 0x58, func_001FBEE0) { mirrored_release_row(ctx, 3, self); }

// One scaling matrix for all eight parts, front and back parts alternating; then the back
// four get their float.
GUEST_FUNCTION2(0x001FBF40, 0x21C, 0x001FDD80, 0x21C, func_001FBF40) {
    u32 o = arg<0>(ctx);
    static constexpr u8 ids[] = {15, 16, 17, 18, 15, 16, 17, 18};
    mirrored_setup_row(ctx, ids, 8, self);
    Frame f(ctx, 0x90);
    // The frame's 0x90 bytes hold two 64-byte matrices, at 0 and 0x40, and 16 bytes at 0x80 for
    // building the first. The parts are given the address of the copy.
    u32 m = f.at(0), copy = f.at(0x40);
    placements_matrix(ctx, m, f.at(0x80), placements_s(2.0f, 2.0f, 2.0f), self);
    call(ctx, func_0013ADA0, self, copy, m);
    // Pairs part i with part i + 4, which has the same id: 0 and 4 (id 15), 1 and 5 (id 16), and
    // so on.
    static constexpr u8 order[] = {0, 4, 1, 5, 2, 6, 3, 7};
    for (u8 i : order) {
        poll(ctx);
        vcall(ctx, mirrored_part(o, i), factory_part_vtable, factory_slot_placement, self, copy);
    }
    for (u32 i = 4; i < 8; ++i) {
        poll(ctx);
        vcall(ctx, mirrored_part(o, i), factory_part_vtable, factory_slot_phase, self, 30.0f);
    }
}

// The mirrored parts' lists get 0x8001.
GUEST_FUNCTION2(0x001FC160, 0x54, 0x001FDFA0, 0x54, func_001FC160) {
    u32 o = arg<0>(ctx);
    factory_broadcast(ctx, o, arg<1>(ctx), 576, 0x8000, self);
    // A part's list lies 192 bytes into it: 1792 + 192 = 1984, 3200 + 192 = 3392, 4608 + 192 =
    // 4800, and the 576 of the broadcast is 384 + 192. The second and fourth parts, the ones set
    // up with a negative x scale, take 0x8001.
    call(ctx, func_00152A10, self, o + 1984, 0x8001u);
    call(ctx, func_00152A10, self, o + 3392, 0x8000u);
    call(ctx, func_00152A10, self, o + 4800, 0x8001u);
}

// Each part turned by its own angle; the second and fourth mirrored in x.
GUEST_FUNCTION2(0x001FC1C0, 0x2B0, 0x001FE000, 0x2B0, func_001FC1C0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    for (u32 k = 0; k < 4; ++k) {
        poll(ctx);
        u32 p = mirrored_part(o, k);
        factory_part_setup(ctx, o, {(u16)(p - o), mirrored_cp, 14}, self);
        // The angles are four neighbouring words, with k = 0 to 3 reading 31696, 31692, 31688 and
        // 31684 below the base, so a higher k takes a higher address.
        Placement turn = placements_r(placement_ry, factory_gp_less(31696 - 4 * k));
        if (k & 1)
            placements_product(ctx, p, placements_s(-1.0f, 1.0f, 1.0f), turn, self);
        else
            placements_local(ctx, p, turn, self);
        // Spreads the four parts evenly: 0, 15, 30 and 45.
        vcall(ctx, p, factory_part_vtable, factory_slot_phase, self, 15.0f * (f32)k);
        call(ctx, func_001EA540, self, p + 96);
    }
}

GUEST_FUNCTION2(0x001FC470, 0x84, 0x001FE2B0, 0x84, func_001FC470) {
    static constexpr u8 ids[] = {10, 11, 12, 13};
    mirrored_setup_row(ctx, ids, 4, self);
}

GUEST_FUNCTION2(0x001FC500, 0x6C, 0x001FE340, 0x6C, func_001FC500) {
    static constexpr u8 ids[] = {7, 8, 9};
    mirrored_setup_row(ctx, ids, 3, self);
}

GUEST_FUNCTION2(0x001FC570, 0x58, 0x001FE3B0, 0x58, func_001FC570) {
    // The middle part is extended, so the third starts at 1792 + 1600 = 3392 and not at 3200.
    static constexpr u16 offsets[] = {384, 1792, 3392};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001FC5D0, 0xB4, 0x001FE410, 0xB4, func_001FC5D0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, mirrored_cp, 4}, {1792, mirrored_cpx, 5}, {3392, mirrored_cpx, 6}};
    factory_setup(ctx, o, parts, self);
    // Goes into the extra space of the third part, 1408 bytes in, as an extended part has room
    // there.
    placements_store(ctx, o + 3392 + 1408, placements_r(placement_ry, factory_gp_less(31700)), self);
}

GUEST_FUNCTION2(0x001FC690, 0x68, 0x001FE4D0, 0x68, func_001FC690) { mirrored_release_emitters(ctx, self); }
GUEST_FUNCTION2(0x001FC700, 0x150, 0x001FE540, 0x150, func_001FC700) { mirrored_four_emitters(ctx, self); }
GUEST_FUNCTION2(0x001FC850, 0x68, 0x001FE690, 0x68, func_001FC850) { mirrored_release_emitters(ctx, self); }
GUEST_FUNCTION2(0x001FC8C0, 0x150, 0x001FE700, 0x150, func_001FC8C0) { mirrored_four_emitters(ctx, self); }

GUEST_FUNCTION2(0x001FCA10, 0x58, 0x001FE850, 0x58, func_001FCA10) {
    static constexpr u16 offsets[] = {384, 1792, 3200};
    factory_release(ctx, arg<0>(ctx), offsets, self);
}

GUEST_FUNCTION2(0x001FCA70, 0xCC, 0x001FE8B0, 0xCC, func_001FCA70) {
    u32 o = arg<0>(ctx);
    // The extended part comes last, so the offsets are still those of a plain row and its greater
    // size moves nothing.
    static constexpr FactorySetupPart parts[] = {{384, mirrored_cp, 25}, {1792, mirrored_cp, 26}, {3200, mirrored_cpx, 27}};
    factory_setup(ctx, o, parts, self);
    placements_axis(ctx, o + 3200, mirrored_z, mirrored_x, self);
}

GUEST_FUNCTION2(0x001FCB40, 0x68, 0x001FE980, 0x68, func_001FCB40) { mirrored_release_row(ctx, 4, self); }

GUEST_FUNCTION2(0x001FCBB0, 0x84, 0x001FE9F0, 0x84, func_001FCBB0) {
    static constexpr u8 ids[] = {21, 22, 23, 24};
    mirrored_setup_row(ctx, ids, 4, self);
}

GUEST_FUNCTION2(0x001FCC40, 0x48, 0x001FEA80, 0x48, func_001FCC40) { mirrored_release(ctx, 1792, self); }

GUEST_FUNCTION2(0x001FCC90, 0xB4, 0x001FEAD0, 0xB4, func_001FCC90) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, mirrored_cp, 18}, {1792, mirrored_cpx, 20}};
    factory_setup(ctx, o, parts, self);
    placements_axis(ctx, o + 1792, mirrored_z, mirrored_x, self);
}

}  // namespace guest
