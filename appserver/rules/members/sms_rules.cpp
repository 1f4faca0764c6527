// The monthly SMS fee: the members a shop charges, and the save of the new
// charges with the members' changed rows in one transaction.
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/stored_value_guard.h"
#include "appserver/delta_tables.h"
#include "appserver/packet_service.h"
#include "appserver/rules/foundation/auto_id_rule.h"
#include "appserver/rules/members/member_search.h"
#include "appserver/rules/server_now.h"
#include "appserver/save_skeleton.h"
#include "platform/currency.h"
#include "platform/data_packet.h"
#include "srv/members/client_rule.h"
#include "srv/members/sms_rule.h"

// The fields that name the operator who makes or changes its rows (TOperatorFields).
static const TOperatorFields SmsMonthFeeOperatorFields(u"T_SMSMONTHFEE", {u"F_USERID"});

// The shop's members who pay the fee, with what a charge reads and writes.
Variant srv::TClientRule::GetMonthFeeDataByShopID(const QString& aShopID) {
  // COALESCE makes a member with a null fee flag one who does not pay. The shop must match
  // exactly; an empty shop text does not mean every shop here, unlike in GetVMonthFeeByDateTime.
  return Packets().Query(
      QStringLiteral("SELECT F_ID, F_NAME, F_SHOPID, F_CANCOSTMONEY, F_MOVETEL, F_LASTMonthFeeDateTime, F_ISSMSMONTHFEE, "
                     "F_ISSMSAWOKE, F_VerificationWord FROM T_CLIENT "
                     "WHERE F_SHOPID = ? AND COALESCE(F_ISSMSMONTHFEE, 0) = 1 ORDER BY F_ID"),
      {Variant(NotNullText(aShopID).trimmed())}, {QStringLiteral("T_CLIENT")});
}

// The liable members found by name (its case ignored on both databases),
// telephone, mobile number or spell code.
// The search indexes narrow the members read when the text holds none of
// LIKE's wildcards and escape (which the conditions take as such); the
// conditions decide.
Variant srv::TClientRule::GetSMSByNamePhoneMoveTelNameABC(const QString& aValue, const QString& aShopID) {
  const QString value = NotNullText(aValue).trimmed();
  // An empty search text becomes "%%", which matches any value that is not null.
  const Variant like(QStringLiteral("%") + value + QStringLiteral("%"));
  // The values stand in the order of the marks: the shop, then one pattern each for name,
  // telephone, mobile and spell code.
  std::vector<Variant> params{Variant(NotNullText(aShopID).trimmed()), like, like, like, like};
  MemberSearch::TNarrowing narrow;
  // Under LIKE a typed "a_c" also finds "abc", which a search for the literal text could leave
  // out. In that case narrow stays empty and the LIKE conditions work alone.
  if (!value.contains(u'%') && !value.contains(u'_') && !value.contains(u'\\'))
    narrow = MemberSearch::Candidates(Db(), {value});
  // These go last because the narrowing condition is appended after the four LIKE conditions; an
  // empty narrowing adds neither text nor values.
  params.insert(params.end(), narrow.params.begin(), narrow.params.end());
  return Packets().Query(
      QStringLiteral("SELECT c.F_ID, c.F_NAME, c.F_SEX, c.F_MOVETEL, c.F_TELEPHONE, c.F_ADDRESS, c.F_STATE, c.F_SHOPID, "
                     "c.F_NAMEABC, c.F_CARDTYPEID, t.F_NAME AS F_CARDTYPENAME, c.F_CANCOSTMONEY FROM T_CLIENT c "
                     "LEFT JOIN T_CARDTYPE t ON t.F_ID = c.F_CARDTYPEID "
                     "WHERE c.F_SHOPID = ? AND COALESCE(c.F_ISSMSMONTHFEE, 0) = 1 "
                     "AND (UPPER(c.F_NAME) LIKE UPPER(?) OR c.F_TELEPHONE LIKE ? OR c.F_MOVETEL LIKE ? "
                     "OR UPPER(c.F_NAMEABC) LIKE ?) ") +
          (narrow.condition.isEmpty() ? QString() : QStringLiteral("AND ") + narrow.condition + u' ') +
          QStringLiteral("ORDER BY c.F_ID"),
      params, {QStringLiteral("T_CLIENT")});
}

