// The ActorCueTable of record-built scenes: its constructor and reset, the actor look-up by key,
// the build of the cues from a package, the actors' start and the release of the cues; and the
// cue playback of every frame: the table update, the cue step with its state cases and the
// event query.
#include "guest/random_records/random_records.h"

namespace guest {

namespace {
constexpr u32 cues_state_table = 0x00495870;  // 11 case entries by state value

// Address of cue c. Nothing checks the range; the loops here keep c below the table's count.
KV_INLINE u32 cues_cue(GuestContext* ctx, u32 table, u32 c) { return ActorCueTable::cues.get(ctx, table) + ActorCue::size * c; }

// The record flags of a cue's key record, 0 without one.
KV_INLINE u32 cues_flags(GuestContext* ctx, u32 cue) {
    u32 r = ActorCue::key_record.get(ctx, cue);
    return r != 0 ? ld<u32>(ctx, r + CueKeyRecord::flags.offset) : 0;
}

// The key's end time, the unsigned halfword at +4, as a float so that it compares directly with
// the cue's time.
KV_INLINE f32 cues_end(GuestContext* ctx, u32 key) { return u32_to_f32(ld<u16>(ctx, key + 4)); }

// The current key of a record at the cue's time (the key record has keys).
KV_INLINE u32 cues_current(GuestContext* ctx, u32 record, u32 cue, u32 self) {
    // The count and the time are passed by address, not by value, so the callee reads them from
    // guest memory.
    return call(ctx, func_0015C8D0, self, record + CueKeyRecord::keys, record + CueKeyRecord::key_count.offset, cue + ActorCue::time.offset);
}

// `at` is the address of the pointer field, not of the object; 44 is where the pointed-to object
// keeps its vtable.
void cues_delete(GuestContext* ctx, u32 at, u32 self) { delete_member(ctx, at, 44, self); }
}  // namespace

// Writes the vtable and a null cue array. The count and the twelve actor slots are not written
// here; func_0019D190 clears those.
GUEST_FUNCTION_EU(0x0019D1F0, 0x20, func_0019D1F0) {
    u32 t = arg<0>(ctx);
    ActorCueTable::vtable.set(ctx, t, ActorCueTable::vt_table);
    ActorCueTable::cues.set(ctx, t, 0);
    ret(ctx, t);
}

// Clears the slots without deleting an actor, even an owned one, and does not touch the cue array.
// Deleting and freeing are the work of func_0019CEF0.
GUEST_FUNCTION_EU(0x0019D190, 0x60, func_0019D190) {
    u32 t = arg<0>(ctx);
    for (u32 i = 0; i < 12; ++i) {  // no poll: twelve slots
        cue_table_set_actor(ctx, t, i, 0);
        cue_table_set_owned(ctx, t, i, 0);
    }
    ActorCueTable::count.set(ctx, t, 0);
}

// Returns a slot index rather than an actor pointer; func_0019CEF0 treats a negative result as not
// found.
GUEST_FUNCTION_EU(0x0019C750, 0x60, func_0019C750) { ret(ctx, actor_search(ctx, arg<0>(ctx), arg<1>(ctx))); }

// Works in two passes over a package view built in this frame: the first sums the entries of types
// 10 to 73 to size the cue array, the second fills one cue for each entry in that range.
GUEST_FUNCTION_EU(0x0019CCC0, 0x230, func_0019CCC0) {
    u32 table = arg<0>(ctx), data = arg<1>(ctx), context = arg<2>(ctx);
    Frame f(ctx, 0x40);
    u32 view = f.at(0), kind_word = f.at(36), slot_word = f.at(40), n_word = f.at(44), i_word = f.at(48);
    call(ctx, func_00157630, self, view);
    ResourcePackage::vtable.set(ctx, view, ResourcePackage::vt_package);
    call(ctx, func_001569F0, self, view, data);
    u32 total = 0;
    for (u32 t = 10; t <= 73; ++t) {  // no poll: 64 queries
        total += call(ctx, func_00156990, self, view, t);
    }
    if (total != 0) {
        ActorCueTable::count.set(ctx, table, (s32)total);
        call(ctx, func_0019BB80, self, table, total);
        // The cue array allocation leaves the count 0 when the heap refused it: no cue is filled.
        if (ActorCueTable::cues.get(ctx, table) != 0) {
            u32 n = 0;
            for (u32 i = 0; i < ResourcePackage::count.get(ctx, view); ++i) {
                poll(ctx);
                u32 t = ld<u16>(ctx, ResourcePackage::types.get(ctx, view) + 2 * i);
                // The same range as the summing loop, so the array is sized for what is filled
                // here. The kind is the type counted from 10: type 12 gives kind 2.
                if (t < 10 || t > 73) continue;
                u32 kind = t - 10;
                st<u32>(ctx, kind_word, kind);
                st<u32>(ctx, slot_word, call(ctx, func_0019BC40, self, table, kind_word, context, view));
                // The helpers take the kind, cue number, slot and entry number by address, hence
                // the frame words. n counts cues and i counts package entries, so they drift apart
                // once an entry of another type is skipped.
                st<u32>(ctx, n_word, n);
                st<u32>(ctx, i_word, i);
                if (call(ctx, func_00156870, self, view, i_word) != 0) {
                    u32 found = ResourcePackage::base.get(ctx, view) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, view) + 4 * i);
                    call(ctx, func_0019B8D0, self, table, n_word, slot_word, found, view, kind);
                } else {
                    // An entry whose query returns 0 still takes up cue n, filled with zero data,
                    // view and kind, so later cues keep their numbers.
                    call(ctx, func_0019B8D0, self, table, n_word, slot_word, 0u, 0u, 0u);
                }
                ++n;
            }
        }
    }
    // The view lives in this frame, so it is torn down before returning, also when no cue was
    // built.
    ResourcePackage::vtable.set(ctx, view, ResourcePackage::vt_package);
    call(ctx, func_00156AD0, self, view);
    call(ctx, func_001575C0, self, view, 0u);
}

