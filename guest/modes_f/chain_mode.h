// The chain modes: two chains of up to 100 linked model elements and an end piece each, hung from
// anchor nodes of the owner's model, free (stepped through a point table) or pulled straight
// along a path of 23 nodes.
#pragma once
#include "guest/element2d/element_list.h"
#include "guest/element2d/static_model_element.h"
#include "guest/mode_manager/mode_manager.h"
#include "runtime/guest.h"

namespace guest {

namespace ChainModeBase {
constexpr Field<u16, 144> reset_a;  // owner node indices restored by the reset, 0xFFFF for none
constexpr Field<u16, 146> reset_b;
constexpr u32 file = 148;  // ArchiveFile
constexpr Field<u32, 168> buffer;
constexpr Field<u8, 172> hidden;
constexpr u32 model = 176;       // ModelElement
constexpr u32 links = 944;       // ModelElement[200]: chain ch from 100 * ch
constexpr u32 ends = 154544;     // ModelElement[2]
constexpr u32 tables = 156080;   // TransformChainTable[2], 12 bytes each
constexpr u32 anchors = 156104;  // u16[2]
constexpr u32 paths = 156108;    // u16[2][23]
constexpr u32 lengths = 156200;  // f32[2]
constexpr u32 end_positions = 156208;  // Vector4[2]
constexpr u32 size = 156240;
constexpr u32 element_size = 768, link_count = 100, path_count = 23, table_size = 12;
constexpr u32 vt_base = 0x004DF850;
}  // namespace ChainModeBase

namespace ChainMode {
constexpr u32 holders = 156240;  // two ObjectHolders
constexpr u32 size = 156256;
constexpr u32 vt_mode = 0x004DF7D0;
}  // namespace ChainMode

// The per-chain members of a chain mode.
KV_INLINE u32 chain_link(u32 mode, u32 ch, u32 k) {
    return mode + ChainModeBase::links + ChainModeBase::element_size * (ChainModeBase::link_count * ch + k);
}
KV_INLINE u32 chain_end(u32 mode, u32 ch) { return mode + ChainModeBase::ends + ChainModeBase::element_size * ch; }
KV_INLINE u32 chain_table(u32 mode, u32 ch) { return mode + ChainModeBase::tables + ChainModeBase::table_size * ch; }
KV_INLINE u32 chain_length(u32 mode, u32 ch) { return mode + ChainModeBase::lengths + 4 * ch; }
KV_INLINE u32 chain_anchor(u32 mode, u32 ch) { return mode + ChainModeBase::anchors + 2 * ch; }
KV_INLINE u32 chain_path(u32 mode, u32 ch, u32 k) { return mode + ChainModeBase::paths + 46 * ch + 2 * k; }
KV_INLINE u32 chain_end_position(u32 mode, u32 ch) { return mode + ChainModeBase::end_positions + 16 * ch; }

GUEST_DECLARE_EU(func_00349E80);  // lay a free chain
GUEST_DECLARE_EU(func_0034A510);  // lay a straight chain
GUEST_DECLARE_EU(func_0034ACA0);  // place an end piece
GUEST_DECLARE_EU(func_0034A3A0);  // clamp and ease the lengths
GUEST_DECLARE_EU(func_0034AEA0);  // the chain update
GUEST_DECLARE_EU(func_00349BA0);  // the chain mode's per-frame method
GUEST_DECLARE_EU(func_00349960);  // floor snap of a node
GUEST_DECLARE_EU(func_0034B6D0);  // build from the loaded file

}  // namespace guest
