// The two effect-driving game modes: the effect pool mode (a lead record, six placed records,
// six fighter-effect records, two holders and a ring) and the effect member mode (one effect
// member, an effect key record, a watched object, a holder and a ring). A mode class of the
// game-mode classes F derives from the effect member mode.
#pragma once
#include "guest/frame_core/frame_core.h"
#include "guest/mode_manager/mode_manager.h"
#include "guest/modes_a/modes_a.h"
#include "guest/modes_d/modes_d.h"
#include "guest/modes_f/chain_mode.h"
#include "runtime/guest.h"

namespace guest {

namespace EffectPoolMode {
constexpr u32 lead = 144;    // PlacedEffectRecord
constexpr u32 placed = 272;  // 6 AnchoredEffectRecords
constexpr u32 placed_size = 128;
constexpr u32 fighter_effects = 1040;  // 6 FighterEffectRecords
constexpr u32 record_count = 6;
constexpr u32 holder_a = 1160, holder_b = 1168, ring = 1176;
constexpr u32 size = 1248;
constexpr u32 vt_mode = 0x004DE1C0;
constexpr u16 kind_lead = 466, kind_placed = 461, kind_fighter = 460, kind_spawn = 469;
}  // namespace EffectPoolMode

namespace EffectMemberMode {
constexpr Field<u32, 144> watched;  // a busy object handed over by event 120, or 0
constexpr u32 holder = 148, ring = 156;
constexpr u32 member = 224;  // the member one effect runs in: a ModeProjectile (chain_mode.h)
constexpr u32 key = 368;     // the effect key record: u16, u16, word
constexpr Field<u16, 368> key_first;
constexpr Field<u16, 370> key_second;
constexpr Field<u32, 372> key_word;
constexpr u32 size = 384;
constexpr u32 vt_mode = 0x004DE290;
}  // namespace EffectMemberMode

GUEST_DECLARE2(func_001E87D0, 0x001E87D0, 0x001EA470);  // GameMode constructor
GUEST_DECLARE2(func_001E85F0, 0x001E85F0, 0x001EA190);  // GameMode overlay step
GUEST_DECLARE2(func_001E8090, 0x001E8090, 0x001E9B10);  // GameMode event hook
GUEST_DECLARE2(func_001E7100, 0x001E7100, 0x001E8AF0);  // GameMode release (returns at once)
GUEST_DECLARE2(func_001E72D0, 0x001E72D0, 0x001E8CC0);  // ring store
GUEST_DECLARE2(func_001E7390, 0x001E7390, 0x001E8D80);  // ring reset
GUEST_DECLARE2(func_001E7230, 0x001E7230, 0x001E8C20);  // ring poll (returns at once)
GUEST_DECLARE2(func_001E7240, 0x001E7240, 0x001E8C30);  // ring release
GUEST_DECLARE_EU(func_001E73E0);  // holder's object while busy

}  // namespace guest
