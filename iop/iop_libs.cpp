// The IOP kernel libraries' replacements that do not touch the threads: memory, console output,
// SIF RPC, files and CD reads over the disc image, and the sound library over the SPU2.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/spu2.h"
#include "devices/disc.h"
#include "iop/iop_events.h"
#include "iop/iop_kernel.h"
#include "iop/iop_mem.h"
#include "iop/iop_threads.h"
#include "iop/irx.h"
#include "iop/sif.h"
#include "runtime/log.h"

// Answers the kernel-library calls of interpreted modules on the host: this table pairs a library
// name and export number with a handler, and iop_find_export searches it. A handler takes its
// arguments through iop_arg, works on IOP RAM, the disc, the SPU2 or the RPC layer, and leaves its
// result in r2. File handles, RPC clients and RPC servers live in g_libs until iop_libs_reset. A
// server registered while its module is still starting waits for iop_module_start_ended, which
// binds it or leaves it unbound. File and CD reads share read_disc_to_iop and are complete when
// the handler returns.
const IopExport g_iop_exports[] = {
    {"sysmem", 4, iop_sysmem_alloc_sys_memory},
    {"sysmem", 5, iop_sysmem_free_sys_memory},
    {"sysmem", 7, iop_sysmem_query_max_free_mem_size},
    {"sysmem", 14, iop_stdio_printf},
    {"loadcore", 6, iop_loadcore_register_library_entries},
    {"stdio", 4, iop_stdio_printf},
    {"intrman", 17, iop_intrman_cpu_suspend_intr},
    {"intrman", 18, iop_intrman_cpu_resume_intr},
    {"thbase", 4, iop_thbase_create_thread},
    {"thbase", 5, iop_thbase_delete_thread},
    {"thbase", 6, iop_thbase_start_thread},
    {"thbase", 10, iop_thbase_terminate_thread},
    {"thbase", 20, iop_thbase_get_thread_id},
    {"thbase", 24, iop_thbase_sleep_thread},
    {"thbase", 25, iop_thbase_wakeup_thread},
    {"thbase", 26, iop_thbase_iwakeup_thread},
    {"thbase", 33, iop_thbase_delay_thread},
    {"thbase", 39, iop_thbase_usec_to_sysclock},
    {"thsemap", 4, iop_thsemap_create_sema},
    {"thsemap", 5, iop_thsemap_delete_sema},
    {"thsemap", 6, iop_thsemap_signal_sema},
    {"thsemap", 7, iop_thsemap_isignal_sema},
    {"thsemap", 8, iop_thsemap_wait_sema},
    {"thsemap", 9, iop_thsemap_poll_sema},
    {"timrman", 4, iop_timrman_alloc_hard_timer},
    {"timrman", 6, iop_timrman_free_hard_timer},
    {"timrman", 10, iop_timrman_get_timer_counter},
    {"timrman", 20, iop_timrman_set_timer_handler},
    {"timrman", 22, iop_timrman_setup_hard_timer},
    {"timrman", 23, iop_timrman_start_hard_timer},
    {"timrman", 24, iop_timrman_stop_hard_timer},
    {"vblank", 5, iop_vblank_wait_vblank_end},
    {"sifman", 5, iop_sifman_init},
    {"sifman", 29, iop_sifman_check_init},
    {"sifcmd", 14, iop_sifcmd_init_rpc},
    {"sifcmd", 15, iop_sifcmd_bind_rpc},
    {"sifcmd", 16, iop_sifcmd_call_rpc},
    {"sifcmd", 17, iop_sifcmd_register_rpc},
    {"sifcmd", 18, iop_sifcmd_check_stat_rpc},
    {"sifcmd", 19, iop_sifcmd_set_rpc_queue},
    {"sifcmd", 22, iop_sifcmd_rpc_loop},
    {"sifcmd", 24, iop_sifcmd_remove_rpc},
    {"sifcmd", 25, iop_sifcmd_remove_rpc_queue},
    {"ioman", 4, iop_ioman_open},
    {"ioman", 5, iop_ioman_close},
    {"ioman", 6, iop_ioman_read},
    {"ioman", 8, iop_ioman_lseek},
    {"cdvdman", 6, iop_cdvdman_read},
    {"cdvdman", 8, iop_cdvdman_get_error},
    {"cdvdman", 11, iop_cdvdman_sync},
    {"libsd", 4, iop_libsd_init},
    {"libsd", 5, iop_libsd_set_param},
    {"libsd", 6, iop_libsd_get_param},
    {"libsd", 7, iop_libsd_set_switch},
    {"libsd", 8, iop_libsd_get_switch},
    {"libsd", 9, iop_libsd_set_addr},
    {"libsd", 10, iop_libsd_get_addr},
    {"libsd", 11, iop_libsd_set_core_attr},
    {"libsd", 12, iop_libsd_get_core_attr},
    {"libsd", 17, iop_libsd_voice_trans},
    {"libsd", 18, iop_libsd_block_trans},
    {"libsd", 19, iop_libsd_voice_trans_status},
    {"libsd", 20, iop_libsd_block_trans_status},
    {"libsd", 23, iop_libsd_set_effect_attr},
    {"libsd", 24, iop_libsd_get_effect_attr},
    {"libsd", 25, iop_libsd_clear_effect_work_area},
    {"libsd", 26, iop_libsd_set_trans_intr_handler},
    {"libsd", 27, iop_libsd_set_spu2_intr_handler},
};
const u32 g_iop_export_count = sizeof g_iop_exports / sizeof g_iop_exports[0];
// Adding or dropping a row means changing this number too, so the table cannot change size
// unnoticed.
static_assert(sizeof g_iop_exports / sizeof g_iop_exports[0] == 68, "the IOP module export table has 68 records");

