// Package element sets: one TextureImage per TIM2 picture of a package, with grey and negative
// colour modes applied by rewriting the pictures' CLUTs and the colours as loaded kept aside.
#include "guest/factory_methods_a/package_element_set.h"

#include "guest/factory_methods_a/package_entry_loader.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

// Keeps one TextureImage record per picture of a loaded package and recolours the pictures by
// rewriting their CLUT words in the package data. func_001F2640 clears the set, func_001F2450
// loads the data through func_001F2520 and sets the records up, and func_001F23C0 releases what
// the set owns. A change of colour mode saves the CLUTs first, edits them in place and marks the
// textures, while a restore copies the saved bytes back. The saved pointer and the two low flag
// bits tell these methods which state the colours are in.
GUEST_DECLARE(func_00100430);     // game heap array release
GUEST_DECLARE(func_00100530);     // game heap array allocation
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_001022C0);     // array deletion
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(memcpy, 0x00127218);
GUEST_DECLARE2(func_0014F2D0, 0x0014F2D0, 0x0014FC00);  // TextureImage from a TIM2 picture
GUEST_DECLARE2(func_0014F8D0, 0x0014F8D0, 0x00150410);  // TextureImage destructor
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE2(func_001569F0, 0x001569F0, 0x00157540);  // ResourcePackage attach
GUEST_DECLARE2(func_001628C0, 0x001628C0, 0x001634C0);  // colour negative
GUEST_DECLARE2(func_00162930, 0x00162930, 0x00163530);  // colour grey
GUEST_DECLARE2(func_001629F0, 0x001629F0, 0x001635F0);  // colour from a packed word
GUEST_DECLARE2(func_00162B30, 0x00162B30, 0x00163730);  // packed word from a colour

namespace {

// One slot is 256 colours of 4 bytes, so picture i has its saved colours at saved + 1024 * i
// whatever its real colour count.
constexpr u32 set_saved_slot = 1024;
constexpr u32 set_max_colours = set_saved_slot / 4;

// With no package attached, the data is itself the single picture and the index is ignored;
// otherwise the picture lies at the package base plus its entry in the offset table.
u32 set_picture(GuestContext* ctx, u32 set, u32 i) {
    u32 package = PackageElementSet::package.get(ctx, set);
    if (package == 0) return PackageElementSet::data.get(ctx, set);
    return ResourcePackage::base.get(ctx, package) + ld<u32>(ctx, ResourcePackage::offsets.get(ctx, package) + 4 * i);
}
// The CLUT follows the 16-byte TIM2 file header, the picture header (size at 28) and the image
// data (size at 24). A 48-byte header and 65536 image bytes put it at picture + 65600.
u32 set_clut(GuestContext* ctx, u32 picture) {
    return picture + 16 + ld<u16>(ctx, picture + 28) + ld<u32>(ctx, picture + 24);
}
// Colours kept per picture: a slot holds 256, so a larger table keeps its first 256.
u32 set_saved_bytes(GuestContext* ctx, u32 picture) {
    // Save and restore both take their length from here, so they copy the same span: 16 colours
    // give 64 bytes, 256 give 1024, and the clamp stops a larger table from running into the next
    // picture's slot.
    u32 colours = ld<u16>(ctx, picture + 30);
    if (colours > set_max_colours) {
        static bool logged = false;
        if (!logged) log_line("guest", "package element set: a picture of %u colours keeps its first 256", colours);
        logged = true;
        colours = set_max_colours;
    }
    return colours * 4;
}
// Stops on a failed allocation, so callers use the block without a test. The helper has no self of
// its own, hence the ra argument handed down from the guest function.
u32 set_alloc(GuestContext* ctx, GuestFunction alloc, u32 bytes, const char* what, u32 ra) {
    u32 block = call(ctx, alloc, ra, bytes);
    if (block == 0) fatal(ctx, "package element set: no %s of %u bytes", what, bytes);
    return block;
}

}  // namespace

