// The strip element classes: StripElement and the ColourStripElement and TexturedStripElement
// built on it: construction, destruction, vertex storage and their show, attach and draw
// methods.
#include "guest/element2d/element2d.h"

namespace guest {

namespace {
// What differs between the two derived classes, so that one body can construct or destroy either:
// the element's table, the root part's table, the root part's offset in r, and whether the texture
// words exist.
struct StripClass {
    u32 vtable, root_vtable, r;
    bool textured;
};
StripClass strip_elements_class(bool textured) {
    if (textured)
        return {TexturedStripElement::vt_textured_strip, TexturedStripElement::vt_textured_strip_root, TexturedStripElement::root_offset, true};
    return {ColourStripElement::vt_colour_strip, ColourStripElement::vt_colour_strip_root, ColourStripElement::root_offset, false};
}

void strip_elements_base_level(GuestContext* ctx, u32 obj) {
    e2d_level(ctx, obj, StripElement::vt_strip, StripElement::vt_strip_root, StripElement::root_offset);
}

// Builds from the base outward: the root part, Element2D, the StripElement level with its fields,
// then the derived level with its own. Each level's tables are set before its fields, and the
// derived tables stay.
void strip_elements_construct(GuestContext* ctx, bool textured, u32 self) {
    StripClass c = strip_elements_class(textured);
    u32 obj = arg<0>(ctx);
    e2d_build_root(ctx, obj, c.r, arg<1>(ctx), self);
    call(ctx, func_0014EA30, self, obj, 0u);
    strip_elements_base_level(ctx, obj);
    // The zeros mark storage that doesn't exist yet, which the release and attach methods test
    // for. Angle 0.0 and factors of 1.0 leave each offset unturned and unscaled.
    StripElement::offsets.set(ctx, obj, 0);
    StripElement::colours.set(ctx, obj, 0);
    StripElement::angle.set(ctx, obj, 0.0f);
    StripElement::scale.set(ctx, obj, 1.0f);
    StripElement::y_factor.set(ctx, obj, 1.0f);
    e2d_level(ctx, obj, c.vtable, c.root_vtable, c.r);
    // The packet belongs to the derived level: at this offset, 0xB8, a bare StripElement has its
    // root part instead.
    StripElement::packet.set(ctx, obj, 0);
    if (textured) {
        TexturedStripElement::texture.set(ctx, obj, 0);
        TexturedStripElement::coords.set(ctx, obj, 0);
    }
    ret(ctx, obj);
}

// The packet, offsets, colours and (textured) coordinates given back; the element forgets its layer.
static void strip_storage_release(GuestContext* ctx, u32 obj, bool textured, u32 self) {
    // Each word is cleared once its block is given back, so a second pass finds nothing to free.
    // The destructor relies on this when the element was released earlier.
    u32 packet = StripElement::packet.get(ctx, obj);
    if (packet != 0) vcall(ctx, packet, 8, StripPacket::slot_delete, self, 1u);
    StripElement::packet.set(ctx, obj, 0);
    call(ctx, func_00100430, self, StripElement::offsets.get(ctx, obj));
    StripElement::offsets.set(ctx, obj, 0);
    u32 colours = StripElement::colours.get(ctx, obj);
    // The colour word points 16 bytes past the start of its heap block, behind the array header:
    // records at 0x2010 belong to a block at 0x2000. The null test is needed because 0 - 16 would
    // pass 0xFFFFFFF0 to the heap.
    if (colours != 0) call(ctx, func_00100430, self, colours - 16);
    StripElement::colours.set(ctx, obj, 0);
    if (textured) {
        call(ctx, func_00100430, self, TexturedStripElement::coords.get(ctx, obj));
        TexturedStripElement::coords.set(ctx, obj, 0);
    }
    // Only the word is cleared; no call here takes the element off the layer, so it has to be
    // detached beforehand.
    Element2D::layer.set(ctx, obj, 0);
}

// Undoes the derived level first, then the storage, and only then steps down to the StripElement
// tables and the shared element teardown. A null object is passed over and returned as it came.
void strip_elements_destroy(GuestContext* ctx, bool textured, u32 self) {
    StripClass c = strip_elements_class(textured);
    u32 obj = arg<0>(ctx), flags = arg<1>(ctx);
    if (obj != 0) {
        e2d_destroy_level(ctx, obj, c.vtable, c.root_vtable, c.r, self);
        // Owners (the highlight's band, the sprite handles' quads) delete the element without
        // releasing its storage first, which would leave its packet and arrays on the heap for
        // good: once detached, the element gives them back itself. A released element holds none.
        strip_storage_release(ctx, obj, textured, self);
        // Must follow the storage release, since the packet and coordinates belong to the derived
        // class.
        strip_elements_base_level(ctx, obj);
        e2d_destroy_element(ctx, obj, c.r, flags, self);
    }
    ret(ctx, obj);
}

// Packet, offsets, white colours and (textured) coordinates for n vertices; then the Element2D
// reset and angle 0. A packet or colour array the heap could not give is left at 0.
void strip_elements_allocate(GuestContext* ctx, bool textured, u32 self) {
    u32 obj = arg<0>(ctx);
    // Stored in 16 bits and read back, so the sizes below agree with the count the loops will use:
    // a request for 0x10002 vertices allocates for 2. The element must hold no storage at this
    // point, because its words are overwritten without being freed.
    StripElement::count.set(ctx, obj, (u16)arg<1>(ctx));
    u32 n = StripElement::count.get(ctx, obj);
    u32 packet = call(ctx, func_00100670, self, textured ? TexturedStripPacket::size : StripPacket::size);
    // The packet constructor runs only on a block the heap gave; otherwise the 0 is stored, and
    // strip_elements_attach then refuses the element.
    if (packet != 0) {
        if (textured) {
            packet = call(ctx, func_002A5F70, self, packet, 0u, n, 1u);
        } else {
            packet = call(ctx, func_002A64F0, self, packet, n, 1u);
        }
    }
    StripElement::packet.set(ctx, obj, packet);
    // Two floats for each vertex. For n = 4 the offsets take 32 bytes, the colours 64 plus a
    // 16-byte header, and the coordinates another 32.
    StripElement::offsets.set(ctx, obj, call(ctx, func_00100530, self, n * 8));
    u32 block = call(ctx, func_00100530, self, n * 16 + 16);
    u32 colours = 0;
    // The address kept is the one the array build returns, not the block's own;
    // strip_storage_release subtracts the 16 bytes again.
    if (block != 0) colours = call(ctx, func_00102580, self, block, rel(0x0014B060, 0x0014B260), 0u, 16u, n);
    StripElement::colours.set(ctx, obj, colours);
    for (u32 i = 0; colours != 0 && i < StripElement::count.get(ctx, obj); ++i) {
        poll(ctx);
        u32 c = colours + 16 * i;
        // One store sets red, green, blue and alpha to 1.0: each 64-bit half is
        // 0x3F8000003F800000, two floats side by side.
        st128(ctx, c, u128{(u64)f2u(1.0f) << 32 | f2u(1.0f), (u64)f2u(1.0f) << 32 | f2u(1.0f)});
    }
    if (textured) TexturedStripElement::coords.set(ctx, obj, call(ctx, func_00100530, self, StripElement::count.get(ctx, obj) * 8u));
    e2d_element_reset(ctx, obj, self);
    StripElement::angle.set(ctx, obj, 0.0f);
}

// Frees the storage but leaves the object standing, so strip_elements_allocate can be called on it
// again.
void strip_elements_release(GuestContext* ctx, bool textured, u32 self) {
    strip_storage_release(ctx, arg<0>(ctx), textured, self);
}

// Attached only once its storage (the packet) exists.
void strip_elements_attach(GuestContext* ctx, u32 self) {
    u32 obj = arg<0>(ctx);
    if (StripElement::packet.get(ctx, obj) == 0) return;
    // Set before the prepare slot runs, so that the slot can see the layer. It is read again
    // afterwards, so a layer the slot changes is the one the element joins.
    Element2D::layer.set(ctx, obj, arg<1>(ctx));
    vcall(ctx, obj, 8, Element2D::slot_prepare, self);
    call(ctx, func_0014AD50, self, Element2D::layer.get(ctx, obj), obj);
}

// Runs its two calls a single time for as long as the once word stays set. The classes differ in
// order: the coloured strip calls the blend part first, the textured strip its packet. The packet
// is used without a test, so it must exist.
void strip_elements_once(GuestContext* ctx, bool packet_first, u32 self) {
    u32 obj = arg<0>(ctx);
    if (Element2D::once.get(ctx, obj) != 0) return;
    // Set before the calls, so a call that comes back here returns at once.
    Element2D::once.set(ctx, obj, 1);
    u32 packet = StripElement::packet.get(ctx, obj);
    if (packet_first) vcall(ctx, packet, 8, StripPacket::slot_changed, self);
    vcall(ctx, obj + Element2D::blend, 8, 12, self);
    if (!packet_first) vcall(ctx, packet, 8, StripPacket::slot_changed, self);
}
}  // namespace

GUEST_FUNCTION2(0x0014BAD0, 0xE0, 0x0014BCD0, 0xE0, func_0014BAD0) { strip_elements_construct(ctx, false, self); }
GUEST_FUNCTION2(0x0014C680, 0xE0, 0x0014C890, 0xE0, func_0014C680) { strip_elements_construct(ctx, true, self); }
GUEST_FUNCTION2(0x0014B980, 0x150, 0x0014BB80, 0x150, func_0014B980) { strip_elements_destroy(ctx, false, self); }
GUEST_FUNCTION2(0x0014C530, 0x150, 0x0014C740, 0x150, func_0014C530) { strip_elements_destroy(ctx, true, self); }

// Destroys a bare StripElement and so leaves the strip storage alone: the offset of the packet
// word, 0xB8, is 184, where this class's root part begins.
GUEST_FUNCTION2(0x0014B080, 0x100, 0x0014B280, 0x100, func_0014B080) {
    u32 obj = arg<0>(ctx), flags = arg<1>(ctx);
    if (obj != 0) {
        strip_elements_base_level(ctx, obj);
        e2d_destroy_element(ctx, obj, StripElement::root_offset, flags, self);
    }
    ret(ctx, obj);
}

GUEST_FUNCTION2(0x0014B840, 0x140, 0x0014BA40, 0x140, func_0014B840) { strip_elements_allocate(ctx, false, self); }
GUEST_FUNCTION2(0x0014C3D0, 0x160, 0x0014C5E0, 0x160, func_0014C3D0) { strip_elements_allocate(ctx, true, self); }
GUEST_FUNCTION2(0x0014B7D0, 0x70, 0x0014B9D0, 0x70, func_0014B7D0) { strip_elements_release(ctx, false, self); }
GUEST_FUNCTION2(0x0014C350, 0x80, 0x0014C560, 0x80, func_0014C350) { strip_elements_release(ctx, true, self); }

// Each pair from here to func_0014BD40 forwards to one shared helper, so a change in the helper
// reaches both entries.
GUEST_FUNCTION2(0x0014B180, 0x60, 0x0014B380, 0x60, func_0014B180) { e2d_request_removal(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION2(0x0014BBB0, 0x60, 0x0014BDB0, 0x60, func_0014BBB0) { e2d_request_removal(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION2(0x0014B1E0, 0x60, 0x0014B3E0, 0x60, func_0014B1E0) { e2d_show_in_scene(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION2(0x0014BC10, 0x60, 0x0014BE10, 0x60, func_0014BC10) { e2d_show_in_scene(ctx, arg<0>(ctx), self); }
GUEST_FUNCTION2(0x0014B240, 0x40, 0x0014B440, 0x40, func_0014B240) { e2d_show_in(ctx, arg<0>(ctx), arg<1>(ctx), self); }
GUEST_FUNCTION2(0x0014BC70, 0x40, 0x0014BE70, 0x40, func_0014BC70) { e2d_show_in(ctx, arg<0>(ctx), arg<1>(ctx), self); }
GUEST_FUNCTION2(0x0014B280, 0x90, 0x0014B480, 0x90, func_0014B280) { e2d_detach(ctx, arg<0>(ctx)); }
GUEST_FUNCTION2(0x0014BCB0, 0x90, 0x0014BEB0, 0x90, func_0014BCB0) { e2d_detach(ctx, arg<0>(ctx)); }
GUEST_FUNCTION2(0x0014B310, 0x50, 0x0014B510, 0x50, func_0014B310) { strip_elements_attach(ctx, self); }
GUEST_FUNCTION2(0x0014BD40, 0x50, 0x0014BF40, 0x50, func_0014BD40) { strip_elements_attach(ctx, self); }

GUEST_FUNCTION2(0x0014B360, 0x70, 0x0014B560, 0x70, func_0014B360) {
    u32 obj = arg<0>(ctx), argument = arg<1>(ctx);
    if (!e2d_drawn(ctx, obj, self)) return;
    // The blend part goes ahead of the packet with the same argument, so its state comes before
    // the vertices it applies to. The packet is called without a test; strip_elements_attach lets
    // no element without one onto a layer.
    vcall(ctx, obj + Element2D::blend, 8, 16, self, argument);
    vcall(ctx, StripElement::packet.get(ctx, obj), 8, StripPacket::slot_draw, self, argument);
}

GUEST_FUNCTION2(0x0014BD90, 0x90, 0x0014BF90, 0x90, func_0014BD90) {
    u32 obj = arg<0>(ctx), argument = arg<1>(ctx);
    if (!e2d_drawn(ctx, obj, self)) return;
    // Read once and kept, so the image uploaded is also the one given to func_0014EE20 after the
    // draw, even if a call in between changes the element's word. The upload goes through the
    // texture's table, so a texture must be set by then.
    u32 texture = TexturedStripElement::texture.get(ctx, obj);
    vcall(ctx, obj + Element2D::blend, 8, 16, self, argument);
    vcall(ctx, texture, TextureImage::vtable.offset, TextureImage::slot_upload, self, argument);
    vcall(ctx, StripElement::packet.get(ctx, obj), 8, StripPacket::slot_draw, self, argument);
    call(ctx, func_0014EE20, self, texture);
}

GUEST_FUNCTION2(0x0014B3D0, 0x60, 0x0014B5D0, 0x60, func_0014B3D0) { strip_elements_once(ctx, false, self); }
GUEST_FUNCTION2(0x0014BE20, 0x60, 0x0014C020, 0x60, func_0014BE20) { strip_elements_once(ctx, true, self); }

}  // namespace guest
