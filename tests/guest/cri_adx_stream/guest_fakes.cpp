/*
 * Records guest calls made to faked addresses and models Sj ring buffers on top of those fakes. A
 * guest call lands in the shared dispatcher, which logs the arguments, sets a default result and
 * then runs the handler registered for that address. The buffer model fills an interface table
 * with such fakes, so guest code calling through an object's first word changes the host-side
 * state that tests inspect.
 */
#include "tests/guest/cri_adx_stream/guest_fakes.h"

#include <algorithm>

namespace guest_fakes {

Fakes* Fakes::current_;

void Fakes::on(u32 address, std::function<void(GuestContext*)> handler, const char* name) {
    // The dispatcher is static and gets no instance, so the object that registered last receives
    // every call.
    current_ = this;
    handlers_[address] = std::move(handler);
    h_.add(address, dispatch, name);
}

void Fakes::dispatch(GuestContext* ctx, u32 address) {
    Fakes* f = current_;
    Call c{address, {}};
    for (int i = 0; i < 8; ++i) c.a[i] = (u32)ctx->gpr[guest::k_arg_regs[i]].lo;
    f->calls.push_back(c);
    // Set before the handler runs, so that a handler's own result replaces the 0.
    guest::ret(ctx, 0);
    auto it = f->handlers_.find(address);
    if (it != f->handlers_.end() && it->second) it->second(ctx);
}

std::vector<Call> Fakes::calls_to(u32 address) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.address == address) out.push_back(c);
    return out;
}

int Fakes::order(u32 address) const {
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].address == address) return (int)i;
    return -1;
}

void fake_chunk_split(Fakes& fakes, u32 address) {
    fakes.on(address, [](GuestContext* c) {
        using guest::arg;
        u32 src = arg<0>(c), n = arg<1>(c), first = arg<2>(c), rest = arg<3>(c);
        // Both words are read before any store, so an output may overlap the source. With count 16
        // and n 10, the first part gets 10 bytes and the rest starts 10 further on with 6.
        u32 address_of = ld<u32>(c, src), count = ld<u32>(c, src + 4);
        u32 head = (s32)n < (s32)count ? n : count;
        st<u32>(c, first, address_of);
        st<u32>(c, first + 4, head);
        st<u32>(c, rest, count > head ? address_of + head : 0);
        st<u32>(c, rest + 4, count - head);
    });
}

SjBuffers::SjBuffers(Fakes& fakes, u32 table, u32 slots) : fakes_(fakes), table_(table) {
    using guest::arg;
    for (u32 slot = 0; slot <= 40; slot += 4) st<u32>(nullptr, table + slot, slots + slot);
    fakes_.on(slots + 12);  // destroy
    // reset
    fakes_.on(slots + 20, [this](GuestContext* ctx) {
        SjModel& m = at(arg<0>(ctx));
        m.start[0] = m.start[1] = m.count[1] = 0;
        m.count[0] = m.size;
        ++m.resets;
    });
    // get (sj, line, largest, chunk out): the contiguous run at the line's front
    fakes_.on(slots + 24, [this](GuestContext* ctx) {
        SjModel& m = at(arg<0>(ctx));
        u32 line = arg<1>(ctx) & 1;
        s32 largest = arg<2, s32>(ctx);
        // A run stops at the ring's end: with size 16384, start 16000 and count 1000 it yields
        // 384, and the next get yields the other 616 from offset 0.
        u32 n = std::min<u32>(m.count[line], m.size - m.start[line]);
        if (largest < 0) largest = 0;
        n = std::min<u32>(n, (u32)largest);
        st<u32>(ctx, arg<3>(ctx), m.base + m.start[line]);
        st<u32>(ctx, arg<3>(ctx) + 4, n);
        m.start[line] = (m.start[line] + n) % m.size;
        m.count[line] -= n;
    });
    // unget (sj, line, chunk): back at the line's front
    fakes_.on(slots + 28, [this](GuestContext* ctx) {
        SjModel& m = at(arg<0>(ctx));
        u32 line = arg<1>(ctx) & 1;
        u32 n = ld<u32>(ctx, arg<2>(ctx) + 4);
        // An empty chunk may carry address 0, which must not become the line's start.
        if (n == 0) return;
        m.start[line] = ld<u32>(ctx, arg<2>(ctx)) - m.base;
        m.count[line] += n;
    });
    // put (sj, line, chunk): appended at the line's end
    fakes_.on(slots + 32, [this](GuestContext* ctx) {
        SjModel& m = at(arg<0>(ctx));
        u32 line = arg<1>(ctx) & 1;
        u32 n = ld<u32>(ctx, arg<2>(ctx) + 4);
        // Only an empty line takes its start from the chunk; otherwise the chunk must directly
        // follow the line's last byte, which is not checked.
        if (m.count[line] == 0) m.start[line] = ld<u32>(ctx, arg<2>(ctx)) - m.base;
        m.count[line] += n;
        m.put_total[line] += n;
    });
    // bytes (sj, line)
    fakes_.on(slots + 36, [this](GuestContext* ctx) { guest::ret(ctx, at(arg<0>(ctx)).count[arg<1>(ctx) & 1]); });
}

SjModel& SjBuffers::make(GuestContext* ctx, u32 object, u32 base, u32 size) {
    SjModel m;
    m.object = object;
    m.base = base;
    m.size = size;
    m.count[0] = size;
    st<u32>(ctx, object, table_);
    // Making the same object again overwrites its model in place, counters included, so earlier
    // references stay valid.
    return buffers_[object] = m;
}

// Moves bytes from the free line's front to the data line without touching put_total. The caller
// must not pass more bytes than are free.
void SjBuffers::fill(GuestContext* ctx, SjModel& m, const std::vector<u8>& bytes) {
    for (u8 b : bytes) {
        u32 pos = m.start[0];
        st<u8>(ctx, m.base + pos, b);
        m.start[0] = (pos + 1) % m.size;
        --m.count[0];
        if (m.count[1] == 0) m.start[1] = pos;
        ++m.count[1];
    }
}

}  // namespace guest_fakes
