// TWatingForm: the borderless notice the main window shows while it tries
// to reconnect to the server, with the attempt number and a link to the
// picture of the rotation grid the room board saved meanwhile.
#pragma once
#include <functional>

#include "foundation/base_form.h"

class QLabel;

class TWatingForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TWatingForm(QWidget* aOwner = nullptr);

  int Degree() const { return FDegree; }
  void SetDegree(int degree);              // "[n]" below the notice
  void SetWorkerQueue(const QString& text);  // the link label's text
  // A click on the link label: the picture in the documents folder.
  void OpenWorkerQueuePicture();
  // The picture's path: "岚舟员工排钟表.jpg" in the documents folder
  // (WEXO_DOCUMENTS_DIR overrides it).
  static QString WorkerQueuePicture();
  // Starts the file explorer on a file; tests replace it.
  static std::function<void(const QString& file)>& OpenFile();

  QLabel *lblNotice = nullptr, *lblDegree = nullptr, *lblWorkerQueue = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();
  int FDegree = 0;
};
