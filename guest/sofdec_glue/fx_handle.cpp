// Frame-conversion handles and their key parameter and Z information records, from fixed pools of
// eight; the handle's field accessors; the key, alpha and Z range settings.
#include "guest/sofdec_glue/sofdec_glue.h"

namespace guest {

// Hands out conversion handles and the records they own, and keeps the settings that a conversion
// later reads from them. Creating a handle finds a free entry, lays out its tables in the caller's
// work memory, then takes one Z information record and one key record; if a later step fails, the
// earlier ones are undone. Releasing it returns both records. In all three pools a first word of 0
// marks a free entry. The key, level and range functions take a handle, look up the record it owns
// and pass that to a second function which does the work.
GUEST_DECLARE_EU(func_0029A7D0);
GUEST_DECLARE_EU(func_0029A820);
GUEST_DECLARE_EU(func_0029A8C8);
GUEST_DECLARE_EU(func_0029A8D8);
GUEST_DECLARE_EU(func_00299D38);
GUEST_DECLARE_EU(func_00299D90);
GUEST_DECLARE_EU(func_00299DE0);
GUEST_DECLARE_EU(func_00299E20);
GUEST_DECLARE_EU(func_0029B060);
GUEST_DECLARE_EU(func_0029B0B8);
GUEST_DECLARE_EU(func_0029B108);
GUEST_DECLARE_EU(func_0029B120);
GUEST_DECLARE_EU(func_00299EE0);
GUEST_DECLARE_EU(func_00299F00);
GUEST_DECLARE_EU(func_00299F20);
GUEST_DECLARE_EU(func_00299F38);
GUEST_DECLARE_EU(func_0029ABF0);
GUEST_DECLARE_EU(func_0029B898);
GUEST_DECLARE_EU(func_0029B900);
GUEST_DECLARE_EU(func_0029B930);
GUEST_DECLARE_EU(func_00269E28);
GUEST_DECLARE_EU(func_00269E98);  // the global alpha maximum, set
GUEST_DECLARE_EU(func_00269EC0);  // and read

// Guest addresses of the messages passed to fx_error.
inline constexpr u32 fx_msg_small_work = 0x004B1DB0;
inline constexpr u32 fx_msg_no_zinfo = 0x004B1DE0;
inline constexpr u32 fx_msg_no_key = 0x004B1E00;
inline constexpr u32 fx_msg_bad_range = 0x004B1EB0;

// The first entry whose first word is 0, among the pool's capacity.
KV_INLINE u32 fx_handle_search(GuestContext* ctx, u32 capacity_word, u32 first, u32 stride) {
    // The capacity is read as signed, so 0 or a negative value finds nothing. The search only
    // looks: the entry stays free until its caller marks it.
    s32 capacity = ld<s32>(ctx, capacity_word);
    for (s32 i = 0; i < capacity; ++i) {
        poll(ctx);
        u32 e = first + stride * (u32)i;
        if (ld<u32>(ctx, e) == 0) return e;
    }
    return 0;
}

// Allocation from a pool: the first free entry, set up, counted and marked in use; 0 when none.
KV_INLINE void fx_handle_take(GuestContext* ctx, u32 self, GuestFunction search, GuestFunction init, u32 pool) {
    u32 e = call(ctx, search, self);
    if (e != 0) {
        // The entry is set up before it is marked, so the mark stands whatever the set-up function
        // writes to the first word. The pool's first word is the count of entries in use.
        call(ctx, init, self, e);
        st<s32>(ctx, pool, ld<s32>(ctx, pool) + 1);
        st<u32>(ctx, e, 1);
    }
    ret(ctx, e);
}
// Free: the entry's first word 0 and the pool's count down; 0 is ignored.
KV_INLINE void fx_handle_give(GuestContext* ctx, u32 pool) {
    u32 e = arg<0>(ctx);
    if (e == 0) return;
    st<u32>(ctx, e, 0);
    // The count goes down without a look at the entry's mark, so each entry taken is to be given
    // back exactly once.
    st<s32>(ctx, pool, ld<s32>(ctx, pool) - 1);
}

// ---- Handles -------------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0029A6B8, 0x118, func_0029A6B8) {
    u32 work = arg<0>(ctx), size = arg<1>(ctx);
    // With no free handle the answer is 0 and no message is reported.
    u32 h = call(ctx, func_0029A7D0, self);
    if (h == 0) return ret(ctx, 0);
    // Nothing needs undoing here, because the search has not marked the entry; func_0029A820 does
    // that once the size is accepted.
    if (call(ctx, func_0029A8C8, self, size) != 1) {
        fx_error(ctx, self, fx_msg_small_work);
        return ret(ctx, 0);
    }
    call(ctx, func_0029A820, self, h, work, size);
    u32 z = call(ctx, func_0029B060, self);
    if (z == 0) {
        fx_error(ctx, self, fx_msg_no_zinfo);
        // The handle was marked in use by its set-up, so clearing the mark puts it back among the
        // free entries.
        FxHandle::used.set(ctx, h, 0);
        return ret(ctx, 0);
    }
    FxHandle::zinfo.set(ctx, h, z);
    u32 k = call(ctx, func_00299D38, self);
    if (k == 0) {
        fx_error(ctx, self, fx_msg_no_key);
        FxHandle::used.set(ctx, h, 0);
        // By now the Z information record is taken too, and it has to go back or its pool would
        // lose an entry with each failed creation.
        call(ctx, func_0029B120, self, z);
        return ret(ctx, 0);
    }
    FxHandle::key.set(ctx, h, k);
    // Counted last, when the handle is complete, so the failure paths above have no count to take
    // back.
    FxLibState::live.set(ctx, fx_state, FxLibState::live.get(ctx, fx_state) + 1);
    ret(ctx, h);
}

