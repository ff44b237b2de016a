/*
 * Answers the guest's RPC requests on the host. A table ties server ids to handlers, and
 * register_rpc_servers passes it to the SIF layer, which calls a handler with the request bytes in
 * IOP RAM and a reply area to fill. A few handlers do work, such as giving out heap addresses,
 * loading modules, opening pad ports or queueing calls back to the guest, while the stubs just
 * log. They share g_servers, which holds the heap top, the module ids, the counters and the
 * settings cached from the environment.
 */
#include "iop/rpc_servers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/adxi.h"
#include "iop/irx.h"
#include "iop/pad.h"
#include "iop/sif.h"
#include "runtime/log.h"

namespace {

constexpr u32 IOP_HEAP_BASE = 0x140000;
constexpr u32 IOP_HEAP_END = 0x200000;
constexpr u32 RSSD_BUFFER = 0xE0000;
constexpr u32 RSSD_ID = 0x900;
constexpr u32 GAME_EE_SERVER = 0x901;

struct HostServers {
    u64 heap_top = IOP_HEAP_BASE;  // only grows; past the end every request fails
    u32 next_module_id = 1;
    s32 rssd_hle = -1;  // KVORAN_RSSD_HLE, read on first use
    u32 rssd_reply_counter = 1;
    u32 rssd_calls[256];
    u32 rssd_dump_sequence;
    // Set once the environment has been read. The folder pointer can't show this itself, because
    // null is also a valid result.
    s32 rssd_dump_read;
    const char* rssd_dump_folder;
};

HostServers g_servers;

// Word i of a request; 0 past its end.
u32 request_word(const u8* request, u32 request_size, u32 i) {
    // The sum is 64-bit so that a large i can't wrap past the test. A partial word counts as
    // absent: a 6-byte request has word 0, but word 1 reads as 0.
    if ((u64)4 * i + 4 > request_size) return 0;
    u32 v;
    memcpy(&v, request + 4 * i, 4);
    return v;
}

void put_word(u8* reply, u32 i, u32 v) { memcpy(reply + 4 * i, &v, 4); }

bool setting_on(const char* name) {
    const char* v = getenv(name);
    return v && atoi(v) != 0;
}

bool rssd_hle() {
    if (g_servers.rssd_hle < 0) g_servers.rssd_hle = setting_on("KVORAN_RSSD_HLE");
    return g_servers.rssd_hle != 0;
}

const char* rssd_dump_folder() {
    if (!g_servers.rssd_dump_read) {
        g_servers.rssd_dump_read = 1;
        const char* v = getenv("KVORAN_RSSD_DUMP");
        g_servers.rssd_dump_folder = v && *v ? v : nullptr;
    }
    return g_servers.rssd_dump_folder;
}

// The reply is left untouched, so the guest receives the zeros that rpc_call put into the reply
// area beforehand.
#define LOGGING_SERVER(handler, name)                                                                  \
    u32 handler(GuestContext*, u32 function, const u8* request, u32 request_size, u8*, u32 reply_size) { \
        rpc_log_call(name, function, request, request_size, reply_size);                               \
        return 0;                                                                                      \
    }

LOGGING_SERVER(rpc_stub_fileio, "fileio")
LOGGING_SERVER(rpc_stub_cdvd_init, "cdvd-init")
LOGGING_SERVER(rpc_stub_cdvd_scmd, "cdvd-scmd")
LOGGING_SERVER(rpc_stub_cdvd_ncmd, "cdvd-ncmd")
LOGGING_SERVER(rpc_stub_cdvd_search, "cdvd-search")
LOGGING_SERVER(rpc_stub_cdvd_ready, "cdvd-ready")
LOGGING_SERVER(rpc_stub_pad_ext, "pad-ext")
LOGGING_SERVER(rpc_stub_mcserv, "mcserv")
LOGGING_SERVER(rpc_stub_libsd, "libsd")
LOGGING_SERVER(rpc_stub_dbc, "dbc")
LOGGING_SERVER(rpc_stub_mc2, "mc2")

#undef LOGGING_SERVER

struct HostServer {
    u32 id;
    const char* name;
    RpcHandler handler;
};

const HostServer k_host_servers[] = {
    {0x80000001, "fileio", rpc_stub_fileio},
    {0x80000003, "iopheap", iopheap_server},
    {0x80000006, "loadfile", loadfile_server},
    {0x80000592, "cdvd-init", rpc_stub_cdvd_init},
    {0x80000593, "cdvd-scmd", rpc_stub_cdvd_scmd},
    {0x80000595, "cdvd-ncmd", rpc_stub_cdvd_ncmd},
    {0x80000596, "cdvd-search", rpc_stub_cdvd_search},
    {0x80000597, "cdvd-ready", rpc_stub_cdvd_ready},
    {0x80000100, "pad", pad_server},
    {0x80000101, "pad-ext", rpc_stub_pad_ext},
    {0x80000400, "mcserv", rpc_stub_mcserv},
    {0x80000701, "libsd", rpc_stub_libsd},
    {RSSD_ID, "rssd", rssd_server},
    {0x80001300, "dbc", rpc_stub_dbc},
    {0x90000200, "cri-adxi", adxi_server},
    {0x80001400, "mc2", rpc_stub_mc2},
};

void rssd_dump(u32 function, const u8* request, u32 request_size) {
    const char* folder = rssd_dump_folder();
    if (!folder) return;
    char path[1024];
    // The sequence number keeps the files in call order and their names distinct: a first call of
    // function 32 with 64 bytes gives 00000_020_64.bin.
    snprintf(path, sizeof path, "%s/%05u_%03X_%u.bin", folder, g_servers.rssd_dump_sequence++, function, request_size);
    FILE* f = fopen(path, "wb");
    if (!f) return;
    if (request_size) fwrite(request, 1, request_size, f);
    fclose(f);
}

}  // namespace

