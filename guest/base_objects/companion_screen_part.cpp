// The screen part with a companion element: every operation runs the screen part's own and then
// repeats it on the companion (the opacity and the release the other way round), the companion
// follows the part's matrices, and the id's ambient light goes with it into a scene.
#include "guest/base_objects/base_objects.h"

namespace guest {

namespace {

// The result is a guest address, and 0 means the part has no companion, so callers test it before
// making any call on it.
u32 companion_of(GuestContext* ctx, u32 o) { return CompanionScreenPart::companion.get(ctx, o); }

// Allocates companion_size bytes, passes the result through base_objects_need and runs
// func_00152580 on it before returning the address. Nothing is stored in the part here: both
// callers write the result into the companion field themselves.
u32 companion_make(GuestContext* ctx, u32 self) {
    u32 c = base_objects_need(ctx, call(ctx, func_00100670, self, CompanionScreenPart::companion_size), "companion screen part",
                              CompanionScreenPart::companion_size);
    call(ctx, func_00152580, self, c, 1u);
    return c;
}

// The object a root-part thunk reaches: root + (word at root +20) - 2432.
void companion_root_thunk(GuestContext* ctx, GuestFunction target) {
    // The addition is unsigned and wraps, so a negative distance stored as two's complement works
    // too. With root at o + 2432 and a distance of 0, A0 becomes o. Only T9 and A0 are written, so
    // the target receives the caller's other arguments as they came.
    u32 root = arg<0>(ctx);
    u32 distance = ld<u32>(ctx, root + 20);
    set_reg(ctx, T9, distance);
    set_reg(ctx, A0, root + distance - CompanionScreenPart::own_root);
    jump(ctx, target);
}
// The fixed-distance form: a caller holding the address of a part inside the object, such as o +
// node, reaches the target with o itself in A0.
void companion_thunk(GuestContext* ctx, u32 by, GuestFunction target) {
    set_reg(ctx, A0, arg<0>(ctx) - by);
    jump(ctx, target);
}

// Copies upwards one word at a time. The callers pass 16 words, which is one 4x4 matrix of 64
// bytes.
void companion_copy_words(GuestContext* ctx, u32 to, u32 from, u32 words) {
    for (u32 w = 0; w < words; ++w) {
        poll(ctx);
        st<u32>(ctx, to + 4 * w, ld<u32>(ctx, from + 4 * w));
    }
}

}  // namespace

GUEST_FUNCTION_EU(0x003235D0, 0x20, func_003235D0) { jump(ctx, func_001583F0); }

// The second argument is the address of a float, not the float itself. The companion is served
// first and the screen part last.
GUEST_FUNCTION_EU(0x003235F0, 0xA0, func_003235F0) {
    u32 o = arg<0>(ctx), value = arg<1>(ctx);
    u32 c = companion_of(ctx, o);
    if (c != 0) {
        // The flag is 1 for anything below full opacity, not just for zero: 0.5 gives 1, while 1.0
        // gives 0.
        u32 hidden = ld_f(ctx, value) < 1.0f ? 1u : 0u;
        vcall(ctx, ld<u32>(ctx, c + 256), 16, 28, self, hidden);
        call(ctx, func_00152760, self, c, value);
    }
    call(ctx, func_00158400, self, o, value);
}

// The same two arguments go to the part first and then to the companion's slot 128.
GUEST_FUNCTION_EU(0x00323690, 0x60, func_00323690) {
    u32 o = arg<0>(ctx), a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    call(ctx, func_00159430, self, o, a1, a2);
    u32 c = companion_of(ctx, o);
    if (c != 0) vcall(ctx, c, 276, 128, self, a1, a2);
}

// Step: the screen part's, then the companion follows the node matrix and the records' matrices.
GUEST_FUNCTION_EU(0x003236F0, 0xD0, func_003236F0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_00158A80, self, o, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx));
    // Only the low byte of the answer counts. When it is non-zero the part has already stepped,
    // but the companion keeps the matrices it had.
    if ((vcall(ctx, CompanionScreenPart::root.get(ctx, o), 16, 32, self) & 0xFF) != 0) return;
    u32 c = companion_of(ctx, o);
    if (c == 0) return;
    // The node matrix has to be copied before func_002A1E20 runs on the companion's node, or that
    // call would work on the previous step's matrix.
    companion_copy_words(ctx, c + CompanionScreenPart::node, o + CompanionScreenPart::node, 16);
    call(ctx, func_002A1E20, self, c + CompanionScreenPart::node);
    // The limit is the companion's record count, so the part must own at least that many records.
    // Each matrix sits 64 bytes into its record: record 2 has it at 2 * record_size + 64 in both
    // arrays.
    for (u32 i = 0; i < CompanionScreenPart::record_count.get(ctx, c); ++i) {
        poll(ctx);
        u32 at = CompanionScreenPart::record_size * i + 64;
        companion_copy_words(ctx, CompanionScreenPart::records.get(ctx, c) + at, CompanionScreenPart::records.get(ctx, o) + at, 16);
    }
}

