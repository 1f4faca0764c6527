// The batch creation of members without its window: numbered card numbers
// with digits and endings left out, one member, its first recharge, the
// recharge's timed items and payment and a balance-log row each, all in
// one save-all packet saved by one server call.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/currency.h"
#include "platform/variant.h"

class TClientDataSet;
class TMoneyLog;

// The card numbers of a run: aPrefix followed by the number written with
// exactly aLength minus the prefix's length digits, from aStart on, aAmount
// of them, leaving out numbers that contain a skipped digit text or end
// with a skipped ending (the run widens by each). False with the refusal
// text when the numbers don't fit. Empty skip texts are ignored.
bool BatchCardNumbers(const QString& aPrefix, int aLength, int aStart, int aAmount, const QStringList& aSkipDigits,
                      const QStringList& aSkipEndings, QStringList& oNumbers, QString& oError);

// A number box of the batch: empty is 0; text that is no number gives
// false with "<aName>[<aText>]不是合法的数字!". The whole numbers take
// digits only.
bool BatchNumberOf(const QString& aName, const QString& aText, Currency& oValue, QString& oError);
bool BatchWholeNumberOf(const QString& aName, const QString& aText, int& oValue, QString& oError);

// The member's rebate of a first recharge: paid / spendable × 100, four
// places; 100 when the spendable amount is 0.
Currency BatchMemberRebate(Currency aPaid, Currency aSpendable);

struct TBatchTimedItem {
  QString GoodsID, GoodsName, Remark;
  Currency Price, Amount;
};

// What the operator entered; texts as the boxes hold them.
struct TBatchMemberInput {
  QString Prefix, Length, Start, Amount;
  QStringList SkipDigits, SkipEndings;  // five each
  QString Name, Remark;
  QString StartDate, EndDate;  // "yyyy-MM-dd" or empty
  // Goods, service, goods 1, service 1, 2, 3 rebates.
  QString GoodsRebate = QStringLiteral("100"), ServeRebate = QStringLiteral("100"),
          GoodsRebate1 = QStringLiteral("100"), ServeRebate1 = QStringLiteral("100"),
          ServeRebate2 = QStringLiteral("100"), ServeRebate3 = QStringLiteral("100");
  QString CreditLimit = QStringLiteral("0");
  // The first recharge (the card type's once one is chosen).
  QString CardTypeID;
  Currency Money, CanCostMoney, PresentMoney, CardMoney, CardCanCostMoney, Integral, CreditMoney;
  QString PayType = QStringLiteral(u"现金");
  QString WorkerID;
  std::vector<TBatchTimedItem> TimedItems;
};

class TBatchMemberSupplement {
 public:
  TBatchMemberSupplement();
  ~TBatchMemberSupplement();

  TClientDataSet& CardTypes() { return *cdsCardType; }
  // Fills the first recharge, the rebates, the credit limit and the timed
  // items from the card type; false when it is unknown.
  bool ChooseCardType(const QString& aID);
  // Whether the chosen card type lets the amounts change (F_CANCHANGEMONEY 1).
  bool CanChangeMoney() const { return FCanChangeMoney; }
  // The rebate names as the shop calls them, in the input's order.
  static QStringList RebateNames();

  // "保存(&S)": the checks, the question and the one save. True when saved;
  // the lists hold the rows of the last attempt. A box that is no number
  // is told by its name and nothing is saved.
  bool Save();
  // The number boxes of Input; false with the first bad one told.
  bool CheckNumbers(QString& oError) const;
  TBatchMemberInput Input;

  // The save-all packet of the rows the lists hold (those of the last
  // attempt until a save succeeds); null without rows.
  Variant Packet() const;

  TClientDataSet& Members() { return *cdsClient; }
  TClientDataSet& Supplements() { return *cdsSupplement; }

 private:
  void LoadEmpty();
  void AddMember(const QString& aNumber, class TAutoIDRuleClient& aIDs);
  std::unique_ptr<TMoneyLog> FLog;
  std::unique_ptr<TClientDataSet> cdsCardType, cdsVCardTypeByTime, cdsClient, cdsSupplement, cdsSupplementByTime,
      cdsMemberByTime, cdsPayment;
  bool FCanChangeMoney = false;
};
