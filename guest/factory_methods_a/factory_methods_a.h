// The factory-class methods' shared records: the battle loop task and the selection result it
// keeps between battles; the stepped task layers under the battle.
#pragma once
#include "guest/character_select/selection_record.h"
#include "runtime/guest.h"

namespace guest {

namespace PlayerPairSelection {
constexpr Field<s16, 0> choice0;
constexpr Field<s16, 2> choice1;
constexpr Field<s32, 4> mode;
constexpr Field<s16, 8> value0;
constexpr Field<s16, 10> value1;
constexpr Field<u8, 12> byte0;
constexpr Field<u8, 13> byte1;
constexpr Field<s32, 16> extra;
constexpr u32 size = 20;
}  // namespace PlayerPairSelection

namespace BattleLoopTask {
constexpr Field<u16, 0> state;
constexpr Field<u32, 60> screen;
constexpr u32 results = 64;    // 34 bytes copied from the BattleState
constexpr u32 selection = 100; // ChoicePair
constexpr Field<u32, 148> battle;
constexpr u32 size = 156;
constexpr u32 vt_main = 0x004D1C90, vt_second = 0x004D1C98, vt_third = 0x004D1CA4;
}  // namespace BattleLoopTask

// Copies n words; vectors and matrices here need not lie on 16 bytes.
KV_INLINE void fma_copy_words(GuestContext* ctx, u32 to, u32 from, u32 n) {
    for (u32 i = 0; i < n; ++i) st<u32>(ctx, to + 4 * i, ld<u32>(ctx, from + 4 * i));  // no poll: a vector or a matrix
}

GUEST_DECLARE_EU(func_001F0A30);  // BattleState destructor
GUEST_DECLARE_EU(func_001F0C70);  // BattleSide destructor
GUEST_DECLARE_EU(func_001F0D10);  // PhaseTask set step
GUEST_DECLARE_EU(func_001F0D50);  // PhaseTask destructor
GUEST_DECLARE_EU(func_001F0DD0);  // PhaseTaskExt set step
GUEST_DECLARE_EU(func_001F0E00);  // PhaseTaskExt destructor
GUEST_DECLARE_EU(func_001F0EB0);  // PhaseTaskExt destructor through the third table
GUEST_DECLARE_EU(func_001F0410);  // battle loop task destructor
GUEST_DECLARE_EU(func_001F04B0);  // battle loop task step
GUEST_DECLARE_EU(func_001F0EE0);  // its destructor through the second table
GUEST_DECLARE_EU(func_001F0EF0);  // its destructor through the third table

}  // namespace guest
