// The clash event's three stream slots (the music and each side's lines): start a file paused on
// a free channel, follow it through loading, playing and ending, keep it prepared, set the
// volumes, and stop. A slot owns its channel only while the channel's token is its own.
#include "guest/clash_event/clash_event.h"

namespace guest {

namespace {
constexpr u32 slots_mode_table = 0x004A83C0, slots_state_table = 0x004A83E0;

u32 slots_manager(GuestContext* ctx, u32 self) { return ld<u32>(ctx, call(ctx, func_00139590, self) + 20); }
u32 slots_channel(GuestContext* ctx, u32 m, s32 index) { return ld<u32>(ctx, ld<u32>(ctx, m + 4) + 4 * (u32)index); }
s32 slots_token(GuestContext* ctx, u32 m, s32 index) { return ld<s32>(ctx, m + 16 + 4 * (u32)index); }
bool slots_owned(GuestContext* ctx, u32 m, u32 s) {
    return slots_token(ctx, m, ClashStreamSlot::channel.get(ctx, s)) == ClashStreamSlot::token.get(ctx, s);
}
void slots_clear(GuestContext* ctx, u32 s, s32 state) {
    ClashStreamSlot::channel.set(ctx, s, -1);
    ClashStreamSlot::token.set(ctx, s, -1);
    ClashStreamSlot::state.set(ctx, s, state);
    ClashStreamSlot::file.set(ctx, s, 0);
}
// The channel stop takes its fade-out length through a pointer.
void slots_stop_channel(GuestContext* ctx, u32 channel, f32 seconds, u32 self) {
    Frame f(ctx, 0x10);
    st_f(ctx, f.at(0), seconds);
    call(ctx, func_001B8300, self, channel, f.at(0));
}
// Every slot that holds a channel: stopped with the length (when still its own) and cleared.
void slots_stop_all(GuestContext* ctx, u32 e, f32 t, u32 self) {
    u32 m = slots_manager(ctx, self);
    for (u32 k = 0; k < 3; ++k) {
        poll(ctx);
        u32 s = clash_stream_slot(e, k);
        s32 index = ClashStreamSlot::channel.get(ctx, s);
        if (index < 0) continue;
        f32 seconds = t == 0.0f ? 0.0f : fdiv(t, 1000.0f);
        if (slots_owned(ctx, m, s)) slots_stop_channel(ctx, slots_channel(ctx, m, index), seconds, self);
        slots_clear(ctx, s, 0);
    }
}
}  // namespace

namespace {
// Step 5 by the start mode's case entry, then the pause of a playing stream and the prepared state.
void slots_start_variant(GuestContext* ctx, u32 s, u32 m, s32 index, u32 variant, u32 self) {
    u32 channel = slots_channel(ctx, m, index);
    if (variant == 0x170 || variant == 0x1E4) {
        call(ctx, func_001B74B0, self, m, (u32)index, 1.0f);
        call(ctx, func_001B84F0, self, channel, 0u, 0.0f);  // no loop, no fade-in
        call(ctx, func_001B74B0, self, m, (u32)index, 1.0f);
    } else if (variant == 0x258) {
        call(ctx, func_001B7630, self, m, (u32)index);
        call(ctx, func_001B7430, self, m, (u32)index, 1.0f);
    } else {
        fatal(ctx, "clash stream start: mode table word %08X is none of its cases", variant + self);
    }
    u32 wrapper = ld<u32>(ctx, channel);
    if (wrapper == 0 || call(ctx, func_0029CF50, self, wrapper) == 0) call(ctx, func_001B8080, self, channel, 1u);
    ClashStreamSlot::state.set(ctx, s, 2);
    ret(ctx, 1);
}
}  // namespace

// A start-mode case entry goes on with the stream set up by its own variant, for the slot, the
// stream manager and the channel index the start keeps in $s0, $s1 and $s2.
GUEST_FUNCTION_EU(0x001BC740, 0x350, func_001BC740) {
    if (entry != 0) return slots_start_variant(ctx, (u32)reg(ctx, S0), (u32)reg(ctx, S1), (s32)reg(ctx, S2), entry - self, self);
    u32 e = arg<0>(ctx), k = arg<1>(ctx), mode = arg<2>(ctx), file = arg<3>(ctx);
    u32 s = clash_stream_slot(e, k), m = slots_manager(ctx, self);
    if (file == 0) return ret(ctx, 0);
    if (ClashStreamSlot::channel.get(ctx, s) >= 0) {
        if ((u32)ClashStreamSlot::file.get(ctx, s) == file) return ret(ctx, 0);
        if (k < 3 && slots_owned(ctx, m, s))
            slots_stop_channel(ctx, slots_channel(ctx, m, ClashStreamSlot::channel.get(ctx, s)), 0.0f, self);
        slots_clear(ctx, s, 0);
    }
    s32 index = (s32)call(ctx, func_001B76E0, self, m, file);
    ClashStreamSlot::channel.set(ctx, s, index);
    if (index < 0) return ret(ctx, 0);
    ClashStreamSlot::token.set(ctx, s, slots_token(ctx, m, index));
    ClashStreamSlot::file.set(ctx, s, (s32)file);
    slots_start_variant(ctx, s, m, index, mode < 8 ? ld<u32>(ctx, slots_mode_table + 4 * mode) - self : 0x258, self);
}
GUEST_ENTRY_EU(0x001BC8B0, func_001BC740);
GUEST_ENTRY_EU(0x001BC924, func_001BC740);
GUEST_ENTRY_EU(0x001BC998, func_001BC740);

GUEST_FUNCTION_EU(0x001BCB70, 0x230, func_001BCB70) {
    u32 e = arg<0>(ctx), k = arg<1>(ctx);
    u32 s = clash_stream_slot(e, k);
    s32 index = ClashStreamSlot::channel.get(ctx, s);
    if (index < 0) return ret(ctx, 0);
    u32 m = slots_manager(ctx, self), channel = slots_channel(ctx, m, index);
    auto paused = [&] {
        u32 w = ld<u32>(ctx, channel);
        return w != 0 && call(ctx, func_0029CF50, self, w) != 0;
    };
    if (call(ctx, func_001B8110, self, channel) == 1) {
        ClashStreamSlot::state.set(ctx, s, paused() ? 2 : 1);
        return ret(ctx, 1);
    }
    if (k >= 3) {
        ClashStreamSlot::state.set(ctx, s, 5);
        return ret(ctx, 0);
    }
    bool ended = call(ctx, func_001B8190, self, channel) != 0;
    if (!slots_owned(ctx, m, s)) ended = true;
    if (ended) {
        slots_clear(ctx, s, 5);
        return ret(ctx, 0);
    }
    ClashStreamSlot::state.set(ctx, s, paused() ? 4 : 3);
    ret(ctx, 0);
}

namespace {
// Step 4's outcome by its case entry: restart, ready or wait.
void slots_keep_outcome(GuestContext* ctx, u32 e, u32 k, u32 mode, u32 file, u32 outcome, u32 self) {
    if (outcome == 0x88) {
        if (file == 0) file = (u32)ClashStreamSlot::file.get(ctx, clash_stream_slot(e, k));
        call(ctx, func_001BC740, self, e, k, mode, file);
        return ret(ctx, 0);
    }
    if (outcome == 0xAC) return ret(ctx, 1);
    if (outcome != 0xB4) fatal(ctx, "clash stream keep: state table word %08X is none of its cases", outcome + self);
    ret(ctx, 0);
}
}  // namespace

// A state case entry gives its own outcome for the event, slot, mode and file the function keeps
// in $s0 to $s3 (its arguments as they came).
GUEST_FUNCTION_EU(0x001BCA90, 0xE0, func_001BCA90) {
    if (entry != 0) {
        return slots_keep_outcome(ctx, (u32)reg(ctx, S0), (u32)reg(ctx, S1), (u32)reg(ctx, S2), (u32)reg(ctx, S3),
                                  entry - self, self);
    }
    u32 e = arg<0>(ctx), k = arg<1>(ctx), mode = arg<2>(ctx), file = arg<3>(ctx);
    u32 s = clash_stream_slot(e, k);
    if (ClashStreamSlot::channel.get(ctx, s) < 0 && file == 0) return ret(ctx, 0);
    call(ctx, func_001BCB70, self, e, k);
    u32 state = (u32)ClashStreamSlot::state.get(ctx, s);
    if (state >= 6) return ret(ctx, 0);
    slots_keep_outcome(ctx, e, k, mode, file, ld<u32>(ctx, slots_state_table + 4 * state) - self, self);
}
GUEST_ENTRY_EU(0x001BCB18, func_001BCA90);
GUEST_ENTRY_EU(0x001BCB3C, func_001BCA90);
GUEST_ENTRY_EU(0x001BCB44, func_001BCA90);

GUEST_FUNCTION_EU(0x001BC620, 0x30, func_001BC620) {
    ret(ctx, call(ctx, func_001BCA90, self, arg<0>(ctx), arg<1>(ctx) + 1, 4u, arg<2>(ctx)));
}

GUEST_FUNCTION_EU(0x001BC650, 0xF0, func_001BC650) {
    u32 e = arg<0>(ctx);
    f32 k = arg_f<0>(ctx);
    u32 m = slots_manager(ctx, self);
    for (u32 n = 0; n < 3; ++n) {  // no poll: three slots
        s32 index = ClashStreamSlot::channel.get(ctx, clash_stream_slot(e, n));
        if (index < 0) continue;
        call(ctx, n == 0 ? func_001B7430 : func_001B74B0, self, m, (u32)index, k);
    }
}

GUEST_FUNCTION_EU(0x001BCDA0, 0x130, func_001BCDA0) { slots_stop_all(ctx, arg<0>(ctx), arg_f<0>(ctx), self); }
GUEST_FUNCTION_EU(0x001BCF40, 0x100, func_001BCF40) { slots_stop_all(ctx, arg<0>(ctx), 0.0f, self); }

GUEST_FUNCTION_EU(0x001BCED0, 0x70, func_001BCED0) {
    u32 e = arg<0>(ctx), any = 0;
    for (u32 n = 0; n < 3; ++n) {  // no poll: three slots
        if (call(ctx, func_001BCB70, self, e, n) != 0) any = 1;
    }
    ret(ctx, any);
}

GUEST_FUNCTION_EU(0x001BC610, 0x10, func_001BC610) { ret(ctx, 0); }

}  // namespace guest
