// The clash choice display: three option icons slide in for each side, each side picks one with a
// face button before the time runs out (the computer's side at random), the result is played out
// with the marker and the burst, and the display fades back to CD::idle for the next selection. Its
// sprite frames come from its loader; the construction and the loader are here too.
#include "guest/sprite_control/sprite_control.h"
#include "guest/base_objects/base_object.h"
#include "guest/frame_core/frame_core.h"
#include "guest/option_classes/clash_choice.h"
#include "guest/root_object/clock_tree.h"

namespace guest {

// Works as a state machine over a display object in guest memory: clash_choice_frame reads the
// state once per call, does that state's work, and then runs clash_choice_common if the owner
// array exists. The first steps load the frames and build the array, and the machine then rests at
// CD::idle until func_0035A070 stores the option mask, defaults and time limit. The states follow
// on from each other up to CD::result_shown, where func_0035A040 has to be called to start the
// fade back to idle. The sides share the option mask, the owner array and the remaining time,
// while choice, fallback and blink phase are held per side.
GUEST_DECLARE(func_0013A040);                        // Task constructor
GUEST_DECLARE(func_00139AB0);                        // end a task
GUEST_DECLARE(func_00139590);                           // the SystemObject
GUEST_DECLARE(func_00138DE0);                           // the pad state
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // a port's buttons
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);                        // random_next
GUEST_DECLARE_EU(func_002EC550);                        // a side's Fighter
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);                        // sound effect
GUEST_DECLARE(func_00100530);                           // array allocation
GUEST_DECLARE(func_00100670);                           // allocation
GUEST_DECLARE(func_001004B0);                           // free
GUEST_DECLARE(func_00102580);                           // array construction
GUEST_DECLARE(func_001022C0);                           // array destruction
GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);  // sprite owner set-up
GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);  // a record's frame
GUEST_DECLARE2(func_0030E910, 0x0030E910, 0x00313800);                        // place an owner
GUEST_DECLARE2(func_0030E810, 0x0030E810, 0x00313700);                        // an owner's value
GUEST_DECLARE_EU(func_0030CC50);                        // triangle phase step
GUEST_DECLARE_EU(func_0030CC00);                        // step toward a target
GUEST_DECLARE_EU(func_0031A010);                        // HUD out
GUEST_DECLARE_EU(func_0031A2A0);                        // HUD back
GUEST_DECLARE2(func_00321210, 0x00321210, 0x00325FE0);                        // BaseObject constructor
GUEST_DECLARE_EU(func_003217E0);                        // slot list
GUEST_DECLARE_EU(func_00321630);                        // acquire a slot
GUEST_DECLARE_EU(func_00321440);                        // load the slots
GUEST_DECLARE_EU(func_00321A60);                        // a slot's data
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);                        // ArchiveFile constructor
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);                        // package attach
GUEST_DECLARE_EU(func_0030FF60);                        // sprite frames from a package
GUEST_DECLARE_EU(func_00310300);                        // frame holder
GUEST_DECLARE_EU(func_001BE200);                        // the display's destructor
GUEST_DECLARE(sinf, 0x0011F6F0);
GUEST_DECLARE(fmodf, 0x0011F8C8);
GUEST_DECLARE_EU(func_00359AE0);
GUEST_DECLARE_EU(func_00359DE0);
GUEST_DECLARE_EU(func_00359750);
GUEST_DECLARE_EU(func_00359590);
GUEST_DECLARE_EU(func_00358E40);

