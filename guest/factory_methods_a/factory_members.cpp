// Factory-class set-ups of drawables, emitters and particle fields, the particle-member classes
// whose set-ups read their parameter records, and the factory classes' event handlers.
#include "guest/factory_methods_a/factory_parts.h"

namespace guest {

// Sets up factory objects and answers their events. A set-up prepares the object with
// func_001B5750, builds members at fixed offsets inside it, and lists an emitter member only once
// that member is complete. The handlers later reach the same members by the same offsets, so a
// set-up and its handler must agree on the layout. Event codes arrive in A1 and their data address
// in the third argument, and a code that a handler does not know changes nothing.
GUEST_DECLARE_EU(func_001D2B40);  // strip emitter set-up
GUEST_DECLARE_EU(func_001D27D0);  // emitter list set-up
GUEST_DECLARE_EU(func_001D5480);  // emitter part reset
GUEST_DECLARE_EU(func_001CFA20);  // emitter set-up
GUEST_DECLARE_EU(func_001CFC80);  // its twin
GUEST_DECLARE_EU(func_001EA760);  // blend mode
GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // composite element record
GUEST_DECLARE_EU(func_002A2BB0);  // vertex address
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix

namespace {

constexpr u32 members_spawning = 1008;  // the particle field member's spawning byte (+656 of +352)
constexpr u32 members_node_vtable = 144;
// Byte offsets into a member's method table. The slot for a vector depends on the kind of member,
// so a slot paired with the wrong member would call an unrelated method.
constexpr u32 members_slot_vector = 200, members_slot_drawable_vector = 220, members_slot_member_vector = 176;
constexpr u32 members_event_stop = 1, members_event_vector = 3, members_event_blend = 11, members_event_extremes = 17;

// Compares the whole 64-bit register, so 0x100000001 does not match code 1 although its low word
// does.
KV_INLINE bool members_code(GuestContext* ctx, u64 code) { return reg64(ctx, A1) == code; }

// Five NodeDrawable-layout parts reset and listed; axis records on all but the middle one; the
// object's own slot +128 with 0.1.
void members_five(GuestContext* ctx, u32 o, const u8 ids[5], u32 ra) {
    // The offsets need a table because the spacing is uneven: neighbours lie 1264 bytes apart,
    // except for the 2816 from 2880 to 5696.
    static constexpr u16 offsets[5] = {352, 1616, 2880, 5696, 6960};
    static constexpr f32 d[3] = {0, 0, 1}, r[3] = {-1, 0, 0};
    call(ctx, func_001B5750, ra, o);
    for (u32 i = 0; i < 5; ++i) {
        poll(ctx);
        factory_drawable_setup(ctx, o, offsets[i], ids[i], ra);
    }
    // A second loop, so that no axis record is written until all five parts have been set up.
    for (u32 i = 0; i < 5; ++i) {
        poll(ctx);
        if (i != 2) factory_drawable_axis(ctx, o + offsets[i], 512, 480, 496, d, r, ra);
    }
    vcall(ctx, o, members_node_vtable, factory_slot_length, ra, 0.1f);
}

// Four words x0, y0, x1, y1 on the stack.
void members_rect_words(GuestContext* ctx, u32 at, u32 x0, u32 y0, u32 x1, u32 y1) {
    st<u32>(ctx, at, x0);
    st<u32>(ctx, at + 4, y0);
    st<u32>(ctx, at + 8, x1);
    st<u32>(ctx, at + 12, y1);
}

// A NodeDrawable at +352 and a strip emitter at +1536 behind it.
void members_drawable_emitter(GuestContext* ctx, u32 o, u32 id, u32 ra) {
    call(ctx, func_001B5750, ra, o);
    factory_drawable_setup(ctx, o, 352, id, ra);
    Frame f(ctx, 0x10);
    // A 32 by 32 rectangle, from (176, 112) to (208, 144). It lives in this frame, so the address
    // is good only until the function returns.
    members_rect_words(ctx, f.at(0), 176, 112, 208, 144);
    call(ctx, func_001D2B40, ra, o + 1536, 8u, f.at(0), 7.0f);
    call(ctx, func_001B50F0, ra, o, o + 1536);
}

void members_copy_vector(GuestContext* ctx, u32 to, u32 from) { fma_copy_words(ctx, to, from, 4); }

// The particle-member classes' events: stop spawning, a blend mode, a vector at the origin.
void members_particle_event(GuestContext* ctx, u32 ra) {
    u32 o = arg<0>(ctx), data = arg<2>(ctx);
    if (members_code(ctx, members_event_stop)) {
        st<u8>(ctx, o + members_spawning, 0);
    } else if (members_code(ctx, members_event_blend)) {
        call(ctx, func_001EA760, ra, o + 352, ld<u32>(ctx, data));
    } else if (members_code(ctx, members_event_vector)) {
        // The event's own data is not read here: the member gets the origin whatever vector the
        // sender supplied.
        Frame f(ctx, 0x10);
        factory_origin(ctx, f.at(0));
        vcall(ctx, o + 352, factory_part_vtable, members_slot_member_vector, ra, f.at(0));
    }
}

void members_particle_release(GuestContext* ctx, u32 ra) {
    u32 o = arg<0>(ctx);
    // The member is released through its own table before the object that contains it is taken
    // down.
    vcall(ctx, o + 352, factory_part_vtable, factory_slot_release, ra);
    call(ctx, func_001B56D0, ra, o);
}

// An emitter member set up from its 32-byte parameter record: the count and seven floats.
void members_emitter_setup(GuestContext* ctx, u32 record, GuestFunction routine, u32 ra) {
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x10);
    u32 rect = f.at(0);
    // In steps of 1/256 these are 81, 241, 95 and 255, a square of 14 steps a side, and each is
    // exact as a float.
    static constexpr f32 r[4] = {0.31640625f, 0.94140625f, 0.37109375f, 0.99609375f};
    for (u32 i = 0; i < 4; ++i) st_f(ctx, rect + 4 * i, r[i]);  // no poll: four floats
    call(ctx, func_001B5750, ra, o);
    // Reads a float at a byte offset in the record. The count is the word at 0, so the floats run
    // from 4 to 28 and fill the 32 bytes.
    auto v = [&](u32 at) { return ld_f(ctx, record + at); };
    call(ctx, routine, ra, o + 352, ld<u32>(ctx, record), rect, v(4), v(8), v(12), v(16), v(20), v(24), v(28));
    call(ctx, func_001B50F0, ra, o, o + 352);
}

// A particle field member set up from its parameter record: the count and five floats.
void members_field_setup(GuestContext* ctx, u32 record, u32 ra) {
    static constexpr f32 rect[4] = {0.41015625f, 0.19140625f, 0.52734375f, 0.30859375f};
    f32 v[5];
    // Takes bytes 4 to 23 of the record. The records passed in lie 32 bytes apart, so the last
    // eight bytes of each go unread here.
    for (u32 i = 0; i < 5; ++i) v[i] = ld_f(ctx, record + 4 + 4 * i);  // no poll: five floats
    factory_particle_field(ctx, arg<0>(ctx), ld<u32>(ctx, record), rect, v, ra);
}

// In steps of 1/256, this runs from (145, 113) to (175, 143) and the next from (129, 201) to (159,
// 231), both 30 steps square.
constexpr f32 members_rect_a[4] = {0.56640625f, 0.44140625f, 0.68359375f, 0.55859375f};
constexpr f32 members_rect_b[4] = {0.50390625f, 0.78515625f, 0.62109375f, 0.90234375f};
// The two presets differ in the second, fourth and fifth values only.
constexpr f32 members_fast[5] = {2.0f, 4.0f, 1.0f, 40.0f, 20.0f}, members_slow[5] = {2.0f, 1.0f, 1.0f, 50.0f, 40.0f};

}  // namespace

