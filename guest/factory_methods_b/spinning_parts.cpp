// The five spinning parts that fade in, spread apart in Y, spin about Y at their own rates and
// fade out once a parameter moves their timer on; and the classes after them: part rows,
// particle fields stopped by a parameter, and extended parts with bases.
#include "guest/factory_methods_b/factory_methods_b.h"

namespace guest {

GUEST_DECLARE(func_0013AEA0);  // identity
GUEST_DECLARE(func_0013AD00);  // rotate about Z
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // set row 3

namespace {

constexpr FactoryPartKind spin_cp = factory_common, spin_cpx = factory_common_ext;
constexpr u32 spin_timer = 352;
constexpr f32 spin_fade_out = 1000.0f, spin_end = 1015.0f;

struct SpinPart {
    f32 lift, rate, scale;
};
constexpr SpinPart spin_parts[5] = {{0.0f, 0.05235988f, 1.0f},
                                    {3.0f, 0.06283186f, 0.95f},
                                    {-3.0f, 0.044879895f, 0.95f},
                                    {6.0f, 0.05235988f, 0.8f},
                                    {-6.0f, 0.03926991f, 0.8f}};
constexpr ColourTarget spin_five[] = {{384, factory_slot_colour},
                                      {1792, factory_slot_colour},
                                      {3200, factory_slot_colour},
                                      {4608, factory_slot_colour},
                                      {6016, factory_slot_colour}};

KV_INLINE void spin_alpha(GuestContext* ctx, u32 o, f32 alpha, const ColourTarget* to, u32 n, u32 ra) {
    const f32 c[4] = {1.0f, 1.0f, 1.0f, alpha};
    factory_colour_parts(ctx, o, c, to, n, ra);
}

// `to` = left x right through a fresh identity, as every product of the step is kept.
void spin_product(GuestContext* ctx, u32 to, u32 left, u32 right, u32 scratch, u32 ra) {
    call(ctx, func_002ABB90, ra, scratch, left, right);
    call(ctx, func_002AC130, ra, to);
    fma_copy_words(ctx, to, scratch, 16);
}

void spin_release(GuestContext* ctx, const u16* offsets, u32 n, u32 ra) { factory_release(ctx, arg<0>(ctx), offsets, n, ra); }
constexpr u16 spin_row[] = {384, 1792, 3200, 4608, 6016};

constexpr f32 spin_rect[4] = {0.56640625f, 0.44140625f, 0.68359375f, 0.55859375f};
void spin_stop(GuestContext* ctx) {
    if (arg<1>(ctx) == 1) st<u8>(ctx, arg<0>(ctx) + 1008, 0);  // the field's running flag
}

// The step method's own 4304-byte frame, as its two inner entries find it: the saved registers
// ($f20..$f25 at +0..+20, $s0 +32, $s1 +48, $ra +64), Rz at +4144, and per part its vectors,
// working matrices, copies and products.
constexpr u32 spin_frame = 4304, spin_rz = 4144;
struct SpinSlots {
    u16 t_vec, t_copy, angle, r_copy, s_vec, s_copy, t_work, r_work, s_work;
    u16 scratch[3], product[3];
};
constexpr SpinSlots spin_slots[5] = {
    {3728, 3744, 4300, 3808, 3872, 3888, 976, 912, 848, {2000, 1936, 1872}, {3952, 4016, 4080}},
    {3312, 3328, 4296, 3392, 3456, 3472, 784, 720, 656, {1808, 1744, 1680}, {3536, 3600, 3664}},
    {2896, 2912, 4292, 2976, 3040, 3056, 592, 528, 464, {1616, 1552, 1488}, {3120, 3184, 3248}},
    {2480, 2496, 4288, 2560, 2624, 2640, 400, 336, 272, {1424, 1360, 1296}, {2704, 2768, 2832}},
    {2064, 2080, 4284, 2144, 2208, 2224, 208, 144, 80, {1232, 1168, 1104}, {2288, 2352, 2416}},
};

KV_INLINE u32 spin_sp(GuestContext* ctx, u32 offset) { return reg(ctx, SP) + offset; }

// Product k of part i into its copy, from the left operand and the right one already built.
void spin_frame_product(GuestContext* ctx, const SpinSlots& s, u32 k, u32 left, u32 right, u32 ra) {
    spin_product(ctx, spin_sp(ctx, s.product[k]), left, right, spin_sp(ctx, s.scratch[k]), ra);
}

// Steps 8b to 8e of part i over the frame: its spin, its scale, the three products, the placement.
void spin_frame_from_spin(GuestContext* ctx, u32 o, u32 i, u32 ra) {
    const SpinSlots& s = spin_slots[i];
    st_f(ctx, spin_sp(ctx, s.angle), fmul(ld_f(ctx, o + spin_timer), spin_parts[i].rate));
    placements_matrix(ctx, spin_sp(ctx, s.r_work), 0, placements_r(placement_ry, spin_sp(ctx, s.angle)), ra);
    call(ctx, func_0013ADA0, ra, spin_sp(ctx, s.r_copy), spin_sp(ctx, s.r_work));
    f32 k = spin_parts[i].scale;
    placements_matrix(ctx, spin_sp(ctx, s.s_work), spin_sp(ctx, s.s_vec), placements_s(k, k, k), ra);
    call(ctx, func_0013ADA0, ra, spin_sp(ctx, s.s_copy), spin_sp(ctx, s.s_work));
    spin_frame_product(ctx, s, 0, spin_sp(ctx, s.s_copy), spin_sp(ctx, spin_rz), ra);
    spin_frame_product(ctx, s, 1, spin_sp(ctx, s.product[0]), spin_sp(ctx, s.r_copy), ra);
    spin_frame_product(ctx, s, 2, spin_sp(ctx, s.product[1]), spin_sp(ctx, s.t_copy), ra);
    vcall(ctx, o + spin_row[i], factory_part_vtable, factory_slot_placement, ra, spin_sp(ctx, s.product[2]));
}

// Steps 9 and 10 from an inner entry: the parts step, the caller's frame is closed and $v0 = r.
void spin_frame_return(GuestContext* ctx, u32 ra) {
    u32 o = reg(ctx, S1), r = reg(ctx, S0), sp = reg(ctx, SP);
    factory_step_parts(ctx, o, ctx->fpr[25], ra);
    for (u32 i = 0; i < 6; ++i) ctx->fpr[20 + i] = ld_f(ctx, sp + 4 * i);  // no poll: six floats
    set_reg64(ctx, S0, ld<u64>(ctx, sp + 32));
    set_reg64(ctx, S1, ld<u64>(ctx, sp + 48));
    set_reg64(ctx, RA, ld<u64>(ctx, sp + 64));
    set_reg(ctx, SP, sp + spin_frame);
    ret(ctx, r);
}

}  // namespace

// Parameter 1 moves the timer on to the fade-out, once.
GUEST_FUNCTION2(0x00201CC0, 0x38, 0x00203B00, 0x38, func_00201CC0) {
    u32 o = arg<0>(ctx);
    if (arg<1>(ctx) == 1 && ld_f(ctx, o + spin_timer) < spin_fade_out) st_f(ctx, o + spin_timer, spin_fade_out);
}

// Its result is its own: 1 once the timer has reached the end of the fade-out.
GUEST_FUNCTION2(0x00201D00, 0x9F0, 0x00203B40, 0x9F0, func_00201D00) {
    if (entry == self + 0x700) {  // after T3's working matrix was made the identity
        u32 o = reg(ctx, S1);
        const SpinSlots& s3 = spin_slots[3];
        call(ctx, func_00164B80, self, spin_sp(ctx, s3.t_work), spin_sp(ctx, s3.t_vec));
        call(ctx, func_0013ADA0, self, spin_sp(ctx, s3.t_copy), spin_sp(ctx, s3.t_work));
        spin_frame_from_spin(ctx, o, 3, self);
        const SpinSlots& s4 = spin_slots[4];
        placements_matrix(ctx, spin_sp(ctx, s4.t_work), spin_sp(ctx, s4.t_vec), placements_t(0, ctx->fpr[24], 0), self);
        call(ctx, func_0013ADA0, self, spin_sp(ctx, s4.t_copy), spin_sp(ctx, s4.t_work));
        spin_frame_from_spin(ctx, o, 4, self);
        spin_frame_return(ctx, self);
        return;
    }
    if (entry == self + 0x900) {  // at the first product of the last part, with the caller's operands
        u32 o = reg(ctx, S1);
        const SpinSlots& s4 = spin_slots[4];
        call(ctx, func_002ABB90, self, reg(ctx, A0), reg(ctx, A1), spin_sp(ctx, spin_rz));
        call(ctx, func_002AC130, self, spin_sp(ctx, s4.product[0]));
        fma_copy_words(ctx, spin_sp(ctx, s4.product[0]), spin_sp(ctx, s4.scratch[0]), 16);
        spin_frame_product(ctx, s4, 1, spin_sp(ctx, s4.product[0]), spin_sp(ctx, s4.r_copy), self);
        spin_frame_product(ctx, s4, 2, spin_sp(ctx, s4.product[1]), spin_sp(ctx, s4.t_copy), self);
        vcall(ctx, o + spin_row[4], factory_part_vtable, factory_slot_placement, self, spin_sp(ctx, s4.product[2]));
        spin_frame_return(ctx, self);
        return;
    }
    u32 o = arg<0>(ctx);
    f32 dt = arg_f<0>(ctx);
    f32 lift[5];
    for (u32 i = 0; i < 5; ++i) lift[i] = spin_parts[i].lift;  // no poll: five floats
    f32 t = fadd(ld_f(ctx, o + spin_timer), dt);
    st_f(ctx, o + spin_timer, t);
    if (t < 15.0f) spin_alpha(ctx, o, fdiv(t, 15.0f), spin_five, 1, self);
    t = ld_f(ctx, o + spin_timer);
    if (t < 30.0f) {
        f32 a = fdiv(t, 30.0f);
        spin_alpha(ctx, o, a, spin_five + 1, 2, self);
        lift[1] = fmul(3.0f, a);
        lift[2] = fmul(-3.0f, a);
    }
    t = ld_f(ctx, o + spin_timer);
    if (t < 45.0f) {
        f32 b = fdiv(t, 45.0f);
        spin_alpha(ctx, o, b, spin_five + 3, 2, self);
        lift[3] = fmul(6.0f, b);
        lift[4] = fmul(-6.0f, b);
    }
    t = ld_f(ctx, o + spin_timer);
    if (t > spin_fade_out && t < spin_end) spin_alpha(ctx, o, fdiv(fsub(spin_end, t), 15.0f), spin_five, 5, self);
    t = ld_f(ctx, o + spin_timer);
    u32 done = t < spin_end ? 0 : 1;

    Frame f(ctx, 0x200);
    u32 rz = f.at(0), tm = f.at(0x40), rm = f.at(0x80), sm = f.at(0xC0), p = f.at(0x100), scratch = f.at(0x140),
        angle = f.at(0x180);
    placements_store(ctx, rz, placements_r(placement_rz, factory_gp_less(31784)), self);
    for (u32 i = 0; i < 5; ++i) {
        poll(ctx);
        const SpinPart& s = spin_parts[i];
        placements_store(ctx, tm, placements_t(0, lift[i], 0), self);
        st_f(ctx, angle, fmul(ld_f(ctx, o + spin_timer), s.rate));
        placements_store(ctx, rm, placements_r(placement_ry, angle), self);
        placements_store(ctx, sm, placements_s(s.scale, s.scale, s.scale), self);
        spin_product(ctx, p, sm, rz, scratch, self);
        spin_product(ctx, p, p, rm, scratch, self);
        spin_product(ctx, p, p, tm, scratch, self);
        vcall(ctx, o + spin_row[i], factory_part_vtable, factory_slot_placement, self, p);
    }
    factory_step_parts(ctx, o, dt, self);
    ret(ctx, done);
}

GUEST_ENTRY_EU(0x00202400, func_00201D00);
GUEST_ENTRY_EU(0x00202600, func_00201D00);

// The parts start transparent; the attach comes first.
GUEST_FUNCTION2(0x002026F0, 0xA0, 0x00204530, 0xA0, func_002026F0) {
    if (entry == self + 0x10) {  // without the attach, from the caller's 48-byte frame
        u32 o = arg<0>(ctx), c = reg(ctx, SP) + 32;
        set_reg(ctx, S0, o);
        st_f(ctx, o + spin_timer, 0.0f);
        static constexpr f32 clear[4] = {1.0f, 1.0f, 1.0f, 0.0f};
        for (u32 i = 0; i < 4; ++i) st_f(ctx, c + 4 * i, clear[i]);  // no poll: four floats
        for (const ColourTarget& t : spin_five) {
            poll(ctx);
            vcall(ctx, o + t.offset, factory_part_vtable, t.slot, self, c);
        }
        fmb_return_through(ctx, 48);
        return;
    }
    AttachArgs args = factory_attach_args(ctx);
    factory_attach(ctx, args, self);
    st_f(ctx, args.object + spin_timer, 0.0f);
    spin_alpha(ctx, args.object, 0.0f, spin_five, 5, self);
}

GUEST_ENTRY_EU(0x00202700, func_002026F0);

GUEST_FUNCTION2(0x00202790, 0x78, 0x002045D0, 0x78, func_00202790) { spin_release(ctx, spin_row, 5, self); }

GUEST_FUNCTION2(0x00202810, 0xB4, 0x00204650, 0xB4, func_00202810) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, spin_cp, 3}, {1792, spin_cp, 3}, {3200, spin_cp, 3}, {4608, spin_cp, 3}, {6016, spin_cp, 3}};
    factory_setup(ctx, o, parts, self);
    for (const FactorySetupPart& p : parts) {
        poll(ctx);
        st<u8>(ctx, o + p.offset + 1332, 1);
    }
}

