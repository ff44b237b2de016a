// Entry of the port executable: installs the two releases' generated guest function tables.
#include "app/startup.h"
#include "guest/guest.h"

int main(int argc, char** argv) {
#ifdef KVORAN_RELEASES_BY_LAYOUT
    // The tests' copy, which runs their own executables, no release's: both releases are
    // recognised by their layout, whatever digests the build was given.
    static GuestTableSet tables = g_kvoran_guest_tables;
    tables.digest_known[0] = tables.digest_known[1] = 0;
    set_guest_tables(&tables);
#else
    set_guest_tables(&g_kvoran_guest_tables);
#endif
    return program_main(argc, argv);
}
