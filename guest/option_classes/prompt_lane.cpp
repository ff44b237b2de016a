// The second side's prompt lane: its set-up (artwork, miss mark, 40 prompt records with their
// sprites, frames and markers, the interval and free-record rings), the frame update (spawn on a
// random timer, answer the oldest prompt, move, fade and order the prompts, the ending after a
// miss), the trigger that flies an incoming prompt in, and the records' destruction.
#include "guest/frame_core/frame_core.h"
#include "guest/option_classes/clash_display.h"
#include "guest/root_object/clock_tree.h"

namespace guest {

GUEST_DECLARE(func_00100530);                           // array allocation
GUEST_DECLARE(func_00100670);                           // allocation
GUEST_DECLARE(func_001004B0);                           // free
GUEST_DECLARE(func_00102580);                           // array construction
GUEST_DECLARE(func_001022C0);                           // array destruction
GUEST_DECLARE(func_00138DE0);                           // the pad state
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // a port's buttons
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);                        // RootObject constructor
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // normal alpha blending
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);                        // random_next
GUEST_DECLARE2(func_002DDB00, 0x002DDB00, 0x002E2140);  // animations running
GUEST_DECLARE2(func_002DDF90, 0x002DDF90, 0x002E25D0);  // AnimatedElement constructor
GUEST_DECLARE2(func_002DD510, 0x002DD510, 0x002E1B40);  // animate between two vectors
GUEST_DECLARE2(func_002DD4C0, 0x002DD4C0, 0x002E1AF0);  // animate between two values
GUEST_DECLARE_EU(func_003529A0);                        // marker build
GUEST_DECLARE_EU(func_00352410);                        // marker launch
GUEST_DECLARE_EU(func_003537C0);                        // corner frame build
GUEST_DECLARE_EU(func_003538E0);                        // the records' animations
GUEST_DECLARE_EU(func_00354DE0);                        // a flown-in prompt lands
GUEST_DECLARE_EU(func_00354FC0);                        // an incoming prompt's flight
GUEST_DECLARE_EU(func_00355470);                        // a miss
GUEST_DECLARE_EU(func_003555A0);                        // a hit
GUEST_DECLARE_EU(func_00355730);                        // spawn at the lane's end
GUEST_DECLARE_EU(func_00355970);                        // a free record
GUEST_DECLARE_EU(func_00355B00);                        // a record's code and icon

