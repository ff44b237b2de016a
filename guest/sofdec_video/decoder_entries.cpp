// The software video decoder's entries behind the decoder interface (error call-back, header
// skip, user-data outputs, header reading and its results), its error reporting, and the
// header state a new record starts with.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Most functions here first run the record check func_00271E88 through sfd_checked, each with an
// error code to report, and leave at once when it fails. Reports go through func_0026C3C8 to the
// record's own error record or to a shared one. The getters copy values out of the record into
// guest memory the caller supplies. The header values they hand back start out as func_0026C7A8
// seeds them.
GUEST_DECLARE2(func_0026C3C8, 0x0026C3C8, 0x0026F318);
GUEST_DECLARE2(func_0026C418, 0x0026C418, 0x0026F368);
GUEST_DECLARE2(func_0026C2C0, 0x0026C2C0, 0x0026F210);
GUEST_DECLARE2(func_00271E88, 0x00271E88, 0x00274DD8);
GUEST_DECLARE2(func_00277688, 0x00277688, 0x0027A5D8);
GUEST_DECLARE2(func_002778B0, 0x002778B0, 0x0027A800);
GUEST_DECLARE2(func_0026CA68, 0x0026CA68, 0x0026F9B8);
GUEST_DECLARE2(func_0026C900, 0x0026C900, 0x0026F850);

// Reports on the record's error record, or on the library's for no record; returns the code.
GUEST_FUNCTION2(0x0026C3C8, 76, 0x0026F318, 76, func_0026C3C8) {
    // A zero record is a valid argument here: callers that cannot name a usable record pass 0. The
    // code is returned unchanged, so a caller can report and return it in one step, as
    // func_0026C450 does even with code 0.
    u32 dec = arg<0>(ctx), code = arg<1>(ctx);
    call(ctx, func_0026C418, self, dec != 0 ? dec + MpegVideoDecoder::error_record : sfd_data(ctx, k_decoder_error_record), code);
    ret(ctx, code);
}

GUEST_FUNCTION2(0x0026C418, 52, 0x0026F368, 52, func_0026C418) { sfd_report(ctx, arg<0>(ctx), arg<1>(ctx), self); }
// Clears the error record that func_0026C3C8 falls back on when it is given no record;
// func_002719B0 runs this during set-up.
GUEST_FUNCTION2(0x0026C2A0, 28, 0x0026F1F0, 28, func_0026C2A0) { call(ctx, func_0026C2C0, self, sfd_data(ctx, k_decoder_error_record)); }
GUEST_FUNCTION2(0x0026C2C0, 24, 0x0026F210, 24, func_0026C2C0) {
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx, arg<0>(ctx) + 4 * i, 0);  // no poll: five words
}
// A count-down of one step: no effect.
GUEST_FUNCTION2(0x0026C778, 44, 0x0026F6C8, 44, func_0026C778) {}

// The header state of a new record.
GUEST_FUNCTION2(0x0026C7A8, 120, 0x0026F6F8, 120, func_0026C7A8) {
    using namespace MpegHeaderState;
    u32 h = arg<0>(ctx) + MpegVideoDecoder::header_state;
    // The clear has to come first, since the fields set below lie in the same block and must not
    // stay 0.
    call(ctx, memset, self, h, 0u, MpegVideoDecoder::header_state_size);
    broken_link.set(ctx, h, 1);
    matrix_coefficients.set(ctx, h, 255);
    // In MPEG-2 terms 1 is 4:2:0, the value assumed until a header says otherwise.
    chroma_format.set(ctx, h, 1);
    colour_primaries.set(ctx, h, 255);
    transfer_characteristics.set(ctx, h, 255);
}

GUEST_FUNCTION2(0x0026C2D8, 112, 0x0026F228, 112, func_0026C2D8) {
    // Arguments are taken into locals before the check, because the check is a guest call that
    // uses the same argument registers.
    u32 dec = arg<0>(ctx), callback = arg<1>(ctx), argument = arg<2>(ctx);
    if (!sfd_checked(ctx, func_00271E88, func_0026C3C8, dec, 0xFF030203, self)) return;
    // These two words are also the first two that func_0026C348 copies out, as its copy starts at
    // the same offset.
    st<u32>(ctx, dec + 4, callback);
    st<u32>(ctx, dec + 8, argument);
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x0026C348, 124, 0x0026F298, 124, func_0026C348) {
    u32 dec = arg<0>(ctx), out = arg<1>(ctx);
    if (!sfd_checked(ctx, func_00271E88, func_0026C3C8, dec, 0xFF030204, self)) return;
    // Twenty bytes are five words: the call-back, its argument and the three words after them.
    sfd_copy(ctx, out, dec + 4, 20);
}

// Does nothing, yet func_00271748 still enters it at word +44, so the stub of that word calls it
// instead of taking the path for an empty word.
GUEST_FUNCTION2(0x0026C508, 8, 0x0026F458, 8, func_0026C508) {}

// Skip to the next picture, GOP, sequence header or sequence end start code.
GUEST_FUNCTION2(0x0026C450, 184, 0x0026F3A0, 184, func_0026C450) {
    u32 dec = arg<0>(ctx), sj = arg<1>(ctx);
    if (!sfd_checked(ctx, func_00271E88, func_0026C3C8, dec, 0xFF03020A, self)) return;
    // The error code stands unless a wanted header turns up, so running out of start codes and
    // failing to advance both end in this code.
    u32 code = 0xFF030305;
    for (;;) {
        poll(ctx);
        u32 kind = call(ctx, func_00277688, self, sj);
        if (kind == 0) break;
        // Leaves before the advance below, so the header that was found is not stepped over and
        // can be read next.
        if (kind & KIND_HEADERS) {
            code = 0;
            break;
        }
        // Other start codes are passed by their four bytes, or the next search could meet the same
        // one again. An advance of less than four ends the search with the error code.
        if (call(ctx, func_002778B0, self, sj, 1u, 4u) < 4) break;
    }
    ret(ctx, call(ctx, func_0026C3C8, self, dec, code));
}

