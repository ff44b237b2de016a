// The variant select task: its record, set-up, list layout, release, per-frame step and cursor.
#include "guest/battle_main/battle_main.h"
#include "guest/root_object/clock_tree.h"
#include "guest/frame_core/frame_core.h"
#include "guest/front_end/front_end.h"
#include "guest/libc/libc.h"
#include "guest/object_lists/screen_fade.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_001022C0);     // array destruction
GUEST_DECLARE(func_00139590);     // the system object
GUEST_DECLARE(func_00138DE0);  // the pad task
GUEST_DECLARE(func_00139AB0);     // task_end
GUEST_DECLARE2(func_0013DFC0, 0x0013DFC0, 0x0013E1A0);  // pad word, pressed
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // pad word, newly pressed
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry ready
GUEST_DECLARE2(func_0014CEA0, 0x0014CEA0, 0x0014D0B0);  // colour rectangle destructor
GUEST_DECLARE2(func_0014CFE0, 0x0014CFE0, 0x0014D1F0);  // colour rectangle constructor
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // element normal alpha blending
GUEST_DECLARE2(func_0014F2D0, 0x0014F2D0, 0x0014FC00);  // texture from a package entry
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // packet record pictures
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // packet record constructor
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // package header parse
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // package view constructor
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE2(func_00162CE0, 0x00162CE0, 0x001638E0);  // colour blue
GUEST_DECLARE2(func_00162CF0, 0x00162CF0, 0x001638F0);  // colour green
GUEST_DECLARE2(func_00162D00, 0x00162D00, 0x00163900);  // colour red
GUEST_DECLARE2(func_00172D40, 0x00172D40, 0x00173A70);  // fade finished
GUEST_DECLARE_EU(func_00172DE0);  // fade step
GUEST_DECLARE_EU(func_00173230);  // fade out start
GUEST_DECLARE_EU(func_00173310);  // fade in start
GUEST_DECLARE_EU(func_00173380);  // fade initialisation
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);  // sound effect request
GUEST_DECLARE_EU(func_0023FC00);  // variant index store
GUEST_DECLARE_EU(func_002C0F20);  // the cursor move
GUEST_DECLARE_EU(func_002C1310);  // the layout
GUEST_DECLARE_EU(func_002C17E0);  // the set-up
GUEST_DECLARE_EU(func_002C1E00);  // the release

namespace {
// This is an address, not an angle: the per-frame step loads a float in degrees from it and
// converts that to radians to get the limit for the phase.
constexpr u32 variant_wrap_angle = 0x004FFCCC;
// Offsets of four pointers in the task record that the release frees and clears in one loop. All
// four lie within the words 72 to 108 that func_002C1F90 zeroes, so a task destroyed before its
// set-up holds zero in them and not leftover memory.
constexpr u32 variant_freed_fields[] = {80, 100, 104, 72};
constexpr u32 variant_element_ctor = 0x0014E400, variant_element_dtor = 0x0014E280;
constexpr u32 variant_texture_ctor = 0x0014F940, variant_texture_dtor = 0x0014F8D0;
constexpr u32 variant_pad_up = 0x0010, variant_pad_down = 0x0040, variant_pad_cross = 0x4000;

// Elements and textures share one index, and element i shows texture i. Indexes 0 to 6 are the
// list rows, and e + 7 is the caption belonging to row e. Nothing here checks the range, so the
// index must lie within the 29 records that the set-up constructs.
u32 variant_element(GuestContext* ctx, u32 t, s32 i) { return VariantSelectTask::elements.get(ctx, t) + 384 * (u32)i; }
u32 variant_texture(GuestContext* ctx, u32 t, s32 i) { return VariantSelectTask::textures.get(ctx, t) + 64 * (u32)i; }
// Elements keep their vtable pointer at offset 8. In this task slot 36 follows a change of
// position, slot 40 is called on a picture coming into use and slot 44 on one going out of use.
void variant_slot(GuestContext* ctx, u32 element, u32 slot, u32 ra) { vcall(ctx, element, 8, slot, ra); }
u32 variant_alloc(GuestContext* ctx, u32 bytes, u32 ra) {
    u32 p = call(ctx, func_00100670, ra, bytes);
    if (p == 0) fatal(ctx, "func_002C17E0: no memory for %u bytes", bytes);
    return p;
}
// Gives zero when the system object has no layout view, and both fade starts receive that zero as
// it is.
u32 variant_scene_part(GuestContext* ctx, u32 ra) {
    u32 part = SystemObject::layout_view.get(ctx, call(ctx, func_00139590, ra));
    return part != 0 ? part + 672 : 0;
}
u32 variant_sound_bank(GuestContext* ctx, u32 ra) { return SystemObject::sound_bank.get(ctx, call(ctx, func_00139590, ra)); }
bool variant_root_ready(GuestContext* ctx, u32 root, u32 ra) { return vcall(ctx, root, 16, 24, ra) != 0; }
}  // namespace