// Idle: no loader open or busy, the root drawn out (state 3) or idle, and the companion idle.
GUEST_FUNCTION_EU(0x003237C0, 0x110, func_003237C0) {
    u32 o = arg<0>(ctx);
    for (u32 i = 0; i < CompanionScreenPart::loader_count; ++i) {
        poll(ctx);
        u32 file = o + CompanionScreenPart::loaders + CompanionScreenPart::loader_size * i + 64;
        // The byte is tested first, so the virtual call is made only for a file whose byte is 0.
        // One busy loader is enough to answer 0.
        if (ld<u8>(ctx, file) != 0 || (vcall(ctx, file, 16, 24, self) & 0xFF) != 0) {
            ret(ctx, 0);
            return;
        }
    }
    u32 state = call(ctx, func_001419B0, self, CompanionScreenPart::root.get(ctx, o));
    if (state != 3 && state != 0) {
        ret(ctx, 0);
        return;
    }
    u32 c = companion_of(ctx, o);
    // A part without a companion counts as idle here, since nothing else is left to wait for.
    ret(ctx, c == 0 || (vcall(ctx, c, 276, 28, self) & 0xFF) != 0 ? 1u : 0u);
}

// After both have received the scene, func_00308550 is asked with the part's id, as the companion
// has none of its own here, and its result goes to func_001CA990 together with the companion.
GUEST_FUNCTION_EU(0x003238D0, 0x60, func_003238D0) {
    u32 o = arg<0>(ctx), scene = arg<1>(ctx);
    call(ctx, func_00159540, self, o, scene);
    u32 c = companion_of(ctx, o);
    if (c == 0) return;
    vcall(ctx, c, 276, 24, self, scene);
    call(ctx, func_001CA990, self, c, call(ctx, func_00308550, self, (u32)CompanionScreenPart::id.get(ctx, o)));
}

// Built like func_003238D0, but through the companion's slot 20 and func_001CA9B0.
GUEST_FUNCTION_EU(0x00323930, 0x70, func_00323930) {
    u32 o = arg<0>(ctx), scene = arg<1>(ctx);
    call(ctx, func_00159560, self, o, scene);
    u32 c = companion_of(ctx, o);
    if (c == 0) return;
    vcall(ctx, c, 276, 20, self, scene);
    call(ctx, func_001CA9B0, self, c, call(ctx, func_00308550, self, (u32)CompanionScreenPart::id.get(ctx, o)));
}

// This and the next two pass straight on to the screen part with all argument registers untouched;
// the companion takes no part.
GUEST_FUNCTION_EU(0x003239A0, 0x20, func_003239A0) { jump(ctx, func_001592E0); }
GUEST_FUNCTION_EU(0x003239C0, 0x20, func_003239C0) { jump(ctx, func_00159300); }
GUEST_FUNCTION_EU(0x003239E0, 0x20, func_003239E0) { jump(ctx, func_00159340); }

