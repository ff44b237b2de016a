// The setup tool's look: one dark theme with gold accents over the Fusion style.
#pragma once
#include <QString>

class QApplication;
class QFrame;
class QIcon;
class QVBoxLayout;

namespace setup {

// Fusion style, the palette, the check-mark picture and the style sheet; once, in window mode,
// before any widget exists.
void apply_style(QApplication& application);

// The style sheet before "%CHECK%" is replaced by the check-mark picture's path.
QString style_sheet_template();

// One numbered card of the window, without a parent; its content layout comes back through
// `layout`, below the title.
QFrame* make_card(const QString& number, const QString& title, QVBoxLayout** layout);

QIcon window_icon();

}  // namespace setup
