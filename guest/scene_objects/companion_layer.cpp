// The companion layer of the fighters' mode managers: a second, optional companion element with
// the data file its id chooses, loaded beside the base class's own and handed over once.
#include "guest/factory_methods_a/model_copy_level.h"
#include "guest/text_archive/model_part_loader.h"
#include "guest/scene_objects/scene_objects.h"

namespace guest {

// Keeps an optional companion element beside the base class's own loading. A request flag, raised
// before set-up, makes set-up build the companion and start the file its id selects. The poll
// waits until both the base and that load are idle, then hands the data over a single time.
// Release drops the buffer and the companion and lowers the flag, so a further companion needs a
// fresh request. The remaining functions pass calls to the base or adjust the object pointer for
// calls that arrive through an inner part.
GUEST_DECLARE(func_00100430);     // array release
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE2(func_0013FED0, 0x0013FED0, 0x001400B0);  // relocate a loaded block
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_00152580, 0x00152580, 0x001530D0);  // composite element constructor
GUEST_DECLARE_EU(func_0015BB30);  // file load: start
GUEST_DECLARE_EU(func_001E6D20);  // ModeManagerBase destructor
GUEST_DECLARE_EU(func_001E6EF0);
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // matrix identity
GUEST_DECLARE_EU(func_002B9E60);  // shadow_stage_set_subject
GUEST_DECLARE_EU(func_002BAA30);
GUEST_DECLARE_EU(func_002BAAD0);  // companion_layer_release
GUEST_DECLARE_EU(func_003235D0);
GUEST_DECLARE_EU(func_003235F0);  // base: opacity
GUEST_DECLARE_EU(func_00323690);
GUEST_DECLARE_EU(func_003236F0);
GUEST_DECLARE_EU(func_003237C0);
GUEST_DECLARE_EU(func_003238D0);
GUEST_DECLARE_EU(func_00323930);
GUEST_DECLARE_EU(func_00323AC0);  // base: release
GUEST_DECLARE_EU(func_00323BB0);  // base: poll
GUEST_DECLARE_EU(func_00323C40);  // base: set-up
GUEST_DECLARE_EU(func_00323CE0);  // base constructor

namespace {
constexpr u32 companion_data_table = 0x0048F9B0;  // u32 file per 16-bit id, 0 = none
constexpr u32 companion_element_size = 960, companion_element_root = 916;

// Turns a pointer to the root part back into the object start: the word at +20 is added as an
// adjustment, then the root's offset is taken off. With a word of 0 the result is simply part
// minus root_offset. It must run before the jump, whose target reads the object from A0.
void companion_root_thunk(GuestContext* ctx) {
    u32 part = arg<0>(ctx), word = ld<u32>(ctx, part + 20);
    set_reg(ctx, T9, word);
    set_reg(ctx, A0, part + word - CompanionLayer::root_offset);
}
}  // namespace

GUEST_FUNCTION_EU(0x002BADB0, 0x110, func_002BADB0) {
    u32 o = arg<0>(ctx);
    // Just the low 16 bits count, so 0x10000 skips this block like 0. A caller passing 0 must have
    // set up the root itself, as func_002BAC40 does for the companion before its own constructor
    // call with 0.
    if ((s16)(arg<1>(ctx) & 0xFFFF) != 0) {
        st<u32>(ctx, o + 912, o + CompanionLayer::matrix);
        st<u32>(ctx, o + 256, o + CompanionLayer::root_offset);
        call(ctx, func_002AC130, self, o + CompanionLayer::matrix);
        call(ctx, func_00141AA0, self, o + CompanionLayer::root_offset);
    }
    call(ctx, func_00323CE0, self, o, 0u);
    static constexpr ModelElementTables k_vt{0x004DBA90, 0x004DBAD8, 0x004DBAF8, 0x004DBB58};
    // Installed after the base constructor has returned, so that this class's tables are the ones
    // left in place.
    model_element_level_install(ctx, o, k_vt, CompanionLayer::root_offset);
    CompanionLayer::done.set(ctx, o, 0);
    CompanionLayer::requested.set(ctx, o, 0);
    CompanionLayer::loading.set(ctx, o, 0);
    CompanionLayer::companion.set(ctx, o, 0);
    u32 load = o + CompanionLayer::load;
    model_part_loader_build(ctx, load, self);
    CompanionLayer::buffer.set(ctx, o, 0);
    ret(ctx, o);
}

