// The decision whether to decode or skip a picture whose first slice reached the front of the
// input: the handle's settings for I, P and B pictures, a start position, empty pictures, the
// references lost by earlier skips, and lateness against the playback clock; and the skip.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Each picture runs through a chain of tests where the first vote to skip ends the chain, and the
// outcome then updates the decoder record's skip state, which the next picture's reference test
// reads. State 2 holds back P and B pictures, 3 holds back B pictures, and 5 holds back none.
// func_0028D000 only decides; func_0028D570 is the separate step that consumes the data and marks
// a skipped first field. It must run before the second field is judged, because that field takes
// its answer from the mark.
GUEST_DECLARE2(func_0028D260, 0x0028D260, 0x002901B0);
GUEST_DECLARE2(func_0028D2B0, 0x0028D2B0, 0x00290200);
GUEST_DECLARE2(func_0028D300, 0x0028D300, 0x00290250);
GUEST_DECLARE2(func_0028D0F8, 0x0028D0F8, 0x00290048);
GUEST_DECLARE2(func_0028D3E0, 0x0028D3E0, 0x00290330);
GUEST_DECLARE2(func_0028D158, 0x0028D158, 0x002900A8);
GUEST_DECLARE2(func_0028D660, 0x0028D660, 0x002905B0);
GUEST_DECLARE2(func_0028B9B8, 0x0028B9B8, 0x0028E908);
GUEST_DECLARE2(func_0028B910, 0x0028B910, 0x0028E860);
GUEST_DECLARE2(func_0026BF08, 0x0026BF08, 0x0026EE58);
GUEST_DECLARE2(func_00274E18, 0x00274E18, 0x00277D68);
GUEST_DECLARE2(func_002752C0, 0x002752C0, 0x00278210);
GUEST_DECLARE2(func_00275E08, 0x00275E08, 0x00278D58);
GUEST_DECLARE2(func_00275B20, 0x00275B20, 0x00278A70);

KV_INLINE u32 skip_decision_type(GuestContext* ctx, u32 record) { return SfdVideoDecoder::picture_coding_type.get(ctx, record); }

GUEST_FUNCTION2(0x0028D000, 244, 0x0028FF50, 244, func_0028D000) {
    u32 handle = arg<0>(ctx), chunk = arg<1>(ctx), record = sfd_decoder(ctx, handle);
    u32 type = skip_decision_type(ctx, record);
    // Settings 47 (skip) and 39 (decode) force the answer, 47 winning when both are 1. Both return
    // before func_0028D158, so the skip state stays as it was.
    if (sfd_setting(ctx, handle, 47) == 1) return ret(ctx, 1);
    if (sfd_setting(ctx, handle, 39) == 1) return ret(ctx, 0);
    // A second field follows its first, so a pair is not split and the skip state does not advance
    // twice for one picture.
    if (SfdVideoDecoder::field_parity.get(ctx, record) != 0) return ret(ctx, SfdVideoDecoder::first_field_skipped.get(ctx, record));
    // The order matters because later tests have side effects: a picture already rejected is
    // counted neither as empty nor as a lateness skip.
    u32 skip = call(ctx, func_0028D260, self, handle) != 0 || call(ctx, func_0028D2B0, self, handle, type) != 0 ||
                       call(ctx, func_0028D300, self, handle, type, chunk) != 0 || call(ctx, func_0028D0F8, self, handle, type) != 0
                   ? 1u
                   : (call(ctx, func_0028D3E0, self, handle, type) != 0 ? 1u : 0u);
    call(ctx, func_0028D158, self, handle, record + SfdVideoDecoder::info, skip);
    ret(ctx, skip);
}

// Before the start position while nothing has been decoded.
GUEST_FUNCTION2(0x0028D260, 80, 0x002901B0, 80, func_0028D260) {
    u32 handle = arg<0>(ctx);
    s32 start = SfdHandle::start_picture.get(ctx, handle);
    // A negative start means no start position is set; once a picture has been decoded the test no
    // longer applies.
    if (start < 0 || TimeCodeRecord::valid.get(ctx, handle + SfdHandle::first_decoded) != 0) return ret(ctx, 0);
    u32 not_after = call(ctx, func_0026BF08, self, start, SfdHandle::start_rate.get(ctx, handle),
                         ld<s32>(ctx, handle + SfdTimes::latest_number), ld<s32>(ctx, handle + SfdTimes::latest_rate));
    ret(ctx, not_after == 0 ? 1u : 0u);
}

