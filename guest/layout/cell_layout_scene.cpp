// The cell layout in its scene: the cells set up one per builder step, the marker objects made
// through the marker node, the per-frame visibility pass against the view wedge, attach, detach
// and the ready query over every member, the colour and visibility broadcasts, and the copy of a
// loaded layout that shares the template's read-only data.
#include "guest/engine/engine.h"
#include "guest/layout/layout.h"

namespace guest {

GUEST_DECLARE_EU(func_00170670);  // registered node reset and registration
GUEST_DECLARE_EU(func_00170490);  // registered node linked
GUEST_DECLARE_EU(func_00170450);  // registry prepared for a type
GUEST_DECLARE_EU(func_00170270);  // registry object created
GUEST_DECLARE_EU(func_001701F0);  // forwarded to the node's handler (detach)
GUEST_DECLARE_EU(func_00170230);  // forwarded (visibility)
GUEST_DECLARE_EU(func_00170410);  // forwarded (ready query)
GUEST_DECLARE(func_0013AEA0);  // matrix identity
GUEST_DECLARE(func_0013ADA0);  // matrix copy
GUEST_DECLARE(func_0013AE00);  // matrix rotate y
GUEST_DECLARE_EU(func_002ABA40);  // rigid matrix invert
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // vector times matrix
GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // vector length
GUEST_DECLARE_EU(func_001EF100);  // mesh drawable entry flags
GUEST_DECLARE_EU(func_001EEFA0);  // mesh drawable colour
GUEST_DECLARE2(func_00152760, 0x00152760, 0x001532B0);  // ElementList opacity
GUEST_DECLARE2(func_001538E0, 0x001538E0, 0x00154430);  // ElementList constructor
GUEST_DECLARE2(func_00150D60, 0x00150D60, 0x001518B0);  // composite model element constructor
GUEST_DECLARE_EU(func_0016BA30);  // cell copy
GUEST_DECLARE_EU(func_00164B90);
GUEST_DECLARE_EU(func_00164660);

namespace {
constexpr u32 scene_no_marker = 711, scene_marker = 690;
constexpr u32 scene_eye_height = 0x004FF844, scene_target_height = 0x004FF848;
constexpr u32 scene_angle_a = 0x004FF84C, scene_angle_b = 0x004FF850;

KV_INLINE u32 scene_cell(GuestContext* ctx, u32 l, u32 i) { return CellLayout::cells.get(ctx, l) + LayoutCell::size * i; }
KV_INLINE u32 scene_cell_count(GuestContext* ctx, u32 l) { return (u32)CellLayout::rows.get(ctx, l) * CellLayout::columns.get(ctx, l); }
KV_INLINE f32 scene_grid_edge(f32 origin, u32 index, f32 size) { return fadd(origin, fmul(cvt_s_w((s32)index), size)); }

// The marker type of a record of array C: 690 or 691 by bit 0 of its flags, 711 without the marker text.
u32 scene_marker_type(GuestContext* ctx, u32 r, u32 self) {
    if (call(ctx, strstr, self, r + PlacementRecord::name, MarkerPreset::marker_text) == 0) return scene_no_marker;
    return scene_marker + (PlacementRecord::flags.get(ctx, r) & 1);
}

// The group of record i of a table: the caller's first part when bit 0 of the record's flags is set.
KV_INLINE u32 scene_part(GuestContext* ctx, u32 records, u32 i, u32 a, u32 b) {
    return (PlacementRecord::flags.get(ctx, records + PlacementRecord::size * i) & 1) != 0 ? a : b;
}
// Every group of a table through `slot` with its part (and N for the attach); zero entries skipped.
void scene_groups_to(GuestContext* ctx, u32 l, u32 count_at, u32 records_at, u32 table_at, u32 slot, u32 a, u32 b, u32 n,
                     bool with_node, u32 self) {
    u32 table = ld<u32>(ctx, l + table_at);
    if (table == 0) return;
    u32 records = ld<u32>(ctx, l + records_at);
    for (u32 i = 0; i < ld<u16>(ctx, l + count_at); ++i) {
        poll(ctx);
        u32 g = ld<u32>(ctx, table + 4 * i);
        if (g == 0) continue;  // a group the heap refused
        u32 part = scene_part(ctx, records, i, a, b);
        if (with_node) {
            vcall(ctx, g, LayeredModel::vtable.offset, slot, self, part, n);
        } else {
            vcall(ctx, g, LayeredModel::vtable.offset, slot, self, part);
        }
    }
}
KV_INLINE void scene_group(GuestContext* ctx, u32 g, u32 slot, u32 a, u32 self) {
    if (g != 0) vcall(ctx, g, LayeredModel::vtable.offset, slot, self, a);
}
// A table's groups asked ready: false at the first that answers 0.
bool scene_groups_ready(GuestContext* ctx, u32 l, u32 count_at, u32 table_at, u32 self) {
    u32 table = ld<u32>(ctx, l + table_at);
    if (table == 0) return true;
    for (u32 i = 0; i < ld<u16>(ctx, l + count_at); ++i) {
        poll(ctx);
        u32 g = ld<u32>(ctx, table + 4 * i);
        if (g != 0 && vcall(ctx, g, LayeredModel::vtable.offset, LayeredModel::slot_ready, self) == 0) return false;
    }
    return true;
}
}  // namespace

// ---- Cell set-up and markers ------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00163AE0, 0x2E0, func_00163AE0) {
    u32 l = arg<0>(ctx);
    u32 col = CellLayout::column_cursor.get(ctx, l), row = CellLayout::row_cursor.get(ctx, l);
    u32 cols = CellLayout::columns.get(ctx, l);
    u32 i = row * cols + col;
    u32 q = scene_cell(ctx, l, i), g = CellLayout::grid.get(ctx, l) + LayoutGridCell::size * i;
    LayoutCell::drawable_wanted.set(ctx, q, CellLayout::no_drawables.get(ctx, l) == 0 ? 1 : 0);
    if (LayoutGridCell::used.get(ctx, g) == 0) {
        vcall(ctx, q, LayoutCell::vtable.offset, LayoutCell::slot_set_source, self, 0u, 0u, 0u);
    } else {
        vcall(ctx, q, LayoutCell::vtable.offset, LayoutCell::slot_set_source, self, CellLayout::source.get(ctx, l),
              (u32)LayoutGridCell::ordinal.get(ctx, g), (u32)LayoutGridCell::used.get(ctx, g));
    }
    LayoutCell::textures.set(ctx, q, CellLayout::textures.get(ctx, l));
    LayoutCell::texture_count.set(ctx, q, CellLayout::texture_count.get(ctx, l));
    if (LayoutCell::content.get(ctx, q) == 3) {
        for (u32 k = 0; k < LayoutCell::texture_count.get(ctx, q); ++k) {
            poll(ctx);
            call(ctx, func_00161510, self, q, ld<u32>(ctx, LayoutCell::textures.get(ctx, q) + 4 * k), k);
        }
    }
    f32 size = CellLayout::cell_size.get(ctx, l), h = fmul(0.5f, size);
    e2d_put_words(ctx, q + LayoutCell::position, f2u(fadd(scene_grid_edge(CellLayout::origin_x.get(ctx, l), col, size), h)), 0,
                  f2u(fadd(scene_grid_edge(CellLayout::origin_z.get(ctx, l), row, size), h)), f2u(1.0f));
    if (++col < cols) {
        CellLayout::column_cursor.set(ctx, l, (u16)col);
        return ret(ctx, 0);
    }
    CellLayout::column_cursor.set(ctx, l, 0);
    CellLayout::row_cursor.set(ctx, l, (u16)(row + 1));
    ret(ctx, row + 1 >= CellLayout::rows.get(ctx, l) ? 1 : 0);
}