// ---- Set-ups of drawables, emitters and particle fields ---------------------------------------------
GUEST_FUNCTION_EU(0x001F4330, 0x2B0, func_001F4330) {
    // Ids pair with the offsets by position, so 38 goes to the part at +2880, the one that gets no
    // axis record.
    static constexpr u8 ids[5] = {34, 35, 38, 36, 37};
    members_five(ctx, arg<0>(ctx), ids, self);
}
GUEST_FUNCTION_EU(0x001F45E0, 0x2B0, func_001F45E0) {
    static constexpr u8 ids[5] = {10, 9, 8, 10, 9};
    members_five(ctx, arg<0>(ctx), ids, self);
}
GUEST_FUNCTION_EU(0x001F4090, 0x90, func_001F4090) { members_drawable_emitter(ctx, arg<0>(ctx), 18, self); }
GUEST_FUNCTION_EU(0x001F51A0, 0x90, func_001F51A0) { members_drawable_emitter(ctx, arg<0>(ctx), 6, self); }

GUEST_FUNCTION_EU(0x001F3A90, 0x70, func_001F3A90) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    Frame f(ctx, 0x10);
    members_rect_words(ctx, f.at(0), 7, 0, 86, 16);
    call(ctx, func_001D27D0, self, o + 352, 12u, f.at(0), 4u, 5u, 1.0f);
    call(ctx, func_001B50F0, self, o, o + 352);
}

