// TDayLockForm: closes a business day for changes (日结) or opens a closed
// one again (反日结) on the server.
#pragma once
#include "foundation/base_form.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class TDayLockForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TDayLockForm(QWidget* aOwner = nullptr);
  ~TDayLockForm() override;

  // Reloads the days (when day reports are on) and lists those of the
  // chosen operation: open days, the newest selected, or closed days, the
  // first selected.
  void FillList();
  void btnEnterClick();

  QGroupBox* gbDate = nullptr;
  QComboBox* cbbDate = nullptr;
  QRadioButton* rbLock = nullptr;
  QRadioButton* rbUnLock = nullptr;
  QPushButton* btnEnter = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void Operate(bool aLock);
};

extern TDayLockForm* DayLockForm;
