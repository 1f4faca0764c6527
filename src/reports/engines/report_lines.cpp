#include "reports/engines/report_lines.h"

#include <QStringList>
#include <cmath>

#include "platform/client_data_set.h"
#include "platform/date_time.h"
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

QString ConsumeDetailFilter(const QString& aCheckoutId, bool aPriceChanged) {
  QString filter;
  if (!aCheckoutId.isEmpty()) filter = QStringLiteral("F_CHECKOUTID=") + QuotedId(aCheckoutId);
  if (aPriceChanged)
    filter += filter.isEmpty() ? QStringLiteral("F_OLDPRICE <> F_PRICE") : QStringLiteral(" and F_OLDPRICE <> F_PRICE");
  return filter.isEmpty() ? QStringLiteral("1=1") : filter;
}

namespace {
int WholeMinutes(const Variant& aPlanned) {
  return aPlanned.isEmptyOrNull() ? 0 : int(std::trunc(aPlanned.toCurrency().toDouble()));
}
}  // namespace

std::optional<int> ServedMinutes(const Variant& aPlanned, const Variant& aStart, const Variant& aEnd) {
  if (WholeMinutes(aPlanned) < 1 || aStart.isEmptyOrNull() || aEnd.isEmptyOrNull()) return std::nullopt;
  const TDateTime start = aStart.toDateTime(), end = aEnd.toDateTime();
  if (end.value() <= start.value()) return 0;
  return int(TDateTime::MinutesBetween(start, end));
}

std::optional<int> ShortMinutes(const Variant& aPlanned, std::optional<int> aServed) {
  if (!aServed) return std::nullopt;
  return WholeMinutes(aPlanned) - *aServed;
}

Currency GoodsCost(const Variant& aCost, const Variant& aAmount) {
  if (aCost.isEmptyOrNull() || aAmount.isEmptyOrNull()) return Currency();
  return aCost.toCurrency() * aAmount.toCurrency();
}

void CalcConsumeLine(TClientDataSet* aLines) {
  auto value = [&](const char* aName) {
    TField* f = aLines->FindField(QString::fromLatin1(aName));
    return f ? f->AsVariant() : Variant::Null();
  };
  if (TField* cost = aLines->FindField(QStringLiteral("F_GoodsCost")))
    cost->SetAsCurrency(GoodsCost(value("F_COST"), value("F_AMOUNT")));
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
