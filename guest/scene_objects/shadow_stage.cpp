// The battle's projected shadows: a shadow projector renders one subject into a 4-bit texture
// through its own draw pass; the shadow stage (a layout owner) keeps up to two of them and
// hands them their subjects.
#include "guest/engine/engine.h"
#include "guest/engine/pointer_array.h"
#include "guest/frame_core/frame_core.h"
#include "guest/layout/cell_layout_level.h"
#include "guest/scene_objects/scene_objects.h"

namespace guest {

GUEST_DECLARE(func_00100530);     // array allocation
GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_001004B0);     // game heap release
GUEST_DECLARE(func_00139590);     // the system object
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry state
GUEST_DECLARE2(func_0014EFB0, 0x0014EFB0, 0x0014F8B0);  // texture: set the CLUT
GUEST_DECLARE2(func_0014F2D0, 0x0014F2D0, 0x0014FC00);  // texture from a package entry
GUEST_DECLARE2(func_0014F2F0, 0x0014F2F0, 0x0014FC20);  // texture: CLUT mode
GUEST_DECLARE2(func_0014F3A0, 0x0014F3A0, 0x0014FCD0);  // texture: register packets
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE2(func_0014FB00, 0x0014FB00, 0x00150650);  // render record: image packet
GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // render-packet record constructor
GUEST_DECLARE2(func_00162100, 0x00162100, 0x00162D00);  // view: half field of view
GUEST_DECLARE2(func_00162440, 0x00162440, 0x00163040);  // view detach
GUEST_DECLARE2(func_001624B0, 0x001624B0, 0x001630B0);  // view registration
GUEST_DECLARE_EU(func_0016B4A0);  // layout owner: package build
GUEST_DECLARE_EU(func_0016B540);  // layout owner: package build from a preset
GUEST_DECLARE_EU(func_00239CA0);  // DrawPass constructor
GUEST_DECLARE_EU(func_0023F2C0);  // the derived stage's destructor
GUEST_DECLARE_EU(func_002AAEF0);  // pointer array: remove
GUEST_DECLARE2(func_002AB090, 0x002AB090, 0x002ADFE0);  // pointer array: insert
GUEST_DECLARE_EU(func_002B1650);  // state packet: texture register word
GUEST_DECLARE_EU(func_002B16B0);  // state packet: set-up
GUEST_DECLARE_EU(func_002B8F20);  // projector_setup
GUEST_DECLARE_EU(func_002B9270);  // projector_release
GUEST_DECLARE_EU(func_002B9360);  // projector_construct
GUEST_DECLARE_EU(func_002B9B00);  // shadow stage: ready query
GUEST_DECLARE_EU(func_002BA250);  // shadow_stage_clear

namespace {
constexpr u32 shadow_start_alpha = 0x004B7940;    // f32
constexpr u32 shadow_psm_4bit = 20;

u32 shadow_alloc(GuestContext* ctx, const char* fn, u32 bytes, u32 ra) {
    u32 p = call(ctx, func_00100670, ra, bytes);
    if (p == 0) fatal(ctx, "%s: no memory for %u bytes", fn, bytes);
    return p;
}

void shadow_delete(GuestContext* ctx, u32 field, u32 vt, u32 ra) {
    u32 o = ld<u32>(ctx, field);
    if (o != 0) vcall(ctx, o, vt, 8, ra, 1u);
    st<u32>(ctx, field, 0);
}

// The slot a caller names, or false (logged once) for one past the two-entry arrays.
bool shadow_slot_ok(u32 slot, const char* fn) {
    if (slot < ShadowStage::slots) return true;
    static bool logged;
    if (!logged) log_line("guest", "%s: shadow slot %u refused, the stage has two", fn, slot);
    logged = true;
    return false;
}


}  // namespace

// Shadow projector.

GUEST_FUNCTION_EU(0x002B9360, 0x30, func_002B9360) {
    u32 p = arg<0>(ctx);
    ShadowProjector::vtable.set(ctx, p, ShadowProjector::vt_projector);
    for (u32 off = 0; off <= ShadowProjector::palette.offset; off += 4) {
        poll(ctx);
        st<u32>(ctx, p + off, 0);
    }
}