GUEST_FUNCTION_EU(0x00164B90, 0x240, func_00164B90) {
    u32 l = arg<0>(ctx);
    u32 n = CellLayout::count_c.get(ctx, l);
    if (n == 0) return;
    u32 node = call(ctx, func_00100670, self, MarkerNode::size);
    if (node != 0) {
        clock_node_build(ctx, node);
        MarkerNode::vtable.set(ctx, node, MarkerNode::vt_marker_node);
        MarkerNode::registry_slot.set(ctx, node, 0);
    }
    CellLayout::marker_node.set(ctx, l, node);
    u32 table = call(ctx, func_00100530, self, n * 4);
    CellLayout::markers.set(ctx, l, table);
    u32 counters[3] = {0, 0, 0}, distinct = 0;
    u32 records = CellLayout::records_c.get(ctx, l);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 type = scene_marker_type(ctx, records + PlacementRecord::size * i, self);
        if (type != scene_no_marker) {
            if (counters[type - scene_marker] == 0) ++distinct;
            ++counters[type - scene_marker];
        }
        if (table != 0) st<u32>(ctx, table + 4 * i, 0);
    }
    if (table == 0) {  // no table to hold the markers: the layout has none
        layout_refused(ctx, l, "marker table", n * 4);
        distinct = 0;
    }
    if (distinct != 0 && node != 0) {
        call(ctx, func_00170670, self, node, 102u, distinct, 0u, 1u);
        call(ctx, func_00170490, self, node, 0u, 0u);
        for (u32 t = 0; t < 3; ++t) {
            poll(ctx);
            if (counters[t] != 0) call(ctx, func_00170450, self, node, scene_marker + t, counters[t]);
        }
        return;
    }
    if (distinct == 0) {
        if (node != 0) vcall(ctx, node, MarkerNode::vtable.offset, 8, self, 1u);
        CellLayout::marker_node.set(ctx, l, 0);
        call(ctx, func_00100430, self, table);
        CellLayout::markers.set(ctx, l, 0);
    }
}

