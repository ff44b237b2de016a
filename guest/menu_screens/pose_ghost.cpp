// The pose ghost: a copy of a source model's skeleton and drawables that takes the source's pose
// and is drawn additively where a full-screen stamp has set the destination alpha.
#include "guest/menu_screens/menu_screens.h"
#include "guest/menu_screens/mode_overlay.h"
#include "guest/render_state/render_state.h"

namespace guest {

GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_00152580, 0x00152580, 0x001530D0);  // composite element constructor
GUEST_DECLARE_EU(func_002A7760);  // SpriteRectPacket constructor
GUEST_DECLARE_EU(func_002A7610);  // sprite depth
GUEST_DECLARE_EU(func_002A7670);  // sprite colour
GUEST_DECLARE_EU(func_002A76F0);  // sprite destructor
GUEST_DECLARE_EU(func_002B0E70);  // FrameStatePacket constructor
GUEST_DECLARE_EU(func_002B0E10);  // FrameStatePacket destructor
GUEST_DECLARE_EU(func_002B0DD0);  // FRAME fields
GUEST_DECLARE2(func_002B1080, 0x002B1080, 0x002B3FD0);  // BlendStatePacket constructor
GUEST_DECLARE2(func_002B1020, 0x002B1020, 0x002B3F70);  // BlendStatePacket destructor
GUEST_DECLARE_EU(func_002B0FA0);  // ALPHA fields
GUEST_DECLARE2(func_002B1430, 0x002B1430, 0x002B4380);  // TestStatePacket constructor
GUEST_DECLARE2(func_002B13D0, 0x002B13D0, 0x002B4320);  // TestStatePacket destructor
GUEST_DECLARE_EU(func_002B1350);  // alpha test
GUEST_DECLARE_EU(func_002B1310);  // destination alpha test
GUEST_DECLARE_EU(func_002B12E0);  // depth test
GUEST_DECLARE_EU(func_001EA6C0);  // normal alpha blending
GUEST_DECLARE2(func_002BF970, 0x002BF970, 0x002C29D0);  // screen height
GUEST_DECLARE2(func_002BF9A0, 0x002BF9A0, 0x002C2A00);  // screen width
GUEST_DECLARE(func_00100530);     // game-heap array allocation
GUEST_DECLARE(func_00102580);     // object array construction
GUEST_DECLARE_EU(func_00142D70);  // JointNode constructor
GUEST_DECLARE_EU(func_00142D00);  // JointNode destructor
GUEST_DECLARE_EU(func_00142C80);  // JointNode name
GUEST_DECLARE_EU(func_00142CD0);  // JointNode parent
GUEST_DECLARE_EU(func_00240980);  // add a child node
GUEST_DECLARE_EU(func_001EFC10);  // drawables from the source's model data
GUEST_DECLARE_EU(func_002A2670);
GUEST_DECLARE2(func_00151AE0, 0x00151AE0, 0x00152630);  // composite element draw
GUEST_DECLARE2(func_001511E0, 0x001511E0, 0x00151D30);  // element list draw-entry state
GUEST_DECLARE_EU(func_001EFF70);  // ModelCopyBase step
GUEST_DECLARE_EU(func_001F0210);  // ModelCopyBase destructor

namespace {
constexpr u32 pose_ghost_joint_size = 288, pose_ghost_joint_rest = 208, pose_ghost_joint_name = 166;
constexpr u32 pose_ghost_joint_parent = 164, pose_ghost_matrix = 64;

void pose_ghost_copy(GuestContext* ctx, u32 to, u32 from, u32 bytes) {
    for (u32 i = 0; i < bytes; i += 16) st128(ctx, to + i, ld128(ctx, from + i));  // no poll: a matrix
}

// The frame-buffer record of the half not being shown: FBP, FBW and PSM.
void pose_ghost_back_frame(GuestContext* ctx, u32& fbp, u32& fbw, u32& psm) {
    u32 half = ld<u32>(ctx, ld<u32>(ctx, display_buffers_ptr) + 40);
    u32 rec = ld<u32>(ctx, ld<u32>(ctx, frame_buffer_set_ptr) + (half == 0 ? 4 : 0));
    fbp = (u32)(ld<s32>(ctx, ld<u32>(ctx, rec + 48) + 12) >> 11);
    fbw = (u32)(ld<s32>(ctx, rec + 56) / 64);
    psm = ld<u32>(ctx, rec + 52);
}

// This-adjusting entries: the object from the RootObject's displacement, or a fixed part offset.
KV_INLINE u32 pose_ghost_from_root(GuestContext* ctx, u32 root) {
    return root + (u32)ld<s32>(ctx, root + 20) - PoseGhost::own_root;
}
}  // namespace

