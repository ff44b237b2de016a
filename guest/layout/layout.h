// The layout library: the colour record, layout views and screens, layout slots and items,
// element switch sets, the package object-type switch, and the cell layout with its builder,
// cells, grid queries and members, the placed rectangle with timed motion and the record scene
// item. What the folder's files share: its records and the functions they call across files and
// beyond.
#pragma once
#include "guest/engine/engine.h"
#include "guest/element2d/element2d.h"
#include "guest/layout/cell_layout.h"
#include "guest/layout/colour_rgba.h"
#include "guest/layout/element_switch_set.h"
#include "guest/layout/layout_slot.h"
#include "guest/layout/layout_view.h"
#include "guest/layout/motion_rect.h"
#include "guest/layout/screen_layout.h"
#include "guest/text_archive/resource_package.h"
#include "runtime/guest.h"

namespace guest {

// ---- Functions of other areas ------------------------------------------------------------------
GUEST_DECLARE_EU(func_002A11D0);  // projected view base constructor
GUEST_DECLARE_EU(func_002A1130);  // its destructor
GUEST_DECLARE_EU(func_002A0970);  // view part constructor
GUEST_DECLARE_EU(func_002A0780);  // view part viewport
GUEST_DECLARE2(func_002A0330, 0x002A0330, 0x002A3280);  // view unregistered from the EngineObject
GUEST_DECLARE_EU(func_002A0CF0);  // the engine's draw step of a view
GUEST_DECLARE_EU(func_002AAE80);  // PointerArray reset
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // PointerArray add at an index
GUEST_DECLARE_EU(func_002AAEF0);  // PointerArray remove (first occurrence)
GUEST_DECLARE2(func_002A36E0, 0x002A36E0, 0x002A6630);  // list node constructor
GUEST_DECLARE_EU(func_002A3600);  // list node destructor
GUEST_DECLARE2(func_002A35D0, 0x002A35D0, 0x002A6520);  // list node attachment
GUEST_DECLARE_EU(func_002A38D0);  // perspective matrix
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // Matrix4 identity
GUEST_DECLARE_EU(func_002A2070);  // colour member from bytes
GUEST_DECLARE_EU(func_0015CE20);  // view transform record constructor
GUEST_DECLARE_EU(func_0015CDD0);  // its destructor
GUEST_DECLARE_EU(func_001390A0);  // LayoutView destructor (frame core)
GUEST_DECLARE2(func_002BF9A0, 0x002BF9A0, 0x002C2A00);  // screen width
GUEST_DECLARE2(func_002BF970, 0x002BF970, 0x002C29D0);  // screen height
GUEST_DECLARE_EU(func_002BF9B0);  // screen aspect factor
GUEST_DECLARE_EU(func_002409D0);  // Node base destructor
GUEST_DECLARE(func_00139F30);  // Task base destructor
GUEST_DECLARE2(func_002AC180, 0x002AC180, 0x002AF0D0);  // Matrix4 from sixteen floats
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // node marked dirty

// ---- Functions of this library called across its files ---------------------------------------
GUEST_DECLARE2(func_00162290, 0x00162290, 0x00162E90);  // LayoutView open
GUEST_DECLARE2(func_00162130, 0x00162130, 0x00162D30);  // LayoutView set_viewport
GUEST_DECLARE2(func_00162600, 0x00162600, 0x00163200);  // ViewClearItem init
GUEST_DECLARE2(func_00161A80, 0x00161A80, 0x00162680);  // LayoutScreen destructor

// ---- The cell layout's functions called across its files -----------------------------------------
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // a matrix's translation row from a Vector4

// ---- The first half's functions the cell layout calls -----------------------------------------
GUEST_DECLARE2(func_00161970, 0x00161970, 0x00162570);
GUEST_DECLARE2(func_001638B0, 0x001638B0, 0x001644B0);
GUEST_DECLARE2(func_00163990, 0x00163990, 0x00164590);
GUEST_DECLARE2(func_00162F60, 0x00162F60, 0x00163B60);
GUEST_DECLARE2(func_00161510, 0x00161510, 0x00162110);
GUEST_DECLARE2(func_00161590, 0x00161590, 0x00162190);
GUEST_DECLARE2(func_00161100, 0x00161100, 0x00161D00);
GUEST_DECLARE2(func_00161820, 0x00161820, 0x00162420);
GUEST_DECLARE2(func_00160CA0, 0x00160CA0, 0x001618A0);
GUEST_DECLARE2(func_001611A0, 0x001611A0, 0x00161DA0);
GUEST_DECLARE2(func_00161350, 0x00161350, 0x00161F50);
GUEST_DECLARE2(func_00161440, 0x00161440, 0x00162040);
GUEST_DECLARE2(func_001612D0, 0x001612D0, 0x00161ED0);
GUEST_DECLARE2(func_00160F00, 0x00160F00, 0x00161B00);
GUEST_DECLARE2(func_00160EA0, 0x00160EA0, 0x00161AA0);
GUEST_DECLARE2(func_001697B0, 0x001697B0, 0x0016A3B0);
GUEST_DECLARE2(func_0015F4F0, 0x0015F4F0, 0x001600F0);
GUEST_DECLARE2(func_00160730, 0x00160730, 0x00161330);
GUEST_DECLARE2(func_00161600, 0x00161600, 0x00162200);
GUEST_DECLARE2(func_00161A10, 0x00161A10, 0x00162610);
GUEST_DECLARE2(func_0015F980, 0x0015F980, 0x00160580);
GUEST_DECLARE2(func_0015F9E0, 0x0015F9E0, 0x001605E0);
GUEST_DECLARE2(func_0015F7F0, 0x0015F7F0, 0x001603F0);
GUEST_DECLARE2(func_0015F500, 0x0015F500, 0x00160100);
GUEST_DECLARE2(func_0015F290, 0x0015F290, 0x0015FE90);
GUEST_DECLARE2(func_0015F270, 0x0015F270, 0x0015FE70);
GUEST_DECLARE2(func_00160090, 0x00160090, 0x00160C90);
GUEST_DECLARE2(func_00160510, 0x00160510, 0x00161110);
GUEST_DECLARE2(func_00160610, 0x00160610, 0x00161210);
GUEST_DECLARE2(func_001626E0, 0x001626E0, 0x001632E0);
GUEST_DECLARE2(func_00162290, 0x00162290, 0x00162E90);
GUEST_DECLARE2(func_00162440, 0x00162440, 0x00163040);
GUEST_DECLARE2(func_001624B0, 0x001624B0, 0x001630B0);
GUEST_DECLARE2(func_00162D00, 0x00162D00, 0x00163900);
GUEST_DECLARE2(func_00162CF0, 0x00162CF0, 0x001638F0);
GUEST_DECLARE2(func_00162CE0, 0x00162CE0, 0x001638E0);
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);

