// The guest program's C library (newlib) and compiler runtime, as guest functions. Other areas
// call them through these declarations: call(ctx, memcpy, ra, dst, src, n). Those with a
// known address are also in the release's table; the rest have no table record and are called
// by name only (see guest/README.md).
//
// Names the descriptions use for table entries of this library, with the host name to call. The
// declarations below say which release's table lists each; the other program has the same
// function at an address not known and runs the same body there, reached by name:
//   func_00127218 memcpy      func_00127180 memcmp      func_0012A0E8 strchr
//   func_0012AB38 strrchr     func_0012AB88 strstr      func_001285D8 printf
//   func_00129CC8 sscanf      func_0012C010 strtoul     func_0011F6F0 sinf
//   func_0011F450 cosf (JP)   func_0011F8C8 fmodf       func_0011BE78 __ieee754_fmodf
//   func_0011F880 acosf       func_0011F898 asinf       func_0011F8B0 atan2f
//   func_0011F048 sin         func_0011EA60 cos         func_0011F850 atan2
//   func_0011F868 sqrt        func_0011EE20 isnan       func_001254E0 exit
//   func_00123E98+0x18 abs: call_at(ctx, func_00123E98, 0x00123EB0, ra, value)
//
// Conventions: integer and pointer arguments in $a0-$a3, $t0-$t3, results in $v0 (32-bit values
// sign-extended; long is 64 bits on the EE, pointers 32). Doubles travel as their 64 bits in one
// register. Single-precision math takes $f12 ($f13) and returns in $f0. A variable-argument list
// is the guest address of consecutive 8-byte argument slots.
#pragma once
#include "runtime/guest.h"

namespace guest {

// Memory and strings.
GUEST_DECLARE(memcpy, 0x00127218);
GUEST_DECLARE(memmove);
GUEST_DECLARE(memset);
GUEST_DECLARE(memcmp, 0x00127180);
GUEST_DECLARE(strlen);
GUEST_DECLARE(strcpy);
GUEST_DECLARE(strncpy);
GUEST_DECLARE(strcat);
GUEST_DECLARE(strncat);
GUEST_DECLARE(strcmp);
GUEST_DECLARE(strncmp);
GUEST_DECLARE(strcasecmp);
GUEST_DECLARE(strchr, 0x0012A0E8);
GUEST_DECLARE(strrchr, 0x0012AB38);
GUEST_DECLARE_EU(strstr, 0x0012AB88);

// Formatted output and conversion.
GUEST_DECLARE(printf, 0x001285D8);
GUEST_DECLARE(sprintf);
GUEST_DECLARE(vsprintf);
GUEST_DECLARE(vfprintf);
GUEST_DECLARE(_dtoa_r);
GUEST_DECLARE_EU(sscanf, 0x00129CC8);
GUEST_DECLARE(atoi);
GUEST_DECLARE(strtol);
GUEST_DECLARE_EU(strtoul, 0x0012C010);

// Allocation: func_00127490 is the allocation lock (reent in $a0).
GUEST_DECLARE(malloc);
GUEST_DECLARE(free);
GUEST_DECLARE(realloc);
GUEST_DECLARE(calloc);
GUEST_DECLARE_EU(func_00127490);
GUEST_DECLARE(__malloc_unlock);

// Standard I/O internals and the system-interface wrappers.
GUEST_DECLARE(__smakebuf);
GUEST_DECLARE(__sread);
GUEST_DECLARE(_lseek_r);
GUEST_DECLARE_EU(func_00129038);  // _read_r
GUEST_DECLARE_EU(func_0012EB78);  // _write_r
GUEST_DECLARE_EU(func_001254D0);  // the current reentrancy record
GUEST_DECLARE_EU(func_00123FE0);
GUEST_DECLARE_EU(func_00129B30);
GUEST_DECLARE_EU(func_00129B90);
GUEST_DECLARE(exit, 0x001254E0);
GUEST_DECLARE_EU(func_00123E98);  // abort; abs at +0x18
GUEST_DECLARE(qsort);

// Single-precision math.
GUEST_DECLARE(sinf, 0x0011F6F0);
GUEST_DECLARE_JP(cosf, 0x0011F450);
GUEST_DECLARE(tanf);
GUEST_DECLARE(floorf);
GUEST_DECLARE(sqrtf);
GUEST_DECLARE(fmodf, 0x0011F8C8);
GUEST_DECLARE_EU(__ieee754_fmodf, 0x0011BE78);
GUEST_DECLARE_EU(acosf, 0x0011F880);
GUEST_DECLARE(__ieee754_acosf);
GUEST_DECLARE_EU(asinf, 0x0011F898);
GUEST_DECLARE(atan2f, 0x0011F8B0);

// Double-precision math.
GUEST_DECLARE_EU(sin, 0x0011F048);
GUEST_DECLARE_EU(cos, 0x0011EA60);
GUEST_DECLARE_EU(atan2, 0x0011F850);
GUEST_DECLARE_EU(sqrt, 0x0011F868);
GUEST_DECLARE(fabs);
GUEST_DECLARE_EU(isnan, 0x0011EE20);

// Soft-float doubles: func_00121728 widens $f12 to a double in $v0, func_001222E0 narrows the
// double in $a0 to $f0, func_00102240 is (a > b) as 1 or 0.
GUEST_DECLARE(__adddf3);
GUEST_DECLARE(__subdf3);
GUEST_DECLARE(__muldf3);
GUEST_DECLARE(__divdf3);
GUEST_DECLARE(__cmpdf2);
GUEST_DECLARE(__floatsidf);
GUEST_DECLARE(__fixdfsi);
GUEST_DECLARE(func_00121728);
GUEST_DECLARE(func_001222E0);
GUEST_DECLARE(func_00121328);
GUEST_DECLARE_EU(func_00102240);

// 64-bit integers.
GUEST_DECLARE(__divdi3);
GUEST_DECLARE(__moddi3);
GUEST_DECLARE(__udivdi3);
GUEST_DECLARE(__umoddi3);
GUEST_DECLARE(__muldi3);

}  // namespace guest

// Forgets the library's host-side state (allocator, stream buffers, the last _dtoa_r result):
// for a fresh guest program, and between tests.
void libc_reset();
