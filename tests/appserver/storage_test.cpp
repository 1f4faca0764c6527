// Packets, deltas and save-all packets through the transport, on SQLite
// and on PostgreSQL.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlResult>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <atomic>
#include <optional>
#include <thread>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/program/demo_shop.h"
#include "appserver/rules/generation_cache.h"
#include "appserver/save_skeleton.h"
#include "appserver/write_queue.h"
#include "platform/client_data_set.h"
#include "platform/data_packet.h"
#include "tests/appserver/test_rules.h"
#include "tests/support/app_server_fixture.h"

namespace {

class StorageTest : public ::testing::TestWithParam<TSqlDialect::Kind> {
 protected:
  TAppServerFixture server{[] {
    TAppServerFixture::Options o;
    o.kind = GetParam();
    o.registerRules = RegisterTestRules;
    o.setupSql = QString::fromUtf8(TestTablesSql());
    return o;
  }()};
  std::unique_ptr<TSQLConnection> conn = server.Connect();

  Variant GetRows(const QString& table, TSQLConnection* c = nullptr) {
    auto cmd = MakeCommand(c ? *c : *conn, "TTestStoreRule.GetRows");
    cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(table);
    cmd->ExecuteUpdate();
    return cmd->Parameters()->GetParameterByOrdinal(1)->Value()->AsVariant();
  }
  // The table's rows in a dataset, as a workstation loads them.
  std::unique_ptr<TClientDataSet> Load(const QString& table, TSQLConnection* c = nullptr) {
    auto ds = std::make_unique<TClientDataSet>();
    ds->SetData(GetRows(table, c));
    return ds;
  }
  TApplyResult Save(const char* method, std::initializer_list<std::pair<int, Variant>> in, TSQLConnection* c = nullptr) {
    auto cmd = MakeCommand(c ? *c : *conn, QStringLiteral("TTestStoreRule.") + method);
    int last = 0;
    for (const auto& [o, v] : in) {
      if (v.type() == TVarType::String)
        cmd->Parameters()->GetParameterByOrdinal(o)->Value()->SetWideString(v.toString());
      else
        cmd->Parameters()->GetParameterByOrdinal(o)->Value()->SetAsVariant(v);
      last = std::max(last, o);
    }
    cmd->ExecuteUpdate();
    return {cmd->Parameters()->GetParameterByOrdinal(last + 1)->Value()->GetInt32(),
            cmd->Parameters()->GetParameterByOrdinal(last + 2)->Value()->GetWideString()};
  }
  TApplyResult SaveDelta(const QString& table, const Variant& delta, TSQLConnection* c = nullptr) {
    return Save("SaveDelta", {{0, Variant(table)}, {1, delta}}, c);
  }
  TApplyResult SaveAll(const Variant& all, TSQLConnection* c = nullptr) { return Save("SaveAll", {{0, all}}, c); }

  static Variant SaveAllPacket(const std::vector<std::pair<QString, Variant>>& rows) {
    TClientDataSet ds;
    ds.AddField("F_Table", ftString, 50)->Required = true;
    ds.AddField("F_Delta", ftBlob)->Required = true;
    ds.CreateDataSet();
    for (const auto& [t, d] : rows) ds.AppendRecord({Variant(t), d});
    return ds.Data();
  }
  int Count(const QString& table) {
    QSqlQuery q = server.Database().Prepare("SELECT COUNT(*) FROM " + table);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toInt() : -1;
  }
  void AddItem(TClientDataSet& ds, const QString& id, const QString& name, const char* price) {
    ds.Append();
    ds.FieldByName("F_ID")->SetAsString(id);
    ds.FieldByName("F_NAME")->SetAsString(name);
    ds.FieldByName("F_PRICE")->SetAsCurrency(Currency::parse(price));
    ds.FieldByName("F_QTY")->SetAsInteger(3);
    ds.FieldByName("F_ADDTIME")->SetAsDateTime(TDateTime::EncodeDateTime(2024, 5, 1, 8, 30, 0, 250));
    ds.FieldByName("F_ENABLED")->SetAsBoolean(true);
    ds.Post();
  }
  // A delta saved through the transport, the error count and a part of the
  // text it is to be answered with, and its answer.
  struct TCall {
    QString table;
    Variant delta;
    int errors;
    QString text;
    TApplyResult answer;
  };
  // Two items saved: "001" 足浴 and "002" 按摩.
  void Seed() {
    auto ds = Load("T_ITEM");
    AddItem(*ds, "001", QStringLiteral("足浴"), "68.5");
    AddItem(*ds, "002", QStringLiteral("按摩"), "128");
    const TApplyResult r = SaveDelta("T_ITEM", ds->Delta());
    ASSERT_EQ(r.errorCount, 0) << r.message.toStdString();
  }
};

TEST_P(StorageTest, QueryPacketHasTypedFieldsAndBindsItsParameters) {
  Seed();
  auto ds = Load("T_ITEM");
  ASSERT_EQ(ds->RecordCount(), 2);
  EXPECT_EQ(ds->FieldByName("F_ID")->FieldName(), QStringLiteral("F_ID"));
  EXPECT_TRUE(ds->FieldByName("F_ID")->InKey);
  EXPECT_EQ(ds->FieldByName("F_PRICE")->DataType(), ftCurrency);
  EXPECT_EQ(ds->FieldByName("F_QTY")->DataType(), ftInteger);
  EXPECT_EQ(ds->FieldByName("F_ADDTIME")->DataType(), ftDateTime);
  EXPECT_EQ(ds->FieldByName("F_ENABLED")->DataType(), ftBoolean);
  EXPECT_EQ(ds->FieldByName("F_NAME")->Size(), 50);
  ds->First();
  EXPECT_EQ(ds->FieldByName("F_NAME")->AsString(), QStringLiteral("足浴"));
  EXPECT_EQ(ds->FieldByName("F_PRICE")->AsCurrency(), Currency::parse("68.5"));
  EXPECT_EQ(ds->FieldByName("F_ADDTIME")->AsDateTime(), TDateTime::EncodeDateTime(2024, 5, 1, 8, 30, 0, 250));
  EXPECT_TRUE(ds->FieldByName("F_ENABLED")->AsBoolean());
  EXPECT_TRUE(ds->FieldByName("F_NOTE")->IsNull());

  // SQL text in a text parameter is a value, not SQL.
  for (const char* name : {"' OR '1'='1", "足浴'; DELETE FROM T_ITEM; --", "足浴"}) {
    auto cmd = MakeCommand(*conn, "TTestStoreRule.FindByName");
    cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(QString::fromUtf8(name));
    cmd->ExecuteUpdate();
    const TDataPacket p = TDataPacket::Parse(cmd->Parameters()->GetParameterByOrdinal(1)->Value()->AsVariant().toBytes());
    EXPECT_EQ(p.Rows.size(), QString::fromUtf8(name) == QStringLiteral("足浴") ? 1u : 0u) << name;
  }
  EXPECT_EQ(Count("T_ITEM"), 2);
}

// An answer's column types are the statement's own, whatever other tables or
// views call a column of the same name, and the same whether it has rows or
// none; an empty text is never a number.
TEST_P(StorageTest, AnswerColumnsTakeTheirTypesFromTheStatement) {
  Seed();
  const bool sqlite = GetParam() == TSqlDialect::Kind::SQLite;
  const TDateTime added = TDateTime::EncodeDateTime(2024, 5, 1, 8, 30, 0, 250);
  struct TCase {
    const char* column;  // of SELECT ... FROM T_ITEM, or a whole statement
    TFieldType type;
    Variant first;  // the first row's value
  };
  const TCase cases[] = {
      {"'' AS F_PRICE", ftWideString, Variant(QString())},
      {"'' AS F_SUM", ftWideString, Variant(QString())},  // a money column of a view only
      {"NULL AS F_QTY", ftWideString, Variant::Null()},
      {"F_NAME AS F_QTY", ftWideString, Variant(QStringLiteral("足浴"))},
      {"F_QTY AS F_PRICE", ftInteger, Variant(3)},
      {"F_PRICE AS F_NAME", ftCurrency, Variant(Currency::parse("68.5"))},
      {"F_ADDTIME AS F_NOTE", ftDateTime, Variant(added)},
      {"0 AS F_PRICE", ftInteger, Variant(0)},
      {"COALESCE(F_QTY, 0) AS F_PRICE", ftInteger, Variant(3)},
      {"COALESCE(i.F_PRICE, 0) AS F_QTY", ftCurrency, Variant(Currency::parse("68.5"))},
      {"CASE WHEN i.F_QTY > 2 THEN 1 ELSE i.F_PRICE END AS F_QTY", ftCurrency, Variant(Currency(1))},
      {"F_PRICE * F_QTY AS F_NAME", ftCurrency, Variant(Currency::parse("205.5"))},
      {"F_NAME || '号' AS F_PRICE", ftWideString, Variant(QStringLiteral("足浴号"))},
      {"CAST(0 AS NUMERIC(19,4)) AS F_NOTE", ftCurrency, Variant(Currency(0))},
      {"SELECT COUNT(*) AS F_PRICE FROM T_ITEM", ftInteger, Variant(2)},
      {"SELECT MAX(F_ADDTIME) AS F_NAME FROM T_ITEM", ftDateTime, Variant(added)},
      {"SELECT SUM(F_PRICE) AS F_NAME FROM T_ITEM", ftCurrency, Variant(Currency::parse("196.5"))},
      {"SELECT F_SUM FROM V_ITEMSUM", ftCurrency, Variant(Currency::parse("68.5"))},
  };
  TPacketService packets(server.Database());
  for (const TCase& c : cases) {
    const QString column = QString::fromUtf8(c.column);
    const bool whole = column.startsWith(QLatin1String("SELECT"));
    const QString sql = whole ? column : QStringLiteral("SELECT %1 FROM T_ITEM i").arg(column);
    const QString order = whole && column.contains(QLatin1String("MAX(")) ? QString() : QStringLiteral(" ORDER BY 1");
    const TDataPacket p = TDataPacket::Parse(packets.QueryPacket(sql + (whole ? QString() : QStringLiteral(" ORDER BY F_ID"))));
    ASSERT_FALSE(p.Rows.empty()) << c.column;
    EXPECT_EQ(p.Fields[0].DataType, c.type) << c.column;
    const Variant& v = p.Rows[0].Values[0];
    if (c.first.isNull())
      EXPECT_TRUE(v.isNull()) << c.column;
    else if (c.first.type() == TVarType::Currency)
      EXPECT_EQ(v.toCurrency(), c.first.toCurrency()) << c.column;
    else if (c.first.type() == TVarType::DateTime)
      EXPECT_TRUE(v.type() == TVarType::DateTime && v.toDateTime() == added) << c.column;
    else
      EXPECT_EQ(v.toString(), c.first.toString()) << c.column;
    // The same statement without rows answers the same types.
    if (whole) continue;
    const TDataPacket none = TDataPacket::Parse(packets.QueryPacket(sql + QStringLiteral(" WHERE F_ID = '-'")));
    EXPECT_TRUE(none.Rows.empty());
    EXPECT_EQ(none.Fields[0].DataType, c.type) << c.column << " without rows";
  }
  if (!sqlite) return;
  // SQLite keeps any text in a money column: an empty one is no money, other
  // text keeps the column text.
  server.Database().Exec(QStringLiteral("UPDATE T_ITEM SET F_PRICE = '' WHERE F_ID = '001'"));
  TDataPacket p = TDataPacket::Parse(packets.QueryPacket(QStringLiteral("SELECT F_PRICE FROM T_ITEM ORDER BY F_ID")));
  EXPECT_EQ(p.Fields[0].DataType, ftCurrency);
  EXPECT_TRUE(p.Rows[0].Values[0].isNull());
  EXPECT_EQ(p.Rows[1].Values[0].toCurrency(), Currency(128));
  server.Database().Exec(QStringLiteral("UPDATE T_ITEM SET F_PRICE = 'abc' WHERE F_ID = '001'"));
  p = TDataPacket::Parse(packets.QueryPacket(QStringLiteral("SELECT F_PRICE FROM T_ITEM ORDER BY F_ID")));
  EXPECT_EQ(p.Fields[0].DataType, ftWideString);
  EXPECT_EQ(p.Rows[0].Values[0].toString(), QStringLiteral("abc"));
}

// A read of many rows answers each row as the same row read alone, and its
// packet decoded answers the same bytes, on the demo shop's tables and the
// test's own.
TEST_P(StorageTest, EachRowOfAReadIsTheRowReadAlone) {
  Seed();
  ASSERT_TRUE(InitDemoShop(server.Database(), {"admin-pw", "cashier-pw"}).created);
  TPacketService packets(server.Database());
  for (const char* table : {"T_GOODS", "T_WORKER", "T_ROOM", "T_SHOPGOODS", "T_ITEM"}) {
    const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY F_ID").arg(QLatin1String(table));
    const QByteArray bytes = packets.QueryPacket(sql);
    const TDataPacket all = TDataPacket::Parse(bytes);
    ASSERT_GT(all.Rows.size(), 1u) << table;
    // A rule that changes the rows before answering starts from the packet
    // the answer would be.
    EXPECT_EQ(packets.QueryDecoded(sql).ToJson(), bytes) << table;
    EXPECT_EQ(all.ToJson(), bytes) << table;
    for (size_t k = 0; k < all.Rows.size(); ++k) {
      const TDataPacket one = TDataPacket::Parse(packets.QueryPacket(sql + QStringLiteral(" LIMIT 1 OFFSET %1").arg(k)));
      ASSERT_EQ(one.Rows.size(), 1u) << table << " row " << k;
      ASSERT_EQ(one.Fields.size(), all.Fields.size());
      for (size_t c = 0; c < all.Fields.size(); ++c) {
        EXPECT_EQ(one.Fields[c].DataType, all.Fields[c].DataType) << table << "." << all.Fields[c].Name.toStdString();
        EXPECT_TRUE(one.Rows[0].Values[c] == all.Rows[k].Values[c])
            << table << "." << all.Fields[c].Name.toStdString() << " row " << k << ": "
            << one.Rows[0].Values[c].toString().toStdString() << " / " << all.Rows[k].Values[c].toString().toStdString();
      }
    }
  }
}

// On SQLite a read's packet is written as its rows are stepped, each column
// in the kind the statement tells before the first row: whatever its values
// turn out to be, it is the packet of the same rows held until their kinds
// are settled (or both refuse the read).
TEST_P(StorageTest, APacketWrittenRowByRowIsThePacketOfTheHeldRows) {
  if (GetParam() != TSqlDialect::Kind::SQLite) return;
  Seed();
  TDatabase& db = server.Database();
  TPacketService packets(db);
  const auto same = [&](const QString& sql) {
    std::optional<QByteArray> held, written;
    try {
      held = packets.QueryDecoded(sql).ToJson();
    } catch (const EDataPacketError&) {
    }
    try {
      written = packets.QueryPacket(sql);
    } catch (const EDataPacketError&) {
    }
    EXPECT_EQ(written, held) << sql.toStdString();
  };
  // A column of no declared type takes the kind of its values.
  db.Exec(QStringLiteral("CREATE TABLE T_ANYVALUE (F_CASE INTEGER, F_ORDER INTEGER, F_X)"));
  const std::vector<std::vector<const char*>> values = {
      {"NULL", "'2024-05-01 08:30:00.250'", "'2024-05-02 09:00:00'"},  // moments after none
      {"'2024-05-01 08:30:00'", "'abc'"},                              // a moment, then a text
      {"1", "2.5"},
      {"2.5", "1"},  // numbers
      {"1", "'x'"},
      {"'x'", "1", "X'00FF'", "CAST(X'EDA080' AS TEXT)"},  // texts of every kind
      {"X'00FF'", "X'01'"},
      {"X'00FF'", "1"},  // bytes
      {"NULL", "NULL"},
      {"3", "5000000000"},  // beyond an integer field
  };
  for (size_t c = 0; c < values.size(); ++c)
    for (size_t o = 0; o < values[c].size(); ++o)
      db.Exec(QStringLiteral("INSERT INTO T_ANYVALUE VALUES (%1, %2, %3)")
                  .arg(c)
                  .arg(o)
                  .arg(QLatin1String(values[c][o])));
  for (size_t c = 0; c < values.size(); ++c) {
    same(QStringLiteral("SELECT F_X, F_ORDER FROM T_ANYVALUE WHERE F_CASE = %1 ORDER BY F_ORDER").arg(c));
    same(QStringLiteral("SELECT (SELECT MAX(a.F_X) FROM T_ANYVALUE a WHERE a.F_CASE = v.F_CASE AND a.F_ORDER "
                        "= v.F_ORDER) "
                        "AS F_LAST FROM T_ANYVALUE v WHERE v.F_CASE = %1 ORDER BY v.F_ORDER")
             .arg(c));
  }
  // Declared columns and told expressions with values SQLite keeps in them.
  const char* const updates[] = {
      "UPDATE T_ITEM SET F_PRICE = '' WHERE F_ID = '002'",
      "UPDATE T_ITEM SET F_PRICE = ' 12 ' WHERE F_ID = '002'",
      "UPDATE T_ITEM SET F_PRICE = 'abc' WHERE F_ID = '002'",
      "UPDATE T_ITEM SET F_QTY = 2.5 WHERE F_ID = '002'",
      "UPDATE T_ITEM SET F_QTY = 5000000000 WHERE F_ID = '002'",
      "UPDATE T_ITEM SET F_ADDTIME = 'now' WHERE F_ID = '002'",
      "UPDATE T_ITEM SET F_NAME = CAST(X'EDA080' AS TEXT) WHERE F_ID = '002'",
  };
  for (const char* update : updates) {
    db.Exec(QString::fromUtf8(update));
    same(QStringLiteral("SELECT * FROM T_ITEM ORDER BY F_ID"));
    same(QStringLiteral(
        "SELECT COALESCE(F_QTY, 0) AS F_QTY, F_PRICE * 2 AS F_TWICE FROM T_ITEM ORDER BY F_ID"));
    db.Exec(QStringLiteral("DELETE FROM T_ITEM"));
    Seed();
  }
}

TEST_P(StorageTest, ARowThatFailsFailsTheWholeRead) {
  TPacketService packets(server.Database());
  // The first or the third of five rows fails as the database computes it.
  for (int bad : {1, 3}) {
    const QString sql =
        GetParam() == TSqlDialect::Kind::SQLite
            ? QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 5) "
                             "SELECT CASE WHEN x = %1 THEN abs(-9223372036854775807 - 1) ELSE x END AS F_X FROM n")
                  .arg(bad)
            : QStringLiteral("SELECT 1 / (x - %1) AS F_X FROM generate_series(1, 5) AS g(x)").arg(bad);
    EXPECT_THROW(packets.QueryPacket(sql), EStorageError) << "row " << bad;
  }
}

