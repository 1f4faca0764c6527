// The ladder commission report over the in-process server: the kinds and
// their templates with the period line, the zero and job-title filters,
// the shop box by right 23, and the menu items.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QTest>
#include <QTimer>

#include "foundation/check_combo_box.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "reports/ladder_worker_deduct_form.h"
#include "reports/reports_module.h"
#include "admin/scripts/cal_cyc_money_rule.h"
#include "foundation/shared/common_routines.h"
#include "tests/reports/report_fixture.h"
#include "serverlink/cds_dssm.h"
#include "tests/scripts/ladder_script.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"
#include "tests/support/test_paths.h"

namespace {

// Both tests that load the report take their bounds from Period, so the expected period line and
// amounts rest on the same days.
class LadderWorkerDeduct : public ReportWorkstationTest {
 protected:
  // The bounds go in reversed: the start is 4 May 02:00 and the end 1 May 10:00. The page check in
  // KindsTemplatesAndFilters expects them printed in rising order, so the form has to put them
  // right itself.
  static void Period(TLadderWorkerDeducTForm& w) {
    w.dbdtehStart->setDateTime(QDateTime(QDate(2024, 5, 4), QTime(2, 0)));
    w.dbdtehEnd->setDateTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0)));
  }
};

// The filter text starts with a condition on the commission, or with 1=1 when zero rows are shown,
// so that a title part can be joined with "and". Several titles need their brackets: "and" binds
// tighter than "or", and without them a 领班 with zero commission would pass the second case. A
// trailing separator adds no empty title but still brings the brackets, and a quote inside a title
// is doubled.
TEST(LadderFilter, ZeroAndJobTitles) {
  const struct {
    bool zero;
    const char* titles;
    const char* filter;
  } cases[] = {{true, "", "1=1"},
               {false, "", "总提成<>0"},
               {true, "技师", "1=1 and 职务 = '技师'"},
               {false, "技师;领班", "总提成<>0 and (职务 = '技师' or 职务 = '领班')"},
               {true, "技师; ", "1=1 and (职务 = '技师')"},
               {true, "O'Neil", "1=1 and 职务 = 'O''Neil'"}};
  for (const auto& c : cases)
    EXPECT_EQ(TLadderWorkerDeducTForm::LadderFilter(c.zero, QString::fromUtf8(c.titles)), QString::fromUtf8(c.filter))
        << c.titles;
  EXPECT_EQ(TLadderWorkerDeducTForm::TemplateOf(TLadderWorkerSaleReportType::WorkerCash), QStringLiteral("员工工资阶梯.frf"));
}

TEST_F(LadderWorkerDeduct, KindsTemplatesAndFilters) {
  TLadderWorkerDeducTForm w;
  EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("阶梯报表")));
  EXPECT_TRUE(w.cdsMain()->Active());
  // Opening the window gives an active data set but prepares no report yet; that comes with the
  // load or the choice of a kind.
  EXPECT_EQ(w.Report()->Prepared(), nullptr);
  Period(w);
  w.chkNoYeji->setChecked(true);
  w.LoadLadderReport();
  TClientDataSet& d = *w.cdsMain();
  // Counted with the zero rows shown, this is the figure the filtered count is held against
  // further down.
  const int all = d.RecordCount();
  ASSERT_GT(all, 0);
  // With zero rows shown and no title ticked there is nothing to restrict, so the data set's
  // filter stays off.
  EXPECT_FALSE(d.Filtered());
  EXPECT_TRUE(Find(d, QStringLiteral("工号"), {Variant(QStringLiteral("01"))}));
  EXPECT_NE(d.FindField(QStringLiteral("工龄")), nullptr);
  // The technician without commission in the period is hidden.
  w.chkNoYeji->setChecked(false);
  // Works on the rows already loaded; the report is not read again between the two counts.
  w.ApplyLadderFilter();
  EXPECT_LT(d.RecordCount(), all);
  // Walks the filtered view, so one zero row left visible fails the test even if the count has
  // dropped.
  for (d.First(); !d.Eof(); d.Next()) EXPECT_NE(Money(d, "总提成"), Currency());
  // Ticks the first job title, which must leave at least one row together with the commission
  // condition.
  w.chkHeadShip->SetChecked(0, true);
  w.ApplyLadderFilter();
  EXPECT_GT(d.RecordCount(), 0);
  // Each kind shows its template with the period line.
  w.SetLadderWorkerSaleReportType(TLadderWorkerSaleReportType::WorkerCash);
  EXPECT_EQ(w.cbReportFile->currentText(), QStringLiteral("员工工资阶梯.frf"));
  ASSERT_NE(w.Report()->Prepared(), nullptr);
  // The page's texts are joined by line breaks so that a text can be looked for without knowing
  // its place on the page.
  const QString page = w.Report()->Prepared()->PageTexts(0).join(u'\n');
  EXPECT_TRUE(page.contains(QStringLiteral("2024-05-01 10:00:00~2024-05-04 02:00:00"))) << page.toStdString();
  EXPECT_TRUE(page.contains(QStringLiteral("李娜"))) << page.toStdString();
  w.resize(1024, 768);
  w.show();
  SaveScreenshot(&w, QStringLiteral("ladder_worker_deduct"));
}

