// PackageElementSet: the 24-byte set of 64-byte element records (TextureImages) built from one
// package (the fields the record-built objects and the character model use; the area of the
// factory-class methods owns the record).
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace PackageElementSet {
constexpr Field<u32, 0> package;  // owned ResourcePackage, or 0
constexpr Field<u32, 4> data;     // package data: the caller's, or an owned copy (flag 0x8000)
constexpr Field<u32, 8> saved;    // colours as loaded, 1024 bytes per picture, or 0
constexpr Field<u32, 12> records;  // 64 bytes each
constexpr Field<u16, 16> count;
constexpr Field<u16, 18> flags;  // 0x8000 owned copy; bit 0 grey, bit 1 negative
constexpr Field<u32, 20> vtable;
constexpr u32 size = 24;
constexpr u32 record_size = 64;
inline constexpr DataAddr vt_set = 0x004C9848;
constexpr u16 k_owned_copy = 0x8000;
}  // namespace PackageElementSet

GUEST_DECLARE_EU(func_001F1E20);  // mark every texture changed
GUEST_DECLARE_EU(func_001F1E60);  // restore colours and drop the saved ones
GUEST_DECLARE_EU(func_001F1E90);  // restore colours
GUEST_DECLARE_EU(func_001F1FC0);  // save colours
GUEST_DECLARE_EU(func_001F2090);  // set the colour mode
GUEST_DECLARE_EU(func_001F2260);  // offer the textures to an object
GUEST_DECLARE2(func_001F22E0, 0x001F22E0, 0x001F4120);  // give the last texture to an element list
GUEST_DECLARE2(func_001F2320, 0x001F2320, 0x001F4160);  // give the textures to a list's elements
GUEST_DECLARE_EU(func_001F23C0);  // release
GUEST_DECLARE_EU(func_001F2450);  // load and set every texture up
GUEST_DECLARE_EU(func_001F2520);  // load
GUEST_DECLARE2(func_001F2640, 0x001F2640, 0x001F4480);  // construct

}  // namespace guest