namespace {

namespace PR = PromptRecord;
namespace PS = PanelSprite;
namespace RT = RangeTimer;
// Each table has a four-byte row per lane id: the interval's low and high bounds as two u16, the
// speed as one f32, and the chances as bytes, of which the spawn code reads the first three.
constexpr u32 lane_intervals_range = 0x004BB330, lane_speeds = 0x004BB360, lane_chances = 0x004BB390;
// Guest addresses of the record constructor and destructor defined below. The array construction
// and destruction calls take them as numbers, so they must match the addresses those functions are
// registered under.
constexpr u32 lane_record_ctor = 0x00356EA0, lane_record_dtor = 0x00355D70;
constexpr u32 lane_sprite_dtor = 0x002DDE80, lane_quad_dtor = 0x0014C530;
constexpr u32 lane_frame_vt = CornerFrame::vt, lane_carrier_base_vt = 0x004DFC50,
              lane_carrier_vt = 0x004DFC80;
constexpr u32 lane_frame_size = CornerFrame::size, lane_carrier_size = 112;
// The record flags the lane's movement uses beside the record's own names.
constexpr u8 lane_moving = 0x01, lane_fade_due = 0x02, lane_at_end = 0x10;

f32 lane_ft(GuestContext* ctx) { return ld_f(ctx, default_draw_step); }
u32 lane_record(GuestContext* ctx, u32 lane, u32 i) {
    return ClashSidePanel::prompts.get(ctx, lane) + PR::size * i;
}
// The id is used unchecked as a row index into the interval, speed and chance tables, so it must
// be in their range before set-up or an update runs.
u32 lane_id(GuestContext* ctx, u32 lane) { return ClashSidePanel::value.get(ctx, lane); }

// A failed allocation ends in fatal with the name and size of what was wanted, which is why the
// builders below use the result without testing it.
u32 lane_alloc(GuestContext* ctx, u32 bytes, const char* what, u32 ra) {
    u32 p = call(ctx, func_00100670, ra, bytes);
    if (p == 0) fatal(ctx, "prompt lane: no memory for %s (%u bytes)", what, bytes);
    return p;
}

// Goes through the object's own table, so sprites' roots, corner frames and markers can all be
// passed here. Every call below hands over 1, both when a record is built and when it is given
// back after a hit.
void lane_show(GuestContext* ctx, u32 root, u32 flag, u32 ra) {
    vcall(ctx, root, PS::root_vt, PS::root_slot_show, ra, flag);
}
void lane_show_sprite(GuestContext* ctx, u32 sprite, u32 flag, u32 ra) {
    lane_show(ctx, PS::root.get(ctx, sprite), flag, ra);
}

// Stores at the write index, then steps it and subtracts the capacity at the end: with capacity
// 40, index 39 is followed by 0. The count is raised without being compared with the capacity, so
// a caller must know there is room.
void lane_push(GuestContext* ctx, u32 ring, u16 v) {
    s16 w = PanelBuffer::write.get(ctx, ring);
    st<u16>(ctx, PanelBuffer::values.get(ctx, ring) + 2 * (u32)(s32)w, v);
    w = (s16)(w + 1);
    if (!((s32)w < (s32)PanelBuffer::capacity.get(ctx, ring))) w = (s16)(w - PanelBuffer::capacity.get(ctx, ring));
    PanelBuffer::write.set(ctx, ring, (u16)w);
    PanelBuffer::count.set(ctx, ring, (u16)(PanelBuffer::count.get(ctx, ring) + 1));
}
// Takes the oldest value and steps the read index with the same wrap as lane_push. Nothing here
// tests for an empty ring: the count is simply lowered, so the caller must know that a value is
// waiting.
u16 lane_pop(GuestContext* ctx, u32 ring) {
    PanelBuffer::count.set(ctx, ring, (u16)(PanelBuffer::count.get(ctx, ring) - 1));
    s16 r = PanelBuffer::read.get(ctx, ring);
    u16 v = ld<u16>(ctx, PanelBuffer::values.get(ctx, ring) + 2 * (u32)(s32)r);
    s16 n = (s16)(r + 1);
    if (!((s32)n < (s32)PanelBuffer::capacity.get(ctx, ring))) n = (s16)(n - PanelBuffer::capacity.get(ctx, ring));
    PanelBuffer::read.set(ctx, ring, (u16)n);
    return v;
}

// The next spawn interval: a random length in the id's range, raised so that two prompts never
// come closer than an icon's height.
void lane_push_interval(GuestContext* ctx, u32 lane, u32 ra) {
    u32 id = lane_id(ctx, lane);
    u32 lo = ld<u16>(ctx, lane_intervals_range + 4 * id), hi = ld<u16>(ctx, lane_intervals_range + 4 * id + 2);
    f32 speed = ld_f(ctx, lane_speeds + 4 * id);
    u32 r = call(ctx, func_00194460, ra);
    // The range includes both bounds: with 30 and 60, n is 31 and the remainder 0 to 30 gives 30
    // to 60. If the high bound is one below the low one, n is 0 and the raw random number is
    // added, which avoids dividing by zero.
    u32 n = hi + 1 - lo;
    u32 interval = lo + (n != 0 ? r % n : r);
    u32 icon = PR::icon.get(ctx, lane_record(ctx, lane, 0));
    // The distance covered in the interval is compared with the icon's height plus 2. With height
    // 32 and speed 2, an interval of 10 covers 20, less than 34, so it becomes 34 / 2 = 17. The
    // height is read from record 0, so the icons must be built before the first call.
    u32 m = clash_trunc(fadd(PS::height.get(ctx, icon), 2.0f));
    if (fmul((f32)interval, speed) < (f32)m) interval = clash_trunc(fdiv((f32)m, speed));
    lane_push(ctx, lane + ClashSidePanel::pending, (u16)interval);
}

// The 80 bytes are 40 u16 values, one per prompt record. Capacity and buffer size have to change
// together, because push and pop wrap on the capacity alone.
void lane_ring(GuestContext* ctx, u32 ring, u32 ra) {
    u32 buffer = call(ctx, func_00100530, ra, 80u);
    if (buffer == 0) fatal(ctx, "prompt lane: no memory for a ring of 40 (80 bytes)");
    PanelBuffer::values.set(ctx, ring, buffer);
    PanelBuffer::capacity.set(ctx, ring, 40);
    PanelBuffer::count.set(ctx, ring, 0);
    PanelBuffer::read.set(ctx, ring, 0);
    PanelBuffer::write.set(ctx, ring, 0);
}

u32 lane_new_sprite(GuestContext* ctx, u32 slots, u32 ra) {
    u32 s = lane_alloc(ctx, ClashPanel::sprite_size, "a sprite", ra);
    call(ctx, func_002DDF90, ra, s, 1u);
    vcall(ctx, s, PS::vptr.offset, PS::slot_init, ra, slots, 0u);
    return s;
}

// The base constructor runs first and the frame's own table replaces the one at +16 afterwards.
// The array pointer at +20 is cleared before the build call, so it holds no leftover heap value
// while the frame is being built.
u32 lane_new_frame(GuestContext* ctx, u32 mode, u32 textures, f32 depth, u32 ra) {
    u32 b = lane_alloc(ctx, lane_frame_size, "a corner frame", ra);
    call(ctx, func_00141AA0, ra, b);
    st<u32>(ctx, b + 16, lane_frame_vt);
    st<u32>(ctx, b + 20, 0);
    call(ctx, func_003537C0, ra, b, mode, textures, depth);
    return b;
}

void lane_vector(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, 1.0f);
}

