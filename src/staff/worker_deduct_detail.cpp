/*
 * Builds the commission report as a local dataset and fills it from a server packet.
 * BuildReportFields comes first, since PourDeductRows matches the packet's columns to the existing
 * fields by name and adds no fields itself. The remaining functions work on the filled rows: they
 * remove placeholders, compose a filter text, zero the base wage and add up columns for a check.
 * The field names are therefore the contract shared by the packet, the filter and the sums.
 */
#include "staff/worker_deduct_detail.h"

#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "platform/data_packet.h"
#include "platform/field.h"

namespace {

// This order is also the order of the three fields that Triple adds.
const QStringList CountMoneyDeduct{QStringLiteral("次数"), QStringLiteral("业绩"), QStringLiteral("提成")};

// For a BCD field Size is the number of decimals: 18 digits, 2 of them after the point.
void Decimal(TClientDataSet& d, const QString& aName) {
  TFieldDef& f = d.FieldDefs().Add(aName, ftBCD);
  f.Precision = 18;
  f.Size = 2;
}

// The stem 售卡 gives 售卡|次数, 售卡|业绩 and 售卡|提成.
void Triple(TClientDataSet& d, const QString& aStem) {
  for (const QString& s : CountMoneyDeduct) Decimal(d, aStem + u'|' + s);
}

}  // namespace

// The names are assembled from fixed words, the shop's clock words and the types passed in. A name
// spelt differently from the packet's column stays without values, because PourDeductRows then
// skips that column.
void BuildReportFields(TClientDataSet& d, const QStringList& aGoodsTypes, const QStringList& aHortativeTypes,
                       const TDeductWords& w) {
  d.Close();
  d.FieldDefs().Clear();
  const QString n = w.Named, r = w.Rank, add = QStringLiteral("加钟");
  // Names ending in 店, the job title and the team get 20 characters, the others 10: 所属店 has 20, 工号
  // has 10.
  for (const char16_t* name : {u"工作店", u"档案号", u"工号", u"姓名", u"性别", u"职务", u"所属店", u"队名"})
    d.FieldDefs().Add(QString::fromUtf16(name), ftString, QString::fromUtf16(name).endsWith(u"店") ||
                                                               QString::fromUtf16(name) == u"职务" ||
                                                               QString::fromUtf16(name) == u"队名"
                                                           ? 20
                                                           : 10);
  Decimal(d, QStringLiteral("工龄"));
  d.FieldDefs().Add(QStringLiteral("上岗日期"), ftDate);
  Decimal(d, QStringLiteral("基本工资"));
  for (const QString& stem : {QStringLiteral("售卡"), QStringLiteral("服务"), QStringLiteral("产品"), n + u'&' + add, r + u'&' + add})
    Triple(d, stem);
  Triple(d, n);
  Decimal(d, n + QStringLiteral("|阶梯提成"));
  Triple(d, r);
  Triple(d, add);
  for (const QString& k : {n + QStringLiteral("次数"), r + QStringLiteral("次数"), QStringLiteral("加钟次数")})
    Decimal(d, QStringLiteral("加班|") + k);
  Triple(d, QStringLiteral("服务|次数|推荐"));
  Triple(d, QStringLiteral("产品|次数|推荐"));
  // One goods type adds 31 fields: 3 of its own, 7 single ones, 15 for the five clock kinds and
  // combinations, 3 for overtime and 3 for 选钟.
  for (const QString& t : aGoodsTypes) {
    Triple(d, t);
    for (const char16_t* s : {u"现金业绩", u"储值卡业绩", u"推荐数量", u"推荐业绩", u"推荐提成", u"阶梯提成", u"阶梯点钟"})
      Decimal(d, t + u'|' + QString::fromUtf16(s));
    for (const QString& k : {n, r, add, n + u'&' + add, r + u'&' + add}) Triple(d, t + u'|' + k);
    for (const QString& k : {n, r, add}) Decimal(d, t + QStringLiteral("|加班|") + k);
    Triple(d, t + QStringLiteral("|选钟"));
  }
  for (const QString& h : aHortativeTypes) {
    Decimal(d, QStringLiteral("奖罚|") + h + QStringLiteral("|次数"));
    Decimal(d, QStringLiteral("奖罚|") + h + QStringLiteral("|金额"));
  }
  Decimal(d, QStringLiteral("奖罚次数"));
  Decimal(d, QStringLiteral("奖罚金额"));
  d.FieldDefs().Add(QStringLiteral("奖罚积分"), ftString, 10);
  for (const char16_t* name : {u"出勤天数", u"迟到分钟", u"迟到次数", u"早退次数", u"早退分钟", u"现金业绩", u"储值卡业绩",
                               u"阶梯总提成", u"加班次数", u"满意次数", u"满意提成", u"总提成", u"核对次数"})
    Decimal(d, QString::fromUtf16(name));
  d.FieldDefs().Add(QStringLiteral("核对时间"), ftString, 20);
  d.FieldDefs().Add(QStringLiteral("排序工号"), ftString, 10);
  // Comes last, because the fields are created from the definitions collected above.
  d.CreateDataSet();
}