namespace {

namespace CD = ClashChoiceDisplay;
// Each clash_choice_layout row is 16 bytes: a word handed to the owner set-up, then x, y and z as
// floats at +4, +8 and +12. A row whose first word is 0 ends the table.
constexpr DataAddr clash_choice_layout{0x00414570, 0x0041AF30}, clash_choice_cells{0x00414070, 0x0041AA10};
// These strides must match the guest objects: the array routine constructs owners 160 bytes apart,
// and clash_choice_el and clash_choice_rec find elements and records by the same sizes.
constexpr u32 clash_choice_owner_size = 160, clash_choice_record_size = 320;
// The SpriteOwner's constructor and destructor, handed to the array routines.
// The Japanese display's two further elements.
constexpr u32 cc_jp_left = 8, cc_jp_right = 9;
constexpr u32 cc_jp_elements[2] = {cc_jp_left, cc_jp_right};
constexpr u32 cc_so_layer = 28;
constexpr f32 clash_choice_pi = 3.14159274f, clash_choice_two_pi = 6.28318548f;

// SpriteOwner slots (table at +0) and SpriteRecord slots (table at +8 of the record).
constexpr u32 cc_so_move = 40, cc_so_x = 96, cc_so_y = 100, cc_so_z = 104, cc_so_resting = 136, cc_so_scene = 156, cc_so_leave = 160,
              cc_so_left = 164, cc_so_switch = 168, cc_so_update = 176, cc_so_slid = 180;
constexpr u32 cc_sr_bar = 64, cc_sr_value = 84, cc_sr_width = 100, cc_sr_get_value = 120, cc_sr_x_offset = 124,
              cc_sr_y_offset = 128, cc_sr_alpha = 148, cc_sr_get_x_offset = 152, cc_sr_get_alpha = 176, cc_sr_scale = 184,
              cc_sr_get_scale = 188, cc_sr_position = 196, cc_sr_side = 212;

f32 clash_choice_frame_t(GuestContext* ctx) { return ld_f(ctx, default_draw_step); }

// Element k, or 0 when the display has no owner array (its allocation failed): every call on a
// missing element is skipped.
u32 clash_choice_el(GuestContext* ctx, u32 d, u32 k) {
    // Element k starts 160 * k bytes after the first, so element 8 is 1280 bytes in. Elements 1 to
    // 3 are side 0's options and 4 to 6 are side 1's, hence the 1 + 3 * side + j used throughout.
    // k is not checked against the count.
    u32 a = CD::owners.get(ctx, d);
    return a != 0 ? a + clash_choice_owner_size * k : 0;
}
// The word at +144 of an owner points to its records. This reads guest memory through e, so
// callers must have ruled out e == 0 first.
u32 clash_choice_rec(GuestContext* ctx, u32 e, u32 i) { return ld<u32>(ctx, e + 144) + clash_choice_record_size * i; }

// A missing element gives 0, the same as a real 0 from the method, so a caller that must tell them
// apart has to test the owner array itself, as clash_choice_exit_wait does.
template <class... A>
u32 clash_choice_so_call(GuestContext* ctx, u32 e, u32 slot, u32 ra, A... args) {
    return e != 0 ? vcall(ctx, e, 0, slot, ra, args...) : 0;
}
// off is 1 to switch off and 0 to switch on. record picks one sprite record of the element, and -1
// is passed where the element as a whole is meant.
void clash_choice_so_switch_to(GuestContext* ctx, u32 e, u32 off, s32 record, u32 ra) {
    clash_choice_so_call(ctx, e, cc_so_switch, ra, off, (u32)record);
}
// The guest method leaves its float in the return register, so it has to be picked up before
// another guest call can overwrite it. A missing element reads as 0.0.
f32 clash_choice_so_float(GuestContext* ctx, u32 e, u32 slot, u32 ra) {
    clash_choice_so_call(ctx, e, slot, ra);
    return e != 0 ? ret_f_of(ctx) : 0.0f;
}
template <class... A>
void clash_choice_sr_call(GuestContext* ctx, u32 e, u32 i, u32 slot, u32 ra, A... args) {
    if (e != 0) vcall(ctx, clash_choice_rec(ctx, e, i), 8, slot, ra, args...);
}
f32 clash_choice_sr_float(GuestContext* ctx, u32 e, u32 i, u32 slot, u32 ra) {
    if (e == 0) return 0.0f;
    vcall(ctx, clash_choice_rec(ctx, e, i), 8, slot, ra);
    return ret_f_of(ctx);
}

f32 clash_choice_layout_f(GuestContext* ctx, u32 k, u32 field) { return ld_f(ctx, clash_choice_layout + 16 * k + field); }

// Places an element at a point (on a stack vector, as the owner reads it).
void clash_choice_place(GuestContext* ctx, u32 e, f32 x, f32 y, f32 z, u32 ra) {
    // The callee takes the address of four floats, so the point has to be written to guest stack
    // memory first. The fourth component is fixed at 1.0.
    if (e == 0) return;
    Frame f(ctx, 0x20);
    u32 v = f.at(0x10);
    st_f(ctx, v, x);
    st_f(ctx, v + 4, y);
    st_f(ctx, v + 8, z);
    st_f(ctx, v + 12, 1.0f);
    call(ctx, func_0030E910, ra, e, v);
}

// In the mask, bit 0 names the marked side, bits 1 to 3 switch off side 0's options and bits 4 to
// 6 side 1's. For example, 73 (64 + 8 + 1) marks side 1 and switches off option 2 on both sides,
// since 2 << 2 is 8 and 16 << 2 is 64.
bool clash_choice_option_off(u32 mask, u32 side, u32 j) { return (mask & ((side == 0 ? 2u : 16u) << j)) != 0; }
u32 clash_choice_marked_side(GuestContext* ctx, u32 d) { return CD::options.get(ctx, d) & 1; }
// The value is read as signed because -1 stands for "nothing chosen yet". Read as unsigned it
// would be 65535, and the tests for < 0 would fail. The two sides lie two bytes apart.
s16 clash_choice_choice_of(GuestContext* ctx, u32 d, u32 side) { return ld<s16>(ctx, d + CD::choice.offset + 2 * side); }
void clash_choice_set_choice(GuestContext* ctx, u32 d, u32 side, s16 v) { st<s16>(ctx, d + CD::choice.offset + 2 * side, v); }

// Sets the bar to 128 * remaining / limit, so 75 left of 300 gives 32. The width is read back
// after the bar is set, and minus half of it becomes the x offset, which keeps the shrinking bar
// centred. Reversing the two steps would centre it by the previous width.
void clash_choice_gauge_update(GuestContext* ctx, u32 d, u32 ra) {
    u32 g = clash_choice_el(ctx, d, CD::gauge);
    f32 left = CD::remaining.get(ctx, d);
    // Just the local copy is clamped, so the bar never gets a negative length while the stored
    // time may run below 0.
    if (left < 0.0f) left = 0.0f;
    clash_choice_sr_call(ctx, g, 0, cc_sr_bar, ra, fdiv(fmul(128.0f, left), CD::limit.get(ctx, d)));
    f32 w = clash_choice_sr_float(ctx, g, 0, cc_sr_width, ra);
    clash_choice_sr_call(ctx, g, 0, cc_sr_x_offset, ra, fmul(-0.5f, w));
}

// The blink of one side's available options: the highlight layers by the side's phase.
void clash_choice_blink_options(GuestContext* ctx, u32 d, u32 side, f32 period, s32 frame, bool lit, u32 ra) {
    u32 mask = CD::options.get(ctx, d);
    // The side's phase advances once per call by step / period, so its three options blink
    // together. At a step of 1.0, a period of 20.0 adds 0.05 a frame and a period of 7.0 about
    // 0.14, a much faster blink.
    call(ctx, func_0030CC50, ra, d + CD::blink.offset + 4 * side, 1u, fdiv(clash_choice_frame_t(ctx), period));
    f32 tri_f = ret_f_of(ctx);
    for (u32 j = 0; j < 3; ++j) {
        poll(ctx);
        if (clash_choice_option_off(mask, side, j)) continue;
        u32 e = clash_choice_el(ctx, d, 1 + 3 * side + j);
        // A negative frame leaves record 2's picture as it is; otherwise record 2 is given that
        // frame before its alpha is set.
        if (frame >= 0 && e != 0) call(ctx, func_0030F550, ra, e, (u32)frame, 2u, 0u);
        // With the triangle at 1.0, a lit option gets 1.0 on record 2 and 0.5 on record 3; at 0
        // they get 0.5 and 0. An unlit option keeps record 2 fully transparent and pulses on
        // record 3 alone.
        clash_choice_sr_call(ctx, e, 2, cc_sr_alpha, ra, lit ? fadd(fmul(0.5f, tri_f), 0.5f) : 0.0f);
        clash_choice_sr_call(ctx, e, 3, cc_sr_alpha, ra, fmul(0.5f, tri_f));
    }
}

// Must run after the loader has reported its frames built, since it reads the frame table from the
// loader's holder. It leaves each element set up but switched off, so nothing shows until a
// selection slides in.
void clash_choice_setup(GuestContext* ctx, u32 d, bool jp, u32 ra) {
    u32 n = 0;
    // The number of elements comes from the layout table itself: rows are counted up to the one
    // whose first word is 0. The count drives the loops over all elements later on.
    while (ld<u32>(ctx, clash_choice_layout + 16 * n) != 0) {
        poll(ctx);
        ++n;
    }
    CD::count.set(ctx, d, (s32)n);
    // The block is 16 bytes larger than the elements need. The address the array routine returns,
    // not the block's own, is what gets stored and later handed to the array destruction.
    u32 block = call(ctx, func_00100530, ra, n * clash_choice_owner_size + 16);
    u32 first = block != 0 ? call(ctx, func_00102580, ra, block, (u32)SpriteOwner::ctor, (u32)SpriteOwner::dtor,
                                  clash_choice_owner_size, n)
                           : 0;
    CD::owners.set(ctx, d, first);
    CD::marker_phase.set(ctx, d, 0);
    // Without the array the state machine still runs: clash_choice_el gives 0, drawing calls are
    // skipped, and a missing element counts as at rest, so choices can still be made and the
    // result reached.
    if (first == 0) {
        log_line("guest", "clash choice: no memory for its %u sprite owners (%u bytes); it shows nothing", n,
                 n * clash_choice_owner_size + 16);
        return;
    }
    u32 frames = ld<u32>(ctx, ClashChoiceLoader::frames.get(ctx, CD::loader.get(ctx, d)));
    for (u32 k = 0; k < n; ++k) {
        poll(ctx);
        u32 e = clash_choice_el(ctx, d, k);
        u32 table = frames, cells = clash_choice_cells;
        if (jp && (k == cc_jp_left || k == cc_jp_right)) {
            // The HUD's frames, without a record table; the HUD is not tested for 0 here.
            table = ld<u32>(ctx, ld<u32>(ctx, CD::hud.get(ctx, d) + 140) + (k == cc_jp_left ? 8 : 16));
            cells = 0;
        }
        call(ctx, func_0030FCB0, ra, e, table, cells, ld<u32>(ctx, clash_choice_layout + 16 * k), -1,
             clash_choice_layout_f(ctx, k, 12));
        clash_choice_so_switch_to(ctx, e, 1, -1, ra);
    }
    // Pairs of element and frame for record 8: option 1 of each side gets frame 15 and option 2
    // gets frame 16. Option 0 is not listed and keeps the frame from its set-up. func_00359AE0
    // later shows record 8 on available options and hides it on the others.
    static constexpr u32 extra[4][2] = {{2, 15}, {3, 16}, {5, 15}, {6, 16}};
    for (const auto& x : extra) call(ctx, func_0030F550, ra, clash_choice_el(ctx, d, x[0]), x[1], 8u, 0u);  // no poll: four elements
    // Record 4 of the gauge is fixed at 128.0, the same length clash_choice_gauge_update gives
    // record 0 when the full time is left.
    clash_choice_sr_call(ctx, clash_choice_el(ctx, d, CD::gauge), 4, cc_sr_bar, ra, 128.0f);
    if (jp)
        for (u32 k : cc_jp_elements) clash_choice_sr_call(ctx, clash_choice_el(ctx, d, k), 0, cc_sr_scale, ra, 1.5f, 1.5f);  // no poll: two elements
    // The marker's records are switched off one by one as well as with the whole element, because
    // func_00359750 switches the whole element on and leaves func_00358E40 to turn on each record
    // when its turn comes.
    for (s32 r = 0; r < 3; ++r) clash_choice_so_switch_to(ctx, clash_choice_el(ctx, d, CD::marker), 1, r, ra);  // no poll: three records
    CD::marker_phase.set(ctx, d, 0);
    if (CD::scene.get(ctx, d) != 0) {
        for (u32 k = 0; k < n; ++k) {
            poll(ctx);
            clash_choice_so_call(ctx, clash_choice_el(ctx, d, k), cc_so_scene, ra, CD::scene.get(ctx, d) + 672);
        }
    }
}

// The Japanese element 8 comes in from the right, element 9 (its width to the left of its point)
// from the left, in 30.0.
void clash_choice_slide_in_jp(GuestContext* ctx, u32 d, u32 ra) {
    for (u32 k : cc_jp_elements) {  // no poll: two elements
        u32 e = clash_choice_el(ctx, d, k);
        f32 x = clash_choice_layout_f(ctx, k, 4), y = clash_choice_layout_f(ctx, k, 8), z = clash_choice_layout_f(ctx, k, 12);
        // The start lies 128 outside the resting point, so element 8 travels left to it.
        f32 from = fadd(x, 128.0f);
        if (k == cc_jp_right) {
            // Element 9's width is its frame's 16-bit width times 1.5, the scale set up for record
            // 0. A width of 100 becomes 150, so with a layout x of 400 it rests at 250 and starts
            // at 122. A missing element or frame counts as width 0.
            u32 frame = e != 0 ? ld<u32>(ctx, clash_choice_rec(ctx, e, 0) + 188) : 0;
            s32 w = frame != 0 ? cvt_w_s(fmul(cvt_s_w(ld<u16>(ctx, frame + 52)), 1.5f)) : 0;
            x = fsub(x, cvt_s_w(w));
            from = fsub(x, 128.0f);
        }
        clash_choice_so_call(ctx, e, cc_so_layer, ra, 2u);
        clash_choice_place(ctx, e, from, y, z, ra);
        clash_choice_so_call(ctx, e, cc_so_move, ra, x, y, 30.0f);
        clash_choice_so_switch_to(ctx, e, 0, -1, ra);
        clash_choice_so_call(ctx, e, cc_so_slid, ra);
    }
    // Both start from 0.0, and the frame step then raises the value by t / 30 on each call, so
    // they fade in while they slide.
    for (u32 k : cc_jp_elements) clash_choice_sr_call(ctx, clash_choice_el(ctx, d, k), 0, cc_sr_value, ra, 0.0f);  // no poll: two elements
}

void clash_choice_slide_in(GuestContext* ctx, u32 d, bool jp, u32 ra) {
    // The mask has to be applied before the options are switched on below, because this call picks
    // their frames, dims the unavailable ones and hides the blink records left over from an
    // earlier selection.
    call(ctx, func_00359AE0, ra, d, CD::options.get(ctx, d));
    // The Japanese loop covers the six option elements whatever the count.
    const s32 end = jp ? 7 : CD::count.get(ctx, d) - 1;
    // Element 0 is left out, and outside the Japanese display the last element is too. The gauge
    // gets its place later, in clash_choice_choose_start.
    for (s32 k = 1; k < end; ++k) {
        poll(ctx);
        u32 e = clash_choice_el(ctx, d, (u32)k);
        f32 x = clash_choice_layout_f(ctx, (u32)k, 4), y = clash_choice_layout_f(ctx, (u32)k, 8);
        // Side 0's elements (1 to 3) start 256 to the left and the rest 256 to the right. With a
        // layout x of 100, side 0's icon starts at -156 and reaches 100 in 20.0.
        clash_choice_place(ctx, e, k < 4 ? fsub(x, 256.0f) : fadd(x, 256.0f), y, clash_choice_layout_f(ctx, (u32)k, 12), ra);
        clash_choice_so_call(ctx, e, cc_so_move, ra, x, y, 20.0f);
        clash_choice_so_switch_to(ctx, e, 0, -1, ra);
        clash_choice_so_call(ctx, e, cc_so_slid, ra);
    }
    if (jp) clash_choice_slide_in_jp(ctx, d, ra);
    if (CD::hud.get(ctx, d) != 0) call(ctx, func_0031A2A0, ra, CD::hud.get(ctx, d), 15u, 0.0f);
    // Both sides' blink phases restart from 0, so the two sides pulse in step until one of them
    // chooses and changes to the faster period.
    st_f(ctx, d + CD::blink.offset + 4, 0.0f);
    CD::blink.set(ctx, d, 0.0f);
}

// Opens the selection: both choices go back to -1, the blink records 2 and 3 come on for available
// options, and the gauge is shown full. It runs once, just before the first clash_choice_choosing
// call in the same frame.
void clash_choice_choose_start(GuestContext* ctx, u32 d, u32 ra) {
    clash_choice_set_choice(ctx, d, 1, -1);
    clash_choice_set_choice(ctx, d, 0, -1);
    u32 mask = CD::options.get(ctx, d);
    for (u32 j = 0; j < 3; ++j) {
        poll(ctx);
        for (u32 side = 0; side < 2; ++side) {  // no poll: two sides
            u32 e = clash_choice_el(ctx, d, 1 + 3 * side + j);
            u32 u = clash_choice_option_off(mask, side, j) ? 1 : 0;
            clash_choice_so_switch_to(ctx, e, u, 2, ra);
            clash_choice_so_switch_to(ctx, e, u, 3, ra);
        }
    }
    u32 g = clash_choice_el(ctx, d, CD::gauge);
    clash_choice_so_switch_to(ctx, g, 0, -1, ra);
    clash_choice_place(ctx, g, clash_choice_layout_f(ctx, CD::gauge, 4), clash_choice_layout_f(ctx, CD::gauge, 8), clash_choice_layout_f(ctx, CD::gauge, 12), ra);
    // Records 1 and 2 need switching on separately, since clash_choice_time_out switches them off
    // by number at the end of each selection.
    clash_choice_so_switch_to(ctx, g, 0, 1, ra);
    clash_choice_so_switch_to(ctx, g, 0, 2, ra);
    // The remaining time must be set before the gauge update, which draws from it. At this point
    // remaining equals limit, so the bar starts at its full 128.
    CD::remaining.set(ctx, d, CD::limit.get(ctx, d));
    clash_choice_gauge_update(ctx, d, ra);
}

// Returns true once the selection has left the CD::choosing state.
bool clash_choice_choosing(GuestContext* ctx, u32 d, u32 ra) {
    for (u32 side = 0; side < 2; ++side) {  // no poll: two sides
        // A side is asked for input only while its choice is negative, so its first pick stands
        // and later presses change nothing.
        if (clash_choice_choice_of(ctx, d, side) < 0) clash_choice_set_choice(ctx, d, side, (s16)call(ctx, func_00359DE0, ra, d, side));
    }
    for (u32 side = 0; side < 2; ++side) {  // no poll: two sides
        bool chosen = clash_choice_choice_of(ctx, d, side) >= 0;
        // A side that has chosen blinks fast with frame 17 lit. One still choosing blinks slowly,
        // and its -1 leaves the frame alone.
        clash_choice_blink_options(ctx, d, side, chosen ? 7.0f : 20.0f, chosen ? 17 : -1, chosen, ra);
    }
    // Time passes only while at least one side has yet to choose. When both have chosen, the
    // function returns true at once, whatever time is left; otherwise it ends when the time
    // reaches 0 or less.
    if (clash_choice_choice_of(ctx, d, 0) < 0 || clash_choice_choice_of(ctx, d, 1) < 0) {
        CD::remaining.set(ctx, d, fsub(CD::remaining.get(ctx, d), clash_choice_frame_t(ctx)));
        clash_choice_gauge_update(ctx, d, ra);
        if (CD::remaining.get(ctx, d) > 0.0f) return false;
    }
    return true;
}

void clash_choice_time_out(GuestContext* ctx, u32 d, u32 ra) {
    u32 bank = CD::sound_bank.get(ctx, d);
    // The sound plays only when a side has failed to choose, so two picks in time end the
    // selection without it.
    if ((clash_choice_choice_of(ctx, d, 0) < 0 || clash_choice_choice_of(ctx, d, 1) < 0) && bank != 0)
        call(ctx, func_001B5FF0, ra, bank, 22u, 127u, 64u);
    u32 g = clash_choice_el(ctx, d, CD::gauge);
    clash_choice_so_switch_to(ctx, g, 1, 1, ra);
    clash_choice_so_switch_to(ctx, g, 1, 2, ra);
    // The same field now counts the 30.0 of the confirming blink. The gauge is not updated from it
    // in that state, so the bar does not jump.
    CD::remaining.set(ctx, d, 30.0f);
}

// Holds the picks on show for 30.0, then settles both choices. Until the countdown ends, a side
// that did not pick keeps its -1, which is what selects frame 18 for it instead of 17.
bool clash_choice_confirming(GuestContext* ctx, u32 d, u32 ra) {
    for (u32 side = 0; side < 2; ++side)  // no poll: two sides
        clash_choice_blink_options(ctx, d, side, 7.0f, clash_choice_choice_of(ctx, d, side) >= 0 ? 17 : 18, true, ra);
    CD::remaining.set(ctx, d, fsub(CD::remaining.get(ctx, d), clash_choice_frame_t(ctx)));
    if (CD::remaining.get(ctx, d) > 0.0f) return false;
    for (u32 side = 0; side < 2; ++side) {  // no poll: two sides
        bool chosen = clash_choice_choice_of(ctx, d, side) >= 0;
        // by_input must be written before the fallback replaces the choice, or the difference
        // would be lost. A side at -1 with fallback 2 ends with by_input 0 and choice 2.
        st<u16>(ctx, d + CD::by_input.offset + 2 * side, chosen ? 1 : 0);
        if (!chosen) clash_choice_set_choice(ctx, d, side, ld<s16>(ctx, d + CD::fallback.offset + 2 * side));
    }
    return true;
}

// Sends the icons that were not chosen 256 outwards in 20.0 and prepares the chosen ones through
// func_00359750. It needs the choices that clash_choice_confirming has settled, and it runs once,
// in its own frame.
void clash_choice_result_layout(GuestContext* ctx, u32 d, u32 ra) {
    for (u32 i = 0; i < 3; ++i) {
        poll(ctx);
        for (u32 side = 0; side < 2; ++side) {  // no poll: two sides
            // The chosen icon stays in place. A choice outside 0 to 2 would match no option, and
            // all three of that side's icons would leave.
            if (clash_choice_choice_of(ctx, d, side) == (s16)i) continue;
            u32 k = 1 + 3 * side + i;
            u32 e = clash_choice_el(ctx, d, k);
            f32 x = clash_choice_layout_f(ctx, k, 4);
            clash_choice_so_call(ctx, e, cc_so_move, ra, side == 0 ? fsub(x, 256.0f) : fadd(x, 256.0f), clash_choice_layout_f(ctx, k, 8), 20.0f);
            clash_choice_so_switch_to(ctx, e, 1, 2, ra);
            clash_choice_so_switch_to(ctx, e, 1, 3, ra);
        }
    }
    if (CD::hud.get(ctx, d) != 0) call(ctx, func_0031A010, ra, CD::hud.get(ctx, d), 15u, 30.0f);
    call(ctx, func_00359750, ra, d, 0u);
    call(ctx, func_00359750, ra, d, 1u);
    clash_choice_so_switch_to(ctx, clash_choice_el(ctx, d, CD::gauge), 1, -1, ra);
}

// Advances the burst for each side and keeps records 2, 3 and 8 off on all six options, so the
// chosen icons show without blink layers. It is used both while the result is shown and while it
// fades.
void clash_choice_result_step(GuestContext* ctx, u32 d, u32 ra) {
    for (u32 side = 0; side < 2; ++side) {  // no poll: two sides
        call(ctx, func_00359590, ra, d, side, clash_choice_frame_t(ctx));
        for (u32 j = 0; j < 3; ++j) {
            poll(ctx);
            u32 e = clash_choice_el(ctx, d, 1 + 3 * side + j);
            clash_choice_so_switch_to(ctx, e, 1, 2, ra);
            clash_choice_so_switch_to(ctx, e, 1, 3, ra);
            clash_choice_so_switch_to(ctx, e, 1, 8, ra);
        }
    }
}

// Lowers the fade value by step / 30 from the 1.0 set in func_0035A040 and hands it to the six
// options. It is done only when the value falls below 0, so the last call passes on a slightly
// negative value.
bool clash_choice_fade(GuestContext* ctx, u32 d, u32 ra) {
    f32 v = fsub(CD::fade.get(ctx, d), fdiv(clash_choice_frame_t(ctx), 30.0f));
    CD::fade.set(ctx, d, v);
    for (u32 j = 0; j < 3; ++j) {
        poll(ctx);
        for (u32 side = 0; side < 2; ++side) {  // no poll: two sides
            u32 e = clash_choice_el(ctx, d, 1 + 3 * side + j);
            if (e != 0) call(ctx, func_0030E810, ra, e, v);
        }
    }
    return v < 0.0f;
}

// Returns true once every element has left and the display has ended.
bool clash_choice_exit_wait(GuestContext* ctx, u32 d, u32 ra) {
    // One element that has not left is enough to wait for another frame. With no array there is
    // nothing to wait for, and the release goes ahead directly.
    if (CD::owners.get(ctx, d) != 0) {
        for (s32 k = 0; k < CD::count.get(ctx, d); ++k) {
            poll(ctx);
            if (clash_choice_so_call(ctx, clash_choice_el(ctx, d, (u32)k), cc_so_left, ra) == 0) return false;
        }
    }
    u32 l = CD::loader.get(ctx, d);
    if (l != 0) vcall(ctx, l, ClashChoiceLoader::vtable.offset, ClashChoiceLoader::slot_delete, ra, 1u);
    // The loader and owner fields are cleared as soon as their objects are released. The frame
    // step tests owners right after this returns, and func_0035B4A0 tests the loader, so neither
    // touches a released object.
    CD::loader.set(ctx, d, 0);
    call(ctx, func_001022C0, ra, CD::owners.get(ctx, d), (u32)SpriteOwner::dtor);
    CD::owners.set(ctx, d, 0);
    call(ctx, func_00139AB0, ra, d);
    return true;
}

void clash_choice_common(GuestContext* ctx, u32 d, f32 t, u32 ra) {
    u32 cell = d + CD::angle;
    vcall(ctx, cell, Angle::vtable.offset, Angle::slot_get, ra);
    // The angle grows by pi / 8 per unit of time, a full turn in 16.0.
    f32 a = fadd(ret_f_of(ctx), fdiv(fmul(clash_choice_pi, t), 8.0f));
    if (a > clash_choice_pi) {
        // Brings the angle back into the range from -pi to pi by shifting, taking the remainder
        // and shifting back. An angle of 3.5 becomes 6.6416, then 0.3584, then -2.7832, which is
        // the same direction.
        call(ctx, fmodf, ra, fadd(a, clash_choice_pi), clash_choice_two_pi);
        a = fsub(ret_f_of(ctx), clash_choice_pi);
    } else if (a < -clash_choice_pi) {
        call(ctx, fmodf, ra, fsub(a, clash_choice_pi), clash_choice_two_pi);
        a = fadd(ret_f_of(ctx), clash_choice_pi);
    }
    vcall(ctx, cell, Angle::vtable.offset, Angle::slot_set, ra, a);
    call(ctx, sinf, ra, Angle::value.get(ctx, cell));
    f32 s = fmul(3.0f, ret_f_of(ctx));
    u32 g = clash_choice_el(ctx, d, CD::gauge);
    // s swings between -3 and 3, so record 1 moves between -47 and -41 while record 2 moves
    // between 9 and 15. The opposite signs make the two gauge parts approach and part together.
    clash_choice_sr_call(ctx, g, 1, cc_sr_y_offset, ra, fsub(s, 44.0f));
    clash_choice_sr_call(ctx, g, 2, cc_sr_y_offset, ra, fsub(12.0f, s));
    // The marker's records are changed before the loop runs each element's own update, so the
    // changes are in place when the marker is updated.
    call(ctx, func_00358E40, ra, d, t);
    for (s32 k = 0; k < CD::count.get(ctx, d); ++k) {
        poll(ctx);
        clash_choice_so_call(ctx, clash_choice_el(ctx, d, (u32)k), cc_so_update, ra, t);
    }
}

// Record 0 of the Japanese elements 8 and 9 given a value through its slot +84.
void clash_choice_jp_value(GuestContext* ctx, u32 d, f32 v, u32 ra) {
    for (u32 k : cc_jp_elements) clash_choice_sr_call(ctx, clash_choice_el(ctx, d, k), 0, cc_sr_value, ra, v);  // no poll: two elements
}

}  // namespace

