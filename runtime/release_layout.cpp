#include "runtime/release_layout.h"

#include <cstring>

namespace {

constexpr u32 k_first_function = 0, k_last_function = 12;
constexpr u32 k_first_return = 15, k_last_return = 21;

u32 le32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
u16 le16(const u8* p) { return (u16)(p[0] | p[1] << 8); }

struct Elf {
    const u8* data;
    u64 length;
    u32 entry;
    u32 phoff;
    u32 phnum;
};

// The 32-bit little-endian MIPS header with a program header table that lies inside the file.
bool read_header(const u8* data, u64 length, Elf* elf) {
    if (!data || length < 52 || memcmp(data, "\x7F" "ELF", 4) != 0) return false;
    if (data[4] != 1 || data[5] != 1 || le16(data + 18) != 8) return false;
    if (le16(data + 42) != 32) return false;
    elf->data = data;
    elf->length = length;
    elf->entry = le32(data + 24);
    elf->phoff = le32(data + 28);
    elf->phnum = le16(data + 44);
    return (u64)elf->phoff + (u64)elf->phnum * 32 <= length;
}

// The file's bytes of the instruction word at `address`, when a loadable executable segment
// holds it in the file; else none.
const u8* code_at(const Elf& elf, u32 address) {
    for (u32 i = 0; i < elf.phnum; ++i) {
        const u8* ph = elf.data + elf.phoff + (u64)i * 32;
        const u32 type = le32(ph), offset = le32(ph + 4), vaddr = le32(ph + 8), filesz = le32(ph + 16);
        const u32 flags = le32(ph + 24);
        if (type != 1 || !(flags & 1)) continue;  // PT_LOAD, PF_X
        if ((u64)offset + filesz > elf.length) continue;
        if (address < vaddr || (u64)address + 4 > (u64)vaddr + filesz) continue;
        return elf.data + offset + (address - vaddr);
    }
    return nullptr;
}

bool is_call(u32 word) {
    const u32 opcode = word >> 26;
    if (opcode == 3) return true;  // jal
    // jalr rd, rs: SPECIAL with function 9, rt and sa zero.
    return opcode == 0 && (word & 0x3F) == 9 && ((word >> 16) & 0x1F) == 0 && ((word >> 6) & 0x1F) == 0;
}

bool matches(const Elf& elf, s32 release, u32 entry) {
    if (release < 0 || release > 1 || elf.entry != entry) return false;
    const u32* row = &g_release_address_rows[release].heap_alloc_fn;
    for (u32 e = k_first_function; e <= k_last_function; ++e)
        if (!code_at(elf, row[e])) return false;
    for (u32 e = k_first_return; e <= k_last_return; ++e) {
        const u8* site = code_at(elf, row[e] - 8);
        if (!site || !is_call(le32(site))) return false;
    }
    return true;
}

}  // namespace

s32 release_layout_identify(const u8* data, u64 length, u32 candidates, const u32 entries[2]) {
    Elf elf;
    if (!read_header(data, length, &elf)) return -1;
    s32 found = -1;
    for (s32 r = 0; r < 2; ++r) {
        if (!(candidates & (1u << r)) || !matches(elf, r, entries[r])) continue;
        if (found >= 0) return -1;  // laid out as both: neither can be told
        found = r;
    }
    return found;
}
