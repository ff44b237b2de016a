// The clash's on-screen panels: the task that owns them and their common base, a Task that is
// also drawable through an embedded RootObject and owns an array of animated sprites.
#pragma once
#include "runtime/guest.h"

namespace guest {

namespace ClashPanelTask {
constexpr Field<u16, 0> step;
constexpr Field<u16, 60> first_side;
constexpr Field<u16, 62> second_side;
constexpr Field<u32, 64> first_value;
constexpr Field<u32, 68> second_value;
constexpr Field<u32, 72> sound_bank;
constexpr Field<u8, 76> finish_request;
constexpr Field<u8, 77> outcome;
constexpr Field<u32, 80> sound;
constexpr Field<u32, 84> package;
constexpr Field<u32, 88> texture_value;
constexpr Field<u32, 92> textures;  // two TextureImages of 64 bytes
constexpr Field<u32, 96> step_value;
constexpr Field<u32, 100> meter;
constexpr Field<u32, 104> first_panel;
constexpr Field<u32, 108> second_panel;
constexpr u32 size = 112;
constexpr u32 vt_main = 0x004DFBD0, vt_items = 0x004DFBD8, vt_links = 0x004DFBE4;
}  // namespace ClashPanelTask

namespace ClashPanel {
constexpr Field<u32, 20> vt_items;
constexpr Field<u32, 36> vt_links;
constexpr Field<u32, 56> vt_main;
constexpr Field<u16, 60> word60;
constexpr u32 root = 64;  // RootObject: state +64, flag byte +72, stamp +76, vtable +80
constexpr Field<u32, 64> draw_state;
constexpr Field<u8, 72> shown;
constexpr Field<u32, 76> stamp;
constexpr Field<u32, 80> vt_root;
constexpr Field<u32, 84> sprites;  // AnimatedSprites of 464 bytes
constexpr Field<u32, 88> sound_bank;
constexpr Field<u32, 92> sprite_count;
constexpr Field<u8, 96> active;
constexpr Field<u32, 100> controller;
constexpr u32 sprite_size = 464;
constexpr u32 slot_release = 128, slot_textures = 124, slot_delete = 44;
// The four vtables of the base and of each panel class: main, items, links, root.
struct Tables {
    u32 main, items, links, root;
};
constexpr Tables base{0x004DFE90, 0x004DFE98, 0x004DFEA4, 0x004DFEE8};
constexpr Tables meter{0x004DFDF0, 0x004DFDF8, 0x004DFE04, 0x004DFE48};
constexpr Tables first_side{0x004DFD50, 0x004DFD58, 0x004DFD64, 0x004DFDA8};
constexpr Tables second_side{0x004DFCB0, 0x004DFCB8, 0x004DFCC4, 0x004DFD08};
}  // namespace ClashPanel

namespace ClashMeterPanel {
constexpr Field<f32, 104> full;
constexpr Field<f32, 108> start;
constexpr Field<f32, 112> level;
constexpr Field<u8, 128> running;
constexpr Field<u32, 132> side;
constexpr u32 size = 136;
}  // namespace ClashMeterPanel

// The side panels: the side's value and index (the second side's value is its level index).
namespace ClashSidePanel {
constexpr Field<u32, 104> value;
constexpr Field<u32, 108> side;
constexpr u32 first_size = 216, second_size = 500;
constexpr u32 buffers = 136;  // two PanelBuffers, +136 and +148
constexpr Field<u32, 160> prompts;
constexpr Field<u32, 496> miss_sprite;
// The second side's prompt column.
constexpr Field<f32, 120> countdown;  // to the next spawn
constexpr u32 pending = 136;          // PanelBuffer of u16 intervals between upcoming spawns
constexpr u32 free_ring = 148;        // PanelBuffer of free record indices
constexpr u32 pairs = 164;            // PlacementPair work area, up to +491
constexpr Field<s16, 492> head;       // first record of the column, -1 when empty
constexpr u32 prompt_count = 40;
}  // namespace ClashSidePanel

// A ring of u16 values.
namespace PanelBuffer {
constexpr Field<u16, 0> read;
constexpr Field<u16, 2> write;
constexpr Field<u16, 4> count;
constexpr Field<u16, 6> capacity;
constexpr Field<u32, 8> values;
constexpr u32 size = 12;
}  // namespace PanelBuffer

}  // namespace guest

