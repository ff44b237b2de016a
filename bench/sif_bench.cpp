// SIF RPC calls through the guest functions: a waited call of the runtime's IOP heap server
// (the client's packet, kernel call 119, the IOP's answer, the RPC_END through the SIF0
// handler, the semaphore), and an IOP heap release through its client, per second.
#include <benchmark/benchmark.h>

#include "app/app.h"
#include "iop/iop.h"
#include "iop/sif.h"
#include "runtime/functions.h"
#include "runtime/guest.h"
#include "runtime/kernel.h"
#include "runtime/log.h"
#include "tests/support/guest_harness.h"

extern const GuestTableSet g_kvoran_guest_tables;

namespace {

using namespace guest;

constexpr u32 CLIENT = 0x00300000, SEND = 0x00300100, RECEIVE = 0x00300200;

struct SifBench {
    testing_support::GuestHarness h;
    SifBench() {
        g_verbosity = 0;
        g_release_index = 0;
        const GuestTableSet& t = g_kvoran_guest_tables;
        h.install(std::vector<GuestFunctionRecord>(t.table[0], t.table[0] + t.count[0]));
        connect_units();
        ee_kernel_reset();
        iop_reset();
        sif_start();
        st<s32>(&h.ctx, 0x003D6898, -1);  // the IOP heap client is not bound yet
        run(0x001120C0, 0);
        run(0x00116868, 0);
        set_reg(&h.ctx, A0, CLIENT);
        set_reg(&h.ctx, A1, 0x80000003);
        set_reg(&h.ctx, A2, 0);
        guest_call(&h.ctx, 0x00112858);
    }
    ~SifBench() {
        iop_reset();
        ee_kernel_reset();
        g_verbosity = 1;
    }
    u32 run(u32 address, u32 a0) {
        set_reg(&h.ctx, A0, a0);
        guest_call(&h.ctx, address);
        return reg(&h.ctx, V0);
    }
};

void waited_call(benchmark::State& state) {
    SifBench b;
    GuestContext* ctx = &b.h.ctx;
    st<u32>(ctx, SEND, 0x140000);
    st<u32>(ctx, reg(ctx, SP), 0);  // the end function's argument
    for (auto _ : state) {
        const u32 args[] = {CLIENT, 2, 0, SEND, 4, RECEIVE, 4, 0};
        for (int i = 0; i < 8; ++i) set_reg(ctx, k_arg_regs[i], args[i]);
        guest_call(ctx, 0x00112A28);
        benchmark::DoNotOptimize(reg(ctx, V0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(waited_call);

void iop_heap_release(benchmark::State& state) {
    SifBench b;
    for (auto _ : state) benchmark::DoNotOptimize(b.run(0x00116A58, 0x140000));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(iop_heap_release);

}  // namespace