// Destroys a member through slot +8 of its table at vt and clears the pointer.
void lane_delete_member(GuestContext* ctx, u32 at, u32 vt, u32 ra) {
    // The vt argument is the offset of the table pointer inside the object, not a table address:
    // sprites keep it at PS::vptr, frames and markers at +16. The 1 passed on is the destructor's
    // flag, which lane_free_if takes as the order to free the memory too.
    u32 o = ld<u32>(ctx, at);
    if (o == 0) return;
    vcall(ctx, o, vt, 8, ra, 1u);
    st<u32>(ctx, at, 0);
}

// A RootObject level of a destructor: its table, then its release hook.
void lane_root_level(GuestContext* ctx, u32 o, u32 vt, u32 ra) {
    // The table is stored before the hook is called so that slot +12 resolves to this level's
    // version. With the old table still in place, the hook of the level already torn down would
    // run again.
    st<u32>(ctx, o + 16, vt);
    vcall(ctx, o, 16, 12, ra);
}
// The level that owns an element array at +20: its table, then the array destroyed.
void lane_array_level(GuestContext* ctx, u32 o, u32 vt, u32 element_dtor, u32 ra) {
    st<u32>(ctx, o + 16, vt);
    call(ctx, func_001022C0, ra, ld<u32>(ctx, o + 20), element_dtor);
    st<u32>(ctx, o + 20, 0);
}
// The flag is judged as a signed 16-bit number: 1 frees the object, while 0 and 0xFFFF (-1)
// destroy it but leave its memory alone, as is needed for elements inside an array block.
void lane_free_if(GuestContext* ctx, u32 o, u32 flags, u32 ra) {
    if ((s16)(u16)flags > 0) call(ctx, func_001004B0, ra, o);
}

}  // namespace

