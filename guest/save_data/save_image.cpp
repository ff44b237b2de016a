// The save image's defaults and checksum, and the unlock flag table: unlocking with the new mark,
// the derived level entries, the new-mark groups and the menus' summaries.
#include "guest/save_data/save_data.h"

namespace guest {

namespace {

// An entry number from a caller that lies past the table would write into the options record.
bool entry_in_table(u32 table, u32 entry, const char* what) {
    if (entry < UnlockFlags::count()) return true;
    static bool logged;
    if (!logged) log_line("guest", "unlock flags 0x%08X: %s of entry %u, past the table; ignored", table, what, entry);
    logged = true;
    return false;
}

void clear_bits(GuestContext* ctx, u32 at, u8 bits) { st<u8>(ctx, at, (u8)(ld<u8>(ctx, at) & ~bits)); }

// The unlock steps of a level entry: no new mark, no re-evaluation.
void unlock_level(GuestContext* ctx, u32 table, u32 entry) {
    u32 at = table + entry;
    if (ld<u8>(ctx, at) & UnlockFlags::unlocked) return;
    st<u8>(ctx, at, (u8)(ld<u8>(ctx, at) | UnlockFlags::unlocked | UnlockFlags::fresh));
    clear_bits(ctx, at, UnlockFlags::unseen);
}

// The unlock steps every unlocking routine runs: an ordinary entry takes the new mark and the
// level entries of the live table are derived again, whatever table was passed.
void unlock_entry(GuestContext* ctx, u32 table, u32 entry, u32 ra) {
    u32 at = table + entry;
    if (ld<u8>(ctx, at) & UnlockFlags::unlocked) return;
    u32 level = UnlockFlags::first_level();
    if (entry >= level && entry <= level + 4) {
        st<u8>(ctx, at, (u8)(ld<u8>(ctx, at) | UnlockFlags::unlocked | UnlockFlags::fresh));
    } else {
        st<u8>(ctx, at, (u8)(ld<u8>(ctx, at) | UnlockFlags::unlocked | UnlockFlags::fresh | UnlockFlags::new_mark));
        call(ctx, func_002D9FD0, ra, (u32)unlock_flags);
    }
    clear_bits(ctx, at, UnlockFlags::unseen);
}

void clear_marks(GuestContext* ctx, u32 table, u32 first, u32 last) {
    for (u32 i = first; i <= last; ++i) {
        poll(ctx);
        clear_bits(ctx, table + i, UnlockFlags::new_mark);
    }
}

// First entry bearing a new mark, or -1.
s32 first_new_mark(GuestContext* ctx, u32 table) {
    for (u32 i = 0; i < UnlockFlags::count(); ++i) {
        poll(ctx);
        if (ld<u8>(ctx, table + i) & UnlockFlags::new_mark) return (s32)i;
    }
    return -1;
}

// Clearing the new mark of an entry clears its whole group's from entry 62 on.
void clear_new_marks(GuestContext* ctx) {
    u32 table = arg<0>(ctx), entry = arg<1>(ctx);
    if (!entry_in_table(table, entry, "new-mark clearing")) return;
    clear_bits(ctx, table + entry, UnlockFlags::new_mark);
    if (entry < 62) return;
    u32 first_end = UnlockFlags::first_level() + 48, second_end = first_end + 8;
    if (entry <= first_end) {
        clear_marks(ctx, table, 62, first_end);
    } else if (entry <= second_end) {
        clear_marks(ctx, table, first_end + 1, second_end);
    } else {
        clear_marks(ctx, table, second_end + 1, UnlockFlags::count() - 1);
    }
}

}  // namespace

// The checksum of an image: its bytes from +16 to the last but one, a zero byte counting as 1.
u32 save_data_checksum(GuestContext* ctx, u32 image) {
    u32 sum = 0, n = SaveData::checksum_bytes();
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u8 b = ld<u8>(ctx, image + SaveData::unlock_flags + i);
        sum += b != 0 ? b : 1u;
    }
    return sum;
}

GUEST_FUNCTION_EU(0x002D9E30, 0x1A0, func_002D9E30) {
    u32 image = arg<0>(ctx);
    SaveData::magic.set(ctx, image, SaveData::magic_value);
    SaveData::marker.set(ctx, image, SaveData::marker_value);
    SaveData::initial_word.set(ctx, image, -1);
    call(ctx, func_002C53F0, self, image + SaveData::options_record());
    call(ctx, func_002C53B0, self, image + SaveData::options_record());
    call(ctx, func_002DA9C0, self, image + SaveData::unlock_flags);
    st<u16>(ctx, image + SaveData::completion_counter(), 0);
    st<u16>(ctx, image + SaveData::progress(), 0);
    for (u32 i = 0; i < 4; ++i) st<u8>(ctx, image + SaveData::completions() + i, 0);  // no poll: four bytes
    for (u32 i = 0; i < RankingTable::size; i += 4) {  // no poll: ten words
        st<u32>(ctx, image + SaveData::float_ranking() + i, ld<u32>(ctx, ranking_defaults_float + i));
    }
    for (u32 i = 0; i < RankingTable::size; i += 4) {  // no poll: ten words
        st<u32>(ctx, image + SaveData::int_ranking() + i, ld<u32>(ctx, ranking_defaults_int + i));
    }
    SaveData::checksum.set(ctx, image, save_data_checksum(ctx, image));
}