// Walks the cues and not the slots, so an actor used by two cues is handed its data once for each
// of them.
GUEST_FUNCTION_EU(0x0019CAD0, 0x160, func_0019CAD0) {
    u32 table = arg<0>(ctx), view = arg<1>(ctx);
    u32 d8 = call(ctx, func_001568A0, self, view, 8u, 0u), d9 = call(ctx, func_001568A0, self, view, 9u, 0u);
    for (s32 c = 0; c < ActorCueTable::count.get(ctx, table); ++c) {
        poll(ctx);
        u32 cue = cues_cue(ctx, table, (u32)c);
        u32 actor = cue_actor(ctx, table, cue);
        if (actor == 0) continue;
        // The package type that belongs to an actor is its id plus 4000, kept to 16 bits: id 5
        // looks up type 4005. The entries of that type are passed on in order until the look-up
        // returns 0.
        u32 t = (ModeManager::id.get(ctx, actor) + 4000) & 0xFFFF;
        for (u32 j = 0;; ++j) {
            poll(ctx);
            u32 d = call(ctx, func_001568A0, self, view, t, j);
            if (d == 0) break;
            vcall(ctx, actor, ModeManager::vtable.offset, 224, self, d, j);
        }
        if (d8 != 0 || d9 != 0) call(ctx, func_00158220, self, actor, d8, d9);
    }
}

