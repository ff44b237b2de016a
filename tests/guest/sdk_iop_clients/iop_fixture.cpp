/*
 * Lets guest code run against kernel and SIF calls that the test controls. SetUp resets the shared
 * globals, then installs host fakes by guest address; a call to one of those addresses lands in a
 * fake, which logs its arguments in g_calls and then answers from the globals. Tests steer the
 * answers by changing the globals after SetUp and read the log through calls_to. The globals
 * outlive each fixture object, so a derived SetUp must run this one before it sets a handler or
 * result.
 */
#include "tests/guest/sdk_iop_clients/iop_fixture.h"

namespace iop_test {

std::vector<Call> g_calls;
bool g_interrupts_on;
s32 g_sema_count[64];
s32 g_next_sema;
s32 g_rpc_result;
u32 g_rpc_pending;
u32 g_dma_id;
s32 g_dma_status;
std::function<void(GuestContext*, u32, u32, u32, u32)> g_rpc_handler;

// Copies the matching entries in call order, so a result does not follow calls logged later.
std::vector<Call> calls_to(u32 address) {
    std::vector<Call> out;
    for (const Call& c : g_calls)
        if (c.address == address) out.push_back(c);
    return out;
}

namespace {
using namespace guest;

// Each fake calls this first, so the entry holds the arguments as passed. Only the low 32 bits of
// a register are kept, and SP must point into guest memory.
void record(GuestContext* ctx, u32 address) {
    Call c{address, {}, ld<u32>(ctx, reg(ctx, SP))};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[k_arg_regs[i]].lo;
    g_calls.push_back(c);
}
// A is the address logged and R the fixed answer, such as the 5 from 0x0010F460 that the
// memory-card test expects as thread id.
template <u32 A, u32 R>
void fake_value(GuestContext* ctx, u32) {
    record(ctx, A);
    ret(ctx, R);
}
void fake_di(GuestContext* ctx, u32) {
    record(ctx, k_di);
    // The old state is read before it is cleared, so a nested call gets 0 and its caller can tell
    // that interrupts were already off.
    ret(ctx, g_interrupts_on ? 1 : 0);
    g_interrupts_on = false;
}
void fake_ei(GuestContext* ctx, u32) {
    record(ctx, k_ei);
    ret(ctx, g_interrupts_on ? 1 : 0);
    g_interrupts_on = true;
}
void fake_create_sema(GuestContext* ctx, u32) {
    record(ctx, k_create_sema);
    const s32 id = g_next_sema++;
    // The initial count is the word at +8 of the parameter block. Counters are indexed by id & 63,
    // so ids 1 and 65 would share one.
    g_sema_count[id & 63] = ld<s32>(ctx, arg<0>(ctx) + 8);
    ret(ctx, (u32)id);
}
void fake_signal(GuestContext* ctx, u32) {
    record(ctx, k_signal);
    ++g_sema_count[arg<0>(ctx) & 63];
    ret(ctx, arg<0>(ctx));
}
void fake_isignal(GuestContext* ctx, u32) {
    record(ctx, k_isignal);
    ++g_sema_count[arg<0>(ctx) & 63];
    ret(ctx, arg<0>(ctx));
}
void fake_wait(GuestContext* ctx, u32) {
    record(ctx, k_wait);
    // Does not block: a wait on 0 leaves -1, and one signal brings it back to 0.
    --g_sema_count[arg<0>(ctx) & 63];
    ret(ctx, arg<0>(ctx));
}
void fake_poll(GuestContext* ctx, u32) {
    record(ctx, k_poll);
    s32& n = g_sema_count[arg<0>(ctx) & 63];
    if (n > 0) {
        --n;
        ret(ctx, arg<0>(ctx));
    } else {
        ret(ctx, (u32)-1);
    }
}
void fake_bind(GuestContext* ctx, u32) {
    record(ctx, k_bind);
    st<u32>(ctx, arg<0>(ctx) + 36, 0x80000001);
    ret(ctx, 0);
}
void fake_rpc_call(GuestContext* ctx, u32) {
    record(ctx, k_rpc_call);
    const u32 client = arg<0>(ctx), function = arg<1>(ctx), send = arg<3>(ctx), receive = arg<5>(ctx);
    // A negative result stands for a failed call, so the handler is skipped and the reply buffers
    // stay untouched. The result is read after the handler, which may therefore set it.
    if (g_rpc_result >= 0 && g_rpc_handler) g_rpc_handler(ctx, client, function, send, receive);
    ret(ctx, (u32)g_rpc_result);
}
void fake_pending(GuestContext* ctx, u32) {
    record(ctx, k_rpc_pending);
    ret(ctx, g_rpc_pending);
}
void fake_dma_status(GuestContext* ctx, u32) {
    record(ctx, k_dma_status);
    ret(ctx, (u32)g_dma_status);
}
void fake_dma_start(GuestContext* ctx, u32) {
    record(ctx, k_dma_start);
    g_calls.back().a[7] = ld<u32>(ctx, arg<0>(ctx) + 4);  // the descriptor's destination, kept now
    ret(ctx, g_dma_id);
}
}  // namespace

void IopTest::SetUp() {
    g_calls.clear();
    g_interrupts_on = true;
    for (s32& n : g_sema_count) n = 0;
    g_next_sema = 1;
    g_rpc_result = 0;
    g_rpc_pending = 0;
    g_dma_id = 7;
    // A negative SIF DMA status means the transfer has finished.
    g_dma_status = -1;
    g_rpc_handler = nullptr;
    g_release_index = 0;
    h.install({{k_di, 4, fake_di, "func_001186A0"},
               {k_ei, 4, fake_ei, "func_001186F8"},
               {k_printf, 4, fake_value<k_printf, 0>, "func_00111888"},
               {k_cache, 4, fake_value<k_cache, 0>, "func_0010FF58"},
               {k_writeback, 4, fake_value<k_writeback, 0>, "func_00112010"},
               {k_create_sema, 4, fake_create_sema, "func_0010F660"},
               {k_delete_sema, 4, fake_value<k_delete_sema, 0>, "func_0010F670"},
               {k_signal, 4, fake_signal, "func_0010F680"},
               {k_isignal, 4, fake_isignal, "func_0010F690"},
               {k_wait, 4, fake_wait, "func_0010F6A0"},
               {k_poll, 4, fake_poll, "func_0010F6B0"},
               {k_thread_status, 4, fake_value<k_thread_status, 0>, "func_0010F560"},
               {k_rpc_init, 4, fake_value<k_rpc_init, 0>, "func_001120C0"},
               {k_bind, 4, fake_bind, "func_00112858"},
               {k_rpc_call, 4, fake_rpc_call, "func_00112A28"},
               {k_rpc_pending, 4, fake_pending, "func_00112C20"},
               {k_dma_status, 4, fake_dma_status, "func_0010FA00"},
               {k_dma_start, 4, fake_dma_start, "func_0010FA20"},
               {k_add_handler, 4, fake_value<k_add_handler, 0>, "func_00111C48"},
               {k_remove_handler, 4, fake_value<k_remove_handler, 0>, "func_00111CC0"},
               {0x0010F460, 4, fake_value<0x0010F460, 5>, "func_0010F460"},
               {0x0010F470, 4, fake_value<0x0010F470, 0>, "func_0010F470"},
               {0x0010F480, 4, fake_value<0x0010F480, 0>, "func_0010F480"},
               {0x0010F4B0, 4, fake_value<0x0010F4B0, 0>, "func_0010F4B0"},
               {0x0010F4F0, 4, fake_value<0x0010F4F0, 0>, "func_0010F4F0"},
               {0x0010F500, 4, fake_value<0x0010F500, 0>, "func_0010F500"}});
}

void IopTest::TearDown() {
    // A handler may capture a test's locals by reference, so it must not outlive the test.
    g_rpc_handler = nullptr;
}

void IopTest::put_string(u32 address, const std::string& text) {
    // The inclusive bound writes the terminating zero: "SAVE" takes five bytes.
    for (size_t i = 0; i <= text.size(); ++i) st<u8>(ctx(), address + (u32)i, i < text.size() ? (u8)text[i] : 0);
}

std::string IopTest::get_string(u32 address) {
    std::string s;
    for (u32 a = address; ld<u8>(ctx(), a); ++a) s += (char)ld<u8>(ctx(), a);
    return s;
}

}  // namespace iop_test

