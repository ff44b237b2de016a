// MaterialRecord: one material of a model shown by an ElementList: its GS blend and test state,
// its colour member and the model parts drawn with it (ModelPartRef entries).
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace MaterialRecord {
constexpr Field<u32, 0x00> vtable;  // of the engine's list item base
constexpr Field<u32, 0x20> colour_pointer;
constexpr Field<u16, 0x30> flags;
constexpr Field<u16, 0x32> id;  // the material number, 0xFFFF = none
constexpr Field<u16, 0x34> entry_count;
constexpr Field<u32, 0x38> entries;  // ModelPartRef x entry_count
constexpr u32 colour = 64;           // colour member (64 bytes)
constexpr Field<u32, 0x50> word80;
constexpr Field<u32, 0x60> texture_regs;  // the linked texture's register object
constexpr Field<u32, 0x64> word100;
constexpr Field<f32, 0x68> value104;
constexpr Field<f32, 0x6C> value108;
constexpr Field<u32, 0x80> texture;  // TextureImage, 0 = none
constexpr u32 blend = 144;           // BlendStatePacket (vtable at +152)
constexpr u32 test = 240;            // TestStatePacket (vtable at +248)
constexpr u32 size = 288;
constexpr u32 slot_delete = 8, slot_draw = 24;
inline constexpr DataAddr vt_material = 0x004C9520;
}  // namespace MaterialRecord

namespace ModelPartRef {
constexpr Field<u32, 0x14> part;  // 0 = free entry
constexpr u32 size = 28;
// The root object class's constructor and destructor, as the array construction takes them (the
// European addresses: the class has no Japanese ones yet).
constexpr u32 constructor = 0x00141890, destructor = 0x001418F0;
}  // namespace ModelPartRef

}  // namespace guest
