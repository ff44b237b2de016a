// The object registry's id range table: records that repeat others are copied from them at
// start-up, field by field (bytes +2 and +3 of a record belong to no field and stay).
#include "guest/static_init/static_init.h"

namespace guest {

namespace {

// Record i of the table lies at base + 24 i.
constexpr DataAddr irc_table{0x00494670, 0x0049AE10};
constexpr u32 irc_record_size = 24;

struct IrcCopy {
    u8 destination, source, count;  // count consecutive records
};
constexpr IrcCopy irc_copies[] = {{10, 0, 8}, {36, 21, 1}, {37, 29, 1}, {38, 27, 1}, {39, 28, 1},
                                  {40, 30, 1}, {44, 0, 5}, {59, 49, 8}, {93, 49, 5}};

}  // namespace

GUEST_FUNCTION2(0x004BE8E0, 0xCD0, 0x004C51E0, 0xCD0, func_004BE8E0) {
    // The copy's temporaries are the saved registers; no call, so no $ra.
    Frame f(ctx, 320);
    const Reg saved[] = {S0, S1, S2, S3, S4, S5, S6, S7, FP};
    for (u32 i = 0; i < 9; ++i) {
        poll(ctx);
        f.save128(saved[i], 16 * i);
    }
    u32 table = irc_table;
    for (const IrcCopy& c : irc_copies) {
        poll(ctx);
        for (u32 n = 0; n < c.count; ++n) {
            poll(ctx);
            u32 to = table + irc_record_size * (c.destination + n), from = table + irc_record_size * (c.source + n);
            st<u16>(ctx, to + 0, ld<u16>(ctx, from + 0));
            for (u32 w = 4; w <= 16; w += 4) {
                poll(ctx);
                st<u32>(ctx, to + w, ld<u32>(ctx, from + w));
            }
            st<u16>(ctx, to + 20, ld<u16>(ctx, from + 20));
            st<u16>(ctx, to + 22, ld<u16>(ctx, from + 22));
        }
    }
}

}  // namespace guest
