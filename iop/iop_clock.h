// What the "iop-clock" thread asks of the IOP for every 64-frame block: add 0xC000 to the
// IOP clock, set the IOP event flag, and when the IOP mutex can be taken without waiting and
// the baton is free, run the IOP tick and hand the baton on.
#pragma once

void iop_clock_block();
