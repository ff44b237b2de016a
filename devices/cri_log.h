// The CRI middleware's print function: the guest's printf-style format and its register
// arguments, formatted on the host and written to standard error as one "[cri   ] " line.
#pragma once
#include <stddef.h>

#include "runtime/context.h"

void cri_log(GuestContext* ctx);

// The text cri_log writes (without the prefix and the added newline), at most 1023 characters.
void cri_format(GuestContext* ctx, char* out, size_t size);
