// The placed model's poll and package build: once its file is read, the package's typed entries
// become model slots of composite elements, package element sets for their textures and part
// slots for its locator blocks; a preset object with several animation keys gets its copies.
#include "guest/objects_m/placed_model.h"

namespace guest {

// Polls a placed model's loading and turns the finished package into objects. The poll first waits
// for the preset and makes its copies, then waits for the package and starts the build. The build
// counts the package entries by type to size the model and part slot arrays, links the animation
// sets, and then walks the entries in file order, filling the slots through two running indices.
// Sets must be linked before that walk because they decide how many elements a model gets. The
// slot constructors and destructors here keep unfilled slots valid for teardown.
GUEST_DECLARE(func_00100530);     // game heap array allocation
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_00100430);     // game heap array release
GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_001022C0);     // array deletion
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // ResourcePackage attach
GUEST_DECLARE_EU(func_00156990);  // ResourcePackage count of a type
GUEST_DECLARE2(func_0013FED0, 0x0013FED0, 0x001400B0);  // relocate a data block
GUEST_DECLARE2(func_0013FE60, 0x0013FE60, 0x00140040);  // set a model flag value
GUEST_DECLARE2(func_001F2320, 0x001F2320, 0x001F4160);  // hand a set's textures to an element list
GUEST_DECLARE2(func_001F2640, 0x001F2640, 0x001F4480);  // PackageElementSet constructor
GUEST_DECLARE_EU(func_001F2450);  // PackageElementSet rebuild
GUEST_DECLARE_EU(func_001E3CE0);  // part slot set-up
GUEST_DECLARE_EU(func_001E1E90);  // build

namespace {

constexpr u32 build_composite_size = 768, build_copy_size = 416, build_set_size = 24;
constexpr u32 build_mode_1000 = 0x004FFB04, build_mode_1002 = 0x004FFB08;
constexpr u32 build_flag_a = 0x004FFAF4, build_flag_b = 0x004FFAF8;

// An array of n elements through the guest runtime's array construction; the build fills every
// one of them, so a block the heap cannot supply ends the program.
u32 build_array(GuestContext* ctx, u32 n, u32 size, u32 ctor, u32 dtor, const char* what, u32 ra) {
    // 16 bytes are added for the array header, so three model slots need 3 * 16 + 16 = 64 bytes. A
    // count of zero still asks for those 16 bytes.
    u32 bytes = n * size + 16;
    u32 block = call(ctx, func_00100530, ra, bytes);
    if (block == 0) fatal(ctx, "placed model build: no %s array of %u bytes", what, bytes);
    return call(ctx, func_00102580, ra, block, ctor, dtor, size, n);
}

// A package element set built over TIM2 pictures of the entry.
u32 build_set(GuestContext* ctx, u32 ra) {
    u32 set = call(ctx, func_00100670, ra, build_set_size);
    if (set == 0) fatal(ctx, "placed model build: no element set of %u bytes", build_set_size);
    // The constructor runs here, but the set has no pictures until build_set_fill gives it the
    // entry's data.
    call(ctx, func_001F2640, ra, set);
    return set;
}
void build_set_fill(GuestContext* ctx, u32 o, u32 set, u32 data, u32 ra) {
    // The two flag constants are passed as guest addresses, not as the values stored there.
    call(ctx, func_001F2450, ra, set, data, PlacedModel::parameter.get(ctx, o), build_flag_a, build_flag_b, 0u);
}

void build_skip_log(u32 type, u32 entry_index) {
    static bool build_logged;
    // One message is logged per run, whatever the number of skipped entries.
    if (!build_logged)
        log_line("guest", "placed model build: picture entry %u (type %u) has no slot after it; skipped", entry_index, type);
    build_logged = true;
}

}  // namespace

// Destroys a part slot. It releases the objects at +4 and +8 and the array at +12, but merely
// clears the word at +0, which is not released here.
GUEST_FUNCTION_EU(0x001E1500, 0xB0, func_001E1500) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p == 0) return ret(ctx, 0);
    st<u32>(ctx, p + 20, 0x004D05A8);
    if (ld<u32>(ctx, p + 4) != 0) {
        vcall(ctx, ld<u32>(ctx, p + 4), 12, 8, self, 1u);
        st<u32>(ctx, p + 4, 0);
    }
    if (ld<u32>(ctx, p + 8) != 0) {
        vcall(ctx, ld<u32>(ctx, p + 8), 20, 8, self, 1u);
        st<u32>(ctx, p + 8, 0);
    }
    call(ctx, func_00100430, self, ld<u32>(ctx, p + 12));
    st<u32>(ctx, p + 12, 0);
    st<u32>(ctx, p, 0);
    // A positive low half of the flags also frees the slot's own block; elements of an array must
    // be destroyed without it.
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, p);
    ret(ctx, p);
}