// The shop's ladder script through the script host on each technician's
// row, with the start-of-work date and seniority filled beside it.
TEST_F(LadderWorkerDeduct, TheScriptResultsAndTheSeniority) {
  // The script host is registered in a registry of its own, and just its TCalMoneyScript is passed
  // to the global one the form uses. Host and module are declared before reset, so they are
  // destroyed after it has emptied the global entry and cleared CdsDSSM.
  TModuleRegistry host;
  RegisterScriptHostModule(host);
  ModuleRegistry().Refill<TCalMoneyScript>(host.Find<TCalMoneyScript>());
  TCdsDSSM module;
  CdsDSSM = &module;
  FillTable(module.cdsShop(), {{"F_ID", ftWideString, 10}, {"F_NAME", ftWideString, 50}}, {{"001", "一店"}});
  FillTable(module.cdsGoodsType1(), {{"F_Name", ftWideString, 10}, {"F_ISSALE", ftInteger}}, {{"足浴", 1}});
  const QString clockNamed = ClockNamedText;
  ClockNamedText = QStringLiteral("点钟");
  // Undoes the globals and the table rows in a destructor, so it also runs when an ASSERT leaves
  // the test early. It is set up before the inserts and before the form, which is therefore gone
  // by the time the globals are cleared.
  struct TReset {
    QString clockNamed;
    ~TReset() {
      ClockNamedText = clockNamed;
      CdsDSSM = nullptr;
      ModuleRegistry().Empty<TCalMoneyScript>();
      Sql("DELETE FROM T_CALMONEYFUNCTION");
      Sql("DELETE FROM T_CALMONEYPARAMETER");
      Sql("UPDATE T_WORKER SET F_STARTWORKINGDATE = NULL");
    }
  } reset{clockNamed};
  Sql("INSERT INTO T_CALMONEYFUNCTION (F_AUTOID, F_SHOPID, F_TYPE, F_ISLADDERDEDUCT, F_LADDERMAXDEDUCT, F_DEFAULTSERVERTYPE, "
      "F_FUNCTION) VALUES (1, '001', '自定义', 1, 3000, 0, ?)",
      {QString::fromUtf8(LadderScript)});
  // The parameters tie the script's variables to report columns: '|业绩' is the ending of 足浴|业绩,
  // which is read below. Rows 3 and 4, with F_ISRESULT 1, are the amounts the script gives back.
  Sql("INSERT INTO T_CALMONEYPARAMETER (F_AUTOID, F_FIELDDISPLAYNAME, F_FIELDVARNAME, F_VARTYPE, F_LINKFIELDNAME, F_ISRESULT) VALUES"
      " (1, '业绩', 'yj', '数值', '|业绩', 0), (2, '点钟业绩', 'dz', '数值', '|点钟|业绩', 0),"
      " (3, '阶梯点钟提成', 'djtc', '数值', '|阶梯点钟', 1), (4, '阶梯总提成', 'zjtc', '数值', '|阶梯提成', 1),"
      " (5, '最大提成', 'max', '数值', '最大提成', 0)");
  Sql("UPDATE T_WORKER SET F_STARTWORKINGDATE = ? WHERE F_ID = '01'", {Time("2020-01-15 00:00:00")});
  TLadderWorkerDeducTForm w;
  Period(w);
  w.chkNoYeji->setChecked(true);
  w.LoadLadderReport();
  TClientDataSet& d = *w.cdsMain();
  ASSERT_TRUE(Find(d, QStringLiteral("工号"), {Variant(QStringLiteral("01"))}));
  EXPECT_FALSE(d.FieldByName(QStringLiteral("上岗日期"))->AsString().isEmpty());
  EXPECT_GT(d.FieldByName(QStringLiteral("工龄"))->AsFloat(), 0.0);
  ASSERT_NE(d.FindField(QStringLiteral("足浴|业绩")), nullptr);
  const Currency sales = d.FieldByName(QStringLiteral("足浴|业绩"))->AsCurrency();
  // Sales of zero would make the expected commission zero too, and the comparisons below would
  // prove nothing.
  ASSERT_GT(sales, Currency());
  // Below 10000: 8 % of the sales, and 2 % of the named clocks' besides.
  const Currency named = d.FieldByName(QStringLiteral("足浴|点钟|业绩"))->AsCurrency();
  // With sales of 1000, of which 500 by named clocks, this is 80 + 10 = 90.
  const Currency ladder = Currency::fromDouble(sales.toDouble() * 0.08 + named.toDouble() * 0.02);
  EXPECT_EQ(d.FieldByName(QStringLiteral("足浴|阶梯提成"))->AsCurrency(), ladder);
  // 足浴 is the one goods type filled in above, so its commission and the total are the same.
  EXPECT_EQ(d.FieldByName(QStringLiteral("阶梯总提成"))->AsCurrency(), ladder);
  // The named clocks' column carries just their 2 % share, 10 in the example of 500.
  EXPECT_EQ(d.FieldByName(QStringLiteral("点钟|阶梯提成"))->AsCurrency(), Currency::fromDouble(named.toDouble() * 0.02));
}

