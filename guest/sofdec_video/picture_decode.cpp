// The decoding of one picture the skip decision let through: a picture entry prepared with the
// picture's information, time stamp and reference descriptors, the IPU driver's decoding into
// its buffer, field pictures kept together, anchors moved on, user data attached, and the frame
// handed to the picture list.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

GUEST_DECLARE2(func_0028D988, 0x0028D988, 0x002908D8);
GUEST_DECLARE2(func_0028DC90, 0x0028DC90, 0x00290BE0);
GUEST_DECLARE2(func_0028DE30, 0x0028DE30, 0x00290D80);
GUEST_DECLARE2(func_0028DFC0, 0x0028DFC0, 0x00290F10);
GUEST_DECLARE2(func_0028E068, 0x0028E068, 0x00290FB8);
GUEST_DECLARE2(func_0028E1E0, 0x0028E1E0, 0x00291130);
GUEST_DECLARE2(func_0028DD18, 0x0028DD18, 0x00290C68);
GUEST_DECLARE2(func_0028DED8, 0x0028DED8, 0x00290E28);
GUEST_DECLARE2(func_0028D570, 0x0028D570, 0x002904C0);
GUEST_DECLARE2(func_0028B9B8, 0x0028B9B8, 0x0028E908);
GUEST_DECLARE2(func_0028B910, 0x0028B910, 0x0028E860);
GUEST_DECLARE2(func_0028F390, 0x0028F390, 0x002922E0);
GUEST_DECLARE2(func_0028F418, 0x0028F418, 0x00292368);
GUEST_DECLARE2(func_0028F428, 0x0028F428, 0x00292378);
GUEST_DECLARE2(func_0028F440, 0x0028F440, 0x00292390);
GUEST_DECLARE2(func_0028F480, 0x0028F480, 0x002923D0);
GUEST_DECLARE2(func_0028F2E0, 0x0028F2E0, 0x00292230);
GUEST_DECLARE2(func_00290CE8, 0x00290CE8, 0x00293C38);
GUEST_DECLARE2(func_00290E30, 0x00290E30, 0x00293D80);
GUEST_DECLARE2(func_002904D0, 0x002904D0, 0x00293420);
GUEST_DECLARE2(func_00277FA8, 0x00277FA8, 0x0027AEF8);
GUEST_DECLARE2(func_00274C00, 0x00274C00, 0x00277B50);
GUEST_DECLARE2(func_00274A68, 0x00274A68, 0x002779B8);

// A table of words indexed by the picture type; the look-ahead masks the type to three bits, so
// the index runs from 0 to 7.
constexpr SfdDatum k_picture_user_kinds{0x004B1430, "Sofdec video: the user-data kinds by picture type"};
constexpr u32 k_picture_missing_reference = 1;  // the preparation's answer for a P or B picture without its anchors

KV_INLINE bool picture_decode_anchor_type(u32 type) { return type == 1 || type == 2; }

// A reference descriptor from an anchor's buffer: luma plane, then the two chroma planes, lines
// raised to 64 bytes.
static void picture_decode_descriptor(GuestContext* ctx, u32 d, u32 anchor, u32 pi) {
    // Without an anchor the whole 16-byte descriptor is cleared, so no addresses from an earlier
    // picture remain in it.
    if (anchor == 0) {
        for (u32 o = 0; o < 16; o += 4) st<u32>(ctx, d + o, 0);  // no poll: four words
        return;
    }
    u32 mbw = (MpegStreamInfo::horizontal_size.get(ctx, pi) + 15) / 16, mbh = (MpegStreamInfo::vertical_size.get(ctx, pi) + 15) / 16;
    // For 720 by 480 there are 45 by 30 macroblocks. The luma line of 720 becomes 768 and the
    // chroma line of 360 becomes 384, so the first chroma plane starts 768 * 480 = 368640 bytes
    // after luma and the second 92160 bytes later.
    u32 luma_stride = (mbw * 16 + 63) & ~63u, chroma_stride = (mbw * 8 + 63) & ~63u;
    u32 luma = VideoPictureEntry::buffer.get(ctx, anchor);
    u32 chroma1 = luma + luma_stride * 16 * mbh, chroma2 = chroma1 + chroma_stride * 8 * mbh;
    // The planes are not stored in memory order: both chroma addresses come first and luma third,
    // followed by the two line lengths as halfwords, chroma first.
    st<u32>(ctx, d, chroma1);
    st<u32>(ctx, d + 4, chroma2);
    st<u32>(ctx, d + 8, luma);
    st<u16>(ctx, d + 12, (u16)chroma_stride);
    st<u16>(ctx, d + 14, (u16)luma_stride);
}

