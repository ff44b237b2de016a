/*
 * Turns a mouse press or a dropped local file into a call of the owner's callback, if one is set.
 * An accepted drag switches the highlight on, and leaving or dropping switches it off. A drop does
 * not change the labels itself: the prompt stays until show_path is called.
 */
#include "setup/drop_zone.h"

#include <QConicalGradient>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "setup/state.h"

namespace setup {

// Two files at once, a web address or null data all give the empty text, which both drag handlers
// take as a refusal.
QString local_file_of(const QMimeData* data) {
    if (!data || !data->hasUrls()) return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls[0].isLocalFile()) return QString();
    return urls[0].toLocalFile();
}

// The pixmap has 2 * size real pixels a side, but the ratio lets the painter work in logical ones:
// for size 46 it is 92 pixels wide, with centre 23 and a hole of radius 6.44.
QPixmap disc_picture(int size) {
    QPixmap pixmap(2 * size, 2 * size);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const double m = size / 2.0;

    QConicalGradient rainbow(QPointF(m, m), 30);
    rainbow.setColorAt(0, QColor("#f2d473"));
    rainbow.setColorAt(0.25, QColor("#8e84e0"));
    rainbow.setColorAt(0.5, QColor("#d9b44a"));
    rainbow.setColorAt(0.75, QColor("#6cc4d8"));
    // Same colour as at 0, so the sweep closes without a seam.
    rainbow.setColorAt(1, QColor("#f2d473"));
    painter.setPen(Qt::NoPen);
    painter.setBrush(rainbow);
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));

    const double hole = 0.14 * size;
    painter.setBrush(QColor("#0f0e24"));
    painter.drawEllipse(QRectF(m - hole, m - hole, 2 * hole, 2 * hole));

    const double ring = 0.24 * size;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    painter.drawEllipse(QRectF(m - ring, m - ring, 2 * ring, 2 * ring));
    painter.end();
    return pixmap;
}

DropZone::DropZone() {
    setObjectName("drop");
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(86);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 12, 18, 12);
    row->setSpacing(16);

    picture = new QLabel;
    picture->setFixedSize(46, 46);
    picture->setPixmap(disc_picture(46));
    row->addWidget(picture);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    title = new QLabel;
    subtitle = new QLabel;
    lines->addWidget(title);
    lines->addWidget(subtitle);
    // Adding the inner layout also makes this widget the parent of both labels, which were created
    // without one.
    row->addLayout(lines, 1);

    QFont title_font = title->font();
    title_font.setPointSizeF(title_font.pointSizeF() * 1.12);
    title_font.setWeight(QFont::DemiBold);
    title->setFont(title_font);

    subtitle->setObjectName("muted");
    // A folder name that looks like markup is shown as written.
    subtitle->setTextFormat(Qt::PlainText);

    title->setText(pick_text("Drop your ISO here, or click to choose it",
                             "Arraste a sua ISO para cá, ou clique para escolher"));
    subtitle->setText(pick_text(
        "Astreon: The Nocthar, European (SLES-90817) or Japanese (SLPS-60329) release, .iso",
        "Astreon: The Nocthar, versão europeia (SLES-90817) ou japonesa (SLPS-60329), .iso"));
}

void DropZone::set_hot(bool hot) {
    setProperty("hot", hot);
    // A changed property does not make a style sheet match its rules again; removing and
    // reapplying the style does.
    style()->unpolish(this);
    style()->polish(this);
}

void DropZone::show_path(const QString& path) {
    const QFileInfo info(path);
    title->setText(info.fileName());
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    subtitle->setText(QFontMetrics(subtitle->font()).elidedText(folder, Qt::ElideMiddle, subtitle_max_width));
}

void DropZone::mousePressEvent(QMouseEvent*) {
    // Any button opens the dialog; the press goes no further.
    if (on_click && isEnabled()) on_click();
}

void DropZone::dragEnterEvent(QDragEnterEvent* event) {
    // A drag not accepted here brings no later leave or drop event, so the highlight must not be
    // set for it.
    if (!isEnabled() || local_file_of(event->mimeData()).isEmpty()) return;
    event->acceptProposedAction();
    set_hot(true);
}

void DropZone::dragLeaveEvent(QDragLeaveEvent*) { set_hot(false); }

void DropZone::dropEvent(QDropEvent* event) {
    // No leave event follows a drop, so the highlight is cleared here, before the early return.
    set_hot(false);
    const QString path = local_file_of(event->mimeData());
    if (path.isEmpty() || !on_file) return;
    event->acceptProposedAction();
    on_file(path);
}

}  // namespace setup
