// The temporary approvals on the server. An operator's approval is checked
// here (password hash under the login throttle, or an enrolled approval
// print; state, role and grant right) and its log row written in the same
// transaction; Save takes only the staff approvals ("管理授权"), which the
// workstation checks against the staff list.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/login_throttle.h"
#include "appserver/packet_service.h"
#include "appserver/rules/operator_rights.h"
#include "appserver/rules/password_hash.h"
#include "appserver/rules/reports/report_rows.h"
#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"
#include "srv/staff/temp_accredit_rule.h"

using namespace report_rows;

namespace {

// The answers of SaveChecked's oCheck.
enum TAccreditCheck {
  // The numbers reach the caller through oCheck, so a new answer needs a new number and the
  // present ones must stay.
  AccreditApproved = 0,
  AccreditNoUser = 1,
  AccreditWrongPassword = 2,
  AccreditStopped = 3,
  AccreditNoGrant = 4,
  AccreditLogFailed = 5,
  AccreditThrottled = 6,
};

// These texts are stored in F_ACCREDITTYPE and tell the two kinds of approval apart: SaveChecked
// writes the first itself, Save accepts rows with the second only.
const QString UserAccredit = QStringLiteral("用户授权");
const QString StaffAccredit = QStringLiteral("管理授权");

// Fills both outputs and yields true for AccreditApproved alone, so each exit of SaveChecked is a
// single return.
bool Answer(int& oCheck, QString& oMessage, int check, const QString& text) {
  oCheck = check;
  oMessage = text;
  return check == AccreditApproved;
}

// Sets a field by name and adds it to the packet when it is absent. The row must belong to p: a
// new field lengthens the rows of p, and only then is the last value of row the new one.
void SetValue(TDataPacket& p, TPacketRow& row, const char* field, const Variant& value) {
  const int i = p.FieldIndex(QString::fromLatin1(field));
  if (i < 0) {
    TPacketField f;
    f.Name = QString::fromLatin1(field);
    f.DataType = ftWideString;
    f.Size = 200;
    p.Fields.push_back(f);
    for (TPacketRow& r : p.Rows) r.Values.resize(p.Fields.size());
    row.Values.back() = value;
    return;
  }
  row.Values[size_t(i)] = value;
}

}  // namespace

const TDeltaTables TempAccreditRuleDeltaTables({u"TTempAccreditRule.Save", u"TTempAccreditRule.SaveChecked"},
                                               {u"T_TEMPACCREDIT"});

// The checks run in a fixed order: throttle, identity, state, right, log row. The right is lent to
// the session only after all of them have passed.
bool srv::TTempAccreditRule::SaveChecked(const QString& aUserName, const QString& aPassword, bool aByFingerPrint,
                                         int aPopedom, const Variant& aDelta, int& oCheck, QString& oMessage) {
  const QString name = aUserName;
  if (name.isEmpty()) return Answer(oCheck, oMessage, AccreditNoUser, QStringLiteral("用户名不存在!"));
  // The attempt is opened before the operator is looked up, so unknown names count too and a
  // throttled call ends before any password hashing.
  TLoginThrottle::TAttempt attempt = OperatorThrottle(Context()).Begin(name, Context().peer);
  if (!attempt.Admitted())
    return Answer(oCheck, oMessage, AccreditThrottled, QStringLiteral("密码错误次数过多,请稍后再试!"));
  TOperatorRecord op = FindOperator(Db(), name);
  // A record in the UsefulRole state is swapped for a blank one, so the checks below answer as for
  // an unknown name.
  if (op.state == UsefulRole) op = TOperatorRecord();
  if (aByFingerPrint) {
    if (!op.found || !HasOperatorFingerprint(Db(), name)) {
      attempt.Failed();
      return Answer(oCheck, oMessage, AccreditNoUser, QStringLiteral("用户名不存在!"));
    }
  } else {
    // An unknown name is still verified, against UnknownOperatorHash, so the hash work is done in
    // both cases. The result is not used then, because op.found is tested first.
    const bool matches = VerifyPassword(aPassword, op.found ? op.password : UnknownOperatorHash());
    if (!op.found) {
      attempt.Failed();
      return Answer(oCheck, oMessage, AccreditNoUser, QStringLiteral("用户名不存在!"));
    }
    if (!matches) {
      attempt.Failed();
      return Answer(oCheck, oMessage, AccreditWrongPassword, QStringLiteral("密码错误,请重新输入!"));
    }
  }
  // Identity is settled here. A stopped operator or a missing right is refused below without
  // counting as a failed attempt.
  attempt.Succeeded();
  if (op.state == UsefulStopped) return Answer(oCheck, oMessage, AccreditStopped, QStringLiteral("用户已停用,请重新输入!"));
  // grantRights holds one character per right and aPopedom counts from 1: right 3 is read at index
  // 2 and must be '6'. The range tests come first because at() needs a valid index.
  if (aPopedom < 1 || aPopedom > op.grantRights.size() || op.grantRights.at(aPopedom - 1) != u'6')
    return Answer(oCheck, oMessage, AccreditNoGrant, QStringLiteral("用户名没有此权限,请重新输入!"));

  // Both steps capture delta by reference: the first parses and completes it, the second writes
  // it. It must therefore live until SaveInTransaction returns.
  TDataPacket delta;
  TSaveSteps steps;
  steps.before = [&] {
    delta = TDataPacket::Parse(aDelta.toBytes());
    if (delta.Rows.size() != 1 || delta.Rows.front().State != TPacketRowState::Inserted)
      throw ESaveRefusal(1, QStringLiteral("授权记录不正确!"));
    // The log names whom the server checked, and how.
    TPacketRow& row = delta.Rows.front();
    // Whatever the caller sent in these three fields is overwritten. The row reference stays valid
    // because SetValue may add fields but never rows.
    SetValue(delta, row, "F_USERNAME", Variant(name));
    SetValue(delta, row, "F_ACCREDITTYPE", Variant(UserAccredit));
    SetValue(delta, row, "F_WORKERID", Variant());
  };
  steps.statements = [&] { Packets().ApplyDelta(QStringLiteral("T_TEMPACCREDIT"), delta); };
  int errors = 0;
  QString message;
  SaveInTransaction(steps, errors, message);
  // An approval whose log row could not be written is no approval, so this return comes before the
  // right is lent.
  if (errors != 0) return Answer(oCheck, oMessage, AccreditLogFailed, message);
  // The right counts for the caller's next call that needs it.
  LendToSession(aPopedom);
  return Answer(oCheck, oMessage, AccreditApproved, QString());
}