// Turns the cursor value, which counts only the available rows, into a row index from 0 to 6 by
// walking the mask from bit 0 up. With mask 0x6C the set bits are 2, 3, 5 and 6, so cursor values
// 0, 1, 2 and 3 give rows 2, 3, 5 and 6. The callers use the result as an index without testing
// for -1, so the value must stay between 0 and the number of set bits minus one.
s32 variant_entry(GuestContext* ctx, u32 t) {
    u32 mask = VariantSelectTask::mask.get(ctx, t);
    s32 v = SelectionCursor::value.get(ctx, VariantSelectTask::cursor.get(ctx, t));
    s32 count = -1;
    for (s32 e = 0; e < 7; ++e) {
        poll(ctx);
        if ((ld<u8>(ctx, mask + (u32)e / 8) >> (e % 8)) & 1) ++count;
        if (count == v) return e;
    }
    return -1;
}

GUEST_FUNCTION_EU(0x002C0A40, 0x10, func_002C0A40) { ret(ctx, 0x004B27F0); }
GUEST_FUNCTION_EU(0x002C0A50, 0x10, func_002C0A50) {}

// One call advances the task by at most one step: 0 sets up, 10 waits for the fade in, 20 takes
// input, 100 starts the fade out, 101 waits for it and takes the pictures down, and 1000 waits for
// the draw roots before releasing. A step that is still waiting leaves its number unchanged and is
// tried again on the next call.
GUEST_FUNCTION_EU(0x002C0A60, 0x4C0, func_002C0A60) {
    u32 t = arg<0>(ctx);
    u32 pad = call(ctx, func_00138DE0, self);
    u32 w1 = call(ctx, func_0013DFC0, self, pad, -1) & 0xFFFF;
    u32 w2 = call(ctx, func_0013E020, self, pad, -1) & 0xFFFF;
    // Read before the switch, so in step 0 this is the value from before the set-up, and the new
    // fade is first advanced on the following call. The later steps use the pointer without a test
    // because the set-up has stored it by then.
    u32 fade = VariantSelectTask::fade.get(ctx, t);
    if (fade != 0) call(ctx, func_00172DE0, self, fade, ld_f(ctx, default_draw_step));
    switch (Task::step.get(ctx, t)) {
    case 0:
        call(ctx, func_002C17E0, self, t);
        Task::step.set(ctx, t, 10);
        break;
    case 10:
        if (call(ctx, func_00172D40, self, fade) != 0) {
            vcall(ctx, fade, 388, 12, self);
            Task::step.set(ctx, t, 20);
        }
        break;
    case 20: {
        // Up is tested first and wins if both directions are down. Movement reads the pressed
        // word, while the confirm below reads the newly pressed one.
        if (w1 & variant_pad_up) call(ctx, func_002C0F20, self, t, 0u);
        else if (w1 & variant_pad_down) call(ctx, func_002C0F20, self, t, 1u);
        const f32 pi = __builtin_bit_cast(f32, 0x40490FDBu);
        // Advances the phase by 9.5 degrees times the loaded step, in radians. The arithmetic is
        // single precision, so regrouping the operations can change the rounding.
        f32 phase = fadd(VariantSelectTask::phase.get(ctx, t),
                         fdiv(fmul(fmul(ld_f(ctx, vibration_node_step), 9.5f), pi), 180.0f));
        VariantSelectTask::phase.set(ctx, t, phase);
        f32 limit = fdiv(fmul(pi, ld_f(ctx, variant_wrap_angle)), 180.0f);
        // Subtracting the limit keeps the overshoot, which resetting to zero would lose and make
        // the motion jerk. A single subtraction is enough only while one advance is smaller than
        // the limit.
        if (!(phase < limit)) VariantSelectTask::phase.set(ctx, t, fsub(phase, limit));
        call(ctx, sinf, self, VariantSelectTask::phase.get(ctx, t));
        f32 s = ret_f_of(ctx);
        u32 e = variant_element(ctx, t, variant_entry(ctx, t));
        // The offset is added to the stored rest position and not to the current one, so the
        // selected row swings at most 8 units either way and does not drift.
        st_f(ctx, e + 36, fadd(VariantSelectTask::rest_y.get(ctx, t), fmul(8.0f, s)));
        variant_slot(ctx, e, 36, self);
        if (w2 & variant_pad_cross) {
            call(ctx, func_001B5FF0, self, variant_sound_bank(ctx, self), 2u, 127u, 64u);
            // Stores the row index, not the cursor value: with mask 0x6C and the cursor at 2, the
            // stored index is 5.
            call(ctx, func_0023FC00, self, (u32)variant_entry(ctx, t) & 0xFFFF);
            Task::step.set(ctx, t, 100);
        }
        break;
    }
    case 100:
        call(ctx, func_00173230, self, fade, variant_scene_part(ctx, self), ld_f(ctx, fade_rate));
        Task::step.set(ctx, t, 101);
        break;
    case 101:
        if (call(ctx, func_00172D40, self, fade) != 0) {
            for (s32 i = 0; i < (s32)VariantSelectTask::pictures; ++i) {
                poll(ctx);
                u32 e = variant_element(ctx, t, i);
                // Slot 44 is called only on pictures whose draw entry reports 1, whereas the
                // background below gets it unconditionally.
                if (call(ctx, func_001419B0, self, ld<u32>(ctx, e + 12)) == 1) variant_slot(ctx, e, 44, self);
            }
            variant_slot(ctx, VariantSelectTask::background.get(ctx, t), 44, self);
            vcall(ctx, fade, 388, 12, self);
            Task::step.set(ctx, t, 1000);
        }
        break;
    // The release destroys the pictures, background and fade, so it is held back until the draw
    // root of each reports ready. If one does not, the break leaves the step at 1000.
    case 1000: {
        bool ready = true;
        for (s32 i = 0; i < (s32)VariantSelectTask::pictures; ++i) {
            poll(ctx);
            if (!variant_root_ready(ctx, ld<u32>(ctx, variant_element(ctx, t, i) + 12), self)) ready = false;
        }
        if (!ready) break;
        if (!variant_root_ready(ctx, ld<u32>(ctx, VariantSelectTask::background.get(ctx, t) + 12), self)) break;
        // The fade's colour rectangle starts at offset 64, so 76 is that rectangle's root pointer,
        // the same field at 12 that is read from the pictures and the background.
        if (!variant_root_ready(ctx, ld<u32>(ctx, fade + 76), self)) break;
        call(ctx, func_002C1E00, self, t);
        call(ctx, func_00139AB0, self, t);
        // No case matches this number, so a further call does not reach the release or the element
        // arrays, which are gone by now.
        Task::step.set(ctx, t, 0xFFFF);
        break;
    }
    default: break;
    }
}

