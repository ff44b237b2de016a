// The VIF command interpreter: cuts the DMA stream into VIF commands, gathers their data across
// DMA blocks and tags, and carries them out at once (a started microprogram has ended before
// the next command is looked at, so the FLUSH commands have nothing to wait for).
#include <string.h>

#include "runtime/log.h"
#include "vu/vif.h"
#include "vu/vu.h"
#include "vu/vu_state.h"

// Cuts the incoming words into commands in vif_feed and carries them out in vif_command against
// the unit's VifState. A command whose data lies whole in the block runs straight from the
// caller's buffer; otherwise its word is kept in pending and its data collected in payload, so
// that later calls can finish it. Registers such as cl, wl, mask and tops steer the UNPACKs and
// program starts that follow, so stream order matters. vif1_state_io saves and restores the VIF1
// record, a half-gathered command included.
VifState g_vif[2];  // zero-filled storage; the two fields that start otherwise are set below

namespace {

// Runs during static initialisation. A zero pending would read as a NOP that is still gathering
// data, hence the explicit marker.
struct VifStart {
    VifStart() {
        for (u32 unit = 0; unit < 2; ++unit) {
            g_vif[unit].unit = unit;
            g_vif[unit].pending = 0xFFFFFFFF;
        }
    }
} s_vif_start;

constexpr u32 k_none = 0xFFFFFFFFu;
u8 s_unknown_count[128];
u32 s_mscal_lines, s_unpack_lines;

enum : u32 {
    CMD_NOP = 0x00, CMD_STCYCL = 0x01, CMD_OFFSET = 0x02, CMD_BASE = 0x03, CMD_ITOP = 0x04, CMD_STMOD = 0x05,
    CMD_MSKPATH3 = 0x06, CMD_MARK = 0x07, CMD_FLUSHE = 0x10, CMD_FLUSH = 0x11, CMD_FLUSHA = 0x13, CMD_MSCAL = 0x14,
    CMD_MSCALF = 0x15, CMD_MSCNT = 0x17, CMD_STMASK = 0x20, CMD_STROW = 0x30, CMD_STCOL = 0x31, CMD_MPG = 0x4A,
    CMD_DIRECT = 0x50, CMD_DIRECTHL = 0x51,
};

// Data words of an UNPACK as the stream carries them.
u32 unpack_words(const VifState* vif, u32 command, bool* filling) {
    // An element has 32 >> vl bits and a vector vn + 1 elements; vl 3 is the packed form, 16 bits
    // a vector whatever vn is. Example: vl 1, vn 2 is 48 bits, so num 5 needs 240 bits, rounded up
    // to 8 words.
    u32 vl = (command >> 24) & 3, vn = (command >> 26) & 3;
    u64 bits = vl == 3 ? 16 : (32u >> vl) * (vn + 1);
    u64 n = (command >> 16) & 0xFF;
    if (n == 0) n = 256;
    u64 vectors = n;
    *filling = vif->cl != 0 && vif->cl < vif->wl;
    // When filling, the stream carries cl vectors for each wl written, and a last partial group
    // carries at most cl. Example: cl 1, wl 4, num 10 gives 1 * 2 + 1 = 3 vectors. The filling
    // test also guarantees that wl is not zero in the divisions.
    if (*filling) vectors = (u64)vif->cl * (n / vif->wl) + (vif->cl < n % vif->wl ? vif->cl : n % vif->wl);
    return (u32)((vectors * bits + 31) / 32);
}

// Double buffering on VIF1: the program gets the buffer just filled, and tops moves to the other
// one for the data that follows. With base 0, ofst 0x100 and dbf 0, the first start hands over 0
// and sets tops to 0x100; the second hands over 0x100 and sets tops back to 0.
void start_program(VifState* vif, u32 command, int start) {
    if (vif->unit == 1) {
        u32 old_tops = vif->tops;
        // Must be set before vu_run, because the program reads it through XTOP.
        vu1_top = old_tops;
        u32 old_dbf = vif->dbf;
        vif->dbf ^= 1;
        vif->tops = old_dbf == 1 ? vif->base : vif->base + vif->ofst;
        if (g_verbosity >= 2 && s_mscal_lines < 30) {
            ++s_mscal_lines;
            log_line("vif", "MSCAL %03X top %03X itop %03X base %03X ofst %03X", command & 0xFFFF, old_tops, vif->itop,
                     vif->base, vif->ofst);
        }
    }
    vu_run((int)vif->unit, start, vif->itop);
}

void unpack(VifState* vif, u32 command, const u32* data) {
    VifUnpackParams p;
    p.command = command;
    p.cl = vif->cl;
    p.wl = vif->wl;
    p.mode = vif->mode;
    p.mask = vif->mask;
    p.row = vif->row;
    p.col = vif->col;
    bool flg = (command >> 15) & 1;
    p.tops = vif->unit == 1 && flg ? (s32)vif->tops : 0;
    if (vif->unit == 1 && g_verbosity >= 2 && s_unpack_lines < 30) {
        ++s_unpack_lines;
        log_line("vif", "UNPACK %02X addr %03X num %u flg %u usn %u tops %03X cl %u wl %u mode %u", (command >> 24) & 0x7F,
                 command & 0x3FF, (command >> 16) & 0xFF, flg ? 1u : 0u, (command >> 14) & 1, vif->tops, vif->cl, vif->wl,
                 vif->mode);
    }
    vif_unpack((int)vif->unit, &p, data);
}

// data is null for commands for which vif_feed counts no words. The counts there and the reads
// here must stay in step, or a case would read past its data or leave words to be taken as
// commands.
void vif_command(VifState* vif, u32 command, const u32* data) {
    // The top bit is masked off, so a command with it set acts like the same command without it.
    u32 code = (command >> 24) & 0x7F;
    u32 imm = command & 0xFFFF;
    u32 num = (command >> 16) & 0xFF;
    ++vif->counters[code];
    if (code >= 0x60) {
        unpack(vif, command, data);
        return;
    }
    switch (code) {
    case CMD_NOP: case CMD_MSKPATH3: case CMD_MARK: case CMD_FLUSHE: case CMD_FLUSH: case CMD_FLUSHA: return;
    case CMD_STCYCL:
        vif->cl = imm & 0xFF;
        vif->wl = (imm >> 8) & 0xFF;
        return;
    // OFFSET and BASE both restart the double buffer, so the next program start hands over base
    // whatever came before.
    case CMD_OFFSET:
        vif->dbf = 0;
        vif->ofst = imm & 0x3FF;
        vif->tops = vif->base;
        return;
    case CMD_BASE:
        vif->dbf = 0;
        vif->base = imm & 0x3FF;
        vif->tops = vif->base;
        return;
    case CMD_ITOP: vif->itop = imm & 0x3FF; return;
    case CMD_STMOD: vif->mode = imm & 3; return;
    case CMD_MSCAL: case CMD_MSCALF: start_program(vif, command, (int)imm); return;
    case CMD_MSCNT: start_program(vif, command, -1); return;
    case CMD_STMASK: vif->mask = data[0]; return;
    case CMD_STROW: memcpy(vif->row, data, 16); return;
    case CMD_STCOL: memcpy(vif->col, data, 16); return;
    // imm counts 8-byte instruction pairs, and num 0 stands for 256 of them, that is 512 words.
    // vif_feed sizes the data by the same rule.
    case CMD_MPG: vu_mpg((int)vif->unit, imm * 8, data, num ? num * 2 : 512); return;
    case CMD_DIRECT:
    case CMD_DIRECTHL:
        // On VIF0 the data is still consumed by vif_feed but goes nowhere.
        if (vif->unit == 1) vif1_direct((const u8*)data, imm ? imm : 0x10000);
        return;
    default:
        if (s_unknown_count[code]++ == 0) log_line("vif", "VIF%u: unknown command %02X", vif->unit, code);
        return;
    }
}

}  // namespace

