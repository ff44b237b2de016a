/*
 * Carries packets between the guest and the host code that answers for the IOP. sif_dma_to_iop
 * copies a guest transfer into IOP RAM and, if it landed on the command area, carries out the
 * command; binds and calls go through the server registry, whose handlers fill a shared reply
 * area. Answers enter a ring through sif_reply and wait until sif_deliver writes them to the
 * guest's receive buffer and runs the guest handler. Calls the other way are queued by iop_call_ee
 * and sent one at a time, after a bind if the server has no known binding.
 */
#include "iop/sif.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "audio/adxi.h"
#include "iop/iop_mem.h"
#include "iop/rpc_servers.h"
#include "runtime/interrupts.h"
#include "runtime/kernel.h"
#include "runtime/log.h"
#include "runtime/memory.h"

namespace {

constexpr u32 REPLY_SLOTS = 64;
constexpr u32 PACKET_MAX = 64;
constexpr u32 MAX_SERVERS = 64;
constexpr u32 POOL_BUFFER_BASE = 0x100000;
constexpr u32 POOL_BUFFER_STEP = 0x3000;
constexpr u32 CALL_SLOTS = 32;
constexpr u32 CALL_DATA_MAX = 4096;
constexpr u32 BINDINGS = 16;
constexpr u32 EE_NEVER_ANSWERED_VBLANKS = 120;
// Addresses the IOP puts into the packets it sends; nothing is stored there.
constexpr u32 IOP_PACKET_ADDRESS = 0x1E000;
constexpr u32 IOP_CLIENT_BASE = 0x1E100;

struct RpcServer {
    u32 id;
    const char* name;
    RpcHandler handler;
    u32 buffer;
};

struct EeCall {
    u32 server;
    u32 function;
    u32 size;
    u8 data[CALL_DATA_MAX];
};

struct EeBinding {
    u32 server;
    u32 value;   // the server value of the guest's bind answer
    u32 buffer;  // the guest's receive buffer for call data
};

// Describes the call at the head of the queue only. It is idle until iop_to_ee_send takes it up,
// binding while the guest's server value is awaited, and sent until the guest's RPC_END or the
// timeout removes it. A bind answered with 0 goes back to idle with the call still queued.
enum CallState : u32 { CALL_IDLE, CALL_BINDING, CALL_SENT };

// The call queue, its state and the bindings are used under g_call_mutex; the reply ring relies on
// its atomic indexes instead.
struct Sif {
    u32 ee_buffer;  // the guest's receive buffer; nothing is delivered while it is 0

    u8 replies[REPLY_SLOTS][PACKET_MAX];
    u32 reply_write;  // atomic: sif_pending is asked without the kernel mutex
    u32 reply_read;

    RpcServer servers[MAX_SERVERS];
    // The registry keeps just a pointer to each name, so the text made for an unknown id needs
    // storage that lasts as long as its record.
    char unknown_names[MAX_SERVERS][20];  // "unknown-%08X", one per registry record
    u32 server_count;
    u32 next_buffer = POOL_BUFFER_BASE;
    u32 current_server;

