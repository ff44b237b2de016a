// Drawable object classes: the drawable base and the classes built on it. The folder's records
// and the functions of other areas its files call (European addresses only).
#pragma once
#include "guest/drawables/drawable_base.h"
#include "guest/drawables/package_object.h"
#include "guest/element2d/render_packet_record.h"
#include "guest/particle_emitters/fade_field.h"
#include "guest/particle_emitters/billboard_emitter_record.h"
#include "runtime/guest.h"

namespace guest {

GUEST_DECLARE(func_00100670);     // game heap allocation
GUEST_DECLARE(func_00100530);     // game heap array allocation
GUEST_DECLARE(func_00100430);     // game heap array release
GUEST_DECLARE2(func_00141AA0, 0x00141AA0, 0x00141C80);  // RootObject constructor
GUEST_DECLARE2(func_002A2950, 0x002A2950, 0x002A58A0);  // DrawRecord constructor
GUEST_DECLARE2(func_002B1080, 0x002B1080, 0x002B3FD0);  // BlendStatePacket constructor
GUEST_DECLARE2(func_002B1430, 0x002B1430, 0x002B4380);  // TestStatePacket constructor
GUEST_DECLARE2(func_002B2810, 0x002B2810, 0x002B5760);  // ColourMember constructor
GUEST_DECLARE2(func_002B7B40, 0x002B7B40, 0x002BAA90);  // RenderNode constructor

}  // namespace guest

namespace guest {

GUEST_DECLARE(func_001004B0);  // game heap release


// Copies one Vector4 word by word.
KV_INLINE void drawables_copy_vec(GuestContext* ctx, u32 to, u32 from) {
    st<u32>(ctx, to, ld<u32>(ctx, from));
    st<u32>(ctx, to + 4, ld<u32>(ctx, from + 4));
    st<u32>(ctx, to + 8, ld<u32>(ctx, from + 8));
    st<u32>(ctx, to + 12, ld<u32>(ctx, from + 12));
}

// Deleting destructors free only when the low halfword of the flags is positive.
KV_INLINE bool drawables_frees(u32 flags) { return (s16)(flags & 0xFFFF) > 0; }
// One level of a package object's destruction: its vtable back, then its release slot.
KV_INLINE void package_object_release_level(GuestContext* ctx, u32 object, u32 table, u32 self) {
    PackageObject::vtable.set(ctx, object, table);
    call_ptr(ctx, ld<u32>(ctx, table + PackageObject::slot_release), self, object);
}

}  // namespace guest

namespace guest {

GUEST_DECLARE(strlen);
GUEST_DECLARE(strncmp);
GUEST_DECLARE2(func_002AC130, 0x002AC130, 0x002AF080);  // identity matrix
GUEST_DECLARE_EU(func_002CF1B0);  // four bytes
GUEST_DECLARE_EU(func_002BCD20);  // sprite drawable set-up
GUEST_DECLARE_EU(func_002BCAB0);  // sprite instance position

// The layout owner's fields these classes read.
namespace LayoutOwner {
constexpr Field<u16, 328> first_count;
constexpr Field<u32, 332> first_records;
constexpr Field<u32, 336> first_objects;
constexpr Field<u16, 340> second_count;
constexpr Field<u32, 344> second_records;
constexpr Field<u16, 352> third_count;
constexpr Field<u32, 356> third_records;
constexpr Field<u32, 360> third_objects;
constexpr u32 node = 64;
constexpr Field<u32, 312> textures;
constexpr Field<u8, 398> hold;
constexpr Field<u32, 412> object;
constexpr u32 locator_size = 112, locator_name = 64;
}  // namespace LayoutOwner

namespace SpriteSetMotion {
constexpr u32 size_of = 256;
}
// The 656-byte sprite drawable the locator set makes: point sprites in one mesh stream object
// whose alphas twinkle (their steps are the scene objects').
namespace TwinkleField {
constexpr u32 vt[5] = {0x004DBF30, 0x004DBF44, 0x004DBF58, 0x004DBF98, 0x004DBFB8};
constexpr Field<u32, 616> member;  // the vertex-stream member the mesh stream object is linked into
constexpr Field<u32, 624> stream;  // mesh stream object (its block at +112), or 0
constexpr Field<f32, 628> timer;
constexpr Field<u16, 632> count;
constexpr Field<u32, 636> colour;  // R, G, B, A bytes
constexpr Field<u8, 640> lowest;
constexpr Field<u8, 641> span;
constexpr u32 size_of = 656;
}  // namespace TwinkleField

GUEST_DECLARE_EU(func_00304C10);  // locator sprite set build
GUEST_DECLARE_EU(func_00304BC0);  // locator sprite set release
void locator_sprite_set_release(GuestContext* ctx, u32 set, u32 self);

}  // namespace guest

