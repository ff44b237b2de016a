// The sound-driver client's command stubs: one per driver command, each packing its arguments
// into a header on its own stack, marking whether the command is a query, and sending it.
#include "guest/game_sound/game_sound.h"

namespace guest {

namespace {
// A stub whose header carries `count` argument words from $a0 on; the sender's result. Only the
// registers it carries are read: a caller sets no more.
u32 ssd_stubs_words(GuestContext* ctx, u32 command, u32 count, bool query, u32 self) {
    u32 words[4] = {count > 0 ? arg<0>(ctx) : 0u, count > 1 ? arg<1>(ctx) : 0u, count > 2 ? arg<2>(ctx) : 0u,
                    count > 3 ? arg<3>(ctx) : 0u};
    return ssd_send_words(ctx, command, count, words, query, 0, 0, self);
}
// A stub without a header: the slot keeps the header it last held.
u32 ssd_stubs_bare(GuestContext* ctx, u32 command, u32 self) {
    Frame f(ctx, 16);
    ssd_mark(ctx, false);
    return call(ctx, func_00241B90, self, command, 0u, 0u, 0u);
}
}  // namespace

u32 ssd_send_words(GuestContext* ctx, u32 command, u32 count, const u32* words, bool query, u32 payload, u32 size,
                   u32 self) {
    Frame f(ctx, 48);
    u32 header = f.at(0);
    for (u32 i = 0; i < count; ++i) st<u32>(ctx, header + 16 + 4 * i, words[i]);  // no poll: four words at most
    ssd_mark(ctx, query);
    return call(ctx, func_00241B90, self, command, header, payload, size);
}

GUEST_FUNCTION_EU(0x00241200, 0x40, func_00241200) { ret(ctx, ssd_stubs_bare(ctx, 3, self)); }
GUEST_FUNCTION_EU(0x00241240, 0x40, func_00241240) { ret(ctx, ssd_stubs_bare(ctx, 4, self)); }
GUEST_FUNCTION_EU(0x002430E0, 0x40, func_002430E0) { ret(ctx, ssd_stubs_bare(ctx, 104, self)); }
GUEST_FUNCTION_EU(0x00241280, 0x48, func_00241280) { ret(ctx, ssd_stubs_words(ctx, 5, 1, false, self)); }
GUEST_FUNCTION_EU(0x00241368, 0x48, func_00241368) { ret(ctx, ssd_stubs_words(ctx, 195, 1, false, self)); }
GUEST_FUNCTION_EU(0x00242738, 0x48, func_00242738) { ret(ctx, ssd_stubs_words(ctx, 16, 1, false, self)); }
GUEST_FUNCTION_EU(0x00242780, 0x48, func_00242780) { ret(ctx, ssd_stubs_words(ctx, 17, 1, false, self)); }
GUEST_FUNCTION_EU(0x002427C8, 0x48, func_002427C8) { ret(ctx, ssd_stubs_words(ctx, 18, 2, false, self)); }
GUEST_FUNCTION_EU(0x00242810, 0x48, func_00242810) {
    u32 w0 = arg<1>(ctx);
    ret(ctx, ssd_send_words(ctx, 19, 1, &w0, false, 0, 0, self));
}
GUEST_FUNCTION_EU(0x00242858, 0x58, func_00242858) {
    u32 words[4] = {(u32)(s32)(s16)arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)};
    ret(ctx, ssd_send_words(ctx, 20, 4, words, true, 0, 0, self));
}
GUEST_FUNCTION_EU(0x002428B0, 0x50, func_002428B0) { ret(ctx, ssd_stubs_words(ctx, 21, 3, false, self)); }
// Command 7: $a1 records of 32 bytes from $a0 as the payload; nothing is sent for none.
GUEST_FUNCTION_EU(0x00242900, 0x58, func_00242900) {
    u32 words[2] = {arg<0>(ctx), arg<1>(ctx)};
    if (words[1] == 0) return;
    ret(ctx, ssd_send_words(ctx, 7, 2, words, false, words[0], words[1] * 32, self));
}
GUEST_FUNCTION_EU(0x00242B58, 0x48, func_00242B58) {
    ssd_stubs_words(ctx, 44, 2, true, self);
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x00242BA0, 0x48, func_00242BA0) {
    ssd_stubs_words(ctx, 45, 1, true, self);
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x00242BE8, 0x48, func_00242BE8) { ret(ctx, ssd_stubs_words(ctx, 34, 1, false, self)); }
GUEST_FUNCTION_EU(0x00242C30, 0x48, func_00242C30) {
    ssd_stubs_words(ctx, 36, 1, true, self);
    ret(ctx, 0);
}
// Command 80: the bank header record itself is the payload; the kept reply's result word is read
// as soon as the sender returns.
GUEST_FUNCTION_EU(0x00242D60, 0x50, func_00242D60) {
    u32 record = arg<0>(ctx);
    ssd_send_words(ctx, 80, 1, &record, true, record, ld<u32>(ctx, record + 8), self);
    ret(ctx, SsdReply::result.get(ctx, k_ssd + SsdClientState::reply));
}
GUEST_FUNCTION_EU(0x00242DB0, 0x48, func_00242DB0) { ret(ctx, ssd_stubs_words(ctx, 81, 1, false, self)); }
GUEST_FUNCTION_EU(0x00242DF8, 0x48, func_00242DF8) { ret(ctx, ssd_stubs_words(ctx, 88, 2, false, self)); }
GUEST_FUNCTION_EU(0x00242E40, 0x48, func_00242E40) {
    ssd_stubs_words(ctx, 82, 1, true, self);
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x00242E88, 0x40, func_00242E88) {
    ssd_stubs_words(ctx, 84, 0, true, self);
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x00242EC8, 0x48, func_00242EC8) {
    ssd_stubs_words(ctx, 85, 2, true, self);
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x00242F10, 0x48, func_00242F10) {
    ssd_stubs_words(ctx, 86, 1, true, self);
    ret(ctx, 0);
}
GUEST_FUNCTION_EU(0x00242F58, 0x48, func_00242F58) { ret(ctx, ssd_stubs_words(ctx, 96, 2, false, self)); }
GUEST_FUNCTION_EU(0x00242FA0, 0x50, func_00242FA0) { ret(ctx, ssd_stubs_words(ctx, 97, 4, false, self)); }
GUEST_FUNCTION_EU(0x00242FF0, 0x50, func_00242FF0) { ret(ctx, ssd_stubs_words(ctx, 98, 4, false, self)); }
// Command 99; its entry at +0x24 finishes a header whose first half the caller has written into
// the stub's frame.
GUEST_FUNCTION_EU(0x00243040, 0x50, func_00243040) {
    if (entry != self + 0x24) return ret(ctx, ssd_stubs_words(ctx, 99, 4, false, self));
    u32 sp = reg(ctx, SP);
    st<u32>(ctx, sp + 24, arg<2>(ctx));
    st<u32>(ctx, sp + 28, arg<3>(ctx));
    ssd_set_flags(ctx, reg(ctx, V1) & reg(ctx, T0));
    u32 r = call(ctx, func_00241B90, self, 99u, sp, 0u, 0u);
    set_reg(ctx, RA, ld<u32>(ctx, sp + 32));
    set_reg(ctx, SP, sp + 48);
    ret(ctx, r);
}
GUEST_ENTRY_EU(0x00243064, func_00243040);
GUEST_FUNCTION_EU(0x00243090, 0x50, func_00243090) { ret(ctx, ssd_stubs_words(ctx, 100, 4, false, self)); }
GUEST_FUNCTION_EU(0x00243120, 0x50, func_00243120) { ret(ctx, ssd_stubs_words(ctx, 105, 3, false, self)); }
GUEST_FUNCTION_EU(0x00243528, 0x50, func_00243528) { ret(ctx, ssd_stubs_words(ctx, 106, 2, false, self)); }
GUEST_FUNCTION_EU(0x00243170, 0x50, func_00243170) { ret(ctx, ssd_stubs_words(ctx, 107, 3, false, self)); }
GUEST_FUNCTION_EU(0x002431C0, 0x48, func_002431C0) { ret(ctx, ssd_stubs_words(ctx, 112, 2, false, self)); }
GUEST_FUNCTION_EU(0x00243208, 0x50, func_00243208) { ret(ctx, ssd_stubs_words(ctx, 113, 4, false, self)); }
GUEST_FUNCTION_EU(0x00243258, 0x50, func_00243258) { ret(ctx, ssd_stubs_words(ctx, 114, 4, false, self)); }
GUEST_FUNCTION_EU(0x002432F8, 0x50, func_002432F8) { ret(ctx, ssd_stubs_words(ctx, 115, 3, false, self)); }
GUEST_FUNCTION_EU(0x002432A8, 0x50, func_002432A8) { ret(ctx, ssd_stubs_words(ctx, 116, 4, false, self)); }
GUEST_FUNCTION_EU(0x00243348, 0x50, func_00243348) { ret(ctx, ssd_stubs_words(ctx, 118, 4, false, self)); }
GUEST_FUNCTION_EU(0x00243398, 0x50, func_00243398) { ret(ctx, ssd_stubs_words(ctx, 119, 4, false, self)); }
GUEST_FUNCTION_EU(0x00243438, 0x50, func_00243438) { ret(ctx, ssd_stubs_words(ctx, 120, 3, false, self)); }
GUEST_FUNCTION_EU(0x00243488, 0x50, func_00243488) { ret(ctx, ssd_stubs_words(ctx, 121, 3, false, self)); }
GUEST_FUNCTION_EU(0x002434D8, 0x50, func_002434D8) { ret(ctx, ssd_stubs_words(ctx, 122, 3, false, self)); }
GUEST_FUNCTION_EU(0x002433E8, 0x50, func_002433E8) { ret(ctx, ssd_stubs_words(ctx, 123, 4, false, self)); }

}  // namespace guest