GUEST_FUNCTION_EU(0x0029A8D8, 0x50, func_0029A8D8) {
    u32 h = arg<0>(ctx);
    if (h == 0) return;
    // Clearing the mark leaves the handle's other words alone, which is why the two records can
    // still be read from it below. A handle of 0 is ignored.
    FxHandle::used.set(ctx, h, 0);
    call(ctx, func_0029B120, self, FxHandle::zinfo.get(ctx, h));
    call(ctx, func_00299E20, self, FxHandle::key.get(ctx, h));
    FxLibState::live.set(ctx, fx_state, FxLibState::live.get(ctx, fx_state) - 1);
}

GUEST_FUNCTION_EU(0x0029A7D0, 0x50, func_0029A7D0) {
    // The handle pool lies inside the library state, with its capacity in a field there. Its count
    // is kept by creation and release, since handles don't go through fx_handle_take.
    ret(ctx, fx_handle_search(ctx, fx_state + FxLibState::capacity.offset, fx_state + FxLibState::handles, FxHandle::size_of));
}

// Answers 1 when the size is at least min_work. The comparison is signed, so a size of 0x80000000
// or more counts as negative and is refused.
GUEST_FUNCTION_EU(0x0029A8C8, 0x10, func_0029A8C8) { ret(ctx, arg<0, s32>(ctx) > FxHandle::min_work - 1 ? 1 : 0); }

GUEST_FUNCTION_EU(0x0029A820, 0xA8, func_0029A820) {
    namespace H = FxHandle;
    u32 h = arg<0>(ctx), work = arg<1>(ctx), size = arg<2>(ctx);
    // Everything not set below starts at 0. For the mode, pitch and height that 0 means not
    // chosen, and the conversion puts in its own defaults.
    call(ctx, memset, self, h, 0u, H::size_of);
    // Rounds the work address up to a multiple of 32. Work at 0x1001 puts the tables at 0x1020,
    // 0x1420, 0x1820 and 0x1C20, 1024 bytes apart; the work field keeps the address as it was
    // given.
    u32 e = (work + 31) & ~31u;
    H::used.set(ctx, h, 1);
    H::frame_mode.set(ctx, h, 17);
    H::z_scale.set(ctx, h, 1);
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, h + H::tables + 4 * i, e + 1024 * i);  // no poll: four tables
    H::work.set(ctx, h, work);
    H::work_size.set(ctx, h, size);
    H::word104.set(ctx, h, -1);
}

