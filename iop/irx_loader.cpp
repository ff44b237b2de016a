/*
 * Places IRX images in the IOP's memory pool, patches them for the address they got, ties their
 * import stubs to code and runs their entry point. iop_load_module reads the file from the disc
 * and passes it to irx_load, which links it through link_module and starts it through iop_call.
 * Pool, stacks, library table and module table live in g_loader; pool and stacks are made on first
 * use. Imports are bound while a module is linked, so a stub gets a direct jump into a module's
 * library only if that library was registered earlier.
 */
#include "iop/irx.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/audio.h"
#include "audio/spu2.h"
#include "devices/disc.h"
#include "iop/iop_kernel.h"
#include "iop/iop_mem.h"
#include "iop/iop_threads.h"
#include "platform/platform.h"
#include "runtime/log.h"

namespace {

constexpr u32 POOL_BASE = 0x30000;
constexpr u32 POOL_SIZE = 0xD0000;
constexpr u32 POOL_BLOCKS = 1024;
constexpr u32 STACK_SIZE = 0x4000;
// Leaves 16 bytes above the initial $sp, the room a MIPS callee may use to store its four register
// arguments.
constexpr u32 STACK_TOP_OFFSET = 0x3FF0;
constexpr u32 LIBRARIES = 8;
constexpr u32 UNRESOLVED = 64;
// The game loads one driver, or two: a table of this many modules is never full in a run of it,
// nor in a sweep of loads one after another beside a running driver.
constexpr u32 MODULES = 64;
constexpr u32 PENDING_HI16 = 64;
constexpr u32 IMPORT_TABLE_MAGIC = 0x41E00000;
constexpr u32 JR_RA = 0x03E00008;
// A module file is a few tens of KiB; anything this large is not one.
constexpr u32 MODULE_FILE_MAX = 16u << 20;
constexpr int THREADS_SETTLE_MS = 200;

// The blocks lie in address order and cover the pool without gaps, so array neighbours are memory
// neighbours; splitting and merging rely on that.
struct PoolBlock {
    u32 address;
    u32 size;
    u32 used;
};

// The name holds at most 8 characters and the ninth byte keeps it terminated. exports is the IOP
// address of a table of function addresses, one word for each export number.
struct Library {
    char name[9];
    u32 exports;
};

// An import for which no host function was found. The stub address identifies it when the stub is
// called.
struct UnresolvedImport {
    char library[9];
    u32 number;
    u32 stub;
    u8 calls;
};

// A zeroed Loader is the valid start state: block_count 0 means no pool yet, and host_stack 0
// means no stacks yet.
struct Loader {
    PoolBlock blocks[POOL_BLOCKS];
    u32 block_count;
    u32 host_stack;  // 0 until the first load
    u32 tick_stack;
    IopContext host_context;
    Library libraries[LIBRARIES];
    u32 library_count;
    UnresolvedImport unresolved[UNRESOLVED];
    u32 unresolved_count;
    IopModule modules[MODULES];
    u32 module_count;
    u32 started;     // the sound output runs
    u32 clock_runs;  // the "iop-clock" thread runs
};

Loader g_loader;
int g_clock_start = 1;
int (*g_start_clock_thread)(void (*)(void*), void*, size_t, const char*) = platform::start_thread;

// Bytes are put together one by one, so an image offset needs no alignment and the host's byte
// order does not matter.
u16 le16(const u8* p) { return (u16)(p[0] | p[1] << 8); }
u32 le32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

void pool_create() {
    if (g_loader.block_count) return;
    g_loader.blocks[0] = {POOL_BASE, POOL_SIZE, 0};
    g_loader.block_count = 1;
}

// Nothing else is in a fresh pool when iop_load_module gets here, so the host stack lands at
// 0x30000 and the tick stack at 0x34000, with modules following from 0x38000.
void stacks_create() {
    pool_create();
    if (g_loader.host_stack) return;
    g_loader.host_stack = iop_alloc(STACK_SIZE);
    g_loader.tick_stack = iop_alloc(STACK_SIZE);
}

void library_name(char out[9], u32 iop_address) {
    for (u32 i = 0; i < 8; ++i) out[i] = (char)iop_read8(iop_address + i);
    out[8] = 0;
}

// Compares at most 8 characters and returns the first match, so of two libraries registered under
// one name the earlier one is used.
const Library* find_library(const char* name) {
    for (u32 i = 0; i < g_loader.library_count; ++i)
        if (strncmp(g_loader.libraries[i].name, name, 8) == 0) return &g_loader.libraries[i];
    return nullptr;
}

struct Section {
    u32 type, flags, address, offset, size;
};

enum : u32 { SHT_PROGBITS = 1, SHT_NOBITS = 8, SHT_REL = 9, SHF_ALLOC = 2, SHF_EXEC = 4 };

// Reads up to byte 23 of the header, which is why link_module refuses header entries shorter than
// 24 bytes.
Section section_at(const u8* image, u32 shoff, u32 shentsize, u32 i) {
    const u8* h = image + shoff + (u64)i * shentsize;
    return {le32(h + 4), le32(h + 8), le32(h + 12), le32(h + 16), le32(h + 20)};
}

// Patches words already copied to IOP RAM, adding base to the address each one holds. It must run
// once per section, since a second run would add base again. link_module has checked that the
// offsets lie inside the module.
void relocate(const u8* image, const Section& rel, u32 base, const char* name) {
    u32 pending[PENDING_HI16];
    u32 pending_count = 0;
    for (u32 e = 0; e + 8 <= rel.size; e += 8) {
        u32 offset = le32(image + rel.offset + e);
        u32 type = le32(image + rel.offset + e + 4) & 0xFF;
        u32 at = base + offset;
        u32 w = iop_read32(at);
        switch (type) {
        case 0: break;
        case 2: iop_write32(at, w + base); break;
        // The jump field counts words: with base 0x30000, a field of 0x40 means byte 0x100,
        // becomes 0x30100 and is stored as 0xC040. The opcode bits stay.
        case 4: iop_write32(at, (w & 0xFC000000u) | ((((w & 0x03FFFFFFu) * 4 + base) / 4) & 0x03FFFFFFu)); break;
        case 5:
            // The upper half cannot be patched yet: whether it needs a carry depends on the lower
            // half, which comes with a later type 6 entry.
            if (pending_count < PENDING_HI16) pending[pending_count++] = at;
            break;
        case 6: {
            // The instruction that uses the lower half sign-extends it, so it counts as a signed
            // number here as well.
            u32 low = (u32)(s32)(s16)(w & 0xFFFF);
            for (u32 i = 0; i < pending_count; ++i) {
                u32 h = iop_read32(pending[i]);
                // Adding 0x8000 rounds the upper half up when the new lower half will be read as
                // negative. With upper 1, lower 0x9000 and base 0x30000 the address is 0x10000 -
                // 0x7000 + 0x30000 = 0x39000; the upper half becomes 4, the lower stays 0x9000,
                // and 0x40000 - 0x7000 gives 0x39000 again.
                u32 value = (((h & 0xFFFF) << 16) + low + base + 0x8000) >> 16;
                iop_write32(pending[i], (h & 0xFFFF0000u) | (value & 0xFFFF));
            }
            iop_write32(at, (w & 0xFFFF0000u) | ((low + base) & 0xFFFF));
            // One lower half settles the upper halves gathered before it. A further type 6 entry
            // with none waiting patches only its own word.
            pending_count = 0;
            break;
        }
        default: log_line("iop-lle", "%s: relocation type %u at %X", name, type, offset); break;
        }
    }
}

// Prefers a function exported by a loaded module. Without such a library, or with a 0 in its
// table, the stub address is given to a host function instead.
void bind_stub(const char* library, u32 number, u32 stub) {
    const Library* lib = find_library(library);
    u32 target = lib ? iop_read32(lib->exports + 4 * number) : 0;
    if (target) {
        // Turns the stub into a MIPS jump followed by a nop for the delay slot: target 0x31000
        // gives 0x0800C400. $ra is untouched, so the function returns straight to the stub's
        // caller.
        iop_write32(stub, 0x08000000u | ((target >> 2) & 0x03FFFFFFu));
        iop_write32(stub + 4, 0);
        return;
    }
    iop_register_host_function(stub, iop_resolve_import(library, number, stub));
}

// Walks every import table in the module's code; -1 when one runs past the module.
int bind_imports(u32 base, u32 code_end, u32 image_end, const char* name) {
    // A table starts with a 20-byte header: the magic word first, the library name at byte 12 and
    // the stubs from byte 20. The scan goes word by word through the code range.
    for (u32 a = base; a + 20 < base + code_end; a += 4) {
        if (iop_read32(a) != IMPORT_TABLE_MAGIC) continue;
        char library[9];
        library_name(library, a + 12);
        u32 stub = a + 20;
        for (;;) {
            if (stub + 8 > base + image_end) {
                log_line("iop-lle", "%s: the import table of %s runs past the module", name, library);
                return -1;
            }
            u32 first = iop_read32(stub), second = iop_read32(stub + 4);
            // Two zero words end the table. A stub is a "jr $ra" followed by a word whose low 16
            // bits are the export number.
            if (first == 0 && second == 0) break;
            if (first == JR_RA) bind_stub(library, second & 0xFFFF, stub);
            stub += 8;
        }
        // Steps past the terminator, less the 4 that the loop adds itself.
        a = stub + 8 - 4;
    }
    return 0;
}

void clock_thread_body(void*) { iop_clock_thread(); }

// Checks the image, then allocates, copies, relocates and binds, in that order. Returns 0 with the
// three outputs set, or -1 with them untouched.
int link_module(const u8* image, u32 image_size, const char* name, u32* base_out, u32* entry_out, u32* size_out) {
    if (image_size < 52 || memcmp(image, "\x7F" "ELF", 4) != 0 || le16(image + 16) != 0xFF80) {
        log_line("iop-lle", "%s: not an IRX", name);
        return -1;
    }
    u32 entry = le32(image + 24);
    u32 shoff = le32(image + 32);
    u32 shentsize = le16(image + 46);
    u32 shnum = le16(image + 48);
    if (shnum && (shentsize < 24 || (u64)shoff + (u64)shnum * shentsize > image_size)) {
        log_line("iop-lle", "%s: section headers outside the file", name);
        return -1;
    }

    // Everything the file says is checked before anything is placed.
    u64 module_size = 0, code_end = 0;
    // Finds how much memory the module needs, as the highest end of its placed sections, and where
    // its code ends. Sums are 64-bit so that large file values cannot wrap past the checks.
    for (u32 i = 0; i < shnum; ++i) {
        Section s = section_at(image, shoff, shentsize, i);
        bool placed = (s.flags & SHF_ALLOC) && (s.type == SHT_PROGBITS || s.type == SHT_NOBITS);
        if (placed && (u64)s.address + s.size > module_size) module_size = (u64)s.address + s.size;
        if (s.type == SHT_PROGBITS && (s.flags & SHF_EXEC)) code_end = (u64)s.address + s.size;
        bool from_file = (placed && s.type == SHT_PROGBITS) || s.type == SHT_REL;
        if (from_file && (u64)s.offset + s.size > image_size) {
            log_line("iop-lle", "%s: section %u lies outside the file", name, i);
            return -1;
        }
    }
    if (module_size > IOP_RAM_SIZE) {
        log_line("iop-lle", "%s: %llu bytes do not fit in IOP RAM", name, (unsigned long long)module_size);
        return -1;
    }
    if (code_end > module_size) code_end = module_size;
    // Also turns away an image with nothing to place, since no entry is below a size of 0.
    if (entry >= module_size) {
        log_line("iop-lle", "%s: entry %08X lies outside the module", name, entry);
        return -1;
    }
    for (u32 i = 0; i < shnum; ++i) {
        Section s = section_at(image, shoff, shentsize, i);
        if (s.type != SHT_REL) continue;
        for (u32 e = 0; e + 8 <= s.size; e += 8) {
            u32 offset = le32(image + s.offset + e);
            if ((u64)offset + 4 > module_size) {
                log_line("iop-lle", "%s: relocation at %X lies outside the module", name, offset);
                return -1;
            }
        }
    }

    // iop_alloc clears the block, so gaps between sections read as 0.
    u32 base = iop_alloc((u32)module_size);
    if (!base) return -1;
    for (u32 i = 0; i < shnum; ++i) {
        Section s = section_at(image, shoff, shentsize, i);
        if (!(s.flags & SHF_ALLOC)) continue;
        if (s.type == SHT_PROGBITS) iop_copy_in(base + s.address, image + s.offset, s.size);
        else if (s.type == SHT_NOBITS) iop_fill(base + s.address, 0, s.size);
    }
    // Relocation needs the section contents in place and comes before binding, because it would
    // otherwise alter the jumps that bind_stub writes into stubs.
    for (u32 i = 0; i < shnum; ++i) {
        Section s = section_at(image, shoff, shentsize, i);
        if (s.type == SHT_REL && s.size >= 8) relocate(image, s, base, name);
    }
    if (bind_imports(base, (u32)code_end, (u32)module_size, name) != 0) return -1;
    log_line("iop-lle", "%s at %08X (%X bytes), starting at %08X", name, base, (u32)module_size, base + entry);
    *base_out = base;
    *entry_out = base + entry;
    *size_out = (u32)module_size;
    return 0;
}

}  // namespace

