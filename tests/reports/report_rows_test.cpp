// The report reads' rows on SQLite, read straight from the statement: texts
// with quotes, escapes and Chinese, moments kept as text, numbers kept as
// text or of another storage class, and NULLs, as the packet gives them.
#include <gtest/gtest.h>

#include <cstring>

#include "appserver/rules/reports/report_rows.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/packet_codec.h"
#include "tests/support/app_server_fixture.h"

namespace {

// A row read back: its text, moment, whole number and money (nullptr:
// NULL) and, where the read joins one, its looked-up name.
struct TRow {
  QString text;
  const char* moment;
  const char* integer;
  const char* money;
  QString name = QString();
};

// Checks the data set's current row against the expected one.
void ExpectRow(TClientDataSet& rows, const TRow& e) {
  const std::string at = std::to_string(rows.RecNo());
  EXPECT_EQ(rows.FieldByName(QStringLiteral("F_T"))->AsString(), e.text) << at;
  TField* d = rows.FieldByName(QStringLiteral("F_D"));
  if (e.moment)
    EXPECT_EQ(d->AsDateTime().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz")),
              QString::fromLatin1(e.moment))
        << at;
  else
    EXPECT_TRUE(d->IsNull()) << at;
  TField* i = rows.FieldByName(QStringLiteral("F_I"));
  if (e.integer)
    EXPECT_EQ(i->AsInteger(), QByteArray(e.integer).toInt()) << at;
  else
    EXPECT_TRUE(i->IsNull()) << at;
  TField* m = rows.FieldByName(QStringLiteral("F_M"));
  if (e.money)
    EXPECT_EQ(m->AsCurrency(), Currency::parse(QString::fromLatin1(e.money))) << at;
  else
    EXPECT_TRUE(m->IsNull()) << at;
  if (!e.name.isNull()) EXPECT_EQ(rows.FieldByName(QStringLiteral("F_NAME"))->AsString(), e.name) << at;
}

TEST(ReportRows, SqliteCellsReadAsTheirColumnKinds) {
  TAppServerFixture server{[] {
    TAppServerFixture::Options o;
    o.setupSql = QStringLiteral(
        "CREATE TABLE T_ROWSPROBE (F_NO INTEGER, F_T TEXT, F_D TEXT, F_I, F_M);\n"
        "INSERT INTO T_ROWSPROBE VALUES (1, 'a\"b\\c' || char(10) || char(1) || '/', '2025-06-01 "
        "10:00:00.250', 7, 12.5);\n"
        "INSERT INTO T_ROWSPROBE VALUES (2, '岚舟 ''茶''', '2025-06-02', '12', 3);\n"
        "INSERT INTO T_ROWSPROBE VALUES (3, NULL, NULL, NULL, NULL);\n"
        "INSERT INTO T_ROWSPROBE VALUES (4, 42, '', 2, '1.2345');\n"
        "INSERT INTO T_ROWSPROBE VALUES (5, '', '2025-06-03 23:59:59', -3, -0.5);\n");
    return o;
  }()};
  const std::vector<report_rows::TColumn> columns = {
      {"F_T", 'T', 50, "F_T"}, {"F_D", 'D', 0, "F_D"}, {"F_I", 'I', 0, "F_I"}, {"F_M", 'M', 0, "F_M"}};
  TClientDataSet rows;
  rows.SetData(report_rows::ReadRows(server.Database(), columns,
                                     QStringLiteral("FROM T_ROWSPROBE WHERE F_NO >= ? ORDER BY F_NO"),
                                     {QVariant(qlonglong(1))}));
  ASSERT_EQ(rows.RecordCount(), 5);
  const TRow expected[] = {
      {QStringLiteral("a\"b\\c\n\x01/"), "2025-06-01 10:00:00.250", "7", "12.5"},
      {QStringLiteral(u"岚舟 '茶'"), "2025-06-02 00:00:00.000", "12", "3"},
      {QString(), nullptr, nullptr, nullptr},
      {QStringLiteral("42"), nullptr, "2", "1.2345"},
      {QString(), "2025-06-03 23:59:59.000", "-3", "-0.5"},
  };
  rows.First();
  for (const TRow& e : expected) {
    ExpectRow(rows, e);
    rows.Next();
  }
}

// A moment kept as text is written as the packet writes the moment it
// reads as: the date alone at midnight, no ".000".
TEST(ReportRows, MomentTextsAreWrittenAsTheirMoments) {
  const char* const moments[] = {"2025-06-01 10:00:00.250", "2025-06-02",
                                 "2025-06-03 23:59:59",     "2025-06-03 23:59:59.000",
                                 "2024-02-29 12:00:00",     "1899-12-29 23:59:59.999",
                                 "0001-01-01 00:00:00.001", "9999-12-31 23:59:59.999"};
  QString setup = QStringLiteral("CREATE TABLE T_MOMENTPROBE (F_NO INTEGER, F_D TEXT);\n");
  for (size_t i = 0; i < std::size(moments); ++i)
    setup += QStringLiteral("INSERT INTO T_MOMENTPROBE VALUES (%1, '%2');\n")
                 .arg(i)
                 .arg(QLatin1String(moments[i]));
  TAppServerFixture server{[&] {
    TAppServerFixture::Options o;
    o.setupSql = setup;
    return o;
  }()};
  const std::vector<report_rows::TColumn> columns = {{"F_D", 'D', 0, "F_D"}};
  const std::vector<TPacketField> fields{{QStringLiteral("F_D"), ftDateTime}};
  packet_codec::Writer expected(fields);
  for (const char* m : moments) {
    packet_codec::Cell cell;
    cell.kind = packet_codec::Cell::Double;
    ASSERT_TRUE(report_rows::SqliteMoment(m, int(strlen(m)), &cell.d)) << m;
    expected.BeginRow(TPacketRowState::Unmodified);
    expected.BeginValues(false);
    expected.Value(cell);
    expected.EndValues();
    expected.EndRow();
  }
  EXPECT_EQ(report_rows::ReadRows(server.Database(), columns,
                                  QStringLiteral("FROM T_MOMENTPROBE ORDER BY F_NO"), {})
                .toBytes(),
            expected.Finish());
}

// The rows of a read with a lookup on both databases (streamed from
// PostgreSQL's copy): texts with tabs, newlines and backslashes, NULLs,
// Chinese, moments and numbers; a key not in the lookup, or NULL, takes
// its row of the key NULL, and the key after it its own. A value bound
// stays a value; a statement that fails on a later row raises and leaves
// the connection as it was.
class ReportRowsOn : public testing::TestWithParam<TSqlDialect::Kind> {};

TEST_P(ReportRowsOn, JoinedRowsReadAsTheStatementsRows) {
  TAppServerFixture server{[] {
    TAppServerFixture::Options o;
    o.kind = GetParam();
    o.setupSql = QStringLiteral(
        "CREATE TABLE T_ROWSPROBE (F_NO INTEGER, F_T VARCHAR(50), F_D TIMESTAMP, F_I INTEGER, F_M NUMERIC, "
        "F_K VARCHAR(10));\n"
        "CREATE TABLE T_ROWSKEY (F_K VARCHAR(10), F_NAME VARCHAR(20));\n"
        "INSERT INTO T_ROWSKEY VALUES ('k1', '一号');\n"
        "INSERT INTO T_ROWSKEY VALUES ('k2', 'tab\tend');\n"
        "INSERT INTO T_ROWSPROBE VALUES (1, 'a\"b\\c\n\t\r/', '2025-06-01 10:00:00.250', 7, 12.5, 'k1');\n"
        "INSERT INTO T_ROWSPROBE VALUES (2, '岚舟 ''茶'' \\N', '2025-06-02 00:00:00', 12, 3, 'k2');\n"
        "INSERT INTO T_ROWSPROBE VALUES (3, NULL, NULL, NULL, NULL, 'k1');\n"
        "INSERT INTO T_ROWSPROBE VALUES (4, '', '2025-06-03 23:59:59', -3, -0.5, 'k9');\n"
        "INSERT INTO T_ROWSPROBE VALUES (5, '\\', '2025-06-04 08:00:00', 0, 1.2345, 'k2');\n"
        "INSERT INTO T_ROWSPROBE VALUES (6, 'f', '2025-06-05 08:00:00', 1, 1, NULL);\n"
        "INSERT INTO T_ROWSPROBE VALUES (7, 'g', '2025-06-06 08:00:00', 2, 2, 'k2');\n");
    return o;
  }()};
  TDatabase& db = server.Database();
  const std::vector<report_rows::TColumn> columns = {{"F_T", 'T', 50, "F_T"},
                                                     {"F_D", 'D', 0, "F_D"},
                                                     {"F_I", 'I', 0, "F_I"},
                                                     {"F_M", 'M', 0, "F_M"},
                                                     {"F_NAME", 'T', 20, nullptr, 0, 0}};
  const std::vector<report_rows::TLookup> lookups = {
      {"F_K", QStringLiteral("SELECT F_K, F_NAME FROM T_ROWSKEY UNION ALL SELECT NULL, '无'"), {}, "T"}};
  const QString from =
      QStringLiteral("FROM T_ROWSPROBE WHERE F_NO >= ? AND COALESCE(F_T, '') <> ? ORDER BY F_NO");
  const QVariantList values{QVariant(qlonglong(1)), QStringLiteral("x'); DROP TABLE T_ROWSPROBE; --\\")};
  TClientDataSet rows;
  rows.SetData(report_rows::ReadJoinedRows(db, columns, lookups, from, values));
  const TRow expected[] = {
      {QStringLiteral("a\"b\\c\n\t\r/"), "2025-06-01 10:00:00.250", "7", "12.5", QStringLiteral(u"一号")},
      {QStringLiteral(u"岚舟 '茶' \\N"), "2025-06-02 00:00:00.000", "12", "3", QStringLiteral("tab\tend")},
      {QString(), nullptr, nullptr, nullptr, QStringLiteral(u"一号")},
      {QString(), "2025-06-03 23:59:59.000", "-3", "-0.5", QStringLiteral(u"无")},  // no key of the lookup
      {QStringLiteral("\\"), "2025-06-04 08:00:00.000", "0", "1.2345", QStringLiteral("tab\tend")},
      {QStringLiteral("f"), "2025-06-05 08:00:00.000", "1", "1", QStringLiteral(u"无")},
      {QStringLiteral("g"), "2025-06-06 08:00:00.000", "2", "2", QStringLiteral("tab\tend")},
  };
  ASSERT_EQ(rows.RecordCount(), int(std::size(expected)));
  rows.First();
  for (const TRow& e : expected) {
    ExpectRow(rows, e);
    rows.Next();
  }
  // The same read in consecutive parts read at once, one of them empty:
  // the same bytes.
  std::vector<report_rows::TRowsPart> parts;
  for (const auto& [lo, hi] : std::vector<std::pair<int, int>>{{1, 3}, {3, 3}, {3, 6}, {6, 100}})
    parts.push_back(
        {QStringLiteral("FROM T_ROWSPROBE WHERE F_NO >= ? AND F_NO < ? AND COALESCE(F_T, '') <> ? "
                        "ORDER BY F_NO"),
         {QVariant(qlonglong(lo)), QVariant(qlonglong(hi)), values[1]}});
  EXPECT_EQ(report_rows::ReadJoinedRows(db, columns, lookups, parts).toBytes(),
            report_rows::ReadJoinedRows(db, columns, lookups, from, values).toBytes());
  if (GetParam() == TSqlDialect::Kind::PostgreSQL) {
    // A division by zero on the third row, also in a part read on a
    // thread of its own.
    const std::vector<report_rows::TColumn> failing = {{"F_I", 'I', 0, "10 / (F_NO - 3)"},
                                                       {"F_NAME", 'T', 20, nullptr, 0, 0}};
    EXPECT_THROW(report_rows::ReadJoinedRows(db, failing, lookups, from, values), EStorageError);
    EXPECT_THROW(report_rows::ReadJoinedRows(db, failing, lookups, parts), EStorageError);
    rows.SetData(report_rows::ReadJoinedRows(db, columns, lookups, from, values));
    EXPECT_EQ(rows.RecordCount(), int(std::size(expected)));
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportRowsOn,
                         testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL),
                         [](const auto& info) {
                           return std::string(info.param == TSqlDialect::Kind::SQLite ? "SQLite"
                                                                                      : "PostgreSQL");
                         });

}  // namespace
