// The staff list: its figures and filters, and the window on the in-process
// server with placeholders, leavers, new, edit and a refused delete.
// The window roads run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTableView>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "staff/forms/worker_browse_form.h"
#include "staff/worker_browse.h"
#include "staff_fixture.h"
#include "foundation/app_path.h"
#include "foundation/grid_column_filter.h"
#include "foundation/shared/search_frame.h"
#include "foundation/xlsx_reader.h"
#include "proxies/members/search_condition_rule_client.h"
#include <QComboBox>
#include <QLineEdit>
#include <QAction>
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

using namespace Qt::StringLiterals;

// Checks the staff list in two layers. The two rule tests call the filter and figure functions
// with fixed dates, so they need no database. The walks build TWorkerBrowseForm against the
// in-process server: SetUp writes a small staff with SQL, the walk drives the form's commands and
// reads the result from the form's rows and from the tables. Windows the form would open are
// replaced by callbacks such as ShowEdit, and message boxes take replies queued beforehand in
// Answers. The steps of a walk build on one another, since the cursor, the rights and the changed
// rows carry over.
TEST(WorkerBrowseRulesTest, BirthdaysInRangeAcrossYearEndsAndLeapDays) {
  struct Case {
    QDate born, start, end;
    bool in;
  };
  // Both ends count. A birthday earlier than the start is tried in the following year: 5 January
  // lies before 20 December 2023, becomes 5 January 2024 and falls inside, while 19 December
  // becomes 19 December 2024 and falls past the end. A null birth date is outside.
  for (const Case& c : {Case{{1992, 2, 29}, {2023, 2, 28}, {2023, 2, 28}, true},  // 29 February in a common year
                        Case{{1990, 1, 5}, {2023, 12, 20}, {2024, 1, 10}, true},  // moved into the next year
                        Case{{1990, 12, 19}, {2023, 12, 20}, {2024, 1, 10}, false},
                        Case{{1990, 6, 11}, {2024, 6, 10}, {2024, 6, 10}, false},
                        Case{QDate(), {2024, 6, 10}, {2024, 12, 31}, false}})
    EXPECT_EQ(BirthdayInRange(c.born, c.start, c.end), c.in) << c.born.toString().toStdString();
  TWorkerBrowseFilter f;
  f.Birthday = true;
  f.Start = f.End = QDate(2024, 6, 10);
  // Lunar bounds are lunar months and days held in an ordinary QDate: 10 June 2024 is the fifth
  // day of the fifth lunar month, hence 5 May here. The solar and lunar ranges are alternatives,
  // so matching one is enough.
  f.LunarStart = f.LunarEnd = QDate(2024, 5, 5);
  EXPECT_TRUE(f.Passes(u"正常"_s, false, QDate(), QDate(1980, 5, 5)));  // the lunar birthday alone
  EXPECT_FALSE(f.Passes(u"正常"_s, false, QDate(), QDate()));
  // The solar birthday matches, but HideLeavers is on by default and rejects the leaver first or
  // last alike.
  EXPECT_FALSE(f.Passes(u"离职"_s, false, QDate(1980, 6, 10), QDate()));
  f.HideLeavers = false;
  EXPECT_TRUE(f.Passes(u"离职"_s, false, QDate(1980, 6, 10), QDate()));
  f.YearOnly = true;  // unchecking the leavers keeps the other filters
  EXPECT_FALSE(f.Passes(u"离职"_s, false, QDate(1980, 6, 10), QDate()));
  // For the year 1800 the result is this fixed valid date, not a null one, so a caller still gets
  // a usable bound.
  EXPECT_EQ(LunarBound(QDate(1800, 1, 1)), QDate(2009, 2, 28));
}

TEST(WorkerBrowseRulesTest, FiguresFromTheStartDate) {
  const QDate today(2024, 6, 10);
  const TWorkerFigures f = WorkerFiguresOf(QDate(2021, 6, 11), QDate(), today);
  // WorkingYear counts completed years. From 11 June 2021 to 10 June 2024 the third anniversary is
  // one day off, so the result is 2 although 1095 days have passed.
  EXPECT_EQ(f.WorkingYear, 2);  // a day short of three years
  EXPECT_EQ(f.WorkerDays, QDate(2021, 6, 11).daysTo(today));
  EXPECT_TRUE(f.IsYear);
  EXPECT_FALSE(WorkerFiguresOf(QDate(2024, 6, 1), QDate(), today).IsYear);  // this year
  // The second date is the leaving date and ends the count: 1 to 31 January gives 30 days, where
  // counting on to today would give 161.
  EXPECT_EQ(WorkerFiguresOf(QDate(2024, 1, 1), QDate(2024, 1, 31), today).WorkerDays, 30);
  // WorkingYear is optional. Without a start date it holds no value, which differs from 0
  // completed years.
  EXPECT_FALSE(WorkerFiguresOf(QDate(), QDate(), today).WorkingYear.has_value());
}

