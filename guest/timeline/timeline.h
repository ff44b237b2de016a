// The timeline script players: the loaded script block and its relocation, the holder that owners
// keep, the player and its tracks, the command interpreter, the tracks' animated values, the
// runner methods and the entry thunks of the classes' virtual bases. Records and the functions the
// folder's files call across it and beyond it. European addresses (the thunks have both).
#pragma once
#include "guest/root_object/clock_tree.h"
#include "guest/element2d/element_2d.h"
#include "guest/element2d/strip_element.h"
#include "guest/element2d/textured_strip_element.h"
#include "guest/factory_methods_a/keyframe_curve.h"
#include "runtime/guest.h"

namespace guest {

// The f32 time step of the current frame, in 60 Hz frames.

// ---- The loaded block ------------------------------------------------------------------------
namespace TimelineScriptBlock {
constexpr Field<s32, 8> count;
constexpr Field<s32, 12> relocated;
constexpr u32 entries = 16;  // word per track entry
}  // namespace TimelineScriptBlock

namespace TimelineEntry {
constexpr Field<s32, 0> event_count;
constexpr Field<s32, 4> parent_id;
constexpr u32 events = 8;
}  // namespace TimelineEntry

namespace TimelineEvent {
constexpr Field<f32, 0> delay;
constexpr Field<u32, 4> commands;
constexpr Field<s32, 8> id;
constexpr u32 size = 12;
}  // namespace TimelineEvent

// ---- The track parts -------------------------------------------------------------------------
namespace TimelineTarget {
constexpr Field<u32, 0> vtable;
constexpr Field<s32, 4> displacement;
}  // namespace TimelineTarget

namespace TimelineRunner {
constexpr Field<u32, 0> target;
constexpr Field<u8, 4> flags;  // bit 0 running, bit 1 integer-coded, bits 2 and 3 switches
constexpr Field<f32, 8> start_delay;
constexpr Field<f32, 12> time_left;
constexpr Field<s16, 16> event_index;
constexpr Field<u16, 18> word18;
constexpr Field<u32, 20> events;
constexpr Field<u32, 24> pictures;
constexpr Field<u32, 28> vtable;
constexpr u32 own_target = 32;  // where its own layout puts the target
}  // namespace TimelineRunner

namespace TimelineNode {
constexpr Field<u32, 0> target;
constexpr Field<u32, 4> prev;
constexpr Field<u32, 8> next;
constexpr Field<u32, 12> parent;
constexpr Field<s32, 16> kind;  // 1 track, 2 sprite track
constexpr Field<s16, 20> id;
constexpr Field<s16, 22> parent_id;
constexpr Field<u32, 24> vtable;
constexpr u32 own_target = 28;
}  // namespace TimelineNode

namespace TimelineTrack {
constexpr u32 position = 0;  // KeyframeCurve
constexpr u32 node = 80;
constexpr Field<u32, 80> node_target;
constexpr Field<u32, 88> first_node;  // in the player: the first track's node
constexpr Field<s32, 96> kind;
constexpr Field<s16, 100> id;
constexpr Field<u32, 104> node_vtable;
constexpr Field<u32, 108> runner;
constexpr Field<f32, 120> pivot_x;
constexpr Field<f32, 124> pivot_y;
constexpr Field<f32, 128> factor;
constexpr u32 opacity = 144;  // four KeyframeCurves
constexpr u32 scale = 464;
constexpr u32 rotation = 544;
constexpr Field<u32, 624> vtable;
constexpr u32 target = 628;
constexpr u32 runner_part = 636;
constexpr u32 size = 672;
constexpr u32 vt_track = 0x004D9970;
constexpr u32 vt_node = 0x004D9978;
constexpr u32 vt_target = 0x004D9A58;
constexpr u32 vt_runner = 0x004D9B70;
}  // namespace TimelineTrack

// The classes' own tables of the parts built alone.
inline constexpr u32 timeline_vt_node_own = 0x004D9200;
inline constexpr u32 timeline_vt_node_target = 0x004D920C;
inline constexpr u32 timeline_vt_target_base = 0x004D9330;
inline constexpr u32 timeline_vt_runner_own = 0x004D9BC0;
inline constexpr u32 timeline_vt_runner_target = 0x004D9C04;

namespace TimelineSpriteTrack {
constexpr u32 image = 628;  // TextureImage
constexpr Field<u32, 688> image_vtable;
constexpr Field<u8, 692> picture_flags;  // bit 0: picture loaded
constexpr u32 colours = 704;  // 12 KeyframeCurves
constexpr u32 source = 1664;  // four curves, 80 apart
constexpr u32 width = 1984;
constexpr u32 height = 2064;
constexpr u32 element = 2144;
constexpr Field<u32, 2152> element_vtable;
constexpr Field<u32, 2156> element_root;
constexpr Field<u32, 2340> owner_word;
constexpr u32 target = 2344;
constexpr u32 runner_part = 2352;
constexpr u32 root = 2384;
constexpr u32 size = 2416;
}  // namespace TimelineSpriteTrack

// The sprite track's textured strip element, its fields as offsets from the track's start.
namespace SpriteTrackElement {
constexpr u32 at = TimelineSpriteTrack::element;
constexpr u32 vertices = at + StripElement::offsets.offset;
constexpr u32 colours = at + StripElement::colours.offset;
constexpr u32 items = at + StripElement::count.offset;  // u16
constexpr u32 texture = at + TexturedStripElement::texture.offset;
constexpr u32 texcoords = at + TexturedStripElement::coords.offset;
constexpr u32 x = at + Element2D::x.offset, y = at + Element2D::y.offset, z = at + Element2D::depth.offset;
}  // namespace SpriteTrackElement

GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);  // TextureImage takes a picture
GUEST_DECLARE2(func_0014EFD0, 0x0014EFD0, 0x0014F8D0);  // TextureImage takes a new image
GUEST_DECLARE2(func_0014C3D0, 0x0014C3D0, 0x0014C5E0);  // element item storage
GUEST_DECLARE2(func_00162CD0, 0x00162CD0, 0x001638D0);  // colour alpha
GUEST_DECLARE2(func_0014E900, 0x0014E900, 0x0014EB10);  // normal alpha blending
GUEST_DECLARE2(func_0014E930, 0x0014E930, 0x0014EB40);  // additive
GUEST_DECLARE2(func_0014E8D0, 0x0014E8D0, 0x0014EAE0);
GUEST_DECLARE2(func_0014E8A0, 0x0014E8A0, 0x0014EAB0);
GUEST_DECLARE2(func_001419B0, 0x001419B0, 0x00141B90);  // draw entry state
GUEST_DECLARE2(func_0014BBB0, 0x0014BBB0, 0x0014BDB0);  // element draw request
GUEST_DECLARE_EU(func_0022D040);
GUEST_DECLARE_EU(func_0022D0A0);
GUEST_DECLARE_EU(func_0022D570);
GUEST_DECLARE_EU(func_0022CFF0);
GUEST_DECLARE_EU(func_0022CFA0);
GUEST_DECLARE_EU(func_0022CF50);
GUEST_DECLARE_EU(func_0022CF00);
GUEST_DECLARE_EU(func_0022FF10);
GUEST_DECLARE_EU(func_0022FED0);
GUEST_DECLARE_EU(func_0022FEC0);
GUEST_DECLARE_EU(func_0022FDE0);
GUEST_DECLARE_EU(func_0022FDA0);
GUEST_DECLARE_EU(func_0022FD90);
GUEST_DECLARE_EU(func_0022D4F0);
GUEST_DECLARE_EU(func_0022D450);

