// Recharge promotions without their windows: the rule list ("充值促销方案
// 编辑") and the monthly run that turns qualifying recharges into vouchers
// ("充值促销操作").
#pragma once
#include <QDate>
#include <QString>
#include <memory>

class TClientDataSet;

namespace ClientPromotion {

inline constexpr const char16_t* NextMonthStart = u"充值下月开始";
inline constexpr const char16_t* SameMonthStart = u"充值当月开始";
inline constexpr const char16_t* IssueMonthOnly = u"限发券当月";
inline constexpr const char16_t* NoTimeLimit = u"不限时间";

// The rule's returns are over on aToday: the first of aToday's month lies
// after aEndDate plus (aRemittalCount + 1) months.
bool ReturnsOver(const QDate& aEndDate, int aRemittalCount, const QDate& aToday);
// A recharge on aRecharge earns a voucher in aToday's month.
bool VoucherDue(const QString& aRemittalTiming, int aRemittalCount, const QDate& aRecharge, const QDate& aToday);
// The voucher's last day: the month's last day for "限发券当月", otherwise
// 120 months on.
QDate VoucherEndDate(const QString& aTicketUseTiming, const QDate& aToday);

}  // namespace ClientPromotion

// The rule editor's list.
class TClientPromotionEditor {
 public:
  TClientPromotionEditor();
  ~TClientPromotionEditor();
  // The voucher types of this shop, the card types, then the rules.
  void Load();
  void Refresh();
  // "新 增": a new rule with the defaults.
  void Append();
  // "删 除": cancels an edit in progress, else removes the current rule
  // (sent with the next save).
  void Delete();
  // "保 存": empty when nothing was sent, "恭喜,保存成功" on success, else
  // "保存失败：" and the server's message (the changes stay).
  QString Save();
  TClientDataSet& Rules() { return *FRules; }
  TClientDataSet& CardTypes() { return *FCardTypes; }
  TClientDataSet& TicketTypes() { return *FTicketTypes; }

 private:
  std::unique_ptr<TClientDataSet> FRules, FCardTypes, FTicketTypes;
};

// The run window's rules due today and the vouchers generated.
class TClientPromotionProcess {
 public:
  TClientPromotionProcess();
  ~TClientPromotionProcess();
  // "刷 新": the rules due on aToday whose returns are not over, then the
  // voucher and card types.
  void Load(const QDate& aToday);
  // "生成促销券": a fresh voucher list; the error shown when generation
  // stopped (a voucher type not of this shop), else empty.
  QString Generate(const QDate& aToday);
  // "保 存": "不需要保存!", "保存成功!" or "保存失败:" and the message.
  QString Save();
  TClientDataSet& Rules() { return *FRules; }
  TClientDataSet& Tickets() { return *FTickets; }
  TClientDataSet& CardTypes() { return *FCardTypes; }
  TClientDataSet& TicketTypes() { return *FTicketTypes; }

 private:
  std::unique_ptr<TClientDataSet> FRules, FCardTypes, FTicketTypes, FTickets;
};