// The frame step: the end request, the state's work, then the common step. The Japanese display
// also shows elements 8 and 9, which slide in, fade in while the options settle and fade out with
// the result.
static void clash_choice_frame(GuestContext* ctx, bool jp, u32 self) {
    u32 d = arg<0>(ctx);
    f32 t = clash_choice_frame_t(ctx);
    u16 s = CD::state.get(ctx, d);
    // While the display is loading (states 0 and 1) the request stays set and is acted on once
    // CD::idle is reached. In a running selection it cuts in at once. The flag is cleared so that
    // the exit starts once.
    if (CD::end_request.get(ctx, d) != 0 && (s == CD::idle || (s >= CD::slide_in && s <= 0xFEFF))) {
        s = CD::exit_start;
        CD::state.set(ctx, d, s);
        CD::end_request.set(ctx, d, 0);
    }
    // State 0 falls through into the poll for state 1 in the same call, because the local s is
    // updated too. The branches further down leave s alone, so a state they store takes effect on
    // the next frame.
    if (s == 0) {
        u32 l = CD::loader.get(ctx, d);
        // func_0035B500 stores a loader of 0 when the allocation fails, and the failure is
        // reported here, on the first frame step.
        if (l == 0) fatal(ctx, "clash choice 0x%08X: no loader (its %u bytes were not allocated)", d, ClashChoiceLoader::size);
        vcall(ctx, l, ClashChoiceLoader::vtable.offset, ClashChoiceLoader::slot_load, self, CD::load_word.get(ctx, d));
        s = 1;
        CD::state.set(ctx, d, s);
    }
    if (s == 1) {
        u32 l = CD::loader.get(ctx, d);
        // A nonzero answer means the package is still loading, so the state stays at 1 and the
        // poll is repeated next frame. The set-up runs once, when 0 comes back.
        if (vcall(ctx, l, ClashChoiceLoader::vtable.offset, ClashChoiceLoader::slot_poll, self) == 0) {
            clash_choice_setup(ctx, d, jp, self);
            CD::state.set(ctx, d, CD::idle);
        }
    } else if (s == CD::slide_in || s == CD::settle) {
        // The starting state does its one-time work and goes straight on with the lasting state's
        // work in the same frame. The choosing, confirming and exit pairs below follow the same
        // pattern.
        if (s == CD::slide_in) {
            clash_choice_slide_in(ctx, d, jp, self);
            CD::state.set(ctx, d, CD::settle);
        }
        if (jp) {
            // The value is read from element 8 and given to both Japanese elements, capped at 1.0,
            // so they stay equal.
            f32 v = fadd(clash_choice_sr_float(ctx, clash_choice_el(ctx, d, cc_jp_left), 0, cc_sr_get_value, self),
                         fdiv(t, 30.0f));
            clash_choice_jp_value(ctx, d, v > 1.0f ? 1.0f : v, self);
        }
        bool resting = true;
        for (s32 k = 0; k < CD::count.get(ctx, d); ++k) {
            poll(ctx);
            // Despite the slot's name, a nonzero answer is treated as still moving. All elements
            // must answer 0 before choosing starts, so the Japanese display also waits for its two
            // 30.0 slides, which outlast the options' 20.0.
            if (clash_choice_so_call(ctx, clash_choice_el(ctx, d, (u32)k), cc_so_resting, self) != 0) {
                resting = false;
                break;
            }
        }
        if (resting) CD::state.set(ctx, d, CD::choose_start);
    } else if (s == CD::choose_start || s == CD::choosing) {
        if (s == CD::choose_start) {
            clash_choice_choose_start(ctx, d, self);
            CD::state.set(ctx, d, CD::choosing);
        }
        if (clash_choice_choosing(ctx, d, self)) CD::state.set(ctx, d, CD::time_out);
    } else if (s == CD::time_out || s == CD::confirming) {
        if (s == CD::time_out) {
            clash_choice_time_out(ctx, d, self);
            CD::state.set(ctx, d, CD::confirming);
        }
        if (clash_choice_confirming(ctx, d, self)) CD::state.set(ctx, d, CD::result_layout);
    } else if (s == CD::result_layout) {
        clash_choice_result_layout(ctx, d, self);
        CD::state.set(ctx, d, CD::result_shown);
    } else if (s == CD::result_shown) {
        // Nothing here changes the state: the result stays up until func_0035A040 starts the fade
        // or an end request comes.
        clash_choice_result_step(ctx, d, self);
    } else if (s == CD::fading) {
        clash_choice_result_step(ctx, d, self);
        bool faded = clash_choice_fade(ctx, d, self);
        // Runs after clash_choice_fade so that elements 8 and 9 get the value just computed for
        // the options.
        if (jp) clash_choice_jp_value(ctx, d, CD::fade.get(ctx, d), self);
        if (faded) CD::state.set(ctx, d, CD::idle);
    } else if (s == CD::exit_start || s == CD::exit_wait) {
        if (s == CD::exit_start) {
            if (CD::hud.get(ctx, d) != 0) call(ctx, func_0031A2A0, self, CD::hud.get(ctx, d), 15u, 30.0f);
            for (s32 k = 0; CD::owners.get(ctx, d) != 0 && k < CD::count.get(ctx, d); ++k) {
                poll(ctx);
                clash_choice_so_call(ctx, clash_choice_el(ctx, d, (u32)k), cc_so_leave, self);
            }
            CD::state.set(ctx, d, CD::exit_wait);
        }
        clash_choice_exit_wait(ctx, d, self);
    }
    // owners is 0 before the set-up, after a failed allocation and once the exit has destroyed the
    // array. In those cases there is nothing to animate.
    if (CD::owners.get(ctx, d) != 0) clash_choice_common(ctx, d, t, self);
}