    EeCall calls[CALL_SLOTS];
    u32 call_write;
    u32 call_read;
    u32 call_state;
    u32 call_stamp;
    EeBinding bindings[BINDINGS];
    // Counts every binding made and may pass BINDINGS, so readers clamp it and the writer takes
    // the remainder.
    u32 binding_count;
};

Sif g_sif;
// Guards the call queue's indexes and state. Never destroyed: IOP threads may still queue calls
// while the process runs its exit handlers.
std::mutex& g_call_mutex = *new std::mutex;
alignas(16) u8 g_reply_area[RPC_REPLY_AREA_SIZE];

u32 word_at(const u8* p, u32 offset) {
    u32 v;
    memcpy(&v, p + offset, 4);
    return v;
}

void put_word(u8* p, u32 offset, u32 v) { memcpy(p + offset, &v, 4); }

u32 cmd_word(u32 offset) { return iop_read32(SIF_COMMAND_AREA + offset); }

RpcServer* find_server(u32 id) {
    for (u32 i = 0; i < g_sif.server_count; ++i)
        if (g_sif.servers[i].id == id) return &g_sif.servers[i];
    return nullptr;
}

// From guest memory into IOP RAM: straight copies where the source is main memory, the
// guest's read path for everything else.
void copy_guest_to_iop(GuestContext* ctx, u32 source, u32 destination, u32 size) {
    u32 d = destination & IOP_RAM_MASK;
    while (size) {
        // A transfer that passes the end of IOP RAM goes on at address 0, so each round copies no
        // further than that end.
        u32 n = IOP_RAM_SIZE - d < size ? IOP_RAM_SIZE - d : size;
        // Testing both ends is not enough: a run whose masked offset plus n passes GUEST_RAM_SIZE
        // would read beyond g_ram, so it takes the byte path, as do sources outside main memory.
        if (guest_is_ram(source) && guest_is_ram(source + n - 1) && (source & (GUEST_RAM_SIZE - 1)) + n <= GUEST_RAM_SIZE) {
            memcpy(g_iop_mem + d, g_ram + (source & (GUEST_RAM_SIZE - 1)), n);
        } else {
            for (u32 i = 0; i < n; ++i) g_iop_mem[d + i] = ld<u8>(ctx, source + i);
        }
        source += n;
        size -= n;
        d = 0;
    }
}

void copy_host_to_guest(GuestContext* ctx, u32 destination, const u8* source, u32 size) {
    // Size 0 is ruled out first, because destination + size - 1 would then name the byte before
    // the range.
    if (size && guest_is_ram(destination) && guest_is_ram(destination + size - 1) &&
        (destination & (GUEST_RAM_SIZE - 1)) + size <= GUEST_RAM_SIZE) {
        memcpy(g_ram + (destination & (GUEST_RAM_SIZE - 1)), source, size);
        return;
    }
    for (u32 i = 0; i < size; ++i) st<u8>(ctx, destination + i, source[i]);
}

void copy_iop_to_guest(GuestContext* ctx, u32 destination, u32 source, u32 size) {
    u8 chunk[4096];
    while (size) {
        u32 n = size < sizeof chunk ? size : (u32)sizeof chunk;
        iop_copy_out(chunk, source, n);
        copy_host_to_guest(ctx, destination, chunk, n);
        destination += n;
        source += n;
        size -= n;
    }
}

// The 48-byte RPC_END answering the packet now in the command area.
void reply_rpc_end(u32 answered, u32 server, u32 buffer) {
    u8 p[48] = {};
    put_word(p, 0, 48);
    put_word(p, 8, SIF_CMD_RPC_END);
    // Bytes 16 to 31 of the request go back unchanged, so the answer carries the same packet and
    // client fields. The command area must still hold the request at this point.
    iop_copy_out(p + 16, SIF_COMMAND_AREA + 16, 16);
    put_word(p, 32, answered);
    put_word(p, 36, server);
    put_word(p, 40, buffer);
    put_word(p, 44, buffer);
    sif_reply(p, 48);
}

void rpc_bind() {
    u32 id = cmd_word(32);
    RpcServer* s = find_server(id);
    // An unknown id gets a record on its first bind, so the guest receives a usable server and
    // buffer. If a real handler registers under that id later, it takes over the record and the
    // buffer address stays valid.
    if (!s && g_sif.server_count < MAX_SERVERS) {
        // server_count is the index of the record about to be added, so each name slot belongs to
        // one record.
        char* name = g_sif.unknown_names[g_sif.server_count];
        snprintf(name, sizeof g_sif.unknown_names[0], "unknown-%08X", id);
        rpc_register_server(id, name, sif_unknown_server);
        s = find_server(id);
    }
    if (!s) {
        log_line("iop", "bind to server %08X (%s)", id, "not implemented");
        // With the registry full, the bind is answered with server 0 and buffer 0, so the guest
        // isn't left waiting.
        reply_rpc_end(SIF_CMD_RPC_BIND, 0, 0);
        return;
    }
    log_line("iop", "bind to server %08X (%s)", id, s->name);
    reply_rpc_end(SIF_CMD_RPC_BIND, id, s->buffer);
}

void rpc_call(GuestContext* ctx) {
    u32 function = cmd_word(32);
    u32 request_size = cmd_word(36);
    u32 answer_address = cmd_word(40);
    u32 answer_size = cmd_word(44);
    u32 id = cmd_word(52);
    RpcServer* s = find_server(id);
    // The answer is cut to the size of the reply area and zeroed first, so bytes a handler doesn't
    // write reach the guest as 0 rather than as remains of an earlier call. The handler's returned
    // length isn't used.
    u32 limited = answer_size < RPC_REPLY_AREA_SIZE ? answer_size : RPC_REPLY_AREA_SIZE;
    memset(g_reply_area, 0, limited);

    if (s && s->handler) {
        // Pool buffers lie 0x3000 apart, so a longer request reaches into the next server's
        // buffer. A server moved below the pool, as rssd is, has no such limit and isn't reported.
        if (request_size > 0x3000 && s->buffer >= POOL_BUFFER_BASE)
            log_line("iop", "call to %s: %u bytes overflow its receive buffer", s->name, request_size);
        // The handler reads the request in place: it must not run past the end of IOP RAM.
        u32 buffer = s->buffer & IOP_RAM_MASK;
        u32 in_ram = IOP_RAM_SIZE - buffer;
        u32 passed = request_size;
        if (passed > in_ram) {
            log_line("iop", "call to %s: %u request bytes run past the end of IOP RAM, %u passed", s->name,
                     request_size, in_ram);
            passed = in_ram;
        }
        // Lets a handler that serves several ids find out, through rpc_current_server, which one
        // was called. The value stays after the handler returns.
        g_sif.current_server = id;
        s->handler(ctx, function, g_iop_mem + buffer, passed, g_reply_area, limited);
    } else {
        log_line("iop", "call %08X fn %u (%u bytes in, %u out): server not implemented", id, function, request_size,
                 answer_size);
    }
    // The answer data goes into guest memory before the RPC_END is queued, so it is already there
    // when the guest learns that the call has ended.
    if (limited && answer_address) copy_host_to_guest(ctx, answer_address, g_reply_area, limited);
    reply_rpc_end(SIF_CMD_RPC_CALL, id, s ? s->buffer : 0);
}

void rpc_rdata(GuestContext* ctx) {
    // Word 32 is the source in IOP RAM, word 36 the guest destination and word 40 the size. The
    // copy comes before the RPC_END that reports it done.
    copy_iop_to_guest(ctx, cmd_word(36), cmd_word(32), cmd_word(40));
    u8 p[48] = {};
    put_word(p, 0, 48);
    put_word(p, 8, SIF_CMD_RPC_END);
    iop_copy_out(p + 16, SIF_COMMAND_AREA + 16, 16);
    put_word(p, 32, SIF_CMD_RPC_RDATA);
    sif_reply(p, 48);
}

// IOP->EE calls. All of these run with the call mutex held.

u32 calls_waiting() { return (g_sif.call_write - g_sif.call_read + CALL_SLOTS) % CALL_SLOTS; }

// Frees the head slot, which iop_call_ee may then refill, so the caller must be finished with its
// reference to that call.
void drop_head_call() { g_sif.call_read = (g_sif.call_read + 1) % CALL_SLOTS; }

// The call data is written straight into the guest's buffer, while the packet still waits in the
// reply ring. A second call to the same server would overwrite that data, which is one reason the
// next call waits for an RPC_END or the timeout.
void iop_to_ee_packet(GuestContext* ctx, u32 server_value, u32 buffer, const EeCall& call) {
    copy_host_to_guest(ctx, buffer, call.data, call.size);
    u8 p[56] = {};
    put_word(p, 0, 56);
    put_word(p, 8, SIF_CMD_RPC_CALL);
    put_word(p, 20, IOP_PACKET_ADDRESS);
    put_word(p, 28, IOP_CLIENT_BASE + call.server);
    put_word(p, 32, call.function);
    put_word(p, 36, call.size);
    put_word(p, 48, 1);
    put_word(p, 52, server_value);
    sif_reply(p, 56);
}

void iop_to_ee_send(GuestContext* ctx) {
    u32 waiting = calls_waiting();
    if (!waiting) return;
    if (g_verbosity > 2) log_line("iop", "IOP->EE queue: %d waiting, busy %d", (int)waiting, (int)g_sif.call_state);
    // Only one call is under way at a time; rpc_end_from_ee or sif_poll sets the state back to
    // idle before the next can start.
    if (g_sif.call_state != CALL_IDLE) return;
    const EeCall& call = g_sif.calls[g_sif.call_read];
    u32 known = g_sif.binding_count < BINDINGS ? g_sif.binding_count : BINDINGS;
    for (u32 i = 0; i < known; ++i) {
        const EeBinding& b = g_sif.bindings[i];
        // A server bound earlier is called directly. Without a match, a bind goes out first and
        // the call itself follows from rpc_end_from_ee.
        if (b.server == call.server && b.value != 0) {
            iop_to_ee_packet(ctx, b.value, b.buffer, call);
            g_sif.call_state = CALL_SENT;
            g_sif.call_stamp = vblank_count();
            return;
        }
    }
    u8 p[36] = {};
    put_word(p, 0, 36);
    put_word(p, 8, SIF_CMD_RPC_BIND);
    put_word(p, 20, IOP_PACKET_ADDRESS);
    put_word(p, 28, IOP_CLIENT_BASE + call.server);
    put_word(p, 32, call.server);
    sif_reply(p, 36);
    g_sif.call_state = CALL_BINDING;
}

// The guest's RPC_END: the answer to a bind or a call the IOP sent.
void rpc_end_from_ee(GuestContext* ctx) {
    u32 answered = cmd_word(32);
    if (g_verbosity > 2) log_line("iop", "RPC_END from the EE for %08X", answered);
    std::lock_guard<std::mutex> lock(g_call_mutex);
    // An answer may come after sif_poll has given its call up; with nothing queued there is no
    // head call to match it to.
    if (!calls_waiting()) return;
    const EeCall& call = g_sif.calls[g_sif.call_read];
    if (answered == SIF_CMD_RPC_BIND && g_sif.call_state == CALL_BINDING) {
        u32 value = cmd_word(36);
        // The call stays at the head and the state returns to idle, so the sif_poll that ends this
        // same transfer sends the bind again. This repeats until the guest has registered the
        // server.
        if (value == 0) {
            log_line("iop", "EE server %X not registered yet", call.server);
            g_sif.call_state = CALL_IDLE;
            return;
        }
        // The bindings form a ring: the 17th overwrites the first, and a later call to the server
        // that lost its place binds anew.
        EeBinding& b = g_sif.bindings[g_sif.binding_count % BINDINGS];
        b = {call.server, value, cmd_word(40)};
        ++g_sif.binding_count;
        iop_to_ee_packet(ctx, b.value, b.buffer, call);
        g_sif.call_state = CALL_SENT;
        g_sif.call_stamp = vblank_count();
    } else if (answered == SIF_CMD_RPC_CALL && g_sif.call_state == CALL_SENT) {
        // Both steps must come before iop_to_ee_send: it returns at once unless the state is idle,
        // and it would send the finished call again if that were still the head.
        g_sif.call_state = CALL_IDLE;
        drop_head_call();
        iop_to_ee_send(ctx);
    }
}

void init_cmd(const char* name) {
    // Dropping the top three bits turns a segment address into a physical one: 0xA0012340 becomes
    // 0x00012340.
    u32 buffer = cmd_word(16) & 0x1FFFFFFF;
    __atomic_store_n(&g_sif.ee_buffer, buffer, __ATOMIC_RELAXED);
    log_line("iop", "%s: EE receive buffer %08X", name, buffer);
}

}  // namespace

