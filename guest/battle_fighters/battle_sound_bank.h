// The battle's sound-bank classes: a sound holder (a SoundBank with a Task at +76) whose pan
// width the base class adds; the battle's bank and each fighter's two banks are built from them.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace BattleSoundBankBase {
constexpr u32 size = 148;
constexpr u32 vtable = 72;
constexpr Field<f32, 144> pan_width;
constexpr u32 words[4] = {72, 132, 96, 112};
constexpr u32 vt_holder[4] = {0x004D19F0, 0x004D1A04, 0x004D1A0C, 0x004D1A18};
constexpr u32 vt_base[4] = {0x004DD130, 0x004DD144, 0x004DD14C, 0x004DD158};
}  // namespace BattleSoundBankBase
namespace BattleSoundBank {
constexpr u32 vt_bank[4] = {0x004DD0B0, 0x004DD0C4, 0x004DD0CC, 0x004DD0D8};
}  // namespace BattleSoundBank

GUEST_DECLARE_EU(func_001EEED0);  // sound holder constructor

// One construction stage: the four class tables of a bank.
KV_INLINE void battle_sound_bank_stage(GuestContext* ctx, u32 bank, const u32 (&tables)[4]) {
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, bank + BattleSoundBankBase::words[i], tables[i]);  // no poll: four words
}

// Builds a BattleSoundBank in 148 bytes of storage: the holder, the base with its pan width 1.0,
// then the bank's own tables.
KV_INLINE void battle_sound_bank_construct(GuestContext* ctx, u32 bank, u32 ra) {
    call(ctx, func_001EEED0, ra, bank);
    battle_sound_bank_stage(ctx, bank, BattleSoundBankBase::vt_base);
    BattleSoundBankBase::pan_width.set(ctx, bank, 1.0f);
    battle_sound_bank_stage(ctx, bank, BattleSoundBank::vt_bank);
}

}  // namespace guest
