// The start of the scene the event's scene word names and the build of a scene from a side bank:
// the scene's package, a fresh record table with the attacker's and the defender's records, the
// fighters' clash elements, the scene's own start action and the stage placement of scenes 40 to 47.
#include "guest/clash_event/clash_event.h"
#include "guest/frame_core/frame_core.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

GUEST_DECLARE_EU(func_001BE5E0);  // scene object start
GUEST_DECLARE_EU(func_001B8F30);  // side refresh
GUEST_DECLARE_EU(func_001E7B20);  // mode manager: clash elements shown
GUEST_DECLARE_EU(func_002EA2D0);  // fighter: clash pose
GUEST_DECLARE2(func_001F2640, 0x001F2640, 0x001F4480);  // record-table holder constructor
GUEST_DECLARE_EU(func_001F2450);  // record-table holder build
GUEST_DECLARE_EU(func_001C5BE0);  // counter prompt: start
GUEST_DECLARE2(func_001568A0, 0x001568A0, 0x001573F0);  // resource package: block of a type
GUEST_DECLARE_EU(func_0019D1F0);  // record table constructor
GUEST_DECLARE_EU(func_0019D190);  // record table reset
GUEST_DECLARE_EU(func_0019BB80);  // record table: object arrays
GUEST_DECLARE_EU(func_00198C50);  // record object set: bind a mode manager
GUEST_DECLARE_EU(func_0019BF20);  // record table: owner
GUEST_DECLARE_EU(func_0019B8D0);  // record table: load a sequence

