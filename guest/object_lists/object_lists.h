// The object registry and its category pools, the pool owners, the pools' group tables and
// loading, the id range lookups, the screen fade and its holder, CMPS blocks, the cell cursor and
// the text-pair and boxed-text classes: their records and what the files share.
#pragma once
#include "guest/root_object/clock_tree.h"
#include "guest/engine/engine.h"
#include "guest/object_lists/pool_owner.h"
#include "guest/object_lists/screen_fade.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// ---- The registry ---------------------------------------------------------------------------------
namespace ObjectRegistry {
constexpr DataAddr slots{0x00524450, 0x0052B2D0};  // twelve words: the pool registered in each slot
constexpr u32 handle_counter = 0x005000D4;       // u16: the serial of the next handle
constexpr u32 slot_count = 12;
constexpr u32 no_category = 105;
// Words next to the counter that the reset clears for their owners (with the engine's
// current_view_ptr).
constexpr u32 shared_object_word = 0x005000C8;
constexpr u32 shared_object_uses = 0x005000CC;
}  // namespace ObjectRegistry

// A handle names its registry slot in its low four bits; the serial above them is never compared.
// Handle 0 names no pool.
KV_INLINE u32 registry_pool(GuestContext* ctx, u32 handle) {
    return (handle & 0xFFFF) != 0 ? ld<u32>(ctx, ObjectRegistry::slots + 4 * (handle & 15)) : 0;
}

namespace IdRangeRecord {
constexpr DataAddr table{0x00494670, 0x0049AE10};
constexpr u32 count = 104;
constexpr u32 size = 24;
constexpr Field<u16, 0> picture_count;
constexpr u32 picture_ids = 4;
constexpr Field<u32, 12> first_package;
constexpr Field<u32, 16> second_package;
constexpr Field<u16, 20> low;
constexpr Field<u16, 22> high;
}  // namespace IdRangeRecord
KV_INLINE u32 id_range_record(u32 category) { return IdRangeRecord::table + IdRangeRecord::size * category; }

// ---- The category pool ------------------------------------------------------------------------------
namespace CategoryPool {
constexpr u32 size = 544;
constexpr Field<u16, 0> step;  // the task's step word: the loading state
constexpr Field<u32, 20> vtable_items;
constexpr Field<u32, 36> vtable_links;
constexpr Field<u32, 56> vtable;
constexpr u32 draw_part = 60;
constexpr Field<u32, 60> draw_owner;
constexpr Field<u32, 64> draw_next;
constexpr Field<u32, 72> vtable_draw;
constexpr u32 package = 104;
constexpr Field<u32, 132> vtable_package;
constexpr Field<u32, 136> file;
constexpr Field<u8, 140> loading;
constexpr Field<u32, 144> texture_support;
constexpr Field<u8, 148> owns_texture_support;
constexpr Field<u8, 149> attached;
constexpr Field<u32, 152> category;
constexpr Field<u16, 156> pictures;
constexpr Field<u32, 160> buffers;
constexpr Field<u32, 164> textures;
constexpr u32 root = 176;
constexpr Field<u16, 528> group_count;
constexpr Field<u32, 532> groups;
constexpr u32 priority = 1536;
constexpr u32 running = 100;
constexpr DataAddr vt_main = 0x004CA830, vt_items = 0x004CA838, vt_links = 0x004CA844, vt_draw = 0x004CA880,
                   vt_package = 0x004CA898;
// Slots of the main vtable.
constexpr u32 slot_release = 44, slot_start = 120, slot_any = 124, slot_attach = 128, slot_teardown = 136,
              slot_all = 140, slot_range = 144, slot_request = 148, slot_broadcast = 152, slot_broadcast2 = 156,
              slot_takes = 160, slot_forward = 164;
}  // namespace CategoryPool

namespace PackagePart {
constexpr Field<u32, 28> vtable;
constexpr DataAddr vt_class = 0x004CA778;
}  // namespace PackagePart

// The pool's root node: a factory object of a class without fields of its own.
namespace PoolRoot {
constexpr DataAddr vt_main = 0x004CA790, vt_second = 0x004CA7A8;
}

namespace PoolGroup {
constexpr u32 size = 16;
constexpr Field<u16, 0> type;
constexpr Field<u16, 2> count;
constexpr Field<u16, 4> cursor;
constexpr Field<u16, 6> busy;
constexpr Field<u32, 8> array;
constexpr Field<u32, 12> vtable;
constexpr u32 free_type = 711;
constexpr DataAddr vt_class = 0x004CA758;
}  // namespace PoolGroup

namespace PoolArray {
constexpr u32 size = 16;
constexpr Field<u32, 0> base;
constexpr Field<s32, 4> count;
constexpr Field<s32, 8> element_size;
constexpr Field<u32, 12> vtable;
constexpr DataAddr vt_class = 0x004CA768;
}  // namespace PoolArray

// Object i of a group, or 0 when the group has no array.
KV_INLINE u32 pool_group_object(GuestContext* ctx, u32 group, u32 i) {
    u32 array = PoolGroup::array.get(ctx, group);
    return PoolArray::base.get(ctx, array) + (u32)PoolArray::element_size.get(ctx, array) * i;
}

