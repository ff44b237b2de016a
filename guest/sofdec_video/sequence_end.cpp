// A sequence end at the front of the video input when the handle's settings let playback go on:
// the ended sequence's time-code records closed, its picture count handed on, the sequence end
// codes dropped and the decoder waiting for a sequence header again.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Finishes one sequence so that the next can follow in the same playback. One entry point notes
// where the sequence ended and saves the furthest picture's record; another settles the sequence
// and then consumes its end codes. Settling counts the pictures by time code or by audio clock and
// closes the time-code records only afterwards, since the time-code count reads them. If the audio
// clock gives no answer, the step stops with -1 before records or input are changed, so it can be
// repeated.
GUEST_DECLARE2(func_0028B678, 0x0028B678, 0x0028E5C8);
GUEST_DECLARE2(func_0028B748, 0x0028B748, 0x0028E698);
GUEST_DECLARE2(func_0028B7A8, 0x0028B7A8, 0x0028E6F8);
GUEST_DECLARE2(func_0028B850, 0x0028B850, 0x0028E7A0);
GUEST_DECLARE2(func_0028B910, 0x0028B910, 0x0028E860);
GUEST_DECLARE2(func_0028C840, 0x0028C840, 0x0028F790);
GUEST_DECLARE2(func_002904D0, 0x002904D0, 0x00293420);
GUEST_DECLARE2(func_00290E30, 0x00290E30, 0x00293D80);
GUEST_DECLARE2(func_002784E8, 0x002784E8, 0x0027B438);
GUEST_DECLARE2(func_00274A68, 0x00274A68, 0x002779B8);

constexpr SfdDatum k_sequence_end_audio_class{0x004B10D8, "Sofdec video: the audio module's function table"};

GUEST_FUNCTION2(0x0028B570, 180, 0x0028E4C0, 180, func_0028B570) {
    u32 handle = arg<0>(ctx);
    // A negative position means "not noted yet", so once a position of 0 or more is stored, later
    // calls keep it. The 4 added is the length of one end code.
    if (SfdHandle::sequence_end_position.get(ctx, handle) < 0)
        SfdHandle::sequence_end_position.set(ctx, handle,
                                             (s32)call(ctx, func_002850A0, self, handle, SfdHandle::video_input.get(ctx, handle)) + 4);
    if (ld<s32>(ctx, handle + SfdTimes::sequence_end_number) < 0)
        sfd_copy(ctx, handle + SfdHandle::sequence_end_record, handle + SfdHandle::furthest_picture, TimeCodeRecord::size);
}

GUEST_FUNCTION2(0x0028B628, 76, 0x0028E578, 76, func_0028B628) {
    u32 handle = arg<0>(ctx), sj = arg<1>(ctx);
    // On failure the end codes stay in the input, so the sequence end is still there for the next
    // attempt.
    if (call(ctx, func_0028B678, self, handle) == (u32)-1) return ret(ctx, (u32)-1);
    call(ctx, func_0028B850, self, handle, sj);
    ret(ctx, 0);
}

GUEST_FUNCTION2(0x0028B678, 208, 0x0028E5C8, 208, func_0028B678) {
    u32 handle = arg<0>(ctx), record = sfd_decoder(ctx, handle);
    s32 count;
    // Setting 6 chooses the count's source: 0 takes time codes, any other value the audio clock.
    // Only a negative count from the audio clock is a failure; one from time codes just fails the
    // test for a positive count below.
    if (sfd_setting(ctx, handle, 6) == 0) {
        count = (s32)call(ctx, func_0028B748, self, handle);
    } else {
        count = (s32)call(ctx, func_0028B7A8, self, handle);
        if (count < 0) return ret(ctx, (u32)-1);
    }
    if (count > 0) {
        call(ctx, func_00285BE8, self, handle, count);
        SfdVideoDecoder::sequences.set(ctx, record, SfdVideoDecoder::sequences.get(ctx, record) + 1);
        if (call(ctx, func_002904D0, self, handle) != 0)
            SfdHandle::sequence_end_context.set(ctx, handle, (s32)call(ctx, func_00290E30, self, handle) + 1);
    }
    call(ctx, func_00295038, self, handle + SfdHandle::first_picture, 0x7FFFFFFFu);
    call(ctx, func_00295038, self, handle + SfdHandle::furthest_picture, 0xFFFFFFFFu);
    SfdVideoDecoder::accepted_kinds.set(ctx, record, 192);
    ret(ctx, 0);
}

