// The report reads' rows on SQLite, read straight from the statement: texts
// with quotes, escapes and Chinese, moments kept as text, numbers kept as
// text or of another storage class, and NULLs, as the packet gives them.
#include <gtest/gtest.h>

#include "appserver/rules/reports/report_rows.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "tests/support/app_server_fixture.h"

namespace {

TEST(ReportRows, SqliteCellsReadAsTheirColumnKinds) {
  TAppServerFixture server{[] {
    TAppServerFixture::Options o;
    o.setupSql = QStringLiteral(
        "CREATE TABLE T_ROWSPROBE (F_NO INTEGER, F_T TEXT, F_D TEXT, F_I, F_M);\n"
        "INSERT INTO T_ROWSPROBE VALUES (1, 'a\"b\\c' || char(10) || char(1) || '/', '2025-06-01 10:00:00.250', 7, 12.5);\n"
        "INSERT INTO T_ROWSPROBE VALUES (2, '岚舟 ''茶''', '2025-06-02', '12', 3);\n"
        "INSERT INTO T_ROWSPROBE VALUES (3, NULL, NULL, NULL, NULL);\n"
        "INSERT INTO T_ROWSPROBE VALUES (4, 42, '', 2, '1.2345');\n"
        "INSERT INTO T_ROWSPROBE VALUES (5, '', '2025-06-03 23:59:59', -3, -0.5);\n");
    return o;
  }()};
  const std::vector<report_rows::TColumn> columns = {
      {"F_T", 'T', 50, "F_T"}, {"F_D", 'D', 0, "F_D"}, {"F_I", 'I', 0, "F_I"}, {"F_M", 'M', 0, "F_M"}};
  TClientDataSet rows;
  rows.SetData(report_rows::ReadRows(server.Database(), columns, QStringLiteral("FROM T_ROWSPROBE WHERE F_NO >= ? ORDER BY F_NO"),
                                     {QVariant(qlonglong(1))}));
  ASSERT_EQ(rows.RecordCount(), 5);
  struct TRow {
    QString text;
    const char* moment;  // nullptr: NULL
    const char* integer;
    const char* money;
  };
  const TRow expected[] = {
      {QStringLiteral("a\"b\\c\n\x01/"), "2025-06-01 10:00:00.250", "7", "12.5"},
      {QStringLiteral(u"岚舟 '茶'"), "2025-06-02 00:00:00.000", "12", "3"},
      {QString(), nullptr, nullptr, nullptr},
      {QStringLiteral("42"), nullptr, "2", "1.2345"},
      {QString(), "2025-06-03 23:59:59.000", "-3", "-0.5"},
  };
  rows.First();
  for (const TRow& e : expected) {
    const std::string at = std::to_string(rows.RecNo());
    EXPECT_EQ(rows.FieldByName(QStringLiteral("F_T"))->AsString(), e.text) << at;
    TField* d = rows.FieldByName(QStringLiteral("F_D"));
    if (e.moment)
      EXPECT_EQ(d->AsDateTime().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz")), QString::fromLatin1(e.moment)) << at;
    else
      EXPECT_TRUE(d->IsNull()) << at;
    TField* i = rows.FieldByName(QStringLiteral("F_I"));
    if (e.integer) EXPECT_EQ(i->AsInteger(), QByteArray(e.integer).toInt()) << at;
    else EXPECT_TRUE(i->IsNull()) << at;
    TField* m = rows.FieldByName(QStringLiteral("F_M"));
    if (e.money) EXPECT_EQ(m->AsCurrency(), Currency::parse(QString::fromLatin1(e.money))) << at;
    else EXPECT_TRUE(m->IsNull()) << at;
    rows.Next();
  }
}

}  // namespace
