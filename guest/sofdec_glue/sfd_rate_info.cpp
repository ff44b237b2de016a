// The rate information record of a handle: what the streams tell about the movie, or what the
// application sets, gives one rate (data per second of playing time) for the conversions between
// an amount of data and a playing time; and the gathering step the server runs every pass.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

GUEST_DECLARE_EU(func_00293CC8);
GUEST_DECLARE_EU(func_00293E30);
GUEST_DECLARE_EU(func_00293EB0);
GUEST_DECLARE_EU(func_00293F30);
GUEST_DECLARE_EU(func_00294120);
GUEST_DECLARE_EU(func_002940D0);
GUEST_DECLARE_EU(func_002941D0);
GUEST_DECLARE_EU(func_00294258);
GUEST_DECLARE_EU(func_00294528);
GUEST_DECLARE_EU(func_00294618);

namespace SfdInfoBlock {
// These three words head the slot 1, video and audio blocks alike, so the gathering step can read
// any of them through the same fields. A ready of 0 holds the gathering back for video and audio.
constexpr Field<s32, 0> ready;
constexpr Field<s32, 4> value;
constexpr Field<s32, 8> second;
}  // namespace SfdInfoBlock

// ---- Set-up and attachment -------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00293940, 0x48, func_00293940) {
    // Sets up n consecutive records starting at a; a count of 0 or less touches nothing.
    u32 a = arg<0>(ctx);
    s32 n = arg<1, s32>(ctx);
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        call(ctx, func_00293988, self, a + SfdRateInfo::size_of * (u32)i);
    }
}

// Full reset: the gathered part goes through func_002939F8, then the measured and application
// values get their "not known" marks. The later steps test for values above 0, so a count of -8
// reads as no time at all, while the unit of 1 keeps the pair well formed.
GUEST_FUNCTION_EU(0x00293988, 0x70, func_00293988) {
    namespace R = SfdRateInfo;
    u32 r = arg<0>(ctx);
    call(ctx, func_00272320, self, r, 0u, R::size_of / 4);
    call(ctx, func_002939F8, self, r);
    R::rate.set(ctx, r, 0);
    R::measured_amount.set(ctx, r, 0);
    R::measured_count.set(ctx, r, -8);
    R::measured_unit.set(ctx, r, 1);
    // A negative value means not captured yet; func_00293C50 fills it once, and func_00294268 acts
    // on a captured 0 alone.
    R::video_captured.set(ctx, r, -1);
    R::audio_captured.set(ctx, r, -1);
    R::no_rate.set(ctx, r, 0);
    R::app_amount.set(ctx, r, 0);
    R::app_count.set(ctx, r, -8);
    R::app_unit.set(ctx, r, 1);
    R::app_rate.set(ctx, r, 0);
    // A negative offset holds back the measured amount in func_00294528, unless the handle's
    // start_picture is -3.
    R::amount_offset.set(ctx, r, -1);
}

// Resets what the streams told and puts state back to 0, which lets func_00293CC8 gather again.
// The rate, the measured pair, the captured switches and the application's settings are left as
// they were.
GUEST_FUNCTION_EU(0x002939F8, 0xB8, func_002939F8) {
    namespace R = SfdRateInfo;
    u32 r = arg<0>(ctx);
    R::state.set(ctx, r, 0);
    R::candidate.set(ctx, r, 0);
    R::second.set(ctx, r, 0);
    call(ctx, func_00286CA8, self, r + R::movie_info);
    u32 b = r + R::slot1_block;
    // Byte offsets into the block. The two 64-bit stores below cover bytes 24 to 39, and the word
    // at 20 is not written here.
    static const u8 slot1_words[] = {0, 4, 8, 12, 16, 40, 44};
    for (u8 o : slot1_words) st<s32>(ctx, b + o, 0);  // no poll: seven fixed words
    st<s64>(ctx, b + 24, 0);
    st<s64>(ctx, b + 32, 0);
    b = r + R::video_block;
    SfdInfoBlock::ready.set(ctx, b, 0);
    SfdInfoBlock::value.set(ctx, b, 0);
    SfdInfoBlock::second.set(ctx, b, 0);
    call(ctx, func_00295038, self, r + R::stamp, 0x7FFFFFFFu);
    b = r + R::audio_block;
    static const u8 audio_words[] = {0, 4, 12, 16, 20};
    for (u8 o : audio_words) st<s32>(ctx, b + o, 0);  // no poll: five fixed words
    // Offset 8 is the block's second word pair member, SfdInfoBlock::second: it starts at 1 for
    // audio but at 0 for video.
    st<s32>(ctx, b + 8, 1);
}

