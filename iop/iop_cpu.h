// The IOP's R3000A, interpreted: the user-mode integer instructions an IRX module needs, with
// host functions standing at the addresses of its imports.
#pragma once
#include "runtime/types.h"

// One IOP register file: r0 to r31, HI, LO, and the next two addresses to execute.
struct IopContext {
    u32 r[32];
    u32 hi;
    u32 lo;
    u32 pc;   // while a host function runs: its own address
    u32 npc;  // a taken branch replaces it
};
static_assert(sizeof(IopContext) == 36 * 4, "36 words");

// Register numbers of the IOP's calling convention.
enum IopReg : u32 { IOP_V0 = 2, IOP_A0 = 4, IOP_A1, IOP_A2, IOP_A3, IOP_T9 = 25, IOP_SP = 29, IOP_RA = 31 };

// Reads its arguments with iop_arg and leaves its result in r2.
using IopHostFunction = void (*)(IopContext* ctx);

// The return address of a call entered through iop_run; reaching it ends the run.
inline constexpr u32 IOP_SENTINEL = 0xFFFFFFF0;

// Calls the IOP function at entry with four arguments and returns r2. The context is left as
// it was before the call, so host functions may run IOP code on their caller's context.
u32 iop_run(IopContext* ctx, u32 entry, u32 a0, u32 a1, u32 a2, u32 a3);

void iop_register_host_function(u32 address, IopHostFunction fn);
IopHostFunction iop_host_function(u32 address);

// Argument i of the current call: $a0-$a3, then the caller's outgoing area at $sp + 4i.
u32 iop_arg(const IopContext* ctx, int i);

// A host thread whose IOP thread was terminated while it waited leaves every iop_run on its
// stack at once, without touching the contexts again (another host thread may own them by then).
void iop_begin_unwind();
bool iop_unwinding();

// Empties the host function table and the unmapped-access counters.
void iop_cpu_reset();