// Moves the cursor one available row up when the second argument is zero, otherwise down, then
// swaps the captions and restarts the swing on the new row.
GUEST_FUNCTION_EU(0x002C0F20, 0x3F0, func_002C0F20) {
    u32 t = arg<0>(ctx), down = arg<1>(ctx);
    s32 e = variant_entry(ctx, t);
    u32 row = variant_element(ctx, t, e);
    // The old row may be in mid-swing, so it goes back to its rest height first. Without this it
    // would stay displaced, and the next visit would take the displaced height as its rest
    // position.
    st_f(ctx, row + 36, VariantSelectTask::rest_y.get(ctx, t));
    variant_slot(ctx, row, 36, self);
    variant_slot(ctx, variant_element(ctx, t, e + 7), 44, self);
    u32 c = VariantSelectTask::cursor.get(ctx, t);
    bool wrap = SelectionCursor::wrap.get(ctx, c) != 0;
    if (down == 0) {
        s32 v = SelectionCursor::value.get(ctx, c) - 1;
        SelectionCursor::value.set(ctx, c, v);
        // The value is stepped first and corrected afterwards. With a range of 0 to 3, going up
        // from 0 gives -1, which becomes 3 with wrap set and 0 without it; the down branch mirrors
        // this.
        if (v < SelectionCursor::low.get(ctx, c))
            SelectionCursor::value.set(ctx, c, wrap ? SelectionCursor::high.get(ctx, c) : SelectionCursor::low.get(ctx, c));
    } else {
        s32 v = SelectionCursor::value.get(ctx, c) + 1;
        SelectionCursor::value.set(ctx, c, v);
        if (SelectionCursor::high.get(ctx, c) < v)
            SelectionCursor::value.set(ctx, c, wrap ? SelectionCursor::low.get(ctx, c) : SelectionCursor::high.get(ctx, c));
    }
    e = variant_entry(ctx, t);
    variant_slot(ctx, variant_element(ctx, t, e + 7), 40, self);
    // The new row has not been swung yet, so its current height is its rest height.
    VariantSelectTask::rest_y.set(ctx, t, ld_f(ctx, variant_element(ctx, t, e) + 36));
    VariantSelectTask::phase.set(ctx, t, 0.0f);
    call(ctx, func_001B5FF0, self, variant_sound_bank(ctx, self), 1u, 127u, 64u);
}