// ---- The holder ------------------------------------------------------------------------------
namespace TimelineScriptHolder {
constexpr Field<u32, 0> task;
constexpr Field<u32, 8> target_word;
constexpr Field<u8, 12> byte12;
constexpr Field<u32, 16> word16;
constexpr Field<u32, 20> player;
constexpr Field<s16, 32> track_count;
constexpr Field<u8, 34> loaded;
constexpr Field<u32, 36> element_word;
constexpr Field<u32, 40> vtable;
constexpr u32 task_part = 44;
constexpr u32 size = 108;
constexpr u32 vt_holder = 0x004D9190;
constexpr u32 vt_task = 0x004D91A8;
constexpr u32 vt_task_items = 0x004D91B0;
constexpr u32 vt_task_links = 0x004D91BC;
}  // namespace TimelineScriptHolder

// ---- Functions across the folder ------------------------------------------------------------
GUEST_DECLARE_EU(func_0022B810);
GUEST_DECLARE_EU(func_0022EDE0);
GUEST_DECLARE_EU(func_0022E3B0);
GUEST_DECLARE_EU(func_0022EC80);
GUEST_DECLARE_EU(func_0022EAE0);
GUEST_DECLARE_EU(func_0022EF70);
GUEST_DECLARE_EU(func_0022E150);
GUEST_DECLARE_EU(func_0022E9D0);
GUEST_DECLARE_EU(func_0022E800);  // sprite picture flags
GUEST_DECLARE_EU(func_0022C410);
GUEST_DECLARE_EU(func_0022E910);
GUEST_DECLARE_EU(func_0022E920);
GUEST_DECLARE_EU(func_0022E930);
GUEST_DECLARE_EU(func_0022E960);

