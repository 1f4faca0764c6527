// TChangeTheWatchForm "交换值班": hands one technician's duty to another.
#pragma once
#include "foundation/base_form.h"

class QLineEdit;
class QPushButton;

class TChangeTheWatchForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TChangeTheWatchForm(QWidget* aOwner = nullptr);
  void Confirm();  // "确定"

  QLineEdit *edtTheWatch = nullptr, *edtReplace = nullptr;
  QPushButton *btnOK = nullptr, *btnCancel = nullptr;
};
