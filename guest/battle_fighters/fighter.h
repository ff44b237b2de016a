// A fighter's work area: the 35520-byte Fighter, and the AttackInfo of a hit on it. Its
// first part is the FighterBase that links it to its battle side; then the ModeManager part, the
// event-script runner, the fighter's own members with its GaugeRecord, and the two virtual bases
// (its transform and its RootObject).
#pragma once
#include "guest/modes_a/mode_slot.h"
#include "runtime/guest.h"

namespace guest {

namespace Fighter {
constexpr u32 size = 35520;
constexpr u32 vtable = 12;               // the primary table (the FighterBase part's word)
constexpr u32 slot_release = 356;
constexpr u32 slot_started = 364;
constexpr u32 slot_scene_reset = 388;
constexpr Field<u32, 44> transform;      // address of its placement Matrix4
constexpr u32 display_part = 128;        // the ModeManager part
constexpr Field<u32, 384> root_object;   // address of the RootObject virtual base
constexpr Field<u32, 404> part_vtable;
constexpr Field<u32, 560> node_vtable;
constexpr u32 curve_owner = 832;
constexpr Field<u32, 860> entry_object;  // its u16 +16 is tested
constexpr Field<u32, 888> task_vtable;
constexpr Field<u32, 900> pose_object;   // f32 +28, u8 +42
constexpr Field<u32, 1040> part_transform;
constexpr Field<u16, 1046> mode_id;
constexpr Field<u32, 1052> side_flag;
constexpr Field<u8, 1874> byte_1874;
constexpr Field<u32, 1876> shared_object;
constexpr Field<u16, 2212> entry_key;
constexpr Field<u8, 2244> byte_2244;
constexpr Field<u8, 2320> byte_2320;
constexpr Field<u32, 4144> game_mode;       // the part's GameMode; its u16 +0 takes flag bits
constexpr Field<u32, 4148> mode_companion;  // the part's ModeCompanion, likewise
constexpr u32 slot_records = 4176;       // 11 ModeSlot-subclass records of 640 bytes
constexpr u32 slot_pool = 11216;         // 24 ModeSlots of 768 bytes, then two more
constexpr u32 event_hit = 31056;         // the AttackInfo an event records
constexpr u32 part_records = 31184;      // 20 part records of 160 bytes
constexpr u32 last_record = 34384;
constexpr u32 runner = 34464;            // the EventScriptRunner part
constexpr Field<u32, 34480> runner_vtable;
constexpr Field<u8, 34484> reset_marker;
constexpr Field<u8, 34485> start_done;
constexpr u32 previous_position = 34496;  // Vector4
constexpr u32 working_position = 34512;   // Vector4
constexpr u32 colour_param = 34528;       // KindParam kind 0, table pointer at +34560
constexpr Field<u32, 34560> colour_param_vtable;
constexpr u32 colour_param2 = 34576;      // KindParam kind 1, 64 bytes
constexpr u32 colour = 34640;             // Vector4
constexpr u32 target_colour = 34656;      // Vector4
constexpr Field<u32, 34672> sound_bank;
constexpr Field<u32, 34676> sound_bank2;
constexpr Field<u32, 34684> opponent;
constexpr Field<u8, 34688> line_flag;
constexpr Field<u8, 34689> face_flag;
constexpr Field<u8, 34690> facing_priority;
constexpr Field<f32, 34692> facing_threshold;
constexpr Field<u8, 34696> contact;
constexpr Field<u32, 34700> status;
constexpr Field<u32, 34704> state;
constexpr Field<u16, 34708> requested_state;
constexpr Field<u8, 34710> request_plain;
constexpr Field<f32, 34712> state_time;
constexpr Field<s32, 34720> state_value;
constexpr Field<u32, 34724> word_34724;
constexpr Field<s32, 34728> next_state_value;
constexpr Field<s32, 34732> saved_state_value;
constexpr u32 gauge = 34736;             // its GaugeRecord
constexpr Field<u16, 34816> code_34816;
constexpr Field<u8, 34818> flag_34818;
constexpr Field<u8, 34819> flag_34819;
constexpr Field<u16, 34826> gauge_count;
constexpr Field<u8, 34828> revival_final;
constexpr Field<u8, 34994> line_rebuild;
constexpr u32 vector_35040 = 35040;
constexpr u32 vector_35072 = 35072;
constexpr Field<u8, 35120> body_flag;
constexpr Field<f32, 35124> body_radius;
constexpr Field<u8, 35128> byte_35128;  // cleared every frame while an effect of the fighter runs
constexpr Field<u32, 35132> slide_force_vtable;
constexpr Field<u32, 35172> air_force_vtable;
constexpr u32 air_velocity = 35216;      // Vector4
constexpr Field<u32, 35268> controller;
constexpr u32 stats = 35280;
constexpr Field<u8, 35280> stats_enabled;
constexpr Field<u32, 35284> stats_vtable;
constexpr u32 vector_35344 = 35344;
constexpr u32 vector_35360 = 35360;
constexpr u32 own_transform = 35376;     // the Matrix4 virtual base
constexpr u32 own_root = 35440;          // the RootObject virtual base
// The tables of its parts, as the construction and destruction stages write them.
constexpr u32 vt_fighter = 0x004DD1C0, vt_part = 0x004DD204, vt_root = 0x004DD348, vt_node = 0x004DD24C;
constexpr u32 vt_task = 0x004DD26C, vt_runner = 0x004DD310;
constexpr u32 vt_stage_part = 0x004DE370, vt_stage_root = 0x004DE47C, vt_stage_node = 0x004DE3B8;
constexpr u32 vt_stage_task = 0x004DE3D8;
constexpr u32 vt_force = 0x004DD0A0, vt_slide_force = 0x004DD1B0;
constexpr u32 vt_air_force = 0x004DD010, vt_stats = 0x004DD090;
}  // namespace Fighter


namespace PoseObject {
constexpr Field<f32, 28> value;
constexpr Field<u8, 42> flag;
}  // namespace PoseObject

}  // namespace guest