// User-data output of header level L (its only caller passes 0 to 3; other levels are refused).
GUEST_FUNCTION2(0x0026C820, 36, 0x0026F770, 36, func_0026C820) {
    u32 dec = arg<0>(ctx), level = arg<1>(ctx);
    // The level is unsigned, so a negative one is refused as well. Nothing is stored then, and
    // just the first refusal is logged.
    if (level > 3) {
        static u32 told;
        if (!told++) log_line("sofdec", "video decoder: user-data level %u refused", level);
        return;
    }
    // Each level has three words: level 2, for example, uses bytes 24 to 35 of the outputs.
    u32 o = dec + MpegVideoDecoder::user_outputs + 12 * level;
    st<u32>(ctx, o, arg<2>(ctx));
    st<u32>(ctx, o + 4, arg<3>(ctx));
    st<u32>(ctx, o + 8, arg<4>(ctx));
}

GUEST_FUNCTION2(0x0026C848, 16, 0x0026F798, 16, func_0026C848) {
    // No record check runs here, so the caller must pass a record that is in use.
    u32 dec = arg<0>(ctx);
    MpegVideoDecoder::user_buffer.set(ctx, dec, arg<1>(ctx));
    MpegVideoDecoder::user_capacity.set(ctx, dec, arg<2>(ctx));
}

GUEST_FUNCTION2(0x0026C858, 40, 0x0026F7A8, 40, func_0026C858) {
    u32 dec = arg<0>(ctx);
    // A zero address means the caller does not want that value, and it is skipped.
    if (u32 a = arg<1>(ctx)) st<u32>(ctx, a, MpegVideoDecoder::user_buffer.get(ctx, dec));
    if (u32 s = arg<2>(ctx)) st<u32>(ctx, s, MpegVideoDecoder::user_stored.get(ctx, dec));
}

// Read the stream's headers up to the first slice; on success refresh the stream information.
GUEST_FUNCTION2(0x0026C880, 124, 0x0026F7D0, 124, func_0026C880) {
    u32 dec = arg<0>(ctx), sj = arg<1>(ctx);
    if (!sfd_checked(ctx, func_00271E88, func_0026C3C8, dec, 0xFF03020C, self)) return;
    // The result is kept in a local because the refresh is a call of its own; any nonzero result
    // skips the refresh and goes back to the caller as it is.
    u32 r = call(ctx, func_0026CA68, self, dec, sj);
    if (r == 0) call(ctx, func_0026C900, self, dec);
    ret(ctx, r);
}

GUEST_FUNCTION2(0x0026C510, 256, 0x0026F460, 256, func_0026C510) {
    u32 dec = arg<0>(ctx), out = arg<1>(ctx);
    // func_0026C880 uses the same error code, so the code alone does not tell which of the two
    // refused the record.
    if (!sfd_checked(ctx, func_00271E88, func_0026C3C8, dec, 0xFF03020C, self)) return;
    sfd_copy(ctx, out, dec + MpegVideoDecoder::stream_info, MpegStreamInfo::area);
}

GUEST_FUNCTION2(0x0026C610, 92, 0x0026F560, 92, func_0026C610) {
    u32 dec = arg<0>(ctx);
    const u32 in1 = arg<1>(ctx);
    if (!sfd_checked(ctx, func_00271E88, func_0026C3C8, dec, 0xFF03020D, self)) return;
    // Taken from the header state, not from the stream information that func_0026C510 copies.
    st<u32>(ctx, in1, MpegHeaderState::bit_rate.get(ctx, dec + MpegVideoDecoder::header_state));
}

GUEST_FUNCTION2(0x0026C670, 144, 0x0026F5C0, 144, func_0026C670) {
    u32 dec = arg<0>(ctx);
    const u32 in1 = arg<1>(ctx), in2 = arg<2>(ctx), in3 = arg<3>(ctx);
    if (!sfd_checked(ctx, func_00271E88, func_0026C3C8, dec, 0xFF03020F, self)) return;
    u32 h = dec + MpegVideoDecoder::header_state;
    // MPEG counts this size in units of 16384 bits, which is 2048 bytes: a header value of 112
    // gives 229376 bytes.
    st<u32>(ctx, in1, MpegHeaderState::vbv_buffer_size.get(ctx, h) * 2048);
    st<u32>(ctx, in2, MpegHeaderState::vbv_delay.get(ctx, h));
    // The third output is -1 whatever the record holds.
    st<s32>(ctx, in3, -1);
}

GUEST_FUNCTION2(0x0026C700, 120, 0x0026F650, 120, func_0026C700) {
    u32 dec = arg<0>(ctx);
    const u32 in1 = arg<1>(ctx), in2 = arg<2>(ctx);
    if (!sfd_checked(ctx, func_00271E88, func_0026C3C8, dec, 0xFF03020E, self)) return;
    u32 h = dec + MpegVideoDecoder::header_state;
    // On a new record, before any header is read, this pair comes out as 0 and 1, from the clear
    // and the preset in func_0026C7A8.
    st<u32>(ctx, in1, MpegHeaderState::closed_gop.get(ctx, h));
    st<u32>(ctx, in2, MpegHeaderState::broken_link.get(ctx, h));
}

}  // namespace guest
