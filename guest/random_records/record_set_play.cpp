// The play step of a started record-built scene, once per frame: the scene clock, the keyframe
// holder, the lights, every element, the actors and the key tracks advance, and the cue elements
// spawn effects through the set's registry lists while their tracks are on. The result tells the
// owner whether anything still runs.
#include "guest/random_records/random_records.h"
#include "guest/root_object/clock_tree.h"

namespace guest {

GUEST_DECLARE2(func_00232490, 0x00232490, 0x00235250);  // a companion's angles advanced by a frame value

namespace {
constexpr DataAddr play_tree_records[2] = {clock_tree_root, default_draw_owner};

// What differs between the releases. The Japanese main element is 32 bytes, with its id and
// counter at +28 and +30 and a companion at +24 whose angles advance with the step; its function
// is longer, so its case entries lie 0x18 further in; its frame keeps the step value at +584 and
// the id at +590. The small-data words of the parts' effect and the cues have no known Japanese
// address (0): a Japanese step that needs one stops in the fatal dump.
struct PlayRelease {
    u32 animated_size, link, part;
    bool companion;
    u32 kind_table, case_shift;  // 14 case entries by cue kind
    u32 frame, s, link_slot;
    u32 part_effect, part_alpha, cue_ids, record_index;
};
constexpr PlayRelease play_eu{RecordElement::size_animated, 24, 26, false, 0x004957F0, 0, 0x100, 0x00, 0xF0,
                              0x004FF908, 0x004FF90C, 0x004FF910, 0x004FF940};
constexpr PlayRelease play_jp{32, 28, 30, true, 0x0049BF90, 0x18, 0x250, 0x248, 0x24E, 0, 0, 0, 0};

// The other locals of the frame: the cue's placement and the vectors handed on.
constexpr u32 play_m = 0x10, play_p = 0x50, play_colour = 0x60, play_four = 0x70, play_unit = 0x80, play_copy_a = 0x90,
              play_copy_b = 0xA0, play_aim = 0xB0, play_p0 = 0xC0, play_p1 = 0xD0, play_diff = 0xE0, play_twelve = 0xF4;

// A small-data word of the release, which must be known.
u32 play_word(GuestContext* ctx, u32 address, const char* what) {
    if (address == 0) fatal(ctx, "record set play step: the Japanese address of %s is not known", what);
    return address;
}

void play_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}

// The first list of the set that produces an effect for the id, or 0.
u32 play_spawn(GuestContext* ctx, u32 set, u32 id, u32 placement, u32 self) {
    for (u32 k = 0; k < 3; ++k) {  // no poll: three lists
        u32 list = record_set_list(ctx, set, k);
        if (list == 0 || call(ctx, func_0016F600, self, list, id & 0xFFFF) == 0) continue;
        u32 o = call(ctx, func_0016F410, self, list, id & 0xFFFF, placement, RecordSet::owner.get(ctx, set), 0u);
        if (o != 0) return o;
    }
    return 0;
}
u32 play_spawn2(GuestContext* ctx, u32 set, u32 first, u32 second, u32 self) {
    u32 o = play_spawn(ctx, set, first, 0, self);
    return o != 0 ? o : play_spawn(ctx, set, second, 0, self);
}
KV_INLINE u32 play_id(GuestContext* ctx, const PlayRelease& r, u32 k) {
    return ld<u16>(ctx, play_word(ctx, r.cue_ids, "the cue ids") + 4 * k);
}

// A draw of the generator as a float in [0, 1].
f32 play_random(GuestContext* ctx, u32 self) { return fdiv(u32_to_f32(call(ctx, func_00194460, self)), 4294967296.0f); }

KV_INLINE void play_effect(GuestContext* ctx, u32 o, u32 slot, u32 self, u32 a1, u32 a2 = 0) {
    vcall(ctx, o, 144, slot, self, a1, a2);
}

// The record of the set's type-2 element set that a keeping case hands its effect.
u32 play_set2_record(GuestContext* ctx, u32 set, u32 index) {
    u32 s = RecordSet::set2.get(ctx, set);
    return s != 0 ? PackageElementSet::records.get(ctx, s) + PackageElementSet::record_size * index : 0;
}

// The aim vector of case +0xd20: from the cue's AnimationSet, else a fixed one.
void play_aim_vector(GuestContext* ctx, u32 f, u32 e, u32 self) {
    u32 anim = RecordElement::animation.get(ctx, e);
    if (anim == 0) {
        play_vec(ctx, f + play_aim, 0.02f, 0.4f, 0.0f, 1.0f);
        return;
    }
    u32 q = ld<u32>(ctx, anim + 52);
    call(ctx, func_002A1A60, self, f + play_p0, q, 0.0f);
    call(ctx, func_002A1A60, self, f + play_p1, q, 1.0f);
    play_vec(ctx, f + play_diff, fsub(ld_f(ctx, f + play_p1), ld_f(ctx, f + play_p0)),
             fsub(ld_f(ctx, f + play_p1 + 4), ld_f(ctx, f + play_p0 + 4)),
             fsub(ld_f(ctx, f + play_p1 + 8), ld_f(ctx, f + play_p0 + 8)), 1.0f);
    call(ctx, func_002ACFD0, self, f + play_aim, f + play_diff, 0.5f);
}

// One cue element's case, by the offset of its case entry.
void play_cue_case(GuestContext* ctx, const PlayRelease& r, u32 set, u32 e, u32 offset, u32 f, u32 self) {
    u32 kind = RecordElement::kind.get(ctx, e);
    u32 m = f + play_m, p = f + play_p;
    play_vec(ctx, p, 0.0f, 0.0f, 0.0f, 1.0f);
    st128(ctx, p, ld128(ctx, m + 48));
    switch (offset) {
        case 0x608: {  // spawns every frame, scattered on x and z
            u32 o = play_spawn2(ctx, set, play_id(ctx, r, 0), play_id(ctx, r, 1), self);
            if (o == 0) break;
            st_f(ctx, m + 48, fadd(ld_f(ctx, m + 48), fsub(fmul(12.0f, play_random(ctx, self)), 6.0f)));
            st_f(ctx, m + 56, fadd(ld_f(ctx, m + 56), fsub(fmul(12.0f, play_random(ctx, self)), 6.0f)));
            play_effect(ctx, o, 116, self, m);
            st_f(ctx, f + play_twelve, 12.0f);
            play_effect(ctx, o, 104, self, 5, f + play_twelve);
            f32 b = fadd(fmul(0.6f, play_random(ctx, self)), 0.4f);
            play_vec(ctx, f + play_colour, fmul(0.88671875f, b), fmul(0.79296875f, b), fmul(0.63671875f, b), 0.8f);
            play_effect(ctx, o, 104, self, 3, f + play_colour);
            break;
        }
        case 0x8B0: {  // once per activation
            RecordElement::attributes.set(ctx, e, (u16)(RecordElement::attributes.get(ctx, e) | RecordElement::fired));
            u32 o = play_spawn2(ctx, set, play_id(ctx, r, 2), play_id(ctx, r, 3), self);
            if (o == 0) break;
            st_f(ctx, m + 52, fadd(ld_f(ctx, m + 52), -0.01f));
            play_effect(ctx, o, 116, self, m);
            break;
        }
        case 0x9D8:
        case 0xAF0:
        case 0xC08: {
            u32 k = offset == 0x9D8 ? 4 : offset == 0xAF0 ? 6 : 8;
            u32 o = play_spawn2(ctx, set, play_id(ctx, r, k), play_id(ctx, r, k + 1), self);
            if (o != 0) play_effect(ctx, o, 112, self, p);
            break;
        }
        case 0xD20: {  // keeps its effect until the cue goes off
            if (RecordElement::effect.get(ctx, e) != 0) break;
            u32 o = play_spawn2(ctx, set, play_id(ctx, r, 10), play_id(ctx, r, 11), self);
            if (o == 0) break;
            play_effect(ctx, o, 112, self, p);
            play_effect(ctx, o, 64, self, play_set2_record(ctx, set, kind - 11));
            play_aim_vector(ctx, f, e, self);
            play_effect(ctx, o, 104, self, 9, f + play_aim);
            RecordElement::effect.set(ctx, e, o);
            break;
        }
        case 0xF60: {
            if (RecordElement::effect.get(ctx, e) != 0) break;
            u32 o = play_spawn2(ctx, set, kind + 27, kind + 695, self);
            if (o == 0) break;
            play_effect(ctx, o, 112, self, p);
            play_effect(ctx, o, 64, self, play_set2_record(ctx, set, ld<u32>(ctx, play_word(ctx, r.record_index, "the record index"))));
            RecordElement::effect.set(ctx, e, o);
            break;
        }
        case 0x10C8: {
            u32 o = play_spawn2(ctx, set, kind + 485, kind + 702, self);
            if (o != 0) play_effect(ctx, o, 112, self, p);
            break;
        }
        default:
            fatal(ctx, "record set play step: kind %u's table word %08X is none of its case entries", kind, self + offset + r.case_shift);
    }
}

// The animated elements' step, with their emission at one part of their model per frame.
u32 play_animated(GuestContext* ctx, const PlayRelease& r, u32 set, u32 f, u32 self) {
    u32 busy = 0, s = f + r.s;
    for (u32 i = 0; i < RecordSet::count_animated.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = RecordSet::animated.get(ctx, set) + r.animated_size * i;
        u32 v = RecordElement::animated_visual.get(ctx, e);
        u32 done = vcall(ctx, v, RecordVisual::animated_vtable, 132, self, 0u, ld_f(ctx, s));
        u32 cursor = RecordElement::cursor.get(ctx, e);
        if (cursor != 0) {
            call(ctx, func_001B8B40, self, cursor, s);
            call(ctx, func_001B8750, self, cursor, v);
        }
        u32 companion = r.companion ? ld<u32>(ctx, e + 24) : 0;
        if (companion != 0) call(ctx, func_00232490, self, companion, ld_f(ctx, s));
        if (done == 0) ++busy;
        u32 on = cursor != 0 ? call(ctx, func_001B8A80, self, cursor) : 1;
        if (on == 0 || !(RecordElement::attributes.get(ctx, e) & 0x10) || RecordSet::list0.get(ctx, set) == 0) continue;
        u32 part = ld<u32>(ctx, v + 900) + 288 * ld<u16>(ctx, e + r.part);
        u32 o = play_spawn(ctx, set, ld<u16>(ctx, play_word(ctx, r.part_effect, "the parts' effect")), part, self);
        if (o != 0) {
            st<u16>(ctx, f + r.link_slot, ld<u16>(ctx, e + r.link));
            call(ctx, func_001E5A70, self, f + play_colour, f + r.link_slot, 0u);
            st_f(ctx, f + play_colour + 12, ld_f(ctx, play_word(ctx, r.part_alpha, "the parts' alpha")));
            play_effect(ctx, o, 104, self, 3, f + play_colour);
            play_vec(ctx, f + play_four, 4.0f, 4.0f, 4.0f, 1.0f);
            play_effect(ctx, o, 104, self, 5, f + play_four);
            play_vec(ctx, f + play_unit, 0.0f, 0.0f, 0.0f, 1.0f);
            play_effect(ctx, o, 104, self, 7, f + play_unit);
        }
        st<u16>(ctx, e + r.part, (u16)(ld<u16>(ctx, e + r.part) + 1));
        u32 anim = RecordElement::animation.get(ctx, e);
        s32 limit = anim != 0 ? AnimationSet::entry_count.get(ctx, anim) : 0;
        if (!((s16)ld<u16>(ctx, e + r.part) < limit)) st<u16>(ctx, e + r.part, 1);
    }
    return busy;
}

// Steps every element of an array through `update`; the count of those that answer 0.
u32 play_elements(GuestContext* ctx, u32 array, u32 count, u32 size, GuestFunction update, u32 s, u32 self) {
    u32 busy = 0;
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        if ((call(ctx, update, self, array + size * i, s) & 0xFF) == 0) ++busy;
    }
    return busy;
}

