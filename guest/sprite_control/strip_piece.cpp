// The select screen's strip pieces: construction, the build of the drawing parts and render
// state, attach to and detach from the scene, teardown; the texture coordinates from the
// picture's size and the draw pass.
#include "guest/engine/engine.h"
#include "guest/frame_core/frame_core.h"
#include "guest/root_object/root_object.h"
#include "guest/sprite_control/sprite_control.h"

namespace guest {

GUEST_DECLARE(func_00139590);     // the SystemObject
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // a draw entry's readiness
GUEST_DECLARE2(func_0014EE20, 0x0014EE20, 0x0014F720);  // TextureImage: after drawing
GUEST_DECLARE2(func_0014EE30, 0x0014EE30, 0x0014F730);  // TextureImage: before drawing
GUEST_DECLARE_EU(func_00240890);  // detach a node's children
GUEST_DECLARE_EU(func_00240930);  // remove a child node
GUEST_DECLARE_EU(func_00240980);  // add a child node
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node dirty
GUEST_DECLARE2(func_002A25B0, 0x002A25B0, 0x002A5500);  // VertexStream constructor
GUEST_DECLARE_EU(func_002A2670);
GUEST_DECLARE_EU(func_002A27A0);  // take a draw object off a vertex record
GUEST_DECLARE2(func_002A2950, 0x002A2950, 0x002A58A0);  // vertex record set-up
GUEST_DECLARE_EU(func_002A2B00);  // stream elements: +24
GUEST_DECLARE_EU(func_002A2B20);  // +20, colours
GUEST_DECLARE_EU(func_002A2B50);  // +16, texture coordinates
GUEST_DECLARE_EU(func_002A2BB0);  // +8, positions
GUEST_DECLARE_EU(func_002A3210);  // remove a node from a scene's draw lists
GUEST_DECLARE_EU(func_002AAE30);  // pointer array entry
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // pointer array append
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity local matrix
GUEST_DECLARE_EU(func_002B0F60);
GUEST_DECLARE_EU(func_002B0F90);
GUEST_DECLARE_EU(func_002B0FA0);  // GS ALPHA of a blend packet
GUEST_DECLARE_EU(func_002B12E0);  // depth test
GUEST_DECLARE_EU(func_002B1310);  // destination alpha test
GUEST_DECLARE_EU(func_002B1350);  // alpha test
GUEST_DECLARE2(func_002B1430, 0x002B1430, 0x002B4380);  // TestStatePacket constructor
GUEST_DECLARE2(func_002B2810, 0x002B2810, 0x002B5760);  // colour member constructor
GUEST_DECLARE_EU(func_002B4C60);  // draw object constructor
GUEST_DECLARE_EU(func_002B77B0);  // a vertex stream's draw pass
GUEST_DECLARE_EU(func_002B79D0);  // unbind a record from a node
GUEST_DECLARE_EU(func_002B7A10);  // bind a record to a node

namespace {

bool g_strip_piece_alloc_logged = false;

u32 strip_piece_alloc(GuestContext* ctx, u32 self, u32 bytes) {
    u32 block = call(ctx, func_00100670, self, bytes);
    if (block == 0 && !g_strip_piece_alloc_logged) {
        g_strip_piece_alloc_logged = true;
        log_line("guest", "strip piece: no memory for a %u-byte drawing part; the steps that use it are skipped", bytes);
    }
    return block;
}

u32 strip_piece_scene(GuestContext* ctx, u32 self, u32 scene) {
    return scene != 0 ? scene : SystemObject::root_node.get(ctx, call(ctx, func_00139590, self));
}

}  // namespace

GUEST_FUNCTION_EU(0x0030DD60, 0xC0, func_0030DD60) {
    u32 piece = arg<0>(ctx);
    u32 in_charge = arg<1>(ctx);
    if ((in_charge & 0xFFFF) != 0) {
        StripPiece::root.set(ctx, piece, piece + StripPiece::own_root);
        StripPiece::stream.set(ctx, piece, piece + StripPiece::own_stream);
        call(ctx, func_00141AA0, self, piece + StripPiece::own_root);
        call(ctx, func_002A25B0, self, piece + StripPiece::own_stream, 1u);
    }
    StripPiece::vtable.set(ctx, piece, StripPiece::vt_piece);
    u32 root = StripPiece::root.get(ctx, piece);
    RootObject::vtable.set(ctx, root, StripPiece::vt_root);
    u32 stream = StripPiece::stream.get(ctx, piece);
    st<u32>(ctx, stream + 144, StripPiece::vt_stream);
    RootObject::adjust.set(ctx, root, (s32)(piece + StripPiece::own_root - root));
    st<u32>(ctx, stream + 416, piece + StripPiece::own_stream - stream);
    call(ctx, func_002B1430, self, piece + StripPiece::test_state);
    StripPiece::vertices.set(ctx, piece, 0);
    StripPiece::draw.set(ctx, piece, 0);
    StripPiece::colour.set(ctx, piece, 0);
    StripPiece::picture.set(ctx, piece, 0);
    ret(ctx, piece);
}

// The build: the draw object, vertex record and colour member, the four vertices and the
// render state (normal blending, alpha test >= 120 keeping the colour, depth test >=). A part
// whose allocation failed is left out, with every step that would use it.
GUEST_FUNCTION_EU(0x0030DA20, 0x340, func_0030DA20) {
    u32 piece = arg<0>(ctx);
    u32 size = arg<1>(ctx);
    u32 draw = strip_piece_alloc(ctx, self, 160);
    if (draw != 0) call(ctx, func_002B4C60, self, draw, 4u);
    StripPiece::draw.set(ctx, piece, draw);
    u32 vertices = strip_piece_alloc(ctx, self, 48);
    if (vertices != 0) call(ctx, func_002A2950, self, vertices, StripPiece::draw.get(ctx, piece));
    StripPiece::vertices.set(ctx, piece, vertices);
    u32 colour = strip_piece_alloc(ctx, self, 64);
    if (colour != 0) call(ctx, func_002B2810, self, colour);
    StripPiece::colour.set(ctx, piece, colour);
    f32 w = ld_f(ctx, size), h = ld_f(ctx, size + 4);
    draw = StripPiece::draw.get(ctx, piece);
    if (draw != 0) {
        for (u32 i = 0; i < 4; ++i) {
            poll(ctx);
            bool right = i >= 2, bottom = (i & 1) == 0;
            u32 pos = call(ctx, func_002A2BB0, self, draw, i);
            st_f(ctx, pos, right ? w : 0.0f);
            st_f(ctx, pos + 4, bottom ? h : 0.0f);
            st_f(ctx, pos + 8, 0.0f);
            st_f(ctx, pos + 12, 1.0f);
            u32 uv = call(ctx, func_002A2B50, self, draw, i);
            st_f(ctx, uv, right ? 1.0f : 0.0f);
            st_f(ctx, uv + 4, bottom ? 1.0f : 0.0f);
            st<u32>(ctx, call(ctx, func_002A2B20, self, draw, i), 0x80808080u);
            if (i < 2) {
                u32 word = call(ctx, func_002A2B00, self, draw, i);
                st<u16>(ctx, word, 0);
                st<u16>(ctx, word + 2, 0);
                st<u16>(ctx, word + 4, 0);
                st<u16>(ctx, word + 6, 0x8000);
            }
        }
        vcall(ctx, draw, 0, 28, self, 4u);
    }
    vertices = StripPiece::vertices.get(ctx, piece);
    if (vertices != 0) {
        call(ctx, func_002A2670, self, vertices, 1u);
        st<u32>(ctx, vertices + 32, StripPiece::colour.get(ctx, piece));
    }
    u32 stream = StripPiece::stream.get(ctx, piece);
    u32 block = stream + 320;
    call(ctx, func_002B0FA0, self, block, 0u, 1u, 0u, 1u, 0u);
    vcall(ctx, block, 8, 12, self);
    call(ctx, func_002B0F60, self, block, 128u, 0u, 128u);
    call(ctx, func_002B0F90, self, block, 0u);
    if (vertices != 0) vcall(ctx, vertices, 0, 16, self, 64u);
    u32 test = piece + StripPiece::test_state;
    call(ctx, func_002B1350, self, test, 1u, 5u, 120u, 3u);
    call(ctx, func_002B1310, self, test, 0u, 0u);
    call(ctx, func_002B12E0, self, test, 1u, 2u);
    st_f(ctx, stream + 192, 0.0f);
    st_f(ctx, stream + 196, 0.0f);
    st_f(ctx, stream + 200, 0.0f);
    st_f(ctx, stream + 204, 1.0f);
    for (u32 k = 0; k < 2; ++k) {  // no poll: twice, as the game does
        st<u32>(ctx, stream + 140, ld<u32>(ctx, stream + 140) | 1);
        call(ctx, func_002A1E20, self, stream);
    }
    call(ctx, func_002AC130, self, stream);
    if (vertices != 0) call(ctx, func_002B7A10, self, stream, vertices);
    vcall(ctx, block, 8, 12, self);
    u32 picture = StripPiece::picture.get(ctx, piece);
    if (picture != 0) call(ctx, func_0014EE30, self, picture);
    vcall(ctx, test, 8, 12, self);
}

GUEST_FUNCTION_EU(0x0030D8A0, 0xB0, func_0030D8A0) {
    u32 piece = arg<0>(ctx);
    u32 scene = arg<1>(ctx);
    u32 stream = piece != 0 ? StripPiece::stream.get(ctx, piece) : 0;
    call(ctx, func_00240980, self, default_parent_node, stream);
    scene = strip_piece_scene(ctx, self, scene);
    u32 list = call(ctx, func_002AAE30, self, ld<u32>(ctx, scene + 208), 1u);
    u32 array = ld<u32>(ctx, list);
    call(ctx, func_002AB090, self, array, stream, ld<u32>(ctx, array + 16));
    u32 root = StripPiece::root.get(ctx, piece);
    RootObject::hidden.set(ctx, root, 0);
    RootObject::state.set(ctx, root, 1);
}

GUEST_FUNCTION_EU(0x0030D7F0, 0xB0, func_0030D7F0) {
    u32 piece = arg<0>(ctx);
    u32 scene = arg<1>(ctx);
    u32 stream = StripPiece::stream.get(ctx, piece);
    call(ctx, func_00240930, self, default_parent_node, stream);
    scene = strip_piece_scene(ctx, self, scene);
    call(ctx, func_002A3210, self, scene, stream);
    u32 root = StripPiece::root.get(ctx, piece);
    if (call(ctx, func_001419B0, self, root) == 1) {
        RootObject::state.set(ctx, root, 2);
        RootObject::stamp.set(ctx, root, SystemObject::frame_counter.get(ctx, call(ctx, func_00139590, self)));
    }
}

GUEST_FUNCTION_EU(0x0030D950, 0xD0, func_0030D950) {
    u32 piece = arg<0>(ctx);
    call(ctx, func_001419B0, self, StripPiece::root.get(ctx, piece));
    u32 stream = StripPiece::stream.get(ctx, piece);
    u32 vertices = StripPiece::vertices.get(ctx, piece);
    if (vertices != 0) {
        u32 draw = StripPiece::draw.get(ctx, piece);
        if (draw != 0) {
            call(ctx, func_002A27A0, self, vertices, draw);
            vcall(ctx, draw, 0, 24, self, 1u);
            StripPiece::draw.set(ctx, piece, 0);
        }
        call(ctx, func_002B79D0, self, stream, StripPiece::vertices.get(ctx, piece));
        vcall(ctx, StripPiece::vertices.get(ctx, piece), 0, 8, self, 1u);
        StripPiece::vertices.set(ctx, piece, 0);
        u32 colour = StripPiece::colour.get(ctx, piece);
        if (colour != 0) {
            vcall(ctx, colour, 48, 8, self, 1u);
            StripPiece::colour.set(ctx, piece, 0);
        }
    }
    call(ctx, func_00240890, self, stream, 0u);
    StripPiece::picture.set(ctx, piece, 0);
}

// Texture coordinates from the picture's size inside its power-of-two texture, inset half a
// texel on every side.
GUEST_FUNCTION2(0x0030D620, 0x1D0, 0x00312520, 0x1D0, func_0030D620) {
    u32 piece = arg<0>(ctx);
    u32 picture = StripPiece::picture.get(ctx, piece);
    u32 w = TextureImage::width.get(ctx, picture), h = TextureImage::height.get(ctx, picture);
    u32 tw = 65536, th = 65536;
    for (u32 k = 0; k <= 15; ++k) {  // no poll: sixteen powers
        if ((1u << k) >= w) {
            tw = 1u << k;
            break;
        }
    }
    for (u32 k = 0; k <= 15; ++k) {  // no poll: sixteen powers
        if ((1u << k) >= h) {
            th = 1u << k;
            break;
        }
    }
    f32 su = fdiv(1.0f, cvt_s_w((s32)tw)), sv = fdiv(1.0f, cvt_s_w((s32)th));
    f32 left = fmul(0.5f, su), right = fmul(fsub(cvt_s_w((s32)w), 0.5f), su);
    f32 top = fmul(0.5f, sv), bottom = fmul(fsub(cvt_s_w((s32)h), 0.5f), sv);
    u32 draw = StripPiece::draw.get(ctx, piece);
    for (u32 k = 0; k < 4; ++k) {
        poll(ctx);
        u32 e = call(ctx, func_002A2B50, self, draw, k);
        st_f(ctx, e, (k & 2) == 0 ? left : right);
        st_f(ctx, e + 4, (k & 1) == 0 ? bottom : top);
    }
}

// The draw pass: only a ready, shown piece draws; the picture is prepared and closed around it.
GUEST_FUNCTION2(0x0030D540, 0xE0, 0x00312440, 0xE0, func_0030D540) {
    if (entry == self + 0xc0) {
        call(ctx, func_0014EE20, self, arg<0>(ctx));
        return;
    }
    u32 piece = arg<0>(ctx);
    u32 a1 = arg<1>(ctx), a2 = arg<2>(ctx);
    u32 root = StripPiece::root.get(ctx, piece);
    if (call(ctx, func_001419B0, self, root) != 1) return;
    if (vcall(ctx, root, RootObject::vtable.offset, 32, self) != 0) return;
    u32 stream = StripPiece::stream.get(ctx, piece);
    vcall(ctx, stream + 320, 8, 16, self, a1);
    u32 picture = StripPiece::picture.get(ctx, piece);
    if (picture != 0) {
        call(ctx, func_0014EE30, self, picture);
        vcall(ctx, picture, TextureImage::vtable.offset, 16, self, a1);
    }
    vcall(ctx, piece + StripPiece::test_state, 8, 16, self, a1);
    call(ctx, func_002B77B0, self, stream, a1, a2);
    if (picture != 0) call(ctx, func_0014EE20, self, picture);
}
GUEST_ENTRY2(0x0030D600, 0x00312500, func_0030D540);

}  // namespace guest
