// The GS side: the DMA controller, the GS thread and its transfer queue, the GIF paths, the GS
// registers and local memory, primitive assembly into frame records, textures with their
// registry, replacements and dumps, GS recordings and the software rasterizer and readout. It
// offers the frame records the display draws and PATH1 to PATH3 for the VU side, and takes the
// port's text redraw (texture.h) and battle state (prim.h) as registered hooks.
#pragma once

// Maps the DMA controller's, the GIF's and the GS privileged registers into guest memory's slow
// path, puts the GIF on DMA channel 2 and tells VU0 macro mode when VU1 is busy. Start-up calls
// it once; tests call it for what they run; a second call changes nothing.
void gs_connect();
