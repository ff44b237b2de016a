// Shortcuts to a program: Windows shell links, freedesktop entries elsewhere.
#pragma once
#include <QString>

namespace setup {

// Makes the shortcut `name` in `folder` to `target`, started in `working_folder`: a shell link
// "<name>.lnk" on Windows, a desktop entry "<name>.desktop" elsewhere. An existing shortcut is
// not replaced. Returns the shortcut's path (also of one already there), or the empty text when
// it was not made; when writing it failed, *failure holds the text saying why.
QString make_shortcut(const QString& folder, const QString& name, const QString& target,
                      const QString& working_folder, QString* failure = nullptr);

// The desktop entry's text; empty when a path cannot be written into one (a control character).
QString desktop_entry(const QString& name, const QString& target, const QString& working_folder);

}  // namespace setup
