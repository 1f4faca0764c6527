#include "tests/reports/report_fixture.h"

#include <QProcess>
#include <QSqlQuery>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/shared/search_frame.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/search_condition_rule_client.h"
#include "reports/engines/report_lines.h"
#include "reports/report_window.h"
#include "serverlink/cds_dssm.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

void ReportServerTest::SetUpTestSuite() {
  FFixture = new TProxyFixture(ExtraRules ? ExtraRules : [](TRuleRegistry&) {}, 8, {}, DatabaseKind);
  Sql("INSERT INTO T_HEADSHIP (F_ID, F_NAME, F_TYPE, F_ISQUEUE, F_ORDERINDEX) VALUES ('H1', '技师', 0, 1, 1)");
  const struct {
    const char *archive, *id, *name, *state, *shop;
    int salary;
  } workers[] = {{"A01", "01", "李娜", "正常", "001", 3000}, {"A02", "02", "王芳", "正常", "001", 3200},
                 {"A03", "03", "张伟", "离职", "001", 3000}, {"B01", "11", "赵磊", "正常", "002", 2800},
                 {"C01", "21", "周强", "正常", "01", 2600}};
  for (const auto& w : workers)
    Sql(QStringLiteral("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_STATE, F_SHOPID, F_HEADSHIPID, F_SALARY) "
                       "VALUES (?, ?, ?, ?, ?, 'H1', ?)"),
        {w.archive, w.id, QString::fromUtf8(w.name), QString::fromUtf8(w.state), w.shop, w.salary});
  Sql("INSERT INTO T_GOODSTYPE1 (F_ID, F_NAME) VALUES ('T1', '足浴')");
  Sql("INSERT INTO T_GOODSTYPE1 (F_ID, F_NAME) VALUES ('T9', '耗材')");
  Sql("INSERT INTO T_GOODS (F_ID, F_NAME, F_PRICE, F_TIMEKEEPING, F_HUMANAMOUNT, F_GOODSTYPE1ID) VALUES ('S1', '足浴', 100, 60, 1, 'T1')");
  Sql("INSERT INTO T_GOODS (F_ID, F_NAME, F_PRICE, F_TIMEKEEPING, F_HUMANAMOUNT, F_GOODSTYPE1ID) VALUES ('G1', '可乐', 20, 0, 0, 'T1')");
  Sql("INSERT INTO T_GOODS (F_ID, F_NAME, F_PRICE, F_TIMEKEEPING, F_GOODSTYPE1ID) VALUES ('M1', '精油', 5, 0, 'T9')");
  Sql("INSERT INTO T_GOODS (F_ID, F_NAME, F_PRICE, F_TIMEKEEPING, F_GOODSTYPE1ID) VALUES ('M2', '毛巾', 2, 0, 'T9')");
  Sql("INSERT INTO T_GOODSDETAIL (F_AUTOID, F_GOODSID, F_GOODSDetailID, F_AMOUNT) VALUES (1, 'S1', 'M1', 2)");
  Sql("INSERT INTO T_GOODSDETAIL (F_AUTOID, F_GOODSID, F_GOODSDetailID, F_AMOUNT) VALUES (2, 'S1', 'M2', 1)");
  Sql("INSERT INTO T_SHOPGOODS (F_ID, F_SHOPID, F_GOODSID) VALUES ('SG1', '001', 'S1')");
  Sql("INSERT INTO T_CARDTYPE (F_ID, F_NAME) VALUES ('K1', '储值卡')");
  Sql("INSERT INTO T_CLIENT (F_ID, F_NAME, F_MOVETEL, F_SHOPID, F_CARDTYPEID, F_CANCOSTMONEY) VALUES ('M001', '王先生', '13900000001', '001', 'K1', 600)");
  // 05-01: A01 a rotation service and two goods, for the member; A02 a
  // named service after midnight (still 05-01's business day).
  Bill("B1", "001", "2024-05-01 12:00:00", {{"S1", 1, 100, "A01", false, 20}, {"G1", 2, 40, "A01", false, 4}}, "M001");
  Bill("B2", "001", "2024-05-02 01:30:00", {{"S1", 1, 100, "A02", true, 25}}, "M001");
  // 05-02: technicians of other shops working in 001.
  Bill("B3", "001", "2024-05-02 15:00:00", {{"S1", 1, 100, "B01", false, 20}});
  Bill("B5", "001", "2024-05-02 16:00:00", {{"S1", 1, 100, "C01", false, 20}});
  // 05-03: A01 in shop 002.
  Bill("B4", "002", "2024-05-03 14:00:00", {{"S1", 1, 100, "A01", true, 25}});
  // Two card sales by A02, commission 1.5 each.
  for (const char* s : {"S01|2024-05-01 16:00:00", "S02|2024-05-03 11:00:00"}) {
    const QStringList p = QString::fromLatin1(s).split(u'|');
    Sql(QStringLiteral("INSERT INTO T_SUPPLEMENT (F_ID, F_SHOPID, F_DATETIME, F_CLIENTID, F_USERID, F_MONEY, F_FACTMONEY, "
                       "F_SUPPLEMENTTYPE, F_PAYMENT) VALUES (?, '001', ?, 'M001', '收银员', 500, 550, '充值', '现金')"),
        {p[0], Time(p[1].toLatin1().constData())});
    Sql(QStringLiteral("INSERT INTO T_SUPPLEMENTWORKER (F_ID, F_SUPPLEMENTID, F_WORKERID, F_MONEY, F_DEDUCT) VALUES (?, ?, 'A02', 500, 1.5)"),
        {p[0] + u'W', p[0]});
  }
  // Attendance: A01 late twice (the first 00:10 against 23:00), A02 early
  // at 23:00 against a shift end of 01:00.
  Sql("INSERT INTO T_SCHEDULE (F_ID, F_NAME, F_TIME, F_TIMEOFF, F_SHOPID) VALUES ('SC1', '夜班', ?, ?, '001')",
      {Db().ToDb(Variant(TDateTime::EncodeTime(23, 0, 0)), TColumnKind::DateTime),
       Db().ToDb(Variant(TDateTime::EncodeTime(1, 0, 0)), TColumnKind::DateTime)});
  Sql("INSERT INTO T_ATTENDANCE (F_ID, F_STATE, F_SCHEDULEID, F_WORKERID, F_DATETIME, F_SHOPID) VALUES ('AT1', '迟到', 'SC1', 'A01', ?, '001')",
      {Time("2024-05-02 00:10:00")});
  Sql("INSERT INTO T_ATTENDANCE (F_ID, F_STATE, F_SCHEDULEID, F_WORKERID, F_DATETIME, F_SHOPID) VALUES ('AT2', '迟到', 'SC1', 'A01', ?, '001')",
      {Time("2024-05-03 23:20:00")});
  Sql("INSERT INTO T_ATTENDANCE (F_ID, F_STATE, F_SCHEDULEID, F_WORKERID, F_DATETIME, F_SHOPID) VALUES ('AT3', '早退', 'SC1', 'A02', ?, '001')",
      {Time("2024-05-02 23:00:00")});
  Sql("INSERT INTO T_HORTATIVE (F_ID, F_WORKERID, F_MONEY, F_DATETIME, F_SHOPID) VALUES ('R1', 'A01', 50, ?, '001')",
      {Time("2024-05-01 18:00:00")});
  Sql("INSERT INTO T_HORTATIVE (F_ID, F_WORKERID, F_MONEY, F_DATETIME, F_SHOPID) VALUES ('R2', 'A01', 30, ?, '001')",
      {Time("2024-05-02 18:00:00")});
}