GUEST_FUNCTION_EU(0x001F52F0, 0x40, func_001F52F0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001B5750, self, o);
    // This member begins at +384, not at the +352 used by the other single-member set-ups here,
    // and the listing call must use the same offset.
    call(ctx, func_001D5480, self, o + 384, 4u);
    call(ctx, func_001B50F0, self, o, o + 384);
}

// These four set-ups are the two rectangles crossed with the two presets, each with a count of 64.
GUEST_FUNCTION_EU(0x001F48F0, 0x90, func_001F48F0) { factory_particle_field(ctx, arg<0>(ctx), 64, members_rect_a, members_fast, self); }
GUEST_FUNCTION_EU(0x001F49E0, 0x90, func_001F49E0) { factory_particle_field(ctx, arg<0>(ctx), 64, members_rect_a, members_slow, self); }
GUEST_FUNCTION_EU(0x001F5E60, 0x90, func_001F5E60) { factory_particle_field(ctx, arg<0>(ctx), 64, members_rect_b, members_fast, self); }
GUEST_FUNCTION_EU(0x001F5F50, 0x90, func_001F5F50) { factory_particle_field(ctx, arg<0>(ctx), 64, members_rect_b, members_slow, self); }

// ---- The particle-member classes ---------------------------------------------------------------------
GUEST_FUNCTION_EU(0x001F2F70, 0x90, func_001F2F70) { members_particle_event(ctx, self); }
GUEST_FUNCTION_EU(0x001F3000, 0x90, func_001F3000) { members_particle_event(ctx, self); }
GUEST_FUNCTION_EU(0x001F3090, 0x90, func_001F3090) { members_particle_event(ctx, self); }
GUEST_FUNCTION_EU(0x001F3120, 0x90, func_001F3120) { members_particle_event(ctx, self); }
GUEST_FUNCTION_EU(0x001F31B0, 0x40, func_001F31B0) { members_particle_release(ctx, self); }
GUEST_FUNCTION_EU(0x001F31F0, 0x40, func_001F31F0) { members_particle_release(ctx, self); }
GUEST_FUNCTION_EU(0x001F3230, 0x40, func_001F3230) { members_particle_release(ctx, self); }
GUEST_FUNCTION_EU(0x001F3270, 0x40, func_001F3270) { members_particle_release(ctx, self); }
// The emitter records step down by 32 bytes from one set-up to the next while the two routines
// alternate, so a record and its routine must be changed together.
GUEST_FUNCTION_EU(0x001F32B0, 0xA0, func_001F32B0) { members_emitter_setup(ctx, 0x004BD590, func_001CFA20, self); }
GUEST_FUNCTION_EU(0x001F3350, 0xA0, func_001F3350) { members_emitter_setup(ctx, 0x004BD570, func_001CFC80, self); }
GUEST_FUNCTION_EU(0x001F33F0, 0xA0, func_001F33F0) { members_emitter_setup(ctx, 0x004BD550, func_001CFA20, self); }
GUEST_FUNCTION_EU(0x001F3490, 0xA0, func_001F3490) { members_emitter_setup(ctx, 0x004BD530, func_001CFC80, self); }
GUEST_FUNCTION_EU(0x001F3530, 0x90, func_001F3530) { members_field_setup(ctx, 0x004BD510, self); }
GUEST_FUNCTION_EU(0x001F35C0, 0x90, func_001F35C0) { members_field_setup(ctx, 0x004BD4F0, self); }
GUEST_FUNCTION_EU(0x001F3650, 0x90, func_001F3650) { members_field_setup(ctx, 0x004BD4D0, self); }
GUEST_FUNCTION_EU(0x001F36E0, 0x90, func_001F36E0) { members_field_setup(ctx, 0x004BD4B0, self); }

