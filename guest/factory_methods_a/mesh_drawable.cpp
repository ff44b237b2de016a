// The mesh drawable: its parts gather every record of a model into one drawable list with its own
// colour, visibility and attached object; the drawable hangs under a parent node and in one layer
// of a draw-list holder by its layer kind.
#include "guest/factory_methods_a/factory_methods_a.h"
#include "guest/factory_methods_a/mesh_drawable.h"

namespace guest {

// Builds a drawable from a model as an array of parts, each with its own copy of the model's
// records and a list of their data objects, so that each part can be coloured, hidden or given an
// object separately. func_001EF450 allocates the array and has func_001EF630 fill each part;
// func_001EF210 then links the drawable to a parent and a layer, and func_001EF170 undoes those
// links. func_001EF380 deletes the parts and clears the link fields, so unlinking comes first.
// Parts start hidden and draw nothing until func_001EF0C0 shows them.
GUEST_DECLARE(func_00100530);     // game heap array allocation
GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE(func_001022C0);     // array deletion
GUEST_DECLARE(func_00139590);     // the system object
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry ready
GUEST_DECLARE_EU(func_00141A10);  // draw entry reset
GUEST_DECLARE_EU(func_001417A0);  // store a word
GUEST_DECLARE_EU(func_00140230);  // model record streams
GUEST_DECLARE_EU(func_00141500);  // a model record's data object
GUEST_DECLARE2(func_002A2950, 0x002A2950, 0x002A58A0);  // list-owner record set-up
GUEST_DECLARE_EU(func_002A28D0);  // list-owner record take-down
GUEST_DECLARE_EU(func_002A2670);  // broadcast word to a list
GUEST_DECLARE_EU(func_002A27F0);  // link into a list
GUEST_DECLARE_EU(func_002A27A0);  // unlink from a list
GUEST_DECLARE_EU(func_002A25F0);  // draw a list
GUEST_DECLARE2(func_002B2810, 0x002B2810, 0x002B5760);  // ColourMember constructor
GUEST_DECLARE2(func_002B27C0, 0x002B27C0, 0x002B5710);  // ColourMember destructor
GUEST_DECLARE_EU(func_001EA6C0);  // normal alpha blending
GUEST_DECLARE_EU(func_001EA3F0);  // alpha test with a reference
GUEST_DECLARE_EU(func_00240980);  // add a child node
GUEST_DECLARE_EU(func_00240930);  // remove a child node
GUEST_DECLARE_EU(func_002AAE30);  // pointer array entry
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // pointer array insert
GUEST_DECLARE_EU(func_002A3210);  // remove a node from every layer
GUEST_DECLARE_EU(func_0016B870);  // the drawable's destructor

namespace {

using namespace MeshDrawable;

// 0x27 is bits 0, 1, 2 and 5; one of them set in the element's halfword at 48 is enough to leave
// it out when skipping is asked for.
constexpr u32 mesh_skip_bits = 0x27;
constexpr u32 mesh_record_code = 0x10000001;

// Part i of the drawable, or 0 while there is no array; an index past the parts is skipped.
u32 mesh_part(GuestContext* ctx, u32 d, u32 index) {
    u32 array = parts.get(ctx, d);
    if (array == 0) return 0;
    if (index >= (u32)part_count.get(ctx, d)) {
        // One flag serves all drawables, so only the first bad index in a run is logged.
        static bool mesh_part_logged;
        if (!mesh_part_logged)
            log_line("guest", "mesh drawable %08X: part %u of %d set; skipped", d, index, part_count.get(ctx, d));
        mesh_part_logged = true;
        return 0;
    }
    return array + MeshPart::size * index;
}

// Red, green and blue are reset to 1 each time, so setting an alpha discards a tint stored here
// earlier.
void mesh_colour(GuestContext* ctx, u32 part, f32 alpha) {
    st_f(ctx, part + MeshPart::colour, 1.0f);
    st_f(ctx, part + MeshPart::colour + 4, 1.0f);
    st_f(ctx, part + MeshPart::colour + 8, 1.0f);
    st_f(ctx, part + MeshPart::colour + 12, alpha);
}

// Running out of heap ends in fatal here, which is why the callers use the block without testing
// it.
u32 mesh_block(GuestContext* ctx, u32 bytes, const char* what, u32 ra) {
    u32 block = call(ctx, func_00100530, ra, bytes);
    if (block == 0) fatal(ctx, "mesh drawable: no %s of %u bytes", what, bytes);
    return block;
}

// The model's elements that the gathering takes.
bool mesh_takes(GuestContext* ctx, u32 element, bool skip) {
    return element != 0 && !(skip && (ld<u16>(ctx, element + 48) & mesh_skip_bits) != 0);
}

}  // namespace

GUEST_FUNCTION_EU(0x001EEFA0, 0x10, func_001EEFA0) {
    fma_copy_words(ctx, arg<0>(ctx) + vector, arg<1>(ctx), 4);
}

// The value goes to the drawable's own slot 32 first, and a non-zero answer ends the matter there.
// Otherwise the stream, the two packets and then each part receive it. The count and array are
// read again on each pass, so the loop stops if a call clears them.
GUEST_FUNCTION_EU(0x001EEFB0, 0xD0, func_001EEFB0) {
    u32 d = arg<0>(ctx), value = arg<1>(ctx);
    if (vcall(ctx, d, root_vtable, 32, self, value) != 0) return;
    vcall(ctx, d + stream, stream_vtable, 24, self, value);
    vcall(ctx, d + blend, packet_vtable, 16, self, value);
    vcall(ctx, d + test, packet_vtable, 16, self, value);
    for (s32 i = 0; i < part_count.get(ctx, d) && parts.get(ctx, d) != 0; ++i) {
        poll(ctx);
        vcall(ctx, parts.get(ctx, d) + MeshPart::size * (u32)i, 0, 24, self, value);
    }
}

GUEST_FUNCTION_EU(0x001EF080, 0x40, func_001EF080) {
    u32 part = mesh_part(ctx, arg<0>(ctx), arg<1>(ctx));
    if (part != 0) mesh_colour(ctx, part, arg_f<0>(ctx));
}

GUEST_FUNCTION_EU(0x001EF0C0, 0x20, func_001EF0C0) {
    u32 part = mesh_part(ctx, arg<0>(ctx), arg<2>(ctx));
    // Only the low byte is kept: 1 hides the part, while 0 and also 0x100 show it.
    if (part != 0) MeshPart::hidden.set(ctx, part, (u8)arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x001EF0E0, 0x20, func_001EF0E0) {
    u32 part = mesh_part(ctx, arg<0>(ctx), arg<2>(ctx));
    if (part != 0) MeshPart::colour_word80.set(ctx, part, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x001EF100, 0x30, func_001EF100) {
    u32 part = mesh_part(ctx, arg<0>(ctx), arg<2>(ctx));
    if (part != 0) call(ctx, func_002A2670, self, part, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x001EF130, 0x40, func_001EF130) {
    u32 object = arg<1>(ctx), part = mesh_part(ctx, arg<0>(ctx), arg<2>(ctx));
    if (part == 0) return;
    MeshPart::attached.set(ctx, part, object);
    // The object's word at 16 is copied at this moment, so a later change in the object needs
    // another call to be picked up. Passing 0 detaches the object and clears the word.
    MeshPart::colour_word96.set(ctx, part, object != 0 ? ld<u32>(ctx, object + 16) : 0u);
}

// Each link is undone only while its field is set, and the field is then cleared, so a second call
// does not unlink twice. Both links were made with the address of the stream member, not of the
// drawable, and must be removed with the same one. State and stamp change only when func_001419B0
// answers 1.
GUEST_FUNCTION_EU(0x001EF170, 0xA0, func_001EF170) {
    u32 d = arg<0>(ctx);
    if (parent.get(ctx, d) != 0) {
        call(ctx, func_00240930, self, parent.get(ctx, d), d + stream);
        parent.set(ctx, d, 0);
    }
    if (holder.get(ctx, d) != 0) {
        call(ctx, func_002A3210, self, holder.get(ctx, d), d + stream);
        holder.set(ctx, d, 0);
    }
    if (call(ctx, func_001419B0, self, d) == 1) {
        state.set(ctx, d, 2);
        stamp.set(ctx, d, ld<u32>(ctx, call(ctx, func_00139590, self) + 40));
    }
}

GUEST_FUNCTION_EU(0x001EF210, 0x170, func_001EF210) {
    u32 d = arg<0>(ctx), h = arg<1>(ctx), p = arg<2>(ctx);
    // A drawable that still has a parent or a holder is left as it is; moving it elsewhere takes
    // func_001EF170 first.
    if (parent.get(ctx, d) != 0 || holder.get(ctx, d) != 0) return;
    parent.set(ctx, d, p != 0 ? p : (u32)default_parent_node);
    call(ctx, func_00240980, self, parent.get(ctx, d), d + stream);
    if (h == 0) h = ld<u32>(ctx, call(ctx, func_00139590, self) + 12);
    holder.set(ctx, d, h);
    // Kinds 0, 1 and 2 map to layers 1, 2 and 0. With another kind the drawable enters no layer,
    // yet parent and holder are still recorded for the later unlinking.
    s32 layer = -1;
    switch (layer_kind.get(ctx, d)) {
        case 0: layer = 1; break;
        case 1: layer = 2; break;
        case 2: layer = 0; break;
        default: break;
    }
    if (layer >= 0) {
        u32 list = ld<u32>(ctx, call(ctx, func_002AAE30, self, h + 208, (u32)layer));
        call(ctx, func_002AB090, self, list, d + stream, ld<u32>(ctx, list + 16));
    }
    skip.set(ctx, d, 0);
    state.set(ctx, d, 1);
}

// Parent and holder are cleared without being unlinked. If func_001EF170 ran only after this, it
// would find both zero and leave the node in the parent and the layer.
GUEST_FUNCTION_EU(0x001EF380, 0x50, func_001EF380) {
    u32 d = arg<0>(ctx);
    call(ctx, func_001022C0, self, parts.get(ctx, d), 0x001EF3D0u);
    parts.set(ctx, d, 0);
    part_count.set(ctx, d, 0);
    parent.set(ctx, d, 0);
    holder.set(ctx, d, 0);
    call(ctx, func_00141A10, self, d);
}

// Take-down runs opposite to func_001EF580: slot 28 first, then the colour member, then the list
// owner. The low half of the flags is read as signed, so 1 also frees the memory while 0 and
// 0xFFFF (-1) do not; array elements must not be freed singly.
GUEST_FUNCTION_EU(0x001EF3D0, 0x80, func_001EF3D0) {
    u32 part = arg<0>(ctx), flags = arg<1>(ctx);
    if (part == 0) return ret(ctx, 0);
    MeshPart::vtable.set(ctx, part, MeshPart::vt);
    vcall(ctx, part, 0, 28, self);
    call(ctx, func_002B27C0, self, part + MeshPart::colour, -1);
    call(ctx, func_002A28D0, self, part, 0u);
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, part);
    ret(ctx, part);
}

GUEST_FUNCTION_EU(0x001EF450, 0x130, func_001EF450) {
    u32 d = arg<0>(ctx), model = arg<1>(ctx), count = arg<2>(ctx), skip_flag = arg<3>(ctx);
    part_count.set(ctx, d, (s32)count);
    // The game builds every part through the array even when the heap could not supply it.
    u32 block = mesh_block(ctx, count * MeshPart::size + 16, "part array", self);
    // The parts start at the address returned here, not at the block's, and this is the address
    // later passed for deletion.
    u32 array = call(ctx, func_00102580, self, block, 0x001EF580u, 0x001EF3D0u, MeshPart::size, count);
    parts.set(ctx, d, array);
    for (u32 i = 0; i < count; ++i) {
        poll(ctx);
        u32 part = array + MeshPart::size * i;
        // This overrides the 0 set by the constructor, so a new part stays out of drawing.
        MeshPart::hidden.set(ctx, part, 1);
        mesh_colour(ctx, part, 1.0f);
        MeshPart::record_count.set(ctx, part, 0);
        MeshPart::attached.set(ctx, part, 0);
        MeshPart::colour_word80.set(ctx, part, 0);
        MeshPart::colour_word96.set(ctx, part, 0);
        // The link is an absolute address inside the part itself, so a part cannot be copied or
        // moved without setting it again.
        MeshPart::colour_link.set(ctx, part, part + MeshPart::colour);
        call(ctx, func_001EF630, self, part, model, skip_flag);
    }
    call(ctx, func_001EA6C0, self, d + blend);
    call(ctx, func_001EA3F0, self, d + test, 120u);
    parent.set(ctx, d, 0);
    // Kind 0 means layer 1; another kind has to be stored before func_001EF210 reads it.
    layer_kind.set(ctx, d, 0);
}

GUEST_FUNCTION_EU(0x001EF580, 0x50, func_001EF580) {
    u32 part = arg<0>(ctx);
    call(ctx, func_002A2950, self, part, 0u);
    MeshPart::vtable.set(ctx, part, MeshPart::vt);
    MeshPart::record_count.set(ctx, part, 0);
    MeshPart::records.set(ctx, part, 0);
    MeshPart::hidden.set(ctx, part, 0);
    MeshPart::attached.set(ctx, part, 0);
    call(ctx, func_002B2810, self, part + MeshPart::colour);
    ret(ctx, part);
}

// The attached object's call comes before the list is drawn, and a hidden part skips both.
GUEST_FUNCTION_EU(0x001EF5D0, 0x60, func_001EF5D0) {
    u32 part = arg<0>(ctx), packet = arg<1>(ctx);
    if (MeshPart::hidden.get(ctx, part) != 0) return;
    u32 object = MeshPart::attached.get(ctx, part);
    if (object != 0) vcall(ctx, object, 60, 16, self);
    call(ctx, func_002A25F0, self, part, packet);
}

// The first pass adds up the records of the taken elements, the second copies them. Elements of 3
// and 2 records with a skipped one of 4 between them give a total of 5. When nothing is taken, the
// part keeps no array and an empty list.
GUEST_FUNCTION_EU(0x001EF630, 0x270, func_001EF630) {
    u32 part = arg<0>(ctx), model = arg<1>(ctx);
    bool skip_flagged = (arg<2>(ctx) & 0xFF) != 0;
    u32 elements = ld<u16>(ctx, model + 264), array = ld<u32>(ctx, model + 272);
    u32 total = 0;
    for (u32 e = 0; e < elements; ++e) {
        poll(ctx);
        u32 element = ld<u32>(ctx, array + 4 * e);
        if (mesh_takes(ctx, element, skip_flagged)) total += ld<u16>(ctx, element + 52);
    }
    MeshPart::record_count.set(ctx, part, (u16)total);
    if ((total & 0xFFFF) == 0) return;
    total &= 0xFFFF;
    u32 block = mesh_block(ctx, total * MeshPart::record_size + 16, "record array", self);
    u32 records = call(ctx, func_00102580, self, block, 0x00141890u, 0x001418F0u, MeshPart::record_size, total);
    MeshPart::records.set(ctx, part, records);
    // This pointer runs on across elements and advances only per copied record, so the records lie
    // packed with no gap for a skipped element.
    u32 d = records;
    for (u32 e = 0; e < elements; ++e) {
        poll(ctx);
        u32 element = ld<u32>(ctx, array + 4 * e);
        if (!mesh_takes(ctx, element, skip_flagged)) continue;
        u32 n = ld<u16>(ctx, element + 52);
        for (u32 j = 0; j < n; ++j) {
            poll(ctx);
            u32 source = ld<u32>(ctx, element + 56) + MeshPart::record_size * j;
            call(ctx, func_001417A0, self, d, mesh_record_code);
            call(ctx, func_00140230, self, d, source, 0u, mesh_record_code);
            // A record without a draw object (logged by its builder) has nothing to size.
            u32 data = call(ctx, func_00141500, self, d);
            if (data != 0) vcall(ctx, data, 0, 16, self, 128u);
            // The data object is fetched anew, so the slot 12 call uses whichever object the
            // record holds after the slot 16 call.
            data = call(ctx, func_00141500, self, d);
            if (data != 0) vcall(ctx, data, 0, 12, self, 64u);
            d += MeshPart::record_size;
        }
    }
    for (u32 k = 0; k < total; ++k) {
        poll(ctx);
        call(ctx, func_002A27F0, self, part, call(ctx, func_00141500, self, records + MeshPart::record_size * k));
    }
    // The broadcast works on the part's list, so it follows the loop that links the data objects.
    call(ctx, func_002A2670, self, part, 0x8002u);
}

// The data objects are reached through the records, so they are unlinked from the list before the
// array is deleted. Clearing the pointer and count afterwards makes a repeated call skip the loop.
GUEST_FUNCTION_EU(0x001EF8A0, 0xA0, func_001EF8A0) {
    u32 part = arg<0>(ctx);
    u32 records = MeshPart::records.get(ctx, part);
    if (records != 0) {
        for (u32 k = 0; k < MeshPart::record_count.get(ctx, part); ++k) {
            poll(ctx);
            call(ctx, func_002A27A0, self, part, call(ctx, func_00141500, self, records + MeshPart::record_size * k));
        }
    }
    MeshPart::attached.set(ctx, part, 0);
    call(ctx, func_001022C0, self, records, 0x001418F0u);
    MeshPart::records.set(ctx, part, 0);
    MeshPart::record_count.set(ctx, part, 0);
}

// Entries through the VertexStream part's table.
GUEST_FUNCTION_EU(0x001F03F0, 0x10, func_001F03F0) {
    // The caller passes the address of the stream member, 32 bytes into the drawable. Subtracting
    // 32 gives the drawable's start, and the jump leaves the other arguments as they came.
    set_reg(ctx, A0, arg<0>(ctx) - 32);
    jump(ctx, func_001EEFB0);
}
GUEST_FUNCTION_EU(0x001F0400, 0x10, func_001F0400) {
    set_reg(ctx, A0, arg<0>(ctx) - 32);
    jump(ctx, func_0016B870);
}

}  // namespace guest
