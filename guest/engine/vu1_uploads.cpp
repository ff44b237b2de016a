// VU1 packet headers and upload blocks: the view, light, object, fog and colour constants at
// their fixed VU1 data addresses; mesh items and groups with their VU1 program calls; the model
// node and the fog member that append them.
#include "guest/engine/engine.h"

namespace guest {

// Builds the packet data that feeds VU1. Upload routines wait for the unit, then unpack a block of
// constants to a fixed quadword address, and the blocks do not overlap. A group append sends its
// material, then its own constants, then walks its item chain, where a flush or program upload
// comes ahead of the item's own virtual calls. An item must be given its programs by func_0029FD30
// before its call words are sent. The constructors give the blocks starting values, and an append
// sends what the blocks hold at that moment.
GUEST_DECLARE_EU(func_002AEB00);
GUEST_DECLARE_EU(func_002AEB60);
GUEST_DECLARE_EU(func_002AEBE0);
GUEST_DECLARE_EU(func_002AEC30);
GUEST_DECLARE_EU(func_002AEA90);
GUEST_DECLARE2(func_002B7B40, 0x002B7B40, 0x002BAA90);  // render node constructor
GUEST_DECLARE2(func_002B7AC0, 0x002B7AC0, 0x002BAA10);  // render node destructor
GUEST_DECLARE2(func_002B1080, 0x002B1080, 0x002B3FD0);  // BlendStatePacket constructor
GUEST_DECLARE2(func_002B1020, 0x002B1020, 0x002B3F70);  // BlendStatePacket destructor
GUEST_DECLARE_EU(func_002B0D00);  // one-register state packet constructor
GUEST_DECLARE_EU(func_002B0C70);  // its colour
GUEST_DECLARE_EU(func_002B0CA0);  // its destructor

namespace {
// STCYCL with 1 in both low bytes makes a following UNPACK write consecutive quadwords. FLUSHE
// waits for the running VU1 program to end; FLUSH also waits for the GIF transfers.
constexpr u32 vif_nop = 0, vif_flushe = 0x10000000, vif_flush = 0x11000000, vif_stcycl = 0x01000101;
constexpr u32 overlay_limit = 0x004B2320;  // first micro-memory address of the overlay area
constexpr u32 default_colour_matrix = 0x004B2650;
constexpr u32 vt_mesh_item = 0x004DA530;
constexpr u32 vt_mesh_item_link = 0x004DA558;
constexpr u32 vt_mesh_group = 0x004DA6E0;
constexpr u32 vt_model_node = 0x004DA6C0;
constexpr u32 vt_fog_member = 0x004DA688;

void vu1_ref(GuestContext* ctx, u32 packet, u32 address, u32 bytes, u32 vif0, u32 vif1, u32 self) {
    call(ctx, func_002AEB00, self, packet, address, bytes, vif0, vif1);
}
void vu1_cnt(GuestContext* ctx, u32 packet, u32 source, u32 bytes, u32 vif0, u32 vif1, u32 self) {
    call(ctx, func_002AEB60, self, packet, source, bytes, vif0, vif1);
}
void vu1_identity(GuestContext* ctx, u32 m, u32 self) { call(ctx, func_002AC130, self, m); }

// The items of a chain: the next link at +68 names the next item's +64.
u32 vu1_next_item(GuestContext* ctx, u32 item) {
    // The link holds the address of the next item's embedded node, so 0x1040 stands for the item
    // at 0x1000. Zero ends the chain and must be tested before the subtraction, which would wrap
    // to 0xFFFFFFC0.
    u32 link = ld<u32>(ctx, item + 68);
    return link != 0 ? link - 64 : 0;
}
void vu1_for_items(GuestContext* ctx, u32 group, u32 slot, u32 value, u32 self) {
    // The link is read after the virtual call returns, so a slot used here must leave the item and
    // its +68 word readable.
    for (u32 item = ld<u32>(ctx, group + 36); item != 0; item = vu1_next_item(ctx, item)) {
        poll(ctx);
        vcall(ctx, item, 0, slot, self, value);
    }
}
}  // namespace

GUEST_DECLARE_EU(func_002A31B0);
GUEST_DECLARE_EU(func_002A30A0);
GUEST_DECLARE_EU(func_0029FC10);
GUEST_DECLARE_EU(func_0029FB10);
GUEST_DECLARE_EU(func_0029FA90);
GUEST_DECLARE_EU(func_0029F990);
GUEST_DECLARE_EU(func_0029F8B0);
GUEST_DECLARE_EU(func_0029F940);
GUEST_DECLARE_EU(func_0029FB00);

// ---- Upload headers ---------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0029FB10, 0x80, func_0029FB10) {
    u32 src = arg<0>(ctx), packet = arg<1>(ctx);
    vu1_ref(ctx, packet, 0x004B25F0, 16, vif_nop, vif_flush, self);
    // The UNPACK word must agree with the byte count: 0x13 is 19 quadwords, 19 * 16 = 304, filling
    // VU1 addresses 0 to 0x12. A longer block would run into the one func_0029FA90 writes at 0x13.
    vu1_cnt(ctx, packet, src, 304, vif_stcycl, 0x6C130000, self);
    vu1_ref(ctx, packet, 0x004B2600, 16, vif_nop, vif_nop, self);
}