namespace {

constexpr u32 FILE_HANDLES = 8;
// Open files get descriptors 3 to 10, one for each of the eight handles; handle_of refuses numbers
// outside that range.
constexpr u32 FIRST_DESCRIPTOR = 3;
constexpr u32 BOUND_CLIENTS = 8;
constexpr u32 MODULE_SERVERS = 8;
// No new character or conversion is begun once 448 characters are out. The last conversion may
// still run past that mark, up to the 511 characters append_text allows, which leaves a byte for
// the terminator.
constexpr u32 TTY_STOP = 448;
constexpr u32 TTY_BUFFER = 512;
// Disc reads into IOP RAM go through a host buffer this large at a time.
constexpr u32 READ_CHUNK_SECTORS = 32;

// IOP kernel result codes.
constexpr s32 KE_NOFILE = -2;
constexpr s32 KE_EIO = -5;
constexpr s32 KE_EBADF = -9;
constexpr s32 KE_EMFILE = -24;

// sector is where the file starts on the disc; size and position count bytes. position may lie
// beyond size after a seek.
struct IopFileHandle {
    u32 in_use;
    u32 sector;
    u32 size;
    u32 position;
};

// client is the IOP address of the module's client structure and serves as the key; server is the
// RPC id its calls go to.
struct BoundClient {
    u32 client;
    u32 server;
};

// The client and server arrays fill from the front and their counts only grow until a reset,
// whereas a file slot is free again once its in_use is 0.
struct IopLibs {
    IopFileHandle files[FILE_HANDLES];
    BoundClient clients[BOUND_CLIENTS];
    u32 client_count;
    IopModuleServer servers[MODULE_SERVERS];
    u32 server_count;
};

IopLibs g_libs;

void result(IopContext* ctx, u32 value) { ctx->r[IOP_V0] = value; }
// Error codes travel as two's complement in r2: -2 becomes 0xFFFFFFFE.
void result_code(IopContext* ctx, s32 value) { ctx->r[IOP_V0] = (u32)value; }

// The guest's calls to the record's id come to it from now on, in place of a host server (such
// as "rssd") or an earlier record of the id.
void bind_module_server(IopModuleServer& s) {
    // When the registration is refused, nothing changes: an earlier record of the id keeps its
    // bound flag.
    if (rpc_register_server(s.id, "iop-module", iop_call_module_server) != 0) return;
    // The mask turns the module's pointer into an offset within IOP RAM.
    rpc_set_server_buffer(s.id, s.buffer & IOP_RAM_MASK);
    // At most one record of an id is bound, and iop_find_module_server relies on that. The loop
    // clears s as well, since it has the same id, so its flag must be set after the loop.
    for (u32 i = 0; i < g_libs.server_count; ++i)
        if (g_libs.servers[i].id == s.id) g_libs.servers[i].bound = 0;
    s.bound = 1;
}

// Null for a descriptor that is out of range or not open. The lower bound is tested before the
// subtraction, which would otherwise wrap.
IopFileHandle* handle_of(u32 fd) {
    if (fd < FIRST_DESCRIPTOR || fd >= FIRST_DESCRIPTOR + FILE_HANDLES) return nullptr;
    IopFileHandle* h = &g_libs.files[fd - FIRST_DESCRIPTOR];
    return h->in_use ? h : nullptr;
}

// Reads `size` bytes starting `skip` bytes into sector `lsn` into IOP RAM, a chunk at a time.
int read_disc_to_iop(u32 lsn, u32 skip, u32 size, u32 iop_address) {
    // 64 KiB, too much to put on a thread's stack lightly; all callers share it, so two reads must
    // not overlap.
    static u8 buffer[READ_CHUNK_SECTORS * 2048];
    while (size) {
        // Rounds up to whole sectors, counting the skipped bytes: skip 100 and size 3000 need
        // (3100 + 2047) / 2048 = 2 sectors, of which 3000 bytes are copied.
        u32 sectors = (skip + size + 2047) / 2048;
        if (sectors > READ_CHUNK_SECTORS) sectors = READ_CHUNK_SECTORS;
        // A failure partway leaves the earlier chunks in IOP RAM; the caller learns only that the
        // read failed.
        if (cdvd_read_sectors(lsn, sectors, buffer) != 0) return -1;
        u32 n = sectors * 2048 - skip;
        if (n > size) n = size;
        iop_copy_in(iop_address, buffer + skip, n);
        iop_address += n;
        size -= n;
        lsn += sectors;
        // Only the first chunk starts inside a sector. With skip 100 and size 70000, the first 32
        // sectors give 65436 bytes, and the remaining 4564 come from the start of the next 3
        // sectors.
        skip = 0;
    }
    return 0;
}

// Text that does not fit is cut off at 511 characters, so the caller can still write the
// terminator.
void append_text(char* out, u32* length, const char* text) {
    while (*text && *length < TTY_BUFFER - 1) out[(*length)++] = *text++;
}

// SPU2 RAM <-> IOP RAM in pieces that stay inside IOP RAM.
void voice_transfer(bool to_spu2, u32 iop_address, u32 spu2_address, u32 size) {
    while (size) {
        u32 a = iop_address & IOP_RAM_MASK;
        // A piece ends at the end of IOP RAM at the latest, and the mask brings the next one back
        // to offset 0. A transfer of 0x300 bytes starting 0x100 before the end is done as 0x100
        // bytes, then 0x200 from the bottom of RAM.
        u32 n = IOP_RAM_SIZE - a < size ? IOP_RAM_SIZE - a : size;
        if (to_spu2) spu2_write_ram(spu2_address, g_iop_mem + a, n);
        else spu2_read_ram(spu2_address, g_iop_mem + a, n);
        iop_address += n;
        spu2_address += n;
        size -= n;
    }
}

}  // namespace