class WorkerBrowseTest : public StaffServerTest {
 protected:
  void SetUp() override {
    StaffServerTest::SetUp();
    // A row in this table makes DeleteRecord refuse the worker, so the walks must start with it
    // empty.
    Sql("DELETE FROM T_CONSUMEWORKER");
    Template("T1", "两班倒", "周", "");
    Worker("A1", "8", "H1", "T1");
    Worker("A2", "9", "H1", "", "离职");
    Worker("A3", "10", "H2");
    Worker("AM", "男");
    // These values feed the calculated columns checked later: the start date gives 4 working years
    // in June 2024, 12 and 元 join to 12元, and the contract flag shows as √.
    Sql("UPDATE T_WORKER SET F_STARTWORKINGDATE = '2020-06-03', F_DEDUCTQUOTIETY = 12, F_DEDUCTQUOTIETYTYPE = '元', "
        "F_ISCONTRACT = 1 WHERE F_ARCHIVESID = 'A3'");
  }
  // The background load has ended (its end message handled).
  static bool Loaded(TWorkerBrowseForm& form) {
    // qWaitFor runs the event loop while it waits, which lets the load's end message arrive; a
    // plain sleep would block it. It returns false after 20 seconds, so callers wrap it in
    // ASSERT_TRUE.
    return QTest::qWaitFor([&] { return !form.Loading(); }, 20000);
  }
  // Reads the visible rows in their current order and leaves the cursor on the first one. A caller
  // that needs another row must call Locate afterwards. An empty set gives an empty list.
  static QStringList Numbers(TClientDataSet& d) {
    QStringList out;
    for (d.First(); !d.Eof(); d.Next()) out << d.FieldByName(u"F_ID"_s)->AsString();
    d.First();
    return out;
  }
  // Walked on SQLite and on PostgreSQL.
  void TheWindowListsFiltersAddsEditsAndRefusesADelete();
  void PopupCommandsRecommendCopyPrintAndLeave();
  void SearchFrameAndAListFilterReachPrintAndExport();
};

using WorkerBrowseOnPostgres = ShopServerOnPostgres<WorkerBrowseTest>;

