// The battle's sound-bank classes over the tracked sound bank (a SoundBank with a Task at +76 and
// the pan width at +144): the battle's bank and each fighter's two banks are built from them.
#pragma once
#include "guest/factory_methods_a/tracked_sound_bank.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace BattleSoundBankBase {
constexpr u32 size = TrackedSoundBank::size_of;
constexpr u32 vtable = TrackedSoundBank::table_words[0];
constexpr u32 vt_base[4] = {0x004DD130, 0x004DD144, 0x004DD14C, 0x004DD158};
}  // namespace BattleSoundBankBase
namespace BattleSoundBank {
constexpr u32 vt_bank[4] = {0x004DD0B0, 0x004DD0C4, 0x004DD0CC, 0x004DD0D8};
}  // namespace BattleSoundBank

GUEST_DECLARE_EU(func_001EEED0);  // the tracked sound bank's constructor

// One construction stage: the four class tables of a bank.
KV_INLINE void battle_sound_bank_stage(GuestContext* ctx, u32 bank, const u32 (&tables)[4]) {
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, bank + TrackedSoundBank::table_words[i], tables[i]);  // no poll: four words
}

// Builds a BattleSoundBank in 148 bytes of storage: the tracked bank, the base with its pan width 1.0,
// then the bank's own tables. The classes' tables have no Japanese address.
KV_INLINE void battle_sound_bank_construct(GuestContext* ctx, u32 bank, u32 ra) {
    call(ctx, func_001EEED0, ra, bank);
    eu_data(ctx, BattleSoundBankBase::vt_base[0], "the battle sound bank's class tables");
    battle_sound_bank_stage(ctx, bank, BattleSoundBankBase::vt_base);
    TrackedSoundBank::pan_half_width.set(ctx, bank, 1.0f);
    battle_sound_bank_stage(ctx, bank, BattleSoundBank::vt_bank);
}

}  // namespace guest
