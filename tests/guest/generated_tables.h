// The program's generated guest function tables, as the tests over them look records up.
#pragma once
#include "runtime/functions.h"

extern const GuestTableSet g_kvoran_guest_tables;

namespace generated_tables {

// The record of release r's table (0 European, 1 Japanese) at the address, or null.
inline const GuestFunctionRecord* find(int release, u32 address) {
    const GuestTableSet& t = g_kvoran_guest_tables;
    for (s32 i = 0; i < t.count[release]; ++i)
        if (t.table[release][i].address == address) return &t.table[release][i];
    return nullptr;
}

}  // namespace generated_tables
