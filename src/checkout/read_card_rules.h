// TReadCardRules: the member card payment dialog without its window: the
// member lookup by card, number, name, phone or code with the swipe timing,
// the admission rules (other shop's cards, swipes per business day, open
// credit and arrears), the confirmation checks with the password or SMS
// code, the member's spendable money, the card's share of the bill, the
// split over stored value, gift money, cash, bank card and one other type,
// the bill's tickets, the payment rows, and the chip card read. It works on the shared datasets
// (cdsClient, cdsCheckOut, cdsConsume, cdsReceive, cdsCheckOutPay);
// TReadCardForm (the cashier) shows it. Control states are plain values the
// window applies; the member codes are drawn by the window from the job the
// rules prepare.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/service_slot.h"
#include "platform/currency.h"

class TBillSession;
class TClientDataSet;
struct TCVCode;

// The member's finger in place of his password ("会员指纹认证"), asked by
// the card payment's rules; filled by the cashier. Answers NoFinger when
// the member has no enrolled finger, else the check's answer: 1 matched
// (oPassword his enciphered password), 3 given up for a typed password,
// any other closed.
struct TMemberFingerCheck {
  static constexpr int NoFinger = -1;
  std::function<int(const QString& aClientID, QString& oPassword)> Verify;
};
WEXO_SERVICE_SLOT(TMemberFingerCheck);

class TReadCardRules {
 public:
  // The member payment of aBill.
  explicit TReadCardRules(TBillSession& aBill);
  TBillSession& Bill() const { return FBill; }
  ~TReadCardRules();
  TReadCardRules(const TReadCardRules&) = delete;
  TReadCardRules& operator=(const TReadCardRules&) = delete;

  // Controls that take the focus after a step.
  enum class TFocus { None, ID, Password, OK, PriorCheckout, Cash, Bank, Other, Present, Ticket, PickList };
  // Where the focus goes when edtID is left.
  enum class TExitTarget { Other, Cancel, PickList, ReadICard, TicketButton, CodeChoice, SlashCode, OptionBox, OptionField };
  // The amount edits of the split.
  enum class TAmount { None, Cash, Bank, Other, Present };

  // ---- set by the caller before showing -----------------------------
  bool IsCheckOut = false;
  bool IsVIPCard = false;
  bool IsCheckOutRequestPassWord = false;
  bool FIsCredit = false;  // credit checkout in progress
  bool IsShowing = true;   // the window is on the screen
  int ShowType() const { return FShowType; }
  void SetShowType(int aShowType);
  void SetIsOnlyPriorCheckout(bool aValue) { bbtnOKEnabled = !aValue; }

  // ---- controls -----------------------------------------------------
  QString edtID, edtPassword;
  bool edtIDEnabled = true, edtPasswordEnabled = true;
  QString edtVIP = QStringLiteral("0"), edtPresentMoney = QStringLiteral("0"), edtCash = QStringLiteral("0"),
          edtBank = QStringLiteral("0"), cbOther1, edtOther1 = QStringLiteral("0");
  bool edtCashEnabled = true, edtBankEnabled = true, cbOther1Enabled = true, edtVIPEnabled = true;
  bool grpPresentMoneyEnabled = true, grpPresentMoneyVisible = true;
  QString lblBuXian;
  bool lblBuXianVisible = false, lblInfoVisible = false;
  bool bbtnOKEnabled = true, bbtnReadICardEnabled = false, bbtnReadICardVisible = false, bbtnChangCardVisible = true;
  bool bbtnPriorCheckoutVisible = false, bbtnSupplementEnabled = false, bbtnChangePasswordEnabled = true;
  bool cbPriorCheckout = false;
  bool PickListVisible = false;
  QString Caption;
  QStringList OtherPayTypes;  // cbOther1's list
  // SMS code instead of the password.
  bool UseVCode = false;           // nVCode checked
  bool btnSendVCodeVisible = false, btnSendVCodeEnabled = true;
  QString btnSendVCodeCaption = QStringLiteral(u"发送验证码");
  QString btnPWDCaption = QStringLiteral(u"密    码");
  TFocus Focus = TFocus::None;
  std::unique_ptr<TClientDataSet> cdsPick;  // the pick list's members
  int PickSerial = 0;                        // counts the searches that filled it
  // The member's photo file after a member lookup ("" hides the photo box),
  // and the count of lookups that set it.
  QString PhotoFile;
  int PhotoSerial = 0;