void play_cues(GuestContext* ctx, const PlayRelease& r, u32 set, u32 f, u32 self) {
    u32 s = f + r.s;
    for (u32 i = 0; i < RecordSet::count_cues.get(ctx, set); ++i) {
        poll(ctx);
        u32 e = RecordSet::cues.get(ctx, set) + RecordElement::size_linked * i;
        u32 cursor = RecordElement::cursor.get(ctx, e);
        if (cursor != 0) call(ctx, func_001B8B40, self, cursor, s);
        u32 linked = RecordElement::linked.get(ctx, e);
        if (linked != 0) vcall(ctx, linked, RecordVisual::linked_vtable, 16, self, 0u, ld_f(ctx, s));
        u32 on = cursor != 0 ? call(ctx, func_001B8A80, self, cursor) : 1;
        u32 kind = RecordElement::kind.get(ctx, e);
        if (on == 0) {
            RecordElement::attributes.set(ctx, e, (u16)(RecordElement::attributes.get(ctx, e) & ~RecordElement::fired));
            u32 list = RecordSet::list0.get(ctx, set);
            // A kept effect is released through the first list; without it there is no one to ask.
            if (RecordElement::effect.get(ctx, e) != 0 && list != 0) {
                call(ctx, func_0016F2F0, self, list, (kind + 27) & 0xFFFF);
                call(ctx, func_0016F2F0, self, list, (kind + 695) & 0xFFFF);
            }
            RecordElement::effect.set(ctx, e, 0);
            continue;
        }
        if (RecordElement::attributes.get(ctx, e) & RecordElement::fired) continue;
        call(ctx, func_0019B250, self, f + play_m, e, 1u);
        kind = RecordElement::kind.get(ctx, e);
        if (kind > 13) continue;
        play_cue_case(ctx, r, set, e, ld<u32>(ctx, r.kind_table + 4 * kind) - self - r.case_shift, f, self);
    }
}

