// The clash event's start step: the resting values of the scene word, the sides, the line
// counters and the stream channels, the event's own entry table with its common entries, the two
// side banks, and the member objects (counter prompt, timeline wrapper, 2D display object, a FrameSprite).
#include "guest/clash_event/clash_event.h"
#include "guest/text_archive/text_archive.h"

namespace guest {

GUEST_DECLARE_EU(func_001C7E60);  // entry-table holder: build
GUEST_DECLARE_EU(func_001C7D10);  // side bank: build its tables
GUEST_DECLARE_EU(func_001C75A0);  // entry-table holder: clear
GUEST_DECLARE_EU(func_001C6220);  // counter prompt constructor
GUEST_DECLARE_EU(func_001C1910);  // side bank destructor

namespace {
constexpr DataAddr variant_table_entry4{0x004A8790, 0x004AEFB0}, variant_table_entry1{0x004A8770, 0x004AEF90};
constexpr DataAddr vt_timeline_wrapper = 0x004CD920;
// The Japanese program's numbers of the event's own resources (12xxx) are 24 lower.
constexpr u32 setup_japanese_shift = 24;
constexpr u32 prompt_size = 128, wrapper_size = 20;
constexpr f32 display_depth = 16777215.0f;

// An own resource number of the European program in the selected release.
u32 setup_own_number(u32 n) { return is_jp() ? n - setup_japanese_shift : n; }

// The resource number the variant table's entry names: the entries of the first choice (entry 4)
// sit at +0xf0..+0x114, those of the second (entry 1) at +0x154..+0x178; 0 is none.
u32 setup_number_at(GuestContext* ctx, u32 at, u32 word) {
    switch (at) {
    case 0xF0: return setup_own_number(12323);
    case 0xF8: return setup_own_number(12325);
    case 0x100: return setup_own_number(12322);
    case 0x108: return setup_own_number(12321);
    case 0x110: return setup_own_number(12324);
    case 0x114: return 0;
    case 0x154: return 112;
    case 0x15C: return 114;
    case 0x164: return 111;
    case 0x16C: return 110;
    case 0x174: return 113;
    case 0x178: return 0;
    default: fatal(ctx, "clash event start: variant table word %08X is none of its entries", word);
    }
}
u32 setup_variant_number(GuestContext* ctx, u32 table, u32 self) {
    u32 v = ld<u16>(ctx, variant_index);
    if (v >= 7) return 0;
    u32 word = ld<u32>(ctx, table + 4 * v);
    return setup_number_at(ctx, word - self, word);
}

void setup_resting_values(GuestContext* ctx, u32 e) {
    st<u16>(ctx, e + 392, 0);
    for (u32 off = 404; off <= 412; off += 4) st<u32>(ctx, e + off, 3);  // no poll: three words
    NovaburstEventBase::state.set(ctx, e, 362);
    st<u8>(ctx, e + 420, 0);
    st<u8>(ctx, e + 421, 0);
    const u32 zeros[] = {1444, 1448, 1452, 1460, 1464, 1472, 1476, 1484, 1500, 1596, 1600, 1604, 1612};
    const u32 none[] = {1456, 1468, 1520, 1524, 1528};
    for (u32 off : zeros) st<u32>(ctx, e + off, 0);    // no poll: a fixed list
    for (u32 off : none) st<u32>(ctx, e + off, 362);   // no poll: a fixed list
    st<u8>(ctx, e + 1492, 0);
    st_f(ctx, e + 1496, 0.5f);
    st<u8>(ctx, e + 1608, 0);
    st<u8>(ctx, e + 1616, 0);
    st<s32>(ctx, e + 1772, -1);
}

u32 setup_allocate(GuestContext* ctx, u32 bytes, u32 self) { return call(ctx, func_00100670, self, bytes); }

void setup_banks(GuestContext* ctx, u32 e, u32 self) {
    u32 block = call(ctx, func_00100530, self, 2 * ClashSideBank::size + 16);
    u32 banks = 0;
    if (block != 0) {
        // The Japanese program has its own bank destructor, at an address not known.
        u32 dtor = eu_data(ctx, 0x001C1910u, "clash event start: the side bank destructor");
        banks = call(ctx, func_00102580, self, block, rel(0x001C4870, 0x001C61A0), dtor, ClashSideBank::size, 2u);
    }
    NovaburstEventBase::side_tables.set(ctx, e, banks);
    // The banks are built without a test: without them every later step would write through 0.
    if (banks == 0) fatal(ctx, "clash event start: no memory for the two side banks (%u bytes)", 2 * ClashSideBank::size + 16);
    for (u32 s = 0; s < 2; ++s) {
        poll(ctx);
        call(ctx, func_001C7D10, self, banks + ClashSideBank::size * s, 257u, 361u);
        call(ctx, func_002BD950, self, e + NovaburstEventBase::cursors + 24 * s);
        st<u32>(ctx, e + 444 + 4 * s, 0);
    }
}

void setup_prompt(GuestContext* ctx, u32 e, u32 self) {
    u32 p = setup_allocate(ctx, prompt_size, self);
    if (p != 0) p = call(ctx, func_001C6220, self, p);
    NovaburstEventBase::meter.set(ctx, e, p);
    if (p == 0) return;
    st<u32>(ctx, p + 12, 0);
    st<u32>(ctx, p + 16, 0);
    st<u32>(ctx, p + 40, 0);
    st<u8>(ctx, p + 20, 0);
    st<u8>(ctx, p + 21, 0);
    st<u16>(ctx, p + 116, 1);
}

void setup_timeline_wrapper(GuestContext* ctx, u32 e, u32 self) {
    u32 w = setup_allocate(ctx, wrapper_size, self);
    if (w != 0) {
        st<u32>(ctx, w + 16, vt_timeline_wrapper);
        for (u32 off = 0; off <= 12; off += 4) st<u32>(ctx, w + off, 0);  // no poll: four words
    }
    NovaburstEventBase::resources.set(ctx, e, w);
}

void setup_display(GuestContext* ctx, u32 e, u32 self) {
    u32 d = setup_allocate(ctx, FrameSprite::size_of, self);
    // Its slot +144 is called without a test right after.
    if (d == 0) fatal(ctx, "clash event start: no memory for the %u-byte display object", FrameSprite::size_of);
    frame_sprite_build(ctx, d, self);
    NovaburstEventBase::screen_element.set(ctx, e, d);
    vcall(ctx, d, 8, 144, self, 1u);
    call(ctx, func_0014E7A0, self, d, display_depth);
    vcall(ctx, d, 8, 36, self);
}

// Steps 7 to 16, after the two variant choices.
void setup_rest(GuestContext* ctx, u32 e, u32 self) {
    u32 own = e + NovaburstEventBase::own_table;
    const u32 common[][2] = {{2, 109}, {6, setup_own_number(12311)}, {7, setup_own_number(12312)}, {28, setup_own_number(12326)}};
    for (const auto& p : common) call(ctx, func_001C6710, self, own, p[0], p[1]);  // no poll: four pairs
    u32 entry28 = ClashSideBank::entries.get(ctx, own) + 32 * 28;
    st<u32>(ctx, entry28 + 8, 0);
    st<u16>(ctx, entry28 + 30, 1);
    setup_banks(ctx, e, self);
    for (u32 s = 0; s < 2; ++s) {
        poll(ctx);
        for (u32 j = 0; j < 3; ++j) {
            poll(ctx);
            static constexpr u16 prompt_args[3] = {3, 0, 2};
            st<u16>(ctx, e + 356 + 6 * s + 2 * j, 0);
            st<u16>(ctx, e + 368 + 6 * s + 2 * j, (u16)j);
            st<u16>(ctx, e + 380 + 6 * s + 2 * j, prompt_args[j]);
        }
    }
    for (u32 ch = 0; ch < 3; ++ch) {
        poll(ctx);
        u32 slot = clash_stream_slot(e, ch);
        ClashStreamSlot::channel.set(ctx, slot, -1);
        ClashStreamSlot::token.set(ctx, slot, -1);
        ClashStreamSlot::state.set(ctx, slot, 0);
        ClashStreamSlot::file.set(ctx, slot, 0);
    }
    setup_prompt(ctx, e, self);
    setup_timeline_wrapper(ctx, e, self);
    setup_display(ctx, e, self);
    call(ctx, func_001B8D50, self, e);
}
// The pair of a variant choice's number (none for 0), then what follows that choice.
void setup_after_choice(GuestContext* ctx, u32 e, u32 entry_number, u32 n, u32 self) {
    u32 own = e + NovaburstEventBase::own_table;
    if (n != 0) call(ctx, func_001C6710, self, own, entry_number, n);
    if (entry_number == 4) setup_after_choice(ctx, e, 1, setup_variant_number(ctx, variant_table_entry1, self), self);
    else setup_rest(ctx, e, self);
}

// Entered at a variant table's target, the set-up takes the number that entry names and goes on
// with the event kept in $s0 (the entries of the first choice, +0xf0..+0x114, then make the
// second choice).
void setup_start(GuestContext* ctx, u32 entry, u32 self) {
    if (entry != 0) {
        u32 at = entry - self;
        return setup_after_choice(ctx, (u32)reg(ctx, S0), at < 0x154 ? 4u : 1u, setup_number_at(ctx, at, entry), self);
    }
    u32 e = arg<0>(ctx);
    call(ctx, func_0019A320, self, e);
    setup_resting_values(ctx, e);
    call(ctx, func_001B9E00, self, e);
    call(ctx, func_001C7E60, self, e + NovaburstEventBase::own_table, 30u, 30u);
    setup_after_choice(ctx, e, 4, setup_variant_number(ctx, variant_table_entry4, self), self);
}
}  // namespace

GUEST_FUNCTION_EU(0x001C4420, 1104, func_001C4420) { setup_start(ctx, entry, self); }
// The Japanese start: its own resource numbers, variant tables and bank constructor, entered at
// the same offsets.
GUEST_FUNCTION_JP(0x001C5D30, 1132, func_001C4420) { setup_start(ctx, entry, self); }
// The variant tables' targets: each loads its resource number and goes on with the set-up.
GUEST_ENTRY_EU(0x001C4510, func_001C4420);
GUEST_ENTRY_EU(0x001C4518, func_001C4420);
GUEST_ENTRY_EU(0x001C4520, func_001C4420);
GUEST_ENTRY_EU(0x001C4528, func_001C4420);
GUEST_ENTRY_EU(0x001C4530, func_001C4420);
GUEST_ENTRY_EU(0x001C4534, func_001C4420);
GUEST_ENTRY_EU(0x001C4574, func_001C4420);
GUEST_ENTRY_EU(0x001C457C, func_001C4420);
GUEST_ENTRY_EU(0x001C4584, func_001C4420);
GUEST_ENTRY_EU(0x001C458C, func_001C4420);
GUEST_ENTRY_EU(0x001C4594, func_001C4420);
GUEST_ENTRY_EU(0x001C4598, func_001C4420);
GUEST_ENTRY_JP(0x001C5E20, func_001C4420);
GUEST_ENTRY_JP(0x001C5E28, func_001C4420);
GUEST_ENTRY_JP(0x001C5E30, func_001C4420);
GUEST_ENTRY_JP(0x001C5E38, func_001C4420);
GUEST_ENTRY_JP(0x001C5E40, func_001C4420);
GUEST_ENTRY_JP(0x001C5E44, func_001C4420);
GUEST_ENTRY_JP(0x001C5E84, func_001C4420);
GUEST_ENTRY_JP(0x001C5E8C, func_001C4420);
GUEST_ENTRY_JP(0x001C5E94, func_001C4420);
GUEST_ENTRY_JP(0x001C5E9C, func_001C4420);
GUEST_ENTRY_JP(0x001C5EA4, func_001C4420);
GUEST_ENTRY_JP(0x001C5EA8, func_001C4420);

// The Japanese copy follows the Japanese start at once; it keeps its European size.
GUEST_FUNCTION2(0x001C4870, 64, 0x001C61A0, 64, func_001C4870) {
    u32 bank = arg<0>(ctx);
    st<u32>(ctx, bank + ClashSideBank::vtable, ClashSideBank::vt_bank);
    call(ctx, func_00157630, self, bank + ClashSideBank::file);
    call(ctx, func_001C75A0, self, bank);
    ret(ctx, bank);
}

}  // namespace guest
