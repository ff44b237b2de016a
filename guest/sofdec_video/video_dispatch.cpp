// The entry of the SFD core's video step into the IPU pipeline: the dispatch of the unit at the
// front of the video input by its start-code kind, the handle's byte counters, the check of a
// sub-step's result, the drop of bytes before the next wanted unit, and the search for the last
// start code in the two parts of a ring buffer's data.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Takes one unit at the front of the video input and routes it by its kind bits to the header,
// picture or end handling, or drops it. The main routine returns an error code and separately sets
// a word that tells the caller to go round again, while need_input on the handle signals that more
// data is wanted. Small helpers fetch the input's data as two address and length pairs, since the
// ring buffer may wrap, and move the read position. Whoever moves that position must also keep the
// handle's 64-bit byte totals in step.
GUEST_DECLARE2(func_0028B958, 0x0028B958, 0x0028E8A8);
GUEST_DECLARE2(func_0028B9A0, 0x0028B9A0, 0x0028E8F0);
GUEST_DECLARE2(func_0028B520, 0x0028B520, 0x0028E470);
GUEST_DECLARE2(func_0028B910, 0x0028B910, 0x0028E860);
GUEST_DECLARE2(func_0028E228, 0x0028E228, 0x00291178);
GUEST_DECLARE2(func_0028E388, 0x0028E388, 0x002912D8);
GUEST_DECLARE2(func_0028B570, 0x0028B570, 0x0028E4C0);
GUEST_DECLARE2(func_0028B628, 0x0028B628, 0x0028E578);
GUEST_DECLARE2(func_0028B850, 0x0028B850, 0x0028E7A0);
GUEST_DECLARE2(func_0028BA50, 0x0028BA50, 0x0028E9A0);
GUEST_DECLARE2(func_0028D000, 0x0028D000, 0x0028FF50);
GUEST_DECLARE2(func_0028D570, 0x0028D570, 0x002904C0);
GUEST_DECLARE2(func_0028D6D8, 0x0028D6D8, 0x00290628);
GUEST_DECLARE2(func_0028F2C0, 0x0028F2C0, 0x00292210);
GUEST_DECLARE2(func_0028F2E0, 0x0028F2E0, 0x00292230);
GUEST_DECLARE2(func_00274A68, 0x00274A68, 0x002779B8);
GUEST_DECLARE2(func_00274B00, 0x00274B00, 0x00277A50);

KV_INLINE s32 video_dispatch_input(GuestContext* ctx, u32 handle) { return SfdHandle::video_input.get(ctx, handle); }

