/*
 * Gives the SIF tests a fresh machine and the means to drive it. The set-up clears guest memory,
 * restarts the kernel, the IOP side and the C library, then builds the chosen release's function
 * table and writes the data its executable starts with. Tests then call guest functions by
 * address, with arguments and results passing through the registers of one shared context. Calls
 * to host fakes are recorded in a global list, and kernel call 119 can be sent to a function of
 * the test's choice.
 */
#include "tests/guest/sdk_kernel_sif/sif_fixture.h"

#include "guest/release_layout.h"

#include <cstring>

#include "app/app.h"
#include "guest/libc/libc.h"
#include "iop/iop.h"
#include "iop/iop_mem.h"
#include "iop/sif.h"
#include "port/console_write.h"
#include "runtime/kernel.h"
#include "runtime/log.h"

extern const GuestTableSet g_kvoran_guest_tables;

namespace sif_test {

using namespace guest;

// Indexed by Release, EU first. The values are matched to the fields of Addresses by position
// alone and share one type, so a field added or moved there needs the same change in both rows, or
// the later ones shift without a compile error.
const Addresses k_addresses[2] = {
    {0x3D67E8, 0x3D67F0, 0x501480, 0x501558, 0x501580, 0x501700, 0x502F80, 0x501780, 0x501F80, 0x502780, 0x504C00,
     0x3D67D0, 0x416630, 0x3D6898, 0x504800, 0x504840, 0x5048C0, 0x3D68A0, 0x3D67CC, 0x3D68A4, 0x504BC0, 0x504BE8,
     0x5049C0, 0x3D6884, 0x3D6888, 0x3D688C, 0x3D687C, 0x3D6880, 0x3D6878, 0x3D67F8, 0x3D6890, 0x503000, 0x503C40,
     0x503C80, 0x504500, 0x504700, 0x504728, 0x504780, 0x5047C0, 0x4165A8, 0x5082C8, 0x3D7EA8, 0x3D7EAC, 0x415690,
     0x4156C0, 0x415710, 0x4156F0, 0x415520, 0x4C8770, 0x50008C, 0x3D9D68},
    {0x3DCF68, 0x3DCF70, 0x508300, 0x5083D8, 0x508400, 0x508580, 0x509E00, 0x508600, 0x508E00, 0x509600, 0x50BA80,
     0x3DCF50, 0x41D030, 0x3DD018, 0x50B680, 0x50B6C0, 0x50B740, 0x3DD020, 0x3DCF4C, 0x3DD024, 0x50BA40, 0x50BA68,
     0x50B840, 0x3DD004, 0x3DD008, 0x3DD00C, 0x3DCFFC, 0x3DD000, 0x3DCFF8, 0x3DCF78, 0x3DD010, 0x509E80, 0x50AAC0,
     0x50AB00, 0x50B380, 0x50B580, 0x50B5A8, 0x50B600, 0x50B640, 0x41CFA8, 0x50F148, 0x3DE628, 0x3DE62C, 0x41C090,
     0x41C0C0, 0x41C110, 0x41C0F0, 0x41BF20, 0x4CF070, 0x506F0C, 0x3E04E8},
};

std::vector<FakeCall> g_fake_calls;

// Picks out the calls to one fake, in the order they were made.
std::vector<FakeCall> fake_calls(const std::string& what) {
    std::vector<FakeCall> r;
    for (const FakeCall& c : g_fake_calls)
        if (c.what == what) r.push_back(c);
    return r;
}

namespace {

constexpr u32 k_fake_sif_dma = 0x01F00000;  // the SetSyscall target of a faked kernel call 119
constexpr u32 k_file_streams = 0x00470100;  // the C library's reentrancy record and streams
constexpr u32 k_library_heap = 0x00380000;  // the C library's heap
constexpr u32 k_library_heap_size = 0x00080000;
const guest::DataAddr k_heap_break = 0x003D67D4;    // where the heap break function keeps it

// The table holds plain guest functions, so the test's callable is kept here for the entry below
// to call. It is empty until fake_sif_dma sets it, and SetUp empties it again.
SifDmaFake g_sif_dma_fake;

void note(const char* what, GuestContext* ctx) {
    g_fake_calls.push_back({what, arg<0>(ctx), arg<1>(ctx), arg<2>(ctx), arg<3>(ctx)});
}

void fake_sif_dma_entry(GuestContext* ctx, u32) { ret(ctx, g_sif_dma_fake(ctx)); }

// The engine's nesting interrupt lock, around the game heap.
void fake_engine_lock(GuestContext*, u32) {}
void fake_engine_unlock(GuestContext*, u32) {}
void fake_pointer_array_release(GuestContext* ctx, u32) {
    // The arguments are noted before the result is written. The fake hands its first argument back
    // as the result.
    note("pointer_array_release", ctx);
    ret(ctx, arg<0>(ctx));
}

struct Fake {
    u32 address;
    GuestFunction fn;
    const char* name;
};
const Fake k_fakes[] = {
    {0x002A8600, fake_engine_unlock, "func_002A8600"},
    {0x002A8650, fake_engine_lock, "func_002A8650"},
    {0x002AB240, fake_pointer_array_release, "func_002AB240"},
};

}  // namespace

// The order matters: memory is cleared before anything writes to it, and use_release comes last
// because it stores the executable's data and makes a kernel call, which needs the kernel already
// reset.
void SifTest::SetUp() {
    g_fake_calls.clear();
    g_sif_dma_fake = nullptr;
    memset(g_ram, 0, GUEST_RAM_SIZE);  // tests that start over within one test begin from zero
    connect_units();
    ee_kernel_reset();
    iop_reset();
    sif_start();
    libc_reset();
    use_release(EU);
}

void SifTest::TearDown() {
    libc_reset();
    iop_reset();
    ee_kernel_reset();
}

// Neither clears memory nor restarts the kernel, so a test that switches release halfway keeps
// what ran before unless it goes through TearDown and SetUp first.
void SifTest::use_release(Release r) {
    release_ = r;
    g_release_index = r;
    const GuestTableSet& t = g_kvoran_guest_tables;
    std::vector<GuestFunctionRecord> records(t.table[r], t.table[r] + t.count[r]);
    // Tells whether the list already has a function at the address; a real one takes precedence
    // over its fake.
    auto built = [&](u32 address) {
        for (const GuestFunctionRecord& x : records)
            if (x.address == address) return true;
        return false;
    };
    // The engine's functions stand in only where the release's program has them: elsewhere a call
    // to one is the program's own call into nothing.
    for (const Fake& f : k_fakes)
        if (!built(f.address) && testing_support::program_has(r, f.address)) records.push_back({f.address, 4, f.fn, f.name});
    // Present for every test, but kernel call 119 gets here only after fake_sif_dma has registered
    // the address.
    records.push_back({k_fake_sif_dma, 4, fake_sif_dma_entry, "fake_sif_dma"});
    h.install(std::move(records));
    // Done before the first register is set below, as a reset afterwards would lose the arguments
    // of the kernel call.
    h.reset_context();

    // The executable's data as the disc gives it: not bound, no semaphores yet, free slots.
    const Addresses& ad = a();
    GuestContext* c = ctx();
    st<s32>(c, ad.heap_bound, -1);
    st<s32>(c, ad.loader_bound, -1);
    st<s32>(c, ad.file_client_lock, -1);
    st<s32>(c, ad.file_table_lock, -1);
    st<s32>(c, ad.file_async_lock, -1);
    for (u32 i = 0; i < 32; ++i) st<s32>(c, ad.file_async_slots + 4 * i, -1);
    // This string equals the version the runtime's loader reports, so loads are accepted. The
    // second one differs on purpose: two equal strings would accept any version.
    put_string(ad.version_expected, "2800");
    put_string(k_alt_version, "2900");
    st<u32>(c, ad.loader_alt_ptr, k_alt_version);
    st<u32>(c, ad.file_alt_ptr, k_alt_version);
    st<u32>(c, ad.console_open, 1);
    put_string(ad.reboot_prefix, "rom0:UDNL ");
    // The second text starts 16 bytes after the first, whose 10 characters and zero fit in front
    // of it.
    put_string(ad.reboot_prefix + 16, "path too long: %s\n");
    // The SDK printf's conversion table, where its formatter reads it.
    for (u32 ch = '0'; ch <= 'x'; ++ch) st<u32>(c, (u32)guest::DataAddr(0x00416480) + 4 * (ch - '0'), 0x00111800);
    // Entries are code addresses inside the formatter, indexed by the character's distance from
    // '0': 'x' is 120 - 48 = 72, so its word is at +288. Characters not listed keep the common
    // entry 0x00111800.
    const struct {
        char ch;
        u32 entry;
    } conversions[] = {{'0', 0x001112EC}, {'l', 0x00111370}, {'h', 0x0011137C}, {'o', 0x00111384},
                       {'x', 0x00111440}, {'d', 0x00111500}, {'i', 0x00111500}, {'u', 0x001115F0},
                       {'f', 0x001116C0}, {'s', 0x00111714}, {'c', 0x001117B8}};
    for (const auto& conv : conversions) st<u32>(c, (u32)guest::DataAddr(0x00416480) + 4 * (u32)(conv.ch - '0'), conv.entry);
    // The C library's heap: its break and the kernel's heap end.
    st<u32>(c, k_heap_break, k_library_heap);
    // The heap's start is also the break stored above, so the heap begins empty.
    set_reg(c, A0, k_library_heap);
    set_reg(c, A1, k_library_heap_size);
    syscall(c, 61, 0x00100004);
    // The C library's standard streams.
    st<u32>(c, ad.impure_ptr, k_file_streams);
    // The three pointers at +4, +8 and +12 of the record name areas 0x100 bytes apart, the first
    // at 0x00470200.
    for (u32 i = 0; i < 3; ++i) st<u32>(c, k_file_streams + 4 + 4 * i, k_file_streams + 0x100 * (i + 1));
}

// Registers keep their values between calls, so an argument left out is whatever the last call
// left there. There must be no more arguments than k_arg_regs has entries.
u32 SifTest::run(u32 address, std::vector<u32> args) {
    for (size_t i = 0; i < args.size(); ++i) set_reg(ctx(), k_arg_regs[i], args[i]);
    set_reg(ctx(), RA, 0x00100004);
    guest_call(ctx(), address);
    return reg(ctx(), V0);
}

// As run, but with full 64-bit registers for arguments and result.
u64 SifTest::run64(u32 address, std::vector<u64> args) {
    for (size_t i = 0; i < args.size(); ++i) set_reg64(ctx(), k_arg_regs[i], args[i]);
    set_reg(ctx(), RA, 0x00100004);
    guest_call(ctx(), address);
    return reg64(ctx(), V0);
}

// Uses the shared context, so $a0 and the result register are overwritten. Registers meant for a
// guest call have to be set after it.
u32 SifTest::kernel_reg(u32 number) {
    set_reg(ctx(), A0, number);
    return syscall(ctx(), 122, 0x00100004);
}

void SifTest::set_kernel_reg(u32 number, u32 value) {
    set_reg(ctx(), A0, number);
    set_reg(ctx(), A1, value);
    syscall(ctx(), 121, 0x00100004);
}

// Kernel call 116 replaces the handler of call 119 with the table's fake entry. The callable is
// stored first, so that the entry finds it on the first transfer.
void SifTest::fake_sif_dma(SifDmaFake fake) {
    g_sif_dma_fake = std::move(fake);
    set_reg(ctx(), A0, 119);
    set_reg(ctx(), A1, k_fake_sif_dma);
    syscall(ctx(), 116, 0x00100004);
}

u32 SifTest::sif_dma_forward(GuestContext* c) {
    // Goes straight to the runtime's implementation. Making kernel call 119 here would end up in
    // the fake again, without end.
    u32 id = (u32)sif_syscalls(c, 119, 0, arg<0>(c), arg<1>(c));
    // Lets the IOP's answer in before the call returns, so a request that waits afterwards finds
    // its semaphore signalled.
    kernel_poll();
    return id;
}

// $a0 points to an array of 16-byte descriptors and $a1 is their number. It reads the live
// registers, so call it before anything in the fake changes them.
std::vector<std::vector<u32>> SifTest::descriptors(GuestContext* c) {
    std::vector<std::vector<u32>> r;
    for (u32 i = 0; i < arg<1>(c); ++i) {
        u32 d = arg<0>(c) + 16 * i;
        r.push_back({ld<u32>(c, d), ld<u32>(c, d + 4), ld<u32>(c, d + 8), ld<u32>(c, d + 12)});
    }
    return r;
}

void SifTest::put_string(u32 at, const std::string& s) {
    // Runs one step past the last character to write the zero, so the target needs size + 1 bytes.
    for (size_t i = 0; i <= s.size(); ++i) st<u8>(ctx(), at + (u32)i, i < s.size() ? (u8)s[i] : 0);
}

// Reads up to the first zero byte without a limit, so the address must hold a terminated string.
std::string SifTest::get_string(u32 at) {
    std::string s;
    for (u8 c; (c = ld<u8>(ctx(), at)) != 0; ++at) s.push_back((char)c);
    return s;
}

std::vector<u8> SifTest::guest_bytes(u32 at, u32 n) {
    std::vector<u8> v(n);
    for (u32 i = 0; i < n; ++i) v[i] = ld<u8>(ctx(), at + i);
    return v;
}

std::vector<u8> SifTest::iop_bytes(u32 at, u32 n) {
    std::vector<u8> v(n);
    // IOP memory is separate from guest memory and is not reached by ld, hence the copy.
    iop_copy_out(v.data(), at, n);
    return v;
}

// Captures must not be nested, since GoogleTest allows one stderr capture at a time.
std::string SifTest::captured(const std::function<void()>& f) {
    ::testing::internal::CaptureStderr();
    f();
    return ::testing::internal::GetCapturedStderr();
}

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    // The search goes on one character after each match, so overlapping ones count: "aa" is found
    // twice in "aaa".
    for (size_t p = text.find(part); p != std::string::npos; p = text.find(part, p + 1)) ++n;
    return n;
}

}  // namespace sif_test