GUEST_FUNCTION_EU(0x00164660, 0x390, func_00164660) {
    u32 l = arg<0>(ctx), part_a = arg<1>(ctx), part_b = arg<2>(ctx);
    u32 node = CellLayout::marker_node.get(ctx, l), n = CellLayout::count_c.get(ctx, l);
    if (node == 0 || n == 0) return;
    Frame frame(ctx, 0xC0);
    u32 m1 = frame.at(0), m2 = frame.at(0x40), v = frame.at(0x80), frame_a = frame.at(0x90), frame_b = frame.at(0xA0),
        value = frame.at(0xB0);
    u32 records = CellLayout::records_c.get(ctx, l), preset = CellLayout::preset_index.get(ctx, l);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 r = records + PlacementRecord::size * i, m = 0;
        u32 type = scene_marker_type(ctx, r, self);
        if (type != scene_no_marker) {
            u32 part = (PlacementRecord::flags.get(ctx, r) & 1) == 0 ? part_a : part_b;
            m = call(ctx, func_00170270, self, node, type, l + CellLayout::node, part, 0u);
        }
        if (m != 0) {
            u32 tex = ld<u32>(ctx, CellLayout::textures.get(ctx, l) + 4 * PlacementRecord::value.get(ctx, r));
            vcall(ctx, m, 144, 64, self, tex);
            u32 e = 0;
            if (preset < LayoutPreset::rows) {
                for (u32 p = ld<u32>(ctx, MarkerPreset::lists + 4 * preset); ld<u8>(ctx, p) != 0; p += MarkerPreset::size) {
                    poll(ctx);
                    if (call(ctx, strcmp, self, p, r + PlacementRecord::name) == 0) {
                        e = p;
                        break;
                    }
                }
            }
            if (e != 0) {
                call(ctx, func_0013AEA0, self, m1);
                e2d_put_words(ctx, v, ld<u32>(ctx, r + 48), f2u(fadd(ld_f(ctx, r + 52), MarkerPreset::height.get(ctx, e))),
                              ld<u32>(ctx, r + 56), f2u(1.0f));
                call(ctx, func_00164B80, self, m1, v);
                call(ctx, func_0013ADA0, self, m2, m1);
                vcall(ctx, m, 144, 116, self, m2);
                f32 w = cvt_s_w(TextureImage::width.get(ctx, tex)), h = cvt_s_w(TextureImage::height.get(ctx, tex));
                u32 row = MarkerPreset::frame_row.get(ctx, e);
                if (!(h > fmul(32.0f, cvt_s_w((s32)row)))) row = 0;
                f32 top = fsub(1.0f, fdiv(fadd(fmul(32.0f, cvt_s_w((s32)row)), 0.5f), h));
                st_f(ctx, value, MarkerPreset::parameter.get(ctx, e));
                vcall(ctx, m, 144, 104, self, 5u, value);
                e2d_put_words(ctx, frame_a, f2u(fdiv(0.5f, w)), f2u(top), f2u(fdiv(31.5f, w)), f2u(fdiv(-31.5f, h)));
                vcall(ctx, m, 144, 104, self, 1000u, frame_a);
                e2d_put_words(ctx, frame_b, f2u(fdiv(32.5f, w)), f2u(top), f2u(fdiv(31.5f, w)), f2u(fdiv(-31.5f, h)));
                vcall(ctx, m, 144, 104, self, 1001u, frame_b);
            } else {
                vcall(ctx, m, 144, 116, self, r);
            }
        }
        st<u32>(ctx, CellLayout::markers.get(ctx, l) + 4 * i, m);
    }
}