// Sets byte 57 of each record. The restore and the mode change both end with this, after the CLUT
// words have been written.
GUEST_FUNCTION_EU(0x001F1E20, 0x40, func_001F1E20) {
    u32 set = arg<0>(ctx);
    u32 records = PackageElementSet::records.get(ctx, set);
    for (u32 i = 0; i < PackageElementSet::count.get(ctx, set); ++i) {
        poll(ctx);
        st<u8>(ctx, records + PackageElementSet::record_size * i + 57, 1);
    }
}

GUEST_FUNCTION_EU(0x001F1E60, 0x30, func_001F1E60) {
    u32 set = arg<0>(ctx);
    // The restore has to come before the release because it reads the saved block. Zeroing the
    // pointer afterwards makes the next mode change save the colours afresh.
    call(ctx, func_001F1E90, self, set);
    call(ctx, func_00100430, self, PackageElementSet::saved.get(ctx, set));
    PackageElementSet::saved.set(ctx, set, 0);
}

GUEST_FUNCTION_EU(0x001F1E90, 0x130, func_001F1E90) {
    u32 set = arg<0>(ctx);
    u32 saved = PackageElementSet::saved.get(ctx, set);
    u16 flags = PackageElementSet::flags.get(ctx, set);
    // With both mode bits clear the CLUTs already hold the colours as loaded, and without a saved
    // block there is nothing to copy back.
    if (PackageElementSet::count.get(ctx, set) == 0 || saved == 0 || (flags & 3) == 0) return;
    for (u32 i = 0; i < PackageElementSet::count.get(ctx, set); ++i) {
        poll(ctx);
        u32 picture = set_picture(ctx, set, i);
        // A picture with no CLUT had nothing saved, so its slot holds no usable colours; the same
        // test guards the saving loop.
        if (ld<u16>(ctx, picture + 30) == 0) continue;
        call(ctx, memcpy, self, set_clut(ctx, picture), saved + set_saved_slot * i, set_saved_bytes(ctx, picture));
    }
    // Clears only the two mode bits, so the owned-copy flag survives: 0x8002 becomes 0x8000.
    PackageElementSet::flags.set(ctx, set, PackageElementSet::flags.get(ctx, set) & 0xFFFC);
    call(ctx, func_001F1E20, self, set);
}

// Must run while the CLUTs still hold the loaded colours, since its result is what a restore
// writes back. Three pictures take 3072 bytes. It replaces the saved pointer without looking at
// the old one; func_001F2090 calls it only when that pointer is 0.
GUEST_FUNCTION_EU(0x001F1FC0, 0xD0, func_001F1FC0) {
    u32 set = arg<0>(ctx);
    u32 count = PackageElementSet::count.get(ctx, set);
    u32 saved = set_alloc(ctx, func_00100530, count * set_saved_slot, "saved-colour buffer", self);
    PackageElementSet::saved.set(ctx, set, saved);
    for (u32 i = 0; i < PackageElementSet::count.get(ctx, set); ++i) {
        poll(ctx);
        u32 picture = set_picture(ctx, set, i);
        if (ld<u16>(ctx, picture + 30) == 0) continue;
        call(ctx, memcpy, self, saved + set_saved_slot * i, set_clut(ctx, picture), set_saved_bytes(ctx, picture));
    }
}

