// A fighter's work area: the 35520-byte Fighter, whose first part is the FighterBase that links
// it to its battle side. Only the fields the battle's routines built so far use.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace Fighter {
constexpr u32 size = 35520;
constexpr u32 vtable = 12;
constexpr u32 slot_scene_reset = 388;
constexpr Field<u32, 44> transform;      // address of its placement Matrix4
constexpr u32 display_part = 128;
constexpr u32 curve_owner = 832;
constexpr Field<u32, 860> entry_object;  // its u16 +16 is tested
constexpr Field<u32, 900> pose_object;   // f32 +28, u8 +42
constexpr Field<u32, 1052> side_flag;
constexpr Field<u8, 1874> byte_1874;
constexpr Field<u32, 1876> shared_object;
constexpr Field<u16, 2212> entry_key;
constexpr Field<u8, 2244> byte_2244;
constexpr Field<u8, 2320> byte_2320;
constexpr u32 previous_position = 34496;  // Vector4
constexpr Field<u32, 34672> sound_bank;
constexpr Field<u8, 34688> line_flag;
constexpr Field<u8, 34689> face_flag;
constexpr Field<u8, 34690> facing_priority;
constexpr Field<f32, 34692> facing_threshold;
constexpr Field<u8, 34696> contact;
constexpr Field<u32, 34700> status;
constexpr Field<u32, 34704> state;
constexpr Field<u16, 34708> requested_state;
constexpr u32 gauge = 34736;             // its GaugeRecord
constexpr Field<u16, 34826> gauge_count;
constexpr Field<u8, 34828> revival_final;
constexpr Field<u8, 34994> line_rebuild;
constexpr Field<u8, 35120> body_flag;
constexpr Field<f32, 35124> body_radius;
constexpr Field<u32, 35268> controller;
constexpr u32 stats = 35280;
}  // namespace Fighter

namespace PoseObject {
constexpr Field<f32, 28> value;
constexpr Field<u8, 42> flag;
}  // namespace PoseObject

}  // namespace guest
