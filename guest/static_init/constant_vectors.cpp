// The constant vector and colour tables that the sprite and menu code copies into its elements.
// Only stores: no frame, no call, no destructor.
#include "guest/static_init/static_init.h"

namespace guest {

namespace {

constexpr u32 cv_one = 0x3F800000u, cv_quarter = 0x3E800000u, cv_half = 0x3F000000u;

// Components of the widget colours, n/255 rounded to the nearest float.
constexpr u32 cv_27 = 0x3DD8D8D9u, cv_183 = 0x3F37B7B8u, cv_13 = 0x3D50D0D1u, cv_41 = 0x3E24A4A5u,
              cv_64 = 0x3E808081u, cv_20 = 0x3DA0A0A1u;

void cv_store(GuestContext* ctx, u32 at, const u32* words, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        st<u32>(ctx, at + 4 * i, words[i]);
    }
}

}  // namespace

// The three four-vector tables at 0x524480: all zero, all one, and alternating black and dark
// grey with full alpha.
GUEST_FUNCTION2(0x004BF5B0, 0x190, 0x004C5EB0, 0x190, func_004BF5B0) {
    static constexpr u32 words[48] = {
        0,      0,          0,          0,          0,      0,          0,          0,
        0,      0,          0,          0,          0,      0,          0,          0,
        cv_one, cv_one,     cv_one,     cv_one,     cv_one, cv_one,     cv_one,     cv_one,
        cv_one, cv_one,     cv_one,     cv_one,     cv_one, cv_one,     cv_one,     cv_one,
        0,      0,          0,          cv_one,     cv_quarter, cv_quarter, cv_quarter, cv_one,
        0,      0,          0,          cv_one,     cv_quarter, cv_quarter, cv_quarter, cv_one};
    cv_store(ctx, DataAddr{0x00524480, 0x0052B300}, words, 48);
}

// The menu widgets' five colours, over what the executable loaded there.
GUEST_FUNCTION2(0x004C2140, 0xE0, 0x004C8A40, 0xE0, func_004C2140) {
    static constexpr u32 words[20] = {cv_27, cv_183, cv_one, cv_one, cv_27, cv_183, cv_one, cv_one,
                                      cv_13, cv_41,  cv_64,  cv_one, cv_27, cv_183, cv_one, cv_one,
                                      cv_27, cv_20,  cv_64,  cv_one};
    cv_store(ctx, DataAddr{0x004A9090, 0x004AF8B0}, words, 20);
}

// The half-tone quad vectors at 0x524F40.
GUEST_FUNCTION2(0x004C2220, 0x90, 0x004C8B20, 0x90, func_004C2220) {
    static constexpr u32 words[16] = {cv_half, cv_half, cv_one, cv_half, 0, 0, 0, cv_half,
                                      cv_half, cv_half, cv_one, cv_half, 0, 0, 0, cv_half};
    cv_store(ctx, DataAddr{0x00524F40, 0x0052BDC0}, words, 16);
}

}  // namespace guest
