// The memory-card task's fixture: a call log of host fakes, scripted answers, a bump heap, guest
// vtables whose slots lead to fakes, and a SaveFlow laid out as its constructor leaves it.
#pragma once
#include <deque>
#include <map>

#include "tests/guest/save_data/save_data_fixture.h"

namespace guest {
GUEST_DECLARE_EU(func_002D9C50);
GUEST_DECLARE_EU(func_002D9CD0);
GUEST_DECLARE_EU(func_002D9D90);
GUEST_DECLARE_EU(func_002DABF0);
GUEST_DECLARE_EU(func_002DAC10);
}  // namespace guest

namespace save_data_test {

struct LoggedCall {
    u32 address;
    u32 a[8];
    f32 f12;
};
inline std::vector<LoggedCall> g_log;
inline std::map<u32, std::deque<u32>> g_answers;  // answers in turn; then the default
inline std::map<u32, u32> g_default;
inline u32 g_heap_next;

inline u32 answer(u32 address) {
    auto it = g_answers.find(address);
    if (it != g_answers.end() && !it->second.empty()) {
        u32 v = it->second.front();
        it->second.pop_front();
        return v;
    }
    auto d = g_default.find(address);
    return d == g_default.end() ? 0 : d->second;
}

inline void log_call(GuestContext* ctx, u32 address) {
    LoggedCall c{address, {}, arg_f<0>(ctx)};
    for (u32 i = 0; i < 8; ++i) c.a[i] = reg(ctx, (Reg)((i < 4 ? A0 : T0) + (i & 3)));
    g_log.push_back(c);
}

template <u32 Address>
void logged(GuestContext* ctx, u32) {
    log_call(ctx, Address);
    ret(ctx, answer(Address));
}

// The game heap: a bump allocator that can be told to fail (answer 0 queued first).
template <u32 Address>
void heap_alloc(GuestContext* ctx, u32) {
    log_call(ctx, Address);
    auto it = g_answers.find(Address);
    if (it != g_answers.end() && !it->second.empty()) {
        ret(ctx, it->second.front());
        it->second.pop_front();
        return;
    }
    u32 p = g_heap_next;
    g_heap_next += (arg<0>(ctx) + 63) & ~31u;
    ret(ctx, p);
}

class SaveFlowTest : public SaveDataTest {
protected:
    static constexpr u32 kFlow = 0x00640000, kSystem = 0x00642000, kScene = 0x00642100;
    static constexpr u32 kVtables = 0x00650000;  // slot n of table t lies at kVtables + 0x400 t + n
    static constexpr u32 kFakes = 0x00680000;    // the fakes behind the slots

    void SetUp() override {
        SaveDataTest::SetUp();
        g_log.clear();
        g_answers.clear();
        g_default.clear();
        g_heap_next = 0x00700000;
        std::memset(g_ram + kFlow, 0, SaveFlow::size + 0x100);
        std::memset(g_ram + 0x00700000, 0, 0x40000);
        h.add(0x00100670, heap_alloc<0x00100670>, "alloc");
        h.add(0x00100530, heap_alloc<0x00100530>, "array alloc");
        add_logged<0x001004B0>("free");
        add_logged<0x00100430>("array free");
        st<u32>(ctx(), 0x005000A0, kSystem);
        SystemObject::text_holder.set(ctx(), kSystem, 0x00643000);
        SystemObject::layout_view.set(ctx(), kSystem, kScene);
        h.add(0x00139590, system_object_fake, "system object");
        MemcardWork::socket.set(ctx(), kFlow + SaveFlow::work, -1);
        MemcardWork::error_class.set(ctx(), kFlow + SaveFlow::work, -1);
    }

    template <u32 Address>
    void add_logged(const char* name) {
        h.add(Address, logged<Address>, name);
    }
    static void system_object_fake(GuestContext* ctx, u32) { ret(ctx, kSystem); }

    // A guest vtable (number t) whose slot n leads to a logged fake at kFakes + 0x400 t + n.
    template <u32 T, u32... Slots>
    u32 vtable(const char* name) {
        u32 table = kVtables + 0x400 * T;
        ((st<u32>(ctx(), table + Slots, kFakes + 0x400 * T + Slots),
          h.add(kFakes + 0x400 * T + Slots, logged<kFakes + 0x400 * T + Slots>, name)),
         ...);
        return table;
    }
    static constexpr u32 slot(u32 t, u32 n) { return kFakes + 0x400 * t + n; }

    std::vector<LoggedCall> calls_to(u32 address) {
        std::vector<LoggedCall> out;
        for (const auto& c : g_log)
            if (c.address == address) out.push_back(c);
        return out;
    }
    u32 flow() { return kFlow; }
};

}  // namespace save_data_test
