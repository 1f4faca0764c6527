/*
 * Selects recharge promotion rules that fall due on a day and turns the recharges they cover into
 * voucher rows, next to an editable list of those rules. The date functions hold the month
 * arithmetic and touch no data. In a run, Load drops the rules not due and reads the voucher
 * types, Generate walks the remaining rules and their recharges, and Save sends the new rows, so
 * the calls belong in that order. Changes gather in a dataset's change log and are merged once the
 * server reports no errors, so a failed save can be repeated.
 */
#include "members/client_promotion.h"

#include "foundation/app_info.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/members/card_type_rule_client.h"
#include "proxies/members/client_promotion_rule_client.h"
#include "proxies/members/supplement_rule_client.h"
#include "proxies/members/ticket_rule_client.h"

namespace {

constexpr int TicketTypeKind = 14;
constexpr int TicketIDKind = 44;


// An absent or null field gives an invalid QDate. ReturnsOver relies on this: a rule without an
// end date never runs out.
QDate PromoDate(TClientDataSet& d, const char* aField) {
  const TField* f = d.FindField(QLatin1String(aField));
  return f && !f->IsNull() ? f->AsDateTime().toQDate() : QDate();
}

// The voucher types of this shop and the card types.
void LoadLookups(TClientDataSet& aTicketTypes, TClientDataSet& aCardTypes) {
  // The server's list is not limited to one shop here, so every row is copied and the other shops'
  // rows are removed locally.
  TClientDataSet all;
  all.SetData(TBaseInfoRuleClient().GetAll(TicketTypeKind, true, false));
  aTicketTypes.SetData(all.Data());
  // There is no step in the loop header because Delete already brings the following row under the
  // cursor; calling Next after it would skip a row.
  for (aTicketTypes.First(); !aTicketTypes.Eof();) {
    if (FieldText(aTicketTypes, "F_SHOPID") != CurrentShopID) aTicketTypes.Delete();
    else aTicketTypes.Next();
  }
  // Without the merge, the rows removed above would stay in the change log as pending deletions.
  aTicketTypes.MergeChangeLog();
  aCardTypes.SetData(TCardTypeRuleClient().GetVAll(true));
}

// Reducing dates to the first of their month makes the comparisons below count calendar months
// instead of days.
QDate MonthStart(const QDate& d) { return QDate(d.year(), d.month(), 1); }

}  // namespace

// With an end date of 2024-03-15 and a count of 1 the limit is 2024-05-15. All of May still
// passes, since its first day lies before the limit, and the rule is over from 1 June.
bool ClientPromotion::ReturnsOver(const QDate& aEndDate, int aRemittalCount, const QDate& aToday) {
  return aEndDate.isValid() && MonthStart(aToday) > aEndDate.addMonths(aRemittalCount + 1);
}

// For a recharge on 2024-01-20 and a count of 3, NextMonthStart refuses January and allows
// February to April; any other timing text allows January to March. The answer depends on the
// month of aToday alone, not its day. A count of 0 is never due for a recharge made this month or
// earlier.
bool ClientPromotion::VoucherDue(const QString& aRemittalTiming, int aRemittalCount, const QDate& aRecharge,
                                 const QDate& aToday) {
  const QDate m = MonthStart(aRecharge);
  QDate last;
  if (aRemittalTiming == NextMonthStart) {
    if (MonthStart(aToday) == m) return false;
    last = m.addMonths(aRemittalCount);
  } else {
    last = m.addMonths(aRemittalCount - 1);
  }
  return MonthStart(aToday) <= last;
}

// A voucher issued on 2024-02-10 under IssueMonthOnly ends on 2024-02-29. Every other text, not
// just NoTimeLimit, gets the long term and would end on 2034-02-10.
QDate ClientPromotion::VoucherEndDate(const QString& aTicketUseTiming, const QDate& aToday) {
  if (aTicketUseTiming == IssueMonthOnly) return QDate(aToday.year(), aToday.month(), aToday.daysInMonth());
  return aToday.addMonths(120);
}

TClientPromotionEditor::TClientPromotionEditor()
    : FRules(std::make_unique<TClientDataSet>(QStringLiteral("cdsClientPromotion"))),
      FCardTypes(std::make_unique<TClientDataSet>(QStringLiteral("cdsCardType"))),
      FTicketTypes(std::make_unique<TClientDataSet>(QStringLiteral("cdsTicketType"))) {}

