// Shortcuts to a program: Windows shell links, freedesktop entries elsewhere.
#pragma once
#include <QString>

namespace setup {

// What make_shortcut did with the shortcut's place.
enum class ShortcutOutcome {
    made,       // there was none: it is there now
    replaced,   // one that started the same program, rewritten whole to start it as asked
    unchanged,  // one that already started it as asked, left untouched
    kept,       // something else stands there (the user's own shortcut, a link, a file that
                // can't be read): it stays, and the text says so
    failed,     // none could be written: the text says why
};

// Makes the shortcut `name` in `folder` to `target`, started in `working_folder`: a shell link
// "<name>.lnk" on Windows, a desktop entry "<name>.desktop" elsewhere. A shortcut there that
// starts `target` (as this tool writes one, of any working folder) is this tool's and is
// replaced; anything else stays. *text gets the user's text of a kept or failed outcome.
ShortcutOutcome make_shortcut(const QString& folder, const QString& name, const QString& target,
                              const QString& working_folder, QString* text = nullptr);

// The desktop entry's text; empty when a path cannot be written into one (a control character).
QString desktop_entry(const QString& name, const QString& target, const QString& working_folder);

// The program a desktop entry's Exec key starts when it is the one quoted argument that
// desktop_entry writes, read back through the entry's escapes; empty for any other entry.
QString desktop_entry_program(const QByteArray& entry);

}  // namespace setup
