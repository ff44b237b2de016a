// Must not compile: a European data address that no range of the release layout moves, written
// without its Japanese address.
#include "guest/release_layout.h"

namespace guest {
constexpr DataAddr outside = 0x00460000;
}  // namespace guest