// $a1 the clash's two textures.
GUEST_FUNCTION_EU(0x00355FE0, 0xE0, func_00355FE0) {
    u32 lane = arg<0>(ctx), textures = arg<1>(ctx);
    // Depths are laid out from the clash's base: with a base of 100, s starts at 140. It then
    // moves on as parts are placed, so the order of the blocks below decides what lies over what.
    s16 g = ld<s16>(ctx, clash_depth_base);
    s16 s = (s16)cvt_w_s(fadd(40.0f, (f32)g));
    u32 side = ClashSidePanel::side.get(ctx, lane);
    f32 dx = 0.0f;
    // Only sides 0 and 1 have a layout table. For another value no panel layout is applied and the
    // slide distance stays 0.
    if (side == 0 || side == 1) {
        u32 table = side == 0 ? 0x004BB870 : 0x004BB9B0, written = side == 0 ? 0x00500380 : 0x00500384;
        // The layout table is static guest data shared by later set-ups of the same side, so its
        // 13 depths are written once and a guest byte remembers it. With s at 140 they become 140
        // to 152.
        if (ld<u8>(ctx, written) == 0) {
            for (u32 i = 0; i < 13; ++i) {
                poll(ctx);
                SpriteLayoutRecord::depth.set(ctx, table + SpriteLayoutRecord::size * i, (s16)(s + (s16)i));
            }
            s = (s16)(s + 13);
            st<u8>(ctx, written, 1);
        }
        call(ctx, func_00358890, self, lane, textures, table, 13u);
        dx = side == 0 ? -300.0f : 300.0f;
    }
    // Together the two lists name each of the 13 panel sprites exactly once, so a sprite moved
    // from one list to the other must be removed from the first. Side 0 slides with -300 and side
    // 1 with 300.
    static constexpr u32 sliding[5] = {6, 7, 8, 11, 12}, fading[8] = {0, 1, 2, 3, 4, 5, 9, 10};
    for (u32 i : sliding) clash_panel_slide_in(ctx, lane, i, dx, self);  // no poll: five sprites
    for (u32 i : fading) clash_panel_fade_in(ctx, lane, i, self);        // no poll: eight sprites
    // The miss mark uses the second texture, 64 bytes after the first, and a depth of base + 209.
    // It belongs to the lane and not to a record, so the lane's own destruction deletes it.
    u32 miss = lane_new_sprite(ctx, 4, self);
    ClashSidePanel::miss_sprite.set(ctx, lane, miss);
    PS::texture.set(ctx, miss, textures + 64);
    call(ctx, func_0014E7A0, self, miss, fadd(fadd((f32)g, 200.0f), 9.0f));
    PS::width.set(ctx, miss, 96.0f);
    PS::height.set(ctx, miss, 128.0f);
    PS::u0.set(ctx, miss, 0.0f);
    PS::v0.set(ctx, miss, 0.0f);
    PS::u1.set(ctx, miss, 96.0f);
    PS::v1.set(ctx, miss, 128.0f);
    // The block is 16 bytes larger than the records need. The lane keeps the pointer that the
    // construction call returns, not the block's, and the same pointer later goes to the array
    // destruction.
    u32 bytes = PR::size * ClashSidePanel::prompt_count + 16;
    u32 block = call(ctx, func_00100530, self, bytes);
    if (block == 0) fatal(ctx, "prompt lane: no memory for its %u prompt records (%u bytes)", ClashSidePanel::prompt_count, bytes);
    u32 records = call(ctx, func_00102580, self, block, lane_record_ctor, lane_record_dtor, PR::size, ClashSidePanel::prompt_count);
    ClashSidePanel::prompts.set(ctx, lane, records);
    for (u32 i = 0; i < ClashSidePanel::prompt_count; ++i) {
        poll(ctx);
        u32 rec = records + PR::size * i;
        u32 icon = lane_new_sprite(ctx, 8, self);
        PR::icon.set(ctx, rec, icon);
        PS::texture.set(ctx, icon, textures);
        // Record i has its icon at s + 40 * i and its second sprite 10 above that; the insert and
        // burst frames lie 207 and 208 above the icon. These are starting depths: the update sets
        // new ones for the two sprites of each prompt in the list.
        call(ctx, func_0014E7A0, self, icon, (f32)s);
        PS::width.set(ctx, icon, 32.0f);
        PS::height.set(ctx, icon, 32.0f);
        call(ctx, func_0014E900, self, icon);
        lane_show_sprite(ctx, icon, 1, self);
        f32 depth = PS::depth.get(ctx, icon);
        u32 over = lane_new_sprite(ctx, 8, self);
        PR::second.set(ctx, rec, over);
        PS::texture.set(ctx, over, textures);
        call(ctx, func_0014E7A0, self, over, fadd(depth, 10.0f));
        PS::width.set(ctx, over, PS::width.get(ctx, icon));
        PS::height.set(ctx, over, PS::height.get(ctx, icon));
        // The second sprite takes its size from the icon and its picture from 128 texels further
        // down the same texture: for a 32 by 32 icon, u runs from 0 to 32 and v from 128 to 160.
        PS::u0.set(ctx, over, 0.0f);
        PS::v0.set(ctx, over, 128.0f);
        PS::u1.set(ctx, over, PS::width.get(ctx, over));
        PS::v1.set(ctx, over, fadd(128.0f, PS::height.get(ctx, over)));
        lane_show_sprite(ctx, over, 1, self);
        call(ctx, func_0014E900, self, over);
        PR::burst_frame.set(ctx, rec, lane_new_frame(ctx, 1, textures, fadd(fadd(depth, 200.0f), 8.0f), self));
        PR::insert_frame.set(ctx, rec, lane_new_frame(ctx, 0, textures, fadd(fadd(depth, 200.0f), 7.0f), self));
        u32 c = lane_alloc(ctx, lane_carrier_size, "a prompt marker", self);
        call(ctx, func_00141AA0, self, c);
        // The marker is built in the order of its class levels: base table and the vector at +32,
        // then its final table and the vectors at +80 and +96. Its destructor goes back through
        // the same tables in reverse. The array pointer at +20 is cleared before the build call.
        st<u32>(ctx, c + 16, lane_carrier_base_vt);
        st<u32>(ctx, c + 20, 0);
        lane_vector(ctx, c + 32, 0.0f, 0.0f, 0.0f);
        st<u32>(ctx, c + 16, lane_carrier_vt);
        lane_vector(ctx, c + 80, 0.0f, 0.0f, 0.0f);
        lane_vector(ctx, c + 96, 0.0f, 0.0f, 0.0f);
        PR::marker.set(ctx, rec, c);
        call(ctx, func_003529A0, self, c, textures);
        s = (s16)(s + 40);
    }
    // A head of -1 means an empty list; the same value in a record's next ends the list.
    ClashSidePanel::head.set(ctx, lane, -1);
    // Value, lower bound and rate all start at 0, so the first active update finds the timer at
    // its lower bound and spawns a prompt at once. Only then does a real interval get loaded.
    u32 timer = lane + PromptLane::spawn;
    RT::lower.set(ctx, timer, 0.0f);
    RT::upper.set(ctx, timer, 2.0f);
    RT::rate.set(ctx, timer, 0.0f);
    RT::wrap.set(ctx, timer, 0);
    RT::value.set(ctx, timer, clash_trunc_f(0.0f));
    RT::previous.set(ctx, timer, clash_trunc_f(0.0f));
    lane_ring(ctx, lane + ClashSidePanel::pending, self);
    lane_ring(ctx, lane + ClashSidePanel::free_ring, self);
    // Forty pushes fill the ring exactly and bring the write index back to 0. This has to come
    // after the record loop, because lane_push_interval reads an icon's height.
    for (u32 i = 0; i < ClashSidePanel::prompt_count; ++i) {
        poll(ctx);
        lane_push_interval(ctx, lane, self);
    }
    // At the start every record is free, so the ring holds the indices 0 to 39 in order.
    for (u32 i = 0; i < ClashSidePanel::prompt_count; ++i) {
        poll(ctx);
        lane_push(ctx, lane + ClashSidePanel::free_ring, (u16)i);
    }
    PromptLane::word494.set(ctx, lane, 0);
}