// ---- The visibility pass --------------------------------------------------------------------------------
// The Japanese copy lies 0xC00 higher, as its neighbours' do; it keeps its European size.
GUEST_FUNCTION2(0x00163DF0, 0x5A0, 0x001649F0, 0x5A0, func_00163DF0) {
    u32 l = arg<0>(ctx), eye = arg<1>(ctx), target = arg<2>(ctx);
    if (CellLayout::cells.get(ctx, l) == 0) return;
    f32 size = CellLayout::cell_size.get(ctx, l);
    f32 margin = fmul(fmul(size, 1.41421354f), 1.5f), near_limit = fadd(margin, 10.0f), hidden_at = fneg(margin);
    st_f(ctx, eye + 4, eu_ld<f32>(ctx, scene_eye_height, "layout visibility: the eye height"));
    st_f(ctx, target + 4, eu_ld<f32>(ctx, scene_target_height, "layout visibility: the target height"));
    Frame frame(ctx, 0x140);
    u32 m = frame.at(0), rot = frame.at(0x40), tmp = frame.at(0x80), v = frame.at(0xC0), d = frame.at(0xD0), n1 = frame.at(0xE0),
        n2 = frame.at(0xF0), len = frame.at(0x100);
    e2d_matrix_copy(ctx, m, l + CellLayout::node);
    call(ctx, func_002ABA40, self, m);
    call(ctx, func_002ACE80, self, v, eye, m);
    st128(ctx, eye, ld128(ctx, v));
    call(ctx, func_002ACE80, self, v, target, m);
    st128(ctx, target, ld128(ctx, v));
    e2d_put_words(ctx, d, f2u(fsub(ld_f(ctx, target), ld_f(ctx, eye))), f2u(fsub(ld_f(ctx, target + 4), ld_f(ctx, eye + 4))),
                  f2u(fsub(ld_f(ctx, target + 8), ld_f(ctx, eye + 8))), f2u(1.0f));
    call(ctx, func_002AD410, self, d);
    f32 dist[2];
    const u32 angles[2] = {eu_data(ctx, scene_angle_a, "layout visibility: the first plane's angle"),
                           eu_data(ctx, scene_angle_b, "layout visibility: the second plane's angle")},
              normals[2] = {n1, n2};
    for (u32 k = 0; k < 2; ++k) {  // no poll: the two planes
        call(ctx, func_0013AEA0, self, tmp);
        call(ctx, func_0013AE00, self, tmp, angles[k]);
        call(ctx, func_0013ADA0, self, rot, tmp);
        call(ctx, func_002ACE80, self, normals[k], d, rot);
        call(ctx, func_002AD2E0, self, normals[k], eye);
        dist[k] = fneg(ret_f_of(ctx));
    }
    const f32 n1x = ld_f(ctx, n1), n1z = ld_f(ctx, n1 + 8), n2x = ld_f(ctx, n2), n2z = ld_f(ctx, n2 + 8);
    const f32 vx = ld_f(ctx, l + 76), vz = ld_f(ctx, l + 108), ex = ld_f(ctx, eye), ey = ld_f(ctx, eye + 4), ez = ld_f(ctx, eye + 8);
    const f32 ox = CellLayout::origin_x.get(ctx, l), oz = CellLayout::origin_z.get(ctx, l);
    u32 rows = CellLayout::rows.get(ctx, l), cols = CellLayout::columns.get(ctx, l);
    for (u32 row = 0; row < rows; ++row) {
        poll(ctx);
        f32 z = fadd(scene_grid_edge(oz, row, size), vz);
        for (u32 col = 0; col < cols; ++col) {
            poll(ctx);
            u32 i = row * cols + col, q = scene_cell(ctx, l, i);
            f32 x = fadd(scene_grid_edge(ox, col, size), vx);
            bool hidden = fadd(fadd(fmul(n1x, x), fmul(n1z, z)), dist[0]) <= hidden_at ||
                          fadd(fadd(fmul(n2x, x), fmul(n2z, z)), dist[1]) <= hidden_at;
            if (hidden) {
                vcall(ctx, q, LayoutCell::vtable.offset, LayoutCell::slot_shown, self, 1u);
                continue;
            }
            u32 shown = vcall(ctx, l, CellLayout::task_vtable.offset, CellLayout::slot_cell_flags, self, i);
            vcall(ctx, q, LayoutCell::vtable.offset, LayoutCell::slot_shown, self, shown);
            e2d_put_words(ctx, len, f2u(fsub(ex, x)), f2u(ey), f2u(fsub(ez, z)), 0);
            call(ctx, func_002AD340, self, len);
            u32 flags = ret_f_of(ctx) <= near_limit ? 0x8002u : 0x8000u;
            vcall(ctx, q, LayoutCell::vtable.offset, LayoutCell::slot_flags, self, flags);
            if (LayoutCell::drawable.get(ctx, q) != 0) {
                call(ctx, func_001EF100, self, LayoutCell::drawable.get(ctx, q), flags, 0u);
                call(ctx, func_001EF100, self, LayoutCell::drawable.get(ctx, q), flags, 1u);
            }
        }
    }
}

// ---- Attach, detach and readiness --------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00168280, 0x360, func_00168280) {
    u32 l = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx);
    u32 n = l != 0 ? l + CellLayout::node : 0;
    call(ctx, func_00240980, self, default_parent_node, n);
    u32 model = CellLayout::model_b.get(ctx, l);
    if (model != 0) vcall(ctx, model, StaticModelElement::vtable.offset, StaticModelElement::slot_attach, self, a, n);
    const u32 singles[2] = {CellLayout::group_c.get(ctx, l), CellLayout::group_d.get(ctx, l)};
    for (u32 g : singles) {
        poll(ctx);
        if (g != 0) vcall(ctx, g, LayeredModel::vtable.offset, LayeredModel::slot_attach, self, a, n);
    }
    scene_groups_to(ctx, l, CellLayout::count_a.offset, CellLayout::records_a.offset, CellLayout::groups_a.offset,
                    LayeredModel::slot_attach, a, b, n, true, self);
    if (CellLayout::cells.get(ctx, l) != 0) {
        for (u32 i = 0; i < scene_cell_count(ctx, l); ++i) {
            poll(ctx);
            vcall(ctx, scene_cell(ctx, l, i), LayoutCell::vtable.offset, LayoutCell::slot_attach, self, a, b, n);
        }
    }
    scene_groups_to(ctx, l, CellLayout::count_b.offset, CellLayout::records_b.offset, CellLayout::groups_b.offset,
                    LayeredModel::slot_attach, a, b, n, true, self);
    call(ctx, func_00164660, self, l, b, a);
    u32 element = CellLayout::model_a.get(ctx, l);
    if (element != 0) vcall(ctx, element, StaticModelElement::vtable.offset, LayoutModelElement::slot_attach, self, a, b, n);
    u32 kind = CellLayout::kind.get(ctx, l);
    if (kind != 0) vcall(ctx, kind, PackageObject::vtable.offset, PackageObject::slot_apply, self, a, b);
    call(ctx, func_002A1E20, self, l + CellLayout::node);
    CellLayout::root_hidden.set(ctx, l, 0);
    CellLayout::root_state.set(ctx, l, 1);
}

