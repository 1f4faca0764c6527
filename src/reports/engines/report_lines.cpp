/*
 * Builds the client filters of the line journals and works out the calculated figures of a
 * consumption line. CalcConsumeLine is the entry for a dataset row: it reads the raw fields,
 * passes them through GoodsCost, ServedMinutes and ShortMinutes, and writes the results back. The
 * goods_sale half translates between system type ids and their configurable captions, and uses
 * that translation in its filters. The filter functions only return text; applying it is left to
 * the caller.
 */
#include "reports/engines/report_lines.h"

#include <QStringList>
#include <cmath>

#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "foundation/system_parameter.h"
#include "reports/engines/worker_report_rule.h"

namespace report_lines {

QString JournalFilter(const QString& aConsumeId, const QString& aReceiveId, const QString& aCheckoutId,
                      const QString& aWorkerId) {
  QStringList terms;
  const std::pair<const char*, const QString*> boxes[] = {
      {"F_CONSUMEID", &aConsumeId}, {"F_RECEIVEID", &aReceiveId}, {"F_CHECKOUTID", &aCheckoutId}, {"F_SHOWWORKERID", &aWorkerId}};
  for (const auto& [field, text] : boxes)
    if (!text->isEmpty()) terms << QString::fromLatin1(field) + QStringLiteral(" = ") + QuotedId(*text);
  return terms.join(QStringLiteral(" and "));
}

QString ClockType(bool aNamed, bool aAddClock) {
  if (aNamed && aAddClock) return QStringLiteral("点加钟");
  if (aNamed) return QStringLiteral("点钟");
  return aAddClock ? QStringLiteral("加钟") : QStringLiteral("排钟");
}

QString ConsumeDetailFilter(const QString& aCheckoutId, bool aPriceChanged) {
  QString filter;
  if (!aCheckoutId.isEmpty()) filter = QStringLiteral("F_CHECKOUTID=") + QuotedId(aCheckoutId);
  if (aPriceChanged)
    filter += filter.isEmpty() ? QStringLiteral("F_OLDPRICE <> F_PRICE") : QStringLiteral(" and F_OLDPRICE <> F_PRICE");
  // The always-true term gives the caller a valid condition even when nothing is chosen.
  return filter.isEmpty() ? QStringLiteral("1=1") : filter;
}

namespace {
int WholeMinutes(const Variant& aPlanned) {
  // Fractions are cut, not rounded: a plan of 59.9 counts as 59, and one of 0.9 as 0, which
  // ServedMinutes treats as no plan. Null also gives 0.
  return aPlanned.isEmptyOrNull() ? 0 : int(std::trunc(aPlanned.toCurrency().toDouble()));
}
}  // namespace

std::optional<int> ServedMinutes(const Variant& aPlanned, const Variant& aStart, const Variant& aEnd) {
  if (WholeMinutes(aPlanned) < 1 || aStart.isEmptyOrNull() || aEnd.isEmptyOrNull()) return std::nullopt;
  const TDateTime start = aStart.toDateTime(), end = aEnd.toDateTime();
  // An end at or before the start is a known result of 0, unlike the empty result above, so the
  // whole plan then counts as short.
  if (end.value() <= start.value()) return 0;
  return int(TDateTime::MinutesBetween(start, end));
}

std::optional<int> ShortMinutes(const Variant& aPlanned, std::optional<int> aServed) {
  if (!aServed) return std::nullopt;
  // For a plan of 60 minutes, 45 served leaves 15 short, and 70 served gives -10.
  return WholeMinutes(aPlanned) - *aServed;
}

Currency GoodsCost(const Variant& aCost, const Variant& aAmount) {
  // A missing cost or amount gives zero, not null, so F_GoodsCost gets a number either way.
  if (aCost.isEmptyOrNull() || aAmount.isEmptyOrNull()) return Currency();
  return aCost.toCurrency() * aAmount.toCurrency();
}

void CalcConsumeLine(TClientDataSet* aLines) {
  // A field the dataset lacks reads as null, so the same calculation works on datasets that carry
  // only some of the fields.
  auto value = [&](const char* aName) {
    TField* f = aLines->FindField(QString::fromLatin1(aName));
    return f ? f->AsVariant() : Variant::Null();
  };
  if (TField* cost = aLines->FindField(QStringLiteral("F_GoodsCost")))
    cost->SetAsCurrency(GoodsCost(value("F_COST"), value("F_AMOUNT")));
  // The served minutes come first because the short minutes are derived from them; without a
  // served figure both fields are cleared.
  const std::optional<int> served = ServedMinutes(value("F_STARTTIMES"), value("F_STARTDATETIME"), value("F_ENDDATETIME"));
  const std::optional<int> glom = ShortMinutes(value("F_STARTTIMES"), served);
  for (const auto& [name, v] : {std::pair{"F_REALYMinutes", served}, std::pair{"F_GlomMinutes", glom}})
    if (TField* f = aLines->FindField(QString::fromLatin1(name))) {
      if (v)
        f->SetAsInteger(*v);
      else
        f->Clear();
    }
}

}  // namespace report_lines