namespace guest {

// The spinning emblem that flies a button prompt to its place: four mirrored quads of one
// texture around a common position. 112 bytes, a RootObject at +0.
namespace PromptMarker {
constexpr Field<u8, 8> shown;
constexpr Field<u32, 16> vt_root;
constexpr Field<u32, 20> quads;  // four 224-byte elements
constexpr u32 position = 32;     // Vector4
constexpr Field<f32, 48> half_width;
constexpr Field<f32, 52> half_height;
constexpr Field<u32, 64> phase;  // 0 grow, 1 fly, 2 shrink, 3 done, 255 built and idle
constexpr Field<f32, 68> time;
constexpr u32 start = 80, end = 96;  // Vector4s
constexpr u32 quad_size = 224, quad_count = 4;
constexpr u32 idle = 255;
}  // namespace PromptMarker

}  // namespace guest

// ---- The second side's prompt column: its panel fields, the prompt records and their parts ----
namespace guest {

// One button prompt of the column (36 bytes).
namespace PromptRecord {
constexpr Field<u8, 0> flags;  // bits 0..5 busy: 3 listed, 4 right, 8 wrong, 0x10 at the bottom, 0x20 flying
constexpr Field<s16, 2> next;
constexpr Field<f32, 4> flight;  // time left of the marker's flight
constexpr Field<u32, 8> code;    // pad button
constexpr Field<u32, 12> icon;   // AnimatedElement
constexpr Field<u32, 16> second;
constexpr Field<u32, 20> burst_frame;   // CornerFrame opened by a right press
constexpr Field<u32, 24> insert_frame;  // CornerFrame opened when the prompt joins the column
constexpr Field<u32, 28> marker;        // PromptMarker
constexpr Field<f32, 32> preferred;     // preferred height
constexpr u32 size = 36;
constexpr u8 busy = 0x3F, listed = 3, right = 4, wrong = 8, flying = 0x20;
}  // namespace PromptRecord

// A predicted height of the column and the record it belongs to (0 for none).
namespace PlacementPair {
constexpr Field<f32, 0> height;
constexpr Field<u32, 4> record;
constexpr u32 size = 8, capacity = 41;
}  // namespace PlacementPair

// Eight sprites around a target rectangle (32 bytes, a RootObject at +0).
namespace CornerFrame {
constexpr Field<u32, 0> draw_state;
constexpr Field<u8, 8> flag;
constexpr Field<u32, 12> stamp;
constexpr Field<u32, 16> vt_root;
constexpr Field<u32, 20> pieces;  // eight AnimatedElements
constexpr Field<s32, 24> mode;    // 1 the right-press burst, 0 the insert frame
constexpr Field<u8, 28> animating;
constexpr u32 size = 32, piece_count = 8;
constexpr u32 vt = 0x004DFC20;
}  // namespace CornerFrame

// What the prompt column calls of its sprites (the AnimatedElement class): the table at +8 and
// the RootObject reached through +12.
namespace PromptSprite {
constexpr Field<f32, 32> x;
constexpr Field<f32, 36> y;
constexpr Field<f32, 40> depth;
constexpr Field<f32, 164> width;
constexpr Field<f32, 168> height;
constexpr u32 colour = 192;
constexpr u32 slot_retire = 44, slot_changed = 36, slot_use = 200, slot_released = 204, slot_step = 208;
}  // namespace PromptSprite

GUEST_DECLARE2(func_00352F80, 0x00352F80, 0x003580B0);  // open a corner frame around a centre
GUEST_DECLARE_EU(func_00353500);  // settle a corner frame
GUEST_DECLARE_EU(func_003525C0);  // the prompt marker's step

}  // namespace guest
