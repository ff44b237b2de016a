// The conversion-table dispatch: whether the handle's work area must be (re)built for a mode, and
// the builder of that mode, both chosen through the program's two 101-word tables of case entries.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

GUEST_DECLARE_EU(func_0029A108);
GUEST_DECLARE_EU(func_0029A280);
GUEST_DECLARE_EU(func_00299ED8);
GUEST_DECLARE_EU(func_0029A3F0);
GUEST_DECLARE_EU(func_0029A410);
GUEST_DECLARE_EU(func_0029A430);
GUEST_DECLARE_EU(func_0029A450);
GUEST_DECLARE_EU(func_0029A468);
GUEST_DECLARE_EU(func_0029A320);
GUEST_DECLARE_EU(func_0029A338);
GUEST_DECLARE_EU(func_00299E48);
GUEST_DECLARE_EU(func_00299E88);
GUEST_DECLARE_EU(func_00299EB0);
GUEST_DECLARE2(func_0026B4B0, 0x0026B4B0, 0x0026E400);
GUEST_DECLARE2(func_0026B700, 0x0026B700, 0x0026E650);
GUEST_DECLARE2(func_0026B958, 0x0026B958, 0x0026E8A8);
GUEST_DECLARE2(func_0026BBB8, 0x0026BBB8, 0x0026EB08);
GUEST_DECLARE2(func_0026BBB0, 0x0026BBB0, 0x0026EB00);

inline constexpr u32 fx_rule_table = 0x004B1B80;     // 101 case entries of func_0029A280
inline constexpr u32 fx_builder_table = 0x004B19E0;  // 101 case entries of func_0029A108
inline constexpr u32 fx_msg_bad_mode = 0x004B19A0;

GUEST_FUNCTION_EU(0x0029A0F0, 0x18, func_0029A0F0) { jump(ctx, func_0029A108); }

// The builders of the case entries +0x58 to +0x118; +0x138 reports the mode.
KV_INLINE bool fx_tables_build(GuestContext* ctx, u32 self, u32 h, u32 desc, u32 offset) {
    switch (offset) {
    case 0x58: call(ctx, func_0029A300, self, h, desc); return true;
    case 0x78: call(ctx, func_0029A3F0, self, h, desc); return true;
    case 0x98: call(ctx, func_0029A410, self, h, desc); return true;
    case 0xB8: call(ctx, func_0029A430, self, h, desc); return true;
    case 0xD8: call(ctx, func_0029A450, self, h); return true;
    case 0xF8: call(ctx, func_0029A468, self, h); return true;
    case 0x118: call(ctx, func_0029A320, self, h); return true;
    case 0x138: fx_error(ctx, self, fx_msg_bad_mode); return true;
    default: return false;
    }
}

GUEST_FUNCTION_EU(0x0029A108, 0x178, func_0029A108) {
    u32 h = arg<0>(ctx), desc = arg<1>(ctx), mode = arg<2>(ctx);
    // Entering through a case label goes straight to that builder: the rebuild rule is not asked
    // and the handle's table kind stays as it was.
    if (entry != 0) {  // a computed jump to a case entry
        if (fx_tables_build(ctx, self, h, desc, entry - self)) return;
    }
    // Any answer but 1 means the tables in the work area still serve, and nothing is written.
    if (call(ctx, func_0029A280, self, h, mode) != 1) return;
    // The kind is stored before the range check, so a mode above 100 is remembered too. It still
    // reports on every call, since func_0029A280 answers 1 for such a mode even when the kind
    // matches.
    FxHandle::table_kind.set(ctx, h, (s32)mode);
    if (mode > 100) return fx_error(ctx, self, fx_msg_bad_mode);
    u32 target = ld<u32>(ctx, fx_builder_table + 4 * mode);
    // The subtraction is unsigned, so a target below the function wraps to a huge value and fails
    // the test along with those past its end. Such targets, and offsets that match no case, go to
    // the jump below.
    if (target - self < 0x140 && fx_tables_build(ctx, self, h, desc, target - self)) return;
    jump_ptr(ctx, target);
}
// The eight labels lie 0x20 apart, from +0x58 to +0x138, and match the cases of fx_tables_build
// one for one. A new case needs an entry here as well as in the switch.
GUEST_ENTRY_EU(0x0029A160, func_0029A108);
GUEST_ENTRY_EU(0x0029A180, func_0029A108);
GUEST_ENTRY_EU(0x0029A1A0, func_0029A108);
GUEST_ENTRY_EU(0x0029A1C0, func_0029A108);
GUEST_ENTRY_EU(0x0029A1E0, func_0029A108);
GUEST_ENTRY_EU(0x0029A200, func_0029A108);
GUEST_ENTRY_EU(0x0029A220, func_0029A108);
GUEST_ENTRY_EU(0x0029A240, func_0029A108);

