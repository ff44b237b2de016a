// The Japanese program's stream channel poll, split into a poll and a finish step with two small
// wrappers, and its sequence step, which leaves the ending of streams to that finish step.
#include "guest/clash_event/clash_event.h"

namespace guest {

// Follows up to four of the clash event's streams in the Japanese program and tells the sequence
// step whether it still has to wait. A stream slot counts as live only while its channel index is
// not negative and its token equals the one the manager holds for that channel. The finish step
// makes that check and empties the slot once the channel has stopped playing; the poll and the
// sequence step both go through it, the latter by the two wrappers. The slot's state word records
// the outcome, so it is written after the finish step, which resets it to 0.
GUEST_DECLARE2(func_001B8110, 0x001B8110, 0x001B9410);  // channel busy
GUEST_DECLARE2(func_0029CF50, 0x0029CF50, 0x0029FEA0);  // stream paused
GUEST_DECLARE2(func_001B8290, 0x001B8290, 0x001B9590);  // channel playing
GUEST_DECLARE2(func_001B8300, 0x001B8300, 0x001B9600);  // channel update
GUEST_DECLARE_JP(func_001BE000);  // finish step
GUEST_DECLARE_JP(func_001BDAA0);
GUEST_DECLARE_JP(func_001BDAC0);

namespace jp_streams {
namespace {
u32 manager(GuestContext* ctx, u32 self) { return ld<u32>(ctx, call(ctx, func_00139590, self) + 20); }
u32 channel_of(GuestContext* ctx, u32 m, s32 index) { return ld<u32>(ctx, ld<u32>(ctx, m + 4) + 4 * (u32)index); }
bool paused(GuestContext* ctx, u32 channel, u32 self) {
    u32 stream = ld<u32>(ctx, channel);
    return stream != 0 && call(ctx, func_0029CF50, self, stream) != 0;
}
void release(GuestContext* ctx, u32 slot) {
    ClashStreamSlot::channel.set(ctx, slot, -1);
    ClashStreamSlot::token.set(ctx, slot, -1);
    ClashStreamSlot::state.set(ctx, slot, 0);
    ClashStreamSlot::file.set(ctx, slot, 0);
}

// The finish step: 1 when the channel has nothing more to play.
u32 finish(GuestContext* ctx, u32 e, u32 ch, u32 self) {
    // Channels run from 0 to 2. A side word of 3, the value the event's stop writes, arrives here
    // as channel 4 and so counts as finished.
    if (ch >= 3) return 1;
    u32 slot = clash_stream_slot(e, ch);
    s32 index = ClashStreamSlot::channel.get(ctx, slot);
    if (index < 0) return 1;
    u32 m = manager(ctx, self);
    // The manager's word changes when the channel goes to another stream. The test is a lambda
    // because it must be read afresh after the calls below.
    auto owned = [&] { return ld<s32>(ctx, m + 16 + 4 * (u32)index) == ClashStreamSlot::token.get(ctx, slot); };
    if (!owned()) return 1;
    u32 result = 1, channel = channel_of(ctx, m, index);
    if (call(ctx, func_001B8110, self, channel) != 0) result = 0;
    // A playing channel keeps its slot. One that is busy but not playing loses the slot and still
    // answers 0; the next call then finds index -1 and answers 1.
    if (call(ctx, func_001B8290, self, channel) != 0) return 0;
    if (ClashStreamSlot::channel.get(ctx, slot) >= 0 && owned()) {
        Frame f(ctx, 0x10);
        st<u32>(ctx, f.at(0), 0);
        call(ctx, func_001B8300, self, channel, f.at(0));
    }
    release(ctx, slot);
    return result;
}

u32 sequence_step(GuestContext* ctx, u32 e, u32 step, u32 flags, u32 self) {
    s32 first = clash_sequence_first(ctx, e, ld_f(ctx, step), self);
    if (first >= 0) return (u32)first;
    u32 r = 0;
    const u32 sides[3] = {ld<u32>(ctx, e + 404), ld<u32>(ctx, e + 408), ld<u32>(ctx, e + 412)};
    // Bit 0 stands for channel 0, and bits 1 to 3 for the sides held at e + 404, 408 and 412,
    // whose streams are channel side + 1.
    for (u32 bit = 0; bit < 4; ++bit) {
        poll(ctx);
        if ((flags & (1u << bit)) == 0) continue;
        u32 tested = bit == 0 ? call(ctx, func_001BDAC0, self, e) : call(ctx, func_001BDAA0, self, e, sides[bit - 1]);
        if (tested != 0) continue;
        u32 ch = bit == 0 ? 0 : sides[bit - 1] + 1;
        u32 slot = clash_stream_slot(e, ch);
        s32 index = ClashStreamSlot::channel.get(ctx, slot);
        if (index < 0) {
            r = 1;
            continue;
        }
        u32 m = manager(ctx, self);
        if (ld<s32>(ctx, m + 16 + 4 * (u32)index) != ClashStreamSlot::token.get(ctx, slot)) {
            release(ctx, slot);
            r = 1;
        } else if (paused(ctx, channel_of(ctx, m, index), self)) {
            ClashStreamSlot::state.set(ctx, slot, 4);
        } else {
            r = 1;
        }
    }
    if (r == 0) return 0;
    u32 cut = ld<u32>(ctx, e + 80);
    // While something is awaited the display's value is put back 0.0625 below the float it is
    // measured against: 100.0 gives 99.9375.
    st_f(ctx, cut + 112, fsub(ld_f(ctx, ld<u32>(ctx, cut + 64) + 4), 0.0625f));
    return 1;
}
}  // namespace
}  // namespace jp_streams

GUEST_FUNCTION_JP(0x001BE1D0, 368, func_001BE1D0) {
    using namespace jp_streams;
    u32 e = arg<0>(ctx), ch = arg<1>(ctx);
    u32 slot = clash_stream_slot(e, ch);
    s32 index = ClashStreamSlot::channel.get(ctx, slot);
    if (index < 0) return ret(ctx, 0);
    u32 channel = channel_of(ctx, manager(ctx, self), index);
    if (call(ctx, func_001B8110, self, channel) != 0) {
        ClashStreamSlot::state.set(ctx, slot, paused(ctx, channel, self) ? 2 : 1);
        return ret(ctx, 1);
    }
    // Reached only once the channel is no longer busy. States 1 and 2 mean busy, 3 and 4 still
    // playing, 5 finished; the even one of each pair means paused.
    if (call(ctx, func_001BE000, self, e, ch) == 0) {
        ClashStreamSlot::state.set(ctx, slot, paused(ctx, channel, self) ? 4 : 3);
        return ret(ctx, 0);
    }
    ClashStreamSlot::state.set(ctx, slot, 5);
    ret(ctx, 0);
}

GUEST_FUNCTION_JP(0x001BE000, 460, func_001BE000) { ret(ctx, jp_streams::finish(ctx, arg<0>(ctx), arg<1>(ctx), self)); }
GUEST_FUNCTION_JP(0x001BDAA0, 28, func_001BDAA0) { ret(ctx, call(ctx, func_001BE000, self, arg<0>(ctx), arg<1>(ctx) + 1)); }
GUEST_FUNCTION_JP(0x001BDAC0, 28, func_001BDAC0) { ret(ctx, call(ctx, func_001BE000, self, arg<0>(ctx), 0u)); }

GUEST_FUNCTION_JP(0x001C0E00, 1396, func_001BF6C0) {
    ret(ctx, jp_streams::sequence_step(ctx, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), self));
}

}  // namespace guest
