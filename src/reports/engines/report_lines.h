// The rules of the line journals: the client filters of the staff
// performance journal and the consumption detail, and the calculated
// figures of a consumption line (goods cost, minutes served and short).
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/currency.h"
#include "platform/variant.h"

class TClientDataSet;

namespace report_lines {

// The staff performance journal: the non-empty boxes as equalities in this
// order (line, reception, bill, job number), joined by " and "; empty when
// none is filled.
QString JournalFilter(const QString& aConsumeId, const QString& aReceiveId, const QString& aCheckoutId,
                      const QString& aWorkerId);
// The clock kind of an item check sheet: "点加钟" named and added, "点钟"
// named, "加钟" added, else "排钟".
QString ClockType(bool aNamed, bool aAddClock);
// The consumption detail: the bill and "只显示价格已变动"; "1=1" for neither.
QString ConsumeDetailFilter(const QString& aCheckoutId, bool aPriceChanged);

// The whole minutes from start to end when the planned minutes are at least
// one and both moments are set, never negative; the minutes short of the
// plan (negative when the service ran longer).
std::optional<int> ServedMinutes(const Variant& aPlanned, const Variant& aStart, const Variant& aEnd);
std::optional<int> ShortMinutes(const Variant& aPlanned, std::optional<int> aServed);
// Cost × amount, exact.
Currency GoodsCost(const Variant& aCost, const Variant& aAmount);

// The calculated fields F_GoodsCost, F_REALYMinutes and F_GlomMinutes of
// the current row of a consumption detail dataset.
void CalcConsumeLine(TClientDataSet* aLines);

}  // namespace report_lines

namespace goods_sale {

// The caption of the system goods type "1" to "6" (SystemParameter.GTServe,
// GTGoods, GTServe1, GTServe2, GTServe3, GTGoods1), empty for any other.
QString SystemTypeCaption(const QString& aTypeId);
// The system type whose caption is aCaption, "1" to "6", or empty.
QString SystemTypeOfCaption(const QString& aCaption);
// The goods types hidden by their switches, in the order 6, 3, 4, 5, 1:
// "F_ID <> '6' and F_ID <> '1'"; empty when every type is shown.
QString GoodsTypeFilter();
// The statistics filter: the goods number as a prefix, the checked types
// (their system ids) and sub-types; "1=1" for none.
QString GoodsFilter(const QString& aGoodsId, const QStringList& aTypeCaptions, const QStringList& aSubTypes);

}  // namespace goods_sale
