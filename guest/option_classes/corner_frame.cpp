// The corner frame: eight sprites that mark a prompt's rectangle. Four small corners fade out
// while they fly apart and grow, four larger ones sit around the target and fade to nothing (the
// right-press burst) or to a faint level (the insert frame, which then follows its prompt's icon).
#include "guest/frame_core/frame_core.h"
#include "guest/option_classes/clash_panels.h"

namespace guest {

GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw-entry state after its frame check
GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE2(func_002DDB00, 0x002DDB00, 0x002E2140);  // some effect still running
GUEST_DECLARE2(func_002DD4C0, 0x002DD4C0, 0x002E1AF0);  // a curve effect between two scalars
GUEST_DECLARE2(func_002DD510, 0x002DD510, 0x002E1B40);  // a curve effect between two vectors
GUEST_DECLARE2(func_002DD720, 0x002DD720, 0x002E1D50);  // mirror vertically
GUEST_DECLARE2(func_002DD740, 0x002DD740, 0x002E1D70);  // mirror horizontally
GUEST_DECLARE2(func_0014E7A0, 0x0014E7A0, 0x0014E9B0);  // element depth
GUEST_DECLARE2(func_0014E930, 0x0014E930, 0x0014EB40);  // additive blending
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha

namespace {

namespace C = CornerFrame;
namespace S = PromptSprite;
constexpr u32 corner_frame_open_table = 0x00500010, corner_frame_settle_table = 0x00500008;
constexpr u32 corner_frame_piece_bytes = 3728;  // the array header and eight sprites
constexpr f32 corner_frame_faint = 0.3f;

u32 corner_frame_piece(GuestContext* ctx, u32 f, u32 k) { return C::pieces.get(ctx, f) + 464 * k; }

void corner_frame_show(GuestContext* ctx, u32 sprite, u32 value, u32 ra) {
    vcall(ctx, ld<u32>(ctx, sprite + 12), 16, 28, ra, value);
}

void corner_frame_fade(GuestContext* ctx, u32 piece, f32 to, u32 ra) {
    call(ctx, func_002DD4C0, ra, piece, 3u, 2u, 1.0f, to, 60.0f);
}

void corner_frame_vector(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, 1.0f);
}

// One piece of the opening, from the texture's top on (where the table's inner entry resumes):
// the rectangle's far corner, full alpha, the mirroring, the place and size around the centre.
void corner_frame_lay(GuestContext* ctx, u32 piece, bool small, bool burst, s8 col, s8 row, u32 centre, u32 ra) {
    f32 top = small ? (burst ? 75.0f : 73.0f) : (burst ? 0.0f : 1.0f);
    st_f(ctx, piece + 176, top);
    f32 left = ld_f(ctx, piece + 172);
    if (small) {
        f32 d = burst ? -4.0f : 0.0f;
        st_f(ctx, piece + 180, fadd(fadd(left, 46.0f), d));
        st_f(ctx, piece + 184, fadd(fadd(top, 46.0f), d));
    } else {
        st_f(ctx, piece + 180, fsub(fadd(left, 39.0f), 1.0f));
        st_f(ctx, piece + 184, fsub(fadd(top, 39.0f), 1.0f));
    }
    call(ctx, func_00162CD0, ra, piece + S::colour, 1.0f);
    if (col == 1) call(ctx, func_002DD740, ra, piece);
    if (row == 1) call(ctx, func_002DD720, ra, piece);
    f32 size = small ? 11.5f : 39.0f, half = small ? 5.75f : 19.5f;
    S::x.set(ctx, piece, fadd(fsub(ld_f(ctx, centre), half), fmul(half, cvt_s_w((s32)col))));
    S::y.set(ctx, piece, fadd(fsub(ld_f(ctx, centre + 4), half), fmul(half, cvt_s_w((s32)row))));
    S::width.set(ctx, piece, size);
    S::height.set(ctx, piece, size);
    corner_frame_show(ctx, piece, 0, ra);
    vcall(ctx, piece, 8, S::slot_changed, ra);
}

// The rest of a small piece's opening: the fade, the flight outwards and the growth.
void corner_frame_burst(GuestContext* ctx, u32 piece, s8 col, s8 row, u32 ra) {
    corner_frame_fade(ctx, piece, 0.0f, ra);
    Frame fr(ctx, 0x40);
    u32 from = fr.at(0x00), to = fr.at(0x10);
    for (u32 k = 0; k < 16; k += 4) st<u32>(ctx, from + k, ld<u32>(ctx, piece + 32 + k));  // no poll: four words
    f32 x = S::x.get(ctx, piece), y = S::y.get(ctx, piece);
    corner_frame_vector(ctx, to, fadd(fsub(x, 57.5f), fmul(57.5f, cvt_s_w((s32)col))),
                        fadd(fsub(y, 57.5f), fmul(57.5f, cvt_s_w((s32)row))), S::depth.get(ctx, piece));
    call(ctx, func_002DD510, ra, piece, 0u, from, to, 2u, 60.0f);
    corner_frame_vector(ctx, from, 11.5f, 11.5f, 0.0f);
    corner_frame_vector(ctx, to, 126.5f, 126.5f, 0.0f);
    call(ctx, func_002DD510, ra, piece, 1u, from, to, 2u, 60.0f);
}

void corner_frame_open(GuestContext* ctx, u32 f, u32 centre, bool resume, u32 ra) {
    bool burst = C::mode.get(ctx, f) == 1;
    s8 table[8];
    const u32 open = eu_data(ctx, corner_frame_open_table, "corner frame opening: its open table");
    for (u32 i = 0; i < 8; ++i) table[i] = ld<s8>(ctx, open + i);  // no poll: eight bytes
    if (C::pieces.get(ctx, f) != 0) {
        for (u32 k = 0; k < 4; ++k) {
            poll(ctx);
            u32 piece = corner_frame_piece(ctx, f, k);
            if (!(resume && k == 0)) st_f(ctx, piece + 172, burst ? 105.0f : 57.0f);
            corner_frame_lay(ctx, piece, true, burst, table[2 * k], table[2 * k + 1], centre, ra);
            corner_frame_burst(ctx, piece, table[2 * k], table[2 * k + 1], ra);
        }
        for (u32 k = 4; k < 8; ++k) {
            poll(ctx);
            u32 piece = corner_frame_piece(ctx, f, k);
            st_f(ctx, piece + 172, burst ? 152.0f : 113.0f);
            corner_frame_lay(ctx, piece, false, burst, table[2 * (k - 4)], table[2 * (k - 4) + 1], centre, ra);
            s32 m = C::mode.get(ctx, f);
            if (m == 1) corner_frame_fade(ctx, piece, 0.0f, ra);
            else if (m == 0) corner_frame_fade(ctx, piece, corner_frame_faint, ra);
        }
    }
    C::animating.set(ctx, f, 1);
}

}  // namespace

