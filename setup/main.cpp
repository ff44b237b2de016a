// Brinvale-setup: checks a disc image of the game and installs it beside kvoran.
#include "setup/program.h"

int main(int argc, char** argv) { return setup::setup_main(argc, argv); }
