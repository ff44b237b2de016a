// Actor binding of record-built scenes: the ActorCue constructor and cue arrays, the filling of a
// cue from its package entry, finding or creating the actor of a kind, handing in an actor the
// owner has, copying and merging tables, and preparing every cue's actor at scene start.
#include "guest/random_records/random_records.h"

namespace guest {

namespace {
// Ties cues to actors through a table of twelve slots. A slot holds an actor and an owned flag:
// dropping an owned actor deletes it, dropping any other only empties the slot. Actors enter by
// being found or created for a key, or by being handed in unowned, and a cue remembers its actor
// by slot number. Filling a cue attaches its animation and records; the scene-start pass then
// prepares the actors and starts animations that could not start earlier.
constexpr u32 binding_cursor_a = 0x004FF8D8, binding_cursor_b = 0x004FF8DC;  // cursor word indexes
constexpr u32 binding_draw_modes = 0x004FF8C4;                                // u16 per selector 4, 5, 6, other
constexpr u32 binding_step = 0x004FF8BC;                                      // f32

// The first record of a type in a package view, or 0.
u32 binding_record(GuestContext* ctx, u32 view, u32 type, u32 self) {
    return call(ctx, func_001568A0, self, view, type & 0xFFFF, 0u);
}

// The shared colour record of the SystemObject's text-data holder, or 0.
u32 binding_colour_record(GuestContext* ctx, u32 self) {
    return ld<u32>(ctx, SystemObject::text_holder.get(ctx, call(ctx, func_00139590, self)) + 48);
}

// Does nothing without a colour record. The object from func_00158A60 and the render member may
// each be absent and are skipped then; the actor itself gets the record in either case.
void binding_apply_colour(GuestContext* ctx, u32 actor, u32 self) {
    if (binding_colour_record(ctx, self) == 0) return;
    if (call(ctx, func_00158A60, self, actor) != 0) {
        u32 o = call(ctx, func_00158A60, self, actor);
        st_f(ctx, o + 48, 1.0f);
        st_f(ctx, o + 52, 0.0f);
        st_f(ctx, o + 56, 0.0f);
        st_f(ctx, o + 60, 1.0f);
    }
    u32 member = ModeManager::render_member.get(ctx, actor);
    if (member != 0) call(ctx, func_002B7C20, self, member, binding_colour_record(ctx, self));
    call(ctx, func_001E5210, self, actor, binding_colour_record(ctx, self));
}

// Puts a cue's animation on its actor once the actor is ready.
void binding_start_animation(GuestContext* ctx, u32 cue, u32 actor, u32 self) {
    if (ActorCue::started.get(ctx, cue) != 0) return;
    // A non-zero answer from func_001E79E0 means not ready yet. Started stays 0 on this path, so a
    // later call tries again; once it is 1, the animation is not put on a second time.
    if (call(ctx, func_001E79E0, self, actor) != 0 || ActorCue::animation.get(ctx, cue) == 0) return;
    call(ctx, func_00151A40, self, actor, ActorCue::animation.get(ctx, cue), 0u, 0.0f);
    vcall(ctx, actor, ModeManager::vtable.offset, 240, self, 0.0f);
    ActorCue::started.set(ctx, cue, 1);
}

// A TrackCursor in the cue word chosen by the index at `index_word`, bound to `record`.
void binding_cursor(GuestContext* ctx, u32 cue, u32 index_word, u32 record, u32 self) {
    u32 c = call(ctx, func_00100670, self, TrackCursor::size);
    if (c != 0) {
        TrackCursor::vtable.set(ctx, c, TrackCursor::vt_cursor);
        TrackSet::data.set(ctx, c, 0);
        TrackSet::types.set(ctx, c, 0);
        TrackSet::loop.set(ctx, c, 0);
    }
    u32 index = ld<u32>(ctx, index_word);
    if (index >= 3) {
        // The three cursor words of a cue are all there is.
        static bool told = false;
        if (!told) log_line("scene", "actor cue cursor index %u of 3 (told once)", index);
        told = true;
        return;
    }
    // Stored even when the allocation failed, so the cue word reads 0 and not an older cursor.
    st<u32>(ctx, cue + ActorCue::cursors + 4 * index, c);
    if (c == 0) return;  // no cursor to bind
    vcall(ctx, ld<u32>(ctx, cue + ActorCue::cursors + 4 * ld<u32>(ctx, index_word)), TrackCursor::vtable.offset, 12, self);
    call(ctx, func_001B8C20, self, ld<u32>(ctx, cue + ActorCue::cursors + 4 * ld<u32>(ctx, index_word)), record);
}

// Deletes the owned actor of slot j and empties the slot.
void binding_drop(GuestContext* ctx, u32 table, s32 j, u32 self) {
    // The owned flag decides whether the actor is deleted, and it is cleared before the delete
    // call. An actor that is not owned is only forgotten, because someone else still holds it.
    if (cue_table_owned(ctx, table, (u32)j) != 0) {
        cue_table_set_owned(ctx, table, (u32)j, 0);
        u32 actor = cue_table_actor(ctx, table, (u32)j);
        if (actor != 0) vcall(ctx, actor, ModeManager::vtable.offset, 8, self, 1u);
    }
    cue_table_set_actor(ctx, table, (u32)j, 0);
}
}  // namespace

// The low byte of the key is the actor id and the next byte says how many matches to pass over:
// key 0x0205 finds the third actor with id 5. Higher bits are ignored, and -1 means no such actor.
s32 actor_search(GuestContext* ctx, u32 table, u32 key) {
    u32 id = key & 0xFF;
    u16 n = (u16)((key >> 8) & 0xFF);
    for (u32 i = 0; i < 12; ++i) {  // no poll: twelve slots
        u32 actor = cue_table_actor(ctx, table, i);
        if (actor == 0 || ModeManager::id.get(ctx, actor) != id) continue;
        if (n == 0) return (s32)i;
        --n;
    }
    return -1;
}

// Returns the lowest free slot, or -1 when all twelve are taken.
s32 actor_first_empty(GuestContext* ctx, u32 table) {
    for (u32 i = 0; i < 12; ++i)  // no poll: twelve slots
        if (cue_table_actor(ctx, table, i) == 0) return (s32)i;
    return -1;
}

// Cue constructor, run over the array through its guest address by func_0019BB80. It returns the
// cue.
GUEST_FUNCTION_EU(0x0019BC00, 0x40, func_0019BC00) {
    u32 c = arg<0>(ctx);
    ActorCue::slot.set(ctx, c, 0);
    ActorCue::flags.set(ctx, c, 0);
    ActorCue::event.set(ctx, c, 0);
    ActorCue::started.set(ctx, c, 0);
    for (u32 off = 8; off <= 28; off += 4) st<u32>(ctx, c + off, 0);  // no poll: six words
    ret(ctx, c);
}

GUEST_FUNCTION_EU(0x0019BB80, 0x80, func_0019BB80) {
    u32 table = arg<0>(ctx), count = arg<1>(ctx);
    ActorCueTable::count.set(ctx, table, (s32)count);
    u32 block = call(ctx, func_00100530, self, count * ActorCue::size + 16);
    u32 first = 0;
    if (block != 0) first = call(ctx, func_00102580, self, block, 0x0019BC00u, 0u, ActorCue::size, count);
    ActorCueTable::cues.set(ctx, table, first);
    // A refused array holds no cues.
    if (first == 0) ActorCueTable::count.set(ctx, table, 0);
}

GUEST_FUNCTION_EU(0x0019B8D0, 0x2B0, func_0019B8D0) {
    u32 table = arg<0>(ctx), index = ld<u32>(ctx, arg<1>(ctx)), slot_word = ld<u32>(ctx, arg<2>(ctx));
    u32 data = arg<3>(ctx), view = arg<4>(ctx), kind = arg<5>(ctx);
    u32 cue = ActorCueTable::cues.get(ctx, table) + ActorCue::size * index;
    // The cue keeps 16 bits, so a slot of -1 is stored as 0xFFFF. The sign test below therefore
    // uses the full word and not the stored field.
    ActorCue::slot.set(ctx, cue, (u16)slot_word);
    if (data != 0) {
        // A cue without an actor (a table that was full) reads no slot.
        u32 actor = (s32)slot_word >= 0 ? cue_actor(ctx, table, cue) : 0;
        call(ctx, func_001400B0, self, data);
        // The animation set is built and stored even if the cue has no actor or the actor is not
        // ready; func_0019C020 makes another attempt at starting it.
        u32 set = call(ctx, func_00100670, self, AnimationSet::size_of);
        if (set != 0) call(ctx, func_001559F0, self, set);
        ActorCue::animation.set(ctx, cue, set);
        if (set != 0) call(ctx, func_00155540, self, set, data);
        if (actor != 0) binding_start_animation(ctx, cue, actor, self);
    }
    if (view != 0) {
        // The record types are offsets from the kind: kind 5 looks up 905, 705 and 3005. The
        // lookup at 700 is made only for kinds up to 63. A missing record leaves its cursor
        // unmade, while the key record is then stored as 0.
        u32 d900 = binding_record(ctx, view, kind + 900, self);
        if (kind <= 63) {
            u32 d700 = binding_record(ctx, view, kind + 700, self);
            if (d700 != 0) binding_cursor(ctx, cue, binding_cursor_a, d700, self);
        }
        if (d900 != 0) binding_cursor(ctx, cue, binding_cursor_b, d900, self);
        ActorCue::key_record.set(ctx, cue, binding_record(ctx, view, kind + 3000, self));
    }
}

// Returns the slot of the actor for the key, making the actor if needed, or -1 when it cannot be
// made or placed.
GUEST_FUNCTION_EU(0x0019BC40, 0x2E0, func_0019BC40) {
    u32 table = arg<0>(ctx), key = ld<u32>(ctx, arg<1>(ctx)), context = arg<2>(ctx), view = arg<3>(ctx);
    s32 s = actor_search(ctx, table, key);
    u32 p = view != 0 ? binding_record(ctx, view, key + 3000, self) : 0;
    if (s >= 0) {
        u32 a = cue_table_actor(ctx, table, (u32)s);
        // A found actor is reused if its variant is 0 or the table does not own it. Only an owned
        // actor with another variant is dropped and replaced by a new one.
        if (ModeManagerBase::variant.get(ctx, a) == 0 || cue_table_owned(ctx, table, (u32)s) == 0) {
            ret(ctx, s);
            return;
        }
        // Nothing has changed the table since the first search, so this finds the same slot again.
        s32 j = actor_search(ctx, table, key);
        if (j >= 0) binding_drop(ctx, table, j, self);
    }
    u32 actor = call(ctx, func_00100670, self, ModeManager::size);
    if (actor != 0) call(ctx, func_001E7F50, self, actor, 1u);
    if (actor == 0) {
        ret(ctx, -1);  // nothing to place
        return;
    }
    // The context is stored before slot 180 receives the key. A null context leaves both fields as
    // the constructor set them.
    if (context != 0) {
        ModeManager::context.set(ctx, actor, context);
        ModeManager::context_given.set(ctx, actor, 1);
    }
    ModeManagerBase::variant.set(ctx, actor, 0);
    ModeManagerBase::no_requests.set(ctx, actor, 1);
    vcall(ctx, actor, ModeManager::vtable.offset, 180, self, key & 0xFFFF, 0u);
    call(ctx, func_001E5250, self, actor);
    // Searched after the drop, so the slot just emptied can be used again. The new actor may still
    // land in a lower one, so callers have to use the returned number.
    s = actor_first_empty(ctx, table);
    if (s < 0) {
        // A thirteenth actor has no slot: the one made for it is deleted again.
        static bool told = false;
        if (!told) log_line("scene", "actor cue table %08X is full: the actor of key %04X is not placed (told once)", table, key & 0xFFFF);
        told = true;
        vcall(ctx, actor, ModeManager::vtable.offset, 8, self, 1u);
        ret(ctx, -1);
        return;
    }
    cue_table_set_actor(ctx, table, (u32)s, actor);
    cue_table_set_owned(ctx, table, (u32)s, 1);
    if (p != 0) {
        // The halfword at 14 picks the table entry: 4, 5 and 6 take entries 0, 1 and 2, anything
        // else entry 3. Entries lie 4 bytes apart although only 16 bits are read, so 5 reads at
        // offset 4.
        u16 k = ld<u16>(ctx, p + 14);
        u32 mode = binding_draw_modes + 4 * (k == 6 ? 2u : k == 5 ? 1u : k == 4 ? 0u : 3u);
        ModeManager::draw_mode.set(ctx, actor, ld<u16>(ctx, mode));
    }
    ret(ctx, s);
}

// Places an actor that stays the property of the caller: the owned flag is 0, so dropping it from
// this table does not delete it. A null actor changes nothing and just returns the first free
// slot, or -1.
GUEST_FUNCTION_EU(0x0019BF20, 0x100, func_0019BF20) {
    u32 table = arg<0>(ctx), actor = arg<1>(ctx), colour = arg<2>(ctx);
    s32 s = actor_first_empty(ctx, table);
    if (actor == 0 || s < 0) {
        ret(ctx, actor == 0 ? s : -1);  // a full table does not take the actor
        return;
    }
    cue_table_set_actor(ctx, table, (u32)s, actor);
    cue_table_set_owned(ctx, table, (u32)s, 0);
    if (colour != 0) binding_apply_colour(ctx, actor, self);
    ret(ctx, s);
}

// Makes a table that shares the actors of the source without owning them, so the source has to
// keep them alive. The cues are not copied.
GUEST_FUNCTION_EU(0x0019B7C0, 0x110, func_0019B7C0) {
    u32 src = arg<0>(ctx);
    u32 t = call(ctx, func_00100670, self, ActorCueTable::size);
    if (t == 0) fatal(ctx, "func_0019B7C0: the game heap has no %u bytes for an actor cue table", ActorCueTable::size);
    ActorCueTable::vtable.set(ctx, t, ActorCueTable::vt_table);
    ActorCueTable::cues.set(ctx, t, 0);
    // The fresh memory has to be cleared first, because the search for a free slot reads these
    // words.
    for (u32 i = 0; i < 12; ++i) {  // no poll: twelve slots
        cue_table_set_actor(ctx, t, i, 0);
        cue_table_set_owned(ctx, t, i, 0);
    }
    ActorCueTable::count.set(ctx, t, 0);
    for (u32 i = 0; i < 12; ++i) {  // no poll: twelve slots
        // Actors are packed from slot 0: source slots 0, 3 and 7 become 0, 1 and 2. Slot numbers
        // held by the source's cues need not fit the copy.
        s32 s = actor_first_empty(ctx, t);
        u32 actor = cue_table_actor(ctx, src, i);
        if (actor == 0 || s < 0) continue;
        cue_table_set_actor(ctx, t, (u32)s, actor);
        cue_table_set_owned(ctx, t, (u32)s, 0);
    }
    ret(ctx, t);
}

// Brings table A in line with table B. Actors whose id is not in B leave A first, which frees
// slots for those A lacks. Only ids are compared, so of several B actors with one id at most one
// moves.
GUEST_FUNCTION_EU(0x0019B510, 0x2B0, func_0019B510) {
    u32 a = arg<0>(ctx), b = arg<1>(ctx);
    for (u32 i = 0; i < 12; ++i) {  // no poll: twelve slots
        u32 x = cue_table_actor(ctx, a, i);
        if (x == 0) continue;
        u32 key = ModeManager::id.get(ctx, x);
        if (actor_search(ctx, b, key) >= 0) continue;
        s32 j = actor_search(ctx, a, key);
        if (j >= 0) binding_drop(ctx, a, j, self);
    }
    for (u32 k = 0; k < 12; ++k) {  // no poll: twelve slots
        u32 y = cue_table_actor(ctx, b, k);
        if (y == 0) continue;
        if (actor_search(ctx, a, ModeManager::id.get(ctx, y)) >= 0) continue;
        s32 s = actor_first_empty(ctx, a);
        if (s < 0) continue;  // A is full: y stays B's
        // Ownership passes to A so that only one table deletes the actor. B keeps the pointer in
        // its slot and has to be done with it before A drops the actor.
        cue_table_set_owned(ctx, b, k, 0);
        cue_table_set_actor(ctx, a, (u32)s, y);
        cue_table_set_owned(ctx, a, (u32)s, 1);
    }
}

// Prepares the actor of each cue for the scene start.
GUEST_FUNCTION_EU(0x0019C020, 0x2F0, func_0019C020) {
    u32 table = arg<0>(ctx), owner = arg<1>(ctx);
    for (s32 c = 0; c < ActorCueTable::count.get(ctx, table); ++c) {
        poll(ctx);
        u32 cue = ActorCueTable::cues.get(ctx, table) + ActorCue::size * (u32)c;
        u32 a = cue_actor(ctx, table, cue);
        // Cues without an actor or an animation are passed over, as are those whose actor's root
        // makes func_001419B0 return 1.
        if (a == 0 || call(ctx, func_001419B0, self, ModeManager::root.get(ctx, a)) == 1 || ActorCue::animation.get(ctx, cue) == 0)
            continue;
        binding_apply_colour(ctx, a, self);
        if (cue_table_owned(ctx, table, ActorCue::slot.get(ctx, cue)) != 0) call(ctx, func_0015AE40, self, a, 1u, 0u, 0u, 0u, 1u, 0u);
        // Has no effect if the animation was already started when the cue was filled.
        binding_start_animation(ctx, cue, a, self);
        u32 key = ActorCue::key_record.get(ctx, cue);
        // Without a key record the display value is 0 and is still written. Values above 2 leave
        // the entry flag as it was.
        u32 m = key != 0 ? ld<u16>(ctx, key + CueKeyRecord::display.offset) : 0;
        if (m <= 2) RootObject::entry_flag.set(ctx, ModeManager::root.get(ctx, a), m);
        call(ctx, func_0019C880, self, cue, binding_step, a);
        vcall(ctx, a, ModeManager::vtable.offset, 172, self, owner);
        vcall(ctx, a, ModeManager::vtable.offset, 228, self);
        // Bit 0 is passed on inverted, so flags 1 give 0, and a cue without a key record gives 1.
        // This applies only where func_001CA3B0 returns 3 for the id; bit 2 is tested for every
        // cue that gets this far.
        u32 f = key != 0 ? ld<u32>(ctx, key + CueKeyRecord::flags.offset) : 0;
        if (call(ctx, func_001CA3B0, self, (u32)ModeManager::id.get(ctx, a)) == 3)
            vcall(ctx, a, ModeManager::vtable.offset, 220, self, (f & 1) ? 0u : 1u);
        if (f & 4) call(ctx, func_001E5060, self, a, 0u);
    }
}

}  // namespace guest