// The array destruction is given the record destructor, which deletes the five parts of each
// record. Both pointers are cleared afterwards so that they do not refer to freed memory.
GUEST_FUNCTION_EU(0x00355D10, 0x10, func_00355D10) {
    u32 lane = arg<0>(ctx);
    call(ctx, func_001022C0, self, ClashSidePanel::prompts.get(ctx, lane), lane_record_dtor);
    ClashSidePanel::prompts.set(ctx, lane, 0);
    lane_delete_member(ctx, lane + ClashSidePanel::miss_sprite.offset, PS::vptr.offset, self);
}

// Step 0 is play and needs the active flag; step 1 is the ending, which waits for the miss mark.
// The panel's sprites are stepped first and the records' animations last whatever the step, so
// parts already in motion go on while the lane itself stands still.
GUEST_FUNCTION_EU(0x003541E0, 0x130, func_003541E0) {
    u32 lane = arg<0>(ctx);
    clash_panel_step_sprites(ctx, lane, self);
    u16 step = Task::step.get(ctx, lane);
    if (step == 1) {
        u32 m = ClashSidePanel::miss_sprite.get(ctx, lane);
        // Once no animation runs on the miss mark, it shrinks into its own centre. The position
        // moves by half the size while the size goes to zero: at x 100 with width 96, x ends at
        // 148. Both animations must have the same length, or the mark would drift off its centre.
        if (call(ctx, func_002DDB00, self, m) == 0) {
            Frame f(ctx, 0x40);
            u32 from = f.at(0x10), to = f.at(0x20);
            f32 w = PS::width.get(ctx, m), h = PS::height.get(ctx, m);
            for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, from + k, ld<u32>(ctx, m + PS::position + k));  // no poll: one vector
            lane_vector(ctx, to, fadd(PS::x.get(ctx, m), fdiv(w, 2.0f)), fadd(PS::y.get(ctx, m), fdiv(h, 2.0f)),
                        PS::depth.get(ctx, m));
            call(ctx, func_002DD510, self, m, 0u, from, to, 0u, 60.0f);
            lane_vector(ctx, from, w, h, 0.0f);
            lane_vector(ctx, to, 0.0f, 0.0f, 0.0f);
            call(ctx, func_002DD510, self, m, 1u, from, to, 0u, 60.0f);
            vcall(ctx, lane, ClashPanel::vt_main.offset, 80, self, 2u);
        }
    } else if (step == 0 && ClashPanel::active.get(ctx, lane) != 0) {
        f32 ft = lane_ft(ctx);
        u32 id = lane_id(ctx, lane);
        u32 timer = lane + PromptLane::spawn;
        // The timer counts down by rate times the frame step. Below the lower bound it either
        // stops there (wrap 0) or has the whole range added.
        f32 v = fsub(RT::value.get(ctx, timer), fmul(ft, RT::rate.get(ctx, timer)));
        f32 lower = RT::lower.get(ctx, timer);
        if (v < lower) v = RT::wrap.get(ctx, timer) == 0 ? clash_trunc_f(lower) : fadd(v, fsub(RT::upper.get(ctx, timer), lower));
        RT::value.set(ctx, timer, v);
        // Whole parts are compared, so with a lower bound of 0 the timer fires as soon as the
        // value is under 1. An interval of 30 at a frame step of 1 therefore takes 30 updates.
        if (clash_trunc(v) == clash_trunc(lower)) {
            s32 r = (s32)(call(ctx, func_00194460, self) % 100) + 1;
            u32 chances = lane_chances + 4 * id;
            // The roll is 1 to 100 and each test is strictly below. With chances 25, 25, 25 a roll
            // of 1 to 24 gives circle, 25 to 49 cross, 50 to 74 triangle and 75 to 100 square. The
            // last button has no chance byte of its own; it takes what remains.
            s32 p0 = ld<u8>(ctx, chances), p1 = ld<u8>(ctx, chances + 1), p2 = ld<u8>(ctx, chances + 2);
            u32 code = r - p0 < 0 ? clash_circle : r - p0 - p1 < 0 ? clash_cross : r - p0 - p1 - p2 < 0 ? clash_triangle : clash_square;
            call(ctx, func_00355730, self, lane, code);
            // One interval is taken here and one is added at the end of the block, so the ring
            // stays full. Taking first matters, because lane_push would otherwise overwrite the
            // oldest waiting value.
            u16 interval = lane_pop(ctx, lane + ClashSidePanel::pending);
            RT::lower.set(ctx, timer, 0.0f);
            RT::upper.set(ctx, timer, fadd((f32)interval, 1.0f));
            RT::rate.set(ctx, timer, 1.0f);
            RT::wrap.set(ctx, timer, 0);
            f32 start = clash_trunc_f(fsub(RT::upper.get(ctx, timer), 1.0f));
            RT::value.set(ctx, timer, start);
            RT::previous.set(ctx, timer, start);
            lane_push_interval(ctx, lane, self);
        }
        u32 controller = ClashPanel::controller.get(ctx, lane);
        s16 head = ClashSidePanel::head.get(ctx, lane);
        // Only the oldest prompt can be answered, and only after it has moved down by more than
        // one icon height. Presses before that count neither as a hit nor as a miss.
        if (head != -1) {
            u32 rec = lane_record(ctx, lane, (u32)(s32)head);
            u32 icon = PR::icon.get(ctx, rec);
            if (PS::y.get(ctx, icon) > PS::height.get(ctx, icon)) {
                for (u32 k = 0; k < 4; ++k) {
                    poll(ctx);
                    bool hit = false, miss = false;
                    // A controller object is asked about the prompt's code in up to four passes; 1
                    // is a hit, 2 a miss, and another answer leads to the next pass. Without one,
                    // each pass tests one button of the port that has the side's number.
                    if (controller != 0) {
                        u32 answer = vcall(ctx, controller, 8, 200, self, PR::code.get(ctx, rec) & 0xFFFF) & 0xFFFF;
                        hit = answer == 1;
                        miss = answer == 2;
                    } else {
                        s32 port = (s16)(u16)ClashSidePanel::side.get(ctx, lane);
                        u32 pressed = call(ctx, func_0013E020, self, call(ctx, func_00138DE0, self), port);
                        u32 mask = ld<u32>(ctx, clash_button_masks + 4 * k);
                        if ((pressed & mask & 0xFFFF) != 0) {
                            // The first pressed button in mask order decides, since both results
                            // leave the loop. If the prompt wants the third button and the first
                            // is held as well, pass 0 already makes it a miss.
                            hit = PR::code.get(ctx, rec) == mask;
                            miss = !hit;
                        }
                    }
                    if (hit) {
                        call(ctx, func_003555A0, self, lane, rec);
                        if (controller != 0) vcall(ctx, controller, 8, 208, self, 112.0f, 5.0f);
                        break;
                    }
                    if (miss) {
                        call(ctx, func_00355470, self, lane, rec);
                        if (controller != 0) vcall(ctx, controller, 8, 208, self, 176.0f, 60.0f);
                        break;
                    }
                }
            }
        }
        // All forty records are visited by index, not through the list. A flying one lands when
        // its marker reaches phase 3, and until then its remaining flight time runs down.
        for (u32 i = 0; i < ClashSidePanel::prompt_count; ++i) {
            poll(ctx);
            u32 rec = lane_record(ctx, lane, i);
            u8 flags = PR::flags.get(ctx, rec);
            if (flags & PR::flying) {
                if (PromptMarker::phase.get(ctx, PR::marker.get(ctx, rec)) >= 3) call(ctx, func_00354DE0, self, lane, rec, i);
                else PR::flight.set(ctx, rec, fsub(PR::flight.get(ctx, rec), ft));
            } else if (flags & PR::right) {
                // A prompt answered rightly stays until its burst frame has finished. Clearing the
                // flags must come last: without the busy bit, func_003538E0 no longer steps the
                // record's animations.
                if (CornerFrame::animating.get(ctx, PR::burst_frame.get(ctx, rec)) == 0) {
                    lane_show_sprite(ctx, PR::icon.get(ctx, rec), 1, self);
                    lane_show_sprite(ctx, PR::second.get(ctx, rec), 1, self);
                    lane_show(ctx, PR::burst_frame.get(ctx, rec), 1, self);
                    lane_show(ctx, PR::insert_frame.get(ctx, rec), 1, self);
                    lane_show(ctx, PR::marker.get(ctx, rec), 1, self);
                    PR::flags.set(ctx, rec, 0);
                }
            }
        }
        // Read again because the hit, miss and landing calls above are given the lane and can
        // change its list.
        head = ClashSidePanel::head.get(ctx, lane);
        bool overtaken = false;
        if (head != -1) {
            u32 rec = lane_record(ctx, lane, (u32)(s32)head);
            s16 next = PR::next.get(ctx, rec);
            // A prompt resting at the lane's end is missed when the next one comes within 20 of
            // it. With the end at 378, a follower at 359 triggers it and one at 358 does not yet.
            if ((PR::flags.get(ctx, rec) & lane_at_end) && next != -1) {
                f32 y0 = PS::y.get(ctx, PR::icon.get(ctx, rec));
                f32 y1 = PS::y.get(ctx, PR::icon.get(ctx, lane_record(ctx, lane, (u32)(s32)next)));
                if (fabs_(fsub(y0, y1)) < 20.0f) {
                    call(ctx, func_00355470, self, lane, rec);
                    overtaken = true;
                }
            }
        }
        s16 g = ld<s16>(ctx, clash_depth_base);
        f32 speed = ld_f(ctx, lane_speeds + 4 * id);
        u32 n = 0;
        // After such a miss the walk is skipped for this frame, so the head read before the call
        // is not followed.
        for (s16 at = overtaken ? -1 : head; at != -1; at = PR::next.get(ctx, lane_record(ctx, lane, (u32)(s32)at))) {
            poll(ctx);
            // A sound list has at most forty entries. The count stops the walk if the links form a
            // loop, which would otherwise hang the frame; the message is logged only once.
            if (n >= ClashSidePanel::prompt_count) {
                static bool logged = false;
                if (!logged) log_line("guest", "prompt lane 0x%08X: its list of prompts does not end; the rest is left", lane);
                logged = true;
                break;
            }
            u32 rec = lane_record(ctx, lane, (u32)(s32)at);
            u32 icon = PR::icon.get(ctx, rec), over = PR::second.get(ctx, rec);
            if (PR::flags.get(ctx, rec) & lane_moving) {
                // The end is 394 less half the icon's height, so 378 for a height of 32. A step
                // past it is cut back to exactly that, and the moving bit is exchanged for the
                // at-end bit that the overtaking test reads.
                f32 limit = fsub(394.0f, fdiv(PS::height.get(ctx, icon), 2.0f));
                f32 y = PS::y.get(ctx, icon);
                if (y < limit) y = fadd(y, fmul(speed, ft));
                if (!(y < limit)) {
                    y = limit;
                    PR::flags.set(ctx, rec, (u8)((PR::flags.get(ctx, rec) & ~lane_moving) | lane_at_end));
                }
                PS::y.set(ctx, icon, y);
            }
            // When the prompt reaches its preferred height, the icon goes from 0 to 1 while the
            // second sprite goes from 1 to 0. The bit is cleared so that the change starts once
            // and not on each following frame.
            if ((PR::flags.get(ctx, rec) & lane_fade_due) && PR::preferred.get(ctx, rec) <= PS::y.get(ctx, icon)) {
                call(ctx, func_002DD4C0, self, icon, 3u, 0u, 0.0f, 1.0f, 6.0f);
                call(ctx, func_002DD4C0, self, over, 3u, 0u, 1.0f, 0.0f, 6.0f);
                PR::flags.set(ctx, rec, (u8)(PR::flags.get(ctx, rec) & ~lane_fade_due));
            }
            // Older prompts lie on top: the head gets base + 120, the next base + 117, and a
            // fortieth base + 3. The gap of 3 leaves room for the second sprite, which sits 1
            // above its icon, below the next older pair.
            call(ctx, func_0014E7A0, self, icon, fadd((f32)g, fmul(3.0f, (f32)(s32)(ClashSidePanel::prompt_count - n))));
            vcall(ctx, icon, PS::vptr.offset, PS::slot_apply, self);
            // The second sprite copies the position after the icon has been moved and applied, so
            // the two stay aligned while one fades into the other.
            PS::x.set(ctx, over, PS::x.get(ctx, icon));
            PS::y.set(ctx, over, PS::y.get(ctx, icon));
            call(ctx, func_0014E7A0, self, over, fadd(PS::depth.get(ctx, icon), 1.0f));
            vcall(ctx, over, PS::vptr.offset, PS::slot_apply, self);
            ++n;
        }
    }
    call(ctx, func_003538E0, self, lane);
}

