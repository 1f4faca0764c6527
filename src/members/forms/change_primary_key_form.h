// TChangePrimaryKeyForm ("主键修改界面"): renames the key of one record of a
// server table; NewKey is the new key after a successful renumbering.
#pragma once
#include <QString>

#include "foundation/base_form.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TChangePrimaryKeyForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TChangePrimaryKeyForm(QWidget* aOwner = nullptr);

  // The setters keep a value only when it is not empty.
  void SetTableName(const QString& aValue);
  void SetPrimaryName(const QString& aValue);
  void SetOldKey(const QString& aValue);
  void SetFormName(const QString& aValue);
  QString NewKey() const { return FNewKey; }

  void RenumberKey();  // "确定"

  QLineEdit* editOldKey;
  QLineEdit* editNewKey;
  QLabel* lblNew;
  QLabel* lblTableName;
  QPushButton* btnOK;

 private:
  QString FTableName, FPrimaryName, FOldKey, FFormName, FNewKey;
};
