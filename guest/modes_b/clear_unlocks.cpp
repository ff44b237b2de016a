// The unlocks of a character's clear of the ladder: a switch on the character id through the
// executable's 44-word jump table, each case body a short run of unlock calls.
#include "guest/modes_b/modes_b.h"
#include "guest/save_data/save_data.h"

namespace guest {

namespace {
// One body of the jump-table switch, paired with what it unlocks. clear_unlock_run finds the row
// by comparing guest addresses, so body must equal the address held in the executable's table and
// entries must hold the numbers in the order they are handed to the unlock call.
struct ClearUnlockCase {
    u32 body;        // guest address of the case body
    s16 entries[3];  // unlocked in this order; -1 ends the run
};
// The European bodies. Entries 62 to 117 are handed out in sequence, the first five bodies add one
// of 44 to 48, and the last bodies unlock single low entries. There are 39 rows for 44 ids, so
// some ids must share a body. The closing row unlocks nothing but has to stay: a jump to
// 0x003246D4 must find a match, or the run would end in fatal.
constexpr ClearUnlockCase clear_unlock_cases_eu[] = {
    {0x0032418C, {62, 63, 44}}, {0x003241C4, {64, 65, 45}}, {0x003241FC, {66, 67, 46}}, {0x00324234, {68, 69, 47}},
    {0x0032426C, {70, 71, 48}}, {0x003242A4, {72, 73, -1}}, {0x003242CC, {74, 75, -1}}, {0x003242F4, {76, 77, -1}},
    {0x0032431C, {78, 79, -1}}, {0x00324344, {80, 81, -1}}, {0x0032436C, {82, 83, -1}}, {0x00324394, {84, 85, -1}},
    {0x003243BC, {86, 87, -1}}, {0x003243E4, {88, 89, -1}}, {0x0032440C, {90, 91, -1}}, {0x00324434, {92, -1, -1}},
    {0x0032444C, {93, -1, -1}}, {0x00324464, {94, 95, -1}}, {0x0032448C, {96, 97, -1}}, {0x003244B4, {98, 99, -1}},
    {0x003244DC, {100, -1, -1}}, {0x003244F4, {101, -1, -1}}, {0x0032450C, {102, 103, -1}}, {0x00324534, {104, -1, -1}},
    {0x0032454C, {105, -1, -1}}, {0x00324564, {106, 107, -1}}, {0x0032458C, {108, -1, -1}}, {0x003245A4, {109, -1, -1}},
    {0x003245BC, {110, 111, -1}}, {0x003245E4, {112, 113, -1}}, {0x0032460C, {114, 115, -1}}, {0x00324634, {116, -1, -1}},
    {0x0032464C, {117, -1, -1}}, {0x00324664, {21, -1, -1}}, {0x0032467C, {29, -1, -1}}, {0x00324694, {27, -1, -1}},
    {0x003246AC, {28, -1, -1}}, {0x003246C4, {30, -1, -1}}, {0x003246D4, {-1, -1, -1}},
};
// The Japanese bodies need their own rows because the numbering parts from the European one at the
// sixteenth: there 92 and 93 are unlocked together, where the European body unlocks 92 alone. The
// sequence therefore runs on to 131 before the same five low entries, 21, 29, 27, 28 and 30.
constexpr ClearUnlockCase clear_unlock_cases_jp[] = {
    {0x00328F5C, {62, 63, 44}}, {0x00328F94, {64, 65, 45}}, {0x00328FCC, {66, 67, 46}}, {0x00329004, {68, 69, 47}},
    {0x0032903C, {70, 71, 48}}, {0x00329074, {72, 73, -1}}, {0x0032909C, {74, 75, -1}}, {0x003290C4, {76, 77, -1}},
    {0x003290EC, {78, 79, -1}}, {0x00329114, {80, 81, -1}}, {0x0032913C, {82, 83, -1}}, {0x00329164, {84, 85, -1}},
    {0x0032918C, {86, 87, -1}}, {0x003291B4, {88, 89, -1}}, {0x003291DC, {90, 91, -1}}, {0x00329204, {92, 93, -1}},
    {0x0032922C, {94, 95, -1}}, {0x00329254, {96, -1, -1}}, {0x0032926C, {97, -1, -1}}, {0x00329284, {98, 99, -1}},
    {0x003292AC, {100, 101, -1}}, {0x003292D4, {102, 103, -1}}, {0x003292FC, {104, -1, -1}}, {0x00329314, {105, -1, -1}},
    {0x0032932C, {106, 107, -1}}, {0x00329354, {108, -1, -1}}, {0x0032936C, {109, -1, -1}}, {0x00329384, {110, 111, -1}},
    {0x003293AC, {112, -1, -1}}, {0x003293C4, {113, -1, -1}}, {0x003293DC, {114, 115, -1}}, {0x00329404, {116, 117, -1}},
    {0x0032942C, {118, 119, -1}}, {0x00329454, {120, 121, -1}}, {0x0032947C, {122, 123, -1}}, {0x003294A4, {124, 125, -1}},
    {0x003294CC, {126, 127, -1}}, {0x003294F4, {128, 129, -1}}, {0x0032951C, {130, 131, -1}}, {0x00329544, {21, -1, -1}},
    {0x0032955C, {29, -1, -1}}, {0x00329574, {27, -1, -1}}, {0x0032958C, {28, -1, -1}}, {0x003295A4, {30, -1, -1}},
    {0x003295B4, {-1, -1, -1}},  // the plain return: no entry of the Japanese table names it
};
// Ids 0 to 43 have a word in the jump table. At four bytes each the European table fills
// 0x004B8600 up to 0x004B86B0, so a larger id would read whatever data follows it.
constexpr u32 clear_unlock_ids = 44;
}  // namespace

GUEST_DECLARE2(func_002DA940, 0x002DA940, 0x002DDFF0);  // unlock an entry

// The body at `target` among the release's cases (entered there, or chosen by the table).
static void clear_unlock_run(GuestContext* ctx, const ClearUnlockCase* cases, u32 count, u32 table, u32 flags,
                             GuestFunction unlock, u32 id, u32 entry, u32 self) {
    // If the function was entered at one of its case bodies, that address is already the target
    // and the id plays no part, not even in the range check.
    u32 target = entry;
    bool inner = false;
    for (u32 i = 0; i < count; ++i) inner = inner || cases[i].body == entry;  // no poll: a constant table
    // Entered at the top: an id of 44 or more unlocks nothing and returns quietly, while a valid
    // one is looked up. In the European release id 3 reads the word at 0x004B8600 + 12 =
    // 0x004B860C.
    if (!inner) {
        if (id >= clear_unlock_ids) return;
        target = ld<u32>(ctx, table + 4 * id);
    }
    // Turns the guest address into its row. Each address occurs once in a table, so the first
    // match is the only one.
    for (u32 i = 0; i < count; ++i) {  // no poll: a constant table
        const ClearUnlockCase& c = cases[i];
        if (c.body != target) continue;
        // Each slot is tested on its own, so a -1 is passed over rather than ending the loop; the
        // rows keep their -1 slots last, which makes both readings agree. The row {62, 63, 44}
        // makes three calls in that order, {92, -1, -1} makes one.
        for (s16 e : c.entries)  // no poll: at most three entries
            if (e >= 0) call(ctx, unlock, self, flags, (u32)e);
        // Leaving here also covers a row of three -1 slots: it matched, so doing nothing is a
        // valid outcome and fatal is not reached.
        return;
    }
    // Reached only when the target equals no row, which means the jump table in guest memory and
    // the rows above disagree.
    fatal(ctx, "func_00324160: character %u jumps to %08X, which is none of its cases", id, target);
}

// Takes the id from the second argument and ignores the first. The rows, table address, and unlock
// flags must all belong to the same release, since body addresses and entry numbers differ between
// the two.
GUEST_FUNCTION_EU(0x00324160, 0x580, func_00324160) {
    clear_unlock_run(ctx, clear_unlock_cases_eu, sizeof clear_unlock_cases_eu / sizeof *clear_unlock_cases_eu, 0x004B8600, unlock_flags.eu, func_002DA940, arg<1>(ctx), entry, self);
}
GUEST_FUNCTION_JP(0x00328F30, 0x690, func_00324160) {
    clear_unlock_run(ctx, clear_unlock_cases_jp, sizeof clear_unlock_cases_jp / sizeof *clear_unlock_cases_jp, 0x004BEEB0, unlock_flags.jp, func_002DA940, arg<1>(ctx), entry, self);
}
// The case bodies, entered through the jump table.
GUEST_ENTRY_EU(0x0032418C, func_00324160);
// Each address registered as an entry must also have a row in its release's case table. Without
// one, clear_unlock_run would not recognise it as a body and would switch on the id instead.
GUEST_ENTRY_EU(0x003241C4, func_00324160);
GUEST_ENTRY_EU(0x003241FC, func_00324160);
GUEST_ENTRY_EU(0x00324234, func_00324160);
GUEST_ENTRY_EU(0x0032426C, func_00324160);
GUEST_ENTRY_EU(0x003242A4, func_00324160);
GUEST_ENTRY_EU(0x003242CC, func_00324160);
GUEST_ENTRY_EU(0x003242F4, func_00324160);
GUEST_ENTRY_EU(0x0032431C, func_00324160);
GUEST_ENTRY_EU(0x00324344, func_00324160);
GUEST_ENTRY_EU(0x0032436C, func_00324160);
GUEST_ENTRY_EU(0x00324394, func_00324160);
GUEST_ENTRY_EU(0x003243BC, func_00324160);
GUEST_ENTRY_EU(0x003243E4, func_00324160);
GUEST_ENTRY_EU(0x0032440C, func_00324160);
GUEST_ENTRY_EU(0x00324434, func_00324160);
GUEST_ENTRY_EU(0x0032444C, func_00324160);
GUEST_ENTRY_EU(0x00324464, func_00324160);
GUEST_ENTRY_EU(0x0032448C, func_00324160);
GUEST_ENTRY_EU(0x003244B4, func_00324160);
GUEST_ENTRY_EU(0x003244DC, func_00324160);
GUEST_ENTRY_EU(0x003244F4, func_00324160);
GUEST_ENTRY_EU(0x0032450C, func_00324160);
GUEST_ENTRY_EU(0x00324534, func_00324160);
GUEST_ENTRY_EU(0x0032454C, func_00324160);
GUEST_ENTRY_EU(0x00324564, func_00324160);
GUEST_ENTRY_EU(0x0032458C, func_00324160);
GUEST_ENTRY_EU(0x003245A4, func_00324160);
GUEST_ENTRY_EU(0x003245BC, func_00324160);
GUEST_ENTRY_EU(0x003245E4, func_00324160);
GUEST_ENTRY_EU(0x0032460C, func_00324160);
GUEST_ENTRY_EU(0x00324634, func_00324160);
GUEST_ENTRY_EU(0x0032464C, func_00324160);
GUEST_ENTRY_EU(0x00324664, func_00324160);
GUEST_ENTRY_EU(0x0032467C, func_00324160);
GUEST_ENTRY_EU(0x00324694, func_00324160);
GUEST_ENTRY_EU(0x003246AC, func_00324160);
GUEST_ENTRY_EU(0x003246C4, func_00324160);
GUEST_ENTRY_EU(0x003246D4, func_00324160);
// The Japanese entries cover the 44 bodies before the plain return at 0x003295B4, which has a row
// but no entry of its own.
GUEST_ENTRY_JP(0x00328F5C, func_00324160);
GUEST_ENTRY_JP(0x00328F94, func_00324160);
GUEST_ENTRY_JP(0x00328FCC, func_00324160);
GUEST_ENTRY_JP(0x00329004, func_00324160);
GUEST_ENTRY_JP(0x0032903C, func_00324160);
GUEST_ENTRY_JP(0x00329074, func_00324160);
GUEST_ENTRY_JP(0x0032909C, func_00324160);
GUEST_ENTRY_JP(0x003290C4, func_00324160);
GUEST_ENTRY_JP(0x003290EC, func_00324160);
GUEST_ENTRY_JP(0x00329114, func_00324160);
GUEST_ENTRY_JP(0x0032913C, func_00324160);
GUEST_ENTRY_JP(0x00329164, func_00324160);
GUEST_ENTRY_JP(0x0032918C, func_00324160);
GUEST_ENTRY_JP(0x003291B4, func_00324160);
GUEST_ENTRY_JP(0x003291DC, func_00324160);
GUEST_ENTRY_JP(0x00329204, func_00324160);
GUEST_ENTRY_JP(0x0032922C, func_00324160);
GUEST_ENTRY_JP(0x00329254, func_00324160);
GUEST_ENTRY_JP(0x0032926C, func_00324160);
GUEST_ENTRY_JP(0x00329284, func_00324160);
GUEST_ENTRY_JP(0x003292AC, func_00324160);
GUEST_ENTRY_JP(0x003292D4, func_00324160);
GUEST_ENTRY_JP(0x003292FC, func_00324160);
GUEST_ENTRY_JP(0x00329314, func_00324160);
GUEST_ENTRY_JP(0x0032932C, func_00324160);
GUEST_ENTRY_JP(0x00329354, func_00324160);
GUEST_ENTRY_JP(0x0032936C, func_00324160);
GUEST_ENTRY_JP(0x00329384, func_00324160);
GUEST_ENTRY_JP(0x003293AC, func_00324160);
GUEST_ENTRY_JP(0x003293C4, func_00324160);
GUEST_ENTRY_JP(0x003293DC, func_00324160);
GUEST_ENTRY_JP(0x00329404, func_00324160);
GUEST_ENTRY_JP(0x0032942C, func_00324160);
GUEST_ENTRY_JP(0x00329454, func_00324160);
GUEST_ENTRY_JP(0x0032947C, func_00324160);
GUEST_ENTRY_JP(0x003294A4, func_00324160);
GUEST_ENTRY_JP(0x003294CC, func_00324160);
GUEST_ENTRY_JP(0x003294F4, func_00324160);
GUEST_ENTRY_JP(0x0032951C, func_00324160);
GUEST_ENTRY_JP(0x00329544, func_00324160);
GUEST_ENTRY_JP(0x0032955C, func_00324160);
GUEST_ENTRY_JP(0x00329574, func_00324160);
GUEST_ENTRY_JP(0x0032958C, func_00324160);
GUEST_ENTRY_JP(0x003295A4, func_00324160);

}  // namespace guest
