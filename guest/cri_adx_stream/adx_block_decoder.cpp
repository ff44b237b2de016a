// The ADX block decoder records: sixteen 60-byte records, one per ADX header decoder, each
// holding the prediction coefficients, the history of two channels, the three key values and
// one pending expansion request with its state and result.
#include "guest/cri_adx_stream/adxt_handle_steps.h"

namespace guest {

// The cutoff and rate of the coefficients every new record starts with.
constexpr u32 adx_block_default_cutoff = 500, adx_block_default_rate = 44100;

static void adx_block_clear_table(GuestContext* ctx, u32 self) {
    using namespace AdxBlockDecoder;
    ret(ctx, call(ctx, memset, self, (u32)adx_block_decoders, 0u, size * count));
}

// Init and finish of the table: the same code.
GUEST_FUNCTION2(0x002599D8, 36, 0x0025C928, 36, func_002599D8) { adx_block_clear_table(ctx, self); }
GUEST_FUNCTION2(0x00259A00, 36, 0x0025C950, 36, func_00259A00) { adx_block_clear_table(ctx, self); }

// Create: the first free record, cleared, with the default coefficients; 0 when all are taken.
GUEST_FUNCTION2(0x00259A28, 204, 0x0025C978, 204, func_00259A28) {
    using namespace AdxBlockDecoder;
    u32 r = 0;
    s32 i = 0;
    for (; i < (s32)count; ++i) {
        poll(ctx);
        r = adx_block_decoders + size * (u32)i;
        if (in_use.get(ctx, r) == 0) break;
    }
    if (i == (s32)count) {
        ret(ctx, 0);
        return;
    }
    call(ctx, memset, self, r, 0u, size);
    in_use.set(ctx, r, 1);
    index.set(ctx, r, i);
    word8.set(ctx, r, 0);
    state.set(ctx, r, 0);
    call(ctx, func_002479B0, self, adx_block_default_cutoff, adx_block_default_rate, coef1.addr(r), coef2.addr(r));
    call(ctx, memset, self, r + history0, 0u, 8u);
    ret(ctx, r);
}

// Coefficients for (rate, cutoff): the filter routine takes the cutoff first.
GUEST_FUNCTION2(0x00259AF8, 36, 0x0025CA48, 36, func_00259AF8) {
    using namespace AdxBlockDecoder;
    u32 r = arg<0>(ctx);
    ret(ctx, call(ctx, func_002479B0, self, arg<2>(ctx), arg<1>(ctx), coef1.addr(r), coef2.addr(r)));
}

// History from two pairs {ch0, ch1}: the first samples of both channels, then the second ones.
GUEST_FUNCTION2(0x00259B20, 36, 0x0025CA70, 36, func_00259B20) {
    using namespace AdxBlockDecoder;
    u32 r = arg<0>(ctx), p1 = arg<1>(ctx), p2 = arg<2>(ctx);
    st<s16>(ctx, r + history0, ld<s16>(ctx, p1));
    st<s16>(ctx, r + history0 + 2, ld<s16>(ctx, p2));
    st<s16>(ctx, r + history1, ld<s16>(ctx, p1 + 2));
    st<s16>(ctx, r + history1 + 2, ld<s16>(ctx, p2 + 2));
}

GUEST_FUNCTION2(0x00259B48, 36, 0x0025CA98, 36, func_00259B48) {
    using namespace AdxBlockDecoder;
    u32 r = arg<0>(ctx), p1 = arg<1>(ctx), p2 = arg<2>(ctx);
    st<s16>(ctx, p1, ld<s16>(ctx, r + history0));
    st<s16>(ctx, p2, ld<s16>(ctx, r + history0 + 2));
    st<s16>(ctx, p1 + 2, ld<s16>(ctx, r + history1));
    st<s16>(ctx, p2 + 2, ld<s16>(ctx, r + history1 + 2));
}

GUEST_FUNCTION2(0x00259B70, 16, 0x0025CAC0, 16, func_00259B70) {
    using namespace AdxBlockDecoder;
    u32 r = arg<0>(ctx);
    st<u16>(ctx, r + keys + 4, (u16)arg<3>(ctx));
    st<u16>(ctx, r + keys, (u16)arg<1>(ctx));
    st<u16>(ctx, r + keys + 2, (u16)arg<2>(ctx));
}

GUEST_FUNCTION2(0x00259B80, 28, 0x0025CAD0, 28, func_00259B80) {
    using namespace AdxBlockDecoder;
    u32 r = arg<0>(ctx);
    st<u16>(ctx, arg<1>(ctx), ld<u16>(ctx, r + keys));
    st<u16>(ctx, arg<2>(ctx), ld<u16>(ctx, r + keys + 2));
    st<u16>(ctx, arg<3>(ctx), ld<u16>(ctx, r + keys + 4));
}

// Release: a null record is ignored.
GUEST_FUNCTION2(0x00259BA0, 52, 0x0025CAF0, 52, func_00259BA0) {
    using namespace AdxBlockDecoder;
    u32 r = arg<0>(ctx);
    if (r == 0) return;
    in_use.set(ctx, r, 0);
    ret(ctx, call(ctx, memset, self, r, 0u, size));
}

GUEST_FUNCTION2(0x00259BD8, 8, 0x0025CB28, 8, func_00259BD8) { AdxBlockDecoder::word8.set(ctx, arg<0>(ctx), arg<1>(ctx)); }
GUEST_FUNCTION2(0x00259BE0, 8, 0x0025CB30, 8, func_00259BE0) { ret(ctx, (u32)AdxBlockDecoder::state.get(ctx, arg<0>(ctx))); }

// A request (input, blocks, output 0, output 1) is taken only while the record is idle.
static void adx_block_request(GuestContext* ctx, s32 request_kind) {
    using namespace AdxBlockDecoder;
    u32 r = arg<0>(ctx);
    if (state.get(ctx, r) != 0) {
        ret(ctx, 0);
        return;
    }
    output1.set(ctx, r, arg<4>(ctx));
    input.set(ctx, r, arg<1>(ctx));
    blocks.set(ctx, r, arg<2, s32>(ctx));
    kind.set(ctx, r, request_kind);
    output0.set(ctx, r, arg<3>(ctx));
    ret(ctx, 1);
}

GUEST_FUNCTION2(0x00259BE8, 48, 0x0025CB38, 48, func_00259BE8) { adx_block_request(ctx, 1); }
GUEST_FUNCTION2(0x00259C18, 48, 0x0025CB68, 48, func_00259C18) { adx_block_request(ctx, 2); }
// The one-channel request of a header decoder that doubles a mono stream: kind 1 as well.
GUEST_FUNCTION2(0x00259C48, 48, 0x0025CB98, 48, func_00259C48) { adx_block_request(ctx, 1); }

// Start: an idle record becomes requested; always 1.
GUEST_FUNCTION2(0x00259C78, 28, 0x0025CBC8, 28, func_00259C78) {
    using namespace AdxBlockDecoder;
    u32 r = arg<0>(ctx);
    if (state.get(ctx, r) == 0) {
        result.set(ctx, r, 0);
        state.set(ctx, r, 1);
    }
    ret(ctx, 1);
}

// Reset: idle, history cleared.
GUEST_FUNCTION2(0x00259C98, 36, 0x0025CBE8, 36, func_00259C98) {
    using namespace AdxBlockDecoder;
    u32 r = arg<0>(ctx);
    state.set(ctx, r, 0);
    ret(ctx, call(ctx, memset, self, r + history0, 0u, 8u));
}

// Acknowledge a finished expansion.
GUEST_FUNCTION2(0x00259CC0, 24, 0x0025CC10, 24, func_00259CC0) {
    using namespace AdxBlockDecoder;
    u32 r = arg<0>(ctx);
    if (state.get(ctx, r) == 3) state.set(ctx, r, 0);
}

GUEST_FUNCTION2(0x00259CD8, 8, 0x0025CC28, 8, func_00259CD8) { ret(ctx, (u32)AdxBlockDecoder::result.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION2(0x00259CE0, 16, 0x0025CC30, 16, EftBurst_End) {
    using namespace AdxBlockDecoder;
    st<u32>(ctx, adx_odd_burst, 1);
    ret(ctx, 1);
}

// The step of one record: a started request is expanded at once and marked done.
GUEST_FUNCTION2(0x00259CF0, 244, 0x0025CC40, 244, func_00259CF0) {
    using namespace AdxBlockDecoder;
    u32 r = arg<0>(ctx);
    if (state.get(ctx, r) == 1) state.set(ctx, r, 2);
    if (state.get(ctx, r) != 2) return;
    s32 c1 = coef1.get(ctx, r), c2 = coef2.get(ctx, r);
    s32 k2 = ld<s16>(ctx, r + keys + 2), k3 = ld<s16>(ctx, r + keys + 4);
    if (kind.get(ctx, r) == 1) {
        Frame f(ctx, 0x10);
        st<u64>(ctx, f.at(0), (u64)(s64)k3);
        u32 n = call(ctx, func_002484A0, self, input.get(ctx, r), blocks.get(ctx, r), output0.get(ctx, r),
                     r + history0, c1, c2, r + keys, k2);
        result.set(ctx, r, (s32)n);
    } else {
        Frame f(ctx, 0x20);
        st<u64>(ctx, f.at(0), (u64)(r + keys));
        st<u64>(ctx, f.at(8), (u64)(s64)k2);
        st<u64>(ctx, f.at(16), (u64)(s64)k3);
        s32 n = (s32)call(ctx, func_00248D90, self, input.get(ctx, r), blocks.get(ctx, r), output0.get(ctx, r),
                          r + history0, output1.get(ctx, r), r + history1, c1, c2);
        result.set(ctx, r, n);
        if (n > 0 && n - 2 * (n / 2) == 1) call(ctx, EftBurst_End, self);
    }
    state.set(ctx, r, 3);
}

// The step of every record in use.
GUEST_FUNCTION2(0x00259DE8, 96, 0x0025CD38, 96, func_00259DE8) {
    using namespace AdxBlockDecoder;
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 r = adx_block_decoders + size * i;
        if (in_use.get(ctx, r) == 1) call(ctx, func_00259CF0, self, r);
    }
}

}  // namespace guest
