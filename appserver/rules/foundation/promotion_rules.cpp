// Promotions and spend-and-save offers as the set-up windows keep them:
// one row read by key, the list of a shop (empty: every shop), the saved
// delta, and the delete by key.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "srv/frontdesk/promotion_rule.h"

namespace {

// Reads, saves and deletes the rows of two offer tables, T_PROMOTION and T_MANJIAN, in the same
// pattern for both. Reads go through Packets() and come back as a Variant, while a save hands the
// caller's delta to SaveDelta with the table name. A delete runs as the statements step of
// RunSave, whose result supplies both the message and the returned flag. The constants here pair
// each save method's name with the table it writes.
const TDeltaTables PromotionTables({u"TPromotionRule.Save"}, {u"T_PROMOTION"});
const TDeltaTables ManJianTables({u"TPromotionRule.SaveManJian"}, {u"T_MANJIAN"});

}  // namespace

// "-1": no row, the fields of a new promotion.
Variant srv::TPromotionRule::GetByAutoID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_PROMOTION WHERE F_ID = ?"), {NotNullText(aID)},
                         {QStringLiteral("T_PROMOTION")});
}

void srv::TPromotionRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_PROMOTION"), aDelta, oErrorCount, oMessage);
}

bool srv::TPromotionRule::DeleteByID(const QString& aID, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    // The affected-row count doubles as the existence check, so an id that is unknown or already
    // deleted ends in the refusal without a SELECT beforehand.
    if (Db().Exec(QStringLiteral("DELETE FROM T_PROMOTION WHERE F_ID = ?"), {NotNullText(aID)}).numRowsAffected() < 1)
      throw ESaveRefusal(1, QStringLiteral(u"促销活动[%1]不存在!").arg(aID));
  };
  const TApplyResult r = RunSave(Db(), steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

Variant srv::TPromotionRule::GetManJianByShopID(const QString& aShopID) {
  // The {shop:F_SHOPID} marker is not SQL. The statement has to go through PlainRead, which
  // receives aShopID separately, and can't be handed to the database as it stands.
  return PlainRead(Packets(), u"SELECT * FROM T_MANJIAN WHERE {shop:F_SHOPID} ORDER BY F_ID", u"T_MANJIAN", aShopID);
}

Variant srv::TPromotionRule::GetManJianByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_MANJIAN WHERE F_ID = ?"), {NotNullText(aID)},
                         {QStringLiteral("T_MANJIAN")});
}

void srv::TPromotionRule::SaveManJian(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  SaveDelta(QStringLiteral("T_MANJIAN"), aDelta, oErrorCount, oMessage);
}

bool srv::TPromotionRule::DeleteManJianByID(const QString& aID, QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] {
    // Deleting the same id twice shows the rule: the first call removes one row, the second
    // affects 0 rows, 0 < 1 holds, and the refusal names the id.
    if (Db().Exec(QStringLiteral("DELETE FROM T_MANJIAN WHERE F_ID = ?"), {NotNullText(aID)}).numRowsAffected() < 1)
      throw ESaveRefusal(1, QStringLiteral(u"满减活动[%1]不存在!").arg(aID));
  };
  const TApplyResult r = RunSave(Db(), steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

