// The class levels of the model copy element over the model element: its base's and its own
// tables, installed by model_element_level_install.
#pragma once
#include "guest/element2d/model_element.h"
#include "runtime/guest.h"

namespace guest {

constexpr ModelElementTables k_model_copy_base_tables{0x004D1BC0, 0x004D1C08, 0x004D1C28, 0x004D1C60};
constexpr ModelElementTables k_model_copy_tables{0x004D1AF0, 0x004D1B38, 0x004D1B58, 0x004D1B98};

}  // namespace guest