GUEST_FUNCTION_EU(0x0029FA90, 0x70, func_0029FA90) {
    u32 src = arg<0>(ctx), packet = arg<1>(ctx);
    // A reference of zero bytes adds no data and serves only to carry the FLUSHE. Without that
    // wait the unpack below could change a constant under a running program.
    vu1_ref(ctx, packet, 0, 0, vif_nop, vif_flushe, self);
    vu1_cnt(ctx, packet, src, 16, vif_stcycl, 0x6C010013, self);
}

GUEST_FUNCTION_EU(0x0029F990, 0x70, func_0029F990) {
    u32 src = arg<0>(ctx), packet = arg<1>(ctx);
    vu1_ref(ctx, packet, 0, 0, vif_nop, vif_flushe, self);
    // Thirteen quadwords (208 / 16) from 0x14 end at 0x20, directly before the block func_0029F8B0
    // writes at 0x21.
    vu1_cnt(ctx, packet, src, 208, vif_stcycl, 0x6C0D0014, self);
}

GUEST_FUNCTION_EU(0x0029F8B0, 0x90, func_0029F8B0) {
    u32 src = arg<0>(ctx), packet = arg<1>(ctx);
    vu1_ref(ctx, packet, 0x004B2610, 16, vif_nop, vif_flush, self);
    vu1_cnt(ctx, packet, src, 96, vif_stcycl, 0x6C060021, self);
    vu1_ref(ctx, packet, 0x004B2620, 16, vif_nop, vif_nop, self);
}

// The colour and its matrix (the default one when the colour names none).
GUEST_FUNCTION_EU(0x0029F7D0, 0xC0, func_0029F7D0) {
    u32 src = arg<0>(ctx), packet = arg<1>(ctx);
    vu1_ref(ctx, packet, 0x004B2630, 16, vif_nop, vif_flushe, self);
    // The 80 bytes announced here come from the two calls below, one quadword of colour and four
    // of matrix. They must match the count 5 in the UNPACK word, or the VIF would take later codes
    // as data.
    call(ctx, func_002AEBE0, self, packet, 80u, vif_stcycl, 0x6C050053u);
    call(ctx, func_002AEC30, self, packet, src, 1u);
    u32 m = ld<u32>(ctx, src + 16);
    call(ctx, func_002AEC30, self, packet, m != 0 ? m : default_colour_matrix, 4u);
    vu1_ref(ctx, packet, 0x004B2640, 16, vif_nop, vif_nop, self);
}

