// The setup tool as a program: the window, its screenshot mode, and the command-line install.
#pragma once
#include <QString>

#include "setup/install.h"

namespace setup {

int setup_main(int argc, char** argv);

// One line, UTF-8 whatever the console's code page, flushed.
void print_line(const QString& text);

// The command line's progress callback: a line each time a new ten-per-cent band is entered,
// keeping the last percentage printed in *last (-1 at the start).
ProgressCallback make_cli_progress(int* last);

}  // namespace setup
