// The administrator's own queries on the in-process server, on SQLite and
// PostgreSQL: a query with and without the period, statements that write or
// are more than one refused, an endless query stopped, the database
// unchanged throughout; the window with its definitions file (change log
// read, the list written and read back) and its footer sums by exact name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "appserver/rules/user_query_limit.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/custom_browse_rule_client.h"
#include "reports/custom_browse_form.h"
#include "reports/custom_report_file.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_keys.h"

namespace {

class CustomBrowse : public ReportServerTest {
 protected:
  static void SetUpSuiteOn(TSqlDialect::Kind aKind) {
    ReportServerTest::SetUpTestSuiteOn(aKind);
  }
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::SQLite); }

  static int Checkouts() { return Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CHECKOUT")).toInt(); }

  static void Load(TClientDataSet& ds, const QString& aSql, bool aIsFilterDate) {
    TCustomBrowseRuleClient rule;
    ds.SetData(rule.GetData(QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("2024-05-02 02:00:00"), aSql,
                            aIsFilterDate));
  }

  static QString Refusal(const QString& aSql) {
    try {
      TClientDataSet ds;
      Load(ds, aSql, true);
    } catch (const std::exception& e) {
      return QString::fromUtf8(e.what());
    }
    return QString();
  }

  void ReadsAndRefuses() {
    const QString sql = QStringLiteral(
        "SELECT co.F_ID, co.F_CHECKOUTDATETIME AS 时间, co.F_ID FROM T_CHECKOUT co "
        "WHERE co.F_CHECKOUTDATETIME >= :StartDate AND co.F_CHECKOUTDATETIME <= :EndDate ORDER BY co.F_ID;");
    TClientDataSet ds;
    Load(ds, sql, true);
    ASSERT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.FieldCount(), 3);
    ds.First();
    EXPECT_EQ(ds.Fields(0)->AsString(), QStringLiteral("CB1"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("时间"))->AsDateTime().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")),
              QStringLiteral("2024-05-01 12:00:00"));
    // A repeated column name gets a number.
    EXPECT_NE(ds.FindField(QStringLiteral("F_ID_1")), nullptr);
    // Without the period the bounds are open.
    TClientDataSet all;
    Load(all, sql, false);
    EXPECT_EQ(all.RecordCount(), Checkouts());
    // No rows still answers the columns.
    TClientDataSet none;
    Load(none, QStringLiteral("SELECT F_ID AS 编号, F_SHOPID FROM T_CHECKOUT WHERE 1 = 0"), false);
    EXPECT_EQ(none.RecordCount(), 0);
    EXPECT_EQ(none.FieldCount(), 2);

    const int before = Checkouts();
    const QString notOne = QStringLiteral("自定义查询只能是一条查询语句");
    EXPECT_EQ(Refusal(QStringLiteral("SELECT 1; DELETE FROM T_CHECKOUT")), notOne);
    EXPECT_EQ(Refusal(QStringLiteral("SELECT 1 /* ; */; -- ;\nDELETE FROM T_CHECKOUT")), notOne);
    EXPECT_EQ(Refusal(QStringLiteral("")), QStringLiteral("自定义查询语句为空"));
    for (const char* write : {"DELETE FROM T_CHECKOUT", "UPDATE T_CHECKOUT SET F_REMARK = 'x;y'",
                              "CREATE TABLE T_X (F_ID INTEGER)", "COMMIT"})
      EXPECT_FALSE(Refusal(QString::fromUtf8(write)).isEmpty()) << write;
    // A quoted ";" is no second statement.
    TClientDataSet quoted;
    Load(quoted, QStringLiteral("SELECT 'a;b' AS F_TEXT"), false);
    EXPECT_EQ(quoted.FieldByName(QStringLiteral("F_TEXT"))->AsString(), QStringLiteral("a;b"));
    EXPECT_EQ(Checkouts(), before);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_REMARK = 'x;y'")).toInt(), 0);

    // An endless query is stopped at the limit.
    const int limit = UserQueryLimitMs();
    SetUserQueryLimitMs(300);
    const QString endless = Db().Dialect().DialectKind() == TSqlDialect::Kind::SQLite
                                ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                                 "SELECT COUNT(*) FROM n")
                                : QStringLiteral("SELECT pg_sleep(30)");
    EXPECT_EQ(Refusal(endless), QStringLiteral("自定义查询超时，已停止"));
    SetUserQueryLimitMs(limit);
    EXPECT_EQ(Checkouts(), before);
  }

  // Passwords, fingerprint templates, keys and the server's bookkeeping are
  // out of every query's reach, however it names them; what sits beside
  // them still reads.
  void KeepsSecrets() {
    const QString secret = QStringLiteral("自定义查询不能读取密码、指纹、密钥和服务器自己的记录!");
    for (const char* sql :
         {"SELECT F_USERNAME, F_PASSWORD FROM T_USER", "SELECT * FROM T_USER", "SELECT u.f_password FROM t_user u",
          "SELECT (SELECT MAX(F_PASSWORD) FROM T_USER) AS F_X", "SELECT F_ID FROM T_USER WHERE F_PASSWORD LIKE 'p%'",
          "WITH f AS (SELECT F_FINGERPRINT FROM T_FINGERPLATE) SELECT * FROM f",
          "SELECT F_FINGERPRINT FROM T_CLIENTFINGERPLATE", "SELECT F_PASSWORD FROM T_WORKER",
          "SELECT F_VALUE FROM T_SYSTEMPARAMETER WHERE F_ID = 'ShouQianBaAppKey'",
          "SELECT terminal_key FROM T_SHOUQIANBA_TERMINAL", "SELECT COUNT(*) AS F_N FROM T_OPERATORSESSION",
          "SELECT * FROM T_LOGINTHROTTLE"})
      EXPECT_EQ(Refusal(QString::fromUtf8(sql)), secret) << sql;
    // Nor by a way round the database's checks: a change of role, a query
    // text run by a function, a block of code; neither in the answer nor
    // in an error's text.
    Db().Exec(QStringLiteral("INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD) VALUES ('U-SECRET', 'U-SECRET', 'pw-4711')"));
    for (const char* sql :
         {"SELECT set_config('role', session_user, true) AS F_R, "
          "query_to_xml('SELECT F_PASSWORD FROM T_USER', true, false, '') AS F_X",
          "SELECT PG_CATALOG.SET_CONFIG('role', session_user, true) AS F_R, "
          "(SELECT F_PASSWORD FROM T_USER WHERE F_ID = 'U-SECRET') AS F_X",
          "SELECT query_to_xml('SELECT set_con' || 'fig(''role'', session_user, true)', true, false, '') AS F_R, "
          "query_to_xml('SELECT F_PASSWORD FROM T_USER', true, false, '') AS F_X",
          "SELECT ts_stat('SELECT to_tsvector(set_con' || 'fig(''role'', session_user, true))') AS F_X",
          "SELECT U&\"\\0073et_config\"('role', session_user, true) AS F_R",
          "DO $$BEGIN PERFORM set_config('role', session_user, true); "
          "RAISE EXCEPTION '%', (SELECT string_agg(F_PASSWORD, ',') FROM T_USER); END$$",
          "/* x */ DO $$BEGIN RAISE EXCEPTION '%', 1; END$$"}) {
      QString answer;
      try {
        TClientDataSet ds;
        Load(ds, QString::fromUtf8(sql), false);
        for (ds.First(); !ds.Eof(); ds.Next())
          for (int i = 0; i < ds.FieldCount(); ++i) answer += ds.Fields(i)->AsString();
        answer += QStringLiteral("(answered)");
      } catch (const std::exception& e) {
        answer = QString::fromUtf8(e.what());
      }
      EXPECT_FALSE(answer.contains(QStringLiteral("pw-4711"))) << sql;
      EXPECT_FALSE(answer.contains(QStringLiteral("(answered)"))) << sql << " " << answer.toStdString();
    }
    if (Db().Dialect().DialectKind() != TSqlDialect::Kind::SQLite)
      EXPECT_EQ(Refusal(QStringLiteral("SELECT Set_Config('role', session_user, true)")),
                QStringLiteral("自定义查询不能使用 set_config"));
    Db().Exec(QStringLiteral("DELETE FROM T_USER WHERE F_ID = 'U-SECRET'"));
    for (const char* sql : {"SELECT F_USERNAME, F_SHOPID FROM T_USER", "SELECT COUNT(*) AS F_N FROM T_USER",
                            "SELECT F_ID, F_IDENTITYID FROM T_FINGERPLATE", "SELECT F_ID FROM T_SYSTEMPARAMETER"})
      EXPECT_EQ(Refusal(QString::fromUtf8(sql)), QString()) << sql;
  }

  // The demo workstation's queries all read, with their sum columns.
  void DemoQueriesRead() {
    const TDataPacket list = custom_report_file::Read(TestBuildPath(QStringLiteral("bin/demo/CustomReport.xml")));
    ASSERT_EQ(list.Rows.size(), 4u);
    auto text = [&](const TPacketRow& aRow, const char* aField) {
      return aRow.Values.at(list.FieldIndex(QString::fromLatin1(aField))).toString();
    };
    for (const TPacketRow& row : list.Rows) {
      const QString name = text(row, "F_NAME");
      TClientDataSet ds;
      Load(ds, text(row, "F_SELECTSQL"), text(row, "F_ISFILTERDATE") == QStringLiteral("是"));
      EXPECT_GT(ds.RecordCount(), 0) << name.toStdString();
      for (const QString& sum : text(row, "F_SUMFIELDNAMES").split(u';'))
        EXPECT_NE(ds.FindField(sum), nullptr) << name.toStdString() << " " << sum.toStdString();
    }
  }
};