GUEST_FUNCTION_EU(0x00167F00, 0x300, func_00167F00) {
    u32 l = arg<0>(ctx), a = arg<1>(ctx), b = arg<2>(ctx);
    call(ctx, func_00240930, self, default_parent_node, l != 0 ? l + CellLayout::node : 0u);
    u32 model = CellLayout::model_b.get(ctx, l);
    if (model != 0) vcall(ctx, model, StaticModelElement::vtable.offset, StaticModelElement::slot_detach, self, a);
    scene_group(ctx, CellLayout::group_c.get(ctx, l), LayeredModel::slot_detach, a, self);
    scene_group(ctx, CellLayout::group_d.get(ctx, l), LayeredModel::slot_detach, a, self);
    scene_groups_to(ctx, l, CellLayout::count_a.offset, CellLayout::records_a.offset, CellLayout::groups_a.offset,
                    LayeredModel::slot_detach, a, b, 0, false, self);
    if (CellLayout::cells.get(ctx, l) != 0) {
        for (u32 i = 0; i < scene_cell_count(ctx, l); ++i) {
            poll(ctx);
            vcall(ctx, scene_cell(ctx, l, i), LayoutCell::vtable.offset, LayoutCell::slot_detach, self, a, b);
        }
    }
    scene_groups_to(ctx, l, CellLayout::count_b.offset, CellLayout::records_b.offset, CellLayout::groups_b.offset,
                    LayeredModel::slot_detach, a, b, 0, false, self);
    u32 kind = CellLayout::kind.get(ctx, l);
    if (kind != 0) vcall(ctx, kind, PackageObject::vtable.offset, PackageObject::slot_detach, self, a, b);
    if (CellLayout::marker_node.get(ctx, l) != 0) call(ctx, func_001701F0, self, CellLayout::marker_node.get(ctx, l), 0u);
    u32 element = CellLayout::model_a.get(ctx, l);
    if (element != 0) vcall(ctx, element, StaticModelElement::vtable.offset, LayoutModelElement::slot_detach, self, a, b);
    if (call(ctx, func_001419B0, self, l + CellLayout::root) == 1) {
        CellLayout::root_state.set(ctx, l, 2);
        CellLayout::root_stamp.set(ctx, l, SystemObject::frame_counter.get(ctx, call(ctx, func_00139590, self)));
    }
}

GUEST_FUNCTION_EU(0x00168210, 0x70, func_00168210) {
    u32 l = arg<0>(ctx), a = arg<1>(ctx);
    u32 n = l != 0 ? l + CellLayout::node : 0;
    call(ctx, func_00240980, self, default_parent_node, n);
    u32 model = CellLayout::model_b.get(ctx, l);
    if (model != 0) vcall(ctx, model, StaticModelElement::vtable.offset, StaticModelElement::slot_attach, self, a, n);
}