GUEST_FUNCTION_EU(0x001F2090, 0x1D0, func_001F2090) {
    u32 set = arg<0>(ctx);
    u16 mode = ld<u16>(ctx, arg<1>(ctx));
    // The mode arrives through a pointer. Mode 0 is a full return to the loaded colours and also
    // frees the saved block.
    if (mode == 0) return call(ctx, func_001F1E60, self, set), void();
    u16 flags = PackageElementSet::flags.get(ctx, set);
    // An unchanged mode must not be applied again: a second negative over the first would bring
    // the positive colours back.
    if (PackageElementSet::count.get(ctx, set) == 0 || (mode & 3) == (flags & 3)) return;
    flags = (u16)((flags & 0xFFFC) | (mode & 3));
    PackageElementSet::flags.set(ctx, set, flags);
    // Saving comes before the loop below overwrites the CLUTs. A block from an earlier mode change
    // is kept, as it still holds the loaded colours.
    if (PackageElementSet::saved.get(ctx, set) == 0) call(ctx, func_001F1FC0, self, set);
    Frame f(ctx, 0x30);
    u32 colour = f.at(0x10);
    for (u32 i = 0; i < PackageElementSet::count.get(ctx, set); ++i) {
        poll(ctx);
        u32 picture = set_picture(ctx, set, i);
        if (ld<u16>(ctx, picture + 30) == 0) continue;
        u32 clut = set_clut(ctx, picture);
        for (u32 j = 0; j < ld<u16>(ctx, picture + 30); ++j) {
            poll(ctx);
            // The four floats are scratch space in the guest frame, reset for each colour before
            // the packed word is unpacked into them.
            st_f(ctx, colour, 0.0f);
            st_f(ctx, colour + 4, 0.0f);
            st_f(ctx, colour + 8, 0.0f);
            st_f(ctx, colour + 12, 1.0f);
            call(ctx, func_001629F0, self, colour, clut + 4 * j);
            // Both bits may be set: mode 3 makes the colour grey first and then takes the negative
            // of that grey.
            if (flags & 1) call(ctx, func_00162930, self, colour);
            if (flags & 2) call(ctx, func_001628C0, self, colour);
            st<u32>(ctx, clut + 4 * j, call(ctx, func_00162B30, self, colour));
        }
    }
    call(ctx, func_001F1E20, self, set);
}

// Calls the object's virtual method at slot 64, through the table pointer at +144, once per record
// in picture order.
GUEST_FUNCTION_EU(0x001F2260, 0x80, func_001F2260) {
    u32 set = arg<0>(ctx), object = arg<1>(ctx);
    u32 records = PackageElementSet::records.get(ctx, set);
    for (u32 i = 0; i < PackageElementSet::count.get(ctx, set); ++i) {
        poll(ctx);
        vcall(ctx, object, 144, 64, self, records + PackageElementSet::record_size * i);
    }
}

GUEST_FUNCTION2(0x001F22E0, 0x40, 0x001F4120, 0x40, func_001F22E0) {
    u32 set = arg<0>(ctx), list = arg<1>(ctx);
    // The records are an array of 64-byte elements, so with 5 of them the last is index 4, at
    // offset 256.
    u32 last = (u32)PackageElementSet::count.get(ctx, set) - 1;
    vcall(ctx, list, 276, 36, self, PackageElementSet::records.get(ctx, set) + PackageElementSet::record_size * last);
}

GUEST_FUNCTION2(0x001F2320, 0xA0, 0x001F4160, 0xA0, func_001F2320) {
    u32 set = arg<0>(ctx), list = arg<1>(ctx);
    u32 records = PackageElementSet::records.get(ctx, set);
    // Stops at the shorter of the two: 5 records and a list count of 3 at +264 hand over records 0
    // to 2, each with its index.
    for (u32 i = 0; i < PackageElementSet::count.get(ctx, set) && i < ld<u16>(ctx, list + 264); ++i) {
        poll(ctx);
        vcall(ctx, list, 276, 32, self, records + PackageElementSet::record_size * i, i);
    }
}

GUEST_FUNCTION_EU(0x001F23C0, 0x90, func_001F23C0) {
    u32 set = arg<0>(ctx);
    u16 flags = PackageElementSet::flags.get(ctx, set);
    // Only a copy made by func_001F2520 is freed here. The caller's own data is merely forgotten,
    // and clearing the flag keeps a later release from treating the data as owned.
    if (flags & PackageElementSet::k_owned_copy) {
        PackageElementSet::flags.set(ctx, set, flags & ~PackageElementSet::k_owned_copy);
        call(ctx, func_00100430, self, PackageElementSet::data.get(ctx, set));
    }
    PackageElementSet::data.set(ctx, set, 0);
    // The array deletion receives the TextureImage destructor's address, the same one given at
    // construction.
    call(ctx, func_001022C0, self, PackageElementSet::records.get(ctx, set), 0x0014F8D0u);
    PackageElementSet::records.set(ctx, set, 0);
    call(ctx, func_00100430, self, PackageElementSet::saved.get(ctx, set));
    PackageElementSet::saved.set(ctx, set, 0);
    u32 package = PackageElementSet::package.get(ctx, set);
    if (package != 0) vcall(ctx, package, 16, 8, self, 1u);
    PackageElementSet::package.set(ctx, set, 0);
    PackageElementSet::count.set(ctx, set, 0);
}