TEST_P(StorageTest, DeltaInsertsUpdatesChangedColumnsAndDeletes) {
  Seed();
  auto ds = Load("T_ITEM");
  ASSERT_TRUE(ds->Locate("F_ID", Variant(QStringLiteral("001"))));
  ds->Edit();
  ds->FieldByName("F_PRICE")->SetAsCurrency(Currency::parse("-0.0001"));
  ds->FieldByName("F_NOTE")->SetAsString(QStringLiteral("会员价"));
  ds->Post();
  ASSERT_TRUE(ds->Locate("F_ID", Variant(QStringLiteral("002"))));
  ds->Delete();
  AddItem(*ds, "003", QStringLiteral("茶"), "922337203685.4775");
  const TApplyResult r = SaveDelta("T_ITEM", ds->Delta());
  ASSERT_EQ(r.errorCount, 0) << r.message.toStdString();
  EXPECT_TRUE(r.message.isEmpty());

  auto after = Load("T_ITEM");
  ASSERT_EQ(after->RecordCount(), 2);
  after->First();
  EXPECT_EQ(after->FieldByName("F_ID")->AsString(), QStringLiteral("001"));
  EXPECT_EQ(after->FieldByName("F_PRICE")->AsCurrency(), Currency::parse("-0.0001"));
  EXPECT_EQ(after->FieldByName("F_NOTE")->AsString(), QStringLiteral("会员价"));
  EXPECT_EQ(after->FieldByName("F_NAME")->AsString(), QStringLiteral("足浴"));
  after->Next();
  EXPECT_EQ(after->FieldByName("F_ID")->AsString(), QStringLiteral("003"));
  EXPECT_EQ(after->FieldByName("F_NAME")->AsString(), QStringLiteral("茶"));
}

TEST_P(StorageTest, ConcurrentChangeIsReportedToTheSecondWriter) {
  Seed();
  auto other = server.Connect();
  auto first = Load("T_ITEM");
  auto second = Load("T_ITEM", other.get());
  ASSERT_TRUE(first->Locate("F_ID", Variant(QStringLiteral("001"))));
  first->Edit();
  first->FieldByName("F_PRICE")->SetAsCurrency(Currency(70));
  first->Post();
  ASSERT_TRUE(second->Locate("F_ID", Variant(QStringLiteral("001"))));
  second->Edit();
  second->FieldByName("F_NAME")->SetAsString(QStringLiteral("足疗"));
  second->Post();
  ASSERT_EQ(SaveDelta("T_ITEM", first->Delta()).errorCount, 0);
  const TApplyResult r = SaveDelta("T_ITEM", second->Delta(), other.get());
  EXPECT_EQ(r.errorCount, 1);
  EXPECT_TRUE(r.message.contains(QString::fromUtf16(RecordChangedText))) << r.message.toStdString();
  EXPECT_TRUE(r.message.contains("F_ID=001")) << r.message.toStdString();

  // A row that vanished is reported too, for an update and for a delete.
  auto third = Load("T_ITEM");
  ASSERT_TRUE(third->Locate("F_ID", Variant(QStringLiteral("002"))));
  third->Delete();
  auto fourth = Load("T_ITEM", other.get());
  ASSERT_TRUE(fourth->Locate("F_ID", Variant(QStringLiteral("002"))));
  fourth->Delete();
  ASSERT_EQ(SaveDelta("T_ITEM", third->Delta()).errorCount, 0);
  EXPECT_EQ(SaveDelta("T_ITEM", fourth->Delta(), other.get()).errorCount, 1);

  auto now = Load("T_ITEM");
  ASSERT_EQ(now->RecordCount(), 1);
  EXPECT_EQ(now->FieldByName("F_NAME")->AsString(), QStringLiteral("足浴"));
  EXPECT_EQ(now->FieldByName("F_PRICE")->AsCurrency(), Currency(70));
}