void play_step(GuestContext* ctx, const PlayRelease& r, u32 entry, u32 self) {
    if (entry != 0) fatal(ctx, "record set play step entered at its case entry %08X", entry);
    u32 set = arg<0>(ctx);
    Frame frame(ctx, r.frame);
    u32 f = frame.at(0), s = f + r.s;
    st_f(ctx, s, arg_f<0>(ctx));
    u32 busy = 0;
    if (RecordSet::first_step.get(ctx, set) != 0) {
        RecordSet::first_step.set(ctx, set, 0);
        st_f(ctx, s, 0.0f);
        for (u32 rec : play_tree_records) draw_state_clear(ctx, rec);  // no poll: two records
    }
    call(ctx, func_00198A20, self, set, s);
    st_f(ctx, s, ret_f_of(ctx));
    u32 holder = RecordSet::holder.get(ctx, set);
    if (holder != 0) {
        call(ctx, func_0015C070, self, holder, s);
        st_f(ctx, s, ret_f_of(ctx));
        u32 data = ld<u32>(ctx, holder + 64);
        if (data != 0 && ld_f(ctx, data + 4) > ld_f(ctx, holder + 112)) ++busy;
        u32 bound = RecordSet::bound.get(ctx, set);
        if (bound != 0) {
            st128(ctx, f + play_copy_a, ld128(ctx, holder + 16));
            st128(ctx, f + play_copy_b, ld128(ctx, holder + 32));
            call(ctx, func_001E11B0, self, bound, f + play_copy_a, f + play_copy_b);
        }
    }
    for (u32 i = 0; i < RecordSet::count300.get(ctx, set); ++i) {
        poll(ctx);
        call(ctx, func_001CA560, self, RecordSet::lights300.get(ctx, set) + LightRecord::size * i, s);
    }
    for (u32 i = 0; i < RecordSet::count301.get(ctx, set); ++i) {
        poll(ctx);
        call(ctx, func_001CA560, self, RecordSet::lights301.get(ctx, set) + LightRecord::size * i, s);
    }
    busy += play_animated(ctx, r, set, f, self);
    busy += play_elements(ctx, RecordSet::models.get(ctx, set), RecordSet::count_model.get(ctx, set), RecordElement::size_model,
                          func_0019B180, s, self);
    busy += play_elements(ctx, RecordSet::placed.get(ctx, set), RecordSet::count_placed.get(ctx, set),
                          RecordElement::size_placed, func_0019B0B0, s, self);
    u32 overlays = RecordSet::overlays.get(ctx, set);
    if (overlays != 0) {
        for (u32 i = 0; i < RecordSet::count_overlay.get(ctx, set); ++i) {
            poll(ctx);
            u32 e = overlays + RecordElement::size_overlay * i;
            call(ctx, func_0019AC40, self, e, s);
            u32 cursor = RecordElement::cursor.get(ctx, e);
            if (cursor != 0) call(ctx, func_001B8A80, self, cursor);
        }
    }
    u32 table = RecordSet::table.get(ctx, set);
    if (table != 0) busy += call(ctx, func_0019C400, self, table, s, RecordSet::owner.get(ctx, set));
    u32 bound = RecordSet::bound.get(ctx, set);
    if (RecordSet::bound_flag.get(ctx, set) != 0 && bound != 0 && busy != 0)
        call(ctx, func_001E1690, self, bound, s, RecordSet::owner.get(ctx, set));
    play_cues(ctx, r, set, f, self);
    if (call(ctx, func_00199F60, self, set, s) != 0) ++busy;
    ret(ctx, busy != 0 ? 1 : 0);
}
}  // namespace

