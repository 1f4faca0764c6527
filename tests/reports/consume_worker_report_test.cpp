// The staff performance journal over the in-process server: the period's
// technicians on the lines, the client filter a drill-down relies on, the
// marks, footers, print and export.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "proxies/members/day_lock_rule_client.h"
#include "reportengine/report.h"
#include "reports/consume_worker_report_form.h"
#include "reports/engines/report_lines.h"
#include "reports/report_grid.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/wexo_service.h"
#include "tests/reception/recording_cashier.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/pdf_text.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"

namespace {

class ConsumeWorkerJournal : public ReportLogTest {
 protected:
  void SetUp() override {
    ReportLogTest::SetUp();
    LoginUserName = QStringLiteral("收银员");
    QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), TestReportDir(), FFixture->Folder()});
  }
  static void Load(TConsumeWorkerReporTForm& w, const char* aStart = "2024-05-01 10:00:00",
                   const char* aEnd = "2024-05-04 02:00:00") {
    w.dbdtehStart->setDateTime(QDateTime::fromString(QString::fromLatin1(aStart), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    w.dbdtehEnd->setDateTime(QDateTime::fromString(QString::fromLatin1(aEnd), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    w.bbtnSearchClick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 10000));
  }
  static QString Shown(TConsumeWorkerReporTForm& w, int aRow, const char* aField) {
    auto* m = static_cast<TDataSetModel*>(w.cxgdbbtvMain->model());
    return m->index(aRow, m->ColumnOf(QString::fromLatin1(aField))).data().toString();
  }
  // Walked on SQLite and on PostgreSQL.
  void ADrillDownShowsOnlyTheLineAfterThePeriodLoads();
  void FitsTheScreenWithDayReportsAndAClosedDay();
  void MarksShowTicksAndTheIdsShowThroughTheirNumbers();
  void TheOperatorWithoutRight18SeesOnlyHisCheckouts();
  void PrintsItsTemplateExportsAndKeepsItsLayout();
  void ModifyWorkerChecksTheDayLockTheRightsAndTheDaysAllowed();
  void TheItemCheckSheetCarriesTheRowTheClockTypeAndThePrintCount();
};

class ConsumeWorkerJournalOnPostgres : public ConsumeWorkerJournal {
 protected:
  static void SetUpTestSuite() { SetUpTestSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

void ConsumeWorkerJournal::ADrillDownShowsOnlyTheLineAfterThePeriodLoads() {
  TConsumeWorkerReporTForm w;
  // As the consumption detail opens it: the line id set before the search.
  w.edtConsumeAutoID->setText(QStringLiteral("B1-L2"));
  Load(w);
  TClientDataSet* d = w.cdsVConsumeWorker();
  ASSERT_TRUE(d->Active());
  ASSERT_EQ(d->RecordCount(), 1);
  EXPECT_EQ(d->FieldByName("F_GOODNAME")->AsString(), QStringLiteral("可乐"));
  EXPECT_TRUE(w.FooterText().startsWith(QStringLiteral("提成:4.00    业绩:40.00    数量:1    实收:40.00"))) << w.FooterText().toStdString();
  // Without the line: every technician row of shop 001's bills in the period.
  w.edtConsumeAutoID->clear();
  EXPECT_EQ(d->RecordCount(), 5);
  EXPECT_TRUE(w.FooterText().startsWith(QStringLiteral("提成:89.00    业绩:440.00    数量:5"))) << w.FooterText().toStdString();
  // The boxes combine; a quote in a box is part of the value.
  w.edtCheckoutID->setText(QStringLiteral("CB1"));
  w.edtWorkerID->setText(QStringLiteral("01"));
  EXPECT_EQ(d->Filter(), QStringLiteral("F_CHECKOUTID = 'CB1' and F_SHOWWORKERID = '01'"));
  EXPECT_EQ(d->RecordCount(), 2);
  w.edtWorkerID->setText(QStringLiteral("0'1"));
  EXPECT_EQ(d->RecordCount(), 0);
}
TEST_F(ConsumeWorkerJournal, ADrillDownShowsOnlyTheLineAfterThePeriodLoads) { ADrillDownShowsOnlyTheLineAfterThePeriodLoads(); }
TEST_F(ConsumeWorkerJournalOnPostgres, ADrillDownShowsOnlyTheLineAfterThePeriodLoads) { ADrillDownShowsOnlyTheLineAfterThePeriodLoads(); }

// With day reports and no closed day yet the period is the bar's dates, not
// every day; with a closed day it is that day, and the bar keeps the window
// within the screen.
void ConsumeWorkerJournal::FitsTheScreenWithDayReportsAndAClosedDay() {
  {
    const std::shared_ptr<TCdsDSSM> module = SearchConditions();
    const TWideningSettings widening;
    TConsumeWorkerReporTForm w;
    ASSERT_TRUE(w.rbDayReport->isChecked());
    QString start, end;
    w.LoadPeriod(start, end);
    EXPECT_EQ(start, w.dbdtehStart->text());
    EXPECT_EQ(end, w.dbdtehEnd->text());
  }
  Sql(QStringLiteral("INSERT INTO T_DAYLOCK (F_AUTOID, F_DAYSTARTDATETIME, F_DAYENDDATETIME, F_ISLOCKED, F_SHOPID) "
                     "VALUES (990001, ?, ?, 1, '001')"),
      {Time("2026-12-01 08:00:00"), Time("2026-12-02 08:00:00")});
  const std::shared_ptr<TCdsDSSM> module = SearchConditions();
  module->cdsDayLockUsedTimes()->SetData(TDayLockRuleClient().GetDayLockDateTime(QStringLiteral("001")));
  {
    const TWideningSettings widening;
    TConsumeWorkerReporTForm w;
    EXPECT_EQ(w.cbbDate->count(), 1);
    QString start, end;
    w.LoadPeriod(start, end);
    EXPECT_TRUE(start.startsWith(QStringLiteral("2026-12-01"))) << start.toStdString();
    const QStringList unfit = FitProblems(&w, true);
    EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
  }
  Sql(QStringLiteral("DELETE FROM T_DAYLOCK WHERE F_AUTOID = 990001"));
}
TEST_F(ConsumeWorkerJournal, FitsTheScreenWithDayReportsAndAClosedDay) { FitsTheScreenWithDayReportsAndAClosedDay(); }
TEST_F(ConsumeWorkerJournalOnPostgres, FitsTheScreenWithDayReportsAndAClosedDay) { FitsTheScreenWithDayReportsAndAClosedDay(); }

void ConsumeWorkerJournal::MarksShowTicksAndTheIdsShowThroughTheirNumbers() {
  TConsumeWorkerReporTForm w;
  w.edtCheckoutID->setText(QStringLiteral("CB2"));
  Load(w);
  ASSERT_EQ(w.cdsVConsumeWorker()->RecordCount(), 1);
  EXPECT_EQ(Shown(w, 0, "F_ISNAMED"), QStringLiteral("√"));
  EXPECT_EQ(Shown(w, 0, "F_ISADDCLOCK"), QString());
  EXPECT_EQ(w.cdsVConsumeWorker()->FieldByName("F_GOODSID")->DisplayText(), QString());
  auto* m = static_cast<TDataSetModel*>(w.cxgdbbtvMain->model());
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("结账单号"));
  EXPECT_EQ(m->headerData(3, Qt::Horizontal).toString(), QStringLiteral("工号"));
}
TEST_F(ConsumeWorkerJournal, MarksShowTicksAndTheIdsShowThroughTheirNumbers) { MarksShowTicksAndTheIdsShowThroughTheirNumbers(); }
TEST_F(ConsumeWorkerJournalOnPostgres, MarksShowTicksAndTheIdsShowThroughTheirNumbers) { MarksShowTicksAndTheIdsShowThroughTheirNumbers(); }

void ConsumeWorkerJournal::TheOperatorWithoutRight18SeesOnlyHisCheckouts() {
  UserPopedom[17] = u'0';
  LoginUserName = QStringLiteral("其他");
  TConsumeWorkerReporTForm w;
  Load(w);
  EXPECT_EQ(w.cdsVConsumeWorker()->RecordCount(), 0);
}
TEST_F(ConsumeWorkerJournal, TheOperatorWithoutRight18SeesOnlyHisCheckouts) { TheOperatorWithoutRight18SeesOnlyHisCheckouts(); }
TEST_F(ConsumeWorkerJournalOnPostgres, TheOperatorWithoutRight18SeesOnlyHisCheckouts) { TheOperatorWithoutRight18SeesOnlyHisCheckouts(); }

TEST_F(ConsumeWorkerJournal, PeriodsOfEmptyAndReversedEditors) {
  TConsumeWorkerReporTForm w;
  w.dbdtehStart->setDateTime(QDateTime::fromString(QStringLiteral("2024-05-04 02:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  w.dbdtehEnd->setDateTime(QDateTime::fromString(QStringLiteral("2024-05-01 10:00:00"), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  QString s, e;
  w.LoadPeriod(s, e);
  EXPECT_EQ(s, QStringLiteral("2024-05-01 10:00:00"));
  EXPECT_EQ(e, QStringLiteral("2024-05-04 02:00:00"));
}

void ConsumeWorkerJournal::PrintsItsTemplateExportsAndKeepsItsLayout() {
  TDialogAnswerer answerer;
  const QString layout = WexoAppFile(QStringLiteral("GridIni/ConsumeWorkerReporTForm.ini"));
  QFile::remove(layout);
  {
    TConsumeWorkerReporTForm w;
    Load(w);
    w.BuildReport();
    const QString pdf = TestOutputFolder() + QStringLiteral("/consume_worker_report.pdf");
    w.Report()->ExportPdf(pdf);
    bool finished = false;
    const QString text = PdfLayoutText(pdf, finished);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(text.contains(QStringLiteral("员工业绩流水报表")));
    EXPECT_TRUE(text.contains(QStringLiteral("2024-05-01 10:00:00")));
    EXPECT_TRUE(text.contains(QStringLiteral("89.00"))) << text.toStdString();
    const QString book = FFixture->Folder() + QStringLiteral("/journal.xls");
    answerer.AnswerSaveFile(book);
    w.ExportToExcel();
    EXPECT_TRUE(QFile::exists(book + u'x'));
    w.cxgdbbtvMain->setColumnWidth(2, 77);
    w.resize(1200, 600);
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bbtnSearch->isEnabled() && !w.IsBusy(); }, 10000));
    Screenshot(&w, QStringLiteral("consume_worker_report"));
  }
  ASSERT_TRUE(QFile::exists(layout));
  TConsumeWorkerReporTForm w;
  Load(w);
  EXPECT_EQ(w.cxgdbbtvMain->columnWidth(2), 77);
  answerer.Answer(ID::YES);
  w.RestoreGrid();
  EXPECT_FALSE(w.IsSaveGridIni);
  EXPECT_FALSE(QFile::exists(layout));
}
TEST_F(ConsumeWorkerJournal, PrintsItsTemplateExportsAndKeepsItsLayout) { PrintsItsTemplateExportsAndKeepsItsLayout(); }
TEST_F(ConsumeWorkerJournalOnPostgres, PrintsItsTemplateExportsAndKeepsItsLayout) { PrintsItsTemplateExportsAndKeepsItsLayout(); }

TEST(ConsumeWorkerSheet, ClockTypes) {
  EXPECT_EQ(report_lines::ClockType(true, true), QStringLiteral("点加钟"));
  EXPECT_EQ(report_lines::ClockType(true, false), QStringLiteral("点钟"));
  EXPECT_EQ(report_lines::ClockType(false, true), QStringLiteral("加钟"));
  EXPECT_EQ(report_lines::ClockType(false, false), QStringLiteral("排钟"));
}

void ConsumeWorkerJournal::ModifyWorkerChecksTheDayLockTheRightsAndTheDaysAllowed() {
  TDialogAnswerer answerer;
  TRecordingCashForm cashier(FBill, [](const QString& aSql) { Sql(aSql); });
  ModuleRegistry().Refill<TCashierHost>(&cashier);
  TConsumeWorkerReporTForm w;
  w.edtCheckoutID->setText(QStringLiteral("CB2"));
  Load(w);
  ASSERT_EQ(w.cdsVConsumeWorker()->RecordCount(), 1);
  const QString receive = w.cdsVConsumeWorker()->FieldByName("F_RECEIVEID")->AsString();
  // Right 224: a bill of any age.
  w.ModifyWorker();
  EXPECT_EQ(cashier.Shown, QStringList{receive});
  // Without 224 only within the days allowed after the row's date.
  UserPopedom[223] = u'0';
  TSystemParameter s = SystemParameter;
  s.InputWorkerDeductDays = 3;
  ReplaceSystemParameter(std::move(s));
  answerer.Answer(ID::OK);
  w.ModifyWorker();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("接待单已经结帐!并且已经超过重新录入员工的期限[3]天！请检查!"));
  EXPECT_EQ(cashier.Shown.size(), 1);
  UserPopedom[118] = u'0';
  answerer.Answer(ID::OK);
  w.ModifyWorker();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("对不起，您没有该权限！"));
  // A bill of a closed business day is refused first.
  TShopWorkerQueueParameter p;
  p.IsUseDayReport = true;
  ReplaceShopParameter(std::move(p));
  Sql("INSERT INTO T_DAYLOCK (F_AUTOID, F_DAYSTARTDATETIME, F_DAYENDDATETIME, F_ISLOCKED, F_SHOPID) "
      "VALUES (1, ?, ?, 1, '001')",
      {Time("2024-05-01 10:00:00"), Time("2024-05-04 02:00:00")});
  answerer.Answer(ID::OK);
  w.ModifyWorker();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("结帐单已日结,请反日结后再进行操作!"));
  EXPECT_EQ(cashier.Shown.size(), 1);
  Sql("DELETE FROM T_DAYLOCK");
  ModuleRegistry().Empty<TCashierHost>();
}
TEST_F(ConsumeWorkerJournal, ModifyWorkerChecksTheDayLockTheRightsAndTheDaysAllowed) { ModifyWorkerChecksTheDayLockTheRightsAndTheDaysAllowed(); }
TEST_F(ConsumeWorkerJournalOnPostgres, ModifyWorkerChecksTheDayLockTheRightsAndTheDaysAllowed) { ModifyWorkerChecksTheDayLockTheRightsAndTheDaysAllowed(); }