// A changed row stored in another spelling of the values it was read with
// (a price past the fourth place, a moment past the millisecond) has not
// changed: the save writes it. An empty text in place of none has.
TEST_P(StorageTest, ARowStoredInAnotherSpellingOfItsReadValuesIsWritten) {
  Seed();
  auto ds = Load("T_ITEM");
  ASSERT_TRUE(ds->Locate("F_ID", Variant(QStringLiteral("001"))));
  ds->Edit();
  ds->FieldByName("F_NAME")->SetAsString(QStringLiteral("足疗"));
  ds->Post();
  QSqlQuery q = server.Database().Prepare(
      GetParam() == TSqlDialect::Kind::SQLite
          ? QStringLiteral("UPDATE T_ITEM SET F_PRICE = 68.50000000001 WHERE F_ID = '001'")
          : QStringLiteral(
                "UPDATE T_ITEM SET F_ADDTIME = F_ADDTIME + INTERVAL '400 microseconds' WHERE F_ID = '001'"));
  TDatabase::Exec(q);
  const TApplyResult r = SaveDelta("T_ITEM", ds->Delta());
  ASSERT_EQ(r.errorCount, 0) << r.message.toStdString();
  auto after = Load("T_ITEM");
  ASSERT_TRUE(after->Locate("F_ID", Variant(QStringLiteral("001"))));
  EXPECT_EQ(after->FieldByName("F_NAME")->AsString(), QStringLiteral("足疗"));
  EXPECT_EQ(after->FieldByName("F_PRICE")->AsCurrency(), Currency::parse("68.5"));

  // An empty text where it read none is a change.
  after->Edit();
  after->FieldByName("F_NAME")->SetAsString(QStringLiteral("足浴"));
  after->Post();
  QSqlQuery empty =
      server.Database().Prepare(QStringLiteral("UPDATE T_ITEM SET F_NOTE = '' WHERE F_ID = '001'"));
  TDatabase::Exec(empty);
  const TApplyResult changed = SaveDelta("T_ITEM", after->Delta());
  EXPECT_EQ(changed.errorCount, 1);
  EXPECT_TRUE(changed.message.contains(QString::fromUtf16(RecordChangedText)))
      << changed.message.toStdString();
}

TEST_P(StorageTest, SaveAllKeepsAllOrNothing) {
  Seed();
  auto items = Load("T_ITEM");
  AddItem(*items, "010", QStringLiteral("新项目"), "10");
  auto lines = Load("T_LINE");
  lines->AppendRecord({Variant("L1"), Variant("010"), Variant(Currency(10))});
  auto amounts = Load("T_TESTAMOUNT");
  amounts->AppendRecord({Variant("B1"), Variant::Null()});  // F_AMOUNT is required: the third table fails

  const TApplyResult bad = SaveAll(SaveAllPacket({{"T_ITEM", items->Delta()},
                                                  {"T_LINE", lines->Delta()},
                                                  {"T_TESTAMOUNT", amounts->Delta()}}));
  EXPECT_EQ(bad.errorCount, 1);
  EXPECT_TRUE(bad.message.startsWith("T_TESTAMOUNT")) << bad.message.toStdString();
  EXPECT_EQ(Count("T_ITEM"), 2);
  EXPECT_EQ(Count("T_LINE"), 0);
  EXPECT_EQ(Count("T_TESTAMOUNT"), 0);

  amounts->Edit();
  amounts->FieldByName("F_AMOUNT")->SetAsCurrency(Currency::parse("5.5"));
  amounts->Post();
  const TApplyResult ok = SaveAll(SaveAllPacket({{"T_ITEM", items->Delta()},
                                                 {"T_LINE", lines->Delta()},
                                                 {"T_TESTAMOUNT", amounts->Delta()}}));
  ASSERT_EQ(ok.errorCount, 0) << ok.message.toStdString();
  EXPECT_TRUE(ok.message.isEmpty());
  EXPECT_EQ(Count("T_ITEM"), 3);
  EXPECT_EQ(Count("T_LINE"), 1);
  EXPECT_EQ(Count("T_TESTAMOUNT"), 1);
  EXPECT_EQ(SaveAll(Variant::Null()).errorCount, 0);
}

// A save-all fails as its first failing table, whatever a later one does (on
// PostgreSQL the rows are answered only with the commit), and keeps none of
// its rows; the next save on the connection commits as usual. The same with
// a packet large enough that its deltas are read side by side.
TEST_P(StorageTest, ASaveAllFailsAsItsFirstFailingTable) {
  Seed();
  for (const int lineCount : {1, 2000}) {
    SCOPED_TRACE(lineCount);
    auto lines = Load("T_LINE");
    for (int i = 0; i < lineCount; ++i)
      lines->AppendRecord({Variant(QStringLiteral("L%1").arg(i)), Variant("001"), Variant(Currency(10))});
    auto items = Load("T_ITEM");
    AddItem(*items, "001", QStringLiteral("重复"), "1");  // a key the table has
    auto amounts = Load("T_TESTAMOUNT");
    amounts->AppendRecord({Variant("B1"), Variant::Null()});  // F_AMOUNT is required
    auto more = Load("T_TESTAMOUNT");
    more->AppendRecord({Variant(QStringLiteral("B%1").arg(lineCount)), Variant(Currency(2))});
    auto tooLong = Load("T_TESTAMOUNT");
    tooLong->AppendRecord({Variant(QString(21, QChar(u'B'))), Variant(Currency(2))});
    const std::pair<QString, Variant> good{"T_LINE", lines->Delta()}, duplicate{"T_ITEM", items->Delta()};
    const TApplyResult alone = SaveAll(SaveAllPacket({good, duplicate}));
    ASSERT_EQ(alone.errorCount, 1);
    ASSERT_TRUE(alone.message.startsWith("T_ITEM: ")) << alone.message.toStdString();
    const struct {
      const char* what;
      std::pair<QString, Variant> after;
    } cases[] = {
        {"a value longer than its column", {"T_TESTAMOUNT", tooLong->Delta()}},
        {"a delta that does not parse", {"T_TESTAMOUNT", Variant(QByteArray("{\"no packet\""))}},
        {"a row the database refuses", {"T_TESTAMOUNT", amounts->Delta()}},
        {"a good row", {"T_TESTAMOUNT", more->Delta()}},
    };
    for (const auto& c : cases) {
      const TApplyResult r = SaveAll(SaveAllPacket({good, duplicate, c.after}));
      EXPECT_EQ(r.errorCount, 1) << c.what;
      EXPECT_EQ(r.message.toStdString(), alone.message.toStdString()) << c.what;
      EXPECT_EQ(Count("T_LINE") + Count("T_TESTAMOUNT"), 0) << c.what;
    }
    // A delta that does not parse fails as its own table, after the rows
    // before it were written and before those after it.
    const TApplyResult broken =
        SaveAll(SaveAllPacket({good,
                               {"T_TESTAMOUNT", Variant(QByteArray("{\"no packet\""))},
                               duplicate,
                               {"T_TESTAMOUNT", more->Delta()}}));
    EXPECT_EQ(broken.errorCount, 1);
    EXPECT_TRUE(broken.message.startsWith("T_TESTAMOUNT: ")) << broken.message.toStdString();
    EXPECT_EQ(Count("T_LINE") + Count("T_TESTAMOUNT"), 0);

    items = Load("T_ITEM");
    AddItem(*items, QStringLiteral("N%1").arg(lineCount), QStringLiteral("新项目"), "1");
    const TApplyResult ok =
        SaveAll(SaveAllPacket({good, {"T_ITEM", items->Delta()}, {"T_TESTAMOUNT", more->Delta()}}));
    ASSERT_EQ(ok.errorCount, 0) << ok.message.toStdString();
    EXPECT_EQ(Count("T_ITEM"), lineCount == 1 ? 3 : 4);
    EXPECT_EQ(Count("T_LINE"), lineCount);
    EXPECT_EQ(Count("T_TESTAMOUNT"), 1);
    auto stored = Load("T_LINE");
    ASSERT_EQ(stored->RecordCount(), lineCount);
    stored->Last();
    EXPECT_EQ(stored->FieldByName("F_MONEY")->AsCurrency(), Currency(10));
    // Emptied for the next size.
    server.Database().Exec(QStringLiteral("DELETE FROM T_LINE"));
    server.Database().Exec(QStringLiteral("DELETE FROM T_TESTAMOUNT"));
  }
}

// A delta of many inserted rows (on PostgreSQL sent without waiting for each
// row's answer) and a changed row after them: all of it stored, or on a
// failure none of it, told as the first failing row's failure even when a
// later row fails before its write is sent.
TEST_P(StorageTest, ManyInsertedRowsAreStoredOrFailAtTheFirstFailingRow) {
  Seed();
  // A repeated key in one wording on either database.
  const QString duplicate = QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"F_ID\" on table \"T_ITEM\"");
  const QString tooLong = QStringLiteral("the value of F_NAME is longer than 50 characters");
  auto delta = [](int duplicateAt, int tooLongAt) {
    TDataPacket p;
    p.Fields = {{"F_ID", ftString, 20, 0, 0, true, false, true}, {"F_NAME", ftWideString, 0}};
    for (int r = 0; r < 1200; ++r) {
      TPacketRow row;
      row.State = TPacketRowState::Inserted;
      // Rows without a name are of a second shape, its statement prepared
      // while rows of the first wait for their answers.
      const Variant name = r == tooLongAt ? Variant(QString(51, QChar(u'茶')))
                           : r % 7 == 3   ? Variant::Null()
                                          : Variant(QStringLiteral("足浴 %1").arg(r));
      row.Values = {Variant(QStringLiteral("n%1").arg(r == duplicateAt ? 0 : r)), name};
      p.Rows.push_back(std::move(row));
    }
    TPacketRow changed;
    changed.State = TPacketRowState::Modified;
    changed.Original = {Variant(QStringLiteral("001")), Variant(QStringLiteral("足浴"))};
    changed.Values = {Variant(QStringLiteral("001")), Variant(QStringLiteral("足疗"))};
    p.Rows.push_back(std::move(changed));
    return Variant(p.ToJson());
  };
  const struct {
    const char* what;
    int duplicateAt, tooLongAt;
    QString text;
  } failures[] = {
      {"a duplicate late in the delta", 1100, -1, duplicate},
      {"a duplicate before a value too long", 30, 40, duplicate},
      {"a value too long before a duplicate", 40, 30, tooLong},
  };
  for (const auto& f : failures) {
    const TApplyResult r = SaveDelta("T_ITEM", delta(f.duplicateAt, f.tooLongAt));
    EXPECT_EQ(r.errorCount, 1) << f.what;
    EXPECT_TRUE(r.message.startsWith("T_ITEM: ") && r.message.contains(f.text)) << f.what << ": " << r.message.toStdString();
    EXPECT_EQ(Count("T_ITEM"), 2) << f.what;
  }
  const TApplyResult ok = SaveDelta("T_ITEM", delta(-1, -1));
  ASSERT_EQ(ok.errorCount, 0) << ok.message.toStdString();
  EXPECT_EQ(Count("T_ITEM"), 1202);
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT F_NAME FROM T_ITEM WHERE F_ID = ?"), {QStringLiteral("n1199")}).toString(),
            QStringLiteral("足浴 1199"));
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT F_NAME FROM T_ITEM WHERE F_ID = ?"), {QStringLiteral("001")}).toString(),
            QStringLiteral("足疗"));
}

