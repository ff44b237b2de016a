/*
 * Hands the display's mode-setting and window-notice functions to the runtime as callbacks.
 */
#include "display/display.h"

#include "display/window.h"
#include "runtime/kernel.h"
#include "runtime/log.h"

void display_connect() {
    kernel_attach_display_mode(display_mode_set);
    attach_user_notice(window_notice);
}