// Rebuilds the list for the current mask, with the flag deciding whether row 0 is included. It
// places the available rows at even distances, puts the cursor on the first one and shows that
// row's caption.
GUEST_FUNCTION_EU(0x002C1310, 0x4D0, func_002C1310) {
    u32 t = arg<0>(ctx), flag = arg<1>(ctx);
    // Has to run before the mask and cursor change, because the old values are what identify the
    // caption now in use.
    variant_slot(ctx, variant_element(ctx, t, variant_entry(ctx, t) + 7), 44, self);
    u32 mask = VariantSelectTask::mask.get(ctx, t);
    u8 bits = ld<u8>(ctx, mask);
    bits = flag == 0 ? (u8)(bits & 0xFE) : (u8)(bits | 0x01);
    st<u8>(ctx, mask, bits);
    // The captions sit at height 6, so 12 plus the height of caption picture 7 leaves 6 units free
    // below it as well.
    f32 top = fadd(12.0f, cvt_s_w(ld<u16>(ctx, variant_texture(ctx, t, 7) + 54)));
    s32 n = __builtin_popcount(bits & 0x7F);
    // Divides the space between the caption and a 32-unit bottom margin among the rows. The
    // set-up's mask keeps bits 2, 3, 5 and 6 set whatever the flag, so the divisor is 4 or 5; a
    // mask with no rows would divide by zero.
    f32 spacing = fdiv(fsub(448.0f, fadd(top, 32.0f)), cvt_s_w(n));
    f32 h0 = cvt_s_w(ld<u16>(ctx, variant_texture(ctx, t, 0) + 54));
    s32 r = 0;
    for (s32 e = 0; e < 7; ++e) {
        poll(ctx);
        u32 row = variant_element(ctx, t, e);
        variant_slot(ctx, row, 44, self);
        if (((bits >> e) & 1) == 0) continue;
        // Centres each row in its band, using the height of picture 0 for all of them. If caption
        // 7 is 36 high and picture 0 is 32 high, top is 48 and four rows get bands of 92, which
        // puts them at 78, 170, 262 and 354. Since r counts only available rows, skipped ones
        // leave no gap.
        st_f(ctx, row + 36, fadd(fadd(top, fmul(cvt_s_w(r), spacing)), fmul(0.5f, fsub(spacing, h0))));
        ++r;
        variant_slot(ctx, row, 36, self);
        variant_slot(ctx, row, 40, self);
    }
    u32 c = VariantSelectTask::cursor.get(ctx, t);
    SelectionCursor::low.set(ctx, c, 0);
    SelectionCursor::high.set(ctx, c, n - 1);
    SelectionCursor::value.set(ctx, c, 0);
    // Needs the new mask and the reset cursor, and the rest height read next needs the rows
    // already placed.
    variant_slot(ctx, variant_element(ctx, t, variant_entry(ctx, t) + 7), 40, self);
    VariantSelectTask::rest_y.set(ctx, t, ld_f(ctx, variant_element(ctx, t, variant_entry(ctx, t)) + 36));
    VariantSelectTask::phase.set(ctx, t, 0.0f);
}