// ---- Event handlers -----------------------------------------------------------------------------------
// Code 17: the model part of the last type-4 record gives the points of largest z, largest x and
// smallest x, each starting at the origin, then placed by the part's placement matrix.
GUEST_FUNCTION_EU(0x001F3770, 0x280, func_001F3770) {
    u32 o = arg<0>(ctx), data = arg<2>(ctx);
    // Returns 0 with the data untouched, as it also does when no type-4 record exists. Only a
    // return of 1 means that the three points were written.
    if (!members_code(ctx, members_event_extremes)) return ret(ctx, 0);
    // The count is signed, so zero or a negative value skips the loop and ends in the return of 0.
    s32 n = ld<s16>(ctx, o + 360);
    u32 records = ld<u32>(ctx, o + 356), part = 0;
    bool found = false;
    for (s32 i = 0; i < n; ++i) {
        poll(ctx);
        // There is no break, so a later match replaces an earlier one: types 4, 2, 4 give the part
        // at index 2.
        if (ld<s16>(ctx, records + 208 * (u32)i + 174) == 4) {
            part = PartList::entry(ctx, o, (u32)i);
            found = true;
        }
    }
    if (!found) return ret(ctx, 0);
    for (u32 k = 0; k < 3; ++k) {
        poll(ctx);
        // Each point starts as (0, 0, 0, 1), so the origin competes with the vertices. If every z
        // is negative, the first point stays at the origin.
        st_f(ctx, data + 16 * k, 0.0f);
        st_f(ctx, data + 16 * k + 4, 0.0f);
        st_f(ctx, data + 16 * k + 8, 0.0f);
        st_f(ctx, data + 16 * k + 12, 1.0f);
    }
    u32 elements = ld<u16>(ctx, part + 456), array = ld<u32>(ctx, part + 464);
    for (u32 e = 0; e < elements; ++e) {
        poll(ctx);
        u32 element = ld<u32>(ctx, array + 4 * e);
        // An element slot may be empty; it is passed over and the rest are still searched.
        if (element == 0) continue;
        for (u32 block = ld<u32>(ctx, element + 36); block != 0;) {
            poll(ctx);
            u32 count = ld<u16>(ctx, block + 28);
            for (u32 j = 0; j < count; ++j) {
                poll(ctx);
                u32 v = call(ctx, func_002A2BB0, self, block, j);
                f32 x = ld_f(ctx, v), z = ld_f(ctx, v + 8);
                // The best value so far is read back from the output itself. Equal values keep the
                // earlier vertex: z of 2, 5, 5 keeps the second. The negated test also takes a NaN
                // z, which the two x tests would refuse. A copy brings all four words, so the
                // vertex's fourth word replaces the 1.0.
                if (!(z <= ld_f(ctx, data + 8))) members_copy_vector(ctx, data, v);
                if (x > ld_f(ctx, data + 16)) members_copy_vector(ctx, data + 16, v);
                if (x < ld_f(ctx, data + 32)) members_copy_vector(ctx, data + 32, v);
            }
            u32 link = ld<u32>(ctx, block + 68);
            // The link must be tested before the subtraction: 0 - 64 would wrap to 0xFFFFFFC0,
            // which the loop condition would take for another block.
            if (link == 0) break;
            // A link points 64 bytes into the next block, so 0x1040 leads to the block at 0x1000.
            block = link - 64;
        }
    }
    Frame f(ctx, 0x40);
    // The matrix begins 64 bytes into the record returned, and its four rows are copied to the
    // frame before any point is transformed.
    u32 m = f.at(0), placed = call(ctx, func_00151560, self, part + 192, 1u) + 64;
    for (u32 row = 0; row < 4; ++row) {
        poll(ctx);
        members_copy_vector(ctx, m + 16 * row, placed + 16 * row);
    }
    // The points are placed only after the search, so largest and smallest refer to the part's own
    // space. A placement that turns the part half way round about Y would leave the largest-x
    // point with the smaller x.
    for (u32 k = 0; k < 3; ++k) {
        poll(ctx);
        call(ctx, func_002ACE80, self, data + 16 * k, data + 16 * k, m);
    }
    ret(ctx, 1);
}

