// Host replacements of the console SDK's CD library calls: every command completes at once,
// reading the disc image. Each works on the caller's registers and guest memory.
#pragma once
#include "runtime/context.h"

void sce_cd_init_hook(GuestContext* ctx);
void sce_cd_mmode_hook(GuestContext* ctx);
void sce_cd_ready_hook(GuestContext* ctx);
void sce_cd_disc_type_hook(GuestContext* ctx);
void sce_cd_error_hook(GuestContext* ctx);
void sce_cd_ok_hook(GuestContext* ctx);
void sce_cd_done_hook(GuestContext* ctx);
void sce_cd_read_hook(GuestContext* ctx);
void sce_cd_search_file_hook(GuestContext* ctx);

// Back to the state at start (tests).
void cd_reset();