// ---- Key parameters ------------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00299D38, 0x58, func_00299D38) { fx_handle_take(ctx, self, func_00299D90, func_00299DE0, fx_key_pool); }

// In this pool the capacity is the second word and the entries start at byte 8. The Z information
// pool has one more word ahead of its capacity, so its offsets are 8 and 12.
GUEST_FUNCTION_EU(0x00299D90, 0x50, func_00299D90) { ret(ctx, fx_handle_search(ctx, fx_key_pool + 4, fx_key_pool + 8, FxKeyParam::size_of)); }

GUEST_FUNCTION_EU(0x00299DE0, 0x40, func_00299DE0) {
    namespace K = FxKeyParam;
    u32 e = arg<0>(ctx);
    // A new record counts as changed, as it does after func_00299EE0 stores new values.
    K::changed.set(ctx, e, 1);
    K::k3.set(ctx, e, 0);
    K::k1.set(ctx, e, 31);
    K::k2.set(ctx, e, 100);
    // The levels 0, 64 and 128 are the ones func_0029ADE8 would give for an alpha maximum of 128.
    K::level0.set(ctx, e, 0);
    K::level1.set(ctx, e, 64);
    K::level2.set(ctx, e, 128);
}

GUEST_FUNCTION_EU(0x00299E20, 0x28, func_00299E20) { fx_handle_give(ctx, fx_key_pool); }

// ---- Z information ---------------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0029B060, 0x58, func_0029B060) { fx_handle_take(ctx, self, func_0029B0B8, func_0029B108, fx_zinfo_pool); }

GUEST_FUNCTION_EU(0x0029B0B8, 0x50, func_0029B0B8) {
    ret(ctx, fx_handle_search(ctx, fx_zinfo_pool + 8, fx_zinfo_pool + 12, FxZInfo::size_of));
}

// A record taken from the pool starts with no Z block: what its previous user found is cleared.
GUEST_FUNCTION_EU(0x0029B108, 0x18, func_0029B108) {
    u32 e = arg<0>(ctx);
    FxZInfo::bits.set(ctx, e, 0);
    // Clears the eleven words from 8 to 48. The words at 52 and 56 are passed over, and those at
    // 60 and 64, which func_0029B930 hands out, are cleared separately.
    for (u32 o = 8; o <= 48; o += 4) {
        poll(ctx);
        st<u32>(ctx, e + o, 0);
    }
    st<u32>(ctx, e + 60, 0);
    st<u32>(ctx, e + 64, 0);
    FxZInfo::builder.set(ctx, e, 0);
    FxZInfo::word72.set(ctx, e, 0);
}

GUEST_FUNCTION_EU(0x0029B120, 0x28, func_0029B120) { fx_handle_give(ctx, fx_zinfo_pool); }

// ---- Field accessors -------------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0029A9C8, 0x8, func_0029A9C8) { FxHandle::mode.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION_EU(0x0029A9D0, 0x8, func_0029A9D0) { ret(ctx, (u32)FxHandle::mode.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0029A9D8, 0x8, func_0029A9D8) { FxHandle::frame_mode.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION_EU(0x0029A9E0, 0x8, func_0029A9E0) { ret(ctx, (u32)FxHandle::frame_mode.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0029A9E8, 0x10, func_0029A9E8) {
    // Either value may be 0; the destination record then takes the frame's width as its pitch or
    // half the frame's height as its lines.
    FxHandle::height.set(ctx, arg<0>(ctx), arg<2, s32>(ctx));
    FxHandle::pitch.set(ctx, arg<0>(ctx), arg<1, s32>(ctx));
}
GUEST_FUNCTION_EU(0x0029A9F8, 0x18, func_0029A9F8) {
    st<s32>(ctx, arg<1>(ctx), FxHandle::pitch.get(ctx, arg<0>(ctx)));
    st<s32>(ctx, arg<2>(ctx), FxHandle::height.get(ctx, arg<0>(ctx)));
}
GUEST_FUNCTION_EU(0x0029AA10, 0x8, func_0029AA10) { FxHandle::geometry_word.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }

