// The goods records' small rules as texts and numbers: area values, job
// title marks, composition amounts, tastes, the list's tab filters and the
// default-item parameter values, and the subcategories' reserved names.
#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/currency.h"

namespace Goods {

inline const QString StockKind = QStringLiteral(u"库存产品");
inline const QString ServiceKind = QStringLiteral(u"消费项目");

// F_SMTTypeName of the ticked room types: empty for none, else ";" and per
// name its length in characters, ":" and the name (;4:浴场大厅4:浴场房间).
QString AreaText(const QStringList& aNames);
// The names of an area text, read by their lengths.
QStringList AreaNames(const QString& aText);
// How lists show an area text: digits removed, ":" as ",", the first two
// characters dropped (浴场大厅,浴场房间).
QString AreaDisplay(const QString& aText);

// F_HEADSHIPTRAIT: bit i for each ticked mark i (at most 64).
int64_t HeadShipTraitBits(const std::vector<bool>& aTicked);
bool HasHeadShipTrait(int64_t aBits, int aIndex);
// F_HEADSHIPFLAG: the ticked marks' names run together, null when none.
QString HeadShipFlagText(const QStringList& aNames, int64_t aBits);

// F_AMOUNT of a composition row: unit amount times the unit's rate in
// currency arithmetic, kept with two decimals.
Currency CompositionAmount(Currency aUnitAmount, Currency aRate);

// F_TASTE: the names joined by ";", a name holding ";" or a double quote
// written in double quotes with its quotes doubled.
QString TasteText(const QStringList& aNames);
// The names of an F_TASTE text, quoted ones read back whole.
QStringList TasteNames(const QString& aText);

// The goods list's tabs and the filter each sets; D and S are the quoted
// default-item list and satisfaction item.
enum class TGoodsTab { Normal, Default, Satisfaction };
QString GoodsTabFilter(TGoodsTab aTab, const QString& aDefault, const QString& aSatisfaction);
// The subcategory list's tabs over the quoted default tea and solution lists.
enum class TType1Tab { All, DefaultTea, DefaultSpice };
QString Type1TabFilter(TType1Tab aTab, const QString& aTea, const QString& aSpice);
// A default list parameter's new stored value (unquoted, ","-joined) with
// the id added to or removed from the quoted list.
QString DefaultListValue(const QString& aQuoted, const QString& aID, bool aAdd);

// The member price window's refusal of a priced combination (the shop's
// line only with a shop).
QString ClientPriceExistsText(const QString& aShop, const QString& aGoods, const QString& aCardType,
                              const QString& aTimeSlot);

// "服务" and "产品" are the goods types' own names.
bool IsReservedType1Name(const QString& aName);
QString ReservedType1NameText(const QString& aName);

}  // namespace Goods
