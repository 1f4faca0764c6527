// TClientEdiTForm ("会员编辑"): the member record editor's window over the
// editor engine (members/client_editor.h): the base and other data, the
// balance page (read-only), the password of a new member, the photo and the
// member card commands.
#pragma once
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/base_form.h"
#include "foundation/service_slot.h"

// The fingerprint window of a member, shown when it holds no fingerprint
// yet (after a new member's save).
struct TMemberFingerPrintEnrol {
  std::function<void(QWidget* aOwner, const QString& aClientID)> Enrol;
};
WEXO_SERVICE_SLOT(TMemberFingerPrintEnrol);

// The recharge window for a card number (aReadCard: it reads the card at
// once).
struct TMemberRechargeWindow {
  std::function<void(QWidget* aOwner, const QString& aClientID, bool aReadCard)> Show;
  // The recharge window in its card-return cash-back mode ("退卡返现").
  std::function<void(QWidget* aOwner, const QString& aClientID)> ShowCashBack;
};
WEXO_SERVICE_SLOT(TMemberRechargeWindow);

// A member's case photos, shown beside the editor, and the important-dates
// window ("提醒设定").
struct TMemberCaseWindows {
  std::function<QWidget*(QWidget* aOwner, const QString& aClientID)> ShowCasePhotos;
  std::function<void(QWidget* aOwner, const QString& aClientID)> ShowImportantDates;
};
WEXO_SERVICE_SLOT(TMemberCaseWindows);

// One sample WeChat message of every kind to a member's open id.
struct TMemberPushTestService {
  std::function<void(const QString& aOpenID)> TestAllMessage;
};
WEXO_SERVICE_SLOT(TMemberPushTestService);

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;
class QTabWidget;
class TClientEditor;

class TClientEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TClientEdiTForm(QWidget* aOwner = nullptr);
  ~TClientEdiTForm() override;

  void SetID(const QString& aID);
  QString ID() const;
  void SetCanChangeID(bool aValue);
  TClientEditor& Editor() { return *FEditor; }

  bool SaveClient();  // the window's texts into the record, then the engine's save
  // The text F11 copies: the shown texts (masked without right 91).
  QString CopyText() const;
  // The texts the boxes show of the record.
  void ShowRecord();
  // The plan page's boxes from the record.
  void ShowPlan();
  // "打印方案": "Report\会员调理.frf" on the point printer; false when
  // the template is missing.
  bool PrintPointPlan();
  // F12: a member card read into the editor.
  void ReadMemberCard();
  // Alt+F11: after a confirmation, every sample WeChat message to the
  // member's open id.
  void PushTest();
  // A duplicate hint checked on leaving the name (2), mobile (3) or
  // telephone (4) box; the label turns red with the other member's data.
  void CheckDuplicate(int aKind);

  QTabWidget* pgcMain;
  QTabWidget* pgcSet;
  QLineEdit *dbeID, *dbeName, *dbeMoveTel, *dbeTelephone, *dbeAddress, *dbeRemark, *dbeF_QQ, *dbeF_CarID;
  QLineEdit *dbeMemberID, *dbeShopID, *dbeCandebtMoney, *dbeRabate;
  QComboBox *dbcbSex, *dbcbehState;
  QLineEdit *edtPassword1, *edtPassword2;
  QLabel *lblTip1, *lblTip2, *lblPassWord, *lblAwoke, *lblMoney;
  QCheckBox *DBCheckBox1, *DBCheckBox2, *IsSaveDataInCard, *dbNongenericCard;
  QPushButton *bbtnSave, *bbtnReadICard, *bbtnPhoto, *bbtnImport, *btnChangeID, *bbtnReturn;
  QPushButton *bbtnSaveSupplement, *bbtnWarn, *bbtnCaseHistoryPhoto;
  QLabel* imgMember;
  QLabel *Label2, *Label26, *Label4;  // name, mobile, telephone
  // The plan page "理疗方案" and the other page's hair and allergy boxes.
  QWidget* tslPoint;
  QComboBox *cbbMedicalRecord, *cbbCustomSkill, *cxdblcHairmass, *cxdblcAnaphylaxis;
  QLabel *lblHairmass, *lblAnaphylaxis, *lblPointDate, *lblPointUser;
  QLineEdit *cxDBButtonEdit1, *cxDBButtonEdit2, *cxDBButtonEdit3, *btnAcupuncturepoint, *btnBodyparts, *btnMeridian,
      *dbeF_HEALTHSOUPS;
  QWidget* pnlAdvancedPoint;
  QPlainTextEdit* cxdbmemAdvancedPoint;
  QPushButton* BitBtn1;  // "打印方案"
  QComboBox *cbbrF_CARDTYPEID, *dblcSource, *dblcArea, *dblcWorker, *cbbIsAllowCheckConsume;
  QLabel* lblCardType;
  QLineEdit *dbeDate, *DBDateTimeEditEh2, *dbdtedtLunaryBornDate, *dbeStartDate, *dbeEndDate;

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  struct TBox {
    QLineEdit* edit;
    const char* field;
    bool masked;  // mobile, telephone, address: right 91 shows them
  };
  bool Masked() const;
  // The folder of the members' photos: the setting, else "Photo" beside
  // the program.
  static QString PhotoFolder();
  // The card number and name are filled, else says which is missing.
  bool PhotoNamed();
  // The photo file under card number and name; its folder is made.
  QString PhotoTarget() const;
  void ShowPhoto(const QString& aFile);
  void ImportPhoto();
  void TakePhoto();
  void ChangeCardID();
  void BuildPlanPage();
  void BuildListBoxes();
  void ShowLists();
  void PutLists();
  std::vector<std::pair<QComboBox*, const char*>> FLists;
  std::vector<std::pair<QLineEdit*, const char*>> FDates;
  void ShowState();  // the boxes' states and texts after a load
  QString FCheckedNumber;
  void PickPlanField(QLineEdit* aBox, const char* aField);
  void CaseHistoryChosen(const QString& aName);
  void SaveAndRecharge();
  void EnrolFingerPrints(const QString& aID);
  QPointer<QWidget> FCasePhotos;
  std::unique_ptr<TClientEditor> FEditor;
  std::vector<TBox> FBoxes;
  struct TShown {
    QLabel* label;
    const char* field;
    bool money;  // scaled without right 108, as the balance
  };
  std::vector<TShown> FShown;  // the read-only values of "会员余额折扣"
};