int irx_link(const u8* image, u32 image_size, const char* name, u32* base_out, u32* entry_out) {
    u32 size;
    return link_module(image, image_size, name, base_out, entry_out, &size);
}

// Runs the module's entry to its end before returning. The table entry stays whatever the start
// returns, and a module that gave up makes the result -1.
int irx_load(const u8* image, u32 image_size, const char* name) {
    // Every module that runs is known by its place, so that what its code registers can be told
    // from what a module that stays resident registers.
    if (g_loader.module_count >= MODULES) {
        log_line("iop-lle", "%s: %u modules loaded already", name, MODULES);
        return -1;
    }
    u32 base, entry, size;
    if (link_module(image, image_size, name, &base, &entry, &size) != 0) return -1;
    // Entered before the start, so that iop_module_at already knows the module while its start
    // code runs.
    IopModule& module = g_loader.modules[g_loader.module_count++];
    snprintf(module.name, sizeof module.name, "%s", name);
    module.base = base;
    module.end = base + size;
    module.state = IOP_MODULE_STARTING;
    u32 result = iop_call(entry);
    log_line("iop-lle", "%s started: %u", name, result);
    // The low two bits of the start result decide: 1 or 5 means the module gave up, while 0, 2 and
    // 6 leave it resident.
    module.state = (result & 3) == 1 ? IOP_MODULE_GAVE_UP : IOP_MODULE_RESIDENT;
    iop_module_start_ended(&module);
    return module.state == IOP_MODULE_RESIDENT ? 0 : -1;
}

