// The menus' value selector base: a value in a SelectorRange between two bouncing arrow sprites.
#pragma once
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// The base part; the Japanese layout keeps the picture width at +20 and moves the four fields
// after it 4 bytes on.
namespace ArrowSelector {
constexpr Field<u8, 0> focused;
constexpr Field<u8, 1> arrows_enabled;
constexpr Field<f32, 4> step_speed;
constexpr Field<f32, 8> centre;
constexpr Field<f32, 12> widest;
constexpr Field<f32, 16> largest_step;
constexpr Field<f32, 20> picture_width_jp;
KV_INLINE u32 frames() { return rel(20u, 24u); }
KV_INLINE u32 row_key() { return rel(24u, 28u); }
KV_INLINE u32 arrows() { return rel(28u, 32u); }
KV_INLINE u32 range() { return rel(32u, 36u); }
constexpr u32 curves = 48, curve_size = 80;
constexpr Field<u32, 208> vtable;
constexpr u32 arrow_size = 384;
constexpr DataAddr vt_base{0x004DC5C0, 0x004E2F90};
// The arrows' distance from the value (f32); the Japanese settings page lays its selectors out by it.
constexpr DataAddr arrow_distance{0x004FFCE4, 0x00506AEC};
// The arrow sprites' and the two curves' constructors and destructors, handed to the array calls.
constexpr DataAddr arrow_ctor{0x0014E400, 0x0014E610}, arrow_dtor{0x0014E280, 0x0014E490};
constexpr DataAddr curve_ctor{0x001F1A80, 0x001F38C0}, curve_dtor{0x001F1A30, 0x001F3870};
}  // namespace ArrowSelector

namespace SelectorRange {
constexpr Field<f32, 0> value;
constexpr Field<f32, 4> minimum;
constexpr Field<f32, 8> maximum;
constexpr Field<u8, 12> wrap;
constexpr u32 size = 16;
}  // namespace SelectorRange

// The base part built in place, as the derived constructors do before installing their tables.
void arrow_selector_construct(GuestContext* ctx, u32 s, u32 ra);

namespace SliderSelector {
constexpr Field<u32, 224> bar;  // bar, then the knob at +384
constexpr DataAddr vt_slider{0x004DC540, 0x004E2F10};
constexpr u32 size = 240;
}  // namespace SliderSelector

namespace ListSelector {
constexpr Field<u32, 224> items;  // 848-byte text items, one per value
constexpr Field<u32, 228> label;  // ModeMenuWidget or 0
constexpr Field<u32, 232> count;
constexpr Field<u8, 236> centring;
constexpr DataAddr vt_list{0x004DC580, 0x004E2F50};
// The text items' constructor and destructor, handed to the array calls.
constexpr DataAddr item_ctor{0x00143280, 0x00143460}, item_dtor{0x00143130, 0x00143310};
constexpr u32 item_size = 848;
}  // namespace ListSelector

// The list selector built in place (the sound page builds its own the same way).
void list_selector_construct(GuestContext* ctx, u32 s, u32 ra);
// A selector's release through its own table, then the base's, the two curves, and the free.
void selector_destroy(GuestContext* ctx, u32 s, u32 own_vt, bool free, u32 ra);

}  // namespace guest