// The ended sequence's pictures by time code: the picture after the furthest one, counted from
// the first.
GUEST_FUNCTION2(0x0028B748, 92, 0x0028E698, 92, func_0028B748) {
    u32 handle = arg<0>(ctx);
    // Without a valid furthest picture there is nothing to measure, and a count of 0 hands nothing
    // on.
    if (TimeCodeRecord::valid.get(ctx, handle + SfdHandle::furthest_picture) == 0) return ret(ctx, 0);
    Frame f(ctx, 0x30);
    u32 next = f.at(0), number = f.at(0x20), rate = f.at(0x24);
    call(ctx, func_0028C840, self, handle + SfdTimes::furthest_code, next);
    call(ctx, func_00295E60, self, next, number, rate);
    // Using the picture after the furthest one makes the difference a count: first number 100 and
    // furthest 149 give 150 - 100 = 50 pictures.
    ret(ctx, (u32)(ld<s32>(ctx, number) - ld<s32>(ctx, handle + SfdTimes::first_number)));
}

// The ended sequence's pictures by the audio clock.
GUEST_FUNCTION2(0x0028B7A8, 164, 0x0028E6F8, 164, func_0028B7A8) {
    u32 handle = arg<0>(ctx);
    s32 samples = 0, rate = 44100;
    // If the table word does not match, no samples are added and the rate stays at 44100.
    if (ld<u32>(ctx, ld<u32>(ctx, handle) + 12) == sfd_data(ctx, k_sequence_end_audio_class)) {
        Frame f(ctx, 0x10);
        // Leaves before audio_samples is changed, so a repeated call does not add the same samples
        // twice.
        if (call(ctx, func_00285D28, self, handle, f.at(0), f.at(4)) == 0) return ret(ctx, (u32)-1);
        samples = ld<s32>(ctx, f.at(0));
        rate = ld<s32>(ctx, f.at(4));
    }
    // Samples add up over the sequences and are converted as one total, so rounding does not build
    // up from one sequence to the next.
    SfdHandle::audio_samples.set(ctx, handle, SfdHandle::audio_samples.get(ctx, handle) + samples);
    s32 pictures = (s32)call(ctx, func_002784E8, self, SfdHandle::audio_samples.get(ctx, handle),
                             ld<s32>(ctx, handle + SfdTimes::first_rate), rate);
    // Takes off the pictures already counted: a conversion to 900 with a total of 600 leaves 300.
    // The floor at 0 matters because the caller reads a negative result as failure.
    s32 v = pictures - SfdHandle::picture_total.get(ctx, handle);
    ret(ctx, (u32)(v < 0 ? 0 : v));
}

// Drops the sequence end codes at the head of the input.
GUEST_FUNCTION2(0x0028B850, 188, 0x0028E7A0, 188, func_0028B850) {
    u32 handle = arg<0>(ctx), sj = arg<1>(ctx);
    Frame f(ctx, 0x10);
    u32 chunk = f.at(0);
    for (;;) {
        poll(ctx);
        sfd_sj(ctx, sj, SjInterface::get, self, 1u, 4u, chunk);
        // Anything but a whole four-byte end code is given back and ends the loop, so a short
        // remainder or the next header stays in the input.
        if (SjChunk::count.get(ctx, chunk) != 4 || call(ctx, func_00274A68, self, SjChunk::address.get(ctx, chunk)) != KIND_SEQUENCE_END) {
            sfd_sj(ctx, sj, SjInterface::unget, self, 1u, chunk);
            return;
        }
        sfd_sj(ctx, sj, SjInterface::put, self, 0u, chunk);
        call(ctx, func_0028B910, self, handle, 4u);
    }
}

}  // namespace guest
