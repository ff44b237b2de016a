// The record emitters that follow a target node: the start that binds the target, the update of
// the kind that moves its own placement node to the target, the step of the kind that spreads a
// frame's records along the path the target travelled, and their small setters. Both keep the
// record loop in $s0 to $s3, $f27 and $f20, where the update's inner entry resumes it.
#include "guest/drawables/drawables.h"
#include "guest/factory_dtors_b/factory_dtors_b.h"

namespace guest {

GUEST_DECLARE_EU(func_001C9670);  // emitter restart
GUEST_DECLARE_EU(func_001C9B60);  // emitter set-up
GUEST_DECLARE_EU(func_001CA1E0);  // record start
GUEST_DECLARE_EU(func_001C9F10);  // record step
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's MT19937 generator
GUEST_DECLARE2(func_001DFA10, 0x001DFA10, 0x001E1340);  // translation matrix of a point
GUEST_DECLARE2(func_001DFB00, 0x001DFB00, 0x001E1430);  // a matrix's translation row
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node and its children dirty
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix

namespace {

using namespace ParticleField;
using EffectDrawableExt::duration;
using EffectDrawableExt::elapsed;
constexpr Field<u32, 680> follow_emitter_target = EffectDrawableExt::object;
constexpr u32 follow_emitter_waiting = 0xC2C60000;  // -99.0: not placed since the start

// Float registers a frame keeps, 4 bytes each from frame + 0.
class FollowEmitterFloats {
public:
    FollowEmitterFloats(GuestContext* ctx, u32 first, u32 last) : ctx_(ctx), first_(first), last_(last) {
        for (u32 r = first; r <= last; ++r) st_f(ctx, reg(ctx, SP) + 4 * (r - first), ctx->fpr[r]);  // no poll: a few registers
    }
    ~FollowEmitterFloats() {
        for (u32 r = first_; r <= last_; ++r) ctx_->fpr[r] = ld_f(ctx_, reg(ctx_, SP) + 4 * (r - first_));  // no poll: a few registers
    }

private:
    GuestContext* ctx_;
    u32 first_, last_;
};

// The target's world matrix copied into a local matrix that starts as the identity.
void follow_emitter_target_matrix(GuestContext* ctx, u32 target, u32 local, u32 ra) {
    call(ctx, func_002AC130, ra, local);
    for (u32 row = 0; row < 4; ++row) st128(ctx, local + 16 * row, ld128(ctx, target + 64 + 16 * row));  // no poll: four rows
}

// A fraction from 0 to 1 out of the next random number, taken as unsigned.
f32 follow_emitter_fraction(GuestContext* ctx, u32 ra) {
    const u32 v = call(ctx, func_00194460, ra);
    return fdiv((f32)v, 4294967296.0f);
}

// The count of records is 0 while a record is due: the start would write record 0 of an empty
// array. None starts, as for an inactive emitter; said once.
bool follow_emitter_no_records(GuestContext* ctx, u32 e) {
    if (count.get(ctx, e) != 0) return false;
    static bool said = false;
    if (!said) {
        said = true;
        log_line("guest", "record emitter %08X has a record due but no records; none starts", e);
    }
    return true;
}

// Starts the record at the next index with the position at `position`, then moves the index on.
void follow_emitter_start_record(GuestContext* ctx, u32 e, u32 position, f32 timer, u32 ra) {
    const u32 record = records.get(ctx, e) + FadeRecord::bytes * slot.get(ctx, e);
    call(ctx, func_001CA1E0, ra, record, position, timer, life.get(ctx, e));
    const u16 next = (u16)(slot.get(ctx, e) + 1);
    slot.set(ctx, e, next);
    if (next >= count.get(ctx, e)) slot.set(ctx, e, 0);
}

// The record loop on its registers: $s3 the emitter, $s2 the result, $s1 the index i, $s0 = 48 i,
// $f27 the time step, $f20 the step value. Entered after a step, it tests that record first.
u32 follow_emitter_records(GuestContext* ctx, bool after_step, u32 ra) {
    const u32 e = reg(ctx, S3);
    if (after_step) goto tested;
    for (; reg(ctx, S1) < count.get(ctx, e); ) {
        poll(ctx);
        call(ctx, func_001C9F10, ra, records.get(ctx, e) + reg(ctx, S0), ParticleField::mesh.get(ctx, e), reg(ctx, S1),
             ctx->fpr[27], ctx->fpr[20]);
    tested:
        if (ld<u8>(ctx, records.get(ctx, e) + reg(ctx, S0) + FadeRecord::active.offset) != 0) set_reg(ctx, S2, 0);
        set_reg(ctx, S1, reg(ctx, S1) + 1);
        set_reg(ctx, S0, reg(ctx, S0) + FadeRecord::bytes);
    }
    return reg(ctx, S2);
}
void follow_emitter_records_begin(GuestContext* ctx, u32 e, f32 dt) {
    set_reg(ctx, S3, e);
    set_reg(ctx, S2, spawning.get(ctx, e) == 0 ? 1 : 0);
    set_reg(ctx, S1, 0);
    set_reg(ctx, S0, 0);
    ctx->fpr[27] = dt;
    ctx->fpr[20] = fmul(scale.get(ctx, e), drift.get(ctx, e));
}

// The placement of the update: the emitter's node at +176 takes the target's position (not its
// rotation or scale) and is marked dirty. Without a target the guest would read guest address 64
// on; the placement is skipped instead.
void follow_emitter_place(GuestContext* ctx, u32 e, u32 local, u32 ra) {
    const u32 target = follow_emitter_target.get(ctx, e);
    if (target == 0) return;
    const u32 matrix = local, position = local + 64, placement = local + 80;
    follow_emitter_target_matrix(ctx, target, matrix, ra);
    call(ctx, func_001DFB00, ra, position, matrix);
    call(ctx, func_001DFA10, ra, placement, position);
    for (u32 row = 0; row < 4; ++row) st128(ctx, e + 176 + 16 * row, ld128(ctx, placement + 16 * row));  // no poll: four rows
    call(ctx, func_002A1E20, ra, e + 176);
}

}  // namespace

// Start: binds the target ($a2, may be 0) and restarts the emitter; its position snapshot at +688
// when there is a target. Entered at +0x60 it stores $v1 at +632 of the emitter in $s0 and returns.
GUEST_FUNCTION_EU(0x002226A0, 120, func_002226A0) {
    if (entry == self + 0x60) {
        st<u32>(ctx, reg(ctx, S0) + 632, reg(ctx, V1));
        const u32 sp = reg(ctx, SP);
        set_reg64(ctx, RA, ld<u64>(ctx, sp + 32));
        ctx->gpr[S1] = ld128(ctx, sp + 16);
        ctx->gpr[S0] = ld128(ctx, sp + 0);
        set_reg64(ctx, SP, reg64(ctx, SP) + 128);
        return;
    }
    Frame f(ctx, 128);
    f.save128(S0, 0);
    f.save128(S1, 16);
    f.save(RA, 32);
    const u32 e = arg<0>(ctx), pass = arg<1>(ctx), target = arg<2>(ctx);
    set_reg(ctx, S0, e);
    elapsed.set(ctx, e, 0.0f);
    follow_emitter_target.set(ctx, e, target);
    call(ctx, func_001C9670, self, e, pass, 0u);
    const u32 bound = follow_emitter_target.get(ctx, e);
    if (bound != 0) {
        follow_emitter_target_matrix(ctx, bound, f.at(48), self);
        st128(ctx, e + EffectDrawableExt::position, ld128(ctx, f.at(48) + 48));
    }
    set_reg(ctx, V1, follow_emitter_waiting);
    st<u32>(ctx, e + 632, follow_emitter_waiting);
}
GUEST_ENTRY_EU(0x00222700, func_002226A0);

// Update of the kind that carries its placement node to the target: $v0 = 1 once the emitter is
// inactive and no record lives. Entered at +0x380 after a record step, it goes on with the loop.
GUEST_FUNCTION_EU(0x00222280, 1012, func_00222280) {
    if (entry == self + 0x380) {
        const u32 result = follow_emitter_records(ctx, true, self);
        const u32 sp = reg(ctx, SP);
        for (u32 r = 20; r <= 28; ++r) ctx->fpr[r] = ld_f(ctx, sp + 4 * (r - 20));  // no poll: nine registers
        set_reg64(ctx, RA, ld<u64>(ctx, sp + 112));
        ctx->gpr[S3] = ld128(ctx, sp + 96);
        ctx->gpr[S2] = ld128(ctx, sp + 80);
        ctx->gpr[S1] = ld128(ctx, sp + 64);
        ctx->gpr[S0] = ld128(ctx, sp + 48);
        set_reg64(ctx, SP, reg64(ctx, SP) + 432);
        ret(ctx, result);
        return;
    }
    Frame f(ctx, 432);
    f.save128(S0, 48);
    f.save128(S1, 64);
    f.save128(S2, 80);
    f.save128(S3, 96);
    f.save(RA, 112);
    FollowEmitterFloats floats(ctx, 20, 28);
    const u32 e = arg<0>(ctx);
    const f32 dt = arg_f<0>(ctx);
    const u32 local = f.at(128), offset = f.at(240);
    f32 timer = accumulator.get(ctx, e);
    if (timer < 0.0f) {
        accumulator.set(ctx, e, 0.0f);
        follow_emitter_place(ctx, e, local, self);
        ret(ctx, 0);
        return;
    }
    timer = fadd(dt, timer);
    accumulator.set(ctx, e, timer);
    const f32 time = fadd(elapsed.get(ctx, e), dt);
    elapsed.set(ctx, e, time);
    const f32 limit = duration.get(ctx, e);
    if (limit > 0.0f && !(time < limit)) spawning.set(ctx, e, 0);
    follow_emitter_place(ctx, e, local, self);
    while (!(accumulator.get(ctx, e) < interval.get(ctx, e)) && spawning.get(ctx, e) != 0) {
        poll(ctx);
        if (follow_emitter_no_records(ctx, e)) break;
        f32 c[3];
        for (int i = 2; i >= 0; --i) {  // no poll: three draws, z first
            const f32 r = scale.get(ctx, e);
            const f32 u = follow_emitter_fraction(ctx, self);
            c[i] = fdiv(fadd(fneg(r), fmul(fsub(r, fneg(r)), u)), 2.0f);
        }
        st_f(ctx, offset, c[0]);
        st_f(ctx, offset + 4, c[1]);
        st_f(ctx, offset + 8, c[2]);
        st_f(ctx, offset + 12, 1.0f);
        follow_emitter_start_record(ctx, e, offset, accumulator.get(ctx, e), self);
        accumulator.set(ctx, e, fsub(accumulator.get(ctx, e), interval.get(ctx, e)));
    }
    follow_emitter_records_begin(ctx, e, dt);
    ret(ctx, follow_emitter_records(ctx, false, self));
}
GUEST_ENTRY_EU(0x00222600, func_00222280);

// Set-up with a lifetime: $f16 at +672, then the emitter set-up with the registers as they are.
GUEST_FUNCTION_EU(0x00222680, 0x20, func_00222680) {
    Frame f(ctx, 16);
    f.save(RA, 0);
    duration.set(ctx, arg<0>(ctx), ctx->fpr[16]);
    call(ctx, func_001C9B60, self);
}

// Step of the kind that spreads a frame's records along the path the target travelled since the
// last frame: the k-th record of a frame starts k intervals of the way from the last position.
GUEST_FUNCTION_EU(0x00222720, 0x450, func_00222720) {
    Frame f(ctx, 256);
    f.save128(S0, 48);
    f.save128(S1, 64);
    f.save128(S2, 80);
    f.save128(S3, 96);
    f.save(RA, 112);
    FollowEmitterFloats floats(ctx, 20, 31);
    const u32 e = arg<0>(ctx);
    const f32 dt = arg_f<0>(ctx);
    const u32 local = f.at(128), spawn = f.at(192);
    const u32 last = e + EffectDrawableExt::position;
    f32 p[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const u32 target = follow_emitter_target.get(ctx, e);
    if (target != 0) {
        follow_emitter_target_matrix(ctx, target, local, self);
        for (u32 i = 0; i < 4; ++i) p[i] = ld_f(ctx, local + 48 + 4 * i);  // no poll: four words
    }
    const auto store_position = [&] {
        for (u32 i = 0; i < 4; ++i) st_f(ctx, last + 4 * i, p[i]);  // no poll: four words
    };
    if (accumulator.get(ctx, e) < 0.0f) {
        if (ld_f(ctx, last) != p[0] || ld_f(ctx, last + 4) != p[1] || ld_f(ctx, last + 8) != p[2]) {
            accumulator.set(ctx, e, 0.0f);
            store_position();
        }
        ret(ctx, 0);
        return;
    }
    const f32 time = fadd(elapsed.get(ctx, e), dt);
    elapsed.set(ctx, e, time);
    const f32 limit = duration.get(ctx, e);
    if (limit > 0.0f && !(time < limit)) spawning.set(ctx, e, 0);
    const f32 a0 = accumulator.get(ctx, e);
    f32 a = fadd(a0, dt);
    for (;;) {
        poll(ctx);
        accumulator.set(ctx, e, a);
        if (interval.get(ctx, e) > a || spawning.get(ctx, e) == 0) break;
        if (follow_emitter_no_records(ctx, e)) break;
        const f32 t = fsub(1.0f, fdiv(fsub(a, a0), dt));
        f32 b[3];
        for (u32 i = 0; i < 3; ++i) {  // no poll: three coordinates
            const f32 from = ld_f(ctx, last + 4 * i);
            b[i] = fmadd(from, fsub(p[i], from), t);
        }
        f32 r[3];
        for (u32 i = 0; i < 3; ++i) r[i] = follow_emitter_fraction(ctx, self);  // no poll: three draws
        const f32 s = scale.get(ctx, e);
        for (u32 i = 0; i < 3; ++i) st_f(ctx, spawn + 4 * i, fadd(b[i], fdiv(fmadd(fneg(s), fadd(s, s), r[2 - i]), 2.0f)));  // no poll: three coordinates
        st_f(ctx, spawn + 12, 1.0f);
        follow_emitter_start_record(ctx, e, spawn, a, self);
        a = fsub(accumulator.get(ctx, e), interval.get(ctx, e));
    }
    store_position();
    follow_emitter_records_begin(ctx, e, dt);
    ret(ctx, follow_emitter_records(ctx, false, self));
}

GUEST_FUNCTION_EU(0x00222B70, 0x8, func_00222B70) { interval.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x00222B80, 0x8, func_00222B80) { duration.set(ctx, arg<0>(ctx), arg_f<0>(ctx)); }
GUEST_FUNCTION_EU(0x00223970, 0x8, func_00223970) { ret(ctx, arg<0>(ctx)); }
GUEST_FUNCTION_EU(0x00223980, 0x8, func_00223980) { ret(ctx, arg<0>(ctx) + 16); }
GUEST_FUNCTION_EU(0x00223990, 0x8, func_00223990) { ret_f(ctx, ld_f(ctx, arg<0>(ctx) + 32)); }

}  // namespace guest