namespace {

// T_MONEYLOG is listed although no caller sends a delta for it: WriteMoneyLogs inserts its rows
// during both methods.
const TDeltaTables SMSRuleSaveDeltaTables({u"TSMSRule.Save", u"TSMSRule.DeleteByAutoID"},
                                          {u"T_SMSMONTHFEE", u"T_CLIENT", u"T_MONEYLOG"});
constexpr int MoneyLogKind = 130;

// One member's balance before and after a delta, worked out in a save's first step and logged in
// its second.
struct TBalanceChange {
  QString ClientID;
  Currency Old, New;
};

// The members whose balance a delta changes.
std::vector<TBalanceChange> BalanceChanges(const TDataPacket& aMembers) {
  std::vector<TBalanceChange> changes;
  const int id = aMembers.FieldIndex(QStringLiteral("F_ID"));
  const int money = aMembers.FieldIndex(QStringLiteral("F_CANCOSTMONEY"));
  // Without both columns no balance change can be told, so nothing is reserved or logged.
  if (id < 0 || money < 0) return changes;
  for (const TPacketRow& row : aMembers.Rows) {
    // Only a modified row has both an old and a new balance; the size check keeps the read of
    // Original within its bounds.
    if (row.State != TPacketRowState::Modified || row.Original.size() <= size_t(money)) continue;
    const Currency before = row.Original[size_t(money)].toCurrency(true);
    const Currency after = row.Values[size_t(money)].toCurrency(true);
    // A member row changed in other fields only, such as the last fee date, leaves no log row.
    if (before == after) continue;
    // The original key is preferred because it identifies the stored row; the current value serves
    // only when the original is empty.
    const Variant& key = row.Original[size_t(id)].isEmptyOrNull() ? row.Values[size_t(id)] : row.Original[size_t(id)];
    changes.push_back({key.toString(), before, after});
  }
  return changes;
}

// One balance-log row per changed balance, numbered from aLastID down.
void WriteMoneyLogs(TDatabase& aDb, const std::vector<TBalanceChange>& aChanges, int aLastID, const QString& aAction,
                    const QString& aUserID, const QString& aKeyID, const QString& aShopID) {
  // The reserved block ends at aLastID: three changes with aLastID 50 are numbered 48, 49 and 50,
  // in the order of the changes. The block must therefore have been reserved for exactly this many
  // changes.
  int number = aLastID - int(aChanges.size()) + 1;
  for (const TBalanceChange& c : aChanges) {
    // The shop, id and name come from the member's stored row, so F_SHOPID is the member's own
    // shop, while aShopID only goes into the key text. The last two values are the remark and the
    // id for the WHERE.
    aDb.Exec(QStringLiteral("INSERT INTO T_MONEYLOG (F_ID, F_DATETIME, F_ACTION, F_USERID, F_OLDMONEY, F_CURMONEY, "
                            "F_KEYID, F_SHOPID, F_MEMBERID, F_MEMBERNAME, F_REMARK) "
                            "SELECT ?, ?, ?, ?, ?, ?, ?, F_SHOPID, F_ID, F_NAME, ? FROM T_CLIENT WHERE F_ID = ?"),
             {AutoID::KeyText(number++, aShopID), ServerNowValue(aDb), aAction, aUserID.left(10),
              aDb.ToDb(Variant(c.Old), TColumnKind::Money), aDb.ToDb(Variant(c.New), TColumnKind::Money), aKeyID,
              QStringLiteral(u"通过[%1]余额从[%2]变化到[%3]").arg(aAction, c.Old.toString(), c.New.toString()),
              c.ClientID});
    // The insert above is plain SQL, so the row is reported to the guard by hand; the member and
    // both balances here must stay the same as those inserted.
    StoredValueGuard::NoteWritten(QStringLiteral("T_MONEYLOG"), TPacketRowState::Inserted,
                                  {{QStringLiteral("F_MEMBERID"), Variant(c.ClientID)},
                                   {QStringLiteral("F_OLDMONEY"), Variant(c.Old)},
                                   {QStringLiteral("F_CURMONEY"), Variant(c.New)}});
  }
}

// Takes the first non-empty value in row order, whatever the row's state; a missing column gives
// an empty text.
QString FirstText(const TDataPacket& aPacket, const char* aField) {
  const int i = aPacket.FieldIndex(QString::fromLatin1(aField));
  for (const TPacketRow& row : aPacket.Rows)
    if (i >= 0 && size_t(i) < row.Values.size() && !row.Values[size_t(i)].isEmptyOrNull())
      return row.Values[size_t(i)].toString();
  return QString();
}

}  // namespace

