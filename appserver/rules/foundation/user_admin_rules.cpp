// Keeping operators and roles: the operators window's delta with its log
// row in one transaction, renames that re-encipher the rights under the new
// name, and the password reset. No password leaves the server: a new
// operator's password comes as typed in F_NEWPASSWORD (always empty in the
// list the workstations read) and is stored hashed; a changed row never
// touches the password or the name.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/operator_sessions.h"
#include "appserver/packet_service.h"
#include "appserver/rules/foundation/login_log_rows.h"
#include "appserver/rules/operator_rights.h"
#include "appserver/rules/password_hash.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/members/user_rule.h"

namespace {

constexpr int MinOperatorPassword = 6;
constexpr int NameLength = 20;
const QString RoleMark = QStringLiteral("role");

struct TUserColumn {
  const char* name;
  TColumnKind kind;
};
// The columns a changed row may set.
constexpr TUserColumn ChangeableColumns[] = {
    {"F_POPEDOMVALUE", TColumnKind::Text}, {"F_AccreditValue", TColumnKind::Text},
    {"F_USEFULSTATE", TColumnKind::Integer}, {"F_SHOPID", TColumnKind::Text},
    {"F_ROLENAME", TColumnKind::Text},      {"F_CHECKOUTREBATEMAX", TColumnKind::Money},
    {"F_TYPE", TColumnKind::Text},          {"F_MOVETEL", TColumnKind::Text},
    {"F_REMARK", TColumnKind::Text},
};

Variant At(const TDataPacket& p, const std::vector<Variant>& values, const char* field) {
  const int i = p.FieldIndex(QString::fromLatin1(field));
  return i < 0 || i >= int(values.size()) ? Variant() : values[size_t(i)];
}

QString NewUserID(TDatabase& db) {
  int n = db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_USER")).toInt() + 1;
  while (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_USER WHERE F_ID = ?"), {QStringLiteral("U%1").arg(n)}).toInt())
    ++n;
  return QStringLiteral("U%1").arg(n);
}

void InsertUser(TDatabase& db, const TDataPacket& p, const TPacketRow& row) {
  const QString name = At(p, row.Values, "F_USERNAME").toString().trimmed();
  if (name.isEmpty() || name.size() > NameLength) throw ESaveRefusal(1, QStringLiteral("用户名不正确!"));
  if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_USER WHERE F_USERNAME = ?"), {name}).toInt())
    throw ESaveRefusal(1, QStringLiteral("用户名称已经存在请检查!") + name);
  const int state = At(p, row.Values, "F_USEFULSTATE").toInt(true);
  QString password = RoleMark;
  if (state != UsefulRole) {
    const QString typed = At(p, row.Values, "F_NEWPASSWORD").toString();
    if (typed.trimmed().size() < MinOperatorPassword)
      throw ESaveRefusal(1, QStringLiteral("您输入的密码长度太短,必须大于或等于6位数!"));
    password = HashPassword(typed);
  }
  QString columns = QStringLiteral("F_ID, F_USERNAME, F_PASSWORD");
  QString marks = QStringLiteral("?, ?, ?");
  QVariantList values{NewUserID(db), name, password};
  for (const TUserColumn& c : ChangeableColumns) {
    const Variant v = At(p, row.Values, c.name);
    if (v.isEmptyOrNull()) continue;
    columns += QStringLiteral(", ") + QString::fromLatin1(c.name);
    marks += QStringLiteral(", ?");
    values << db.ToDb(v, c.kind);
  }
  db.Exec(QStringLiteral("INSERT INTO T_USER (%1) VALUES (%2)").arg(columns, marks), values);
}

void UpdateUser(TDatabase& db, const TDataPacket& p, const TPacketRow& row) {
  const QString name = At(p, row.Original, "F_USERNAME").toString();
  QStringList sets;
  QVariantList values;
  for (const TUserColumn& c : ChangeableColumns) {
    const int i = p.FieldIndex(QString::fromLatin1(c.name));
    if (i < 0 || size_t(i) >= row.Values.size()) continue;
    const Variant& now = row.Values[size_t(i)];
    if (now.isUnassigned()) continue;
    if (size_t(i) < row.Original.size() && now.toString() == row.Original[size_t(i)].toString() &&
        now.isNull() == row.Original[size_t(i)].isNull())
      continue;
    sets << QString::fromLatin1(c.name) + QStringLiteral(" = ?");
    values << db.ToDb(now, c.kind);
  }
  if (sets.isEmpty()) return;
  values << name;
  QSqlQuery q = db.Exec(QStringLiteral("UPDATE T_USER SET %1 WHERE F_USERNAME = ?").arg(sets.join(QStringLiteral(", "))),
                        values);
  if (q.numRowsAffected() != 1) throw ESaveRefusal(1, QString::fromUtf16(RecordChangedText));
}

void DeleteUser(TDatabase& db, const TDataPacket& p, const TPacketRow& row) {
  const QString name = At(p, row.Original, "F_USERNAME").toString();
  db.Exec(QStringLiteral("DELETE FROM T_USER WHERE F_USERNAME = ?"), {name});
  // A role that operators still use stays.
  if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_USER WHERE F_ROLENAME = ? AND COALESCE(F_USEFULSTATE, 0) <> 2"),
                {name})
          .toInt())
    throw ESaveRefusal(1, QStringLiteral("该角色有用户在使用,无法删除！"));
}

// The window's refusal of an empty list, kept true on the server whatever
// sends the delta.
void CheckOperators(TDatabase& db) {
  if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_USER WHERE COALESCE(F_USEFULSTATE, 0) <> 2")).toInt() == 0)
    throw ESaveRefusal(1, QStringLiteral("您不能删除所有的操作员！"));
}