namespace guest {

GUEST_DECLARE_EU(func_002BC460);  // sprite set motion step
GUEST_DECLARE_EU(func_002BC780);  // placement of an owner element by a locator
GUEST_DECLARE_EU(func_0019D570);  // hand a value to an owner element


GUEST_DECLARE_EU(func_003049B0);  // constructor
GUEST_DECLARE_EU(func_00304A40);  // apply a set to a render group and the owner's elements
GUEST_DECLARE_EU(func_00304930);  // update
GUEST_DECLARE_EU(func_003048E0);  // release
GUEST_DECLARE_EU(func_00304830);  // ready query
// The release in place: the set's drawable and motion, and the owner word.
void package_drawable_release(GuestContext* ctx, u32 o, u32 self);

KV_INLINE void drawables_set_vec(GuestContext* ctx, u32 at, f32 x, f32 y, f32 z, f32 w) {
    st_f(ctx, at, x);
    st_f(ctx, at + 4, y);
    st_f(ctx, at + 8, z);
    st_f(ctx, at + 12, w);
}

}  // namespace guest

namespace guest {

// The constructors of the billboard emitters (their levels in guest/particle_emitters).
GUEST_DECLARE_EU(func_00303FC0);  // BillboardEmitter constructor
GUEST_DECLARE2(func_00303ED0, 0x00303ED0, 0x00308D90);  // BillboardSprayEmitter constructor

}  // namespace guest

namespace guest {

// The extended particle field drawable, over the particle field level (ParticleField): a
// duration, an object reference and a position.
namespace EffectDrawableExt {
constexpr Field<f32, 672> duration;
constexpr Field<f32, 676> elapsed;
constexpr Field<u32, 680> object;
constexpr u32 position = 688;
constexpr u32 size_of = 704;
constexpr DataAddr vt[5] = {0x004D2340, 0x004D2354, 0x004D2368, 0x004D23A8, 0x004D23C8};
}  // namespace EffectDrawableExt

GUEST_DECLARE2(func_00303880, 0x00303880, 0x00308740);  // EffectDrawableExt constructor

}  // namespace guest

namespace guest {

GUEST_DECLARE_EU(func_00157250);                        // archive file poll
GUEST_DECLARE_EU(func_00157110);                        // archive file close
GUEST_DECLARE_EU(func_00157590);                        // archive file buffer release
GUEST_DECLARE2(func_001575C0, 0x001575C0, 0x00158110);                        // archive file destructor
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);                        // archive file constructor
GUEST_DECLARE2(func_0014F940, 0x0014F940, 0x00150480);                        // TextureImage constructor
GUEST_DECLARE2(func_0014F0A0, 0x0014F0A0, 0x0014F9B0);                        // TextureImage build from TIM2
GUEST_DECLARE2(func_0014F7E0, 0x0014F7E0, 0x00150310);                        // TextureImage packet release
GUEST_DECLARE2(func_0014F8D0, 0x0014F8D0, 0x00150410);  // TextureImage destructor

// A TextureImage that reads its TIM2 picture from an archive file part of its own.
namespace TextureFile {
constexpr u32 image = 0, file = 64;
constexpr Field<u32, 60> image_vtable;
constexpr Field<u32, 80> file_vtable;
constexpr Field<u32, 84> buffer;
constexpr Field<u8, 88> built;
constexpr Field<u8, 89> halve_alpha;
constexpr u32 size_of = 92;
constexpr u32 vt_image = 0x004DD720, vt_file = 0x004DD734;
constexpr u32 slot_release = 12;
}  // namespace TextureFile

GUEST_DECLARE_EU(func_00304F70);  // load step
GUEST_DECLARE_EU(func_00304EA0);  // release
GUEST_DECLARE_EU(func_00304EE0);  // deleting destructor

}  // namespace guest