// Undoes the build: lets go of the actors, rearms the key records, deletes what the cues hold and
// frees the array. Pointer and count end at 0, so a second call finds nothing to release.
GUEST_FUNCTION_EU(0x0019CEF0, 0x2A0, func_0019CEF0) {
    u32 table = arg<0>(ctx);
    for (s32 c = 0; c < ActorCueTable::count.get(ctx, table); ++c) {
        poll(ctx);
        u32 cue = cues_cue(ctx, table, (u32)c);
        u32 actor = cue_actor(ctx, table, cue);
        u32 record = ActorCue::key_record.get(ctx, cue);
        if (actor != 0) {
            u32 f = cues_flags(ctx, cue);
            // Bit 31 of the record flags means the actor leaves the table with its cue. Without it
            // the actor stays in its slot, and flag 4 only triggers a call on it.
            if (!(f & 0x80000000u)) {
                if (f & 4) call(ctx, func_001E5060, self, actor, 1u);
            } else {
                s32 j = actor_search(ctx, table, ModeManager::id.get(ctx, actor));
                if (j >= 0) {
                    // Only an actor marked as owned is deleted, through its vtable slot 8. One
                    // that is not owned is just dropped from the slot.
                    if (cue_table_owned(ctx, table, (u32)j) != 0) {
                        cue_table_set_owned(ctx, table, (u32)j, 0);
                        u32 a = cue_table_actor(ctx, table, (u32)j);
                        if (a != 0) vcall(ctx, a, ModeManager::vtable.offset, 8, self, 1u);
                    }
                    cue_table_set_actor(ctx, table, (u32)j, 0);
                }
            }
        }
        if (record != 0) {
            // The fired marks sit in the record's own keys, which are not freed here. Without this
            // loop a later playback of the same record would not report its events again.
            for (s32 k = 0; k < ld<s32>(ctx, record + CueKeyRecord::key_count.offset); ++k) {
                poll(ctx);
                u32 key = record + CueKeyRecord::keys + CueKeyRecord::key_size * (u32)k;
                st<u32>(ctx, key, ld<u32>(ctx, key) & ~CueKeyRecord::fired);
            }
        }
        cues_delete(ctx, cue + ActorCue::animation.offset, self);
        for (u32 i = 0; i < 3; ++i) cues_delete(ctx, cue + ActorCue::cursors + 4 * i, self);  // no poll: three cursors
        ActorCue::slot.set(ctx, cue, 0);
        ActorCue::flags.set(ctx, cue, 0);
        ActorCue::event.set(ctx, cue, 0);
        ActorCue::started.set(ctx, cue, 0);
        ActorCue::animation.set(ctx, cue, 0);
        ActorCue::key_record.set(ctx, cue, 0);
        ActorCue::time.set(ctx, cue, 0.0f);
        for (u32 i = 0; i < 3; ++i) st<u32>(ctx, cue + ActorCue::cursors + 4 * i, 0);  // no poll: three cursors
    }
    u32 cues = ActorCueTable::cues.get(ctx, table);
    // The allocated block starts 16 bytes before the first cue, so that address is what has to be
    // freed.
    if (cues != 0) call(ctx, func_00100430, self, cues - 16);
    ActorCueTable::cues.set(ctx, table, 0);
    ActorCueTable::count.set(ctx, table, 0);
}