TEST_F(CustomBrowse, ReadsWithAndWithoutThePeriodAndRefusesWhatIsNoOneRead) { ReadsAndRefuses(); }
TEST_F(CustomBrowse, TheDemoQueriesRead) { DemoQueriesRead(); }
TEST_F(CustomBrowse, SecretsAreOutOfReach) { KeepsSecrets(); }

// A definitions file as a list that kept its change log: an unchanged row,
// a deleted one, a modified one (its original, then the changed value) and
// an inserted one.
const char* const LoggedList = R"(<?xml version="1.0" encoding="UTF-8"?>
<DATAPACKET Version="2.0"><METADATA><FIELDS>
<FIELD attrname="F_ID" fieldtype="string" WIDTH="10" required="true"/>
<FIELD attrname="F_NAME" fieldtype="string" WIDTH="50" required="true"/>
<FIELD attrname="F_SELECTSQL" fieldtype="string" WIDTH="1000" required="true"/>
<FIELD attrname="F_ISFILTERDATE" fieldtype="string" WIDTH="2" required="true"/>
<FIELD attrname="F_SUMFIELDNAMES" fieldtype="string" WIDTH="250"/>
<FIELD attrname="F_REMARK" fieldtype="string" WIDTH="250"/>
</FIELDS><PARAMS/></METADATA><ROWDATA>
<ROW F_ID="1" F_NAME="结账单" F_SELECTSQL="SELECT co.F_ID, SUM(c.F_GATHERINGSUM) AS F_SUM, COUNT(*) AS F_SUMX FROM T_CHECKOUT co JOIN T_RECEIVE r ON r.F_CHECKOUTID = co.F_ID JOIN T_CONSUME c ON c.F_RECEIVEID = r.F_ID WHERE co.F_CHECKOUTDATETIME &gt;= :StartDate AND co.F_CHECKOUTDATETIME &lt;= :EndDate GROUP BY co.F_ID ORDER BY co.F_ID" F_ISFILTERDATE="是" F_SUMFIELDNAMES="F_ID;F_SUM"/>
<ROW RowState="2" F_ID="2" F_NAME="删掉的" F_SELECTSQL="SELECT 1" F_ISFILTERDATE="否"/>
<ROW RowState="1" F_ID="3" F_NAME="旧名" F_SELECTSQL="SELECT 1 AS F_ONE" F_ISFILTERDATE="否"/>
<ROW RowState="8" F_NAME="新名"/>
<ROW RowState="4" F_ID="4" F_NAME="新增的" F_SELECTSQL="SELECT 2 AS F_TWO" F_ISFILTERDATE="否"/>
</ROWDATA></DATAPACKET>)";

