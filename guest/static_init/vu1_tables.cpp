// The VU1 microprogram tables: the code blocks' addresses in the executable's data, and the
// program table whose first words hold code sizes and VU1 micro-memory addresses (the second
// words keep what the executable loaded).
#include "guest/static_init/static_init.h"

namespace guest {

namespace {

constexpr DataAddr vt_code_pointers{0x005000F0, 0x00506F70};
constexpr DataAddr vt_program_table{0x004B2120, 0x004B8960};
constexpr u32 vt_jp_code_shift = 0x6780;  // the Japanese code blocks lie this much higher

// Code pointers 0-8 and 15-62 (European addresses); 9 to 14 are computed.
constexpr u32 vt_code_low[9] = {0x3C6F90, 0x3CA390, 0x3CA490, 0x3CA590, 0x3CA690,
                                0x3CA790, 0x3CA910, 0x3CAA90, 0x3CAB90};
constexpr u32 vt_code_high[48] = {
    0x3CAD10, 0x3CAF10, 0x3CB110, 0x3CB490, 0x3CB890, 0x3CBC90, 0x3CBE90, 0x3CC290, 0x3CD090,
    0x3CC510, 0x3CE410, 0x3CC910, 0x3CCD90, 0x3CD490, 0x3CD910, 0x3CDE90, 0x3CE890,
    0x3CEB90, 0x3CEE10, 0x3CF110, 0x3CF510, 0x3CF910, 0x3CFD90, 0x3D0090, 0x3D0490,
    0x3D0890, 0x3D0D10, 0x3D1190, 0x3D1590, 0x3D1890, 0x3D1B90, 0x3D1F10, 0x3D2290,
    0x3D2610, 0x3D2990, 0x3D2E10, 0x3D3290, 0x3D3810, 0x3D3B90, 0x3D4010, 0x3D4490,
    0x3D4990, 0x3D4E90, 0x3D5310, 0x3D5690, 0x3D5A90, 0x3D5E90, 0x3D6190};

// First words of program table entries 0 to 24.
constexpr u32 vt_program_low[25] = {0x33E0, 0xA8,  0xC0,  0xF0,  0xC8,  0x108, 0x118, 0xD0,  0x130,
                                    0x200,  0x370, 0x258, 0x370, 0x270, 0x270, 0x480, 0x1E0, 0x1F0,
                                    0x370,  0x378, 0x3E0, 0x1E8, 0x378, 0x3D8, 0x3D0};
// Entries 26 to 104 (entry 25 comes from $a0; 105 to 152 are all 0x676).
constexpr u32 vt_program_high[79] = {
    0x418, 0x290, 0x468, 0x548, 0x550, 0x278, 0x260, 0x278, 0x388, 0x388, 0x448, 0x280, 0x388, 0x388,
    0x400, 0x420, 0x388, 0x2D8, 0x2D8, 0x2F8, 0x320, 0x308, 0x320, 0x420, 0x420, 0x500, 0x320, 0x430,
    0x440, 0x490, 0x4E8, 0x410, 0x360, 0x390, 0x3B8, 0x2C8, 0x368, 0,     0x676, 0x776,
    0,     2,     0x1E,  0x56,  0x63,  0x65,  0x77,  0x8C,  0x9E,  0xB1,  0xC6,  0xDA,
    0xF2,  0x104, 0x106, 0x117, 0x12B, 0x13F, 0x151, 0x168, 0x17E, 0x198, 0x1AB, 0x1BF,
    0x776, 0x776, 0x776, 0x776, 0x776, 0x776, 0x776, 0x776, 0x776,
    0x431, 0x471, 0x56F, 0x5BA, 0x628, 0x4DF};

void vt_store_words(GuestContext* ctx, u32 at, u32 stride, const u32* words, u32 count, u32 add) {
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        st<u32>(ctx, at + stride * i, words[i] + add);
    }
}

}  // namespace

// Entered at 0x4C308C the function does only the last step, with its first store taking $a0.
GUEST_FUNCTION2(0x004C2370, 7144, 0x004C8C70, 7144, func_004C2370) {
    u32 pointers = vt_code_pointers, program = vt_program_table;
    if (entry == 0) {
        u32 shift = is_jp() ? vt_jp_code_shift : 0;
        vt_store_words(ctx, pointers, 4, vt_code_low, 9, shift);
        vt_store_words(ctx, pointers + 4 * 15, 4, vt_code_high, 48, shift);
        // Entries 9 to 14 from the program table's loaded words, all read before any is written.
        u32 loaded[6];
        for (u32 k = 0; k < 6; ++k) {
            poll(ctx);
            loaded[k] = ld<u32>(ctx, program + 8 * (99 + k));
        }
        for (u32 k = 0; k < 6; ++k) {
            poll(ctx);
            st<u32>(ctx, pointers + 4 * (9 + k), pointers + 8 * loaded[k]);
        }
        vt_store_words(ctx, program, 8, vt_program_low, 25, 0);
        set_reg(ctx, A0, 0x410);
    }
    st<u32>(ctx, program + 8 * 25, arg<0>(ctx) - 16);
    vt_store_words(ctx, program + 8 * 26, 8, vt_program_high, 79, 0);
    for (u32 j = 105; j < 153; ++j) {
        poll(ctx);
        st<u32>(ctx, program + 8 * j, 0x676);
    }
}
GUEST_ENTRY_EU(0x004C308C, func_004C2370);

}  // namespace guest