namespace scene_start {
namespace {
constexpr s32 no_scene = 362;
constexpr DataAddr start_table{0x004A8550, 0x004AECF0}, placement_table{0x004A8530, 0x004AECD0};
constexpr u32 jp_element_table = 0x004AEDB0;
constexpr DataAddr prompt_records_a{0x004FF9A4, 0x005067A8}, prompt_records_b{0x004FF9A8, 0x005067AC};
// The Japanese program's start and placement entries lie 0x70 further on.
u32 jp_shift() { return is_jp() ? 0x70 : 0; }
// The build runs in both programs: its words lie at gp-32136..gp-32124 of each.
constexpr DataAddr attacker_names{0x004FF9E8, 0x005067E8}, attacker_kinds{0x004FF9EC, 0x005067EC};
constexpr DataAddr defender_names{0x004FF9F0, 0x005067F0}, defender_kinds{0x004FF9F4, 0x005067F4};

u32 fighter(GuestContext* ctx, u32 e, u32 s) { return NovaburstEventBase::fighter.get(ctx, e + 4 * s); }
u32 part_or_0(u32 f) { return f != 0 ? f + Fighter::display_part : 0; }

void element_bits(GuestContext* ctx, u32 f, u16 set, u16 clear) {
    const u32 words[2] = {Fighter::game_mode.get(ctx, f), Fighter::mode_companion.get(ctx, f)};
    for (u32 w : words)  // no poll: two elements
        if (w != 0) st<u16>(ctx, w, (u16)((ld<u16>(ctx, w) | set) & ~clear));
}
enum Marks { marks_clear, marks_both, marks_first };
// The Japanese program chooses the treatment through its table: both bits cleared, both set, or
// 0x2 set and 0x4 cleared; the European program leaves 0x4 alone outside its scenes 10 and 30.
Marks jp_marks(GuestContext* ctx, s32 id, u32 self) {
    if ((u32)id >= 48) return marks_first;
    u32 word = ld<u32>(ctx, jp_element_table + 4 * (u32)id);
    switch (word - self) {
    case 0x14C: return marks_clear;
    case 0x1D8: return marks_both;
    case 0xB0: return marks_first;
    default: fatal(ctx, "clash scene start: element table word %08X is none of its cases", word);
    }
}
void clash_elements(GuestContext* ctx, u32 e, s32 id, u32 self) {
    Marks marks = is_jp() ? jp_marks(ctx, id, self)
                          : ((u32)id <= 2 || id == 8 || id == 9) ? marks_clear
                          : (id == 10 || id == 30)             ? marks_both
                                                               : marks_first;
    for (u32 s = 0; s < 2; ++s) {  // no poll: two sides
        u32 f = fighter(ctx, e, s);
        if (f == 0) continue;
        if (marks == marks_clear) {
            element_bits(ctx, f, 0, 0x2);
            element_bits(ctx, f, 0, 0x4);
            continue;
        }
        element_bits(ctx, f, marks == marks_both ? 0x6 : 0x2, (marks == marks_first && is_jp()) ? 0x4 : 0);
        call(ctx, func_001E7B20, self, f + Fighter::display_part);
    }
}

void companion_close(GuestContext* ctx, u32 e, u32 self) {
    u32 c = NovaburstEventBase::clip_object.get(ctx, e);
    if (c == 0) return;
    vcall(ctx, c, 56, 200, self, 1u);
    st<u8>(ctx, e + 1616, 1);
}

void prompt_start(GuestContext* ctx, u32 e, u32 j, u32 a, u32 self) {
    st<u32>(ctx, e + 1460, 1);
    st<u32>(ctx, e + 1480, 0);
    u32 k = ld<u16>(ctx, e + 368 + 6 * a + 2 * j);
    u32 use = e + 356 + 6 * a + 2 * k;
    st<u16>(ctx, use, (u16)(ld<u16>(ctx, use) + 1));
    st<u16>(ctx, e + 392, (u16)j);
    st<u8>(ctx, e + 1492, 0);
    u32 prompt = NovaburstEventBase::meter.get(ctx, e);
    if (prompt == 0) return;
    u32 entry = call(ctx, func_001C63E0, self, e + NovaburstEventBase::own_table, 1u);
    u32 w84 = ld<u32>(ctx, e + 84);
    u32 holder = call(ctx, func_00100670, self, 24u);
    // The holder is built on at once: without it the build would write through 0.
    if (holder == 0) fatal(ctx, "clash scene start: no memory for the 24-byte record-table holder");
    call(ctx, func_001F2640, self, holder);
    st<u32>(ctx, prompt, holder);
    call(ctx, func_001F2450, self, holder, entry, w84, (u32)prompt_records_a, (u32)prompt_records_b, 0u);
    st<u32>(ctx, prompt + 100, a);
    call(ctx, func_001C5BE0, self, prompt, (u32)ld<u16>(ctx, e + 380 + 6 * a + 2 * j));
}

// The start action the scene-start table names for the scene.
void start_action_at(GuestContext* ctx, u32 e, s32 id, u32 at, u32 word, u32 self);
void start_action(GuestContext* ctx, u32 e, s32 id, u32 self) {
    u32 word = ld<u32>(ctx, start_table + 4 * (u32)id);
    start_action_at(ctx, e, id, word - self - jp_shift(), word, self);
}
// The start action at its European offset, named by word.
void start_action_at(GuestContext* ctx, u32 e, s32 id, u32 at, u32 word, u32 self) {
    u32 a = ld<u32>(ctx, e + 404), d = ld<u32>(ctx, e + 408);
    switch (at) {
    case 0x230: prompt_start(ctx, e, (u32)id, a, self); break;
    case 0x30C: case 0x368: st<u32>(ctx, e + 1444, 1); break;
    case 0x318:
        st<u16>(ctx, e + 392, (u16)(id - 5));
        st<u32>(ctx, e + 1444, 1);
        break;
    case 0x32C:
        st<u32>(ctx, e + 1504, 1);
        companion_close(ctx, e, self);
        break;
    case 0x35C: st<u32>(ctx, e + 1620, 1); break;
    case 0x374: case 0x38C:
        call(ctx, func_002EA2D0, self, fighter(ctx, e, a), at == 0x374 ? 0u : 1u);
        st<u32>(ctx, e + 1444, 1);
        break;
    case 0x3A4:
        call(ctx, func_002EA2D0, self, fighter(ctx, e, a), 0u);
        call(ctx, func_002EA2D0, self, fighter(ctx, e, d), 1u);
        st<u32>(ctx, e + 1448, 1);
        break;
    case 0x3C8:
        st<u32>(ctx, e + 1444, 1);
        companion_close(ctx, e, self);
        call(ctx, func_001BE5E0, self, e, (u32)id);
        break;
    case 0x400: break;
    default: fatal(ctx, "clash scene start: start table word %08X is none of its cases", word);
    }
}

// Steps 7 and 8: the sides' prompt records and the fade holder.
void scene_end(GuestContext* ctx, u32 e, u32 self) {
    call(ctx, func_001B8F30, self, e, ld<u32>(ctx, e + 404), ld<u32>(ctx, e + 408));
    if (NovaburstEventBase::end_fade_running.get(ctx, e) != 0)
        vcall(ctx, NovaburstEventBase::end_fade.get(ctx, e), ScreenFadeHolder::vtable.offset, 24, self);
    NovaburstEventBase::end_fade_running.set(ctx, e, 0);
}
// Steps 6 to 8: the stage placement of the scenes 40 to 47, then the end.
void after_start_action(GuestContext* ctx, u32 e, s32 id, u32 self) {
    u32 b = ld<u32>(ctx, battle_state_ptr);
    if (b != 0 && id >= 40 && id <= 47) {
        u32 word = ld<u32>(ctx, placement_table + 4 * (u32)(id - 40));
        u32 at = word - self - jp_shift();
        if (at != 0x43C && at != 0x480) fatal(ctx, "clash scene start: placement table word %08X is none of its cases", word);
        clash_stage_place(ctx, b, at == 0x480 ? 1 : 0, self);
    }
    scene_end(ctx, e, self);
}

void start_scene(GuestContext* ctx, u32 self) {
    u32 e = arg<0>(ctx);
    s32 id = NovaburstEventBase::state.get(ctx, e);
    if (id == no_scene || id > 360) return;
    u32 a = ld<u32>(ctx, e + 404);
    call(ctx, func_001C2AD0, self, e, a, (u32)(id == 29 ? 10 : id), e + 36, 0.0f);
    clash_elements(ctx, e, id, self);
    st<u8>(ctx, e + 1616, 0);
    if ((u32)id < 48) start_action(ctx, e, id, self);
    after_start_action(ctx, e, id, self);
}

// Entered at a start action or a stage placement, the scene start goes on with what it keeps across
// its calls: $s0 the event and $s1 the scene id; the sides and the battle state are read as at the
// first entry. The Japanese program's element treatments (its step 3 per side) have no state of
// their own named, and run the scene start from its first step.
void start_scene_from(GuestContext* ctx, u32 self, u32 entry) {
    u32 e = (u32)reg(ctx, S0), at = entry - self - jp_shift();
    s32 id = (s32)reg(ctx, S1);
    if (at == 0x43C || at == 0x480) {
        clash_stage_place(ctx, ld<u32>(ctx, battle_state_ptr), at == 0x480 ? 1 : 0, self);
        return scene_end(ctx, e, self);
    }
    if (is_jp() && (entry - self == 0xB0 || entry - self == 0x14C || entry - self == 0x1D8)) {
        set_reg(ctx, A0, e);
        return start_scene(ctx, self);
    }
    start_action_at(ctx, e, id, at, entry, self);
    after_start_action(ctx, e, id, self);
}

// The package P's first block of a type (index 0), 0 when it has none.
u32 block_of(GuestContext* ctx, u32 p, u32 type, u32 self) { return call(ctx, func_001568A0, self, p, type, 0u); }
void package_close(GuestContext* ctx, u32 p, u32 self) {
    call(ctx, func_00156AD0, self, p);
    call(ctx, func_001575C0, self, p, 0u);
}

void build_scene(GuestContext* ctx, u32 self) {
    u32 e = arg<0>(ctx), s = arg<1>(ctx), n = arg<2>(ctx), out = arg<3>(ctx);
    f32 param = arg_f<0>(ctx);
    u32 A = fighter(ctx, e, s), D = fighter(ctx, e, s == 0 ? 1 : 0);
    u32 bank = clash_side_bank(ctx, e, s);
    Frame f(ctx, 0x30);
    u32 p = f.at(0);
    call(ctx, func_00157630, self, p);
    st<u32>(ctx, p + 16, ResourcePackage::vt_package);
    for (u32 off = 20; off <= 28; off += 4) st<u32>(ctx, p + off, 0);  // no poll: three words
    st<u16>(ctx, p + 32, 0);
    st<u16>(ctx, p + 34, 0);
    u32 data = call(ctx, func_001C7130, self, bank, n);
    if (data == 0) {
        package_close(ctx, p, self);
        return ret(ctx, 0);
    }
    call(ctx, func_001569F0, self, p, data);
    if (out != 0) st<u32>(ctx, out, block_of(ctx, p, 1, self));
    // Without room for the table the record-object services are handed 0 for it, as the game does.
    u32 t = call(ctx, func_00100670, self, 72u);
    if (t != 0) call(ctx, func_0019D1F0, self, t);
    st<u32>(ctx, e + 204, t);
    call(ctx, func_0019D190, self, t);
    u32 second = call(ctx, func_001C7130, self, bank, n + 80);
    call(ctx, func_0019BB80, self, t, second != 0 ? 2u : 1u);
    st<u32>(ctx, e + 124, t);
    st<u16>(ctx, e + 132, 0x12);
    vcall(ctx, e, NovaburstEventBase::vtable, 44, self);
    call(ctx, func_00198C50, self, e, part_or_0(A));
    call(ctx, func_00198C50, self, e, part_or_0(D));
    call(ctx, func_001E50B0, self, A + Fighter::display_part);
    call(ctx, func_001E50B0, self, D + Fighter::display_part);
    call(ctx, func_0019BF20, self, t, part_or_0(A), 0u);
    u32 ka = 0, found = 0;
    for (u32 k = 0; k < 64; ++k) {
        poll(ctx);
        found = block_of(ctx, p, 10 + k, self);
        if (found != 0) {
            ka = k;
            break;
        }
    }
    call(ctx, func_0019B8D0, self, t, (u32)attacker_names, (u32)attacker_kinds, found, p, ka);
    call(ctx, func_001E5100, self, A + Fighter::display_part, block_of(ctx, p, 700 + ka, self) != 0 ? 0u : 1u);
    u32 list = ld<u32>(ctx, e + 180);
    u32 count = ld<u16>(ctx, e + 152);
    for (u32 i = 0; list != 0 && i < count; ++i) {
        poll(ctx);
        u32 o = ld<u32>(ctx, list + 24 * i);
        if (o != 0) st<u16>(ctx, o + 12, Fighter::mode_id.get(ctx, A));
    }
    if (second != 0) {
        call(ctx, func_0019BF20, self, t, part_or_0(D), 0u);
        u32 kd = 60;
        for (u32 k = 0; k < 64; ++k) {
            poll(ctx);
            if (k == ka) continue;
            if (block_of(ctx, p, 3000 + k, self) != 0 || block_of(ctx, p, 900 + k, self) != 0 ||
                block_of(ctx, p, 700 + k, self) != 0) {
                kd = k;
                break;
            }
        }
        call(ctx, func_0019B8D0, self, t, (u32)defender_names, (u32)defender_kinds, second, p, kd);
        call(ctx, func_001E5100, self, D + Fighter::display_part, block_of(ctx, p, 700 + kd, self) != 0 ? 0u : 1u);
    }
    st_f(ctx, e + 184, param);
    package_close(ctx, p, self);
    ret(ctx, 1);
}
}  // namespace
}  // namespace scene_start

