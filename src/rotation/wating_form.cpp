/*
 * Shows a frameless notice of three centred labels, one of which acts as a link that opens a
 * picture file. A click reaches OpenWorkerQueuePicture through the event filter and goes on to the
 * replaceable function held by OpenFile. The link's text decides both its visibility and the
 * window's minimum height.
 */
#include "rotation/wating_form.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

TWatingForm::TWatingForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  auto* root = new QVBoxLayout(this);
  lblWorkerQueue = new QLabel(QStringLiteral("排班表已保存"), this);
  lblWorkerQueue->setCursor(Qt::PointingHandCursor);
  lblWorkerQueue->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
  // QLabel has no clicked signal, so the form watches the label's mouse events itself.
  lblWorkerQueue->installEventFilter(this);
  lblNotice = new QLabel(QStringLiteral("数据连接已断开,尝试重新连接中..."), this);
  lblDegree = new QLabel(this);
  for (QLabel* l : {lblWorkerQueue, lblNotice, lblDegree}) {
    l->setAlignment(Qt::AlignCenter);
    root->addWidget(l);
  }
  Place();
}

void TWatingForm::SetDegree(int degree) {
  FDegree = degree;
  lblDegree->setText(u'[' + QString::number(degree) + u']');
}

void TWatingForm::SetWorkerQueue(const QString& text) {
  lblWorkerQueue->setText(text);
  Place();
}

// The notice and the number sit lower when the link has a text.
void TWatingForm::Place() {
  lblWorkerQueue->setVisible(!lblWorkerQueue->text().isEmpty());
  setMinimumHeight(lblWorkerQueue->text().isEmpty() ? 80 : 110);
}

QString TWatingForm::WorkerQueuePicture() {
  // The variable is read on each call, and one that is set but empty counts as not set.
  const QString folder = !qEnvironmentVariableIsEmpty("WEXO_DOCUMENTS_DIR")
                             ? qEnvironmentVariable("WEXO_DOCUMENTS_DIR")
                             : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return QDir(folder).filePath(QStringLiteral("岚舟员工排钟表.jpg"));
}

// Returns a reference to one shared function, so assigning to it changes the action for every
// instance.
std::function<void(const QString&)>& TWatingForm::OpenFile() {
  static std::function<void(const QString&)> open = [](const QString& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(file));
  };
  return open;
}

void TWatingForm::OpenWorkerQueuePicture() {
  // Calling an empty std::function would throw, so a cleared one makes the click do nothing.
  if (lblWorkerQueue->text().isEmpty() || !OpenFile()) return;
  OpenFile()(WorkerQueuePicture());
}

bool TWatingForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblWorkerQueue && event->type() == QEvent::MouseButtonRelease) OpenWorkerQueuePicture();
  // The release is passed on even after it opened the picture, so the label still receives it.
  return TBaseForm::eventFilter(watched, event);
}
