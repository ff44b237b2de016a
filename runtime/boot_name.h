// The boot executable SYSTEM.CNF names, as both programs read it: the port starts it out of the
// disc folder, and the setup tool checks that it is the executable the install writes there.
#pragma once
#include <stddef.h>
#include <stdint.h>

// The longest boot name the port takes.
inline constexpr size_t k_boot_name_limit = 31;

enum class BootName {
    none,       // no "cdrom0:\", or nothing after it
    plain,      // a file name of at most k_boot_name_limit printable ASCII characters
    not_plain,  // a '/', a '\', "..", or a character outside printable ASCII
    too_long,   // plain characters, more than k_boot_name_limit of them
};

// The name after the first "cdrom0:\" of the NUL-terminated text, up to ';', a line end or the
// text's end: at *name, *length bytes as the text gives them (also when it is refused).
BootName system_cnf_boot_name(const char* text, const char** name, size_t* length);

// Reads the 2048-byte sector `lsn` of the image into `sector`: whether the image holds it whole.
using SectorReader = bool (*)(void* context, uint32_t lsn, char* sector);

enum class SystemCnfText {
    read,        // the text is SYSTEM.CNF's
    missing,     // the image has no SYSTEM.CNF
    unreadable,  // its first sector is not in the image (a damaged directory record, a cut copy)
};

// SYSTEM.CNF's text as both programs take the boot name from it: its first sector, no more than
// its size and than 2047 bytes, ended at any zero. `found`, `lsn` and `size` are what the root
// directory says of it. A missing or unreadable SYSTEM.CNF gives the empty text, which names no
// boot executable: kvoran then starts the European one, and the setup tool accepts an image
// only when that is the executable it installs.
SystemCnfText read_system_cnf(bool found, uint32_t lsn, uint32_t size, SectorReader read, void* context,
                              char text[2048]);
