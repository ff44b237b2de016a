// The spawned-object record's set-up: what the record holds is released, a new factory object of
// a type is created and placed, and a slot from the pool is attached to it. Four inner entries
// resume the set-up on its 112-byte frame.
#include "guest/modes_f/modes_f.h"

namespace guest {

GUEST_DECLARE2(func_00318060, 0x00318060, 0x0031CDA0);  // a slot from the pool
GUEST_DECLARE2(func_00319D90, 0x00319D90, 0x0031EAD0);  // slot of a radius only

namespace {
// The frame: the 128-bit saves of $s0..$s5 at +0..+80 and $ra at +96. In the body $s2 is the
// record, $s1 the owner, $s3 the type id and $s0 the matrix, later the slot-pool owner.
constexpr u32 k_spawned_frame = 112;
constexpr Reg k_spawned_saved[6] = {S0, S1, S2, S3, S4, S5};

void spawned_save(GuestContext* ctx, Reg r) {
    for (u32 i = 0; i < 6; ++i)  // no poll: six registers
        if (k_spawned_saved[i] == r) st128(ctx, reg(ctx, SP) + 16 * i, ctx->gpr[r]);
}

void spawned_release_slot(GuestContext* ctx, u32 slot, u32 ra) {
    vcall(ctx, slot, HitVolume::vtable_offset, HitVolume::slot_deactivate, ra);
    SpawnedObjectRecord::slot.set(ctx, reg(ctx, S2), 0);
}

// Steps 1 (from the object test, or from the slot release) to 8, and the frame's end. The
// Japanese routine also clears the record's word +80 once it has made an object.
void spawned_body(GuestContext* ctx, bool test_object, bool slot_released, u32 ra, bool clears_word80 = false) {
    u32 rec = reg(ctx, S2);
    if (!slot_released && (!test_object || SpawnedObjectRecord::object.get(ctx, rec) != 0)) {
        u32 slot = SpawnedObjectRecord::slot.get(ctx, rec);
        if (slot != 0) spawned_release_slot(ctx, slot, ra);
        slot_released = true;
    }
    if (slot_released) {
        u32 object = SpawnedObjectRecord::object.get(ctx, rec);
        if (object != 0) {
            vcall(ctx, object, 144, 88, ra);
            SpawnedObjectRecord::object.set(ctx, rec, 0);
        }
    }
    u32 owner = reg(ctx, S1);
    u32 object = modes_create(ctx, owner, reg(ctx, S3) & 0xFFFF, 0, BattleState::time_node, ra);
    SpawnedObjectRecord::object.set(ctx, rec, object);
    if (object != 0) {
        modes_e_copy64(ctx, rec + SpawnedObjectRecord::matrix, reg(ctx, S0));
        vcall(ctx, object, 144, 116, ra, rec + SpawnedObjectRecord::matrix);
        u32 pool = vcall(ctx, owner, FighterCombat::vtable_offset, FighterCombat::slot_pool_owner, ra);
        set_reg(ctx, S0, pool);
        if (pool != 0) {
            u32 slot = call(ctx, func_00318060, ra, pool);
            SpawnedObjectRecord::slot.set(ctx, rec, slot);
            modes_e_slot_params_copy(ctx, slot + ModeSlot::info, pool + FighterCombat::template_info);
            call(ctx, func_00319D90, ra, slot, ld_f(ctx, pool + 30272));
            modes_e_copy64(ctx, slot + HitVolume::transform, rec + SpawnedObjectRecord::matrix);
        }
        if (clears_word80) st<u32>(ctx, rec + SpawnedObjectRecord::size, 0);
    }
    u32 sp = reg(ctx, SP);
    for (u32 i = 0; i < 6; ++i) ctx->gpr[k_spawned_saved[i]] = ld128(ctx, sp + 16 * i);  // no poll: six registers
    set_reg64(ctx, RA, ld<u64>(ctx, sp + 96));
    set_reg(ctx, SP, sp + k_spawned_frame);
}

// The set-up from the start (with its frame) or from the entry past the frame: the arguments
// into the saved registers, then the body.
void spawned_set_up(GuestContext* ctx, bool opens_frame, bool clears_word80, u32 ra) {
    if (opens_frame) {
        set_reg(ctx, SP, reg(ctx, SP) - k_spawned_frame);
        st<u64>(ctx, reg(ctx, SP) + 96, reg64(ctx, RA));
        const Reg first[4] = {S5, S4, S3, S2};
        for (Reg r : first) spawned_save(ctx, r);  // no poll: four registers
    }
    set_reg(ctx, S3, arg<2>(ctx));
    spawned_save(ctx, S1);
    set_reg(ctx, S2, arg<0>(ctx));
    spawned_save(ctx, S0);
    set_reg(ctx, S1, arg<1>(ctx));
    set_reg(ctx, S0, arg<3>(ctx));
    spawned_body(ctx, true, false, ra, clears_word80);
}
}  // namespace

// When the record holds no object at the start its slot word is left as it is.
GUEST_FUNCTION_EU(0x00350000, 0x270, func_00350000) {
    u32 at = entry != 0 ? entry - self : 0;
    if (at == 0x44) {
        // The slot release itself: $a0 is the record's slot.
        spawned_release_slot(ctx, arg<0>(ctx), self);
        return spawned_body(ctx, false, true, self);
    }
    if (at == 0x28 || at == 0x34) {
        if (at == 0x28) set_reg(ctx, S1, arg<1>(ctx));
        set_reg(ctx, S0, arg<3>(ctx));
        return spawned_body(ctx, at == 0x28, false, self);
    }
    spawned_set_up(ctx, at != 0x18, false, self);
}
// The Japanese routine: the same set-up from its only entry, and the record's word +80 cleared.
GUEST_FUNCTION_JP(0x00355120, 0x274, func_00350000) { spawned_set_up(ctx, true, true, self); }

GUEST_ENTRY_EU(0x00350018, func_00350000);
GUEST_ENTRY_EU(0x00350028, func_00350000);
GUEST_ENTRY_EU(0x00350034, func_00350000);
GUEST_ENTRY_EU(0x00350044, func_00350000);

}  // namespace guest
