// The IOP side: the SIF link and its RPC servers, the pad ports, the IOP interpreter that runs
// the game's sound-effect driver module, its loader, kernel-library replacements, threads and
// timers. It answers the EE kernel's SIF calls and drives the SPU2 and the ADX player below it.
#pragma once

// Gives the EE kernel the SIF link and the pad update of every vertical blank, the DMA controller
// the SIF's channels (made by the kernel calls) and the sound side the IOP memory, clock and tick
// flags it needs. Start-up calls it once; tests call it for what they run; a second call changes
// nothing.
void iop_connect();

// Back to the state at program start: IOP RAM cleared, IOP threads ended, every table empty,
// the host servers not registered (sif_start registers them). Tests and the fuzz targets run
// many scenarios in one process; the "iop-clock" thread, once started, keeps running.
void iop_reset();
