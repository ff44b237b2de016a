#include "runtime/boot_name.h"

#include <cstring>

BootName system_cnf_boot_name(const char* text, const char** name, size_t* length) {
    *name = nullptr;
    *length = 0;
    const char* p = strstr(text, "cdrom0:\\");
    if (!p) return BootName::none;
    p += 8;
    size_t n = 0;
    while (p[n] && p[n] != ';' && p[n] != '\r' && p[n] != '\n') ++n;
    if (n == 0) return BootName::none;
    *name = p;
    *length = n;
    // The name is opened in the disc folder and printed: a separator or ".." would reach outside
    // the folder, a control character the terminal, and a longer name would be cut to another.
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = (unsigned char)p[i];
        if (c < 0x20 || c > 0x7E || c == '/' || c == '\\' || (c == '.' && i + 1 < n && p[i + 1] == '.'))
            return BootName::not_plain;
    }
    return n <= k_boot_name_limit ? BootName::plain : BootName::too_long;
}

SystemCnfText read_system_cnf(bool found, uint32_t lsn, uint32_t size, SectorReader read, void* context,
                              char text[2048]) {
    text[0] = 0;
    if (!found) return SystemCnfText::missing;
    if (size == 0) return SystemCnfText::read;
    if (!read(context, lsn, text)) {
        text[0] = 0;
        return SystemCnfText::unreadable;
    }
    text[size < 2047 ? size : 2047] = 0;
    return SystemCnfText::read;
}