// The program calls: the item's four MSCAL words executed by the VIF.
GUEST_FUNCTION_EU(0x0029FD00, 0x20, func_0029FD00) {
    // These 16 bytes are themselves VIF codes, so no UNPACK goes in front of them.
    vu1_cnt(ctx, arg<1>(ctx), arg<0>(ctx) + 96, 16, vif_nop, vif_nop, self);
}
GUEST_FUNCTION_EU(0x0029FD20, 0x10, func_0029FD20) {}

GUEST_FUNCTION_EU(0x0029F890, 0x20, func_0029F890) {
    u32 r = arg<0>(ctx);
    st_vec(ctx, r, {{1.0f, 1.0f, 1.0f, 1.0f}});
    // A zero matrix pointer makes func_0029F7D0 send the default colour matrix.
    st<u32>(ctx, r + 16, 0);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x0029F940, 0x50, func_0029F940) {
    u32 r = arg<0>(ctx);
    st_vec(ctx, r, {{1.0f, 0, 0, 0}});
    st_vec(ctx, r + 16, {{1.0f, 1.0f, 1.0f, 1.0f}});
    vu1_identity(ctx, r + 32, self);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x0029FA00, 0x90, func_0029FA00) {
    u32 r = arg<0>(ctx);
    vu1_identity(ctx, r, self);
    vu1_identity(ctx, r + 64, self);
    for (u32 i = 0; i < 4; ++i) st_vec(ctx, r + 128 + 16 * i, {{0, 0, 0, 1.0f}});  // no poll: four vectors
    st<u32>(ctx, r + 192, 0);
    st<u32>(ctx, r + 196, 0);
    ret(ctx, r);
}

GUEST_FUNCTION_EU(0x0029FB90, 0x80, func_0029FB90) {
    u32 r = arg<0>(ctx);
    // These four matrices, the two vectors at +256 and +272 and the last four scalars have the
    // 304-byte layout that func_002A0DF0 uploads from +256 of its view.
    for (u32 i = 0; i < 4; ++i) vu1_identity(ctx, r + 64 * i, self);  // no poll: four matrices
    st_vec(ctx, r + 256, {{0, 0, 0, 1.0f}});
    st_vec(ctx, r + 272, {{0, 0, 1.0f, 1.0f}});
    st<u32>(ctx, r + 288, 0x8000);
    st_f(ctx, r + 292, 255.0f);
    st_f(ctx, r + 296, -2048.0f);
    st_f(ctx, r + 300, 1.0f);
    ret(ctx, r);
}

// The view refresh: view and projection matrices, eye and forward into the ViewConstants.
GUEST_FUNCTION_EU(0x002A0DF0, 0x60, func_002A0DF0) {
    u32 v = arg<0>(ctx), packet = arg<1>(ctx);
    // The matrices at +0 and +64 go to the first and third of the four matrix places in the block
    // at +256. The second and fourth places and the last quadword are not written here, so the
    // upload sends them as they stand.
    for (u32 i = 0; i < 4; ++i) {  // no poll: four rows
        st_vec(ctx, v + 256 + 16 * i, ld_vec(ctx, v + 16 * i));
        st_vec(ctx, v + 384 + 16 * i, ld_vec(ctx, v + 64 + 16 * i));
    }
    st_vec(ctx, v + 512, ld_vec(ctx, v + 128));
    st_vec(ctx, v + 528, ld_vec(ctx, v + 160));
    call(ctx, func_0029FB10, self, v + 256, packet);
}

