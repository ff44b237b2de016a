// The four particle-field effect classes of the object factory: a particle field and a particle
// emitter registered as the object's parts, their set-ups, release, events and destructors; and
// the destructors of the two emitter classes of this object file.
#include "guest/objects_i/objects_i.h"

namespace guest {

// Builds composite effects from a particle field and an emitter embedded in one larger object.
// Set-up resets the object's part list, initialises both parts and appends them; events are then
// translated into calls on one part or both, and release releases the parts before clearing the
// list. The destructors work down the class levels, storing each level's tables before calling
// through them, then take down the parts and finally the base object. Since the parts live inside
// the object, only the outermost destructor may free memory.
GUEST_DECLARE2(func_001B5750, 0x001B5750, 0x001B6B80);  // part list reset
GUEST_DECLARE2(func_001B50F0, 0x001B50F0, 0x001B6520);  // part list append
GUEST_DECLARE_EU(func_001B56D0);  // part list clear
GUEST_DECLARE_EU(func_001C9B60);  // particle field set-up
GUEST_DECLARE_EU(func_001C9A00);  // particle field rectangle
GUEST_DECLARE_EU(func_001C9A70);  // particle field scale
GUEST_DECLARE_EU(func_001C8FD0);  // particle field destructor
GUEST_DECLARE_EU(func_001CD470);  // emitter set-ups
GUEST_DECLARE_EU(func_001D7E20);
GUEST_DECLARE_EU(func_001D7BF0);  // emitter: a vector
GUEST_DECLARE_EU(func_001D7BE0);  // emitter: a value
GUEST_DECLARE2(func_00170C10, 0x00170C10, 0x00171830);  // FactoryObject destructor
GUEST_DECLARE_EU(func_00191820);  // ParticleElement destructor
GUEST_DECLARE_EU(func_0017F030);  // NodeDrawable destructor
GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // random next
GUEST_DECLARE_EU(func_001C8600);  // emitter destructor
GUEST_DECLARE_EU(func_001C9230);  // ParticleFieldEffect destructor

namespace {

// Byte offsets of the two parts inside the effect object; each part keeps its own table pointer at
// +8.
constexpr u32 effect_field = 352, effect_emitter = 1024, effect_part_vtable = 8;
constexpr u32 effect_node_vtable = 144, effect_second_vtable = 172;

// What differs between the effects: particle count, drift, which emitter set-up to call and the
// emitter's colour.
struct EffectSetup {
    u32 count;
    f32 drift;
    GuestFunction emitter;
    f32 r, g, b;
};

void effect_setup(GuestContext* ctx, u32 o, const EffectSetup& s, u32 ra) {
    // The list is emptied before anything is appended, so a repeated set-up does not list the
    // parts twice.
    call(ctx, func_001B5750, ra, o);
    Frame f(ctx, 0x20);
    u32 rect = f.at(0), colour = f.at(0x10);
    // In 128ths these are 1, 127, 63 and 65.
    static constexpr f32 rectangle[4] = {0.0078125f, 0.9921875f, 0.4921875f, 0.5078125f};
    for (u32 i = 0; i < 4; ++i) st_f(ctx, rect + 4 * i, rectangle[i]);  // no poll: four floats
    // The floats are scale 1.4, the effect's drift, a spawn interval of 2 and a life of 60. That
    // keeps about 30 particles alive, within the 60 or 80 slots the effects ask for.
    call(ctx, func_001C9B60, ra, o + effect_field, s.count, rect, 1.4f, s.drift, 2.0f, 60.0f);
    call(ctx, func_001B50F0, ra, o, o + effect_field);
    f32 r = fmul((f32)call(ctx, func_00194460, ra), 2.3283064e-10f);
    st_f(ctx, colour, s.r);
    st_f(ctx, colour + 4, s.g);
    st_f(ctx, colour + 8, s.b);
    // The fourth component is random from 0.2 to 0.5, so two objects of the same effect differ; a
    // random value of 0.5 gives 0.35.
    st_f(ctx, colour + 12, fadd(0.2f, fmul(0.3f, r)));
    call(ctx, s.emitter, ra, o + effect_emitter, colour, 129u, 1u, 126u, 126u, 30.0f);
    call(ctx, func_001B50F0, ra, o, o + effect_emitter);
}

void effect_release(GuestContext* ctx, u32 ra) {
    u32 o = arg<0>(ctx);
    // Both parts are released through their own tables while the object still lists them; the list
    // is cleared last.
    vcall(ctx, o + effect_field, effect_part_vtable, 76, ra);
    vcall(ctx, o + effect_emitter, effect_part_vtable, 76, ra);
    call(ctx, func_001B56D0, ra, o);
}

void effect_copy4(GuestContext* ctx, u32 to, u32 from) {
    for (u32 i = 0; i < 4; ++i) st<u32>(ctx, to + 4 * i, ld<u32>(ctx, from + 4 * i));  // no poll: four words
}

// Codes 1001, 1000, 3 (when the handler knows it) and 5, in that order.
void effect_event(GuestContext* ctx, bool knows_3, u32 ra) {
    u32 o = arg<0>(ctx), data = arg<2>(ctx);
    // The whole 64-bit register is compared, so a code with stray upper bits matches nothing and
    // the event is ignored.
    u64 code = reg64(ctx, A1);
    Frame f(ctx, 0x10);
    u32 v = f.at(0);
    if (code == 1001) {
        effect_copy4(ctx, v, data);
        call(ctx, func_001D7BF0, ra, o + effect_emitter, v);
    } else if (code == 1000) {
        // Turns a corner and extent into two corners: 0.25, 0.5, 0.5, 0.25 becomes 0.25, 0.5,
        // 0.75, 0.75. Only the field receives it.
        f32 x = ld_f(ctx, data), y = ld_f(ctx, data + 4);
        st_f(ctx, v, x);
        st_f(ctx, v + 4, y);
        st_f(ctx, v + 8, fadd(x, ld_f(ctx, data + 8)));
        st_f(ctx, v + 12, fadd(y, ld_f(ctx, data + 12)));
        call(ctx, func_001C9A00, ra, o + effect_field, v);
    } else if (code == 3 && knows_3) {
        effect_copy4(ctx, v, data);
        // The fourth component is halved in the local copy, so the caller's data stays unchanged;
        // both parts are given the same vector.
        st_f(ctx, v + 12, fmul(ld_f(ctx, v + 12), 0.5f));
        vcall(ctx, o + effect_field, effect_part_vtable, 176, ra, v);
        vcall(ctx, o + effect_emitter, effect_part_vtable, 200, ra, v);
    } else if (code == 5) {
        f32 value = ld_f(ctx, data);
        call(ctx, func_001C9A70, ra, o + effect_field, value);
        // The emitter takes the same value at 20 times the field's scale, so 1.4 reaches it as 28.
        // A change to one factor alters the proportion between the two parts.
        call(ctx, func_001D7BE0, ra, o + effect_emitter, fmul(20.0f, value));
    }
}

// One level of an effect destructor: the level's tables, then the object's slot +52.
void effect_level(GuestContext* ctx, u32 o, u32 node_vt, u32 second_vt, u32 ra) {
    // Both tables go in before the call, so that slot +52 resolves to this level's function and
    // not to that of the level above.
    st<u32>(ctx, o + effect_node_vtable, node_vt);
    st<u32>(ctx, o + effect_second_vtable, second_vt);
    vcall(ctx, o, effect_node_vtable, 52, ra);
}
// The parts and the FactoryObject below the ParticleFieldEffect level, none freed.
void effect_parts_down(GuestContext* ctx, u32 o, u32 ra) {
    // The parts come down in the reverse of the order in which set-up appended them. Flags of 0
    // stop each destructor from freeing memory that belongs to the enclosing object.
    call(ctx, func_001C8600, ra, o + effect_emitter, 0u);
    call(ctx, func_001C8FD0, ra, o + effect_field, 0u);
    call(ctx, func_00170C10, ra, o, 0u);
}
void effect_finish(GuestContext* ctx, u32 o, u32 flags, u32 ra) {
    if (objects_i_frees(flags)) call(ctx, func_001004B0, ra, o);
    // The address is returned even after the free, as a plain value that must not be dereferenced
    // then.
    ret(ctx, o);
}

// An emitter class's destructor: its own tables and release, its element part, the NodeDrawable.
void effect_emitter_down(GuestContext* ctx, const u32 (&own)[7], u32 ra) {
    static constexpr u32 offsets[7] = {8, 104, 160, 320, 336, 688, 752};
    static constexpr u32 base[5] = {0x004D1850, 0x004D1864, 0x004D1878, 0x004D18B8, 0x004D18D0};
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    // The class's own tables have to be in place first, since the next line calls its release
    // through the one at +8.
    for (u32 i = 0; i < 7; ++i) st<u32>(ctx, o + offsets[i], own[i]);  // no poll: seven tables
    vcall(ctx, o, 8, 76, ra);
    call(ctx, func_00191820, ra, o + 688, 0u);
    // Only the first five offsets go back to base tables, and this waits until the element at +688
    // has been taken down.
    for (u32 i = 0; i < 5; ++i) st<u32>(ctx, o + offsets[i], base[i]);  // no poll: five tables
    call(ctx, func_0017F030, ra, o, 0u);
    effect_finish(ctx, o, flags, ra);
}

constexpr u32 effect_emitter_a[7] = {0x004CDF70, 0x004CDF84, 0x004CDF98, 0x004CDFD8, 0x004CDFF0, 0x004CE040, 0x004CE068};

}  // namespace

GUEST_FUNCTION_EU(0x001C8430, 0x1D0, func_001C8430) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    effect_level(ctx, o, 0x004CD9A0, 0x004CD9B8, self);
    u32 e = o + effect_emitter;
    static constexpr u32 offsets[7] = {8, 104, 160, 320, 336, 688, 752};
    // This level gives the embedded emitter its own tables and releases it through them. The
    // emitter destructor called from effect_parts_down then stores another set and releases once
    // more at its level.
    for (u32 i = 0; i < 7; ++i) st<u32>(ctx, e + offsets[i], effect_emitter_a[i]);  // no poll: seven tables
    vcall(ctx, e, 8, 76, self);
    effect_parts_down(ctx, o, self);
    effect_finish(ctx, o, flags, self);
}