// $a1 the button code of a prompt that flies into the lane.
GUEST_FUNCTION_EU(0x00355880, 0xF0, func_00355880) {
    u32 lane = arg<0>(ctx), code = arg<1>(ctx);
    // A negative result means no record was free. The test has to come before the index is cut to
    // 16 bits, which would turn -1 into 65535.
    s32 taken = (s32)call(ctx, func_00355970, self, lane, code);
    if (taken < 0) return;  // every record busy: no prompt
    u32 index = (u32)taken & 0xFFFF;
    u32 rec = lane_record(ctx, lane, index);
    // The record gets its code and icon first, because the flight below is aimed at the icon's x
    // and the record's preferred height.
    call(ctx, func_00355B00, self, lane, rec, code);
    lane_show_sprite(ctx, PR::icon.get(ctx, rec), 1, self);
    lane_show_sprite(ctx, PR::second.get(ctx, rec), 1, self);
    Frame f(ctx, 0x40);
    // Two vectors in the guest stack frame, zeroed and handed to the flight calculation, then
    // passed on to the marker's launch. The calculation's float result becomes the flight time
    // that the update counts down.
    u32 a = f.at(0x10), b = f.at(0x20);
    lane_vector(ctx, a, 0.0f, 0.0f, 0.0f);
    lane_vector(ctx, b, 0.0f, 0.0f, 0.0f);
    call(ctx, func_00354FC0, self, lane, a, b, PS::x.get(ctx, PR::icon.get(ctx, rec)), PR::preferred.get(ctx, rec));
    PR::flight.set(ctx, rec, ret_f_of(ctx));
    call(ctx, func_00352410, self, PR::marker.get(ctx, rec), a, b);
    // This replaces all the flags instead of adding one, so the moving and fade bits are clear and
    // the record is treated as flying until it lands.
    PR::flags.set(ctx, rec, PR::flying);
}

