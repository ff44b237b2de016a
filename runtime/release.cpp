/*
 * Holds the address rows of the two releases and the names of their entries. release_identify
 * copies the chosen row into g_release_addresses, while the layout test reads both rows by entry
 * number before any release is chosen. Rows, names and the fields of ReleaseAddressTable must
 * therefore keep one common order.
 */
#include "runtime/release.h"

// The row index is the release number: 0 for Europe, 1 for Japan. Values fill the fields by
// position, so a swapped pair still compiles. The last two are small offsets, not addresses.
const ReleaseAddressTable g_release_address_rows[2] = {
    {
        0x00100670, 0x0010F680, 0x00138DE0, 0x00139AB0, 0x0013E020, 0x001419B0, 0x0014EE30, 0x00194460,
        0x002A1E20, 0x0030D620, 0x0031EFD0, 0x0031F0B0, 0x003B4860, 0x001B9F00, 0x001C0400, 0x001BC2C4,
        0x0017E710, 0x0017E720, 0x0017E350, 0x0017B1D0, 0x0017B1F8, 0x00177318, 0x005000A0, 0x00500204,
        0x0050022C, 0x004FFCD0, 0x00418A40, 0x0041A240, 0x00539C30, 0x0050BDC0, 0x0051E184, 0x003C6F80,
        0x004DD500, 0x004DE0D0, 0x00000158, 0x00000164,
    },
    {
        0x00100670, 0x0010F680, 0x00138DE0, 0x00139AB0, 0x0013E200, 0x00141B90, 0x0014F730, 0x001953A0,
        0x002A4D70, 0x00312520, 0x00323DA0, 0x00323E80, 0x003BABC0, 0x001BB200, 0x001C1AD0, 0x001BD65C,
        0x0017F650, 0x0017F660, 0x0017F290, 0x0017C0C0, 0x0017C0E8, 0x00178178, 0x00506F20, 0x00507084,
        0x005070AC, 0x00506AD8, 0x0041F440, 0x00420CC0, 0x00540AB0, 0x00512C40, 0x00525004, 0x003CD700,
        0x004E3F30, 0x004E4B00, 0x00000160, 0x0000016C,
    },
};

// Name i belongs to field i, so entry 4 is pad_pressed_fn.
const char* const g_release_address_names[36] = {
    "heap_alloc_fn",      "signal_sema_fn",        "system_field28_fn",  "task_end_fn",
    "pad_pressed_fn",     "draw_entry_ready_fn",   "release_pair_fn",    "random_fn",
    "node_mark_dirty_fn", "sprite_frame_step_fn",  "cursor_move_fn",     "cursor_move_forward_fn",
    "ai_decision_fn",     "mash_ra_begin",         "mash_ra_end",        "novaburst_event_ra",
    "menu_build_ra",      "menu_count_ra",         "mode_select_ra",     "csel_ra_a",
    "csel_ra_b",          "csel_ra_c",             "system_object_ptr",  "engine_object_ptr",
    "video_mode_word",    "movie_name_table",      "font_glyph_table_a", "font_glyph_table_b",
    "unlock_flag_table",  "memcard_request_block", "memcard_done_sema",  "vu1_code_packet",
    "release_reserved_32", "cpu_controller_vtable", "block_flag_offset", "input_bytes_offset",
};