// ---- Mesh items and groups -----------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0029FD30, 0x70, func_0029FD30) {
    u32 item = arg<0>(ctx);
    u32 a = arg<1>(ctx), b = arg<2>(ctx), third = arg<3>(ctx), image = arg<4>(ctx), size = arg<5>(ctx);
    st<u32>(ctx, item + 72, a);
    st<u32>(ctx, item + 76, b);
    st<u32>(ctx, item + 80, third);
    // A program address below the limit word needs no image, so image and size are dropped even if
    // the caller passes them; func_0029FC10 tests for that zero size. An address equal to the
    // limit already counts as overlay.
    bool resident = b < ld<u32>(ctx, overlay_limit);
    st<u32>(ctx, item + 84, resident ? 0 : image);
    st<u32>(ctx, item + 88, resident ? 0 : size);
    st<u32>(ctx, item + 108, 0);
    // Each call word is the MSCAL code with a program address in its low bits: a = 0x20 gives
    // 0x14000020. They run in the order a, common program, b, and the zero fourth word is a NOP.
    // The common address is read now, so it must be set before this runs, and a later change does
    // not reach stored words.
    st<u32>(ctx, item + 96, 0x14000000 | a);
    st<u32>(ctx, item + 100, 0x14000000 | ld<u32>(ctx, vu1_common_program));
    st<u32>(ctx, item + 104, 0x14000000 | b);
}

GUEST_FUNCTION_EU(0x0029FE20, 0x80, func_0029FE20) {
    u32 item = arg<0>(ctx);
    call(ctx, func_002A31B0, self, item);
    st<u32>(ctx, item + 64, vt_engine_base);
    st<u32>(ctx, item + 64, vt_chain_node);
    st<u32>(ctx, item + 64, vt_mesh_item_link);
    st<u32>(ctx, item + 68, 0);
    st<u32>(ctx, item + 80, 0);
    st<u32>(ctx, item + 84, 0);
    st<u32>(ctx, item + 88, 0);
    st<u32>(ctx, item, vt_mesh_item);
    // Both programs start as the common one, which is also where func_0029FC10 starts its
    // comparison, so an item left like this asks for no switch.
    st<u32>(ctx, item + 72, ld<u32>(ctx, vu1_common_program));
    st<u32>(ctx, item + 76, ld<u32>(ctx, vu1_common_program));
    ret(ctx, item);
}

GUEST_FUNCTION_EU(0x0029FDA0, 0x80, func_0029FDA0) {
    u32 item = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    // Null returns 0 before any field is touched. Otherwise the node at +64 is torn down before
    // the base, and the memory is released last because the earlier calls still use the item.
    if (item == 0) {
        ret(ctx, 0);
        return;
    }
    st<u32>(ctx, item, vt_mesh_item);
    st<u32>(ctx, item + 64, vt_mesh_item_link);
    call(ctx, func_002AB970, self, item + 64, 0u);
    call(ctx, func_002A30A0, self, item, 0u);
    if (engine_frees(flag)) call(ctx, func_001004B0, self, item);
    ret(ctx, item);
}

// The chain walk: a program switch for a resident program that differs from the last, one upload
// per overlay image; an item without an image and with the last program appends nothing more.
GUEST_FUNCTION_EU(0x0029FC10, 0xF0, func_0029FC10) {
    u32 item = arg<0>(ctx), packet = arg<1>(ctx);
    // The first item is read without a null test, so the caller must pass a chain that is not
    // empty, as func_002A25F0 does. A zero program in the first item stops the whole walk, not
    // just that item.
    if (ld<u32>(ctx, item + 76) == 0) return;
    u32 last_program = ld<u32>(ctx, vu1_common_program), last_image = 0;
    for (; item != 0; item = vu1_next_item(ctx, item)) {
        poll(ctx);
        u32 b = ld<u32>(ctx, item + 76), image = ld<u32>(ctx, item + 84), size = ld<u32>(ctx, item + 88);
        // Resident items with programs common, X, X, common get a flush before the second and the
        // fourth. Overlay items with images A, A, B are uploaded at the first and third, since the
        // image address is compared and not the program.
        if (size == 0 && b != last_program) {
            vu1_ref(ctx, packet, 0, 0, vif_nop, vif_flush, self);
            last_program = b;
        } else if (size != 0 && image != last_image) {
            call(ctx, func_002AEA90, self, packet, image, size, b);
            last_image = image;
        }
        // Both calls run for every item, after its flush or upload, so what they append follows it
        // in the packet.
        vcall(ctx, item, 0, 52, self, packet);
        vcall(ctx, item, 0, 36, self, packet);
    }
}