// A repeated key of a rule's own statement, by a primary key or a unique
// index of two columns: one wording on either database, naming the table and
// the columns and none of the values.
TEST_P(StorageTest, RepeatedKeyOfAStatementIsToldInOneWording) {
  TDatabase& db = server.Database();
  db.Exec(QStringLiteral("CREATE TABLE T_TWOKEY (F_ID VARCHAR(10) PRIMARY KEY, F_A VARCHAR(20), F_B INTEGER)"));
  db.Exec(QStringLiteral("CREATE UNIQUE INDEX UX_TWOKEY ON T_TWOKEY (F_A, F_B)"));
  db.Exec(QStringLiteral("INSERT INTO T_TWOKEY (F_ID, F_A, F_B) VALUES ('k1', '13900001111', 1)"));
  const struct {
    const char* sql;
    const char* columns;
  } cases[] = {
      {"INSERT INTO T_TWOKEY (F_ID, F_A, F_B) VALUES ('k1', 'x', 2)", "F_ID"},
      {"INSERT INTO T_TWOKEY (F_ID, F_A, F_B) VALUES ('k2', '13900001111', 1)", "F_A, F_B"},
      {"UPDATE T_TWOKEY SET F_ID = 'k1' WHERE F_ID = 'k1x'", "F_ID"},
  };
  db.Exec(QStringLiteral("INSERT INTO T_TWOKEY (F_ID, F_A, F_B) VALUES ('k1x', 'y', 3)"));
  for (const auto& c : cases) {
    try {
      db.Exec(QString::fromLatin1(c.sql));
      ADD_FAILURE() << c.sql << " was stored";
    } catch (const EStorageError& e) {
      EXPECT_EQ(e.Message(), UniqueViolationText("T_TWOKEY", c.columns)) << c.sql;
      EXPECT_FALSE(e.Message().contains(QLatin1String("139"))) << c.sql;
    }
  }
  db.Exec(QStringLiteral("DROP TABLE T_TWOKEY"));
}

// A column is found by its name in any letter case, as the database reports
// it or not (PostgreSQL reports unquoted names in lower case), and a delta
// naming the columns so is saved.
TEST_P(StorageTest, ColumnsAreFoundByTheirNamesInAnyLetterCase) {
  server.Database().ExecuteScript(
      QStringLiteral("CREATE TABLE T_CASED (F_ID VARCHAR(20) NOT NULL PRIMARY KEY, F_ExpenseCardID VARCHAR(20))"));
  server.Database().ReloadCatalog();
  const TTableInfo* t = server.Database().Catalog().Table(QStringLiteral("t_cased"));
  ASSERT_NE(t, nullptr);
  const TColumnInfo* card = t->Column(QStringLiteral("F_ExpenseCardID"));
  ASSERT_NE(card, nullptr);
  for (const char* name : {"F_EXPENSECARDID", "f_expensecardid", "F_expenseCARDid"})
    EXPECT_EQ(t->Column(QString::fromLatin1(name)), card) << name;
  EXPECT_EQ(t->Column(QStringLiteral("f_id")), t->Column(QStringLiteral("F_ID")));
  EXPECT_NE(t->Column(QStringLiteral("f_id")), nullptr);
  for (const char* name : {"F_EXPENSECARD", "F_EXPENSECARDID2", ""})
    EXPECT_EQ(t->Column(QString::fromLatin1(name)), nullptr) << name;

  TDataPacket delta;
  delta.Fields = {{"f_id", ftString, 20, 0, 0, true, false, true}, {"F_EXPENSECARDID", ftString, 20}};
  TPacketRow row;
  row.State = TPacketRowState::Inserted;
  row.Values = {Variant(QStringLiteral("C1")), Variant(QStringLiteral("卡01"))};
  delta.Rows.push_back(row);
  ASSERT_EQ(SaveDelta("T_CASED", Variant(delta.ToJson())).errorCount, 0);
  auto saved = Load("T_CASED");
  ASSERT_TRUE(saved->Locate("F_ID", Variant(QStringLiteral("C1"))));
  EXPECT_EQ(saved->FieldByName("F_EXPENSECARDID")->AsString(), QStringLiteral("卡01"));
}

// A write the database refuses only at the commit (a deferred foreign key)
// fails its save with the database's text and keeps none of its rows,
// whether all of the save's writes waited for the commit (on PostgreSQL its
// sync alone ends the transaction) or a changed row ran before them; the
// next save on the connection commits.
TEST_P(StorageTest, AWriteRefusedAtTheCommitFailsItsSaveWhole) {
  Seed();
  server.Database().ExecuteScript(
      QStringLiteral("CREATE TABLE T_DEFERRED (F_ID VARCHAR(20) NOT NULL PRIMARY KEY, F_ITEMID VARCHAR(20) "
                     "REFERENCES T_ITEM (F_ID) DEFERRABLE INITIALLY DEFERRED)"));
  server.Database().ReloadCatalog();
  auto seeded = Load("T_DEFERRED");
  seeded->AppendRecord({Variant("D1"), Variant("001")});
  ASSERT_EQ(SaveDelta("T_DEFERRED", seeded->Delta()).errorCount, 0);
  const QString refused = GetParam() == TSqlDialect::Kind::SQLite
                              ? QStringLiteral("FOREIGN KEY constraint failed")
                              : QStringLiteral("(23503)");
  for (const bool changedFirst : {false, true}) {
    auto ds = Load("T_DEFERRED");
    if (changedFirst) {
      ASSERT_TRUE(ds->Locate("F_ID", Variant(QStringLiteral("D1"))));
      ds->Edit();
      ds->FieldByName("F_ITEMID")->SetAsString(QStringLiteral("002"));
      ds->Post();
    }
    ds->AppendRecord({Variant("D2"), Variant("no such item")});
    const TApplyResult r = SaveDelta("T_DEFERRED", ds->Delta());
    EXPECT_EQ(r.errorCount, 1) << changedFirst;
    EXPECT_TRUE(r.message.contains(refused)) << changedFirst << ": " << r.message.toStdString();
    EXPECT_EQ(Count("T_DEFERRED"), 1) << changedFirst;
    EXPECT_EQ(server.Database()
                  .Scalar(QStringLiteral("SELECT F_ITEMID FROM T_DEFERRED WHERE F_ID = 'D1'"))
                  .toString(),
              QStringLiteral("001"))
        << changedFirst;
  }
  auto ds = Load("T_DEFERRED");
  ds->AppendRecord({Variant("D2"), Variant("002")});
  const TApplyResult ok = SaveDelta("T_DEFERRED", ds->Delta());
  ASSERT_EQ(ok.errorCount, 0) << ok.message.toStdString();
  EXPECT_EQ(Count("T_DEFERRED"), 2);
}

