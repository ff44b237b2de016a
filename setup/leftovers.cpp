#include "setup/leftovers.h"

#include "setup/files.h"
#include "setup/font_download.h"
#include "setup/install.h"
#include "setup/settings.h"
#include "setup/state.h"

namespace setup {

QStringList remove_leftovers(const QString& keep) {
    QStringList lines;
    for (const QString& path : disc_files() + font_files() + QStringList{widescreen_path()} + shortcut_paths())
        if (remove_leftover(path, keep))
            lines << pick_text("Removed %1, left unfinished by an interrupted install.",
                               "Removido %1, deixado inacabado por uma instalação interrompida.")
                         .arg(path + temporary_suffix);
    return lines;
}

}  // namespace setup