namespace guest {

GUEST_DECLARE2(func_0014FE60, 0x0014FE60, 0x001509B0);  // RenderPacketRecord constructor
GUEST_DECLARE2(func_0014FCE0, 0x0014FCE0, 0x00150830);  // its packet set-up
GUEST_DECLARE_EU(func_00157510);                        // archive file open by index
GUEST_DECLARE_EU(func_001570E0);                        // archive file size
GUEST_DECLARE_EU(func_001572D0);                        // archive file read start
GUEST_DECLARE2(func_00149480, 0x00149480, 0x00149680);                        // (0, 0, 0, 1.0)
GUEST_DECLARE_EU(func_002BC3A0);                        // emitter drawable set-up

// A kind-19 package drawable object that reads a texture and then runs a particle emitter
// drawable showing it.
namespace EmitterObject {
constexpr Field<u32, 64> emitter;  // ObjectEmitterDrawable
constexpr Field<u32, 68> value;    // render group of the emitter, 0 detached
constexpr u32 texture = 72;        // TextureFile
constexpr Field<u32, 164> packets;  // RenderPacketRecord
constexpr Field<u8, 168> hold;
constexpr u32 size_of = 176;
constexpr u32 vt = 0x004DD660, vt_set = 0x004DD688;
constexpr u32 texture_file_index = 1559;
constexpr u16 kind = 19;
}  // namespace EmitterObject
namespace ObjectEmitterDrawable {
constexpr u32 drift = 704;  // Vector4: the drift its view scatter step moves the particles by
constexpr u32 size_of = 720;
constexpr u32 vt[5] = {0x004DBE70, 0x004DBE84, 0x004DBE98, 0x004DBED8, 0x004DBEF8};
}  // namespace ObjectEmitterDrawable

GUEST_DECLARE_EU(func_003041B0);  // EmitterObject constructor
GUEST_DECLARE_EU(func_00304110);  // attach
GUEST_DECLARE_EU(func_00303C10);  // apply
GUEST_DECLARE_EU(func_00303D40);  // update
GUEST_DECLARE_EU(func_00303CA0);  // release
GUEST_DECLARE_EU(func_003046D0);  // deleting destructor
// The emitter object's steps that its subclass shares.
void emitter_object_construct(GuestContext* ctx, u32 o, u32 self);
void emitter_object_release(GuestContext* ctx, u32 o, u32 self);
// The destructor's levels below the emitter object's own vtables.
void emitter_object_destroy_bases(GuestContext* ctx, u32 o, u32 self);
// Attach the emitter drawable to the recorded render group unless held.
void emitter_object_attach_emitter(GuestContext* ctx, u32 o, u32 value, u32 self);
u32 drawables_need(GuestContext* ctx, u32 block, const char* function, u32 bytes);

}  // namespace guest

namespace guest {

GUEST_DECLARE_EU(strstr, 0x0012AB88);
GUEST_DECLARE(func_00102580);     // array construction
GUEST_DECLARE_EU(func_002BCEF0);  // LoopRecord bind
GUEST_DECLARE_EU(func_002BCE90);  // LoopRecord step
GUEST_DECLARE_EU(func_0016A210);  // PackageDrawableObject deleting destructor

// An emitter object that also runs a looping phase for the owner's picked elements.
namespace LoopingEmitterObject {
constexpr Field<u32, 176> records;  // LoopRecord array, first record
constexpr Field<s32, 180> count;
constexpr u32 size_of = 192;
constexpr u32 vt = 0x004DD6A0, vt_set = 0x004DD6C8;
constexpr u32 name = 0x004B76A0, other_name = 0x004B7698;
}  // namespace LoopingEmitterObject
namespace LoopRecord {
constexpr Field<u32, 64> element;
constexpr Field<f32, 68> time;
constexpr Field<f32, 72> period;
constexpr u32 size_of = 80;
}  // namespace LoopRecord

GUEST_DECLARE_EU(func_00304680);  // LoopingEmitterObject constructor
GUEST_DECLARE_EU(func_00304500);  // LoopRecord constructor
GUEST_DECLARE_EU(func_00305500);  // LoopingEmitterObject deleting destructor

}  // namespace guest

namespace guest {

GUEST_DECLARE_EU(func_0031E890);  // gauge fraction
GUEST_DECLARE2(func_0031EDC0, 0x0031EDC0, 0x00323B90);  // life
GUEST_DECLARE2(func_0031EDD0, 0x0031EDD0, 0x00323BA0);  // set the life

}  // namespace guest

namespace guest {

GUEST_DECLARE(func_00102A50);     // static-destructor registration
GUEST_DECLARE(func_001023D0);     // in-place array construction
GUEST_DECLARE(func_00102360);     // in-place array destruction
GUEST_DECLARE2(func_002B3100, 0x002B3100, 0x002B6050);  // kind-0 KindParam constructor
GUEST_DECLARE2(func_002B3040, 0x002B3040, 0x002B5F90);  // kind-1 KindParam constructor
GUEST_DECLARE_EU(func_002B30A0);  // kind-0 KindParam destructor
GUEST_DECLARE_EU(func_002B2FE0);  // kind-1 KindParam destructor
GUEST_DECLARE_EU(func_00308550);  // the ambient light of an id

}  // namespace guest

