// The cue step of a playing scene: the sides' voice lines start from the cut's records and end by
// their timers or by a cue, and the per-slot cue codes turn into sound effects; and the end of a
// side's line, which resumes its channel and plays the line's body animation.
#include "guest/clash_event/clash_event.h"

namespace guest {

GUEST_DECLARE_EU(func_0019C7B0);  // cue element: the value due at a time
GUEST_DECLARE_EU(func_00143120);  // scene object: hand in the animation
GUEST_DECLARE_EU(func_001C72E0);  // side bank: step
GUEST_DECLARE2(func_001BEF10, 0x001BEF10, 0x001C0630);  // end of a side's line
GUEST_DECLARE2(func_002C5120, 0x002C5120, 0x002C81B0);  // options: present
GUEST_DECLARE2(func_002C5110, 0x002C5110, 0x002C81A0);  // options: the record
GUEST_DECLARE2(func_002C5310, 0x002C5310, 0x002C83A0);  // options: animations on
GUEST_DECLARE2(func_0023FC40, 0x0023FC40, 0x00242B60);  // release settings: build edition

namespace {
constexpr f32 line_no_timer = -1.0f;

u32 cue_bank(GuestContext* ctx, u32 e, u32 s) { return NovaburstEventBase::side_tables.get(ctx, e) + 48 * s; }
u32 cue_line_handle(u32 e, u32 s) { return e + 1832 + 4 * s; }
u32 cue_line_id(u32 e, u32 s) { return e + 1840 + 4 * s; }
u32 cue_line_timer(u32 e, u32 s) { return e + 1848 + 4 * s; }
f32 cue_time(GuestContext* ctx, u32 e) {
    u32 cut = ld<u32>(ctx, e + 80);
    return fmul(2.0f, cut != 0 ? ld_f(ctx, cut + 112) : 0.0f);
}
u32 cue_character(GuestContext* ctx, u32 e, u32 s) {
    return Fighter::mode_id.get(ctx, NovaburstEventBase::fighter.get(ctx, e + 4 * s));
}

// Starts the side's line from the record due now, when one is.
void cue_line_start(GuestContext* ctx, u32 e, u32 records, u32 i, u32 s, u32 self) {
    s32 v = -1;
    if (i < ld<u32>(ctx, records + 64)) v = (s32)call(ctx, func_0019C7B0, self, ld<u32>(ctx, records) + 32 * i, 300u, 399u, cue_time(ctx, e));
    if (v < 0) return;
    u32 id = (u32)v + 7;
    u32 h = call(ctx, func_001BB4B0, self, e, cue_character(ctx, e, s), id) & 0xFFFF;
    st<u32>(ctx, cue_line_handle(e, s), h);
    if (h == 0) return;
    st<u32>(ctx, cue_line_id(e, s), id);
    call(ctx, func_001BC740, self, e, s + 1, 4u, h);
    st_f(ctx, cue_line_timer(e, s), line_no_timer);
    if (id >= 307 && id <= 359) call(ctx, func_001C7100, self, cue_bank(ctx, e, s), id - 147, 0u);
}

void cue_code(GuestContext* ctx, u32 e, u32 s, u32 code, u32 self) {
    u32 f = NovaburstEventBase::fighter.get(ctx, e + 4 * s);
    if (code == 0 || s >= 2 || f == 0) return;
    if (code < 100) {
        u32 bank = NovaburstEventBase::sound_bank.get(ctx, e);
        if (bank != 0) call(ctx, func_001B5FF0, self, bank, code, 127u, 64u);
    } else if (code < 200) {
        call(ctx, func_001B5FF0, self, ld<u32>(ctx, f + 34672), code - 100, 127u, 64u);
    } else if (code < 300) {
        call(ctx, func_001B5FF0, self, ld<u32>(ctx, f + 34676), code - 200, 127u, 64u);
    } else if (code < 400) {
        if (ld<u32>(ctx, cue_line_id(e, s)) == code + 7) call(ctx, func_001BEF10, self, e, s);
    }
}

u32 cue_layer(GuestContext* ctx, u32 self) {
    u32 v = ld<u32>(ctx, call(ctx, func_00139590, self) + 8);
    return v != 0 ? v + 672 : 0;
}

}  // namespace

// Binds the side's key-track cursor to a bank entry from its start; returns the cursor.
u32 clash_cursor_bind(GuestContext* ctx, u32 e, u32 s, u32 track) {
    u32 cursor = e + NovaburstEventBase::cursors + 24 * s;
    st_f(ctx, cursor + 8, 0.0f);
    st<u16>(ctx, cursor + 16, 5);
    st<u16>(ctx, cursor + 12, ld<u16>(ctx, cursor + 14));
    st<u32>(ctx, cursor, track);
    if (ld<u16>(ctx, track + 14) == 0) {
        st<u16>(ctx, track + 14, 1);
        st<u32>(ctx, track + 28, track + 32);
    }
    return cursor;
}

// The side's bank animation of the current variant on the embedded scene object, when the options
// allow it (the Japanese release asks its build edition and the variant instead).
void clash_side_animation(GuestContext* ctx, u32 e, u32 s, u32 self) {
    u32 panel = e + NovaburstEventBase::panel;
    u32 anim = call(ctx, func_001C7130, self, cue_bank(ctx, e, s), 240u + ld<u16>(ctx, variant_index));
    bool options = is_jp() ? (call(ctx, func_0023FC40, self) != 0 || ld<u16>(ctx, variant_index) != 0)
                           : (call(ctx, func_002C5120, self) == 0 ||
                              call(ctx, func_002C5310, self, call(ctx, func_002C5110, self)) != 0);
    if (!options) return;
    st<u32>(ctx, e + 1440, s);
    if (call(ctx, func_001419B0, self, ld<u32>(ctx, e + 492)) == 1) vcall(ctx, panel, 768, 176, self);
    call(ctx, func_00143120, self, panel, anim);
    vcall(ctx, panel, 768, 380, self, 1u);
    st<u32>(ctx, e + 1000, 0);
}

namespace {
void line_end(GuestContext* ctx, u32 self) {
    u32 e = arg<0>(ctx), s = arg<1>(ctx);
    if (s + 1 < 3) {
        u32 slot = clash_stream_slot(e, s + 1);
        s32 index = ClashStreamSlot::channel.get(ctx, slot);
        if (index >= 0) {
            u32 m = ld<u32>(ctx, call(ctx, func_00139590, self) + 20);
            u32 channel = ld<u32>(ctx, ld<u32>(ctx, m + 4) + 4 * (u32)index);
            if (call(ctx, func_0029CF50, self, ld<u32>(ctx, channel)) != 0) call(ctx, func_001B8080, self, channel, 0u);
        }
        ClashStreamSlot::state.set(ctx, slot, 3);
    }
    u32 id = s < 2 ? ld<u32>(ctx, cue_line_id(e, s)) : 362;
    if (id >= 307 && id <= 359) {
        u32 bank = cue_bank(ctx, e, s);
        u32 panel = e + NovaburstEventBase::panel;
        clash_side_animation(ctx, e, s, self);
        if (call(ctx, func_00143110, self, panel) != 0 && ld<u32>(ctx, e + 1440) == s) {
            st<u32>(ctx, e + 1324, 2);
            if (call(ctx, func_001419B0, self, ld<u32>(ctx, e + 492)) != 1) vcall(ctx, panel, 768, 172, self, cue_layer(ctx, self));
            st<u32>(ctx, e + 1000, 0);
            call(ctx, func_00144A60, self, panel, id - 307, 1u);
            call(ctx, func_00143100, self, panel);
            vcall(ctx, panel, 768, 164, self, 0u);
            vcall(ctx, panel, 768, 380, self, 0u);
        }
        call(ctx, func_001C72E0, self, bank);
        u32 r = call(ctx, func_001C7130, self, bank, id - 147);
        if (r != 0) {
            u32 cursor = clash_cursor_bind(ctx, e, s, r);
            call(ctx, func_002BD950, self, cursor);
            call(ctx, func_002BD950, self, cursor);
        }
    }
    if (s < 2) {
        st<u32>(ctx, cue_line_handle(e, s), 0);
        st<u32>(ctx, cue_line_id(e, s), 362);
        st_f(ctx, cue_line_timer(e, s), line_no_timer);
    }
}
}  // namespace

GUEST_FUNCTION_EU(0x001BF270, 1100, func_001BF270) {
    u32 e = arg<0>(ctx), owner = arg<1>(ctx);
    if (owner == 0) return;
    u32 records = ld<u32>(ctx, owner + 124);
    if (records == 0) return;
    // The cue step expects a current side; with none (3 after init or stop) it is skipped.
    u32 first = ld<u32>(ctx, e + 412);
    if (first > 1) return;
    const u32 order[2] = {first, first == 0 ? 1u : 0u};
    for (u32 i = 0; i < 2; ++i) {  // no poll: two sides
        u32 s = order[i];
        if (ld<u32>(ctx, cue_line_handle(e, s)) == 0 || NovaburstEventBase::record_object.get(ctx, e) == 0)
            cue_line_start(ctx, e, records, i, s, self);
    }
    for (u32 i = 0; i < 2; ++i) {  // no poll: two sides
        u32 s = order[i];
        u32 h = ld<u32>(ctx, cue_line_handle(e, s));
        if (h == 0) continue;
        if (ClashStreamSlot::file.get(ctx, clash_stream_slot(e, s + 1)) != (s32)h) call(ctx, func_001BC740, self, e, s + 1, 4u, h);
        f32 timer = ld_f(ctx, cue_line_timer(e, s));
        if (timer != line_no_timer && timer <= cue_time(ctx, e)) call(ctx, func_001BEF10, self, e, s);
    }
    for (u32 i = 0; i < 2; ++i) {  // no poll: two sides
        u32 s = order[i];
        u32 code = 0;
        if (i < ld<u32>(ctx, records + 64)) {
            u32 el = ld<u32>(ctx, records) + 32 * i;
            code = ld<u16>(ctx, el + 4);
            st<u16>(ctx, el + 4, 0);
        }
        cue_code(ctx, e, s, code, self);
    }
}

GUEST_FUNCTION_EU(0x001BEF10, 852, func_001BEF10) { line_end(ctx, self); }
GUEST_FUNCTION_JP(0x001C0630, 884, func_001BEF10) { line_end(ctx, self); }

}  // namespace guest
