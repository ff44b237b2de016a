// The afterimage every game mode carries: the ModeOverlay member and the PoseGhost it owns, a
// copy of a source model's skeleton drawn additively behind a full-screen alpha stamp.
#pragma once
#include "guest/factory_methods_a/model_copy_level.h"
#include "runtime/guest.h"

namespace guest {

namespace ModeOverlay {
constexpr Field<u8, 0> active;
constexpr u32 first_word = 4, word_count = 6;  // +4 to +24, cleared at construction
constexpr Field<u32, 4> ghost;
constexpr Field<f32, 8> elapsed;
constexpr Field<f32, 12> duration;
constexpr u32 tint = 16;  // Vector4 r, g, b, a
constexpr Field<f32, 16> tint_r;
constexpr Field<f32, 20> tint_g;
constexpr Field<f32, 24> tint_b;
constexpr Field<f32, 28> tint_a;
constexpr Field<u32, 32> vtable;
constexpr u32 vt_overlay = 0x004D08A8;
constexpr u32 size = 48;
}  // namespace ModeOverlay

// The composite element levels under the ghost: ModelCopyBase and ModelCopy, then PoseGhost.
namespace PoseGhost {
constexpr Field<u32, 256> root;  // the virtual base RootObject
constexpr Field<u16, 264> element_count;
constexpr Field<u32, 272> elements;
constexpr Field<u32, 276> vtable;
constexpr u32 node = 288;  // node part; its local Matrix4 at +288..+351
constexpr Field<u32, 432> vtable_node;
constexpr u32 player = 704;
constexpr Field<u32, 760> vtable_player;
constexpr Field<u16, 898> joint_count;
constexpr Field<u32, 900> joints;
constexpr Field<u32, 912> source;  // ModelCopyBase: the source model
constexpr u32 copy_root = 916;     // the RootObject of a complete ModelCopy
constexpr u32 sprite = 928;        // SpriteRectPacket, the full-screen alpha stamp
constexpr u32 test_state = 1008;   // TestStatePacket part
constexpr u32 blend_state = 1056;  // BlendStatePacket part
constexpr u32 frame_masked = 1152;  // FrameStatePacket: colour masked
constexpr u32 frame_full = 1200;    // FrameStatePacket: unmasked
constexpr u32 own_root = 1248;
constexpr u32 size = 1280;
}  // namespace PoseGhost

// The ghost's own level over the model copy's two.
constexpr ModelElementTables k_pose_ghost_tables{0x004DC650, 0x004DC698, 0x004DC6B8, 0x004DC6F8};

// Constructs a PoseGhost in a 1280-byte block (the overlay's create does it in place).
void pose_ghost_construct(GuestContext* ctx, u32 ghost, u32 ra);

GUEST_DECLARE_EU(func_002CE970);  // pose copy (ghost, source or 0)
GUEST_DECLARE_EU(func_002CF1F0);  // ModelCopy constructor (object, in-charge)
GUEST_DECLARE_EU(func_002CF130);  // BlendStatePacket part
GUEST_DECLARE_EU(func_002CF170);  // TestStatePacket part
GUEST_DECLARE_EU(func_002CF1B0);  // colour record
GUEST_DECLARE_EU(func_002CF1D0);  // rectangle record
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node dirty

}  // namespace guest