// The value ($a2) goes on to the screen part's loads, which take it as whether to load the model's
// animation package.
GUEST_FUNCTION_EU(0x002BAC40, 0x160, func_002BAC40) {
    u32 o = arg<0>(ctx), id = arg<1>(ctx);
    call(ctx, func_00323C40, self, o, id, arg<2>(ctx));
    // Without a request the companion fields are left alone and just the base set-up runs.
    if (CompanionLayer::requested.get(ctx, o) != 0) {
        u32 e = call(ctx, func_00100670, self, companion_element_size);
        // The poll hands the companion its data unchecked: without it the layer cannot go on.
        if (e == 0) fatal(ctx, "func_002BAC40: no memory for %u bytes", companion_element_size);
        // The root pointer and the root object come before the composite constructor, which is
        // passed 0 here.
        st<u32>(ctx, e + 256, e + companion_element_root);
        call(ctx, func_00141AA0, self, e + companion_element_root);
        call(ctx, func_00152580, self, e, 0u);
        model_element_level_install(ctx, e, k_model_copy_base_tables, companion_element_root);
        st<u32>(ctx, e + 912, 0);
        // The second install must follow the first, so that these tables are the ones that stay.
        model_element_level_install(ctx, e, k_model_copy_tables, companion_element_root);
        // The index is the low half of the id: id 3 reads the word at 0x0048F9BC.
        u32 file = ld<u32>(ctx, companion_data_table + 4 * (id & 0xFFFF));
        CompanionLayer::companion.set(ctx, o, e);
        // An id without a file still gets a companion; loading stays 0, which sends the poll down
        // its path without a buffer.
        if (file == 0) {
            CompanionLayer::buffer.set(ctx, o, 0);
            CompanionLayer::loading.set(ctx, o, 0);
        } else {
            // The load receives the address of the buffer field, and the poll later takes the
            // block from there.
            call(ctx, func_0015BB30, self, o + CompanionLayer::load, file, CompanionLayer::buffer.addr(o), 1u);
            CompanionLayer::loading.set(ctx, o, 1);
        }
    }
    CompanionLayer::done.set(ctx, o, 0);
}

// Returns 1 while anything is busy. If the base is idle but the archive is not, busy is 1 and
// nothing is handed over; the next poll that finds both idle does the hand-over and returns 0.
GUEST_FUNCTION_EU(0x002BAB40, 0x100, func_002BAB40) {
    u32 o = arg<0>(ctx);
    u16 busy = 0;
    if (call(ctx, func_00323BB0, self, o) != 0) ++busy;
    if (CompanionLayer::loading.get(ctx, o) != 0) {
        u32 archive = o + CompanionLayer::archive;
        u32 answer = ld<u8>(ctx, archive);
        // A nonzero byte already means busy; the virtual call is made just when it is 0, and the
        // low byte of its answer decides.
        if (answer == 0) answer = vcall(ctx, archive, 16, 24, self);
        if ((answer & 0xFF) != 0) ++busy;
    }
    if (CompanionLayer::done.get(ctx, o) == 0 && busy == 0) {
        if (CompanionLayer::requested.get(ctx, o) != 0) {
            u32 c = CompanionLayer::companion.get(ctx, o);
            if (CompanionLayer::loading.get(ctx, o) == 0) {
                vcall(ctx, c, 276, 164, self, o);
            } else {
                u32 buffer = CompanionLayer::buffer.get(ctx, o);
                // Relocation has to precede the hand-over, since the companion is given this same
                // block.
                call(ctx, func_0013FED0, self, buffer);
                vcall(ctx, c, 276, 160, self, buffer, o);
                call(ctx, func_00100430, self, buffer);
                // Cleared because the block has just been released; otherwise func_002BAAD0 would
                // release it again.
                CompanionLayer::buffer.set(ctx, o, 0);
            }
        }
        // Set even when no companion was requested, so later polls skip this block until set-up or
        // release clears it.
        CompanionLayer::done.set(ctx, o, 1);
    }
    ret(ctx, busy != 0 ? 1 : 0);
}