// Prepares an entry, decodes into it and then either releases it or completes it. An entry reaches
// the picture list only when its frame is whole, so the first of two field pictures leaves it
// waiting in first_field. Answers 0 when no entry was free or nothing was decoded, and the error
// code when decoding failed.
GUEST_FUNCTION2(0x0028D6D8, 684, 0x00290628, 684, func_0028D6D8) {
    using namespace SfdVideoDecoder;
    u32 handle = arg<0>(ctx), sj = arg<1>(ctx), record = sfd_decoder(ctx, handle), pi = record + info;
    Frame f(ctx, 0x60);
    // The block takes the first 48 bytes of the frame: two reference descriptors of 16 bytes, the
    // buffer address at 32, the information's address at 36, and two result counts at 40 and 44.
    u32 block = f.at(0), entry_out = f.at(0x30), first = f.at(0x34), second = f.at(0x38);
    u32 prepared = call(ctx, func_0028D988, self, handle, pi, block, entry_out);
    // A P or B picture whose anchors were never decoded has nothing to be predicted from: it is
    // skipped as the skip decision would.
    if (prepared == k_picture_missing_reference) return ret(ctx, call(ctx, func_0028D570, self, handle, sj));
    // What is left here is the lack of a free entry. It is no error: no_free_entry has been set,
    // and the picture has not been decoded.
    if (prepared != 0) return ret(ctx, 0);
    u32 e = ld<u32>(ctx, entry_out);
    // Must follow the preparation, which moves the anchors on: only then is older_anchor the
    // picture that a P picture is predicted from.
    call(ctx, func_0028DC90, self, handle, record, first, second);
    call(ctx, func_0028E1E0, self, VideoPictureEntry::user_pair.get(ctx, e), user_slot.addr(record));
    call(ctx, func_0028DD18, self, handle);
    u32 type = picture_coding_type.get(ctx, record);
    // The clock and the input line are read on both sides of the decoding; the differences are the
    // time spent and the amount of input used.
    u32 t0 = call(ctx, func_0029C800, self), b0 = call(ctx, func_002675B0, self, sj, 0u, 1u);
    u32 r = call(ctx, func_00290CE8, self, unit.get(ctx, record), sj, block, handle);
    u32 t1 = call(ctx, func_0029C800, self), b1 = call(ctx, func_002675B0, self, sj, 0u, 1u);
    // The statistics are kept per picture type, 32 bytes each, so a B picture's go 96 bytes into
    // the table.
    call(ctx, func_002969B8, self, handle + SfdHandle::decode_time_stats + 32 * (type & 7), t1 - t0);
    // Added before the result is judged, so the counts of a failed decoding enter the totals too.
    SfdHandle::result_total_a.set(ctx, handle, SfdHandle::result_total_a.get(ctx, handle) + ld<u32>(ctx, block + 40));
    SfdHandle::result_total_b.set(ctx, handle, SfdHandle::result_total_b.get(ctx, handle) + ld<u32>(ctx, block + 44));
    u32 code = call(ctx, func_0028B9B8, self, handle, r, b1 - b0, 0xFF000F06u);
    call(ctx, func_0028B910, self, handle, b1 - b0);
    if (code != 0) {
        call(ctx, func_0028F418, self, e);
        return ret(ctx, code);
    }
    // No input was used, so there is no new picture. The entry is released unless it already holds
    // the first field of a frame, which still waits for its second.
    if (b1 == b0) {
        if (first_field.get(ctx, record) == 0) call(ctx, func_0028F418, self, e);
        return ret(ctx, 0);
    }
    call(ctx, func_0028F2E0, self, handle, 0u);
    call(ctx, func_0028DE30, self, handle, e);
    call(ctx, func_0028DFC0, self, handle, e, sj);
    VideoPictureEntry::sequences.set(ctx, e, sequences.get(ctx, record));
    // Damage adds up along the prediction: with 2 inherited from the anchors, 3 from this decoding
    // and reference_damaged 0, the entry gets 5.
    VideoPictureEntry::damage.set(ctx, e, (s32)reference_damaged.get(ctx, record) + ld<s32>(ctx, first) + ld<s32>(ctx, block + 40));
    VideoPictureEntry::second_count.set(ctx, e, ld<s32>(ctx, block + 44) + ld<s32>(ctx, second));
    // Structure 3 is a whole frame. A field picture with nothing pending opens a pair and leaves
    // its entry here, where the preparation finds it for the second field; that field, like a
    // whole frame, clears it.
    if (picture_structure.get(ctx, record) != 3 && first_field.get(ctx, record) == 0) first_field.set(ctx, record, e);
    else first_field.set(ctx, record, 0);
    first_field_skipped.set(ctx, record, 0);
    header_accepted.set(ctx, record, 0);
    if (first_field.get(ctx, record) == 0) {
        // In layout 3 an anchor is still needed as a reference after it is finished, so it takes a
        // different call from the other pictures. The preparation hands it to func_0028F480 once
        // two newer anchors have replaced it.
        if (SfdHandle::output_layout.get(ctx, handle) == 3 && picture_decode_anchor_type(type)) call(ctx, func_0028F440, self, e);
        else call(ctx, func_0028F428, self, e);
        call(ctx, func_00277FA8, self, unit.get(ctx, record), SfdHandle::unit_word_a.addr(handle), SfdHandle::unit_word_b.addr(handle));
        lateness_skips.set(ctx, record, 0);
    }
    call(ctx, func_00292A20, self, handle, 1u, type);
    ret(ctx, 0);
}

