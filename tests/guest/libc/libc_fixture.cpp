/*
 * Gives guest library code a small simulated system to run on and records what it asks of it.
 * SetUp resets g_fakes and the library, installs the fakes at fixed guest addresses and fills in
 * the guest words the library starts from. During a test the fakes take their arguments from the
 * guest registers, answer through guest::ret and keep their records in g_fakes, where the test
 * steers and inspects them. TearDown then checks that the allocation lock was used in balance. The
 * remaining helpers move strings, bytes and argument slots between host and guest memory.
 */
#include "tests/guest/libc/libc_fixture.h"

#include "port/console_write.h"
#include "runtime/log.h"

namespace libc_test {

Fakes g_fakes;

namespace {

void fake_sbrk(GuestContext* ctx, u32) {
    ++g_fakes.sbrk_calls;
    s32 increment = (s32)ctx->gpr[A0].lo;
    // A negative increment works through unsigned wraparound: adding (u32)-16 lowers the break by
    // 16.
    u32 next = g_fakes.brk + (u32)increment;
    if (next > g_fakes.heap_end || next < g_fakes.heap_start) {
        // On failure the break stays where it was, and error 12 goes into the first word of the
        // record that IMPURE_PTR points to.
        st<u32>(ctx, ld<u32>(ctx, IMPURE_PTR), 12);
        guest::ret(ctx, (u32)-1);
        return;
    }
    // The caller gets the old break, which is the start of the new space, so the result is set
    // before the break moves.
    guest::ret(ctx, g_fakes.brk);
    g_fakes.brk = next;
}

void fake_write(GuestContext* ctx, u32) {
    u32 fd = guest::arg<0>(ctx), at = guest::arg<1>(ctx), n = guest::arg<2>(ctx);
    // Sizes are recorded before the outcome is chosen, so failed and redirected writes are listed
    // too.
    g_fakes.write_sizes.push_back(n);
    if (g_fakes.console) {
        if (fd != 1 && fd != 2) guest::ret(ctx, (u32)-1);
        else guest::call(ctx, guest_write_stderr, 0x0010FC28, at, n);
        return;
    }
    // A forced result returns before anything is stored, so even a positive count leaves written
    // unchanged.
    if (g_fakes.write_result != 0) {
        guest::ret(ctx, (u32)g_fakes.write_result);
        return;
    }
    if (fd > 2) {
        guest::ret(ctx, (u32)-1);
        return;
    }
    for (u32 i = 0; i < n; ++i) g_fakes.written[fd].push_back((char)ld<u8>(ctx, at + i));
    guest::ret(ctx, n);
}

void fake_read(GuestContext* ctx, u32) {
    g_fakes.read_fds.push_back(guest::arg<0>(ctx));
    // The guest's buffer is never filled; a test only chooses the returned count.
    guest::ret(ctx, (u32)g_fakes.read_result);
}

void fake_isatty(GuestContext* ctx, u32) {
    ++g_fakes.isatty_calls;
    guest::ret(ctx, 1);
}

void fake_fstat(GuestContext* ctx, u32) {
    ++g_fakes.fstat_calls;
    u32 record = guest::arg<1>(ctx);
    // Only these two fields of the status record are written; its other bytes keep what the caller
    // had there.
    st<u64>(ctx, record + 72, 0);
    st<u32>(ctx, record + 4, 0x2000);
    guest::ret(ctx, 0);
}

void fake_fail(GuestContext* ctx, u32) { guest::ret(ctx, (u32)-1); }
void fake_wait_sema(GuestContext* ctx, u32) {
    if (guest::arg<0>(ctx) != ld<u32>(ctx, MALLOC_SEMA)) g_fakes.lock_wrong_id = true;
    ++g_fakes.lock_waits;
    // Nothing blocks here. A second take without a release shows up as a peak depth of 2, which
    // TearDown rejects.
    if (++g_fakes.lock_depth > g_fakes.lock_max_depth) g_fakes.lock_max_depth = g_fakes.lock_depth;
    guest::ret(ctx, guest::arg<0>(ctx));
}
void fake_signal_sema(GuestContext* ctx, u32) {
    if (guest::arg<0>(ctx) != ld<u32>(ctx, MALLOC_SEMA)) g_fakes.lock_wrong_id = true;
    --g_fakes.lock_depth;
    guest::ret(ctx, guest::arg<0>(ctx));
}
void fake_getpid(GuestContext* ctx, u32) { guest::ret(ctx, 1); }
void fake_kill(GuestContext* ctx, u32) {
    g_fakes.kills.push_back({guest::arg<0>(ctx), guest::arg<1>(ctx)});
    guest::ret(ctx, 0);
}
// Returns like the other fakes, so guest code after the exit call goes on running.
void fake_exit(GuestContext* ctx, u32) { g_fakes.exits.push_back(guest::arg<0>(ctx)); }
void fake_array_free(GuestContext* ctx, u32) { g_fakes.array_frees.push_back(guest::arg<0>(ctx)); }

}  // namespace

void LibcTest::SetUp() {
    g_verbosity = 0;  // "not a block of the heap" lines of the tests that provoke them
    g_fakes = Fakes{};
    libc_reset();
    h.install({
        {0x00100218, 4, fake_exit, "func_00100218"},
        {0x00100430, 4, fake_array_free, "func_00100430"},
        {0x0010F680, 4, fake_signal_sema, "func_0010F680"},
        {0x0010F6A0, 4, fake_wait_sema, "func_0010F6A0"},
        {0x0010FC28, 4, fake_write, "func_0010FC28"},
        {0x0010FCA8, 4, fake_read, "func_0010FCA8"},
        {0x0010FD48, 4, fake_fail, "func_0010FD48"},
        {0x0010FD58, 4, fake_fail, "func_0010FD58"},
        {0x0010FD60, 4, fake_sbrk, "func_0010FD60"},
        {0x0010FE10, 4, fake_isatty, "func_0010FE10"},
        {0x0010FE18, 4, fake_fstat, "func_0010FE18"},
        {0x0010FE30, 4, fake_getpid, "func_0010FE30"},
        {0x0010FE38, 4, fake_kill, "func_0010FE38"},
    });
    st<u32>(ctx(), IMPURE_PTR, REENT);
    st<u32>(ctx(), REENT + 4, FILE_IN);
    st<u32>(ctx(), REENT + 8, FILE_OUT);
    st<u32>(ctx(), REENT + 12, FILE_ERR);
    // Both semaphore fakes compare the id they receive with this word, so a wrong id is noticed.
    st<u32>(ctx(), MALLOC_SEMA, 7);
}

void LibcTest::TearDown() {
    EXPECT_EQ(g_fakes.lock_depth, 0) << "the allocation lock is left taken";
    EXPECT_LE(g_fakes.lock_max_depth, 1) << "the allocation lock is taken twice";
    EXPECT_FALSE(g_fakes.lock_wrong_id);
    // Resetting here as well keeps library state from reaching whichever test runs next.
    libc_reset();
    g_verbosity = 1;
}

u32 LibcTest::put_string(u32 at, const std::string& text) {
    // The extra byte copies the terminating NUL.
    put_bytes(at, text.c_str(), (u32)text.size() + 1);
    return at;
}

std::string LibcTest::get_string(u32 at) {
    std::string s;
    // Stops only at a NUL, so the address must hold a terminated string.
    for (u8 c; (c = ld<u8>(ctx(), at)) != 0; ++at) s.push_back((char)c);
    return s;
}

std::string LibcTest::get_bytes(u32 at, u32 n) {
    std::string s;
    for (u32 i = 0; i < n; ++i) s.push_back((char)ld<u8>(ctx(), at + i));
    return s;
}

void LibcTest::put_bytes(u32 at, const void* bytes, u32 n) {
    const u8* p = (const u8*)bytes;
    for (u32 i = 0; i < n; ++i) st<u8>(ctx(), at + i, p[i]);
}

u32 LibcTest::put_slots(u32 at, const std::vector<u64>& slots) {
    for (size_t i = 0; i < slots.size(); ++i) st<u64>(ctx(), at + 8 * (u32)i, slots[i]);
    return at;
}

}  // namespace libc_test