GUEST_FUNCTION_EU(0x001685F0, 0x2A0, func_001685F0) {
    u32 l = arg<0>(ctx);
    if (CellLayout::cells.get(ctx, l) != 0) {
        for (u32 i = 0; i < scene_cell_count(ctx, l); ++i) {
            poll(ctx);
            if (vcall(ctx, scene_cell(ctx, l, i), LayoutCell::vtable.offset, LayoutCell::slot_ready, self) == 0) return ret(ctx, 0);
        }
    }
    if (!scene_groups_ready(ctx, l, CellLayout::count_a.offset, CellLayout::groups_a.offset, self)) return ret(ctx, 0);
    u32 model = CellLayout::model_b.get(ctx, l);
    if (model != 0 && vcall(ctx, StaticModelElement::list.get(ctx, model), ElementList::vtable.offset, LayeredModel::slot_ready, self) == 0)
        return ret(ctx, 0);
    u32 g = CellLayout::group_c.get(ctx, l);
    if (g != 0 && vcall(ctx, g, LayeredModel::vtable.offset, LayeredModel::slot_ready, self) == 0) return ret(ctx, 0);
    u32 element = CellLayout::model_a.get(ctx, l);
    if (element != 0 && vcall(ctx, element, StaticModelElement::vtable.offset, LayoutModelElement::slot_ready, self) == 0) return ret(ctx, 0);
    g = CellLayout::group_d.get(ctx, l);
    if (g != 0 && vcall(ctx, g, LayeredModel::vtable.offset, LayeredModel::slot_ready, self) == 0) return ret(ctx, 0);
    if (!scene_groups_ready(ctx, l, CellLayout::count_b.offset, CellLayout::groups_b.offset, self)) return ret(ctx, 0);
    u32 node = CellLayout::marker_node.get(ctx, l);
    if (node != 0 && (call(ctx, func_00170410, self, node) & 0xFF) == 0) return ret(ctx, 0);
    u32 kind = CellLayout::kind.get(ctx, l);
    if (kind == 0) return ret(ctx, 1);
    ret(ctx, vcall(ctx, kind, PackageObject::vtable.offset, PackageObject::slot_ready, self) != 0 ? 1 : 0);
}

// ---- Colour and visibility ---------------------------------------------------------------------------------
GUEST_FUNCTION_EU(0x00167980, 0x290, func_00167980) {
    u32 l = arg<0>(ctx), k = arg<1>(ctx);
    f32 alpha = ColourRGBA::alpha.get(ctx, k);
    Frame frame(ctx, 0x10);
    u32 local = frame.at(0);
    st_f(ctx, local, alpha);
    u32 model = CellLayout::model_b.get(ctx, l);
    if (model != 0) {
        vcall(ctx, model, StaticModelElement::vtable.offset, StaticModelElement::slot_colour, self, k);
        call(ctx, func_00152760, self, StaticModelElement::list.get(ctx, model), local);
    }
    const u32 singles[2] = {CellLayout::group_c.get(ctx, l), CellLayout::group_d.get(ctx, l)};
    for (u32 g : singles) {
        poll(ctx);
        if (g == 0) continue;
        vcall(ctx, g, LayeredModel::vtable.offset, LayeredModel::slot_colour, self, k);
        vcall(ctx, g, LayeredModel::vtable.offset, LayeredModel::slot_opacity, self, alpha);
    }
    u32 element = CellLayout::model_a.get(ctx, l);
    if (element != 0) {
        vcall(ctx, element, StaticModelElement::vtable.offset, StaticModelElement::slot_colour, self, k);
        st_f(ctx, local, alpha);
        call(ctx, func_00152760, self, StaticModelElement::list.get(ctx, element), local);
    }
    u32 table = CellLayout::groups_a.get(ctx, l);
    for (u32 i = 0; table != 0 && i < CellLayout::count_a.get(ctx, l); ++i) {
        poll(ctx);
        u32 g = ld<u32>(ctx, table + 4 * i);
        if (g == 0) continue;
        vcall(ctx, g, LayeredModel::vtable.offset, LayeredModel::slot_colour, self, k);
        vcall(ctx, g, LayeredModel::vtable.offset, LayeredModel::slot_opacity, self, alpha);
    }
    for (u32 i = 0; CellLayout::cells.get(ctx, l) != 0 && i < scene_cell_count(ctx, l); ++i) {
        poll(ctx);
        u32 q = scene_cell(ctx, l, i);
        vcall(ctx, q, LayoutCell::vtable.offset, LayoutCell::slot_colour, self, k);
        st_f(ctx, local, alpha);
        vcall(ctx, q, LayoutCell::vtable.offset, LayoutCell::slot_opacity, self, local);
    }
    table = CellLayout::groups_b.get(ctx, l);
    for (u32 i = 0; table != 0 && i < CellLayout::count_b.get(ctx, l); ++i) {
        poll(ctx);
        scene_group(ctx, ld<u32>(ctx, table + 4 * i), LayeredModel::slot_colour, k, self);
    }
}

GUEST_FUNCTION_EU(0x00167CD0, 0x10, func_00167CD0) { ret(ctx, CellLayout::visibility.get(ctx, arg<0>(ctx))); }