GUEST_FUNCTION_EU(0x001C8600, 0x110, func_001C8600) {
    static constexpr u32 own[7] = {0x004CF8A0, 0x004CF8B4, 0x004CF8C8, 0x004CF908, 0x004CF920, 0x004CF970, 0x004CF998};
    effect_emitter_down(ctx, own, self);
}

// This handler passes false, so code 3 falls through and is ignored.
GUEST_FUNCTION_EU(0x001C8710, 0x120, func_001C8710) { effect_event(ctx, false, self); }
GUEST_FUNCTION_EU(0x001C8830, 0x50, func_001C8830) { effect_release(ctx, self); }
GUEST_FUNCTION_EU(0x001C8880, 0x140, func_001C8880) {
    effect_setup(ctx, arg<0>(ctx), {80, 1.4f, func_001CD470, 1.0f, 0.8f, 0.6f}, self);
}
GUEST_FUNCTION_EU(0x001C89C0, 0x140, func_001C89C0) {
    // Same as the set-up above but with the drift negated, so the particles move in the opposite y
    // direction.
    effect_setup(ctx, arg<0>(ctx), {80, -1.4f, func_001CD470, 1.0f, 0.8f, 0.6f}, self);
}
GUEST_FUNCTION_EU(0x001C8B00, 0x180, func_001C8B00) { effect_event(ctx, true, self); }
GUEST_FUNCTION_EU(0x001C8C80, 0x50, func_001C8C80) { effect_release(ctx, self); }
GUEST_FUNCTION_EU(0x001C8CD0, 0x140, func_001C8CD0) {
    effect_setup(ctx, arg<0>(ctx), {60, 1.4f, func_001D7E20, 1.0f, 0.8f, 0.6f}, self);
}
GUEST_FUNCTION_EU(0x001C8E10, 0x50, func_001C8E10) { effect_release(ctx, self); }
GUEST_FUNCTION_EU(0x001C8E60, 0x130, func_001C8E60) {
    // The only set-up here with equal colour components and a drift of 1.2.
    effect_setup(ctx, arg<0>(ctx), {60, 1.2f, func_001D7E20, 1.0f, 1.0f, 1.0f}, self);
}
GUEST_FUNCTION_EU(0x001C8F90, 0x10, func_001C8F90) {}
GUEST_FUNCTION_EU(0x001C8FA0, 0x10, func_001C8FA0) { ret(ctx, 0); }
// Copies 16 bytes from +400 of the object, which lies 48 bytes into the embedded field.
GUEST_FUNCTION_EU(0x001C8FB0, 0x20, func_001C8FB0) { effect_copy4(ctx, arg<0>(ctx), arg<1>(ctx) + 400); }