void sif_start() {
    sif_init_registers();
    register_rpc_servers();
}

void sif_dma_to_iop(GuestContext* ctx, u32 guest_source, u32 iop_destination, u32 size) {
    // The copy has to come first, since the command is read back from IOP RAM through cmd_word.
    copy_guest_to_iop(ctx, guest_source, iop_destination, size);
    u32 destination = iop_destination & IOP_RAM_MASK;
    adxi_sif_packet(ctx, destination, size);
    // A transfer too short to hold a header brings no new packet: the one before it stays
    // unread rather than being carried out a second time.
    if (destination == SIF_COMMAND_AREA && size < 16) {
        log_line("iop", "command packet of %u bytes ignored", size);
    } else if (destination == SIF_COMMAND_AREA) {
        u32 command = cmd_word(8);
        switch (command) {
        case SIF_CMD_CHANGE_SADDR: init_cmd("CHANGE_SADDR"); break;
        case SIF_CMD_INIT_CMD: {
            init_cmd("INIT_CMD");
            u32 option = cmd_word(12);
            log_line("iop", "INIT_CMD opt %u", option);
            if (option == 1) {
                u8 p[24] = {};
                put_word(p, 0, 24);
                put_word(p, 8, SIF_CMD_SET_SREG);
                put_word(p, 20, 1);
                sif_reply(p, 24);
            }
            break;
        }
        case SIF_CMD_SET_SREG: break;
        case SIF_CMD_RPC_END: rpc_end_from_ee(ctx); break;
        case SIF_CMD_RPC_BIND: rpc_bind(); break;
        case SIF_CMD_RPC_CALL: rpc_call(ctx); break;
        case SIF_CMD_RPC_RDATA: rpc_rdata(ctx); break;
        default: log_line("iop", "command %08X not implemented", command); break;
        }
    }
    // Calls that a handler queued during this transfer go out here, behind the RPC_END of the
    // request that caused them.
    sif_poll(ctx);
}