GUEST_FUNCTION_EU(0x00167CE0, 0x210, func_00167CE0) {
    u32 l = arg<0>(ctx), v = arg<1>(ctx);
    if ((u8)v == CellLayout::visibility.get(ctx, l)) return;
    CellLayout::visibility.set(ctx, l, (u8)v);
    u32 model = CellLayout::model_b.get(ctx, l);
    if (model != 0) {
        u32 r = ElementList::root.get(ctx, StaticModelElement::list.get(ctx, model));
        vcall(ctx, r, RootObject::vtable.offset, 28, self, v);
    }
    scene_group(ctx, CellLayout::group_c.get(ctx, l), LayeredModel::slot_visible, v, self);
    scene_group(ctx, CellLayout::group_d.get(ctx, l), LayeredModel::slot_visible, v, self);
    u32 element = CellLayout::model_a.get(ctx, l);
    if (element != 0) vcall(ctx, element, StaticModelElement::vtable.offset, LayoutModelElement::slot_visible, self, v);
    u32 table = CellLayout::groups_a.get(ctx, l);
    for (u32 i = 0; table != 0 && i < CellLayout::count_a.get(ctx, l); ++i) {
        poll(ctx);
        scene_group(ctx, ld<u32>(ctx, table + 4 * i), LayeredModel::slot_visible, v, self);
    }
    for (u32 i = 0; CellLayout::cells.get(ctx, l) != 0 && i < scene_cell_count(ctx, l); ++i) {
        poll(ctx);
        vcall(ctx, scene_cell(ctx, l, i), LayoutCell::vtable.offset, LayoutCell::slot_shown, self, v);
    }
    table = CellLayout::groups_b.get(ctx, l);
    for (u32 i = 0; table != 0 && i < CellLayout::count_b.get(ctx, l); ++i) {
        poll(ctx);
        scene_group(ctx, ld<u32>(ctx, table + 4 * i), LayeredModel::slot_visible, v, self);
    }
    u32 kind = CellLayout::kind.get(ctx, l);
    if (kind != 0) vcall(ctx, kind, PackageObject::vtable.offset, PackageObject::slot_hold, self, v);
    if (CellLayout::marker_node.get(ctx, l) != 0) call(ctx, func_00170230, self, CellLayout::marker_node.get(ctx, l), v);
}

GUEST_FUNCTION_EU(0x00167C10, 0xC0, func_00167C10) {
    u32 cell = arg<0>(ctx), k = arg<1>(ctx);
    for (u32 i = 0; i < 3; ++i) scene_group(ctx, ld<u32>(ctx, cell + LayoutCell::group0.offset + 4 * i), LayeredModel::slot_colour, k, self);  // no poll: three slots
    if (LayoutCell::drawable.get(ctx, cell) != 0) call(ctx, func_001EEFA0, self, LayoutCell::drawable.get(ctx, cell), k);
}

GUEST_FUNCTION_EU(0x00167EF0, 0x10, func_00167EF0) {}
GUEST_FUNCTION_EU(0x00168200, 0x10, func_00168200) {}
GUEST_FUNCTION_EU(0x001685E0, 0x10, func_001685E0) {}
GUEST_FUNCTION_EU(0x00168890, 0x10, func_00168890) { ret(ctx, 1); }

// ---- Copying a loaded layout ----------------------------------------------------------------------------
namespace {
void scene_copy_groups(GuestContext* ctx, u32 d, u32 t, u32 count_at, u32 records_at, u32 table_at, u32 self) {
    st<u16>(ctx, d + count_at, ld<u16>(ctx, t + count_at));
    st<u32>(ctx, d + records_at, ld<u32>(ctx, t + records_at));
    u32 from = ld<u32>(ctx, t + table_at);
    if (from == 0) {
        st<u32>(ctx, d + table_at, 0);
        return;
    }
    u32 n = ld<u16>(ctx, d + count_at);
    u32 table = call(ctx, func_00100530, self, n * 4);
    st<u32>(ctx, d + table_at, table);
    if (table == 0) {  // no table: the copy has no groups of this kind
        layout_refused(ctx, d, "element group table", n * 4);
        st<u16>(ctx, d + count_at, 0);
        return;
    }
    u32 records = ld<u32>(ctx, d + records_at);
    for (u32 i = 0; i < n; ++i) {
        poll(ctx);
        u32 g = layout_new_group(ctx, d, self);
        st<u32>(ctx, table + 4 * i, g);
        if (g == 0) continue;
        vcall(ctx, g, LayeredModel::vtable.offset, LayeredModel::slot_copy, self, ld<u32>(ctx, from + 4 * i));
        e2d_matrix_copy(ctx, g + LayeredModel::node, records + PlacementRecord::size * i);
        call(ctx, func_002A1E20, self, g + LayeredModel::node);
    }
}
// A single group of the template copied into a group of the copy's own.
void scene_copy_group(GuestContext* ctx, u32 d, u32 t, u32 word, bool wanted, u32 self) {
    u32 from = ld<u32>(ctx, t + word), g = 0;
    if (from != 0 && wanted) {
        g = layout_new_group(ctx, d, self);
        if (g != 0) vcall(ctx, g, LayeredModel::vtable.offset, LayeredModel::slot_copy, self, from);
    }
    st<u32>(ctx, d + word, g);
}
}  // namespace

