// The second side's prompt column: taking a free record, setting one up for a button, spawning it
// above the column, inserting a landed one at its height, and the wrong and right presses on the
// record at the head of the column.
#include "guest/option_classes/clash_panels.h"

namespace guest {

GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // the game's random numbers
GUEST_DECLARE2(func_001B5FF0, 0x001B5FF0, 0x001B7420);  // sound effect request
GUEST_DECLARE2(func_002DD4C0, 0x002DD4C0, 0x002E1AF0);  // a curve effect between two scalars

namespace {

namespace R = PromptRecord;
namespace P = ClashSidePanel;
namespace S = PromptSprite;
constexpr u32 prompt_height_percentages = 0x004BB3C0;  // u16 {lo, hi} per level
constexpr f32 prompt_column_height = 394.0f, prompt_entry_y = -32.0f;
constexpr s32 prompt_none = -1;

u32 prompt_record(GuestContext* ctx, u32 panel, s32 index) { return P::prompts.get(ctx, panel) + R::size * (u32)index; }

void prompt_show(GuestContext* ctx, u32 sprite, u32 flag, u32 ra) { vcall(ctx, ld<u32>(ctx, sprite + 12), 16, 28, ra, flag); }

// The ring's wrap compares the index as signed with the capacity as unsigned.
u16 prompt_ring_step(u16 i, u16 capacity) {
    s32 n = (s32)(s16)(u16)(i + 1);
    return (u16)(n >= (s32)capacity ? n - capacity : n);
}

void prompt_ring_push(GuestContext* ctx, u32 ring, u16 v) {
    u16 w = PanelBuffer::write.get(ctx, ring);
    st<u16>(ctx, PanelBuffer::values.get(ctx, ring) + 2 * (u32)w, v);
    PanelBuffer::write.set(ctx, ring, prompt_ring_step(w, PanelBuffer::capacity.get(ctx, ring)));
    PanelBuffer::count.set(ctx, ring, (u16)(PanelBuffer::count.get(ctx, ring) + 1));
}

u16 prompt_ring_pop(GuestContext* ctx, u32 ring) {
    PanelBuffer::count.set(ctx, ring, (u16)(PanelBuffer::count.get(ctx, ring) - 1));
    u16 r = PanelBuffer::read.get(ctx, ring);
    PanelBuffer::read.set(ctx, ring, prompt_ring_step(r, PanelBuffer::capacity.get(ctx, ring)));
    return ld<u16>(ctx, PanelBuffer::values.get(ctx, ring) + 2 * (u32)r);
}

// The centre of a record's icon, as a vector on the caller's frame.
void prompt_centre(GuestContext* ctx, u32 icon, u32 at) {
    st_f(ctx, at, fadd(S::x.get(ctx, icon), fdiv(S::width.get(ctx, icon), 2.0f)));
    st_f(ctx, at + 4, fadd(S::y.get(ctx, icon), fdiv(S::height.get(ctx, icon), 2.0f)));
    st_f(ctx, at + 8, S::depth.get(ctx, icon));
    st_f(ctx, at + 12, 1.0f);
}

}  // namespace

// $v0 the index of a record that is not busy, or -1 when every record the free ring holds is
// busy (the search gives up after one turn of the ring instead of waiting for ever).
GUEST_FUNCTION_EU(0x00355970, 0x190, func_00355970) {
    u32 panel = arg<0>(ctx), ring = panel + P::free_ring;
    u32 turn = PanelBuffer::capacity.get(ctx, ring);
    for (u32 tries = 0; tries < turn; ++tries) {
        poll(ctx);
        u16 v = prompt_ring_pop(ctx, ring);
        if (v < P::prompt_count && (R::flags.get(ctx, prompt_record(ctx, panel, v)) & R::busy) == 0) return ret(ctx, v);
        if (v >= P::prompt_count) {
            static bool logged = false;
            if (!logged) log_line("guest", "prompt column 0x%08X: free ring holds index %u of %u records; skipped", panel, v,
                                  P::prompt_count);
            logged = true;
        }
        prompt_ring_push(ctx, ring, v);
    }
    static bool logged_full = false;
    if (!logged_full) log_line("guest", "prompt column 0x%08X: every free record is busy; no new prompt", panel);
    logged_full = true;
    ret(ctx, prompt_none);
}

// $a0 the panel, $a1 the record, $a2 the button code.
GUEST_FUNCTION_EU(0x00355B00, 0x210, func_00355B00) {
    u32 panel = arg<0>(ctx), r = arg<1>(ctx), c = arg<2>(ctx);
    R::code.set(ctx, r, c);
    R::next.set(ctx, r, -1);
    u32 icon_sprite = R::icon.get(ctx, r);
    call(ctx, func_00162CD0, self, icon_sprite + S::colour, 0.0f);
    call(ctx, func_00162CD0, self, R::second.get(ctx, r) + S::colour, 1.0f);
    u32 side = P::side.get(ctx, panel);
    if (side == 0) S::x.set(ctx, icon_sprite, 52.0f);
    else if (side == 1) S::x.set(ctx, icon_sprite, 460.0f);
    S::x.set(ctx, icon_sprite, fsub(S::x.get(ctx, icon_sprite), fdiv(S::width.get(ctx, icon_sprite), 2.0f)));
    // The fourth button is the pad word's square bit, the code the panel picks and presses match.
    f32 left = -1.0f;
    if (c == 0x4000) left = 64.0f;
    else if (c == 0x1000) left = 32.0f;
    else if (c == 0x8000) left = 96.0f;
    else if (c == 0x2000) left = 128.0f;
    if (left >= 0.0f) {
        st_f(ctx, icon_sprite + 172, left);
        st_f(ctx, icon_sprite + 176, 128.0f);
    }
    st_f(ctx, icon_sprite + 180, fadd(S::width.get(ctx, icon_sprite), ld_f(ctx, icon_sprite + 172)));
    st_f(ctx, icon_sprite + 184, fadd(S::height.get(ctx, icon_sprite), ld_f(ctx, icon_sprite + 176)));
    u32 level = P::value.get(ctx, panel);
    u32 lo = ld<u16>(ctx, prompt_height_percentages + 4 * level), hi = ld<u16>(ctx, prompt_height_percentages + 4 * level + 2);
    u32 rnd = call(ctx, func_00194460, self);
    u32 p = lo + remu32(rnd, hi + 1 - lo);
    R::preferred.set(ctx, r, fmul(fdiv((f32)p, 100.0f), prompt_column_height));
}

// $a0 the panel, $a1 the button code: a new prompt above the column, at the end of the list.
GUEST_FUNCTION_EU(0x00355730, 0x150, func_00355730) {
    u32 panel = arg<0>(ctx), c = arg<1>(ctx);
    s32 index = (s32)call(ctx, func_00355970, self, panel);
    if (index == prompt_none) return;
    u32 r = prompt_record(ctx, panel, index);
    call(ctx, func_00355B00, self, panel, r, c);
    u32 icon_sprite = R::icon.get(ctx, r), second_sprite = R::second.get(ctx, r);
    S::y.set(ctx, icon_sprite, prompt_entry_y);
    vcall(ctx, icon_sprite, 8, S::slot_changed, self);
    prompt_show(ctx, icon_sprite, 0, self);
    vcall(ctx, second_sprite, 8, S::slot_changed, self);
    prompt_show(ctx, second_sprite, 0, self);
    R::flags.set(ctx, r, R::listed);
    s32 at = P::head.get(ctx, panel);
    if (at == -1) {
        P::head.set(ctx, panel, (s16)index);
        return;
    }
    for (;;) {
        poll(ctx);
        s32 n = R::next.get(ctx, prompt_record(ctx, panel, at));
        if (n == -1) break;
        at = n;
    }
    R::next.set(ctx, prompt_record(ctx, panel, at), (s16)index);
}

// $a0 the panel, $a1 the record, $a2 its index: a flown-in prompt joins the column where its
// marker landed, keeping the list in descending order of height.
GUEST_FUNCTION_EU(0x00354DE0, 0x1E0, func_00354DE0) {
    u32 panel = arg<0>(ctx), r = arg<1>(ctx);
    s32 index = (s32)arg<2>(ctx);
    R::flags.set(ctx, r, R::listed);
    u32 icon_sprite = R::icon.get(ctx, r), m = R::marker.get(ctx, r);
    S::x.set(ctx, icon_sprite, ld_f(ctx, m + PromptMarker::end));
    S::y.set(ctx, icon_sprite, ld_f(ctx, m + PromptMarker::end + 4));
    prompt_show(ctx, icon_sprite, 0, self);
    prompt_show(ctx, R::second.get(ctx, r), 0, self);
    vcall(ctx, m, PromptMarker::vt_root.offset, 28, self, 1u);
    f32 ny = ld_f(ctx, m + PromptMarker::end + 4);
    s32 prev = -1, after = -1;
    for (s32 at = P::head.get(ctx, panel); at != -1;) {
        poll(ctx);
        u32 listed_record = prompt_record(ctx, panel, at);
        f32 y = S::y.get(ctx, R::icon.get(ctx, listed_record));
        if (ny < y) {
            prev = at;
        } else if (ny > y) {
            after = at;
            break;
        }
        at = R::next.get(ctx, listed_record);
    }
    if (prev != -1) {
        u32 p = prompt_record(ctx, panel, prev);
        R::next.set(ctx, r, R::next.get(ctx, p));
        R::next.set(ctx, p, (s16)index);
    } else if (after != -1) {
        R::next.set(ctx, r, (s16)after);
        P::head.set(ctx, panel, (s16)index);
    } else {
        P::head.set(ctx, panel, (s16)index);
    }
    Frame f(ctx, 0x20);
    u32 centre = f.at(0x10);
    prompt_centre(ctx, icon_sprite, centre);
    call(ctx, func_00352F80, self, R::insert_frame.get(ctx, r), centre);
    call(ctx, func_001B5FF0, self, ClashPanel::sound_bank.get(ctx, panel), 23u, 127u, 64u);
}

// $a0 the panel, $a1 the head record: the miss mark over it, and the column stops.
GUEST_FUNCTION_EU(0x00355470, 0x130, func_00355470) {
    u32 panel = arg<0>(ctx), r = arg<1>(ctx);
    vcall(ctx, panel, ClashPanel::vt_main.offset, 80, self, 1u);
    R::flags.set(ctx, r, R::wrong);
    u32 miss = P::miss_sprite.get(ctx, panel), icon_sprite = R::icon.get(ctx, r);
    S::x.set(ctx, miss, fsub(fadd(S::x.get(ctx, icon_sprite), fdiv(S::width.get(ctx, icon_sprite), 2.0f)), S::width.get(ctx, miss)));
    S::y.set(ctx, miss, fsub(fadd(S::y.get(ctx, icon_sprite), fdiv(S::height.get(ctx, icon_sprite), 2.0f)), S::height.get(ctx, miss)));
    call(ctx, func_00162CD0, self, miss + S::colour, 0.0f);
    prompt_show(ctx, miss, 0, self);
    vcall(ctx, miss, 8, S::slot_changed, self);
    S::width.set(ctx, miss, fmul(S::width.get(ctx, miss), 2.0f));
    S::height.set(ctx, miss, fmul(S::height.get(ctx, miss), 2.0f));
    call(ctx, func_002DD4C0, self, miss, 3u, 0u, 0.0f, 1.0f, 15.0f);
    ClashPanel::active.set(ctx, panel, 0);
}

// $a0 the panel, $a1 the head record: the prompt bursts and leaves the column.
GUEST_FUNCTION_EU(0x003555A0, 0x190, func_003555A0) {
    u32 panel = arg<0>(ctx), r = arg<1>(ctx);
    call(ctx, func_001B5FF0, self, ClashPanel::sound_bank.get(ctx, panel), 11u, 127u, 64u);
    u32 icon_sprite = R::icon.get(ctx, r);
    prompt_show(ctx, icon_sprite, 1, self);
    prompt_show(ctx, R::second.get(ctx, r), 1, self);
    vcall(ctx, R::burst_frame.get(ctx, r), CornerFrame::vt_root.offset, 28, self, 1u);
    vcall(ctx, R::insert_frame.get(ctx, r), CornerFrame::vt_root.offset, 28, self, 1u);
    vcall(ctx, R::marker.get(ctx, r), PromptMarker::vt_root.offset, 28, self, 1u);
    R::flags.set(ctx, r, R::right);
    call(ctx, func_002DD4C0, self, icon_sprite, 3u, 2u, 1.0f, 0.0f, 60.0f);
    Frame f(ctx, 0x20);
    u32 centre = f.at(0x10);
    prompt_centre(ctx, icon_sprite, centre);
    call(ctx, func_00352F80, self, R::burst_frame.get(ctx, r), centre);
    prompt_ring_push(ctx, panel + P::free_ring, (u16)P::head.get(ctx, panel));
    P::head.set(ctx, panel, R::next.get(ctx, r));
}

}  // namespace guest
