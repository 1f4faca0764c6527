// The server side of the job titles' own lists: traits, surcharges, and the
// recommending titles with their mapping to staff titles per shop.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/foundation/head_ships.h"
#include "appserver/rules/plain_read.h"
#include "appserver/rules/row_reader.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/staff/head_ship_rule.h"

namespace {

// Serves lists that hang on job titles: reads go through shared query helpers, mostly with the
// names of linked titles or goods joined in, and simple saves hand a single table's delta on. The
// recommending titles take more care, because their title rows and mapping rows must agree: the
// save writes both and then checks the tables as they stand, and the delete removes both in one
// transaction. A null or empty packet counts as no change, so either half can be saved alone.
bool HeadShipDeltaHasRows(const Variant& packet) { return !packet.isEmptyOrNull() && !packet.toBytes().isEmpty(); }

}  // namespace

const TDeltaTables HeadShipRuleTraitDeltaTables({u"THeadShipRule.SaveTrait"}, {u"T_HEADSHIPTRAIT"});
const TDeltaTables HeadShipRulePlusDeltaTables({u"THeadShipRule.SavePlus"}, {u"T_HEADSHIPPLUS"});
// The title's rows are written by their owner, the base data's rules.
const TDeltaTables HeadShipRuleMinisterDeltaTables({u"THeadShipRule.SaveMinisterHeadship"},
                                                   {HeadShips::Table, u"T_MINISTERHEADSHIP"});

void srv::THeadShipRule::SaveTrait(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_HEADSHIPTRAIT"), aDelta, oErrorCount, oMessage);
}

void srv::THeadShipRule::SavePlus(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_HEADSHIPPLUS"), aDelta, oErrorCount, oMessage);
}

Variant srv::THeadShipRule::GetHeadShipByID(const QString& aId) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_HEADSHIP WHERE F_ID = ?"), {Variant(aId.trimmed())},
                         {QStringLiteral("T_HEADSHIP")});
}

// F_HEADSHIPNAME is the name of the mapped staff title, not of the recommending title asked for. A
// mapping whose staff title no longer exists is still returned, with a null name.
Variant srv::THeadShipRule::GetMinisterHeadShipByID(const QString& aId, const QString& aShopID) {
  return Packets().Query(QStringLiteral("SELECT m.*, h.F_NAME AS F_HEADSHIPNAME FROM T_MINISTERHEADSHIP m "
                                        "LEFT JOIN T_HEADSHIP h ON h.F_ID = m.F_HEADSHIPID "
                                        "WHERE m.F_MINISTERHEADSHIPID = ? AND m.F_SHOPID = ? ORDER BY m.F_AUTOID"),
                         {Variant(aId.trimmed()), Variant(aShopID.trimmed())}, {QStringLiteral("T_MINISTERHEADSHIP")});
}

// Gives the bare mapping rows of the shop; GetAllMinisterHeadShip is the variant with both titles'
// names.
Variant srv::THeadShipRule::GetAllMinisterHeadShipByShopID(const QString& aShopId) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_MINISTERHEADSHIP WHERE F_SHOPID = ? ORDER BY F_AUTOID"),
                         {Variant(aShopId.trimmed())}, {QStringLiteral("T_MINISTERHEADSHIP")});
}