// Clearing the pointers is what lets the destructor skip the objects of a slot that the build did
// not fill.
GUEST_FUNCTION_EU(0x001E15B0, 0x30, func_001E15B0) {
    u32 p = arg<0>(ctx);
    st<u32>(ctx, p + 20, 0x004D05A8);
    for (u32 off = 0; off < 16; off += 4) st<u32>(ctx, p + off, 0);  // no poll: four words
    st<u16>(ctx, p + 16, 0);
    ret(ctx, p);
}

// Returns 1 while the preset or the package is still busy and 0 once nothing is left to wait for,
// so callers repeat it until it gives 0.
GUEST_FUNCTION_EU(0x001E1CE0, 0x1B0, func_001E1CE0) {
    u32 o = arg<0>(ctx);
    u32 leader = PlacedModel::preset.get(ctx, o);
    if (leader != 0) {
        if (vcall(ctx, leader, 56, 156, self) != 0) return ret(ctx, 1);
        u32 k = 0, bindings = PlacedModel::bindings.get(ctx, o);
        if (bindings != 0) {
            u32 set = ld<u32>(ctx, bindings + 4);
            // One copy is needed for each key after the first: four keys give three copies, and a
            // set with fewer than two keys gives none.
            if (ld<u8>(ctx, set + 42) != 0 && ld<u16>(ctx, set + 56) >= 2) k = ld<u16>(ctx, set + 56) - 1u;
        }
        PlacedModel::copy_count.set(ctx, o, (u16)k);
        // The copies are made once; later polls find the array and only store the count again.
        if (k != 0 && PlacedModel::copies.get(ctx, o) == 0) {
            u32 block = call(ctx, func_00100530, self, k * build_copy_size + 16);
            u32 first = block != 0 ? call(ctx, func_00102580, self, block, 0x0019EFE0u, 0x00162F60u, build_copy_size, k) : 0u;
            PlacedModel::copies.set(ctx, o, first);
            // The game follows the leader through every copy whether or not the array exists.
            for (u32 j = 0; first != 0 && j < PlacedModel::copy_count.get(ctx, o); ++j) {
                poll(ctx);
                u32 copy = first + build_copy_size * j;
                // The model's parameter goes into the copy before the virtual call that ties it to
                // the leader.
                st<u32>(ctx, copy + 408, PlacedModel::parameter.get(ctx, o));
                vcall(ctx, copy, 56, 152, self, leader, 0u, 0u);
            }
        }
    }
    u32 pkg = o + PlacedModel::package;
    // A zero first byte in the package means there is no file to wait for, as with a model made
    // from a preset alone.
    if (ld<u8>(ctx, pkg) == 0) return ret(ctx, 0);
    if (vcall(ctx, pkg, PlacedModel::package_vtable, 24, self) != 0) return ret(ctx, 1);
    vcall(ctx, pkg, PlacedModel::package_vtable, 28, self);
    // The build reads the file buffer in place, so it runs only after the package's call at 24 has
    // reported that nothing is pending.
    call(ctx, func_001E1E90, self, o, PlacedModel::file_buffer.get(ctx, o));
    ret(ctx, 0);
}