// The data changes as the walk proceeds: 99 is added, 10 is renamed, 8 is deleted at the end.
// Moving a block changes the row lists expected after it.
void WorkerBrowseTest::TheWindowListsFiltersAddsEditsAndRefusesADelete() {
  TWorkerBrowseForm form;
  EXPECT_EQ(form.windowTitle(), u"职员管理"_s);
  form.InitBirthdayDate();  // at once, without the background load
  // Numbers puts the cursor back on worker 10, which the field checks below rely on.
  EXPECT_EQ(Numbers(form.Rows()), (QStringList{u"10"_s, u"8"_s}));  // no placeholder, no leaver
  EXPECT_EQ(form.Rows().FieldByName(u"F_HEADSHIPNAME"_s)->AsString(), u"经理"_s);
  EXPECT_EQ(form.Rows().FieldByName(u"F_WORKINGYEAR"_s)->AsInteger(), 4);
  EXPECT_EQ(form.Rows().FieldByName(u"F_DEDUCTTEXT"_s)->AsString(), u"12元"_s);
  EXPECT_EQ(form.Rows().FieldByName(u"F_ISCONTRACTTEXT"_s)->AsString(), u"√"_s);
  EXPECT_EQ(form.Rows().FieldByName(u"F_ISARCHIVESTEXT"_s)->AsString(), QString());
  form.Rows().Next();
  EXPECT_EQ(form.Rows().FieldByName(u"F_DISPOSEOPTIONNAME"_s)->AsString(), u"两班倒"_s);
  form.chkHideLeavers->click();
  EXPECT_EQ(Numbers(form.Rows()), (QStringList{u"10"_s, u"8"_s, u"9"_s}));
  // With leavers shown, the year box leaves worker 10, whom SetUp gave a start date in 2020. The
  // two clicks after this restore both boxes for the steps that follow.
  form.chkYear->click();
  EXPECT_EQ(Numbers(form.Rows()), (QStringList{u"10"_s}));
  form.chkYear->click();
  form.chkHideLeavers->click();

  // New: the editor opens without an id; the cursor goes to the last row.
  QString opened = u"<none>"_s;
  // Starts with the opposite of the expected value, so the later check also proves that the
  // callback ran.
  bool canChange = true;
  // Stands in for the editor window and inserts a worker as a save there would. NewRecord then
  // reloads in the background, so the rows may be read after Loaded.
  form.ShowEdit = [&](const QString& id, bool change) {
    opened = id;
    canChange = change;
    Worker("A4", "99");
  };
  form.NewRecord();
  ASSERT_TRUE(Loaded(form));
  EXPECT_EQ(opened, QString());
  EXPECT_FALSE(canChange);
  EXPECT_EQ(form.Rows().FieldByName(u"F_ID"_s)->AsString(), u"99"_s);
  // Edit goes back to the edited worker.
  form.Rows().First();
  form.ShowEdit = [&](const QString& id, bool change) {
    opened = id;
    canChange = change;
    Sql("UPDATE T_WORKER SET F_NAME = '改名' WHERE F_ARCHIVESID = 'A3'");
  };
  form.EditRecord();
  ASSERT_TRUE(Loaded(form));
  // The editor is given the archives id A3, not the visible number 10.
  EXPECT_EQ(opened, u"A3"_s);
  EXPECT_TRUE(canChange);
  EXPECT_EQ(form.Rows().FieldByName(u"F_NAME"_s)->AsString(), u"改名"_s);
  // Rights count from 1 and the string from 0, so right 297 is character 296. They stay withdrawn
  // for the rest of the walk; the deletes below work without them.
  for (int right : {297, 298, 299}) UserPopedom[right - 1] = u'0';
  opened = u"<none>"_s;
  // Replies are queued before the dialogs open: one for the refused edit, one for the refused new
  // record.
  Answers.Answer(ID::OK).Answer(ID::OK);
  form.EditRecord();
  EXPECT_EQ(opened, u"<none>"_s);
  EXPECT_EQ(Answers.Texts().last(), u"对不起，您没有[职员编辑]和[修改职员卡号]任意一项权限!"_s);
  form.NewRecord();
  EXPECT_EQ(opened, u"<none>"_s);
  form.Rows().Locate(u"F_ARCHIVESID"_s, Variant(u"A3"_s));

  // A worker of a transmission group is only logged while data are uploaded.
  Sql("DELETE FROM T_DATAUPLOADLOG");
  Sql("UPDATE T_WORKER SET F_TRANSMITGROUP = 'G1' WHERE F_ARCHIVESID = 'A3'");
  // The group was set by SQL behind the form's back, so the list must be read again before the
  // delete can see it.
  form.Refresh();
  ASSERT_TRUE(Loaded(form));
  form.Rows().Locate(u"F_ARCHIVESID"_s, Variant(u"A3"_s));
  SystemParameter.IsDataUpLoad = true;
  Answers.Answer(ID::YES);
  form.DeleteRecord();
  // Switched off at once, because the later delete of A1 must really remove the row instead of
  // logging it.
  SystemParameter.IsDataUpLoad = false;
  EXPECT_EQ(Value("SELECT F_OPERATION FROM T_DATAUPLOADLOG WHERE F_TABLENAME = 'T_WORKER' AND F_KEYID = '10'"), u"删除员工记录"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKER WHERE F_ARCHIVESID = 'A3'"), u"1"_s);
  EXPECT_EQ(form.Rows().RecordCount(), 3);
  // A worker with served goods stays; one without goes.
  Sql("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_HEADSHIPID, F_WORKERID) VALUES ('CW1', 'C1', 'H1', 'A3')");
  // The first reply confirms the question, the second closes the refusal.
  Answers.Answer(ID::YES).Answer(ID::OK);
  form.DeleteRecord();
  EXPECT_EQ(Answers.Texts().last(), u"技师本地已经有排钟项目,不能删除!"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKER WHERE F_ARCHIVESID = 'A3'"), u"1"_s);
  form.Rows().Locate(u"F_ARCHIVESID"_s, Variant(u"A1"_s));
  Answers.Answer(ID::YES);
  form.DeleteRecord();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKER WHERE F_ARCHIVESID = 'A1'"), u"0"_s);
  EXPECT_EQ(Numbers(form.Rows()), (QStringList{u"10"_s, u"99"_s}));
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKER WHERE F_ID = '男'"), u"1"_s);  // never on the server

  const QStringList unfit = FitProblems(&form, false);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, u"worker_browse_form"_s).isEmpty());
}
// The walk is a fixture method, so this test and its PostgreSQL twin, whose fixture derives from
// this one, run the same steps.
TEST_F(WorkerBrowseTest, TheWindowListsFiltersAddsEditsAndRefusesADelete) {
  TheWindowListsFiltersAddsEditsAndRefusesADelete();
}
TEST_F(WorkerBrowseOnPostgres, TheWindowListsFiltersAddsEditsAndRefusesADelete) {
  TheWindowListsFiltersAddsEditsAndRefusesADelete();
}

