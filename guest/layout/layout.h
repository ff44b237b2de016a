// The layout library: the colour record, layout views and screens, layout slots and items,
// element switch sets, the screen layout base and the package object-type switch. What the
// folder's files share: its records and the functions they call across files and beyond.
#pragma once
#include "guest/element2d/element2d.h"
#include "guest/layout/colour_rgba.h"
#include "guest/layout/element_switch_set.h"
#include "guest/layout/layout_slot.h"
#include "guest/layout/layout_view.h"
#include "guest/layout/screen_layout.h"
#include "runtime/guest.h"

namespace guest {

inline constexpr DataAddr layout_engine_object = 0x00500204;  // the EngineObject pointer

// ---- Functions of other areas ------------------------------------------------------------------
GUEST_DECLARE_EU(func_002A11D0);  // projected view base constructor
GUEST_DECLARE_EU(func_002A1130);  // its destructor
GUEST_DECLARE_EU(func_002A0970);  // view part constructor
GUEST_DECLARE_EU(func_002A0780);  // view part viewport
GUEST_DECLARE_EU(func_002A0330);  // view unregistered from the EngineObject
GUEST_DECLARE_EU(func_002A0CF0);  // the engine's draw step of a view
GUEST_DECLARE_EU(func_002AAE80);  // PointerArray reset
GUEST_DECLARE_EU(func_002AB090);  // PointerArray add at an index
GUEST_DECLARE_EU(func_002AAEF0);  // PointerArray remove (first occurrence)
GUEST_DECLARE_EU(func_002A36E0);  // list node constructor
GUEST_DECLARE_EU(func_002A3600);  // list node destructor
GUEST_DECLARE_EU(func_002A35D0);  // list node attachment
GUEST_DECLARE_EU(func_002A38D0);  // perspective matrix
GUEST_DECLARE_EU(func_002AC130);  // Matrix4 identity
GUEST_DECLARE_EU(func_002A2070);  // colour member from bytes
GUEST_DECLARE_EU(func_0015CE20);  // view transform record constructor
GUEST_DECLARE_EU(func_0015CDD0);  // its destructor
GUEST_DECLARE_EU(func_001390A0);  // LayoutView destructor (frame core)
GUEST_DECLARE_EU(func_002BF9A0);  // screen width
GUEST_DECLARE_EU(func_002BF970);  // screen height
GUEST_DECLARE_EU(func_002BF9B0);  // screen aspect factor
GUEST_DECLARE_EU(func_002409D0);  // Node base destructor
GUEST_DECLARE_EU(func_00139F30);  // Task base destructor
GUEST_DECLARE_EU(func_002AC180);  // Matrix4 from sixteen floats
GUEST_DECLARE_EU(func_002A1E20);  // node marked dirty

// ---- Functions of this library called across its files ---------------------------------------
GUEST_DECLARE2(func_00162290, 0x00162290, 0x00162E90);  // LayoutView open
GUEST_DECLARE2(func_00162130, 0x00162130, 0x00162D30);  // LayoutView set_viewport
GUEST_DECLARE2(func_00162600, 0x00162600, 0x00163200);  // ViewClearItem init
GUEST_DECLARE2(func_00161A80, 0x00161A80, 0x00162680);  // LayoutScreen destructor

// The address of the EngineObject.
KV_INLINE u32 layout_engine(GuestContext* ctx) { return ld<u32>(ctx, layout_engine_object); }
// Appends `entry` at the end of the PointerArray `array`.
void layout_append(GuestContext* ctx, u32 array, u32 entry, u32 self);

}  // namespace guest