// A pass of the loop either tops up the pending command or starts a new one at words[i]. Gathering
// resumes where the previous call stopped, so a command may span blocks and two-word tags.
void vif_feed(VifState* vif, const u32* words, unsigned count) {
    unsigned i = 0;
    while (i < count) {
        if (vif->pending != k_none) {
            u32 take = vif->needed - vif->gathered;
            if (take > count - i) take = count - i;
            memcpy(vif->payload + vif->gathered, words + i, 4 * (size_t)take);
            vif->gathered += take;
            i += take;
            if (vif->gathered == vif->needed) {
                u32 command = vif->pending;
                // Cleared before the command runs, so the record never shows a finished command as
                // still pending.
                vif->pending = k_none;
                vif_command(vif, command, vif->payload);
            }
            continue;
        }
        u32 command = words[i];
        u32 code = (command >> 24) & 0x7F;
        u32 imm = command & 0xFFFF;
        u32 needed = 0;
        unsigned data_start = i + 1;
        bool bounded = false;  // DIRECT and filling UNPACK: bounded by the payload
        switch (code) {
        case CMD_STMASK: needed = 1; break;
        case CMD_STROW: case CMD_STCOL: needed = 4; break;
        case CMD_MPG: needed = ((command >> 16) & 0xFF) ? ((command >> 16) & 0xFF) * 2 : 512; break;
        case CMD_DIRECT:
        case CMD_DIRECTHL:
            needed = imm ? imm * 4 : 0x40000;
            // DIRECT data starts at the next quadword, counted from the start of this call's
            // words: i 0 to 3 give 4, i 5 gives 8. The words in between are skipped.
            data_start = (i + 4) & ~3u;
            bounded = true;
            break;
        default:
            if (code >= 0x60) needed = unpack_words(vif, command, &bounded);
            break;
        }
        if (needed == 0) {
            vif_command(vif, command, nullptr);
            ++i;
            continue;
        }
        // The payload holds 0x10000 words, which a DIRECT of 0x4000 quadwords just fills. Beyond
        // that the rest of the block is given up along with the command.
        if (bounded && needed > 0x10000) {
            log_line("vif", "VIF%u: command %08X wants %u words, dropped", vif->unit, command, needed);
            return;
        }
        // data_start is compared first because the unsigned subtraction would wrap when the data
        // begins past the block. In that case the next call's first word is taken as data.
        if (data_start >= count || count - data_start < needed) {
            vif->pending = command;
            vif->needed = needed;
            vif->gathered = 0;
            if (data_start >= count) return;
            i = data_start;
            continue;
        }
        vif_command(vif, command, words + data_start);
        i = data_start + needed;
    }
}

