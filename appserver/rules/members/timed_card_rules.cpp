// Timed cards: the purchases (TSupplementAmountRule) and consumptions
// (TMemberCostRule), each saved with the member's count rows in one
// transaction, and the counts themselves (TClientRule). A count row changed
// since the workstation read it refuses the whole save.
#include <QDate>
#include <QSqlQuery>
#include <map>
#include <set>
#include <utility>

#include "appserver/database.h"
#include "appserver/delta_tables.h"
#include "appserver/rules/members/timed_card_counts.h"
#include "appserver/rules/plain_read.h"
#include "appserver/save_skeleton.h"
#include "appserver/stored_value_guard.h"
#include "platform/data_packet.h"
#include "platform/date_time.h"
#include "srv/members/client_rule.h"
#include "srv/members/member_cost_rule.h"
#include "srv/members/supplement_amount_rule.h"

// The fields that name the operator who makes or changes the rows (TOperatorFields).
static const TOperatorFields TimedSupplementOperatorFields(u"T_SUPPLEMENTAMOUNT", {u"F_USERNAME"});
static const TOperatorFields TimedCostOperatorFields(u"T_MEMBERCOST", {u"F_USERNAME"});

namespace {

// A list bound "yyyy-MM-dd": the day's start, or the next day's start for
// the end; an unreadable text is the open end.
Variant TimedCardDay(const QString& aDate, bool aEnd) {
  // Only the first ten characters count, so a time of day is dropped: "2024-03-05 18:30" is read
  // as 2024-03-05.
  QDate day = QDate::fromString(NotNullText(aDate).trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  // An open end starts at 1900-01-01 or stops at 3000-01-01, so an empty bound still gives a date
  // to bind and the statement keeps its two marks.
  if (!day.isValid()) day = aEnd ? QDate(3000, 1, 1) : QDate(1900, 1, 1);
  // The end is exclusive: "2024-03-31" becomes 2024-04-01 00:00, which lets a record of 23:59:59
  // on the 31st into the list.
  return Variant(TDateTime::fromQDate(aEnd ? day.addDays(1) : day));
}

// Appends the condition and the order to aSelect, which therefore has to end with its FROM clause
// and call the record's table x. F_AUTOID settles the order of records with the same F_DATE.
Variant TimedCardList(TPacketService aPackets, const QString& aSelect, const QString& aTable, const QString& aStart,
                      const QString& aEnd) {
  return aPackets.Query(aSelect + QStringLiteral(" WHERE x.F_DATE >= ? AND x.F_DATE < ? ORDER BY x.F_DATE, x.F_AUTOID"),
                        {TimedCardDay(aStart, false), TimedCardDay(aEnd, true)}, {aTable});
}

// The table name is pasted into the statement and has to be a constant of the caller; only the id
// is bound. An unknown id gives a packet without rows.
Variant TimedCardRow(TPacketService aPackets, const QString& aTable, int aAutoID) {
  return aPackets.Query(QStringLiteral("SELECT * FROM %1 WHERE F_AUTOID = ?").arg(aTable), {Variant(aAutoID)}, {aTable});
}

// A new count row is the workstation's belief that the member has none of
// its item and technician: a row of that key saved meanwhile refuses it, as
// a changed row does. The member's row is locked first, so that two such
// saves follow one another.
void RefuseTakenCountKeys(TDatabase& aDb, TPacketService aPackets, const TDataPacket& aCounts) {
  for (const TPacketRow& row : aCounts.Rows) {
    // Changed and deleted rows are left to ApplyDelta; only a new row has no earlier state to
    // compare with.
    if (row.State != TPacketRowState::Inserted) continue;
    const QString member = PacketRowText(aCounts, row, "F_MEMBERID"), goods = PacketRowText(aCounts, row, "F_GOODSID"),
                  worker = PacketRowText(aCounts, row, "F_WORKERID");
    // Run for the lock alone, its result is not read. It has to come before the count below, or
    // two saves could both count 0 and both insert the key.
    aPackets.Rows(QStringLiteral("SELECT F_ID FROM T_CLIENT WHERE F_ID = ?") + aDb.Dialect().LockRowSuffix(), {Variant(member)});
    // A row without a technician may hold NULL or an empty text; COALESCE here and NotNullText on
    // the parameter make the two equal.
    QSqlQuery q = aPackets.Rows(QStringLiteral("SELECT COUNT(*) FROM T_MEMBERAMOUNT WHERE F_MEMBERID = ? AND F_GOODSID = ? "
                                               "AND COALESCE(F_WORKERID, '') = ?"),
                                {Variant(member), Variant(goods), Variant(NotNullText(worker))});
    if (q.next() && q.value(0).toInt() > 0)
      throw EApplyError(QStringLiteral("T_MEMBERAMOUNT: %1 (%2, %3, %4)")
                            .arg(QString::fromUtf16(RecordChangedText), member, goods, worker));
  }
}

// The count rows' delta, then the record's: the count refusal names the
// count table first.
void ApplyTimedCard(TDatabase& aDb, TPacketService aPackets, const QString& aTable, const TDataPacket& aRecord,
                    const TDataPacket& aCounts, const TDataPacket& aLog) {
  // Has to run before the counts are applied, since afterwards each new row would find itself and
  // be refused.
  RefuseTakenCountKeys(aDb, aPackets, aCounts);
  if (!aCounts.Rows.empty()) aPackets.ApplyDelta(QStringLiteral("T_MEMBERAMOUNT"), aCounts);
  if (!aRecord.Rows.empty()) aPackets.ApplyDelta(aTable, aRecord);
  if (!aLog.Rows.empty()) aPackets.ApplyDelta(QStringLiteral("T_DATAUPLOADLOG"), aLog);
}

// A field of a delta row: its new value, else the one it was read with.
QString RowValue(const TDataPacket& aDelta, const TPacketRow& aRow, const char* aField) {
  const int i = aDelta.FieldIndex(QLatin1String(aField));
  if (i < 0) return QString();
  const size_t at = size_t(i);
  // Unassigned means the workstation did not touch the field, so the value it read still holds. A
  // field set to null is a new value and gives an empty text, not the old one.
  const Variant v = at < aRow.Values.size() && !aRow.Values[at].isUnassigned()
                        ? aRow.Values[at]
                        : (at < aRow.Original.size() ? aRow.Original[at] : Variant::Null());
  return v.isEmptyOrNull() ? QString() : v.toString().trimmed();
}

using TCountKey = std::pair<QString, QString>;  // (member, item)

// The members' counts per item as stored.
std::map<TCountKey, double> StoredCounts(TPacketService aPackets, const std::set<QString>& aMembers) {
  std::map<TCountKey, double> counts;
  for (const QString& member : aMembers) {
    // Sums the rows of all technicians, as the check is per member and item.
    QSqlQuery q = aPackets.Rows(
        QStringLiteral("SELECT F_GOODSID, SUM(F_AMOUNT) FROM T_MEMBERAMOUNT WHERE F_MEMBERID = ? GROUP BY F_GOODSID"),
        {Variant(member)});
    while (q.next()) counts[{member, q.value(0).toString().trimmed()}] += q.value(1).toDouble();
  }
  return counts;
}

// A consumption takes its uses off its member's count of the item, a
// deleted one gives them back; the count rows may move by nothing else. A
// stopped or cancelled card consumes nothing.
class TCountCheck {
 public:
  // Has to be built before the deltas are applied: it takes the counts and the owners of the count
  // rows as they are before the save, and Verify compares with them afterwards.
  TCountCheck(TDatabase& aDb, TPacketService aPackets, const TDataPacket& aCosts, const TDataPacket& aCounts)
      : FPackets(aPackets) {
    for (const TPacketRow& row : aCosts.Rows) {
      // A consumption that is merely changed adds nothing to FExpected, so the save may not move a
      // count on its account.
      if (row.State != TPacketRowState::Inserted && row.State != TPacketRowState::Deleted) continue;
      const QString member = RowValue(aCosts, row, "F_MEMBERID");
      const double amount = RowValue(aCosts, row, "F_AMOUNT").toDouble();
      // Signed and summed per key: a new consumption of 2 uses gives -2, a deleted one of 3 gives
      // +3, and both in one save expect the count to rise by 1.
      FExpected[{member, RowValue(aCosts, row, "F_GOODSID")}] += row.State == TPacketRowState::Inserted ? -amount : amount;
      FMembers.insert(member);
      // Asked for new consumptions alone, so a consumption of a stopped card can still be deleted
      // and its uses given back.
      if (row.State == TPacketRowState::Inserted &&
          aDb.Scalar(QStringLiteral("SELECT F_STATE FROM T_CLIENT WHERE F_ID = ?"), {member}).toString().trimmed() ==
              QStringView(StoredValueGuard::StoppedCardState))
        throw ESaveRefusal(1, QString::fromUtf16(StoredValueGuard::StoppedCardText).arg(member));
    }
    // Watches the members the count rows name as well as those of the consumptions, so that counts
    // moved for a member without any consumption here are noticed too.
    for (const TPacketRow& row : aCounts.Rows) {
      FMembers.insert(RowValue(aCounts, row, "F_MEMBERID"));
      if (row.State == TPacketRowState::Inserted) continue;
      // The delta could give the row another F_MEMBERID; the stored owner is added so that the
      // loss on that side is compared as well.
      QSqlQuery q = aPackets.Rows(QStringLiteral("SELECT F_MEMBERID FROM T_MEMBERAMOUNT WHERE F_AUTOID = ?"),
                                  {Variant(RowValue(aCounts, row, "F_AUTOID"))});
      if (q.next()) FMembers.insert(q.value(0).toString().trimmed());
    }
    // A row without a member has no counts to read. Its uses stay in FExpected under the empty
    // member, where Verify finds no matching movement and refuses them unless they add up to 0.
    FMembers.erase(QString());
    FBefore = StoredCounts(aPackets, FMembers);
  }
  // After the deltas: each member's counts moved by what its consumptions give.
  void Verify() {
    const std::map<TCountKey, double> after = StoredCounts(FPackets, FMembers);
    // The union of the three maps is needed: a key may be missing before (a new row), afterwards
    // (a deleted row) or from both (a consumption sent without its count row).
    std::set<TCountKey> keys;
    for (const auto& entry : FBefore) keys.insert(entry.first);
    for (const auto& entry : after) keys.insert(entry.first);
    for (const auto& entry : FExpected) keys.insert(entry.first);
    // A missing key counts as 0, so deleting a count row that stands at 0 is no movement.
    auto at = [](const std::map<TCountKey, double>& m, const TCountKey& k) {
      const auto it = m.find(k);
      return it == m.end() ? 0.0 : it->second;
    };
    // With 10 before and -1 expected, 9 afterwards gives 0 and passes, while 8 gives |8 - 10 + 1|
    // = 1 and refuses the save. The tolerance absorbs rounding of fractional counts held as
    // doubles.
    for (const TCountKey& k : keys)
      if (qAbs(at(after, k) - at(FBefore, k) - at(FExpected, k)) > 0.00001)
        throw ESaveRefusal(1, QString::fromUtf16(StoredValueGuard::MemberMoneyRefusedText)
                                  .arg(k.first, QStringLiteral(u"次卡次数")));
  }

 private:
  TPacketService FPackets;
  std::set<QString> FMembers;
  std::map<TCountKey, double> FBefore, FExpected;
};

bool HasInsertedRow(const TDataPacket& aDelta) {
  for (const TPacketRow& row : aDelta.Rows)
    if (row.State == TPacketRowState::Inserted) return true;
  return false;
}

}  // namespace

// The same tables that Save passes on to ApplyTimedCard; keep the two in step.
const TDeltaTables SupplementAmountRuleSaveDeltaTables({u"TSupplementAmountRule.Save"},
                                                       {u"T_SUPPLEMENTAMOUNT", u"T_MEMBERAMOUNT"});
const TDeltaTables MemberCostRuleSaveDeltaTables({u"TMemberCostRule.Save"},
                                                 {u"T_MEMBERCOST", u"T_MEMBERAMOUNT", u"T_DATAUPLOADLOG"});

Variant srv::TSupplementAmountRule::GetByAutoID(int aAutoID) {
  return TimedCardRow(Packets(), QStringLiteral("T_SUPPLEMENTAMOUNT"), aAutoID);
}

// The left joins keep a purchase in the list when its member, item or technician no longer exists;
// the name is then null. F_SUM is worked out on reading: a price of 30 for 10 uses shows 300.
// F_WORKERID refers to F_ARCHIVESID of T_WORKER, not to an F_ID.
Variant srv::TSupplementAmountRule::GetVByBetweenDate(const QString& aStartDate, const QString& aEndDate) {
  return TimedCardList(
      Packets(),
      QStringLiteral("SELECT x.F_AUTOID, x.F_DATE, x.F_MEMBERID, c.F_NAME AS F_MEMBERNAME, x.F_GOODSID, "
                     "g.F_NAME AS F_GOODSNAME, x.F_PRICE, x.F_AMOUNT, x.F_PRICE * x.F_AMOUNT AS F_SUM, x.F_DEDUCT, "
                     "x.F_ISPRESENT, x.F_WORKERID, w.F_NAME AS F_WORKERNAME, x.F_REMARK, x.F_USERNAME, x.F_SHOPID, "
                     "x.F_TRANSMITGROUP FROM T_SUPPLEMENTAMOUNT x LEFT JOIN T_CLIENT c ON c.F_ID = x.F_MEMBERID "
                     "LEFT JOIN T_GOODS g ON g.F_ID = x.F_GOODSID LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = x.F_WORKERID"),
      QStringLiteral("T_SUPPLEMENTAMOUNT"), aStartDate, aEndDate);
}

void srv::TSupplementAmountRule::Save(const Variant& aDelta, const Variant& aDetailDelta, int& oErrorCount,
                                      QString& oMessage) {
  // Declared outside the two steps because the first fills the packets and the second applies
  // them.
  TDataPacket purchase, counts;
  TSaveSteps steps;
  steps.before = [&] {
    purchase = DeltaOrEmpty(aDelta);
    counts = DeltaOrEmpty(aDetailDelta);
  };
  steps.statements = [&] {
    ApplyTimedCard(Db(), Packets(), QStringLiteral("T_SUPPLEMENTAMOUNT"), purchase, counts, TDataPacket());
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

Variant srv::TMemberCostRule::GetByAutoID(int aAutoID) {
  return TimedCardRow(Packets(), QStringLiteral("T_MEMBERCOST"), aAutoID);
}

Variant srv::TMemberCostRule::GetVByBetweenDate(const QString& aStartDate, const QString& aEndDate) {
  return TimedCardList(
      Packets(),
      QStringLiteral("SELECT x.F_AUTOID, x.F_DATE, x.F_MEMBERID, c.F_NAME, x.F_GOODSID, g.F_NAME AS F_GOODSNAME, "
                     "x.F_AMOUNT, x.F_WORKERID, w.F_NAME AS F_WORKERNAME, x.F_REMARK, x.F_SHOPID, x.F_USERNAME, "
                     "x.F_TRANSMITGROUP FROM T_MEMBERCOST x LEFT JOIN T_CLIENT c ON c.F_ID = x.F_MEMBERID "
                     "LEFT JOIN T_GOODS g ON g.F_ID = x.F_GOODSID LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = x.F_WORKERID"),
      QStringLiteral("T_MEMBERCOST"), aStartDate, aEndDate);
}

// A new consumption may not take a count below 0 (a count that a deleted
// purchase left negative stays as it is when a consumption is given back).
void srv::TMemberCostRule::Save(const Variant& aDelta, const Variant& aDetailDelta, const Variant& aDataUpLoadLogDelta,
                                int& oErrorCount, QString& oMessage) {
  TDataPacket cost, counts, log;
  TSaveSteps steps;
  steps.before = [&] {
    cost = DeltaOrEmpty(aDelta);
    counts = DeltaOrEmpty(aDetailDelta);
    log = DeltaOrEmpty(aDataUpLoadLogDelta);
  };
  steps.statements = [&] {
    // The order matters: the check reads the old counts, the deltas change them, and Verify reads
    // the new ones. All three share the transaction, so a refusal thrown here undoes the deltas.
    TCountCheck check(Db(), Packets(), cost, counts);
    ApplyTimedCard(Db(), Packets(), QStringLiteral("T_MEMBERCOST"), cost, counts, log);
    check.Verify();
    if (!HasInsertedRow(cost)) return;
    for (const TPacketRow& row : counts.Rows) {
      const QString id = PacketRowText(counts, row, "F_AUTOID");
      // Reads the count as stored after the delta instead of trusting the packet. Using 2 of 2
      // leaves 0 and passes, 2 of 1 leaves -1 and refuses. A count row that the delta deleted is
      // not found and passes.
      QSqlQuery q = Packets().Rows(QStringLiteral("SELECT F_AMOUNT FROM T_MEMBERAMOUNT WHERE F_AUTOID = ?"), {Variant(id)});
      if (q.next() && q.value(0).toDouble() < 0) throw ESaveRefusal(1, QStringLiteral(u"您的次数已不足,请检查!"));
    }
  };
  SaveInTransaction(steps, oErrorCount, oMessage);
}

Variant srv::TClientRule::GetMemberAmountByID(const QString& aID) {
  return Packets().Query(QStringLiteral("SELECT * FROM T_MEMBERAMOUNT WHERE F_MEMBERID = ? ORDER BY F_AUTOID"),
                         {Variant(NotNullText(aID).trimmed())}, {QStringLiteral("T_MEMBERAMOUNT")});
}

// Serves display: the same rows and order as GetMemberAmountByID with the names joined in, but
// without naming a key table to Query.
Variant srv::TClientRule::GetVMemberAmountByID(const QString& aID) {
  return Packets().Query(
      QStringLiteral("SELECT m.F_AUTOID, m.F_MEMBERID, c.F_NAME, m.F_GOODSID, g.F_NAME AS F_GOODSNAME, m.F_AMOUNT, "
                     "m.F_WORKERID, w.F_NAME AS F_WORKERNAME, m.F_REMARK FROM T_MEMBERAMOUNT m "
                     "LEFT JOIN T_CLIENT c ON c.F_ID = m.F_MEMBERID LEFT JOIN T_GOODS g ON g.F_ID = m.F_GOODSID "
                     "LEFT JOIN T_WORKER w ON w.F_ARCHIVESID = m.F_WORKERID WHERE m.F_MEMBERID = ? ORDER BY m.F_AUTOID"),
      {Variant(NotNullText(aID).trimmed())});
}

// Clears the used-up rows of all members at once. Negative and null counts do not equal 0 and
// stay. On failure the result is false and oMessage tells why.
bool srv::TClientRule::DeleteMemberAmountIsZero(QString& oMessage) {
  TSaveSteps steps;
  steps.statements = [&] { Packets().Rows(QStringLiteral("DELETE FROM T_MEMBERAMOUNT WHERE F_AMOUNT = 0")); };
  const TApplyResult result = SaveInTransaction(steps);
  oMessage = result.message;
  return result.errorCount == 0;
}

// The rows keep their F_AUTOID and counts. Rows aTo already has are not merged with them, so an
// item may afterwards stand in two rows, which StoredCounts adds up.
void TimedCardCounts::MoveToMember(TDatabase& db, const QString& aFrom, const QString& aTo) {
  db.Exec(QStringLiteral("UPDATE T_MEMBERAMOUNT SET F_MEMBERID = ? WHERE F_MEMBERID = ?"), {aTo, aFrom});
}
