// The set-up methods from 0x17F190 to 0x180840 whose factory classes embed particle emitters: each
// resets the part list, configures its emitters with the class's tuning and appends them. Three of
// them have continuation entries inside their bodies; those bodies are written out instruction by
// instruction from their entries (a call's delay slot runs before the call, and an entry at the
// delay slot runs it without the call).
#include "guest/common_object/common_object.h"

namespace guest {

namespace {

// The emitter managers' tuning, for func_001D0870 on the part at +352.
struct EmitterTuning {
    // Passed to func_001D0870 in this order, with a and b replaced by guest addresses. The bodies
    // written out by register carry the same values: count in $a1, cell in $a2, one_shot in $a3, a
    // in $t0, b in $t1, and the five floats in $f12 to $f16.
    u32 count, cell, one_shot;
    f32 a[4], b[4];
    f32 interval, low, high, size, duration;
};
constexpr EmitterTuning emitter_17FEF0 = {128, 2, 0, {12.0f, 3.0f, 12.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, 24.0f, 1260.0f, 1290.0f, 0.66f, 0.0f};
// Differs from what func_00180160 loads by hand in the cell alone: 1 here, 2 there.
constexpr EmitterTuning emitter_180210 = {64, 1, 1, {1.0f, 1.0f, 1.0f, 1.0f}, {0.3f, 0.3f, 0.3f, 1.0f}, 1.0f, 60.0f, 120.0f, 0.66f, 0.0f};
constexpr EmitterTuning emitter_180320 = {40, 0, 1, {7.0f, 7.0f, 7.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, 0.1f, 80.0f, 120.0f, 0.66f, 0.0f};

// Both addresses lie in the same part: +448 is 96 bytes into the part at +352. In this file the
// order of these two calls is a property of the class: func_00180410 makes them the other way
// round.
void emitter_presets(GuestContext* ctx, u32 o, u32 ra) {
    call(ctx, func_001EA540, ra, o + 448);
    call(ctx, func_001EA6C0, ra, o + 352);
}

// The part list is reset before anything is appended, otherwise the append would add to the
// earlier list. The vectors are built in guest stack memory because the callee takes guest
// addresses, so the frame has to outlive the call.
void emitter_manager_setup(GuestContext* ctx, u32 o, const EmitterTuning& t, u32 ra) {
    call(ctx, func_001B5750, ra, o);
    Frame f(ctx, 0x20);
    // A sits above B here as it does in the hand-written frame, where they are at +48 and +32.
    u32 a = f.at(0x10), b = f.at(0);
    vector_put(ctx, a, t.a[0], t.a[1], t.a[2], t.a[3]);
    vector_put(ctx, b, t.b[0], t.b[1], t.b[2], t.b[3]);
    call(ctx, func_001D0870, ra, o + 352, t.count, t.cell, t.one_shot, a, b, t.interval, t.low, t.high, t.size, t.duration);
    part_append(ctx, o, o + 352, ra);
    emitter_presets(ctx, o, ra);
}

// Slot +76 of every 560-byte element of the emitter at +352 (count at object +976, array at +980),
// the count read again after each call.
void emitter_element_loop(GuestContext* ctx, u32 o, u32 p, u32 q, u32 r, u32 s, u32 ra) {
    // The comparison is signed, so a zero or negative count makes no pass. With a count of 8 the
    // elements visited are at array + 0, 560, and so on up to 3920.
    for (u32 i = 0; (s32)i < ld<s32>(ctx, o + 976); ++i) {
        poll(ctx);
        // The array address is read again in each pass like the count, so a call that replaces the
        // array is followed correctly.
        u32 e = ld<u32>(ctx, o + 980) + 560 * i;
        vcall(ctx, e, 0, 76, ra, p, q, r, s);
    }
}

// The record emitter at +352 (count elements, three ranges) and its element loop.
void emitter_records_352(GuestContext* ctx, u32 o, u32 count, const f32* ranges, const u32* loop, u32 ra) {
    // The count goes in before the element loop, because the loop walks whatever count and array
    // the part holds by then. Both words are inside this part: +976 is 624 bytes into it and +980
    // is 628.
    call(ctx, func_001DAFD0, ra, o + 352, count);
    // The six floats are three low and high pairs; func_0017F1E0 for example passes 10 to 30, 4 to
    // 8 and 0.2 to 2.
    call(ctx, func_001DAC40, ra, o + 352, ranges[0], ranges[1], ranges[2], ranges[3], ranges[4], ranges[5]);
    emitter_element_loop(ctx, o, loop[0], loop[1], loop[2], loop[3], ra);
    part_append(ctx, o, o + 352, ra);
}

// The emitter manager at +992 with its records' values, directions, colours and texture cell.
void emitter_manager_992(GuestContext* ctx, u32 o, u32 count, u32 ra) {
    // This part starts 640 bytes after the one at +352, and the callers append it second, so the
    // list order is +352, then +992.
    u32 m = o + 992;
    call(ctx, func_001DAA90, ra, m, count);
    call(ctx, func_001DA530, ra, m, 30.0f, 60.0f);
    // Five vectors of 16 bytes, at 0 to 0x40. They have separate slots, so no later vector
    // overwrites one whose address was already handed to a callee.
    Frame f(ctx, 0x50);
    vector_put(ctx, f.at(0), -2.0f, -2.0f, -2.0f, 1.0f);
    vector_put(ctx, f.at(0x10), 2.0f, 2.0f, 2.0f, 1.0f);
    call(ctx, func_001DA290, ra, m, f.at(0), f.at(0x10));
    call(ctx, func_001DA1C0, ra, m, 0.1f, 0.3f);
    vector_put(ctx, f.at(0x20), 0.5f, 0.45f, 0.4f, 1.0f);
    vector_put(ctx, f.at(0x30), 0.5f, 0.3f, 0.2f, 1.0f);
    call(ctx, func_001D9B90, ra, m, f.at(0x20), f.at(0x30));
    // In units of 1/256 these are 64.5, 240.5, 79.5 and 255.5: a 16 by 16 cell whose edges are
    // pulled in by half a unit, from 64 to 80 and from 240 to 256.
    vector_put(ctx, f.at(0x40), 0.251953125f, 0.939453125f, 0.310546875f, 0.998046875f);
    call(ctx, func_001DA9A0, ra, m, f.at(0x40));
    part_append(ctx, o, m, ra);
}

// The 64-byte frame of the three bodies with entries: $s0 at +0, $ra at +16, vector B at +32 and
// vector A at +48.
constexpr SavedRegister emitter_saved[] = {{RA, 16, false}, {S0, 0, false}};
// Runs for an ordinary call and not for an entry further in, which must arrive with $sp already
// lowered by 64, the old $s0 and $ra stored at +0 and +16, and $s0 holding the object. The later
// steps rely on exactly that state.
u32 emitter_prologue(GuestContext* ctx, u32 ra) {
    set_reg64(ctx, SP, reg64(ctx, SP) - 64);
    u32 sp = reg(ctx, SP);
    st<u64>(ctx, sp, reg64(ctx, S0));
    st<u64>(ctx, sp + 16, reg64(ctx, RA));
    u32 o = arg<0>(ctx);
    // The object moves to $s0 because $a0 is reused as scratch straight after the call, for a
    // float constant among other things. The old $s0 has to be stored before this.
    set_reg(ctx, S0, o);
    call(ctx, func_001B5750, ra, o);
    return sp;
}
// $sp is read from the register at the time of each store, so the write lands in the right frame
// whether the prologue ran here or the body was entered further in.
KV_INLINE void emitter_fw(GuestContext* ctx, u32 off, u32 v) { st<u32>(ctx, reg(ctx, SP) + off, v); }
// Takes the raw bits and not a number, so a general register can be moved to a float register
// unchanged: 0x449D8000 arrives as 1260.0.
KV_INLINE void emitter_f(GuestContext* ctx, u32 n, u32 bits) { ctx->fpr[n] = u2f(bits); }
KV_INLINE u32 emitter_s0(GuestContext* ctx) { return reg(ctx, S0); }
// The common tail: the emitter call with its delay slot at `call_at` + 4, the append (its delay
// slot $a1 = $s0 + 352), the two presets, the epilogue, all by offset.
void emitter_tail(GuestContext* ctx, u32 from, u32 call_at, u32 ra) {
    // `from` is the offset at which execution starts, and a step runs if its own offset is not
    // before it. The delay slot at call_at + 4 is tested first because it takes effect before the
    // call; entered exactly there, $t1 is set and the call is skipped.
    if (from <= call_at + 4) set_reg(ctx, T1, reg(ctx, SP) + 32);
    if (from <= call_at) call(ctx, func_001D0870, ra);  // with the registers as they are
    u32 append = call_at + 8;
    if (from <= append) set_reg(ctx, A0, emitter_s0(ctx));
    // With call_at = 0x80 the append call is at 0x8C and this delay slot at 0x90. An entry at
    // +0x90 therefore sets $a1 but appends nothing, and goes on with the presets.
    if (from <= append + 8) set_reg(ctx, A1, emitter_s0(ctx) + 352);
    if (from <= append + 4) call(ctx, func_001B50F0, ra);
    u32 test = append + 12;
    // An entry at this delay slot, +0x98 for call_at = 0x80, loads $a0 without making the call;
    // the next step then overwrites $a0 with the address for the second preset.
    if (from <= test + 4) set_reg(ctx, A0, emitter_s0(ctx) + 448);
    if (from <= test) call(ctx, func_001EA540, ra);
    u32 blend = test + 8;
    if (from <= blend + 4) set_reg(ctx, A0, emitter_s0(ctx) + 352);
    if (from <= blend) call(ctx, func_001EA6C0, ra);
    u32 epilogue = blend + 8;
    // Read after the calls and before the release below, since both saved registers are addressed
    // from the lowered $sp.
    u32 sp = reg(ctx, SP);
    // An entry one instruction later keeps the $ra it came with and restores just $s0.
    if (from <= epilogue) set_reg64(ctx, RA, ld<u64>(ctx, sp + 16));
    if (from <= epilogue + 4) set_reg64(ctx, S0, ld<u64>(ctx, sp));
    // Has no test because the release is the last instruction and each entry reaches it. For
    // func_0017FFB0 the entry at +0xB0 does this and nothing else.
    set_reg64(ctx, SP, reg64(ctx, SP) + 64);
}

// The first four offsets are the whole of vector B. The fifth is a word of vector A that also
// holds 1.0: +52 is its second component and +60 its fourth.
constexpr u32 emitter_b_and_52[] = {32, 36, 40, 44, 52}, emitter_b_and_60[] = {32, 36, 40, 44, 60}, emitter_a_words[] = {48, 52, 56, 60};
// Bit patterns of 1.0, 3.0, 4.0 and 10.0, kept as integers because they pass through general
// registers before they are stored.
constexpr u32 emitter_one = 0x3F800000, emitter_three = 0x40400000, emitter_four = 0x40800000, emitter_ten = 0x41200000;

}  // namespace

// These three have no continuation entries, so nothing can observe their intermediate registers
// and the table-driven form is enough.
GUEST_FUNCTION_EU(0x0017FEF0, 0xC0, func_0017FEF0) { emitter_manager_setup(ctx, arg<0>(ctx), emitter_17FEF0, self); }
GUEST_FUNCTION_EU(0x00180210, 0xB0, func_00180210) { emitter_manager_setup(ctx, arg<0>(ctx), emitter_180210, self); }
GUEST_FUNCTION_EU(0x00180320, 0xB0, func_00180320) { emitter_manager_setup(ctx, arg<0>(ctx), emitter_180320, self); }

// A complete run gives count 128, cell 1, not one-shot, A = (4, 1, 4, 1), B all ones, then 16,
// 1260, 1290, 0.66 and 0. The steps from +0x50 are tested one by one because entries are dense
// there, and each entry must take the registers it skips from its caller.
GUEST_FUNCTION_EU(0x0017FFB0, 0xC0, func_0017FFB0) {
    // An ordinary call has entry 0 and passes every test below. The entry 0x00180000 gives 0x50,
    // so the prologue and the first block are skipped.
    u32 from = entry == 0 ? 0 : entry - self;
    if (from == 0) emitter_prologue(ctx, self);
    // One test covers the whole block because no entry falls between its first instruction and
    // +0x50.
    if (from <= 0x14) {
        set_reg(ctx, A0, emitter_one);
        emitter_f(ctx, 12, f2u(16.0f));
        set_reg(ctx, V1, emitter_four);
        set_reg(ctx, V0, 0x449D8000);
        // arg<0> is $a0, which by now holds the bits of 1.0 and not the object.
        for (u32 off : emitter_b_and_52) emitter_fw(ctx, off, arg<0>(ctx));  // no poll: five words
        emitter_f(ctx, 13, reg(ctx, V0));
        set_reg(ctx, V0, 0x44A14000);
        emitter_f(ctx, 14, reg(ctx, V0));
    }
    // The last use of $a0 as 1.0; it becomes the part's address at +0x64. An entry here stores
    // whatever $a0 its caller left.
    if (from <= 0x50) emitter_fw(ctx, 60, arg<0>(ctx));
    if (from <= 0x54) set_reg(ctx, V0, 0x3F280000);
    if (from <= 0x58) emitter_fw(ctx, 48, reg(ctx, V1));
    // Completes 0x3F28F5C3, which is 0.66, from the upper half set at +0x54. An entry at +0x5C
    // merges the low half into the caller's $v0, and one at +0x60 takes the finished value from
    // it.
    if (from <= 0x5C) set_reg(ctx, V0, reg(ctx, V0) | 0xF5C3);
    if (from <= 0x60) emitter_fw(ctx, 56, reg(ctx, V1));
    if (from <= 0x64) set_reg(ctx, A0, emitter_s0(ctx) + 352);
    if (from <= 0x68) set_reg(ctx, A1, 128);
    if (from <= 0x6C) emitter_f(ctx, 15, reg(ctx, V0));
    if (from <= 0x70) set_reg(ctx, A2, 1);
    if (from <= 0x74) emitter_f(ctx, 16, 0);
    if (from <= 0x78) set_reg(ctx, A3, 0);
    if (from <= 0x7C) set_reg(ctx, T0, reg(ctx, SP) + 48);
    emitter_tail(ctx, from, 0x80, self);
}
// The offset into the body is this address less the function's start. Any address listed here
// needs a matching split in the tests above, or its entry would repeat or drop instructions.
GUEST_ENTRY_EU(0x00180000, func_0017FFB0);
GUEST_ENTRY_EU(0x0018000C, func_0017FFB0);
GUEST_ENTRY_EU(0x00180010, func_0017FFB0);
GUEST_ENTRY_EU(0x00180014, func_0017FFB0);
GUEST_ENTRY_EU(0x00180018, func_0017FFB0);
GUEST_ENTRY_EU(0x0018001C, func_0017FFB0);
GUEST_ENTRY_EU(0x00180020, func_0017FFB0);
GUEST_ENTRY_EU(0x00180028, func_0017FFB0);
GUEST_ENTRY_EU(0x00180030, func_0017FFB0);
GUEST_ENTRY_EU(0x00180038, func_0017FFB0);
GUEST_ENTRY_EU(0x0018003C, func_0017FFB0);
GUEST_ENTRY_EU(0x00180040, func_0017FFB0);
GUEST_ENTRY_EU(0x00180048, func_0017FFB0);
GUEST_ENTRY_EU(0x00180058, func_0017FFB0);
GUEST_ENTRY_EU(0x00180060, func_0017FFB0);

// A complete run gives count 64, cell 0, not one-shot, A = (10, 3, 10, 1), B all ones, then 40,
// 1260, 1290, 0.66 and 0. The entries are at +0x18, +0x78, +0x98 and +0xA8, so the steps between
// those offsets can stay grouped.
GUEST_FUNCTION_EU(0x00180070, 0xC0, func_00180070) {
    u32 from = entry == 0 ? 0 : entry - self;
    if (from == 0) emitter_prologue(ctx, self);
    // Kept apart from the block below because the entry at +0x18 skips it and stores the caller's
    // $v0 as the second component of A.
    if (from <= 0x14) set_reg(ctx, V0, emitter_three);
    if (from <= 0x18) {
        set_reg(ctx, A0, emitter_one);
        emitter_fw(ctx, 52, reg(ctx, V0));
        set_reg(ctx, V1, emitter_ten);
        emitter_f(ctx, 12, f2u(40.0f));
        for (u32 off : emitter_b_and_60) emitter_fw(ctx, off, arg<0>(ctx));  // no poll: five words
        emitter_fw(ctx, 48, reg(ctx, V1));
        emitter_fw(ctx, 56, reg(ctx, V1));
        emitter_f(ctx, 13, f2u(1260.0f));
        emitter_f(ctx, 14, f2u(1290.0f));
    }
    if (from <= 0x60) {
        set_reg(ctx, A0, emitter_s0(ctx) + 352);
        set_reg(ctx, A1, 64);
        set_reg(ctx, V0, 0x3F28F5C3);
        set_reg(ctx, A2, 0);
        emitter_f(ctx, 15, reg(ctx, V0));
    }
    // The entry at +0x78 starts here, with the part, count, cell and the first four floats already
    // in their registers.
    if (from <= 0x78) {
        set_reg(ctx, A3, 0);
        emitter_f(ctx, 16, 0);
        set_reg(ctx, T0, reg(ctx, SP) + 48);
    }
    // With the call at 0x84 the entry at +0x98 lands on the first preset call, after the append,
    // and the one at +0xA8 on the epilogue.
    emitter_tail(ctx, from, 0x84, self);
}
GUEST_ENTRY_EU(0x00180088, func_00180070);
GUEST_ENTRY_EU(0x001800E8, func_00180070);
GUEST_ENTRY_EU(0x00180108, func_00180070);
GUEST_ENTRY_EU(0x00180118, func_00180070);

// A complete run gives count 64, cell 2, one-shot, A all ones, B = (0.3, 0.3, 0.3, 1), then 1, 60,
// 120, 0.66 and 0.
GUEST_FUNCTION_EU(0x00180160, 0xB0, func_00180160) {
    u32 from = entry == 0 ? 0 : entry - self;
    if (from == 0) emitter_prologue(ctx, self);
    if (from <= 0x14) {
        set_reg(ctx, V1, emitter_one);
        set_reg(ctx, A0, 0x3E99999A);
        emitter_fw(ctx, 44, reg(ctx, V1));
        emitter_fw(ctx, 32, arg<0>(ctx));
        emitter_f(ctx, 13, f2u(60.0f));
    }
    // Split off for the entry at +0x30. It needs 0.3 in $a0, 1.0 in $v1 and 60.0 in $f13, with the
    // first and fourth words of B already stored.
    if (from <= 0x30) emitter_fw(ctx, 36, arg<0>(ctx));
    if (from <= 0x34) {
        emitter_fw(ctx, 40, arg<0>(ctx));
        emitter_f(ctx, 14, f2u(120.0f));
        for (u32 off : emitter_a_words) emitter_fw(ctx, off, reg(ctx, V1));  // no poll: four words
        emitter_f(ctx, 12, reg(ctx, V1));
        emitter_f(ctx, 15, 0x3F28F5C3);
    }
    if (from <= 0x60) {
        set_reg(ctx, A0, emitter_s0(ctx) + 352);
        emitter_f(ctx, 16, 0);
        set_reg(ctx, A1, 64);
        set_reg(ctx, A2, 2);
        set_reg(ctx, A3, 1);
        set_reg(ctx, T0, reg(ctx, SP) + 48);
    }
    emitter_tail(ctx, from, 0x78, self);
}
GUEST_ENTRY_EU(0x00180190, func_00180160);

// Two parts, appended in the order +352, +992. The second is configured by its own pair of calls
// and not by emitter_manager_992.
GUEST_FUNCTION_EU(0x0017F1E0, 0x110, func_0017F1E0) {
    static constexpr f32 ranges[6] = {10.0f, 30.0f, 4.0f, 8.0f, 0.2f, 2.0f};
    static constexpr u32 loop[4] = {64, 128, 16, 64};
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    emitter_records_352(ctx, o, 8, ranges, loop, self);
    call(ctx, func_001D98C0, self, o + 992, 16u);
    call(ctx, func_001D9780, self, o + 992, 80u, 128u, 48u, 64u);
    part_append(ctx, o, o + 992, self);
}

// Both emitters get a count of 16; func_0017F590 has the same shape with 8 for both and other
// ranges and loop values.
GUEST_FUNCTION_EU(0x0017F340, 0x160, func_0017F340) {
    static constexpr f32 ranges[6] = {15.0f, 30.0f, 2.0f, 8.0f, 0.2f, 1.5f};
    static constexpr u32 loop[4] = {64, 128, 16, 64};
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    emitter_records_352(ctx, o, 16, ranges, loop, self);
    emitter_manager_992(ctx, o, 16, self);
}

GUEST_FUNCTION_EU(0x0017F590, 0x200, func_0017F590) {
    static constexpr f32 ranges[6] = {15.0f, 20.0f, 2.0f, 4.0f, 0.2f, 1.0f};
    static constexpr u32 loop[4] = {184, 160, 8, 16};
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    emitter_records_352(ctx, o, 8, ranges, loop, self);
    emitter_manager_992(ctx, o, 8, self);
}

// Builds its four vectors after the reset and passes them by guest address; the last two span -12
// to 12 on each axis. The part is appended without either preset call.
GUEST_FUNCTION_EU(0x0017F820, 0xB0, func_0017F820) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    Frame f(ctx, 0x40);
    vector_put(ctx, f.at(0), 0.0f, 0.0f, 1.0f, 1.0f);
    vector_put(ctx, f.at(0x10), 0.0f, 0.0f, 0.0f, 1.0f);
    vector_put(ctx, f.at(0x20), -12.0f, -12.0f, -12.0f, 1.0f);
    vector_put(ctx, f.at(0x30), 12.0f, 12.0f, 12.0f, 1.0f);
    call(ctx, func_001CCB70, self, o + 352, 32u, f.at(0), f.at(0x10), f.at(0x20), f.at(0x30), 1u, 0.75f, 360.0f, 0.0f);
    part_append(ctx, o, o + 352, self);
}

// The word +500 is cleared after the set-up, and the blend preset comes before the test preset.
GUEST_FUNCTION_EU(0x00180410, 0x70, func_00180410) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    call(ctx, func_001CF170, self, o + 352, 10u, 20.0f, 0.4f, 120.0f);
    // This word is 148 bytes into the part just configured, so clearing it earlier would leave the
    // set-up call free to overwrite it.
    st<u32>(ctx, o + 500, 0);
    part_append(ctx, o, o + 352, self);
    call(ctx, func_001EA6C0, self, o + 352);
    call(ctx, func_001EA540, self, o + 448);
}

GUEST_FUNCTION_EU(0x00180540, 0x40, func_00180540) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    call(ctx, func_001D5140, self, o + 352, 2.0f);
    part_append(ctx, o, o + 352, self);
}

}  // namespace guest
