// IRX modules: reading them from the disc, placing them in the IOP's system memory,
// relocation, import binding and the module's start; the system memory pool.
#pragma once
#include <cstddef>

#include "iop/iop_cpu.h"

// Loads and starts a module from the disc image; 0 when it stays resident, -1 otherwise.
// After the first success the IOP clock and the sound output start.
int iop_load_module(const char* path);

// Links and starts an IRX image held in host memory; 0 or -1. The caller holds the baton.
int irx_load(const u8* image, u32 image_size, const char* module_name);
// Only places, relocates and links it: base and entry address of the module in IOP RAM.
int irx_link(const u8* image, u32 image_size, const char* module_name, u32* base, u32* entry);

// A module irx_load started, for the rest of the run: nothing is unloaded, and one whose start
// gave up keeps its memory, libraries, threads and servers.
enum IopModuleState : u32 { IOP_MODULE_STARTING, IOP_MODULE_RESIDENT, IOP_MODULE_GAVE_UP };
struct IopModule {
    char name[64];
    u32 base;
    u32 end;
    u32 state;
};
// The module whose image holds an IOP address; null for code of no module started here.
const IopModule* iop_module_at(u32 address);

// Runs IOP code on the host-call context with four zero arguments.
u32 iop_call(u32 address);

void iop_register_library(const char* name, u32 exports_address);
u32 iop_library_export(const char* name, u32 export_number);
IopHostFunction iop_resolve_import(const char* library, u32 export_number, u32 stub_address);
void iop_import_stub(IopContext* ctx);

// The system memory pool, 0x30000 to 0xFFFFF in blocks that are multiples of 256 bytes.
u32 iop_alloc(u32 size);
void iop_sysmem_free_block(u32 address);
// Size of the largest free block; 0 while the pool does not exist.
u32 iop_sysmem_max_free();

// Allocates the host-call and tick stacks on first use; the tick context's $sp.
u32 iop_tick_stack_top();

// Whether the first successful load starts the "iop-clock" thread and the sound output: on by
// default. Tests that drive the IOP clock themselves, block by block, turn it off.
void iop_set_clock_start(int on);
// Whether the IOP's time moves: the "iop-clock" thread runs, or loads do not start it. Where they
// would and it does not run (its start failed, or no load has succeeded), the IOP's time stands.
int iop_clock_moves();
// For tests: what starts the "iop-clock" thread, in place of the platform's thread start (null
// restores it); one that fails stands for a host that cannot give the thread.
void iop_set_clock_thread_starter(int (*start)(void (*body)(void*), void* argument, size_t stack_size, const char* name));

// Forgets the pool, the stacks, the libraries and the unresolved imports.
void iop_loader_reset();