// Slots of a factory object's main vtable (at +144) that the pools call.
namespace PoolObject {
constexpr u32 vtable = 144;
constexpr u32 slot_delete = 8, slot_init = 48, slot_body = 52, slot_package = 56, slot_texture = 64, slot_ready = 80,
              slot_start = 84, slot_release = 88, slot_value = 92, slot_busy = 96, slot_step = 108, slot_kind = 124,
              slot_attach = 128;
}  // namespace PoolObject

// The DrawPart constructor's steps.
void object_lists_draw_part_construct(GuestContext* ctx, u32 part);

// ---- Layout boxes (the layout library's class) --------------------------------------------------------
namespace LayoutBoxPart {
constexpr u32 vt_box = 0x004CA520, vt_parameters = 0x004C8B20;
}
void object_lists_layout_box_init(GuestContext* ctx, u32 box);
void object_lists_box_parameters(GuestContext* ctx, u32 record, u32 box);
void object_lists_box_from_rectangle(GuestContext* ctx, u32 box, u32 rect, f32 depth, u32 ra);
u32 object_lists_default_part(GuestContext* ctx, u32 ra);

// ---- CMPS blocks ------------------------------------------------------------------------------------
namespace CmpsBlock {
constexpr Field<u32, 8> decoded_size;
constexpr u32 stream = 16;
}  // namespace CmpsBlock

// ---- Calls across the folder --------------------------------------------------------------------------
GUEST_DECLARE2(func_00170820, 0x00170820, 0x00171430);
GUEST_DECLARE_EU(func_00170D60);
GUEST_DECLARE2(func_001709D0, 0x001709D0, 0x001715F0);
GUEST_DECLARE2(func_00170B20, 0x00170B20, 0x00171740);
GUEST_DECLARE_EU(func_00170CD0);
GUEST_DECLARE_EU(func_0016FBD0);
GUEST_DECLARE_EU(func_00171BD0);
GUEST_DECLARE_EU(func_001722E0);
GUEST_DECLARE_EU(func_001719A0);
GUEST_DECLARE_EU(func_00172650);
GUEST_DECLARE_EU(func_00173610);
GUEST_DECLARE_EU(func_0016F7B0);
GUEST_DECLARE_EU(func_00172750);
GUEST_DECLARE_EU(func_001726B0);
GUEST_DECLARE_EU(func_00172810);
GUEST_DECLARE_EU(func_00172CA0);
GUEST_DECLARE_EU(func_00172860);
GUEST_DECLARE_EU(func_001727A0);
GUEST_DECLARE_EU(func_001727D0);
GUEST_DECLARE_EU(func_00172A40);
GUEST_DECLARE_EU(func_00173380);
GUEST_DECLARE_EU(func_00174230);
GUEST_DECLARE_EU(func_00174A90);
GUEST_DECLARE_EU(func_00174AB0);
GUEST_DECLARE_EU(func_00174AD0);
GUEST_DECLARE_EU(func_001744F0);
GUEST_DECLARE_EU(func_00174500);
GUEST_DECLARE_EU(func_00174980);
GUEST_DECLARE_EU(func_001749C0);
GUEST_DECLARE_EU(func_00174A10);
GUEST_DECLARE_EU(func_00174A30);
GUEST_DECLARE_EU(func_00174A80);
GUEST_DECLARE_EU(func_001747A0);
GUEST_DECLARE_EU(func_001740C0);
GUEST_DECLARE_EU(func_00174A50);
GUEST_DECLARE_EU(func_00174880);

// The pad device's vertical-blank callback, taken out of the engine's list while the registry's
// batch or a pool's teardown runs and put back at the front afterwards. Returns the callback
// when it was taken out, else 0.
u32 object_lists_take_pad_callback(GuestContext* ctx, u32 ra);
void object_lists_restore_pad_callback(GuestContext* ctx, u32 callback, u32 ra);
// The pad device's callback (device + 148), 0 when there is no pad device.
u32 object_lists_pad_callback(GuestContext* ctx, u32 ra);

// The polling of a pool's busy groups (the running state's step and the owner's forward).
void object_lists_step_busy_groups(GuestContext* ctx, u32 pool, u32 ra);

// The fade's refresh (screen rectangle and current colour into its element), show and hide, which
// the fade holder's overrides share.
void object_lists_fade_refresh(GuestContext* ctx, u32 fade, u32 ra);
void object_lists_fade_show(GuestContext* ctx, u32 fade, u32 part, u32 ra);
void object_lists_fade_hide(GuestContext* ctx, u32 fade, u32 ra);

// Heap and kernel services.
GUEST_DECLARE(func_00100670);
GUEST_DECLARE(func_001004B0);
GUEST_DECLARE(func_00100530);
GUEST_DECLARE(func_00100430);
GUEST_DECLARE(func_0010F8E0);

// Signed low 16 bits of a destructor's flags above 0: give the memory back.
KV_INLINE bool object_lists_frees(u32 flags) { return (s16)(u16)flags > 0; }

}  // namespace guest
