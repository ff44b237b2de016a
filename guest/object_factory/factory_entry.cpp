// The object factory's entry: it opens the frame every case shares, stores the call's values in it
// and jumps through the type id's jump-table word to the case that builds the class; ids above the
// table build the default 352-byte class. The 21 cases that are functions of their own follow.
#include "guest/object_factory/object_factory.h"

namespace guest {

namespace {

// One table address for each of the two releases. The entry reads the table as 32-bit words, one
// per type id.
constexpr DataAddr factory_jump_table{0x004BBF20, 0x004C27E0};
// Ids 0 to 710 have a word, so the table holds 711 words and the last one lies at offset 2840.
constexpr u32 factory_last_listed_type = 710;

// The default class, for every id the jump table does not list.
FactoryCase factory_default_case() {
    // The -1 and the two trailing zeros leave the index, mode and callback as the entry prepared
    // them; the class brings just its size, constructor and destructor.
    return {0, rel(0x00170B20, 0x00171740), rel(0x001709D0, 0x001715F0), 352, -1, 0, 0};
}

}  // namespace

// Two ways in: the start opens the frame and dispatches, while the inner entry at +0x8c
// (0x00368C1C, or 0x0036EF4C in the Japanese program) goes straight to the default case.
GUEST_FUNCTION2(0x00368B90, 0x164, 0x0036EEC0, 0x164, func_00368B90) {
    // Whoever arrives here must already have the factory frame open, because the common tail
    // closes it and this path does not build one.
    if (entry == self + 0x8c) {
        factory_case_build(ctx, self, factory_default_case());
        return factory_common_tail(ctx, self);
    }
    // The type and count are cut to 16 bits, so 0x10005 counts as 5. All four arguments are read
    // before any register is reused.
    u16 type = (u16)arg<1>(ctx);
    u16 count = (u16)arg<2>(ctx);
    u32 array_out = arg<3>(ctx), size_out = arg<4>(ctx);
    // The frame outlives this body: the common tail closes it after the case.
    set_reg64(ctx, SP, reg64(ctx, SP) - FactoryFrame::size);
    u32 frame = reg(ctx, SP);
    FactoryFrame::saved_ra.set(ctx, frame, reg64(ctx, RA));
    st128(ctx, frame + FactoryFrame::saved_fp, ctx->gpr[FP]);
    // Each register takes a full quadword: $s7 lands at 112 and ends at 128, exactly where the
    // saved $fp begins.
    for (u32 r = 0; r < 8; ++r) {  // no poll: eight registers
        st128(ctx, frame + FactoryFrame::saved_s + 16 * r, ctx->gpr[S0 + r]);
    }
    // The call's values go into the frame because the jump below leaves this body; its local
    // variables do not reach the case or the tail.
    FactoryFrame::type_id.set(ctx, frame, type);
    FactoryFrame::count.set(ctx, frame, count);
    FactoryFrame::array_out.set(ctx, frame, array_out);
    FactoryFrame::size_out.set(ctx, frame, size_out);
    // These registers may be overwritten only now that the loop above has saved the caller's
    // values. They will carry the array ($s1) and the element size ($s0) to the tail.
    set_reg(ctx, S1, 0);
    set_reg(ctx, S0, 0);
    set_reg64(ctx, S2, ~0ull);
    // Mode and callback start at 0, the value they keep when a case's description holds 0 for
    // them.
    FactoryFrame::mode.set(ctx, frame, 0);
    FactoryFrame::callback.set(ctx, frame, 0);
    type = FactoryFrame::type_id.get(ctx, frame);
    // The id is unsigned, so this one upper bound is enough to keep the table read inside its 711
    // words.
    if (type > factory_last_listed_type) {
        factory_case_build(ctx, self, factory_default_case());
        return factory_common_tail(ctx, self);
    }
    // Id 29, for example, reads the word at table + 116. This is a jump and not a call: the case
    // ends in the common tail, which returns to the factory's caller.
    jump_ptr(ctx, ld<u32>(ctx, factory_jump_table + 4u * type));
}
GUEST_ENTRY2(0x00368C1C, 0x0036EF4C, func_00368B90);

// ---- The cases that are functions of their own ----------------------------------------------
// One class each; none sets a creation parameter of its own.

namespace {

// Both releases' addresses are needed because they do not shift alike: in the first case below the
// constructor moves by 0x6330 and the destructor by 0xF40.
struct FactoryOwnCase {
    u32 size;
    u32 ctor_eu, dtor_eu, ctor_jp, dtor_jp;
};

void factory_own_case(GuestContext* ctx, u32 self, const FactoryOwnCase& c) {
    // The size is narrowed to 16 bits; the largest one below, 7104, fits.
    FactoryCase fc{0, rel(c.ctor_eu, c.ctor_jp), rel(c.dtor_eu, c.dtor_jp), (u16)c.size, -1, 0, 0};
    factory_case_build(ctx, self, fc);
    factory_common_tail(ctx, self);
}

}  // namespace

// clang-format off
GUEST_FUNCTION2(0x00368CF4, 0xCC, 0x0036F024, 0xCC, func_00368CF4) { factory_own_case(ctx, self, {2896, 0x003B30B0, 0x0018A6C0, 0x003B93E0, 0x0018B600}); }
GUEST_FUNCTION2(0x00368DC0, 0xC8, 0x0036F0F0, 0xC8, func_00368DC0) { factory_own_case(ctx, self, {4096, 0x003B2E10, 0x0018A3F0, 0x003B9140, 0x0018B330}); }
// With a count of 3 this case asks for 3 x 4032 + 16 = 12112 bytes.
GUEST_FUNCTION2(0x00368E88, 0xD0, 0x0036F1B8, 0xD0, func_00368E88) { factory_own_case(ctx, self, {4032, 0x003B2B80, 0x0018A120, 0x003B8EB0, 0x0018B060}); }
// This case and the next five share the size 1984 and differ in their constructors and
// destructors.
GUEST_FUNCTION2(0x00368F58, 0xD0, 0x0036F288, 0xD0, func_00368F58) { factory_own_case(ctx, self, {1984, 0x003B2B10, 0x00189EC0, 0x003B8E40, 0x0018AE00}); }
GUEST_FUNCTION2(0x00369028, 0xCC, 0x0036F358, 0xCC, func_00369028) { factory_own_case(ctx, self, {1984, 0x003B2AA0, 0x00189E10, 0x003B8DD0, 0x0018AD50}); }
GUEST_FUNCTION2(0x003690F4, 0xCC, 0x0036F424, 0xCC, func_003690F4) { factory_own_case(ctx, self, {1984, 0x003B2A30, 0x00189D60, 0x003B8D60, 0x0018ACA0}); }
GUEST_FUNCTION2(0x003691C0, 0xCC, 0x0036F4F0, 0xCC, func_003691C0) { factory_own_case(ctx, self, {1984, 0x003B29C0, 0x00189CB0, 0x003B8CF0, 0x0018ABF0}); }
GUEST_FUNCTION2(0x0036928C, 0xD0, 0x0036F5BC, 0xD0, func_0036928C) { factory_own_case(ctx, self, {1984, 0x003B2950, 0x00189C00, 0x003B8C80, 0x0018AB40}); }
GUEST_FUNCTION2(0x0036935C, 0xD0, 0x0036F68C, 0xD0, func_0036935C) { factory_own_case(ctx, self, {1984, 0x003B28E0, 0x00189980, 0x003B8C10, 0x0018A8C0}); }
GUEST_FUNCTION2(0x0036942C, 0xD0, 0x0036F75C, 0xD0, func_0036942C) { factory_own_case(ctx, self, {1792, 0x003B2720, 0x001897D0, 0x003B8A50, 0x0018A710}); }
GUEST_FUNCTION2(0x003694FC, 0xD8, 0x0036F82C, 0xD8, func_003694FC) { factory_own_case(ctx, self, {1792, 0x003B2560, 0x001864B0, 0x003B8890, 0x001873F0}); }
GUEST_FUNCTION2(0x003695D4, 0xE4, 0x0036F904, 0xE4, func_003695D4) { factory_own_case(ctx, self, {368, 0x003B2470, 0x001896E0, 0x003B87A0, 0x0018A620}); }
GUEST_FUNCTION2(0x003696B8, 0xDC, 0x0036F9E8, 0xDC, func_003696B8) { factory_own_case(ctx, self, {368, 0x003B2380, 0x001895F0, 0x003B86B0, 0x0018A530}); }
GUEST_FUNCTION2(0x00369794, 0xD0, 0x0036FAC4, 0xD0, func_00369794) { factory_own_case(ctx, self, {1024, 0x003B2220, 0x00186350, 0x003B8550, 0x00187290}); }
GUEST_FUNCTION2(0x00369864, 0xD0, 0x0036FB94, 0xD0, func_00369864) { factory_own_case(ctx, self, {992, 0x003B20E0, 0x00189080, 0x003B8410, 0x00189FC0}); }
GUEST_FUNCTION2(0x00369934, 0xD0, 0x0036FC64, 0xD0, func_00369934) { factory_own_case(ctx, self, {4816, 0x003B1F70, 0x00188E00, 0x003B82A0, 0x00189D40}); }
GUEST_FUNCTION2(0x00369A04, 0xD8, 0x0036FD34, 0xD8, func_00369A04) { factory_own_case(ctx, self, {3200, 0x003B1D00, 0x00188B90, 0x003B8030, 0x00189AD0}); }
GUEST_FUNCTION2(0x00369ADC, 0xC8, 0x0036FE0C, 0xC8, func_00369ADC) { factory_own_case(ctx, self, {2176, 0x003B1AB0, 0x001893A0, 0x003B7DE0, 0x0018A2E0}); }
GUEST_FUNCTION2(0x00369BA4, 0xD8, 0x0036FED4, 0xD8, func_00369BA4) { factory_own_case(ctx, self, {1120, 0x003B1960, 0x00188A30, 0x003B7C90, 0x00189970}); }
GUEST_FUNCTION2(0x00369C7C, 0xD4, 0x0036FFAC, 0xD4, func_00369C7C) { factory_own_case(ctx, self, {3200, 0x003B16F0, 0x001887C0, 0x003B7A20, 0x00189700}); }
// This range ends at 0x00369E24, where the case region begins.
GUEST_FUNCTION2(0x00369D50, 0xD4, 0x00370080, 0xD4, func_00369D50) { factory_own_case(ctx, self, {7104, 0x003B12D0, 0x00188360, 0x003B7600, 0x001892A0}); }
// clang-format on

}  // namespace guest
