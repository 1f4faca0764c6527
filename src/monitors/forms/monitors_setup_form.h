// TMonitorsSetupForm ("扩展屏设置"): which display each extra screen uses,
// which screens open at start-up, and the customer screen's options, kept
// in MonitorSetup.ini [Monitor].
#pragma once
#include <QDialog>
#include <map>

#include "foundation/app_info.h"

class QCheckBox;
class QComboBox;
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
  // The display lists (each offers the computer's displays 0, 1, ...).
  QComboBox* DisplayList(TAppInfoKey aKey) const;
  // "预览扩展屏": saves first when a "显示" box was clicked, then shows the
  // preview modally.
  void btnShowMonitorClick();
  void FillDisplayLists();
  bool IsChecked() const { return FIsChecked; }
  QWidget* HintPanel() const { return pnlAWoke; }

 private:
  std::map<TAppInfoKey, QCheckBox*> FChecks;
  std::map<TAppInfoKey, QLineEdit*> FEdits;
  std::map<TAppInfoKey, QComboBox*> FLists;
  bool FIsChecked = false;
  QWidget* pnlAWoke = nullptr;
};