void ReportServerTest::SetUpTestSuiteOn(TSqlDialect::Kind aKind) {
  DatabaseKind = aKind;
  struct TReset {
    ~TReset() { DatabaseKind = TSqlDialect::Kind::SQLite; }
  } reset;
  SetUpTestSuite();
}

void ReportServerTest::TearDownTestSuite() {
  delete FFixture;
  FFixture = nullptr;
}

void ReportServerTest::SetUp() {
  SetWexoAppPath(FFixture->Folder());
  TSystemParameter s;
  s.DeductOddmentType = 3;
  ReplaceSystemParameter(std::move(s));
  ReplaceShopParameter(TShopWorkerQueueParameter());
}

void ReportServerTest::TearDown() {
  ReplaceSystemParameter(TSystemParameter());
  ReplaceShopParameter(TShopWorkerQueueParameter());
}

TDatabase& ReportServerTest::Db() { return FFixture->Server().Database(); }

TSystemParameter ReportServerTest::BusinessDay() {
  TSystemParameter s;
  s.BusinessStartTime = QStringLiteral("10:00:00");
  s.BusinessEndTime = QStringLiteral("02:00:00");
  return s;
}

void ReportServerTest::NightBusinessDay() {
  TSystemParameter s = BusinessDay();
  s.DeductOddmentType = 3;
  ReplaceSystemParameter(std::move(s));
}