GUEST_FUNCTION_EU(0x002B8F20, 0x340, func_002B8F20) {
    u32 p = arg<0>(ctx);
    u32 w = arg<1>(ctx) & 0xFFFF, h = arg<2>(ctx) & 0xFFFF, packet_size = arg<3>(ctx);
    u32 record = shadow_alloc(ctx, "func_002B8F20", 32, self);
    call(ctx, func_0014FE60, self, record);
    ShadowProjector::record.set(ctx, p, record);
    call(ctx, func_0014FB00, self, record, w, h, shadow_psm_4bit, 1u);

    u32 tex = shadow_alloc(ctx, "func_002B8F20", 64, self);
    call(ctx, func_0014F940, self, tex);
    ShadowProjector::texture.set(ctx, p, tex);
    call(ctx, func_0014F2D0, self, tex, 0u, record, -1, 0u);
    call(ctx, func_0014F3A0, self, tex, w, h, shadow_psm_4bit, shadow_psm_4bit, 0u);
    u32 blk = ld<u32>(ctx, tex + 16);
    call(ctx, func_002B16B0, self, blk + 32, 1u, 1u);
    call(ctx, func_002B1650, self, blk + 32, 0u, 0u, 0u, 0u);

    // Black with rising alpha: the first half at 0x80, then up by 0x10 per entry to 0xF0.
    u32 palette = call(ctx, func_00100530, self, 16u * 4);
    if (palette == 0) fatal(ctx, "func_002B8F20: no memory for an array of %u bytes", 16u * 4);
    ShadowProjector::palette.set(ctx, p, palette);
    for (u32 i = 0; i < 16; ++i) {
        poll(ctx);
        u32 v = i < 8 ? 0x80000000u : (u32)div32((s32)(128 * i), 8) << 24;
        st<u32>(ctx, palette + 4 * i, 0);
        st<u32>(ctx, palette + 4 * i, ld<u32>(ctx, palette + 4 * i) | v);
    }
    call(ctx, func_0014F2F0, self, tex, 0u, 0u, 0u);
    call(ctx, func_0014EFB0, self, tex, palette);
    st<u8>(ctx, tex + 56, 1);
    u32 sys = call(ctx, func_00139590, self);
    vcall(ctx, tex, 60, 16, self, ld<u32>(ctx, SystemObject::layout_view.get(ctx, sys) + 236));

    u32 pass = shadow_alloc(ctx, "func_002B8F20", 3088, self);
    call(ctx, func_00239CA0, self, pass, ld<u32>(ctx, engine_object_ptr), packet_size);
    ShadowProjector::pass.set(ctx, p, pass);
    Frame f(ctx, 0x10);
    u32 rect = f.at(0);
    st<u32>(ctx, rect, 0);
    st<u32>(ctx, rect + 4, 0);
    st<u32>(ctx, rect + 8, w);
    st<u32>(ctx, rect + 12, h);
    vcall(ctx, pass, 176, 56, self, rect, record);
    st<u8>(ctx, ld<u32>(ctx, pass + 236) + 324, 1);
    call(ctx, func_001624B0, self, pass, 0u);

    u32 node = shadow_alloc(ctx, "func_002B8F20", 496, self);
    system_root_node_build(ctx, node, 1u, 0u, 0u, self);
    ShadowProjector::node.set(ctx, p, node);
    u32 drawn = ld<u32>(ctx, pass + 560);
    call(ctx, func_002AB090, self, drawn, node, (u32)PointerArray::count.get(ctx, drawn));
}

