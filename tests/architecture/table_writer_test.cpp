// Who writes each table of the server: only the rule folder that owns it,
// as only its schema folder creates and widens it; a write of another
// folder's table is a call of the owner's rules, or one of the few listed.
#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

#include "fixture_tree.h"
#include "table_writer.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// One table with the folders that may write it without owning it; ListedForeignWriters makes a
// separate allowance for each folder, so one can go stale while the next is still needed.
struct TForeignWriters {
  // Upper case, since the scan upper-cases the names it finds and allowances are compared by exact
  // text.
  QString table;
  // Exactly one space between folders: split keeps empty parts, so a double space would make an
  // allowance with no folder name, which the stale check then reports.
  QString folders;  // the rule folders that still write it, by spaces
  const char* reason;
};

// Why a folder still writes a table it does not own. Each entry goes once
// its writes move to the owner's rules; none is added.
constexpr const char* kOpenBill =
    "the open bill's rows (bill, lines, technicians, room, queue and their statistics): each step of a bill "
    "writes them in its own transaction, in the rules of the step's window";
constexpr const char* kMoney =
    "a balance, points, card or ticket change is written in one transaction with the bill or recharge that "
    "moves it and the row that records it";
constexpr const char* kUploadLog = "the chain's upload log row of a save is written in the save's transaction";
// A write counts as a folder's own only when the folder bears the owner's name, so with no rule
// folder called pay these tables are foreign to whichever folder writes them.
constexpr const char* kPayTerminal = "the pay schema folder has no rule folder: the terminal rules keep them";
constexpr const char* kReportBookkeeping = "a report's own bookkeeping rows (backups, grant use, report files)";
constexpr const char* kSetup = "an admin window's setup save of another module's settings";
constexpr const char* kBaseSchema =
    "master data created by the shared base schema of foundation; the rules that keep it live in this folder";

// The last test holds this list to the code from both sides: a foreign write with no entry here
// fails it, and so does a listed folder that has stopped writing the table.
const std::vector<TForeignWriters> kForeignWritersLeft{
    {u"T_BATHAMOUNT"_s, u"reception"_s, kOpenBill},
    {u"T_CONSUME"_s, u"checkout rotation"_s, kOpenBill},
    {u"T_CONSUMEWORKER"_s, u"rotation"_s, kOpenBill},
    {u"T_DISPOSE"_s, u"rotation"_s, kOpenBill},
    {u"T_HANDBRAND"_s, u"cards checkout members storedvalue"_s, kOpenBill},
    {u"T_OVERNIGHTAMOUNT"_s, u"reception"_s, kOpenBill},
    {u"T_RECEIVE"_s, u"checkout"_s, kOpenBill},
    {u"T_SMARTMESSAGE"_s, u"reception"_s, kOpenBill},
    {u"T_SYN_BUSINESS_M"_s, u"reception"_s, kOpenBill},
    {u"T_TEABILL"_s, u"reception"_s, kOpenBill},
    {u"T_VIRTUALSTATISTICS"_s, u"reception"_s, kOpenBill},
    {u"T_WORKERQUEUESTATISTICS"_s, u"reception"_s, kOpenBill},
    {u"T_WORKERQUEUESTATISTICS_H"_s, u"reception"_s, kOpenBill},
    {u"T_CARDMANGER"_s, u"cards"_s, kMoney},
    {u"T_CHECKOUTPAYMENT"_s, u"checkout"_s, kMoney},
    {u"T_CLIENT"_s, u"cards checkout storedvalue"_s, kMoney},
    {u"T_CLIENTSTATECHANGELOG"_s, u"cards"_s, kMoney},
    {u"T_CREDIT"_s, u"checkout storedvalue"_s, kMoney},
    {u"T_EXPENSECARD"_s, u"cards checkout members reception"_s, kMoney},
    {u"T_EXPENSECARDMONEYCHANGE"_s, u"storedvalue"_s, kMoney},
    {u"T_MASTERSLAVERELATION"_s, u"storedvalue"_s, kMoney},
    {u"T_MEMBERBYTIME"_s, u"cards members storedvalue"_s, kMoney},
    {u"T_MONEYLOG"_s, u"cards checkout members storedvalue"_s, kMoney},
    {u"T_PACKAGETICKETISSUING"_s, u"storedvalue"_s, kMoney},
    {u"T_SUPPLEMENT"_s, u"members"_s, kMoney},
    {u"T_SUPPLEMENTBYTIME"_s, u"members"_s, kMoney},
    {u"T_SUPPLEMENTPAYMENT"_s, u"members"_s, kMoney},
    {u"T_TICKET"_s, u"reception storedvalue"_s, kMoney},
    {u"T_WEIXINPAY"_s, u"checkout"_s, kMoney},
    {u"T_DATAUPLOADLOG"_s, u"goods members reception staff storedvalue"_s, kUploadLog},
    {u"T_SHOUQIANBACOMPUTERCHECKIN"_s, u"foundation"_s, kPayTerminal},
    {u"T_SHOUQIANBACOMPUTERLIST"_s, u"foundation"_s, kPayTerminal},
    {u"T_SHOUQIANBA_TERMINAL"_s, u"foundation"_s, kPayTerminal},
    {u"T_DELBUSINESSBACKUP"_s, u"reports"_s, kReportBookkeeping},
    {u"T_ROOMTYPE"_s, u"roomboard"_s, kBaseSchema},
};