// Texts are stored as the packet carries them, whether it wrote them as
// they are or with escapes, and their length is counted in characters as
// the workstation counts them (a character beyond the basic plane counts
// two), through a save-all and a single delta alike.
TEST_P(StorageTest, DeltaTextsAreStoredAsSentAndMeasuredAsTheWorkstationDoes) {
  const QString wide = QString::fromUtf16(u"\U00020000");  // two UTF-16 units
  const QString texts[] = {
      QStringLiteral("plain"),
      QStringLiteral("足浴 项目"),
      wide + QStringLiteral("足"),
      QStringLiteral("a\"b\\c\nd\te/"),
      QStringLiteral("x") + QChar(u'\x01') + QStringLiteral("足"),
      wide.repeated(25),  // 50 units: the column's size
  };
  auto delta = [](const QString& prefix, const std::vector<QString>& names) {
    TDataPacket p;
    p.Fields = {{"F_ID", ftString, 20, 0, 0, true, false, true}, {"F_NAME", ftWideString, 0}};
    for (size_t i = 0; i < names.size(); ++i) {
      TPacketRow row;
      row.State = TPacketRowState::Inserted;
      row.Values = {Variant(prefix + QString::number(i)), Variant(names[i])};
      p.Rows.push_back(std::move(row));
    }
    return Variant(p.ToJson());
  };
  const std::vector<QString> names(std::begin(texts), std::end(texts));
  ASSERT_EQ(SaveAll(SaveAllPacket({{"T_ITEM", delta("a", names)}})).errorCount, 0);
  ASSERT_EQ(SaveDelta("T_ITEM", delta("d", names)).errorCount, 0);
  for (const char* prefix : {"a", "d"})
    for (size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(server.Database()
                    .Scalar(QStringLiteral("SELECT F_NAME FROM T_ITEM WHERE F_ID = ?"),
                            {QString::fromLatin1(prefix) + QString::number(i)})
                    .toString(),
                names[i])
          << prefix << i;
  const QString tooLong = QStringLiteral("T_ITEM: the value of F_NAME is longer than 50 characters");
  const std::vector<QString> longer{QStringLiteral("fits"), wide.repeated(25) + QStringLiteral("x")};
  const TApplyResult all = SaveAll(SaveAllPacket({{"T_ITEM", delta("b", longer)}}));
  EXPECT_EQ(all.errorCount, 1);
  EXPECT_EQ(all.message, tooLong);
  const TApplyResult one = SaveDelta("T_ITEM", delta("e", longer));
  EXPECT_EQ(one.errorCount, 1);
  EXPECT_EQ(one.message, tooLong);
  EXPECT_EQ(server.Database()
                .Scalar(QStringLiteral("SELECT COUNT(*) FROM T_ITEM WHERE F_ID IN ('b0', 'e0')"))
                .toInt(),
            0);
}

TEST_P(StorageTest, DeltaNumbersAreStoredAsTheirValuesBind) {
  const struct {
    const char* price;
    TFieldType qtyType;
    int64_t qty;
    const char* stored;  // SQLite's storage class and literal of each
  } cases[] = {
      {"128", ftInteger, 3, "integer 128 integer 3"},
      {"68.5", ftSmallint, -7, "real 68.5 integer -7"},
      {"-0.0001", ftLargeint, 2147483647, "real -0.0001 integer 2147483647"},
      {"-3", ftInteger, 0, "integer -3 integer 0"},
  };
  auto delta = [&](const QString& prefix) {
    std::vector<Variant> all;
    for (size_t i = 0; i < std::size(cases); ++i) {
      TDataPacket p;
      p.Fields = {{"F_ID", ftString, 20, 0, 0, true, false, true},
                  {"F_PRICE", ftCurrency},
                  {"F_QTY", cases[i].qtyType}};
      TPacketRow row;
      row.State = TPacketRowState::Inserted;
      row.Values = {Variant(prefix + QString::number(i)), Variant(Currency::parse(cases[i].price)),
                    cases[i].qtyType == ftLargeint ? Variant(cases[i].qty) : Variant(int32_t(cases[i].qty))};
      p.Rows.push_back(std::move(row));
      all.push_back(Variant(p.ToJson()));
    }
    return all;
  };
  const std::vector<Variant> viaAll = delta("a"), viaOne = delta("d");
  for (size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_EQ(SaveAll(SaveAllPacket({{"T_ITEM", viaAll[i]}})).errorCount, 0) << i;
    ASSERT_EQ(SaveDelta("T_ITEM", viaOne[i]).errorCount, 0) << i;
  }
  const bool sqlite = GetParam() == TSqlDialect::Kind::SQLite;
  for (const char* prefix : {"a", "d"})
    for (size_t i = 0; i < std::size(cases); ++i) {
      const QVariantList key{QString::fromLatin1(prefix) + QString::number(i)};
      QSqlQuery q =
          server.Database().Exec(QStringLiteral("SELECT F_PRICE, F_QTY FROM T_ITEM WHERE F_ID = ?"), key);
      ASSERT_TRUE(q.next());
      EXPECT_EQ(Currency::parse(q.value(0).toString()), Currency::parse(cases[i].price)) << prefix << i;
      EXPECT_EQ(q.value(1).toLongLong(), cases[i].qty) << prefix << i;
      if (sqlite)
        EXPECT_EQ(
            server.Database()
                .Scalar(QStringLiteral("SELECT typeof(F_PRICE) || ' ' || quote(F_PRICE) || ' ' || "
                                       "typeof(F_QTY) || ' ' || quote(F_QTY) FROM T_ITEM WHERE F_ID = ?"),
                        key)
                .toString(),
            QString::fromLatin1(cases[i].stored))
            << prefix << i;
    }
}

TEST_P(StorageTest, NamesInDeltasAreCheckedAgainstTheCatalog) {
  auto items = Load("T_ITEM");
  AddItem(*items, "020", "x", "1");
  const Variant delta = items->Delta();
  struct Case {
    const char* table;
    const char* text;
  };
  for (const Case& k : {Case{"T_NOSUCH", "Table T_NOSUCH does not exist"},
                        Case{"T_ITEM; DROP TABLE T_LINE", "is not a table name"},
                        Case{"t_item\" --", "is not a table name"}}) {
    const TApplyResult r = SaveDelta(QString::fromUtf8(k.table), delta);
    EXPECT_EQ(r.errorCount, 1);
    EXPECT_TRUE(r.message.contains(QString::fromUtf8(k.text))) << r.message.toStdString();
  }
  // A delta field that is no column of the table (a joined column) is left
  // out; table names match in any letter case.
  TClientDataSet extra;
  extra.AddField("F_ID", ftString, 20);
  extra.AddField("F_AMOUNT", ftCurrency);
  extra.AddField("F_ROOMNAME", ftString, 20);
  extra.CreateDataSet();
  extra.AppendRecord({Variant("B9"), Variant(Currency(3)), Variant("1号房")});
  const TApplyResult r = SaveDelta("t_testamount", extra.Delta());
  EXPECT_EQ(r.errorCount, 0) << r.message.toStdString();
  EXPECT_EQ(Count("T_TESTAMOUNT"), 1);
  EXPECT_EQ(Count("T_LINE"), 0);
}

TEST_P(StorageTest, ConcurrentSavesAllSucceed) {
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      try {
        auto own = server.Connect();
        for (int i = 0; i < 10; ++i) {
          TClientDataSet ds;
          ds.AddField("F_ID", ftString, 20);
          ds.AddField("F_ITEMID", ftString, 20);
          ds.AddField("F_MONEY", ftCurrency);
          ds.CreateDataSet();
          ds.AppendRecord({Variant(QStringLiteral("T%1-%2").arg(t).arg(i)), Variant("001"), Variant(Currency(i))});
          if (SaveAll(SaveAllPacket({{"T_LINE", ds.Delta()}}), own.get()).errorCount != 0) ++failures;
        }
      } catch (const std::exception&) {
        ++failures;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(Count("T_LINE"), 40);
}

// Saves that queue while the write lock is held are committed together, in
// one transaction on one thread, each in a savepoint of its own: the failing
// ones (a record changed, a required column left empty, a refusal) are
// rolled back alone and answered with their own error, the others are saved
// and see their own writes and those committed before them.
TEST_P(StorageTest, SavesQueuedTogetherCommitTogetherAndFailAlone) {
  if (GetParam() != TSqlDialect::Kind::SQLite) GTEST_SKIP() << "PostgreSQL's writers need no queue";
  Seed();
  TDatabase& db = server.Database();
  auto stale = Load("T_ITEM");
  ASSERT_TRUE(stale->Locate("F_ID", Variant(QStringLiteral("001"))));
  stale->Edit();
  stale->FieldByName("F_NOTE")->SetAsString(QStringLiteral("旧"));
  stale->Post();
  auto rowOf = [](const char* table, const char* id, const Variant& amount) {
    TClientDataSet ds;
    ds.AddField("F_ID", ftString, 20);
    ds.AddField(QString::fromLatin1(table) == "T_LINE" ? "F_ITEMID" : "F_AMOUNT",
                QString::fromLatin1(table) == "T_LINE" ? ftString : ftCurrency, 20);
    ds.CreateDataSet();
    ds.AppendRecord({Variant(id), amount});
    return ds.Delta();
  };
  std::vector<TCall> calls = {
      {"T_LINE", rowOf("T_LINE", "Q1", Variant("001")), 0, {}, {}},
      {"T_ITEM", stale->Delta(), 1, QString::fromUtf16(RecordChangedText), {}},
      {"T_TESTAMOUNT", rowOf("T_TESTAMOUNT", "Q2", Variant::Null()), 1, "NOT NULL", {}},
      {"T_LINE", rowOf("T_LINE", "Q3", Variant("002")), 0, {}, {}},
  };
  std::vector<std::unique_ptr<TSQLConnection>> conns;
  for (size_t i = 0; i < calls.size(); ++i) conns.push_back(server.Connect());

  // This thread holds the write lock; its change is committed before the saves.
  std::optional<TWriteTransaction> hold(std::in_place, db);
  db.Exec(QStringLiteral("UPDATE T_ITEM SET F_NAME = '足疗' WHERE F_ID = '001'"));
  std::vector<std::thread> threads;
  for (size_t i = 0; i < calls.size(); ++i)
    threads.emplace_back([&, i] { calls[i].answer = SaveDelta(calls[i].table, calls[i].delta, conns[i].get()); });
  auto insertLine = [&](const char* id) {
    db.Exec(QStringLiteral("INSERT INTO T_LINE (F_ID, F_ITEMID) VALUES (?, '001')"), {QString::fromLatin1(id)});
  };
  TApplyResult refused, reader;
  std::thread::id refusedOn, readerOn;
  QString seen;
  TSaveSteps refusal;
  refusal.statements = [&] {
    refusedOn = std::this_thread::get_id();
    insertLine("R1");
    throw ESaveRefusal(2, QStringLiteral("两行被拒"));
  };
  TSaveSteps reading;
  reading.statements = [&] {
    readerOn = std::this_thread::get_id();
    insertLine("R2");
    seen = db.Scalar(QStringLiteral("SELECT F_NAME FROM T_ITEM WHERE F_ID = '001'")).toString() + u'/' +
           db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_LINE WHERE F_ID = 'R2'")).toString();
  };
  std::thread::id refusalCaller, readerCaller;
  threads.emplace_back([&] {
    refusalCaller = std::this_thread::get_id();
    refused = RunSave(db, refusal);
  });
  threads.emplace_back([&] {
    readerCaller = std::this_thread::get_id();
    reader = RunSave(db, reading);
  });
  {
    TWriteQueue& q = *db.WriteQueue();
    std::unique_lock lock(q.mutex);
    EXPECT_TRUE(q.queued.wait_for(lock, std::chrono::seconds(60), [&] { return q.saves.size() == threads.size(); }));
  }
  hold->Commit();
  hold.reset();
  for (auto& t : threads) t.join();

  for (const TCall& c : calls) {
    EXPECT_EQ(c.answer.errorCount, c.errors) << c.table.toStdString() << ": " << c.answer.message.toStdString();
    EXPECT_TRUE(c.answer.message.contains(c.text)) << c.answer.message.toStdString();
  }
  EXPECT_EQ(refused.errorCount, 2);
  EXPECT_EQ(refused.message, QStringLiteral("两行被拒"));
  EXPECT_EQ(reader.errorCount, 0) << reader.message.toStdString();
  EXPECT_EQ(seen, QStringLiteral("足疗/1"));
  EXPECT_EQ(refusedOn, readerOn);
  EXPECT_TRUE(refusedOn != refusalCaller || readerOn != readerCaller);
  EXPECT_EQ(Count("T_LINE WHERE F_ID IN ('Q1', 'Q3', 'R2')"), 3);
  EXPECT_EQ(Count("T_LINE"), 3);
  EXPECT_EQ(Count("T_TESTAMOUNT"), 0);
  EXPECT_EQ(Count("T_ITEM WHERE F_NOTE IS NOT NULL"), 0);
}

// A queued save is answered only after the commit that holds it: at its
// answer another connection sees its row, and a failing neighbour in the
// same commit takes none of it along.
TEST_P(StorageTest, QueuedSavesAreAnsweredOnlyWhenTheirRowsAreCommitted) {
  if (GetParam() != TSqlDialect::Kind::SQLite) GTEST_SKIP() << "PostgreSQL's writers need no queue";
  TDatabase& db = server.Database();
  // Whether another connection sees the line now.
  auto committed = [&](const QString& id) {
    sqlite3* other = nullptr;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(db.Settings().file).constData(), &other, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(other, "SELECT COUNT(*) FROM T_LINE WHERE F_ID = ?", -1, &st, nullptr);
    const QByteArray key = id.toUtf8();
    sqlite3_bind_text(st, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
    const bool seen = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 1;
    sqlite3_finalize(st);
    sqlite3_close(other);
    return seen;
  };
  constexpr int saves = 6;
  std::vector<TApplyResult> answers(saves);
  std::vector<int> seenAtAnswer(saves, -1);
  std::optional<TWriteTransaction> hold(std::in_place, db);
  std::vector<std::thread> threads;
  for (int i = 0; i < saves; ++i)
    threads.emplace_back([&, i] {
      const QString id = QStringLiteral("C%1").arg(i);
      TSaveSteps steps;
      steps.statements = [&, id, i] {
        db.Exec(QStringLiteral("INSERT INTO T_LINE (F_ID, F_ITEMID) VALUES (?, '001')"), {id});
        if (i == 2) throw std::runtime_error("第三笔失败");
      };
      answers[size_t(i)] = RunSave(db, steps);
      seenAtAnswer[size_t(i)] = committed(id) ? 1 : 0;
    });
  {
    TWriteQueue& q = *db.WriteQueue();
    std::unique_lock lock(q.mutex);
    EXPECT_TRUE(q.queued.wait_for(lock, std::chrono::seconds(60), [&] { return q.saves.size() == size_t(saves); }));
  }
  hold->Commit();
  hold.reset();
  for (auto& t : threads) t.join();
  for (int i = 0; i < saves; ++i) {
    EXPECT_EQ(answers[size_t(i)].errorCount, i == 2 ? 1 : 0) << i << ": " << answers[size_t(i)].message.toStdString();
    EXPECT_EQ(seenAtAnswer[size_t(i)], i == 2 ? 0 : 1) << i;
  }
  EXPECT_EQ(answers[2].message, QStringLiteral("第三笔失败"));
  EXPECT_EQ(Count("T_LINE"), saves - 1);
}

// A save that finds the write queue idle commits on its caller's thread,
// in a transaction of its own, and is answered after its commit; a failing
// one leaves nothing; a save that comes while one holds the lock waits in
// the queue for the writer.
TEST_P(StorageTest, ASaveOnAnIdleQueueCommitsOnItsOwnThread) {
  if (GetParam() != TSqlDialect::Kind::SQLite) GTEST_SKIP() << "PostgreSQL's writers need no queue";
  TDatabase& db = server.Database();
  auto insert = [&](const QString& id) {
    db.Exec(QStringLiteral("INSERT INTO T_LINE (F_ID, F_ITEMID) VALUES (?, '001')"), {id});
  };
  std::thread::id ranOn, queuedOn;
  TSaveSteps alone;
  alone.statements = [&] {
    ranOn = std::this_thread::get_id();
    insert(QStringLiteral("I1"));
  };
  TApplyResult first, queued;
  // A write of the server's own may hold the lock for a moment: a few tries.
  bool own = false;
  for (int attempt = 0; attempt < 5 && !own; ++attempt) {
    db.Exec(QStringLiteral("DELETE FROM T_LINE WHERE F_ID = 'I1'"));
    std::thread caller([&] {
      first = RunSave(db, alone);
      own = ranOn == std::this_thread::get_id() && Count("T_LINE WHERE F_ID = 'I1'") == 1;
    });
    caller.join();
    EXPECT_EQ(first.errorCount, 0) << first.message.toStdString();
  }
  EXPECT_TRUE(own);

  TSaveSteps failing;
  failing.statements = [&] {
    insert(QStringLiteral("I2"));
    throw std::runtime_error("不存");
  };
  const TApplyResult failed = RunSave(db, failing);
  EXPECT_EQ(failed.errorCount, 1);
  EXPECT_EQ(failed.message, QStringLiteral("不存"));
  EXPECT_EQ(Count("T_LINE WHERE F_ID = 'I2'"), 0);

  // While a save holds the lock, the next one queues for the writer.
  std::atomic<bool> release{false};
  TSaveSteps holding;
  holding.statements = [&] {
    insert(QStringLiteral("I3"));
    while (!release) std::this_thread::yield();
  };
  TSaveSteps next;
  next.statements = [&] {
    queuedOn = std::this_thread::get_id();
    insert(QStringLiteral("I4"));
  };
  TApplyResult held;
  std::thread holder([&] { held = RunSave(db, holding); });
  TWriteQueue& q = *db.WriteQueue();
  {
    std::unique_lock lock(q.mutex);
    while (!q.held) {
      lock.unlock();
      std::this_thread::yield();
      lock.lock();
    }
  }
  std::thread::id nextCaller;
  std::thread waiter([&] {
    nextCaller = std::this_thread::get_id();
    queued = RunSave(db, next);
  });
  {
    std::unique_lock lock(q.mutex);
    EXPECT_TRUE(q.queued.wait_for(lock, std::chrono::seconds(60), [&] { return q.saves.size() == 1; }));
  }
  release = true;
  holder.join();
  waiter.join();
  EXPECT_EQ(held.errorCount, 0) << held.message.toStdString();
  EXPECT_EQ(queued.errorCount, 0) << queued.message.toStdString();
  EXPECT_NE(queuedOn, nextCaller);
  EXPECT_EQ(Count("T_LINE WHERE F_ID IN ('I1', 'I3', 'I4')"), 3);
}

// PostgreSQL: saves of deltas that come while another is in flight queue,
// and the writer thread commits them in one transaction on its connection.
// A group that holds a failing save (a record changed, a key taken, a
// refusal) is rolled back and each of its saves runs again alone on its
// caller's thread: the failing ones get their own answers, the others commit.
TEST_P(StorageTest, PostgresSavesInFlightCommitTogetherAndFailAlone) {
  if (GetParam() != TSqlDialect::Kind::PostgreSQL) GTEST_SKIP() << "SQLite's queue has tests of its own";
  Seed();
  TDatabase& db = server.Database();
  TWriteQueue& q = *db.SaveQueue();
  // A save of deltas made on this process: it inserts its line, waits for
  // `hold` (when given) and refuses with `refusal` errors (when not 0).
  struct TOwn {
    TOwn(const QString& aId, int aRefusal = 0) : id(aId), refusal(aRefusal) {}
    QString id;
    int refusal;
    std::vector<std::thread::id> ranOn;
    std::thread::id caller;
    TApplyResult answer;
    uint64_t writes = 0;
  };
  auto start = [&](TOwn& o, std::atomic<bool>* hold) {
    return std::thread([&db, &o, hold] {
      o.caller = std::this_thread::get_id();
      TSaveSteps steps;
      steps.deltasOnly = true;
      steps.statements = [&db, &o, hold] {
        o.ranOn.push_back(std::this_thread::get_id());
        db.Exec(QStringLiteral("INSERT INTO T_LINE (F_ID, F_ITEMID) VALUES (?, '001')"), {o.id});
        while (hold && !*hold) std::this_thread::yield();
        if (o.refusal) throw ESaveRefusal(o.refusal, QStringLiteral("两行被拒"));
      };
      const uint64_t before = TDatabase::ThreadWrites();
      o.answer = RunSave(db, steps);
      o.writes = TDatabase::ThreadWrites() - before;
    });
  };
  auto until = [&](const std::function<bool()>& ready) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::unique_lock lock(q.mutex);
    while (!ready() && std::chrono::steady_clock::now() < end) {
      lock.unlock();
      std::this_thread::yield();
      lock.lock();
    }
    EXPECT_TRUE(ready());
  };
  // One save runs alone and the writer commits another, both held, while
  // `queue` starts the round's saves; they are let go once these all wait.
  std::thread::id writer;
  auto round = [&](const QString& name, size_t saves,
                   const std::function<void(std::vector<std::thread>&)>& queue) {
    std::atomic<bool> go{false};
    TOwn alone{name + QStringLiteral("A")}, first{name + QStringLiteral("W")};
    std::vector<std::thread> threads;
    threads.push_back(start(alone, &go));
    until([&] { return q.alone == 1; });
    threads.push_back(start(first, &go));
    until([&] { return q.grouping && q.saves.empty(); });
    queue(threads);
    until([&] { return q.saves.size() == saves; });
    go = true;
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(alone.answer.errorCount, 0) << alone.answer.message.toStdString();
    EXPECT_EQ(first.answer.errorCount, 0) << first.answer.message.toStdString();
    EXPECT_EQ(alone.ranOn, std::vector<std::thread::id>{alone.caller});
    ASSERT_EQ(first.ranOn.size(), 1u);
    EXPECT_NE(first.ranOn[0], first.caller);
    writer = first.ranOn[0];
  };

  // A group of good saves: each runs once, on the writer's thread, and is
  // counted on its caller's.
  std::vector<TOwn> good = {{QStringLiteral("G1")}, {QStringLiteral("G2")}, {QStringLiteral("G3")}};
  auto lineOf = [](const char* id, const char* item) {
    TClientDataSet ds;
    ds.AddField("F_ID", ftString, 20);
    ds.AddField("F_ITEMID", ftString, 20);
    ds.CreateDataSet();
    ds.AppendRecord({Variant(id), Variant(item)});
    return ds.Delta();
  };
  auto conn1 = server.Connect();
  TApplyResult q1;
  round(QStringLiteral("R1"), good.size() + 1, [&](std::vector<std::thread>& threads) {
    for (TOwn& o : good) threads.push_back(start(o, nullptr));
    threads.emplace_back([&] { q1 = SaveDelta("T_LINE", lineOf("Q1", "001"), conn1.get()); });
  });
  EXPECT_EQ(q1.errorCount, 0) << q1.message.toStdString();
  for (const TOwn& o : good) {
    EXPECT_EQ(o.answer.errorCount, 0) << o.id.toStdString() << ": " << o.answer.message.toStdString();
    EXPECT_EQ(o.ranOn, std::vector<std::thread::id>{writer}) << o.id.toStdString();
    EXPECT_GE(o.writes, 1u) << o.id.toStdString();
  }

  // A group with failing saves: the group is rolled back, each runs again
  // alone.
  auto stale = Load("T_ITEM");
  ASSERT_TRUE(stale->Locate("F_ID", Variant(QStringLiteral("001"))));
  stale->Edit();
  stale->FieldByName("F_NOTE")->SetAsString(QStringLiteral("旧"));
  stale->Post();
  db.Exec(QStringLiteral("UPDATE T_ITEM SET F_NAME = '足疗' WHERE F_ID = '001'"));
  auto taken = Load("T_ITEM");
  AddItem(*taken, "002", QStringLiteral("重复"), "1");
  std::vector<TCall> calls = {
      {"T_LINE", lineOf("Q2", "002"), 0, {}, {}},
      {"T_ITEM", stale->Delta(), 1, QString::fromUtf16(RecordChangedText), {}},
      {"T_ITEM", taken->Delta(), 1, UniqueViolationText("T_ITEM", "F_ID"), {}},
  };
  std::vector<std::unique_ptr<TSQLConnection>> conns;
  for (size_t i = 0; i < calls.size(); ++i) conns.push_back(server.Connect());
  TOwn kept{QStringLiteral("G4")}, refused{QStringLiteral("X1"), 2};
  // The good save first in the group, so that it ran before the group failed.
  round(QStringLiteral("R2"), calls.size() + 2, [&](std::vector<std::thread>& threads) {
    threads.push_back(start(kept, nullptr));
    until([&] { return q.saves.size() == 1; });
    for (size_t i = 0; i < calls.size(); ++i)
      threads.emplace_back(
          [&, i] { calls[i].answer = SaveDelta(calls[i].table, calls[i].delta, conns[i].get()); });
    threads.push_back(start(refused, nullptr));
  });
  for (const TCall& c : calls) {
    EXPECT_EQ(c.answer.errorCount, c.errors)
        << c.table.toStdString() << ": " << c.answer.message.toStdString();
    EXPECT_TRUE(c.answer.message.contains(c.text)) << c.answer.message.toStdString();
  }
  EXPECT_EQ(kept.answer.errorCount, 0) << kept.answer.message.toStdString();
  EXPECT_EQ(kept.ranOn, (std::vector<std::thread::id>{writer, kept.caller}));
  EXPECT_GE(kept.writes, 1u);
  EXPECT_EQ(refused.answer.errorCount, 2);
  EXPECT_EQ(refused.answer.message, QStringLiteral("两行被拒"));

  // The writer's connection serves the next group.
  std::vector<TOwn> after = {{QStringLiteral("G5")}, {QStringLiteral("G6")}};
  round(QStringLiteral("R3"), after.size(), [&](std::vector<std::thread>& threads) {
    for (TOwn& o : after) threads.push_back(start(o, nullptr));
  });
  for (const TOwn& o : after) {
    EXPECT_EQ(o.answer.errorCount, 0) << o.id.toStdString() << ": " << o.answer.message.toStdString();
    EXPECT_EQ(o.ranOn, std::vector<std::thread::id>{writer}) << o.id.toStdString();
  }
  EXPECT_EQ(
      Count("T_LINE WHERE F_ID IN ('R1A', 'R1W', 'G1', 'G2', 'G3', 'Q1', 'R2A', 'R2W', 'Q2', 'G4', 'R3A', "
            "'R3W', 'G5', 'G6')"),
      14);
  EXPECT_EQ(Count("T_LINE"), 14);
  EXPECT_EQ(Count("T_ITEM"), 2);
  EXPECT_EQ(Count("T_ITEM WHERE F_NOTE IS NOT NULL OR F_NAME = '重复'"), 0);
}

// A save inside another save on the same thread (a rule calling another's)
// is a savepoint of the outer one: a failing inner save is undone alone and
// the outer commits the rest; a failing outer save undoes its inner ones too.
TEST_P(StorageTest, SaveInsideASaveIsASavepointOfIt) {
  TDatabase& db = server.Database();
  auto insertLine = [&](const QString& id) {
    db.Exec(QStringLiteral("INSERT INTO T_LINE (F_ID, F_ITEMID) VALUES (?, '001')"), {id});
  };
  auto steps = [&](const QString& id, const char* failure, std::function<void()> inner = {}) {
    TSaveSteps s;
    s.statements = [=] {
      insertLine(id);
      if (inner) inner();
      if (failure) throw std::runtime_error(failure);
    };
    return s;
  };
  TApplyResult good, bad;
  const TApplyResult outer = RunSave(db, steps("O1", nullptr, [&] {
                                       good = RunSave(db, steps("N1", nullptr));
                                       bad = RunSave(db, steps("N2", "inner failed"));
                                     }));
  EXPECT_EQ(outer.errorCount, 0) << outer.message.toStdString();
  EXPECT_EQ(good.errorCount, 0);
  EXPECT_EQ(bad.errorCount, 1);
  EXPECT_EQ(bad.message, QStringLiteral("inner failed"));
  const TApplyResult failed = RunSave(db, steps("O2", "outer failed", [&] { good = RunSave(db, steps("N3", nullptr)); }));
  EXPECT_EQ(failed.errorCount, 1);
  EXPECT_EQ(failed.message, QStringLiteral("outer failed"));
  EXPECT_EQ(Count("T_LINE WHERE F_ID IN ('O1', 'N1')"), 2);
  EXPECT_EQ(Count("T_LINE"), 2);
}

// A cache of reads keeps its value while no table it reads was written: each
// kind of statement raises the generation of the tables it writes, a
// statement whose table is not known raises every table's, and a commit
// raises the transaction's tables again (other connections see the rows only
// then).
TEST_P(StorageTest, WritesRaiseTheGenerationOfTheTablesTheyWrite) {
  TDatabase& db = server.Database();
  struct TCase {
    const char* sql;
    bool item, line;
  };
  const TCase cases[] = {
      {"INSERT INTO T_ITEM (F_ID, F_NAME) VALUES ('g1', 'a')", true, false},
      {"  /* a note */ update t_item SET F_NAME = 'b' WHERE F_ID = 'g1'", true, false},
      {"-- a note\nDELETE FROM T_ITEM WHERE F_ID = 'g1'", true, false},
      {"INSERT INTO T_LINE (F_ID, F_ITEMID) VALUES ('g1', 'x')", false, true},
      {"DELETE FROM T_LINE WHERE F_ID = 'g1'", false, true},
      {"SELECT F_ID FROM T_ITEM", false, false},
      {"CREATE TABLE T_GENERATIONTEST (F_ID INTEGER)", true, true},
      {"DROP TABLE T_GENERATIONTEST", true, true},
  };
  const QStringList item{QStringLiteral("T_ITEM")}, line{QStringLiteral("T_LINE")};
  for (const TCase& c : cases) {
    const uint64_t itemBefore = TDatabase::WriteGenerationOf(item), lineBefore = TDatabase::WriteGenerationOf(line);
    db.Exec(QString::fromUtf8(c.sql));
    EXPECT_EQ(TDatabase::WriteGenerationOf(item) != itemBefore, c.item) << c.sql;
    EXPECT_EQ(TDatabase::WriteGenerationOf(line) != lineBefore, c.line) << c.sql;
  }
  // A read that fails wrote nothing, on either database.
  const uint64_t everyBefore = TDatabase::WriteGeneration();
  for (const char* sql : {"SELECT F_NOSUCHCOLUMN FROM T_ITEM", "SELECT F_ID FROM T_NOSUCHTABLE"}) {
    EXPECT_THROW(db.Exec(QString::fromUtf8(sql)), EStorageError) << sql;
    EXPECT_THROW(
        {
          QSqlQuery q = db.Prepare(QString::fromUtf8(sql));
          TDatabase::Exec(q);
        },
        EStorageError)
        << sql;
  }
  EXPECT_EQ(TDatabase::WriteGeneration(), everyBefore);

  TWriteTransaction tx(db);
  db.Exec(QStringLiteral("INSERT INTO T_ITEM (F_ID, F_NAME) VALUES ('g2', 'a')"));
  const uint64_t inside = TDatabase::WriteGenerationOf(item), lineInside = TDatabase::WriteGenerationOf(line);
  tx.Commit();
  EXPECT_GT(TDatabase::WriteGenerationOf(item), inside);
  EXPECT_EQ(TDatabase::WriteGenerationOf(line), lineInside);
  const uint64_t before = TDatabase::WriteGenerationOf(line);
  TDatabase::RaiseWriteGenerationFromOutside();
  EXPECT_GT(TDatabase::WriteGenerationOf(line), before);
}

// A kept read serves its key until its table is written; with many keys
// (a key per business day, say) the old ones go and are read again, the
// newest stays.
TEST_P(StorageTest, AKeptReadServesUntilItsTableIsWrittenAndOldKeysGo) {
  TDatabase& db = server.Database();
  TGenerationCache<int> cache({QStringLiteral("T_ITEM")});
  int reads = 0;
  const auto read = [&](const QString& key) { return cache.Read(db, key, [&] { return ++reads; }); };
  EXPECT_EQ(read(QStringLiteral("day 0")), 1);
  EXPECT_EQ(read(QStringLiteral("day 0")), 1);
  db.Exec(QStringLiteral("INSERT INTO T_LINE (F_ID, F_ITEMID) VALUES ('k1', 'x')"));
  EXPECT_EQ(read(QStringLiteral("day 0")), 1);  // another table
  db.Exec(QStringLiteral("INSERT INTO T_ITEM (F_ID, F_NAME) VALUES ('k1', 'a')"));
  EXPECT_EQ(read(QStringLiteral("day 0")), 2);
  for (int day = 1; day <= 600; ++day) read(QStringLiteral("day %1").arg(day));
  const int made = reads;
  EXPECT_EQ(read(QStringLiteral("day 600")), made);
  EXPECT_EQ(read(QStringLiteral("day 0")), made + 1);
}

// The writer keeps its statements per shape for the life of its
// connection: a failed row leaves its statement reusable, a generation is
// raised per row as before, and a column added to a table is saved.
TEST_P(StorageTest, KeptStatementsSurviveFailuresAndFollowTheSchema) {
  Seed();
  auto ds = Load("T_ITEM");
  AddItem(*ds, "001", QStringLiteral("重复"), "1");
  const TApplyResult twice = SaveDelta("T_ITEM", ds->Delta());
  EXPECT_EQ(twice.errorCount, 1);
  EXPECT_TRUE(twice.message.startsWith("T_ITEM: ")) << twice.message.toStdString();
  EXPECT_GT(twice.message.size(), 8);

  const QStringList item{QStringLiteral("T_ITEM")};
  const uint64_t before = TDatabase::WriteGenerationOf(item);
  auto fresh = Load("T_ITEM");
  AddItem(*fresh, "004", QStringLiteral("推拿"), "88");
  AddItem(*fresh, "005", QStringLiteral("采耳"), "0.5");
  ASSERT_EQ(SaveDelta("T_ITEM", fresh->Delta()).errorCount, 0);
  EXPECT_GT(TDatabase::WriteGenerationOf(item), before);
  EXPECT_EQ(Count("T_ITEM"), 4);

  server.Database().ExecuteScript(QStringLiteral("ALTER TABLE T_ITEM ADD COLUMN F_ROOM VARCHAR(10)"));
  server.Database().ReloadCatalog();
  auto wider = Load("T_ITEM");
  AddItem(*wider, "006", QStringLiteral("足浴"), "68");
  ASSERT_TRUE(wider->Locate("F_ID", Variant(QStringLiteral("006"))));
  wider->Edit();
  wider->FieldByName("F_ROOM")->SetAsString(QStringLiteral("A01"));
  wider->Post();
  const TApplyResult r = SaveDelta("T_ITEM", wider->Delta());
  ASSERT_EQ(r.errorCount, 0) << r.message.toStdString();
  auto after = Load("T_ITEM");
  ASSERT_TRUE(after->Locate("F_ID", Variant(QStringLiteral("006"))));
  EXPECT_EQ(after->FieldByName("F_ROOM")->AsString(), QStringLiteral("A01"));
  EXPECT_EQ(after->FieldByName("F_PRICE")->AsCurrency(), Currency(68));
  ASSERT_TRUE(after->Locate("F_ID", Variant(QStringLiteral("005"))));
  EXPECT_EQ(after->FieldByName("F_PRICE")->AsCurrency(), Currency::parse("0.5"));
  EXPECT_EQ(after->FieldByName("F_ADDTIME")->AsDateTime(), TDateTime::EncodeDateTime(2024, 5, 1, 8, 30, 0, 250));
}

// SQLite keeps moments as "yyyy-mm-dd hh:nn:ss.zzz", written without the
// general formatter for the years it can.
TEST(StorageMoments, SqliteMomentTextIsTheFormattedOne) {
  TDatabaseSettings settings;
  TDatabase db(settings);
  const TDateTime moments[] = {
      TDateTime::EncodeDateTime(2024, 5, 1, 8, 30, 0, 250), TDateTime::EncodeDateTime(1999, 12, 31, 23, 59, 59, 999),
      TDateTime::EncodeDateTime(2000, 1, 1, 0, 0, 0, 0),    TDateTime::EncodeDateTime(987, 2, 3, 4, 5, 6, 7),
      TDateTime::EncodeDateTime(1, 1, 1, 0, 0, 0, 1),       TDateTime::EncodeDateTime(9999, 12, 31, 23, 59, 59, 999),
      TDateTime(0.0),                                       TDateTime(-700000.25),
  };
  for (const TDateTime& m : moments)
    EXPECT_EQ(db.ToDb(Variant(m), TColumnKind::DateTime).toString(), m.FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz")))
        << m.value();
}

// SQLite at NORMAL (its checkpoints on their own thread) with a table of a
// row a page; each commit's rows inserted back to back.
class TPagedDatabase {
 public:
  TPagedDatabase() {
    settings.file = dir.filePath(QStringLiteral("wexo.db"));
    settings.synchronous = QStringLiteral("NORMAL");
    db = std::make_unique<TDatabase>(settings);
    db->Exec(QStringLiteral("CREATE TABLE T_PAGES (F_ID INTEGER PRIMARY KEY, F_TEXT TEXT)"));
  }
  // Commit aCommit of aRows rows, each a page.
  void Commit(int aCommit, int aRows) {
    static const QString text(3000, QLatin1Char('x'));
    TWriteTransaction tx(*db);
    for (int r = 0; r < aRows; ++r)
      db->Exec(QStringLiteral("INSERT INTO T_PAGES (F_ID, F_TEXT) VALUES (?, ?)"), {aCommit * aRows + r, text});
    tx.Commit();
  }
  int Rows() { return db->Scalar(QStringLiteral("SELECT COUNT(*) FROM T_PAGES")).toInt(); }

  QTemporaryDir dir;
  TDatabaseSettings settings;
  std::unique_ptr<TDatabase> db;
};

// SQLite: with the checkpoints taken out of the writers' commits, the log
// is still folded into the database file while the database stays open,
// and every row committed is read afterwards.
TEST(StorageCheckpoints, TheLogIsFoldedIntoTheFileWhileTheDatabaseIsOpen) {
  TPagedDatabase paged;
  // 6,000 pages of the log, in 120 commits.
  constexpr int Commits = 120, RowsEach = 50;
  for (int c = 0; c < Commits; ++c) paged.Commit(c, RowsEach);
  // The file alone, copied without its log, holds the rows checkpointed.
  const auto rowsInFile = [&] {
    const QString copy = paged.dir.filePath(QStringLiteral("copy.db"));
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-wal"));
    QFile::remove(copy + QStringLiteral("-shm"));
    if (!QFile::copy(paged.settings.file, copy)) return -1;
    sqlite3* raw = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(raw, "SELECT COUNT(*) FROM T_PAGES", -1, &st, nullptr) == SQLITE_OK &&
          sqlite3_step(st) == SQLITE_ROW)
        rows = sqlite3_column_int(st, 0);
      sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return rows;
  };
  int inFile = rowsInFile();
  for (QDeadlineTimer deadline(30000); inFile < RowsEach * 10 && !deadline.hasExpired(); inFile = rowsInFile())
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(inFile, RowsEach * 10);
  EXPECT_EQ(paged.Rows(), Commits * RowsEach);
}

// SQLite: under commits back to back, with no pause for a checkpoint to
// catch up, the log still starts again from its beginning: it stays near
// the checkpoints' 4,000 pages instead of growing with every commit.
TEST(StorageCheckpoints, TheLogStaysBoundedUnderCommitsBackToBack) {
  TPagedDatabase paged;
  // 36,000 pages in 1,200 commits, the log's size taken after each.
  constexpr int Commits = 1200, RowsEach = 30;
  const QString log = paged.settings.file + QStringLiteral("-wal");
  qint64 largest = 0;
  for (int c = 0; c < Commits; ++c) {
    paged.Commit(c, RowsEach);
    largest = std::max(largest, QFileInfo(log).size());
  }
  EXPECT_LT(largest, qint64(12000) * 4096) << "the log grew to " << largest / 4096 << " pages";
  EXPECT_EQ(paged.Rows(), Commits * RowsEach);
}

// SQLite: a kept statement whose bound column a partial index's condition
// names is compiled once, not again at every execution with a new value.
TEST(StorageKeptStatements, ABoundColumnOfAPartialIndexKeepsItsPlan) {
  QTemporaryDir dir;
  TDatabaseSettings settings;
  settings.file = dir.filePath(QStringLiteral("wexo.db"));
  TDatabase db(settings);
  db.ExecuteScript(QStringLiteral(
      "CREATE TABLE T_BILL (F_ID VARCHAR(30) PRIMARY KEY, F_SHOPID VARCHAR(10), F_CHECKOUTID VARCHAR(30));"
      "CREATE INDEX IX_BILL_CHECKOUT ON T_BILL (F_CHECKOUTID);"
      "CREATE INDEX IX_BILL_OPEN ON T_BILL (F_SHOPID) WHERE F_CHECKOUTID IS NULL OR F_CHECKOUTID = '';"
      "INSERT INTO T_BILL VALUES ('b1', '001', 'c1'), ('b2', '001', ''), ('b3', '001', NULL);"));
  const QString sql = QStringLiteral("SELECT F_ID FROM T_BILL WHERE F_CHECKOUTID = ?");
  const std::pair<const char*, const char*> reads[] = {{"c1", "b1"}, {"", "b2"}, {"c2", ""}, {"c1", "b1"}};
  sqlite3_stmt* st = nullptr;
  for (const auto& [checkout, bill] : reads) {
    const TDatabase::TKeptQuery q(db.ExecKept(sql, {QString::fromLatin1(checkout)}));
    EXPECT_EQ(q->next() ? q->value(0).toString() : QString(), QString::fromLatin1(bill)) << checkout;
    st = *static_cast<sqlite3_stmt* const*>(q->result()->handle().constData());
  }
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0), 0);
}

