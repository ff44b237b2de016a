// The second-side panel as a whole: the per-frame settling of its busy prompt records, and the
// drawing-state operations (flag, let-go query, retire, put in use) passed on to every part of
// every record, to the miss mark and to the panel's own sprites; and the prompt marker's retire.
#include "guest/frame_core/frame_core.h"
#include "guest/option_classes/clash_panels.h"

namespace guest {

GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw-entry state after its frame check
GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE2(func_002DDB00, 0x002DDB00, 0x002E2140);  // some effect still running

namespace {

namespace P = ClashSidePanel;
namespace R = PromptRecord;
namespace S = PromptSprite;

u32 prompt_column_record(GuestContext* ctx, u32 panel, u32 k) { return P::prompts.get(ctx, panel) + R::size * k; }

void prompt_column_step(GuestContext* ctx, u32 sprite, u32 ra) {
    if (call(ctx, func_002DDB00, ra, sprite) != 0) vcall(ctx, sprite, 8, S::slot_step, ra);
}

void prompt_column_stamp(GuestContext* ctx, u32 state_at, u32 stamp_at, u32 ra) {
    st<u32>(ctx, state_at, 2);
    st<u32>(ctx, stamp_at, (u32)SystemObject::frame_counter.get(ctx, call(ctx, func_00139590, ra)));
}

// The parts of a record that have a sprite's table (+8) and those with a RootObject's (+16).
constexpr u32 prompt_column_sprites[2] = {R::icon.offset, R::second.offset};
constexpr u32 prompt_column_objects[3] = {R::burst_frame.offset, R::insert_frame.offset, R::marker.offset};

// The miss mark and then the panel's own sprites.
template <typename Fn>
bool prompt_column_panel_sprites(GuestContext* ctx, u32 panel, Fn fn) {
    if (!fn(P::miss_sprite.get(ctx, panel))) return false;
    for (u32 i = 0; i < ClashPanel::sprite_count.get(ctx, panel); ++i) {
        poll(ctx);
        if (!fn(ClashPanel::sprites.get(ctx, panel) + ClashPanel::sprite_size * i)) return false;
    }
    return true;
}

}  // namespace

GUEST_FUNCTION_EU(0x003538E0, 0x160, func_003538E0) {
    u32 panel = arg<0>(ctx);
    for (u32 k = 0; k < P::prompt_count; ++k) {
        poll(ctx);
        u32 r = prompt_column_record(ctx, panel, k);
        if ((R::flags.get(ctx, r) & R::busy) == 0) continue;
        u32 icon = R::icon.get(ctx, r);
        prompt_column_step(ctx, icon, self);
        prompt_column_step(ctx, R::second.get(ctx, r), self);
        call(ctx, func_00353500, self, R::burst_frame.get(ctx, r), icon);
        call(ctx, func_00353500, self, R::insert_frame.get(ctx, r), icon);
        call(ctx, func_003525C0, self, R::marker.get(ctx, r));
    }
    prompt_column_step(ctx, P::miss_sprite.get(ctx, panel), self);
}

GUEST_FUNCTION_EU(0x00353A40, 0x130, func_00353A40) {
    u32 panel = arg<0>(ctx), flag = arg<1>(ctx) & 0xFF;
    for (u32 k = 0; k < P::prompt_count; ++k) {
        poll(ctx);
        u32 r = prompt_column_record(ctx, panel, k);
        for (u32 off : prompt_column_sprites) vcall(ctx, ld<u32>(ctx, ld<u32>(ctx, r + off) + 12), 16, 28, self, flag);  // no poll: two parts
        for (u32 off : prompt_column_objects) vcall(ctx, ld<u32>(ctx, r + off), 16, 28, self, flag);  // no poll: three parts
    }
    prompt_column_panel_sprites(ctx, panel, [&](u32 s) {
        vcall(ctx, ld<u32>(ctx, s + 12), 16, 28, self, flag);
        return true;
    });
    ClashPanel::shown.set(ctx, panel, (u8)flag);
}

// 1 once the panel may be let go: every part of every record, the miss mark and the panel's
// sprites agree, and its own draw entry is free.
GUEST_FUNCTION_EU(0x00353B70, 0x1A0, func_00353B70) {
    u32 panel = arg<0>(ctx);
    for (u32 k = 0; k < P::prompt_count; ++k) {
        poll(ctx);
        u32 r = prompt_column_record(ctx, panel, k);
        for (u32 off : prompt_column_sprites)  // no poll: two parts
            if (vcall(ctx, ld<u32>(ctx, r + off), 8, S::slot_released, self) == 0) return ret(ctx, 0);
        for (u32 off : prompt_column_objects)  // no poll: three parts
            if (vcall(ctx, ld<u32>(ctx, r + off), 16, 24, self) == 0) return ret(ctx, 0);
    }
    bool all = prompt_column_panel_sprites(ctx, panel, [&](u32 s) { return vcall(ctx, s, 8, S::slot_released, self) != 0; });
    if (!all) return ret(ctx, 0);
    u32 s = call(ctx, func_001419B0, self, panel + ClashPanel::root);
    ret(ctx, s == 3 || s == 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x00353DB0, 0x140, func_00353DB0) {
    u32 panel = arg<0>(ctx);
    for (u32 k = 0; k < P::prompt_count; ++k) {
        poll(ctx);
        u32 r = prompt_column_record(ctx, panel, k);
        for (u32 off : prompt_column_sprites) vcall(ctx, ld<u32>(ctx, r + off), 8, S::slot_retire, self);  // no poll: two parts
        for (u32 off : prompt_column_objects) vcall(ctx, ld<u32>(ctx, r + off), 16, 20, self);  // no poll: three parts
    }
    prompt_column_panel_sprites(ctx, panel, [&](u32 s) {
        vcall(ctx, s, 8, S::slot_retire, self);
        return true;
    });
    if (call(ctx, func_001419B0, self, panel + ClashPanel::root) == 1)
        prompt_column_stamp(ctx, panel + ClashPanel::draw_state.offset, panel + ClashPanel::stamp.offset, self);
}

GUEST_FUNCTION_EU(0x00354010, 0x1D0, func_00354010) {
    u32 panel = arg<0>(ctx), value = arg<1>(ctx);
    for (u32 k = 0; k < P::prompt_count; ++k) {
        poll(ctx);
        u32 r = prompt_column_record(ctx, panel, k);
        for (u32 off : prompt_column_sprites) vcall(ctx, ld<u32>(ctx, r + off), 8, S::slot_use, self, value);  // no poll: two parts
        for (u32 i = 0; i < 2; ++i) {  // no poll: two frames
            u32 f = ld<u32>(ctx, r + prompt_column_objects[i]);
            for (u32 p = 0; CornerFrame::pieces.get(ctx, f) != 0 && p < CornerFrame::piece_count; ++p) {
                poll(ctx);
                vcall(ctx, CornerFrame::pieces.get(ctx, f) + 464 * p, 8, S::slot_use, self, value);
            }
            CornerFrame::flag.set(ctx, f, 0);
            CornerFrame::draw_state.set(ctx, f, 1);
        }
        u32 e = value == 0 ? 0 : value + 672;
        u32 m = R::marker.get(ctx, r);
        PromptMarker::shown.set(ctx, m, 0);
        st<u32>(ctx, m, 1);
        for (u32 i = 0; PromptMarker::quads.get(ctx, m) != 0 && i < PromptMarker::quad_count; ++i) {
            poll(ctx);
            vcall(ctx, PromptMarker::quads.get(ctx, m) + PromptMarker::quad_size * i, 8, 48, self, e);
        }
    }
    prompt_column_panel_sprites(ctx, panel, [&](u32 s) {
        vcall(ctx, s, 8, S::slot_use, self, value);
        return true;
    });
    ClashPanel::shown.set(ctx, panel, 0);
    ClashPanel::draw_state.set(ctx, panel, 1);
}

// The marker's retire: it stamps itself first, then retires its quads.
GUEST_FUNCTION_EU(0x00353EF0, 0x90, func_00353EF0) {
    u32 m = arg<0>(ctx);
    if (call(ctx, func_001419B0, self, m) == 1) prompt_column_stamp(ctx, m, m + 12, self);
    for (u32 i = 0; PromptMarker::quads.get(ctx, m) != 0 && i < PromptMarker::quad_count; ++i) {
        poll(ctx);
        vcall(ctx, PromptMarker::quads.get(ctx, m) + PromptMarker::quad_size * i, 8, S::slot_retire, self);
    }
}

}  // namespace guest