GUEST_FUNCTION2(0x0028D2B0, 80, 0x00290200, 80, func_0028D2B0) {
    u32 handle = arg<0>(ctx), type = arg<1>(ctx);
    // Types 1 to 3 (I, P, B) map to settings 2 to 4, where 0 means skip, so P reads setting 3. Any
    // other type is skipped.
    if (type < 1 || type > 3) return ret(ctx, 1);
    ret(ctx, sfd_setting(ctx, handle, 1 + type) == 0 ? 1u : 0u);
}

// An empty P or B picture, counted.
GUEST_FUNCTION2(0x0028D300, 224, 0x00290250, 224, func_0028D300) {
    u32 handle = arg<0>(ctx), type = arg<1>(ctx), chunk = arg<2>(ctx);
    if (sfd_setting(ctx, handle, 7) != 0 || (type != 2 && type != 3)) return ret(ctx, 0);
    // A 720x576 picture has 45 * 36 = 1620 macroblocks.
    u32 macroblocks = ld<u32>(ctx, handle + SfdHandle::stream_info + 8) * ld<u32>(ctx, handle + SfdHandle::stream_info + 12);
    u32 a = SjChunk::address.get(ctx, chunk), n = (u32)SjChunk::count.get(ctx, chunk);
    u32 r = call(ctx, type == 3 ? func_00274E18 : func_002752C0, self, a, n, macroblocks);
    if (r != 0) {
        if (type == 3) SfdHandle::empty_b_pictures.set(ctx, handle, SfdHandle::empty_b_pictures.get(ctx, handle) + 1);
        else SfdHandle::empty_p_pictures.set(ctx, handle, SfdHandle::empty_p_pictures.get(ctx, handle) + 1);
    }
    ret(ctx, r);
}

GUEST_FUNCTION2(0x0028D0F8, 92, 0x00290048, 92, func_0028D0F8) {
    u32 handle = arg<0>(ctx), type = arg<1>(ctx);
    s32 state = SfdVideoDecoder::skip_state.get(ctx, sfd_decoder(ctx, handle));
    ret(ctx, (state == 3 && type == 3) || (state == 2 && (type == 2 || type == 3)) ? 1u : 0u);
}