// Set-up: the screen part's, then the data block handed to the companion once.
GUEST_FUNCTION_EU(0x00323A00, 0xC0, func_00323A00) {
    u32 o = arg<0>(ctx);
    call(ctx, func_001598A0, self, o, arg<1>(ctx), arg<2>(ctx), arg<3>(ctx));
    u32 c = companion_of(ctx, o);
    // The part's own set-up runs on every call, the rest once. The handed flag blocks repeats
    // until a load or a release clears it.
    if (c == 0 || CompanionScreenPart::handed.get(ctx, o) != 0) return;
    u32 block = CompanionScreenPart::block.get(ctx, o);
    call(ctx, func_0013FED0, self, block);
    u16 flags = CompanionScreenPart::entry_flags.get(ctx, o);
    if (flags != 0) call(ctx, func_0013FE60, self, block, (u32)flags);
    vcall(ctx, c, 276, 124, self, block, CompanionScreenPart::matrix.get(ctx, o) != 0 ? 1u : 0u);
    u32 entries = ld<u32>(ctx, CompanionScreenPart::display.get(ctx, o) + 12);
    // Entries are 64 bytes apart and picked by the global display index: index 1 gives entries +
    // 64.
    vcall(ctx, c, 276, 32, self, entries + 64 * (u32)ld<s32>(ctx, CompanionScreenPart::display_index), 0u);
    // The block is given up only after both companion calls have run. Clearing the field
    // afterwards keeps the release from passing the same address again.
    call(ctx, func_00100430, self, block);
    CompanionScreenPart::block.set(ctx, o, 0);
    CompanionScreenPart::handed.set(ctx, o, 1);
}

// The block and the companion go before the screen part's own release. A non-zero block_shared
// leaves the block alone, and the cleared companion field makes later operations skip that half.
GUEST_FUNCTION_EU(0x00323AC0, 0x70, func_00323AC0) {
    u32 o = arg<0>(ctx);
    if (CompanionScreenPart::block_shared.get(ctx, o) == 0) call(ctx, func_00100430, self, CompanionScreenPart::block.get(ctx, o));
    CompanionScreenPart::block.set(ctx, o, 0);
    u32 c = companion_of(ctx, o);
    if (c != 0) vcall(ctx, c, 276, 8, self, 1u);
    CompanionScreenPart::companion.set(ctx, o, 0);
    call(ctx, func_0015AB10, self, o);
    CompanionScreenPart::block_shared.set(ctx, o, 0);
    CompanionScreenPart::handed.set(ctx, o, 0);
}

// Copy: the block is shared with the source, its companion cloned.
GUEST_FUNCTION_EU(0x00323B30, 0x80, func_00323B30) {
    u32 o = arg<0>(ctx), other = arg<1>(ctx);
    call(ctx, func_0015B530, self, o, other);
    // Only the address is copied, so both parts now name the same block. The companion, in
    // contrast, is a new object filled from the source's through slot 136.
    CompanionScreenPart::block.set(ctx, o, CompanionScreenPart::block.get(ctx, other));
    u32 source = companion_of(ctx, other);
    if (source == 0) return;
    u32 c = companion_make(ctx, self);
    CompanionScreenPart::companion.set(ctx, o, c);
    vcall(ctx, c, 276, 136, self, source);
}

// Counts pending loads from 0 to 2: one if the screen part reports any, and one more if the
// companion's loader is open or busy. The loader is looked at only when a companion exists.
GUEST_FUNCTION_EU(0x00323BB0, 0x90, func_00323BB0) {
    u32 o = arg<0>(ctx);
    u32 count = call(ctx, func_0015A400, self, o) != 0 ? 1 : 0;
    if (companion_of(ctx, o) != 0) {
        u32 file = o + CompanionScreenPart::loader_file;
        if (CompanionScreenPart::loader_open.get(ctx, o) != 0 || (vcall(ctx, file, 16, 24, self) & 0xFF) != 0) ++count;
    }
    ret(ctx, count & 0xFFFF);
}