// The fee rows of a period, with the member's name, mobile and balance.
Variant srv::TSMSRule::GetVMonthFeeByDateTime(const QString& aStartDate, const QString& aEndDate,
                                              const QString& aShopID) {
  const QString shop = NotNullText(aShopID).trimmed();
  // The shop is bound twice, once to test for empty, which lets every shop through, and once to
  // filter. F_CANCOSTMONEY is the member's balance now, not the one at the time of the fee.
  return Packets().Query(
      QStringLiteral("SELECT f.F_AUTOID, f.F_CLIENTID, c.F_NAME, c.F_MOVETEL AS f_movetel, f.F_FEE, f.F_DATETIME, "
                     "c.F_CANCOSTMONEY, f.F_SHOPID, f.F_USERID, f.F_REMARK FROM T_SMSMONTHFEE f "
                     "LEFT JOIN T_CLIENT c ON c.F_ID = f.F_CLIENTID "
                     "WHERE f.F_DATETIME >= ? AND f.F_DATETIME <= ? AND (? = '' OR f.F_SHOPID = ?) "
                     "ORDER BY f.F_DATETIME, f.F_AUTOID"),
      {Variant(NotNullText(aStartDate)), Variant(NotNullText(aEndDate)), Variant(shop), Variant(shop)},
      {QStringLiteral("T_SMSMONTHFEE")});
}

// The member's latest fee other than aAutoID (none: no row).
Variant srv::TSMSRule::GetMaxMonthFeeDataByClientID(const QString& aClient, int aAutoID) {
  // Given the number of a stored fee, this finds the latest among the member's other fees; a
  // number no row has leaves the plain latest.
  return Packets().Query(QStringLiteral("SELECT F_DATETIME, F_CLIENTID AS F_ClientID FROM T_SMSMONTHFEE "
                                        "WHERE F_CLIENTID = ? AND F_AUTOID <> ? ORDER BY F_DATETIME DESC LIMIT 1"),
                         {Variant(NotNullText(aClient)), Variant(aAutoID)}, {QStringLiteral("T_SMSMONTHFEE")});
}

