// The boot executable SYSTEM.CNF names, as both programs read it: the port starts it out of the
// disc folder, and the setup tool checks that it is the executable the install writes there.
#pragma once
#include <stddef.h>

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
