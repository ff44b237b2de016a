// The effect classes: the particle and effect drawables, their destructors, the emitters'
// set-up, restart and release, particle spawning and the entries that reach their methods.
#pragma once
#include "runtime/guest.h"

namespace guest {

// The heap's services.
GUEST_DECLARE(func_00100670);
GUEST_DECLARE(func_00100530);
GUEST_DECLARE(func_001004B0);
GUEST_DECLARE(func_00100430);

}  // namespace guest

namespace guest {

// The emitting effect class and its subclass that follows a node.
namespace EffectEmitter {
constexpr u32 node = 176;
constexpr Field<u32, 616> list_item;
constexpr Field<u32, 624> particles;
constexpr Field<u32, 628> mesh;
constexpr Field<f32, 632> accumulator;
constexpr Field<f32, 636> interval;
constexpr Field<f32, 640> scale;
constexpr Field<f32, 644> gravity;
constexpr Field<f32, 648> lifetime;
constexpr Field<u16, 652> count;
constexpr Field<u16, 654> next;
constexpr Field<u8, 656> emitting;
constexpr u32 mesh_block = 112;  // the mesh stream object's DoubleBufferedBlock
}  // namespace EffectEmitter

namespace FollowingEmitter {
constexpr Field<f32, 672> duration;
constexpr Field<f32, 676> elapsed;
constexpr Field<u32, 680> followed;
constexpr u32 previous = 688;
constexpr u32 size = 704;
}  // namespace FollowingEmitter

namespace EffectParticle {
constexpr u32 position = 0;
constexpr Field<f32, 4> y;
constexpr Field<f32, 16> alpha;
constexpr Field<f32, 20> lifetime;
constexpr Field<f32, 24> age;
constexpr Field<f32, 28> velocity;
constexpr Field<f32, 32> size;
constexpr Field<u8, 36> active;
constexpr u32 record_size = 48;
}  // namespace EffectParticle

// A random value of the game's generator as a float in [0, 1].
f32 effects_random_unit(GuestContext* ctx, u32 ra);

GUEST_DECLARE_EU(func_001DF180);
GUEST_DECLARE_EU(func_001DEAD0);
GUEST_DECLARE_EU(func_001DEE60);
GUEST_DECLARE2(func_001DFA10, 0x001DFA10, 0x001E1340);
GUEST_DECLARE2(func_001DFB00, 0x001DFB00, 0x001E1430);
GUEST_DECLARE_EU(func_001DFDF0);
GUEST_DECLARE_EU(func_001DFB20);

}  // namespace guest
