// These tests run the GS side on the test's own thread: every transfer and picture close
// completes inside the call that starts it.
#include <cstdlib>

static const int g_inline = setenv("KVORAN_GSTHREAD", "0", 1);
