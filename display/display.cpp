#include "display/display.h"

#include "runtime/kernel.h"

void display_connect() { kernel_attach_display_mode(display_mode_set); }
