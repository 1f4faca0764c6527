// The member checks: the find by name, telephone, mobile or spell code, the
// card password and the members' fingerprints.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/members/member_search.h"
#include "appserver/save_skeleton.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/members/client_rule.h"
#include "srv/members/finger_plate_rule.h"

namespace {

QString LikeContaining(const QString& aText) {
  QString s = aText;
  s.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
  return u'%' + s + u'%';
}

// Written by SaveClient itself: no save-all names the table.
const TDeltaTables ClientFingerSaveTables({u"TFingerPlateRule.SaveClient"}, {});

}  // namespace

// The members whose card number is the text, or whose name, telephone,
// mobile or spell code contains it (case ignored); none for an empty text.
// The search indexes narrow the members read; the conditions decide.
Variant srv::TClientRule::GetByNamePhoneMoveTelNameABC(const QString& aValue) {
  const QString value = NotNullText(aValue).trimmed();
  const Variant like(LikeContaining(value.toUpper()));
  std::vector<Variant> params{Variant(value), Variant(value), like, like, like, like};
  const MemberSearch::TNarrowing narrow = MemberSearch::Candidates(Db(), {value.toUpper()}, value);
  params.insert(params.end(), narrow.params.begin(), narrow.params.end());
  return Packets().Query(
      QStringLiteral("SELECT c.*, t.F_NAME AS F_CardTypeName FROM T_CLIENT c LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
                     "WHERE ? <> '' AND (c.F_ID = ? OR UPPER(c.F_NAME) LIKE ? ESCAPE '\\' OR c.F_TELEPHONE LIKE ? ESCAPE '\\' "
                     "OR c.F_MOVETEL LIKE ? ESCAPE '\\' OR UPPER(c.F_NAMEABC) LIKE ? ESCAPE '\\') ") +
          (narrow.condition.isEmpty() ? QString() : QStringLiteral("AND ") + narrow.condition + u' ') +
          QStringLiteral("ORDER BY c.F_ID"),
      params, {QStringLiteral("T_CLIENT")});
}

// The stored (enciphered) card password of a member; false with the reason
// when there is no such member.
bool srv::TClientRule::UpdatePassword(const QString& aClientID, const QString& aNewPassword, QString& oMessage) {
  oMessage.clear();
  const QString id = NotNullText(aClientID).trimmed();
  TSaveSteps steps;
  steps.statements = [&] {
    if (Db().Exec(QStringLiteral("UPDATE T_CLIENT SET F_PASSWORD = ? WHERE F_ID = ?"), {NotNullText(aNewPassword), id})
            .numRowsAffected() < 1)
      throw ESaveRefusal(1, QStringLiteral(u"会员[%1]不存在!").arg(id));
  };
  const TApplyResult r = RunSave(Db(), steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

// The enrolled fingerprints of one member; every member's for an empty id.
Variant srv::TFingerPlateRule::GetClientFingerData(const QString& aClientID) {
  const QString id = NotNullText(aClientID).trimmed();
  return Packets().Query(
      QStringLiteral("SELECT F_ID, F_CLIENTID, F_FINGER, F_FINGERPRINT, F_ADDTIME FROM T_CLIENTFINGERPLATE "
                     "WHERE ? = '' OR F_CLIENTID = ? ORDER BY F_CLIENTID, F_ID"),
      {Variant(id), Variant(id)}, {QStringLiteral("T_CLIENTFINGERPLATE")});
}

// A member's fingerprint rows: every row kept names a member on file and a
// finger, one row per member and finger; anything else refuses the save.
void srv::TFingerPlateRule::SaveClient(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  if (aDelta.isEmptyOrNull()) {
    oErrorCount = 0;
    oMessage = QStringLiteral("");
    return;
  }
  TDataPacket delta;
  TSaveSteps steps;
  steps.before = [&] { delta = TDataPacket::Parse(aDelta.toBytes()); };
  steps.statements = [&] {
    Packets().ApplyDelta(QStringLiteral("T_CLIENTFINGERPLATE"), delta);
    for (const TPacketRow& row : delta.Rows) {
      if (row.State == TPacketRowState::Deleted) continue;
      const QString client = PacketRowText(delta, row, "F_CLIENTID").trimmed();
      const QString finger = PacketRowText(delta, row, "F_FINGER").trimmed();
      if (client.isEmpty() || finger.isEmpty()) throw ESaveRefusal(1, QStringLiteral(u"指纹记录不正确!"));
      QSqlQuery q = Db().Exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM T_CLIENT WHERE F_ID = ?), "
                                             "(SELECT COUNT(*) FROM T_CLIENTFINGERPLATE WHERE F_CLIENTID = ? AND F_FINGER = ?)"),
                              {client, client, finger});
      if (!q.next() || q.value(0).toInt() == 0) throw ESaveRefusal(1, QStringLiteral(u"会员[%1]不存在!").arg(client));
      if (q.value(1).toInt() > 1) throw ESaveRefusal(1, QStringLiteral(u"会员[%1]已经录入[%2]的指纹!").arg(client, finger));
    }
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}
