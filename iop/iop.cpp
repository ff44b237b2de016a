#include <cstring>

#include "iop/iop.h"
#include "iop/iop_cpu.h"
#include "iop/iop_kernel.h"
#include "iop/iop_mem.h"
#include "iop/iop_threads.h"
#include "iop/irx.h"
#include "iop/pad.h"
#include "iop/rpc_servers.h"
#include "iop/sif.h"

void iop_reset() {
    iop_threads_reset();
    iop_cpu_reset();
    iop_loader_reset();
    iop_libs_reset();
    sif_reset();
    rpc_servers_reset();
    pad_reset();
    memset(g_iop_mem, 0, IOP_RAM_SIZE);
}
