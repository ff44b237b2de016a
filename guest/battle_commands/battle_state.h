// The battle object: a Task whose per-frame handler runs the battle's steps and phases over its
// two sides and fighters. Only the fields the battle's routines built so far use.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace BattleState {
constexpr Field<u16, 0> step;           // the Task step
constexpr u32 task_vtable = 56;         // slot +80 sets the step, +84 the phase, +96 ending wait
constexpr u32 slot_set_step = 80;
constexpr u32 slot_set_phase = 84;
constexpr u32 slot_may_end = 96;
constexpr Field<u16, 60> phase;
constexpr Field<u8, 64> resumed;        // continuation flags: set by the event steps right after
constexpr Field<u8, 65> resumed_in_place;  // they hand the fight back; cleared by every set step
constexpr u32 saved_gauges = 68;        // 248 bytes per player
constexpr u32 saved_gauge_stride = 248;
constexpr u32 time_node = 564;          // ClockNode; its step (+588) is the battle's frame step
constexpr Field<f32, 584> time_rate;
constexpr Field<f32, 588> frame_step;
constexpr Field<f32, 632> step_time;  // the fighters' step time
constexpr u32 second_node = 608;        // ClockNode-based, vtable at +620
constexpr Field<u32, 652> second_camera;
constexpr Field<u32, 656> opaque_owner;
constexpr Field<u32, 660> faded_owner;
constexpr Field<u32, 664> object_list;
constexpr Field<u32, 668> camera;
constexpr Field<u32, 672> fade_holder;
constexpr Field<u32, 676> camera_holder;
constexpr Field<u32, 680> stage;
constexpr Field<u32, 684> sound_bank;
constexpr Field<u32, 688> display;
constexpr Field<u32, 692> attachment;
constexpr Field<u32, 696> effect_task;  // the opening effect, a child Task
constexpr Field<u32, 700> continue_prompt;  // 0 when none
constexpr Field<u32, 704> pause_window;  // 0 when none
constexpr u32 shake = 708;              // f32 amplitude, f32 decay
constexpr Field<u32, 716> shared_object;
constexpr Field<u8, 720> flag_720;
constexpr Field<u8, 721> flag_721;
constexpr Field<u8, 722> finished;
constexpr Field<u8, 723> fighters_replaced;
constexpr Field<u8, 724> next_entry;    // + player
constexpr u32 match = 728;              // the embedded MatchRecord
constexpr Field<u16, 844> stage_number;
constexpr Field<u16, 860> roster_position;  // + 2 * player
constexpr u32 sides = 864;              // two BattleSides, 52 bytes apart
constexpr Field<u32, 968> fighter;      // + 4 * player
constexpr Field<u32, 976> controller;   // + 4 * player
constexpr u32 camera_controller = 992;  // ClockNode-based, vtable at +1004
constexpr Field<u32, 1004> camera_controller_vtable;
constexpr u32 effect_origin = 1216;     // Vector4 P
constexpr u32 effect_target = 1232;     // Vector4 Q
constexpr Field<u32, 1264> handle;
constexpr Field<s16, 1268> pause_port;  // -1 while running
constexpr u32 line_centre = 1280;       // Vector4
constexpr Field<f32, 1296> line_s0;
constexpr Field<f32, 1300> line_s1;
constexpr Field<f32, 1304> line_angle;
constexpr Field<f32, 1312> result_clock;
constexpr Field<f32, 1316> repeat_clock;
constexpr Field<f32, 1320> unattended_time;
constexpr Field<f32, 1324> display_timer;
constexpr Field<u8, 1328> byte_1328;
constexpr Field<u16, 1330> next_fighter;
constexpr Field<f32, 1332> shade;
constexpr Field<f32, 1336> shade_target;
constexpr Field<f32, 1340> shade_speed;
constexpr Field<f32, 1344> shade_applied;
constexpr Field<f32, 1348> shade_request;  // also the effect set's fade value
constexpr Field<u16, 1352> effect_state;
constexpr u32 effect_files = 1356;      // six 20-byte ArchiveFiles
constexpr Field<u32, 1476> effect_buffer;  // + 4 * k
constexpr Field<u32, 1500> effect_model;   // + 4 * m
constexpr Field<u32, 1512> effect_texture; // + 4 * m
constexpr Field<f32, 1524> effect_clock;
constexpr Field<u16, 1532> clash_kind;
constexpr Field<u32, 1536> clash_event;
constexpr Field<u32, 1540> clash_first;
constexpr Field<u32, 1544> clash_second;
constexpr Field<u8, 1548> clash_pending;
constexpr Field<u8, 1549> result_pending;
constexpr u32 pose_first = 1552;
constexpr u32 pose_second = 1632;
constexpr Field<u32, 1712> scene_word;
constexpr u32 scene_record = 1716;
constexpr Field<u8, 1832> scene_byte_a;
constexpr Field<u8, 1833> scene_byte_b;
constexpr u32 scene_point_a = 1840;
constexpr u32 scene_point_b = 1856;
constexpr Field<u32, 1872> sound_fighter;
constexpr Field<u32, 1876> sound_fighter_number;
constexpr Field<u32, 1880> sound_number;
constexpr Field<f32, 1884> remaining_time;
constexpr Field<u8, 1888> clock_stop;
constexpr Field<u8, 1892> draw;
constexpr Field<u8, 1893> time_out;
constexpr Field<u8, 1894> double_ko;
constexpr Field<s16, 1896> winner;
constexpr Field<u8, 1898> exit_won;     // exit bytes for the battle's owner
constexpr Field<u8, 1899> exit_first;
constexpr Field<u8, 1900> exit_second;
constexpr Field<u8, 1901> exit_third;
constexpr Field<f32, 1904> fight_time;
constexpr Field<u8, 1908> restarted;    // set by the fight restart after a continue
constexpr Field<u8, 1909> same_call;    // the between-fight call as for equal entries
constexpr Field<u16, 1910> match_id;
constexpr Field<u16, 1912> ending_count;  // the winner's gauge count, kept for the ending
constexpr Field<f32, 1916> match_life;
constexpr Field<u8, 1920> unlocked;
constexpr u32 win_counts = 1922;        // u16 per side: wins in a row on the HUD
constexpr Field<u32, 1928> results_window;
constexpr Field<u16, 1932> message_param;
constexpr Field<u32, 1936> message;
constexpr Field<u32, 1940> match_menu;   // the post-match menu
}  // namespace BattleState

}  // namespace guest