void sif_reply(const u8* packet, u32 size) {
    if (size > PACKET_MAX) size = PACKET_MAX;
    u32 w = __atomic_load_n(&g_sif.reply_write, __ATOMIC_RELAXED);
    // One slot stays empty so that a full ring differs from an empty one, which leaves room for 63
    // packets. A packet that finds the ring full is logged and dropped.
    u32 next = (w + 1) % REPLY_SLOTS;
    if (next == __atomic_load_n(&g_sif.reply_read, __ATOMIC_ACQUIRE)) {
        log_line("iop", "reply queue full");
        return;
    }
    memset(g_sif.replies[w], 0, PACKET_MAX);
    memcpy(g_sif.replies[w], packet, size);
    // The release store makes the slot visible only after its bytes are written; it pairs with the
    // acquire load in sif_pending.
    __atomic_store_n(&g_sif.reply_write, next, __ATOMIC_RELEASE);
    __atomic_store_n(&g_interrupt_pending, 1u, __ATOMIC_RELAXED);
}

int sif_pending() {
    // Packets queued before the guest has named its receive buffer stay in the ring until init_cmd
    // stores the address.
    if (!__atomic_load_n(&g_sif.ee_buffer, __ATOMIC_RELAXED)) return 0;
    return __atomic_load_n(&g_sif.reply_write, __ATOMIC_ACQUIRE) != __atomic_load_n(&g_sif.reply_read, __ATOMIC_RELAXED);
}

