// The last steps of an install: the port's widescreen setting and the shortcuts to the port.
#pragma once
#include <QString>

namespace setup {

struct Options;

// The port's data folder, by the port's own rule (APPDATA on Windows, XDG_DATA_HOME or
// ~/.local/share elsewhere, "." when there is none) followed by "/kvoran".
QString port_data_folder();

// Writes "1\n" or "0\n" into the data folder's `widescreen`; a file that cannot be written is
// simply missing afterwards (the port then starts in widescreen).
void write_widescreen(const Options& options);

// The shortcut "Astreon - The Nocthar" to the port executable beside the setup tool, on the
// desktop and in the start menu (the applications menu); failures are ignored.
void make_shortcuts();

extern const char* const shortcut_name;

}  // namespace setup
