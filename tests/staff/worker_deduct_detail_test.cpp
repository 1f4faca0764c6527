// The commission detail report: its field set, a column outside it skipped,
// the filter's text, and the demo month on the in-process server (ladder
// columns from the demo script, base wage without right 254, one wage check
// however often it is retried, the day-end field list).
#include <algorithm>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>

#include "foundation/check_combo_box.h"
#include "foundation/grid_menu_pool.h"
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "admin/scripts/cal_cyc_money_rule.h"
#include "appserver/packet_service.h"
#include "appserver/program/demo_shop.h"
#include "appserver/rules/server_now.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/data_packet.h"
#include "platform/field.h"
#include "reportengine/report_preview_form.h"
#include "serverlink/cds_dssm.h"
#include "staff/forms/worker_deduct_detail_form.h"
#include "staff/forms/worker_expend_goods_form.h"
#include "staff/worker_deduct_detail.h"
#include "tests/staff/staff_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

using namespace Qt::StringLiterals;

TEST(WorkerDeductDetail, FieldSetPourAndFilter) {
  TClientDataSet d;
  BuildReportFields(d, {u"足浴"_s}, {u"表扬"_s}, {u"点钟"_s, u"排钟"_s});
  for (const char16_t* name : {u"工作店", u"上岗日期", u"基本工资", u"点钟&加钟|提成", u"点钟|阶梯提成", u"加班|排钟次数",
                               u"足浴|点钟|次数", u"足浴|排钟&加钟|提成", u"足浴|加班|加钟", u"足浴|选钟|提成",
                               u"奖罚|表扬|金额", u"奖罚积分", u"核对时间", u"排序工号"})
    EXPECT_TRUE(d.FindField(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
  EXPECT_EQ(d.FieldByName(u"上岗日期"_s)->DataType(), ftDate);
  // A type added after the window opened: its column is skipped, the rows kept.
  TDataPacket p;
  for (const char16_t* name : {u"工号", u"足浴|业绩", u"采耳|业绩", u"总提成"}) {
    TPacketField f;
    f.Name = QString::fromUtf16(name);
    f.DataType = f.Name == u"工号" ? ftString : ftFloat;
    f.Size = 10;
    p.Fields.push_back(f);
  }
  for (const char* worker : {"01", "男", "02"}) {
    TPacketRow row;
    row.State = TPacketRowState::Unmodified;
    row.Values = {Variant(QString::fromUtf8(worker)), Variant(120.5), Variant(30.0), Variant(worker[0] == '0' ? 12.0 : 0.0)};
    p.Rows.push_back(row);
  }
  EXPECT_EQ(PourDeductRows(d, Variant(p.ToJson())), QStringList{u"采耳|业绩"_s});
  ASSERT_EQ(d.RecordCount(), 3);
  RemovePlaceholderWorkers(d);
  EXPECT_EQ(d.RecordCount(), 2);
  EXPECT_TRUE(d.Locate(u"工号"_s, Variant(u"02"_s)));
  EXPECT_EQ(d.FieldByName(u"足浴|业绩"_s)->AsCurrency(), Currency::parse(u"120.5"_s));
  EXPECT_EQ(CheckDeductSum(d, u"足浴|业绩; ;总提成"_s), Currency::parse(u"132.5"_s));
  EXPECT_THROW(CheckDeductSum(d, u"采耳|业绩"_s), std::exception);
  d.Edit();
  d.FieldByName(u"基本工资"_s)->SetAsInteger(3000);
  d.Post();
  ZeroBaseWage(d);
  EXPECT_TRUE(d.Locate(u"工号"_s, Variant(u"02"_s)));
  EXPECT_EQ(d.FieldByName(u"基本工资"_s)->AsCurrency(), Currency());
  // The shipped template prints the rows.
  TReport report;
  report.LoadFromFile(TestReportDir() + u"/业绩分类/业绩分类.frf"_s);
  report.BindDataSet(u"frDBDataSet1"_s, &d);
  report.SetMemoFirstLine(u"StartDate"_s, u"2024-06-01 08:00:00"_s);
  report.Prepare();
  ASSERT_TRUE(report.PreparedShared());
  EXPECT_EQ(report.PreparedShared()->PageCount(), 1);
  EXPECT_EQ(DeductFilter(true, {}, QString()), u"1=1"_s);
  EXPECT_EQ(DeductFilter(false, {u"技师"_s, u"领班"_s}, u"A'队"_s),
            u"(总提成<>0) and 职务 in ( '技师','领班' ) and 队名 = 'A''队'"_s);
}

TEST(WorkerDeductDetailDemoTest, TheDemoMonthSignedOffOnceWithItsDayEndFields) {
  const TDateTime now = TDateTime::EncodeDateTime(2024, 6, 24, 12, 0, 0);
  TProxyFixture fixture({}, 4);
  TCdsDSSM module;
  ASSERT_TRUE(OpenDemoShop(fixture, module, [now] { return now; }));
  UserPopedom = QString(300, u'6');
  UserPopedom[253] = u'0';  // no right 254: the base wage shows 0
  // The clock words as the parameter load copies them.
  const QString namedWas = ClockNamedText, rankWas = ClockRankText;
  // Clock words alike make two columns of one name: the window is refused whole.
  ClockNamedText = ClockRankText = u"点钟"_s;
  EXPECT_ANY_THROW(TWorkerDeductDetailForm{});
  ClockRankText = u"排钟"_s;
  const QString startWas = SystemParameter.BusinessStartTime, endWas = SystemParameter.BusinessEndTime;
  SystemParameter.BusinessStartTime = u"08:00:00"_s;
  SystemParameter.BusinessEndTime = u"02:00:00"_s;
  TModuleRegistry host;
  RegisterScriptHostModule(host);
  ModuleRegistry().Refill<TCalMoneyScript>(host.Find<TCalMoneyScript>());
  TDatabase& db = fixture.Server().Database();
  TPacketService packets(db);
  module.cdsShop()->SetData(packets.Query(u"SELECT * FROM T_SHOP"_s));
  // The demo's own sale categories (足浴 first); the schema's unnamed kinds stay out.
  module.cdsGoodsType1()->SetData(packets.Query(u"SELECT * FROM T_GOODSTYPE1 WHERE F_ID LIKE 'D%' ORDER BY F_ORDERINDEX"_s));
  module.cdsWorkerAllNatural()->SetData(packets.Query(u"SELECT * FROM T_WORKER"_s));
  TDialogAnswerer answers;
  SetWexoAppPath(fixture.Folder());
  QDir().mkpath(WexoAppPath() + u"/Report/业绩分类"_s);
  QFile::copy(TestReportDir() + u"/业绩分类/业绩分类.frf"_s, WexoAppPath() + u"/Report/业绩分类/业绩分类.frf"_s);
  {
    TWorkerDeductDetailForm form;
    EXPECT_EQ(form.cbReportFile->currentText(), u"业绩分类.frf"_s);
    form.resize(1024, 768);
    form.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 30000));
    for (int i = 0; i < form.cxccbShop->ItemCount(); ++i) form.cxccbShop->SetChecked(i, form.cxccbShop->ShortDescription(i) == u"001");
    form.dbdtehStart->setDateTime(QDateTime(QDate(2024, 6, 1), QTime(8, 0)));
    form.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 6, 24), QTime(2, 0)));
    form.StartReportQuery();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 30000));
    TClientDataSet& d = form.Rows();
    ASSERT_GT(d.RecordCount(), 0);
    ExpectFitsSmallScreen(form, "workerDeductDetail");
    EXPECT_FALSE(d.Locate(u"工号"_s, Variant(u"男"_s)));
    ASSERT_TRUE(d.Locate(u"工号"_s, Variant(u"01"_s)));
    EXPECT_GT(d.FieldByName(u"服务|业绩"_s)->AsCurrency(), Currency());
    EXPECT_EQ(d.FieldByName(u"基本工资"_s)->AsCurrency(), Currency());
    // The ladder columns the demo's script fills are in the field set.
    for (const char16_t* name : {u"阶梯总提成", u"点钟|阶梯提成", u"足浴|阶梯提成", u"足浴|阶梯点钟"})
      EXPECT_TRUE(d.FindField(QString::fromUtf16(name)));
    // The demo ladder on 01's foot-bath sales: 8/10/12 % of them, the clock
    // sales' 2 % on top.
    const double sales = d.FieldByName(u"足浴|业绩"_s)->AsFloat(), clock = d.FieldByName(u"足浴|点钟|业绩"_s)->AsFloat();
    ASSERT_GT(sales, 0);
    const double rate = sales > 20000 ? 0.12 : sales > 10000 ? 0.1 : 0.08;
    EXPECT_NEAR(d.FieldByName(u"阶梯总提成"_s)->AsFloat(), std::min(sales * rate, 3000.0) + clock * 0.02, 0.01);
    EXPECT_NEAR(d.FieldByName(u"足浴|阶梯点钟"_s)->AsFloat(), clock * 0.02, 0.01);
    EXPECT_GT(form.frxPreview->PageCount(), 0);
    SaveScreenshot(&form, u"员工业绩分类统计"_s);
    // A job title outside the demo keeps no row; zero rows hidden.
    form.chkNoYeji->setChecked(false);
    form.ApplyReportFilter();
    const int withSales = d.RecordCount();
    EXPECT_GT(withSales, 0);
    d.First();
    for (; !d.Eof(); d.Next()) EXPECT_NE(d.FieldByName(u"总提成"_s)->AsCurrency(), Currency());
    form.chkNoYeji->setChecked(true);
    form.ApplyReportFilter();
    EXPECT_GE(d.RecordCount(), withSales);

    // The wage check: a refused save and its retry write one record.
    TCheckDeductForm check;
    check.SetUp(u"01"_s, u"1280.50"_s, u"001"_s, u"2024-06-01 16:00:00"_s);
    ExpectFitsSmallScreen(check, "checkDeduct");
    db.Exec(u"ALTER TABLE T_CHECKDEDUCT RENAME TO T_CHECKDEDUCT_X"_s);
    answers.Answer(ID::OK);
    EXPECT_FALSE(check.ShenHe());
    db.Exec(u"ALTER TABLE T_CHECKDEDUCT_X RENAME TO T_CHECKDEDUCT"_s);
    EXPECT_TRUE(check.ShenHe());
    EXPECT_TRUE(check.ShenHe());
    EXPECT_EQ(db.Scalar(u"SELECT COUNT(*) || '|' || MIN(F_WORKERID) || '|' || MIN(F_DEDUCT) FROM T_CHECKDEDUCT"_s).toString(),
              u"1|001-DA01|1280.5"_s);
    // The report counts the check.
    form.StartReportQuery();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 30000));
    ASSERT_TRUE(d.Locate(u"工号"_s, Variant(u"01"_s)));
    EXPECT_EQ(d.FieldByName(u"核对次数"_s)->AsInteger(), 1);
    EXPECT_FALSE(d.FieldByName(u"核对时间"_s)->AsString().isEmpty());

    // The day-end fields: the filter box narrows, ">>" takes what it lists.
    TDayReportStructureForm fields;
    fields.TableName = u"业绩分类"_s;
    fields.cdsSource = &d;
    fields.LoadData();
    ExpectFitsSmallScreen(fields, "dayReportStructure");
    fields.edtText->setText(u"阶梯"_s);
    fields.AddAll();
    answers.Answer(ID::OK);
    ASSERT_TRUE(fields.Save());
    fields.edtText->clear();
    fields.lstSource->setCurrentRow(0);
    fields.Add();
    answers.Answer(ID::OK);
    ASSERT_TRUE(fields.Save());
    EXPECT_EQ(db.Scalar(u"SELECT COUNT(*) FROM T_DAYREPORTSTRUCTURE"_s).toInt(), 1);
    EXPECT_TRUE(db.Scalar(u"SELECT F_VALUE FROM T_DAYREPORTSTRUCTURE"_s).toString().endsWith(u",工作店"_s));
  }
  // The consumables of the month, per line and per technician.
  {
    TWorkerExpendGoodsReportFrom expend;
    expend.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
    expend.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 6, 24), QTime(2, 0)));
    expend.dblcehShop->setCurrentText(QString());  // every shop
    expend.SetWorkerExpendGoodsModal(TWorkerExpendGoodsModal::cWorkerExpendGoodsDetail);
    EXPECT_EQ(expend.windowTitle(), u"员工耗材明细报表"_s);
    EXPECT_TRUE(expend.Rows().FindField(u"结账单号"_s));
    const int lines = expend.Rows().RecordCount();
    expend.SetWorkerExpendGoodsModal(TWorkerExpendGoodsModal::cWorkerExpendGoodsCollect);
    EXPECT_EQ(expend.windowTitle(), u"员工耗材汇总报表"_s);
    ExpectFitsSmallScreen(expend, "workerExpendGoods");
    EXPECT_TRUE(expend.Rows().FindField(u"技师工号"_s));
    EXPECT_LE(expend.Rows().RecordCount(), lines);
  }
  ModuleRegistry().Empty<TCalMoneyScript>();
  SystemParameter.BusinessStartTime = startWas;
  SystemParameter.BusinessEndTime = endWas;
  ClockNamedText = namedWas;
  ClockRankText = rankWas;
  CdsDSSM = nullptr;
  CurrentShopID.clear();
  SetRoutineClock(nullptr);
  SetServerNow(nullptr);
}