// Picks the entry, checks the references, moves the anchors on and fills the block for the
// decoder. Answers 0 with the entry in out, -1 when no entry is free, or
// k_picture_missing_reference; out is written only on success.
GUEST_FUNCTION2(0x0028D988, 776, 0x002908D8, 776, func_0028D988) {
    using namespace SfdVideoDecoder;
    u32 handle = arg<0>(ctx), pi = arg<1>(ctx), block = arg<2>(ctx), out = arg<3>(ctx), record = sfd_decoder(ctx, handle);
    u32 pending = first_field.get(ctx, record);
    // The second field of a frame goes into the entry of the first, so a new one is taken only
    // when nothing is pending.
    u32 e = pending != 0 ? pending : call(ctx, func_0028F390, self, handle);
    if (e == 0) {
        SfdHandle::no_free_entry.set(ctx, handle, 1);
        return ret(ctx, (u32)-1);
    }
    u32 type = MpegStreamInfo::picture_coding_type.get(ctx, pi);
    if (SfdHandle::output_layout.get(ctx, handle) == 3) {
        u32 older = older_anchor.get(ctx, record), newer = newer_anchor.get(ctx, record);
        // The anchors have not been moved yet for a new P picture, so its reference is still
        // newer. For a second field the first has already moved them, newer is the frame being
        // decoded, and older is checked instead. A B picture needs both.
        bool missing = (type == 2 && (pending == 0 ? newer : older) == 0) || (type == 3 && (older == 0 || newer == 0));
        if (missing) {
            static u32 told;
            if (!told++) log_line("sofdec", "video decoder: a predicted picture without its reference pictures is skipped");
            // A pending entry holds a decoded first field, so only an entry taken just now is
            // given back.
            if (pending == 0) call(ctx, func_0028F418, self, e);
            return ret(ctx, k_picture_missing_reference);
        }
    }
    sfd_copy(ctx, e + VideoPictureEntry::info, pi, MpegStreamInfo::area);
    VideoPictureEntry::time_stamp.set(ctx, e, (u64)time_stamp.get(ctx, record));
    if (SfdHandle::output_layout.get(ctx, handle) == 3) {
        // Done once per frame: a second field moving the anchors again would put the same entry in
        // both places. With anchors 0 and 3 in place, a new P picture 6 releases 0 and leaves
        // older = 3 and newer = 6.
        if (picture_decode_anchor_type(type) && pending == 0) {
            call(ctx, func_0028F480, self, older_anchor.get(ctx, record));
            older_anchor.set(ctx, record, newer_anchor.get(ctx, record));
            newer_anchor.set(ctx, record, e);
        }
        // Built after the move, so older is the forward reference for both P and B pictures, and
        // newer is the backward reference of a B picture.
        picture_decode_descriptor(ctx, block, older_anchor.get(ctx, record), pi);
        picture_decode_descriptor(ctx, block + 16, newer_anchor.get(ctx, record), pi);
    } else {
        if (picture_decode_anchor_type(type)) {
            newer_anchor.set(ctx, record, e);
            forward_slot.set(ctx, record, forward_slot.get(ctx, record) ^ 1);
            backward_slot.set(ctx, record, backward_slot.get(ctx, record) ^ 1);
        }
        // In the other layouts the references come from two ready-made descriptors of 16 bytes in
        // the decoder's record; the low bit of each slot number picks one.
        sfd_copy(ctx, block, record + descriptors + 16 * (forward_slot.get(ctx, record) & 1), 16);
        sfd_copy(ctx, block + 16, record + descriptors + 16 * (backward_slot.get(ctx, record) & 1), 16);
    }
    st<u32>(ctx, block + 32, VideoPictureEntry::buffer.get(ctx, e));
    st<u32>(ctx, block + 36, e + VideoPictureEntry::info);
    // The counts start at 0 because the caller adds them to its totals even if the decoding fails.
    st<u32>(ctx, block + 40, 0);
    st<u32>(ctx, block + 44, 0);
    SfdHandle::no_free_entry.set(ctx, handle, 0);
    st<u32>(ctx, out, e);
    ret(ctx, 0);
}

