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

QString begin_install(InstallLocks* locks, const QString& keep, QStringList* removed) {
    const QString data = port_data_folder();
    // A lock that cannot be made leaves a folder no install can write into: the install's own
    // writes then say why.
    const QString folders[2] = {install_dir, data};
    FolderLock* held[2] = {&locks->install, &locks->data};
    for (int i = 0; i < 2; ++i) {
        // One folder for both: its lock is taken once (a second one would wait on the first).
        if (i == 1 && same_file(data, install_dir)) break;
        if (lock_folder(held[i], folders[i]) != LockOutcome::busy) continue;
        end_install(locks);
        return pick_text("Another install is using %1 right now: wait for it to end, then install again.",
                         "Outra instalação está usando %1 agora: espere que ela termine e instale de novo.")
            .arg(folders[i]);
    }
    *removed = remove_leftovers(keep);
    return QString();
}

void end_install(InstallLocks* locks) {
    unlock_folder(&locks->data);
    unlock_folder(&locks->install);
}

}  // namespace setup