// Late: the picture would be due before the playback clock by more than the margin.
GUEST_FUNCTION2(0x0028D3E0, 376, 0x00290330, 376, func_0028D3E0) {
    u32 handle = arg<0>(ctx), type = arg<1>(ctx), record = sfd_decoder(ctx, handle);
    // Counts from the first decoded picture: a total of 10, latest number 105 and first number 100
    // give 15. Before any decoding it is 0.
    s32 n = TimeCodeRecord::valid.get(ctx, handle + SfdHandle::first_decoded) != 0
                ? SfdHandle::picture_total.get(ctx, handle) + ld<s32>(ctx, handle + SfdTimes::latest_number) -
                      ld<s32>(ctx, handle + SfdTimes::first_decoded_number)
                : 0;
    s32 r = ld<s32>(ctx, handle + SfdTimes::latest_rate);
    // A call-back replaces the whole lateness test, including the skip limit, and its skips are
    // not added to lateness_skips.
    if (u32 callback = SfdHandle::skip_callback.get(ctx, handle)) return ret(ctx, call_ptr(ctx, callback, self, handle, type, n, r));
    u32 block = handle + SfdHandle::time_block;
    if (type == 1) call(ctx, func_002950A8, self, block, n);
    if (type == 1 || type == 2) n = (s32)call(ctx, func_00295148, self, block, n);
    // Once lateness_skips reaches setting 38 the picture is decoded however late it is, unless
    // func_00296990 answers more than 1000.
    if ((s32)call(ctx, func_00296990, self, handle) <= 1000 &&
        SfdVideoDecoder::lateness_skips.get(ctx, record) >= (s32)sfd_setting(ctx, handle, 38))
        return ret(ctx, 0);
    Frame f(ctx, 0x10);
    call(ctx, func_00295758, self, handle, f.at(0), f.at(4));
    s32 clock = ld<s32>(ctx, f.at(0)), clock_rate = ld<s32>(ctx, f.at(4));
    if (clock < 0) return ret(ctx, 0);
    s32 numerator = (s32)sfd_setting(ctx, handle, 42), denominator = (s32)sfd_setting(ctx, handle, 43);
    s32 margin = 0;
    if (denominator != 0) {
        // The margin is in pictures, truncated: rate 30000 with 1/10000 gives 3, so picture 90 is
        // compared as 87.
        margin = r * numerator / denominator;
    } else {
        // The margin's fraction comes from the handle's settings; a zero denominator would trap.
        static u32 told;
        if (!told++) log_line("sofdec", "picture skip: lateness margin %d/0 taken as 0", numerator);
    }
    if (call(ctx, func_0026BF08, self, clock, clock_rate, n - margin, r) == 0) {
        SfdVideoDecoder::lateness_skips.set(ctx, record, SfdVideoDecoder::lateness_skips.get(ctx, record) + 1);
        return ret(ctx, 1);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x0028D558, 24, 0x002904A8, 24, func_0028D558) {
    // Hands out the margin fraction that func_0028D3E0 uses, numerator first.
    u32 handle = arg<0>(ctx);
    st<u32>(ctx, arg<2>(ctx), sfd_setting(ctx, handle, 42));
    st<u32>(ctx, arg<3>(ctx), sfd_setting(ctx, handle, 43));
}

// The skip state after a decision: a closed GOP clears it, a broken link or a skipped anchor
// makes P and B pictures wait for a decoded picture.
GUEST_FUNCTION2(0x0028D158, 264, 0x002900A8, 264, func_0028D158) {
    u32 handle = arg<0>(ctx), info = arg<1>(ctx), skipped = arg<2>(ctx), record = sfd_decoder(ctx, handle);
    s32 state = SfdVideoDecoder::skip_state.get(ctx, record);
    if (SfdVideoDecoder::new_gop.get(ctx, record) != 0) {
        Frame f(ctx, 0x10);
        call(ctx, func_00275E08, self, SfdVideoDecoder::unit.get(ctx, record), f.at(0), f.at(4));
        u32 broken = ld<u32>(ctx, f.at(4));
        if (ld<u32>(ctx, f.at(0)) == 1) {
            state = 5;
        } else {
            // With setting 73 at 1, an open GOP met before anything was decoded counts as broken,
            // because its leading B pictures may refer to a picture that was never decoded.
            if (TimeCodeRecord::valid.get(ctx, handle + SfdHandle::first_decoded) == 0 && sfd_setting(ctx, handle, 73) == 1) broken = 1;
            if (broken == 1) state = 2;
        }
    }
    u32 type = MpegStreamInfo::picture_coding_type.get(ctx, info);
    if (skipped != 0) {
        if (type == 1 || type == 2) state = 2;
    } else if (state == 2) {
        state = 3;
    } else if (state == 3) {
        state = 5;
    }
    SfdVideoDecoder::skip_state.set(ctx, record, state);
}

GUEST_FUNCTION2(0x0028D570, 240, 0x002904C0, 240, func_0028D570) {
    u32 handle = arg<0>(ctx), sj = arg<1>(ctx), record = sfd_decoder(ctx, handle);
    call(ctx, func_0028D660, self, handle);
    u32 before = call(ctx, func_002675B0, self, sj, 0u, 1u);
    u32 r = call(ctx, func_00275B20, self, SfdVideoDecoder::unit.get(ctx, record), sj);
    u32 used = call(ctx, func_002675B0, self, sj, 0u, 1u) - before;
    u32 code = call(ctx, func_0028B9B8, self, handle, r, used, 0xFF000F07u);
    // The consumed amount is passed on even when the skip failed, so this stays ahead of the error
    // return.
    call(ctx, func_0028B910, self, handle, used);
    if (code != 0) return ret(ctx, code);
    // A failed skip returns before this point, leaving the field mark and the skipped-picture
    // count untouched.
    if (SfdVideoDecoder::field_parity.get(ctx, record) == 0) SfdVideoDecoder::first_field_skipped.set(ctx, record, 1);
    call(ctx, func_00292A88, self, handle, 1u, skip_decision_type(ctx, record));
    ret(ctx, 0);
}

}  // namespace guest
