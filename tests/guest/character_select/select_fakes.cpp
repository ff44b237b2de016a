// The select tests' shared fakes of select_fakes.h.
#include "tests/guest/character_select/select_fakes.h"

#include <cstring>

#include "guest/character_select/character_select.h"

namespace select_test {

using namespace guest;
using namespace fc_test;

namespace {
constexpr u32 k_scratch_base = 0x00E00000, k_scratch_size = 0x100000;
u32 g_scratch = k_scratch_base;
}  // namespace

// Clears the whole area and rewinds it, so an address handed out before this call must not be used
// after it.
void scratch_reset() {
    g_scratch = k_scratch_base;
    memset(g_ram + k_scratch_base, 0, k_scratch_size);
}

// Sizes round up to 16 to keep the addresses 16-byte aligned: 20 bytes would take 32, while the
// 1920 for six records stay 1920.
u32 scratch(u32 bytes) {
    u32 at = g_scratch;
    g_scratch += (bytes + 15) & ~15u;
    return at;
}

void piece_ctor(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    u32 p = arg<0>(ctx);
    // Both pointers lead into the piece itself, so the table stores at +100 and +440 below fall
    // inside its own root (+84) and stream (+112).
    StripPiece::root.set(ctx, p, p + 84);
    StripPiece::stream.set(ctx, p, p + 112);
    StripPiece::vtable.set(ctx, p, class_table(k_piece_table));
    st<u32>(ctx, p + 100, class_table(k_root_table));
    StripPiece::colour.set(ctx, p, scratch(48));
    st<u32>(ctx, p + 112 + 320 + 8, class_table(k_blend_table));
}

void owner_ctor(GuestContext* ctx, u32 entry) {
    recording_fake(ctx, entry);
    u32 o = arg<0>(ctx);
    SpriteOwner::vtable.set(ctx, o, class_table(k_owner_table));
    u32 recs = scratch(6 * 320);
    for (u32 r = 0; r < 6; ++r) st<u32>(ctx, recs + 320 * r + 8, class_table(k_record_table));
    SpriteOwner::records.set(ctx, o, recs);
    SpriteOwner::count.set(ctx, o, 6);
}

}  // namespace select_test