// The title and its mapping in one transaction; a staff title keeps at most
// one recommending title per shop, and a recommending title is of kind 1.
void srv::THeadShipRule::SaveMinisterHeadship(const Variant& aDelta, const Variant& aDeltaDetail, int& oErrorCount,
                                              QString& oMessage) {
  TDataPacket title, mapping;
  TSaveSteps steps;
  // A packet that is not parsed here keeps an empty row list, which is what the statements test
  // before they write.
  steps.before = [&] {
    if (HeadShipDeltaHasRows(aDelta)) title = TDataPacket::Parse(aDelta.toBytes());
    if (HeadShipDeltaHasRows(aDeltaDetail)) mapping = TDataPacket::Parse(aDeltaDetail.toBytes());
  };
  steps.statements = [&] {
    // Titles go first, so a new recommending title and its mappings can arrive in the same save
    // and pass the kind check below.
    if (!title.Rows.empty()) HeadShips::ApplyDelta(Db(), title);
    if (!mapping.Rows.empty()) Packets().ApplyDelta(QStringLiteral("T_MINISTERHEADSHIP"), mapping);
    // Checks the whole table after the writes, not just the delta, so a clash with a row stored
    // earlier is found too. Title 05 mapped to 90 and to 91 in shop 01 makes a group of 2 and is
    // refused; 05 mapped once in shop 01 and once in shop 02 makes two groups of 1 and passes. The
    // message names the first clash only.
    QSqlQuery twice = Db().Exec(QStringLiteral(
        "SELECT m.F_HEADSHIPID, m.F_SHOPID FROM T_MINISTERHEADSHIP m GROUP BY m.F_HEADSHIPID, m.F_SHOPID "
        "HAVING COUNT(*) > 1"), QVariantList());
    if (twice.next())
      throw ESaveRefusal(1, QStringLiteral(u"职务【%1】在店【%2】已映射到其他推荐职务!")
                                .arg(twice.value(0).toString(), twice.value(1).toString()));
    // Catches a mapping whose recommending title is missing (the LEFT JOIN yields a null F_ID) or
    // of another kind. COALESCE turns a null F_TYPE into 0 so that it is refused; a plain <> 1
    // would be unknown for null and let the row through. This also stops a title delta that would
    // leave mappings behind without their title.
    QSqlQuery wrong = Db().Exec(QStringLiteral(
        "SELECT m.F_MINISTERHEADSHIPID FROM T_MINISTERHEADSHIP m LEFT JOIN T_HEADSHIP h ON h.F_ID = "
        "m.F_MINISTERHEADSHIPID WHERE h.F_ID IS NULL OR COALESCE(h.F_TYPE, 0) <> 1"), QVariantList());
    if (wrong.next())
      throw ESaveRefusal(1, QStringLiteral(u"推荐职务【%1】不存在!").arg(wrong.value(0).toString()));
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// A recommending title goes with its mapping rows of every shop.
bool srv::THeadShipRule::DeleteMinisterHeadShipIDByID(const QString& aID, QString& oMessage) {
  oMessage.clear();
  const QString id = aID.trimmed();
  // Asking for F_TYPE = 1 keeps a staff title from being deleted by this route: its id gets the
  // same message as an unknown one, and no transaction is started.
  if (Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_HEADSHIP WHERE F_ID = ? AND F_TYPE = 1"), {id}).toInt() == 0) {
    oMessage = QStringLiteral(u"推荐职务【%1】不存在!").arg(id);
    return false;
  }
  TSaveSteps steps;
  steps.statements = [&] {
    // Mappings are removed before the title they point to, so at no step does a mapping refer to a
    // title already gone.
    Db().Exec(QStringLiteral("DELETE FROM T_MINISTERHEADSHIP WHERE F_MINISTERHEADSHIPID = ?"), {id});
    HeadShips::DeleteRecommending(Db(), id);
  };
  // The outcome comes back as a value here: its message is passed on as it is, and only an error
  // count of 0 is success.
  const TApplyResult r = SaveInTransaction(steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

Variant srv::THeadShipRule::GetTraitAll(bool) {
  return PlainRead(Packets(), u"SELECT * FROM T_HEADSHIPTRAIT ORDER BY F_ID", u"T_HEADSHIPTRAIT");
}

Variant srv::THeadShipRule::GetHeadShipMixedAll(const QString& aShopId) {
  return NamedShopRows(Packets(),
                       {u"T_HEADSHIPMIXED", u"m", u"g.F_NAME AS F_GOODSNAME",
                        u"LEFT JOIN T_GOODS g ON g.F_ID = m.F_GOODSID", u"m.F_AUTOID"},
                       aShopId);
}

// T_HEADSHIP is joined twice, as h for the staff title and as mh for the recommending one, because
// a mapping row holds two title ids.
Variant srv::THeadShipRule::GetAllMinisterHeadShip(const QString& aShopId) {
  return NamedShopRows(Packets(),
                       {u"T_MINISTERHEADSHIP", u"m", u"h.F_NAME AS F_HEADSHIPNAME, mh.F_NAME AS F_MINISTERHEADSHIPNAME",
                        u"LEFT JOIN T_HEADSHIP h ON h.F_ID = m.F_HEADSHIPID "
                        u"LEFT JOIN T_HEADSHIP mh ON mh.F_ID = m.F_MINISTERHEADSHIPID",
                        u"m.F_AUTOID"},
                       aShopId);
}

// A surcharge row refers to a title and to goods; both joins are LEFT, so a row lacking either
// still appears with that name null.
Variant srv::THeadShipRule::GetPlusAll(const QString& aShopId) {
  return NamedShopRows(Packets(),
                       {u"T_HEADSHIPPLUS", u"p", u"h.F_NAME AS F_HEADSHIPNAME, g.F_NAME AS F_GOODSNAME",
                        u"LEFT JOIN T_HEADSHIP h ON h.F_ID = p.F_HEADSHIPID LEFT JOIN T_GOODS g ON g.F_ID = p.F_GOODSID",
                        u"p.F_AUTOID"},
                       aShopId);
}

// F_ISQUEUE = 1 applies in every case; aIfAll bears only on the part in braces, which is a mark
// for PlainRead and not SQL. F_ID settles the order of titles with an equal F_ORDERINDEX.
Variant srv::THeadShipRule::GetByQueue(bool, bool aIfAll) {
  return PlainRead(Packets(),
                   u"SELECT * FROM T_HEADSHIP WHERE F_ISQUEUE = 1 AND {avail:F_AVAILABLE = 1} "
                   u"ORDER BY F_ORDERINDEX, F_ID",
                   u"T_HEADSHIP", QString(), aIfAll);
}
