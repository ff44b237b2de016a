// Object classes M: the mode manager base, between the mode manager and the loaded-model screen
// classes, with its node-emitted particle set, its registry request list and its axis matrices.
// European table only: the pieces give these functions no Japanese address.
#pragma once
#include "guest/object_lists/pool_owner.h"
#include "runtime/guest.h"

namespace guest {

namespace ModeManagerBase {
constexpr Field<u32, 256> root;  // the virtual RootObject
constexpr u32 main_vtable = 276, node = 288, node_vtable = 432, task = 704, task_vtable = 760;
constexpr Field<u32, 912> matrix;
constexpr Field<u16, 898> node_count;
constexpr Field<u32, 900> node_records;
constexpr Field<u16, 918> id;
constexpr Field<s32, 924> variant;
constexpr Field<u32, 2480> particles;  // QuadParticleSet
constexpr Field<u16, 2484> slot_cursor;
constexpr Field<u16, 2486> level;
constexpr Field<u8, 2488> streak;
constexpr Field<u8, 2489> no_requests;
constexpr u32 slots = 2490;  // 14 x u16 node-record indices
constexpr u32 slot_count = 14;
constexpr Field<f32, 2520> timer;
constexpr Field<f32, 2524> interval;
constexpr u32 axes = 2528;  // 23 x Matrix4
constexpr u32 axis_count = 23;
constexpr Field<u32, 4000> requests;  // the PoolOwner of the object types the id needs, or 0
constexpr Field<u32, 4004> extra;
constexpr Field<u8, 4008> finished;
constexpr u32 own_matrix = 4016, own_root = 4080;
constexpr u32 max_id = 48;
// The particle set's RootObject part and its table.
constexpr u32 set_root = 144, set_root_vtable = 16, set_vtable = 8;
}  // namespace ModeManagerBase

// The owner's IdVariantTable field (0 for a selector outside 0 to 4).
constexpr u32 mode_variant_vector_a = 0, mode_variant_blend = 16, mode_variant_vector_b = 20, mode_variant_parameter = 36;
constexpr u32 mode_global_vector_a = 0x004FFB0C, mode_global_blend = 0x004FFB10, mode_global_vector_b = 0x004FFB14,
              mode_global_parameter = 0x004FFB18;
u32 mode_variant_field(GuestContext* ctx, u32 owner, u32 field, u32 global);

GUEST_DECLARE_EU(func_001E5250);  // particle set creator
GUEST_DECLARE_EU(func_001E4C60);  // emission step
GUEST_DECLARE_EU(func_001E3F50);  // texture selection
GUEST_DECLARE_EU(func_001E5420);  // axis matrices
GUEST_DECLARE_EU(func_001E5B00);  // per-id parameters
GUEST_DECLARE_EU(func_001E58F0);  // vector A of the owner's variant
GUEST_DECLARE_EU(func_001E5740);  // vector B of the owner's variant
GUEST_DECLARE_EU(func_001E5A70);  // vector A of a record's variant
GUEST_DECLARE_EU(func_001E6520);  // per-id finishing step
GUEST_DECLARE_EU(func_001E67A0);  // set-up step
GUEST_DECLARE_EU(func_001E6C20);  // constructor
GUEST_DECLARE_EU(func_001E6920);  // destructor
GUEST_DECLARE_EU(func_001E6D20);  // ModelScreenLoaderExt destructor
GUEST_DECLARE_EU(func_001E6A70);  // ModelScreenLoader destructor
GUEST_DECLARE_EU(func_001E6EF0);  // ModelScreenLoader: the root's flag byte
GUEST_DECLARE_EU(func_001E6290);  // ready query
GUEST_DECLARE_EU(func_001E6470);  // release
GUEST_DECLARE_EU(func_001E5140);  // the per-frame override

}  // namespace guest
