// The drum menu's per-frame method: the state machine of its opening, selection, turning,
// back-out, confirm and closing states, and the common tail.
#include "guest/frame_core/frame_core.h"
#include "guest/scene_updaters/scene_updaters.h"

namespace guest {

// Runs the drum menu one frame at a time from a 16-bit state, whose high byte names a phase and
// whose low byte a step in it. The phases lead from start and opening to a loop of resting, input
// and turning, and leave it through back-out or confirm, which both end in closing. The helpers
// work on the parts the set-up stored in the task and move the state on themselves. After the
// state's own work a common tail advances views, owners, fade and help, except before the build
// and while closing. The set-up must have run first.
GUEST_DECLARE2(func_0014E930, 0x0014E930, 0x0014EB40);  // element: additive blending

namespace {
namespace M = DrumMenuTask;

constexpr DataAddr drum_menu_text_colour{0x00524F40, 0x0052BDC0};
constexpr DataAddr drum_menu_element_params{0x003E9070, 0x003EF8B0};
constexpr DataAddr drum_menu_record_table{0x003E8990, 0x003EF1B0};

void drum_menu_cue(GuestContext* ctx, u32 m, u32 bank, u32 sound, u32 ra) {
    call(ctx, func_00313770, ra, M::sounds.get(ctx, m), bank, sound, 127u, 64u);
}

s32 drum_menu_cell(GuestContext* ctx, u32 m, u32 ra) {
    // The result is cut to a signed 16-bit number, so 0xFFFF becomes -1 and compares correctly
    // with the signed record numbers.
    return (s16)vcall(ctx, M::cursor_iface.get(ctx, m), 8, 20, ra);
}

// Each arrow returns from an enlarged scale by a quarter of the remaining distance.
void drum_menu_arrow_settle(GuestContext* ctx, u32 m, u32 ra) {
    u32 o1 = scene_owner(ctx, m, 1);
    for (u32 r = 0; r < 2; ++r) {
        poll(ctx);
        u32 rec = scene_record(ctx, o1, r);
        record_slot(ctx, rec, 188, ra);
        f32 x0 = ret_f_of(ctx);
        record_slot(ctx, rec, 188, ra);
        // fmadd adds the product of its last two arguments to the first, so this is x + 0.25 * (1
        // - x). An arrow at 2.0 goes to 1.75, then to 1.5625. The step does not depend on the
        // frame time, so the pace follows the number of calls.
        f32 x = fmadd(ret_f_of(ctx), 0.25f, fsub(1.0f, x0));
        record_slot(ctx, rec, 192, ra);
        f32 y0 = ret_f_of(ctx);
        record_slot(ctx, rec, 192, ra);
        f32 y = fmadd(ret_f_of(ctx), 0.25f, fsub(1.0f, y0));
        record_slot(ctx, rec, 184, ra, x, y);
    }
    owner_slot(ctx, o1, 180, ra);
}

// Returns the picture to its resting form after a turn. Record 0 takes over the current entry's
// picture, number entry + 3, at 512 by 448 with no offset and full alpha. That leaves record 1
// free to receive the next incoming picture.
void drum_menu_picture_reset(GuestContext* ctx, u32 m, u32 ra) {
    u32 o5 = scene_owner(ctx, m, 5);
    owner_slot(ctx, o5, 168, ra, 0u, 0u);
    u32 rec = scene_record(ctx, o5, 0);
    record_slot(ctx, rec, 124, ra, 0.0f);
    record_slot(ctx, rec, 128, ra, 0.0f);
    record_slot(ctx, rec, 64, ra, 512.0f);
    record_slot(ctx, rec, 68, ra, 448.0f);
    call(ctx, func_0030F550, ra, o5, M::entry.get(ctx, m) + 3, 0u, 0u);
    record_slot(ctx, scene_record(ctx, o5, 0), 148, ra, 1.0f);
    owner_slot(ctx, o5, 168, ra, 1u, 1u);
    owner_slot(ctx, o5, 180, ra);
}

// Record 0 is the arrow towards lower entries and record 1 the one towards higher entries. Each
// gets flag 1 in slot 168 when the cursor's answer for the current cell is 0, and flag 0
// otherwise.
void drum_menu_arrow_visibility(GuestContext* ctx, u32 m, u32 ra) {
    u32 o1 = scene_owner(ctx, m, 1);
    u32 back = call(ctx, func_0031F140, ra, m + M::cursor, drum_menu_cell(ctx, m, ra));
    owner_slot(ctx, o1, 168, ra, back == 0 ? 1u : 0u, 0u);
    u32 fwd = call(ctx, func_0031F080, ra, m + M::cursor, drum_menu_cell(ctx, m, ra));
    owner_slot(ctx, o1, 168, ra, fwd == 0 ? 1u : 0u, 1u);
    record_slot(ctx, scene_record(ctx, o1, 0), 196, ra, 0.0f, -108.0f);
    record_slot(ctx, scene_record(ctx, o1, 1), 196, ra, 0.0f, 108.0f);
    owner_slot(ctx, o1, 180, ra);
}

// Text entry 7 serves every locked entry.
void drum_menu_help_text(GuestContext* ctx, u32 m, u32 ra) {
    s32 entry = M::entry.get(ctx, m);
    u32 open = call(ctx, func_0031F2F0, ra, m + M::cursor, entry);
    // Entries run from 0 to 6, so number 7 cannot clash with an entry's own text: entry 2 shows
    // text 2 when open and text 7 when locked.
    call(ctx, func_00310D10, ra, M::help.get(ctx, m), open == 0 ? 7 : M::entry.get(ctx, m));
}

// Moves to the next step of the same phase, as from 0x0201 to 0x0202. A change of phase is written
// as a whole value instead.
void drum_menu_state_add(GuestContext* ctx, u32 m) { M::state.set(ctx, m, (u16)(M::state.get(ctx, m) + 1)); }

u32 drum_menu_stream_task(GuestContext* ctx, u32 ra) {
    call(ctx, func_00139590, ra);
    return SystemObject::sound_layer_task.get(ctx, call(ctx, func_00139590, ra));
}

bool drum_menu_fade_done(GuestContext* ctx, u32 m, u32 ra) {
    // The answer comes from the part of the fade at +16, which the set-up constructs separately.
    return call(ctx, func_00172D40, ra, M::fade.get(ctx, m) + 16) != 0;
}

// Backs out on one button and confirms on the other; the Japanese release swaps them.
void drum_menu_input(GuestContext* ctx, u32 m, f32 dt, u32 ra) {
    u32 p = call(ctx, func_0013E020, ra, call(ctx, func_00138DE0, ra), -1);
    // Backing out is tested first, so it wins when both buttons arrive in the same frame.
    if (p & pad_back()) {
        drum_menu_cue(ctx, m, 0, 3, ra);
        M::state.set(ctx, m, 0x0300);
    } else if (p & pad_confirm()) {
        s32 cell = drum_menu_cell(ctx, m, ra);
        // A locked entry gets its cue and nothing else: the state stays at 0x0201 and the next
        // frame reads the pad again.
        if (call(ctx, func_0031F2F0, ra, m + M::cursor, cell) == 0) {
            drum_menu_cue(ctx, m, 0, 4, ra);
        } else {
            call(ctx, func_0031F380, ra, m + M::cursor);
            M::confirmed.set(ctx, m, (s32)call(ctx, func_0031F3C0, ra, m + M::cursor));
            vcall(ctx, m + 64, 4, 8, ra);
            drum_menu_cue(ctx, m, 1, 7, ra);
            drum_menu_cue(ctx, m, 1, 8, ra);
            M::state.set(ctx, m, 0x0400);
        }
    } else {
        u32 h = call(ctx, func_0013E080, ra, call(ctx, func_00138DE0, ra), -1);
        call(ctx, func_0031F4B0, ra, m + M::cursor, h);
        // The entry still holds the old value here and is not updated yet, because the turn's
        // start needs old and new side by side.
        if ((s32)call(ctx, func_0031F3F0, ra, m + M::cursor) != M::entry.get(ctx, m)) {
            drum_menu_cue(ctx, m, 1, 26, ra);
            owner_slot(ctx, scene_owner(ctx, m, 2), 168, ra, 1u, -1);
            drum_menu_state_add(ctx, m);
        }
    }
    // Arrows and glow are advanced even on the frame that leaves this state, so they do not skip a
    // frame.
    drum_menu_arrow_settle(ctx, m, ra);
    call(ctx, func_00233380, ra, m, dt);
}

// The growing picture's size: whole numbers, truncated toward zero.
void drum_menu_grow(GuestContext* ctx, u32 rec, f32 k, f32 alpha, u32 ra) {
    record_slot(ctx, rec, 124, ra, fmul(-64.0f, k));
    record_slot(ctx, rec, 128, ra, fmul(-64.0f, k));
    // The height grows from 448 by up to 64 and the width follows it at the same ratio. For k =
    // 0.5 the height is 480 and the width 548, cut from 548.57, while both offsets are -32.
    f32 h = cvt_s_w(cvt_w_s(fmadd(448.0f, 64.0f, k)));
    record_slot(ctx, rec, 68, ra, h);
    f32 w = cvt_s_w(cvt_w_s(fmul(512.0f, fdiv(h, 448.0f))));
    record_slot(ctx, rec, 64, ra, w);
    record_slot(ctx, rec, 148, ra, alpha);
}

void drum_menu_turning(GuestContext* ctx, u32 m, f32 dt, u32 ra) {
    M::angle.set(ctx, m, fmadd(M::angle.get(ctx, m), M::rate.get(ctx, m), dt));
    f32 left = fsub(M::turn_left.get(ctx, m), dt);
    M::turn_left.set(ctx, m, left);
    // The last step may overshoot, and a turn across the end of the circle leaves the angle
    // outside the table's range. Going from 350 to 10 runs up to about 370, so the table value is
    // put back before the next turn measures its difference from it.
    if (left <= 0.0f) {
        M::turn_left.set(ctx, m, 0.0f);
        M::angle.set(ctx, m, ld_f(ctx, k_drum_angles + 4 * (u32)M::entry.get(ctx, m)));
        M::state.set(ctx, m, 0x0200);
    }
    // Falls towards 0 during the turn. Since the remaining time has been set to 0 on the last
    // frame, f ends at exactly 0 and the pictures reach their final places.
    f32 f = fdiv(M::turn_left.get(ctx, m), 10.0f);
    u32 o5 = scene_owner(ctx, m, 5);
    // With a falling angle the incoming picture, record 1, starts enlarged, up to 585 by 512, and
    // shrinks into place as its alpha rises. The outgoing record 0 moves by up to 32 and fades.
    if (M::rate.get(ctx, m) < 0.0f) {
        drum_menu_grow(ctx, scene_record(ctx, o5, 1), f, fsub(1.0f, f), ra);
        call(ctx, func_0030F310, ra, o5, 0u);
        u32 old = scene_record(ctx, o5, 0);
        record_slot(ctx, old, 124, ra, 0.0f);
        record_slot(ctx, old, 128, ra, fmul(32.0f, fsub(1.0f, f)));
        record_slot(ctx, old, 148, ra, f);
    } else {
        // The other direction is the mirror image: the outgoing picture grows and fades, while the
        // incoming one moves from an offset of 32 to 0 and gains alpha.
        f32 g = fsub(1.0f, f);
        drum_menu_grow(ctx, scene_record(ctx, o5, 0), g, f, ra);
        call(ctx, func_0030F310, ra, o5, 1u);
        u32 neu = scene_record(ctx, o5, 1);
        record_slot(ctx, neu, 124, ra, 0.0f);
        record_slot(ctx, neu, 128, ra, fmul(32.0f, f));
        record_slot(ctx, neu, 148, ra, g);
    }
    owner_slot(ctx, o5, 180, ra);
    drum_menu_arrow_settle(ctx, m, ra);
    call(ctx, func_002337F0, ra, m);
}

void drum_menu_turn_start(GuestContext* ctx, u32 m, u32 ra) {
    s32 old = M::entry.get(ctx, m);
    s32 neu = (s32)call(ctx, func_0031F3F0, ra, m + M::cursor);
    u32 o1 = scene_owner(ctx, m, 1);
    // The arrow on the side of the new entry jumps to twice its size, and the settling step brings
    // it back over the next frames. The old entry is kept in a local because the next line
    // overwrites it.
    record_slot(ctx, scene_record(ctx, o1, neu >= old ? 1 : 0), 184, ra, 2.0f, 2.0f);
    M::entry.set(ctx, m, (s32)call(ctx, func_0031F3F0, ra, m + M::cursor));
    // Must be set before the rate is worked out, since the rate is the difference divided by this
    // time.
    M::turn_left.set(ctx, m, 10.0f);
    f32 d = fsub(ld_f(ctx, k_drum_angles + 4 * (u32)M::entry.get(ctx, m)), M::angle.get(ctx, m));
    M::rate.set(ctx, m, d);
    // Picks the shorter way round: from 10 to 350 the difference is 340, becomes -20 and gives a
    // rate of -2. An exact half turn comes out as +180 either way. One correction by 360 is enough
    // while both angles lie within the same full circle.
    if (d > 180.0f)
        M::rate.set(ctx, m, fsub(d, 360.0f));
    else if (d <= -180.0f)
        M::rate.set(ctx, m, fadd(d, 360.0f));
    M::rate.set(ctx, m, fdiv(M::rate.get(ctx, m), M::turn_left.get(ctx, m)));
    u32 o5 = scene_owner(ctx, m, 5);
    // Record 1 receives the new picture while record 0 keeps the old one, so the turn can blend
    // between them.
    call(ctx, func_0030F550, ra, o5, M::entry.get(ctx, m) + 3, 1u, 0u);
    owner_slot(ctx, o5, 168, ra, 0u, 1u);
    drum_menu_help_text(ctx, m, ra);
    drum_menu_state_add(ctx, m);
}

// Runs for one frame whenever the menu comes to rest, after the opening and after each turn, and
// then hands over to the input state. It prepares the glow for the entry now in front.
void drum_menu_rest(GuestContext* ctx, u32 m, f32 dt, u32 ra) {
    drum_menu_picture_reset(ctx, m, ra);
    drum_menu_arrow_visibility(ctx, m, ra);
    owner_slot(ctx, scene_owner(ctx, m, 1), 168, ra, 0u, -1);
    call(ctx, func_00322270, ra, M::controller.get(ctx, m), 90u, 1.0f);
    s32 entry = M::entry.get(ctx, m);
    // Open entries 0 to 6 use frames 14 to 20, so entry 2 uses 16. Frame 21 stands for a locked
    // one, as it does in the build.
    s32 frame = call(ctx, func_0031F2F0, ra, m + M::cursor, entry) != 0 ? M::entry.get(ctx, m) + 14 : 21;
    u32 o2 = scene_owner(ctx, m, 2);
    for (s32 j = 0; j < scene_owner_records(ctx, o2); ++j) {
        poll(ctx);
        call(ctx, func_0030F550, ra, o2, frame, j, 0u);
        if (is_jp()) call(ctx, func_0014E930, ra, scene_record(ctx, o2, (u32)j));  // additive blending of the glow
    }
    owner_slot(ctx, o2, 168, ra, 0u, -1);
    // The phase starts again from 0 before the glow's step below, so a new entry does not carry on
    // from the old one's phase.
    M::glow_phase.set(ctx, m, 0.0f);
    call(ctx, func_00233380, ra, m, dt);
    drum_menu_state_add(ctx, m);
}

void drum_menu_start(GuestContext* ctx, u32 m, u32 ra) {
    u32 launcher = M::launcher.get(ctx, m);
    // A non-zero answer means the launcher is not ready yet. The state stays at 0x0000 and the
    // question is put again next frame.
    if (vcall(ctx, launcher, 8, 16, ra) != 0) return;
    u32 task = ScreenLauncher::screen_task.get(ctx, launcher);
    u32 member = LauncherScreenTask::member.get(ctx, task);
    if (member != 0) vcall(ctx, member, 4, 32, ra, 1u);
    call(ctx, func_00322E00, ra, M::controller.get(ctx, m), 200u, M::layer.get(ctx, m), drum_menu_element_params, 5u);
    u32 frames = ld<u32>(ctx, ScreenLauncher::record.get(ctx, launcher));
    st<u32>(ctx, M::controller.get(ctx, m) + 36, frames + 640);
    u32 slot = ld<u32>(ctx, ScreenLauncher::slot_indices.get(ctx, launcher) + 4);
    u32 data = call(ctx, func_00321A60, ra, slot);
    u32 help = M::help.get(ctx, m);
    call(ctx, func_00310D60, ra, help, data, 0u, 0u);
    call(ctx, func_00310B20, ra, help, 512.0f, 64.0f);
    call(ctx, func_00310B90, ra, help, 0.0f, 352.0f);
    call(ctx, func_00310A20, ra, help, drum_menu_text_colour);
    call(ctx, func_003109B0, ra, help, 105000.0f);
    // The help text starts at 0, and the opening raises it to 1 through the same pair of calls.
    call(ctx, func_00310900, ra, help, 0.0f);
    call(ctx, func_003108B0, ra, help, 0u);
    call(ctx, func_001B6E20, ra, drum_menu_stream_task(ctx, ra), 116u, 0.0f, 0u);
    M::state.set(ctx, m, 0x0100);
}

void drum_menu_build(GuestContext* ctx, u32 m, u32 vector, u32 ra) {
    // The time has been counted from the set-up, not from the start state. Waiting for the
    // launcher therefore counts towards the 120, and a launcher that took longer adds no further
    // delay.
    if (M::elapsed.get(ctx, m) < 120.0f) return;
    u32 frames = ld<u32>(ctx, ScreenLauncher::record.get(ctx, M::launcher.get(ctx, m)));
    for (s32 i = 0; i < M::owner_count.get(ctx, m); ++i) {
        poll(ctx);
        u32 o = scene_owner(ctx, m, (u32)i);
        // Owner i belongs to row i of the table the set-up counted. The floats at +4, +8 and +12
        // become its position, and the last of them is also passed on when the owner is built.
        u32 e = k_drum_owner_table + 16 * (u32)i;
        call(ctx, func_0030FCB0, ra, o, frames, drum_menu_record_table, ld<u32>(ctx, e), -1, ld_f(ctx, e + 12));
        st_f(ctx, vector, ld_f(ctx, e + 4));
        st_f(ctx, vector + 4, ld_f(ctx, e + 8));
        st_f(ctx, vector + 8, ld_f(ctx, e + 12));
        st_f(ctx, vector + 12, 1.0f);
        call(ctx, func_0030E910, ra, o, vector);
        // Owners begin at 0 like the help text; the opening reads this value back and raises it.
        call(ctx, func_0030E810, ra, o, 0.0f);
        owner_slot(ctx, o, 180, ra);
        u32 layer = M::layer.get(ctx, m);
        owner_slot(ctx, o, 156, ra, layer != 0 ? layer + 672 : 0u);
    }
    u32 o3 = scene_owner(ctx, m, 3);
    for (u32 j = 0; j < 7; ++j) {
        poll(ctx);
        // Gives the cells of locked entries the locked frame; open ones keep the frame they were
        // built with.
        if (call(ctx, func_0031F2F0, ra, m + M::cursor, j) == 0) call(ctx, func_0030F550, ra, o3, 21u, j, 0u);
    }
    owner_slot(ctx, o3, 180, ra);
    drum_menu_picture_reset(ctx, m, ra);
    drum_menu_arrow_visibility(ctx, m, ra);
    drum_menu_arrow_settle(ctx, m, ra);
    owner_slot(ctx, scene_owner(ctx, m, 2), 168, ra, 1u, -1);
    u32 o4 = scene_owner(ctx, m, 4);
    record_slot(ctx, scene_record(ctx, o4, 0), 148, ra, 0.5f);
    owner_slot(ctx, o4, 180, ra);
    drum_menu_state_add(ctx, m);
}

void drum_menu_fade_start(GuestContext* ctx, u32 m, u32 buffer, u32 ra) {
    call(ctx, func_0030CCB0, ra, M::fade.get(ctx, m), 256u, 1.0f, 1.0f);
    u32 v = M::view.get(ctx, m);
    u32 t = ScreenLauncher::screen_task.get(ctx, M::launcher.get(ctx, m));
    u32 r1 = vcall(ctx, v, 176, 80, ra, 1u);
    u32 r0 = vcall(ctx, v, 176, 80, ra, 0u);
    vcall(ctx, t, 56, 168, ra, r1, r0);
    if (v != 0) {
        u32 k = LauncherScreenTask::scene_number.get(ctx, t);
        // The colour table is read for scene numbers below 29 and skipped for others. Rows are 16
        // bytes, so scene 2 starts at +32.
        if (k < 29) {
            u32 b = preset_colour_table + 16 * k;
            // The colour goes into the guest frame first because the calls below take its address,
            // not its value.
            st<u32>(ctx, buffer, ld<u32>(ctx, b + 8));
            call(ctx, func_00161EA0, ra, v, buffer, ld_f(ctx, b), ld_f(ctx, b + 4), (f32)ld<u8>(ctx, b + 12),
                 (f32)ld<u8>(ctx, b + 13));
            call(ctx, func_00161E80, ra, v, buffer);
            call(ctx, func_00162560, ra, v, 1u);
        }
    }
    call(ctx, func_00310F10, ra, M::help.get(ctx, m), M::layer.get(ctx, m));
    drum_menu_help_text(ctx, m, ra);
    call(ctx, func_002337F0, ra, m);
    drum_menu_state_add(ctx, m);
}

void drum_menu_opening(GuestContext* ctx, u32 m, f32 dt, u32 ra) {
    // Owner 0 carries the progress for all owners, which started together at 0. At 0.016 per time
    // unit the opening is complete after 62.5 units.
    f32 t = fmadd(ld_f(ctx, scene_owner(ctx, m, 0) + 124), 0.016f, dt);
    if (!(t < 1.0f)) {
        M::state.set(ctx, m, 0x0200);
        // Clamped before it is handed out below, so the last frame leaves owners and help at
        // exactly 1.
        t = 1.0f;
    }
    for (s32 i = 0; i < M::owner_count.get(ctx, m); ++i) {
        poll(ctx);
        u32 o = scene_owner(ctx, m, (u32)i);
        call(ctx, func_0030E810, ra, o, t);
        owner_slot(ctx, o, 180, ra);
    }
    call(ctx, func_00310900, ra, M::help.get(ctx, m), t);
    call(ctx, func_003108B0, ra, M::help.get(ctx, m), 0u);
    u32 scene = M::scene_controller.get(ctx, m);
    // The scene controller gets the reverse, falling to 0 as the menu comes in; backing out sets
    // it to 1 again.
    if (scene != 0) call(ctx, func_00322300, ra, scene, fsub(1.0f, t));
}

void drum_menu_confirm_effect(GuestContext* ctx, u32 m, f32 dt, u32 ra) {
    f32 s = fmul(0.02f, dt);
    const u32 reversed_owners[] = {0u, 1u, 5u};
    for (u32 i : reversed_owners) {  // no poll: three fixed owners
        u32 o = scene_owner(ctx, m, i);
        // Lowers the same value the opening raised, by 0.02 per time unit, so it takes 50 units
        // from 1 to the floor of 0.
        call(ctx, func_0030E810, ra, o, fmax_(fsub(ld_f(ctx, o + 124), s), 0.0f));
        owner_slot(ctx, o, 180, ra);
    }
    u32 o3 = scene_owner(ctx, m, 3);
    for (s32 j = 0; j < scene_owner_records(ctx, o3); ++j) {
        poll(ctx);
        // The chosen cell is left out and keeps its alpha while the others fade away around it.
        if (drum_menu_cell(ctx, m, ra) != j) {
            u32 rec = scene_record(ctx, o3, (u32)j);
            record_slot(ctx, rec, 176, ra);
            // Slot 176 leaves its result in the float return register, so it has to be picked up
            // before another call replaces it.
            record_slot(ctx, rec, 148, ra, fmax_(fsub(ret_f_of(ctx), s), 0.0f));
        }
    }
    owner_slot(ctx, o3, 180, ra);
    u32 help = M::help.get(ctx, m);
    call(ctx, func_00310900, ra, help, fmax_(fsub(ld_f(ctx, help + 104), s), 0.0f));
    call(ctx, func_003108B0, ra, help, 0u);
    drum_menu_arrow_settle(ctx, m, ra);
    call(ctx, func_002330C0, ra, m, scene_frame_time(ctx));
    // The phase was set to 0 in state 0x0400, and the fading repeats frame after frame until it
    // reaches pi.
    if (!(M::glow_phase.get(ctx, m) < 3.1415927f)) {
        const u32 burst_owners[] = {3u, 4u};
        for (u32 i : burst_owners) {  // no poll: two fixed owners
            u32 o = scene_owner(ctx, m, i);
            owner_slot(ctx, o, 28, ra, 0u);
            // 256 and 224 are half of the picture's 512 by 448, its centre.
            owner_slot(ctx, o, 40, ra, 256.0f, 224.0f, 60.0f);
        }
        drum_menu_state_add(ctx, m);
    }
}

// Asks the parts to shut down and switches off both screens through the byte the set-up had set.
// It runs once, because the caller moves to 0xFF01 right after it.
void drum_menu_close(GuestContext* ctx, u32 m, u32 ra) {
    for (s32 i = 0; i < M::owner_count.get(ctx, m); ++i) {
        poll(ctx);
        owner_slot(ctx, scene_owner(ctx, m, (u32)i), 160, ra);
    }
    call(ctx, func_00310EB0, ra, M::help.get(ctx, m), 0u);
    u32 t = ScreenLauncher::screen_task.get(ctx, M::launcher.get(ctx, m));
    vcall(ctx, t, 56, 208, ra);
    st<u8>(ctx, M::view.get(ctx, m) + 228, 0);
    st<u8>(ctx, M::layer.get(ctx, m) + 228, 0);
    call(ctx, func_00322290, ra, M::controller.get(ctx, m));
    call(ctx, func_0030D170, ra, M::fade.get(ctx, m));
    u32 list = M::display_list.get(ctx, m);
    if (list != 0) call(ctx, func_003B7900, ra, list);
}

// Leaves at the first part that has not finished and starts over next frame, so the task goes to
// func_00139AB0 only in a frame where every part reports that it is done.
void drum_menu_close_wait(GuestContext* ctx, u32 m, u32 ra) {
    for (s32 i = 0; i < M::owner_count.get(ctx, m); ++i) {
        poll(ctx);
        if (owner_slot(ctx, scene_owner(ctx, m, (u32)i), 164, ra) == 0) return;
    }
    if (call(ctx, func_00310FD0, ra, M::help.get(ctx, m)) == 0) return;
    if (vcall(ctx, M::launcher.get(ctx, m), 8, 20, ra) == 0) return;
    if (call(ctx, func_00322C40, ra, M::controller.get(ctx, m)) == 0) return;
    if (call(ctx, func_0030D140, ra, M::fade.get(ctx, m)) == 0) return;
    u32 list = M::display_list.get(ctx, m);
    // The display list may be 0 after a failed allocation, and then counts as finished.
    if (list == 0 || call(ctx, func_003B78A0, ra, list) != 0) call(ctx, func_00139AB0, ra, m);
}

}  // namespace

// The Japanese menu swaps its confirm and back-out buttons and blends its glow additively.
static void drum_menu_frame(GuestContext* ctx, u32 self) {
    u32 m = arg<0>(ctx);
    // The background vector of the build and the colour bytes of the fade start live in the frame.
    Frame f(ctx, 0x60);
    const u32 ra = self;
    f32 dt = scene_frame_time(ctx);
    // Advances in every state, before the switch, so a state that sets it to 0 starts its own wait
    // cleanly.
    M::elapsed.set(ctx, m, fadd(M::elapsed.get(ctx, m), dt));
    switch (M::state.get(ctx, m)) {
    case 0x0000: drum_menu_start(ctx, m, ra); break;
    case 0x0100: drum_menu_build(ctx, m, f.at(0x10), ra); break;
    case 0x0101:
        // The state moves on inside the call, and falling through lets the fade be checked in the
        // same frame.
        drum_menu_fade_start(ctx, m, f.at(0x20), ra);
        [[fallthrough]];
    case 0x0102:
        if (drum_menu_fade_done(ctx, m, ra)) drum_menu_state_add(ctx, m);
        break;
    case 0x0103: drum_menu_opening(ctx, m, dt, ra); break;
    case 0x0200: drum_menu_rest(ctx, m, dt, ra); break;
    case 0x0201: drum_menu_input(ctx, m, dt, ra); break;
    case 0x0202:
        // The first step of the turn is taken in the frame that sets it up.
        drum_menu_turn_start(ctx, m, ra);
        [[fallthrough]];
    case 0x0203: drum_menu_turning(ctx, m, dt, ra); break;
    case 0x0300: {
        u32 scene = M::scene_controller.get(ctx, m);
        if (scene != 0) {
            call(ctx, func_00322CD0, ra, scene);
            call(ctx, func_00322300, ra, scene, 1.0f);
            call(ctx, func_00322270, ra, scene, 12u, 3.0f);
        }
        // The timer is used a second time here, now for the 120 units the back-out waits before it
        // starts its fade.
        M::elapsed.set(ctx, m, 0.0f);
        drum_menu_state_add(ctx, m);
    }
        [[fallthrough]];
    case 0x0301:
        drum_menu_arrow_settle(ctx, m, ra);
        call(ctx, func_00233380, ra, m, dt);
        if (!(M::elapsed.get(ctx, m) < 120.0f)) drum_menu_state_add(ctx, m);
        break;
    case 0x0302:
        call(ctx, func_0030CCB0, ra, M::fade.get(ctx, m), 257u, 1.0f, 1.0f);
        call(ctx, func_001B6E10, ra, drum_menu_stream_task(ctx, ra), 1.0f);
        drum_menu_state_add(ctx, m);
        [[fallthrough]];
    case 0x0303:
        drum_menu_arrow_settle(ctx, m, ra);
        call(ctx, func_00233380, ra, m, dt);
        if (drum_menu_fade_done(ctx, m, ra)) M::state.set(ctx, m, 0xFF00);
        break;
    case 0x0400:
        M::glow_phase.set(ctx, m, 0.0f);
        drum_menu_state_add(ctx, m);
        [[fallthrough]];
    case 0x0401: drum_menu_confirm_effect(ctx, m, dt, ra); break;
    case 0x0402:
        // Owner 4 was given its burst at the end of the previous step; a zero from slot 136 lets
        // the fade and the cue begin.
        if (owner_slot(ctx, scene_owner(ctx, m, 4), 136, ra) == 0) {
            call(ctx, func_0030CCB0, ra, M::fade.get(ctx, m), 512u, 1.0f, 1.0f);
            drum_menu_cue(ctx, m, 0, 7, ra);
            drum_menu_state_add(ctx, m);
        }
        break;
    case 0x0403:
        if (drum_menu_fade_done(ctx, m, ra)) {
            // A second fade follows the first, and state 0x0404 waits for it before closing.
            call(ctx, func_0030CCB0, ra, M::fade.get(ctx, m), 513u, 1.0f, 1.0f);
            call(ctx, func_001B6E10, ra, drum_menu_stream_task(ctx, ra), 1.0f);
            drum_menu_state_add(ctx, m);
        }
        break;
    case 0x0404:
        if (drum_menu_fade_done(ctx, m, ra)) M::state.set(ctx, m, 0xFF00);
        break;
    case 0xFF00:
        drum_menu_close(ctx, m, ra);
        // Set before the wait, so a wait of several frames does not send the shut-down requests
        // again.
        M::state.set(ctx, m, 0xFF01);
        [[fallthrough]];
    case 0xFF01: drum_menu_close_wait(ctx, m, ra); break;
    default: break;
    }
    // Read again after the switch, so the tail follows the new state. The frame that moves from
    // 0x0103 to 0x0200 already counts as full and advances the controller.
    u16 code = M::state.get(ctx, m);
    bool opening = code >= 0x0100 && code <= 0x0103;
    bool full = (code >= 0x0200 && code <= 0x0203) || (code >= 0x0300 && code <= 0x0303) ||
                (code >= 0x0400 && code <= 0x0404);
    // State 0x0000 has no built owners to advance, and in the closing states the parts are already
    // shutting down.
    if (!opening && !full) return;
    if (full) call(ctx, func_003225E0, ra, M::controller.get(ctx, m), dt);
    u32 t = ScreenLauncher::screen_task.get(ctx, M::launcher.get(ctx, m));
    if (t != 0) vcall(ctx, t, 56, 192, ra, dt);
    call(ctx, func_002335B0, ra, m, dt);
    for (s32 i = 0; i < M::owner_count.get(ctx, m); ++i) {
        poll(ctx);
        owner_slot(ctx, scene_owner(ctx, m, (u32)i), 176, ra, dt);
    }
    if (M::fade.get(ctx, m) != 0) call(ctx, func_0030D1B0, ra, M::fade.get(ctx, m), dt);
    if (M::help.get(ctx, m) != 0) call(ctx, func_00310F90, ra, M::help.get(ctx, m));
}

GUEST_FUNCTION_EU(0x00233E10, 0x1680, func_00233E10) { drum_menu_frame(ctx, self); }
GUEST_FUNCTION_JP(0x00236C60, 0x1680, func_00233E10) { drum_menu_frame(ctx, self); }

}  // namespace guest