void register_rpc_servers() {
    for (const HostServer& s : k_host_servers) rpc_register_server(s.id, s.name, s.handler);
    // Has to follow the loop, because rpc_set_server_buffer changes only ids that are already
    // registered. It replaces the pool address given at registration.
    rpc_set_server_buffer(RSSD_ID, RSSD_BUFFER);
}

void rpc_log_call(const char* name, u32 function, const u8* request, u32 request_size, u32 reply_size) {
    char text[65];
    u32 n = request_size < 64 ? request_size : 64;
    // Bytes outside printable ASCII become dots, so a binary request stays on one log line and an
    // embedded zero doesn't cut the text short.
    for (u32 i = 0; i < n; ++i) text[i] = request[i] >= 0x20 && request[i] < 0x7F ? (char)request[i] : '.';
    text[n] = 0;
    log_line("iop", "%s fn %u, %u bytes in, %u out: \"%s\"", name, function, request_size, reply_size, text);
}

u32 iopheap_server(GuestContext*, u32 function, const u8* request, u32 request_size, u8* reply, u32 reply_size) {
    if (function == 1) {
        // Sizes are rounded up to 64 bytes, so 100 takes 128 and later addresses stay 64-byte
        // aligned. The 64-bit sum keeps a size near 0xFFFFFFFF from wrapping to a small one.
        u64 size = ((u64)request_word(request, request_size, 0) + 63) & ~(u64)63;
        u64 address = g_servers.heap_top;
        g_servers.heap_top += size;
        // A block that ends exactly at IOP_HEAP_END still fits. On failure the guest gets address
        // 0, and heap_top stays past the end.
        if (g_servers.heap_top > IOP_HEAP_END) {
            log_line("iop", "IOP heap exhausted");
            address = 0;
        }
        log_line("iop", "iopheap alloc %u bytes -> %08X", (u32)size, (u32)address);
        if (reply_size < 4) return 0;
        put_word(reply, 0, (u32)address);
        return 4;
    }
    // Answers 0 and leaves heap_top alone, so no space comes back to the heap.
    if (function == 2) {
        if (reply_size < 4) return 0;
        put_word(reply, 0, 0);
        return 4;
    }
    rpc_log_call("iopheap", function, request, request_size, reply_size);
    return 0;
}