// ---- Cue playback ------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0019C400, 0x350, func_0019C400) {
    // step is the address of the frame step. The result is 1 when an actor's slot 240 returned a
    // zero low byte in at least one substep, else 0.
    u32 table = arg<0>(ctx), step = arg<1>(ctx), seek = arg<2>(ctx);
    u32 r = 0;
    Frame f(ctx, 0x10);
    u32 s = f.at(0);
    for (s32 c = 0; c < ActorCueTable::count.get(ctx, table); ++c) {
        poll(ctx);
        u32 cue = cues_cue(ctx, table, (u32)c);
        u32 actor = cue_actor(ctx, table, cue);
        if (actor == 0 || ActorCue::animation.get(ctx, cue) == 0) continue;
        // Long steps are cut into pieces of at most 2.0: a step of 5.0 runs as 2.0, 2.0 and 1.0. A
        // later nonzero event code replaces an earlier one in the cue.
        for (f32 remaining = ld_f(ctx, step); remaining > 0.0f; remaining = fsub(remaining, 2.0f)) {
            poll(ctx);
            st_f(ctx, s, remaining >= 2.0f ? 2.0f : remaining);
            u32 code = call(ctx, func_0019C880, self, cue, s, actor);
            if (code != 0) ActorCue::event.set(ctx, cue, (u16)code);
        }
        u32 flags = cues_flags(ctx, cue);
        // Record flag 1 makes slot 220 get 0 before the actor's update; it gets 1 again after it
        // only if the current key has update_key.
        if (flags & 1) vcall(ctx, actor, ModeManager::vtable.offset, 220, self, 0u);
        u32 second = ld<u32>(ctx, cue + ActorCue::cursors + 4);
        if (seek != 0 && second != 0) {
            if (call(ctx, func_001B8A80, self, second) != 0) {
                ActorCue::flags.set(ctx, cue, (u16)(ActorCue::flags.get(ctx, cue) | 1));
                call(ctx, func_001E51A0, self, actor, 0u, 8u);
            } else if (ActorCue::flags.get(ctx, cue) & 1) {
                // Bit 0 of the cue flags remembers that the 8 was sent, so the call with 0 is made
                // once, when the cursor's query turns to 0.
                ActorCue::flags.set(ctx, cue, (u16)(ActorCue::flags.get(ctx, cue) & ~1));
                call(ctx, func_001E51A0, self, actor, 0u, 0u);
            }
        }
        u32 first = ld<u32>(ctx, cue + ActorCue::cursors);
        if (first != 0) call(ctx, func_001B8750, self, first, actor);
        for (f32 remaining = ld_f(ctx, step); remaining > 0.0f;) {
            poll(ctx);
            f32 sub = remaining >= 2.0f ? 2.0f : remaining;
            if ((vcall(ctx, actor, ModeManager::vtable.offset, 240, self, sub) & 0xFF) == 0) r = 1;
            remaining = fsub(remaining, sub);
        }
        u32 record = ActorCue::key_record.get(ctx, cue);
        if ((flags & 1) && record != 0 && ld<s32>(ctx, record + CueKeyRecord::key_count.offset) > 0) {
            u32 k = cues_current(ctx, record, cue, self);
            if (ld<u32>(ctx, k) & CueKeyRecord::update_key) vcall(ctx, actor, ModeManager::vtable.offset, 220, self, 1u);
        }
    }
    ret(ctx, r);
}

namespace {
// The display value the case entry at `at` yields; -1 for no case entry.
s32 cues_display_value(u32 at) {
    // The values are offsets from the start of func_0019C880, so both a resumed entry and a state
    // table word can be looked up after subtracting self. 0x0019C9F4, for example, is offset 0x174
    // and yields 0.
    switch (at) {
    case 0x174: return 0;
    case 0x180: return 1;
    case 0x188: case 0x190: return 2;
    case 0x198: case 0x1A0: return 3;
    case 0x1A8: return 4;
    case 0x1B0: return 5;
    default: return -1;
    }
}
// Steps 6 and 7: the display value stored, and the current key's event reported once.
void cues_step_end(GuestContext* ctx, u32 cue, u32 actor, u32 n, u32 self) {
    call(ctx, func_00157FA0, self, actor, n);
    u32 k = cues_current(ctx, ActorCue::key_record.get(ctx, cue), cue, self);
    u32 word = ld<u32>(ctx, k);
    // The fired bit is stored in the record's key and stays until func_0019CEF0 clears it, which
    // keeps a key that spans several steps from reporting again.
    if ((word & CueKeyRecord::event_key) && !(word & CueKeyRecord::fired)) {
        st<u32>(ctx, k, word | CueKeyRecord::fired);
        // The code is the nine bits from bit 12, so 0 to 511: 0x5000 gives 5. Code 0 looks the
        // same to the caller as no event.
        ret(ctx, (word & 0x1FF000u) >> 12);
        return;
    }
    ret(ctx, 0);
}
}  // namespace