// The address of the EngineObject.
KV_INLINE u32 layout_engine(GuestContext* ctx) { return ld<u32>(ctx, engine_object_ptr); }
// The cell layout's build: a block the heap refused logged (the build stops there), and a preset
// index the table has no row for refused with a log line.
void layout_refused(GuestContext* ctx, u32 layout, const char* what, u32 size);
bool layout_preset_valid(u32 layout, u32 index);
// The read of archive file `index` into a block from `alloc` stored at `buffer_word` of the
// layout, through a new file object at +244: 1, or 0 (logged) when the heap refuses a block.
u32 layout_start_read(GuestContext* ctx, u32 layout, u32 index, u32 buffer_word, GuestFunction alloc, u32 self);
// The read of the file object at +244 finished (false while it runs): the busy byte set to
// `busy_after` and the object deleted.
bool layout_finish_read(GuestContext* ctx, u32 layout, u8 busy_after, u32 self);
// A 36-byte ResourcePackage on an ArchiveFile in `block`.
void layout_package_init(GuestContext* ctx, u32 block, u32 self);
// A new LayeredModel, built in place with its virtual base as the package builders build it
// inline; 0 when the heap refuses it.
u32 layered_model_new(GuestContext* ctx, u32 self);
// A new LayeredModel, or a LayoutModelElement with its drawable-wanted byte; 0 (logged) when
// the heap refuses it.
u32 layout_new_group(GuestContext* ctx, u32 layout, u32 self);
u32 layout_new_model_element(GuestContext* ctx, u32 layout, u8 wanted, u32 self);
// A new LayoutMeshDrawable with its parts, or 0 (logged for `owner`) when the heap refuses it.
u32 layout_new_mesh_drawable(GuestContext* ctx, u32 owner, u32 self);
// Appends `entry` at the end of the PointerArray `array`.
void layout_append(GuestContext* ctx, u32 array, u32 entry, u32 self);

}  // namespace guest
