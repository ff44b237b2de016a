// The start-up scan of the game's VU1 code packet: the micro-memory images the game uploads
// (the resident code, and the resident code with each overlay), their program starts and the
// distinct program hashes; with a sink it also feeds the source generation.
#include <stdio.h>
#include <stdlib.h>

#include "runtime/functions.h"
#include "runtime/log.h"
#include "runtime/memory.h"
#include "runtime/release.h"
#include "vu/jit.h"
#include "vu/vu.h"
#include "vu/vu_internal.h"


namespace {

constexpr u32 k_packet_size = 62848;  // the game's VU1 code packet

alignas(16) u8 s_image[16384];
alignas(16) u8 s_resident[16384];
u8 s_seen[2048];
u32 s_starts[2048];
u8 s_reach[2048];
u64 s_hashes[8192];
u32 s_hash_count;

KV_INLINE u32 read32(const u8* p) {
    u32 w;
    memcpy(&w, p, 4);
    return w;
}

void add_start(u32* n, u32 s) {
    if (s_seen[s]) return;
    s_seen[s] = 1;
    s_starts[(*n)++] = s;
}

// Start points, hashes and (through the sink) sources of the current image's first n pairs.
void collect_programs(u32 n, u32* count, VujitProgramSink sink, void* context) {
    memset(s_seen, 0, sizeof s_seen);
    u32 starts = 0;
    add_start(&starts, 0);
    for (u32 i = 0; i < n; ++i) {
        u32 lower = vu_pair_lower(s_image, i), upper = vu_pair_upper(s_image, i);
        if ((upper >> 30) & 1 && i + 2 < n) add_start(&starts, i + 2);  // a program may follow an end
        if (upper >> 31) continue;
        u32 op = lower >> 25;
        if (op == 0x08) {
            // Addresses loaded into VI registers are taken as entry points.
            u32 k = ((lower >> 10) & 0x7800) | (lower & 0x7FF);
            if (k < n) add_start(&starts, k);
        } else if ((op == 0x24 || op == 0x25) && i + 2 < n) {
            add_start(&starts, i + 2);  // the return point after a jump's delay slot
        }
    }
    for (u32 k = 0; k < starts; ++k) {
        u32 s = s_starts[k];
        vu1_reach(s_image, s, s_reach);
        u64 h = vu1_program_hash(s_image, s, s_reach);
        bool known = false;
        for (u32 m = 0; m < s_hash_count && !known; ++m) known = s_hashes[m] == h;
        if (known || s_hash_count >= 8192) continue;
        s_hashes[s_hash_count++] = h;
        ++*count;
        if (sink) sink(context, s_image, s, s_reach, h);
    }
}

}  // namespace

u32 vujit_parse_mpg(u8* image, const u8* packet, u32 available, u32 load_offset, u32* consumed) {
    if (available < 16) {
        *consumed = 16;
        return 0;
    }
    u32 qwc = packet[0] | (u32)packet[1] << 8;
    *consumed = (qwc + 1) * 16;
    if (*consumed > available) return 0;
    const u8* words = packet + 8;
    u32 word_count = qwc * 4 + 2;
    u32 end = 0;
    for (u32 i = 0; i < word_count;) {
        u32 w = read32(words + 4 * i++);
        u32 command = (w >> 24) & 0x7F;
        if (command == 0x4A) {
            u32 num = (w >> 16) & 0xFF;
            u32 n = num ? num : 256;
            u32 a = load_offset + (w & 0xFFFF) * 8;
            const u8* code = words + 4 * i;
            i += n * 2;
            if (i > word_count || a + n * 8 > 0x4000) break;
            memcpy(image + a, code, n * 8);
            if (a + n * 8 > end) end = a + n * 8;
        } else if (command != 0x00 && command != 0x10 && command != 0x11 && command != 0x13) {
            break;
        }
    }
    return end;
}

u32 vu1_scan_packet(const u8* packet, u32 size, VujitProgramSink sink, void* context, int* overlays) {
    memset(s_image, 0, sizeof s_image);
    s_hash_count = 0;
    *overlays = 0;
    u32 consumed;
    u32 resident = vujit_parse_mpg(s_image, packet, size, 0, &consumed);
    if (resident == 0) return 0;
    memcpy(s_resident, s_image, sizeof s_image);
    u32 count = 0;
    collect_programs(resident / 8, &count, sink, context);
    for (u32 off = consumed; off + 16 <= size; off += consumed) {
        memcpy(s_image, s_resident, sizeof s_image);
        u32 end = vujit_parse_mpg(s_image, packet + off, size - off, resident, &consumed);
        if (end > resident) {
            ++*overlays;
            collect_programs(end / 8, &count, sink, context);
        }
    }
    return count;
}

int vu1_scan_programs(int, int* to_compile) {
    *to_compile = 0;
    if (!vujit_enabled_cached()) return 0;
    u32 address = g_release_addresses.vu1_code_packet;
    const u8* packet = guest_host_ptr(address, 16);
    u32 available = 0;
    if (packet && g_ram && guest_is_ram(address)) {
        u32 offset = address & 0x01FFFFFFu;
        available = GUEST_RAM_SIZE - offset < k_packet_size ? GUEST_RAM_SIZE - offset : k_packet_size;
    }
    int overlays = 0;
    u32 count = available ? vu1_scan_packet(packet, available, nullptr, nullptr, &overlays) : 0;
    if (count == 0) {
        log_line("vujit", "no VU1 code at %08X", address);
        return 0;
    }
    log_line("vujit", "%u VU1 programs (resident code and %d overlays), %d to compile", count, overlays, *to_compile);
    return (int)count;
}

// The sources come from the build-time tool, not from the port: say which files the folder
// needs and how to write them from the executable just loaded.
int vu1_gen_sources(const char* folder) {
    vujit_enabled_cached();
    const bool jp = g_release_index == 1;
    fprintf(stderr,
            "--gen-vu: the sources are needed: kvoran itself writes no VU1 program sources; %s needs "
            "vu1_programs_00.cpp to vu1_programs_15.cpp and vu1_table.cpp, which kvoran-gen-vu writes from the game's "
            "executable (kvoran-gen-vu --elf <path to %s> --release %s %s), and the next build compiles them\n",
            folder, jp ? "SLPS_603.29" : "SLES_908.17", jp ? "jp" : "eu", folder);
    return 1;
}

void vujit_write_program(VujitText* out, const u8* image, u32 start, const u8* reach, u64 hash) {
    char* text = vu1_emit_c(image, start, reach);
    vujit_text_grow(out, "/* ---- program %016llx */\n", (unsigned long long)hash);
    static const char k_head[] = "int vu_prog(Vu *v) {";
    char* head = strstr(text, k_head);
    if (head) {
        vujit_text_grow(out, "%.*s", (int)(head - text), text);
        vujit_text_grow(out, "int vu_prog_%016llx(Vu *v) {%s", (unsigned long long)hash, head + sizeof k_head - 1);
    } else {
        vujit_text_grow(out, "%s", text);
    }
    // The next program in the same file defines its macros again.
    for (const char* line = text; *line;) {
        if (strncmp(line, "#define ", 8) == 0) {
            const char* name = line + 8;
            int n = 0;
            while (name[n] == '_' || (name[n] >= 'a' && name[n] <= 'z') || (name[n] >= 'A' && name[n] <= 'Z') ||
                   (name[n] >= '0' && name[n] <= '9'))
                ++n;
            vujit_text_grow(out, "#undef %.*s\n", n, name);
        }
        const char* nl = strchr(line, '\n');
        if (!nl) break;
        line = nl + 1;
    }
    free(text);
}
