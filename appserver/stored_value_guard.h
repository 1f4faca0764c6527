// The member money guard: a workstation's delta may change a member's
// stored value (balance, gift money, credit, points, arrears, the recharge
// and consumption totals and counts, the counted uses of timed items) only
// together with the rows of the same save that cause and record the
// change. Every save (RunSave) keeps a ledger of the rows its deltas write
// to T_CLIENT and to the tables that move money; before the commit the
// guard computes from the database's values and those rows what each
// member's columns must become and refuses the save on any difference. The
// balance needs its balance-log rows (T_MONEYLOG, before and after); a check
// value (F_VerificationWord) a delta writes is replaced by the server's.
#pragma once
#include <QString>
#include <QVariantList>
#include <map>

#include "platform/currency.h"
#include "platform/variant.h"

class TDatabase;
struct TTableInfo;
enum class TPacketRowState;

namespace StoredValueGuard {

// The text of a refused member change; %1 the member, %2 the column's name.
inline constexpr const char16_t* MemberMoneyRefusedText = u"会员[%1]的%2与本次保存的业务记录不符,不能保存!";
// The text of a balance change without its balance-log rows.
inline constexpr const char16_t* BalanceLogRefusedText = u"会员[%1]的余额变动与余额变动记录不符,不能保存!";

// The text of a stored-value payment of a bill without a member.
inline constexpr const char16_t* StoredValueWithoutMemberText = u"储值卡付款的结账单没有会员,不能保存!";

// The text of a points exchange or card transfer taking more points than
// the member holds.
inline constexpr const char16_t* PointsShortText = u"会员[%1]的积分不够,不能保存!";

// The text of a save that spends from a stopped or cancelled card: its
// stored value, gift money, points or counted uses.
inline constexpr const char16_t* StoppedCardText = u"会员[%1]已停用,不能使用卡内金额、积分或次数!";
// The state of such a card (T_CLIENT.F_STATE).
inline constexpr const char16_t* StoppedCardState = u"停用";

// The point scheme (the first row of T_INTEGRALPROJECT); without one points
// are off.
struct TPointScheme {
  QString Type = QStringLiteral("0");
  Currency Money, ToMoney, FirstRate, Rate, SupplementMoney;
  bool WholePoints = false;
};
TPointScheme ReadPointScheme(TDatabase& db);

// Whether rows of the table (any letter case) go into the ledger.
bool Watches(const QString& table);

// A modified or deleted row before its write: the guard reads the row as
// stored (whereSql over the key values) and keeps it with the changed
// values (upper-case column names).
void NoteStored(TDatabase& db, const TTableInfo& table, const QString& whereSql, const QVariantList& keys,
                TPacketRowState state, std::map<QString, Variant> changed);
// An inserted row with its values (upper-case column names).
void NoteInserted(TDatabase& db, const TTableInfo& table, std::map<QString, Variant> values);

// A row a rule wrote itself in the save (a balance-log row, a fee row it
// deleted): counted with the rows of the save's deltas. values: an inserted
// row's values or a deleted row's stored ones (upper-case column names).
void NoteWritten(const QString& table, TPacketRowState state, std::map<QString, Variant> values);

// In the statements of a save: its member rows are the cloud member
// service's copy (that service keeps and checks their money), taken as
// they come; their check values are still the server's.
void TrustCloudCopy();

// The ledger of one save: opened by RunSave around its statements (a save
// inside another joins the outer one), checked by Close before the commit.
class TScope {
 public:
  explicit TScope(TDatabase& db);
  ~TScope();
  TScope(const TScope&) = delete;
  TScope& operator=(const TScope&) = delete;
  // The outermost scope checks every member change (raising ESaveRefusal)
  // and writes the check values of the balances it moved.
  void Close();

 private:
  TDatabase& FDb;
  bool FOwner = false;
  bool FClosed = false;
  size_t FStart = 0;
};

// The key of the balance check values ([Security] VerificationKey; empty:
// the default), never logged.
void SetCheckKey(const QString& key);
QString CheckKey();
// Writes the member's check value from the balance now stored.
void WriteCheckValue(TDatabase& db, const QString& aMemberID);

}  // namespace StoredValueGuard