GUEST_FUNCTION_EU(0x002C17E0, 0x620, func_002C17E0) {
    u32 t = arg<0>(ctx);
    u32 m = variant_alloc(ctx, 1, self);
    st<u8>(ctx, m, 0);
    VariantSelectTask::mask.set(ctx, t, m);
    // Bits 0, 2, 3, 5 and 6 are set; the layout call at the end of the set-up passes 0, which
    // clears bit 0 and leaves four rows.
    st<u8>(ctx, m, 0x6D);
    u32 q = variant_alloc(ctx, 16, self);
    SelectionCursor::low.set(ctx, q, 0);
    // Holds only until the layout call below, which sets the upper bound to the number of rows
    // minus one.
    SelectionCursor::high.set(ctx, q, 1);
    SelectionCursor::value.set(ctx, q, 0);
    SelectionCursor::wrap.set(ctx, q, 0);
    VariantSelectTask::cursor.set(ctx, t, q);
    SelectionCursor::wrap.set(ctx, q, 1);

    u32 f = variant_alloc(ctx, 400, self);
    st<u32>(ctx, f + 388, ScreenFade::vt_class);
    for (u32 c = 16; c <= 48; c += 16) {
        poll(ctx);
        st_f(ctx, f + c, 0.0f);
        st_f(ctx, f + c + 4, 0.0f);
        st_f(ctx, f + c + 8, 0.0f);
        st_f(ctx, f + c + 12, 1.0f);
    }
    // The rectangle is built inside the fade's own block. It takes 304 bytes, as the background's
    // allocation shows, so it ends at 368, where the words cleared next begin.
    call(ctx, func_0014CFE0, self, f + 64, 1u);
    for (u32 off = 368; off <= 380; off += 4) st<u32>(ctx, f + off, 0);  // no poll: four words
    st<u8>(ctx, f + 384, 0);
    VariantSelectTask::fade.set(ctx, t, f);
    call(ctx, func_00173380, self, f);
    call(ctx, func_00173310, self, f, variant_scene_part(ctx, self), ld_f(ctx, fade_rate));

    u32 b = variant_alloc(ctx, 304, self);
    call(ctx, func_0014CFE0, self, b, 1u);
    VariantSelectTask::background.set(ctx, t, b);
    variant_slot(ctx, b, 20, self);
    st_f(ctx, b + 32, 0.0f);
    st_f(ctx, b + 36, 0.0f);
    // The background covers the whole 512 by 448 area at depth 0, while the pictures are given
    // depth 10.
    call(ctx, func_0014E7A0, self, b, 0.0f);
    call(ctx, func_00162D00, self, b + 256, 0.5f);
    call(ctx, func_00162CF0, self, b + 256, __builtin_bit_cast(f32, 0x3EF0A3D7u));
    call(ctx, func_00162CE0, self, b + 256, __builtin_bit_cast(f32, 0x3EF0A3D7u));
    call(ctx, func_00162CD0, self, b + 256, 1.0f);
    st_f(ctx, b + 240, 512.0f);
    st_f(ctx, b + 244, 448.0f);
    call(ctx, func_0014E900, self, b);
    variant_slot(ctx, b, 36, self);
    variant_slot(ctx, b, 40, self);

    u32 p = variant_alloc(ctx, 32, self);
    call(ctx, func_0014FE60, self, p);
    VariantSelectTask::packet.set(ctx, t, p);
    call(ctx, func_0014FCE0, self, p, 352u, 64u, 0u, 1u);

    u32 k = variant_alloc(ctx, ResourcePackage::size_of, self);
    call(ctx, func_00157630, self, k);
    ResourcePackage::vtable.set(ctx, k, ResourcePackage::vt_package);
    ResourcePackage::offsets.set(ctx, k, 0);
    ResourcePackage::base.set(ctx, k, 0);
    ResourcePackage::types.set(ctx, k, 0);
    ResourcePackage::count.set(ctx, k, 0);
    ResourcePackage::flags.set(ctx, k, 0);
    vcall(ctx, k, 16, ResourcePackage::slot_open, self, 12623u);
    u32 size = vcall(ctx, k, 16, ResourcePackage::slot_size, self);
    u32 buffer = call(ctx, func_00100530, self, size);
    if (buffer == 0) fatal(ctx, "func_002C17E0: no memory for an array of %u bytes", size);
    VariantSelectTask::buffer.set(ctx, t, buffer);
    vcall(ctx, k, 16, ResourcePackage::slot_read, self, buffer, 0u, 0u);
    // The set-up stays here until the read has finished, because the header parse and the textures
    // below need the loaded data.
    while (vcall(ctx, k, 16, ResourcePackage::slot_reading, self) != 0) {
        poll(ctx);
    }
    call(ctx, func_001569F0, self, k, 0u);

    // 29 records of 64 bytes take 1856 bytes, and the block has 16 more; the element block is
    // sized the same way, 29 times 384 plus 16. The task keeps the pointer returned by the array
    // construction, not the block, and the release passes that pointer to the array destruction.
    u32 block = call(ctx, func_00100530, self, 1872u);
    if (block == 0) fatal(ctx, "func_002C17E0: no memory for an array of 1872 bytes");
    VariantSelectTask::textures.set(ctx, t, call(ctx, func_00102580, self, block, variant_texture_ctor, variant_texture_dtor, 64u, 29u));
    block = call(ctx, func_00100530, self, 11152u);
    if (block == 0) fatal(ctx, "func_002C17E0: no memory for an array of 11152 bytes");
    VariantSelectTask::elements.set(ctx, t, call(ctx, func_00102580, self, block, variant_element_ctor, variant_element_dtor, 384u, 29u));
    for (s32 i = 0; i < (s32)VariantSelectTask::pictures; ++i) {
        poll(ctx);
        u32 tex = variant_texture(ctx, t, i), e = variant_element(ctx, t, i);
        // The offset table holds one 32-bit entry per picture, relative to the package base.
        u32 picture = ResourcePackage::base.get(ctx, k) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, k) + 4 * (u32)i);
        call(ctx, func_0014F2D0, self, tex, picture, p, (u32)i, 0u);
        variant_slot(ctx, e, 20, self);
        st<u32>(ctx, e + 160, tex);
        f32 w = cvt_s_w(ld<u16>(ctx, tex + 52)), h = cvt_s_w(ld<u16>(ctx, tex + 54));
        // Centres the picture across the 512-unit width, so a width of 200 gives 156. The height
        // of 6 is final for the captions, while the layout replaces it for the available rows.
        st_f(ctx, e + 32, fmul(fsub(512.0f, w), 0.5f));
        st_f(ctx, e + 36, 6.0f);
        call(ctx, func_0014E7A0, self, e, 10.0f);
        call(ctx, func_00162CD0, self, e + 192, 1.0f);
        st_f(ctx, e + 164, w);
        st_f(ctx, e + 168, h);
        st_f(ctx, e + 172, 0.0f);
        st_f(ctx, e + 176, 0.0f);
        // The last column and row are inclusive, so a picture 200 wide runs from 0 to 199.
        st_f(ctx, e + 180, fsub(w, 1.0f));
        st_f(ctx, e + 184, fsub(h, 1.0f));
        call(ctx, func_0014E900, self, e);
        variant_slot(ctx, e, 36, self);
        variant_slot(ctx, e, 44, self);
    }
    call(ctx, func_002C1310, self, t, 0u);
    // The package object is not stored in the task, so it has to be disposed of here, once the
    // textures have been built from it. The loaded buffer stays with the task.
    vcall(ctx, k, 16, 8, self, 1u);
}

