// No translated programs were generated for this build: every VU1 program is interpreted.
#include "vu/vu_internal.h"

extern const Vu1BuiltinTable g_vu1_builtin_table = {VU1_HASH_SEED, 0, nullptr};
