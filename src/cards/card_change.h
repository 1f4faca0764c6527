// Card transfer and replacement: the window's slot (the card windows fill
// it) and TCardChangeEditor, the window's rules without the window: the
// lookups of the outgoing and incoming cards, the checks before the save,
// and the save-all packet of a transfer or a replacement with its change
// record, member rows, counted-use items, balance log, state log and card
// stock row, saved in one call.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/service_slot.h"
#include "platform/currency.h"
#include "platform/variant.h"

class QWidget;
class TClientDataSet;

// The card transfer and replacement window (TCardChangeEdiTForm), modal.
struct TCardChangeWindow {
  struct TOpen {
    QString Caption;   // "转卡" or "换卡"
    QString ClientID;  // the outgoing card, looked up at once
    QString OldCardID;
    bool IsCanInputMoney = false;
    bool SaveDataInCardEnabled = true;
  };
  // Over aOwner, or over the active window when null.
  std::function<void(const TOpen& aOpen, QWidget* aOwner)> Show;
};
WEXO_SERVICE_SLOT(TCardChangeWindow);

// The repayments a card change offers for the outgoing member, modal: the
// member's open credit (TCrediTForm, show type "2") and the member's arrears
// to repay (TArrearageBrowseForm). Filled by the stored-value windows.
struct TCardChangeRepayment {
  std::function<void(const QString& aClientID)> SettleCredit;
  std::function<void(const QString& aClientID)> RepayArrears;
};
WEXO_SERVICE_SLOT(TCardChangeRepayment);

// The cloud member service's side of a card change
// (EnableOnlineMemberService), filled by the card windows' module: reads
// fill the given dataset's rows (emptied first, its fields kept) from the
// cloud, the save sends the changed rows as the cloud takes them.
struct TCardChangeCloudSave {
  TClientDataSet* Client = nullptr;        // every row
  TClientDataSet* MemberByTime = nullptr;  // every row; none: not sent
  TClientDataSet* CardManger = nullptr;    // the current row; none: not sent
  TClientDataSet* CardChangeLog = nullptr;
  TClientDataSet* ClientStateChangeLog = nullptr;  // none: not sent
  QString MoneyLog;                                // JSON object text
  QString ClientId, NewClientId;                   // a replacement's two ids
};
struct TCardChangeCloud {
  std::function<void(TClientDataSet* oRows, const QString& aCardID)> GetClientByID, GetClientByTimeByID,
      GetCardManagerData;
  // The member id that holds the inner code; empty when it is free.
  std::function<QString(const QString& aInternalCardID)> CheckInternalCardId;
  std::function<int(const QString& aTableName)> GetNewAutoId;
  // True when the cloud stored the change.
  std::function<bool(const TCardChangeCloudSave& aSave)> SaveChangeCard;
};
WEXO_SERVICE_SLOT(TCardChangeCloud);

class TCardChangeEditor {
 public:
  TCardChangeEditor();
  ~TCardChangeEditor();
  TCardChangeEditor(const TCardChangeEditor&) = delete;
  TCardChangeEditor& operator=(const TCardChangeEditor&) = delete;

  // The kind is the caption alone: "转卡" a transfer, anything else a
  // replacement.
  QString Caption;
  bool IsTransfer() const;
  bool IsCanInputMoney = false;

  enum class TFocus { None, ClientId, NewClientId, Money, Integral };

  // ---- controls -----------------------------------------------------
  QString dbeClientId, dbeNewClientId, dbeMoney = QStringLiteral("0"), dbedtIntegral = QStringLiteral("0"),
          dbeExpense = QStringLiteral("0"), dbeRemark;
  bool cbIsOldStop = true, cbIsOldStopEnabled = false;
  bool chkMemberTime = true, cbPrint = false, cbViewCard = false, cbViewCardVisible = false;
  bool IsSaveDataInCard = true, IsSaveDataInCardVisible = false;
  bool dbeMoneyEnabled = false, dbedtIntegralEnabled = false, grpInVisible = false;
  QString lblAwoke;
  // The hand-tag member mode's note of the money the consumption card holds
  // back.
  QString lblInfo;
  bool lblInfoVisible = false;
  TFocus Focus = TFocus::None;
  bool Closed = false;  // saved: the window closes

  // ---- datasets -------------------------------------------------------
  std::unique_ptr<TClientDataSet> cdsCardChangeLog, cdsClient, cdsClient1, cdsMemberByTime, cdsMemberByTime1,
      cdsVCardType, cdsCardManger, cdsClientStateChangelog;
  // Hand-tag member mode (IsUseRURMode): the outgoing card's consumption
  // card, and the rows a replacement writes (the old consumption card
  // disabled, the new one and its hand tag).
  std::unique_ptr<TClientDataSet> cdsExpenseCardInfo, cdsExpenseCard, cdsHandBrand;

  // The SMS code check of the member (0 refused, 1 passed; the window's
  // verification dialog); empty: the code is not asked.
  std::function<int(const QString& aClientID, const QString& aName, const QString& aOperation,
                    const QString& aMobile)>
      VerifyCode;
  // The receipts after a save (aPreview false: printing).
  std::function<void(bool aPreview)> PrintCardChange, PrintViewCardChange;

  void FormCreate();
  void dbeClientIdExit();
  void dbeNewClientIdExit();
  bool LoadOldClient(const QString& aCardID);
  bool LoadNewClient(const QString& aCardID);
  // True when any member row holds the id, whatever its check value.
  static bool MemberExists(const QString& aCardID);
  bool CheckPassword();
  // The period windows of two card types ("HH:mm:ss" texts; empty when the
  // type is not known).
  static bool IsSamePeriodCardType(const QString& aStartA, const QString& aEndA, const QString& aStartB,
                                   const QString& aEndB);
  // The checks, the password and the save; true when saved.
  bool btnSaveClick();
  bool SaveCardChange();
  // The balance-weighted rebate of a transfer's incoming card.
  static Currency BlendedRebate(Currency aMoney, Currency aOutRebate, Currency aInBalance, Currency aInRebate);
  // A failure of the server's answer (above 0 or -1).
  static bool IsSaveFailure(int aErrorCount) { return aErrorCount > 0 || aErrorCount == -1; }
  // The replacement's new card content (19 lines; line 2 the plain
  // password).
  QStringList NewCardContent(Currency aMoney) const;

 private:
  bool Fail(const QString& aText, TFocus aFocus, bool aError = false);
  bool CheckCreditAndArrears();
  bool ShopStopsRecharge(const TClientDataSet& aMember);
  bool SamePeriod(const QString& aTypeA, const QString& aTypeB);
  bool InputInternalCardID();

  void MakeHandTagCard(const QString& aOldCardID, const QString& aNewCardID, const QString& aInternalCardID,
                       const QString& aName, const QString& aMobile);
  bool RewriteCard();
  // Before anything is saved: the card a rewrite will write is the
  // incoming member's (transfer), or holds no third member (replacement).
  bool CardFitsTheRewrite();
  bool WritesCard() const;
  void WriteVisualCardNumber();
  bool FSaveTried = false;
  QStringList FOutgoing;  // the outgoing row's values, read before the save
};