void sif_deliver(GuestContext* ctx, void (*handler)(GuestContext*)) {
    while (sif_pending()) {
        u32 r = g_sif.reply_read;
        const u8* p = g_sif.replies[r];
        // The size is the low byte of word 0, which is enough for the packets built here, of 24 to
        // 56 bytes.
        u32 size = p[0];
        u32 buffer = g_sif.ee_buffer;
        for (u32 off = 0; off < size && off < PACKET_MAX; off += 4) st<u32>(ctx, buffer + off, word_at(p, off));
        u32 command = word_at(p, 8);
        // The slot is released before the handler runs, so packets queued meanwhile have room and
        // the loop picks them up. After this store p may be overwritten, which is why the command
        // was read first.
        __atomic_store_n(&g_sif.reply_read, (r + 1) % REPLY_SLOTS, __ATOMIC_RELEASE);
        if (g_verbosity > 2) log_line("iop", "-> EE packet %08X (%u bytes) at %08X", command, size, buffer);
        if (handler) handler(ctx);
    }
}

void sif_poll(GuestContext* ctx) {
    std::lock_guard<std::mutex> lock(g_call_mutex);
    // A call sent at blank 1000 is dropped at blank 1121, the first at which more than 120 have
    // passed. Without this, one unanswered call would block all those behind it.
    if (g_sif.call_state == CALL_SENT && vblank_count() - g_sif.call_stamp > EE_NEVER_ANSWERED_VBLANKS) {
        const EeCall& call = g_sif.calls[g_sif.call_read];
        log_line("iop", "the EE never answered call %X fn %X", call.server, call.function);
        g_sif.call_state = CALL_IDLE;
        drop_head_call();
    }
    iop_to_ee_send(ctx);
}