TEST_F(CustomBrowse, TheWindowRunsADefinitionAndKeepsItsList) {
  UserPopedom = QString(300, u'6');
  const QString folder = QDir::currentPath();
  QDir::setCurrent(FFixture->Folder());
  struct TBack {
    QString folder;
    ~TBack() {
      QDir::setCurrent(folder);
      UserPopedom.clear();
    }
  } back{folder};
  QFile file(QStringLiteral("CustomReport.xml"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(LoggedList);
  file.close();
  {
    TDialogAnswerer quiet;
    TCustomBrowseForm w;
    EXPECT_TRUE(quiet.Texts().isEmpty()) << quiet.Texts().join(u'|').toStdString();
    w.show();
    EXPECT_TRUE(EnterMovesOnFrom(w.edtName));
    EXPECT_TRUE(EscapeGoesBackTo(w.edtID));
    w.hide();
    TClientDataSet* list = w.cdsCustomBrowse();
    ASSERT_TRUE(list->Active());
    ASSERT_EQ(list->RecordCount(), 3);
    EXPECT_TRUE(list->Locate(QStringLiteral("F_NAME"), Variant(QStringLiteral("新名"))));
    EXPECT_FALSE(list->Locate(QStringLiteral("F_NAME"), Variant(QStringLiteral("删掉的"))));
    list->First();
    w.dtpStartDate->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
    w.dtpEndDate->setDateTime(QDateTime(QDate(2024, 5, 2), QTime(2, 0)));
    w.RunCustomQuery();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.btnRefresh->isEnabled() && w.cdsMain()->Active(); }, 10000));
    EXPECT_EQ(w.cdsMain()->RecordCount(), 2);
    // The first column is counted, never summed; F_SUMX is no F_SUM.
    EXPECT_EQ(w.FooterText(), QStringLiteral("合计:2    F_SUM:240"));
    w.resize(1024, 768);
    w.show();
    QCoreApplication::processEvents();
    SaveScreenshot(&w, QStringLiteral("custom_browse"));
    w.hide();
    // A new definition is written with the list.
    w.AddDefinition();
    w.edtID->setText(QStringLiteral("5"));
    w.edtName->setText(QStringLiteral("会员"));
    w.memSql->setPlainText(QStringLiteral("SELECT F_ID FROM T_CLIENT"));
    w.SaveCustomReportList();
    EXPECT_FALSE(w.pnlEdit->isVisible());
  }
  const TDataPacket back2 = custom_report_file::Read(QStringLiteral("CustomReport.xml"));
  ASSERT_EQ(back2.Rows.size(), 4u);
  EXPECT_EQ(back2.Rows[3].Values[1].toString(), QStringLiteral("会员"));
  EXPECT_EQ(back2.Rows[3].Values[3].toString(), QStringLiteral("否"));
  // A missing name is refused: nothing is written, the panel stays.
  {
    TDialogAnswerer answers;
    answers.Answer(1);
    TCustomBrowseForm w;
    w.show();
    w.AddDefinition();
    w.edtID->setText(QStringLiteral("6"));
    w.memSql->setPlainText(QStringLiteral("SELECT 1"));
    w.SaveCustomReportList();
    EXPECT_TRUE(w.pnlEdit->isVisible());
    EXPECT_EQ(answers.Calls().size(), 1u);
  }
  EXPECT_EQ(custom_report_file::Read(QStringLiteral("CustomReport.xml")).Rows.size(), 4u);
}

class CustomBrowseOnPostgres : public CustomBrowse {
 protected:
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(CustomBrowseOnPostgres, ReadsWithAndWithoutThePeriodAndRefusesWhatIsNoOneRead) { ReadsAndRefuses(); }
TEST_F(CustomBrowseOnPostgres, TheDemoQueriesRead) { DemoQueriesRead(); }
TEST_F(CustomBrowseOnPostgres, SecretsAreOutOfReach) { KeepsSecrets(); }

}  // namespace
