// The art holders of the ranking screens and the screen image's holder: each loads one file
// into a resource slot for its screen and shows the loaded table through its +24 record.
#include "guest/base_objects/base_objects.h"
#include "guest/statistics/statistics.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // release
GUEST_DECLARE(func_00100670);     // allocation
GUEST_DECLARE_EU(func_00310300);  // the 8-byte record
GUEST_DECLARE_EU(func_003217E0);  // slot-index array
GUEST_DECLARE_EU(func_00321630);  // resource slot acquire
GUEST_DECLARE_EU(func_0035C810);  // variant file index

namespace {
namespace AH = ArtHolder;

constexpr u32 k_ranking_art = 2087, k_record_art = 2092, k_list_art = 2082, k_portraits = 1043, k_images = 2070;
constexpr u32 k_holder_record_size = 8;

void holder_load(GuestContext* ctx, u32 holder, u32 render, u32 file, u32 ra) {
    AH::render.set(ctx, holder, render);
    call(ctx, func_003217E0, ra, holder, 1u);
    call(ctx, func_00321630, ra, holder, file, 0u, 0u);
    u32 record = call(ctx, func_00100670, ra, k_holder_record_size);
    if (record) call(ctx, func_00310300, ra, record);
    AH::record.set(ctx, holder, record);
}
// A screen's own art, in the current variant.
void holder_load_variant(GuestContext* ctx, u32 file, u32 ra) {
    u32 holder = arg<0>(ctx), render = arg<1>(ctx);
    holder_load(ctx, holder, render, call(ctx, func_0035C810, ra, file), ra);
}

// The class's table, then the BaseObject's two levels, each with its release hook.
void holder_destroy(GuestContext* ctx, u32 vt, u32 ra) {
    u32 holder = arg<0>(ctx), flags = arg<1>(ctx);
    if (holder == 0) {
        ret(ctx, 0);
        return;
    }
    AH::vptr.set(ctx, holder, vt);
    base_object_levels_destroy(ctx, holder, ra);
    if ((s16)flags > 0) call(ctx, func_001004B0, ra, holder);
    ret(ctx, holder);
}
}  // namespace

GUEST_FUNCTION_EU(0x0035E770, 0x70, func_0035E770) {
    holder_load_variant(ctx, k_ranking_art, self);
}
GUEST_FUNCTION_EU(0x0035FD70, 0x70, func_0035FD70) {
    holder_load_variant(ctx, k_record_art, self);
}
GUEST_FUNCTION_EU(0x00360F30, 0x70, func_00360F30) {
    holder_load_variant(ctx, k_list_art, self);
}
// The portrait of a character: no variant.
GUEST_FUNCTION_EU(0x00360EC0, 0x70, func_00360EC0) {
    u32 holder = arg<0>(ctx);
    holder_load(ctx, holder, arg<1>(ctx), (u32)AH::id.get(ctx, holder) + k_portraits, self);
}
GUEST_FUNCTION_EU(0x003613B0, 0x70, func_003613B0) {
    u32 holder = arg<0>(ctx);
    holder_load(ctx, holder, arg<1>(ctx), k_images + (u32)AH::id.get(ctx, holder), self);
}

GUEST_FUNCTION_EU(0x0035D880, 0xA0, func_0035D880) { holder_destroy(ctx, AH::vt_ranking, self); }
GUEST_FUNCTION_EU(0x0035FC40, 0xA0, func_0035FC40) { holder_destroy(ctx, AH::vt_record, self); }
GUEST_FUNCTION_EU(0x00360DB0, 0xA0, func_00360DB0) { holder_destroy(ctx, AH::vt_list, self); }
GUEST_FUNCTION_EU(0x0035FBA0, 0xA0, func_0035FBA0) { holder_destroy(ctx, AH::vt_portrait, self); }
GUEST_FUNCTION_EU(0x0035D9E0, 0xA0, func_0035D9E0) { holder_destroy(ctx, AH::vt_image, self); }

}  // namespace guest
