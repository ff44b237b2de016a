// The placed model that the record-built scenes create for a record of type 10000: a model pose,
// a placement from the record, and either a loaded resource package or a ready-made preset object.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace PlacedModel {
constexpr u32 model = 0, placement = 64;
constexpr Field<u32, 128> file_buffer;
constexpr Field<u32, 132> parameter;
constexpr Field<u32, 136> part_slots;
constexpr Field<u32, 140> model_slots;
constexpr Field<u32, 144> bindings;
constexpr Field<u32, 148> record;
constexpr Field<u32, 152> cursor;
constexpr Field<u32, 156> preset;
constexpr Field<u32, 160> copies;
constexpr Field<u32, 164> kept;
constexpr Field<u32, 168> file_index;
constexpr u32 package = 172, package_vtable = 16;  // the ResourcePackage; its vptr at +188
constexpr Field<u16, 208> model_count;
constexpr Field<u16, 210> part_count;
constexpr Field<u16, 212> binding_count;
constexpr Field<u16, 214> copy_count;
constexpr Field<u32, 224> vtable;
constexpr u32 size = 240;
constexpr u32 model_slot_size = 16, part_slot_size = 24;
}  // namespace PlacedModel

GUEST_DECLARE_EU(func_001E3560);  // init
GUEST_DECLARE_EU(func_001E2470);  // bind a record
GUEST_DECLARE_EU(func_001E2500);  // file index of a record's id
GUEST_DECLARE_EU(func_001E2720);  // placement matrix
GUEST_DECLARE_EU(func_001E28A0);  // matrix product
GUEST_DECLARE_EU(func_001E28F0);  // matrix construct
GUEST_DECLARE_EU(func_001E2920);  // load a file index
GUEST_DECLARE_EU(func_001E31C0);  // release the loaded parts
GUEST_DECLARE_EU(func_001E3270);  // teardown
GUEST_DECLARE_EU(func_001E12F0);  // unbind the animations
GUEST_DECLARE_EU(func_001E11B0);  // orient
GUEST_DECLARE_EU(func_001E1220);  // colour mode

}  // namespace guest