void iop_call_ee(u32 ee_server, u32 function, const u8* data, u32 size) {
    {
        std::lock_guard<std::mutex> lock(g_call_mutex);
        // As in the reply ring, one slot stays empty, so at most 31 calls wait.
        u32 next = (g_sif.call_write + 1) % CALL_SLOTS;
        if (next == g_sif.call_read) {
            log_line("iop", "IOP->EE queue full: call %X fn %X lost", ee_server, function);
            return;
        }
        if (size > CALL_DATA_MAX) {
            log_line("iop", "IOP->EE call of %u bytes cut", size);
            size = CALL_DATA_MAX;
        }
        EeCall& call = g_sif.calls[g_sif.call_write];
        call.server = ee_server;
        call.function = function;
        call.size = size;
        if (size) memcpy(call.data, data, size);
        g_sif.call_write = next;
    }
    // No packet is built here: sending writes to guest memory and needs a guest context, which
    // sif_poll has and this caller may not.
    __atomic_store_n(&g_interrupt_pending, 1u, __ATOMIC_RELAXED);
}

int rpc_register_server(u32 id, const char* name, RpcHandler handler) {
    // Registering an id again swaps the name and handler but keeps the buffer, whose address the
    // guest may already hold from a bind answer.
    if (RpcServer* s = find_server(id)) {
        s->name = name;
        s->handler = handler;
        return 0;
    }
    if (g_sif.server_count >= MAX_SERVERS) {
        log_line("iop", "server %08X (%s) not registered: %u servers already", id, name, MAX_SERVERS);
        return -1;
    }
    // Buffers follow the order of registration: the first server gets 0x100000, the second
    // 0x103000.
    g_sif.servers[g_sif.server_count++] = {id, name, handler, g_sif.next_buffer};
    g_sif.next_buffer += POOL_BUFFER_STEP;
    return 0;
}

// Does nothing for an unregistered id. It should run before the guest binds, because the bind
// answer carries the address.
void rpc_set_server_buffer(u32 id, u32 iop_address) {
    for (u32 i = 0; i < g_sif.server_count; ++i)
        if (g_sif.servers[i].id == id) g_sif.servers[i].buffer = iop_address;
}

u32 rpc_server_buffer(u32 id) {
    const RpcServer* s = find_server(id);
    return s ? s->buffer : 0;
}

u32 rpc_current_server() { return g_sif.current_server; }

u32 sif_unknown_server(GuestContext*, u32 function, const u8*, u32 request_size, u8*, u32 reply_size) {
    log_line("iop", "call to an unknown server, fn %u (%u bytes in, %u out)", function, request_size, reply_size);
    return 0;
}

// Packet bytes, call data and names are left in place, since the zeroed indexes and counts put
// them out of use. The registry ends up empty, so sif_start has to run again before the host
// servers can be bound.
void sif_reset() {
    std::lock_guard<std::mutex> lock(g_call_mutex);
    g_sif.ee_buffer = 0;
    g_sif.reply_write = g_sif.reply_read = 0;
    memset(g_sif.servers, 0, sizeof g_sif.servers);
    g_sif.server_count = 0;
    g_sif.next_buffer = POOL_BUFFER_BASE;
    g_sif.current_server = 0;
    g_sif.call_write = g_sif.call_read = 0;
    g_sif.call_state = CALL_IDLE;
    g_sif.call_stamp = 0;
    memset(g_sif.bindings, 0, sizeof g_sif.bindings);
    g_sif.binding_count = 0;
}