// ---- The prompt record and its members --------------------------------------------------------------

GUEST_FUNCTION_EU(0x00356EA0, 0x20, func_00356EA0) {
    u32 rec = arg<0>(ctx);
    PR::flags.set(ctx, rec, 0);
    // The part pointers must be zero before set-up fills them in: the destructor skips a zero
    // pointer, so a record with only some of its parts can still be destroyed.
    for (u32 off = PR::icon.offset; off <= PR::marker.offset; off += 4) st<u32>(ctx, rec + off, 0);  // no poll: five words
    ret(ctx, rec);
}

GUEST_FUNCTION_EU(0x00355D70, 0xE0, func_00355D70) {
    u32 rec = arg<0>(ctx), flags = arg<1>(ctx);
    if (rec == 0) return ret(ctx, 0);
    // The parts are deleted through their own tables, each with the flag that frees it. The record
    // itself is freed only if the caller's flag asks for it.
    lane_delete_member(ctx, rec + PR::icon.offset, PS::vptr.offset, self);
    lane_delete_member(ctx, rec + PR::second.offset, PS::vptr.offset, self);
    lane_delete_member(ctx, rec + PR::burst_frame.offset, 16, self);
    lane_delete_member(ctx, rec + PR::insert_frame.offset, 16, self);
    lane_delete_member(ctx, rec + PR::marker.offset, 16, self);
    lane_free_if(ctx, rec, flags, self);
    ret(ctx, rec);
}

