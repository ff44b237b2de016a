// The steps the play modes share: the character select, the scene chain, the battle launch, the
// copy of its result block and its release, and the release of a child task.
#include "guest/modes_b/modes_b.h"
#include "guest/modes_b/play_mode.h"
#include "guest/save_data/screen_task_record.h"

namespace guest {

namespace {
constexpr u32 play_mode_select_size = 356, play_mode_screen_size = 1876, play_mode_battle_size = 1952;
constexpr u32 play_mode_select_second = 88, play_mode_select_flags = 60;
}  // namespace

GUEST_DECLARE_EU(func_00178930);  // select task constructor
GUEST_DECLARE(func_00139590);  // the SystemObject
GUEST_DECLARE_EU(func_001B7BD0);  // add a stream channel
GUEST_DECLARE_EU(func_001B7AA0);  // remove the last stream channel
GUEST_DECLARE_EU(func_001A80F0);  // scene screen constructor
GUEST_DECLARE_EU(func_001A6FB0);  // scene screen initialisation
GUEST_DECLARE_EU(func_001A6F00);  // scene screen start
GUEST_DECLARE_EU(func_002FA470);  // BattleState constructor
GUEST_DECLARE2(func_002F9E50, 0x002F9E50, 0x002FEC10);  // battle set-up from a match record
GUEST_DECLARE_EU(func_002F24D0);  // the battle may be released
GUEST_DECLARE(func_00138B20);  // the 30-fps request
GUEST_DECLARE_EU(func_0013C6B0);  // side record from its arguments
GUEST_DECLARE_EU(func_003510E0);  // match record from the options
GUEST_DECLARE2(func_0035FD00, 0x0035FD00, 0x00365D10);  // first result task constructor
GUEST_DECLARE_EU(func_0035FCE0);  // first result task set-up
GUEST_DECLARE_EU(func_0035E700);  // second result task constructor
GUEST_DECLARE_EU(func_0035E6F0);  // second result task set-up
GUEST_DECLARE_JP(func_00364700);  // the Japanese second result task's set-up, at its +60

// A child the step constructs into at once: no memory ends the program naming it.
u32 play_mode_alloc(GuestContext* ctx, u32 bytes, const char* what, u32 ra) {
    u32 block = call(ctx, func_00100670, ra, bytes);
    if (block == 0) fatal(ctx, "play mode: no memory for the %u-byte %s", bytes, what);
    return block;
}

void play_mode_release_child(GuestContext* ctx, u32 mode, u32 ra) {
    u32 c = PlayMode::child.get(ctx, mode);
    vcall(ctx, c, Task::vtable.offset, Task::slot_delete, ra, 1u);
    PlayMode::child.set(ctx, mode, 0);
}

bool play_mode_child_ended(GuestContext* ctx, u32 mode) {
    return Task::state.get(ctx, PlayMode::child.get(ctx, mode)) == Task::ended;
}

static void play_mode_next(GuestContext* ctx, u32 mode) { Task::step.set(ctx, mode, (u16)(Task::step.get(ctx, mode) + 1)); }

void play_mode_select_start(GuestContext* ctx, u32 mode, u32 ra) {
    u32 s = play_mode_alloc(ctx, play_mode_select_size, "select task", ra);
    call(ctx, func_00178930, ra, s);
    PlayMode::child.set(ctx, mode, s);
    vcall(ctx, s, Task::vtable.offset, 80, ra, (u32)PlayMode::select_mode.get(ctx, mode),
          (u32)PlayMode::character.get(ctx, mode), (u32)PlayMode::select_option.get(ctx, mode), 0u);
    call(ctx, func_0013A470, ra, mode, s);
    play_mode_next(ctx, mode);
}

bool play_mode_select_wait(GuestContext* ctx, u32 mode, bool* ended, u32 ra) {
    *ended = false;
    if (!play_mode_child_ended(ctx, mode)) return false;
    *ended = true;
    u32 s = PlayMode::child.get(ctx, mode);
    u32 flags = ld<u32>(ctx, s + play_mode_select_flags);
    u32 r = s + play_mode_select_second;
    s32 character = (s16)ld<u16>(ctx, r + SelectionRecord::value);
    u32 selection = ld<u8>(ctx, r + SelectionRecord::form);
    s32 stage = SelectionRecord::ten_choice.get(ctx, r);
    play_mode_release_child(ctx, mode, ra);
    if ((flags & 1) == 0) {
        Task::step.set(ctx, mode, 0xFF00);
        return false;
    }
    PlayMode::character.set(ctx, mode, character);
    PlayMode::selection.set(ctx, mode, (s32)selection);
    PlayMode::stage.set(ctx, mode, stage);
    return true;
}

static void play_mode_screen(GuestContext* ctx, u32 mode, u32 id, bool tell, u32 ra) {
    u32 screen = play_mode_alloc(ctx, play_mode_screen_size, "scene screen", ra);
    call(ctx, func_001A80F0, ra, screen, mode);
    PlayMode::child.set(ctx, mode, screen);
    call(ctx, func_001A6FB0, ra, screen);
    if (tell) {
        st<s32>(ctx, screen + 1060, PlayMode::character.get(ctx, mode));
        st<s32>(ctx, screen + 1064, PlayMode::stage.get(ctx, mode));
    }
    call(ctx, func_001A6F00, ra, screen, id, 0u);
}

static u32 play_mode_streams(GuestContext* ctx, u32 ra) { return ld<u32>(ctx, call(ctx, func_00139590, ra) + 20); }

// 0x600: the first scene; the wait runs in the same call.
void play_mode_scene_start(GuestContext* ctx, u32 mode, u32 id, bool channel, u32 ra) {
    if (channel) call(ctx, func_001B7BD0, ra, play_mode_streams(ctx, ra));
    play_mode_screen(ctx, mode, id, false, ra);
    play_mode_next(ctx, mode);
}
void play_mode_scene_start_with(GuestContext* ctx, u32 mode, u32 id, bool channel, u32 ra) {
    if (channel) call(ctx, func_001B7BD0, ra, play_mode_streams(ctx, ra));
    play_mode_screen(ctx, mode, id, true, ra);
    play_mode_next(ctx, mode);
}

bool play_mode_scene_step(GuestContext* ctx, u32 mode, bool channel, u32 ra) {
    u32 screen = PlayMode::child.get(ctx, mode);
    if (Task::step.get(ctx, mode) == 0x601) {
        if (ld<u8>(ctx, screen + 108) != 0) return false;
        if (ld<s32>(ctx, screen + 1036) == -1) {
            play_mode_release_child(ctx, mode, ra);
            if (channel) call(ctx, func_001B7AA0, ra, play_mode_streams(ctx, ra));
            return true;
        }
        Task::step.set(ctx, mode, 0x602);
        return false;
    }
    // 0x602: the chosen entry's scene follows, without the channel.
    s32 i = ld<s32>(ctx, screen + 1036);
    u32 next = ld<u32>(ctx, screen + 948 + 8 * (u32)i + 4);
    play_mode_release_child(ctx, mode, ra);
    play_mode_screen(ctx, mode, next, false, ra);
    Task::step.set(ctx, mode, 0x601);
    return false;
}

void play_mode_battle_launch(GuestContext* ctx, u32 mode, u32 match, u32 ra) {
    u32 b = play_mode_alloc(ctx, play_mode_battle_size, "battle", ra);
    call(ctx, func_002FA470, ra, b);
    PlayMode::battle.set(ctx, mode, b);
    call(ctx, func_002F9E50, ra, b, match);
    call(ctx, func_0013A470, ra, mode, b);
    Task::step.set(ctx, mode, (u16)(Task::step.get(ctx, mode) + 2));
}

// The result block, field by field at each field's width.
bool play_mode_battle_copy(GuestContext* ctx, u32 mode) {
    u32 b = PlayMode::battle.get(ctx, mode);
    if (Task::state.get(ctx, b) != Task::ended) return false;
    u32 r = mode + PlayMode::result, s = b + 1892;
    for (u32 k = 0; k < 3; ++k) st<u8>(ctx, r + k, ld<u8>(ctx, s + k));  // no poll: three flags
    st<u16>(ctx, r + 4, ld<u16>(ctx, s + 4));
    for (u32 k = 6; k < 10; ++k) st<u8>(ctx, r + k, ld<u8>(ctx, s + k));  // no poll: four flags
    st<u32>(ctx, r + 12, ld<u32>(ctx, s + 12));
    st<u8>(ctx, r + 16, ld<u8>(ctx, s + 16));
    st<u8>(ctx, r + 17, ld<u8>(ctx, s + 17));
    st<u16>(ctx, r + 18, ld<u16>(ctx, s + 18));
    st<u16>(ctx, r + 20, ld<u16>(ctx, s + 20));
    st<u32>(ctx, r + 24, ld<u32>(ctx, s + 24));
    st<u8>(ctx, r + 28, ld<u8>(ctx, s + 28));
    st<u16>(ctx, r + 30, ld<u16>(ctx, s + 30));
    st<u16>(ctx, r + 32, ld<u16>(ctx, s + 32));
    play_mode_next(ctx, mode);
    return true;
}

bool play_mode_battle_release(GuestContext* ctx, u32 mode, u32 ra) {
    u32 b = PlayMode::battle.get(ctx, mode);
    if (call(ctx, func_002F24D0, ra, b) == 0) return false;
    vcall(ctx, b, Task::vtable.offset, Task::slot_delete, ra, 1u);
    PlayMode::battle.set(ctx, mode, 0);
    call(ctx, func_00138B20, ra, 0u);
    Task::step.set(ctx, mode, 0x500);
    return true;
}

// A menu-object Task of the notice or closing class, constructed in place.
u32 play_mode_menu_task(GuestContext* ctx, u32 bytes, const DataAddr (&vt)[3], const char* what, u32 ra) {
    u32 t = play_mode_alloc(ctx, bytes, what, ra);
    menu_screen_task_base_build(ctx, t, ra);
    st<u32>(ctx, t + 88, 0);
    st<u32>(ctx, t + 92, 0);
    st<u32>(ctx, t + 56, vt[0]);
    st<u32>(ctx, t + 20, vt[1]);
    st<u32>(ctx, t + 36, vt[2]);
    return t;
}

u32 play_mode_notice_start(GuestContext* ctx, u32 mode, u32 ra) {
    static constexpr DataAddr vt[3] = {{0x004E03F0, 0x004E6E70}, {0x004E03F8, 0x004E6E78}, {0x004E0404, 0x004E6E84}};
    u32 t = play_mode_menu_task(ctx, 100, vt, "notice task", ra);
    PlayMode::child.set(ctx, mode, t);
    call(ctx, func_0013A470, ra, mode, t);
    return t;
}

u32 play_mode_destroy(GuestContext* ctx, u32 mode, u32 flags, const u32 (&vt)[3], u32 ra) {
    if (mode == 0) return 0;
    st<u32>(ctx, mode + 56, vt[0]);
    st<u32>(ctx, mode + 20, vt[1]);
    st<u32>(ctx, mode + 36, vt[2]);
    call(ctx, func_00139F30, ra, mode, 0u);
    if ((s16)flags > 0) call(ctx, func_001004B0, ra, mode);
    return mode;
}

void play_mode_match_init(GuestContext* ctx, u32 match, u32 ra) {
    st<u32>(ctx, reg(ctx, SP), 0);  // the side record builder's ninth argument, on the caller's frame
    for (u32 side = 0; side < 2; ++side)  // no poll: two side records
        call(ctx, func_0013C6B0, ra, match + MatchRecord::side_entries + SideSetup::size * side, 0u, 0u, 0u, 0u, 0u, 0u,
             0u, 0.0f, 0.0f, 0.0f, 0.0f);
    call(ctx, func_003510E0, ra, match, 0u, 0u);
}

void play_mode_side(GuestContext* ctx, u32 side, u16 character, u16 fill, u16 flag) {
    SideSetup::character.set(ctx, side, character);
    for (u32 k = 2; k <= 6; k += 2) st<u16>(ctx, side + k, fill);  // no poll: three fields
    SideSetup::flag.set(ctx, side, flag);
    for (u32 k = 16; k <= 44; k += 4) st<u32>(ctx, side + k, 0);  // no poll: eight words
}

void play_mode_first_result(GuestContext* ctx, u32 mode, u32 code, u32 rank, u32 count, f32 total, u32 ra) {
    u32 t = play_mode_alloc(ctx, 116, "first result task", ra);
    call(ctx, func_0035FD00, ra, t);
    PlayMode::child.set(ctx, mode, t);
    call(ctx, func_0035FCE0, ra, t, code, rank, count, (u32)PlayMode::character.get(ctx, mode),
         (u32)PlayMode::stage.get(ctx, mode), total);
    call(ctx, func_0013A470, ra, mode, t);
    Task::step.set(ctx, mode, 0x801);
}

void play_mode_second_result(GuestContext* ctx, u32 mode, u32 code, u32 rank, u32 ra) {
    u32 t = play_mode_alloc(ctx, 100, "second result task", ra);
    call(ctx, func_0035E700, ra, t);
    PlayMode::child.set(ctx, mode, t);
    // The Japanese set-up stores its three values at +16 to +24 of the address it gets.
    if (is_jp()) call(ctx, func_00364700, ra, t + 60, code, rank, (u32)PlayMode::stage.get(ctx, mode));
    else call(ctx, func_0035E6F0, ra, t, code, rank, (u32)PlayMode::stage.get(ctx, mode));
    call(ctx, func_0013A470, ra, mode, t);
    Task::step.set(ctx, mode, 0x803);
}

// The closing task (0x900): the menu-object Task of its class with its 8-byte block; step + 1.
void play_mode_closing_start(GuestContext* ctx, u32 mode, u32 ra) {
    static constexpr DataAddr vt[3] = {{0x004E0490, 0x004E6F10}, {0x004E0498, 0x004E6F18}, {0x004E04A4, 0x004E6F24}};
    u32 t = play_mode_menu_task(ctx, 108, vt, "closing task", ra);
    st<u8>(ctx, t + 100, 1);
    PlayMode::child.set(ctx, mode, t);
    st<u32>(ctx, t + 64, 2);
    u32 block = call(ctx, func_00100530, ra, 8u);
    if (block == 0) fatal(ctx, "play mode: no memory for the 8-byte block of the closing task");
    st<u32>(ctx, block, 0);
    st<u32>(ctx, block + 4, 0);
    st<u32>(ctx, t + 60, block);
    st<u8>(ctx, t + 100, 0);
    st<u32>(ctx, t + 68, 0);
    call(ctx, func_0013A470, ra, mode, t);
    play_mode_next(ctx, mode);
}

}  // namespace guest