// Runs at the end of step 1000 and again from the destructor, so each pointer is cleared once its
// object is gone. Without that the second run would release the same memory twice.
GUEST_FUNCTION_EU(0x002C1E00, 0x110, func_002C1E00) {
    u32 t = arg<0>(ctx);
    for (u32 off : variant_freed_fields) {  // no poll: four fields
        call(ctx, func_001004B0, self, ld<u32>(ctx, t + off));
        st<u32>(ctx, t + off, 0);
    }
    u32 b = VariantSelectTask::background.get(ctx, t);
    if (b != 0) vcall(ctx, b, 8, 8, self, 1u);
    VariantSelectTask::background.set(ctx, t, 0);
    u32 f = VariantSelectTask::fade.get(ctx, t);
    if (f != 0) {
        st<u32>(ctx, f + 388, ScreenFade::vt_class);
        // The fade is taken apart by hand: its rectangle is part of the same block and is
        // destroyed in place, then the block is freed once from its start.
        vcall(ctx, f + 64, 8, 24, self);
        st<u8>(ctx, f + 384, 0);
        call(ctx, func_0014CEA0, self, f + 64, -1);
        call(ctx, func_001004B0, self, f);
    }
    VariantSelectTask::fade.set(ctx, t, 0);
    call(ctx, func_001004B0, self, VariantSelectTask::spare_a.get(ctx, t));
    VariantSelectTask::spare_a.set(ctx, t, 0);
    // Elements hold pointers to their textures at offset 160, so they are destroyed first.
    call(ctx, func_001022C0, self, VariantSelectTask::elements.get(ctx, t), variant_element_dtor);
    VariantSelectTask::elements.set(ctx, t, 0);
    call(ctx, func_001022C0, self, VariantSelectTask::textures.get(ctx, t), variant_texture_dtor);
    VariantSelectTask::textures.set(ctx, t, 0);
    u32 p = VariantSelectTask::packet.get(ctx, t);
    if (p != 0) vcall(ctx, p, 28, 8, self, 1u);
    VariantSelectTask::packet.set(ctx, t, 0);
}