// The corner frame's destructor.
GUEST_FUNCTION_EU(0x00355F50, 0x90, func_00355F50) {
    u32 b = arg<0>(ctx), flags = arg<1>(ctx);
    if (b == 0) return ret(ctx, 0);
    // The frame's sprites go first, while the frame's own table is in place; the base level with
    // its release hook follows, and the memory is given back last.
    lane_array_level(ctx, b, lane_frame_vt, lane_sprite_dtor, self);
    CornerFrame::animating.set(ctx, b, 0);
    lane_root_level(ctx, b, RootObject::vt_root, self);
    lane_free_if(ctx, b, flags, self);
    ret(ctx, b);
}

// The marker's base part's destructor.
GUEST_FUNCTION_EU(0x00356E10, 0x90, func_00356E10) {
    u32 c = arg<0>(ctx), flags = arg<1>(ctx);
    if (c == 0) return ret(ctx, 0);
    // Each level stores its table and runs its own release hook, the derived one before the root.
    // Swapping the two would run the root's release while the derived part is still held.
    lane_root_level(ctx, c, lane_carrier_base_vt, self);
    lane_root_level(ctx, c, RootObject::vt_root, self);
    lane_free_if(ctx, c, flags, self);
    ret(ctx, c);
}

// The marker's destructor and its release.
GUEST_FUNCTION_EU(0x00355E60, 0x40, func_00355E60) {
    u32 c = arg<0>(ctx), flags = arg<1>(ctx);
    if (c == 0) return ret(ctx, 0);
    // The quads are destroyed before the two lower levels, which repeat the steps of the base
    // part's destructor. The memory is freed only once, at the end, by this function's flag.
    lane_array_level(ctx, c, lane_carrier_vt, lane_quad_dtor, self);
    lane_root_level(ctx, c, lane_carrier_base_vt, self);
    lane_root_level(ctx, c, RootObject::vt_root, self);
    lane_free_if(ctx, c, flags, self);
    ret(ctx, c);
}
GUEST_FUNCTION_EU(0x00355F10, 0x40, func_00355F10) {
    u32 c = arg<0>(ctx);
    // Only the quads go here; the marker keeps its table and memory. Clearing +20 ensures that a
    // later destructor does not pass on the address of an array already destroyed.
    call(ctx, func_001022C0, self, ld<u32>(ctx, c + 20), lane_quad_dtor);
    st<u32>(ctx, c + 20, 0);
}

}  // namespace guest
