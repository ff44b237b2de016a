// The layout library: the colour record, layout views and screens, layout slots and items,
// element switch sets, the screen layout base and the package object-type switch. What the
// folder's files share: its records and the functions they call across files and beyond.
#pragma once
#include "guest/element2d/element2d.h"
#include "guest/layout/colour_rgba.h"
#include "guest/layout/layout_view.h"
#include "runtime/guest.h"

namespace guest {

}  // namespace guest
