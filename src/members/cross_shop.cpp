#include "members/cross_shop.h"

#include <QHash>
#include <map>
#include <optional>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/supplement_rule_client.h"

namespace {

QString ShopQ(const char16_t* a) { return QString::fromUtf16(a); }

const TField* Find(TClientDataSet& d, const char* aName) { return d.FindField(QLatin1String(aName)); }

QString TextOf(TClientDataSet& d, const char* aName) {
  const TField* f = Find(d, aName);
  return f ? f->AsString() : QString();
}

Currency MoneyOf(TClientDataSet& d, const char* aName) {
  const TField* f = Find(d, aName);
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

// A text column as long as its source field, at least aLeast characters.
int SizeOf(TClientDataSet& aSource, const char* aField, int aLeast) {
  const TField* f = Find(aSource, aField);
  return f && f->Size() > aLeast ? f->Size() : aLeast;
}

struct TMember {
  QString Name, Worker, ShopName;
};

// One line of the detail: its money by column (empty when never booked).
struct TLine {
  QDate Day;
  QString Card;
  const TMember* Member = nullptr;
  std::vector<std::optional<Currency>> Money;
  QString OtherInfo;
};

void Add(std::optional<Currency>& aCell, Currency aAmount) { aCell = aCell.value_or(Currency()) + aAmount; }

}  // namespace

namespace CrossShop {

TRange DefaultRange(const QString& aStartTime, const QString& aEndTime, const QDateTime& aNow) {
  const QTime s = QTime::fromString(aStartTime.trimmed(), QStringLiteral("HH:mm:ss"));
  const QTime e = QTime::fromString(aEndTime.trimmed(), QStringLiteral("HH:mm:ss"));
  const QDate today = aNow.date();
  if (s < e) return {QDateTime(today, s), QDateTime(today, e)};
  const QDate base = aNow.time() > e ? today : today.addDays(-1);
  return {QDateTime(base, s), QDateTime(base.addDays(1), e)};
}

Currency Gatheringed(TClientDataSet& aCheckOut) {
  return MoneyOf(aCheckOut, "F_CONSUME") - MoneyOf(aCheckOut, "F_EARNEST") - MoneyOf(aCheckOut, "F_REBATEMONEY") -
         MoneyOf(aCheckOut, "F_ODDMENT") - MoneyOf(aCheckOut, "F_TICKET");
}

TDetailSources::TDetailSources()
    : Members(new TClientDataSet(QStringLiteral("cdsVClient"))),
      Supplements(new TClientDataSet(QStringLiteral("cdsVSupplement"))),
      CheckOuts(new TClientDataSet(QStringLiteral("cdsCheckOut"))) {}

TDetailSources::~TDetailSources() {
  delete Members;
  delete Supplements;
  delete CheckOuts;
}

void LoadDetail(TDetailSources& aSources, const QString& aStart, const QString& aEnd, const QString& aShops) {
  aSources.Members->Close();
  aSources.Members->SetData(TClientRuleClient().GetVByShopID(aShops));
  aSources.Supplements->Close();
  aSources.Supplements->SetData(TSupplementRuleClient().GetVByDate(aStart, aEnd, QString()));
  aSources.CheckOuts->Close();
  aSources.CheckOuts->SetData(TCheckOutRuleClient().GetVIPCardByDate(aStart, aEnd, QString()));
}

void BuildDetail(TClientDataSet& aDetail, TClientDataSet& aShops, const TDetailSources& aSources, bool aCardMode) {
  TClientDataSet& members = *aSources.Members;
  // Shop names by id, in the shop list's order.
  QHash<QString, QString> shopNames;
  QStringList shopIds;
  for (aShops.First(); !aShops.Eof(); aShops.Next()) {
    shopIds << TextOf(aShops, "F_ID");
    shopNames.insert(shopIds.back(), TextOf(aShops, "F_NAME"));
  }
  aShops.First();
  QHash<QString, TMember> byCard;
  for (members.First(); !members.Eof(); members.Next())
    byCard.insert(TextOf(members, "F_ID"), {TextOf(members, "F_NAME"), TextOf(members, "F_WORKERNAME"),
                                            shopNames.value(TextOf(members, "F_SHOPID"))});

  aDetail.Close();
  aDetail.SetIndexFieldNames(QString());
  aDetail.FieldDefs().Clear();
  aDetail.FieldDefs().Add(ShopQ(u"日期"), ftDate);
  // Sized to their sources: shorter columns cut names and merged the lines
  // of card numbers that differ only after their tenth character.
  aDetail.FieldDefs().Add(ShopQ(u"卡号"), ftWideString, SizeOf(members, "F_ID", 20));
  aDetail.FieldDefs().Add(ShopQ(u"姓名"), ftWideString, SizeOf(members, "F_NAME", 50));
  aDetail.FieldDefs().Add(ShopQ(u"店名"), ftWideString, SizeOf(aShops, "F_NAME", 20));
  QStringList moneyColumns;
  if (aCardMode) {
    aDetail.FieldDefs().Add(ShopQ(u"销售人员"), ftWideString, 20);
    moneyColumns = {ShopQ(u"充值"), ShopQ(u"充值提成"), ShopQ(u"消费"), ShopQ(u"实际折扣")};
  } else {
    for (const QString& id : shopIds) moneyColumns << ShopQ(u"充值|") + shopNames.value(id);
    for (const QString& id : shopIds) moneyColumns << ShopQ(u"消费|") + shopNames.value(id);
  }
  for (const QString& c : moneyColumns) aDetail.FieldDefs().Add(c, ftCurrency);
  if (aCardMode) aDetail.FieldDefs().Add(ShopQ(u"其它信息"), ftWideString, 200);
  aDetail.CreateDataSet();

  std::vector<TLine> lines;
  QHash<QString, size_t> lineOf;  // day and card, outside the card mode
  const int shopCount = int(shopIds.size());
  // aColumn: the money column of the booking; -1 skips it.
  const auto book = [&](const QDate& aDay, const QString& aCard, const TMember& aMember,
                        int aColumn, Currency aAmount) -> TLine* {
    if (!aCardMode) {
      const QString key = aDay.toString(Qt::ISODate) + u'\x1f' + aCard;
      if (const auto at = lineOf.constFind(key); at != lineOf.constEnd()) {
        Add(lines[*at].Money[size_t(aColumn)], aAmount);
        return nullptr;
      }
      lineOf.insert(key, lines.size());
    }
    lines.push_back({aDay, aCard, &aMember, std::vector<std::optional<Currency>>(size_t(moneyColumns.size())), QString()});
    lines.back().Money[size_t(aColumn)] = aAmount;
    return &lines.back();
  };
  TClientDataSet& recharges = *aSources.Supplements;
  for (recharges.First(); !recharges.Eof(); recharges.Next()) {
    const auto member = byCard.constFind(TextOf(recharges, "F_CLIENTID"));
    if (member == byCard.constEnd()) continue;
    int column = 0;
    if (!aCardMode) {
      column = int(shopIds.indexOf(TextOf(recharges, "F_SHOPID")));
      if (column < 0) continue;
    }
    const TField* at = Find(recharges, "F_DATETIME");
    TLine* line = book(at->AsDateTime().toQDate(), member.key(), *member, column, MoneyOf(recharges, "F_MONEY"));
    if (line && aCardMode) line->Money[1] = MoneyOf(recharges, "F_DEDUCT");
  }
  TClientDataSet& checkOuts = *aSources.CheckOuts;
  for (checkOuts.First(); !checkOuts.Eof(); checkOuts.Next()) {
    const auto member = byCard.constFind(TextOf(checkOuts, "F_CLIENTID"));
    if (member == byCard.constEnd()) continue;
    int column = 2;
    if (!aCardMode) {
      column = int(shopIds.indexOf(TextOf(checkOuts, "F_SHOPID")));
      if (column < 0) continue;
      column += shopCount;
    }
    const TField* at = Find(checkOuts, "F_DATETIME");
    TLine* line = book(at->AsDateTime().toQDate(), member.key(), *member, column, Gatheringed(checkOuts));
    if (line && aCardMode) {
      const TField* rebate = Find(checkOuts, "F_CLIENTREBATE");
      line->Money[3] = rebate && !rebate->IsNull() ? rebate->AsCurrency() : Currency::fromInt64(100);
      line->OtherInfo = TextOf(checkOuts, "F_OTHERINFO");
    }
  }

  aDetail.DisableControls();
  for (const TLine& l : lines) {
    std::vector<Variant> row{Variant(TDateTime::fromQDate(l.Day)), Variant(l.Card), Variant(l.Member->Name),
                             Variant(l.Member->ShopName)};
    if (aCardMode) row.emplace_back(l.Member->Worker);
    for (const std::optional<Currency>& m : l.Money) row.push_back(m ? Variant(*m) : Variant::Null());
    if (aCardMode) row.emplace_back(l.OtherInfo);
    aDetail.AppendRecord(row);
  }
  aDetail.MergeChangeLog();
  aDetail.SetIndexFieldNames(DetailOrder);
  aDetail.First();
  aDetail.EnableControls();
}

QStringList SumColumns(TClientDataSet& aDetail, bool aCardMode) {
  if (aCardMode) return {ShopQ(u"充值"), ShopQ(u"充值提成"), ShopQ(u"消费"), ShopQ(u"实际折扣")};
  QStringList columns;
  for (int i = 0; i < aDetail.FieldCount(); ++i) {
    const QString name = aDetail.Fields(i)->FieldName();
    if (name.startsWith(ShopQ(u"充值|")) || name.startsWith(ShopQ(u"消费|"))) columns << name;
  }
  return columns;
}

Currency ColumnSum(TClientDataSet& aDetail, const QString& aColumn) {
  Currency sum;
  const TField* f = aDetail.FindField(aColumn);
  if (!f || !aDetail.Active()) return sum;
  const int column = f->Index();
  for (int row = 0; row < aDetail.RecordCount(); ++row) {
    const Variant v = aDetail.ValueAt(row, column);
    if (!v.isEmptyOrNull()) sum += v.toCurrency(true);
  }
  return sum;
}

QString PrintOrder(const QString& aTemplate) {
  if (aTemplate.contains(ShopQ(u"销售人员"))) return ShopQ(u"店名;销售人员");
  if (aTemplate.contains(ShopQ(u"其它信息"))) return ShopQ(u"店名;其它信息");
  return QString();
}

void BuildSettlement(TClientDataSet& aSettlement, TClientDataSet& aShops, TClientDataSet& aRecharges,
                     TClientDataSet& aConsumes) {
  enum { Home, Incoming, Abroad, RechargeDue, HomeUse, HomeActual, AbroadUse, AbroadActual, IncomingUse,
         IncomingActual, UseDue, ActualDue, Count };
  static const char16_t* const names[Count] = {u"本店充值", u"外来充值", u"在外充值", u"应退充值金额",
                                               u"本店消费", u"本店实际消费", u"在外消费", u"在外实际消费",
                                               u"外来消费", u"外来实际消费", u"应退消费金额", u"应退实际消费金额"};
  struct TShopRow {
    QString Id, Name;
    std::optional<Currency> Money[Count];
  };
  std::vector<TShopRow> rows;
  std::map<QString, size_t> rowOf;
  for (aShops.First(); !aShops.Eof(); aShops.Next()) {
    rowOf.emplace(TextOf(aShops, "F_ID"), rows.size());
    rows.push_back({TextOf(aShops, "F_ID"), TextOf(aShops, "F_NAME"), {}});
  }
  aShops.First();
  const auto row = [&](const QString& aShop) -> TShopRow* {
    const auto at = rowOf.find(aShop);
    return at == rowOf.end() ? nullptr : &rows[at->second];
  };
  for (aRecharges.First(); !aRecharges.Eof(); aRecharges.Next()) {
    const QString here = TextOf(aRecharges, "F_SHOPID"), own = TextOf(aRecharges, "F_ClientSHOPID");
    const Currency money = MoneyOf(aRecharges, "F_MONEY");
    if (here != own) {
      if (TShopRow* r = row(here)) Add(r->Money[Incoming], money);
      if (TShopRow* r = row(own)) Add(r->Money[Abroad], money);
    } else if (TShopRow* r = row(here)) {
      r->Money[Home] = money;
    }
  }
  for (aConsumes.First(); !aConsumes.Eof(); aConsumes.Next()) {
    const QString here = TextOf(aConsumes, "F_SHOPID"), own = TextOf(aConsumes, "F_ClientSHOPID");
    const Currency use = MoneyOf(aConsumes, "F_Gatheringed"), actual = MoneyOf(aConsumes, "F_Gatheringed1");
    if (here != own) {
      if (TShopRow* r = row(here)) Add(r->Money[IncomingUse], use), Add(r->Money[IncomingActual], actual);
      if (TShopRow* r = row(own)) Add(r->Money[AbroadUse], use), Add(r->Money[AbroadActual], actual);
    } else if (TShopRow* r = row(here)) {
      r->Money[HomeUse] = use;
      r->Money[HomeActual] = actual;
    }
  }
  aSettlement.Close();
  aSettlement.FieldDefs().Clear();
  aSettlement.FieldDefs().Add(ShopQ(u"店号"), ftWideString, 10);
  aSettlement.FieldDefs().Add(ShopQ(u"店名"), ftWideString, 20);
  for (const char16_t* name : names) aSettlement.FieldDefs().Add(QString::fromUtf16(name), ftCurrency);
  aSettlement.CreateDataSet();
  for (TShopRow& r : rows) {
    const auto zero = [&r](int i) { return r.Money[i].value_or(Currency()); };
    r.Money[RechargeDue] = zero(Abroad) - zero(Incoming);
    r.Money[UseDue] = zero(IncomingUse) - zero(AbroadUse);
    r.Money[ActualDue] = zero(IncomingActual) - zero(AbroadActual);
    std::vector<Variant> values{Variant(r.Id), Variant(r.Name)};
    for (const std::optional<Currency>& m : r.Money) values.push_back(m ? Variant(*m) : Variant::Null());
    aSettlement.AppendRecord(values);
  }
  aSettlement.MergeChangeLog();
  aSettlement.First();
}

void LoadTotals(TClientDataSet& aRecharges, TClientDataSet& aConsumes, const QString& aStart, const QString& aEnd) {
  aRecharges.Close();
  aRecharges.SetData(TSupplementRuleClient().GetGroupByShopIDByDate(aStart, aEnd));
  aConsumes.Close();
  aConsumes.SetData(TCheckOutRuleClient().GetGroupByShopIDByDate(aStart, aEnd));
}

}  // namespace CrossShop