// Reads at most 8 bytes of module, so a name field that fills all 8 needs no terminator. The whole
// name must agree: "sif" does not find "sifman".
IopHostFunction iop_find_export(const char* module, u32 number) {
    for (u32 i = 0; i < g_iop_export_count; ++i)
        if (g_iop_exports[i].number == number && strncmp(g_iop_exports[i].module, module, 8) == 0 &&
            strlen(g_iop_exports[i].module) == strnlen(module, 8))
            return g_iop_exports[i].function;
    return nullptr;
}

void iop_tty_format(IopContext* ctx, u32 format_address) {
    char out[TTY_BUFFER];
    u32 length = 0;
    // Argument 0 is the format itself, so the values begin at argument 1.
    int next_arg = 1;
    u32 p = format_address;
    while (length < TTY_STOP) {
        char c = (char)iop_read8(p++);
        if (!c) break;
        if (c != '%') {
            out[length++] = c;
            continue;
        }
        // Only flags of this set and the conversions below reach snprintf.
        char spec[16];
        // spec holds at most '%', 11 collected characters, the conversion and the terminator: 14
        // of its 16 bytes. Raising the limit of 11 means enlarging it.
        u32 n = 0;
        spec[n++] = '%';
        char ch = (char)iop_read8(p++);
        // ch is tested for zero first because strchr also finds the terminator of its set. '*' is
        // not in the set, so snprintf is never asked for a width argument that was not passed.
        for (u32 collected = 0; ch && strchr("-+ #0123456789.l", ch) && collected < 11; ++collected) {
            // 'l' is dropped because every argument is one 32-bit IOP word and is passed to
            // snprintf as int or unsigned; a host long may be wider.
            if (ch != 'l') spec[n++] = ch;
            ch = (char)iop_read8(p++);
        }
        // The format ended inside a conversion: the unfinished piece is dropped and the text
        // before it is still logged.
        if (!ch) break;
        char text[TTY_BUFFER];
        text[0] = 0;
        switch (ch) {
        case '%': snprintf(text, sizeof text, "%%"); break;
        // A pointer prints as plain hexadecimal of the IOP address, since the host's %p would
        // expect a host pointer.
        case 'p':
            spec[n++] = 'x';
            spec[n] = 0;
            snprintf(text, sizeof text, spec, iop_arg(ctx, next_arg++));
            break;
        case 's': {
            char s[128];
            // The argument is an IOP address, so the string is first copied into host memory,
            // where snprintf can read it.
            iop_read_string(iop_arg(ctx, next_arg++), s, sizeof s);
            spec[n++] = 's';
            spec[n] = 0;
            snprintf(text, sizeof text, spec, s);
            break;
        }
        case 'd':
        case 'i':
        // append_text stops at a zero byte, so a plain %c with the value 0 adds nothing.
        case 'c':
            spec[n++] = ch;
            spec[n] = 0;
            snprintf(text, sizeof text, spec, (int)iop_arg(ctx, next_arg++));
            break;
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            spec[n++] = ch;
            spec[n] = 0;
            snprintf(text, sizeof text, spec, (unsigned)iop_arg(ctx, next_arg++));
            break;
        default:  // anything else is shown as written, taking no argument
            spec[n++] = ch;
            spec[n] = 0;
            snprintf(text, sizeof text, "%s", spec);
            break;
        }
        append_text(out, &length, text);
    }
    while (length && (out[length - 1] == '\n' || out[length - 1] == '\r')) --length;
    out[length] = 0;
    // Trailing line breaks were trimmed because the log writes a line per call; a message of
    // nothing but line breaks is not logged at all.
    if (length) log_line("iop-tty", "%s", out);
}

