// System bring-up glue and draw-pass classes: the application object and the engine's bring-up
// calls, the TIM2 image routines, the draw passes (the DrawPass and the CellDrawPass with its
// target cells, render-target state parts and outline batch) and the battle's command-input
// matcher. What the folder's files share: the records they own, the guest data they name and the
// functions they call across files and beyond the folder. European addresses only.
#pragma once
#include "guest/battle_support/command_input_history.h"
#include "guest/frame_core/pad_history.h"
#include "guest/release_layout.h"
#include "guest/text_archive/text_archive.h"
#include "runtime/guest.h"

namespace guest {

// ---- The application object ------------------------------------------------------------------------
inline constexpr DataAddr application_object{0x00524F90, 0x0052BE10};
namespace Application {
constexpr Field<u32, 0x0> vtable;
constexpr Field<s32, 0x4> state;  // 0 set-up pending, 1 waiting for the display, 2 running
constexpr u32 vt_application = 0x004D9E90;
}  // namespace Application

// ---- TIM2 ----------------------------------------------------------------------------------------
namespace Tim2Picture {
constexpr Field<u32, 0x00> total_size;
constexpr Field<u32, 0x04> clut_size;
constexpr Field<u32, 0x08> image_size;
constexpr Field<u16, 0x0C> header_size;
constexpr Field<u16, 0x0E> colours;
constexpr Field<u8, 0x10> format;
constexpr Field<u8, 0x11> mipmaps;
constexpr Field<u8, 0x12> clut_type;
constexpr Field<u8, 0x13> image_type;
constexpr Field<u16, 0x14> width;
constexpr Field<u16, 0x16> height;
constexpr Field<u64, 0x18> tex0;
constexpr Field<u64, 0x20> tex1;
constexpr Field<u32, 0x28> gs_flags;
constexpr Field<u32, 0x2C> texclut;
constexpr u32 size_of = 48;
}  // namespace Tim2Picture

// ---- Draw passes -------------------------------------------------------------------------------------
namespace DrawPass {
constexpr u32 capture_transfer = 928;  // ImageTransferPacket
constexpr u32 capture_tail = 1024;     // FixedPacketSender
constexpr Field<u32, 0x40C> capture_image;
constexpr u32 screen_item = 1040;  // packet member +0, TestStatePackets +80 and +128
constexpr u32 capture_view_matrix = 1216, capture_tex_matrix = 1280;
constexpr Field<u8, 0x540> self_enabled;
constexpr u32 size_of = 1360;
constexpr u32 vt_pass = 0x004DA140, vt_pass196 = 0x004DA150;
}  // namespace DrawPass

namespace CellDrawPass {
constexpr u32 overlay_element = 1360;
constexpr u32 cell_transfers = 1472, cell_tails = 2432, cell_scissors = 2560;
constexpr Field<u32, 0xBE0> second_capture;
constexpr Field<s32, 0xBE4> second_capture_cell;
constexpr Field<s32, 0xBE8> cell_cursor;
constexpr Field<s32, 0xBEC> cell_columns;
constexpr Field<s32, 0xBF0> cell_rows;
constexpr Field<s32, 0xBF4> cell_count;
constexpr Field<u32, 0xBF8> cell_quads;
constexpr Field<u32, 0xBFC> cell_sprites;
constexpr Field<u32, 0xC00> outline_batch;
constexpr Field<u32, 0xC04> extra_batch;
constexpr Field<s32, 0xC08> cell_quad_count;
constexpr Field<s32, 0xC0C> cell_sprite_count;
constexpr u32 size_of = 3088;
constexpr u32 vt_pass = 0x004D9EA0, vt_pass196 = 0x004D9EB0;
}  // namespace CellDrawPass

// The target cells: a TargetFrameSprite (704 bytes) and a TargetQuad (672 bytes) share one
// pattern; the quad's parts lie 32 bytes lower from its render-target part on.
struct TargetCellLayout {
    u32 size, target_state, test_packet, scissor, root;
};
inline constexpr TargetCellLayout k_frame_sprite_cell = {704, 224, 448, 544, 672};
inline constexpr TargetCellLayout k_quad_cell = {672, 192, 416, 512, 640};
namespace TargetCell {
constexpr Field<u8, 0x19> byte25;
constexpr Field<u32, 0x98> flags;
constexpr Field<u32, 0xA0> corners;   // four (x, y) offsets
constexpr Field<u32, 0xA4> colours;   // ColourRGBA per vertex
constexpr Field<u16, 0xA8> vertex_count;
constexpr Field<u32, 0xC0> texcoords;  // TargetFrameSprite: four (u, v)
constexpr Field<u32, 0xC4> textures;   // TargetFrameSprite: the pair's two TextureImages
}  // namespace TargetCell

// RenderTargetState (212 bytes) and its test variant (320 bytes), and the ScissorState.
namespace RenderTargetState {
constexpr u32 frame1 = 0, frame2 = 48, zbuf1 = 96, zbuf2 = 144;
constexpr Field<u32, 0xC0> fbmsk;
constexpr Field<u8, 0xC4> zmsk;
constexpr Field<u32, 0xC8> frame_psm;
constexpr Field<u32, 0xCC> zbuf_psm;
constexpr Field<u32, 0xD0> vtable;
constexpr u32 test1 = 224, test2 = 272;
constexpr u32 vt_state = 0x004DA120, vt_test_state = 0x004DA0D0, vt_test_part = 0x004DA0E4;
}  // namespace RenderTargetState
namespace ScissorState {
constexpr u32 own = 0, restore = 48;
constexpr Field<s32, 0x60> x;
constexpr Field<s32, 0x64> y;
constexpr Field<s32, 0x68> width;
constexpr Field<s32, 0x6C> height;
constexpr Field<u8, 0x70> enabled;
constexpr Field<u32, 0x74> vtable;
constexpr u32 vt_state = 0x004DA100;
}  // namespace ScissorState
// The target list's rectangle, which the scissor restore takes.
inline constexpr u32 k_target_list_rect = 304;

// The OutlineBatch and its base level.
namespace OutlineBatch {
constexpr u32 blend = 0, test = 96;
constexpr Field<u32, 0x90> buffer;  // the engine's packet buffer
constexpr Field<s32, 0x94> vertex_count;
constexpr u32 size_of = 160;
constexpr u32 vt_batch = 0x004D9F00, vt_batch_test = 0x004D9F14, vt_base = 0x004D9F40, vt_base_test = 0x004D9F54;
}  // namespace OutlineBatch

// ---- Command input ------------------------------------------------------------------------------------
inline constexpr u32 command_input_table = 0x004A9600;
inline constexpr DataAddr button_assignment{0x00524FB0, 0x0052BE30};  // 18 bytes per pad port

// ---- Functions of this folder called across its files ---------------------------------------------------
GUEST_DECLARE_EU(func_00239E00);  // DrawPass destructor
GUEST_DECLARE_EU(func_0023B440);  // DrawPass draw
GUEST_DECLARE_EU(func_0023B660);  // DrawPass screen-item set-up
GUEST_DECLARE_EU(func_002380C0);  // CellDrawPass frame draw
GUEST_DECLARE_EU(func_00237F20);  // CellDrawPass destructor
GUEST_DECLARE_EU(func_00238980);  // place a quad
GUEST_DECLARE_EU(func_00238B20);  // place a sprite
GUEST_DECLARE_EU(func_00238CB0);  // a sprite's texture source
GUEST_DECLARE_EU(func_00238690);  // the batch's first vertex record
GUEST_DECLARE_EU(func_00238660);  // copy a vector
GUEST_DECLARE_EU(func_00239F80);  // ScissorPacket default constructor
GUEST_DECLARE_EU(func_0023A840);  // DepthBufferPacket default constructor
GUEST_DECLARE_EU(func_0023A480);  // TargetFrameSprite constructor
GUEST_DECLARE_EU(func_0023A240);  // TargetFrameSprite destructor
GUEST_DECLARE_EU(func_0023AC60);  // TargetQuad constructor
GUEST_DECLARE_EU(func_0023AAA0);  // TargetQuad destructor
GUEST_DECLARE_EU(func_0023A6C0);  // RenderTargetTestState destructor
GUEST_DECLARE_EU(func_0023AF20);  // RenderTargetTestState begin
GUEST_DECLARE_EU(func_0023AE50);  // RenderTargetTestState end
GUEST_DECLARE_EU(func_0023B030);  // ScissorState begin
GUEST_DECLARE_EU(func_0023B000);  // ScissorState end
GUEST_DECLARE_EU(func_002398F0);  // OutlineBatch base destructor
GUEST_DECLARE_EU(func_00238600);  // OutlineBatch send
GUEST_DECLARE_EU(func_00238830);  // OutlineBatch destructor
GUEST_DECLARE_EU(func_0023B820);  // OutlineBatch base send
GUEST_DECLARE_EU(func_0023BE50);  // command mask
GUEST_DECLARE_EU(func_0023BD80);  // press test
GUEST_DECLARE_EU(func_0023BC90);  // hold test

// The DrawPass part as its one derived class builds and destroys it inline.
void draw_pass_build(GuestContext* ctx, u32 pass, u32 a1, u32 a2, u32 self);
void draw_pass_destroy_parts(GuestContext* ctx, u32 pass, u32 self);
// The cell rectangle of cell n, and the construction and destruction of the state parts.
// False when the grid has no cells or no columns: the rectangle is then not a cell.
bool cell_rect(GuestContext* ctx, u32 pass, s32 n, s32* x, s32* y, s32* w, s32* h);
void target_state_build(GuestContext* ctx, u32 part, bool test, u32 self);
void target_state_destroy(GuestContext* ctx, u32 part, bool test, u32 self);
void scissor_state_build(GuestContext* ctx, u32 part, u32 self);
// The capture transfer of a rectangle of the back buffer into a capture target.
void capture_fill(GuestContext* ctx, u32 packet, u32 source_rect, u32 point, u32 target_record, bool map_psm, u32 self);
// The capture texture matrix: the pass's matrix times the view matrix times the half-texel shift.
void capture_tex_matrix(GuestContext* ctx, u32 pass, u32 self);

// ---- Functions of other areas ---------------------------------------------------------------------------
// The frame core's set-up, subsystems and frame step.
GUEST_DECLARE(func_00139680);  // system_setup
GUEST_DECLARE_EU(func_001391A0);  // create_subsystems
GUEST_DECLARE_EU(func_00138B30);  // frame_step
GUEST_DECLARE(func_00138DE0);  // the PadTask
GUEST_DECLARE2(func_0013E080, 0x0013E080, 0x0013E260);  // buttons held now
GUEST_DECLARE_EU(func_0013E260);  // history entry behind the write index
GUEST_DECLARE2(func_0013E630, 0x0013E630, 0x0013E810);  // vec4_set_f
// The engine.
GUEST_DECLARE_EU(func_002AA340);  // registry look-up
GUEST_DECLARE_EU(func_002AA3D0);  // registry insert
GUEST_DECLARE_EU(func_002AA530);  // engine base destructor
GUEST_DECLARE_EU(func_002A59E0);
GUEST_DECLARE_EU(func_002A5A70);
GUEST_DECLARE_EU(func_002A4470);
GUEST_DECLARE_EU(func_002A9A70);
GUEST_DECLARE_EU(func_002A7760);  // textured packet member constructor
GUEST_DECLARE_EU(func_002A76F0);  // its destructor
GUEST_DECLARE_EU(func_002A7670);  // its colour
GUEST_DECLARE_EU(func_002A7610);  // its doubleword +40
GUEST_DECLARE_EU(func_002A64F0);  // packet buffer constructor
GUEST_DECLARE_EU(func_002A38D0);  // projection matrix
GUEST_DECLARE2(func_002AC180, 0x002AC180, 0x002AF0D0);  // matrix from sixteen floats
// The game sound layer and the other areas of the bring-up.
GUEST_DECLARE_EU(func_0029DE90);
GUEST_DECLARE_EU(func_0029E550);
GUEST_DECLARE_EU(func_0029E0B0);
GUEST_DECLARE_EU(func_0029DF00);
GUEST_DECLARE_EU(func_0029E1A0);
GUEST_DECLARE_EU(func_001B64C0);
GUEST_DECLARE_EU(func_001B63B0);
GUEST_DECLARE_EU(func_001B8E80);  // FRAME packet default constructor
GUEST_DECLARE2(func_002DD1B0, 0x002DD1B0, 0x002E17E0);
GUEST_DECLARE_EU(func_002D9FD0);
GUEST_DECLARE_EU(func_002DA100);
GUEST_DECLARE_EU(func_003217E0);
GUEST_DECLARE_EU(func_00321630);
GUEST_DECLARE_EU(func_0035C810);
GUEST_DECLARE_EU(func_00310300);
GUEST_DECLARE_EU(func_002363A0);  // the scene task's destructor
GUEST_DECLARE(func_001020D0);     // iop_startup
// The layout library's views.
GUEST_DECLARE2(func_001626E0, 0x001626E0, 0x001632E0);  // LayoutView constructor
GUEST_DECLARE2(func_001623C0, 0x001623C0, 0x00162FC0);  // destroy the current item
GUEST_DECLARE2(func_001624B0, 0x001624B0, 0x001630B0);  // (un)register the view in its pointer arrays
GUEST_DECLARE2(func_00162490, 0x00162490, 0x00163090);
GUEST_DECLARE2(func_00162560, 0x00162560, 0x00163160);
GUEST_DECLARE2(func_00161E80, 0x00161E80, 0x00162A80);
GUEST_DECLARE2(func_00162290, 0x00162290, 0x00162E90);  // add an item
GUEST_DECLARE_EU(func_002BF9B0);  // 0.7
// The 2D element library's element classes of the draw passes.
GUEST_DECLARE2(func_0014AFB0, 0x0014AFB0, 0x0014B1B0);
GUEST_DECLARE2(func_0014AEC0, 0x0014AEC0, 0x0014B0C0);
GUEST_DECLARE2(func_0014AE40, 0x0014AE40, 0x0014B040);
GUEST_DECLARE2(func_0014E840, 0x0014E840, 0x0014EA50);
GUEST_DECLARE2(func_0014E870, 0x0014E870, 0x0014EA80);
GUEST_DECLARE2(func_0014C680, 0x0014C680, 0x0014C890);  // keyframed polygon element constructor
GUEST_DECLARE2(func_0014BAD0, 0x0014BAD0, 0x0014BCD0);  // sprite element constructor
GUEST_DECLARE2(func_0014C530, 0x0014C530, 0x0014C740);
GUEST_DECLARE2(func_0014B980, 0x0014B980, 0x0014BB80);
GUEST_DECLARE2(func_0014C350, 0x0014C350, 0x0014C560);
GUEST_DECLARE2(func_0014B7D0, 0x0014B7D0, 0x0014B9D0);
GUEST_DECLARE2(func_0014B840, 0x0014B840, 0x0014BA40);
GUEST_DECLARE2(func_0014B180, 0x0014B180, 0x0014B380);
GUEST_DECLARE2(func_0014B1E0, 0x0014B1E0, 0x0014B3E0);
GUEST_DECLARE2(func_0014BBB0, 0x0014BBB0, 0x0014BDB0);
GUEST_DECLARE2(func_0014BC10, 0x0014BC10, 0x0014BE10);
GUEST_DECLARE2(func_0014B360, 0x0014B360, 0x0014B560);
// The common object base's presets.
GUEST_DECLARE_EU(func_001EA380);
GUEST_DECLARE_EU(func_001EA670);
GUEST_DECLARE_EU(func_001EA5B0);
// The render-state packets.
GUEST_DECLARE_EU(func_002B1560);  // ScissorPacket constructor
GUEST_DECLARE_EU(func_002B1500);  // its destructor
GUEST_DECLARE_EU(func_002B14C0);  // SCISSOR_1
GUEST_DECLARE_EU(func_002B1350);  // alpha test
GUEST_DECLARE_EU(func_002B1310);  // destination alpha test
GUEST_DECLARE_EU(func_002B12E0);  // depth test
GUEST_DECLARE_EU(func_002B0F40);  // blend send
GUEST_DECLARE_EU(func_002B12C0);  // test send
GUEST_DECLARE_EU(func_002B16B0);  // CLAMP modes
GUEST_DECLARE_EU(func_002B1650);  // CLAMP region
GUEST_DECLARE_EU(func_002B1840);  // TEX0 TFX
GUEST_DECLARE_EU(func_002B0DD0);  // FRAME_1
GUEST_DECLARE_EU(func_002B0E10);  // FRAME packet destructor
GUEST_DECLARE_EU(func_002B1AB0);  // ZBUF_1
GUEST_DECLARE_EU(func_002B1B40);  // ZBUF packet constructor
GUEST_DECLARE_EU(func_002B1AE0);  // its destructor

}  // namespace guest