bool Fail(QString& oMessage, const QString& text) {
  oMessage = text;
  return false;
}

// Renames a record of the given kind (roles: true) and re-enciphers its
// rights under the new name.
bool Rename(TDatabase& db, TOperatorSessions* sessions, const QString& aOld, const QString& aNew, bool aRole,
            QString& oMessage) {
  const QString name = aNew.trimmed();
  if (name.isEmpty() || name.size() > NameLength)
    return Fail(oMessage, aRole ? QStringLiteral("请输入角色名!") : QStringLiteral("请输入用户名!"));
  TSaveSteps steps;
  steps.statements = [&] {
    QSqlQuery q = db.Exec(QStringLiteral("SELECT F_POPEDOMVALUE, F_AccreditValue, F_USEFULSTATE FROM T_USER "
                                         "WHERE F_USERNAME = ?"),
                          {aOld});
    if (!q.next() || (q.value(2).toInt() == UsefulRole) != aRole)
      throw ESaveRefusal(1, (aRole ? QStringLiteral("角色不存在:") : QStringLiteral("用户不存在:")) + aOld);
    if (name == aOld) throw ESaveRefusal(1, QStringLiteral("名称未变化!"));
    if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_USER WHERE F_USERNAME = ?"), {name}).toInt())
      throw ESaveRefusal(1, QStringLiteral("名称已经存在 ，请检查！！") + name);
    const QString own = q.value(0).toString(), grant = q.value(1).toString();
    const auto again = [&](const QString& stored) {
      return stored.isEmpty() ? QVariant(stored) : QVariant(StoredRights(PlainRights(stored, aOld), name));
    };
    db.Exec(QStringLiteral("UPDATE T_USER SET F_USERNAME = ?, F_POPEDOMVALUE = ?, F_AccreditValue = ? "
                           "WHERE F_USERNAME = ?"),
            {name, again(own), again(grant), aOld});
    if (aRole)
      db.Exec(QStringLiteral("UPDATE T_USER SET F_ROLENAME = ? WHERE F_ROLENAME = ? AND F_USEFULSTATE <> 2"),
              {name, aOld});
    else  // the operator's approval prints and sessions follow the name
      db.Exec(QStringLiteral("UPDATE T_FINGERPLATE SET F_IDENTITYID = ? WHERE F_IDENTITYID = ? AND F_TYPE = ?"),
              {name, aOld, QStringLiteral("用户授权")});
    if (!aRole && sessions) sessions->Rename(aOld, name);
  };
  const TApplyResult r = RunSave(db, steps);
  oMessage = r.message;
  return r.errorCount == 0;
}

}  // namespace

// The delta's T_USER rows go through the column checks above, never as a
// packet the generic apply resolves; the log packet goes into T_LOGINLOG.
const TDeltaTables UserRuleSaveDeltaTables({u"TUserRule.Save"}, {u"T_LOGINLOG"});

void srv::TUserRule::Save(const Variant& aDelta, const Variant& aDataUpLoadDelta, int& oErrorCount,
                          QString& oMessage) {
  TDataPacket delta, log;
  bool hasLog = false;
  TSaveSteps steps;
  steps.before = [&] {
    if (!aDelta.isEmptyOrNull()) delta = TDataPacket::Parse(aDelta.toBytes());
    hasLog = !aDataUpLoadDelta.isEmptyOrNull();
    if (hasLog) log = TDataPacket::Parse(aDataUpLoadDelta.toBytes());
  };
  steps.statements = [&] {
    // Deletions first, so that a name may be given anew in one save.
    for (const TPacketRow& row : delta.Rows)
      if (row.State == TPacketRowState::Deleted) DeleteUser(Db(), delta, row);
    for (const TPacketRow& row : delta.Rows)
      if (row.State == TPacketRowState::Modified) UpdateUser(Db(), delta, row);
    for (const TPacketRow& row : delta.Rows)
      if (row.State == TPacketRowState::Inserted) InsertUser(Db(), delta, row);
    CheckOperators(Db());
    if (hasLog) AppendLoginLogRows(Db(), log);
    // The sessions of the operators and roles changed take the new rights
    // with the save; a deleted or stopped operator's end.
    QStringList changed;
    for (const TPacketRow& row : delta.Rows)
      if (row.State == TPacketRowState::Deleted || row.State == TPacketRowState::Modified)
        changed << At(delta, row.Original, "F_USERNAME").toString();
    if (Context().sessions) Context().sessions->Renew(changed);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

bool srv::TUserRule::UpdateUserName(const QString& aOldName, const QString& aNewName, QString& oMessage) {
  return Rename(Db(), Context().sessions, aOldName, aNewName, false, oMessage);
}

bool srv::TUserRule::UpdateRoleName(const QString& aOldName, const QString& aNewName, QString& oMessage) {
  return Rename(Db(), Context().sessions, aOldName, aNewName, true, oMessage);
}

// False when the operator is unknown, a role, or has the reset password
// already.
bool srv::TUserRule::ResetPassword(const QString& aUser, QString& oNewPassword) {
  oNewPassword = ServerResetPassword();
  const TOperatorRecord op = FindOperator(Db(), aUser);
  if (!op.found || op.state == UsefulRole) return false;
  if (VerifyPassword(oNewPassword, op.password)) return false;
  const QString hash = HashPassword(oNewPassword);
  TSaveSteps steps;
  steps.statements = [&] {
    Db().Exec(QStringLiteral("UPDATE T_USER SET F_PASSWORD = ? WHERE F_USERNAME = ?"), {hash, aUser});
  };
  return RunSave(Db(), steps).errorCount == 0;
}
