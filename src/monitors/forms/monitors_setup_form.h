// TMonitorsSetupForm ("扩展屏设置"): which display each extra screen uses,
// which screens open at start-up, and the customer screen's options, kept
// in MonitorSetup.ini [Monitor].
#pragma once
#include <QDialog>
#include <map>

#include "foundation/app_info.h"

class QCheckBox;
class QLineEdit;
class QWidget;

class TMonitorsSetupForm : public QDialog {
  Q_OBJECT
 public:
  explicit TMonitorsSetupForm(QWidget* aOwner = nullptr);

  // "保存(&S)": every setting in its order; a failure tells the operator
  // (the settings written before it stay). False when one failed.
  bool bbtnSaveSMSSetupClick();
  QCheckBox* Check(TAppInfoKey aKey) const;
  QLineEdit* Edit(TAppInfoKey aKey) const;
  QWidget* HintPanel() const { return pnlAWoke; }

 private:
  std::map<TAppInfoKey, QCheckBox*> FChecks;
  std::map<TAppInfoKey, QLineEdit*> FEdits;
  QWidget* pnlAWoke = nullptr;
};
