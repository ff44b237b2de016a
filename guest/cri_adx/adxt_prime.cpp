// Priming a playback handle's play buffer with the ADX header the encoder writes for a movie's
// sound track, through a temporary encoder over fixed guest buffers.
#include "guest/cri_adx_stream/cri_adx_stream.h"

namespace guest {

namespace {
constexpr DataAddr prime_ring = 0x003EE840;    // 1024 bytes
constexpr DataAddr prime_input0 = 0x003EEC40;  // 32 bytes
constexpr DataAddr prime_input1 = 0x003EEC60;  // 32 bytes

// The buffers and the encoder are used as they come: one that cannot be had ends the program
// with its size, rather than the encoder writing through address 0.
u32 prime_need(GuestContext* ctx, u32 made, const char* what, u32 bytes) {
    if (made == 0) fatal(ctx, "priming a play buffer: no %s of %u bytes", what, bytes);
    return made;
}
}  // namespace

// (handle, channels, sample rate, total samples): play_sj receives the encoded header as data.
GUEST_FUNCTION2(0x0024C150, 0x200, 0x0024F0A0, 0x200, func_0024C150) {
    u32 h = arg<0>(ctx), channels = arg<1>(ctx), rate = arg<2>(ctx), total = arg<3>(ctx);
    Frame f(ctx, 0x20);
    u32 inputs = f.at(0), data = f.at(8), room = f.at(16);
    call(ctx, func_00252280, self);
    u32 ring = prime_need(ctx, call(ctx, func_00266B28, self, (u32)prime_ring, 0x400u, 0u), "ring Sj buffer", 0x400);
    st<u32>(ctx, inputs, prime_need(ctx, call(ctx, func_00266110, self, (u32)prime_input0, 32u), "memory Sj buffer", 32));
    st<u32>(ctx, inputs + 4, prime_need(ctx, call(ctx, func_00266110, self, (u32)prime_input1, 32u), "memory Sj buffer", 32));
    u32 encoder = prime_need(ctx, call(ctx, func_002522E0, self, 2u, inputs, ring), "encoder record", 760);
    call(ctx, func_00252890, self, encoder, channels, rate, total);
    call(ctx, func_00252520, self, encoder);
    call(ctx, func_00252BE8, self);
    sj_get(ctx, ring, k_sj_data, 0x400, data, self);
    s32 bytes = SjChunk::count.get(ctx, data);
    u32 play = AdxtHandle::play_sj.get(ctx, h);
    if (bytes > 0) {
        sj_get(ctx, play, k_sj_free, bytes, room, self);
        if (SjChunk::count.get(ctx, room) < bytes) {
            // Too little room for the header: nothing is copied and both chunks go back.
            sj_unget(ctx, play, k_sj_free, room, self);
            sj_unget(ctx, ring, k_sj_data, data, self);
        } else {
            call(ctx, memcpy, self, SjChunk::address.get(ctx, room), SjChunk::address.get(ctx, data), (u32)bytes);
            sj_put(ctx, ring, k_sj_free, data, self);
            sj_put(ctx, play, k_sj_data, room, self);
        }
    }
    call(ctx, func_00252648, self, encoder);
    call(ctx, func_002524B0, self, encoder);
    sj_destroy(ctx, ring, self);
    sj_destroy(ctx, ld<u32>(ctx, inputs + 4), self);
    sj_destroy(ctx, ld<u32>(ctx, inputs), self);
    call(ctx, func_002522B0, self);
}

}  // namespace guest
