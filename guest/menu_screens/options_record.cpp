// The options record's interface: address getters, the level factor, the three volume curves,
// the controller-entry readers, the controller reset and the defaults.
#include "guest/scene_objects/scene_objects.h"
#include "guest/menu_screens/arrow_selector.h"
#include "guest/menu_screens/menu_screens.h"

namespace guest {

namespace {
KV_INLINE f32 options_bits(u32 bits) { return __builtin_bit_cast(f32, bits); }
KV_INLINE void options_ret_float(GuestContext* ctx, f32 v) {
    ret(ctx, __builtin_bit_cast(u32, v));
    ret_f(ctx, v);
}

KV_INLINE u32 options_entry(u32 record, u32 port) { return record + OptionsRecord::controllers + ControllerEntry::size_of * port; }
}  // namespace

u32 ms_alloc(GuestContext* ctx, const char* fn, u32 bytes, u32 ra) {
    u32 p = call(ctx, func_00100670, ra, bytes);
    if (p == 0) fatal(ctx, "%s: no memory for %u bytes", fn, bytes);
    return p;
}

void ms_window_offset(GuestContext* ctx, const char* fn, u32 window, f32 x, f32 y, u32 ra) {
    call(ctx, func_002BAF40, ra, window);
    u32 pair = LabelledWindow::offset.get(ctx, window);
    if (pair == 0) fatal(ctx, "%s: no memory for the window's 8-byte offset pair", fn);
    st_f(ctx, pair, x);
    st_f(ctx, pair + 4, y);
}

// The record comes from the memory card as it was saved: a word past the values its selector shows
// would index past the selector's texts (or put a slider's knob off its bar). The page shows the
// default instead; the record keeps the word until the page stores its selectors.
u32 ms_selector_word(GuestContext* ctx, u32 selector, u32 k) {
    static bool logged[OptionsRecord::setting_words];
    s32 word = ld<s32>(ctx, OptionsRecord::at + 4 * k);
    u32 range = ld<u32>(ctx, selector + ArrowSelector::range());
    f32 v = cvt_s_w(word);
    if (v >= SelectorRange::minimum.get(ctx, range) && v <= SelectorRange::maximum.get(ctx, range)) return (u32)word;
    if (!logged[k]) {
        logged[k] = true;
        log_line("guest", "options record: word +%u holds %d, which its selector cannot show: shown as its default %d", 4 * k,
                 word, OptionsRecord::default_words[k]);
    }
    return (u32)OptionsRecord::default_words[k];
}

GUEST_FUNCTION2(0x002C5110, 0x10, 0x002C81A0, 0x10, func_002C5110) { ret(ctx, OptionsRecord::at); }
GUEST_FUNCTION2(0x002C5120, 0x10, 0x002C81B0, 0x10, func_002C5120) { ret(ctx, OptionsRecord::at); }

GUEST_FUNCTION_EU(0x002C5130, 0x60, func_002C5130) {
    s32 level = OptionsRecord::level.get(ctx, arg<0>(ctx));
    set_reg(ctx, V1, (u32)level);
    switch (level) {
    case 3: options_ret_float(ctx, options_bits(0x3F333333)); return;
    case 2: options_ret_float(ctx, options_bits(0x3F000000)); return;
    case 1: options_ret_float(ctx, options_bits(0x3E99999A)); return;
    default:
        ret_f(ctx, 0.0f);
        ret(ctx, 1);
    }
}

// Stream volume of word +24: x = v / 100, then x * 0.36 + 0.64 above 0.
GUEST_FUNCTION_EU(0x002C5190, 0x60, func_002C5190) {
    f32 x = fdiv(cvt_s_w(OptionsRecord::stream_volume_2.get(ctx, arg<0>(ctx))), 100.0f);
    if (x > 0.0f) x = fadd(fmul(x, options_bits(0x3EB851EC)), options_bits(0x3F23D70A));
    ret_f(ctx, x);
}

// Stream volume of word +16: 0 at or below 0.1, else v / 100 * 0.25 + 0.75.
GUEST_FUNCTION2(0x002C51F0, 0x60, 0x002C8280, 0x60, func_002C51F0) {
    f32 v = cvt_s_w(OptionsRecord::stream_volume_1.get(ctx, arg<0>(ctx)));
    f32 gain = 0.0f;
    if (v > options_bits(0x3DCCCCCD)) gain = fadd(fmul(fdiv(v, 100.0f), 0.25f), 0.75f);
    ret_f(ctx, gain);
}

// Effect volume: x = v / 100, then x * 0.95 + 0.05 above 0, at most 1.0.
GUEST_FUNCTION_EU(0x002C5250, 0x80, func_002C5250) {
    f32 v = cvt_s_w(OptionsRecord::effect_volume.get(ctx, arg<0>(ctx)));
    f32 x = fdiv(v, 100.0f);
    if (v > 0.0f) x = fadd(fmul(x, options_bits(0x3F733333)), options_bits(0x3D4CCCCD));
    if (x > 1.0f) x = 1.0f;
    ret(ctx, 0x3F800000);
    ret_f(ctx, x);
}

GUEST_FUNCTION_EU(0x002C52D0, 0x20, func_002C52D0) {
    ret(ctx, ld<s32>(ctx, arg<0>(ctx) + 36 * arg<1>(ctx) + 60) == 1 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002C52F0, 0x20, func_002C52F0) {
    ret(ctx, ld<u32>(ctx, arg<0>(ctx) + 36 * arg<1>(ctx) + 4 * arg<2>(ctx) + 28));
}

GUEST_FUNCTION_EU(0x002C5310, 0x10, func_002C5310) { ret(ctx, 1); }
// The Japanese program answers the record's word +8 (its third game setting, 1 by default).
GUEST_FUNCTION_JP(0x002C83A0, 0x10, func_002C5310) { ret(ctx, OptionsRecord::spare_setting.get(ctx, arg<0>(ctx))); }
GUEST_FUNCTION2(0x002C5320, 0x10, 0x002C83B0, 0x10, func_002C5320) { ret(ctx, 1); }

GUEST_FUNCTION2(0x002C5330, 0x80, 0x002C83C0, 0x80, func_002C5330) {
    u32 record = arg<0>(ctx);
    s32 port = (s16)(arg<1>(ctx) & 0xFFFF);
    for (s32 i = 0; i < (s32)OptionsRecord::ports; ++i) {
        poll(ctx);
        if (port != -1 && port != i) continue;
        u32 e = options_entry(record, (u32)i);
        for (u32 k = 0; k < ControllerEntry::buttons; ++k) {
            poll(ctx);
            st<s32>(ctx, e + ControllerEntry::action + 4 * k, ControllerEntry::default_actions[k]);
        }
        ControllerEntry::vibration.set(ctx, e, 0);
    }
}

GUEST_FUNCTION_EU(0x002C53B0, 0x40, func_002C53B0) {
    u32 r = arg<0>(ctx);
    for (u32 k = 0; k < OptionsRecord::setting_words; ++k) {  // no poll: seven words
        st<s32>(ctx, r + 4 * k, OptionsRecord::default_words[k]);
    }
    call(ctx, func_002C5330, self, r, -1);
}

GUEST_FUNCTION_EU(0x002C53F0, 0x10, func_002C53F0) { ret(ctx, arg<0>(ctx)); }

}  // namespace guest
