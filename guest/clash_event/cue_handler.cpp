// The clash event's cue handler: a cue raised for one side chooses the next scene, starts the
// bank entries and the voice line that belong to it, plays the scene's stream on the event's own
// channel, hands the side's animation to the embedded scene object and places that object.
#include "guest/clash_event/clash_event.h"

namespace guest {

GUEST_DECLARE2(func_0023FC40, 0x0023FC40, 0x00242B60);  // release settings: build edition

namespace cue_handler {
namespace {
constexpr s32 no_scene = 362;
constexpr u32 table_low = 0x004A8700;
constexpr DataAddr table_high{0x004A86B0, 0x004AEF10}, table_second{0x004A8660, 0x004AEEC0},
    table_position{0x004A8610, 0x004AEE70};
// The scene pairs and the object's depth lie at gp-32160..gp-32040 of each program.
constexpr DataAddr pair_a{0x004FF9D0, 0x005067D0}, pair_b{0x004FF9D8, 0x005067D8}, pair_counter{0x004FF9E0, 0x005067E0};
constexpr DataAddr position_base{0x004B2780, 0x004B8FC0}, position_z{0x004FFA48, 0x00506848};
// The Japanese program's entries of the scenes 11..27, their second dispatch and the position lie
// 0xFC (0x11C for the position) further on.
u32 jp_shift(u32 at) { return is_jp() ? (at >= 0xA80 ? 0x11C : 0xFC) : 0; }
// The Japanese program compares codes 0..14 with constants: each names the European case.
constexpr u32 jp_low_cases[15] = {0x324, 0x404, 0x2F8, 0x4C8, 0xD8, 0x104, 0x130, 0x15C,
                                  0x744, 0x744, 0x514, 0x62C, 0x450, 0x48C, 0x7DC};

struct Cue {
    GuestContext* ctx;
    u32 e, side, defender, bank, self;
    s32 scene;
    u32 random() { return call(ctx, func_00194460, self); }
    void bank_entry(u32 n) { call(ctx, func_001C7100, self, bank, n, 0u); }
    void event_entry(u32 n) { call(ctx, func_001C63B0, self, e + NovaburstEventBase::own_table, n, 0u); }
    u32 handle_at() const { return e + 1832 + 4 * side; }
    u32 id_at() const { return e + 1840 + 4 * side; }
    u32 timer_at() const { return e + 1848 + 4 * side; }
};

// A line id's bank entry: 160..212 as they stand, 307..359 lowered by 147.
void line_effect(Cue& c) {
    s32 w = ld<s32>(c.ctx, c.id_at());
    if (w >= 160 && w <= 212) c.bank_entry((u32)w);
    else if (w >= 307 && w <= 359) c.bank_entry((u32)(w - 147));
}
// The side's line v; the counting form sets the timer only when a line was found.
void line_step(Cue& c, u32 v, bool counting) {
    u32 fighter = NovaburstEventBase::fighter.get(c.ctx, c.e + 4 * c.side);
    u32 character = Fighter::mode_id.get(c.ctx, fighter);
    u32 handle = call(c.ctx, func_001BB4B0, c.self, c.e, character, v);
    st<u32>(c.ctx, c.handle_at(), handle);
    if (handle != 0) {
        st<u32>(c.ctx, c.id_at(), v);
        st_f(c.ctx, c.timer_at(), 0.0f);
    }
    if (c.side < 2 && (!counting || handle != 0)) st_f(c.ctx, c.timer_at(), 60.0f);
    line_effect(c);
}
void line_playback(Cue& c) { call(c.ctx, func_001BC740, c.self, c.e, c.side + 1, 4u, ld<u32>(c.ctx, c.handle_at())); }
// One scene of a pair of guest words, picked at random; it is also the bank entry started.
void pair_scene(Cue& c, u32 pair) {
    u32 first = ld<u32>(c.ctx, pair), second = ld<u32>(c.ctx, pair + 4);
    u32 picked = (c.random() & 1) ? second : first;
    c.scene = (s32)picked;
    c.bank_entry(picked);
}
void counting_line(Cue& c) {
    u32 j = ld<u16>(c.ctx, c.e + 392);
    u32 k = ld<u16>(c.ctx, c.e + 368 + 6 * c.defender + 2 * j);
    u32 counter_at = c.e + 356 + 6 * c.defender + 2 * k;
    u32 counter = ld<u16>(c.ctx, counter_at) % 3 + 1;
    st<u16>(c.ctx, counter_at, (u16)counter);
    u32 v = counter < 2 ? 310 + (c.random() & 1) : 310 + remu32(c.random(), 3);
    line_step(c, v, true);
}
void counter_line(Cue& c) {
    u32 e = c.e;
    call(c.ctx, func_001BB210, c.self, e, ld<u32>(c.ctx, e + 412), ld<u32>(c.ctx, e + 404), ld<u32>(c.ctx, e + 408), 1u,
         (u32)NovaburstEvent::clash_flag.get(c.ctx, e));
    if (c.side < 2) st_f(c.ctx, c.timer_at(), 60.0f);
    line_playback(c);
}

// The cases of the second dispatch, at their EU offset: two bank entries and event entry 29.
void second_case_at(Cue& c, u32 at, u32 word) {
    u32 first;
    switch (at) {
    case 0x8D4: first = 251; break;
    case 0x8FC: first = 253; break;
    case 0x924: first = 255; break;
    default: fatal(c.ctx, "clash cue: second table word %08X is none of its cases", word);
    }
    c.bank_entry(first);
    c.bank_entry(first + 1);
    c.event_entry(29);
}
// The second dispatch of the cues that store scenes 11 to 27.
void second_case(Cue& c, u32 code) {
    u32 word = ld<u32>(c.ctx, table_second + 4 * (code - 15));
    second_case_at(c, word - c.self - jp_shift(0x8D4), word);
}

void run_case_at(Cue& c, u32 code, u32 at, u32 word);

// The case that the cue table names for the code; the default branch for codes past the tables.
void run_case(Cue& c, u32 code) {
    if (is_jp() && code >= 32 && code <= 35) {
        // The Japanese program's scenes 44 to 47: their bank entry and the counter line.
        c.scene = (s32)code + 12;
        c.bank_entry(code + 12);
        counter_line(c);
        return;
    }
    if (code >= 32) {
        c.event_entry(29);
        return;
    }
    u32 word, at;
    if (is_jp() && code < 15) {
        at = jp_low_cases[code];
        word = at + c.self;
    } else {
        // Codes 0..14 come here in the European program alone: the Japanese one compares them with constants.
        word = ld<u32>(c.ctx, code < 15 ? eu_data(c.ctx, table_low, "the clash cue's low case table") + 4 * code
                                         : table_high + 4 * (code - 15));
        at = word - c.self;
        if (code >= 15) at -= jp_shift(0x824);
    }
    run_case_at(c, code, at, word);
}

// The case at the EU offset at, named by word.
void run_case_at(Cue& c, u32 code, u32 at, u32 word) {
    if (at >= 0x824 && at <= 0x8A4 && (at - 0x824) % 8 == 0) {
        c.scene = 11 + (s32)((at - 0x824) / 8);
        second_case(c, code);
        return;
    }
    switch (at) {
    case 0xD8: case 0x104: case 0x130: {
        u32 n = (at - 0xD8) / 0x2C;
        c.scene = (s32)n;
        c.bank_entry(n);
        c.bank_entry(n + 80);
        return;
    }
    case 0x15C:
        c.scene = 5;
        c.bank_entry(5);
        st<u16>(c.ctx, c.e + 392, 0);
        counting_line(c);
        return;
    case 0x18C:
        c.scene = 5;
        counting_line(c);
        return;
    case 0x2F8:
        c.scene = 30;
        c.bank_entry(30);
        c.bank_entry(110);
        return;
    case 0x324:
        c.scene = 35;
        c.bank_entry(35);
        line_step(c, 334 + remu32(c.random(), 3), false);
        return;
    case 0x404: case 0x450: case 0x48C: {
        u32 n = at == 0x450 ? 8 : at == 0x48C ? 9
                    : 8 + ld<u16>(c.ctx, NovaburstEventBase::fighter.get(c.ctx, c.e + 4 * c.side) + 1056);
        c.scene = (s32)n;
        c.bank_entry(n);
        c.event_entry(6);
        c.event_entry(7);
        return;
    }
    case 0x4C8:
        c.scene = 10;
        c.bank_entry(10);
        c.bank_entry(90);
        c.bank_entry(11);
        c.event_entry(4);
        return;
    case 0x514: case 0x62C:
        pair_scene(c, at == 0x514 ? pair_a : pair_b);
        line_step(c, 337 + (c.random() & 1), false);
        line_playback(c);
        return;
    case 0x744:
        pair_scene(c, pair_counter);
        counter_line(c);
        return;
    case 0x7DC:
        c.scene = 29;
        c.bank_entry(10);
        return;
    case 0x8D4: case 0x8FC: case 0x924: return second_case_at(c, at, word);
    default: fatal(c.ctx, "clash cue: cue table word %08X is none of its cases", word);
    }
}

// The y offset of the object's position: 64.0 for the scenes 10 to 29 whose table word names it.
f32 position_lift(Cue& c) {
    if (c.scene < 10 || c.scene > 29) return 24.0f;
    u32 word = ld<u32>(c.ctx, table_position + 4 * (u32)(c.scene - 10));
    switch (word - c.self - jp_shift(0xA80)) {
    case 0xA80: return 24.0f;
    case 0xA9C: return 64.0f;
    default: fatal(c.ctx, "clash cue: position table word %08X is none of its cases", word);
    }
}

// The object's position with its y lifted, and the second base's update.
void place(Cue& c, f32 lift) {
    GuestContext* ctx = c.ctx;
    Frame f(ctx, 0x10);
    u32 v = f.at(0);
    st128(ctx, v, ld128(ctx, position_base));
    st_f(ctx, v + 8, ld_f(ctx, position_z));
    st_f(ctx, v + 4, fadd(ld_f(ctx, v + 4), lift));
    u32 panel = c.e + NovaburstEventBase::panel;
    vcall(ctx, panel, 768, 356, c.self, v);
    vcall(ctx, c.e + 480, 8, 36, c.self);
}

void tail(Cue& c) {
    GuestContext* ctx = c.ctx;
    NovaburstEventBase::state.set(ctx, c.e, c.scene);
    u32 key = (c.scene <= 257 || c.scene >= 306) ? (u32)c.scene + 258 : (u32)c.scene;
    u32 stream = call(ctx, func_001C7440, c.self, c.bank, key);
    call(ctx, func_001BC740, c.self, c.e, 0u, 4u, stream);
    // The Japanese program hands the animation over only for a build edition or a variant.
    if (!is_jp() || call(ctx, func_0023FC40, c.self) != 0 || ld<u16>(ctx, variant_index) != 0)
        clash_side_animation(ctx, c.e, c.side, c.self);
    place(c, position_lift(c));
}
}  // namespace

void cue(GuestContext* ctx, u32 self) {
    u32 e = arg<0>(ctx), side = arg<1>(ctx), code = arg<2>(ctx) & 0xFFFF;
    if (NovaburstEventBase::side_tables.get(ctx, e) == 0) return;
    st<u32>(ctx, e + 444, 0);
    st<u32>(ctx, e + 448, 0);
    u32 defender = side == 0 ? 1 : 0;
    st<u32>(ctx, e + 404, side);
    st<u32>(ctx, e + 412, side);
    st<u32>(ctx, e + 408, defender);
    st<u8>(ctx, e + 1492, 0);
    st<u8>(ctx, e + 436, 0);
    for (u32 s = 0; s < 2; ++s) {  // no poll: two sides
        st<u32>(ctx, e + 1832 + 4 * s, 0);
        st<s32>(ctx, e + 1840 + 4 * s, no_scene);
        st_f(ctx, e + 1848 + 4 * s, -1.0f);
    }
    Cue c{ctx, e, side, defender, clash_side_bank(ctx, e, side), self, no_scene};
    run_case(c, code);
    tail(c);
}

// Entered at a case, the handler goes on with the cue as the function keeps it across its calls:
// $s0 the event, $s1 the side, $s2 the cue code and $s3 the scene id so far (the cases that keep
// the id, the second dispatch's and the position's); the bank and the defender follow from the
// side as at the first entry. The position entries lie inside the tail: they lift the position
// built from its guest data and place the object.
void cue_inner(GuestContext* ctx, u32 self, u32 entry) {
    u32 e = (u32)reg(ctx, S0), side = (u32)reg(ctx, S1), code = (u32)reg(ctx, S2) & 0xFFFF;
    u32 at = entry - self;
    if (is_jp()) at -= at >= 0xA80 + 0x11C ? 0x11C : 0xFC;
    Cue c{ctx, e, side, side == 0 ? 1u : 0u, clash_side_bank(ctx, e, side), self, (s32)reg(ctx, S3)};
    if (at == 0xA80 || at == 0xA9C) return place(c, at == 0xA80 ? 24.0f : 64.0f);
    run_case_at(c, code, at, entry);
    tail(c);
}
}  // namespace cue_handler

GUEST_FUNCTION_EU(0x001C2ED0, 2840, func_001C2ED0) {
    if (entry != 0) return cue_handler::cue_inner(ctx, self, entry);
    cue_handler::cue(ctx, self);
}
// The cue tables' targets and the position table's two entries inside the tail.
GUEST_ENTRY_EU(0x001C2FA8, func_001C2ED0);
GUEST_ENTRY_EU(0x001C2FD4, func_001C2ED0);
GUEST_ENTRY_EU(0x001C3000, func_001C2ED0);
GUEST_ENTRY_EU(0x001C302C, func_001C2ED0);
GUEST_ENTRY_EU(0x001C305C, func_001C2ED0);
GUEST_ENTRY_EU(0x001C31C8, func_001C2ED0);
GUEST_ENTRY_EU(0x001C31F4, func_001C2ED0);
GUEST_ENTRY_EU(0x001C32D4, func_001C2ED0);
GUEST_ENTRY_EU(0x001C3320, func_001C2ED0);
GUEST_ENTRY_EU(0x001C335C, func_001C2ED0);
GUEST_ENTRY_EU(0x001C3398, func_001C2ED0);
GUEST_ENTRY_EU(0x001C33E4, func_001C2ED0);
GUEST_ENTRY_EU(0x001C34FC, func_001C2ED0);
GUEST_ENTRY_EU(0x001C3614, func_001C2ED0);
GUEST_ENTRY_EU(0x001C36AC, func_001C2ED0);
GUEST_ENTRY_EU(0x001C36F4, func_001C2ED0);
GUEST_ENTRY_EU(0x001C36FC, func_001C2ED0);
GUEST_ENTRY_EU(0x001C3704, func_001C2ED0);
GUEST_ENTRY_EU(0x001C370C, func_001C2ED0);
GUEST_ENTRY_EU(0x001C3714, func_001C2ED0);
GUEST_ENTRY_EU(0x001C371C, func_001C2ED0);
GUEST_ENTRY_EU(0x001C3724, func_001C2ED0);
GUEST_ENTRY_EU(0x001C372C, func_001C2ED0);
GUEST_ENTRY_EU(0x001C3734, func_001C2ED0);
GUEST_ENTRY_EU(0x001C373C, func_001C2ED0);
GUEST_ENTRY_EU(0x001C3744, func_001C2ED0);
GUEST_ENTRY_EU(0x001C374C, func_001C2ED0);
GUEST_ENTRY_EU(0x001C3754, func_001C2ED0);
GUEST_ENTRY_EU(0x001C375C, func_001C2ED0);
GUEST_ENTRY_EU(0x001C3764, func_001C2ED0);
GUEST_ENTRY_EU(0x001C376C, func_001C2ED0);
GUEST_ENTRY_EU(0x001C3774, func_001C2ED0);
GUEST_ENTRY_EU(0x001C37A4, func_001C2ED0);
GUEST_ENTRY_EU(0x001C37CC, func_001C2ED0);
GUEST_ENTRY_EU(0x001C37F4, func_001C2ED0);
GUEST_ENTRY_EU(0x001C3950, func_001C2ED0);
GUEST_ENTRY_EU(0x001C396C, func_001C2ED0);
GUEST_FUNCTION_JP(0x001C46C0, 3124, func_001C2ED0) {
    if (entry != 0) return cue_handler::cue_inner(ctx, self, entry);
    cue_handler::cue(ctx, self);
}
// The Japanese program's table targets: scenes 11..27, the second dispatch, and the position.
GUEST_ENTRY_JP(0x001C4FE0, func_001C2ED0);
GUEST_ENTRY_JP(0x001C4FE8, func_001C2ED0);
GUEST_ENTRY_JP(0x001C4FF0, func_001C2ED0);
GUEST_ENTRY_JP(0x001C4FF8, func_001C2ED0);
GUEST_ENTRY_JP(0x001C5000, func_001C2ED0);
GUEST_ENTRY_JP(0x001C5008, func_001C2ED0);
GUEST_ENTRY_JP(0x001C5010, func_001C2ED0);
GUEST_ENTRY_JP(0x001C5018, func_001C2ED0);
GUEST_ENTRY_JP(0x001C5020, func_001C2ED0);
GUEST_ENTRY_JP(0x001C5028, func_001C2ED0);
GUEST_ENTRY_JP(0x001C5030, func_001C2ED0);
GUEST_ENTRY_JP(0x001C5038, func_001C2ED0);
GUEST_ENTRY_JP(0x001C5040, func_001C2ED0);
GUEST_ENTRY_JP(0x001C5048, func_001C2ED0);
GUEST_ENTRY_JP(0x001C5050, func_001C2ED0);
GUEST_ENTRY_JP(0x001C5058, func_001C2ED0);
GUEST_ENTRY_JP(0x001C5060, func_001C2ED0);
GUEST_ENTRY_JP(0x001C5090, func_001C2ED0);
GUEST_ENTRY_JP(0x001C50B8, func_001C2ED0);
GUEST_ENTRY_JP(0x001C50E0, func_001C2ED0);
GUEST_ENTRY_JP(0x001C525C, func_001C2ED0);
GUEST_ENTRY_JP(0x001C5278, func_001C2ED0);

}  // namespace guest