GUEST_FUNCTION2(0x00163040, 0x50, 0x00163C40, 0x50, func_00163040) {
    u32 d = arg<0>(ctx), t = arg<1>(ctx), with_model = arg<2>(ctx), with_group = arg<3>(ctx);
    CellLayout::borrowed.set(ctx, d, 1);
    CellLayout::preset_index.set(ctx, d, CellLayout::preset_index.get(ctx, t));
    CellLayout::cell_size.set(ctx, d, CellLayout::cell_size.get(ctx, t));
    CellLayout::origin_x.set(ctx, d, CellLayout::origin_x.get(ctx, t));
    CellLayout::origin_z.set(ctx, d, CellLayout::origin_z.get(ctx, t));
    CellLayout::columns.set(ctx, d, CellLayout::columns.get(ctx, t));
    CellLayout::rows.set(ctx, d, CellLayout::rows.get(ctx, t));
    CellLayout::column_cursor.set(ctx, d, CellLayout::column_cursor.get(ctx, t));
    CellLayout::row_cursor.set(ctx, d, CellLayout::row_cursor.get(ctx, t));
    CellLayout::buffer.set(ctx, d, 0);
    CellLayout::file.set(ctx, d, 0);
    CellLayout::preset.set(ctx, d, CellLayout::preset.get(ctx, t));
    CellLayout::count_d.set(ctx, d, CellLayout::count_d.get(ctx, t));
    CellLayout::points_a.set(ctx, d, CellLayout::points_a.get(ctx, t));
    CellLayout::count_e.set(ctx, d, CellLayout::count_e.get(ctx, t));
    CellLayout::points_b.set(ctx, d, CellLayout::points_b.get(ctx, t));
    CellLayout::no_collision.set(ctx, d, CellLayout::no_collision.get(ctx, t));
    CellLayout::no_drawables.set(ctx, d, CellLayout::no_drawables.get(ctx, t));
    CellLayout::collision.set(ctx, d, 0);
    CellLayout::texture_count.set(ctx, d, CellLayout::texture_count.get(ctx, t));
    CellLayout::texture_buffer.set(ctx, d, CellLayout::texture_buffer.get(ctx, t));
    CellLayout::textures.set(ctx, d, CellLayout::textures.get(ctx, t));
    CellLayout::render_records.set(ctx, d, CellLayout::render_records.get(ctx, t));
    CellLayout::shared_record.set(ctx, d, CellLayout::shared_record.get(ctx, t));
    CellLayout::source.set(ctx, d, CellLayout::source.get(ctx, t));
    CellLayout::grid.set(ctx, d, CellLayout::grid.get(ctx, t));
    u32 n = scene_cell_count(ctx, d);
    u32 block = call(ctx, func_00100530, self, n * LayoutCell::size + 16);
    u32 cells = 0;
    if (block != 0) {
        cells = call(ctx, func_00102580, self, block, LayoutCell::constructor, LayoutCell::destructor, LayoutCell::size, n);
    } else {
        layout_refused(ctx, d, "cell array", n * LayoutCell::size + 16);
    }
    CellLayout::cells.set(ctx, d, cells);
    for (u32 i = 0; cells != 0 && i < n; ++i) {
        poll(ctx);
        u32 g = CellLayout::grid.get(ctx, d) + LayoutGridCell::size * i;
        u32 source = LayoutGridCell::used.get(ctx, g) == 0 ? 0 : CellLayout::source.get(ctx, d);
        call(ctx, func_0016BA30, self, cells + LayoutCell::size * i, scene_cell(ctx, t, i), source);
    }
    scene_copy_groups(ctx, d, t, CellLayout::count_a.offset, CellLayout::records_a.offset, CellLayout::groups_a.offset, self);
    scene_copy_groups(ctx, d, t, CellLayout::count_b.offset, CellLayout::records_b.offset, CellLayout::groups_b.offset, self);
    CellLayout::count_c.set(ctx, d, CellLayout::count_c.get(ctx, t));
    CellLayout::records_c.set(ctx, d, CellLayout::records_c.get(ctx, t));
    call(ctx, func_00164B90, self, d);
    u32 model = 0, from = CellLayout::model_b.get(ctx, t);
    if (from != 0 && with_model != 0) {
        model = call(ctx, func_00100670, self, StaticModelElement::size);
        if (model != 0) {
            call(ctx, func_00150D60, self, model, 1u);
            vcall(ctx, model, StaticModelElement::vtable.offset, StaticModelElement::slot_copy, self, from);
        } else {
            layout_refused(ctx, d, "model element", StaticModelElement::size);
        }
    }
    CellLayout::model_b.set(ctx, d, model);
    scene_copy_group(ctx, d, t, CellLayout::group_c.offset, with_group != 0, self);
    u32 element = 0;
    from = CellLayout::model_a.get(ctx, t);
    if (from != 0) {
        element = layout_new_model_element(ctx, d, 0, self);
        if (element != 0) vcall(ctx, element, StaticModelElement::vtable.offset, StaticModelElement::slot_copy, self, from);
    }
    CellLayout::model_a.set(ctx, d, element);
    scene_copy_group(ctx, d, t, CellLayout::group_d.offset, true, self);
    call(ctx, func_001697B0, self, d, (u32)CellLayout::preset_index.get(ctx, d));
}

}  // namespace guest