GUEST_FUNCTION_EU(0x0035A0B0, 0x13F0, func_0035A0B0) { clash_choice_frame(ctx, false, self); }
// Its size is its European twin's: no Japanese neighbour of it is placed. Its ten inner addresses
// are never entered.
GUEST_FUNCTION_JP(0x0035F1E0, 0x13F0, func_0035A0B0) { clash_choice_frame(ctx, true, self); }

// Option icons, flags and values of a new selection.
GUEST_FUNCTION_EU(0x00359AE0, 0x300, func_00359AE0) {
    u32 d = arg<0>(ctx), mask = arg<1>(ctx);
    u32 m = clash_choice_marked_side(ctx, d);
    for (u32 j = 0; j < 3; ++j) {
        poll(ctx);
        for (u32 side = 0; side < 2; ++side) {  // no poll: two sides
            u32 e = clash_choice_el(ctx, d, 1 + 3 * side + j);
            // The blink records stay hidden during the slide; clash_choice_choose_start turns them
            // on again for the available options.
            clash_choice_so_switch_to(ctx, e, 1, 2, self);
            clash_choice_so_switch_to(ctx, e, 1, 3, self);
            clash_choice_so_switch_to(ctx, e, clash_choice_option_off(mask, side, j) ? 1 : 0, 8, self);
        }
        for (u32 side = 0; side < 2; ++side) {  // no poll: two sides
            u32 e = clash_choice_el(ctx, d, 1 + 3 * side + j);
            if (e == 0) continue;
            // Twelve frames are laid out as six per side, with the marked side's three first. Side
            // 1, not marked, option 2 gives 6 + 3 + 2 = 11, while side 0, marked, option 0 gives
            // 0. Records 0 and 5 share the frame.
            u32 frame = 6 * side + 3 * (side != m ? 1 : 0) + j;
            call(ctx, func_0030F550, self, e, frame, 0u, 0u);
            call(ctx, func_0030F550, self, e, frame, 5u, 0u);
        }
        for (u32 side = 0; side < 2; ++side) {  // no poll: two sides
            u32 e = clash_choice_el(ctx, d, 1 + 3 * side + j);
            // Options that are off stay visible but dimmed to 0.25 instead of being removed.
            if (e != 0) call(ctx, func_0030E810, self, e, clash_choice_option_off(mask, side, j) ? 0.25f : 1.0f);
        }
    }
}

