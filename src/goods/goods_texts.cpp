/*
 * Pure functions that turn goods settings into stored texts, bit masks, filters and messages, and
 * some of them back again. Two list formats keep names whole in different ways: area texts put a
 * length before each name, taste texts quote names that hold a separator. The filter builders
 * expect lists that are already quoted, while DefaultListValue takes such a list and returns it
 * unquoted for storing.
 */
#include "goods/goods_texts.h"

#include "foundation/shared/shared_routines.h"

namespace Goods {

// The names AB and C give ;2:AB1:C. Lengths count UTF-16 units, the same measure AreaNames cuts
// by, so a name may itself hold digits, colons or semicolons.
QString AreaText(const QStringList& aNames) {
  if (aNames.isEmpty()) return QString();
  QString s = QStringLiteral(";");
  for (const QString& n : aNames) s += QString::number(n.size()) + u':' + n;
  return s;
}

// In ;2:AB1:C the first length 2 sits at index 1, AB follows the colon, and reading resumes at
// index 5 with 1:C. A missing colon or a bad length ends the loop and keeps the names read so far.
QStringList AreaNames(const QString& aText) {
  QStringList names;
  qsizetype i = aText.startsWith(u';') ? 1 : 0;
  while (i < aText.size()) {
    const qsizetype colon = aText.indexOf(u':', i);
    if (colon < 0) break;
    bool ok = false;
    const int length = aText.mid(i, colon - i).toInt(&ok);
    if (!ok || length < 0) break;
    names << aText.mid(colon + 1, length);
    i = colon + 1 + length;
  }
  return names;
}

// ;2:AB1:C becomes ;,AB,C and then AB,C. Digits within a name vanish too, so the result is for
// display and cannot be read back.
QString AreaDisplay(const QString& aText) {
  QString s;
  for (QChar c : aText)
    if (c < u'0' || c > u'9') s += c == u':' ? u',' : c;
  return s.mid(2);
}

int64_t HeadShipTraitBits(const std::vector<bool>& aTicked) {
  uint64_t bits = 0;
  // The bound of 64 keeps the shift within the type's width; the unsigned type lets bit 63 be set
  // as well. Ticks 0 and 2 give 5.
  for (size_t i = 0; i < aTicked.size() && i < 64; ++i)
    if (aTicked[i]) bits |= uint64_t(1) << i;
  return int64_t(bits);
}

bool HasHeadShipTrait(int64_t aBits, int aIndex) {
  return aIndex >= 0 && aIndex < 64 && (uint64_t(aBits) >> aIndex) & 1;
}

// aNames must be in the order used for the ticks, since the position selects the bit: 5 over A, B,
// C gives AC.
QString HeadShipFlagText(const QStringList& aNames, int64_t aBits) {
  QString s;
  for (int i = 0; i < aNames.size(); ++i)
    if (HasHeadShipTrait(aBits, i)) s += aNames[i];
  return s.isEmpty() ? QString() : s;
}

// For example 2.5 times 0.333 is 0.8325, kept as 0.83.
Currency CompositionAmount(Currency aUnitAmount, Currency aRate) { return (aUnitAmount * aRate).roundTo(2); }

QString TasteText(const QStringList& aNames) {
  QStringList parts;
  for (const QString& n : aNames)
    parts << (n.contains(u';') || n.contains(u'"') ? u'"' + QString(n).replace(u'"', QStringLiteral("\"\"")) + u'"' : n);
  return parts.join(u';');
}

QStringList TasteNames(const QString& aText) {
  QStringList names;
  qsizetype i = 0;
  const qsizetype n = aText.size();
  while (i < n) {
    QString name;
    if (aText[i] == u'"') {
      ++i;
      while (i < n) {
        if (aText[i] == u'"') {
          // A doubled quote must be tested before a closing one: "a""b" reads as a"b, while a
          // single quote ends the quoted part. Without a closing quote the name runs to the end of
          // the text.
          if (i + 1 < n && aText[i + 1] == u'"') {
            name += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        name += aText[i++];
      }
      // Anything up to the separator after a closing quote belongs to it.
      while (i < n && aText[i] != u';') name += aText[i++];
    } else {
      while (i < n && aText[i] != u';') name += aText[i++];
    }
    // Empty entries are skipped, so a doubled or trailing separator adds no name.
    if (!name.isEmpty()) names << name;
    ++i;  // the separator
  }
  return names;
}

// The lists go into the filter unchanged: '1','2' and '9' give not F_ID in ('1','2','9') on the
// normal tab. Empty lists need their own branches because "in ()" is no valid condition.
QString GoodsTabFilter(TGoodsTab aTab, const QString& aDefault, const QString& aSatisfaction) {
  const bool d = !aDefault.isEmpty(), s = !aSatisfaction.isEmpty();
  switch (aTab) {
    case TGoodsTab::Normal:
      if (d && s) return QStringLiteral("not F_ID in (") + aDefault + u',' + aSatisfaction + u')';
      if (s) return QStringLiteral("not F_ID in (") + aSatisfaction + u')';
      if (d) return QStringLiteral("not F_ID in (") + aDefault + u')';
      return QStringLiteral("1=1");
    case TGoodsTab::Default:
      return d ? QStringLiteral("F_ID in (") + aDefault + u')' : QStringLiteral("F_ID = ''");
    case TGoodsTab::Satisfaction:
      return s ? QStringLiteral("F_ID in (") + aSatisfaction + u')' : QStringLiteral("F_ID = ''");
  }
  return QStringLiteral("1=1");
}

// The All tab leaves out the tea and spice defaults, which appear on their own tabs.
QString Type1TabFilter(TType1Tab aTab, const QString& aTea, const QString& aSpice) {
  const bool t = !aTea.isEmpty(), p = !aSpice.isEmpty();
  switch (aTab) {
    case TType1Tab::All:
      if (t && p) return QStringLiteral("not F_ID in (") + aTea + u',' + aSpice + u')';
      if (t) return QStringLiteral("not F_ID in (") + aTea + u')';
      if (p) return QStringLiteral("not F_ID in (") + aSpice + u')';
      return QStringLiteral("1=1");
    case TType1Tab::DefaultTea:
      return t ? QStringLiteral("F_ID in (") + aTea + u')' : QStringLiteral("F_ID = ''");
    case TType1Tab::DefaultSpice:
      return p ? QStringLiteral("F_ID in (") + aSpice + u')' : QStringLiteral("F_ID = ''");
  }
  return QStringLiteral("1=1");
}

// Adding 3 to '1', '2' gives 1,2,3. Removal compares whole trimmed entries with the quoted id, so
// 1 does not remove '12', and it drops every match. An add appends the id without checking whether
// it is already listed.
QString DefaultListValue(const QString& aQuoted, const QString& aID, bool aAdd) {
  const QString quotedID = QuoteCommaList(aID);
  QStringList kept;
  for (const QString& entry : aQuoted.split(u',', Qt::SkipEmptyParts)) {
    const QString e = entry.trimmed();
    if (!aAdd && e == quotedID) continue;
    kept << (e.size() >= 2 && e.startsWith(u'\'') && e.endsWith(u'\'') ? e.mid(1, e.size() - 2) : e);
  }
  if (aAdd) kept << aID;
  return kept.join(u',');
}

QString ClientPriceExistsText(const QString& aShop, const QString& aGoods, const QString& aCardType,
                              const QString& aTimeSlot) {
  QString s;
  if (!aShop.isEmpty()) s += QStringLiteral(u"店号:  ") + aShop + u'\r';
  return s + QStringLiteral(u"项目:  ") + aGoods + u'\r' + QStringLiteral(u"卡类型: ") + aCardType + u'\r' +
         QStringLiteral(u"时段:  ") + aTimeSlot + u'\r' + QStringLiteral(u"已经存在不能重复添加！");
}

// The comparison is exact, so a longer name containing one of these words is allowed.
bool IsReservedType1Name(const QString& aName) {
  return aName == QStringLiteral(u"服务") || aName == QStringLiteral(u"产品");
}

QString ReservedType1NameText(const QString& aName) {
  return u'[' + aName + QStringLiteral(u"] 是系统关键字！请您换个名称。");
}

}  // namespace Goods
