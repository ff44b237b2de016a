// The guest C library's hot paths against the host's: memcpy and memset on 4 KiB and 1 MiB
// blocks of guest memory, and sprintf("%d %f") calls per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "guest/libc/libc.h"
#include "tests/support/guest_harness.h"

namespace {

using namespace guest;

constexpr u32 SRC = 0x00400000, DST = 0x00800000;

testing_support::GuestHarness& harness() {
    static testing_support::GuestHarness h;
    return h;
}

void BM_GuestMemcpy(benchmark::State& state) {
    GuestContext* ctx = &harness().ctx;
    u32 n = (u32)state.range(0);
    for (auto _ : state) {
        call(ctx, guest::memcpy, 0, DST, SRC, n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((s64)state.iterations() * n);
}

void BM_HostMemcpy(benchmark::State& state) {
    harness();
    size_t n = (size_t)state.range(0);
    u8* dst = guest_host_ptr(DST, 1);
    const u8* src = guest_host_ptr(SRC, 1);
    for (auto _ : state) {
        std::memcpy(dst, src, n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((s64)state.iterations() * (s64)n);
}

void BM_GuestMemset(benchmark::State& state) {
    GuestContext* ctx = &harness().ctx;
    u32 n = (u32)state.range(0);
    for (auto _ : state) {
        call(ctx, guest::memset, 0, DST, 0x5Au, n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((s64)state.iterations() * n);
}

void BM_HostMemset(benchmark::State& state) {
    harness();
    size_t n = (size_t)state.range(0);
    u8* dst = guest_host_ptr(DST, 1);
    for (auto _ : state) {
        std::memset(dst, 0x5A, n);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((s64)state.iterations() * (s64)n);
}

void BM_GuestSprintf(benchmark::State& state) {
    GuestContext* ctx = &harness().ctx;
    const char fmt[] = "%d %f";
    std::memcpy(guest_host_ptr(SRC, 1), fmt, sizeof fmt);
    int i = 0;
    for (auto _ : state) {
        call(ctx, guest::sprintf, 0, DST, SRC, (u32)(i * 7919), d2u(i * 0.37 + 3.14159));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_HostSprintf(benchmark::State& state) {
    char buf[64];
    int i = 0;
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "%d %f", i * 7919, i * 0.37 + 3.14159);
        benchmark::DoNotOptimize(buf);
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}

// The host's functions with their arguments read back from a register file in memory just
// after the previous call, as every guest call has them: a string store still in flight delays
// those loads by some nanoseconds, which the plain host loop above never pays.
void BM_HostMemcpyArgumentsInMemory(benchmark::State& state) {
    GuestContext* ctx = &harness().ctx;
    for (auto _ : state) {
        ctx->gpr[A0].lo = DST;
        ctx->gpr[A1].lo = SRC;
        ctx->gpr[A2].lo = (u64)state.range(0);
        benchmark::ClobberMemory();
        std::memcpy(guest_host_ptr((u32)ctx->gpr[A0].lo, 1), guest_host_ptr((u32)ctx->gpr[A1].lo, 1),
                    (size_t)ctx->gpr[A2].lo);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((s64)state.iterations() * state.range(0));
}

void BM_HostMemsetArgumentsInMemory(benchmark::State& state) {
    GuestContext* ctx = &harness().ctx;
    for (auto _ : state) {
        ctx->gpr[A0].lo = DST;
        ctx->gpr[A2].lo = (u64)state.range(0);
        benchmark::ClobberMemory();
        std::memset(guest_host_ptr((u32)ctx->gpr[A0].lo, 1), 0x5A, (size_t)ctx->gpr[A2].lo);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((s64)state.iterations() * state.range(0));
}

// What a guest call adds around the host operation.
void BM_GuestMemsetNothing(benchmark::State& state) {
    GuestContext* ctx = &harness().ctx;
    for (auto _ : state) {
        call(ctx, guest::memset, 0, DST, 0x5Au, 0u);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_GuestMemcpy)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_HostMemcpy)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_GuestMemset)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_HostMemset)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_HostMemcpyArgumentsInMemory)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_HostMemsetArgumentsInMemory)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_GuestMemsetNothing);
BENCHMARK(BM_GuestSprintf);
BENCHMARK(BM_HostSprintf);

}  // namespace