// Gives the "<folder> T_X" form that TableWriterViolations compares: the T_CONSUME entry with
// "checkout rotation" becomes "checkout T_CONSUME" and "rotation T_CONSUME".
QStringList ListedForeignWriters() {
  QStringList out;
  for (const TForeignWriters& w : kForeignWritersLeft)
    for (const QString& folder : w.folders.split(u' ')) out << folder + u' ' + w.table;
  return out;
}

}  // namespace

TEST(ServerTableWriters, ForeignWritesOfEveryKindAreFoundOutsideComments) {
  QTemporaryDir dir;
  const QString root = dir.path();
  // Ownership is set by hand, so no schema files are needed. T_PACKETKEY1 and T_NOWHERE have no
  // owner here, which the cases below rely on.
  const std::map<QString, QString> owners{{u"T_CLIENT"_s, u"members"_s}, {u"T_RECEIVE"_s, u"reception"_s}};
  // Nothing here may be reported: both writes of reception's T_RECEIVE stand in comments, which
  // are blanked before the search, the UPDATE is of the folder's own T_CLIENT, and a SELECT
  // matches none of the write patterns.
  WriteFixtureFile(root, u"members/client.cpp"_s,
                   "// UPDATE T_RECEIVE SET F_X = 1 in a comment is no write\n"
                   "void Save() { Db().Exec(QStringLiteral(\"UPDATE T_CLIENT SET F_NAME = ? WHERE F_ID = ?\")); }\n"
                   "/* DELETE FROM T_RECEIVE */\n"
                   "const char* read = \"SELECT * FROM T_RECEIVE r JOIN T_CLIENT c ON c.F_ID = r.F_CLIENTID\";\n");
  // T_PACKETKEY1 passes without an owner: an unknown name in a delta list is taken as a packet key
  // and dropped, while SQL on an unknown table is reported, as T_NOWHERE shows below.
  WriteFixtureFile(root, u"reception/bill.cpp"_s,
                   "const TDeltaTables BillTables({u\"TReceiveRule.Save\"}, {u\"T_RECEIVE\", u\"T_PACKETKEY1\"});\n"
                   "void F() { SaveDelta(QStringLiteral(\"T_RECEIVE\"), d, n, m); MembersClientRule().Save(d); }\n");
  EXPECT_EQ(TableWriterViolations(ForeignTableWrites(root, owners)), QStringList());

  // Planted: the bill's rules write the member's row by every road, and a
  // table no schema folder creates.
  WriteFixtureFile(root, u"reception/money.cpp"_s,
                   "const TDeltaTables MoneyTables({u\"TReceiveRule.Pay\"},\n"
                   "                               {u\"T_RECEIVE\", u\"T_CLIENT\"});\n"
                   "void Pay() {\n"
                   "  Db().Exec(QStringLiteral(\"update t_client set F_MONEY = F_MONEY - ? WHERE F_ID = ?\"));\n"
                   "  Packets().ApplyDelta(paid ? QStringLiteral(\"T_RECEIVE\") : QStringLiteral(\"T_CLIENT\"), d);\n"
                   "  Db().Exec(QStringLiteral(\"INSERT INTO T_CLIENT (F_ID) VALUES (?)\"));\n"
                   "  Db().Exec(QStringLiteral(\"DELETE FROM T_NOWHERE WHERE F_ID = ?\"));\n"
                   "}\n");
  const QStringList expected{u"reception/money.cpp:2: writes T_CLIENT of members"_s,
                             u"reception/money.cpp:4: writes T_CLIENT of members"_s,
                             u"reception/money.cpp:5: writes T_CLIENT of members"_s,
                             u"reception/money.cpp:6: writes T_CLIENT of members"_s,
                             u"reception/money.cpp:7: writes T_NOWHERE, which no schema folder creates"_s};
  EXPECT_EQ(TableWriterViolations(ForeignTableWrites(root, owners)), expected);
  // An allowance names the folder and the table, nothing wider.
  EXPECT_EQ(TableWriterViolations(ForeignTableWrites(root, owners), {u"reception T_CLIENT"_s}),
            QStringList{expected.last()});
  // The allowance names the writing folder, not the owner. The writer here is reception, so an
  // entry for members excuses none of the five.
  EXPECT_EQ(TableWriterViolations(ForeignTableWrites(root, owners), {u"members T_CLIENT"_s}), expected);
}

