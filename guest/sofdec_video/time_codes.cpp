// Picture time codes: the stream's GOP time code or, once the handle has switched to computed
// time codes, one derived from the picture's presentation time or counted on from the furthest
// picture; the time-code records kept from them and every picture's presentation number.
#include "guest/sofdec_video/sofdec_video.h"

namespace guest {

// Settles which time code a picture gets and turns it into the numbers that order and time it.
// func_0028C390 is run with the parsed stream info and, in computed mode, has func_0028C530
// rewrite the handle's current time code. The record functions then turn that code into a picture
// number: func_0028C938 fixes the first picture's absolute number, and later records hold numbers
// relative to it, so it has to run before them. The highest-numbered record becomes the furthest
// picture, from which the next computed code is counted on. func_0028DED8 derives an entry's times
// from its record.
GUEST_DECLARE2(func_0028C470, 0x0028C470, 0x0028F3C0);
GUEST_DECLARE2(func_0028C530, 0x0028C530, 0x0028F480);
GUEST_DECLARE2(func_0028C628, 0x0028C628, 0x0028F578);
GUEST_DECLARE2(func_0028C840, 0x0028C840, 0x0028F790);
GUEST_DECLARE2(func_0028D0F8, 0x0028D0F8, 0x00290048);
GUEST_DECLARE2(func_0028D2B0, 0x0028D2B0, 0x00290200);
GUEST_DECLARE2(func_002904D0, 0x002904D0, 0x00293420);
GUEST_DECLARE2(func_002784E8, 0x002784E8, 0x0027B438);
GUEST_DECLARE2(func_00278608, 0x00278608, 0x0027B558);

constexpr SfdDatum k_drop_frame_29970{0x004B13F0, "Sofdec video: the drop-frame block at 29.97 Hz"};
constexpr SfdDatum k_drop_frame_59940{0x004B1410, "Sofdec video: the drop-frame block at 59.94 Hz"};

// The mask keeps the index within 16 words, whatever the stream's code holds.
KV_INLINE u32 time_codes_table(GuestContext* ctx, const SfdDatum& table, u32 frame_rate_code) {
    return ld<u32>(ctx, sfd_data(ctx, table) + 4 * (frame_rate_code & 15));
}

// A time code's picture number and rate word.
static s32 time_codes_number(GuestContext* ctx, u32 code, s32* rate, u32 self) {
    Frame f(ctx, 0x10);
    call(ctx, func_00295E60, self, code, f.at(0), f.at(4));
    if (rate) *rate = ld<s32>(ctx, f.at(4));
    return ld<s32>(ctx, f.at(0));
}

// The first two words are left alone, because both callers have already set the rate code and the
// drop flag.
static void time_codes_zero(GuestContext* ctx, u32 out) {
    for (u32 o = 8; o <= 20; o += 4) st<u32>(ctx, out + o, 0);  // no poll: four words
    TimeCode::field_position.set(ctx, out, 0);
}

// Computed mode is entered when the picture has a presentation time, no GOP has been counted, the
// picture repeats its first field, or a new GOP's code does not follow on. There is no way back
// here: once setting 52 is 1 the tests are skipped. A value other than 0 or 1 keeps the stream's
// time code.
GUEST_FUNCTION2(0x0028C390, 220, 0x0028F2E0, 220, func_0028C390) {
    u32 handle = arg<0>(ctx), info = arg<1>(ctx), new_gop = arg<3>(ctx);
    s64 time = (s64)arg64<2>(ctx);
    if (sfd_setting(ctx, handle, 52) == 0) {
        bool computed = time >= 0 || MpegStreamInfo::gop_count.get(ctx, info) == 0 ||
                        MpegStreamInfo::repeat_first_field.get(ctx, info) != 0 ||
                        (new_gop != 0 && call(ctx, func_0028C470, self, handle) != 0);
        if (!computed) return;
        call(ctx, func_00294868, self, handle, 52u, 1u);
    }
    // Setting 52 is read again, so the picture that caused the switch already gets a computed
    // code.
    if (sfd_setting(ctx, handle, 52) == 1) call(ctx, func_0028C530, self, handle, info, (u64)time, new_gop);
}

// 1 when the current GOP time code does not follow on from the furthest picture.
GUEST_FUNCTION2(0x0028C470, 192, 0x0028F3C0, 192, func_0028C470) {
    u32 handle = arg<0>(ctx);
    if (TimeCodeRecord::valid.get(ctx, handle + SfdHandle::furthest_picture) == 0) return ret(ctx, 0);
    s32 c1 = time_codes_number(ctx, handle + SfdHandle::current_time_code, nullptr, self);
    s32 r = 0;
    s32 c2 = time_codes_number(ctx, handle + SfdTimes::furthest_code, &r, self);
    // A GOP follows on if it starts after the furthest picture and less than r times setting 53
    // beyond it. With c2 = 100, r = 30 and a setting of 2, numbers 101 to 159 follow on, while 100
    // and 160 do not.
    ret(ctx, c2 >= c1 || c1 >= c2 + r * (s32)sfd_setting(ctx, handle, 53) ? 1u : 0u);
}

// A new GOP with a presentation time gets its code from that time. Otherwise the furthest picture
// supplies it: its own code while the GOP goes on, the one after it when a new GOP starts. Without
// a furthest picture the count starts from zero.
GUEST_FUNCTION2(0x0028C530, 244, 0x0028F480, 244, func_0028C530) {
    using namespace TimeCode;
    u32 handle = arg<0>(ctx), info = arg<1>(ctx), new_gop = arg<3>(ctx), current = handle + SfdHandle::current_time_code;
    s64 time = (s64)arg64<2>(ctx);
    u32 furthest = handle + SfdTimes::furthest_code;
    if (new_gop != 0 && time >= 0) {
        call(ctx, func_0028C628, self, (u64)time, MpegStreamInfo::frame_rate_code.get(ctx, info),
             MpegStreamInfo::drop_frame_flag.get(ctx, info), MpegStreamInfo::temporal_reference.get(ctx, info), current);
    } else if (TimeCodeRecord::valid.get(ctx, handle + SfdHandle::furthest_picture) == 0) {
        // A handle with a header block owner keeps its current time code instead of having it
        // zeroed.
        if (SfdHandle::header_block_owner.get(ctx, handle) == 0) {
            frame_rate_code.set(ctx, current, MpegStreamInfo::frame_rate_code.get(ctx, info));
            for (u32 o = 4; o <= 20; o += 4) st<u32>(ctx, current + o, 0);  // no poll: five words
        }
    } else if (new_gop == 0) {
        // The words after these six keep the values the current time code already had.
        for (u32 o = 0; o <= 20; o += 4) st<u32>(ctx, current + o, ld<u32>(ctx, furthest + o));  // no poll: six words
    } else {
        call(ctx, func_0028C840, self, furthest, current);
        u16 position = field_position.get(ctx, current);
        u32 table = handle + SfdHandle::display_order;
        // The field on which the new GOP starts goes into table entry 0 and into the entry of this
        // picture's temporal reference, which wraps at 64: reference 66 uses entry 2.
        st<u16>(ctx, table + 2, position);
        st<u16>(ctx, table + 4 * (MpegStreamInfo::temporal_reference.get(ctx, info) % 64) + 2, position);
    }
}

// A time code from a time in 90 kHz ticks.
GUEST_FUNCTION2(0x0028C628, 532, 0x0028F578, 532, func_0028C628) {
    using namespace TimeCode;
    s64 time = (s64)arg64<0>(ctx);
    u32 code = arg<1>(ctx), drop = arg<2>(ctx), out = arg<4>(ctx);
    s32 tref = arg<3, s32>(ctx);
    s32 rate = (s32)time_codes_table(ctx, k_picture_rates, code);
    frame_rate_code.set(ctx, out, code);
    drop_frame_flag.set(ctx, out, drop);
    // The rate tables are the program's data: a zero entry gives time code 0 rather than a
    // division by zero.
    if (rate == 0) return time_codes_zero(ctx, out);
    // The rate is in thousandths of a picture per second, so the divisor is 90000 ticks times
    // 1000, and the doubled rate counts fields. One second at 30000 gives 60 fields.
    call(ctx, func_00278608, self, (u64)time, (u64)(s64)(2 * rate), (u64)90000000);
    s64 fields = (s64)ret64_of(ctx);
    field_position.set(ctx, out, (u16)(fields & 1));
    // The time belongs to this picture but the code to the start of its GOP, so the temporal
    // reference is taken off: 30 pictures with reference 2 leave 28. A negative result is held at
    // 0.
    s32 n = (s32)(fields >> 1) - tref;
    if (n < 0) n = 0;
    s32 h, m, s, p;
    if (drop != 0 && (rate == 29970 || rate == 59940)) {
        u32 b = rate == 29970 ? sfd_data(ctx, k_drop_frame_29970) : sfd_data(ctx, k_drop_frame_59940);
        s32 hour = ld<s32>(ctx, b), ten = ld<s32>(ctx, b + 4), first = ld<s32>(ctx, b + 8), minute = ld<s32>(ctx, b + 12);
        s32 first_second = ld<s32>(ctx, b + 16), second = ld<s32>(ctx, b + 20), block_minutes = ld<s32>(ctx, b + 24);
        s32 first_picture = ld<s32>(ctx, b + 28);
        // These four words are divisors below, and a zero in one of them gives time code 0.
        if (hour == 0 || ten == 0 || minute == 0 || second == 0) return time_codes_zero(ctx, out);
        h = n / hour;
        s32 r = n % hour, tens = r / ten, r2 = r % ten;
        if (r2 < first) {
            m = tens * block_minutes;
            s = r2 / second;
            p = r2 % second;
        } else {
            // Later minutes of a ten-minute block begin with a shortened second numbered from
            // first_picture. If the block holds the standard 29.97 Hz counts (1800 pictures in the
            // first minute, 1798 in the others, 28 in the short second), picture 1800 gives minute
            // 1, second 0, picture 2, and picture 1828 gives second 1, picture 0.
            s32 mm = (r2 - first) / minute, r3 = (r2 - first) % minute;
            m = tens * block_minutes + mm + 1;
            if (r3 < first_second) s = 0, p = first_picture + r3;
            else s = (r3 - first_second) / second + 1, p = (r3 - first_second) % second;
        }
    } else {
        s32 nominal = (s32)time_codes_table(ctx, k_nominal_rates, code);
        if (nominal == 0) return time_codes_zero(ctx, out);
        p = n % nominal;
        s = (n / nominal) % 60;
        m = (n / nominal / 60) % 60;
        // Hours do not wrap at 24. At a nominal 30, picture 108035 becomes 1 h 0 min 1 s, picture
        // 5.
        h = n / nominal / 3600;
    }
    hours.set(ctx, out, (u32)h);
    minutes.set(ctx, out, (u32)m);
    seconds.set(ctx, out, (u32)s);
    pictures.set(ctx, out, (u32)p);
}

// The time code that follows a picture's, by its fields.
GUEST_FUNCTION2(0x0028C840, 248, 0x0028F790, 248, func_0028C840) {
    using namespace TimeCode;
    u32 in = arg<0>(ctx), out = arg<1>(ctx);
    u32 code = frame_rate_code.get(ctx, in), drop = drop_frame_flag.get(ctx, in);
    s32 nominal = (s32)time_codes_table(ctx, k_nominal_rates, code);
    frame_rate_code.set(ctx, out, code);
    drop_frame_flag.set(ctx, out, drop);
    if (nominal == 0) return time_codes_zero(ctx, out);
    s32 s = (u16)field_position.get(ctx, in) + field_count.get(ctx, in);
    // The temporal reference leads from the GOP's code to the picture itself; its whole pairs of
    // fields and one more picture follow. At a nominal 30, picture 27 with reference 2, field
    // position 1 and field count 1 gives 31, which is one second on, picture 1.
    s32 k = (s32)temporal_reference.get(ctx, in) + (s32)pictures.get(ctx, in) + s / 2 + 1;
    s32 p = k % nominal;
    s32 sec = (s32)seconds.get(ctx, in) + k / nominal;
    s32 min = (s32)minutes.get(ctx, in) + sec / 60;
    sec %= 60;
    s32 h = (s32)hours.get(ctx, in) + min / 60;
    min %= 60;
    // Drop-frame codes skip pictures 0 and 1 at the start of a minute that is not a multiple of
    // ten, so the code after 0:00:59 picture 29 is 0:01:00 picture 2.
    if (drop != 0 && sec == 0 && min % 10 != 0 && p < 2) p = 2;
    hours.set(ctx, out, (u32)h);
    minutes.set(ctx, out, (u32)min);
    seconds.set(ctx, out, (u32)sec);
    pictures.set(ctx, out, (u32)p);
    field_position.set(ctx, out, (u16)(s % 2));
}

// A record {valid 1, time code, number relative to the first picture, rate word}.
static s32 time_codes_record(GuestContext* ctx, u32 handle, u32 record, u32 code, u32 self) {
    s32 rate = 0;
    s32 number = time_codes_number(ctx, code, &rate, self);
    // Callers that built the code inside the record pass its own address, and the copy onto itself
    // is skipped.
    if (code != record + TimeCodeRecord::time_code) sfd_copy(ctx, record + TimeCodeRecord::time_code, code, 32);
    TimeCodeRecord::valid.set(ctx, record, 1);
    number -= ld<s32>(ctx, handle + SfdTimes::first_number);
    TimeCodeRecord::number.set(ctx, record, number);
    TimeCodeRecord::rate.set(ctx, record, rate);
    return number;
}

// The valid flag lets the first call count and makes later ones return. The temporal reference is
// cleared so that the number is that of the GOP's start, and it is stored as it is because the
// other records are measured from it.
GUEST_FUNCTION2(0x0028C938, 224, 0x0028F888, 224, func_0028C938) {
    u32 handle = arg<0>(ctx), record = handle + SfdHandle::first_picture;
    if (TimeCodeRecord::valid.get(ctx, record) != 0) return;
    u32 code = record + TimeCodeRecord::time_code;
    sfd_copy(ctx, code, handle + SfdHandle::current_time_code, 32);
    TimeCode::temporal_reference.set(ctx, code, 0);
    s32 rate = 0;
    s32 number = time_codes_number(ctx, code, &rate, self);
    TimeCodeRecord::valid.set(ctx, record, 1);
    TimeCodeRecord::number.set(ctx, record, number);
    TimeCodeRecord::rate.set(ctx, record, rate);
}

GUEST_FUNCTION2(0x0028CA18, 324, 0x0028F968, 324, func_0028CA18) {
    u32 handle = arg<0>(ctx), record = handle + SfdHandle::latest_header;
    s32 number = time_codes_record(ctx, handle, record, handle + SfdHandle::current_time_code, self);
    // An equal number also replaces the furthest picture, so the newer record wins a tie.
    if (number >= ld<s32>(ctx, handle + SfdTimes::furthest_number))
        sfd_copy(ctx, handle + SfdHandle::furthest_picture, record, TimeCodeRecord::size);
}

// A picture entry's time code already lies in its record, so its number and rate are worked out in
// place.
GUEST_FUNCTION2(0x0028C2C0, 204, 0x0028F210, 204, func_0028C2C0) {
    u32 handle = arg<0>(ctx), e = arg<1>(ctx), record = e + VideoPictureEntry::time_record;
    s32 number = time_codes_record(ctx, handle, record, record + TimeCodeRecord::time_code, self);
    if (number >= ld<s32>(ctx, handle + SfdTimes::furthest_number))
        sfd_copy(ctx, handle + SfdHandle::furthest_picture, record, TimeCodeRecord::size);
}

// A picture entry's presentation number.
GUEST_FUNCTION2(0x0028DED8, 232, 0x00290E28, 232, func_0028DED8) {
    using namespace VideoPictureEntry;
    u32 handle = arg<0>(ctx), e = arg<1>(ctx);
    s32 total = SfdHandle::picture_total.get(ctx, handle);
    rate.set(ctx, e, record_rate.get(ctx, e));
    // With a total of 100, record number 12 and first decoded number 2, time is 110, the sequence
    // number 12 and the presentation number 112.
    time.set(ctx, e, sub32(add32(total, record_number.get(ctx, e)), ld<s32>(ctx, handle + SfdTimes::first_decoded_number)));
    sequence_number.set(ctx, e, record_number.get(ctx, e));
    presentation.set(ctx, e, add32(total, record_number.get(ctx, e)));
    // Here the record's number gives way to one worked out from how far the entry's context word
    // has moved since the sequence end, and the first decoded number plays no part.
    if (call(ctx, func_002904D0, self, handle) != 0) {
        s32 pictures_rate = (s32)time_codes_table(ctx, k_picture_rates, frame_rate_code.get(ctx, e));
        s32 elapsed = sub32(context_word.get(ctx, e), SfdHandle::sequence_end_context.get(ctx, handle));
        s32 v = (s32)call(ctx, func_002784E8, self, rate.get(ctx, e), mul32(elapsed, 1000), pictures_rate);
        sequence_number.set(ctx, e, v);
        time.set(ctx, e, add32(total, v));
        presentation.set(ctx, e, add32(total, v));
    }
    // The maximum and its rate are stored together and do not move back for a picture with an
    // earlier time.
    if (SfdHandle::presentation_max.get(ctx, handle) < time.get(ctx, e)) {
        SfdHandle::presentation_max.set(ctx, handle, time.get(ctx, e));
        SfdHandle::presentation_max_rate.set(ctx, handle, rate.get(ctx, e));
    }
}

// Headers numbered before the first decoded picture are passed over, so the copy keeps the last
// one seen at or after it.
GUEST_FUNCTION2(0x0028D660, 120, 0x002905B0, 120, func_0028D660) {
    u32 handle = arg<0>(ctx);
    if (ld<s32>(ctx, handle + SfdTimes::latest_number) >= ld<s32>(ctx, handle + SfdTimes::first_decoded_number))
        sfd_copy(ctx, handle + SfdHandle::latest_after_first, handle + SfdHandle::latest_header, TimeCodeRecord::size);
}

// The first decoded picture's record, once.
GUEST_FUNCTION2(0x0028DD18, 280, 0x00290C68, 280, func_0028DD18) {
    u32 handle = arg<0>(ctx), record = handle + SfdHandle::first_decoded;
    if (TimeCodeRecord::valid.get(ctx, record) != 0) return;
    u32 code = record + TimeCodeRecord::time_code;
    sfd_copy(ctx, code, handle + SfdTimes::latest_code, 32);
    // The temporal reference is kept if either check answers nonzero; the second runs only when
    // the first gives 0.
    if (call(ctx, func_0028D0F8, self, handle, 3u) == 0 && call(ctx, func_0028D2B0, self, handle, 3u) == 0)
        TimeCode::temporal_reference.set(ctx, code, 0);
    time_codes_record(ctx, handle, record, code, self);
}

GUEST_FUNCTION2(0x0028CFF0, 16, 0x0028FF40, 16, func_0028CFF0) { ret(ctx, SfdHandle::picture_total.get(ctx, arg<0>(ctx)) >= 0 ? 1u : 0u); }

}  // namespace guest