// Only the address bits within IOP RAM are compared, and end is exclusive.
const IopModule* iop_module_at(u32 address) {
    address &= IOP_RAM_MASK;
    for (u32 i = 0; i < g_loader.module_count; ++i)
        if (address >= g_loader.modules[i].base && address < g_loader.modules[i].end) return &g_loader.modules[i];
    return nullptr;
}

int iop_load_module(const char* path) {
    stacks_create();
    // Drops a device prefix up to the first colon; a path without one is used whole.
    const char* colon = strchr(path, ':');
    const char* disc_path = colon ? colon + 1 : path;
    u32 lsn, size;
    if (!cdvd_find_file(disc_path, &lsn, &size)) {
        log_line("iop-lle", "%s: not on the disc", path);
        return -1;
    }
    if (size > MODULE_FILE_MAX) {
        log_line("iop-lle", "%s: %u bytes, too large for a module", path, size);
        return -1;
    }
    u32 sectors = (size + 2047) / 2048;
    // Whole sectors are read, so the buffer is rounded up: 2049 bytes take 2 sectors. The extra
    // byte keeps the request above 0 for an empty file, which link_module then refuses as too
    // short.
    u8* image = (u8*)malloc((size_t)sectors * 2048 + 1);
    if (!image) return -1;
    if (cdvd_read_sectors(lsn, sectors, image) != 0) {
        log_line("iop-lle", "%s: read error", path);
        free(image);
        return -1;
    }

    // The disc read is done before the baton is taken, so it does not hold up the IOP's threads.
    iop_host_begin();
    int result = irx_load(image, size, path);
    iop_host_end();
    free(image);

    // A time-out is only logged; the load's result stands.
    if (iop_host_settle(THREADS_SETTLE_MS) != 0) log_line("iop-lle", "threads still busy after 200 ms");

    // started and clock_runs are separate so that a retry after a failed thread start does not
    // start the sound output a second time.
    if (result == 0 && !g_loader.clock_runs && g_clock_start) {
        if (!g_loader.started) {
            g_loader.started = 1;
            audio_start();
        }
        spu2_clock_prepare();
        if (g_start_clock_thread(clock_thread_body, nullptr, 0, "iop-clock") == 0) {
            g_loader.clock_runs = 1;
        } else {
            // The next load tries again; until the thread runs the IOP's time stands, and a call
            // into a module ends the run (iop_call_module_server).
            spu2_clock_cancel();
            log_line("iop-lle", "cannot start the iop-clock thread: the IOP's time stands");
        }
    }
    return result;
}