GUEST_FUNCTION_EU(0x002BAAD0, 0x70, func_002BAAD0) {
    u32 o = arg<0>(ctx);
    call(ctx, func_00323AC0, self, o);
    call(ctx, func_00100430, self, CompanionLayer::buffer.get(ctx, o));
    CompanionLayer::buffer.set(ctx, o, 0);
    if (CompanionLayer::requested.get(ctx, o) != 0) {
        u32 c = CompanionLayer::companion.get(ctx, o);
        if (c != 0) vcall(ctx, c, 276, 8, self, 1u);
        CompanionLayer::companion.set(ctx, o, 0);
        // Lowered together with the companion pointer, because the poll calls through that pointer
        // whenever the flag is set.
        CompanionLayer::requested.set(ctx, o, 0);
    }
    CompanionLayer::done.set(ctx, o, 0);
}

// Must be called before func_002BAC40, which reads the flag to build the companion. The flag holds
// until release.
GUEST_FUNCTION_EU(0x002BADA0, 0x10, func_002BADA0) { CompanionLayer::requested.set(ctx, arg<0>(ctx), 1); }

GUEST_FUNCTION_EU(0x002BA960, 0x90, func_002BA960) {
    u32 o = arg<0>(ctx), v = arg<1>(ctx);
    u32 c = CompanionLayer::companion.get(ctx, o);
    if (c != 0) {
        u32 root = ld<u32>(ctx, c + 256);
        // The argument v is the address of a float. A value of 0.99 passes 1 to the companion's
        // root, while 1.0 passes 0.
        vcall(ctx, root, 16, 28, self, ld_f(ctx, v) < 1.0f ? 1u : 0u);
    }
    call(ctx, func_003235F0, self, o, v);
}

GUEST_FUNCTION_EU(0x002BAAA0, 0x30, func_002BAAA0) {
    u32 o = arg<0>(ctx);
    // The companion goes along as it stands, which is 0 when none was built.
    call(ctx, func_002B9E60, self, arg<1>(ctx), CompanionLayer::companion.get(ctx, o), arg<2>(ctx));
    ret(ctx, o);
}

// Forwarders to the base class.
GUEST_FUNCTION_EU(0x002BA940, 0x20, func_002BA940) { jump(ctx, func_003235D0); }
GUEST_FUNCTION_EU(0x002BA9F0, 0x20, func_002BA9F0) { jump(ctx, func_00323690); }
GUEST_FUNCTION_EU(0x002BAA10, 0x20, func_002BAA10) { jump(ctx, func_003236F0); }
GUEST_FUNCTION_EU(0x002BAA60, 0x20, func_002BAA60) { jump(ctx, func_003238D0); }
GUEST_FUNCTION_EU(0x002BAA80, 0x20, func_002BAA80) { jump(ctx, func_00323930); }
// A call rather than a jump, because the answer is reduced to 0 or 1 from its low byte: 0x100
// gives 0.
GUEST_FUNCTION_EU(0x002BAA30, 0x30, func_002BAA30) { ret(ctx, (call(ctx, func_003237C0, self) & 0xFF) != 0 ? 1 : 0); }

// Thunks of the class's vtables.
GUEST_FUNCTION_EU(0x002BAEC0, 0x10, func_002BAEC0) {
    companion_root_thunk(ctx);
    jump(ctx, func_001E6EF0);
}
GUEST_FUNCTION_EU(0x002BAED0, 0x10, func_002BAED0) {
    companion_root_thunk(ctx);
    jump(ctx, func_002BAA30);
}
GUEST_FUNCTION_EU(0x002BAEE0, 0x10, func_002BAEE0) {
    companion_root_thunk(ctx);
    jump(ctx, func_002BAAD0);
}
GUEST_FUNCTION_EU(0x002BAEF0, 0x10, func_002BAEF0) {
    companion_root_thunk(ctx);
    jump(ctx, func_001E6D20);
}
GUEST_FUNCTION_EU(0x002BAF00, 0x10, func_002BAF00) {
    // This entry and the next take off a fixed offset, 288 here and 704 there, without reading an
    // adjustment word from the part.
    set_reg(ctx, A0, arg<0>(ctx) - 288);
    jump(ctx, func_001E6D20);
}
GUEST_FUNCTION_EU(0x002BAF10, 0x10, func_002BAF10) {
    set_reg(ctx, A0, arg<0>(ctx) - 704);
    jump(ctx, func_001E6D20);
}

}  // namespace guest