void ReportServerTest::Sql(const QString& sql, const QVariantList& values) { Db().Exec(sql, values); }

QVariant ReportServerTest::Time(const char* text) {
  return Db().ToDb(Variant(TDateTime::StrToDateTime(QString::fromLatin1(text))), TColumnKind::DateTime);
}

void ReportServerTest::Bill(const char* id, const char* shop, const char* at, std::initializer_list<TLine> lines,
                            const char* client) {
  const QString bill = QString::fromLatin1(id), checkout = QStringLiteral("C") + bill;
  Currency total;
  int n = 0;
  for (const TLine& l : lines) {
    const QString line = bill + QStringLiteral("-L%1").arg(++n);
    Sql(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STATE, F_STARTDATETIME, F_ENTERDATETIME, "
                       "F_PRICE, F_AMOUNT, F_OLDSUM, F_RECEIVABLESUM, F_GATHERINGSUM) VALUES (?, ?, ?, '已结账', ?, ?, ?, ?, ?, ?, ?)"),
        {line, bill, l.goods, Time(at), Time(at), l.sum / l.amount, l.amount, l.sum, l.sum, l.sum});
    total += Currency(l.sum);
    if (*l.worker)
      Sql(QStringLiteral("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID, F_ISNAMED, "
                         "F_MONEY, F_DEDUCT) VALUES (?, ?, ?, 'H1', ?, ?, ?, ?)"),
          {line + QStringLiteral("-W"), line, bill, l.worker, l.named ? 1 : 0, l.sum, l.deduct});
  }
  Sql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_CHECKOUTID, F_STATE, F_DATETIME) VALUES (?, ?, ?, '已结账', ?)"),
      {bill, shop, checkout, Time(at)});
  Sql(QStringLiteral("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_USERID, F_TYPE, F_CLIENTID, F_CONSUME, "
                     "F_GATHERINGSUM, F_REBATEMONEY, F_ODDMENT, F_TICKET) VALUES (?, ?, ?, '收银员', '现金', ?, ?, ?, 0, 0, 0)"),
      {checkout, shop, Time(at), *client ? QVariant(QString::fromLatin1(client)) : QVariant(),
       Db().ToDb(Variant(total), TColumnKind::Money), Db().ToDb(Variant(total), TColumnKind::Money)});
}

Currency ReportServerTest::Money(TClientDataSet& ds, const char* field) {
  TField* f = ds.FieldByName(QString::fromUtf8(field));
  return f->IsNull() ? Currency::fromRaw(-1) : f->AsCurrency();
}

