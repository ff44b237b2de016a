// The collection's sprite and picture viewers: the chosen entry's picture, L1 and R1 stepping
// through the entries with a 30-frame cross-fade, the entry marked viewed, and a fade-out on the
// back button; the picture viewer also scales its pictures and shows a caption. Their resources.
#include "guest/frame_core/frame_core.h"
#include "guest/base_objects/base_object.h"
#include "guest/root_object/clock_tree.h"
#include "guest/scene_setup/scene_setup.h"

namespace guest {

GUEST_DECLARE(func_00138DE0);     // the pad state block
GUEST_DECLARE(func_00138B20);  // the 30 frames per second request
GUEST_DECLARE(func_00139AB0);  // end the task
GUEST_DECLARE2(func_0013DFC0, 0x0013DFC0, 0x0013E1A0);  // pad: held directions of a port
GUEST_DECLARE2(func_0013E020, 0x0013E020, 0x0013E200);  // buttons newly pressed
GUEST_DECLARE2(func_00172D40, 0x00172D40, 0x00173A70);  // fade finished
GUEST_DECLARE2(func_0030CCB0, 0x0030CCB0, 0x00311B90);  // sprite control: timed mode
GUEST_DECLARE2(func_0030F310, 0x0030F310, 0x00314200);
GUEST_DECLARE2(func_0030F550, 0x0030F550, 0x00314440);  // sprite owner: a record's frame
GUEST_DECLARE2(func_0030FCB0, 0x0030FCB0, 0x00314BA0);  // sprite owner: records
GUEST_DECLARE2(func_0030FEE0, 0x0030FEE0, 0x00314D20);  // sprite owner constructor
GUEST_DECLARE_EU(func_00310300);  // texture table record clear
GUEST_DECLARE_EU(func_003110C0);  // SpriteHandle release
GUEST_DECLARE2(func_00313770, 0x00313770, 0x003185B0);  // sound list: play
GUEST_DECLARE2(func_0031F0B0, 0x0031F0B0, 0x00323E80);  // cursor graph: next cell forward
GUEST_DECLARE_EU(func_0031F170);  // cursor graph: next cell backward
GUEST_DECLARE2(func_0031F200, 0x0031F200, 0x00323FD0);  // cursor graph: current record
GUEST_DECLARE_EU(func_0031F4B0);  // cursor graph: move
GUEST_DECLARE2(func_0031F610, 0x0031F610, 0x003243E0);  // cursor graph clean-up
GUEST_DECLARE2(func_0031F660, 0x0031F660, 0x00324430);  // cursor graph over a record table
GUEST_DECLARE2(func_00321210, 0x00321210, 0x00325FE0);  // BaseObject constructor
GUEST_DECLARE_EU(func_00321630);  // BaseObject: a file's slot
GUEST_DECLARE_EU(func_003217E0);  // BaseObject: slot list
GUEST_DECLARE_EU(func_00321A60);  // a slot's data
GUEST_DECLARE_EU(func_0035C810);  // resource id with the variant offset

namespace {
constexpr u32 image_viewers_pad_l1 = 0x0400, image_viewers_pad_r1 = 0x0800, image_viewers_pad_left = 0x0080,
              image_viewers_pad_right = 0x0020;

// What the two viewers differ in.
struct ImageViewer {
    const char* name;
    u32 resources_vt;
    u32 cells, table;    // the cursor's cells and the category's record table in CollectionResources
    u32 flag_base;       // the unlock flag entry of cell 0
    u32 records, alternates;
    u32 collection, sounds;  // fields of the task
    bool picture;        // scaled pictures and a caption
};
constexpr ImageViewer image_viewer_sprite{"func_002D4830", 0x004DC8F0, 5, 36, 118, 0x004118C0, 0x00411990, 80, 88, false};
constexpr ImageViewer image_viewer_picture{"func_002D4FA0", 0x004DC960, 56, 32, 62, 0x00411170, 0x00411870, 88, 92, true};
// The Japanese builds: the first category has 70 entries (the sprite entries' flags
// lie 14 further on), and their class and record tables have no known Japanese place (the
// European addresses below only name them where the Japanese build stops).
constexpr ImageViewer image_viewer_sprite_jp{"func_002D7BF0", 0x004DC8F0, 5, 36, 132, 0x004118C0, 0x00411990, 80, 88, false};
constexpr ImageViewer image_viewer_picture_jp{"func_002D8360", 0x004DC960, 70, 32, 62, 0x00411170, 0x00411870, 88, 92, true};

namespace ImageViewerTask {
constexpr Field<u16, 0> step;
constexpr Field<s32, 60> left_at;
constexpr Field<s32, 64> first;
constexpr Field<u32, 68> resources;
constexpr Field<u32, 72> graph;
constexpr Field<u32, 76> sprites;
constexpr Field<u32, 80> caption;  // the picture viewer's
constexpr Field<u32, 84> screen;
}  // namespace ImageViewerTask

struct ImageFrame {
    GuestContext* ctx;
    u32 t, self;
    const ImageViewer& k;
    f32 dt;
};

KV_INLINE u32 image_collection(const ImageFrame& c) { return ld<u32>(c.ctx, c.t + c.k.collection); }
KV_INLINE u32 image_control(const ImageFrame& c) { return CollectionResources::sprites.get(c.ctx, image_collection(c)); }
KV_INLINE u32 image_graph(const ImageFrame& c) { return ImageViewerTask::graph.get(c.ctx, c.t); }
KV_INLINE u32 image_owner(const ImageFrame& c) { return ImageViewerTask::sprites.get(c.ctx, c.t); }
KV_INLINE u32 image_caption(const ImageFrame& c) { return ImageViewerTask::caption.get(c.ctx, c.t); }
// The graph's current cell: slot +20 of its interface object, as a signed halfword.
KV_INLINE s32 image_cell(const ImageFrame& c) {
    return (s16)vcall(c.ctx, ld<u32>(c.ctx, image_graph(c) + 4), 8, 20, c.self);
}
KV_INLINE void image_owner_call(const ImageFrame& c, u32 slot) { vcall(c.ctx, image_owner(c), 0, slot, c.self); }
KV_INLINE void image_owner_show(const ImageFrame& c, u32 a1, u32 a2) { vcall(c.ctx, image_owner(c), 0, 168, c.self, a1, a2); }
KV_INLINE void image_sound(const ImageFrame& c, u32 n) {
    call(c.ctx, func_00313770, c.self, ld<u32>(c.ctx, c.t + c.k.sounds), 0u, n, 127u, 64u);
}
KV_INLINE void image_frame_of(const ImageFrame& c, s32 frame, u32 record) {
    call(c.ctx, func_0030F550, c.self, image_owner(c), (u32)frame, record, 0u);
}
// Sprite record i of the owner's array: its value through slot +148 / +176 of the table at its +8.
KV_INLINE u32 image_record(const ImageFrame& c, u32 i) { return ld<u32>(c.ctx, image_owner(c) + 144) + 320 * i; }
KV_INLINE void image_set_value(const ImageFrame& c, u32 i, f32 v) { vcall(c.ctx, image_record(c, i), 8, 148, c.self, v); }
KV_INLINE f32 image_value(const ImageFrame& c, u32 i) {
    vcall(c.ctx, image_record(c, i), 8, 176, c.self);
    return ret_f_of(c.ctx);
}
u32 image_alloc(const ImageFrame& c, u32 bytes) { return collection_alloc(c.ctx, func_00100670, c.k.name, bytes, c.self); }

// A picture at three quarters of its frame's width, centred on x = 256.
void image_layout(const ImageFrame& c, u32 i) {
    GuestContext* ctx = c.ctx;
    u32 r = image_record(c, i);
    f32 w = fmul(0.75f, cvt_s_w(ld<u16>(ctx, ld<u32>(ctx, r + 188) + 52)));
    vcall(ctx, r, 8, 64, c.self, w);
    vcall(ctx, r, 8, 124, c.self, fsub(256.0f, fmul(0.5f, w)));
}

void image_resources_new(const ImageFrame& c) {
    GuestContext* ctx = c.ctx;
    u32 res = image_alloc(c, 28);
    call(ctx, func_00321210, c.self, res);
    st<u32>(ctx, res + 8, eu_data(ctx, c.k.resources_vt, "the viewer resources' class table"));
    ImageViewerTask::resources.set(ctx, c.t, res);
    vcall(ctx, res, 8, 24, c.self, CollectionResources::load_arg.get(ctx, image_collection(c)));
}

void image_graph_new(const ImageFrame& c) {
    GuestContext* ctx = c.ctx;
    u32 g = image_alloc(c, 32);
    st<u32>(ctx, g + 8, 0);
    st<u32>(ctx, g + 4, 0);
    ImageViewerTask::graph.set(ctx, c.t, g);
    call(ctx, func_0031F660, c.self, g, c.k.cells, ld<u32>(ctx, image_collection(c) + c.k.table), 15u, 0u, 1u);
    call(ctx, func_0031F200, c.self, g, (u32)ImageViewerTask::first.get(ctx, c.t));
}

void image_owner_new(const ImageFrame& c) {
    GuestContext* ctx = c.ctx;
    u32 o = image_alloc(c, 160);
    call(ctx, func_0030FEE0, c.self, o);
    ImageViewerTask::sprites.set(ctx, c.t, o);
    u32 textures = ld<u32>(ctx, ld<u32>(ctx, ImageViewerTask::resources.get(ctx, c.t) + 24));
    const char* records = "the viewer's sprite records";
    u32 main = eu_data(ctx, c.k.records, records), alternates = eu_data(ctx, c.k.alternates, records);
    call(ctx, func_0030FCB0, c.self, o, textures, main, alternates, -1, 90000.0f);
}

void image_caption_new(const ImageFrame& c) {
    GuestContext* ctx = c.ctx;
    u32 h = image_alloc(c, 128);
    call(ctx, func_00311150, c.self, h);
    ImageViewerTask::caption.set(ctx, c.t, h);
    call(ctx, func_00311050, c.self, h);
    u32 data = call(ctx, func_00321A60, c.self, ld<u32>(ctx, CollectionResources::slots.get(ctx, image_collection(c)) + 4));
    collection_picture_setup(ctx, h, data, 1, 36.0f, 368.0f, ImageViewerTask::screen.get(ctx, c.t), c.self);
}

void image_caption_text(const ImageFrame& c) {
    call(c.ctx, func_00310D10, c.self, image_caption(c), (u32)(image_cell(c) + 5));
    call(c.ctx, func_003108B0, c.self, image_caption(c), 0u);
}

void image_first_picture(const ImageFrame& c) {
    GuestContext* ctx = c.ctx;
    s32 n = image_cell(c);
    if ((s32)call(ctx, func_0031F170, c.self, image_graph(c), (u32)n) == n) image_owner_show(c, 1, 0);
    if ((s32)call(ctx, func_0031F0B0, c.self, image_graph(c), (u32)n) == n) image_owner_show(c, 1, 1);
    image_frame_of(c, image_cell(c) + 2, 2);
    if (c.k.picture) {
        call(ctx, func_0030F310, c.self, image_owner(c), 2u);
        image_layout(c, 2);
    }
    u32 screen = ImageViewerTask::screen.get(ctx, c.t);
    vcall(ctx, image_owner(c), 0, 156, c.self, screen != 0 ? screen + 672 : 0u);
    if (c.k.picture) {
        image_owner_call(c, 180);
        call(ctx, func_00310850, c.self, image_caption(c), 0u);
    }
    call(ctx, func_0030CCB0, c.self, image_control(c), 256u, 0.5f, 1.0f);
    if (c.k.picture) image_caption_text(c);
    ImageViewerTask::step.set(ctx, c.t, 0x0201);
}

void image_browse(const ImageFrame& c) {
    GuestContext* ctx = c.ctx;
    s32 n = image_cell(c);
    if ((u32)n < c.k.cells) {
        u32 flag = unlock_flags + c.k.flag_base + (u32)n;
        st<u8>(ctx, flag, (u8)(ld<u8>(ctx, flag) & 0xFB));
    } else {
        // The cell names one of the category's flags; another would clear a foreign one.
        static bool logged;
        if (!logged) log_line("guest", "%s: cell %d lies outside the %u entries; no flag cleared", c.k.name, n, c.k.cells);
        logged = true;
    }
    u32 pad = call(ctx, func_00138DE0, c.self);
    u32 w = call(ctx, func_0013DFC0, c.self, pad, -1);
    u32 key = w & 0xFF5F;
    if (w & image_viewers_pad_l1) key |= image_viewers_pad_left;
    if (w & image_viewers_pad_r1) key |= image_viewers_pad_right;
    call(ctx, func_0031F4B0, c.self, image_graph(c), key);
    if (image_cell(c) == n) {
        if (call(ctx, func_0013E020, c.self, call(ctx, func_00138DE0, c.self), -1) & pad_back()) {
            image_sound(c, 3);
            ImageViewerTask::step.set(ctx, c.t, 0xFE00);
        }
        return;
    }
    if (c.k.picture) {
        image_frame_of(c, n + 2, 3);
        image_layout(c, 3);
    } else {
        st<u32>(ctx, image_record(c, 3) + 188, ld<u32>(ctx, image_record(c, 2) + 188));
    }
    image_set_value(c, 3, 1.0f);
    image_owner_show(c, 0, 3);
    image_frame_of(c, image_cell(c) + 2, 2);
    if (c.k.picture) image_layout(c, 2);
    image_set_value(c, 2, 0.0f);
    image_owner_call(c, 180);
    image_sound(c, 1);
    ImageViewerTask::step.set(ctx, c.t, 0x0202);
}

void image_cross_fade(const ImageFrame& c) {
    f32 v = fsub(image_value(c, 3), fdiv(c.dt, 30.0f));
    if (v <= 0.0f) {
        v = 0.0f;
        image_owner_show(c, 1, 3);
        if (c.k.picture) image_caption_text(c);
        ImageViewerTask::step.set(c.ctx, c.t, 0x0201);
    }
    image_set_value(c, 3, v);
    image_set_value(c, 2, fsub(1.0f, v));
    image_owner_call(c, 180);
}

void image_release(const ImageFrame& c) {
    GuestContext* ctx = c.ctx;
    u32 t = c.t;
    u32 res = ImageViewerTask::resources.get(ctx, t);
    if (res != 0) vcall(ctx, res, 8, 8, c.self, 1u);
    ImageViewerTask::resources.set(ctx, t, 0);
    u32 g = image_graph(c);
    if (g != 0) {
        call(ctx, func_0031F610, c.self, g);
        call(ctx, func_001004B0, c.self, g);
    }
    ImageViewerTask::graph.set(ctx, t, 0);
    u32 o = image_owner(c);
    if (o != 0) vcall(ctx, o, 0, 152, c.self, 1u);
    ImageViewerTask::sprites.set(ctx, t, 0);
    if (c.k.picture) {
        call(ctx, func_003110C0, c.self, image_caption(c), 1u);
        ImageViewerTask::caption.set(ctx, t, 0);
    }
    call(ctx, func_00139AB0, c.self, t);
}

// One state's body; true when the next state's body runs in the same frame.
bool image_state(const ImageFrame& c) {
    GuestContext* ctx = c.ctx;
    u32 t = c.t;
    u16 step = ImageViewerTask::step.get(ctx, t);
    switch (step) {
    case 0x0000:
        call(ctx, func_00138B20, c.self, 1u);
        image_resources_new(c);
        if (!c.k.picture) image_graph_new(c);
        ImageViewerTask::step.set(ctx, t, 0x0001);
        return true;
    case 0x0001:
        if (vcall(ctx, ImageViewerTask::resources.get(ctx, t), 8, 16, c.self) != 0) return false;
        if (c.k.picture) {
            image_graph_new(c);
            image_caption_new(c);
        }
        image_owner_new(c);
        ImageViewerTask::step.set(ctx, t, 0x0200);
        return false;
    case 0x0200:
        image_first_picture(c);
        return true;
    case 0x0201:
        image_browse(c);
        return false;
    case 0x0202:
        image_cross_fade(c);
        return false;
    case 0xFE00:
        call(ctx, func_0030CCB0, c.self, image_control(c), 257u, 0.5f, 1.0f);
        ImageViewerTask::step.set(ctx, t, 0xFE01);
        return true;
    case 0xFE01:
        if (call(ctx, func_00172D40, c.self, image_control(c) + 16) != 0) ImageViewerTask::step.set(ctx, t, 0xFF00);
        return false;
    case 0xFF00:
        ImageViewerTask::left_at.set(ctx, t, image_cell(c));
        image_owner_call(c, 160);
        if (c.k.picture) call(ctx, func_00310EB0, c.self, image_caption(c), 0u);
        ImageViewerTask::step.set(ctx, t, 0xFF01);
        return true;
    case 0xFF01:
        if (vcall(ctx, image_owner(c), 0, 164, c.self) == 0) return false;
        if (c.k.picture && call(ctx, func_00310FD0, c.self, image_caption(c)) == 0) return false;
        image_release(c);
        ImageViewerTask::step.set(ctx, t, 0xFF02);
        return false;
    default:
        return false;
    }
}

void image_step(GuestContext* ctx, const ImageViewer& k, u32 self) {
    ImageFrame c{ctx, arg<0>(ctx), self, k, ld_f(ctx, default_draw_step)};
    for (;;) {
        poll(ctx);
        if (!image_state(c)) break;
    }
    if (k.picture && image_caption(c) != 0) call(ctx, func_00310F90, self, image_caption(c), c.dt);
}

// The resources' load: the one file of the viewer's pictures and an empty texture table.
void image_resources_load(GuestContext* ctx, u32 file, const char* fn, u32 self) {
    u32 r = arg<0>(ctx);
    st<u32>(ctx, r + 16, arg<1>(ctx));  // the load argument
    call(ctx, func_003217E0, self, r, 1u);
    call(ctx, func_00321630, self, r, call(ctx, func_0035C810, self, file), 0u, 0u);
    u32 table = collection_alloc(ctx, func_00100670, fn, 8, self);
    call(ctx, func_00310300, self, table);
    st<u32>(ctx, r + 24, table);
}

void image_resources_destroy(GuestContext* ctx, u32 own_vt, u32 self) {
    u32 r = arg<0>(ctx), flags = arg<1>(ctx);
    if (r != 0) {
        st<u32>(ctx, r + 8, own_vt);
        base_object_levels_destroy(ctx, r, self);
        if (collection_frees(flags)) call(ctx, func_001004B0, self, r);
    }
    ret(ctx, r);
}
}  // namespace

GUEST_FUNCTION_EU(0x002D4830, 0x660, func_002D4830) { image_step(ctx, image_viewer_sprite, self); }
GUEST_FUNCTION_EU(0x002D4FA0, 0x9D0, func_002D4FA0) { image_step(ctx, image_viewer_picture, self); }
// The Japanese steps lie between their neighbours as the European ones do: the European sizes.
GUEST_FUNCTION_JP(0x002D7BF0, 0x660, func_002D4830) { image_step(ctx, image_viewer_sprite_jp, self); }
GUEST_FUNCTION_JP(0x002D8360, 0x9D0, func_002D4FA0) { image_step(ctx, image_viewer_picture_jp, self); }

// The Japanese builds ask for their own file numbers.
GUEST_FUNCTION2(0x002D4F30, 0x70, 0x002D82F0, 0x70, func_002D4F30) { image_resources_load(ctx, rel(1831u, 1807u), is_jp() ? "func_002D82F0" : "func_002D4F30", self); }
GUEST_FUNCTION2(0x002D5A10, 0x70, 0x002D8DD0, 0x70, func_002D5A10) { image_resources_load(ctx, rel(1826u, 1802u), is_jp() ? "func_002D8DD0" : "func_002D5A10", self); }
GUEST_FUNCTION_EU(0x002D4E90, 0xA0, func_002D4E90) { image_resources_destroy(ctx, 0x004DC8F0, self); }
GUEST_FUNCTION_EU(0x002D5970, 0xA0, func_002D5970) { image_resources_destroy(ctx, 0x004DC960, self); }

}  // namespace guest
