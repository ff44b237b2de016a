// Modules from the disc: every malformed IRX is refused, or placed, relocated and linked,
// without touching memory outside IOP RAM. Only the link runs; the start function does not.
#include <cstddef>
#include <cstdint>

#include "iop/irx.h"
#include "runtime/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_verbosity = 0;
    iop_loader_reset();
    u32 base, entry;
    irx_link(data, (u32)size, "fuzz.irx", &base, &entry);
    return 0;
}
