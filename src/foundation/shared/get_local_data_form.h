// TGetLocalDataForm: the window "下载数据" that downloads the base data into
// the shared dataset modules, step by step with a progress text.
//
// GetData runs every step on the user-interface thread, handling pending
// window messages before each one, and closes the window at the end. A
// failing read (other than the rotation-queue initialisation, which is
// logged) raises out of GetData; the steps before it keep their new data,
// the failing step and those after it keep their old data. The loaders the
// modules registered run last, each after its progress text.
#pragma once
#include <QString>
#include <functional>

#include "foundation/base_form.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TGetLocalDataForm : public TBaseForm {
  Q_OBJECT
 public:
  explicit TGetLocalDataForm(QWidget* owner = nullptr);

  void GetData();

  // Called with each progress text as it is shown (tests record them).
  std::function<void(const QString&)> OnProgress;

  QLabel* lblInfo = nullptr;
  QProgressBar* pbMain = nullptr;
  QPushButton* bbtnGetData = nullptr;
  QPushButton* bbtnReturn = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowStep(const QString& text);
  void GetDataClick();
};

// A base-data window for one download: shown when asked, GetData, freed.
void RunBaseDataDownload(bool aShowWindow);