void pose_ghost_construct(GuestContext* ctx, u32 o, u32 ra) {
    PoseGhost::root.set(ctx, o, o + PoseGhost::own_root);
    call(ctx, func_00141AA0, ra, o + PoseGhost::own_root);
    call(ctx, func_002CF1F0, ra, o, 0u);
    // The ghost's own tables have no Japanese address.
    eu_data(ctx, k_pose_ghost_tables.main, "the pose ghost's class tables");
    model_element_level_install(ctx, o, k_pose_ghost_tables, PoseGhost::own_root);
    Frame f(ctx, 0x30);
    u32 rect = f.at(0x00), colour = f.at(0x10);
    call(ctx, func_002CF1D0, ra, rect, 0u, 0u, 0u, 0u);
    call(ctx, func_002CF1B0, ra, colour, 128u, 128u, 128u, 128u);
    call(ctx, func_002A7760, ra, o + PoseGhost::sprite, rect, colour, 0u);
    call(ctx, func_002CF170, ra, o + PoseGhost::test_state);
    call(ctx, func_002CF130, ra, o + PoseGhost::blend_state);
    call(ctx, func_002B0E70, ra, o + PoseGhost::frame_masked, 0u, 0u, 0u, 0u);
    call(ctx, func_002B0E70, ra, o + PoseGhost::frame_full, 0u, 0u, 0u, 0u);
}

// func_002CF1F0(object, in-charge): the ModelCopy part, with its RootObject when in charge.
GUEST_FUNCTION_EU(0x002CF1F0, 0xF0, func_002CF1F0) {
    u32 o = arg<0>(ctx);
    if ((s16)(arg<1>(ctx) & 0xFFFF) != 0) {
        PoseGhost::root.set(ctx, o, o + PoseGhost::copy_root);
        call(ctx, func_00141AA0, self, o + PoseGhost::copy_root);
    }
    call(ctx, func_00152580, self, o, 0u);
    model_element_level_install(ctx, o, k_model_copy_base_tables, PoseGhost::copy_root);
    PoseGhost::source.set(ctx, o, 0);
    model_element_level_install(ctx, o, k_model_copy_tables, PoseGhost::copy_root);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002CF130, 0x40, func_002CF130) {
    u32 o = arg<0>(ctx);
    call(ctx, func_002B1080, self, o);
    st<u32>(ctx, o + 8, BlendStatePart::vt_part);
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002CF170, 0x40, func_002CF170) {
    u32 o = arg<0>(ctx);
    call(ctx, func_002B1430, self, o);
    st<u32>(ctx, o + 8, TestStatePart::vt_part);
    ret(ctx, o);
}

// A colour record of four bytes r, g, b, a.
GUEST_FUNCTION_EU(0x002CF1B0, 0x20, func_002CF1B0) {
    u32 o = arg<0>(ctx);
    st<u8>(ctx, o + 0, (u8)arg<1>(ctx));
    st<u8>(ctx, o + 1, (u8)arg<2>(ctx));
    st<u8>(ctx, o + 2, (u8)arg<3>(ctx));
    st<u8>(ctx, o + 3, (u8)arg<4>(ctx));
    ret(ctx, o);
}

// A rectangle record of four words x0, y0, x1, y1.
GUEST_FUNCTION_EU(0x002CF1D0, 0x20, func_002CF1D0) {
    u32 o = arg<0>(ctx);
    st<u32>(ctx, o + 0, arg<1>(ctx));
    st<u32>(ctx, o + 4, arg<2>(ctx));
    st<u32>(ctx, o + 8, arg<3>(ctx));
    st<u32>(ctx, o + 12, arg<4>(ctx));
    ret(ctx, o);
}