// $a2, which the set-up step passes on, is the loads' animation choice.
GUEST_FUNCTION_EU(0x00323C40, 0xA0, func_00323C40) {
    u32 o = arg<0>(ctx);
    u16 id = (u16)arg<1>(ctx);
    CompanionScreenPart::id.set(ctx, o, id);
    call(ctx, func_0015A5D0, self, o, (u32)id, arg<2>(ctx));
    // One word per id, so id 5 reads the word at table + 20. A zero word means that this id has no
    // companion.
    u32 table_entry = ld<u32>(ctx, CompanionScreenPart::companion_table + 4 * id);
    if (table_entry != 0) {
        CompanionScreenPart::companion.set(ctx, o, companion_make(ctx, self));
        // The loader gets the address of the block field, not its present value.
        call(ctx, func_0015BB30, self, o + CompanionScreenPart::loader, table_entry, CompanionScreenPart::block.addr(o), 1u);
    } else {
        CompanionScreenPart::block.set(ctx, o, 0);
    }
    // Lets the next set-up hand the new block over.
    CompanionScreenPart::handed.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x00323CE0, 0x100, func_00323CE0) {
    u32 o = arg<0>(ctx);
    // Just the low 16 bits decide whether the matrix and the root held inside the object are used
    // and built. They are prepared before func_0015B040, which is then called with 0.
    if ((s16)arg<1>(ctx) != 0) {
        CompanionScreenPart::matrix.set(ctx, o, o + CompanionScreenPart::own_matrix);
        CompanionScreenPart::root.set(ctx, o, o + CompanionScreenPart::own_root);
        call(ctx, func_002AC130, self, o + CompanionScreenPart::own_matrix);
        call(ctx, func_00141AA0, self, o + CompanionScreenPart::own_root);
    }
    call(ctx, func_0015B040, self, o, 0u);
    // Comes after func_0015B040 so that this class's tables are the ones left in place.
    model_element_level_install(ctx, o, CompanionScreenPart::vt_level, CompanionScreenPart::own_root);
    CompanionScreenPart::handed.set(ctx, o, 0);
    CompanionScreenPart::companion.set(ctx, o, 0);
    model_part_loader_build(ctx, o + CompanionScreenPart::loader, self);
    CompanionScreenPart::block.set(ctx, o, 0);
    ret(ctx, o);
}

// These thunks let a caller holding an inner part reach the whole object. The first four take the
// distance from the word stored at the root, the next three subtract the node offset and the last
// subtracts 704.
GUEST_FUNCTION_EU(0x00323DE0, 0x10, func_00323DE0) { companion_root_thunk(ctx, func_001E6EF0); }
GUEST_FUNCTION_EU(0x00323DF0, 0x10, func_00323DF0) { companion_root_thunk(ctx, func_003237C0); }
GUEST_FUNCTION_EU(0x00323E00, 0x10, func_00323E00) { companion_root_thunk(ctx, func_00323AC0); }
GUEST_FUNCTION_EU(0x00323E10, 0x10, func_00323E10) { companion_root_thunk(ctx, func_001E6A70); }
GUEST_FUNCTION_EU(0x00323E20, 0x10, func_00323E20) { companion_thunk(ctx, CompanionScreenPart::node, func_00323690); }
GUEST_FUNCTION_EU(0x00323E30, 0x10, func_00323E30) { companion_thunk(ctx, CompanionScreenPart::node, func_003236F0); }
GUEST_FUNCTION_EU(0x00323E40, 0x10, func_00323E40) { companion_thunk(ctx, CompanionScreenPart::node, func_001E6A70); }
GUEST_FUNCTION_EU(0x00323E50, 0x10, func_00323E50) { companion_thunk(ctx, 704, func_001E6A70); }

}  // namespace guest