u32 iop_call(u32 address) {
    stacks_create();
    // Each call starts at the top of the host stack again, whatever $sp the previous call left in
    // the context.
    g_loader.host_context.r[IOP_SP] = g_loader.host_stack + STACK_TOP_OFFSET;
    return iop_run(&g_loader.host_context, address, 0, 0, 0, 0);
}

u32 iop_tick_stack_top() {
    stacks_create();
    return g_loader.tick_stack + STACK_TOP_OFFSET;
}

// Only adds to the table; stubs bound earlier keep their targets.
void iop_register_library(const char* name, u32 exports_address) {
    if (g_loader.library_count >= LIBRARIES) {
        log_line("iop-lle", "library %.8s not registered: %u libraries already", name, LIBRARIES);
        return;
    }
    Library& lib = g_loader.libraries[g_loader.library_count++];
    memset(lib.name, 0, sizeof lib.name);
    strncpy(lib.name, name, 8);
    lib.exports = exports_address;
    log_line("iop-lle", "library %s registered (functions at %08X)", lib.name, exports_address);
}

u32 iop_library_export(const char* name, u32 export_number) {
    const Library* lib = find_library(name);
    return lib ? iop_read32(lib->exports + 4 * export_number) : 0;
}

// Returns a usable function in each case: the host's own, or iop_import_stub for an import without
// one. Even with the table full the stub still works, but its calls go unreported.
IopHostFunction iop_resolve_import(const char* library, u32 export_number, u32 stub_address) {
    if (IopHostFunction fn = iop_find_export(library, export_number)) return fn;
    if (g_loader.unresolved_count < UNRESOLVED) {
        UnresolvedImport& u = g_loader.unresolved[g_loader.unresolved_count++];
        memset(u.library, 0, sizeof u.library);
        strncpy(u.library, library, 8);
        u.number = export_number;
        u.stub = stub_address;
        u.calls = 0;
    } else {
        log_line("iop-lle", "%.8s %u: too many unresolved imports to report its calls", library, export_number);
    }
    return iop_import_stub;
}