// Rows are added to those already present, so pouring a second packet needs a new
// BuildReportFields unless both are wanted. An empty packet changes nothing.
QStringList PourDeductRows(TClientDataSet& d, const Variant& aPacket) {
  QStringList skipped;
  if (aPacket.isEmptyOrNull()) return skipped;
  const TDataPacket p = TDataPacket::Parse(aPacket.toBytes());
  // The packet's columns that the field set takes: text and decimal ones.
  std::vector<std::pair<int, TField*>> columns;
  // The columns are matched once here, keeping the packet's index with the field, so the row loop
  // needs no search by name.
  for (int i = 0; i < int(p.Fields.size()); ++i) {
    TField* f = d.FindField(p.Fields[size_t(i)].Name);
    if (!f) {
      skipped << p.Fields[size_t(i)].Name;
      continue;
    }
    // A known field of another type, such as the date 上岗日期, is passed over without being listed as
    // skipped.
    const TFieldType t = f->DataType();
    if (t == ftString || t == ftWideString || t == ftBCD || t == ftFloat || t == ftCurrency)
      columns.push_back({i, f});
  }
  if (!skipped.isEmpty())
    TWexoLogger::Info(QStringLiteral("TWorkerDeductDetailForm: columns outside the report skipped: ") +
                         skipped.join(QStringLiteral(", ")));
  for (const TPacketRow& row : p.Rows) {
    d.Append();
    for (const auto& [i, f] : columns) {
      const Variant& v = row.Values[size_t(i)];
      // A null is not written, so the field of the new row stays null.
      if (!v.isEmptyOrNull()) f->SetAsVariant(v);
    }
    d.Post();
  }
  return skipped;
}

void RemovePlaceholderWorkers(TClientDataSet& d) {
  for (const char16_t* who : {u"男", u"女", u"随意"})
    if (d.Locate(QStringLiteral("工号"), Variant(QString::fromUtf16(who)))) d.Delete();
}

// With zero rows hidden, the titles A and B and the team O'K the result is (总提成<>0) and 职务 in (
// 'A','B' ) and 队名 = 'O''K'. The neutral 1=1 keeps the text valid when further conditions are
// joined with "and".
QString DeductFilter(bool aShowZero, const QStringList& aHeadShips, const QString& aTeam) {
  QString filter = aShowZero ? QStringLiteral("1=1") : QStringLiteral("总提成<>0");
  auto quoted = [](QString t) { return u'\'' + t.replace(u'\'', QStringLiteral("''")) + u'\''; };
  if (!aHeadShips.isEmpty()) {
    QStringList items;
    for (const QString& h : aHeadShips) items << quoted(h);
    filter = u'(' + filter + QStringLiteral(") and 职务 in ( ") + items.join(u',') + QStringLiteral(" )");
  }
  if (!aTeam.isEmpty()) filter += QStringLiteral(" and 队名 = ") + quoted(aTeam);
  return filter;
}

// Does nothing when the report is closed or has no such field.
void ZeroBaseWage(TClientDataSet& d) {
  TField* wage = d.FindField(QStringLiteral("基本工资"));
  if (!wage || !d.Active()) return;
  for (d.First(); !d.Eof(); d.Next()) {
    d.Edit();
    wage->SetAsString(QStringLiteral("0"));
    d.Post();
  }
  // Makes the zeros the base data, so they do not count as pending changes.
  d.MergeChangeLog();
  d.First();
}

// Trimming serves only the test for blanks; the name is looked up as written, so no spaces may
// stand beside the ";". For "总提成;;奖罚金额" the empty middle item is passed over and two columns are
// added.
Currency CheckDeductSum(TClientDataSet& d, const QString& aColumns) {
  Currency sum;
  for (const QString& item : aColumns.split(u';')) {
    if (item.trimmed().isEmpty()) continue;
    sum += d.FieldByName(item)->AsCurrency();
  }
  return sum;
}