// Both again and need_input are cleared on entry, so a plain return of 0 means neither progress to
// repeat nor a wish for data. The two are set on different paths below.
GUEST_FUNCTION2(0x0028B258, 712, 0x0028E1A8, 712, func_0028B258) {
    u32 handle = arg<0>(ctx), length = arg<1>(ctx), kind = arg<2>(ctx), junk = arg<3>(ctx), again = arg<4>(ctx);
    st<u32>(ctx, again, 0);
    SfdHandle::need_input.set(ctx, handle, 0);
    u32 record = sfd_decoder(ctx, handle);
    if (call(ctx, func_00291070, self, handle) == 0) {
        if (call(ctx, func_0028B9A0, self, handle) == 1) {
            call(ctx, func_0028F2C0, self, handle);
            return ret(ctx, 0);
        }
        SfdHandle::need_input.set(ctx, handle, 1);
        return ret(ctx, call(ctx, func_0028AF10, self, handle));
    }
    // Until a header has been accepted and accepted_kinds has become KIND_HEADERS, bits outside
    // KIND_HEADERS are stripped. A unit left with no bits falls through to the drop branch, which
    // skips to the next header.
    if (SfdVideoDecoder::accepted_kinds.get(ctx, record) != KIND_HEADERS || SfdVideoDecoder::header_accepted.get(ctx, record) == 0)
        kind &= KIND_HEADERS;
    Frame f(ctx, 0x30);
    u32 sj_out = f.at(0), chunk = f.at(8), result = f.at(16);
    if (call(ctx, func_00285160, self, handle, video_dispatch_input(ctx, handle), sj_out) != 0) return ret(ctx, 0);
    u32 sj = ld<u32>(ctx, sj_out);
    if (sj == 0) return ret(ctx, 0);
    if (kind & 200) call(ctx, func_0028F2E0, self, handle, 1u);
    // If neither query claims the end unit, control falls on. With junk zero, func_0028B958
    // answers 1 for this kind and func_0028F2C0 is called.
    if (kind == KIND_SEQUENCE_END) {
        call(ctx, func_0028B570, self, handle);
        if (call(ctx, func_00285B38, self, handle) != 0) {
            if (call(ctx, func_0028B628, self, handle, sj) == 0) st<u32>(ctx, again, 1);
            return ret(ctx, 0);
        }
        if (call(ctx, func_00285BA0, self, handle) != 0) {
            call(ctx, func_0028B850, self, handle, sj);
            st<u32>(ctx, again, 1);
            return ret(ctx, 0);
        }
    }
    if (junk == 0) {
        if (call(ctx, func_0028B958, self, handle, length, kind) == 1) {
            call(ctx, func_0028F2C0, self, handle);
            return ret(ctx, 0);
        }
        // func_0028B958 has already handled a short unit whose input answers 1. A length of 4 or
        // less that gets here therefore waits for more data, while 5 goes on.
        if ((s32)length <= 4) {
            SfdHandle::need_input.set(ctx, handle, 1);
            return ret(ctx, 0);
        }
    }
    // 76 is 64 + 8 + 4, the kinds handled by func_0028BA50 below; bit 2 has its own branch.
    if ((kind & 76) == 0) {
        if ((kind & 2) == 0) {
            if (kind == KIND_SEQUENCE_END) return ret(ctx, 0);
            // The caller is told to repeat only if bytes were dropped. With a drop of 0 the input
            // has not moved, and repeating would meet the same data again.
            if (call(ctx, func_0028E228, self, handle, 0u, (u32)KIND_HEADERS) != 0) st<u32>(ctx, again, 1);
            return ret(ctx, 0);
        }
        call(ctx, func_0028B520, self, handle, chunk);
        if (call(ctx, func_0028D000, self, handle, chunk) == 0) return ret(ctx, call(ctx, func_0028D6D8, self, handle, sj));
        if (u32 r = call(ctx, func_0028D570, self, handle, sj)) return ret(ctx, r);
        st<u32>(ctx, again, 1);
        return ret(ctx, 0);
    }
    call(ctx, func_0028B520, self, handle, chunk);
    if (u32 r = call(ctx, func_0028BA50, self, handle, chunk, sj, kind, result)) return ret(ctx, r);
    s32 word = ld<s32>(ctx, result);
    if (word == 0) {
        // The accepted kinds widen only when this unit is one of those awaited. With 192, a kind
        // of 64 matches but a kind of 8 does not; with the 200 set by func_0028EF50, 8 matches
        // too.
        if (SfdVideoDecoder::accepted_kinds.get(ctx, record) & kind) SfdVideoDecoder::accepted_kinds.set(ctx, record, KIND_HEADERS);
        SfdVideoDecoder::header_accepted.set(ctx, record, 1);
    }
    // A sequence unit that ends with -2 puts the wait for kinds 192 back, so line-up on a header
    // starts again through the masking above.
    if (kind == KIND_SEQUENCE && word == -2) SfdVideoDecoder::accepted_kinds.set(ctx, record, 192);
    st<u32>(ctx, again, 1);
    ret(ctx, 0);
}

// Answers 1 when nothing further is to be decoded: at a sequence end, or with fewer than 5 bytes
// left while the input query gives 1.
GUEST_FUNCTION2(0x0028B958, 68, 0x0028E8A8, 68, func_0028B958) {
    u32 handle = arg<0>(ctx), length = arg<1>(ctx), kind = arg<2>(ctx);
    if (kind == KIND_SEQUENCE_END) return ret(ctx, 1);
    ret(ctx, (s32)length < 5 && call(ctx, func_0028B9A0, self, handle) == 1 ? 1u : 0u);
}

GUEST_FUNCTION2(0x0028B9A0, 24, 0x0028E8F0, 24, func_0028B9A0) {
    u32 handle = arg<0>(ctx);
    ret(ctx, call(ctx, func_00285878, self, handle, video_dispatch_input(ctx, handle)));
}

