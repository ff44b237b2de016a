// The players' rosters between matches, and the match set-up from a MatchRecord.
#include "guest/battle_main/battle_main.h"
#include "guest/frame_core/frame_core.h"
#include "guest/game_sound/game_sound.h"

namespace guest {

// A side entry copied field by field: eight halves, eight words, one word.
static void roster_copy_entry(GuestContext* ctx, u32 dst, u32 src) {
    // With the loop below this copies bytes 0 to 51 of the entry, each at its own width.
    for (u32 o = 0; o < 16; o += 2) {
        poll(ctx);
        st<u16>(ctx, dst + o, ld<u16>(ctx, src + o));
    }
    for (u32 o = 16; o < 52; o += 4) {
        poll(ctx);
        st<u32>(ctx, dst + o, ld<u32>(ctx, src + o));
    }
}

static u32 roster_side_entry(u32 b, u32 i) { return b + BattleState::match + MatchRecord::side_entries + SideSetup::size * i; }
// The match record holds one roster pointer per side, 4 bytes apart. Callers must test for 0,
// which means that the side has no roster.
static u32 roster_of(GuestContext* ctx, u32 b, u32 i) {
    return ld<u32>(ctx, MatchRecord::roster.addr(b + BattleState::match) + 4 * i);
}
// The position is an index into the side's roster, counted in entries of SideSetup::size.
static u32 roster_position(GuestContext* ctx, u32 b, u32 i) {
    return ld<u16>(ctx, BattleState::roster_position.addr(b) + 2 * i);
}
static u32 roster_kind(GuestContext* ctx, u32 b) { return MatchRecord::kind.get(ctx, b + BattleState::match); }
static u32 roster_id(GuestContext* ctx, u32 b) { return MatchRecord::id.get(ctx, b + BattleState::match); }
// Player 1's side entry built from the id, for a match of kind 3.
static void roster_entry_by_id(GuestContext* ctx, u32 b, u32 self) {
    u32 e = call(ctx, func_003257C0, self, ld<u32>(ctx, battle_task_ptr), roster_id(ctx, b));
    roster_copy_entry(ctx, roster_side_entry(b, 1), e);
}

// Decides which sides bring in another fighter, marks them in the bytes at 724 and 725, and
// returns 1 if at least one does. It reads the roster positions as they stand and does not advance
// them.
GUEST_FUNCTION_EU(0x002ECAD0, 0x1B0, func_002ECAD0) {
    u32 b = arg<0>(ctx);
    st<u8>(ctx, b + 724, 0);
    st<u8>(ctx, b + 725, 0);
    // A match by id takes no fighter from the rosters, so both marks stay 0.
    if (roster_kind(ctx, b) == MatchRecord::kind_by_id) return ret(ctx, 0);
    s16 only = BattleState::winner.get(ctx, b);
    if (only != -1) {
        // With a single winner only the other side can need a new fighter: winner 0 gives side 1,
        // and winner 1 gives side 0.
        u32 q = only == 0 ? 1 : 0;
        u32 roster = roster_of(ctx, b, q);
        if (roster == 0) return ret(ctx, 0);
        // The roster has no length field here; its end is an entry whose first half is end_mark.
        if (ld<u16>(ctx, roster + SideSetup::size * roster_position(ctx, b, q)) == SideSetup::end_mark) return ret(ctx, 0);
        // The winner's byte stays 0, which pose_fight_gauges reads as a side that keeps its saved
        // gauge.
        st<u8>(ctx, b + 724 + q, 1);
        return ret(ctx, 1);
    }
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 roster = roster_of(ctx, b, i);
        if (roster != 0 && ld<u16>(ctx, roster + SideSetup::size * roster_position(ctx, b, i)) != SideSetup::end_mark)
            st<u8>(ctx, b + 724 + i, 1);
        // After a double knock-out, a side with nobody left to send in gets 1.0 through the call
        // that pose_fight_gauges uses to set life. This happens whether or not the other side has
        // a replacement.
        if (BattleState::double_ko.get(ctx, b) != 0 && ld<u8>(ctx, b + 724 + i) == 0) {
            u32 f = battle_side_fighter(ctx, b, i, self);
            call(ctx, func_0031EDD0, self, f + Fighter::gauge, 1.0f);
        }
    }
    ret(ctx, (ld<u8>(ctx, b + 724) != 0 || ld<u8>(ctx, b + 725) != 0) ? 1 : 0);
}