// One side's press this frame: the option it picks, or -1.
GUEST_FUNCTION_EU(0x00359DE0, 0x250, func_00359DE0) {
    u32 d = arg<0>(ctx), side = arg<1>(ctx);
    u32 pressed = call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), side) & 0xFFFF;
    u32 battle = ld<u32>(ctx, battle_state_ptr);
    if (battle != 0) {
        // The sides' entries are 52 bytes apart, starting 864 bytes into the battle state, so side
        // 1 is looked up at +916. With no battle the pad's buttons are used as they are.
        u32 fighter = call(ctx, func_002EC550, self, battle + 864 + 52 * side, 0u);
        u32 controller = fighter != 0 ? ld<u32>(ctx, fighter + 35268) : 0;
        if (controller == 0) return ret(ctx, -1);  // a side without its fighter or controller gives no input
        // For such a controller the random result replaces the pad's buttons entirely. Three of
        // the 40 values press a button, so each option comes up in 1 call out of 40 and most calls
        // press nothing. The pick still goes through the mask test below.
        if ((vcall(ctx, controller, 8, 152, self) & 0xFFFF) == 1) {
            u32 r = remu32(call(ctx, func_00194460, self), 40);
            pressed = r == 0 ? 0x1000 : r == 1 ? 0x2000 : r == 2 ? 0x4000 : 0;
        }
    }
    static constexpr u32 buttons[3] = {0x1000, 0x2000, 0x4000};
    u32 mask = CD::options.get(ctx, d);
    for (u32 j = 0; j < 3; ++j) {
        poll(ctx);
        // Buttons are tried in option order, and a refused one does not end the search. On side 0
        // with mask 2 and both 0x1000 and 0x2000 pressed, option 0 is off and gives the refusal
        // sound, then option 1 is returned.
        if ((pressed & buttons[j]) == 0) continue;
        if (!clash_choice_option_off(mask, side, j)) {
            u32 bank = CD::sound_bank.get(ctx, d);
            if (bank != 0) call(ctx, func_001B5FF0, self, bank, 8u, 127u, 64u);
            return ret(ctx, j);
        }
        u32 system_bank = SystemObject::sound_bank.get(ctx, call(ctx, func_00139590, self));
        call(ctx, func_001B5FF0, self, system_bank, 4u, 127u, 64u);
    }
    ret(ctx, -1);
}

