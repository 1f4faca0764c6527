// The hand tags (T_HANDBRAND): a tag's rows by id, number and shop, the
// tags bound to consumption cards, the set-up window's save and whether a
// tag may be registered on a bill. One open bill per tag: the check here,
// and the bill saves check again inside their transaction, so two
// workstations opening the same tag at once cannot both succeed. The
// board's state changes of a tag are in room_board_rules.cpp.
#include <QSqlQuery>
#include <QStringList>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/delta_rows.h"
#include "appserver/rules/open_bill.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/frontdesk/hand_brand_rule.h"

namespace {

// The hand tags' lists name each tag's type.
const char16_t* const HandTagTypeName = u"t.F_NAME AS F_HANDBRANDTYPENAME";
const char16_t* const HandTagTypeJoin = u"LEFT JOIN T_HANDBRANDTYPE t ON t.F_ID = h.F_HANDBRANDTYPEID";

// The values a delta gives a field anew: in inserted rows, and in modified
// rows where the value changed (rows kept as they were are not asked again).
QStringList Given(const TDataPacket& aDelta, const char* aField) {
  QStringList out;
  const int i = aDelta.FieldIndex(QString::fromLatin1(aField));
  if (i < 0) return out;
  for (const TPacketRow& r : aDelta.Rows) {
    if (r.State != TPacketRowState::Inserted && r.State != TPacketRowState::Modified) continue;
    if (size_t(i) >= r.Values.size() || r.Values[size_t(i)].isEmptyOrNull()) continue;
    const QString v = r.Values[size_t(i)].toString();
    if (r.State == TPacketRowState::Modified && size_t(i) < r.Original.size() &&
        !r.Original[size_t(i)].isEmptyOrNull() && r.Original[size_t(i)].toString() == v)
      continue;
    if (!v.isEmpty()) out << v;
  }
  return out;
}

}  // namespace

Variant srv::THandBrandRule::GetByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_HANDBRAND WHERE F_ID = ?"), {Variant(NotNullText(aID))},
                         {QStringLiteral("T_HANDBRAND")});
}

Variant srv::THandBrandRule::GetByShowID(const QString& aShowID, const QString& aShopID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_HANDBRAND WHERE F_SHOWID = ? AND F_SHOPID = ?"),
                         {Variant(NotNullText(aShowID)), Variant(NotNullText(aShopID))},
                         {QStringLiteral("T_HANDBRAND")});
}

const TDeltaTables HandBrandRuleSaveDeltaTables({u"THandBrandRule.Save"}, {u"T_HANDBRAND"});

Variant srv::THandBrandRule::GetByShopIDForSearch(const QString& aShopID) {
  return NamedShopRows(Packets(), {u"T_HANDBRAND", u"h", HandTagTypeName, HandTagTypeJoin, u"h.F_SHOPID, h.F_SHOWID"},
                       aShopID);
}

Variant srv::THandBrandRule::GetByShopIDForShow(const QString& aShopID) {
  return NamedShopRows(Packets(),
                       {u"T_HANDBRAND", u"h", HandTagTypeName, HandTagTypeJoin, u"h.F_SHOPID, h.F_SHOWID",
                        u" AND COALESCE(h.F_ISHIDE, 0) = 0"},
                       aShopID);
}

Variant srv::THandBrandRule::GetBandByBindExpenseCardID(const QString& aExpenseCardID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_HANDBRAND WHERE F_BindExpenseCardID = ? ORDER BY F_ID"),
                         {Variant(NotNullText(aExpenseCardID))}, {QStringLiteral("T_HANDBRAND")});
}

// The shop's guest tags bound to a card.
Variant srv::THandBrandRule::GetAllByBanding(const QString& aShopID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_HANDBRAND WHERE F_SHOPID = ? AND COALESCE(F_ISHIDE, 0) = 0 "
                                        "AND COALESCE(F_BindExpenseCardID, '') <> '' ORDER BY F_SHOWID"),
                         {Variant(NotNullText(aShopID.trimmed()))}, {QStringLiteral("T_HANDBRAND")});
}

// The guest tags bound to the same card as the tag with this number.
Variant srv::THandBrandRule::GetBandByHandBrand(const QString& aShowID) {
  return Packets().Query(
      QStringLiteral("SELECT h.* FROM T_HANDBRAND h WHERE COALESCE(h.F_ISHIDE, 0) = 0 AND COALESCE(h.F_BindExpenseCardID, '') <> '' "
                     "AND h.F_BindExpenseCardID IN (SELECT b.F_BindExpenseCardID FROM T_HANDBRAND b WHERE b.F_SHOWID = ? "
                     "AND COALESCE(b.F_ISHIDE, 0) = 0) ORDER BY h.F_SHOWID"),
      {Variant(NotNullText(aShowID.trimmed()))}, {QStringLiteral("T_HANDBRAND")});
}

// A tag number, a card id and a locker card are each used once in a shop.
void srv::THandBrandRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TDataPacket tags;
  TSaveSteps steps;
  steps.before = [&] { tags = DeltaOrEmpty(aDelta); };
  steps.statements = [&] {
    Apply(Db(), QStringLiteral("T_HANDBRAND"), tags);
    const struct {
      const char* column;
      const char16_t* text;
    } unique[] = {{"F_SHOWID", u"手牌号[%1]已经存在!"}, {"F_CARDID", u"卡号[%1]已经存在!"},
                  {"F_CABINETLOCKCARDID", u"锁柜号码[%1]已经被使用!"}};
    for (const auto& u : unique)
      for (const QString& value : Given(tags, u.column)) {
        const int rows = Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_HANDBRAND WHERE %1 = ? GROUP BY F_SHOPID "
                                                    "ORDER BY COUNT(*) DESC")
                                         .arg(QString::fromLatin1(u.column)),
                                     {value})
                             .toInt();
        if (rows > 1) throw ESaveRefusal(1, QString::fromUtf16(u.text).arg(value));
      }
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

bool srv::THandBrandRule::CheckHandBrand(const QString& aShopID, const QString& aReceiveID, const QString& aHandBrandID,
                                         QString& oMessage) {
  oMessage.clear();
  const QString tag = NotNullText(aHandBrandID).trimmed();
  QSqlQuery t = Db().Exec(QStringLiteral("SELECT F_SHOWID FROM T_HANDBRAND WHERE F_ID = ? AND (? = '' OR F_SHOPID = ?)"),
                          {tag, NotNullText(aShopID), NotNullText(aShopID)});
  if (!t.next()) {
    oMessage = QStringLiteral("手牌[%1]不存在").arg(tag);
    return false;
  }
  const QString show = t.value(0).toString();
  t.finish();
  QSqlQuery q = Db().Exec(QStringLiteral("SELECT r.F_ID FROM T_RECEIVE r WHERE r.F_HANDBRANDID = ? AND r.F_ID <> ? AND ") +
                              QString::fromUtf16(WEXO_OPEN_BILL) + QStringLiteral(" ORDER BY r.F_DATETIME, r.F_ID"),
                          {tag, NotNullText(aReceiveID)});
  if (!q.next()) return true;
  oMessage = QStringLiteral("手牌[%1]已被接待单[%2]使用").arg(show, q.value(0).toString());
  return false;
}