// The Japanese default table: the same steps over its 228 entries and its level entries.
GUEST_FUNCTION2(0x002DA9C0, 0x230, 0x002DE070, 0x230, func_002DA9C0) {
    u32 table = arg<0>(ctx);
    for (u32 i = 0; i < UnlockFlags::count(); ++i) {
        poll(ctx);
        st<u8>(ctx, table + i, 0);
    }
    const u32 defaults[] = {0, 1, 2, 3, 4, 49, 50, 51, 52, UnlockFlags::first_level()};
    for (u32 e : defaults) {
        poll(ctx);
        unlock_entry(ctx, table, e, self);
        clear_bits(ctx, table + e, UnlockFlags::fresh);
        call(ctx, func_002DA770, self, table, e);
        clear_bits(ctx, table + e, UnlockFlags::unseen);
    }
}

GUEST_FUNCTION2(0x002DA940, 0x80, 0x002DDFF0, 0x80, func_002DA940) {
    u32 table = arg<0>(ctx), e = arg<1>(ctx);
    if (entry_in_table(table, e, "unlock")) unlock_entry(ctx, table, e, self);
}

// The Japanese program has the same routine over its own level entries at an address no
// description gives: there it runs by name, for its unlocks and default table.
GUEST_LISTED_EU(0x002D9FD0, 0x130, func_002D9FD0) {
    u32 table = arg<0>(ctx), level = UnlockFlags::first_level();
    u32 done = table + UnlockFlags::completions();
    if (ld<u8>(ctx, done) != 0) {
        unlock_level(ctx, table, level + 1);
        unlock_level(ctx, table, level + 2);
    } else {
        if (ld<u16>(ctx, table + UnlockFlags::progress()) >= 66) unlock_level(ctx, table, level + 1);
        if (ld<u8>(ctx, done + 1) != 0 && ld<u8>(ctx, done + 2) != 0 && ld<u8>(ctx, done + 3) != 0)
            unlock_level(ctx, table, level + 3);
    }
    u32 run = 0;
    while (run < 49 && (ld<u8>(ctx, table + run) & UnlockFlags::unlocked)) {
        poll(ctx);
        ++run;
    }
    if (run == 49) unlock_level(ctx, table, level + 4);
}

GUEST_FUNCTION_EU(0x002DA100, 0x30, func_002DA100) {
    u32 table = arg<0>(ctx), level = UnlockFlags::first_level();
    for (u32 k = 4; k >= 1; --k) {
        poll(ctx);
        if (ld<u8>(ctx, table + level + k) & UnlockFlags::unlocked) {
            ret(ctx, k);
            return;
        }
    }
    ret(ctx, 0);
}

GUEST_FUNCTION_EU(0x002DA130, 0x170, func_002DA130) {
    u32 table = arg<0>(ctx);
    for (u32 e = 10; e <= 14; ++e) {
        poll(ctx);
        unlock_entry(ctx, table, e, self);
    }
    for (u32 e = 10; e <= 14; ++e) {
        poll(ctx);
        if (ld<u8>(ctx, table + e) & UnlockFlags::new_mark) {
            ret(ctx, 1);
            return;
        }
    }
    ret(ctx, 0);
}

// Nine entries come off the count, so that the default ten show as 1 % and everything as 100 %.
GUEST_FUNCTION_EU(0x002DA670, 0x80, func_002DA670) {
    u32 table = arg<0>(ctx), counted = UnlockFlags::later(152u);
    s32 n = 0;
    for (u32 i = 0; i < counted; ++i) {
        poll(ctx);
        if (ld<u8>(ctx, table + i) & UnlockFlags::unlocked) ++n;
    }
    s32 p = div32(100 * n - 900, (s32)(counted - 9));
    ret(ctx, p == 0 && n != 0 ? 1 : p);
}

GUEST_FUNCTION_EU(0x002DA6F0, 0x40, func_002DA6F0) { ret(ctx, first_new_mark(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x002DA730, 0x40, 0x002DDD60, 0x40, func_002DA730) { ret(ctx, first_new_mark(ctx, arg<0>(ctx)) >= 0 ? 1 : 0); }

GUEST_FUNCTION_EU(0x002DA770, 0x1D0, func_002DA770) { clear_new_marks(ctx); }
GUEST_FUNCTION_JP(0x002DDDA0, 0x1D0, func_002DA770) { clear_new_marks(ctx); }

}  // namespace guest