TClientPromotionEditor::~TClientPromotionEditor() = default;

void TClientPromotionEditor::Load() {
  LoadLookups(*FTicketTypes, *FCardTypes);
  Refresh();
}

// Just the rules are read again; the lookups stay as Load left them. The new packet replaces the
// rows together with any unsaved changes.
void TClientPromotionEditor::Refresh() { FRules->SetData(TClientPromotionRuleClient().GetData()); }

void TClientPromotionEditor::Append() {
  if (!FRules->Active()) return;
  // The new row stays in insert state after the defaults are set. Save posts it, while Delete at
  // this point cancels it.
  FRules->Append();
  FRules->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  // The run compares this value with the day of the month, so a rule left at the default is picked
  // up on the 8th.
  FRules->FieldByName(QStringLiteral("F_RemindDay"))->SetAsInteger(8);
  FRules->FieldByName(QStringLiteral("F_RemittalTiming"))->SetAsString(QString::fromUtf16(ClientPromotion::NextMonthStart));
  FRules->FieldByName(QStringLiteral("F_TicketUseTiming"))->SetAsString(QString::fromUtf16(ClientPromotion::IssueMonthOnly));
  FRules->FieldByName(QStringLiteral("F_RemittalCount"))->SetAsInteger(1);
}

void TClientPromotionEditor::Delete() {
  if (!FRules->Active()) return;
  // An open edit or insert is only abandoned, so a second call is needed to remove the row itself.
  if (FRules->State() == dsEdit || FRules->State() == dsInsert) {
    FRules->Cancel();
    return;
  }
  if (!FRules->IsEmpty()) FRules->Delete();
}

QString TClientPromotionEditor::Save() {
  if (!FRules->Active()) return QString();
  // Posts an open edit first; otherwise it would be missing from both the change count and the
  // delta.
  FRules->CheckBrowseMode();
  if (FRules->ChangeCount() == 0) return QString();
  int errors = 0;
  QString message;
  TClientPromotionRuleClient().Save(FRules->Delta(), errors, message);
  if (errors != 0) return QStringLiteral(u"保存失败：") + message;
  // Reached only without errors. Merging earlier would lose the changes that a repeated save has
  // to send.
  FRules->MergeChangeLog();
  return QStringLiteral(u"恭喜,保存成功");
}

// FTickets keeps a pointer to FTicketTypes for its lookup field. FTicketTypes is declared before
// FTickets, so it is destroyed after it and the pointer holds for as long as FTickets lives.
TClientPromotionProcess::TClientPromotionProcess()
    : FRules(std::make_unique<TClientDataSet>(QStringLiteral("cdsClientPromotion"))),
      FCardTypes(std::make_unique<TClientDataSet>(QStringLiteral("cdsCardType"))),
      FTicketTypes(std::make_unique<TClientDataSet>(QStringLiteral("cdsTicketType"))),
      FTickets(std::make_unique<TClientDataSet>(QStringLiteral("cdsTicket"))) {
  // The voucher type's name beside its id.
  FTickets->AddLookupField(QStringLiteral("F_TYPENAME"), ftString, 50, QStringLiteral("F_TYPE"), FTicketTypes.get(),
                           QStringLiteral("F_ID"), QStringLiteral("F_NAME"));
}

TClientPromotionProcess::~TClientPromotionProcess() = default;

void TClientPromotionProcess::Load(const QDate& aToday) {
  FRules->SetData(TClientPromotionRuleClient().GetData());
  for (FRules->First(); !FRules->Eof();) {
    // A rule stays only when both tests pass: its returns still run and its F_RemindDay equals
    // today's day of the month.
    if (ClientPromotion::ReturnsOver(PromoDate(*FRules, "F_ENDDATE"), FRules->FieldByName(QStringLiteral("F_RemittalCount"))->AsInteger(),
                                     aToday) ||
        FRules->FieldByName(QStringLiteral("F_RemindDay"))->AsInteger() != aToday.day())
      FRules->Delete();
    else
      FRules->Next();
  }
  FRules->MergeChangeLog();  // dropped here only, never saved
  FRules->First();
  LoadLookups(*FTicketTypes, *FCardTypes);
}

