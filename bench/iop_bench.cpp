// The IOP interpreter on synthetic loops, in executed instructions per second.
#include <benchmark/benchmark.h>

#include "iop/iop.h"
#include "iop/iop_cpu.h"
#include "iop/iop_mem.h"
#include "tests/fixtures/irx_builder.h"

namespace {

using fixtures::MipsAssembler;
using namespace fixtures::mips;

constexpr u32 CODE = 0x4000;
constexpr u32 DATA = 0x8000;
constexpr u32 STUB = 0xA000;
constexpr u32 ITERATIONS = 1u << 20;

void place(MipsAssembler& a) {
    std::vector<uint32_t> words = a.finish(CODE);
    iop_copy_in(CODE, words.data(), (u32)words.size() * 4);
}

// Eight instructions per pass: a load, ALU work, a store, the count and the branch with its
// delay slot; about what the sound driver's mixing loops look like.
void mixed_loop() {
    MipsAssembler a;
    a.li(t0, ITERATIONS);
    a.li(t1, DATA);
    fixtures::Label loop = a.here();
    a.lw(t2, 0, t1);
    a.addu(t3, t3, t2);
    a.sll(t4, t3, 3);
    a.xor_(t5, t4, t0);
    a.sw(t5, 4, t1);
    a.addiu(t0, t0, -1);
    a.bne(t0, zero, loop);
    a.andi(t6, t5, 0xFF);
    a.jr(ra);
    a.nop();
    place(a);
}

void BM_IopInterpreterMixedLoop(benchmark::State& state) {
    iop_reset();
    mixed_loop();
    IopContext ctx{};
    ctx.r[IOP_SP] = 0x2FF00;
    for (auto _ : state) benchmark::DoNotOptimize(iop_run(&ctx, CODE, 0, 0, 0, 0));
    state.SetItemsProcessed(state.iterations() * (u64)ITERATIONS * 8);
    state.SetLabel("items = IOP instructions");
}
BENCHMARK(BM_IopInterpreterMixedLoop)->Unit(benchmark::kMillisecond);

void host_leaf(IopContext* c) { c->r[IOP_V0] = c->r[IOP_A0] + 1; }

// A call to a host function every six instructions, as a driver calling the sound library.
void BM_IopInterpreterHostCalls(benchmark::State& state) {
    iop_reset();
    iop_register_host_function(STUB, host_leaf);
    MipsAssembler a;
    a.move(s1, ra);
    a.li(s0, ITERATIONS / 4);
    fixtures::Label loop = a.here();
    a.jal(a.absolute(STUB));
    a.move(a0, s0);
    a.addu(t3, t3, v0);
    a.addiu(s0, s0, -1);
    a.bne(s0, zero, loop);
    a.nop();
    a.jr(s1);
    a.nop();
    place(a);
    IopContext ctx{};
    ctx.r[IOP_SP] = 0x2FF00;
    for (auto _ : state) benchmark::DoNotOptimize(iop_run(&ctx, CODE, 0, 0, 0, 0));
    state.SetItemsProcessed(state.iterations() * (u64)(ITERATIONS / 4) * 6);
    state.SetLabel("items = IOP instructions and host calls");
}
BENCHMARK(BM_IopInterpreterHostCalls)->Unit(benchmark::kMillisecond);

}  // namespace