// The counts a predicted picture inherits from its anchors (the 32-bit colour layout only).
GUEST_FUNCTION2(0x0028DC90, 132, 0x00290BE0, 132, func_0028DC90) {
    using namespace SfdVideoDecoder;
    u32 handle = arg<0>(ctx), record = arg<1>(ctx), first = arg<2>(ctx), second = arg<3>(ctx);
    s32 a = 0, b = 0;
    if (SfdHandle::output_layout.get(ctx, handle) == 3) {
        u32 type = picture_coding_type.get(ctx, record), older = older_anchor.get(ctx, record), newer = newer_anchor.get(ctx, record);
        // A P picture inherits from older alone and a B picture from both: with damage 2 in older
        // and 1 in newer, P gets 2 and B gets 3. Other types and layouts get 0.
        if ((type == 2 || type == 3) && older != 0) {
            a = VideoPictureEntry::damage.get(ctx, older);
            b = VideoPictureEntry::second_count.get(ctx, older);
        }
        if (type == 3 && newer != 0) {
            a += VideoPictureEntry::damage.get(ctx, newer);
            b += VideoPictureEntry::second_count.get(ctx, newer);
        }
    }
    st<s32>(ctx, first, a);
    st<s32>(ctx, second, b);
}

GUEST_FUNCTION2(0x0028DE30, 164, 0x00290D80, 164, func_0028DE30) {
    u32 handle = arg<0>(ctx), e = arg<1>(ctx);
    sfd_copy(ctx, e + VideoPictureEntry::time_record, handle + SfdHandle::latest_header, TimeCodeRecord::size);
    // The context word is written only when func_002904D0 does not answer 0; otherwise the entry
    // keeps the value it had.
    if (call(ctx, func_002904D0, self, handle) != 0) VideoPictureEntry::context_word.set(ctx, e, (s32)call(ctx, func_00290E30, self, handle));
    call(ctx, func_0028DED8, self, handle, e);
}

// The picture's user data: an anchor's are kept for the B pictures that follow it.
GUEST_FUNCTION2(0x0028DFC0, 168, 0x00290F10, 168, func_0028DFC0) {
    u32 handle = arg<0>(ctx), e = arg<1>(ctx), sj = arg<2>(ctx), record = sfd_decoder(ctx, handle);
    u32 pair = VideoPictureEntry::user_pair.get(ctx, e), saved = record + SfdVideoDecoder::saved_user;
    // Saved before the look-ahead below can overwrite the pair, so the B pictures that follow get
    // the data the anchor itself came with.
    if (picture_decode_anchor_type(MpegStreamInfo::picture_coding_type.get(ctx, e + VideoPictureEntry::info)))
        call(ctx, func_0028E1E0, self, saved, pair);
    Frame f(ctx, 0x10);
    u32 kind = f.at(0), address = f.at(4), bytes = f.at(8);
    call(ctx, func_0028E068, self, sj, kind, address, bytes);
    // Kind 3 means the data ahead in the input belongs to this entry. If none was found its length
    // is 0, which leaves the entry with empty user data rather than the saved data.
    if (ld<u32>(ctx, kind) == 3) {
        call(ctx, memcpy, self, ld<u32>(ctx, pair), ld<u32>(ctx, address), ld<u32>(ctx, bytes));
        st<u32>(ctx, pair + 4, ld<u32>(ctx, bytes));
    } else {
        call(ctx, func_0028E1E0, self, pair, saved);
    }
}