// One side's result: the unchosen options off, the chosen one kept (or given the marker on the
// marked side).
GUEST_FUNCTION_EU(0x00359750, 0x390, func_00359750) {
    u32 d = arg<0>(ctx), side = arg<1>(ctx);
    u32 m = clash_choice_marked_side(ctx, d);
    for (u32 j = 0; j < 3; ++j) {
        poll(ctx);
        u32 e = clash_choice_el(ctx, d, 1 + 3 * side + j);
        // Besides sliding away, an unchosen option loses its records 0 and 1 here.
        if (clash_choice_choice_of(ctx, d, side) != (s16)j) {
            clash_choice_so_switch_to(ctx, e, 1, 0, self);
            clash_choice_so_switch_to(ctx, e, 1, 1, self);
        } else if (side != m) {
            clash_choice_so_switch_to(ctx, e, 0, 0, self);
            clash_choice_so_switch_to(ctx, e, 0, 1, self);
            for (u32 r = 0; r < 2; ++r) {  // no poll: two records
                // Alpha and scale must be back at 1.0 before the burst starts: func_00359590 keeps
                // no timer of its own and counts down from record 0's alpha.
                clash_choice_sr_call(ctx, e, r, cc_sr_alpha, self, 1.0f);
                clash_choice_sr_call(ctx, e, r, cc_sr_scale, self, 1.0f, 1.0f);
                clash_choice_sr_call(ctx, e, r, cc_sr_position, self, r == 0 ? 52.0f : 60.0f, 12.0f);
            }
        } else {
            // The marker is placed relative to where the chosen icon is now, 64 or 56 to the right
            // by side and 12 on in y, with 1000 added to z.
            f32 z = clash_choice_so_float(ctx, e, cc_so_z, self), y = clash_choice_so_float(ctx, e, cc_so_y, self), x = clash_choice_so_float(ctx, e, cc_so_x, self);
            u32 mk = clash_choice_el(ctx, d, CD::marker);
            for (s32 r = 0; r < 3; ++r) clash_choice_so_switch_to(ctx, mk, 1, r, self);  // no poll: three records
            CD::marker_phase.set(ctx, d, 0);
            clash_choice_so_switch_to(ctx, mk, 0, -1, self);
            clash_choice_place(ctx, mk, fadd(x, side == 0 ? 64.0f : 56.0f), fadd(y, 12.0f), fadd(z, 1000.0f), self);
            // Phase 256 starts the marker animation for side 0 and 512 for side 1. func_00358E40
            // picks it up on its next call.
            CD::marker_phase.set(ctx, d, m == 0 ? 256 : 512);
        }
    }
}

// The burst of the chosen icon of the side that is not marked: it grows and fades over 30.
GUEST_FUNCTION_EU(0x00359590, 0x1C0, func_00359590) {
    u32 d = arg<0>(ctx), side = arg<1>(ctx);
    f32 t = arg_f<0>(ctx);
    if (side == clash_choice_marked_side(ctx, d)) return;
    for (u32 j = 0; j < 3; ++j) {
        poll(ctx);
        if (clash_choice_choice_of(ctx, d, side) != (s16)j) continue;
        u32 e = clash_choice_el(ctx, d, 1 + 3 * side + j);
        // Record 0's alpha is both the picture's transparency and the burst's clock, losing 1 / 30
        // per unit of time.
        f32 v = fsub(clash_choice_sr_float(ctx, e, 0, cc_sr_get_alpha, self), fdiv(t, 30.0f));
        // The alpha is not written in this branch, so later calls with the same step end here
        // again and the records stay off.
        if (v <= 0.0f) {
            clash_choice_so_switch_to(ctx, e, 1, 0, self);
            clash_choice_so_switch_to(ctx, e, 1, 1, self);
            continue;
        }
        // The scale follows from the alpha: 1.0 gives 1, 0.5 gives 2, and it nears 3 as the icon
        // vanishes.
        f32 s = fsub(3.0f, fmul(2.0f, v));
        for (u32 r = 0; r < 2; ++r) {  // no poll: two records
            clash_choice_sr_call(ctx, e, r, cc_sr_alpha, self, v);
            clash_choice_sr_call(ctx, e, r, cc_sr_scale, self, s, s);
        }
    }
}

