// TSupplementEdiTForm ("充值"): a member's card recharged against the
// application server: the member by card number, the card type with its
// money, discounts and timed items, the sellers' shares, the pay type and
// the arrears; the save is TSupplementLogic's. The same window shows the
// card-return cash-back ("退卡返现") and a saved recharge (shares and pay
// type only).
#pragma once
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/base_form.h"
#include "storedvalue/recharge/recharge_typing.h"
#include "storedvalue/recharge/supplement_logic.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QTabWidget;
class QTimer;

enum class TSupplementType { TSTDefault, TSTDiscount };

class TSupplementEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TSupplementEdiTForm(QWidget* aOwner = nullptr);
  ~TSupplementEdiTForm() override;

  // Empty: a new recharge; an id: that saved recharge.
  void SetAutoID(const QString& aAutoID);
  // The number into the card-number box, and the member check.
  void SetClientID(const QString& aClientID);
  void SetSupplementType(TSupplementType aType);
  void SetIsAddedCosts(bool aValue) { FIsAddedCosts = aValue; }
  void SetIsTmpAddSupplement(bool aValue) { FIsTmpAddSupplement = aValue; }
  // The mixed payment of the payment dialog; empty hides its summary.
  void SetMorePayment(const QString& aText);
  QString AutoID() const { return FAutoID; }

  // The member check of the number in the card-number box (leaving it);
  // aFromReader: the number came from a card reader.
  bool CheckMember(bool aFromReader);
  void ChooseCardType(const QString& aCardTypeID);
  // F12: the member card read (IsMoneySaveCard 1 or 3, or 2 for its number).
  void ReadMemberCard();
  // The money box left: the stored value and present money follow it.
  void MoneyEntered();
  // The stored value changed: the discounts shown follow it.
  void StoredValueChanged();
  // The frozen money follows the money, the stored value and the arrears;
  // it is typed (aTyped) only while there are arrears.
  void ShowFrozenMoney(bool aTyped = false);
  // The arrears box left: a number of 0 or more, else it keeps the cursor.
  void ArrearsEntered();
  void SaveClick();  // "保存(&S)"
  // "+": the mixed payment through the online services' dialog.
  void PaymentClick();
  // "扫码": the member of the code the guest shows, as if read by a reader.
  void SlashCodeClick();
  // The cursor leaves the share grid for aTo (a click on another control).
  void ShareGridLeft(QWidget* aTo);
  // Enter in the share grid: the current box checked, the cursor moved on.
  void ShareGridEnter();
  void DeleteSeller();  // the navigator's delete: the current seller's row
  // The confirmation timer's tick (IsUseWeChatGetClientID): the member who
  // confirmed this recharge's code on his phone becomes the recharge's.
  void WeChatConfirmTick();
  QString WeiXinSupplementID() const { return FWeiXinSupplementID; }
  // The card chooser "选择卡号" over ids joined by ","; the chosen id.
  std::function<QString(const QString& aIDs)> ChooseCard;
  void PrintClick(bool aPreview);
  // The last completion's results, for the callers that look.
  QString LastSmsText() const { return FLastSmsText; }
  bool Saved() const { return FSaved; }

  QLineEdit* edtID;
  QLabel* lblName;
  QLabel* lblBalance;
  QLabel* lblCardTypeName;
  QComboBox* dbcbCardType;
  QLineEdit* dbedtMoney;
  QLineEdit* dbedtCanCostMoney;
  QLineEdit* dbedtPresentMoney;
  QLabel* lblMoney;
  QLabel* lblCanCostMoney;
  QLabel* lblCardType;
  QLabel* lblDateTime;
  QLabel* lblPayType;
  QLabel* lblSellers;
  QLabel* lblGoods;
  QLabel* lblServe;
  QLabel* lblGoods1;
  QLabel* lblServe1;
  QLabel* lblServe2;
  QLabel* lblServe3;
  QLineEdit* dbedtGoodsRebate;
  QLineEdit* dbedtServeRebate;
  QLineEdit* dbedtGoodsRebate1;
  QLineEdit* dbedtServeRebate1;
  QLineEdit* dbedtServeRebate2;
  QLineEdit* dbedtServeRebate3;
  QLineEdit* edtArrearageMoney;
  QLineEdit* dbedtNotCanCostMoney;
  QLineEdit* dbedtCreditMoney;
  QLineEdit* dbedtIntegral;
  QComboBox* dbcbType;
  QLineEdit* edtMorePay;
  QLineEdit* dbedtRemark;
  QDateTimeEdit* dtpDateTime;
  QTableWidget* grdWorker;
  QToolButton* btnDeleteSeller;  // the sellers' navigator: "-"
  QTableWidget* grdByTime;
  QTabWidget* pcMain;
  QCheckBox* cbAutoPrint;
  QCheckBox* cbViewCard;
  QLineEdit* edtPrintPages;
  QPushButton* bbtnSave;
  QPushButton* bbtnReturn;
  QPushButton* bbtnPrint;
  QPushButton* bbtnReadICard;
  QPushButton* btnSlashCode;
  QPushButton* btnPayment;
  // The name chooser: the members a name or phone search found.
  QComboBox* cbClientClone;
  // The member-confirmation code and its timer (IsUseWeChatGetClientID).
  QLabel* imgWeChat;
  QTimer* tmrWeChat;

  std::unique_ptr<TClientDataSet> cdsClient, cdsSupplement, cdsShop, cdsSupplementByTime, cdsVCardTypeByTime,
      cdsMemberByTime, cdsArrearage, cdsSupplementWorker, cdsVCardType, cdsSupplementPayment, cdsSupplementPay,
      cdsVClientSupplementCount;

 protected:
  void FormCloseQuery(bool& CanClose) override;
  void keyPressEvent(QKeyEvent* aEvent) override;
  void showEvent(QShowEvent* aEvent) override;
  bool eventFilter(QObject* aObject, QEvent* aEvent) override;

 protected:
  // Where the window's member and recharge data come from and go to: the
  // application server here, the cloud member service in the cloud twin.
  virtual void LoadSavedRows();
  virtual void FetchMember(const QString& aID, TClientDataSet& oMember);
  virtual void SearchMembers(const QString& aText, TClientDataSet& oFound);
  virtual void LoadMemberDetails(const QString& aID);
  virtual TResultValue SaveAddRecharge(const TSupplementAddValues& aValues);
  virtual TResultValue SaveEditRecharge();
  // The cash-back after its confirmation (refused where none is offered).
  virtual bool CanSaveCashBack() { return true; }
  TSupplementDataSets DataSets() const;
  TUIValue FillUIValue() const;
  TFullValue FullValue;
  THundredRule FHundred;
  // The cloud twin: a chosen card type's points from the window's list,
  // and its own log line for a member without WeChat.
  bool FCardTypeFromList = false;

 private:
  void NewSupplement();
  void LoadSaved();
  bool LoadMember(const QString& aID);
  void ShowMember();
  // No member: the member dataset closed and its labels emptied.
  void CloseMember();
  void ShowDiscounts(TClientDataSet* aSource);
  void ShowTimedItems();
  void ApplyBoxRights();
  bool TakeEdits();     // boxes into the recharge row; false on a bad value
  bool TakeShares();    // the share grid into the share rows
  void SaveSupplement();
  void HandleAddResult(const TResultValue& aResult);
  void Reload();
  void Complete();
  QString DiscountDifferences(bool aShort) const;
  bool ChosenCardType() const;  // the card-type row of the box, current
  bool CheckCard();             // the card on the reader is the member's
  void ShowChooser(TClientDataSet& aFound);
  void KeepShownRebates();
  void TempGrant(int aPopedom);
  void TakeSnapshot();
  void MakeWeChatCode();
  void EnterConfirmedMember(const QString& aClientID);
  // The share grid's checks as the cursor leaves a box (aRow, aColumn 0
  // the worker number, 1 the share) for aToRow, aToColumn (-1: out of the
  // grid, to aTo). False when the box keeps the cursor.
  bool LeaveShareBox(int aRow, int aColumn, int aToRow, int aToColumn, QWidget* aTo);
  bool LeaveWorkerBox(int aRow, QWidget* aTo);
  bool LeaveShareValueBox(int aRow, QWidget* aTo);
  Currency GivenShares(int aExceptRow) const;
  void AppendShareRow();
  bool FShareCheck = true;  // off while the grid's cursor is moved here

  QString FAutoID, FClientID;
  TSupplementType FSupplementType = TSupplementType::TSTDefault;
  bool FIsAddedCosts = false, FIsTmpAddSupplement = false;
  QString FMicroPayID;
  QString FWeiXinSupplementID;
  QString FCashMoney = QStringLiteral("0"), FBankMoney = QStringLiteral("0"), FOtherMoney;
  bool IsPushOK = false;
  bool FSaved = false;
  QElapsedTimer FKeyTimer;
  Currency IntegralSupplementMoney, IntroducerFirstBonusRate, IntroducerBonusRate;
  bool IsIntegralMod = false;
  QStringList ICardContentItems;
  QString FLastSmsText;
  bool FLoading = false;
  bool FFrozenTyped = false;  // the frozen money is the operator's own
  bool IsReadICCard = false;
  bool FFingerArmed = false;
  QElapsedTimer FHundredClock;
};

// The one recharge window for a member (the openers' way in): the cloud
// twin when the shop uses the cloud member service.
void ShowSupplementEditForm(QWidget* aOwner, const QString& aClientID, TSupplementType aType);
