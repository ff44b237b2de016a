// The layout functions the guest function table also lists by inner entries: the release and the
// creation of a LayoutItem's elements, and the per-frame state machine of a package-owning layout
// screen. An inner entry continues the same steps from its point, with the registers and frame
// as a run from the start leaves them there.
#include "guest/layout/layout.h"

namespace guest {

GUEST_DECLARE2(func_0014C680, 0x0014C680, 0x0014C890);  // item element constructor
GUEST_DECLARE2(func_0014C3D0, 0x0014C3D0, 0x0014C5E0);  // its item storage
GUEST_DECLARE2(func_0014B840, 0x0014B840, 0x0014BA40);  // a row element's storage
GUEST_DECLARE2(func_0015F4F0, 0x0015F4F0, 0x001600F0);  // the slot's blackout flag cleared
GUEST_DECLARE2(func_00195060, 0x00195060, 0x00195FA0);  // record object: shown
GUEST_DECLARE2(func_00195FE0, 0x00195FE0, 0x00196FD0);  // record object: step
GUEST_DECLARE_EU(func_00194CA0);  // record object: hidden
GUEST_DECLARE_EU(func_00194B20);  // record object: finished

namespace {
constexpr DataAddr layout_entries_row_constructor{0x0014BAD0, 0x0014BCD0};
constexpr DataAddr layout_entries_row_destructor{0x0014B980, 0x0014BB80};
inline constexpr DataAddr layout_entries_states = DataAddr{0x00494640};

// The epilogue of a frame of `size` bytes: the saved registers put back, the frame closed.
struct LayoutSaved {
    Reg r;
    u32 offset;
};
void layout_entries_leave(GuestContext* ctx, u32 size, const LayoutSaved* saved, u32 n) {
    u32 sp = reg(ctx, SP);
    for (u32 i = 0; i < n; ++i) set_reg64(ctx, saved[i].r, ld<u64>(ctx, sp + saved[i].offset));  // no poll: a few registers
    set_reg(ctx, SP, sp + size);
}

void layout_entries_release(GuestContext* ctx, u32 item, bool skip_delete, u32 self) {
    u32 e = LayoutItem::element.get(ctx, item);
    if (!skip_delete && e != 0) vcall(ctx, e, Element2D::vtable.offset, 8, self, 1u);
    LayoutItem::element.set(ctx, item, 0);
    call(ctx, func_001022C0, self, LayoutItem::items.get(ctx, item), (u32)layout_entries_row_destructor);
    LayoutItem::items.set(ctx, item, 0);
}

// The screen's objects and their flags.
KV_INLINE void layout_entries_flag(GuestContext* ctx, u32 screen, u32 word, u32 at, u8 v) {
    st<u8>(ctx, ld<u32>(ctx, screen + word) + at, v);
}
KV_INLINE void layout_entries_shown(GuestContext* ctx, u32 screen, u8 v) {
    layout_entries_flag(ctx, screen, 16, 228, v);
    layout_entries_flag(ctx, screen, 24, 36, v);
    layout_entries_flag(ctx, screen, 28, 36, v);
}
KV_INLINE void layout_entries_next(GuestContext* ctx, u32 screen) { st<u16>(ctx, screen + 288, (u16)(ld<u16>(ctx, screen + 288) + 1)); }

// The state machine from the entry at `at`; the result the step returns.
u32 layout_entries_step(GuestContext* ctx, u32 screen, u32 at, u32 result, f32 f, u32 state, u32 self) {
    u32 extra = ld<u32>(ctx, screen + 260), record = screen + 44;
    switch (at) {
    case 0x48:
        call(ctx, func_0015F4F0, self, screen);
        vcall(ctx, ld<u32>(ctx, screen + 252), Element2D::vtable.offset, 44, self);
        layout_entries_shown(ctx, screen, 1);
        call(ctx, func_00195060, self, record, ld<u32>(ctx, screen + 8), ld<u32>(ctx, screen + 16));
        if (extra != 0) {
            vcall(ctx, extra, 200, 56, self, ld<u32>(ctx, screen + 264), 0u);
            layout_entries_flag(ctx, screen, 256, 228, 1);
        }
        layout_entries_next(ctx, screen);
        return result;
    case 0xCC:
        st<u16>(ctx, screen + 288, (u16)(state + 1));
        [[fallthrough]];
    case 0xD4:
        call(ctx, func_00195FE0, self, record, f);
        if (extra != 0) vcall(ctx, extra, 200, 52, self, f);
        if (LayoutSlot::item.get(ctx, screen) == 0 || LayoutSlot::blackout.get(ctx, screen) != 0) st<u16>(ctx, screen + 288, 4);
        return result;
    case 0x120: {
        u32 view = SystemObject::layout_view.get(ctx, call(ctx, func_00139590, self));
        vcall(ctx, ld<u32>(ctx, screen + 252), Element2D::vtable.offset, 112, self, view != 0 ? view + LayoutView::layer : 0u);
        layout_entries_next(ctx, screen);
    }
        [[fallthrough]];
    case 0x158:
        call(ctx, func_00194CA0, self, record, ld<u32>(ctx, screen + 8));
        if (extra != 0) {
            vcall(ctx, extra, 200, 60, self, ld<u32>(ctx, screen + 264));
            layout_entries_flag(ctx, screen, 256, 228, 0);
        }
        layout_entries_shown(ctx, screen, 0);
        layout_entries_next(ctx, screen);
        [[fallthrough]];
    case 0x1AC:
        if (extra != 0 && vcall(ctx, extra, 200, 68, self) == 0) return result;
        if (call(ctx, func_00194B20, self, record) == 0) return result;
        vcall(ctx, screen, LayoutSlot::vtable.offset, 104, self);
        st<u16>(ctx, screen + 288, 10);
        return 0;
    case 0x1FC: return 0;
    default: return result;  // +0x200
    }
}
constexpr u32 layout_entries_step_entries[] = {0x48, 0xCC, 0xD4, 0x120, 0x158, 0x1AC, 0x1FC, 0x200};
constexpr LayoutSaved layout_entries_step_saved[] = {{RA, 48}, {S1, 32}, {S0, 16}};
}  // namespace

GUEST_FUNCTION2(0x00160030, 0x54, 0x00160C30, 0x54, func_00160030) {
    static constexpr LayoutSaved saved[] = {{RA, 16}, {S0, 0}};
    u32 sp = reg(ctx, SP);
    if (entry == self + 0x28) {
        // The delay slot of the element's deletion: the call is skipped.
        layout_entries_release(ctx, reg(ctx, S0), true, self);
        layout_entries_leave(ctx, 32, saved, 2);
        return;
    }
    if (entry == self + 0x4 || entry == self + 0x8) {
        // The frame is open already; +0x8 also skips the save of $ra.
        if (entry == self + 0x4) st<u64>(ctx, sp + 16, reg64(ctx, RA));
        st<u64>(ctx, sp, reg64(ctx, S0));
        set_reg(ctx, S0, arg<0>(ctx));
        layout_entries_release(ctx, arg<0>(ctx), false, self);
        layout_entries_leave(ctx, 32, saved, 2);
        return;
    }
    layout_entries_release(ctx, arg<0>(ctx), false, self);
}
GUEST_ENTRY_EU(0x00160034, func_00160030);
GUEST_ENTRY_EU(0x00160038, func_00160030);
GUEST_ENTRY_EU(0x00160058, func_00160030);

// A main element or row the heap did not give is skipped by the steps that would use it.
GUEST_FUNCTION2(0x00160090, 0x14C, 0x00160C90, 0x14C, func_00160090) {
    if (entry == self + 0x13C) {
        static constexpr LayoutSaved saved[] = {{S1, 16}, {S0, 0}};
        layout_entries_leave(ctx, 128, saved, 2);
        return;
    }
    if (entry == self + 0x104) fatal(ctx, "the layout item set-up was entered at %08X, in its last step", entry);
    u32 item = arg<0>(ctx);
    const u32 vectors[] = {LayoutItem::origin, LayoutItem::colour_a, LayoutItem::colour_b};
    for (u32 v : vectors) e2d_put_words(ctx, item + v, 0, 0, 0, f2u(1.0f));  // no poll: three vectors
    u32 e = call(ctx, func_00100670, self, 224u);
    if (e != 0) call(ctx, func_0014C680, self, e, 1u);
    LayoutItem::element.set(ctx, item, e);
    if (e != 0) call(ctx, func_0014C3D0, self, e, (u32)ld<u16>(ctx, LayoutItem::item_count));
    s32 n = ld<s32>(ctx, LayoutItem::item_count);
    u32 block = call(ctx, func_00100530, self, (u32)(LayoutItem::item_size * n + 16));
    u32 row = 0;
    if (block != 0)
        row = call(ctx, func_00102580, self, block, (u32)layout_entries_row_constructor, (u32)layout_entries_row_destructor, LayoutItem::item_size, (u32)n);
    LayoutItem::items.set(ctx, item, row);
    if (row != 0) {
        for (s32 i = 0; i < n; ++i) {
            poll(ctx);
            call(ctx, func_0014B840, self, row + LayoutItem::item_size * (u32)i, 4u);
        }
    } else if (n > 0) {
        static bool told;
        if (!told) log_line("layout", "layout item %08X: no block for its row of %d elements", item, n);
        told = true;
    }
    Frame f(ctx, 0x10);
    vcall(ctx, item, LayoutItem::vtable.offset, 48, self, e2d_put_words(ctx, f.at(0), 0, 0, 0, f2u(1.0f)));
}
GUEST_ENTRY_EU(0x00160194, func_00160090);
GUEST_ENTRY_EU(0x001601CC, func_00160090);

// The screen's step: the state (u16 +288) names its entry through the state table; a state past
// 10 returns 1 and stays.
GUEST_FUNCTION2(0x0016E0E0, 0x21C, 0x0016ECE0, 0x21C, func_0016E0E0) {
    for (u32 at : layout_entries_step_entries) {
        poll(ctx);
        if (entry != self + at) continue;
        u32 result = layout_entries_step(ctx, reg(ctx, S1), at, reg(ctx, S0), ctx->fpr[20], arg<1>(ctx), self);
        ret(ctx, result);
        layout_entries_leave(ctx, 64, layout_entries_step_saved, 3);
        ctx->fpr[20] = ld_f(ctx, reg(ctx, SP) - 64);
        return;
    }
    u32 screen = arg<0>(ctx);
    f32 f = arg_f<0>(ctx);
    Frame frame(ctx, 64);
    frame.save(RA, 48);
    frame.save(S1, 32);
    frame.save(S0, 16);
    st_f(ctx, frame.at(0), ctx->fpr[20]);
    u32 state = ld<u16>(ctx, screen + 288);
    if (state > 10) return ret(ctx, 1);
    u32 target = ld<u32>(ctx, layout_entries_states + 4 * state);
    for (u32 at : layout_entries_step_entries) {
        poll(ctx);
        if (target == self + at) {
            ret(ctx, layout_entries_step(ctx, screen, at, 1, f, state, self));
            ctx->fpr[20] = ld_f(ctx, frame.at(0));
            return;
        }
    }
    // A word naming none of the entries: a computed jump with the state set up as here.
    set_reg(ctx, S1, screen);
    set_reg(ctx, S0, 1);
    ctx->fpr[20] = f;
    set_reg(ctx, A1, state);
    jump_ptr(ctx, target);
    ctx->fpr[20] = ld_f(ctx, frame.at(0));
}
GUEST_ENTRY2(0x0016E128, 0x0016ED28, func_0016E0E0);
GUEST_ENTRY2(0x0016E1AC, 0x0016EDAC, func_0016E0E0);
GUEST_ENTRY2(0x0016E1B4, 0x0016EDB4, func_0016E0E0);
GUEST_ENTRY2(0x0016E200, 0x0016EE00, func_0016E0E0);
GUEST_ENTRY2(0x0016E238, 0x0016EE38, func_0016E0E0);
GUEST_ENTRY2(0x0016E28C, 0x0016EE8C, func_0016E0E0);
GUEST_ENTRY2(0x0016E2DC, 0x0016EEDC, func_0016E0E0);
GUEST_ENTRY2(0x0016E2E0, 0x0016EEE0, func_0016E0E0);

}  // namespace guest
