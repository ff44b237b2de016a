// TextureImage: one TIM2 picture in guest memory made a GS texture: where its pixels and CLUT
// lie, its formats, and the transfer packets and register objects that upload and select it.
#pragma once
#include "guest/release_layout.h"

namespace guest {

namespace TextureImage {
constexpr Field<u32, 0x00> pixels;
constexpr Field<u32, 0x04> clut;            // 0 = none
constexpr Field<u32, 0x08> image_transfer;  // transfer packets (128 bytes)
constexpr Field<u32, 0x0C> clut_transfer;
constexpr Field<u32, 0x10> texture_regs;  // texture register object (256 bytes)
constexpr Field<u32, 0x14> clut_regs;     // CLUT register object (160 bytes)
constexpr Field<u32, 0x18> word24;
constexpr Field<s32, 0x1C> key;   // what marks an area as holding this texture; -1 = none
constexpr Field<u32, 0x20> area;  // TextureArea
constexpr Field<u32, 0x24> clut_layout;  // 0: 16 entries, 1: 256
constexpr Field<u32, 0x28> clut_storage;
constexpr Field<u32, 0x2C> clut_psm;
constexpr Field<u32, 0x30> psm;
constexpr Field<u16, 0x34> width;
constexpr Field<u16, 0x36> height;
constexpr Field<u8, 0x38> loaded;
constexpr Field<u8, 0x39> forced;       // the next upload sends whatever the area holds
constexpr Field<u8, 0x3A> area_stride;  // widths from the area's image area
constexpr Field<u8, 0x3B> block_upload;  // Japanese release: pixels sent as 32-bit GS blocks
constexpr Field<u32, 0x3C> vtable;
constexpr u32 size = 64;
constexpr u32 slot_release = 12, slot_upload = 16;
inline constexpr DataAddr vt_texture = 0x004C9240;

// Fields of a TIM2 file: its first picture header follows the 16-byte file header.
constexpr u32 tim2_image_size = 24, tim2_header_size = 28, tim2_clut_colours = 30, tim2_clut_type = 34,
              tim2_image_type = 35, tim2_width = 36, tim2_height = 38, tim2_picture = 16;
// Register objects: texture (vtable at +20, register packet at +32), CLUT (vtable at +152).
constexpr u32 texture_regs_vtable = 20, texture_regs_packet = 32, clut_regs_vtable = 152;
}  // namespace TextureImage

}  // namespace guest