GUEST_FUNCTION_EU(0x001C25B0, 1300, func_001C25B0) {
    if (entry != 0) return scene_start::start_scene_from(ctx, self, entry);
    scene_start::start_scene(ctx, self);
}
// The scene-start table's targets, then the stage-placement table's two.
GUEST_ENTRY_EU(0x001C27E0, func_001C25B0);
GUEST_ENTRY_EU(0x001C28BC, func_001C25B0);
GUEST_ENTRY_EU(0x001C28C8, func_001C25B0);
GUEST_ENTRY_EU(0x001C28DC, func_001C25B0);
GUEST_ENTRY_EU(0x001C290C, func_001C25B0);
GUEST_ENTRY_EU(0x001C2918, func_001C25B0);
GUEST_ENTRY_EU(0x001C2924, func_001C25B0);
GUEST_ENTRY_EU(0x001C293C, func_001C25B0);
GUEST_ENTRY_EU(0x001C2954, func_001C25B0);
GUEST_ENTRY_EU(0x001C2978, func_001C25B0);
GUEST_ENTRY_EU(0x001C29B0, func_001C25B0);
GUEST_ENTRY_EU(0x001C29EC, func_001C25B0);
GUEST_ENTRY_EU(0x001C2A30, func_001C25B0);
GUEST_FUNCTION_JP(0x001C3D30, 1412, func_001C25B0) {
    if (entry != 0) return scene_start::start_scene_from(ctx, self, entry);
    scene_start::start_scene(ctx, self);
}
// The element table's three treatments, then the start and placement tables' targets.
GUEST_ENTRY_JP(0x001C3DE0, func_001C25B0);
GUEST_ENTRY_JP(0x001C3E7C, func_001C25B0);
GUEST_ENTRY_JP(0x001C3F08, func_001C25B0);
GUEST_ENTRY_JP(0x001C3FD0, func_001C25B0);
GUEST_ENTRY_JP(0x001C40AC, func_001C25B0);
GUEST_ENTRY_JP(0x001C40B8, func_001C25B0);
GUEST_ENTRY_JP(0x001C40CC, func_001C25B0);
GUEST_ENTRY_JP(0x001C40FC, func_001C25B0);
GUEST_ENTRY_JP(0x001C4108, func_001C25B0);
GUEST_ENTRY_JP(0x001C4114, func_001C25B0);
GUEST_ENTRY_JP(0x001C412C, func_001C25B0);
GUEST_ENTRY_JP(0x001C4144, func_001C25B0);
GUEST_ENTRY_JP(0x001C4168, func_001C25B0);
GUEST_ENTRY_JP(0x001C41A0, func_001C25B0);
GUEST_ENTRY_JP(0x001C41DC, func_001C25B0);
GUEST_ENTRY_JP(0x001C4220, func_001C25B0);

GUEST_FUNCTION_EU(0x001C2AD0, 1024, func_001C2AD0) { scene_start::build_scene(ctx, self); }
GUEST_FUNCTION_JP(0x001C42C0, 1024, func_001C2AD0) { scene_start::build_scene(ctx, self); }

}  // namespace guest
