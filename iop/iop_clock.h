// What the "iop-clock" thread asks of the IOP for every 64-frame block: add 0xC000 to the IOP
// clock, set the IOP event flag, and when the IOP mutex can be taken without waiting and the
// baton is free, run the IOP tick and hand the baton on. On the blanks' clock, where the IOP is at
// rest at every block, it takes the mutex and also gives the threads the block's allowance, the
// thread stalled for it included.
#pragma once

void iop_clock_block();