// Loads the side entries from the current roster positions. A side with no roster, or one standing
// at its end mark, keeps the entry it already has, so the same fighter goes on.
GUEST_FUNCTION_EU(0x002ECC80, 0x1B0, func_002ECC80) {
    u32 b = arg<0>(ctx);
    if (roster_kind(ctx, b) == MatchRecord::kind_by_id) return roster_entry_by_id(ctx, b, self);
    for (u32 i = 0; i < 2; ++i) {
        poll(ctx);
        u32 roster = roster_of(ctx, b, i);
        if (roster == 0) continue;
        u32 e = roster + SideSetup::size * roster_position(ctx, b, i);
        if (ld<u16>(ctx, e) != SideSetup::end_mark) roster_copy_entry(ctx, roster_side_entry(b, i), e);
    }
}

// Clears the halves at 860 and 862 before the entries are loaded, then lets func_002ECC80 choose
// between the id and the rosters.
GUEST_FUNCTION_EU(0x002ECE30, 0x20, func_002ECE30) {
    u32 b = arg<0>(ctx);
    st<u16>(ctx, b + 860, 0);
    st<u16>(ctx, b + 862, 0);
    call(ctx, func_002ECC80, self, b);
}

// ---- Match set-up -------------------------------------------------------------------------------

GUEST_DECLARE2(func_0023C660, 0x0023C660, 0x0023F590);  // button assignment from the options record