// sysmem, loadcore, stdio

void iop_sysmem_alloc_sys_memory(IopContext* ctx) { result(ctx, iop_alloc(iop_arg(ctx, 1))); }

void iop_sysmem_free_sys_memory(IopContext* ctx) {
    iop_sysmem_free_block(iop_arg(ctx, 0));
    result(ctx, 0);
}

void iop_sysmem_query_max_free_mem_size(IopContext* ctx) { result(ctx, iop_sysmem_max_free()); }

// The result is 0, not the number of characters printed.
void iop_stdio_printf(IopContext* ctx) {
    iop_tty_format(ctx, iop_arg(ctx, 0));
    result(ctx, 0);
}

void iop_loadcore_register_library_entries(IopContext* ctx) {
    u32 e = iop_arg(ctx, 0);
    char name[9];
    // The name occupies 8 bytes at offset 12 and may fill them all, hence the ninth byte for a
    // terminator. What follows it, at offset 20, is handed on as the library's entries.
    for (u32 i = 0; i < 8; ++i) name[i] = (char)iop_read8(e + 12 + i);
    name[8] = 0;
    iop_register_library(name, e + 20);
    result(ctx, 0);
}

// sifman, sifcmd

void iop_sifman_init(IopContext* ctx) { result(ctx, 0); }
// Reports the SIF as already initialised, so a module that checks first does not wait for it.
void iop_sifman_check_init(IopContext* ctx) { result(ctx, 1); }
void iop_sifcmd_init_rpc(IopContext* ctx) { result(ctx, 0); }

