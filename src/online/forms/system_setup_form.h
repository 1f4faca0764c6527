// TSystemSetupForm "短信设置": the workstation's SMS settings of
// "SMSSetup.ini", one control per row of the settings table (sms_setup.h),
// on eight tabs. It loads once when created and writes only on "保存(&S)".
#pragma once
#include <QMap>

#include "foundation/base_form.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TSystemSetupForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TSystemSetupForm(QWidget* aOwner = nullptr);
  ~TSystemSetupForm() override;

  void bbtnSaveSMSSetupClick();
  // Leaving a day or minute box: empty becomes "1", a text that is no
  // integer is refused and the box keeps the focus.
  void NumberBoxExit(QLineEdit* aBox);

  QWidget* Control(const QString& aName) const { return FControls.value(aName); }
  QTabWidget* pgcSetup;
  QRadioButton *rbCurUser, *rbAllUser;
  QPushButton *bbtnSaveSMSSetup, *bbtnReturn;
  QFrame* pnlHint;

 private:
  void SwitchClicked(const QString& aSwitch, bool aOn);
  QMap<QString, QWidget*> FControls;
  bool FWithGiftTicket = false;
};
