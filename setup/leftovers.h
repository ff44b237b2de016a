// The start and the end of an install run: the locks that keep a second install out of the
// folders it writes, and the temporary files an interrupted install left behind.
#pragma once
#include <QString>
#include <QStringList>

#include "setup/files.h"

namespace setup {

// Removes them, except one that is the file `keep` (the image the user chose, which the install
// then refuses); returns a line for each file removed.
QStringList remove_leftovers(const QString& keep);

// The locks of the install folder and of the port's data folder (the widescreen setting, and with
// it the user's shortcuts), held from the start of an install to its end.
struct InstallLocks {
    FolderLock install;
    FolderLock data;
};

// Takes both locks, then removes what an interrupted install left: nobody writes them now, since
// every install holds the locks. Empty, with a line in *removed for each file removed; or, when
// another install holds a folder, the refusal, with nothing removed and no lock held.
QString begin_install(InstallLocks* locks, const QString& keep, QStringList* removed);
void end_install(InstallLocks* locks);

}  // namespace setup