  // ---- state --------------------------------------------------------
  qint64 KeydownDatetime = 0;
  bool IsLDTAutoSearch = false;  // the number came from the caller-ID window
  // A number put into the box at once (the caller-ID window's search).
  void MarkAutoSearched() {
    KeydownDatetime = Now();
    IsLDTAutoSearch = true;
  }
  bool FIsStrokeCard = false;
  bool FIsShouQuanOK = false;
  bool FIsClientReLoad = false;
  bool FIsGrantCheckOutNoRebate = false;
  bool TmpPresentMoneyDisabled = false;
  bool IsShowCrediTForm = true;
  bool IsReadICCard = false;  // a chip card gave the member of this bill
  std::optional<QStringList> ICardContentItems;
  QString FClientID;
  // The clock of the swipe timing (milliseconds); tests set it.
  std::function<qint64()> Tick;
  // Closes the window with OK (set by the window; tests read ModalResult).
  int ModalResult = 0;

  // ---- creation and keys ---------------------------------------------
  void FormCreate();
  // A key in edtID: aEmptyOrAllSelected when edtID is empty or its text is
  // all selected.
  void edtIDKeyDown(bool aEnter, bool aEmptyOrAllSelected);
  void edtIDChange();
  // A paste into edtID counts as typed.
  void edtIDPaste();

  // ---- lookup and admission -------------------------------------------
  // Leaving edtID; aHasSender false when called from code.
  void edtIDExit(bool aHasSender, TExitTarget aTarget = TExitTarget::Other);
  bool LoadClient();
  // The cloud member service's twin of LoadClient (the member's columns
  // those of the shop server); no photo.
  bool LoadClientOnline();
  // LoadClientOnline or LoadClient by EnableOnlineMemberService.
  bool LoadMember();
  void SetClientID(const QString& aClientID);
  void SetIDAndSave(const QString& aClientID);
  // The pick list's choice.
  void PickListExit(const QString& aClientID);
  bool CheckOtherShopCard(const QString& aShopID);
  bool CheckClientUseCount(const QString& aCardID);
  void AskCreditAndArrearage();
  // The business day around aNow: from and to as "yyyy-MM-dd HH:mm:ss".
  static std::pair<QString, QString> BusinessDay(const QDateTime& aNow, const QString& aStart, const QString& aEnd);

  // ---- confirmation ---------------------------------------------------
  bool CheckClient(const QString& aEncipheredPassword, QString& oMessage);
  // True when the window closes with OK.
  bool bbtnOKClick();
  bool bbtnPriorCheckoutClick();
  void edtPasswordEnter();
  void nVCodeClick(bool aVCode);
  void btnSendVCodeClick();
  void Timer2Timer();
  bool CountdownRunning() const { return FCountdown; }
  const TCVCode& VCode() const { return *FCVCode; }

  // ---- money ----------------------------------------------------------
  Currency CalcRealCanCostMoney(Currency* oStored = nullptr);
  Currency GetClientRealCanCostMoney();
  Currency GetRealLimitMoney();
  QString CalcConsumeCardMoney(bool aRecalculate);
  Currency GetCardDueMoney();
  Currency LimitByConsumeCardMoney(Currency aAmount);
  void InitPayDetail();
  void SplitPayment(TAmount aChanged = TAmount::None);
  bool CheckPaidMoney(QString& oMessage);
  void BuildPayRows();
  void BuildCreditPayRows(Currency aAmount);
  void LoadOtherPayTypes();
  bool GiftMoneyInUse() const;