void iop_import_stub(IopContext* ctx) {
    for (u32 i = 0; i < g_loader.unresolved_count; ++i) {
        UnresolvedImport& u = g_loader.unresolved[i];
        // The stub's own address in pc tells which import was called, as one function serves them
        // all.
        if (u.stub != ctx->pc) continue;
        if (u.calls++ == 0)
            log_line("iop-lle", "%s %d (%08X %08X %08X) not implemented", u.library, (int)u.number, iop_arg(ctx, 0),
                     iop_arg(ctx, 1), iop_arg(ctx, 2));
    }
    // The caller gets 0 in $v0, also for a stub that found no place in the table.
    ctx->r[IOP_V0] = 0;
}

// First fit: takes the lowest free block that is large enough and returns it zeroed. 0 means
// failure and cannot be a block, as the pool starts at 0x30000.
u32 iop_alloc(u32 size) {
    pool_create();
    // A request of 0 still gets a block of its own, so that no two allocations share an address.
    u64 raised = size ? ((u64)size + 255) & ~(u64)255 : 256;
    for (u32 i = 0; i < g_loader.block_count; ++i) {
        PoolBlock& b = g_loader.blocks[i];
        if (b.used || b.size < raised) continue;
        // Splits off the rest as a new free block: 257 bytes take 512, and the remainder follows
        // directly. When the block table is full, the whole block is handed out instead.
        if (b.size > raised && g_loader.block_count < POOL_BLOCKS) {
            memmove(&g_loader.blocks[i + 2], &g_loader.blocks[i + 1], (g_loader.block_count - i - 1) * sizeof(PoolBlock));
            g_loader.blocks[i + 1] = {b.address + (u32)raised, b.size - (u32)raised, 0};
            b.size = (u32)raised;
            ++g_loader.block_count;
        }
        b.used = 1;
        iop_fill(b.address, 0, b.size);
        return b.address;
    }
    // Rounding a size near 4 GiB gives 0x100000000, which no block can meet; it is capped here to
    // fit the message.
    log_line("iop-lle", "AllocSysMemory(%u): out of memory", raised > 0xFFFFFFFFu ? 0xFFFFFFFFu : (u32)raised);
    return 0;
}