void ConsumeWorkerJournal::TheItemCheckSheetCarriesTheRowTheClockTypeAndThePrintCount() {
  TShopWorkerQueueParameter p;
  p.IsUseReportPrintCount = true;
  ReplaceShopParameter(std::move(p));
  QStringList sent;
  std::unique_ptr<TClientDataSet> sheet;
  auto saved = TConsumeWorkerReporTForm::SheetPrinter();
  TConsumeWorkerReporTForm::SheetPrinter() = [&](const QString& aType, const QString& aContent) {
    sent << aType;
    sheet = TWexoService::DecWorkerReportPrint(aContent);
  };
  TConsumeWorkerReporTForm w;
  w.edtCheckoutID->setText(QStringLiteral("CB2"));
  Load(w);
  ASSERT_EQ(w.cdsVConsumeWorker()->RecordCount(), 1);
  w.PrintWorkerConsume();
  w.PrintWorkerConsume();
  TConsumeWorkerReporTForm::SheetPrinter() = saved;
  EXPECT_EQ(sent, (QStringList{QStringLiteral("项目核对单"), QStringLiteral("项目核对单")}));
  ASSERT_TRUE(sheet && sheet->Active());
  TClientDataSet* d = w.cdsVConsumeWorker();
  EXPECT_EQ(sheet->FieldByName("F_CONSUMEID")->AsString(), d->FieldByName("F_CONSUMEID")->AsString());
  EXPECT_EQ(sheet->FieldByName("F_WORKERID")->AsString(), d->FieldByName("F_SHOWWORKERID")->AsString());
  EXPECT_EQ(sheet->FieldByName("F_CLOCKTYPE")->AsString(), QStringLiteral("点钟"));
  // The second print of the line is counted as such.
  EXPECT_EQ(sheet->FieldByName("F_IsHand")->AsString(), QStringLiteral("2"));
}
TEST_F(ConsumeWorkerJournal, TheItemCheckSheetCarriesTheRowTheClockTypeAndThePrintCount) { TheItemCheckSheetCarriesTheRowTheClockTypeAndThePrintCount(); }
TEST_F(ConsumeWorkerJournalOnPostgres, TheItemCheckSheetCarriesTheRowTheClockTypeAndThePrintCount) { TheItemCheckSheetCarriesTheRowTheClockTypeAndThePrintCount(); }

}  // namespace