// The marker: record 0 slides in from the marked side while record 2 brightens, then record 1
// pops and spreads; records 0 and 1 fade a little further on every call.
GUEST_FUNCTION_EU(0x00358E40, 0x750, func_00358E40) {
    u32 d = arg<0>(ctx);
    f32 t = arg_f<0>(ctx);
    u32 mk = clash_choice_el(ctx, d, CD::marker);
    Frame f(ctx, 0x20);
    u32 v_at = f.at(0x10);
    f32 w = clash_choice_sr_float(ctx, mk, 0, cc_sr_width, self);
    // The phase runs 256, 257, 272, 273, 288 and back to 0 for side 0, and 512, 513, 528, 529, 288
    // for side 1. Phase 0 matches no branch, which leaves just the fades at the end.
    s32 p = CD::marker_phase.get(ctx, d);
    if (p == 256 || p == 512) {
        u32 right = p == 512 ? 1 : 0;
        clash_choice_so_switch_to(ctx, mk, 0, 0, self);
        // An offset of minus half the width centres the record, so it starts 256 to the left or
        // right of centre. Record 2 starts with value 0.0 at twice its size.
        clash_choice_sr_call(ctx, mk, 0, cc_sr_x_offset, self, right ? fadd(fmul(-0.5f, w), 256.0f) : fsub(fmul(-0.5f, w), 256.0f));
        clash_choice_sr_call(ctx, mk, 0, cc_sr_value, self, 1.0f);
        clash_choice_sr_call(ctx, mk, 0, cc_sr_side, self, right);
        clash_choice_so_switch_to(ctx, mk, 0, 2, self);
        clash_choice_sr_call(ctx, mk, 2, cc_sr_value, self, 0.0f);
        clash_choice_sr_call(ctx, mk, 2, cc_sr_scale, self, 2.0f, 2.0f);
        clash_choice_sr_call(ctx, mk, 2, cc_sr_side, self, right);
        p = p + 1;
        CD::marker_phase.set(ctx, d, p);
    }
    // p was raised above, so the first slide step happens in the same call as the start. At 12 per
    // unit and a step of 1.0, the 256 are covered on the 22nd step.
    if (p == 257 || p == 513) {
        f32 x0 = clash_choice_sr_float(ctx, mk, 0, cc_sr_get_x_offset, self);
        f32 x = p == 257 ? fadd(x0, fmul(12.0f, t)) : fsub(x0, fmul(12.0f, t));
        f32 rest = fmul(-0.5f, w);
        // Once the record passes the centre it is set exactly onto it, so the step size leaves no
        // overshoot, and the next phase begins on the following call.
        if (p == 257 ? x > rest : x < rest) {
            w = clash_choice_sr_float(ctx, mk, 0, cc_sr_width, self);
            x = fmul(-0.5f, w);
            CD::marker_phase.set(ctx, d, p == 257 ? 272 : 528);
        }
        clash_choice_sr_call(ctx, mk, 0, cc_sr_x_offset, self, x);
        // Record 2 brightens with the distance still to go: 64 or more gives 0, 16 gives 0.75 and
        // the centre gives 1.0.
        f32 b = fsub(1.0f, fdiv(fabs_(fadd(x, fmul(0.5f, w))), 64.0f));
        clash_choice_sr_call(ctx, mk, 2, cc_sr_value, self, b < 0.0f ? 0.0f : b);
    } else if (p == 272 || p == 528) {
        clash_choice_sr_call(ctx, mk, 1, cc_sr_scale, self, 0.5f, 0.5f);
        clash_choice_sr_call(ctx, mk, 1, cc_sr_value, self, 1.0f);
        clash_choice_so_switch_to(ctx, mk, 0, 1, self);
        p = p + 1;
        CD::marker_phase.set(ctx, d, p);
    } else if (p == 288) {
        // The wait is for exactly 0.0, the target that record 1's fade at the end of this function
        // steps toward. After that record 2 goes off and the phase returns to 0.
        if (clash_choice_sr_float(ctx, mk, 1, cc_sr_get_value, self) == 0.0f) {
            clash_choice_so_switch_to(ctx, mk, 0, 0, self);
            clash_choice_so_switch_to(ctx, mk, 1, 2, self);
            CD::marker_phase.set(ctx, d, 0);
        }
    }
    // p is already 273 or 529 in the call that started record 1, so the dimming begins there.
    // func_0030CC00 works on a float in memory, hence the stack slot, and a nonzero return is
    // taken as having reached the target.
    if (p == 273 || p == 529) {
        st_f(ctx, v_at, clash_choice_sr_float(ctx, mk, 2, cc_sr_get_value, self));
        if (call(ctx, func_0030CC00, self, v_at, fmul(-0.05f, t), 0.0f) != 0) CD::marker_phase.set(ctx, d, 288);
        clash_choice_sr_call(ctx, mk, 2, cc_sr_value, self, ld_f(ctx, v_at));
    }
    // From here on the steps run on every call, whatever the phase. Record 0 loses 0.02 per unit
    // of time and record 1 loses 0.03, and each is switched off when it reaches 0.
    st_f(ctx, v_at, clash_choice_sr_float(ctx, mk, 0, cc_sr_get_value, self));
    if (call(ctx, func_0030CC00, self, v_at, fmul(-0.02f, t), 0.0f) != 0) clash_choice_so_switch_to(ctx, mk, 1, 0, self);
    clash_choice_sr_call(ctx, mk, 0, cc_sr_value, self, ld_f(ctx, v_at));
    f32 s = clash_choice_sr_float(ctx, mk, 1, cc_sr_get_scale, self);
    // The scale covers 0.3 of its distance to 2.0 per unit of time, so it grows quickly and then
    // slows: from 0.5 to 0.95 to 1.265 at a step of 1.0.
    f32 grown = fadd(s, fmul(0.3f, fmul(t, fsub(2.0f, s))));
    clash_choice_sr_call(ctx, mk, 1, cc_sr_scale, self, grown, grown);
    st_f(ctx, v_at, clash_choice_sr_float(ctx, mk, 1, cc_sr_get_value, self));
    if (call(ctx, func_0030CC00, self, v_at, fmul(-0.03f, t), 0.0f) != 0) clash_choice_so_switch_to(ctx, mk, 1, 1, self);
    clash_choice_sr_call(ctx, mk, 1, cc_sr_value, self, ld_f(ctx, v_at));
}

