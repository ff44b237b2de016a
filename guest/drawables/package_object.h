// PackageObject: the base of the typed objects the package builders make for a layout owner
// (owner word +0, vtable +4), and PackageDrawableObject, one on it that owns a LocatorSpriteSet.
// The layout's cell code destroys them and drives them through these slots.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

namespace PackageObject {
constexpr Field<u32, 0> owner;
constexpr Field<u32, 4> vtable;
constexpr u32 size_of = 8;
inline constexpr DataAddr vt = 0x004CA270;
// slot_attach takes the layout owner ($a1), slot_service is the layout's step, slot_apply its
// attach to the two scene parts ($a1, $a2), slot_hold its visibility byte ($a1); slot_ready
// answers non-zero when ready.
constexpr u32 slot_delete = 8, slot_attach = 12, slot_release = 16, slot_service = 20, slot_apply = 24,
              slot_detach = 28, slot_hold = 32, slot_ready = 36;
}  // namespace PackageObject

// One sprite at every locator of the owner whose name has the set's prefix.
namespace LocatorSpriteSet {
constexpr Field<u32, 0> drawable;
constexpr u32 rect = 16;  // Vector4
constexpr Field<u16, 32> kind;
constexpr Field<u32, 36> motion;  // SpriteSetMotion
constexpr Field<u32, 40> vtable;
inline constexpr DataAddr vt = 0x004C9EE0;
constexpr u32 prefix = 0x004B7650;
}  // namespace LocatorSpriteSet

// A package object owning one sprite drawable: PackageObject at +0, LocatorSpriteSet at +16; the
// set's fields as the object's own code reads them.
namespace PackageDrawableObject {
constexpr u32 set = 16;
constexpr Field<u32, set + LocatorSpriteSet::drawable.offset> drawable;
constexpr u32 rect = set + LocatorSpriteSet::rect;
constexpr Field<u16, set + LocatorSpriteSet::kind.offset> kind;
constexpr Field<u32, set + LocatorSpriteSet::motion.offset> motion;
constexpr Field<u32, set + LocatorSpriteSet::vtable.offset> set_vtable;
constexpr u32 size_of = 64;
constexpr u32 vt = 0x004DD6E0, vt_set = 0x004DD708;
}  // namespace PackageDrawableObject

}  // namespace guest
