// The IOP side as a whole.
#pragma once

// Back to the state at program start: IOP RAM cleared, IOP threads ended, every table empty,
// the host servers not registered (sif_start registers them). Tests and the fuzz targets run
// many scenarios in one process; the "iop-clock" thread, once started, keeps running.
void iop_reset();