// $a0 = handle +13864: no record attached, position unset.
GUEST_FUNCTION_EU(0x00293920, 0x20, func_00293920) {
    u32 a = arg<0>(ctx);
    st<u32>(ctx, a, 0);
    st<s32>(ctx, a + 4, 0);
    st<s32>(ctx, a + 8, -3);
    st<s32>(ctx, a + 12, 1);
}

GUEST_FUNCTION_EU(0x00293AB0, 0x58, func_00293AB0) {
    u32 h = arg<0>(ctx), record = arg<1>(ctx);
    if (sfd_bad_handle(ctx, self, h, 0xFF000151)) return;
    // The handle keeps the bare address, so the record must stay valid while attached. No rate is
    // worked out here; that waits for a setter or the gathering step. A null record detaches, and
    // the setters then succeed without doing anything.
    SfdHandle::header_block_owner.set(ctx, h, record);
    ret(ctx, 0);
}

// ---- Setters ---------------------------------------------------------------------------------------------
// The setters' common form: checked, then the work on the attached record, if any.
KV_INLINE u32 sfd_rate_info_record(GuestContext* ctx, u32 self, u32 h, u32 code, bool* bad) {
    *bad = sfd_bad_handle(ctx, self, h, code);
    // A result of 0 has two meanings, so callers must look at bad first: with bad set they leave
    // at once, without it 0 means no record is attached.
    return *bad ? 0 : SfdHandle::header_block_owner.get(ctx, h);
}

