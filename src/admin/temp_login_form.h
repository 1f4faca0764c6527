// TTempLoginForm: the approval of one right by another operator, who proves
// who they are by name and password or by an approval fingerprint; the
// server checks the approver and logs the approval (temp_accredit_log.h).
// TAccreditWorkerForm ("获取临时员工权限"): the approval of one staff right
// by a manager's staff card (read by the card reader's keystrokes, timed)
// or fingerprint, logged as "管理授权".
#pragma once
#include <QDialog>
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TClientDataSet;
class TDPFingerPrintReader;
class TFingerComparer;
class TKeyboardWedgeWatch;
class TTempAccreditLog;

// The operator who gave the last approval in this process.
QString TempAccreditUserName();

class TTempLoginForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TTempLoginForm(QWidget* aOwner = nullptr);
  ~TTempLoginForm() override;

  // Reloads the rights table and takes the right; refusals "权限值设置错误!"
  // and "系统中无此权限,请升级!" (the number is then kept as 0).
  void SetPopedom(int aPopedom);
  int Popedom() const { return FPopedom; }
  void SetFromForm(const QString& aFromForm);
  void SetSummary(const QString& aSummary);

  // The typed name and password; the named check after a fingerprint.
  bool CheckUser();
  bool CheckUser(const QString& UserName);

  // The entry: the dialog for one approval; true when approved and logged.
  static bool Run(int aPopedom, const QString& aFromForm, const QString& aSummary);

  QLabel* lblTitle;
  QLabel* imgFinger;  // the fingerprint status picture
  QLineEdit* edtUserName;
  QLineEdit* edtPassword;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  int UseFingerDevice = -1;
  QString FingerState;  // offline, online, scanning, ok, failed

  static QString SettingsFile();  // "GridIni/TempLogin.ini"

 protected:
  void showEvent(QShowEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void StartFinger();
  void OnCaptured(const TFingerComparer& aFinger);
  void SetFingerState(const QString& aState);
  bool Approve(const QString& aName, const QString& aPassword, bool aByFinger);
  int FPopedom = 0;
  std::unique_ptr<TTempAccreditLog> FLog;
  TDPFingerPrintReader* FReader = nullptr;
  int fpcHandle = 0;
  bool FHoldsZK = false;
};

class TAccreditWorkerForm : public QDialog {
  Q_OBJECT

 public:
  explicit TAccreditWorkerForm(QWidget* aOwner = nullptr);
  ~TAccreditWorkerForm() override;

  void SetPopedom(int aPopedom);
  int Popedom() const { return FPopedom; }
  void SetFromForm(const QString& aFromForm);
  void SetSummary(const QString& aSummary);

  // The staff card in the edit; the fingerprint of a staff file number.
  bool CheckCard();
  bool CheckFinger(const QString& aArchivesID);
  // The exit check of the card edit (the reader's timing).
  void CardEditLeft();

  static bool IsSuccessfulDelegating(int aPopedom, const QString& aFromForm, const QString& aSummary, bool IsDialog);

  QLabel* lblTitle;
  QLabel* imgFinger;
  QLineEdit* edtID;
  QPushButton* btnOK;
  QPushButton* btnCancel;
  QString FingerState;
  TClientDataSet* cdsWorkerPopedom() const { return FWorkerPopedom.get(); }

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  bool Accept(const QString& aWorkerLabel, bool aByFinger);
  void OnCaptured(const TFingerComparer& aFinger);
  int FPopedom = 0;
  std::unique_ptr<TClientDataSet> FWorkerPopedom;
  std::unique_ptr<TTempAccreditLog> FLog;
  TKeyboardWedgeWatch* FWatch = nullptr;
  TDPFingerPrintReader* FReader = nullptr;
  bool FChecking = false;
};