GUEST_FUNCTION2(0x002028D0, 0x58, 0x00204710, 0x58, func_002028D0) {
    static constexpr u16 offsets[] = {384, 1984, 3392};
    spin_release(ctx, offsets, 3, self);
}

GUEST_FUNCTION2(0x00202930, 0x6C, 0x00204770, 0x6C, func_00202930) {
    static constexpr FactorySetupPart parts[] = {{384, spin_cpx, 0}, {1984, spin_cp, 1}, {3392, spin_cp, 2}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x002029A0, 0x14, 0x002047E0, 0x14, func_002029A0) { spin_stop(ctx); }
GUEST_FUNCTION2(0x002029C0, 0x38, 0x00204800, 0x38, func_002029C0) {
    static constexpr u16 offsets[] = {352};
    spin_release(ctx, offsets, 1, self);
}
GUEST_FUNCTION2(0x00202A00, 0x88, 0x00204840, 0x88, func_00202A00) {
    static constexpr f32 v[5] = {2.0f, 4.0f, 1.0f, 40.0f, 20.0f};
    fmb_field(ctx, spin_rect, v, self);
}
GUEST_FUNCTION2(0x00202A90, 0x14, 0x002048D0, 0x14, func_00202A90) { spin_stop(ctx); }
GUEST_FUNCTION2(0x00202AB0, 0x38, 0x002048F0, 0x38, func_00202AB0) {
    static constexpr u16 offsets[] = {352};
    spin_release(ctx, offsets, 1, self);
}
GUEST_FUNCTION2(0x00202AF0, 0x84, 0x00204930, 0x84, func_00202AF0) {
    static constexpr f32 v[5] = {2.0f, 1.0f, 1.0f, 50.0f, 40.0f};
    fmb_field(ctx, spin_rect, v, self);
}

GUEST_FUNCTION2(0x00202B80, 0x48, 0x002049C0, 0x48, func_00202B80) { spin_release(ctx, spin_row, 2, self); }

GUEST_FUNCTION2(0x00202BD0, 0x54, 0x00204A10, 0x54, func_00202BD0) {
    static constexpr FactorySetupPart parts[] = {{384, spin_cp, 12}, {1792, spin_cp, 13}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

GUEST_FUNCTION2(0x00202C30, 0x68, 0x00204A70, 0x68, func_00202C30) {
    static constexpr u16 offsets[] = {384, 1984, 3584, 5184};
    spin_release(ctx, offsets, 4, self);
}

// The third part's basis carries the flag 0; the fourth gets none.
GUEST_FUNCTION2(0x00202CA0, 0x1A4, 0x00204AE0, 0x1A4, func_00202CA0) {
    u32 o = arg<0>(ctx);
    static constexpr FactorySetupPart parts[] = {{384, spin_cpx, 14}, {1984, spin_cpx, 15}, {3584, spin_cpx, 16}, {5184, spin_cpx, 17}};
    factory_setup(ctx, o, parts, self);
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        Frame f(ctx, 0x20);
        call(ctx, func_0013E630, self, f.at(0), 0.0f, 1.0f, 0.0f, 1.0f);
        call(ctx, func_0013E630, self, f.at(0x10), 0.0f, 0.0f, -1.0f, 1.0f);
        call(ctx, func_001811E0, self, o + parts[i].offset, i < 2 ? 1u : 0u, f.at(0), f.at(0x10));
    }
}

// Entered at +0x14 the first part's slot comes from the table the caller left in $t9; the rest
// runs on the object in $s0 and closes the caller's frame, a release method's 32 bytes.
GUEST_FUNCTION2(0x00202E50, 0x68, 0x00204C90, 0x68, func_00202E50) {
    if (entry == self + 0x14) {
        u32 o = reg(ctx, S0);
        call_ptr(ctx, ld<u32>(ctx, reg(ctx, T9) + factory_slot_release), self, o + spin_row[0]);
        for (u32 i = 1; i < 4; ++i) {
            poll(ctx);
            vcall(ctx, o + spin_row[i], factory_part_vtable, factory_slot_release, self);
        }
        call(ctx, func_001B56D0, self, o);
        fmb_return_through(ctx, 32);
        return;
    }
    spin_release(ctx, spin_row, 4, self);
}
GUEST_ENTRY_EU(0x00202E64, func_00202E50);

GUEST_FUNCTION2(0x00202EC0, 0x84, 0x00204D00, 0x84, func_00202EC0) {
    static constexpr FactorySetupPart parts[] = {{384, spin_cp, 7}, {1792, spin_cp, 8}, {3200, spin_cp, 9}, {4608, spin_cp, 10}};
    factory_setup(ctx, arg<0>(ctx), parts, self);
}

}  // namespace guest