GUEST_FUNCTION_EU(0x001F2450, 0xD0, func_001F2450) {
    u32 set = arg<0>(ctx), value = arg<2>(ctx), word = arg<4>(ctx), byte = arg<5>(ctx);
    // Loading comes first, as it fills in the count, the records and the package that the loop
    // reads.
    call(ctx, func_001F2520, self, set, arg<1>(ctx), arg<3>(ctx));
    u32 records = PackageElementSet::records.get(ctx, set);
    for (u32 i = 0; i < PackageElementSet::count.get(ctx, set); ++i) {
        poll(ctx);
        u32 picture = set_picture(ctx, set, i);
        u32 w = ld<u32>(ctx, word);
        // A zero word is replaced by the picture's own address, which gives each texture a
        // different value in that case.
        call(ctx, func_0014F2D0, self, records + PackageElementSet::record_size * i, picture, value, w != 0 ? w : picture, byte);
    }
}

GUEST_FUNCTION_EU(0x001F2520, 0x120, func_001F2520) {
    u32 set = arg<0>(ctx), data = arg<1>(ctx);
    // The size comes through a pointer, and 0 means use the data in place: it must then outlive
    // the set, and colour modes rewrite the caller's bytes. Any other size makes an owned copy.
    u32 bytes = ld<u32>(ctx, arg<2>(ctx));
    if (bytes == 0) {
        PackageElementSet::data.set(ctx, set, data);
    } else {
        u32 copy = set_alloc(ctx, func_00100530, bytes, "package copy", self);
        PackageElementSet::data.set(ctx, set, copy);
        call(ctx, memcpy, self, copy, data, bytes);
        PackageElementSet::flags.set(ctx, set, PackageElementSet::flags.get(ctx, set) | PackageElementSet::k_owned_copy);
    }
    u32 package = set_alloc(ctx, func_00100670, ResourcePackage::size_of, "package object", self);
    package_view_build(ctx, package, self);
    PackageElementSet::package.set(ctx, set, package);
    // Attaching has to follow the choice of data and precede the count, which is read from the
    // attached package.
    call(ctx, func_001569F0, self, package, PackageElementSet::data.get(ctx, set));
    u32 count = ResourcePackage::count.get(ctx, package);
    PackageElementSet::count.set(ctx, set, (u16)count);
    // The 16 extra bytes leave room in front for the array construction, which returns the first
    // record's address; 3 pictures ask for 208 bytes. That returned address, not the block, is
    // what the set keeps.
    u32 block = call(ctx, func_00100530, self, count * PackageElementSet::record_size + 16);
    u32 first = call(ctx, func_00102580, self, block, 0x0014F940u, 0x0014F8D0u, PackageElementSet::record_size, count);
    PackageElementSet::records.set(ctx, set, first);
}

GUEST_FUNCTION2(0x001F2640, 0x30, 0x001F4480, 0x30, func_001F2640) {
    u32 set = arg<0>(ctx);
    PackageElementSet::vtable.set(ctx, set, PackageElementSet::vt_set);
    // Clears package, data, saved and records, so that a set never loaded reads as owning nothing.
    for (u32 o = 0; o < 16; o += 4) st<u32>(ctx, set + o, 0);  // no poll: four words
    PackageElementSet::count.set(ctx, set, 0);
    PackageElementSet::flags.set(ctx, set, 0);
    ret(ctx, set);
}

}  // namespace guest