void srv::TTempAccreditRule::Save(const Variant& aDelta, int& oErrorCount, QString& oMessage) {
  TDataPacket delta;
  TSaveSteps steps;
  steps.before = [&] {
    delta = TDataPacket::Parse(aDelta.toBytes());
    // FieldIndex is negative when the packet lacks the field; the loop tests that before using it
    // as an index. One unfit row refuses the whole delta.
    const int type = delta.FieldIndex(QStringLiteral("F_ACCREDITTYPE"));
    for (const TPacketRow& row : delta.Rows)
      if (row.State != TPacketRowState::Inserted || type < 0 || row.Values[size_t(type)].toString() != StaffAccredit)
        throw ESaveRefusal(1, QStringLiteral("只能保存管理授权记录!"));
  };
  steps.statements = [&] { Packets().ApplyDelta(QStringLiteral("T_TEMPACCREDIT"), delta); };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

Variant srv::TTempAccreditRule::GetDataByBetweenDate(const QString& aStartDate, const QString& aEndDate,
                                                     const QString& aShopID) {
  // The two times must be in the list before InIds is called, since the shop condition stands last
  // in the statement and the values are bound by position.
  QVariantList values{LogTime(Db(), aStartDate, false), LogTime(Db(), aEndDate, true)};
  QString sql = QStringLiteral("SELECT F_ID, F_DATETIME, F_SHOPID, F_USERID, F_USERNAME, F_POPEDOMNAME, F_FORM, F_SUMMARY, "
                               "F_ACCREDITTYPE, F_WORKERID, F_REMARK FROM T_TEMPACCREDIT "
                               "WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ");
  sql += InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  return Packets().Query(sql + QStringLiteral(" ORDER BY F_DATETIME, F_ID"), LogParams(values));
}

// The grants of the period and the shops, in one transaction; true when done.
bool srv::TTempAccreditRule::DelDataByDate(const QString& aStartDate, const QString& aEndDate, const QString& aShopID) {
  // The conditions are those of GetDataByBetweenDate, so with equal arguments this deletes the
  // rows which that method lists. Keep the two in step.
  QVariantList values{LogTime(Db(), aStartDate, false), LogTime(Db(), aEndDate, true)};
  const QString sql = QStringLiteral("DELETE FROM T_TEMPACCREDIT WHERE F_DATETIME >= ? AND F_DATETIME <= ? AND ") +
                      InIds(QStringLiteral("F_SHOPID"), UnquotedList(NotNullText(aShopID)), values);
  TSaveSteps steps;
  steps.statements = [&] { Db().Exec(sql, values); };
  // The result speaks of errors only; the number of deleted rows is not looked at.
  return SaveInTransaction(steps).errorCount == 0;
}