GUEST_FUNCTION_EU(0x002B9270, 0xF0, func_002B9270) {
    u32 p = arg<0>(ctx);
    u32 pass = ShadowProjector::pass.get(ctx, p);
    if (pass != 0) {
        if (ShadowProjector::node.get(ctx, p) != 0) call(ctx, func_002AAEF0, self, ld<u32>(ctx, pass + 560), ShadowProjector::node.get(ctx, p));
        vcall(ctx, pass, 176, 68, self);
        call(ctx, func_00162440, self, pass);
    }
    shadow_delete(ctx, ShadowProjector::record.addr(p), 28, self);
    shadow_delete(ctx, ShadowProjector::texture.addr(p), 60, self);
    shadow_delete(ctx, ShadowProjector::pass.addr(p), 176, self);
    shadow_delete(ctx, ShadowProjector::node.addr(p), 144, self);
    call(ctx, func_001004B0, self, ShadowProjector::palette.get(ctx, p));
    ShadowProjector::palette.set(ctx, p, 0);
}

GUEST_FUNCTION_EU(0x002B9390, 0x60, func_002B9390) {
    u32 p = arg<0>(ctx), flags = arg<1>(ctx);
    if (p == 0) return ret(ctx, 0);
    ShadowProjector::vtable.set(ctx, p, ShadowProjector::vt_projector);
    call(ctx, func_002B9270, self, p);
    if ((s16)(flags & 0xFFFF) > 0) call(ctx, func_001004B0, self, p);
    ret(ctx, p);
}

GUEST_FUNCTION_EU(0x002B9260, 0x10, func_002B9260) { ret(ctx, ShadowProjector::record.get(ctx, arg<0>(ctx)) != 0 ? 1 : 0); }

GUEST_FUNCTION_EU(0x002B93F0, 0x20, func_002B93F0) {
    u32 v = arg<0>(ctx);
    st_f(ctx, v, 0.0f);
    st_f(ctx, v + 4, 0.0f);
    st_f(ctx, v + 8, 0.0f);
    st_f(ctx, v + 12, 1.0f);
}

GUEST_FUNCTION_EU(0x002B9410, 0x10, func_002B9410) { ret(ctx, 0); }

// Shadow stage.

GUEST_FUNCTION_EU(0x002BA2D0, 0x1C0, func_002BA2D0) {
    u32 o = arg<0>(ctx);
    cell_layout_build(ctx, o, self);
    cell_layout_store_tables(ctx, o, ShadowStage::vt);
    ShadowStage::ground_ready.set(ctx, o, 0);
    ShadowStage::count.set(ctx, o, 0);
    const f32 light[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i) {  // no poll: four stores of constants
        st_f(ctx, o + ShadowStage::light + 4 * i, light[i]);
    }
    for (u32 k = 0; k < ShadowStage::slots; ++k) {
        poll(ctx);
        st<u32>(ctx, o + ShadowStage::projectors + 4 * k, 0);
        st<u32>(ctx, o + ShadowStage::subjects + 4 * k, 0);
        st_f(ctx, o + ShadowStage::alphas + 4 * k, 1.0f);
    }
    ret(ctx, o);
}

