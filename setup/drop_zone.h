// The framed area of the window's first card that takes the disc image: dropped from a file
// manager, or chosen through a file dialog on a click. It hands the path to its owner's
// callbacks and knows nothing of images itself.
#pragma once
#include <QFrame>
#include <QString>
#include <functional>

class QLabel;
class QMimeData;

namespace setup {

class DropZone : public QFrame {
public:
    DropZone();
    ~DropZone() override = default;

    // Shows a chosen image's file name and its folder.
    void show_path(const QString& path);

    std::function<void()> on_click;
    std::function<void(const QString&)> on_file;

    QLabel* title_label() const { return title; }
    QLabel* subtitle_label() const { return subtitle; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void set_hot(bool hot);

    QLabel* picture = nullptr;
    QLabel* title = nullptr;
    QLabel* subtitle = nullptr;
};

// The one local file a drag carries, or the empty text.
QString local_file_of(const QMimeData* data);

// The small painted disc, `size` logical pixels square at device pixel ratio 2.
QPixmap disc_picture(int size);

constexpr int subtitle_max_width = 520;

}  // namespace setup
