// Drawable object classes: the drawable base and the classes built on it. The folder's records
// and the functions of other areas its files call (European addresses only).
#pragma once
#include "guest/drawables/drawable_base.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE_EU(func_00141AA0);  // RootObject constructor
GUEST_DECLARE_EU(func_002A2950);  // DrawRecord constructor
GUEST_DECLARE_EU(func_002B1080);  // BlendStatePacket constructor
GUEST_DECLARE_EU(func_002B1430);  // TestStatePacket constructor
GUEST_DECLARE_EU(func_002B2810);  // ColourMember constructor
GUEST_DECLARE_EU(func_002B7B40);  // RenderNode constructor

}  // namespace guest
