// The member checks other windows open before they act on a member: the
// fingerprint check TClientFingerVerifyForm ("会员指纹认证"), which hands
// the member's stored password to the caller; the member find
// TClientFindForm; the card password change TChangeClientPassWordForm
// ("修改会员卡密码"); and VerifyCardID. Member passwords are kept through the
// settings cipher (card content and the payment dialogs read them back).
// The cloud path (EnableOnlineMemberService) goes through TQuornaClient.
#pragma once
#include <QDialog>
#include <QString>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TClientDataSet;
class TDPFingerPrintReader;
class TFingerComparer;

struct TReturnPassword {
  QString rtnPwd;  // the member's password, enciphered
};
using PReturnPassword = TReturnPassword*;

// True when member aID is loaded into the member row aMember and aPassword
// (enciphered) equals its stored password.
bool VerifyCardID(const TClientDataSet* aMember, const QString& aID, const QString& aPassword, QString& oMessage);

// The member and the prints of a member: true when the member has a
// password and at least one print; oFinger lists "[finger]" for each.
bool LoadClientFingers(const QString& aClientID, bool aOnline, TClientDataSet& oClient, TClientDataSet& oPrints,
                       int& oCount, QString& oFinger);

class TClientFingerVerifyForm : public QDialog {
  Q_OBJECT

 public:
  explicit TClientFingerVerifyForm(QWidget* aOwner = nullptr);
  ~TClientFingerVerifyForm() override;

  void SetClientID(const QString& aClientID);
  QString ClientID() const { return FClientID; }
  void SetReturnPassword(PReturnPassword aReturn) { FReturnPassword = aReturn; }
  int FingerCount() const { return FFingerCount; }
  // A captured print (the reader's event).
  void Captured(const TFingerComparer& aFinger);

  QLabel* lblStatus;
  QLabel* lblID;
  QLabel* lblName;
  QLabel* lblSex;
  QLabel* lblShop;
  QLabel* lblCardType;
  QLabel* lblMoney;
  QPushButton* lbAbort;   // "放弃指纹验证"
  QPushButton* lbCancel;  // "取消"
  QString FingerState;    // offline, online, scanning, ok, failed

 private:
  void SetFingerState(const QString& aState);
  QString FClientID;
  PReturnPassword FReturnPassword = nullptr;
  int FFingerCount = 0;
  std::unique_ptr<TClientDataSet> cdsClient, cdsFingerPrints;
  TDPFingerPrintReader* FReader = nullptr;
};

class TClientFindForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClientFindForm(QWidget* aOwner = nullptr);
  ~TClientFindForm() override;

  QLineEdit* edtID;
  QPushButton* btnFind;
  QPushButton* btnCancel;

 private:
  bool FHoldsZK = false;
};

class TChangeClientPassWordForm : public QDialog {
  Q_OBJECT

 public:
  explicit TChangeClientPassWordForm(QWidget* aOwner = nullptr);
  ~TChangeClientPassWordForm() override;

  // Leaving the member edit: finds the member (the choice list for several).
  void MemberEditLeft();
  // Leaving the choice list: takes its member.
  void ChoiceLeft();
  // "保存新密码".
  void SavePassword();

  QLineEdit* edtID;
  QComboBox* dblcehClientName;
  QLineEdit* edtPassword;
  QGroupBox* gbNew;
  QLineEdit* edtPassword1;
  QLineEdit* edtPassword2;
  QLabel* lblIDCount;
  QLabel* lblPasswordCount;
  QLabel* lblPassword1Count;
  QLabel* lblPassword2Count;
  QCheckBox* cbPressure;
  QLabel* lblCardID;
  QLabel* lblName;
  QLabel* lblMoveTel;
  QPushButton* btnSave;
  QPushButton* btnCancel;
  TClientDataSet* Matches() const { return cdsClient.get(); }
  // The member found, whose password the form changes (its own row, never
  // the open bill's member).
  TClientDataSet* Member() const { return cdsMember.get(); }

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  bool FindMember(const QString& aText);
  void ShowMember();
  void AfterChange(const QString& aPlain);
  std::unique_ptr<TClientDataSet> cdsClient, cdsMember;
};

// The openers. The fingerprint check: QDialog codes 1 matched (oReturn
// holds the enciphered password), 3 "放弃指纹验证", 2 "取消"; 0 when the
// member has no usable prints (the caller takes a typed password).
int ShowClientFingerVerify(const QString& aClientID, TReturnPassword& oReturn);
// The find: true with the search text when "查找(&F)" was chosen.
bool ShowClientFind(QString& ioText);
// The password change of a member; true when a new password was saved
// (the shared member row then holds it).
bool ShowChangeClientPassword(const QString& aClientID);