// Needs Load to have run, since it reads the filtered rules and looks up each voucher type in
// FTicketTypes. It fills FTickets only; nothing reaches the server until Save.
QString TClientPromotionProcess::Generate(const QDate& aToday) {
  FTickets->SetData(TTicketRuleClient().GetByID(QString()));
  const QString day = aToday.toString(QStringLiteral("yyyy-MM-dd"));
  // Taken once, so all vouchers of a run carry the same send time.
  const TDateTime now = TDateTime::Now();
  for (FRules->First(); !FRules->Eof(); FRules->Next()) {
    const QString rule = FieldText(*FRules, "F_ID");
    // A rule the server reports as already handled today, from midnight to 23:59:59, is passed
    // over, which keeps a repeated run from issuing its vouchers twice.
    if (TTicketRuleClient().CheckSameDayIsHaveClientPromotion(CurrentShopID, rule, day, day + QStringLiteral(" 23:59:59")))
      continue;
    TClientDataSet recharges;
    // The end is passed as the day after F_ENDDATE: 2024-03-31 goes out as 2024-04-01, because the
    // text carries no time of day and the last day's recharges would otherwise fall outside.
    recharges.SetData(TSupplementRuleClient().GetUsePromotionDataByDate(
        CurrentShopID, PromoDate(*FRules, "F_STARTDATE").toString(QStringLiteral("yyyy-MM-dd")),
        PromoDate(*FRules, "F_ENDDATE").addDays(1).toString(QStringLiteral("yyyy-MM-dd")), FieldText(*FRules, "F_CARDTYPEID")));
    const QString timing = FieldText(*FRules, "F_RemittalTiming");
    const int count = FRules->FieldByName(QStringLiteral("F_RemittalCount"))->AsInteger();
    const QString typeID = FieldText(*FRules, "F_TicketTypeID");
    for (recharges.First(); !recharges.Eof(); recharges.Next()) {
      // Each recharge that is due gives one voucher, so a member with two qualifying recharges
      // gets two.
      if (!ClientPromotion::VoucherDue(timing, count, PromoDate(recharges, "F_DATETIME"), aToday)) continue;
      // Besides testing that the type exists, this puts FTicketTypes on the row whose F_MONEY is
      // read below. On a miss the run ends at once and vouchers posted so far stay in FTickets.
      if (!FTicketTypes->Locate(QStringLiteral("F_ID"), Variant(typeID)))
        return QStringLiteral(u"店内不存在卡类型编号：") + typeID;
      const QString id = GetNewStringIDByShop(TicketIDKind);
      FTickets->Append();
      // Writes one field of the appended voucher by name. F_SNID is the id without its hyphens
      // behind a P, so 12-345 becomes P12345.
      const auto set = [this](const char* f, const Variant& v) { FTickets->FieldByName(QLatin1String(f))->SetValue(v); };
      set("F_ID", Variant(id));
      set("F_SNID", Variant(QStringLiteral("P") + QString(id).remove(u'-')));
      set("F_STARTDATE", Variant(TDateTime::fromQDate(aToday)));
      set("F_ENDDATE", Variant(TDateTime::fromQDate(ClientPromotion::VoucherEndDate(FieldText(*FRules, "F_TicketUseTiming"), aToday))));
      set("F_TYPE", Variant(typeID));
      // Current and original amount both start at the face value of the voucher type.
      const Currency money = FTicketTypes->FieldByName(QStringLiteral("F_MONEY"))->AsCurrency();
      set("F_MONEY", Variant(money));
      set("F_OLDMONEY", Variant(money));
      set("F_CLIENTID", Variant(FieldText(recharges, "F_CLIENTID")));
      set("F_SENDUSER", Variant(LoginUserName));
      set("F_SENDDATE", Variant(now));
      set("F_SENDSHOPID", Variant(CurrentShopID));
      set("F_STATE", Variant(0));
      set("F_ClientPromotionID", Variant(rule));
      FTickets->Post();
    }
  }
  FTickets->First();
  return QString();
}

QString TClientPromotionProcess::Save() {
  if (!FTickets->Active() || FTickets->ChangeCount() == 0) return QStringLiteral(u"不需要保存!");
  int errors = 0;
  QString message;
  TTicketRuleClient().Save(FTickets->Delta(), errors, message);
  if (errors != 0) return QStringLiteral(u"保存失败:") + message;
  // Once merged, the vouchers no longer count as changes, so saving again answers that nothing
  // needs saving.
  FTickets->MergeChangeLog();
  return QStringLiteral(u"保存成功!");
}