// $a0 the frame, $a1 the mode, $a2 the word each piece keeps at +160, $f12 the depth base.
GUEST_FUNCTION_EU(0x003537C0, 0x120, func_003537C0) {
    u32 f = arg<0>(ctx), m = arg<1>(ctx), word = arg<2>(ctx);
    f32 base = arg_f<0>(ctx);
    u32 block = call(ctx, func_00100530, self, corner_frame_piece_bytes);
    u32 first = block != 0 ? call(ctx, func_00102580, self, block, 0x002DDF90u, 0x002DDE80u, 464u, C::piece_count) : 0;
    C::pieces.set(ctx, f, first);
    if (first == 0) {
        log_line("guest", "corner frame 0x%08X: no memory for its eight pieces; it shows nothing", f);
    } else {
        for (u32 k = 0; k < C::piece_count; ++k) {
            poll(ctx);
            u32 piece = corner_frame_piece(ctx, f, k);
            vcall(ctx, piece, 8, 196, self, 4u, 0u);
            st<u32>(ctx, piece + 160, word);
            call(ctx, func_0014E7A0, self, piece, fadd(cvt_s_w((s32)k), base));  // pieces ordered by index
            call(ctx, func_0014E930, self, piece);
        }
    }
    C::mode.set(ctx, f, (s32)m);
}

// $a0 the frame, $a1 the centre (x, y). The inner entry resumes inside the first small piece,
// after its texture left, with the frame and the centre still in $a0 and $a1. The Japanese copy
// has the single entry; it takes its European twin's size (no Japanese function after it is given
// before its end).
GUEST_FUNCTION2(0x00352F80, 0x580, 0x003580B0, 0x580, func_00352F80) {
    corner_frame_open(ctx, arg<0>(ctx), arg<1>(ctx), entry == self + 0xB0, self);
}
GUEST_ENTRY_EU(0x00353030, func_00352F80);

