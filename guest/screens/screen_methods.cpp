// Small routines at the start of the screen classes: a whole archive file loaded and released for
// a holder record of the menu widgets, the scene command that flags the layout object's active
// element, and two trivial virtual methods.
#include "guest/screens/screens.h"
#include "guest/text_archive/resource_package.h"

namespace guest {

GUEST_DECLARE(func_001004B0);     // game heap: free
GUEST_DECLARE(func_00100530);     // game heap: allocate an array block
GUEST_DECLARE(func_00100670);     // game heap: allocate
GUEST_DECLARE2(func_00157630, 0x00157630, 0x00158180);  // ArchiveFile constructor
GUEST_DECLARE_EU(func_003B7880);  // object list handle: flag its active element

namespace {
constexpr u32 methods_file = 1560;
constexpr u32 methods_reader_size = 36;
}  // namespace

GUEST_FUNCTION_EU(0x0019E5F0, 0xF0, func_0019E5F0) {
    u32 h = arg<0>(ctx);
    u32 r = call(ctx, func_00100670, self, methods_reader_size);
    if (r == 0) fatal(ctx, "whole-file load (func_0019E5F0): no memory for a %u-byte reader", methods_reader_size);
    call(ctx, func_00157630, self, r);
    st<u32>(ctx, r + 16, ResourcePackage::vt_package);
    for (u32 at = 20; at <= 28; at += 4) st<u32>(ctx, r + at, 0);  // no poll: three words
    st<u16>(ctx, r + 32, 0);
    st<u16>(ctx, r + 34, 0);
    st<u32>(ctx, h + 4, r);
    vcall(ctx, r, 16, 12, self, methods_file);
    u32 size = vcall(ctx, r, 16, 32, self);
    u32 buffer = call(ctx, func_00100530, self, size);
    if (buffer == 0) fatal(ctx, "whole-file load (func_0019E5F0): no memory for the %u-byte file %u", size, methods_file);
    st<u32>(ctx, h, buffer);
    vcall(ctx, r, 16, 20, self, buffer, 0u, 0u);
    while (vcall(ctx, r, 16, 24, self) != 0) {
        poll(ctx);  // the archive pump runs inside the busy query
    }
    vcall(ctx, r, 16, 28, self);
}

GUEST_FUNCTION_EU(0x0019E5A0, 0x50, func_0019E5A0) {
    u32 h = arg<0>(ctx);
    if (u32 r = ld<u32>(ctx, h + 4); r != 0) vcall(ctx, r, 16, 8, self, 1u);
    st<u32>(ctx, h + 4, 0);
    call(ctx, func_001004B0, self, ld<u32>(ctx, h));
    st<u32>(ctx, h, 0);
}

GUEST_FUNCTION_EU(0x0019E700, 0x40, func_0019E700) {
    u32 l = ld<u32>(ctx, arg<0>(ctx) + 160);
    if (l == 0) return;
    if (u32 handle = ld<u32>(ctx, l + 284); handle != 0) call(ctx, func_003B7880, self, handle, arg<1>(ctx));
}

GUEST_FUNCTION_EU(0x0019E6E0, 0x10, func_0019E6E0) { ret(ctx, 0x00495A08); }
GUEST_FUNCTION_EU(0x0019E6F0, 0x10, func_0019E6F0) {}

}  // namespace guest