GUEST_FUNCTION2(0x0028B520, 76, 0x0028E470, 76, func_0028B520) {
    u32 handle = arg<0>(ctx), chunk = arg<1>(ctx);
    Frame f(ctx, 0x20);
    u32 parts = f.at(0);
    call(ctx, func_00284B88, self, handle, video_dispatch_input(ctx, handle), parts);
    // Only the first part is put in the chunk. When the data wraps, the bytes of the second part
    // are not covered by its count.
    SjChunk::address.set(ctx, chunk, ld<u32>(ctx, parts));
    SjChunk::count.set(ctx, chunk, ld<s32>(ctx, parts + 4));
}

// Moves the input on by n and counts it. The count is sign-extended before the 64-bit addition, so
// 0xFFFFFFFC lowers consumed_total by 4 and does not add about 4 billion.
GUEST_FUNCTION2(0x0028B910, 68, 0x0028E860, 68, func_0028B910) {
    u32 handle = arg<0>(ctx), n = arg<1>(ctx);
    call(ctx, func_002851C0, self, handle, video_dispatch_input(ctx, handle), n);
    SfdHandle::consumed_total.set(ctx, handle, SfdHandle::consumed_total.get(ctx, handle) + (u64)(s64)(s32)n);
}

// A sub-step's result: lack of data after some progress is no error.
GUEST_FUNCTION2(0x0028B9B8, 148, 0x0028E908, 148, func_0028B9B8) {
    u32 handle = arg<0>(ctx), code = arg<3>(ctx);
    s32 result = arg<1, s32>(ctx), consumed = arg<2, s32>(ctx);
    if (result == 0) return ret(ctx, 0);
    if (result == -2 || result == -3) {
        // A result of -2 after 12 consumed bytes returns 0; after 0 bytes, -2 itself is reported
        // in place of the caller's code.
        if (consumed >= 1) return ret(ctx, 0);
        return ret(ctx, call(ctx, func_002879A8, self, handle, (u32)result));
    }
    ret(ctx, call(ctx, func_002879A8, self, handle, code));
}

// Drops the bytes before the next start code of the mask's kinds; returns the count.
GUEST_FUNCTION2(0x0028E228, 348, 0x00291178, 348, func_0028E228) {
    u32 handle = arg<0>(ctx), mask = arg<2>(ctx);
    Frame f(ctx, 0x30);
    u32 parts = f.at(0), kind = f.at(0x20);
    call(ctx, func_00284B88, self, handle, video_dispatch_input(ctx, handle), parts);
    u32 a1 = ld<u32>(ctx, parts), a2 = ld<u32>(ctx, parts + 8);
    s32 l1 = ld<s32>(ctx, parts + 4), l2 = ld<s32>(ctx, parts + 12);
    if (l1 == 0) return ret(ctx, 0);
    u32 p = call(ctx, func_0028AF98, self, parts, mask, kind);
    s32 drop;
    if (p != 0) {
        // The address found is turned into a distance from the read position across both parts.
        // With 100 bytes in part 1 and a hit 20 bytes into part 2, 120 bytes are dropped. An
        // address in neither part drops nothing.
        if (p >= a1 && p < a1 + (u32)l1) drop = (s32)(p - a1);
        else if (p >= a2 && p < a2 + (u32)l2) drop = l1 + (s32)(p - a2);
        else drop = 0;
    } else {
        // A start code is four bytes long, so the last three bytes may be the beginning of one and
        // must stay: 100 bytes without a hit drop 97, and 2 bytes drop 0.
        drop = l1 + l2 - 3;
        if (drop < 0) drop = 0;
    }
    bool junk = false;
    // Up to three leading dropped bytes decide whether the drop counts as junk. If they are all
    // zero, as with stuffing before a start code, only consumed_total grows.
    for (s32 i = 0; i < drop && i < 3; ++i) {
        poll(ctx);
        u32 at = i < l1 ? a1 + (u32)i : a2 + (u32)(i - l1);
        if (ld<u8>(ctx, at) != 0) junk = true;
    }
    call(ctx, func_0028E388, self, handle, (u32)drop);
    if (junk) SfdHandle::junk_total.set(ctx, handle, SfdHandle::junk_total.get(ctx, handle) + (u64)drop);
    SfdHandle::consumed_total.set(ctx, handle, SfdHandle::consumed_total.get(ctx, handle) + (u64)drop);
    ret(ctx, (u32)drop);
}

