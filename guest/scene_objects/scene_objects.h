// The scene-object classes: the records their files share.
#pragma once
#include "guest/layout/cell_layout.h"
#include "runtime/guest.h"

namespace guest {

// A random fraction from 0.0 to 1.0: the next random word as an unsigned value times 2^-32.
f32 so_random_fraction(GuestContext* ctx, u32 ra);

// Stores the first `levels` of a DrawableBase class level's vtable words (+8, +104, +160, +320, +496).
void so_drawable_tables(GuestContext* ctx, u32 o, const u32 (&vt)[5], u32 levels);

// A looping phase shared by the elements of a list, published as (0, timer / period, 0, 1).
namespace PhaseScroll {
constexpr u32 phase = 48;  // Vector4
constexpr Field<u32, 64> list;
constexpr Field<f32, 68> timer;
constexpr Field<f32, 72> period;
}  // namespace PhaseScroll

// Renders one subject into a 4-bit shadow texture through its own draw pass.
namespace ShadowProjector {
constexpr Field<u32, 0> record;   // render-packet record (vtable at +28)
constexpr Field<u32, 4> texture;  // TextureImage (vtable at +60)
constexpr Field<u32, 8> pass;     // DrawPass (vtable at +176)
constexpr Field<u32, 12> node;    // the shadow node the subject hangs its drawing on (vtable at +144)
constexpr Field<u32, 16> palette;
constexpr Field<u32, 20> vtable;
constexpr u32 size_of = 24;
constexpr u32 vt_projector = 0x004DB868;
}  // namespace ShadowProjector

// The battle's stage object: a layout owner (a CellLayout: its ground grid is the layout's columns
// along x and rows along z, its cells 336 bytes with the receiver at +320, its model element at
// +388 with the receiver at +16) with up to two shadow projectors.
namespace ShadowStage {
constexpr Field<u8, 416> ground_ready;
constexpr Field<u16, 418> count;
constexpr u32 projectors = 420;  // u32 per slot
constexpr u32 subjects = 428;    // u32 per slot
constexpr u32 alphas = 436;      // f32 per slot
constexpr u32 light = 448;       // Vector4
constexpr u32 slots = 2;
constexpr u32 vt[5] = {0x004DB880, 0x004DB888, 0x004DB894, 0x004DB8D0, 0x004DB8E8};  // over the CellLayout's
}  // namespace ShadowStage

// One level of the mode managers' class chain: a second, optional companion element and its data.
namespace CompanionLayer {
constexpr Field<u8, 2368> done;       // the companion was handed its data (or none was wanted)
constexpr Field<u8, 2369> requested;
constexpr Field<u8, 2370> loading;    // a data file load was started
constexpr Field<u32, 2372> companion; // CompanionElement, or 0
constexpr u32 load = 2376;            // FileLoadTask, 88 bytes
constexpr u32 archive = 2440;         // its ArchiveFile (vtable at +2456)
constexpr Field<u32, 2464> buffer;    // the loaded data
constexpr u32 matrix = 2480;          // Matrix4 of a complete object
constexpr u32 root_offset = 2544;     // RootObject of a complete object
}  // namespace CompanionLayer

// The labelled window of the menus: a TextLabel at +0, a PanelWidget frame at +812 and a corner icon.
namespace LabelledWindow {
constexpr u32 label_part = 16;          // the label's drawable element part
constexpr Field<u32, 28> root;          // the RootObject virtual base
constexpr Field<u8, 505> label_status;  // bit 0x40 lets the corner icon run
constexpr Field<u16, 774> label_flags;
constexpr u32 widget = 812;             // PanelWidget; its vtable at +868, its state u16 at +916
constexpr Field<u16, 928> state;        // 0 none, 1 built, 2 opening, 3 open, 4 hidden
constexpr Field<u32, 932> icon;         // element group, or 0
constexpr Field<u8, 936> icon_enabled;
constexpr Field<u32, 940> offset;       // two floats, or 0
constexpr Field<u8, 944> frozen;        // the update leaves the label's state machine alone
constexpr u32 root_offset = 948;
constexpr u32 size_of = 976;
}  // namespace LabelledWindow

// A drawable element driven as a beam that shows now and then and sweeps while it shows.
namespace SweepBeam {
constexpr Field<u32, 0> target;  // drawable: colour slot +64 (vtable at +276), local matrix at +288
constexpr Field<f32, 4> timer;
constexpr u32 base = 16;         // Matrix4
constexpr u32 placement = 80;    // Matrix4: a turn about Y, translation at point B
constexpr u32 start = 144;       // quaternion
constexpr u32 end = 160;         // quaternion
constexpr u32 jitter = 176;      // Matrix4: a turn about Y
}  // namespace SweepBeam

// The scene element object (its class belongs to the object classes): the pointers to its
// shared parts and the fields its methods use.
namespace SceneElementObject {
constexpr Field<u32, 0> element;  // Element2D family; colour at its +192, RootObject pointer at +12
constexpr Field<u32, 4> list;     // ElementList
constexpr Field<u32, 8> node;     // VertexStream node part
constexpr Field<u32, 12> parent;  // Node while attached
constexpr u32 test_state = 16;    // TestStatePacket (vtable at +24 of the object)
}  // namespace SceneElementObject

}  // namespace guest