// A look at the next picture in the input: its user-data kind and, for kind 3, its user data.
GUEST_FUNCTION2(0x0028E068, 372, 0x00290FB8, 372, func_0028E068) {
    u32 sj = arg<0>(ctx), kind = arg<1>(ctx), address = arg<2>(ctx), bytes = arg<3>(ctx);
    // Cleared first, so every path that stops early reports no kind and no data.
    st<u32>(ctx, kind, 0);
    st<u32>(ctx, address, 0);
    st<u32>(ctx, bytes, 0);
    Frame f(ctx, 0x10);
    u32 chunk = f.at(0);
    // Takes all the available input just to look at it. The same chunk is put back at the single
    // exit below, so nothing is consumed; an early return in between would lose it.
    sfd_sj(ctx, sj, SjInterface::get, self, 1u, 0x7FFFFFFFu, chunk);
    u32 a = SjChunk::address.get(ctx, chunk), end = a + (u32)SjChunk::count.get(ctx, chunk);
    bool failed = false;
    u32 p = call(ctx, func_00274C00, self, a, end - a, (u32)KIND_HEADERS);
    if (p == 0) {
        failed = true;
    } else if (call(ctx, func_00274A68, self, p) == KIND_PICTURE) {
        // The picture type lies in the sixth byte from the start code, so at least six bytes must
        // be present.
        if (p + 6 > end) {
            failed = true;
        } else {
            // After the 4-byte start code come 10 bits of temporal reference and then the 3-bit
            // type, in bits 5 to 3 of byte 5. A byte of 0x18 gives type 3, a B picture, and so the
            // word at offset 12 of the table.
            u32 k = ld<u32>(ctx, sfd_data(ctx, k_picture_user_kinds) + 4 * ((ld<u8>(ctx, p + 5) >> 3) & 7));
            st<u32>(ctx, kind, k);
            if (k == 3) {
                // The search also stops at kind 2, so user data lying beyond that point is not
                // taken for this picture's.
                u32 q = call(ctx, func_00274C00, self, p, end - p, (u32)(KIND_USER_DATA | 2));
                if (q != 0 && call(ctx, func_00274A68, self, q) == KIND_USER_DATA) {
                    u32 slice = call(ctx, func_00274C00, self, q, end - q, 2u);
                    if (slice != 0) {
                        st<u32>(ctx, address, q);
                        // The length runs from the user data's start code to the next code of kind
                        // 2: with q at 40 and that code at 100 it is 60 bytes, start code
                        // included.
                        st<u32>(ctx, bytes, slice - q);
                    } else {
                        failed = true;
                    }
                }
            }
        }
    }
    if (failed) st<u32>(ctx, sfd_data(ctx, k_look_ahead_failures), ld<u32>(ctx, sfd_data(ctx, k_look_ahead_failures)) + 1);
    sfd_sj(ctx, sj, SjInterface::unget, self, 1u, chunk);
}

// Both arguments are pairs of a buffer address and a length. The bytes are copied and dst keeps
// its own buffer, so later changes to the source's do not reach it. A source of length 0 simply
// empties dst.
GUEST_FUNCTION2(0x0028E1E0, 68, 0x00291130, 68, func_0028E1E0) {
    u32 dst = arg<0>(ctx), src = arg<1>(ctx);
    call(ctx, memcpy, self, ld<u32>(ctx, dst), ld<u32>(ctx, src), ld<u32>(ctx, src + 4));
    st<u32>(ctx, dst + 4, ld<u32>(ctx, src + 4));
}

}  // namespace guest
