// The SPU2 as the IOP's sound library drives it.
#pragma once
#include "runtime/types.h"

void spu2_init();
void spu2_set_param(u32 id, u32 value);
u32 spu2_get_param(u32 id);
void spu2_set_switch(u32 id, u32 value);
u32 spu2_get_switch(u32 id);
void spu2_set_addr(u32 id, u32 address);
u32 spu2_get_addr(u32 id);
void spu2_set_core_attr(u32 id, u32 value);
u32 spu2_get_core_attr(u32 id);
void spu2_set_effect_attr(u32 core, u32 mode, s16 left_depth, s16 right_depth, u32 delay, u32 feedback);
void spu2_write_ram(u32 spu2_address, const u8* source, u32 size);
void spu2_read_ram(u32 spu2_address, u8* destination, u32 size);
u32 spu2_block_trans(u32 core, u32 mode, u32 iop_address, u32 size);
u32 spu2_block_trans_status(u32 core);
void spu2_transfer_done(u32 core);
u32 spu2_take_irq();

// Mixes up to 256 frames of one core into two float arrays, adding to them (SPU2 mutex held).
void spu2_mix_core(u32 core, f32* dry_left, f32* dry_right, u32 frames);
// Adds up to 256 frames of both cores, through the master volumes, to interleaved stereo.
void spu2_render(f32* out, u32 frames);

// Body of the "iop-clock" host thread: renders SPU2 output in 64-frame blocks at 48 kHz.
void iop_clock_thread();
// On the blanks' clock, the thread is a unit: it runs the IOP a block at a time up to the
// console's time, waiting after each block for the IOP to come to rest, and it is at rest when
// it has. The thread's starter prepares it on the guest's thread, so that its start and its gate
// come at the guest's time, not whenever the host first runs the thread. 1 once prepared.
void spu2_clock_prepare();
// Takes a preparation back when its thread could not be started: the guest's blanks do not wait
// for a unit that will never run.
void spu2_clock_cancel();
int spu2_clock_running();
int spu2_clock_at_rest();
// One block more than the console's time asks, for a guest waiting on the IOP's answer.
void spu2_clock_add_block();
// The audio callback's read of the output ring: adds up to `frames` frames to interleaved stereo.
void spu2_take_output(f32* buffer, u32 frames);