// The period of the two staff reports: the shop's report limit holds when a
// box is changed or a quick period chosen, the last period's bounds do not
// clip the next, the wage check only for a period under a day, and the
// consumables grid keeps a column the operator hid across queries.
TEST(WorkerDeductDetailDemoTest, PeriodWithinTheReportLimitAndTheConsumablesGridLayout) {
  const TDateTime now = TDateTime::EncodeDateTime(2024, 6, 24, 12, 0, 0);
  TProxyFixture fixture({}, 4);
  TCdsDSSM module;
  ASSERT_TRUE(OpenDemoShop(fixture, module, [now] { return now; }));
  UserPopedom = QString(300, u'6');
  const int limitWas = ShopParameter.ReportLimitDay;
  ShopParameter.ReportLimitDay = 0;
  const QString namedWas = ClockNamedText, rankWas = ClockRankText;
  // Clock words alike make two columns of one name: the window is refused whole.
  ClockNamedText = ClockRankText = u"点钟"_s;
  EXPECT_ANY_THROW(TWorkerDeductDetailForm{});
  ClockRankText = u"排钟"_s;
  const QString startWas = SystemParameter.BusinessStartTime, endWas = SystemParameter.BusinessEndTime;
  SystemParameter.BusinessStartTime = u"08:00:00"_s;
  SystemParameter.BusinessEndTime = u"02:00:00"_s;
  TModuleRegistry host;
  RegisterScriptHostModule(host);
  ModuleRegistry().Refill<TCalMoneyScript>(host.Find<TCalMoneyScript>());
  TPacketService packets(fixture.Server().Database());
  module.cdsShop()->SetData(packets.Query(u"SELECT * FROM T_SHOP"_s));
  TDialogAnswerer answers;
  SetWexoAppPath(fixture.Folder());
  const auto choose = [](QComboBox* aBox, int aIndex) {
    aBox->setCurrentIndex(aIndex);
    emit aBox->activated(aIndex);
  };
  {
    TWorkerDeductDetailForm form;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 30000));
    EXPECT_TRUE(form.btnShenHe->isEnabled());
    choose(form.cbYestDateTime, 2);  // 本月
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 30000));
    EXPECT_EQ(form.dbdtehStart->date(), QDate(2024, 6, 1));
    EXPECT_FALSE(form.btnShenHe->isEnabled());
    choose(form.cbYestDateTime, 0);  // 当日
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 30000));
    EXPECT_TRUE(form.btnShenHe->isEnabled());
    // A limit of 7 days: the end cannot go further, 本月 comes down to it.
    ShopParameter.ReportLimitDay = 7;
    const QDateTime start = form.dbdtehStart->dateTime();
    form.dbdtehEnd->setDateTime(start.addDays(30));
    EXPECT_EQ(form.dbdtehEnd->dateTime(), start.addDays(7));
    choose(form.cbYestDateTime, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 30000));
    EXPECT_LE(form.dbdtehStart->dateTime().daysTo(form.dbdtehEnd->dateTime()), 7);
    ShopParameter.ReportLimitDay = 0;
    choose(form.cbYestDateTime, 1);  // 昨日, not clipped by the 本月 bounds
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 30000));
    EXPECT_EQ(form.dbdtehStart->dateTime(), QDateTime(QDate(2024, 6, 23), QTime(8, 0)));
  }
  {
    ShopParameter.ReportLimitDay = 7;
    TWorkerExpendGoodsReportFrom expend;
    expend.dbdtehStart->setDateTime(expend.dbdtehEnd->dateTime().addDays(-30));
    EXPECT_LE(expend.dbdtehStart->dateTime().daysTo(expend.dbdtehEnd->dateTime()), 7);
    expend.dbdtehEnd->setDateTime(expend.dbdtehStart->dateTime().addDays(30));
    EXPECT_LE(expend.dbdtehStart->dateTime().daysTo(expend.dbdtehEnd->dateTime()), 7);
    ShopParameter.ReportLimitDay = 0;
    expend.dblcehShop->setCurrentText(QString());
    expend.SetWorkerExpendGoodsModal(TWorkerExpendGoodsModal::cWorkerExpendGoodsDetail);
    auto* pool = expend.findChild<TcxGridMenuPool*>();
    ASSERT_TRUE(pool);
    EXPECT_FALSE(pool->GridMenu()->actions().isEmpty());
    const int column = expend.Rows().FieldByName(u"会员卡号"_s)->Index();
    pool->HideColumn(column);
    expend.RunQuery();
    EXPECT_TRUE(expend.dbgehMain->isColumnHidden(column));
    EXPECT_FALSE(expend.dbgehMain->isColumnHidden(0));
  }
  ShopParameter.ReportLimitDay = limitWas;
  ModuleRegistry().Empty<TCalMoneyScript>();
  SystemParameter.BusinessStartTime = startWas;
  SystemParameter.BusinessEndTime = endWas;
  ClockNamedText = namedWas;
  ClockRankText = rankWas;
  CdsDSSM = nullptr;
  CurrentShopID.clear();
  SetRoutineClock(nullptr);
  SetServerNow(nullptr);
}