void iop_sifcmd_bind_rpc(IopContext* ctx) {
    u32 client = iop_arg(ctx, 0), server = iop_arg(ctx, 1);
    BoundClient* slot = nullptr;
    // A client that binds again reuses its slot, so each client address has one record and
    // iop_sifcmd_call_rpc finds its latest server.
    for (u32 i = 0; i < g_libs.client_count; ++i)
        if (g_libs.clients[i].client == client) slot = &g_libs.clients[i];
    if (!slot && g_libs.client_count < BOUND_CLIENTS) slot = &g_libs.clients[g_libs.client_count++];
    if (slot) *slot = {client, server};
    else log_line("iop-lle", "sceSifBindRpc(%08X, %X): no room for a ninth client", client, server);
    // The module only tests the client's server field for non-zero; the real bind is made
    // when the first call goes out.
    iop_write32(client + 36, 0x1F00);
    result(ctx, 0);
}

void iop_sifcmd_call_rpc(IopContext* ctx) {
    u32 client = iop_arg(ctx, 0), function = iop_arg(ctx, 1);
    u32 send = iop_arg(ctx, 3), send_size = iop_arg(ctx, 4);
    // Arguments 4, 7 and 8 lie beyond $a3, so iop_arg takes them from the caller's stack, at $sp +
    // 16, + 28 and + 32.
    u32 end_function = iop_arg(ctx, 7), end_argument = iop_arg(ctx, 8);
    u32 server = 0;
    for (u32 i = 0; i < g_libs.client_count; ++i)
        if (g_libs.clients[i].client == client) server = g_libs.clients[i].server;
    // At verbosity 2 calls of function 0x57 are left out of the log; from 3 on every call is
    // shown.
    if (g_verbosity >= 3 || (g_verbosity == 2 && function != 0x57))
        log_line("iop-lle", "IOP -> EE %X fn %X (%u bytes)", server, function, send_size);
    u8 data[4096];
    u32 n = send_size < sizeof data ? send_size : (u32)sizeof data;
    iop_copy_out(data, send, n);
    iop_call_ee(server, function, data, send_size);
    // The end function runs here, on the caller's context, before the call returns. iop_run puts
    // the registers back afterwards, so only the result is left to write.
    if (end_function) {
        iop_run(ctx, end_function, end_argument, 0, 0, 0);
        // The thread was terminated inside the end function: another host thread may own the
        // context now, so not even r2 may be written.
        if (iop_unwinding()) return;
    }
    result(ctx, 0);
}

void iop_sifcmd_register_rpc(IopContext* ctx) {
    u32 server_data = iop_arg(ctx, 0), id = iop_arg(ctx, 1), function = iop_arg(ctx, 2), buffer = iop_arg(ctx, 3);
    u32 queue_data = iop_arg(ctx, 6);
    if (g_libs.server_count >= MODULE_SERVERS) {
        log_line("iop-lle", "sceSifRegisterRpc(%X): no room for a ninth server", id);
        result(ctx, 0);
        return;
    }
    // Each registration takes a new record, even for an id already present; bind_module_server
    // decides which of them receives the calls.
    IopModuleServer& s = g_libs.servers[g_libs.server_count++];
    s = {server_data, id, function, buffer, queue_data, 0, 0};
    // Only a module that stays resident has the guest's calls come to its servers: until its start
    // ends it may still give up, and one that gave up keeps its threads, which may register at any
    // time later. The caller is the module's own code, through its import stub.
    const IopModule* module = iop_module_at(ctx->pc);
    // iop_module_at may give null; such a caller is treated like a resident module and its server
    // is bound at once.
    if (module && module->state == IOP_MODULE_GAVE_UP) {
        log_line("iop-lle", "RPC server %X: function %08X, buffer %08X, of %s, which did not stay resident: not bound",
                 id, function, buffer, module->name);
    } else {
        log_line("iop-lle", "RPC server %X: function %08X, buffer %08X", id, function, buffer);
        // The decision is put off: iop_module_start_ended looks for this flag when the start is
        // over.
        if (module && module->state == IOP_MODULE_STARTING) s.awaiting_start = 1;
        else bind_module_server(s);
    }
    result(ctx, 0);
}