// $a1 the option mask, $a2 and $a3 the sides' defaults, $f12 the time limit.
GUEST_FUNCTION_EU(0x0035A070, 0x20, func_0035A070) {
    // Starts a selection without testing the current state; func_0035A0A0 tells whether the
    // display is idle. The next frame step reads the values stored here.
    u32 d = arg<0>(ctx);
    CD::options.set(ctx, d, arg<1>(ctx));
    st<u16>(ctx, d + CD::fallback.offset, (u16)arg<2>(ctx));
    st<u16>(ctx, d + CD::fallback.offset + 2, (u16)arg<3>(ctx));
    CD::limit.set(ctx, d, arg_f<0>(ctx));
    CD::state.set(ctx, d, CD::slide_in);
}
GUEST_FUNCTION_EU(0x0035A040, 0x30, func_0035A040) {
    u32 d = arg<0>(ctx);
    // Ignored outside CD::result_shown, so a call that comes too early neither cuts the selection
    // short nor is remembered. The fade value must be 1.0 before CD::fading begins to lower it.
    if (CD::state.get(ctx, d) != CD::result_shown) return;
    CD::fade.set(ctx, d, 1.0f);
    CD::state.set(ctx, d, CD::fading);
}
// Just raises the flag; clash_choice_frame decides when the exit can start.
GUEST_FUNCTION_EU(0x0035A030, 0x10, func_0035A030) { CD::end_request.set(ctx, arg<0>(ctx), 1); }
// Answers 1 in the one state where func_0035A040 has an effect.
GUEST_FUNCTION_EU(0x0035A090, 0x10, func_0035A090) { ret(ctx, CD::state.get(ctx, arg<0>(ctx)) == CD::result_shown ? 1 : 0); }
// Answers 0 while the display is still loading, so it also tells when the first selection can be
// started.
GUEST_FUNCTION_EU(0x0035A0A0, 0x10, func_0035A0A0) { ret(ctx, CD::state.get(ctx, arg<0>(ctx)) == CD::idle ? 1 : 0); }

// ---- Construction and the loader ------------------------------------------------------------------

GUEST_FUNCTION_EU(0x0035B580, 0x80, func_0035B580) {
    u32 d = arg<0>(ctx);
    // The base constructor runs before the display's own three tables are stored, so that the
    // display's tables are the ones left in place.
    call(ctx, func_0013A040, self, d, 1536u);
    Task::vtable.set(ctx, d, CD::vt_main);
    Task::vt_items.set(ctx, d, CD::vt_items);
    Task::vt_links.set(ctx, d, CD::vt_links);
    Angle::value.set(ctx, d + CD::angle, 0.0f);
    Angle::vtable.set(ctx, d + CD::angle, Angle::vt_angle);
    // A zero owner array keeps the frame step from animating elements before the set-up. The
    // loader and HUD fields are not written here; func_0035B500 fills them and has to run before
    // the first frame step.
    CD::owners.set(ctx, d, 0);
    CD::scene.set(ctx, d, 0);
    CD::load_word.set(ctx, d, 0);
    CD::sound_bank.set(ctx, d, 0);
    CD::end_request.set(ctx, d, 0);
    ret(ctx, d);
}

// $a1 the scene object, $a2 the load word, $a3 package data (0: load the file), $t0 the HUD,
// $t1 the sound bank.
GUEST_FUNCTION_EU(0x0035B500, 0x80, func_0035B500) {
    u32 d = arg<0>(ctx), data = arg<3>(ctx);
    CD::scene.set(ctx, d, arg<1>(ctx));
    CD::load_word.set(ctx, d, arg<2>(ctx));
    CD::hud.set(ctx, d, arg<4>(ctx));
    CD::sound_bank.set(ctx, d, arg<5>(ctx));
    // The loader is only created here; the first frame step starts its loading. Package data
    // passed in is kept in the loader, which then skips the file.
    u32 l = call(ctx, func_00100670, self, ClashChoiceLoader::size);
    if (l != 0) {
        call(ctx, func_00321210, self, l);
        ClashChoiceLoader::vtable.set(ctx, l, ClashChoiceLoader::vt);
        ClashChoiceLoader::data.set(ctx, l, 0);
    }
    CD::loader.set(ctx, d, l);
    if (l != 0) ClashChoiceLoader::data.set(ctx, l, data);
}

// Releases the loader and the owners without waiting for the elements to leave, and clears both
// fields so that the same objects are not released again.
GUEST_FUNCTION_EU(0x0035B4A0, 0x60, func_0035B4A0) {
    u32 d = arg<0>(ctx);
    u32 l = CD::loader.get(ctx, d);
    if (l != 0) {
        vcall(ctx, l, ClashChoiceLoader::vtable.offset, ClashChoiceLoader::slot_delete, self, 1u);
        CD::loader.set(ctx, d, 0);
    }
    call(ctx, func_001022C0, self, CD::owners.get(ctx, d), (u32)SpriteOwner::dtor);
    CD::owners.set(ctx, d, 0);
}

GUEST_FUNCTION_EU(0x0035B700, 0x70, func_0035B700) {
    namespace L = ClashChoiceLoader;
    u32 l = arg<0>(ctx);
    L::word.set(ctx, l, arg<1>(ctx));
    // A load slot is acquired only when no package data was handed in. With data present the poll
    // can build the frames on its first call.
    if (L::data.get(ctx, l) == 0) {
        call(ctx, func_003217E0, self, l, 1u);
        call(ctx, func_00321630, self, l, L::file, 0u, 0u);
    }
    u32 holder = call(ctx, func_00100670, self, 8u);
    if (holder != 0) call(ctx, func_00310300, self, holder);
    L::frames.set(ctx, l, holder);
}

// 1 while the package is loading, 0 once the frames are built.
GUEST_FUNCTION_EU(0x0035B600, 0x100, func_0035B600) {
    namespace L = ClashChoiceLoader;
    u32 l = arg<0>(ctx);
    // A stored package means the frames were built by an earlier call, so they are built once
    // however often the loader is polled.
    if (L::package.get(ctx, l) != 0) return ret(ctx, 0);
    u32 data = L::data.get(ctx, l);
    if (data == 0 && call(ctx, func_00321440, self, l) != 0) return ret(ctx, 1);
    u32 pkg = call(ctx, func_00100670, self, 36u);
    if (pkg != 0) {
        // With no data handed in, the package data comes from the loader's first slot, which can
        // be read now that func_00321440 has answered 0.
        if (data == 0) data = call(ctx, func_00321A60, self, ld<u32>(ctx, L::slots.get(ctx, l)));
        call(ctx, func_00157630, self, pkg);
        // The package's own table replaces the one from the ArchiveFile constructor, and this has
        // to happen after that constructor has run.
        st<u32>(ctx, pkg + 16, ResourcePackage::vt_package);
        call(ctx, func_001569F0, self, pkg, data);
    }
    L::package.set(ctx, l, pkg);
    if (pkg != 0) {
        u32 holder = L::frames.get(ctx, l);
        if (holder == 0) fatal(ctx, "clash choice loader 0x%08X: no frame holder (its 8 bytes were not allocated)", l);
        call(ctx, func_0030FF60, self, holder, pkg, L::word.get(ctx, l), 0u);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00358DA0, 0xA0, func_00358DA0) {
    u32 l = arg<0>(ctx), flags = arg<1>(ctx);
    if (l != 0) {
        ClashChoiceLoader::vtable.set(ctx, l, ClashChoiceLoader::vt);
        base_object_levels_destroy(ctx, l, self);
        // The low 16 bits of flags are read as signed, and a positive value also frees the memory.
        // The 1 passed through slot_delete frees it, while 0 or 0xFFFF (-1) destroys the loader
        // and leaves the memory alone.
        if ((s16)(u16)flags > 0) call(ctx, func_001004B0, self, l);
    }
    ret(ctx, l);
}
GUEST_FUNCTION_EU(0x00358D80, 0x10, func_00358D80) { ret(ctx, 0x004BBB18); }
GUEST_FUNCTION_EU(0x00358D90, 0x10, func_00358D90) {}
GUEST_FUNCTION_EU(0x0035B790, 0x10, func_0035B790) { ret(ctx, 0x004BBC48); }
GUEST_FUNCTION_EU(0x0035B7A0, 0x10, func_0035B7A0) {}
GUEST_FUNCTION_EU(0x0035B770, 0x10, func_0035B770) {
    // Called with a pointer 4 bytes into the display. Taking the 4 off gives the shared destructor
    // the object's start, and the jump leaves the other arguments in their registers.
    // func_0035B780 does the same for a pointer 24 bytes in.
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_001BE200);
}
GUEST_FUNCTION_EU(0x0035B780, 0x10, func_0035B780) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_001BE200);
}

}  // namespace guest