// A case entry yields its display value and goes on with steps 6 and 7 for the cue and the actor
// the step keeps in $s0 and $s2 (as its arguments came in $a0 and $a2).
GUEST_FUNCTION_EU(0x0019C880, 0x250, func_0019C880) {
    // Resumed at one of the case entries registered below: the arguments are no longer in their
    // registers, and the work before the state switch is already done.
    if (entry != 0) {
        return cues_step_end(ctx, (u32)reg(ctx, S0), (u32)reg(ctx, S2), (u32)cues_display_value(entry - self), self);
    }
    u32 cue = arg<0>(ctx), step = arg<1>(ctx), actor = arg<2>(ctx);
    for (u32 i = 0; i < 3; ++i) {  // no poll: three cursors
        u32 cursor = ld<u32>(ctx, cue + ActorCue::cursors + 4 * i);
        if (cursor != 0) call(ctx, func_001B8B40, self, cursor, step);
    }
    // Cue time runs at half the step, so a full substep of 2.0 adds 1.0. It also advances for a
    // cue without keys.
    f32 time = fadd(ActorCue::time.get(ctx, cue), fmul(ld_f(ctx, step), 0.5f));
    ActorCue::time.set(ctx, cue, time);
    u32 record = ActorCue::key_record.get(ctx, cue);
    s32 count = record != 0 ? ld<s32>(ctx, record + CueKeyRecord::key_count.offset) : 0;
    if (count <= 0) {
        ret(ctx, 0);
        return;
    }
    u32 w = 0;
    bool taken = false;
    // Going backwards, the last state key is taken first and earlier ones replace it while their
    // end is not before the time. With ends 10, 20 and 30, time 15 picks the second key, time 10
    // the first, and time 40 keeps the third.
    for (s32 k = count - 1; k >= 0; --k) {
        poll(ctx);
        u32 key = record + CueKeyRecord::keys + CueKeyRecord::key_size * (u32)k;
        u32 word = ld<u32>(ctx, key);
        if (!(word & CueKeyRecord::state_key)) continue;
        if (!taken || !(cues_end(ctx, key) < time)) {
            w = word;
            taken = true;
        }
    }
    call(ctx, func_00158340, self, actor, (w >> 8) & 0xF);
    // The low byte is the state. Without a state key w is 0 and state 0 is used; a state above 10
    // has no table entry and keeps display value 0.
    u32 v = w & 0xFF, n = 0;
    if (v <= 10) {
        s32 value = cues_display_value(ld<u32>(ctx, cues_state_table + 4 * v) - self);
        if (value < 0) fatal(ctx, "cue step: state %u's table word %08X is none of its case entries", v, ld<u32>(ctx, cues_state_table + 4 * v));
        n = (u32)value;
    }
    cues_step_end(ctx, cue, actor, n, self);
}
GUEST_ENTRY_EU(0x0019C9F4, func_0019C880);
GUEST_ENTRY_EU(0x0019CA00, func_0019C880);
GUEST_ENTRY_EU(0x0019CA08, func_0019C880);
GUEST_ENTRY_EU(0x0019CA10, func_0019C880);
GUEST_ENTRY_EU(0x0019CA18, func_0019C880);
GUEST_ENTRY_EU(0x0019CA20, func_0019C880);
GUEST_ENTRY_EU(0x0019CA28, func_0019C880);
GUEST_ENTRY_EU(0x0019CA30, func_0019C880);

// Looks for an event by code range at a time the caller gives, not at the cue's own time. It
// neither reads nor sets the fired bit, so asking does not use up an event.
GUEST_FUNCTION_EU(0x0019C7B0, 0xD0, func_0019C7B0) {
    u32 cue = arg<0>(ctx), low = arg<1>(ctx), high = arg<2>(ctx);
    f32 time = arg_f<0>(ctx);
    u32 record = ActorCue::key_record.get(ctx, cue);
    s32 count = record != 0 ? ld<s32>(ctx, record + CueKeyRecord::key_count.offset) : 0;
    for (s32 k = 0; k < count; ++k) {
        poll(ctx);
        u32 key = record + CueKeyRecord::keys + CueKeyRecord::key_size * (u32)k;
        u32 word = ld<u32>(ctx, key), code = (word & 0x1FF000u) >> 12;
        // Both bounds are inclusive, and the first match in key order wins, even if a later key
        // also fits.
        if (cues_end(ctx, key) >= time && (word & CueKeyRecord::event_key) && code >= low && code <= high) {
            ret(ctx, code);
            return;
        }
    }
    ret(ctx, -1);
}

}  // namespace guest
