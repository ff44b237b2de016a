// Sprite control: the images of the GS display registers, fades and flashes, sprite records and
// owners, the select screen's strip pieces, sound cues, chains, the scene mode manager and the
// computer opponent. What the folder's files share: the records it owns, the guest data it
// names and the functions it calls across files and beyond the folder.
#pragma once
#include "guest/element2d/texture_image.h"
#include "guest/mode_manager/mode_companion_rig.h"
#include "guest/release_layout.h"
#include "guest/render_state/render_state.h"
#include "guest/sprite_control/scene_mode_stage.h"
#include "guest/text_archive/resource_package.h"
#include "runtime/guest.h"

namespace guest {

// ---- Functions of other areas ------------------------------------------------------------------
GUEST_DECLARE(func_00100670);     // game heap allocation (0: none)
GUEST_DECLARE_EU(func_002BFA70);  // 1 unless the video mode is 50 Hz

// ---- Display circuits ----------------------------------------------------------------------------
// The images of the seven GS registers that drive the two read circuits, written every frame.
namespace DisplayCircuits {
constexpr Field<u64, 0> pmode;
constexpr Field<u64, 8> smode2;
constexpr Field<u64, 16> dispfb1;
constexpr Field<u64, 24> dispfb2;
constexpr Field<u64, 32> display1;
constexpr Field<u64, 40> display2;
constexpr Field<u64, 48> bgcolor;
constexpr Field<u8, 1> alp;         // PMODE's ALP byte
constexpr Field<u8, 56> set_up;     // 1 once the blended set-up is applied
constexpr u32 size = 60;
}  // namespace DisplayCircuits
inline constexpr DataAddr display_circuits_ptr{0x0050032C, 0x005071B4};

GUEST_DECLARE2(func_0030C460, 0x0030C460, 0x00311320);  // the defaults
GUEST_DECLARE2(func_0030C7F0, 0x0030C7F0, 0x003116D0);  // the per-frame output
GUEST_DECLARE2(func_0030C930, 0x0030C930, 0x00311810);  // create and set up
GUEST_DECLARE2(func_0030CBF0, 0x0030CBF0, 0x00311AD0);  // forget the object

// ---- Chains ----------------------------------------------------------------------------------------
// A string of point masses hanging from a scene record: a set of chains, each with its collider
// of body spheres and its rig of nodes bound to records.
namespace ChainSet {
constexpr Field<u32, 0> table;   // u16 count +0, u32 descriptions +4
constexpr Field<u32, 4> chains;  // Chain array
constexpr u32 size = 8;
}  // namespace ChainSet
namespace Chain {
constexpr Field<f32, 0> float0;
constexpr u32 force = 16;
constexpr Field<f32, 32> damping;
constexpr Field<f32, 36> y_limit;
constexpr Field<u16, 40> first;
constexpr Field<u8, 42> scaled_force;
constexpr u32 collider = 48;
constexpr u32 rig = 80;
constexpr u32 size = 128;
constexpr u32 copied = 80;  // what the per-frame update copies for the walk
}  // namespace Chain
namespace ChainCollider {
constexpr Field<u32, 0> word;
constexpr Field<u32, 4> records;  // 20 bytes each, radius at +12
constexpr Field<u32, 8> centres;  // Vector4 each
constexpr Field<u16, 12> count;
constexpr u32 direction = 16;
}  // namespace ChainCollider
// The engine's folder has a record of this name for its linked nodes: the chain's is reached as
// sprite_chain::ChainNode.
namespace sprite_chain::ChainNode {
constexpr Field<f32, 0> length;
constexpr Field<f32, 4> bend;
constexpr Field<u8, 8> collides;
constexpr u32 position = 16, direction = 32, velocity = 48, rest = 64, spare = 80;
constexpr Field<u16, 96> count;
constexpr Field<u16, 98> index;
constexpr Field<f32, 100> weight;
constexpr Field<u32, 104> vtable;
constexpr u32 vt_node = 0x004DD998;
constexpr u32 size = 112;
}  // namespace sprite_chain::ChainNode

// ---- Fades and flashes ----------------------------------------------------------------------------
// A screen fade and a full-screen flash element whose alpha follows a timed pattern.
namespace FadeFlashControl {
constexpr Field<u32, 0> scene_part;
constexpr u32 fade = 16;              // ScreenFade, vtable at +388 of it
constexpr Field<u32, 404> fade_vtable;
constexpr u32 fade_element = 80;      // its 2D element
constexpr Field<u32, 92> fade_root;   // that element's RootObject
constexpr Field<u32, 416> fade_code;
constexpr u32 flash = 432;            // flash element, vtable at +8 of it
constexpr Field<u32, 444> flash_root;
constexpr Field<f32, 464> flash_x;
constexpr Field<f32, 468> flash_y;
constexpr Field<f32, 672> width;
constexpr Field<f32, 676> height;
constexpr u32 colour = 688;           // ColourRGBA
constexpr Field<u32, 716> mode;       // 0 idle, 1 blink, 2 pulse, 3 fade-down
constexpr Field<u32, 752> flash_code;
constexpr u32 size = 768;
// The pattern's fields as the flash element's own.
constexpr u32 element_colour = 256;
constexpr Field<f32, 272> element_remaining;
constexpr Field<f32, 276> element_phase;
constexpr Field<f32, 280> element_rate;
constexpr Field<u32, 284> element_mode;
constexpr Field<u32, 12> element_root;
constexpr u32 slot_apply = 36, slot_pass = 44, slot_attach = 112;
}  // namespace FadeFlashControl

// ---- Sprite records and owners ------------------------------------------------------------------
// One cut of a picture: a four-vertex textured element with its frame, texture coordinates and
// position, and its own RootObject part when built as a complete object.
namespace SpriteRecord {
constexpr Field<u32, 8> vtable;
constexpr Field<u32, 12> root;  // the RootObject part (its vtable at +16)
constexpr Field<f32, 172> angle;
constexpr Field<u32, 188> frame;      // the TextureImage shown
constexpr Field<u32, 192> uv;         // 4 x {u, v} in texels: TL, BL, TR, BR
constexpr Field<f32, 196> x;
constexpr Field<f32, 200> y;
constexpr Field<f32, 204> depth;
constexpr Field<f32, 216> float216;
constexpr Field<f32, 220> float220;
constexpr Field<f32, 224> float224;
constexpr Field<f32, 228> float228;
constexpr Field<u32, 268> mirror;     // bits 0 and 1
constexpr Field<u32, 280> storage;    // an array block's element 0, or 0
constexpr u32 own_root = 284;
constexpr u32 size = 320;
constexpr u32 vt_record = 0x004DDA20, vt_root = 0x004DDAFC;
// Slots of the record's table.
constexpr u32 slot_prepare = 20, slot_detach = 24, slot_relayout = 36, slot_refresh = 44, slot_word = 48,
              slot_x = 52, slot_y = 56, slot_depth = 60, slot_width = 64, slot_height = 68, slot_red = 72,
              slot_green = 76, slot_blue = 80, slot_opacity = 84, slot_natural_size = 180, slot_scale = 184,
              slot_pair196 = 196;
// Slots of its RootObject part's table.
constexpr u32 root_slot_release = 12, root_slot_ready = 24, root_slot_hide = 28;
}  // namespace SpriteRecord

// A cut of a frame: frame index and rectangle in texels (a width or height below 1: the whole).
namespace SpriteCell {
constexpr Field<s32, 0> frame;
constexpr Field<s32, 12> x;
constexpr Field<s32, 16> y;
constexpr Field<s32, 20> width;
constexpr Field<s32, 24> height;
constexpr u32 size = 28;
}  // namespace SpriteCell
namespace SpriteLayoutEntry {
constexpr Field<s32, 0> cell;
constexpr u32 size = 16;
}  // namespace SpriteLayoutEntry
namespace SpriteVisibility {
constexpr Field<u8, 0> group;    // 1 hides every record
constexpr Field<u32, 4> flags;   // one u8 per record
}  // namespace SpriteVisibility

// One group of sprite records with its pictures, cell and layout tables and hide flags (160 bytes;
// the select, the follow-up selection and the HUD flares hold theirs as an owner).
namespace SpriteOwner {
constexpr Field<u32, 0> vtable;
constexpr Field<f32, 4> x;
constexpr Field<f32, 8> y;
constexpr Field<f32, 12> follow_x;
constexpr Field<f32, 16> follow_y;
constexpr Field<f32, 20> depth;
constexpr Field<f32, 24> x2;
constexpr Field<f32, 28> y2;
constexpr Field<f32, 32> follow_x2;
constexpr Field<f32, 36> follow_y2;
constexpr Field<f32, 124> opacity;
constexpr Field<u32, 128> flags;    // owned: 1 pictures, 2 cells, 4 layout
constexpr Field<u32, 132> frames;   // TextureImage array
constexpr Field<u32, 136> cells;    // SpriteCell table, or 0
constexpr Field<u32, 140> layout;   // SpriteLayoutEntry table, or 0
constexpr Field<u32, 144> records;  // SpriteRecord array
constexpr Field<s32, 148> count;
constexpr Field<u32, 152> visibility;
constexpr Field<u32, 156> word156;
constexpr u32 size = 160;
constexpr u32 slot_release = 12, slot_placed = 96, slot_moved = 100, slot_depth_set = 104, slot_draw_target = 156,
              slot_hide = 168, slot_step = 176, slot_after_move = 180;
// Its class table; no description gives its Japanese place.
constexpr u32 vt_owner = 0x004DDB20;
KV_INLINE u32 record(GuestContext* ctx, u32 owner, u32 i) { return records.get(ctx, owner) + SpriteRecord::size * i; }
// Its constructor and destructor, as an array construction takes them, in each release.
constexpr DataAddr ctor{0x0030FEE0, 0x00314D20}, dtor{0x00177920, 0x001787D0};
}  // namespace SpriteOwner

// The pictures of a screen's sprites, made from a resource package's TIM2 entries.
namespace SpriteFrameSet {
constexpr Field<u32, 0> pictures;  // TextureImage array, or 0
constexpr Field<s32, 4> count;
constexpr u32 size = 8;
}  // namespace SpriteFrameSet

// ---- Sprite handles --------------------------------------------------------------------------------
// A two-part bar: a four-vertex colour quad and an optional message panel over it.
namespace SpriteHandle {
constexpr Field<u32, 0> panel;  // MessagePanel (1008 bytes), vtable at +768
constexpr Field<u32, 4> quad;   // quad element (224 bytes), vtable at +8
constexpr u32 colours = 16;     // 4 x ColourRGBA
constexpr Field<f32, 80> x;
constexpr Field<f32, 84> y;
constexpr Field<f32, 88> width;
constexpr Field<f32, 92> height;
constexpr Field<f32, 96> panel_width;
constexpr Field<f32, 100> panel_height;
constexpr Field<f32, 104> opacity;
constexpr Field<f32, 108> depth;
constexpr Field<u8, 112> flush;
constexpr Field<u32, 116> target;
constexpr u32 size = 128;
}  // namespace SpriteHandle

// ---- Sound cues ------------------------------------------------------------------------------------
// A static table of timed sound-effect and stream cues (8 bytes each, ended by a negative time).
namespace SoundCue {
constexpr Field<f32, 0> time;
constexpr Field<u32, 4> command;  // bits 31-30: 0 play, 1 stop effect, 2 start, 3 stop stream
constexpr u32 size = 8;
}  // namespace SoundCue
namespace SoundCueList {
constexpr Field<f32, 0> elapsed;
constexpr Field<u32, 4> bank;
constexpr Field<u32, 8> table;
constexpr Field<s32, 12> next_run;
constexpr Field<s32, 16> next_prepare;
constexpr Field<u8, 20> stopped;
constexpr u32 handles = 24;  // 8 x SoundEffectHandle
constexpr u32 size = 56;
}  // namespace SoundCueList
// A scene's own sound-effect banks, picked from the bank table by a mask.
namespace SoundBankSet {
constexpr Field<u32, 0> banks;  // SoundBank array (76 bytes each), or 0
constexpr Field<s32, 4> count;
constexpr Field<u32, 8> map;    // 32 x s32: the bank of table entry i, or -1
constexpr u32 size = 12;
}  // namespace SoundBankSet
// One music or voice stream followed on the channel it was given.
namespace StreamCue {
constexpr Field<s32, 0> channel;
constexpr Field<s32, 4> serial;
constexpr Field<s32, 8> state;  // 0 idle, 1 loading, 2 playing, 3 stopping
constexpr Field<u8, 12> auto_start;
constexpr Field<u8, 13> stop_request;  // the Japanese program's
constexpr Field<s32, 16> file;         // 0: no request
constexpr Field<u32, 20> events;       // 1 started, 2 ended
constexpr u32 size = 24;
}  // namespace StreamCue

// ---- Package index ---------------------------------------------------------------------------------
// A loaded resource package's entries sorted by type 0 to 7.
namespace PackageIndex {
constexpr u32 counts = 0;  // 8 x s32
constexpr Field<u32, 32> type0;
constexpr Field<u32, 36> pictures;  // TextureImage array
constexpr Field<u32, 40> type2;     // 4-byte records
constexpr Field<u32, 44> type3;
constexpr Field<u32, 48> models;
constexpr Field<u32, 52> tables;
constexpr Field<u32, 56> tracks;
constexpr u32 size = 60;
}  // namespace PackageIndex

// ---- Scene mode manager ----------------------------------------------------------------------------
// The screen that shows a scene through a mode manager of its own keeps it in its SceneStage.
// The 4224-byte ModeManager subclass it holds.
namespace SceneModeManager {
constexpr Field<u32, 256> root;
constexpr Field<u32, 276> vtable;
constexpr Field<u32, 432> vtable_node;
constexpr Field<u32, 760> vtable_task;
constexpr Field<u32, 912> matrix;
constexpr Field<u16, 918> mode_id;
constexpr Field<u32, 4016> game_mode;
constexpr Field<u32, 4020> companion;
constexpr u32 animation = 4032;
constexpr Field<s32, 4096> kind;
constexpr u32 own_matrix = 4112, own_root = 4176;
constexpr u32 size = 4224;
constexpr u32 vt = 0x004DDD90, vt_root = 0x004DDE94, vt_node = 0x004DDDD8, vt_task = 0x004DDDF8;
constexpr u32 slot_delete = 8, slot_release = 12, slot_end = 24, slot_finished = 28, slot_hold = 196,
              slot_update = 240;
}  // namespace SceneModeManager

// ---- Three-element package widget ------------------------------------------------------------------
// A screen ornament: three textures and three composite elements from one package, posed each
// frame with a spin and a pulse.
namespace ElementTrio {
constexpr Field<u32, 0> package;   // ResourcePackage, or 0
constexpr Field<u32, 4> image;
constexpr Field<u32, 8> textures;  // 3 x TextureImage
constexpr Field<u32, 12> elements; // 3 x 768-byte composite elements, vtable at +12
constexpr Field<u8, 16> closing;
constexpr Field<s32, 20> state;    // -1, 0, 1, 255, 256, 0xFF00, 0xFF01, 0xFF02
constexpr Field<f32, 24> time;
constexpr Field<s32, 28> parameter;
constexpr Field<u32, 32> picture;
constexpr Field<u32, 36> pose;     // position at +16, target at +32
constexpr u32 size = 40;
constexpr u32 element_size = 768;
}  // namespace ElementTrio

// ---- Strip pieces --------------------------------------------------------------------------------
// The select screen's textured quad: a four-vertex strip node with its own render state.
namespace StripPiece {
constexpr Field<u32, 0> root;         // RootObject part
constexpr Field<u32, 4> stream;       // VertexStream
constexpr Field<u32, 8> vertices;     // vertex record (48 bytes)
constexpr Field<u32, 12> draw;        // draw object (160 bytes)
constexpr Field<u32, 16> colour;      // colour member (64 bytes, vtable at +48)
constexpr Field<u32, 20> picture;     // TextureImage, or 0
constexpr u32 test_state = 32;        // TestStatePacket, vtable at +40
constexpr Field<u32, 80> vtable;
constexpr u32 own_root = 84, own_stream = 112;
constexpr u32 size = 544;
constexpr u32 vt_piece = 0x004DD9B0, vt_root = 0x004DD9D0, vt_stream = 0x004DD9F4;
// Its destructor in each release, as an array construction takes it; its constructor has no
// known Japanese address.
constexpr DataAddr dtor{0x00177A40, 0x001788F0};
KV_INLINE u32 ctor(GuestContext* ctx) { return eu_data(ctx, 0x0030DD60u, "the strip piece constructor"); }
}  // namespace StripPiece

// ---- Computer opponent ---------------------------------------------------------------------------
// The computer's FighterController (its fighter, table and countdown are the base's fields,
// fighter_controller.h): a decision member and the action it chose this frame, with the latch of
// an action taken up. The Japanese class has the action eight bytes further on.
namespace CpuController {
constexpr u32 member = 24;                  // the decision member, 320 bytes
constexpr Field<u32, 172> member_vtable;    // the member's own, at member + 148
constexpr Field<f32, 324> probability;      // the member's float +300
constexpr Field<u16, 344> action;           // CpuAction: code +0, value +4
constexpr Field<u32, 348> action_value;
constexpr Field<u8, 356> latched;
constexpr Field<u8, 357> variant;
constexpr Field<u8, 358> forced;
constexpr u32 vt_cpu = 0x004DE0D0;
constexpr u32 member_slot_reset = 8;
constexpr u32 size = 360;
}  // namespace CpuController

}  // namespace guest
