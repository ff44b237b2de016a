// The engine's hot paths through their guest functions: the Matrix4 product (goal: at least
// 10 million per second) and the transform update of a tree of 1,000 dirty nodes (goal: under
// 0.5 ms), with the SDK's interrupt pair as built.
#include <benchmark/benchmark.h>

#include "guest/engine/engine.h"
#include "guest/sdk_kernel/sdk_kernel.h"
#include "tests/support/guest_harness.h"

namespace guest {
GUEST_DECLARE_EU(func_002A2210);
GUEST_DECLARE2(func_002A1E20, 0x002A1E20, 0x002A4D70);
}  // namespace guest

namespace {

using namespace guest;

struct EngineBench {
    testing_support::GuestHarness h;
    EngineBench() {
        g_release_index = 0;
        h.install({{0x002A2210, 0x170, func_002A2210, "func_002A2210"}});
        ee_enable_interrupts(&h.ctx);
    }
};

EngineBench& bench() {
    static EngineBench b;
    return b;
}

void BM_Matrix4Product(benchmark::State& state) {
    GuestContext* ctx = &bench().h.ctx;
    const u32 a = 0x00600000, b = 0x00600040, d = 0x00600080;
    for (u32 i = 0; i < 16; ++i) {
        st_f(ctx, a + 4 * i, (f32)i * 0.5f);
        st_f(ctx, b + 4 * i, 1.0f - (f32)i * 0.25f);
    }
    for (auto _ : state) {
        call(ctx, func_002ABB90, 0, d, a, b);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Matrix4Product);

// A root with 9 children of 110 children each: 1,000 transform nodes, all dirty at every pass.
void BM_TransformUpdate1000DirtyNodes(benchmark::State& state) {
    GuestContext* ctx = &bench().h.ctx;
    const u32 vt = 0x00610000, world = 0x00610100, base = 0x00620000;
    st<u32>(ctx, vt + 16, 0x002A2210);
    call(ctx, func_002AC130, 0, world);
    // Built by hand, child lists included, so that the bench needs no game heap.
    std::vector<u32> nodes;
    const u32 storage = 0x00A00000;
    for (u32 i = 0; i < 1000; ++i) {
        u32 n = base + 0x100 * i, block = n + 0xE0;
        call(ctx, func_002AC130, 0, n + Node::local);
        call(ctx, func_002AC130, 0, n + Node::world);
        Node::parent.set(ctx, n, 0);
        Node::child_list.set(ctx, n, block);
        Node::flags.set(ctx, n, 0);
        Node::vtable.set(ctx, n, vt);
        st_vec(ctx, n + TransformNode::scale, {{1, 1, 1, 1}});
        st_vec(ctx, n + TransformNode::rotation, {{0.01f * (f32)i, 0.02f, 0.03f, 1}});
        st_vec(ctx, n + TransformNode::position, {{(f32)i, 0, 0, 1}});
        st<u32>(ctx, block, block + 4);
        PointerArray::data.set(ctx, block + 4, storage + 0x200 * i);
        PointerArray::initial_capacity.set(ctx, block + 4, 128);
        PointerArray::capacity.set(ctx, block + 4, 128);
        PointerArray::growth.set(ctx, block + 4, 128);
        PointerArray::count.set(ctx, block + 4, 0);
        PointerArray::locked.set(ctx, block + 4, 0);
        nodes.push_back(n);
    }
    auto add = [&](u32 parent, u32 child) {
        u32 array = Node::child_list.get(ctx, parent) + 4;
        s32 count = PointerArray::count.get(ctx, array);
        st<u32>(ctx, PointerArray::data.get(ctx, array) + 4 * (u32)count, child);
        PointerArray::count.set(ctx, array, count + 1);
        Node::parent.set(ctx, child, parent);
    };
    for (u32 i = 1; i < 10; ++i) add(nodes[0], nodes[i]);
    for (u32 i = 10; i < 1000; ++i) add(nodes[1 + (i - 10) / 110], nodes[i]);
    for (auto _ : state) {
        for (u32 n : nodes) Node::flags.set(ctx, n, Node::flags.get(ctx, n) | Node::flag_local_dirty);
        call(ctx, func_002A1E20, 0, nodes[0]);
        call(ctx, func_002A2210, 0, nodes[0], world, 0u);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TransformUpdate1000DirtyNodes)->Unit(benchmark::kMicrosecond);

}  // namespace
