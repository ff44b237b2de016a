// The class levels of the model copy element: each installs four tables (its primary one at
// +276, the vertex stream part's at +432, the +760 member's and the RootObject's) and the
// RootObject's displacement, before its own steps run.
#pragma once
#include "runtime/guest.h"

namespace guest {

struct ModelCopyTables {
    u32 primary, stream, member, root;
};
// The copy's base level and the ModelCopy over it.
constexpr ModelCopyTables k_model_copy_base_tables{0x004D1BC0, 0x004D1C08, 0x004D1C28, 0x004D1C60};
constexpr ModelCopyTables k_model_copy_tables{0x004D1AF0, 0x004D1B38, 0x004D1B58, 0x004D1B98};

// A level's tables and the displacement of the RootObject (the pointer at +256) from where this
// level's complete object keeps it.
KV_INLINE void model_copy_level_install(GuestContext* ctx, u32 o, const ModelCopyTables& t, u32 complete_root) {
    u32 root = ld<u32>(ctx, o + 256);
    st<u32>(ctx, o + 276, t.primary);
    st<u32>(ctx, o + 432, t.stream);
    st<u32>(ctx, o + 760, t.member);
    st<u32>(ctx, root + 16, t.root);
    st<u32>(ctx, root + 20, o + complete_root - root);
}

}  // namespace guest
