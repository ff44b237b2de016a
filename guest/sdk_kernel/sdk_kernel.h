// Guest functions that files of this folder call across files, declared once. Files of a folder
// are compiled together in unity batches, where a second GUEST_DECLARE of one name in the same
// translation unit would define its reference twice: add a callee here, not at a file's top.
#pragma once
#include "runtime/guest.h"

namespace guest {

// Kernel call entries (number in the comment; a negative number is the interrupt-context form).
GUEST_DECLARE(func_0010F370);  // 18 AddDmacHandler
GUEST_DECLARE(func_0010F390);  // 19 RemoveDmacHandler
GUEST_DECLARE(func_0010F580);  // 50 SleepThread
GUEST_DECLARE(func_0010F660);  // 64 CreateSema
GUEST_DECLARE(func_0010F670);  // 65 DeleteSema
GUEST_DECLARE(func_0010F680);  // 66 SignalSema
GUEST_DECLARE(func_0010F690);  // -67 iSignalSema
GUEST_DECLARE(func_0010F6A0);  // 68 WaitSema
GUEST_DECLARE(func_0010F8E0);  // 100 whole-cache operation
GUEST_DECLARE(func_0010F930);  // 107
GUEST_DECLARE(func_0010FA20);  // 119 SIF DMA
GUEST_DECLARE(func_0010FA30);  // -119 SIF DMA
GUEST_DECLARE(func_0010FA40);  // 120 SIF0 channel set-up
GUEST_DECLARE(func_0010FA50);  // -120 SIF0 channel set-up
GUEST_DECLARE(func_0010FA60);  // 121 write a kernel SIF register
GUEST_DECLARE(func_0010FA70);  // 122 read a kernel SIF register

// Interrupt pair: off (1 when they were on), on.
GUEST_DECLARE(func_001186A0);
GUEST_DECLARE(func_001186F8);

// Game heap: allocation and release.
GUEST_DECLARE(func_00100670);
GUEST_DECLARE(func_001004B0);

// Cache and interrupt-cause helpers: disable and enable a DMAC cause.
GUEST_DECLARE(func_00110210);
GUEST_DECLARE(func_00110278);
// Thread helpers: wake a thread from an interrupt handler.
GUEST_DECLARE(func_00110510);
// The SDK's printf.
GUEST_DECLARE(func_00111888);
// Timer alarms: set an alarm from interrupt context.
GUEST_DECLARE(func_0011A448);
// IOP reset callback tables: call a table with an event.
GUEST_DECLARE(func_0011A810);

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

// Other areas: the CD library (answered by the runtime) and the engine's pointer-array release.
GUEST_DECLARE(func_00123250);  // CD library initialisation
GUEST_DECLARE(sceCdMmode, 0x00123DC8);
GUEST_DECLARE(func_00123728);  // wait for the drive
GUEST_DECLARE(func_00123BE0);  // disc-type query
GUEST_DECLARE(func_002AB240);

}  // namespace guest