// func_002CEA00(ghost, source): copies the source's skeleton into new joints, builds the drawables
// over them and sets every element to add where the stamp has set the destination alpha.
GUEST_FUNCTION_EU(0x002CEA00, 0x340, func_002CEA00) {
    u32 g = arg<0>(ctx), src = arg<1>(ctx);
    PoseGhost::joints.set(ctx, g, 0);
    PoseGhost::source.set(ctx, g, src);
    u16 n = PoseGhost::joint_count.get(ctx, src);
    PoseGhost::joint_count.set(ctx, g, n);
    u32 bytes = n * pose_ghost_joint_size + 16;
    u32 block = call(ctx, func_00100530, self, bytes);
    // The joint loop needs the array; with no joints there is nothing to build in it.
    if (block == 0 && n != 0) fatal(ctx, "func_002CEA00: no memory for %u bytes", bytes);
    u32 joints = 0;
    if (block != 0)
        joints = call(ctx, func_00102580, self, block, 0x00142D70u, 0x00142D00u, pose_ghost_joint_size, (u32)n);
    PoseGhost::joints.set(ctx, g, joints);
    u32 src_joints = PoseGhost::joints.get(ctx, src);
    for (u16 i = 0; i < n; ++i) {
        poll(ctx);
        u32 j = joints + pose_ghost_joint_size * i, s = src_joints + pose_ghost_joint_size * i;
        pose_ghost_copy(ctx, j + pose_ghost_joint_rest, s + pose_ghost_joint_rest, pose_ghost_matrix);
        call(ctx, func_00142C80, self, j, s + pose_ghost_joint_name);
        u16 p = ld<u16>(ctx, s + pose_ghost_joint_parent);
        st<u16>(ctx, j + pose_ghost_joint_parent, p);
        if (p == 0xFFFF) {
            call(ctx, func_00240980, self, g + PoseGhost::node, j);
        } else if (p < n) {
            call(ctx, func_00142CD0, self, j, joints + pose_ghost_joint_size * p);
        } else {
            static bool logged;
            if (!logged) log_line("guest", "func_002CEA00: joint %u names parent %u of %u joints; left unlinked", i, p, n);
            logged = true;
        }
    }
    call(ctx, func_001EFC10, self, g, src, joints, 1u);
    vcall(ctx, g, 276, 44, self, 64u);
    for (u32 i = 0; i < PoseGhost::element_count.get(ctx, g); ++i) {
        poll(ctx);
        u32 e = ld<u32>(ctx, PoseGhost::elements.get(ctx, g) + 4 * i);
        call(ctx, func_002B0FA0, self, e + 144, 0u, 2u, 0u, 1u, 0u);  // Cs x As + Cd
        call(ctx, func_002B1350, self, e + 240, 1u, 0u, 0u, 1u);      // NEVER, frame buffer only
        call(ctx, func_002B1310, self, e + 240, 1u, 1u);
        call(ctx, func_002B12E0, self, e + 240, 1u, 2u);              // GEQUAL
        call(ctx, func_002A2670, self, e, 0u);
    }
    u32 sprite = g + PoseGhost::sprite;
    call(ctx, func_002BF970, self);
    u32 h = (u32)cvt_w_s(ret_f_of(ctx));
    call(ctx, func_002BF9A0, self);
    u32 w = (u32)cvt_w_s(ret_f_of(ctx));
    st<u32>(ctx, sprite + 64, 0);
    st<u32>(ctx, sprite + 68, 0);
    st<u32>(ctx, sprite + 72, w);
    st<u32>(ctx, sprite + 76, h);
    call(ctx, func_002A7610, self, sprite, 0xFFFFFFu);
    {
        // The colour is read from memory: its four bytes (r, g, b 0, alpha 0x80) in a frame slot.
        Frame f(ctx, 0x10);
        u32 colour = f.at(0);
        st<u32>(ctx, colour, 0x80000000u);
        call(ctx, func_002A7670, self, sprite, colour);
    }
    call(ctx, func_001EA6C0, self, g + PoseGhost::blend_state);
    u32 t = g + PoseGhost::test_state;
    call(ctx, func_002B1350, self, t, 1u, 0u, 0u, 1u);
    call(ctx, func_002B1310, self, t, 0u, 0u);
    call(ctx, func_002B12E0, self, t, 1u, 1u);  // ALWAYS
    vcall(ctx, t, 8, 12, self);
}

// func_002CE970(ghost, source or 0): the source's joint matrices into the ghost's joints; the
// ghost's joint count governs.
GUEST_FUNCTION_EU(0x002CE970, 0x90, func_002CE970) {
    u32 g = arg<0>(ctx), src = arg<1>(ctx);
    if (src == 0) src = PoseGhost::source.get(ctx, g);
    u16 n = PoseGhost::joint_count.get(ctx, g);
    for (u16 i = 0; i < n; ++i) {
        poll(ctx);
        u32 j = PoseGhost::joints.get(ctx, g) + pose_ghost_joint_size * i;
        call(ctx, func_002A1E20, self, j);
        pose_ghost_copy(ctx, j, PoseGhost::joints.get(ctx, src) + pose_ghost_joint_size * i, pose_ghost_matrix);
    }
}

