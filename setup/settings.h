// The last steps of an install: the port's widescreen setting and the shortcuts to the port.
#pragma once
#include <QString>
#include <QStringList>

namespace setup {

struct Options;

// The port's data folder, by the port's own rule (APPDATA on Windows, XDG_DATA_HOME or
// ~/.local/share elsewhere, "." when there is none) followed by "/kvoran".
QString port_data_folder();

// The data folder's `widescreen` file.
QString widescreen_path();

// Writes "1\n" or "0\n" into the data folder's `widescreen`. Empty, or the can't-write text
// (an earlier setting then stays; without one the port starts in widescreen).
QString write_widescreen(const Options& options);

// The shortcut "Astreon - The Nocthar" to the port executable beside the setup tool, started in
// the install folder, on the desktop (when there is one) and in the start menu (the applications
// menu); one an earlier install made is replaced, one of the user's stays. Returns the texts of
// the shortcuts that could not be written; *kept gets those of the user's shortcuts left in
// place of the game's.
QStringList make_shortcuts(QStringList* kept);

// Where make_shortcuts puts them.
QStringList shortcut_paths();

extern const char* const shortcut_name;

}  // namespace setup