// Builds the slots in two passes over the package: counting by type, then creating. The counts
// must agree with the walk, since mi and pi advance once per counted entry.
GUEST_FUNCTION_EU(0x001E1E90, 0x540, func_001E1E90) {
    u32 o = arg<0>(ctx), data = arg<1>(ctx), pkg = o + PlacedModel::package;
    call(ctx, func_001569F0, self, pkg, data);
    u32 n = 0;
    static constexpr u32 model_types[3] = {0, 100, 200};
    for (u32 t : model_types) {
        poll(ctx);
        n += call(ctx, func_00156990, self, pkg, t);
    }
    PlacedModel::model_count.set(ctx, o, (u16)n);
    u32 models = build_array(ctx, n, PlacedModel::model_slot_size, 0x001E2450u, 0x001E23D0u, "model slot", self);
    PlacedModel::model_slots.set(ctx, o, models);
    u32 bindings = PlacedModel::bindings.get(ctx, o);
    for (u32 i = 0; bindings != 0 && i < PlacedModel::binding_count.get(ctx, o); ++i) {
        poll(ctx);
        u32 b = bindings + 12 * i;
        // A binding is linked only when its stored slot number equals its own index and such a
        // slot exists.
        if (ld<u16>(ctx, b + 8) != i || i >= n) continue;
        u32 set = ld<u32>(ctx, b + 4), keys = ld<u16>(ctx, set + 56);
        st<u32>(ctx, models + 16 * i + 8, set);
        // The first key is shared by the whole slot, so four keys make three elements; zero or one
        // key makes one.
        st<u16>(ctx, models + 16 * i + 12, (u16)(keys >= 2 ? keys - 1 : 1));
    }
    u32 m = call(ctx, func_00156990, self, pkg, 1000u) + call(ctx, func_00156990, self, pkg, 1002u);
    // Without such entries no part array is made, and the part count is not written here.
    if (m != 0) {
        PlacedModel::part_slots.set(ctx, o,
                                    build_array(ctx, m, PlacedModel::part_slot_size, 0x001E15B0u, 0x001E1500u, "part slot", self));
        PlacedModel::part_count.set(ctx, o, (u16)m);
    }
    u32 mi = 0, pi = 0, parts = PlacedModel::part_slots.get(ctx, o);
    // The entry tables are read from the package after the attach call, which was given the file
    // data.
    u32 count = ld<u16>(ctx, pkg + 32), types = ld<u32>(ctx, pkg + 28), offsets = ld<u32>(ctx, pkg + 20),
        base = ld<u32>(ctx, pkg + 24);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 t = ld<u16>(ctx, types + 2 * i), d = base + ld<u32>(ctx, offsets + 4 * i);
        // These addresses may lie one past the array once its last slot is used, so they are valid
        // only in the cases that check or consume a slot.
        u32 slot = models + 16 * mi, part = parts + 24 * pi;
        switch (t) {
            case 0:
            case 100:
            case 200: {
                // The element count was settled by the constructor (1) or the binding loop above.
                u32 e = ld<u16>(ctx, slot + 12);
                u32 first = build_array(ctx, e, build_composite_size, 0x00150D60u, 0x00150E60u, "composite element", self);
                st<u32>(ctx, slot, first);
                // The data block is relocated once, ahead of the loop, because all elements of the
                // slot are built on the same block.
                call(ctx, func_0013FED0, self, d);
                if (t == 200) call(ctx, func_0013FE60, self, d, 1u);
                u32 rec = PlacedModel::record.get(ctx, o);
                if (rec != 0) {
                    u32 sel = ld<u16>(ctx, rec + 6);
                    // The record's selector at +6 maps 6 to 2, 5 to 4 and 4 to 1; other values set
                    // nothing.
                    u32 value = sel == 6 ? 2 : sel == 5 ? 4 : sel == 4 ? 1 : 0;
                    if (value != 0) call(ctx, func_0013FE60, self, d, value);
                }
                for (u32 k = 0; k < ld<u16>(ctx, slot + 12); ++k) {
                    poll(ctx);
                    u32 element = first + build_composite_size * k;
                    vcall(ctx, element, 12, 12, self, d, 1u, 1u);
                    u32 set = ld<u32>(ctx, slot + 4);
                    // The textures come from a picture entry that stood earlier in the package and
                    // left its set in this slot. The element's list is read after the virtual call
                    // that sets the element up.
                    if (set != 0) call(ctx, func_001F2320, self, set, ld<u32>(ctx, element));
                    st<u32>(ctx, ld<u32>(ctx, ld<u32>(ctx, element) + 256) + 4, 2);
                }
                ++mi;
                break;
            }
            case 1:
            case 1001: {
                // The game stores the set in the slot after it, which a package that ends on a
                // picture entry does not have.
                bool has_slot = t == 1 ? mi < n : pi < m;
                if (!has_slot) {
                    build_skip_log(t, i);
                    break;
                }
                u32 set = build_set(ctx, self);
                // A picture entry does not advance an index: its set waits in the slot that the
                // next model or part entry will fill.
                st<u32>(ctx, t == 1 ? slot + 4 : part + 8, set);
                build_set_fill(ctx, o, set, d, self);
                break;
            }
            case 1000:
            case 1002:
                // The mode is stored before the set-up call, which receives the slot and can read
                // it there.
                st<u16>(ctx, part + 16, ld<u16>(ctx, t == 1000 ? build_mode_1000 : build_mode_1002));
                call(ctx, func_001E3CE0, self, part, d, PlacedModel::parameter.get(ctx, o));
                ++pi;
                break;
            default: break;
        }
    }
}

// Destroys a model slot. The element array is deleted with the same element destructor that the
// build named when it constructed the array.
GUEST_FUNCTION_EU(0x001E23D0, 0x80, func_001E23D0) {
    u32 s = arg<0>(ctx), flags = arg<1>(ctx);
    if (s == 0) return ret(ctx, 0);
    call(ctx, func_001022C0, self, ld<u32>(ctx, s), 0x00150E60u);
    st<u32>(ctx, s, 0);
    if (ld<u32>(ctx, s + 4) != 0) {
        vcall(ctx, ld<u32>(ctx, s + 4), 20, 8, self, 1u);
        st<u32>(ctx, s + 4, 0);
    }
    // The animation set is only forgotten, since its binding owns it and deletes it in
    // func_001E1370.
    st<u32>(ctx, s + 8, 0);
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, s);
    ret(ctx, s);
}

GUEST_FUNCTION_EU(0x001E2450, 0x20, func_001E2450) {
    u32 s = arg<0>(ctx);
    st<u32>(ctx, s, 0);
    st<u32>(ctx, s + 4, 0);
    st<u32>(ctx, s + 8, 0);
    // One element is the default for a model that no animation set is linked to.
    st<u16>(ctx, s + 12, 1);
    ret(ctx, s);
}

}  // namespace guest