namespace guest {

GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);  // mark a node dirty
GUEST_DECLARE_EU(func_0023D570);  // the stage's collision query

}  // namespace guest

namespace guest {

GUEST_DECLARE2(func_00194460, 0x00194460, 0x001953A0);  // next random number
GUEST_DECLARE(func_0013AEA0);  // identity from the static one
GUEST_DECLARE(func_0013ADA0);  // matrix copy over an identity
GUEST_DECLARE(func_0013AE00);  // turn about Y
GUEST_DECLARE2(func_00164B80, 0x00164B80, 0x00165780);  // matrix row 3 from a vector
GUEST_DECLARE2(func_002ABB90, 0x002ABB90, 0x002AEAE0);  // matrix product
GUEST_DECLARE_EU(func_00222B80);  // effect drawable duration
GUEST_DECLARE2(func_00240AE0, 0x00240AE0, 0x00243A30);  // Node constructor
GUEST_DECLARE_EU(func_002BBCB0);  // LauncherElement init
GUEST_DECLARE_EU(func_002BBB30);  // LauncherElement destructor
GUEST_DECLARE(func_001022C0);     // array deletion

// A package object that keeps relaunching three effect elements at random angles and durations.
namespace LauncherObject {
constexpr Field<u32, 8> elements;
constexpr Field<f32, 12> timer;
constexpr Field<u32, 16> group;
constexpr u32 size_of = 20;
constexpr u32 vt = 0x004DD630;
constexpr u32 name = 0x004B7690, offset = 0x004B7680;
}  // namespace LauncherObject
namespace LauncherElement {
constexpr u32 drawable = 352;
constexpr u32 size_of = 1056, count = 3;
constexpr u32 slot_texture = 64, slot_ready = 80, slot_launch = 84, slot_stop = 88, slot_busy = 96, slot_step = 100,
              slot_place = 116;
constexpr u32 vt_drawable[5] = {0x004DBDB0, 0x004DBDC4, 0x004DBDD8, 0x004DBE18, 0x004DBE38};
constexpr u32 vt_element = 0x004DBD30, vt_element_second = 0x004DBD48;  // at +144 and +172
}  // namespace LauncherElement

GUEST_DECLARE_EU(func_00303380);  // relaunch and step pass
GUEST_DECLARE_EU(func_00303740);  // LauncherElement constructor

}  // namespace guest

namespace guest {

GUEST_DECLARE_EU(func_002E9F80);  // fighter draw transform re-initialised
GUEST_DECLARE2(func_00151560, 0x00151560, 0x001520B0);  // a part's 288-byte record by index
GUEST_DECLARE_EU(func_00302470);  // the tracker's computation

namespace FighterPairTracker {
constexpr u32 result_a = 16, result_b = 32;
constexpr Field<f32, 48> result;
constexpr Field<u32, 80> first;
constexpr u32 first_vector = 96;
constexpr Field<u32, 112> second;
constexpr u32 second_vector = 128;
constexpr Field<f32, 144> countdown;
constexpr Field<u8, 148> flag;
}  // namespace FighterPairTracker

}  // namespace guest

namespace guest {

GUEST_DECLARE2(func_002AD340, 0x002AD340, 0x002B0290);  // vector length
GUEST_DECLARE_EU(func_0030ACD0);  // path step
GUEST_DECLARE_EU(func_0030A040);  // refresh one path

}  // namespace guest

namespace guest {

GUEST_DECLARE2(func_00147BE0, 0x00147BE0, 0x00147DE0);  // look-at
GUEST_DECLARE2(func_002ACE80, 0x002ACE80, 0x002AFDD0);  // transform a vector
GUEST_DECLARE2(func_002AD410, 0x002AD410, 0x002B0360);  // normalise
GUEST_DECLARE2(func_002ACFD0, 0x002ACFD0, 0x002AFF20);  // scale a vector
GUEST_DECLARE_EU(func_00180B40);  // turn about X
GUEST_DECLARE(func_0013AD00);  // turn about Z
GUEST_DECLARE_EU(func_002F5F60);  // battle effect record reset
GUEST_DECLARE_EU(func_0016F410);  // registry create
GUEST_DECLARE_EU(func_0023E830);  // mark a part's collision faces
GUEST_DECLARE_EU(func_001EE950);  // positional sound effect
GUEST_DECLARE_EU(func_00305E40);  // breakable part periodic effect
GUEST_DECLARE_EU(func_00306620);  // breakable part break

}  // namespace guest
