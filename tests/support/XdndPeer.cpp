/*
 * A Qt window that is the other side of a drag and drop. A left press followed by a move drags the
 * local file out as a URL and prints whether it was refused or dropped. Text dragged in is
 * accepted as a copy and printed, and the application quits 200 ms later. Run shows the window at
 * the given geometry and quits after Millis in any case.
 */
#include "support/XdndPeer.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class PeerWindow : public QWidget {
 public:
  explicit PeerWindow(QString file) : file_(std::move(file)) {
    setAcceptDrops(true);
    setWindowTitle("xdnd-peer");
  }
  bool dropped = false;

 protected:
  void mousePressEvent(QMouseEvent* e) override { pressed_ = e->button() == Qt::LeftButton; }
  void mouseMoveEvent(QMouseEvent* e) override {
    // Clearing pressed_ means one press starts at most one drag, however many moves follow.
    if (!pressed_ || !(e->buttons() & Qt::LeftButton)) return;
    pressed_ = false;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(file_)});
    drag->setMimeData(mime);
    // exec runs its own event loop and returns only when the drag ends; IgnoreAction means no
    // target took it.
    const Qt::DropAction done = drag->exec(Qt::CopyAction);
    std::printf("file drag: %s\n", done == Qt::IgnoreAction ? "refused" : "dropped");
    std::fflush(stdout);
  }
  // Text is taken as a copy.
  void dragEnterEvent(QDragEnterEvent* e) override { AcceptText(e); }
  void dragMoveEvent(QDragMoveEvent* e) override { AcceptText(e); }
  static void AcceptText(QDragMoveEvent* e) {
    if (!e->mimeData()->hasText()) return;
    e->setDropAction(Qt::CopyAction);
    e->accept();
  }
  void dropEvent(QDropEvent* e) override {
    const QByteArray text = e->mimeData()->text().toUtf8();
    std::printf("received: %s\n", text.constData());
    std::fflush(stdout);
    e->setDropAction(Qt::CopyAction);
    e->accept();
    dropped = true;
    QTimer::singleShot(200, qApp, &QApplication::quit);
  }

 private:
  QString file_;
  bool pressed_ = false;
};

}  // namespace

namespace XdndPeer {

int Run(int argc, char** argv, const std::string& File, int X, int Y, int W, int H, int Millis) {
  QApplication app(argc, argv);
  PeerWindow window(QString::fromStdString(File));
  window.setGeometry(X, Y, W, H);
  window.show();
  QTimer::singleShot(Millis, &app, &QApplication::quit);
  app.exec();
  // Exit code 0 only when text was dropped here before the application quit.
  return window.dropped ? 0 : 1;
}

}  // namespace XdndPeer