// func_002CE810(ghost, packet, a2): stamps alpha 0x80 over the whole back buffer without touching
// colour or depth, then draws the elements that test against it.
GUEST_FUNCTION_EU(0x002CE810, 0x160, func_002CE810) {
    u32 g = arg<0>(ctx), packet = arg<1>(ctx), a2 = arg<2>(ctx);
    u32 fbp, fbw, psm;
    pose_ghost_back_frame(ctx, fbp, fbw, psm);
    call(ctx, func_002B0DD0, self, g + PoseGhost::frame_masked, fbp, fbw, psm, 0xFFFFFFu);
    vcall(ctx, g + PoseGhost::frame_masked, 8, 16, self, packet);
    vcall(ctx, g + PoseGhost::blend_state, 8, 16, self, packet);
    vcall(ctx, g + PoseGhost::test_state, 8, 16, self, packet);
    vcall(ctx, g + PoseGhost::sprite, 8, 16, self, packet);
    pose_ghost_back_frame(ctx, fbp, fbw, psm);
    call(ctx, func_002B0DD0, self, g + PoseGhost::frame_full, fbp, fbw, psm, 0u);
    vcall(ctx, g + PoseGhost::frame_full, 8, 16, self, packet);
    call(ctx, func_00151AE0, self, g, packet, a2);
}

// func_002CE680(ghost, flags): the destructor; flags non-zero releases the RootObject, above zero
// frees the block.
GUEST_FUNCTION_EU(0x002CE680, 0x190, func_002CE680) {
    u32 g = arg<0>(ctx), flags = arg<1>(ctx);
    if (g == 0) {
        ret(ctx, 0);
        return;
    }
    model_element_level_install(ctx, g, k_pose_ghost_tables, PoseGhost::own_root);
    call(ctx, func_002B0E10, self, g + PoseGhost::frame_full, -1);
    call(ctx, func_002B0E10, self, g + PoseGhost::frame_masked, -1);
    st<u32>(ctx, g + PoseGhost::blend_state + 8, BlendStatePart::vt_part);
    call(ctx, func_002B1020, self, g + PoseGhost::blend_state, 0u);
    st<u32>(ctx, g + PoseGhost::test_state + 8, TestStatePart::vt_part);
    call(ctx, func_002B13D0, self, g + PoseGhost::test_state, 0u);
    call(ctx, func_002A76F0, self, g + PoseGhost::sprite, -1);
    model_element_level_install(ctx, g, k_model_copy_tables, PoseGhost::copy_root);
    vcall(ctx, g, 276, 12, self);
    call(ctx, func_001F0210, self, g, 0u);
    if ((s16)(flags & 0xFFFF) != 0) {
        u32 root = g + PoseGhost::own_root;
        st<u32>(ctx, root + 16, RootObject::vt_root);
        vcall(ctx, root, 16, 12, self);
    }
    if (ms_frees(flags)) call(ctx, func_001004B0, self, g);
    ret(ctx, g);
}

GUEST_FUNCTION_EU(0x002CF2E0, 0x10, func_002CF2E0) {
    set_reg(ctx, A0, pose_ghost_from_root(ctx, arg<0>(ctx)));
    jump(ctx, func_001511E0);
}
GUEST_FUNCTION_EU(0x002CF2F0, 0x10, func_002CF2F0) {
    set_reg(ctx, A0, pose_ghost_from_root(ctx, arg<0>(ctx)));
    jump(ctx, func_001EFF70);
}
GUEST_FUNCTION_EU(0x002CF300, 0x10, func_002CF300) {
    set_reg(ctx, A0, pose_ghost_from_root(ctx, arg<0>(ctx)));
    jump(ctx, func_002CE680);
}
GUEST_FUNCTION_EU(0x002CF310, 0x10, func_002CF310) {
    set_reg(ctx, A0, arg<0>(ctx) - PoseGhost::node);
    jump(ctx, func_002CE810);
}
GUEST_FUNCTION_EU(0x002CF320, 0x10, func_002CF320) {
    set_reg(ctx, A0, arg<0>(ctx) - PoseGhost::node);
    jump(ctx, func_002CE680);
}
GUEST_FUNCTION_EU(0x002CF330, 0x10, func_002CF330) {
    set_reg(ctx, A0, arg<0>(ctx) - PoseGhost::player);
    jump(ctx, func_002CE680);
}

}  // namespace guest
