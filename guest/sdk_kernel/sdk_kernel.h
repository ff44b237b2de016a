// The SDK kernel library, the start-up code, the game heap and the SIF library: the functions
// their files call across the folder and beyond it, and the data addresses they share.
#pragma once
#include "guest/libc/libc.h"
#include "guest/release_layout.h"
#include "runtime/guest.h"

namespace guest {

// ---- Data addresses that differ between the releases -------------------------------------------
// Everything else this folder touches lies at the same guest address in both releases. The
// program's global pointer, given to SetupThread and to the request thread, is not moved by the
// zero-filled data's range it lies in.
constexpr DataAddr sdk_gp{0x00507770, 0x0050E570};

// ---- Kernel call entries ----------------------------------------------------------------------
GUEST_DECLARE(func_0010F280);  // 4 Exit
GUEST_DECLARE(func_0010F2A0);  // 6 hand-over by path
GUEST_DECLARE(func_0010F2B0);  // 7 hand-over in memory
GUEST_DECLARE(func_0010F310);  // 13 exception handler, causes 1 to 3
GUEST_DECLARE(func_0010F320);  // 14 exception handler, causes 4 to 13
GUEST_DECLARE(func_0010F350);  // 16 AddIntcHandler
GUEST_DECLARE(func_0010F360);  // 17 RemoveIntcHandler
GUEST_DECLARE(func_0010F370);  // 18 AddDmacHandler
GUEST_DECLARE(func_0010F390);  // 19 RemoveDmacHandler
GUEST_DECLARE(func_0010F3A0);  // 20 enable INTC cause
GUEST_DECLARE(func_0010F3B0);  // 21 disable INTC cause
GUEST_DECLARE(func_0010F3C0);  // 22 enable DMAC cause
GUEST_DECLARE(func_0010F3D0);  // 23 disable DMAC cause
GUEST_DECLARE(func_0010F400);  // -26
GUEST_DECLARE(func_0010F410);  // -27
GUEST_DECLARE(func_0010F420);  // -28
GUEST_DECLARE(func_0010F430);  // -29
GUEST_DECLARE(func_0010F460);  // 32 CreateThread
GUEST_DECLARE(func_0010F480);  // 34 StartThread
GUEST_DECLARE(func_0010F4F0);  // 41 ChangeThreadPriority
GUEST_DECLARE(func_0010F510);  // 43 RotateThreadReadyQueue
GUEST_DECLARE(func_0010F550);  // 47 GetThreadId
GUEST_DECLARE(func_0010F590);  // 51 WakeupThread
GUEST_DECLARE(func_0010F5A0);  // -52
GUEST_DECLARE(func_0010F5D0);  // 55 SuspendThread
GUEST_DECLARE(func_0010F5E0);  // -56
GUEST_DECLARE(func_0010F580);  // 50 SleepThread
GUEST_DECLARE(func_0010F640);  // 62 end of the kernel's heap
GUEST_DECLARE(func_0010F660);  // 64 CreateSema
GUEST_DECLARE(func_0010F670);  // 65 DeleteSema
GUEST_DECLARE(func_0010F680);  // 66 SignalSema
GUEST_DECLARE(func_0010F690);  // -67 iSignalSema
GUEST_DECLARE(func_0010F6A0);  // 68 WaitSema
GUEST_DECLARE(func_0010F700);  // 74 write the system word
GUEST_DECLARE(func_0010F710);  // 75 read the system word
GUEST_DECLARE(func_0010F8E0);  // 100 cache write-back
GUEST_DECLARE(func_0010F930);  // 107
GUEST_DECLARE(func_0010F9D0);  // 115
GUEST_DECLARE(func_0010FA20);  // 119 SIF DMA
GUEST_DECLARE(func_0010FA30);  // -119 SIF DMA
GUEST_DECLARE(func_0010FA40);  // 120 SIF0 channel set-up
GUEST_DECLARE(func_0010FA50);  // -120 SIF0 channel set-up
GUEST_DECLARE(func_0010FA60);  // 121 write a kernel SIF register
GUEST_DECLARE(func_0010FA70);  // 122 read a kernel SIF register
GUEST_DECLARE(func_0010FA80);  // 123 hand-over
GUEST_DECLARE(func_0010FA90);  // 124 host debug channel
GUEST_DECLARE(func_0010FAC0);  // 127 memory size
GUEST_DECLARE(func_0010FAD0);  // 130
// Entries beside the kernel-patch and TLB code.
GUEST_DECLARE(func_00117EE0);  // 90
GUEST_DECLARE(func_00117F28);  // 91
GUEST_DECLARE(func_00117F38);  // 116 SetSyscall
GUEST_DECLARE(func_00118030);  // 86 TLB entry write
GUEST_DECLARE(func_00118768);  // 90
GUEST_DECLARE(func_001187F0);  // 131
GUEST_DECLARE(func_00118938);  // 116
GUEST_DECLARE(func_001189A0);  // 116
GUEST_DECLARE(func_001189B0);  // 90
GUEST_DECLARE(func_001189F8);  // 91
GUEST_DECLARE(func_00118B20);  // 90
GUEST_DECLARE(func_00118B60);  // 116
GUEST_DECLARE(func_00118DC0);  // 116
GUEST_DECLARE(func_00118DD0);  // 90
GUEST_DECLARE(func_00118E18);  // 91

// ---- Interrupt pair ----------------------------------------------------------------------------
GUEST_DECLARE(func_001186A0);  // interrupts off: 1 when they were on
GUEST_DECLARE(func_001186F8);  // interrupts on

// Interrupts off through the pair; its result says whether to turn them back on.
KV_INLINE bool sdk_interrupts_off(GuestContext* ctx, u32 ra) { return call(ctx, func_001186A0, ra) != 0; }
KV_INLINE void sdk_interrupts_restore(GuestContext* ctx, bool were_on, u32 ra) {
    if (were_on) call(ctx, func_001186F8, ra);
}

// ---- The engine's nesting interrupt lock ------------------------------------------------------
GUEST_DECLARE_EU(func_002A8650);  // engine_lock
GUEST_DECLARE_EU(func_002A8600);  // engine_unlock

// ---- The guest C library and compiler runtime ---------------------------------------------------
// Declared in its own header, included above.

// ---- Across the folder ------------------------------------------------------------------------
GUEST_DECLARE(func_00100670);  // game heap allocation
GUEST_DECLARE(func_001004B0);  // game heap release
GUEST_DECLARE(func_00100310);  // clears heap_ready and heap_top_down
GUEST_DECLARE(func_00100850);  // heap statistics walk
GUEST_DECLARE(func_00111850);  // SDK printf through the current output routine
GUEST_DECLARE(func_00111888);  // SDK printf through the line buffer
GUEST_DECLARE(func_00110E70);  // console channel set-up
GUEST_DECLARE(func_001109C0);  // host debug channel: line output
GUEST_DECLARE(func_00110DA0);  // console read
GUEST_DECLARE(func_00110C28);  // console write
GUEST_DECLARE(func_00118D48);  // the program's exit
GUEST_DECLARE(func_00118D00);  // hand-over to another program
GUEST_DECLARE(func_001101A8);  // enable INTC cause, interrupts kept
GUEST_DECLARE(func_00110140);  // disable INTC cause, interrupts kept
GUEST_DECLARE(func_00110438);  // request thread set-up
GUEST_DECLARE(func_00118FA0);  // timer service set-up
GUEST_DECLARE(func_001191E0);  // start timer 2
GUEST_DECLARE(func_001197E0);  // system time
GUEST_DECLARE(func_001198B0);  // counter handle: allocate (interrupt context)
GUEST_DECLARE(func_00119920);  // counter handle: allocate
GUEST_DECLARE(func_00119968);  // counter handle: free (interrupt context)
GUEST_DECLARE(func_00119A08);  // counter handle: free
GUEST_DECLARE(func_00119B08);  // counter handle: start (interrupt context)
GUEST_DECLARE(func_00119BB8);  // counter handle: start
GUEST_DECLARE(func_00119F48);  // counter handle: set alarm (interrupt context)
GUEST_DECLARE(func_0011A040);  // counter handle: set alarm
GUEST_DECLARE(func_0011A168);  // time to bus cycles
GUEST_DECLARE(func_0011A268);  // alarm records set-up
GUEST_DECLARE(func_0011A318);  // set alarm
GUEST_DECLARE(func_0011A658);  // clears the IOP reset callback tables
GUEST_DECLARE(func_00118E28);  // the alarm kernel patch
GUEST_DECLARE(func_00110210);  // disable a DMAC cause, interrupts kept
GUEST_DECLARE(func_00110278);  // enable a DMAC cause, interrupts kept
GUEST_DECLARE(func_00110510);  // wake a thread from an interrupt handler
GUEST_DECLARE(func_0011A448);  // set alarm (interrupt context)
GUEST_DECLARE(func_0011A810);  // call an IOP reset callback table

// SIF command layer.
GUEST_DECLARE(func_00111918);  // read a software register
GUEST_DECLARE(func_00111960);  // initialise
GUEST_DECLARE(func_00111BE0);  // shut down
GUEST_DECLARE(func_00111C48);  // register a command handler
GUEST_DECLARE(func_00111E48);  // send a command from a thread
GUEST_DECLARE(func_00111E88);  // send a command from an interrupt handler
GUEST_DECLARE(func_00112010);  // write back a data-cache range
GUEST_DECLARE(func_00117B18);  // send the IOP reset command

// SIF RPC client and server.
GUEST_DECLARE(func_001120C0);  // initialise
GUEST_DECLARE(func_00112260);  // shut down
GUEST_DECLARE(func_00112350);  // next reply ring buffer
GUEST_DECLARE(func_00112380);  // reply buffer for a tag
GUEST_DECLARE(func_001123C0);  // RPC_END handler
GUEST_DECLARE(func_001124D0);  // RPC_DATA_REQ handler
GUEST_DECLARE(func_00112788);  // RPC_BIND_REQ handler
GUEST_DECLARE(func_00112858);  // bind
GUEST_DECLARE(func_00112998);  // RPC_CALL_REQ handler
GUEST_DECLARE(func_00112A28);  // call

// IOP file I/O client.
GUEST_DECLARE(func_001131B0);  // take a descriptor
GUEST_DECLARE(func_00113238);  // look a descriptor up
GUEST_DECLARE(func_00113150);  // create the table locks
GUEST_DECLARE(func_001132A8);  // completion command handler
GUEST_DECLARE(func_001136B0);  // client lock
GUEST_DECLARE(func_001136E0);  // client unlock
GUEST_DECLARE(func_00113798);  // callback command handler
GUEST_DECLARE(func_001137E0);  // initialisation
GUEST_DECLARE(func_001139E8);  // server version check

// IOP start-up: IOP reboot and sync, IOP heap, module loader and file client resets.
GUEST_DECLARE(sceSifRebootIop, 0x00117CE8);
GUEST_DECLARE(sceSifSyncIop, 0x00117C98);
GUEST_DECLARE(sceSifInitIopHeap, 0x00116868);
GUEST_DECLARE(func_00116F48);
GUEST_DECLARE(func_00113A78);

// ---- Other areas ------------------------------------------------------------------------------
// The CD library (answered by the runtime) and the engine's pointer-array release.
GUEST_DECLARE(func_00123250);  // CD library initialisation
GUEST_DECLARE(sceCdMmode, 0x00123DC8);
GUEST_DECLARE(func_00123728);  // wait for the drive
GUEST_DECLARE(func_00123BE0);  // disc-type query
GUEST_DECLARE_EU(func_002AB240);

}  // namespace guest