// An application table in place of work table n (0 to 3); the tables are no longer rebuilt.
GUEST_FUNCTION_EU(0x0029AA18, 0x50, func_0029AA18) {
    u32 h = arg<0>(ctx), index = arg<1>(ctx), table = arg<2>(ctx);
    // The kind becomes 100 before the index is checked, so a refused index changes it too.
    // func_0029ABF0 sets it back to 0.
    call(ctx, func_0029AA78, self, h, 100u);
    if (index > 3) {
        static u32 told;
        // Only the first refusal is logged, so an application that keeps asking doesn't fill the
        // log.
        if (!told++) log_line("sofdec", "Fx handle %08X: work table %u refused (four tables)", h, index);
        return;
    }
    st<u32>(ctx, h + FxHandle::tables + 4 * index, table);
}
GUEST_FUNCTION_EU(0x0029AA68, 0x10, func_0029AA68) {
    u32 index = arg<1>(ctx);
    // An index above 3 gives 0 instead of reading the word that follows the four tables.
    ret(ctx, index > 3 ? 0 : ld<u32>(ctx, arg<0>(ctx) + FxHandle::tables + 4 * index));
}
GUEST_FUNCTION_EU(0x0029AA78, 0x8, func_0029AA78) { FxHandle::table_kind.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION_EU(0x0029AA80, 0x8, func_0029AA80) { ret(ctx, (u32)FxHandle::table_kind.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0029AB20, 0x30, func_0029AB20) {
    u32 h = arg<0>(ctx);
    // Only the value 1 counts as having a header; otherwise both outputs are set to 0, so the
    // caller never keeps stale values.
    bool has = FxHandle::has_header.get(ctx, h) == 1;
    st<u32>(ctx, arg<2>(ctx), has ? FxHandle::header_length.get(ctx, h) : 0);
    st<u32>(ctx, arg<1>(ctx), has ? FxHandle::header.get(ctx, h) : 0);
}
GUEST_FUNCTION_EU(0x0029AB50, 0x8, func_0029AB50) { FxHandle::z_scale.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION_EU(0x0029AB58, 0x8, func_0029AB58) { ret(ctx, (u32)FxHandle::z_scale.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0029AB60, 0x8, func_0029AB60) { FxHandle::z_offset.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION_EU(0x0029AB68, 0x8, func_0029AB68) { ret(ctx, (u32)FxHandle::z_offset.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0029AC48, 0x8, func_0029AC48) { FxHandle::word56.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION_EU(0x0029AC50, 0x8, func_0029AC50) { ret(ctx, (u32)FxHandle::word56.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0029AC58, 0x8, func_0029AC58) { FxHandle::word104.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION_EU(0x0029AC60, 0x8, func_0029AC60) { ret(ctx, (u32)FxHandle::word104.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0029AC68, 0x8, func_0029AC68) { FxHandle::word108.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION_EU(0x0029AC70, 0x8, func_0029AC70) { ret(ctx, (u32)FxHandle::word108.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0029AC78, 0x8, func_0029AC78) { FxHandle::bottom_up.set(ctx, arg<0>(ctx), arg<1, s32>(ctx)); }
GUEST_FUNCTION_EU(0x0029AC80, 0x8, func_0029AC80) { ret(ctx, (u32)FxHandle::bottom_up.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION_EU(0x0029AEA0, 0x10, func_0029AEA0) {
    FxHandle::picture_info_length.set(ctx, arg<0>(ctx), arg<2, s32>(ctx));
    FxHandle::picture_info.set(ctx, arg<0>(ctx), arg<1>(ctx));
}
// Goes by the address alone: the length stored with it by func_0029AEA0 plays no part.
GUEST_FUNCTION_EU(0x0029AEB0, 0x10, func_0029AEB0) { ret(ctx, FxHandle::picture_info.get(ctx, arg<0>(ctx)) != 0 ? 1 : 0); }
GUEST_FUNCTION_EU(0x0029A9A8, 0x10, func_0029A9A8) { FxZInfo::builder.set(ctx, FxHandle::zinfo.get(ctx, arg<0>(ctx)), arg<1>(ctx)); }
GUEST_FUNCTION_EU(0x0029A9B8, 0x10, func_0029A9B8) { FxZInfo::word72.set(ctx, FxHandle::zinfo.get(ctx, arg<0>(ctx)), arg<1, s32>(ctx)); }
GUEST_FUNCTION_EU(0x0029BEB8, 0x10, func_0029BEB8) {
    u32 z = FxHandle::zinfo.get(ctx, arg<0>(ctx));
    // The depth belongs to the Z information record, not the handle. The conversion entries call
    // this first, and the record's address is returned.
    FxZInfo::bits.set(ctx, z, arg<1, s32>(ctx));
    ret(ctx, z);
}
GUEST_FUNCTION_EU(0x0029BEC8, 0x10, func_0029BEC8) { ret(ctx, (u32)FxZInfo::bits.get(ctx, FxHandle::zinfo.get(ctx, arg<0>(ctx)))); }

// ---- Key, alpha and Z range ------------------------------------------------------------------------------------
// The handle's functions over its key parameters: the record in place of the handle.
KV_INLINE void fx_handle_on_key(GuestContext* ctx, u32 self, GuestFunction fn) {
    // The three arguments are passed on untouched, so the same forwarder serves the setters, which
    // take values, and the getters, which take addresses to store at.
    u32 h = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx), c = arg<3>(ctx);
    call(ctx, fn, self, FxHandle::key.get(ctx, h), a, b, c);
}
GUEST_FUNCTION_EU(0x0029ABC0, 0x18, func_0029ABC0) { fx_handle_on_key(ctx, self, func_00299EE0); }
GUEST_FUNCTION_EU(0x00299EE0, 0x20, func_00299EE0) {
    namespace K = FxKeyParam;
    u32 e = arg<0>(ctx);
    K::k2.set(ctx, e, arg<2, s32>(ctx));
    K::k3.set(ctx, e, arg<3, s32>(ctx));
    K::k1.set(ctx, e, arg<1, s32>(ctx));
    // Marks the record so that new k values can be told from old ones; the getter func_00299F00
    // leaves the mark alone.
    K::changed.set(ctx, e, 1);
}
GUEST_FUNCTION_EU(0x0029ABD8, 0x18, func_0029ABD8) { fx_handle_on_key(ctx, self, func_00299F00); }
GUEST_FUNCTION_EU(0x00299F00, 0x20, func_00299F00) {
    namespace K = FxKeyParam;
    u32 e = arg<0>(ctx);
    st<s32>(ctx, arg<3>(ctx), K::k3.get(ctx, e));
    st<s32>(ctx, arg<1>(ctx), K::k1.get(ctx, e));
    st<s32>(ctx, arg<2>(ctx), K::k2.get(ctx, e));
}
GUEST_FUNCTION_EU(0x0029ABF0, 0x40, func_0029ABF0) {
    u32 h = arg<0>(ctx);
    // Each level is cut to its low byte, so 0x1FF is stored as 0xFF.
    u32 l0 = arg<1>(ctx) & 0xFF, l1 = arg<2>(ctx) & 0xFF, l2 = arg<3>(ctx) & 0xFF;
    call(ctx, func_00299F20, self, FxHandle::key.get(ctx, h), l0, l1, l2);
    // A table kind of 0 replaces the 100 left by func_0029AA18, so setting levels ends the use of
    // application tables as the handle's kind. The key record's changed word is not touched here.
    call(ctx, func_0029AA78, self, h, 0u);
}
GUEST_FUNCTION_EU(0x00299F20, 0x18, func_00299F20) {
    namespace K = FxKeyParam;
    u32 e = arg<0>(ctx);
    K::level2.set(ctx, e, (u8)arg<3>(ctx));
    K::level0.set(ctx, e, (u8)arg<1>(ctx));
    K::level1.set(ctx, e, (u8)arg<2>(ctx));
}
GUEST_FUNCTION_EU(0x0029AC30, 0x18, func_0029AC30) { fx_handle_on_key(ctx, self, func_00299F38); }
GUEST_FUNCTION_EU(0x00299F38, 0x20, func_00299F38) {
    namespace K = FxKeyParam;
    u32 e = arg<0>(ctx);
    st<u8>(ctx, arg<1>(ctx), K::level0.get(ctx, e));
    st<u8>(ctx, arg<2>(ctx), K::level1.get(ctx, e));
    st<u8>(ctx, arg<3>(ctx), K::level2.get(ctx, e));
}
// The alpha maximum, globally and as the handle's three levels 0, M / 2, M.
GUEST_FUNCTION_EU(0x0029ADE8, 0x58, func_0029ADE8) {
    u32 h = arg<0>(ctx), maximum = arg<1>(ctx);
    // The global maximum receives the whole word, while the handle's levels use its low byte only.
    call(ctx, func_00269E98, self, maximum);
    call(ctx, func_0029AA78, self, h, 0u);
    u32 m = maximum & 0xFF;
    // The middle level is halved with the fraction dropped: a maximum of 255 gives 0, 127 and 255.
    call(ctx, func_0029ABF0, self, h, 0u, m >> 1, m);
}
GUEST_FUNCTION_EU(0x0029AE40, 0x18, func_0029AE40) { ret(ctx, call(ctx, func_00269EC0, self)); }
GUEST_FUNCTION_EU(0x0029AE58, 0x18, func_0029AE58) { call(ctx, func_00269E28, self, arg<0>(ctx)); }

GUEST_FUNCTION_EU(0x0029AB70, 0x18, func_0029AB70) {
    // The two limits travel in the floating-point argument registers, near first, so the only
    // integer argument is the record.
    call(ctx, func_0029B898, self, FxHandle::zinfo.get(ctx, arg<0>(ctx)), arg_f<0>(ctx), arg_f<1>(ctx));
}
// An invalid range is reported and stored all the same.
GUEST_FUNCTION_EU(0x0029B898, 0x68, func_0029B898) {
    u32 z = arg<0>(ctx);
    f32 near_z = arg_f<0>(ctx), far_z = arg_f<1>(ctx);
    // The check decides only whether an error is reported; both limits are then stored exactly as
    // passed.
    if (call(ctx, func_0029B900, self, near_z, far_z) == 0) fx_error(ctx, self, fx_msg_bad_range);
    FxZInfo::far_z.set(ctx, z, far_z);
    FxZInfo::near_z.set(ctx, z, near_z);
}
GUEST_FUNCTION_EU(0x0029B900, 0x30, func_0029B900) {
    f32 near_z = arg_f<0>(ctx), far_z = arg_f<1>(ctx);
    // The near limit has to be strictly smaller: 1.0 and 1.0 give 0. A NaN on either side gives 0
    // too, since the comparison is then false.
    ret(ctx, near_z < far_z ? 1 : 0);
}
GUEST_FUNCTION_EU(0x0029AB88, 0x18, func_0029AB88) {
    call(ctx, func_0029B930, self, FxHandle::zinfo.get(ctx, arg<0>(ctx)), arg<1>(ctx), arg<2>(ctx));
}
GUEST_FUNCTION_EU(0x0029B930, 0x18, func_0029B930) {
    u32 z = arg<0>(ctx);
    // These are the words at 60 and 64, which func_0029B108 clears, so a record fresh from the
    // pool yields 0 for both.
    st<u32>(ctx, arg<1>(ctx), ld<u32>(ctx, z + 60));
    st<u32>(ctx, arg<2>(ctx), ld<u32>(ctx, z + 64));
}

}  // namespace guest