// Destructor: releases whatever the task still holds, calls func_00139F30 on the record and frees
// it only if the flags ask for that. A null task returns 0 at once; otherwise the address is
// returned even when the record was freed, so it must not be read through then.
GUEST_FUNCTION_EU(0x002C1F10, 0x80, func_002C1F10) {
    u32 t = arg<0>(ctx), flags = arg<1>(ctx);
    if (t == 0) {
        ret(ctx, 0);
        return;
    }
    Task::vtable.set(ctx, t, VariantSelectTask::vt_main);
    Task::vt_items.set(ctx, t, VariantSelectTask::vt_items);
    Task::vt_links.set(ctx, t, VariantSelectTask::vt_links);
    call(ctx, func_002C1E00, self, t);
    call(ctx, func_00139F30, self, t, 0u);
    if (fe_frees(flags)) call(ctx, func_001004B0, self, t);
    ret(ctx, t);
}

// Constructor: writes the task's three vtables after func_0013A040 has run and clears its fields.
// Allocation is left to step 0, so constructing the task loads nothing.
GUEST_FUNCTION_EU(0x002C1F90, 0x90, func_002C1F90) {
    u32 t = arg<0>(ctx);
    call(ctx, func_0013A040, self, t, 1536u);
    Task::vtable.set(ctx, t, VariantSelectTask::vt_main);
    Task::vt_items.set(ctx, t, VariantSelectTask::vt_items);
    Task::vt_links.set(ctx, t, VariantSelectTask::vt_links);
    st<u8>(ctx, t + 60, 0);
    for (u32 off = 72; off <= 108; off += 4) st<u32>(ctx, t + off, 0);  // no poll: ten words
    VariantSelectTask::phase.set(ctx, t, 0.0f);
    VariantSelectTask::rest_y.set(ctx, t, 0.0f);
    ret(ctx, t);
}

// Entry for calls made through the items part of the record: it moves the pointer back to the
// start of the task and jumps to the destructor, leaving the flags argument as it was. The next
// function does the same for the links part.
GUEST_FUNCTION_EU(0x002C2020, 0x10, func_002C2020) {
    set_reg(ctx, A0, arg<0>(ctx) - Task::items_part);
    jump(ctx, func_002C1F10);
}
GUEST_FUNCTION_EU(0x002C2030, 0x10, func_002C2030) {
    set_reg(ctx, A0, arg<0>(ctx) - Task::links_part);
    jump(ctx, func_002C1F10);
}

}  // namespace guest