u32 loadfile_server(GuestContext*, u32 function, const u8* request, u32 request_size, u8* reply, u32 reply_size) {
    if (function == 255) {
        if (reply_size < 4) return 0;
        memcpy(reply, "2800", 4);
        return 4;
    }
    if (function == 0 || function == 1) {
        char path[256] = {};
        // The path starts at byte 8 and ends at a zero byte, at the end of the request or after
        // 255 characters; the zeroed array supplies the terminator.
        for (u32 i = 0; i + 8 < request_size && i < sizeof path - 1 && request[8 + i]; ++i) path[i] = (char)request[8 + i];
        log_line("iop", "LoadModule %s", path);
        // Just these two drivers are really loaded, and only while the host replacement is off.
        // The match is case-sensitive and needs the backslash before the name.
        if (!rssd_hle() && (strstr(path, "\\SSD.IRX") || strstr(path, "\\RSSD.IRX"))) {
            // A driver that does not stay resident leaves the server where it was bound, with the
            // host replacement or a driver that runs, whenever its threads register theirs.
            if (iop_load_module(path) != 0) log_line("iop", "%s could not run: the sound effects stay silent", path);
        }
        // An id is given out whether or not a driver was loaded or could run, so the guest sees
        // each load succeed. Ids start at 1.
        u32 id = g_servers.next_module_id++;
        if (reply_size < 8) return 0;
        put_word(reply, 0, id);
        put_word(reply, 1, 0);
        return 8;
    }
    rpc_log_call("loadfile", function, request, request_size, reply_size);
    return 0;
}

u32 pad_server(GuestContext*, u32 function, const u8* request, u32 request_size, u8* reply, u32 reply_size) {
    // Words 1, 2 and 4 are the port, the slot and the guest buffer. Words missing from a short
    // request read as 0, and a buffer of 0 makes pad_update skip the port.
    if (function == 1 && request_word(request, request_size, 0) == 1)
        pad_open_port(request_word(request, request_size, 1), request_word(request, request_size, 2),
                      request_word(request, request_size, 4));
    if (reply_size >= 16) {
        memset(reply, 0, 16);
        put_word(reply, 3, 1);
    }
    char words[201];
    u32 used = 0;
    words[0] = 0;
    // Each word takes nine characters, so the limit of 12 words uses 108 of the 201.
    for (u32 i = 0; i < 12 && 4 * i + 4 <= request_size && used + 9 < sizeof words; ++i)
        used += (u32)snprintf(words + used, sizeof words - used, "%08X ", request_word(request, request_size, i));
    log_line("iop", "pad fn %u, %u in, %u out: %s", function, request_size, reply_size, words);
    return reply_size >= 16 ? 16 : 0;
}

u32 rssd_server(GuestContext*, u32 function, const u8* request, u32 request_size, u8* reply, u32 reply_size) {
    if (reply_size >= 8) {
        memset(reply, 0, reply_size < 32 ? reply_size : 32);
        // Function 85 always gets 1 in the second word, where the others get the running counter.
        // It still advances the counter: if it is the first call, the next function gets 2.
        if (function == 85) {
            put_word(reply, 0, 85);
            put_word(reply, 1, 1);
        } else {
            put_word(reply, 0, function & 0xFFFF);
            put_word(reply, 1, g_servers.rssd_reply_counter);
        }
        ++g_servers.rssd_reply_counter;
    }
    bool log_it = g_verbosity >= 2;
    // The first call of each function below 256 is logged at any verbosity; repeats, and functions
    // from 256 up, need verbosity 2.
    if (function < 256 && g_servers.rssd_calls[function]++ == 0) log_it = true;
    if (log_it) log_line("rssd", "fn %u (%u bytes in, %u out): not implemented", function, request_size, reply_size);

    if (function == 1) {
        u8 data[32] = {};
        u32 word = 0x04052700;
        memcpy(data + 16, &word, 4);
        // This only queues a copy of the data, so the local array may go out of scope. The call
        // leaves from sif_poll, after rpc_call has queued the RPC_END for this request.
        iop_call_ee(GAME_EE_SERVER, 0xF0, data, sizeof data);
    }
    rssd_dump(function, request, request_size);
    if (function == 32 || function == 33) {
        u8 data[32] = {};
        iop_call_ee(GAME_EE_SERVER, 0x25, data, sizeof data);
    }
    return reply_size < 32 ? reply_size : 32;
}

// The cached settings return to their unread state. The dump sequence restarts at 0 too, so a
// later dump with the same name replaces the earlier file.
void rpc_servers_reset() { g_servers = HostServers{}; }
