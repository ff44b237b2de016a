// Entry of the port executable: installs the two releases' generated guest function tables.
#include "app/startup.h"
#include "guest/guest.h"

int main(int argc, char** argv) {
    set_guest_tables(&g_kvoran_guest_tables);
    return program_main(argc, argv);
}