// The match set-up from a match record; the Japanese release then rebuilds the button
// assignments.
static void roster_match_setup(GuestContext* ctx, u32 b, u32 r, bool jp, u32 self) {
    // From here on m is the battle's own copy and r the caller's record. The helpers roster_kind,
    // roster_id and roster_of read only m, so it must be filled before they are used.
    u32 m = b + BattleState::match;
    BattleState::flag_720.set(ctx, b, 1);
    BattleState::flag_721.set(ctx, b, 0);
    BattleState::finished.set(ctx, b, 0);
    BattleState::fighters_replaced.set(ctx, b, 0);
    BattleState::byte_1328.set(ctx, b, 0);
    BattleState::unattended_time.set(ctx, b, 0.0f);
    st<u8>(ctx, b + 724, 0);
    st<u8>(ctx, b + 725, 0);
    MatchRecord::kind.set(ctx, m, MatchRecord::kind.get(ctx, r));
    MatchRecord::no_time_limit.set(ctx, m, MatchRecord::no_time_limit.get(ctx, r));
    // Copies the words from the side entries up to byte 107 in pairs, with one poll per 8 bytes;
    // the words at 108 and 112 follow on their own.
    for (u32 o = MatchRecord::side_entries; o < 108; o += 8) {
        poll(ctx);
        st<u32>(ctx, m + o, ld<u32>(ctx, r + o));
        st<u32>(ctx, m + o + 4, ld<u32>(ctx, r + o + 4));
    }
    st<u32>(ctx, m + 108, ld<u32>(ctx, r + 108));
    st<u32>(ctx, m + 112, ld<u32>(ctx, r + 112));
    MatchRecord::half_116.set(ctx, m, MatchRecord::half_116.get(ctx, r));
    MatchRecord::time_limit.set(ctx, m, MatchRecord::time_limit.get(ctx, r));
    MatchRecord::clash_flag.set(ctx, m, MatchRecord::clash_flag.get(ctx, r));
    MatchRecord::id.set(ctx, m, MatchRecord::id.get(ctx, r));
    MatchRecord::byte_124.set(ctx, m, MatchRecord::byte_124.get(ctx, r));
    MatchRecord::word_128.set(ctx, m, MatchRecord::word_128.get(ctx, r));
    // Needs kind, id and the rosters already in m, so it cannot move above the copies.
    call(ctx, func_002ECE30, self, b);

    BattleState::draw.set(ctx, b, 0);
    BattleState::time_out.set(ctx, b, 0);
    BattleState::double_ko.set(ctx, b, 0);
    // -1 means no single winner; func_002ECAD0 then checks both sides instead of just the loser.
    BattleState::winner.set(ctx, b, -1);
    const u32 flags[] = {1898u, 1899u, 1900u, 1901u};
    for (u32 o : flags) st<u8>(ctx, b + o, 0);  // no poll: four host constants
    st<u32>(ctx, b + 1904, 0);
    st<u8>(ctx, b + 1908, 0);
    st<u8>(ctx, b + 1909, 0);
    BattleState::match_id.set(ctx, b, (u16)roster_id(ctx, b));
    st<u16>(ctx, b + 1912, 0);
    BattleState::match_life.set(ctx, b, ld_f(ctx, life_scale));
    st<u8>(ctx, b + 1920, 0);
    // In a match by id this half carries the id instead of a count of 0. Only the low 16 bits are
    // kept, so 0x10005 would be stored as 5.
    st<u16>(ctx, b + BattleState::win_counts, roster_kind(ctx, b) == MatchRecord::kind_by_id ? (u16)roster_id(ctx, b) : 0);
    st<u16>(ctx, b + 1924, 0);
    BattleState::match_id.set(ctx, b, (u16)roster_id(ctx, b));

    if (roster_kind(ctx, b) == MatchRecord::kind_by_id) {
        roster_entry_by_id(ctx, b, self);
        st<u16>(ctx, b + BattleState::win_counts, BattleState::match_id.get(ctx, b));
    } else {
        for (u32 i = 0; i < 2; ++i) {
            poll(ctx);
            u32 roster = roster_of(ctx, b, i);
            // Takes the roster's first entry. A side without a roster keeps the entry copied from
            // r.
            if (roster != 0) roster_copy_entry(ctx, roster_side_entry(b, i), roster);
        }
    }
    // Must come after the time limit was copied, or the copy would bring the limit back. Only the
    // battle's record is changed; the caller's r keeps its own limit.
    if (MatchRecord::no_time_limit.get(ctx, r) != 0) MatchRecord::time_limit.set(ctx, m, 0);
    // The step is set to 0 only after the record, entries and flags are in place.
    battle_set_step(ctx, b, 0, self);
    if (jp) call(ctx, func_0023C660, self);
}

GUEST_FUNCTION_EU(0x002F9E50, 0x2C0, func_002F9E50) { roster_match_setup(ctx, arg<0>(ctx), arg<1>(ctx), false, self); }
GUEST_FUNCTION_JP(0x002FEC10, 0x2C0, func_002F9E50) { roster_match_setup(ctx, arg<0>(ctx), arg<1>(ctx), true, self); }

// Leaves flag_720, flag_721 and finished at the opposite of what roster_match_setup gives them, so
// a new set-up is what turns them back. The stream manager's counter is zeroed as well.
GUEST_FUNCTION_EU(0x002F9E10, 0x40, func_002F9E10) {
    u32 b = arg<0>(ctx);
    BattleState::flag_720.set(ctx, b, 0);
    BattleState::flag_721.set(ctx, b, 1);
    BattleState::finished.set(ctx, b, 1);
    u32 system = call(ctx, func_00139590, self);
    StreamManager::counter.set(ctx, SystemObject::stream_manager.get(ctx, system), 0);
}

}  // namespace guest