// The member rows are resolved with their original values, so a member
// whose balance changed since it was read refuses the whole save; each
// changed balance leaves its balance-log row.
void srv::TSMSRule::Save(const Variant& aDelta, const Variant& aClientDelta, int& oErrorCount, QString& oMessage) {
  // These locals carry the results of the first step into the statements. Both lambdas capture
  // them by reference, so they have to live until SaveInTransaction returns.
  TDataPacket fees, members;
  std::vector<TBalanceChange> changes;
  int lastLog = 0;
  QString shop;
  TSaveSteps steps;
  steps.before = [&] {
    if (!aDelta.isEmptyOrNull()) fees = TDataPacket::Parse(aDelta.toBytes());
    if (!aClientDelta.isEmptyOrNull()) members = TDataPacket::Parse(aClientDelta.toBytes());
    changes = BalanceChanges(members);
    shop = FirstText(fees, "F_SHOPID");
    // Reserves one number per change, the count WriteMoneyLogs reckons back from. With no changes
    // lastLog stays 0 and is not used.
    if (!changes.empty()) lastLog = AutoID::ReserveBlock(Db(), MoneyLogKind, shop, int(changes.size()));
  };
  steps.statements = [&] {
    if (!aDelta.isEmptyOrNull()) Packets().ApplyDelta(QStringLiteral("T_SMSMONTHFEE"), fees);
    if (!aClientDelta.isEmptyOrNull()) Packets().ApplyDelta(QStringLiteral("T_CLIENT"), members);
    // Runs after the member rows are applied, so a refused member row throws before any log row is
    // written. The log's F_KEYID is the fee's F_AUTOID, which ties the balance change to its
    // charge.
    WriteMoneyLogs(Db(), changes, lastLog, QStringLiteral(u"短信月费扣除"), ActingOperator(FirstText(fees, "F_USERID")),
                   FirstText(fees, "F_AUTOID"), shop);
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

// One fee row goes with the member's refund, in one transaction.
bool srv::TSMSRule::DeleteByAutoID(int aAutoID, const Variant& aDelta, QString& oMessage) {
  TDataPacket members;
  std::vector<TBalanceChange> changes;
  int lastLog = 0;
  QString shop, user;
  TSaveSteps steps;
  steps.before = [&] {
    if (!aDelta.isEmptyOrNull()) members = TDataPacket::Parse(aDelta.toBytes());
    changes = BalanceChanges(members);
    // The fee's shop and operator are needed for the log rows and are read here, while the row
    // still exists.
    QSqlQuery q = Db().Exec(QStringLiteral("SELECT F_SHOPID, F_USERID FROM T_SMSMONTHFEE WHERE F_AUTOID = ?"),
                            {QVariant(aAutoID)});
    // With no such fee both texts stay empty, and the delete below then refuses the save.
    if (q.next()) {
      shop = q.value(0).toString();
      user = q.value(1).toString();
    }
    q.finish();
    if (!changes.empty()) lastLog = AutoID::ReserveBlock(Db(), MoneyLogKind, shop, int(changes.size()));
  };
  steps.statements = [&] {
    // The guard's note needs the fee's member and amount, so they are read before the delete
    // removes them.
    QSqlQuery fee = Db().Exec(QStringLiteral("SELECT F_CLIENTID, F_FEE FROM T_SMSMONTHFEE WHERE F_AUTOID = ?"),
                              {QVariant(aAutoID)});
    if (fee.next())
      StoredValueGuard::NoteWritten(QStringLiteral("T_SMSMONTHFEE"), TPacketRowState::Deleted,
                                    {{QStringLiteral("F_CLIENTID"), Variant(fee.value(0).toString())},
                                     {QStringLiteral("F_FEE"), Db().FromDb(fee.value(1), TColumnKind::Money)}});
    fee.finish();
    QSqlQuery d = Db().Exec(QStringLiteral("DELETE FROM T_SMSMONTHFEE WHERE F_AUTOID = ?"), {QVariant(aAutoID)});
    // Read before finish(), because an inactive QSqlQuery no longer reports its affected rows.
    const bool deleted = d.numRowsAffected() > 0;
    d.finish();
    // Thrown before the member delta is applied, so a fee that is already gone cannot be refunded
    // a second time.
    if (!deleted) throw EApplyError(QStringLiteral(u"该短信月费记录不存在，请刷新后再试！"));
    if (!aDelta.isEmptyOrNull()) Packets().ApplyDelta(QStringLiteral("T_CLIENT"), members);
    // A refund that takes a balance from 95 to 100 is logged with those two amounts, under the
    // number of the deleted fee.
    WriteMoneyLogs(Db(), changes, lastLog, QStringLiteral(u"删除短信月费记录"), ActingOperator(user), QString::number(aAutoID), shop);
  };
  int errors = 0;
  SaveInTransaction(steps, errors, oMessage);
  return errors == 0;
}