GUEST_FUNCTION_EU(0x001F39F0, 0x60, func_001F39F0) {
    if (!members_code(ctx, members_event_vector)) return;
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x10);
    // The member is handed the address of a copy on the stack, not of the sender's data.
    members_copy_vector(ctx, f.at(0), arg<2>(ctx));
    vcall(ctx, o + 352, factory_part_vtable, members_slot_vector, self, f.at(0));
}

GUEST_FUNCTION_EU(0x001F50D0, 0x80, func_001F50D0) {
    if (!members_code(ctx, members_event_vector)) return;
    u32 o = arg<0>(ctx);
    Frame f(ctx, 0x10);
    members_copy_vector(ctx, f.at(0), arg<2>(ctx));
    // One copy serves both members, laid out as members_drawable_emitter builds them: the drawable
    // at +352 and the emitter at +1536, each with the slot for its kind.
    vcall(ctx, o + 352, factory_part_vtable, members_slot_drawable_vector, self, f.at(0));
    vcall(ctx, o + 1536, factory_part_vtable, members_slot_vector, self, f.at(0));
}

GUEST_FUNCTION_EU(0x001F4890, 0x20, func_001F4890) {
    // Clears the spawning byte and nothing else. Unlike members_particle_event, this handler and
    // the three after it ignore the blend and vector codes.
    if (members_code(ctx, members_event_stop)) st<u8>(ctx, arg<0>(ctx) + members_spawning, 0);
}
GUEST_FUNCTION_EU(0x001F4980, 0x20, func_001F4980) {
    if (members_code(ctx, members_event_stop)) st<u8>(ctx, arg<0>(ctx) + members_spawning, 0);
}
GUEST_FUNCTION_EU(0x001F5E00, 0x20, func_001F5E00) {
    if (members_code(ctx, members_event_stop)) st<u8>(ctx, arg<0>(ctx) + members_spawning, 0);
}
GUEST_FUNCTION_EU(0x001F5EF0, 0x20, func_001F5EF0) {
    if (members_code(ctx, members_event_stop)) st<u8>(ctx, arg<0>(ctx) + members_spawning, 0);
}

}  // namespace guest