void WorkerBrowseTest::PopupCommandsRecommendCopyPrintAndLeave() {
  Sql("UPDATE T_WORKER SET F_TELEPHONE = '139' WHERE F_ARCHIVESID = 'A3'");
  // Puts worker 8 in another shop than the operator's, which the leaving check further down
  // depends on.
  Sql("UPDATE T_WORKER SET F_SHOPID = '002' WHERE F_ARCHIVESID = 'A1'");
  TWorkerBrowseForm form;
  form.show();  // the first showing starts the background load
  ASSERT_TRUE(Loaded(form));
  ASSERT_TRUE(form.Rows().Active());
  EXPECT_EQ(Numbers(form.Rows()), (QStringList{u"10"_s, u"8"_s}));
  EXPECT_EQ(form.Phones(), (QStringList{u"139"_s}));
  // Recommend and cancel, each only in its state.
  form.Rows().Locate(u"F_ARCHIVESID"_s, Variant(u"A3"_s));
  form.Recommend(true);
  EXPECT_EQ(Value("SELECT F_ISRECOMMEND FROM T_WORKER WHERE F_ARCHIVESID = 'A3'"), u"1"_s);
  EXPECT_EQ(form.Rows().FieldByName(u"F_ISRECOMMENDTEXT"_s)->AsString(), u"√"_s);
  // A marker written past the list, which still holds 1. If the repeated command wrote to the
  // server, the 5 would turn into 1.
  Sql("UPDATE T_WORKER SET F_ISRECOMMEND = 5 WHERE F_ARCHIVESID = 'A3'");
  form.Recommend(true);  // already recommended in the list: nothing asked of the server
  EXPECT_EQ(Value("SELECT F_ISRECOMMEND FROM T_WORKER WHERE F_ARCHIVESID = 'A3'"), u"5"_s);
  form.Recommend(false);
  EXPECT_EQ(Value("SELECT F_ISRECOMMEND FROM T_WORKER WHERE F_ARCHIVESID = 'A3'"), u"0"_s);
  // Leaving a worker of another shop needs right 290.
  form.Rows().Locate(u"F_ARCHIVESID"_s, Variant(u"A1"_s));
  QString leaving;
  form.ShowDimission = [&](const QString& id) { leaving = id; };
  // Right 290 is character 289. While it is withdrawn, the message appears and the callback does
  // not run, so leaving stays empty.
  UserPopedom[290 - 1] = u'0';
  Answers.Answer(ID::OK);
  form.Dimission();
  EXPECT_EQ(Answers.Texts().last(), u"您没有对其他店员工进行离职操作的权限"_s);
  EXPECT_EQ(leaving, QString());
  UserPopedom[290 - 1] = u'6';
  form.Dimission();
  EXPECT_EQ(leaving, u"A1"_s);
  // The list reloads after the leaving window, so the walk waits before it moves the cursor.
  ASSERT_TRUE(Loaded(form));
  // The history opens on the current worker; the print binds the list.
  QString history;
  form.ShowHistory = [&](const QString& id) { history = id; };
  form.Rows().Locate(u"F_ARCHIVESID"_s, Variant(u"A3"_s));
  form.History();
  EXPECT_EQ(history, u"A3"_s);
  QDir().mkpath(WexoAppPath() + u"Report"_s);
  // QFile::copy does not overwrite, so an earlier copy has to go first.
  QFile::remove(WexoAppPath() + u"Report/Worker.frf"_s);
  ASSERT_TRUE(QFile::copy(TestReportDir() + u"/Worker.frf"_s, WexoAppPath() + u"Report/Worker.frf"_s));
  // -1 tells a callback that did not run from a print of an empty list.
  int printed = -1;
  form.ShowPrint = [&](TReport&) { printed = form.Rows().RecordCount(); };
  form.Print();
  EXPECT_EQ(printed, 2);
  // 还原表格 removes the layout and closes without storing one.
  const QString layout = FFixture->Folder() + u"/GridIni/WorkerBrowseForm.ini"_s;
  Answers.Answer(ID::YES);
  form.ResetGrid();
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(QFileInfo::exists(layout));
}
TEST_F(WorkerBrowseTest, PopupCommandsRecommendCopyPrintAndLeave) {
  PopupCommandsRecommendCopyPrintAndLeave();
}
TEST_F(WorkerBrowseOnPostgres, PopupCommandsRecommendCopyPrintAndLeave) {
  PopupCommandsRecommendCopyPrintAndLeave();
}

