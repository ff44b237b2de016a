// The SDK kernel library's kernel call entries: each loads its call number into $v1 and
// executes `syscall` (its second instruction, so the kernel sees entry + 4 as the call site and
// a SetSyscall handler returns to entry + 8), then returns with the kernel's $v0. This file is
// the table of them: one line per entry, address and number. A negative number asks for the
// interrupt-context form of the same call.
#include "runtime/guest.h"

namespace guest {

// Passes control from a guest library entry to the runtime's syscall, with the call number as the
// one thing that differs between entries. Arguments stay in the guest registers the caller loaded,
// so an entry neither reads nor checks them. The set-up and patch code reaches the kernel through
// these entries by address, and several numbers have more than one entry because each installer
// uses its own copies. Some of those numbers get new handlers during set-up, so what an entry does
// can depend on which SetSyscall calls have already run.
KV_INLINE void kernel_call_entry(GuestContext* ctx, s32 number, u32 entry_address) {
    // For the entry at 0x0010F2E0 the call site passed is 0x0010F2E4. No result is set here, so
    // what the caller sees in $v0 is what the kernel call left in the context.
    syscall(ctx, number, entry_address + 4);
}

// The main block: 138 entries, 16 bytes apart, from 0x0010F240.
GUEST_FUNCTION(0x0010F240, 0x10, func_0010F240) { kernel_call_entry(ctx, 0, self); }
// Up to number 16 the slot index equals the call number: 0x0010F250 is slot 1 and number 1. Later
// duplicates, gaps and negative forms break this, so a number cannot be worked out from its
// address.
GUEST_FUNCTION(0x0010F250, 0x10, func_0010F250) { kernel_call_entry(ctx, 1, self); }
GUEST_FUNCTION(0x0010F260, 0x10, func_0010F260) { kernel_call_entry(ctx, 2, self); }  // SetGsCrt
GUEST_FUNCTION(0x0010F270, 0x10, func_0010F270) { kernel_call_entry(ctx, 3, self); }
GUEST_FUNCTION(0x0010F280, 0x10, func_0010F280) { kernel_call_entry(ctx, 4, self); }  // Exit
GUEST_FUNCTION(0x0010F290, 0x10, func_0010F290) { kernel_call_entry(ctx, 5, self); }
GUEST_FUNCTION(0x0010F2A0, 0x10, func_0010F2A0) { kernel_call_entry(ctx, 6, self); }  // hand-over by path
GUEST_FUNCTION(0x0010F2B0, 0x10, func_0010F2B0) { kernel_call_entry(ctx, 7, self); }  // hand-over in memory
GUEST_FUNCTION(0x0010F2C0, 0x10, func_0010F2C0) { kernel_call_entry(ctx, 8, self); }
GUEST_FUNCTION(0x0010F2D0, 0x10, func_0010F2D0) { kernel_call_entry(ctx, 9, self); }
GUEST_FUNCTION(0x0010F2E0, 0x10, func_0010F2E0) { kernel_call_entry(ctx, 10, self); }
GUEST_FUNCTION(0x0010F2F0, 0x10, func_0010F2F0) { kernel_call_entry(ctx, 11, self); }
GUEST_FUNCTION(0x0010F300, 0x10, func_0010F300) { kernel_call_entry(ctx, 12, self); }
GUEST_FUNCTION(0x0010F310, 0x10, func_0010F310) { kernel_call_entry(ctx, 13, self); }  // exception handler, causes 1-3
GUEST_FUNCTION(0x0010F320, 0x10, func_0010F320) { kernel_call_entry(ctx, 14, self); }  // exception handler, causes 4-13
GUEST_FUNCTION(0x0010F330, 0x10, func_0010F330) { kernel_call_entry(ctx, 15, self); }
GUEST_FUNCTION(0x0010F340, 0x10, func_0010F340) { kernel_call_entry(ctx, 16, self); }  // AddIntcHandler
// A second address for number 16. From here the numbers lag the slots: this is slot 17, and number
// 17 sits in slot 18 at 0x0010F360. Guest code may call either address, so both entries have to
// stay.
GUEST_FUNCTION(0x0010F350, 0x10, func_0010F350) { kernel_call_entry(ctx, 16, self); }  // AddIntcHandler
GUEST_FUNCTION(0x0010F360, 0x10, func_0010F360) { kernel_call_entry(ctx, 17, self); }  // RemoveIntcHandler
GUEST_FUNCTION(0x0010F370, 0x10, func_0010F370) { kernel_call_entry(ctx, 18, self); }  // AddDmacHandler
// The second entry for 18 widens the lag to two: 0x0010F3A0 is slot 22 but carries number 20.
GUEST_FUNCTION(0x0010F380, 0x10, func_0010F380) { kernel_call_entry(ctx, 18, self); }  // AddDmacHandler
GUEST_FUNCTION(0x0010F390, 0x10, func_0010F390) { kernel_call_entry(ctx, 19, self); }  // RemoveDmacHandler
GUEST_FUNCTION(0x0010F3A0, 0x10, func_0010F3A0) { kernel_call_entry(ctx, 20, self); }  // EnableIntc
GUEST_FUNCTION(0x0010F3B0, 0x10, func_0010F3B0) { kernel_call_entry(ctx, 21, self); }  // DisableIntc
GUEST_FUNCTION(0x0010F3C0, 0x10, func_0010F3C0) { kernel_call_entry(ctx, 22, self); }  // EnableDmac
GUEST_FUNCTION(0x0010F3D0, 0x10, func_0010F3D0) { kernel_call_entry(ctx, 23, self); }  // DisableDmac
// The sequence is broken here: 23 is followed by 252 and 253, and the table has no entries for 24,
// 25, 30 or 31.
GUEST_FUNCTION(0x0010F3E0, 0x10, func_0010F3E0) { kernel_call_entry(ctx, 252, self); }
GUEST_FUNCTION(0x0010F3F0, 0x10, func_0010F3F0) { kernel_call_entry(ctx, 253, self); }
// The negative forms of these four calls are not the positive numbers with the sign changed:
// EnableIntc is 20 or -26, and DisableDmac is 23 or -29. Replacing -26 with -20 would ask for a
// number this table does not use.
GUEST_FUNCTION(0x0010F400, 0x10, func_0010F400) { kernel_call_entry(ctx, -26, self); }  // EnableIntc
GUEST_FUNCTION(0x0010F410, 0x10, func_0010F410) { kernel_call_entry(ctx, -27, self); }  // DisableIntc
GUEST_FUNCTION(0x0010F420, 0x10, func_0010F420) { kernel_call_entry(ctx, -28, self); }  // EnableDmac
GUEST_FUNCTION(0x0010F430, 0x10, func_0010F430) { kernel_call_entry(ctx, -29, self); }  // DisableDmac
GUEST_FUNCTION(0x0010F440, 0x10, func_0010F440) { kernel_call_entry(ctx, -254, self); }
GUEST_FUNCTION(0x0010F450, 0x10, func_0010F450) { kernel_call_entry(ctx, -255, self); }
GUEST_FUNCTION(0x0010F460, 0x10, func_0010F460) { kernel_call_entry(ctx, 32, self); }  // CreateThread
GUEST_FUNCTION(0x0010F470, 0x10, func_0010F470) { kernel_call_entry(ctx, 33, self); }  // DeleteThread
GUEST_FUNCTION(0x0010F480, 0x10, func_0010F480) { kernel_call_entry(ctx, 34, self); }  // StartThread
GUEST_FUNCTION(0x0010F490, 0x10, func_0010F490) { kernel_call_entry(ctx, 35, self); }  // ExitThread
GUEST_FUNCTION(0x0010F4A0, 0x10, func_0010F4A0) { kernel_call_entry(ctx, 36, self); }  // ExitDeleteThread
GUEST_FUNCTION(0x0010F4B0, 0x10, func_0010F4B0) { kernel_call_entry(ctx, 37, self); }  // TerminateThread
// In the thread and semaphore calls the negative form takes the number after the positive one:
// TerminateThread is 37 and -38, WakeupThread 51 and -52, SignalSema 66 and -67. Both share one
// run of magnitudes, which is why 38 has no positive entry.
GUEST_FUNCTION(0x0010F4C0, 0x10, func_0010F4C0) { kernel_call_entry(ctx, -38, self); }  // TerminateThread
GUEST_FUNCTION(0x0010F4D0, 0x10, func_0010F4D0) { kernel_call_entry(ctx, 39, self); }
GUEST_FUNCTION(0x0010F4E0, 0x10, func_0010F4E0) { kernel_call_entry(ctx, 40, self); }
GUEST_FUNCTION(0x0010F4F0, 0x10, func_0010F4F0) { kernel_call_entry(ctx, 41, self); }  // ChangeThreadPriority
GUEST_FUNCTION(0x0010F500, 0x10, func_0010F500) { kernel_call_entry(ctx, -42, self); }  // ChangeThreadPriority
GUEST_FUNCTION(0x0010F510, 0x10, func_0010F510) { kernel_call_entry(ctx, 43, self); }  // RotateThreadReadyQueue
GUEST_FUNCTION(0x0010F520, 0x10, func_0010F520) { kernel_call_entry(ctx, -44, self); }  // RotateThreadReadyQueue
GUEST_FUNCTION(0x0010F530, 0x10, func_0010F530) { kernel_call_entry(ctx, 45, self); }  // ReleaseWaitThread
GUEST_FUNCTION(0x0010F540, 0x10, func_0010F540) { kernel_call_entry(ctx, -46, self); }  // ReleaseWaitThread
GUEST_FUNCTION(0x0010F550, 0x10, func_0010F550) { kernel_call_entry(ctx, 47, self); }  // GetThreadId
GUEST_FUNCTION(0x0010F560, 0x10, func_0010F560) { kernel_call_entry(ctx, 48, self); }  // ReferThreadStatus
GUEST_FUNCTION(0x0010F570, 0x10, func_0010F570) { kernel_call_entry(ctx, -49, self); }  // ReferThreadStatus
// SleepThread has no negative entry, because it can block its caller and an interrupt handler has
// no thread of its own to put to sleep.
GUEST_FUNCTION(0x0010F580, 0x10, func_0010F580) { kernel_call_entry(ctx, 50, self); }  // SleepThread
GUEST_FUNCTION(0x0010F590, 0x10, func_0010F590) { kernel_call_entry(ctx, 51, self); }  // WakeupThread
GUEST_FUNCTION(0x0010F5A0, 0x10, func_0010F5A0) { kernel_call_entry(ctx, -52, self); }  // WakeupThread
GUEST_FUNCTION(0x0010F5B0, 0x10, func_0010F5B0) { kernel_call_entry(ctx, 53, self); }  // CancelWakeupThread
GUEST_FUNCTION(0x0010F5C0, 0x10, func_0010F5C0) { kernel_call_entry(ctx, -54, self); }  // CancelWakeupThread
GUEST_FUNCTION(0x0010F5D0, 0x10, func_0010F5D0) { kernel_call_entry(ctx, 55, self); }  // SuspendThread
GUEST_FUNCTION(0x0010F5E0, 0x10, func_0010F5E0) { kernel_call_entry(ctx, -56, self); }  // SuspendThread
GUEST_FUNCTION(0x0010F5F0, 0x10, func_0010F5F0) { kernel_call_entry(ctx, 57, self); }  // ResumeThread
GUEST_FUNCTION(0x0010F600, 0x10, func_0010F600) { kernel_call_entry(ctx, -58, self); }  // ResumeThread
GUEST_FUNCTION(0x0010F610, 0x10, func_0010F610) { kernel_call_entry(ctx, 59, self); }
GUEST_FUNCTION(0x0010F620, 0x10, func_0010F620) { kernel_call_entry(ctx, 60, self); }  // SetupThread
GUEST_FUNCTION(0x0010F630, 0x10, func_0010F630) { kernel_call_entry(ctx, 61, self); }  // SetupHeap
GUEST_FUNCTION(0x0010F640, 0x10, func_0010F640) { kernel_call_entry(ctx, 62, self); }  // EndOfHeap
GUEST_FUNCTION(0x0010F650, 0x10, func_0010F650) { kernel_call_entry(ctx, 63, self); }
// The kernel set-up calls this entry twice with one parameter block, whose words at +4 and +8 are
// both 1, and keeps the returned ids as its two lock semaphores.
GUEST_FUNCTION(0x0010F660, 0x10, func_0010F660) { kernel_call_entry(ctx, 64, self); }  // CreateSema
GUEST_FUNCTION(0x0010F670, 0x10, func_0010F670) { kernel_call_entry(ctx, 65, self); }  // DeleteSema
GUEST_FUNCTION(0x0010F680, 0x10, func_0010F680) { kernel_call_entry(ctx, 66, self); }  // SignalSema
GUEST_FUNCTION(0x0010F690, 0x10, func_0010F690) { kernel_call_entry(ctx, -67, self); }  // SignalSema
// WaitSema may block, so it has only the positive form; code in an interrupt handler has
// PollSema's -70 instead, which returns at once.
GUEST_FUNCTION(0x0010F6A0, 0x10, func_0010F6A0) { kernel_call_entry(ctx, 68, self); }  // WaitSema
GUEST_FUNCTION(0x0010F6B0, 0x10, func_0010F6B0) { kernel_call_entry(ctx, 69, self); }  // PollSema
GUEST_FUNCTION(0x0010F6C0, 0x10, func_0010F6C0) { kernel_call_entry(ctx, -70, self); }  // PollSema
GUEST_FUNCTION(0x0010F6D0, 0x10, func_0010F6D0) { kernel_call_entry(ctx, 71, self); }  // ReferSemaStatus
GUEST_FUNCTION(0x0010F6E0, 0x10, func_0010F6E0) { kernel_call_entry(ctx, -72, self); }  // ReferSemaStatus
GUEST_FUNCTION(0x0010F6F0, 0x10, func_0010F6F0) { kernel_call_entry(ctx, 73, self); }
// The word is passed by address. The probe func_00118A08 writes a changed copy through this entry,
// reads it back through 75, then writes the first value back through here, so the change does not
// outlast the probe.
GUEST_FUNCTION(0x0010F700, 0x10, func_0010F700) { kernel_call_entry(ctx, 74, self); }  // system word write
// The probe reads through this entry twice, before and after its test write. If bits 13 to 15 come
// back as 0 after a 1 was written there, it returns 1 and the 1960-byte patch is installed.
GUEST_FUNCTION(0x0010F710, 0x10, func_0010F710) { kernel_call_entry(ctx, 75, self); }  // GetOsdConfigParam
GUEST_FUNCTION(0x0010F720, 0x10, func_0010F720) { kernel_call_entry(ctx, 76, self); }
GUEST_FUNCTION(0x0010F730, 0x10, func_0010F730) { kernel_call_entry(ctx, 77, self); }
GUEST_FUNCTION(0x0010F740, 0x10, func_0010F740) { kernel_call_entry(ctx, 78, self); }
GUEST_FUNCTION(0x0010F750, 0x10, func_0010F750) { kernel_call_entry(ctx, 79, self); }
GUEST_FUNCTION(0x0010F760, 0x10, func_0010F760) { kernel_call_entry(ctx, 80, self); }
GUEST_FUNCTION(0x0010F770, 0x10, func_0010F770) { kernel_call_entry(ctx, 81, self); }
GUEST_FUNCTION(0x0010F780, 0x10, func_0010F780) { kernel_call_entry(ctx, 82, self); }
GUEST_FUNCTION(0x0010F790, 0x10, func_0010F790) { kernel_call_entry(ctx, -83, self); }
GUEST_FUNCTION(0x0010F7A0, 0x10, func_0010F7A0) { kernel_call_entry(ctx, 84, self); }
GUEST_FUNCTION(0x0010F7B0, 0x10, func_0010F7B0) { kernel_call_entry(ctx, -85, self); }
GUEST_FUNCTION(0x0010F7C0, 0x10, func_0010F7C0) { kernel_call_entry(ctx, 86, self); }  // TLB entry write
GUEST_FUNCTION(0x0010F7D0, 0x10, func_0010F7D0) { kernel_call_entry(ctx, 87, self); }
GUEST_FUNCTION(0x0010F7E0, 0x10, func_0010F7E0) { kernel_call_entry(ctx, -88, self); }
GUEST_FUNCTION(0x0010F7F0, 0x10, func_0010F7F0) { kernel_call_entry(ctx, 89, self); }
// The main block has number 90 only in its negative form; the positive entries are in the group
// below, beside the installers that call them.
GUEST_FUNCTION(0x0010F800, 0x10, func_0010F800) { kernel_call_entry(ctx, -90, self); }  // kernel memory copy
GUEST_FUNCTION(0x0010F810, 0x10, func_0010F810) { kernel_call_entry(ctx, 91, self); }  // kernel address of a call
GUEST_FUNCTION(0x0010F820, 0x10, func_0010F820) { kernel_call_entry(ctx, 92, self); }
// From here to 95 both forms share one magnitude, 92 and -92, unlike the thread calls. Each pair
// therefore takes two slots for one number.
GUEST_FUNCTION(0x0010F830, 0x10, func_0010F830) { kernel_call_entry(ctx, -92, self); }
GUEST_FUNCTION(0x0010F840, 0x10, func_0010F840) { kernel_call_entry(ctx, 93, self); }
GUEST_FUNCTION(0x0010F850, 0x10, func_0010F850) { kernel_call_entry(ctx, -93, self); }
GUEST_FUNCTION(0x0010F860, 0x10, func_0010F860) { kernel_call_entry(ctx, 94, self); }
GUEST_FUNCTION(0x0010F870, 0x10, func_0010F870) { kernel_call_entry(ctx, -94, self); }
GUEST_FUNCTION(0x0010F880, 0x10, func_0010F880) { kernel_call_entry(ctx, 95, self); }
GUEST_FUNCTION(0x0010F890, 0x10, func_0010F890) { kernel_call_entry(ctx, -95, self); }
GUEST_FUNCTION(0x0010F8A0, 0x10, func_0010F8A0) { kernel_call_entry(ctx, 96, self); }
GUEST_FUNCTION(0x0010F8B0, 0x10, func_0010F8B0) { kernel_call_entry(ctx, 97, self); }
GUEST_FUNCTION(0x0010F8C0, 0x10, func_0010F8C0) { kernel_call_entry(ctx, 98, self); }
GUEST_FUNCTION(0x0010F8D0, 0x10, func_0010F8D0) { kernel_call_entry(ctx, 99, self); }
// The patch installers call this with 0 and then 2 straight after copying code into kernel memory.
// The data cache has to be written back before the instruction cache is invalidated, or the
// processor could fetch stale instructions from the copied block.
GUEST_FUNCTION(0x0010F8E0, 0x10, func_0010F8E0) { kernel_call_entry(ctx, 100, self); }  // cache flush
// There is no entry for 101, nor for 105 further on, and 103, 104 and 106 appear only as negative
// numbers.
GUEST_FUNCTION(0x0010F8F0, 0x10, func_0010F8F0) { kernel_call_entry(ctx, 102, self); }
GUEST_FUNCTION(0x0010F900, 0x10, func_0010F900) { kernel_call_entry(ctx, -103, self); }
GUEST_FUNCTION(0x0010F910, 0x10, func_0010F910) { kernel_call_entry(ctx, -104, self); }
GUEST_FUNCTION(0x0010F920, 0x10, func_0010F920) { kernel_call_entry(ctx, -106, self); }
GUEST_FUNCTION(0x0010F930, 0x10, func_0010F930) { kernel_call_entry(ctx, 107, self); }  // before the IOP reset
GUEST_FUNCTION(0x0010F940, 0x10, func_0010F940) { kernel_call_entry(ctx, 108, self); }
GUEST_FUNCTION(0x0010F950, 0x10, func_0010F950) { kernel_call_entry(ctx, 109, self); }
GUEST_FUNCTION(0x0010F960, 0x10, func_0010F960) { kernel_call_entry(ctx, 110, self); }
GUEST_FUNCTION(0x0010F970, 0x10, func_0010F970) { kernel_call_entry(ctx, 111, self); }
GUEST_FUNCTION(0x0010F980, 0x10, func_0010F980) { kernel_call_entry(ctx, 112, self); }  // GsGetIMR
GUEST_FUNCTION(0x0010F990, 0x10, func_0010F990) { kernel_call_entry(ctx, -112, self); }  // GsGetIMR
GUEST_FUNCTION(0x0010F9A0, 0x10, func_0010F9A0) { kernel_call_entry(ctx, 113, self); }  // GsPutIMR
GUEST_FUNCTION(0x0010F9B0, 0x10, func_0010F9B0) { kernel_call_entry(ctx, -113, self); }  // GsPutIMR
GUEST_FUNCTION(0x0010F9C0, 0x10, func_0010F9C0) { kernel_call_entry(ctx, 114, self); }
GUEST_FUNCTION(0x0010F9D0, 0x10, func_0010F9D0) { kernel_call_entry(ctx, 115, self); }
GUEST_FUNCTION(0x0010F9E0, 0x10, func_0010F9E0) { kernel_call_entry(ctx, 116, self); }  // SetSyscall
GUEST_FUNCTION(0x0010F9F0, 0x10, func_0010F9F0) { kernel_call_entry(ctx, 117, self); }
GUEST_FUNCTION(0x0010FA00, 0x10, func_0010FA00) { kernel_call_entry(ctx, 118, self); }  // SifDmaStat
GUEST_FUNCTION(0x0010FA10, 0x10, func_0010FA10) { kernel_call_entry(ctx, -118, self); }  // SifDmaStat
GUEST_FUNCTION(0x0010FA20, 0x10, func_0010FA20) { kernel_call_entry(ctx, 119, self); }  // SifSetDma
GUEST_FUNCTION(0x0010FA30, 0x10, func_0010FA30) { kernel_call_entry(ctx, -119, self); }  // SifSetDma
GUEST_FUNCTION(0x0010FA40, 0x10, func_0010FA40) { kernel_call_entry(ctx, 120, self); }  // SifSetDChain
GUEST_FUNCTION(0x0010FA50, 0x10, func_0010FA50) { kernel_call_entry(ctx, -120, self); }  // SifSetDChain
GUEST_FUNCTION(0x0010FA60, 0x10, func_0010FA60) { kernel_call_entry(ctx, 121, self); }  // SifSetReg
GUEST_FUNCTION(0x0010FA70, 0x10, func_0010FA70) { kernel_call_entry(ctx, 122, self); }  // SifGetReg
GUEST_FUNCTION(0x0010FA80, 0x10, func_0010FA80) { kernel_call_entry(ctx, 123, self); }  // hand-over
GUEST_FUNCTION(0x0010FA90, 0x10, func_0010FA90) { kernel_call_entry(ctx, 124, self); }
GUEST_FUNCTION(0x0010FAA0, 0x10, func_0010FAA0) { kernel_call_entry(ctx, 125, self); }
GUEST_FUNCTION(0x0010FAB0, 0x10, func_0010FAB0) { kernel_call_entry(ctx, 126, self); }
GUEST_FUNCTION(0x0010FAC0, 0x10, func_0010FAC0) { kernel_call_entry(ctx, 127, self); }  // GetMemorySize
// Slot 137, the last of the block: 0x0010F240 + 137 * 16 = 0x0010FAD0. Numbers 128 and 129 have no
// entry.
GUEST_FUNCTION(0x0010FAD0, 0x10, func_0010FAD0) { kernel_call_entry(ctx, 130, self); }  // instead of the TLB reset

// Entries beside the kernel-patch and TLB code that uses them.
GUEST_FUNCTION(0x00117EE0, 0x10, func_00117EE0) { kernel_call_entry(ctx, 90, self); }  // kernel memory copy
// The 816-byte patch calls this for each of its five named pairs and hands the result to
// SetSyscall. It calls it once more for number 3, after the patch is in place, and stores that
// address as the argument buffer pointer.
GUEST_FUNCTION(0x00117F28, 0x10, func_00117F28) { kernel_call_entry(ctx, 91, self); }  // kernel address of a call
GUEST_FUNCTION(0x00117F38, 0x10, func_00117F38) { kernel_call_entry(ctx, 116, self); }  // SetSyscall
// Addresses in this group are not evenly spaced: the entry at 0x00118030 ends at 0x00118040, but
// the next begins at 0x00118070. Each address has to be given as it stands.
GUEST_FUNCTION(0x00118010, 0x10, func_00118010) { kernel_call_entry(ctx, 85, self); }
GUEST_FUNCTION(0x00118020, 0x10, func_00118020) { kernel_call_entry(ctx, -85, self); }
GUEST_FUNCTION(0x00118030, 0x10, func_00118030) { kernel_call_entry(ctx, 86, self); }  // TLB entry write
GUEST_FUNCTION(0x00118070, 0x10, func_00118070) { kernel_call_entry(ctx, -86, self); }  // TLB entry write
GUEST_FUNCTION(0x00118080, 0x10, func_00118080) { kernel_call_entry(ctx, 87, self); }
GUEST_FUNCTION(0x00118090, 0x10, func_00118090) { kernel_call_entry(ctx, -87, self); }
GUEST_FUNCTION(0x001180A0, 0x10, func_001180A0) { kernel_call_entry(ctx, 88, self); }
GUEST_FUNCTION(0x001180B0, 0x10, func_001180B0) { kernel_call_entry(ctx, -88, self); }
GUEST_FUNCTION(0x001180C0, 0x10, func_001180C0) { kernel_call_entry(ctx, 89, self); }
// func_00118800 uses this to fetch one handler address: it copies 4 bytes from the table base + 4
// * number, so number 90 is read at base + 360. The base must already have been found by
// func_00118838.
GUEST_FUNCTION(0x00118768, 0x10, func_00118768) { kernel_call_entry(ctx, 90, self); }  // kernel memory copy
// Takes start, end and value, and gives an address or 0. It works only once the search routine is
// installed as 131. A hit for 131 lies 524 bytes above the table base and one for 90 lies 360
// above, so the set-up accepts a base only when both hits lead back to the same address.
GUEST_FUNCTION(0x001187F0, 0x10, func_001187F0) { kernel_call_entry(ctx, 131, self); }  // kernel memory search
// Installs the two search pairs, and must run before the first call through 0x001187F0.
GUEST_FUNCTION(0x00118938, 0x10, func_00118938) { kernel_call_entry(ctx, 116, self); }  // SetSyscall
GUEST_FUNCTION(0x001189A0, 0x10, func_001189A0) { kernel_call_entry(ctx, 116, self); }  // SetSyscall
// Copies the 1960-byte block to 0x80074000. That is exactly 490 words, so a handler that drops a
// remainder loses nothing.
GUEST_FUNCTION(0x001189B0, 0x10, func_001189B0) { kernel_call_entry(ctx, 90, self); }  // kernel memory copy
GUEST_FUNCTION(0x001189F8, 0x10, func_001189F8) { kernel_call_entry(ctx, 91, self); }  // kernel address of a call
// The entry directly after this one copies byte by byte, not by words. The entry passes only the
// number, so the unit copied depends on the handler installed for 90 at the time.
GUEST_FUNCTION(0x00118B20, 0x10, func_00118B20) { kernel_call_entry(ctx, 90, self); }  // kernel memory copy
GUEST_FUNCTION(0x00118B60, 0x10, func_00118B60) { kernel_call_entry(ctx, 116, self); }  // SetSyscall
// The alarm patch calls this eight times: once before its two block copies, once after the cache
// flushes, then six times with addresses obtained from 0x00118E18.
GUEST_FUNCTION(0x00118DC0, 0x10, func_00118DC0) { kernel_call_entry(ctx, 116, self); }  // SetSyscall
GUEST_FUNCTION(0x00118DD0, 0x10, func_00118DD0) { kernel_call_entry(ctx, 90, self); }  // kernel memory copy
// Asked for table entries 2 to 7 only; entries 0 and 1 already carry the handler address to
// install.
GUEST_FUNCTION(0x00118E18, 0x10, func_00118E18) { kernel_call_entry(ctx, 91, self); }  // kernel address of a call

}  // namespace guest
