// Host fakes of the matrix helpers the effect records call: a matrix copy and the translation
// row set from a Vector4, computed on the host.
#pragma once
#include "tests/support/guest_harness.h"

namespace modes_d_test {

using namespace guest;

inline void fake_matrix_copy(GuestContext* ctx, u32) {
    for (u32 k = 0; k < 64; k += 4) st<u32>(ctx, arg<0>(ctx) + k, ld<u32>(ctx, arg<1>(ctx) + k));  // no poll: host fake
}
inline void fake_matrix_translate(GuestContext* ctx, u32) {
    for (u32 k = 0; k < 16; k += 4) st_f(ctx, arg<0>(ctx) + 48 + k, ld_f(ctx, arg<1>(ctx) + k));  // no poll: host fake
}

}  // namespace modes_d_test
