// The temporary files an interrupted install left behind: one for each file an install writes.
#pragma once
#include <QString>
#include <QStringList>

namespace setup {

// Removes them, except one that is the file `keep` (the image the user chose, which the install
// then refuses); returns a line for each file removed.
QStringList remove_leftovers(const QString& keep);

}  // namespace setup