// A delta's write on PostgreSQL runs through libpq: each value is stored as
// the one Qt's driver stores for the same column, and a read of Qt's left
// in the middle of its rows does not stop it.
TEST_P(StorageTest, PostgresWritesStoreWhatQtsDriverStores) {
  if (GetParam() != TSqlDialect::Kind::PostgreSQL) GTEST_SKIP() << "the libpq road is PostgreSQL's";
  TDatabase& db = server.Database();
  db.Exec(QStringLiteral("CREATE TABLE T_PGBIND (F_ID VARCHAR(10) PRIMARY KEY, F_TEXT VARCHAR(20), F_INT BIGINT, "
                         "F_BOOL BOOLEAN, F_MONEY NUMERIC(19,4), F_TIME TIMESTAMP, F_DAY DATE, F_REAL DOUBLE PRECISION, "
                         "F_BYTES BYTEA)"));
  const QStringList columns = {"F_TEXT", "F_INT", "F_BOOL", "F_MONEY", "F_TIME", "F_DAY", "F_REAL", "F_BYTES"};
  const struct {
    int column;
    Variant value;
    TColumnKind kind;
  } cases[] = {
      {0, Variant(QStringLiteral("足浴 \'项目\"")), TColumnKind::Text},
      {0, Variant(QStringLiteral(u"é\U0001F600x")), TColumnKind::Text},
      {0, Variant(QStringLiteral("")), TColumnKind::Text},
      {0, Variant(int32_t(7)), TColumnKind::Text},
      {0, Variant::Null(), TColumnKind::Text},
      {1, Variant(int64_t(1) << 40), TColumnKind::Integer},
      {1, Variant(int32_t(-3)), TColumnKind::Integer},
      {2, Variant(true), TColumnKind::Boolean},
      {2, Variant(false), TColumnKind::Boolean},
      {3, Variant(Currency::parse("128.5")), TColumnKind::Money},
      {3, Variant(Currency::parse("-0.0001")), TColumnKind::Money},
      {3, Variant(QStringLiteral("12.30")), TColumnKind::Money},
      {4, Variant(TDateTime::EncodeDateTime(2024, 5, 1, 8, 30, 0, 250)), TColumnKind::DateTime},
      {4, Variant(TDateTime::EncodeDateTime(2024, 12, 31, 23, 59, 59, 999)), TColumnKind::DateTime},
      {5, Variant(TDateTime::EncodeDateTime(2024, 2, 29, 0, 0, 0, 0)), TColumnKind::DateTime},
      {6, Variant(1.25), TColumnKind::Double},
      {6, Variant(0.1), TColumnKind::Double},
      {7, Variant(QByteArray("a\0b\\'", 5)), TColumnKind::Blob},
      {7, Variant::Null(), TColumnKind::Blob},
  };
  int n = 0;
  // One value's block is reused by the next, as a kept statement's are.
  std::vector<TDatabase::TPostgresParam> params(2);
  for (const auto& c : cases) {
    const QString column = columns[c.column];
    const QString sql = QStringLiteral("INSERT INTO T_PGBIND (F_ID, %1) VALUES (?, ?)").arg(column);
    const QString qtId = QStringLiteral("q%1").arg(n), pgId = QStringLiteral("p%1").arg(n);
    ++n;
    db.Exec(sql, {qtId, db.ToDb(c.value, c.kind)});
    pg_conn* conn = nullptr;
    const std::string name = db.PostgresStatement(sql, 2, &conn);
    TDatabase::BindPostgres(Variant(pgId), TColumnKind::Text, &params[0]);
    TDatabase::BindPostgres(c.value, c.kind, &params[1]);
    EXPECT_EQ(TDatabase::RunPostgres(conn, name, params), 1);
    const QString read = QStringLiteral("SELECT %1::text, %1 IS NULL FROM T_PGBIND WHERE F_ID = ?").arg(column);
    EXPECT_EQ(db.Scalar(read, {pgId}), db.Scalar(read, {qtId})) << column.toStdString() << " " << c.value.toString().toStdString();
    QSqlQuery nulls = db.Exec(read, {pgId});
    ASSERT_TRUE(nulls.next());
    EXPECT_EQ(nulls.value(1).toBool(), c.value.isEmptyOrNull()) << column.toStdString();
  }
  // A write after a read that stopped at its first row.
  QSqlQuery open = db.Prepare(QStringLiteral("SELECT F_ID FROM T_PGBIND ORDER BY F_ID"));
  TDatabase::Exec(open);
  ASSERT_TRUE(open.next());
  pg_conn* conn = nullptr;
  const std::string name = db.PostgresStatement(QStringLiteral("DELETE FROM T_PGBIND WHERE F_ID LIKE ?"), 1, &conn);
  std::vector<TDatabase::TPostgresParam> like(1);
  TDatabase::BindPostgres(Variant(QStringLiteral("q%")), TColumnKind::Text, &like[0]);
  EXPECT_EQ(TDatabase::RunPostgres(conn, name, like), n);
  open.finish();
  // A repeated key in the one wording of both roads.
  std::vector<TDatabase::TPostgresParam> again(2);
  TDatabase::BindPostgres(Variant(QStringLiteral("p0")), TColumnKind::Text, &again[0]);
  const std::string insert = db.PostgresStatement(QStringLiteral("INSERT INTO T_PGBIND (F_ID, F_TEXT) VALUES (?, ?)"), 2, &conn);
  const QString repeated = UniqueViolationText("T_PGBIND", "F_ID");
  try {
    TDatabase::RunPostgres(conn, insert, again);
    ADD_FAILURE() << "a second row of one key was stored";
  } catch (const EStorageError& e) {
    EXPECT_EQ(e.Message(), repeated);
  }
  try {
    db.Exec(QStringLiteral("INSERT INTO T_PGBIND (F_ID) VALUES ('p0')"));
    ADD_FAILURE() << "a second row of one key was stored";
  } catch (const EStorageError& e) {
    EXPECT_EQ(e.Message(), repeated);
  }
  EXPECT_EQ(Count("T_PGBIND"), n);
  db.Exec(QStringLiteral("DROP TABLE T_PGBIND"));
}