void iop_module_start_ended(const IopModule* module) {
    // Starts run one at a time, holding the baton: every record still waiting for one is this
    // module's.
    for (u32 i = 0; i < g_libs.server_count; ++i) {
        IopModuleServer& s = g_libs.servers[i];
        if (!s.awaiting_start) continue;
        s.awaiting_start = 0;
        // Records are bound in the order they were registered, so if one start registered an id
        // twice, the later record ends up with the calls.
        if (module->state == IOP_MODULE_RESIDENT) bind_module_server(s);
        else log_line("iop-lle", "RPC server %X of %s, which did not stay resident: not bound", s.id, module->name);
    }
}

// No call is ever reported as still pending: iop_sifcmd_call_rpc has already run the end function
// when it returns.
void iop_sifcmd_check_stat_rpc(IopContext* ctx) { result(ctx, 0); }

// Only the first word of the module's queue structure is written. The host keeps no record of the
// queue itself; servers refer to it by its address, their queue_data.
void iop_sifcmd_set_rpc_queue(IopContext* ctx) {
    iop_write32(iop_arg(ctx, 0), iop_arg(ctx, 1));
    result(ctx, 0);
}

void iop_sifcmd_remove_rpc(IopContext* ctx) { result(ctx, 0); }
void iop_sifcmd_remove_rpc_queue(IopContext* ctx) { result(ctx, 0); }

const IopModuleServer* iop_find_module_server(u32 id, u32 queue_data) {
    for (u32 i = 0; i < g_libs.server_count; ++i) {
        const IopModuleServer& s = g_libs.servers[i];
        // The search ends at the bound record even when its queue differs, because no second
        // record of the id can be bound.
        if (s.id == id && s.bound) return s.queue_data == queue_data ? &s : nullptr;
    }
    return nullptr;
}

// ioman, cdvdman

void iop_ioman_open(IopContext* ctx) {
    char path[256];
    iop_read_string(iop_arg(ctx, 0), path, sizeof path);
    const char* colon = strchr(path, ':');
    u32 lsn, size;
    // The order of the tests matters: colon is used only once it is known not to be null, and lsn
    // and size only after the file was found. "cdrom0:\DIR\FILE.BIN;1" looks up "\DIR\FILE.BIN;1";
    // the digit after "cdrom" is not checked.
    if (strncmp(path, "cdrom", 5) != 0 || !colon || !cdvd_find_file(colon + 1, &lsn, &size)) {
        log_line("iop-lle", "open(%s): not found", path);
        result_code(ctx, KE_NOFILE);
        return;
    }
    for (u32 i = 0; i < FILE_HANDLES; ++i) {
        IopFileHandle& h = g_libs.files[i];
        if (h.in_use) continue;
        h = {1, lsn, size, 0};
        log_line("iop-lle", "open(%s) -> %d", path, (int)(i + FIRST_DESCRIPTOR));
        result(ctx, i + FIRST_DESCRIPTOR);
        return;
    }
    // The file exists but all eight handles are in use.
    result_code(ctx, KE_EMFILE);
}

// Closing a descriptor that is not open changes nothing and still returns 0.
void iop_ioman_close(IopContext* ctx) {
    if (IopFileHandle* h = handle_of(iop_arg(ctx, 0))) h->in_use = 0;
    result(ctx, 0);
}