GUEST_FUNCTION_EU(0x001C9190, 0xA0, func_001C9190) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    // These two tables are replaced by the next level before any call goes through them.
    st<u32>(ctx, o + effect_node_vtable, 0x004CDAE0);
    st<u32>(ctx, o + effect_second_vtable, 0x004CDAF8);
    effect_level(ctx, o, 0x004CDB60, 0x004CDB78, self);
    // The rest of the teardown is delegated with flags 0, so the object is freed at most once, by
    // effect_finish below.
    call(ctx, func_001C9230, self, o, 0u);
    effect_finish(ctx, o, flags, self);
}

GUEST_FUNCTION_EU(0x001C9230, 0x1E0, func_001C9230) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    effect_level(ctx, o, 0x004CDBE0, 0x004CDBF8, self);
    effect_parts_down(ctx, o, self);
    effect_finish(ctx, o, flags, self);
}

GUEST_FUNCTION_EU(0x001C9410, 0xD0, func_001C9410) {
    u32 o = arg<0>(ctx), flags = arg<1>(ctx);
    if (o == 0) return ret(ctx, 0);
    effect_level(ctx, o, 0x004CDB60, 0x004CDB78, self);
    effect_level(ctx, o, 0x004CDBE0, 0x004CDBF8, self);
    // Passing -1 frees nothing either: its low halfword is -1 when read as signed, and only a
    // positive one frees.
    call(ctx, func_001C8600, self, o + effect_emitter, -1);
    call(ctx, func_001C8FD0, self, o + effect_field, -1);
    call(ctx, func_00170C10, self, o, 0u);
    effect_finish(ctx, o, flags, self);
}

GUEST_FUNCTION_EU(0x001C94E0, 0x110, func_001C94E0) {
    // Same layout and teardown as func_001C8600; only the seven tables differ.
    static constexpr u32 own[7] = {0x004CF9E0, 0x004CF9F4, 0x004CFA08, 0x004CFA48, 0x004CFA60, 0x004CFAB0, 0x004CFAD8};
    effect_emitter_down(ctx, own, self);
}

}  // namespace guest
