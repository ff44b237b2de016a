// State every part of the setup tool reads: the language of its texts, its own folder, the
// folder it installs into, and the options of one install. The program entry sets the first
// three once, before any window or install step; afterwards they are only read (also from the
// install's worker thread).
#pragma once
#include <QString>

namespace setup {

extern bool portuguese;   // texts in Portuguese, else English
extern QString tool_dir;  // the setup tool's own folder, where the port executable lies
extern QString install_dir;  // KVORAN_INSTALL_DIR, else tool_dir

struct Options {
    bool font = true;        // download the high-resolution font after the install
    bool shortcut = true;    // make the desktop and start-menu shortcuts
    bool widescreen = true;  // the port's widescreen setting: "1\n", else "0\n"
};

// The Portuguese text when `portuguese` is set, else the English one, decoded from UTF-8.
// A null or empty text gives an empty string.
QString pick_text(const char* english, const char* portuguese_text);

// Whether the system locale's language is Portuguese, of any country or script.
bool system_language_is_portuguese();

// tool_dir from the folder of the tool's own executable, then install_dir, each as the system
// names it (needs the application object); a relative KVORAN_INSTALL_DIR is taken from the
// working folder, so that a shortcut can name it. Empty, or why the tool's folder cannot be had:
// the tool then installs nothing.
QString set_folders();

// The port executable the shortcuts and the Play button start: its file name, and its path
// beside the setup tool.
extern const char* const game_executable_name;
QString game_executable_path();

// The folder the shortcuts and the Play button start the port in: the install folder. The port
// looks for disc/ in its working folder first, then beside itself, so that an install folder
// elsewhere than the tool's is found too.
QString game_working_folder();
// Whether the install folder is the tool's own, where the port finds disc/ beside itself from
// whatever folder it is started in.
bool installed_beside_game();

}  // namespace setup