// A delta's value bound straight to a SQLite statement is the value Qt's
// driver binds for the same column: the same storage class, the same value.
TEST(StorageBinding, SqliteValuesAreBoundAsQtsDriverBindsThem) {
  TDatabaseSettings settings;
  TDatabase db(settings);
  QSqlDatabase qt = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("binding-test"));
  qt.setDatabaseName(QStringLiteral(":memory:"));
  ASSERT_TRUE(qt.open());
  {
    QSqlQuery viaQt(qt);
    ASSERT_TRUE(viaQt.prepare(QStringLiteral("SELECT typeof(?), quote(?)")));
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    sqlite3_stmt* direct = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "SELECT typeof(?1), quote(?1)", -1, &direct, nullptr), SQLITE_OK);
    const struct {
      Variant value;
      TColumnKind kind;
    } cases[] = {
        {Variant(QStringLiteral("足浴 项目")), TColumnKind::Text},
        {Variant(QStringLiteral(u"é\U0001F600x")), TColumnKind::Text},
        {Variant(QString()), TColumnKind::Text},
        {Variant(QStringLiteral("")), TColumnKind::Text},
        {Variant(int32_t(7)), TColumnKind::Text},
        {Variant::Null(), TColumnKind::Text},
        {Variant(int64_t(1) << 40), TColumnKind::Integer},
        {Variant::Null(), TColumnKind::Integer},
        {Variant(true), TColumnKind::Boolean},
        {Variant(false), TColumnKind::Boolean},
        {Variant(Currency(128)), TColumnKind::Money},
        {Variant(Currency::parse("128.5")), TColumnKind::Money},
        {Variant(Currency::parse("-0.0001")), TColumnKind::Money},
        {Variant(QStringLiteral("12.30")), TColumnKind::Money},
        {Variant::Null(), TColumnKind::Money},
        {Variant(TDateTime::EncodeDateTime(2024, 5, 1, 8, 30, 0, 250)), TColumnKind::DateTime},
        {Variant(1.25), TColumnKind::Double},
        {Variant(QByteArray("a\0b", 3)), TColumnKind::Blob},
        {Variant::Null(), TColumnKind::Blob},
    };
    // One value's block is reused by the next, as a kept statement's are.
    TDatabase::TBoundText keep;
    for (const auto& c : cases) {
      const QVariant v = db.ToDb(c.value, c.kind);
      viaQt.addBindValue(v);
      viaQt.addBindValue(v);
      ASSERT_TRUE(viaQt.exec() && viaQt.next());
      TDatabase::BindSqlite(direct, 1, c.value, c.kind, &keep);
      ASSERT_EQ(sqlite3_step(direct), SQLITE_ROW);
      const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(direct, 0)));
      const QString quoted = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(direct, 1)));
      EXPECT_EQ(type, viaQt.value(0).toString()) << c.value.toString().toStdString();
      EXPECT_EQ(quoted, viaQt.value(1).toString()) << c.value.toString().toStdString();
      sqlite3_reset(direct);
      sqlite3_clear_bindings(direct);
      viaQt.finish();
    }
    sqlite3_finalize(direct);
    sqlite3_close(raw);
  }
  qt = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("binding-test"));
}

INSTANTIATE_TEST_SUITE_P(Databases, StorageTest,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL),
                         [](const auto& info) {
                           return info.param == TSqlDialect::Kind::SQLite ? std::string("SQLite")
                                                                          : std::string("PostgreSQL");
                         });

}  // namespace
