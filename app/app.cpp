/*
 * Runs each unit's connect function in one fixed order, the runtime first and the display last.
 */
#include "app/app.h"

#include "devices/devices.h"
#include "display/display.h"
#include "gs/gs.h"
#include "iop/iop.h"
#include "port/port.h"
#include "runtime/runtime.h"
#include "vu/vu.h"

void connect_units() {
    runtime_connect();
    gs_connect();
    vu_connect();
    iop_connect();
    devices_connect();
    port_connect();
    display_connect();
}