// 1 when the tables must be built for the mode.
GUEST_FUNCTION_EU(0x0029A280, 0x80, func_0029A280) {
    u32 h = arg<0>(ctx), mode = arg<1>(ctx);
    // Offset 0x64 answers 0, 0x68 answers 1, and 0x50 answers 1 only if the key parameters are
    // marked as changed. The result is written only when the lambda returns true, so r must not be
    // read after a false.
    auto rule = [&](u32 offset, u32* out) {
        if (offset == 0x64) *out = 0;
        else if (offset == 0x68) *out = 1;
        else if (offset == 0x50) *out = call(ctx, func_00299ED8, self, FxHandle::key.get(ctx, h)) == 1 ? 1 : 0;
        else return false;
        return true;
    };
    u32 r;
    if (entry != 0 && rule(entry - self, &r)) return ret(ctx, r);
    s32 kind = FxHandle::table_kind.get(ctx, h);
    // Kind 100 is final as far as this rule goes: no mode, not even a different one, causes a
    // rebuild until something else changes the kind.
    if (kind == 100) return ret(ctx, 0);
    // A different mode needs a rebuild whatever the rule table says. The table is read only when
    // the mode is the one already built.
    if ((u32)kind != mode) return ret(ctx, 1);
    // Such a mode has no table entry. Answering 1 sends func_0029A108 on to its own check, which
    // reports the error.
    if (mode > 100) return ret(ctx, 1);
    u32 target = ld<u32>(ctx, fx_rule_table + 4 * mode);
    if (target - self < 0x70 && rule(target - self, &r)) return ret(ctx, r);
    jump_ptr(ctx, target);
}
GUEST_ENTRY_EU(0x0029A2D0, func_0029A280);
GUEST_ENTRY_EU(0x0029A2E4, func_0029A280);
GUEST_ENTRY_EU(0x0029A2E8, func_0029A280);

GUEST_FUNCTION_EU(0x00299ED8, 0x8, func_00299ED8) { ret(ctx, (u32)FxKeyParam::changed.get(ctx, arg<0>(ctx))); }

// A builder over the key parameters: (record, frame, work table 0).
KV_INLINE void fx_tables_on_key(GuestContext* ctx, u32 self, GuestFunction builder) {
    u32 h = arg<0>(ctx), desc = arg<1>(ctx);
    call(ctx, builder, self, FxHandle::key.get(ctx, h), (u32)FxCnvFrmDesc::frame.get(ctx, desc), FxHandle::table0.get(ctx, h));
}
GUEST_FUNCTION_EU(0x0029A3F0, 0x20, func_0029A3F0) { fx_tables_on_key(ctx, self, func_00299E48); }
// Passes the keys in the order k3, k1, k2, with the table last.
GUEST_FUNCTION_EU(0x00299E48, 0x40, func_00299E48) {
    namespace K = FxKeyParam;
    u32 k = arg<0>(ctx), t = arg<2>(ctx);
    call(ctx, func_0026B4B0, self, K::k3.get(ctx, k), K::k1.get(ctx, k), K::k2.get(ctx, k), t);
    // Cleared after the build, so that rule 0x50 answers 0 for the same mode until the parameters
    // are marked as changed again.
    K::changed.set(ctx, k, 0);
}
GUEST_FUNCTION_EU(0x0029A410, 0x20, func_0029A410) { fx_tables_on_key(ctx, self, func_00299E88); }
// The colour tables with the three alpha levels.
KV_INLINE void fx_tables_levels(GuestContext* ctx, u32 self, GuestFunction builder) {
    namespace K = FxKeyParam;
    u32 k = arg<0>(ctx), t = arg<2>(ctx);
    // The table comes first here, while func_00299E48 passes it last.
    call(ctx, builder, self, t, (u32)K::level0.get(ctx, k), (u32)K::level1.get(ctx, k), (u32)K::level2.get(ctx, k));
}
GUEST_FUNCTION_EU(0x00299E88, 0x28, func_00299E88) { fx_tables_levels(ctx, self, func_0026B700); }
GUEST_FUNCTION_EU(0x0029A430, 0x20, func_0029A430) { fx_tables_on_key(ctx, self, func_00299EB0); }
GUEST_FUNCTION_EU(0x00299EB0, 0x28, func_00299EB0) { fx_tables_levels(ctx, self, func_0026B958); }
// This builder and the next need only the table address, neither key parameters nor a frame.
GUEST_FUNCTION_EU(0x0029A450, 0x18, func_0029A450) { call(ctx, func_0026BBB8, self, FxHandle::table0.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0029A468, 0x18, func_0029A468) { call(ctx, func_0026BBB0, self, FxHandle::table0.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0029A320, 0x18, func_0029A320) { call(ctx, func_0029A338, self, FxHandle::table0.get(ctx, arg<0>(ctx))); }

// The 256-byte alpha table: 0, a rise by 0.582 a step to 127, then 0x80.
GUEST_FUNCTION_EU(0x0029A338, 0xB8, func_0029A338) {
    u32 t = arg<0>(ctx);
    // The bits are the float nearest 0.582. Entry 18 gives 2 * 0.582 = 1.164, stored as 1, and
    // entry 235, the last of the rise, gives 219 * 0.582 = 127.458, stored as 127.
    const f32 factor = u2f(0x3F14FDF3u);
    for (u32 i = 0; i < 256; ++i) {
        poll(ctx);
        u8 v;
        if (i < 16) v = 0;
        else if (i < 236) v = (u8)cvt_w_s(fmul(cvt_s_w((s32)i - 16), factor));
        else v = 0x80;
        st<u8>(ctx, t + i, v);
    }
}

}  // namespace guest