void iop_ioman_read(IopContext* ctx) {
    IopFileHandle* h = handle_of(iop_arg(ctx, 0));
    u32 buffer = iop_arg(ctx, 1), count = iop_arg(ctx, 2);
    if (!h) {
        result_code(ctx, KE_EBADF);
        return;
    }
    // At or past the end a read returns 0 bytes. This test also keeps size - position below from
    // wrapping after a seek beyond the end.
    if (h->position >= h->size) {
        result(ctx, 0);
        return;
    }
    u32 n = count < h->size - h->position ? count : h->size - h->position;
    // The byte position splits into a sector and an offset in it. For a file of 5000 bytes at
    // position 3000, a read of 2048 is cut to 2000 bytes, taken from the file's second sector at
    // offset 952.
    if (read_disc_to_iop(h->sector + h->position / 2048, h->position % 2048, n, buffer) != 0) {
        // The position has not moved, so a repeated read asks for the same bytes.
        result_code(ctx, KE_EIO);
        return;
    }
    h->position += n;
    result(ctx, n);
}

void iop_ioman_lseek(IopContext* ctx) {
    IopFileHandle* h = handle_of(iop_arg(ctx, 0));
    u32 offset = iop_arg(ctx, 1), whence = iop_arg(ctx, 2);
    if (!h) {
        result_code(ctx, KE_EBADF);
        return;
    }
    // Offsets are added modulo 2^32, which makes negative ones work: 0xFFFFFFF0 moves back 16
    // bytes. Any whence other than 0 and 1 counts from the end of the file.
    if (whence == 0) h->position = offset;
    else if (whence == 1) h->position += offset;
    else h->position = h->size + offset;
    result(ctx, h->position);
}

void iop_cdvdman_read(IopContext* ctx) {
    u32 sector = iop_arg(ctx, 0), count = iop_arg(ctx, 1), buffer = iop_arg(ctx, 2);
    // 64 bits, since from 0x200000 sectors on the byte count no longer fits in 32.
    u64 bytes = (u64)count * 2048;
    // More than IOP RAM holds only wraps over itself: read what lands last.
    u32 skip_sectors = 0;
    if (bytes > IOP_RAM_SIZE) {
        // The buffer address moves on by as much as the sector does, so each sector lands where
        // the full read would have put it. With 2 MB of RAM, which is 1024 sectors, a read of 1500
        // skips the first 476.
        skip_sectors = count - IOP_RAM_SIZE / 2048;
        bytes = IOP_RAM_SIZE;
    }
    int r = read_disc_to_iop(sector + skip_sectors, 0, (u32)bytes, buffer + skip_sectors * 2048);
    if (g_verbosity >= 2) log_line("iop-lle", "sceCdRead(%u, %u, %08X)%s", sector, count, buffer, r ? ": error" : "");
    result(ctx, 1);
}

void iop_cdvdman_get_error(IopContext* ctx) { result(ctx, 0); }
// The read was carried out inside iop_cdvdman_read, so there is nothing left to wait for.
void iop_cdvdman_sync(IopContext* ctx) { result(ctx, 0); }

// libsd: the ids pass through to the SPU2 unchanged.

void iop_libsd_init(IopContext* ctx) {
    spu2_init();
    result(ctx, 0);
}
void iop_libsd_set_param(IopContext* ctx) {
    spu2_set_param(iop_arg(ctx, 0), iop_arg(ctx, 1));
    result(ctx, 0);
}
void iop_libsd_get_param(IopContext* ctx) { result(ctx, spu2_get_param(iop_arg(ctx, 0))); }
void iop_libsd_set_switch(IopContext* ctx) {
    spu2_set_switch(iop_arg(ctx, 0), iop_arg(ctx, 1));
    result(ctx, 0);
}
void iop_libsd_get_switch(IopContext* ctx) { result(ctx, spu2_get_switch(iop_arg(ctx, 0))); }
void iop_libsd_set_addr(IopContext* ctx) {
    spu2_set_addr(iop_arg(ctx, 0), iop_arg(ctx, 1));
    result(ctx, 0);
}
void iop_libsd_get_addr(IopContext* ctx) { result(ctx, spu2_get_addr(iop_arg(ctx, 0))); }
void iop_libsd_set_core_attr(IopContext* ctx) {
    spu2_set_core_attr(iop_arg(ctx, 0), iop_arg(ctx, 1));
    result(ctx, 0);
}
void iop_libsd_get_core_attr(IopContext* ctx) { result(ctx, spu2_get_core_attr(iop_arg(ctx, 0))); }

