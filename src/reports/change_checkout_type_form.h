// TChangeCheckoutTypeForm "修改结帐方式": the new pay type of one record (a
// recharge, a bill), chosen among 现金, 银行卡 and the pay types in use for
// checkouts; the caller saves it.
#pragma once
#include <QString>

#include "foundation/base_form.h"

class QComboBox;
class QLabel;
class QPushButton;

class TChangeCheckoutTypeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TChangeCheckoutTypeForm(QWidget* aOwner = nullptr);
  void bbtnOtherSaveClick();

  QString NewType;
  QLabel* lblCheckOutID = nullptr;
  QLabel* lblCheckInfo = nullptr;
  QLabel* lblatype = nullptr;
  QComboBox* cbCheckOutType = nullptr;
  QPushButton* bbtnOtherSave = nullptr;
  QPushButton* bbtnOtherExit = nullptr;
};

// The dialog for one record: its title, amount and current type; the
// chosen type, empty when none.
QString ShowChangeCheckoutType(QWidget* aOwner, const QString& aTitle, const QString& aMoney,
                               const QString& aCurrentType);