void ReportServerTest::ExpectFooterOfTheRows(TClientDataSet& rows, TClientDataSet& sums) {
  ASSERT_GT(rows.RecordCount(), 0);
  ASSERT_EQ(sums.RecordCount(), 1);
  EXPECT_EQ(sums.FieldByName(QStringLiteral("F_COUNT"))->AsInteger(), rows.RecordCount());
  for (const TField* f : sums.FieldList()) {
    if (f->FieldName() == u"F_COUNT") continue;
    Currency sum;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      const Variant v =
          f->FieldName() == u"F_GoodsCost"
              ? Variant(report_lines::GoodsCost(rows.FieldByName(QStringLiteral("F_COST"))->AsVariant(),
                                                rows.FieldByName(QStringLiteral("F_AMOUNT"))->AsVariant()))
              : rows.FieldByName(f->FieldName())->AsVariant();
      if (!v.isEmptyOrNull()) sum += v.toCurrency(true);
    }
    EXPECT_EQ(f->AsCurrency(), sum) << f->FieldName().toStdString();
  }
}

bool ReportServerTest::Find(TClientDataSet& ds, const QString& fields, const std::vector<Variant>& values) {
  const bool found = ds.Locate(fields, values);
  EXPECT_TRUE(found) << fields.toStdString() << " " << values[0].toString().toStdString();
  return found;
}

std::shared_ptr<TCdsDSSM> ReportServerTest::SearchConditions() {
  std::shared_ptr<TCdsDSSM> module(new TCdsDSSM, [](TCdsDSSM* aModule) {
    CdsDSSM = nullptr;
    delete aModule;
  });
  module->cdsSearchCondition()->SetData(TSearchConditionRuleClient().GetAll(true));
  CdsDSSM = module.get();
  return module;
}

void ReportServerTest::ExpectSearchKeeps(TReportWindow& aWindow, const QString& aCaption, const char* aField,
                                         const QString& aValue) {
  TClientDataSet& d = *aWindow.DataSet();
  const int all = d.RecordCount();
  int expected = 0;
  for (d.First(); !d.Eof(); d.Next()) expected += d.FieldByName(QString::fromLatin1(aField))->AsString() == aValue;
  ASSERT_GT(expected, 0) << aField;
  ASSERT_LT(expected, all) << aField;
  ASSERT_NE(aWindow.SearchFrame1, nullptr);
  TSearchFrame& search = *aWindow.SearchFrame1;
  search.dblcSearchCondition->setCurrentIndex(search.dblcSearchCondition->findText(aCaption));
  ASSERT_GE(search.dblcSearchCondition->currentIndex(), 0) << aCaption.toStdString();
  search.dblcSearchConditionChange();
  search.cbCondition->setCurrentText(QStringLiteral(" = "));
  search.edtContent->setText(aValue);
  search.bbtnFilter->click();
  EXPECT_EQ(d.RecordCount(), expected) << aCaption.toStdString();
  for (d.First(); !d.Eof(); d.Next()) EXPECT_EQ(d.FieldByName(QString::fromLatin1(aField))->AsString(), aValue);
  EXPECT_EQ(aWindow.Model()->rowCount(), expected);
}

void ReportServerTest::EveryRightOn001() {
  UserPopedom = QString(300, u'6');
  CurrentShopID = QStringLiteral("001");
  DefaultShopList = QStringLiteral("'001'");
}

void ReportServerTest::AsWorkstation() {
  EveryRightOn001();
  QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), TestReportDir(), FFixture->Folder()});
}

void ReportServerTest::LeaveWorkstation() {
  CurrentShopID.clear();
  DefaultShopList.clear();
  UserPopedom.clear();
}

void ReportServerTest::Screenshot(QWidget* aWindow, const QString& aName) {
  if (Db().Dialect().DialectKind() != TSqlDialect::Kind::SQLite) return;
  QApplication::processEvents();
  SaveScreenshot(aWindow, aName);
}