// Takes only the exact start of a block in use; another address, or one freed already, changes
// nothing.
void iop_sysmem_free_block(u32 address) {
    u32 i = 0;
    while (i < g_loader.block_count && !(g_loader.blocks[i].address == address && g_loader.blocks[i].used)) ++i;
    if (i == g_loader.block_count) return;
    PoolBlock* b = g_loader.blocks;
    b[i].used = 0;
    // Merges with the next block first, then with the previous, so that no two free blocks stay
    // side by side. Freeing 0x200 between free blocks of 0x100 and 0x300 leaves one of 0x600.
    if (i + 1 < g_loader.block_count && !b[i + 1].used) {
        b[i].size += b[i + 1].size;
        memmove(&b[i + 1], &b[i + 2], (g_loader.block_count - i - 2) * sizeof(PoolBlock));
        --g_loader.block_count;
    }
    if (i > 0 && !b[i - 1].used) {
        b[i - 1].size += b[i].size;
        memmove(&b[i], &b[i + 1], (g_loader.block_count - i - 1) * sizeof(PoolBlock));
        --g_loader.block_count;
    }
}

u32 iop_sysmem_max_free() {
    u32 best = 0;
    for (u32 i = 0; i < g_loader.block_count; ++i)
        if (!g_loader.blocks[i].used && g_loader.blocks[i].size > best) best = g_loader.blocks[i].size;
    return best;
}

void iop_set_clock_start(int on) { g_clock_start = on; }
int iop_clock_moves() { return !g_clock_start || g_loader.clock_runs; }

void iop_set_clock_thread_starter(int (*start)(void (*)(void*), void*, size_t, const char*)) {
    g_start_clock_thread = start ? start : platform::start_thread;
}

// g_clock_start and the thread starter lie outside g_loader, so they keep their settings. Clearing
// the rest makes the next use build the pool and stacks anew.
void iop_loader_reset() {
    // The sound output and the clock thread run for the rest of the process.
    const u32 started = g_loader.started, clock_runs = g_loader.clock_runs;
    memset(&g_loader, 0, sizeof g_loader);
    g_loader.started = started;
    g_loader.clock_runs = clock_runs;
}