TEST_F(LadderWorkerDeduct, ShopBoxByRightAndTheMenuItems) {
  // Rights are characters counted from zero here, so right 23 sits at index 22.
  UserPopedom[22] = u'0';
  {
    TLadderWorkerDeducTForm w;
    // isVisibleTo asks whether the box would appear if the window were shown, so the window need
    // not be opened. Hidden or not, the box must still hold shop 001.
    EXPECT_FALSE(w.cbbShopId->isVisibleTo(&w));
    EXPECT_EQ(w.cbbShopId->currentText(), QStringLiteral("001"));
  }
  TModuleRegistry registry;
  RegisterReportsModule(registry);
  for (const char* item : {"N73", "N71", "N76"}) {
    QString opened;
    // Polls, since the report is prepared (with its own event loop) before the window runs modally.
    QTimer poll;
    poll.setInterval(20);
    // Runs inside the modal window's event loop while RunCommand is still waiting. The template
    // name is taken before the close, and the close is what lets RunCommand return. Another modal
    // widget fails the cast and is left alone until the next tick.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* w = qobject_cast<TLadderWorkerDeducTForm*>(QApplication::activeModalWidget())) {
        opened = w->cbReportFile->currentText();
        w->close();
        poll.stop();
      }
    });
    poll.start();
    EXPECT_TRUE(registry.RunCommand(QString::fromLatin1(item), nullptr));
    // If the window never came up, opened is still empty and fails here.
    EXPECT_TRUE(opened.endsWith(QStringLiteral("阶梯.frf"))) << item;
  }
}

}  // namespace