void vif0_feed(const u8* data, u32 qwords) { vif_feed(&g_vif[0], (const u32*)data, qwords * 4); }
void vif1_feed(const u8* data, u32 qwords) { vif_feed(&g_vif[1], (const u32*)data, qwords * 4); }
void vif_feed_tag(int unit, const u32* tag_words) { vif_feed(&g_vif[unit & 1], tag_words, 2); }

void vif_command_stats() {
    for (int unit = 0; unit < 2; ++unit) {
        char line[512];
        size_t length = 0;
        line[0] = 0;
        for (u32 code = 0; code < 128; ++code) {
            if (!g_vif[unit].counters[code]) continue;
            char entry[32];
            int n = snprintf(entry, sizeof entry, " %02X:%llu", code, (unsigned long long)g_vif[unit].counters[code]);
            // An entry is added only if it fits with its terminator; 511 characters is the longest
            // line.
            if (n < 0 || length + (size_t)n > 511) continue;
            memcpy(line + length, entry, (size_t)n + 1);
            length += (size_t)n;
        }
        if (length) log_line("vif", "VIF%d commands:%s", unit, line);
    }
}

int vif1_state_io(FILE* file, int write) {
    VifState* vif = &g_vif[1];
    if (write) return fwrite(vif, sizeof *vif, 1, file) == 1;
    size_t got = fread(vif, 1, sizeof *vif, file);
    // The record comes from a file: its unit is this one, and a half-gathered command must fit
    // the payload it is gathered into.
    vif->unit = 1;
    vif->dbf &= 1;
    // vif_feed runs a command as soon as gathered reaches needed, so a record it left behind has
    // gathered below needed. A larger value would make needed - gathered wrap and the copy overrun
    // payload.
    if (vif->pending != k_none && (vif->needed == 0 || vif->needed > 0x10000 || vif->gathered >= vif->needed)) {
        log_line("vif", "VIF1: recorded command %08X with %u of %u words is dropped", vif->pending, vif->gathered,
                 vif->needed);
        vif->pending = k_none;
        vif->needed = vif->gathered = 0;
    }
    // The counters are the record's last field, so a short read leaves them incomplete. The
    // registers that were read stay in place even though 0 is returned.
    if (got < sizeof *vif) {
        memset(vif->counters, 0, sizeof vif->counters);
        return 0;
    }
    return 1;
}