// Moves the input on without counting; func_0028E228 adds to the totals itself, unlike callers of
// func_0028B910.
GUEST_FUNCTION2(0x0028E388, 32, 0x002912D8, 32, func_0028E388) {
    u32 handle = arg<0>(ctx);
    call(ctx, func_00284C60, self, handle, video_dispatch_input(ctx, handle), arg<1>(ctx));
}

// The total of input bytes delivered, extended to 64 bits from the buffer's running count.
GUEST_FUNCTION2(0x0028E3A8, 88, 0x002912F8, 88, func_0028E3A8) {
    u32 handle = arg<0>(ctx);
    Frame f(ctx, 0x10);
    u32 sj_out = f.at(0), count = f.at(4), other = f.at(8);
    call(ctx, func_00285160, self, handle, video_dispatch_input(ctx, handle), sj_out);
    u32 sj = ld<u32>(ctx, sj_out);
    // Without a buffer the stored total stays as it was.
    if (sj == 0) return;
    call(ctx, func_002858E8, self, sj, count, other);
    call(ctx, func_00285AA0, self, SfdHandle::input_total.get(ctx, handle), ld<u32>(ctx, count));
    // The 64-bit result must be read directly after func_00285AA0, before another call can replace
    // it.
    SfdHandle::input_total.set(ctx, handle, ret64_of(ctx));
}

// The last start code of the mask's kinds in {part 1, part 2}: part 2 first, then the seam, then
// part 1.
GUEST_FUNCTION2(0x0028B0F0, 356, 0x0028E040, 356, func_0028B0F0) {
    u32 parts = arg<0>(ctx), mask = arg<1>(ctx), kind = arg<2>(ctx);
    // A search without a hit returns 0 and leaves this kind at 0.
    st<u32>(ctx, kind, 0);
    u32 a1 = ld<u32>(ctx, parts), a2 = ld<u32>(ctx, parts + 8);
    u32 l1 = ld<u32>(ctx, parts + 4), l2 = ld<u32>(ctx, parts + 12);
    if (l2 != 0) {
        // The search is given the end address and the length, so it works backwards and finds the
        // last code in part 2.
        if (u32 p = call(ctx, func_00274B00, self, a2 + l2, l2, mask)) {
            st<u32>(ctx, kind, call(ctx, func_00274A68, self, p));
            return ret(ctx, p);
        }
    }
    Frame f(ctx, 0x10);
    u32 seam = f.at(0);
    // The seam joins up to three bytes from each side, enough for any four-byte code that
    // straddles the wrap. Six bytes give start positions 0 to 2; with part 2 empty there are at
    // most three bytes and the loop does not run.
    u32 c1 = l1 < 3 ? l1 : 3, c2 = l2 < 3 ? l2 : 3;
    for (u32 i = 0; i < c1; ++i) st<u8>(ctx, seam + i, ld<u8>(ctx, a1 + l1 - c1 + i));  // no poll: three bytes
    for (u32 i = 0; i < c2; ++i) st<u8>(ctx, seam + c1 + i, ld<u8>(ctx, a2 + i));      // no poll: three bytes
    for (s32 pos = 0; pos < (s32)(c1 + c2) - 3; ++pos) {
        poll(ctx);
        u32 k = call(ctx, func_00274A68, self, seam + (u32)pos);
        if (k & mask) {
            st<u32>(ctx, kind, k);
            // The hit lies in the copy, so its position is mapped back to the ring. Each tested
            // position starts in the bytes taken from part 1, for example pos 1 with c1 = 3 gives
            // a1 + l1 - 2.
            return ret(ctx, a1 + l1 - c1 + (u32)pos);
        }
    }
    u32 p = call(ctx, func_00274B00, self, a1 + l1, l1, mask);
    if (p != 0) st<u32>(ctx, kind, call(ctx, func_00274A68, self, p));
    ret(ctx, p);
}

}  // namespace guest