GUEST_FUNCTION_EU(0x00195FE0, 0x12C0, func_00195FE0) { play_step(ctx, play_eu, entry, self); }
GUEST_ENTRY_EU(0x001965E8, func_00195FE0);
GUEST_ENTRY_EU(0x00196890, func_00195FE0);
GUEST_ENTRY_EU(0x001969B8, func_00195FE0);
GUEST_ENTRY_EU(0x00196AD0, func_00195FE0);
GUEST_ENTRY_EU(0x00196BE8, func_00195FE0);
GUEST_ENTRY_EU(0x00196D00, func_00195FE0);
GUEST_ENTRY_EU(0x00196F40, func_00195FE0);
GUEST_ENTRY_EU(0x001970A8, func_00195FE0);


GUEST_FUNCTION_JP(0x00196FD0, 0x12E0, func_00195FE0) { play_step(ctx, play_jp, entry, self); }
GUEST_ENTRY_JP(0x001975F0, func_00195FE0);
GUEST_ENTRY_JP(0x00197898, func_00195FE0);
GUEST_ENTRY_JP(0x001979C0, func_00195FE0);
GUEST_ENTRY_JP(0x00197AD8, func_00195FE0);
GUEST_ENTRY_JP(0x00197BF0, func_00195FE0);
GUEST_ENTRY_JP(0x00197D08, func_00195FE0);
GUEST_ENTRY_JP(0x00197F48, func_00195FE0);
GUEST_ENTRY_JP(0x001980B0, func_00195FE0);

}  // namespace guest