namespace goods_sale {

namespace {
const QString* const* TypeCaptions() {
  // The position is the type id less one, and both lookups below depend on this order. The array
  // holds pointers, so a caption changed in SystemParameter later is seen on the next call.
  static const QString* captions[] = {&SystemParameter.GTServe,  &SystemParameter.GTGoods,  &SystemParameter.GTServe1,
                                      &SystemParameter.GTServe2, &SystemParameter.GTServe3, &SystemParameter.GTGoods1};
  return captions;
}
// Inner quotes are doubled so that they do not end the literal: a'b becomes 'a''b'.
QString Quoted(const QString& aText) { return u'\'' + QString(aText).replace(u'\'', QStringLiteral("''")) + u'\''; }
}  // namespace

QString SystemTypeCaption(const QString& aTypeId) {
  for (int i = 0; i < 6; ++i)
    if (aTypeId == QString::number(i + 1)) return *TypeCaptions()[i];
  return QString();
}

QString SystemTypeOfCaption(const QString& aCaption) {
  // If two types share a caption, the lower id is returned.
  for (int i = 0; i < 6; ++i)
    if (aCaption == *TypeCaptions()[i]) return QString::number(i + 1);
  return QString();
}

QString GoodsTypeFilter() {
  // Type 2 has no switch here, so this filter never hides it.
  const std::pair<const char*, bool> types[] = {{"6", SystemParameter.ShowGTGoods1},
                                                {"3", SystemParameter.ShowGTServe1},
                                                {"4", SystemParameter.ShowGTServe2},
                                                {"5", SystemParameter.ShowGTServe3},
                                                {"1", SystemParameter.ShowGTServe}};
  QStringList terms;
  for (const auto& [id, shown] : types)
    if (!shown) terms << QStringLiteral("F_ID <> '%1'").arg(QString::fromLatin1(id));
  return terms.join(QStringLiteral(" and "));
}

QString GoodsFilter(const QString& aGoodsId, const QStringList& aTypeCaptions, const QStringList& aSubTypes) {
  QString filter;
  if (!aGoodsId.isEmpty()) filter = QStringLiteral("F_GoodsID like") + Quoted(aGoodsId + u'%');
  QStringList types;
  // A caption that matches no system type becomes the empty literal '' in the list; it is not
  // skipped.
  for (const QString& caption : aTypeCaptions) types << Quoted(SystemTypeOfCaption(caption));
  if (!types.isEmpty())
    filter += (filter.isEmpty() ? QStringLiteral(" F_GOODSTYPEID in (") : QStringLiteral(" AND  F_GOODSTYPEID in (")) +
              types.join(u',') + u')';
  QStringList subTypes;
  for (const QString& s : aSubTypes) subTypes << Quoted(s);
  if (!subTypes.isEmpty())
    filter += (filter.isEmpty() ? QStringLiteral(" F_GOODSTYPE1NAME in (") : QStringLiteral(" AND F_GOODSTYPE1NAME in (")) +
              subTypes.join(u',') + u')';
  // The parts narrow each other. Goods number 12 with the captions of types 1 and 3 gives
  // "F_GoodsID like'12%' AND  F_GOODSTYPEID in ('1','3')".
  return filter.isEmpty() ? QStringLiteral("1=1") : filter;
}

}  // namespace goods_sale