GUEST_FUNCTION_EU(0x002BA0F0, 0x110, func_002BA0F0) {
    u32 o = arg<0>(ctx), count = arg<1>(ctx) & 0xFFFF, w = arg<2>(ctx), h = arg<3>(ctx);
    if (count > ShadowStage::slots) {
        // A third projector would land on the first subject word.
        log_line("guest", "func_002BA0F0: %u shadow projectors refused, the stage has two", count);
        return;
    }
    ShadowStage::count.set(ctx, o, (u16)count);
    for (u16 i = 0; i < ShadowStage::count.get(ctx, o); ++i) {
        poll(ctx);
        u32 p = shadow_alloc(ctx, "func_002BA0F0", ShadowProjector::size_of, self);
        call(ctx, func_002B9360, self, p);
        st<u32>(ctx, o + ShadowStage::projectors + 4u * i, p);
        call(ctx, func_002B8F20, self, p, w, h, 4096u);
        call(ctx, func_00162100, self, ShadowProjector::pass.get(ctx, p), 0.0015707964f);
        st<u32>(ctx, o + ShadowStage::alphas + 4u * i, ld<u32>(ctx, shadow_start_alpha));
    }
    const f32 light[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (u32 i = 0; i < 4; ++i) {  // no poll: four stores of constants
        st_f(ctx, o + ShadowStage::light + 4 * i, light[i]);
    }
    ShadowStage::ground_ready.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x002B9E60, 0x40, func_002B9E60) {
    u32 o = arg<0>(ctx), subject = arg<1>(ctx), slot = arg<2>(ctx) & 0xFFFF;
    if (CellLayout::preset_index.get(ctx, o) == 8) return;
    if (!shadow_slot_ok(slot, "func_002B9E60")) return;
    u32 word = o + ShadowStage::subjects + 4 * slot;
    if (ld<u32>(ctx, word) != subject) st<u32>(ctx, word, subject);
}

GUEST_FUNCTION_EU(0x002BA240, 0x10, func_002BA240) { ret(ctx, ShadowStage::count.get(ctx, arg<0>(ctx)) != 0 ? 1 : 0); }

GUEST_FUNCTION_EU(0x002B9DB0, 0xB0, func_002B9DB0) {
    u32 o = arg<0>(ctx), slot = arg<1>(ctx) & 0xFFFF;
    if (!shadow_slot_ok(slot, "func_002B9DB0")) return;
    u32 word = o + ShadowStage::subjects + 4 * slot;
    u32 subject = ld<u32>(ctx, word);
    u32 p = ld<u32>(ctx, o + ShadowStage::projectors + 4 * slot);
    if (subject != 0 && ShadowStage::count.get(ctx, o) != 0) {
        if (p == 0) {
            // A slot at or above the count has no projector to take the subject off.
            log_line("guest", "func_002B9DB0: shadow slot %u has no projector", slot);
        } else {
            vcall(ctx, ShadowProjector::pass.get(ctx, p), 176, 68, self);
            if (call(ctx, func_001419B0, self, ld<u32>(ctx, subject + 256)) == 1)
                vcall(ctx, subject, 276, 24, self, ShadowProjector::node.get(ctx, p));
        }
    }
    st<u32>(ctx, word, 0);
}

GUEST_FUNCTION_EU(0x002BA250, 0x80, func_002BA250) {
    u32 o = arg<0>(ctx);
    for (u32 k = 0; k < ShadowStage::slots; ++k) {
        poll(ctx);
        u32 field = o + ShadowStage::projectors + 4 * k;
        if (ld<u32>(ctx, field) != 0) vcall(ctx, ld<u32>(ctx, field), ShadowProjector::vtable.offset, 8, self, 1u);
        st<u32>(ctx, field, 0);
        st<u32>(ctx, o + ShadowStage::subjects + 4 * k, 0);
    }
    ShadowStage::count.set(ctx, o, 0);
}

GUEST_FUNCTION_EU(0x002BA200, 0x20, func_002BA200) { jump(ctx, func_0016B4A0); }
GUEST_FUNCTION_EU(0x002BA220, 0x20, func_002BA220) { jump(ctx, func_0016B540); }

// The entries of the stage's part vtables.
GUEST_FUNCTION_EU(0x002BA490, 0x10, func_002BA490) {
    set_reg(ctx, A0, arg<0>(ctx) - 4);
    jump(ctx, func_0023F2C0);
}
GUEST_FUNCTION_EU(0x002BA4A0, 0x10, func_002BA4A0) {
    set_reg(ctx, A0, arg<0>(ctx) - 24);
    jump(ctx, func_0023F2C0);
}
GUEST_FUNCTION_EU(0x002BA4B0, 0x10, func_002BA4B0) {
    set_reg(ctx, A0, arg<0>(ctx) - 64);
    jump(ctx, func_0023F2C0);
}
GUEST_FUNCTION_EU(0x002BA4C0, 0x10, func_002BA4C0) {
    set_reg(ctx, A0, arg<0>(ctx) - 224);
    jump(ctx, func_002B9B00);
}
GUEST_FUNCTION_EU(0x002BA4D0, 0x10, func_002BA4D0) {
    set_reg(ctx, A0, arg<0>(ctx) - 224);
    jump(ctx, func_002BA250);
}
GUEST_FUNCTION_EU(0x002BA4E0, 0x10, func_002BA4E0) {
    set_reg(ctx, A0, arg<0>(ctx) - 224);
    jump(ctx, func_0023F2C0);
}

}  // namespace guest
