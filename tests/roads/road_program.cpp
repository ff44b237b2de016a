// The test build of the port executable over the real guest program: both releases' tables as
// the program has them, but recognising the releases by their layout whatever digests the build
// was configured with, so that an executable laid out as a release runs as that release.
#include "app/startup.h"
#include "guest/guest.h"

int main(int argc, char** argv) {
    static GuestTableSet tables = g_kvoran_guest_tables;
    tables.digest_known[0] = tables.digest_known[1] = 0;
    set_guest_tables(&tables);
    return program_main(argc, argv);
}