void WorkerBrowseTest::SearchFrameAndAListFilterReachPrintAndExport() {
  // The search frame takes its choice of fields from this data set, so it is filled before the
  // form is built.
  FModule.cdsSearchCondition()->SetData(TSearchConditionRuleClient().GetAll(true));
  Sql("UPDATE T_WORKER SET F_NAME = '张三' WHERE F_ARCHIVESID = 'A1'");
  TWorkerBrowseForm form;
  form.show();
  ASSERT_TRUE(Loaded(form));
  TSearchFrame& search = *form.SearchFrame1;
  // findText gives -1 for an unknown text; the assertion after it stops the walk there instead of
  // searching with no field chosen.
  search.dblcSearchCondition->setCurrentIndex(search.dblcSearchCondition->findText(u"姓名"_s));
  ASSERT_GE(search.dblcSearchCondition->currentIndex(), 0);
  search.dblcSearchConditionChange();
  search.cbCondition->setCurrentText(u" like "_s);
  search.edtContent->setText(u"张"_s);
  EXPECT_TRUE(EnterMovesOnFrom(search.edtContent));
  search.bbtnFilterClick();
  // The search narrows the list filter, which stays: no leaver, no placeholder.
  EXPECT_EQ(Numbers(form.Rows()), (QStringList{u"8"_s}));
  // Showing the leavers rebuilds the list filter. Worker 9 still stays out, because the name
  // search holds on.
  form.chkHideLeavers->click();
  EXPECT_EQ(Numbers(form.Rows()), (QStringList{u"8"_s}));
  form.chkHideLeavers->click();
  form.Refresh();
  ASSERT_TRUE(Loaded(form));
  EXPECT_EQ(Numbers(form.Rows()), (QStringList{u"8"_s}));

  // The grid's column filter becomes the list's filter and reaches the
  // print and the export alike.
  TGridColumnFilter* columns = TGridColumnFilter::Of(form.grid);
  ASSERT_NE(columns, nullptr);
  // The search for 张 had left out worker 10, yet 10 is now the one row counted and printed. The
  // column filter thus takes the search's place and does not narrow it further.
  columns->SetColumnValues(u"F_ID"_s, {u"10"_s});
  EXPECT_EQ(form.lblCount->text(), u"合计:1"_s);
  QDir().mkpath(WexoAppPath() + u"Report"_s);
  QFile::remove(WexoAppPath() + u"Report/Worker.frf"_s);
  ASSERT_TRUE(QFile::copy(TestReportDir() + u"/Worker.frf"_s, WexoAppPath() + u"Report/Worker.frf"_s));
  QStringList printed;
  form.ShowPrint = [&](TReport&) { printed = Numbers(form.Rows()); };
  form.Print();
  EXPECT_EQ(printed, (QStringList{u"10"_s}));
  const QString file = FFixture->Folder() + u"/workers.xlsx"_s;
  // Removes an earlier export, so the sheet read below can come only from this run.
  QFile::remove(file);
  // Replaces the file dialog with a fixed path.
  form.AskExportFile = [&] { return file; };
  form.actExport->trigger();
  std::vector<QStringList> sheet;
  QString error;
  ASSERT_TRUE(ReadFirstWorksheet(file, sheet, error)) << error.toStdString();
  ASSERT_EQ(sheet.size(), 2u);  // the header and the one worker
  EXPECT_EQ(sheet[1].value(0), u"10"_s);
}
TEST_F(WorkerBrowseTest, SearchFrameAndAListFilterReachPrintAndExport) {
  SearchFrameAndAListFilterReachPrintAndExport();
}
TEST_F(WorkerBrowseOnPostgres, SearchFrameAndAListFilterReachPrintAndExport) {
  SearchFrameAndAListFilterReachPrintAndExport();
}