GUEST_FUNCTION2(0x002A2950, 0x60, 0x002A58A0, 0x60, func_002A2950) {
    u32 g = arg<0>(ctx), first = arg<1>(ctx);
    call(ctx, func_002AC240, self, g);
    st<u32>(ctx, g + 4, 0);
    st<u32>(ctx, g, eu_data(ctx, vt_mesh_group, "mesh group initialiser: the group vtable"));
    st<u32>(ctx, g + 16, 0x8000);
    // This range includes the material pointer at +32, so func_002A25F0 makes no material call
    // until one is stored.
    for (u32 off = 20; off <= 32; off += 4) st<u32>(ctx, g + off, 0);  // no poll: four words
    st<u32>(ctx, g + 36, first);
    ret(ctx, g);
}

// Its entry at +0x10 skips only the stack-frame set-up, and this body keeps no guest frame: entered
// there it runs the same steps.
GUEST_FUNCTION_EU(0x002A25F0, 0x80, func_002A25F0) {
    u32 g = arg<0>(ctx), packet = arg<1>(ctx);
    u32 first = ld<u32>(ctx, g + 36);
    // An empty group appends nothing, not even its material or constants.
    if (first == 0) return;
    u32 material = ld<u32>(ctx, g + 32);
    if (material != 0) vcall(ctx, material, 48, 12, self, packet);
    // The quadword goes to 0x58, just past the colour block at 0x53 to 0x57, and its first word is
    // the value func_002A2670 stores. It precedes the items so that their programs start with it
    // in place.
    vu1_cnt(ctx, packet, g + 16, 16, vif_stcycl, 0x6C010058, self);
    call(ctx, func_0029FC10, self, ld<u32>(ctx, g + 36), packet);
}
GUEST_ENTRY_EU(0x002A2600, func_002A25F0);

GUEST_FUNCTION_EU(0x002A2670, 0x70, func_002A2670) {
    u32 g = arg<0>(ctx), value = arg<1>(ctx);
    // The group keeps the value for its own upload as well as passing it to the items; the two
    // setters below only pass theirs on.
    st<u32>(ctx, g + 16, value);
    vu1_for_items(ctx, g, 32, value, self);
}
GUEST_FUNCTION_EU(0x002A26E0, 0x60, func_002A26E0) { vu1_for_items(ctx, arg<0>(ctx), 16, arg<1>(ctx), self); }
GUEST_FUNCTION_EU(0x002A2740, 0x60, func_002A2740) { vu1_for_items(ctx, arg<0>(ctx), 12, arg<1>(ctx), self); }

GUEST_FUNCTION_EU(0x002A2860, 0x70, func_002A2860) {
    u32 g = arg<0>(ctx);
    for (u32 item = ld<u32>(ctx, g + 36); item != 0;) {
        poll(ctx);
        // The next item must be fetched before its link is cleared and before the slot 24 call,
        // after which the item is not read again.
        u32 next = vu1_next_item(ctx, item);
        st<u32>(ctx, item + 68, 0);
        vcall(ctx, item, 0, 24, self, 1u);
        item = next;
    }
    st<u32>(ctx, g + 36, 0);
}

// ---- Model node ----------------------------------------------------------------------------------------
GUEST_FUNCTION2(0x002A25B0, 0x40, 0x002A5500, 0x40, func_002A25B0) {
    u32 node = arg<0>(ctx);
    call(ctx, func_002B7B40, self, node, arg<1>(ctx));
    Node::vtable.set(ctx, node, eu_data(ctx, vt_model_node, "model node constructor: the node vtable"));
    call(ctx, func_002B1080, self, node + 320);
    ret(ctx, node);
}