// $a0 the frame, $a1 the icon it marks.
GUEST_FUNCTION_EU(0x00353500, 0x240, func_00353500) {
    u32 f = arg<0>(ctx), anchor = arg<1>(ctx);
    bool has_pieces = C::pieces.get(ctx, f) != 0;
    if (C::animating.get(ctx, f) != 0) {
        bool finished = true;
        for (u32 k = 0; has_pieces && k < C::piece_count; ++k) {
            poll(ctx);
            u32 piece = corner_frame_piece(ctx, f, k);
            if (call(ctx, func_002DDB00, self, piece) != 0) {
                vcall(ctx, piece, 8, S::slot_step, self);
                finished = false;
            }
        }
        if (finished) {
            s32 m = C::mode.get(ctx, f);
            if (m == 0) {
                for (u32 k = 0; has_pieces && k < 4; ++k) {
                    poll(ctx);
                    corner_frame_show(ctx, corner_frame_piece(ctx, f, k), 1, self);
                }
            } else if (m == 1) {
                vcall(ctx, f, C::vt_root.offset, 28, self, 1u);
            }
            C::animating.set(ctx, f, 0);
        }
    }
    if (C::mode.get(ctx, f) != 0 || !has_pieces) return;
    s8 table[8];
    for (u32 i = 0; i < 8; ++i) table[i] = ld<s8>(ctx, corner_frame_settle_table + i);  // no poll: eight bytes
    f32 w = S::width.get(ctx, anchor), h = S::height.get(ctx, anchor);
    f32 cx = fadd(S::x.get(ctx, anchor), fdiv(w, 2.0f));
    f32 cy = fadd(S::y.get(ctx, anchor), fdiv(h, 2.0f));
    f32 depth = fsub(S::depth.get(ctx, anchor), 40.0f);
    for (u32 k = 4; k < C::piece_count; ++k) {
        poll(ctx);
        u32 piece = corner_frame_piece(ctx, f, k);
        f32 hw = fdiv(S::width.get(ctx, anchor), 2.0f), hh = fdiv(S::height.get(ctx, anchor), 2.0f);
        s8 col = table[2 * (k - 4)], row = table[2 * (k - 4) + 1];
        S::x.set(ctx, piece, fsub(fadd(fsub(cx, hw), fmul(cvt_s_w((s32)col), hw)), 2.0f));
        S::y.set(ctx, piece, fsub(fadd(fsub(cy, hh), fmul(cvt_s_w((s32)row), hh)), 2.0f));
        call(ctx, func_0014E7A0, self, piece, depth);
        vcall(ctx, piece, 8, S::slot_changed, self);
    }
}

GUEST_FUNCTION_EU(0x00353740, 0x80, func_00353740) {
    u32 f = arg<0>(ctx), value = arg<1>(ctx) & 0xFF;
    for (u32 k = 0; C::pieces.get(ctx, f) != 0 && k < C::piece_count; ++k) {
        poll(ctx);
        corner_frame_show(ctx, corner_frame_piece(ctx, f, k), value, self);
    }
    C::flag.set(ctx, f, (u8)value);
}

// 1 once the frame may be let go: every piece agrees and its own draw entry is free.
GUEST_FUNCTION_EU(0x00353D10, 0xA0, func_00353D10) {
    u32 f = arg<0>(ctx);
    for (u32 k = 0; C::pieces.get(ctx, f) != 0 && k < C::piece_count; ++k) {
        poll(ctx);
        if (vcall(ctx, corner_frame_piece(ctx, f, k), 8, S::slot_released, self) == 0) return ret(ctx, 0);
    }
    u32 s = call(ctx, func_001419B0, self, f);
    ret(ctx, s == 3 || s == 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x00353F80, 0x90, func_00353F80) {
    u32 f = arg<0>(ctx);
    for (u32 k = 0; C::pieces.get(ctx, f) != 0 && k < C::piece_count; ++k) {
        poll(ctx);
        vcall(ctx, corner_frame_piece(ctx, f, k), 8, S::slot_retire, self);
    }
    if (call(ctx, func_001419B0, self, f) == 1) {
        C::draw_state.set(ctx, f, 2);
        C::stamp.set(ctx, f, (u32)SystemObject::frame_counter.get(ctx, call(ctx, func_00139590, self)));
    }
}

}  // namespace guest
