/*
 * Wires the port features into the runtime by registering callbacks, through which the vertical
 * blank, fatal dump, texture and primitive code reach them.
 */
#include "port/port.h"

#include "gs/prim.h"
#include "gs/texture.h"
#include "port/font.h"
#include "port/heap_report.h"
#include "port/hooks.h"
#include "port/poison.h"
#include "runtime/interrupts.h"
#include "runtime/log.h"

void port_connect() {
    add_vblank_hook(VBLANK_AFTER_HANDLERS, unlock_all_hook);
    add_fatal_register_report(freed_block_report);
    texture_attach_text_redraw(TextRedraw{font_enabled, font_text_redraw});
    prim_attach_battle_state(battle_state_known);
    heap_report_connect();
}
