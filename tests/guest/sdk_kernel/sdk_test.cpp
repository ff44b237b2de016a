/*
 * Host functions take the place of routines the guest code calls, and several of them log their
 * arguments in g_calls, in call order, for tests to examine. SetUp clears that log and the lock
 * and malloc state, which are globals and outlive a single test, then installs the fakes by
 * address. The C library routines at the end work directly on guest memory and registers.
 */
#include "tests/guest/sdk_kernel/sdk_test.h"

#include <cstring>

#include "app/app.h"
#include "runtime/kernel.h"

namespace sdk_test {

std::vector<Record> g_calls;
int g_lock_depth;
u32 g_lock_taken;
u32 g_malloc_result;

std::vector<Record> calls_to(u32 address) {
    std::vector<Record> out;
    for (const Record& r : g_calls)
        if (r.address == address) out.push_back(r);
    return out;
}

static void record(GuestContext* ctx, u32 address) {
    // All four argument registers are read whatever the callee takes, so the later ones may hold
    // leftovers.
    g_calls.push_back({address, {guest::arg<0>(ctx), guest::arg<1>(ctx), guest::arg<2>(ctx), guest::arg<3>(ctx)},
                       guest::arg64<3>(ctx)});
}

static void fake_lock(GuestContext* ctx, u32) {
    record(ctx, 0x002A8650);
    if (g_lock_depth++ == 0) ++g_lock_taken;
}
static void fake_unlock(GuestContext* ctx, u32) {
    record(ctx, 0x002A8600);
    // The depth stops at 0, so a surplus unlock shows only in g_calls.
    if (g_lock_depth > 0) --g_lock_depth;
}
static void fake_printf(GuestContext* ctx, u32) {
    record(ctx, 0x001285D8);
    guest::ret(ctx, 0);
}
static void fake_widen(GuestContext* ctx, u32) {
    record(ctx, 0x00121728);
    // The double goes back as its bit pattern in an integer register, not as a float result.
    guest::ret64(ctx, d2u((f64)guest::arg_f<0>(ctx)));
}

void SdkKernelTest::SetUp() {
    connect_units();
    g_calls.clear();
    g_lock_depth = 0;
    g_lock_taken = 0;
    // Until a test sets a result, malloc answers null.
    g_malloc_result = 0;
    g_release_index = 0;
    h.install({{0x002A8650, 4, fake_lock, "engine_lock"},
               {0x002A8600, 4, fake_unlock, "engine_unlock"},
               {0x001285D8, 4, fake_printf, "printf"},
               {0x00121728, 4, fake_widen, "func_00121728"}});
}

void SdkKernelTest::TearDown() {
    ee_kernel_reset();  // SetSyscall records and the like are the kernel's, not guest memory
}

void SdkKernelTest::put_string(u32 address, const std::string& text) {
    // The bound is inclusive to write the terminating zero: "-arg" takes five bytes.
    for (size_t i = 0; i <= text.size(); ++i) st<u8>(ctx(), address + (u32)i, i < text.size() ? (u8)text[i] : 0);
}

std::string SdkKernelTest::get_string(u32 address) {
    std::string s;
    for (u32 a = address; ld<u8>(ctx(), a); ++a) s += (char)ld<u8>(ctx(), a);
    return s;
}

}  // namespace sdk_test

// The C library's routines without an address, as the tests need them.
namespace guest {
GUEST_UNLISTED(malloc) {
    // 0xA110C is only a tag for calls_to to look up.
    sdk_test::record(ctx, 0xA110C);
    ret(ctx, sdk_test::g_malloc_result);
}
GUEST_UNLISTED(free) { sdk_test::record(ctx, 0xF4EE); }
GUEST_UNLISTED(memset) {
    for (u32 i = 0; i < arg<2>(ctx); ++i) st<u8>(ctx, arg<0>(ctx) + i, (u8)arg<1>(ctx));
    ret(ctx, arg<0>(ctx));
}
GUEST_UNLISTED(strlen) {
    u32 n = 0;
    while (ld<u8>(ctx, arg<0>(ctx) + n)) ++n;
    ret(ctx, n);
}
GUEST_UNLISTED(strcpy) {
    u32 i = 0;
    for (;; ++i) {
        u8 c = ld<u8>(ctx, arg<1>(ctx) + i);
        st<u8>(ctx, arg<0>(ctx) + i, c);
        if (!c) break;
    }
    ret(ctx, arg<0>(ctx));
}
// Signed division truncates toward zero: -7 by 2 gives -3, remainder -1. The divisor must not be
// zero.
GUEST_UNLISTED(__divdi3) { ret64(ctx, (u64)((s64)arg64<0>(ctx) / (s64)arg64<1>(ctx))); }
GUEST_UNLISTED(__moddi3) { ret64(ctx, (u64)((s64)arg64<0>(ctx) % (s64)arg64<1>(ctx))); }
GUEST_UNLISTED(__udivdi3) { ret64(ctx, arg64<0>(ctx) / arg64<1>(ctx)); }
GUEST_UNLISTED(__umoddi3) { ret64(ctx, arg64<0>(ctx) % arg64<1>(ctx)); }
GUEST_UNLISTED(__cmpdf2) {
    f64 a = u2d(arg64<0>(ctx)), b = u2d(arg64<1>(ctx));
    // A NaN operand fails all three comparisons and yields 1, as greater does.
    ret(ctx, a < b ? (u32)-1 : a > b ? 1 : a == b ? 0 : 1);
}
GUEST_UNLISTED(__subdf3) { ret64(ctx, d2u(u2d(arg64<0>(ctx)) - u2d(arg64<1>(ctx)))); }
GUEST_UNLISTED(__muldf3) { ret64(ctx, d2u(u2d(arg64<0>(ctx)) * u2d(arg64<1>(ctx)))); }
GUEST_UNLISTED(__divdf3) { ret64(ctx, d2u(u2d(arg64<0>(ctx)) / u2d(arg64<1>(ctx)))); }
}  // namespace guest