// An upsert names its table as a plain argument with no SQL keyword before it, so only the pattern
// for calls can find it, through the literal in the first argument.
TEST(ServerTableWriters, AnUpsertOfTheDialectIsAWrite) {
  QTemporaryDir dir;
  const QString root = dir.path();
  const std::map<QString, QString> owners{{u"T_ROOMJSON"_s, u"roomboard"_s}};
  WriteFixtureFile(root, u"roomboard/own.cpp"_s,
                   "void F() { db.Prepare(db.Dialect().Upsert(QStringLiteral(\"T_ROOMJSON\"), c, {c[0]})); }\n");
  EXPECT_EQ(TableWriterViolations(ForeignTableWrites(root, owners)), QStringList());
  WriteFixtureFile(root, u"foundation/other.cpp"_s,
                   "void G() {\n  db.Prepare(db.Dialect().Upsert(QStringLiteral(\"T_ROOMJSON\"), c, {c[0]}));\n}\n");
  EXPECT_EQ(TableWriterViolations(ForeignTableWrites(root, owners)),
            QStringList{u"foundation/other.cpp:2: writes T_ROOMJSON of roomboard"_s});
}

TEST(ServerTableWriters, RealRuleFoldersWriteOnlyTheirOwnTablesButTheListedOnes) {
  const auto owners = SchemaTableOwners(QStringLiteral(WEXO_SOURCE_ROOT "/appserver/schema"));
  // Kept whole, allowed writes included: the stale check below needs them, and
  // TableWriterViolations drops them from its result.
  const std::vector<TTableWrite> writes = ForeignTableWrites(QStringLiteral(WEXO_SOURCE_ROOT "/appserver/rules"), owners);
  const QStringList bad = TableWriterViolations(writes, ListedForeignWriters());
  EXPECT_TRUE(bad.isEmpty()) << bad.join(u'\n').toStdString();
  // A listed writer that no longer writes the table leaves the list.
  QSet<QString> written;
  for (const TTableWrite& w : writes) written.insert(w.folder + u' ' + w.table);
  QStringList stale;
  // A folder that becomes the table's owner also turns up here, since own writes are not
  // collected. If T_TICKET became reception's, "reception T_TICKET" would be stale while
  // "storedvalue T_TICKET" stayed needed.
  for (const QString& a : ListedForeignWriters())
    if (!written.contains(a)) stale << a;
  EXPECT_TRUE(stale.isEmpty()) << "no longer written, off the list: " << stale.join(u", ").toStdString();
}
