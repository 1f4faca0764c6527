// "扩展屏配置": the monitors with their window kinds, and the options of the
// customer-facing checkout screen.
#pragma once
#include "foundation/base_form.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TMonitorsSetupWmiForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TMonitorsSetupWmiForm(QWidget* aOwner = nullptr);
  ~TMonitorsSetupWmiForm() override;

  // Writes the checkout screen's options ("MonitorSetup.ini" [Monitor]); an
  // empty number box raises the conversion error first.
  void SaveCheckoutScreenOptions();
  // The buttons.
  void SaveSettings();
  void TestShow();
  void OpenWallScreenSetup();
  void Reinitialise();

  TClientDataSet* cdsMonitor;  // the assignment list
  TDataSetModel* MonitorModel;
  QTableView* gridMonitor;
  QCheckBox *chkLockScreen, *chkShowCheckOut, *chkOnlyAD, *chkShowTitle, *chkShowEffect, *chkBirthday;
  QLineEdit *edtTitle, *edtImgTimer, *edtImgWidth, *edtImgHeight, *edtEffectTimer, *edtBtnWidth, *edtBtnHeight,
      *edtBirthday;
  QPushButton *btnSave, *btnTest, *btnWallSetup, *btnInit, *btnCancel;

 private:
  void ShowColumns();
  void SetColumnsReadOnly(bool aReadOnly);
  void SaveAssignments();
};