GUEST_FUNCTION_EU(0x002A2540, 0x70, func_002A2540) {
    u32 node = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (node != 0) {
        // Tear-down reverses construction: the packet at +320 goes before the base, and the memory
        // last.
        Node::vtable.set(ctx, node, vt_model_node);
        call(ctx, func_002B1020, self, node + 320, -1);
        call(ctx, func_002B7AC0, self, node, 0u);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, node);
    }
    ret(ctx, node);
}

GUEST_FUNCTION_EU(0x002A24E0, 0x60, func_002A24E0) {
    u32 node = arg<0>(ctx), packet = arg<1>(ctx);
    // The word at +304 points to a 208-byte block outside the node's own fields, and it must be
    // set before the node is appended. The 96 bytes at +208 lie inside the node and end exactly at
    // that pointer.
    call(ctx, func_0029F990, self, ld<u32>(ctx, node + 304), packet);
    call(ctx, func_0029F8B0, self, node + 208, packet);
    vcall(ctx, node + 320, 8, 16, self, packet);
}

// ---- Fog member -----------------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x0029FB00, 0x10, func_0029FB00) { ret(ctx, arg<0>(ctx)); }

GUEST_FUNCTION_EU(0x002A2190, 0x80, func_002A2190) {
    u32 fog = arg<0>(ctx);
    st<u32>(ctx, fog + 64, vt_fog_member);
    call(ctx, func_0029FB00, self, fog);
    call(ctx, func_002B0D00, self, fog + 16, 128u, 128u, 128u);
    call(ctx, func_002B0C70, self, fog + 16, 0u, 0u, 0u);
    // These are the starting bit patterns of the two floats, P and Q, that func_002A2070 replaces.
    st<u32>(ctx, fog + 8, 0xCB7EFF00);
    st<u32>(ctx, fog + 12, 0x537EFF01);
    ret(ctx, fog);
}

GUEST_FUNCTION_EU(0x002A2120, 0x70, func_002A2120) {
    u32 fog = arg<0>(ctx);
    u32 flag = arg<1>(ctx);
    if (fog != 0) {
        st<u32>(ctx, fog + 64, vt_fog_member);
        call(ctx, func_002B0CA0, self, fog + 16, -1);
        if (engine_frees(flag)) call(ctx, func_001004B0, self, fog);
    }
    ret(ctx, fog);
}

// The coefficients with which P + Q / p0 = p3 and P + Q / p1 = p2.
GUEST_FUNCTION_EU(0x002A2070, 0xB0, func_002A2070) {
    u32 fog = arg<0>(ctx), rgb = arg<1>(ctx);
    f32 p0 = arg_f<0>(ctx), p1 = arg_f<1>(ctx), p2 = arg_f<2>(ctx), p3 = arg_f<3>(ctx);
    call(ctx, func_002B0C70, self, fog + 16, (u32)ld<u8>(ctx, rgb), (u32)ld<u8>(ctx, rgb + 1), (u32)ld<u8>(ctx, rgb + 2));
    // p0 and p1 must differ, as their difference is the divisor. With p0 = 1, p1 = 2, p2 = 0, p3 =
    // 255, g is 1, P is (255 - 765) * 0.5 = -255 and Q is 255 * 2 = 510; then P + Q / 1 = 255 and
    // P + Q / 2 = 0. Regrouping the arithmetic could change the rounding.
    f32 g = fsub(p1, p0);
    f32 p = fmul(fadd(fadd(p2, p3), fdiv(fmul(fadd(p1, p0), fsub(p2, p3)), g)), 0.5f);
    st_f(ctx, fog + 8, p);
    st_f(ctx, fog + 12, fdiv(fmul(fsub(p3, p2), fmul(p1, p0)), g));
}

GUEST_FUNCTION_EU(0x002A2020, 0x50, func_002A2020) {
    u32 fog = arg<0>(ctx), packet = arg<1>(ctx);
    vcall(ctx, fog + 16, 8, 16, self, packet);
    // The 16 bytes sent from the start of the fog carry P and Q in their last two words.
    call(ctx, func_0029FA90, self, fog, packet);
}

}  // namespace guest