// The track entry accessors of the menu widgets.
GUEST_DECLARE_EU(func_0022B7B0);  // event count
GUEST_DECLARE_EU(func_0022B7D0);  // parent id
GUEST_DECLARE_EU(func_0022B7F0);  // event array
// Their KeyframeCurve routines.
GUEST_DECLARE_EU(func_00226750);  // flag bit 1
GUEST_DECLARE_EU(func_002267A0);  // duration
GUEST_DECLARE_EU(func_002267B0);  // elapsed
GUEST_DECLARE_EU(func_002267C0);  // target, travel from the current value
GUEST_DECLARE_EU(func_002267F0);  // target at once
GUEST_DECLARE_EU(func_00226830);  // current value

// Heap and array routines of the start-up code.
GUEST_DECLARE(func_00100670);  // game heap allocation
GUEST_DECLARE(func_001004B0);  // game heap release
GUEST_DECLARE(func_001023D0);  // construct in place
GUEST_DECLARE(func_00102360);  // destroy in place

// Tasks of the frame core.
GUEST_DECLARE(func_0013A040);  // Task constructor
GUEST_DECLARE(func_00139F30);  // Task destructor
GUEST_DECLARE(func_00139AB0);  // end a task

// The 2D element, picture and root object.
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_0014C680, 0x0014C680, 0x0014C890);  // 2D element constructor
GUEST_DECLARE2(func_0014C530, 0x0014C530, 0x0014C740);  // 2D element destructor
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);  // TextureImage constructor
GUEST_DECLARE2(func_0014F8D0, 0x0014F8D0, 0x00150410);  // TextureImage destructor

// A timed move of a curve from its current value to v over d.
KV_INLINE void timeline_curve_move(GuestContext* ctx, u32 self, u32 k, f32 v, f32 d) {
    call(ctx, func_002267C0, self, k, v, 0.0f);
    call(ctx, func_002267B0, self, k, 0.0f);
    call(ctx, func_002267A0, self, k, d);
    call(ctx, func_00226750, self, k, 1u);
}
// A curve at v at once: the next step ends its motion.
KV_INLINE void timeline_curve_set(GuestContext* ctx, u32 self, u32 k, f32 v) {
    call(ctx, func_00226830, self, k, v, 0.0f);
    call(ctx, func_002267F0, self, k, v, 0.0f);
}
// A sprite track's vertex record from its displayed size and pivot (its own slots +96, +104,
// +216, +220, asked again for every corner).
void timeline_sprite_quad(GuestContext* ctx, u32 self, u32 t);

// A timeline allocation the code uses unchecked: ends through the fatal dump naming the size.
KV_INLINE u32 timeline_alloc(GuestContext* ctx, u32 bytes, u32 ra, const char* who) {
    u32 block = call(ctx, func_00100670, ra, bytes);
    if (block == 0) fatal(ctx, "%s: the game heap has no room for %u bytes", who, bytes);
    return block;
}

// Slot `offset` of a track through its TimelineTarget.
template <class... A>
KV_INLINE u32 timeline_slot(GuestContext* ctx, u32 target, u32 offset, u32 ra, A... args) {
    return vcall(ctx, target, 0, offset, ra, args...);
}

}  // namespace guest
