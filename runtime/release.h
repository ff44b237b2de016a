// The 36 release-dependent guest addresses that the runtime's hooks use.
#pragma once
#include "runtime/types.h"

// Gives each release-dependent value a name while keeping plain array order. The layout test takes
// entries 0 to 12 as functions and 15 to 21 as return addresses, so moving a field changes what it
// checks.
struct ReleaseAddressTable {
    u32 heap_alloc_fn;
    u32 signal_sema_fn;
    u32 system_field28_fn;
    u32 task_end_fn;
    u32 pad_pressed_fn;
    u32 draw_entry_ready_fn;
    u32 release_pair_fn;
    u32 random_fn;
    u32 node_mark_dirty_fn;
    u32 sprite_frame_step_fn;
    u32 cursor_move_fn;
    u32 cursor_move_forward_fn;
    u32 ai_decision_fn;
    u32 mash_ra_begin;
    u32 mash_ra_end;
    u32 novaburst_event_ra;
    u32 menu_build_ra;
    u32 menu_count_ra;
    u32 mode_select_ra;
    u32 csel_ra_a;
    u32 csel_ra_b;
    u32 csel_ra_c;
    u32 system_object_ptr;
    u32 engine_object_ptr;
    u32 video_mode_word;
    u32 movie_name_table;
    u32 font_glyph_table_a;
    u32 font_glyph_table_b;
    u32 unlock_flag_table;
    u32 memcard_request_block;
    u32 memcard_done_sema;
    u32 vu1_code_packet;
    u32 release_reserved_32;
    u32 cpu_controller_vtable;
    u32 block_flag_offset;
    u32 input_bytes_offset;
};
// Indexing from the first field relies on 36 packed u32 values.
static_assert(sizeof(ReleaseAddressTable) == 36 * 4, "36 entries");

// Filled when the release is identified; read-only afterwards.
extern ReleaseAddressTable g_release_addresses;
extern const ReleaseAddressTable g_release_address_rows[2];
extern const char* const g_release_address_names[36];

// The entry must be 0 to 35, as nothing checks it here. Until a release is selected each entry
// reads as 0.
inline u32 release_address(int entry) { return (&g_release_addresses.heap_alloc_fn)[entry]; }
