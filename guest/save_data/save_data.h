// The save image the memory-card flows copy to and from the card, with its unlock flag table and
// its two five-place rankings. The live image is at save_data; the rest of the game changes it
// only through this folder's routines.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// The image: 3496 bytes in the European release, 3508 in the Japanese one, whose flag table has
// fourteen more entries, so that every field from the options record on is 12 bytes further on.
namespace SaveData {
constexpr Field<u32, 0> magic;
constexpr Field<u32, 4> checksum;
constexpr Field<u32, 8> marker;
constexpr Field<s32, 12> initial_word;
constexpr u32 unlock_flags = 16;
constexpr u32 magic_value = 0x47584D43, marker_value = 0xEEEEEEEE;
KV_INLINE u32 size() { return rel(3496u, 3508u); }
KV_INLINE u32 options_record() { return rel(232u, 244u); }
KV_INLINE u32 completion_counter() { return rel(332u, 344u); }  // u16, saturating
KV_INLINE u32 progress() { return rel(334u, 346u); }            // u16
KV_INLINE u32 completions() { return rel(336u, 348u); }         // u8[4]
KV_INLINE u32 int_ranking() { return rel(340u, 352u); }
KV_INLINE u32 float_ranking() { return rel(380u, 392u); }
// The checksum covers the image from +16 up to, but not including, its last byte.
KV_INLINE u32 checksum_bytes() { return size() - 17; }
}  // namespace SaveData

inline constexpr DataAddr save_data{0x00539C20};
inline constexpr DataAddr unlock_flags{0x00539C30};
inline constexpr DataAddr ranking_defaults_int{0x00411EC0, 0x00418860};
inline constexpr DataAddr ranking_defaults_float{0x00411EF0, 0x00418890};

// One flag byte per unlockable entry.
namespace UnlockFlags {
constexpr u8 unlocked = 0x01, unseen = 0x02, fresh = 0x04, new_mark = 0x08;
KV_INLINE u32 count() { return rel(214u, 228u); }
// The level entries: the first is unlocked by default, the other four are derived.
KV_INLINE u32 first_level() { return rel(118u, 132u); }
// The completion bytes and the progress halfword, addressed from the table.
KV_INLINE u32 completions() { return SaveData::completions() - SaveData::unlock_flags; }
KV_INLINE u32 progress() { return SaveData::progress() - SaveData::unlock_flags; }
}  // namespace UnlockFlags

// A place of a ranking: its value (s32 or float) and the tag stored with it.
namespace RankingEntry {
constexpr Field<u32, 0> value;
constexpr Field<u32, 4> tag;
constexpr u32 size = 8;
}  // namespace RankingEntry

namespace RankingTable {
constexpr u32 places = 5, size = 40;
}  // namespace RankingTable

// The checksum the loading and saving flows compare and store.
u32 save_data_checksum(GuestContext* ctx, u32 image);

GUEST_DECLARE_EU(func_002D9FD0);  // derives the level entries
GUEST_DECLARE_EU(func_002DA770);  // clears an entry's new-mark group
GUEST_DECLARE_EU(func_002DA9C0);  // the default flag table

// Functions of other areas.
GUEST_DECLARE_EU(func_002C53F0);  // the options record's constructor
GUEST_DECLARE_EU(func_002C53B0);  // its defaults

}  // namespace guest