GUEST_FUNCTION_EU(0x00293B08, 0x60, func_00293B08) {
    s32 v = arg<1, s32>(ctx);
    bool bad;
    u32 r = sfd_rate_info_record(ctx, self, arg<0>(ctx), 0xFF000152, &bad);
    if (bad) return;
    // No recalculation is needed: the rate does not depend on this switch, and the conversions
    // read it afresh at each call.
    if (r != 0) SfdRateInfo::no_rate.set(ctx, r, v);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00294360, 0x70, func_00294360) {
    u32 h = arg<0>(ctx);
    s32 v = arg<1, s32>(ctx);
    bool bad;
    u32 r = sfd_rate_info_record(ctx, self, h, 0xFF000159, &bad);
    if (bad) return;
    if (r != 0) {
        SfdRateInfo::app_amount.set(ctx, r, v);
        // func_00294660 reads the record through the handle without a null test, so it may be
        // called only inside this check and after the new value is stored.
        call(ctx, func_00294660, self, h);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002943D0, 0x88, func_002943D0) {
    u32 h = arg<0>(ctx);
    s32 count = arg<1, s32>(ctx), unit = arg<2, s32>(ctx);
    bool bad;
    u32 r = sfd_rate_info_record(ctx, self, h, 0xFF00015A, &bad);
    if (bad) return;
    if (r != 0) {
        // Unit and count are both stored before the recalculation, so that the rate is not worked
        // out from a new count and an old unit. A count of 0 or less withdraws the application's
        // time and lets the measured one stand in.
        SfdRateInfo::app_unit.set(ctx, r, unit);
        SfdRateInfo::app_count.set(ctx, r, count);
        call(ctx, func_00294660, self, h);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00294458, 0x70, func_00294458) {
    u32 h = arg<0>(ctx);
    s32 v = arg<1, s32>(ctx);
    bool bad;
    u32 r = sfd_rate_info_record(ctx, self, h, 0xFF00015B, &bad);
    if (bad) return;
    if (r != 0) {
        // A value above 0 overrides all other sources; 0 or less hands the choice back to them.
        SfdRateInfo::app_rate.set(ctx, r, v);
        call(ctx, func_00294660, self, h);
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002944C8, 0x60, func_002944C8) {
    s32 v = arg<1, s32>(ctx);
    bool bad;
    u32 r = sfd_rate_info_record(ctx, self, arg<0>(ctx), 0xFF00015C, &bad);
    if (bad) return;
    // Read by func_00294528 while the measured amount is still missing. Once that amount is above
    // 0, a new offset changes nothing until the record is set up again.
    if (r != 0) SfdRateInfo::amount_offset.set(ctx, r, v);
    ret(ctx, 0);
}

// The switches' values when the handle prepares; a captured value is kept.
GUEST_FUNCTION_EU(0x00293C50, 0x30, func_00293C50) {
    u32 r = SfdHandle::header_block_owner.get(ctx, arg<0>(ctx));
    if (r == 0) return;
    if (SfdRateInfo::video_captured.get(ctx, r) < 0) SfdRateInfo::video_captured.set(ctx, r, arg<1, s32>(ctx));
    if (SfdRateInfo::audio_captured.get(ctx, r) < 0) SfdRateInfo::audio_captured.set(ctx, r, arg<2, s32>(ctx));
}

// ---- Queries and conversions ---------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00293BC8, 0x70, func_00293BC8) {
    u32 h = arg<0>(ctx), out = arg<1>(ctx);
    // Cleared before the handle check, so the caller finds 0 even when the handle is refused.
    st<u32>(ctx, out, 0);
    bool bad;
    u32 r = sfd_rate_info_record(ctx, self, h, 0xFF000154, &bad);
    if (bad) return;
    if (r != 0) st<u32>(ctx, out, SfdRateInfo::state.get(ctx, r) == 1 ? 1 : 0);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x00293C38, 0x18, func_00293C38) {
    // Takes the record itself rather than a handle, and does not test it for null.
    st<u32>(ctx, arg<1>(ctx), SfdRateInfo::state.get(ctx, arg<0>(ctx)) == 1 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x00293F50, 0x70, func_00293F50) {
    u32 h = arg<0>(ctx), out = arg<1>(ctx);
    st<u32>(ctx, out, 0);
    bool bad;
    u32 r = sfd_rate_info_record(ctx, self, h, 0xFF000155, &bad);
    if (bad) return;
    call(ctx, func_00293FC0, self, r, out);
    ret(ctx, 0);
}

// Rate availability.
GUEST_FUNCTION_EU(0x00293FC0, 0x70, func_00293FC0) {
    u32 r = arg<0>(ctx), out = arg<1>(ctx);
    st<u32>(ctx, out, 0);
    // The null test comes first and protects the reads after it. With no_rate set a rate of 0 is
    // acceptable, because the conversions then answer 0 without using it.
    if (r != 0 && SfdRateInfo::state.get(ctx, r) == 1 &&
        (SfdRateInfo::no_rate.get(ctx, r) != 0 || SfdRateInfo::rate.get(ctx, r) > 0))
        st<u32>(ctx, out, 1);
}

// The amount of data played in m / d seconds.
GUEST_FUNCTION_EU(0x00294030, 0xA0, func_00294030) {
    u32 h = arg<0>(ctx), m = arg<1>(ctx), d = arg<2>(ctx), out = arg<3>(ctx);
    st<u32>(ctx, out, 0);
    bool bad;
    u32 r = sfd_rate_info_record(ctx, self, h, 0xFF000156, &bad);
    if (bad) return;
    Frame f(ctx, 16);
    call(ctx, func_00293FC0, self, r, f.at(0));
    // The availability check also covers a missing record, so func_002940D0 can read r without
    // testing it.
    if (ld<u32>(ctx, f.at(0)) != 0) call(ctx, func_002940D0, self, r, m, d, out);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002940D0, 0x50, func_002940D0) {
    u32 r = arg<0>(ctx), out = arg<3>(ctx);
    // The jump passes the arguments on as they stand, and func_00294120 finds out in the same
    // fourth argument.
    if (SfdRateInfo::no_rate.get(ctx, r) != 0) return jump(ctx, func_00294120);
    // Rate times m over d: at a rate of 500000, a time of 3/2 seconds gives 750000. The divisor d
    // is the caller's and is not tested here.
    st<s32>(ctx, out, sfd_muldiv(ctx, self, SfdRateInfo::rate.get(ctx, r), arg<1, s32>(ctx), arg<2, s32>(ctx)));
}

GUEST_FUNCTION_EU(0x00294120, 0x8, func_00294120) { st<u32>(ctx, arg<3>(ctx), 0); }

// The playing time of an amount of data, in thousandths of a second.
GUEST_FUNCTION_EU(0x00294128, 0xA8, func_00294128) {
    u32 h = arg<0>(ctx), x = arg<1>(ctx), pc = arg<2>(ctx), pu = arg<3>(ctx);
    // The answer starts as 0 over 1, so a caller that divides by the unit after a refusal or
    // without a rate does not divide by 0.
    st<s32>(ctx, pc, 0);
    st<s32>(ctx, pu, 1);
    bool bad;
    u32 r = sfd_rate_info_record(ctx, self, h, 0xFF000157, &bad);
    if (bad) return;
    Frame f(ctx, 16);
    call(ctx, func_00293FC0, self, r, f.at(0));
    if (ld<u32>(ctx, f.at(0)) != 0) call(ctx, func_002941D0, self, r, x, pc, pu);
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002941D0, 0x88, func_002941D0) {
    u32 r = arg<0>(ctx), pc = arg<2>(ctx), pu = arg<3>(ctx);
    s32 x = arg<1, s32>(ctx);
    if (SfdRateInfo::no_rate.get(ctx, r) != 0) return jump(ctx, func_00294258);
    s32 rate = SfdRateInfo::rate.get(ctx, r);
    // For 250000 units of data at a rate of 500000 the count is 250000 * 1000 / 500000 = 500,
    // which over the unit 1000 is half a second. The test keeps a rate of 0 from becoming the
    // divisor.
    st<s32>(ctx, pc, rate > 0 ? sfd_muldiv(ctx, self, x, 1000, rate) : 0);
    st<s32>(ctx, pu, 1000);
}

GUEST_FUNCTION_EU(0x00294258, 0x10, func_00294258) {
    st<s32>(ctx, arg<2>(ctx), 0);
    st<s32>(ctx, arg<3>(ctx), 1000);
}

// The rate: the application's, from its amount and time, the gathered one, or the measured one.
GUEST_FUNCTION_EU(0x00294660, 0x88, func_00294660) {
    namespace R = SfdRateInfo;
    // The handle must have a record attached; the callers in this file make sure of it.
    u32 r = SfdHandle::header_block_owner.get(ctx, arg<0>(ctx));
    s32 v;
    if (R::app_rate.get(ctx, r) > 0) {
        v = R::app_rate.get(ctx, r);
    } else if (R::app_amount.get(ctx, r) > 0 && R::app_count.get(ctx, r) > 0) {
        // Amount times unit over count: 1000000 units of data in 60/30 seconds gives 1000000 * 30
        // / 60 = 500000 per second.
        v = sfd_muldiv(ctx, self, R::app_amount.get(ctx, r), R::app_unit.get(ctx, r), R::app_count.get(ctx, r));
    } else if (R::candidate.get(ctx, r) > 0) {
        v = R::candidate.get(ctx, r);
    } else {
        // Reached when there is no positive candidate and the application gave at most one half of
        // the pair; the measured values fill the gap. An application amount of 3000000 with a
        // measured time of 90/30 seconds gives 1000000. If either half is still missing, the
        // candidate of 0 or less becomes the rate, which func_00293FC0 reports as not available.
        s32 amount = R::app_amount.get(ctx, r) > 0 ? R::app_amount.get(ctx, r) : R::measured_amount.get(ctx, r);
        bool app_time = R::app_count.get(ctx, r) > 0;
        // Unit and count come from the same source, chosen by the count, since a count means
        // nothing with the other source's unit.
        s32 unit = app_time ? R::app_unit.get(ctx, r) : R::measured_unit.get(ctx, r);
        s32 count = app_time ? R::app_count.get(ctx, r) : R::measured_count.get(ctx, r);
        v = amount > 0 && count > 0 ? sfd_muldiv(ctx, self, amount, unit, count) : R::candidate.get(ctx, r);
    }
    R::rate.set(ctx, r, v);
}

// Restart at a position: stop and rebuild, then module event 13.
GUEST_FUNCTION_EU(0x00294268, 0xF8, func_00294268) {
    u32 h = arg<0>(ctx), p = arg<1>(ctx);
    bool bad;
    u32 r = sfd_rate_info_record(ctx, self, h, 0xFF000158, &bad);
    if (bad) return;
    if (r == 0) return ret(ctx, 0);
    // A failed stop is handed back before a parameter or the position has been touched.
    u32 stop = call(ctx, func_00292CE0, self, h);
    if (stop != 0) return ret(ctx, stop);
    call(ctx, func_00294868, self, h, 47u, 0u);
    // A captured 0 turns the channel switch off again. It goes through func_00294868, so just the
    // working table changes and the application's retained value stays. A value of -1, not
    // captured, leaves the switch alone.
    if (SfdRateInfo::video_captured.get(ctx, r) == 0) call(ctx, func_00294868, self, h, 5u, 0u);
    if (SfdRateInfo::audio_captured.get(ctx, r) == 0) call(ctx, func_00294868, self, h, 6u, 0u);
    // The three words of the position are in place before the modules are sent event 13.
    sfd_copy(ctx, h + SfdHandle::position, p, 12);
    ret(ctx, call(ctx, func_00297090, self, h, 13u));
}

// ---- The gathering step ---------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00293C80, 0x48, func_00293C80) {
    u32 h = arg<0>(ctx);
    // The one null test for both steps below, which use the record without checking it.
    if (SfdHandle::header_block_owner.get(ctx, h) == 0) return;
    call(ctx, func_00293CC8, self, h);
    call(ctx, func_00294528, self, h);
}

// The rate candidate from the first usable source.
GUEST_FUNCTION_EU(0x00293CC8, 0x168, func_00293CC8) {
    namespace R = SfdRateInfo;
    u32 h = arg<0>(ctx);
    u32 r = SfdHandle::header_block_owner.get(ctx, h);
    // A candidate is taken once; after that, passes return here until func_002939F8 puts state
    // back to 0.
    if (R::state.get(ctx, r) != 0) return;
    Frame f(ctx, 16);
    // Both channels must be ready before any source is chosen, even if slot 1 then wins. Leaving
    // here keeps state at 0, so the next pass tries again. The flags tell which channels are in
    // use.
    if (call(ctx, func_00293E30, self, h, r + R::audio_block, f.at(0)) != 0) return;
    if (call(ctx, func_00293EB0, self, h, r + R::video_block, f.at(4)) != 0) return;
    u32 audio = ld<u32>(ctx, f.at(0)), video = ld<u32>(ctx, f.at(4));
    s32 x, y;
    // Slot 1 comes first, then video, then audio.
    if (call(ctx, func_00293F30, self, h) != 0) {
        u32 b = r + R::slot1_block;
        SfdInfoBlock::ready.set(ctx, b, 1);
        s32 value = SfdInfoBlock::value.get(ctx, b);
        if (R::movie_info_used.get(ctx, r) == 0) {
            x = value;
        } else if (R::info_rate.get(ctx, r) > 0) {
            s32 amount = R::app_amount.get(ctx, r), divisor = R::info_divisor.get(ctx, r);
            // With an amount from the application the rate is worked out afresh: amount 3000000
            // and divisor 60000 give 3000000 * 1000 / 60000 = 50000. Without both of them the rate
            // in the movie information is used as it is.
            x = amount > 0 && divisor > 0 ? sfd_muldiv(ctx, self, amount, 1000, divisor) : R::info_rate.get(ctx, r);
        } else if ((s32)call(ctx, func_00287718, self, h) <= 107) {
            // Scales the value by 2048/2018, so 201800 becomes 204800. The product is formed in
            // unsigned 32-bit arithmetic, the division in signed.
            x = (s32)((u32)value * 2048u) / 2018;
        } else {
            x = value;
        }
        y = SfdInfoBlock::second.get(ctx, b);
    } else if (video != 0) {
        x = SfdInfoBlock::value.get(ctx, r + R::video_block);
        y = SfdInfoBlock::second.get(ctx, r + R::video_block);
    } else if (audio != 0) {
        x = SfdInfoBlock::value.get(ctx, r + R::audio_block);
        y = SfdInfoBlock::second.get(ctx, r + R::audio_block);
    } else {
        // No source yet: state stays 0, the conversions keep reporting no rate, and a later pass
        // looks again.
        return;
    }
    // The candidate must be stored before func_00294660 runs, as that reads it from the record.
    // The application's own rate, or its amount and time together, still take precedence there.
    R::candidate.set(ctx, r, x);
    R::state.set(ctx, r, 1);
    R::second.set(ctx, r, y);
    call(ctx, func_00294660, self, h);
}

// Wait for a channel's information block: 1 while the block is not ready.
KV_INLINE void sfd_rate_info_wait(GuestContext* ctx, u32 self, u32 slot, u32 param) {
    // This is the whole body of a guest function: it reads the guest arguments and sets the guest
    // result. The arguments are taken into locals first, before the calls below pass arguments of
    // their own.
    u32 h = arg<0>(ctx), block = arg<1>(ctx), flag = arg<2>(ctx);
    // A channel counts as in use when its module is present and its switch is 1. The flag is
    // written even while the answer is still to wait.
    if (call(ctx, func_002971D8, self, h, slot) != 0 && sfd_param(ctx, h, param) == 1) {
        st<u32>(ctx, flag, 1);
        return ret(ctx, SfdInfoBlock::ready.get(ctx, block) == 0 ? 1 : 0);
    }
    // A channel not in use answers 0, so it cannot hold up the gathering.
    st<u32>(ctx, flag, 0);
    ret(ctx, 0);
}
// Audio is slot 3 with parameter 6, video slot 2 with parameter 5: the same pairs that
// func_00294908 checks before a switch may be turned on.
GUEST_FUNCTION_EU(0x00293E30, 0x80, func_00293E30) { sfd_rate_info_wait(ctx, self, 3, 6); }
GUEST_FUNCTION_EU(0x00293EB0, 0x80, func_00293EB0) { sfd_rate_info_wait(ctx, self, 2, 5); }

GUEST_FUNCTION_EU(0x00293F30, 0x20, func_00293F30) { ret(ctx, call(ctx, func_002971D8, self, arg<0>(ctx), 1u) != 0 ? 1 : 0); }

// The measured amount (source size plus offset) and time (time stamp 2).
GUEST_FUNCTION_EU(0x00294528, 0xF0, func_00294528) {
    namespace R = SfdRateInfo;
    u32 h = arg<0>(ctx);
    if (call(ctx, func_00285B38, self, h) != 0) return;
    u32 r = SfdHandle::header_block_owner.get(ctx, h);
    bool changed = false;
    // Each measured half is taken once and kept when above 0; until then every pass that gets this
    // far tries again.
    if (R::measured_amount.get(ctx, r) <= 0) {
        // With start_picture at -3 no offset applies. Otherwise the offset set through
        // func_002944C8 is added: a source of 1000000 with an offset of 2048 measures 1002048.
        // While the offset is negative the amount stays unmeasured.
        s32 off = SfdHandle::start_picture.get(ctx, h) == -3 ? 0 : R::amount_offset.get(ctx, r);
        if (off >= 0) {
            s32 w = (s32)call(ctx, func_00294618, self, h);
            if (w != -1) {
                R::measured_amount.set(ctx, r, w + off);
                changed = true;
            }
        }
    }
    u32 stamp2 = h + SfdHandle::time_block + SfdTimingRecord::stamp2;
    if (R::measured_count.get(ctx, r) <= 0 && SfdTimeStamp::count.get(ctx, stamp2) > 0) {
        R::measured_count.set(ctx, r, SfdTimeStamp::count.get(ctx, stamp2));
        // Count and unit are taken together from the same stamp, so they form one time.
        R::measured_unit.set(ctx, r, SfdTimeStamp::unit.get(ctx, stamp2));
        changed = true;
    }
    // Either half may arrive on its own, and one recalculation serves both.
    if (changed) call(ctx, func_00294660, self, h);
}

// The size of the source module 0 reads.
GUEST_FUNCTION_EU(0x00294618, 0x48, func_00294618) {
    u32 h = arg<0>(ctx);
    // Follows the data backwards: module 0's output0 names a stream, that stream's second_owner
    // names a module, and the size is read from that module's slot.
    s32 s = SfdModuleSlot::output0.get(ctx, sfd_slot(h, 0));
    s32 m = SfdStreamRecord::second_owner.get(ctx, sfd_stream(h, (u32)s));
    s32 w = SfdModuleSlot::source_size.get(ctx, sfd_slot(h, (u32)m));
    // Every negative size is folded into -1, the one value func_00294528 treats as no size.
    ret(ctx, w < 0 ? (u32)-1 : (u32)w);
}

}  // namespace guest