  // ---- the bill: checkout time, shop, tickets, hand-written number, remark
  // The fields show and write the checkout row (cdsCheckOut); these are
  // their states.
  bool CheckoutTimeEnabled = false, ShopEnabled = false;
  QString ShopText;  // the checkout shop shown
  bool bbtnTicketEnabled = false, bbtnTicketVisible = true;
  bool dbeTicketEnabled = true, dbeTicketWritable = false;  // tickets typed as an amount
  bool dbeHandWorkIdEnabled = true, dbeRemarkEnabled = true;
  QString edtRebate = QStringLiteral("100");  // the discount ticket's discount
  // The boxes whose fields are stops of the Enter walk while checked.
  bool cbTicket = false, cbHandWorkID = false, cbRemark = false;
  // Showing: the ticket button by right 294.
  void FormShow();
  // The ticket window (TTicketWindow), then its tickets applied.
  void bbtnTicketClick();
  // The bill's tickets applied: F_TICKET, the discount, the recalculation
  // and the card's share; two discount tickets are refused.
  void ApplyTickets();
  // Leaving a typed ticket amount: the bill recalculated.
  void dbeTicketExit();

  // ---- member codes and pay-order polling -----------------------------
  bool rbHouMiQRCodeVisible = false, rbHouMiQRCode = false;
  bool rbCheckCheckoutCodeVisible = false, rbCheckCheckoutCode = false;
  bool tmrPayOrderEnabled = false;
  QString NewReceiveID;          // "new" + time stamp of a bill not yet saved
  QString* PayOrderID = nullptr;  // the caller's pay-order text
  // The card chooser for a pay order naming several members: the chosen
  // id, empty when closed without a choice.
  std::function<QString(const QStringList& aIDs)> ChooseCardID;
  // The code choice and the polling timer as the shop parameters set them.
  void InitCodeChoice();
  // What the chosen code is, read from the bill with its notices; the
  // window draws it (the member code by the pay library, off the
  // user-interface thread: no datasets, no boxes).
  struct TCodeJob {
    enum { None, HouMi, Member } Kind = None;
    QString Template;
    QStringList Values;  // of [BASEURI], [ShopID], [OrderID], [money], [CrmID]
  };
  TCodeJob PrepareQRCode();
  // The order id the code and the polling use.
  QString CodeOrderID(bool aNewForUnsaved);
  // One tick of the polling timer.
  void tmrPayOrderTimer();

  // ---- fingerprints -----------------------------------------------------
  // The member the background fingerprint search identified.
  void FingerFound(const QString& aClientID);
  // The member who confirmed the bill's code on the second screen: as a
  // confirmation of this dialog's own poll (the same member with a number
  // entered changes nothing).
  void ScreenConfirmed(const QString& aClientID);
  // The member's finger in place of the typed password (a member without
  // enrolled fingers types it).
  void VerifyFinger();

  // ---- chip card ------------------------------------------------------
  void ReadICCard();
  // The replacement window ("换卡") for the member of a card that held only
  // its number: its money entry open, its card-write box disabled.
  void OpenReplacement(const QString& aClientID);
  // The window's caption after a card read ("上次:消费日期" ...).
  QString CardCaption;

  // Texts.
  static const QString NoCardText;        // "对不起！请先刷卡！"
  static const QString NoMemberText;      // "您输入的会员不存在，请检查后再试！"
  static const QString PaidWrongText;     // "客户支付的金额不正确，不能结账!"

 private:
  bool Refuse(const QString& aText, bool aClearID);
  bool LoadClientFrom(bool aCloud);
  void ShowMemberPhoto(const QString& aFile);
  // The member's recharge arrears, from the cloud or the server.
  Currency NotCostMoney(const QString& aClientID);
  bool HandEntryAllowed(qint64 aTick);
  bool Authorised(int aWorkerRight, const QString& aSummary);
  void Recalculate(bool aRegetClient = false);
  void EnsureWorkFields();
  void SetClientMoney(const char* aField, Currency aValue);
  void SetClientInt(const char* aField, int aValue);
  void AddPayRow(const QString& aType, Currency aAmount);
  void ResetPayRows();
  void MarkCardConfirmed();
  bool EnterByCard(const QString& aClientID);
  qint64 Now() const;
  Currency Amount(const QString& aText) const;
  void SetAmount(QString& oEdit, Currency aValue);
  void EnteredFromCard(const QStringList& aLines, bool aToWrite);
  // A member a pay order or a finger confirmed: entered as swiped, with
  // his password (aReload: loaded once more after the entry).
  void EnterConfirmedMember(const QString& aClientID, bool aReload);

  int FShowType = 0;
  bool FCountdown = false;
  TBillSession& FBill;
  std::unique_ptr<TCVCode> FCVCode;
};
