// The operators' and workers' enrolled fingerprints (T_FINGERPLATE): the
// enrolment window's list and save, the operator's password check it makes
// before an operator enrols, and the kinds a workstation matches itself;
// the members' fingerprints (T_CLIENTFINGERPLATE), their list and save.
#include <QSqlQuery>
#include <QStringList>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/login_throttle.h"
#include "appserver/operator_sessions.h"
#include "appserver/rules/foundation/finger_plates.h"
#include "appserver/rules/operator_rights.h"
#include "appserver/rules/password_hash.h"
#include "appserver/server_rule.h"
#include "platform/data_packet.h"
#include "srv/members/finger_plate_rule.h"

namespace {

// The tables are guarded: no save-all names them; these rules write them
// themselves.
const TDeltaTables FingerPlateSaveTables({u"TFingerPlateRule.Save"}, {});
const TDeltaTables ClientFingerSaveTables({u"TFingerPlateRule.SaveClient"}, {});

// The right of the operators' window ("操作员管理").
constexpr int ManageOperatorsRight = 12;

const QStringList& FingerKinds() {
  static const QStringList kinds{QStringLiteral("用户授权"), QStringLiteral("管理授权")};
  return kinds;
}

// A save of no delta changes nothing and succeeds.
bool NothingToSave(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  if (!aDelta.isEmptyOrNull()) return false;
  oErrorCount = 0;
  oMessage = QStringLiteral("");
  return true;
}

}  // namespace

void FingerPlates::DeleteOfMember(TDatabase& aDb, const QString& aClientID) {
  aDb.Exec(QStringLiteral("DELETE FROM T_CLIENTFINGERPLATE WHERE F_CLIENTID = ?"), {aClientID});
}

// The rows of one kind usable in the shop: its own and those of every shop.
Variant srv::TFingerPlateRule::GetAll(const QString& aType, const QString& aShopID) {
  const QString shop = NotNullText(aShopID).trimmed();
  return Packets().Query(
      QStringLiteral("SELECT F_ID, F_TYPE, F_IDENTITYID, F_FINGER, F_FINGERPRINT, F_ADDTIME, F_SHOPID FROM T_FINGERPLATE "
                     "WHERE F_TYPE = ? AND (? = '' OR F_SHOPID = ? OR F_SHOPID IS NULL OR F_SHOPID = '') ORDER BY F_ID"),
      {Variant(NotNullText(aType)), Variant(shop), Variant(shop)}, {QStringLiteral("T_FINGERPLATE")});
}

// Rows of the two kinds with an identity only; anything else refuses the
// whole save. An operator's fingerprint ("用户授权", by which the operator
// logs in) is enrolled by a caller with the right to manage operators, or
// after that operator's password was checked for this session.
void srv::TFingerPlateRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  if (NothingToSave(aDelta, oErrorCount, oMessage)) return;
  TDataPacket delta;
  TSaveSteps steps;
  steps.before = [&] {
    delta = TDataPacket::Parse(aDelta.toBytes());
    QStringList operators;
    for (const TPacketRow& row : delta.Rows) {
      if (row.State == TPacketRowState::Deleted) continue;
      const QString kind = PacketRowText(delta, row, "F_TYPE");
      const QString identity = PacketRowText(delta, row, "F_IDENTITYID").trimmed();
      if (!FingerKinds().contains(kind) || identity.isEmpty()) throw ESaveRefusal(1, QStringLiteral(u"指纹记录不正确!"));
      if (kind == FingerKinds().first() && !operators.contains(identity)) operators << identity;
    }
    if (operators.isEmpty() || TOperatorSessions::HasRight(SessionRights(), ManageOperatorsRight)) return;
    for (const QString& name : operators)
      if (!TakeSessionLoan(0, name))
        throw ESaveRefusal(1, QStringLiteral(u"登记操作员[%1]的指纹需要先验证该操作员的密码!").arg(name));
  };
  steps.statements = [&] { Packets().ApplyDelta(QStringLiteral("T_FINGERPLATE"), delta); };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// One database serves every shop here: the shop's rows are on the server
// already, nothing is to be copied.
void srv::TFingerPlateRule::DownloadData(const QString&, int& oErrorCount, QString& oMessage) {
  oErrorCount = 0;
  oMessage = QStringLiteral("");
}

// An operator's password, checked as the login checks it (same throttle).
bool srv::TFingerPlateRule::CheckOperatorPassword(const QString& aUser, const QString& aPassword, QString& oMessage) {
  const QString name = aUser.trimmed();
  oMessage = QStringLiteral(u"密码错误!");
  if (name.isEmpty()) return false;
  TLoginThrottle::TAttempt attempt = OperatorThrottle(Context()).Begin(name, Context().peer);
  if (!attempt.Admitted()) {
    oMessage = QStringLiteral(u"密码错误次数过多,请稍后再试!");
    return false;
  }
  TOperatorRecord op = FindOperator(Db(), name);
  if (op.state == UsefulRole) op = TOperatorRecord();
  const bool matches = VerifyPassword(aPassword, op.found ? op.password : UnknownOperatorHash());
  if (!op.found || !matches) {
    attempt.Failed();
    return false;
  }
  attempt.Succeeded();
  // The session may now enrol this operator's fingerprint.
  LendToSession(0, name);
  oMessage = QStringLiteral("");
  return true;
}

// The operator fingerprints of the kinds asked (one, or a quoted comma
// list; only the two kinds a workstation matches itself) of one shop and of
// no shop. Templates of other kinds, or of every shop, are not sent.
Variant srv::TFingerPlateRule::GetLocalAll(const QString& aType, const QString& aShopID) {
  static const QStringList matchedKinds{QStringLiteral("用户授权"), QStringLiteral("管理授权")};
  QStringList types;
  for (const QString& t : UnquotedList(aType))
    if (matchedKinds.contains(t)) types << t;
  std::vector<Variant> params;
  QString sql = QStringLiteral(
      "SELECT F_ID, F_TYPE, F_IDENTITYID, F_FINGER, F_FINGERPRINT, F_ADDTIME, F_SHOPID FROM T_FINGERPLATE WHERE ");
  const QString shop = aShopID.trimmed();
  sql += types.isEmpty() || shop.isEmpty() ? QStringLiteral("1 = 0")
                                           : InCondition(QStringLiteral("F_TYPE"), types, params);
  sql += QStringLiteral(" AND (F_SHOPID = ? OR F_SHOPID IS NULL OR F_SHOPID = '')");
  params.emplace_back(shop);
  sql += QStringLiteral(" ORDER BY F_ID");
  return Packets().Query(sql, params, {QStringLiteral("T_FINGERPLATE")});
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
  if (NothingToSave(aDelta, oErrorCount, oMessage)) return;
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
