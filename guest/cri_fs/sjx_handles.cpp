// SJX handles: a line of an Sj buffer tied to a stream of CRI's IOP server. The fill call-back
// of exchange 0 reports the line's chunks to the IOP; the completion call-back puts back the
// chunks the IOP has finished with.
#include "guest/cri_fs/cri_fs.h"

namespace guest {

namespace {
constexpr u32 k_sjx_all = 0x7FFFFFFF;
KV_INLINE u32 sjx_record(u32 i) { return SjxHandle::table + SjxHandle::size * i; }
}  // namespace

GUEST_FUNCTION_EU(0x00268ED8, 0xF8, func_00268ED8) {
    u32 sj = arg<0>(ctx), word = arg<1>(ctx), line = arg<2>(ctx);
    u32 h = 0;
    for (u32 i = 0; i < SjxHandle::count; ++i) {
        poll(ctx);
        if (SjxHandle::state.get(ctx, sjx_record(i)) == 0) {
            h = sjx_record(i);
            break;
        }
    }
    if (h == 0) {
        ret(ctx, 0);
        return;
    }
    call(ctx, memset, self, h, 0u, SjxHandle::size);
    SjxHandle::sj.set(ctx, h, sj);
    SjxHandle::iop_word.set(ctx, h, word);
    SjxHandle::line.set(ctx, h, line);
    Frame f(ctx, 32);
    u32 words = f.at(0), reply = f.at(16);
    st<u32>(ctx, words + 0, sj);
    st<u32>(ctx, words + 4, word);
    st<u32>(ctx, words + 8, line);
    st<u32>(ctx, words + 12, h);
    call(ctx, func_0025E3B0, self, 0u, words, 4u, reply, 1u);
    u32 id = ld<u32>(ctx, reply);
    SjxHandle::iop_id.set(ctx, h, id);
    if (id == 0) {
        call(ctx, func_0024E8D0, self, 0x004AEB58u);
        ret(ctx, 0);
        return;
    }
    SjxHandle::state.set(ctx, h, 1);
    ret(ctx, h);
}

// Destroy: a free record is left alone, rather than withdrawing its old id from the IOP again.
GUEST_FUNCTION_EU(0x00268FD0, 0x48, func_00268FD0) {
    u32 h = arg<0>(ctx);
    if (SjxHandle::state.get(ctx, h) == 0) {
        static u32 told;
        if (!told++) log_line("cri", "SJX: destroying the free handle %08X; nothing done", h);
        return;
    }
    Frame f(ctx, 16);
    st<u32>(ctx, f.at(0), SjxHandle::iop_id.get(ctx, h));
    call(ctx, func_0025E3B0, self, 1u, f.at(0), 1u, 0u, 0u);
    SjxHandle::state.set(ctx, h, 0);
}

GUEST_FUNCTION_EU(0x00269018, 0x10, func_00269018) {
    u32 h = arg<0>(ctx);
    SjxHandle::sequence.set(ctx, h, (u16)(SjxHandle::sequence.get(ctx, h) + 1));
}

// The chunks the IOP reports back, each into the line it names of its handle's Sj buffer.
GUEST_FUNCTION_EU(0x00268B00, 0xA0, func_00268B00) {
    u32 buffer = arg<1>(ctx);
    if (buffer == 0) fatal(ctx, "SJX completion call-back without a buffer");
    s32 count = ld<s32>(ctx, buffer + 0);
    call(ctx, func_00265F60, self);
    for (s32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 e = buffer + SjxMessage::entries + SjxMessage::entry_size * (u32)i;
        if (ld<s8>(ctx, e) != 0) continue;
        u32 h = ld<u32>(ctx, e + 4);
        sj_call(ctx, SjxHandle::sj.get(ctx, h), SjInterface::put, self, (u32)(s32)ld<s8>(ctx, e + 1), e + 8);
    }
    call(ctx, func_00265F78, self);
}

// The chunks for the IOP: from each handle in table order all its line offers, up to 128.
GUEST_FUNCTION_EU(0x00268BA0, 0x110, func_00268BA0) {
    u32 buffer = arg<1>(ctx);
    call(ctx, func_00265F60, self);
    u32 n = 0;
    Frame f(ctx, 16);
    u32 chunk = f.at(0);
    for (u32 i = 0; i < SjxHandle::count && n < SjxMessage::max_entries; ++i) {
        poll(ctx);
        u32 h = sjx_record(i);
        if (SjxHandle::state.get(ctx, h) != 1) continue;
        while (n < SjxMessage::max_entries) {
            poll(ctx);
            u32 line = SjxHandle::line.get(ctx, h);
            sj_call(ctx, SjxHandle::sj.get(ctx, h), SjInterface::get, self, line, k_sjx_all, chunk);
            if (SjChunk::count.get(ctx, chunk) == 0) break;
            u32 e = buffer + SjxMessage::entries + SjxMessage::entry_size * n;
            st<u8>(ctx, e + 0, 0);
            st<u8>(ctx, e + 1, (u8)line);
            st<u16>(ctx, e + 2, SjxHandle::sequence.get(ctx, h));
            st<u32>(ctx, e + 4, SjxHandle::iop_id.get(ctx, h));
            sj_chunk_set(ctx, e + 8, SjChunk::address.get(ctx, chunk), SjChunk::count.get(ctx, chunk));
            ++n;
        }
    }
    call(ctx, func_00265F78, self);
    SjxMessage::count.set(ctx, buffer, n);
}

}  // namespace guest