void iop_libsd_voice_trans(IopContext* ctx) {
    u32 channel = iop_arg(ctx, 0), mode = iop_arg(ctx, 1), iop_address = iop_arg(ctx, 2);
    u32 spu2_address = iop_arg(ctx, 3), size = iop_arg(ctx, 4);
    if (g_verbosity >= 2)
        log_line("iop-lle", "VoiceTrans ch %u mode %X iop %08X spu %06X size %X", channel, mode, iop_address, spu2_address,
                 size);
    // The low two bits of the mode choose the action: 0 copies IOP RAM to the SPU2, 1 copies back,
    // and 3 copies nothing but still signals the end. 2 does neither.
    u32 kind = mode & 3;
    if (kind == 0 || kind == 1) voice_transfer(kind == 0, iop_address, spu2_address, size);
    if (kind != 2) {
        // The copy comes first, then the core's flag, then the event flag, so the tick it calls
        // for finds the data in place and knows whose handler to run. The module's handler is run
        // by that tick, not by this call. The channel's low bit is the core.
        iop_set_transfer_done(channel & 1);
        iop_set_event_flag();
    }
    result(ctx, size);
}

void iop_libsd_block_trans(IopContext* ctx) {
    result(ctx, spu2_block_trans(iop_arg(ctx, 0) & 1, iop_arg(ctx, 1), iop_arg(ctx, 2), iop_arg(ctx, 3)));
}
// Always finished, since iop_libsd_voice_trans copies everything before it returns.
void iop_libsd_voice_trans_status(IopContext* ctx) { result(ctx, 1); }
void iop_libsd_block_trans_status(IopContext* ctx) { result(ctx, spu2_block_trans_status(iop_arg(ctx, 0) & 1)); }

void iop_libsd_set_effect_attr(IopContext* ctx) {
    u32 core = iop_arg(ctx, 0) & 1, attr = iop_arg(ctx, 1);
    u32 mode = iop_read32(attr + 4);
    u32 depths = iop_read32(attr + 8);
    // Both depths share one word, left in the low half and right in the high half, each signed:
    // 0xE0002000 gives left 8192 and right -8192.
    s16 left = (s16)(depths & 0xFFFF), right = (s16)(depths >> 16);
    u32 delay = iop_read32(attr + 12), feedback = iop_read32(attr + 16);
    log_line("iop-lle", "SetEffectAttr core %u: mode %u depth %d/%d delay %d feedback %d", core, mode, left, right,
             (int)delay, (int)feedback);
    spu2_set_effect_attr(core, mode, left, right, delay, feedback);
    result(ctx, 0);
}

void iop_libsd_get_effect_attr(IopContext* ctx) { result(ctx, 0); }
void iop_libsd_clear_effect_work_area(IopContext* ctx) { result(ctx, 0); }

// Installs the handler for one core, the one iop_set_transfer_done leads the tick to, and returns
// the handler it replaces.
void iop_libsd_set_trans_intr_handler(IopContext* ctx) {
    u32 old;
    iop_set_transfer_handler(iop_arg(ctx, 0) & 1, iop_arg(ctx, 1), iop_arg(ctx, 2), &old);
    result(ctx, old);
}

// Unlike the transfer handler, this one is not chosen by core: argument 0 is passed on as it is.
// The previous handler is returned.
void iop_libsd_set_spu2_intr_handler(IopContext* ctx) {
    u32 old;
    iop_set_spu2_handler(iop_arg(ctx, 0), iop_arg(ctx, 1), &old);
    result(ctx, old);
}

// Zeroing everything closes the files and sets both counts to 0. Pointers obtained from
// iop_find_module_server then refer to empty records, and registrations made through
// rpc_register_server are not undone here.
void iop_libs_reset() { g_libs = IopLibs{}; }
