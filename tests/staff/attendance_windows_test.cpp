// The attendance windows under the offscreen platform on the in-process
// server: the one clock-in window, a card swiped into it, a number typed by
// hand without right 68, and the set-up windows' saves and refusals.
// The saves, clocks and lists run on both databases; the fit and Enter walks on SQLite.
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QFormLayout>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "devices/keyboard_wedge_reader.h"
#include "foundation/app_path.h"
#include "foundation/base_form.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/shared/search_frame.h"
#include "foundation/system_parameter.h"
#include "proxies/members/search_condition_rule_client.h"
#include "proxies/staff/schedule_rule_client.h"
#include "staff/attendance/clock_in.h"
#include "staff/head_ship.h"
#include "serverlink/base_dssm.h"
#include "reportengine/report.h"
#include "staff/forms/attendance_list_forms.h"
#include "staff/forms/attendance_setup_forms.h"
#include "staff/forms/clock_in_form.h"
#include "tests/staff/staff_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_keys.h"
#include "tests/support/app_server_fixture.h"

using namespace Qt::StringLiterals;

class AttendanceWindowTest : public StaffServerTest {
 protected:
  void SetUp() override {
    StaffServerTest::SetUp();
    FSaved = ShopParameterCopy();
    TShopWorkerQueueParameter p = ShopParameterCopy();
    p.AttendanceMode = false;
    p.IsOutWithAtt = false;
    p.IsAttendanceJoinWorkerQueue = false;
    ReplaceShopParameter(std::move(p));
    for (const char* t : {"T_ATTENDANCE", "T_SCHEDULETIME", "T_WORKERQUEUE"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Sql("UPDATE T_SCHEDULE SET F_TYPE = '上下班', F_TIME = '1899-12-30 09:00:00.000', F_TIMEOFF = '1899-12-30 17:00:00.000', "
        "F_DISTANCEMINUTE = 60");
    Worker("A1", "01");
    Sql("UPDATE T_WORKER SET F_CARDID = 'C9' WHERE F_ARCHIVESID = 'A1'");
    TKeyboardWedgeWatch::SetTickClock([this] { return FTicks; });
    FWait = SystemParameter.ReadCardWaitMillisecond;
    SystemParameter.ReadCardWaitMillisecond = 300;
  }
  void TearDown() override {
    TKeyboardWedgeWatch::SetTickClock({});
    SystemParameter.ReadCardWaitMillisecond = FWait;
    ReplaceShopParameter(std::move(FSaved));
    StaffServerTest::TearDown();
  }
  TShopWorkerQueueParameter FSaved;
  qint64 FTicks = 1000;
  int FWait = 0;
  // Walked on SQLite and on PostgreSQL.
  void OneClockInWindowTakesACardAndRefusesATypedNumber();
  void ShiftWindowRefusesTwiceANameAndSaves();
  void AManualRowTakesTheShiftOfItsOwnDate();
  void ManualRowsKeepWholeSecondsAndTheListCountsEveryLoad();
  void ReportSearchesItsRowsAndReddensOtherStates();
  void AWorkerNumberTypedFastClocksWithRight68();
  void ShiftRulesShowTitleAndShiftByName();
  void DefersCountTheirMinutesAndFindTheirTwin();
  void TimePeriodsAndTimeWindowsTakeTheirIdsAndDefaults();
};

using AttendanceWindowOnPostgres = ShopServerOnPostgres<AttendanceWindowTest>;

void AttendanceWindowTest::OneClockInWindowTakesACardAndRefusesATypedNumber() {
  SetNow(TDateTime::EncodeDateTime(2024, 6, 10, 8, 55, 0));
  UserPopedom = QString(300, u'6');
  UserPopedom[67] = u'0';  // no right 68: numbers may not be typed by hand
  TAttendanceForm* form = TAttendanceForm::ShowSingle();
  ASSERT_TRUE(form);
  EXPECT_EQ(TAttendanceForm::ShowSingle(), form);
  EXPECT_EQ(form->windowTitle(), u"考勤"_s);
  EXPECT_TRUE(form->isWindow());
  EXPECT_FALSE(form->parentWidget());
  EXPECT_TRUE(form->dblcbehSchedule->isVisible());
  form->HintMilliseconds = 0;
  // Typed slowly: refused with our own box that closes itself.
  Answers.Answer(ID::OK);
  TSimulatedWedgeReader::Swipe(form->edtCardID, u"01"_s, true, [this](int ms) { FTicks += ms; }, 400);
  EXPECT_EQ(Answers.Last().text, u"对不起！您没有手工输入卡号的权限，请刷卡！\r\r5秒后自动关闭"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_ATTENDANCE"), u"0"_s);
  // The worker's photo where the worker editor keeps it: without a photo
  // folder set, "Photo" beside the program.
  SystemParameter.LocalPhotoPath.clear();
  Sql("UPDATE T_WORKER SET F_PHOTOPATH = '01员工01.jpg' WHERE F_ARCHIVESID = 'A1'");
  const QString photo = WexoAppFile(u"Photo/01员工01.jpg"_s);
  QDir().mkpath(QFileInfo(photo).absolutePath());
  QImage face(20, 30, QImage::Format_RGB32);
  face.fill(Qt::green);
  ASSERT_TRUE(face.save(photo, "JPG"));
  // The card reader: fast keys and Enter; the card field is ready for the
  // next card.
  QApplication::setActiveWindow(form);
  form->edtCardID->clear();
  form->edtCardID->setFocus();
  TSimulatedWedgeReader::Swipe(form->edtCardID, u"C9"_s, true, [this](int ms) { FTicks += ms; });
  EXPECT_EQ(Value("SELECT F_WORKERID || '|' || F_STATE FROM T_ATTENDANCE"), u"A1|正常"_s);
  EXPECT_EQ(form->lblName->text(), u"员工01"_s);
  EXPECT_TRUE(form->imgMember->isVisible());
  QFile::remove(photo);
  EXPECT_TRUE(form->edtCardID->text().isEmpty());
  EXPECT_TRUE(form->edtCardID->hasFocus());
  // Enter elsewhere moves on; Esc goes back to the card field.
  EXPECT_TRUE(EnterMovesOnFrom(form->dblcbehSchedule));
  EXPECT_TRUE(EscapeGoesBackTo(form->edtCardID));
  EXPECT_EQ(form->DayRows().RecordCount(), 1);
  SaveScreenshot(form, u"考勤"_s);
  form->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(TAttendanceForm::Single());
}
TEST_F(AttendanceWindowTest, OneClockInWindowTakesACardAndRefusesATypedNumber) {
  OneClockInWindowTakesACardAndRefusesATypedNumber();
}
TEST_F(AttendanceWindowOnPostgres, OneClockInWindowTakesACardAndRefusesATypedNumber) {
  OneClockInWindowTakesACardAndRefusesATypedNumber();
}

// An operator with right 68 types a worker number as fast as a reader
// would: it clocks that worker; without the right only cards do.
void AttendanceWindowTest::AWorkerNumberTypedFastClocksWithRight68() {
  SetNow(TDateTime::EncodeDateTime(2024, 6, 10, 8, 55, 0));
  TAttendanceForm* form = TAttendanceForm::ShowSingle();
  ASSERT_TRUE(form);
  form->HintMilliseconds = 0;
  QApplication::setActiveWindow(form);
  for (const bool right : {false, true}) {
    UserPopedom = QString(300, u'6');
    if (!right) UserPopedom[67] = u'0';
    form->edtCardID->clear();
    form->edtCardID->setFocus();
    if (!right) Answers.Answer(ID::OK);
    TSimulatedWedgeReader::Swipe(form->edtCardID, u"01"_s, true, [this](int ms) { FTicks += ms; });
    if (right) {
      EXPECT_EQ(Value("SELECT F_WORKERID || '|' || F_STATE FROM T_ATTENDANCE"), u"A1|正常"_s);
      EXPECT_EQ(form->lblName->text(), u"员工01"_s);
    } else {
      EXPECT_EQ(Answers.Last().text, u"工号:01不存在"_s);
      EXPECT_EQ(Value("SELECT COUNT(*) FROM T_ATTENDANCE"), u"0"_s);
    }
  }
  form->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
TEST_F(AttendanceWindowTest, AWorkerNumberTypedFastClocksWithRight68) {
  AWorkerNumberTypedFastClocksWithRight68();
}
TEST_F(AttendanceWindowOnPostgres, AWorkerNumberTypedFastClocksWithRight68) {
  AWorkerNumberTypedFastClocksWithRight68();
}

void AttendanceWindowTest::ShiftWindowRefusesTwiceANameAndSaves() {
  Sql("INSERT INTO T_SCHEDULETIME (F_AUTOID, F_NAME) VALUES (7, '白班时段')");
  Sql("UPDATE T_SCHEDULE SET F_SCHEDULETIMEAUTOID = 7 WHERE F_ID = 'S1'");
  FModule.cdsScheduleTime()->SetData(TScheduleRuleClient().GetAllTime(QString()));
  TScheduleForm form;
  form.resize(900, 600);
  form.HintMilliseconds = 0;
  form.show();
  ASSERT_EQ(form.Editor().DataSet()->RecordCount(), 4);
  // Not in roster mode: the off time shows only for an on-and-off shift.
  form.bbtnAdd->click();
  EXPECT_EQ(form.Editor().DataSet()->FieldByName(u"F_TYPE"_s)->AsString(), u"上班"_s);
  EXPECT_FALSE(form.edtTimeOff->isVisible());
  // The time is captioned by the type: the on time of an on-and-off shift.
  auto timeCaptions = [&form] {
    auto* label = qobject_cast<QLabel*>(qobject_cast<QFormLayout*>(form.gbEdit->layout())->labelForField(form.edtTime));
    const int c = form.Model()->ColumnOf(u"F_TIME"_s);
    return std::pair(label ? label->text() : QString(), form.Model()->headerData(c, Qt::Horizontal).toString());
  };
  EXPECT_EQ(timeCaptions(), std::pair(u"时间"_s, u"时间"_s));
  form.Editor().DataSet()->FieldByName(u"F_TYPE"_s)->SetAsString(u"上下班"_s);
  EXPECT_TRUE(form.edtTimeOff->isVisible());
  EXPECT_EQ(timeCaptions(), std::pair(u"上班时间"_s, u"上班时间"_s));
  form.Editor().DataSet()->FieldByName(u"F_TYPE"_s)->SetAsString(u"上班"_s);
  EXPECT_EQ(timeCaptions(), std::pair(u"时间"_s, u"时间"_s));
  form.edtKey->setText(u"S9"_s);
  emit form.edtKey->textEdited(u"S9"_s);
  // No name: refused, the name box takes the focus.
  QApplication::setActiveWindow(&form);
  Answers.Answer(ID::OK);
  form.bbtnSave->click();
  EXPECT_EQ(Answers.Last().text, u"请输入班次名称！"_s);
  EXPECT_TRUE(form.edtName->hasFocus());
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_SCHEDULE WHERE F_ID = 'S9'"), u"0"_s);
  form.edtName->setText(u"早班"_s);
  emit form.edtName->textEdited(u"早班"_s);
  // A time typed key by key stays as typed and is written once whole; a
  // half-typed one left is refused and shows the field's time again.
  form.edtTime->setFocus();
  form.edtTime->selectAll();
  QTest::keyClicks(form.edtTime, u"12:30:00"_s);
  EXPECT_EQ(form.edtTime->text(), u"12:30:00"_s);
  form.edtTime->selectAll();
  QTest::keyClicks(form.edtTime, u"25:3"_s);
  EXPECT_EQ(form.edtTime->text(), u"25:3"_s);
  Answers.Answer(ID::OK);
  emit form.edtTime->editingFinished();
  EXPECT_EQ(Answers.Last().text, u"时间格式不正确，请重新输入！"_s);
  EXPECT_EQ(form.edtTime->text(), u"12:30:00"_s);
  Answers.Answer(ID::OK);
  form.bbtnSave->click();
  EXPECT_EQ(Answers.Last().text, u"当前记录是重复的名称!请修改后再保存."_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_SCHEDULE WHERE F_ID = 'S9'"), u"0"_s);
  form.edtName->setText(u"夜班"_s);
  emit form.edtName->textEdited(u"夜班"_s);
  form.bbtnSave->click();
  EXPECT_EQ(Value("SELECT F_NAME || '|' || F_TYPE || '|' || F_DISTANCEMINUTE FROM T_SCHEDULE WHERE F_ID = 'S9'"),
            u"夜班|上班|60"_s);
  EXPECT_EQ(ReadMoment("SELECT F_TIME FROM T_SCHEDULE WHERE F_ID = 'S9'", "hh:nn:ss"), u"12:30:00"_s);
  // The list names each shift's time window.
  TDataSetModel* m = form.Model();
  const int window = m->ColumnOf(u"F_ScheduleTimename"_s);
  ASSERT_GE(window, 0);
  EXPECT_EQ(m->headerData(window, Qt::Horizontal).toString(), u"考勤时段"_s);
  TClientDataSet* shifts = form.Editor().DataSet();
  ASSERT_TRUE(shifts->Locate(u"F_ID"_s, Variant(u"S1"_s)));
  EXPECT_EQ(m->data(m->index(m->CurrentRow(), window)).toString(), u"白班时段"_s);
  ASSERT_TRUE(shifts->Locate(u"F_ID"_s, Variant(u"S9"_s)));
  EXPECT_TRUE(m->data(m->index(m->CurrentRow(), window)).toString().isEmpty());
  SaveScreenshot(&form, u"班次管理"_s);
  // Deleting asks first; No keeps the shift.
  Answers.Answer(ID::NO);
  form.bbtnDelete->click();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_SCHEDULE"), u"5"_s);
}
TEST_F(AttendanceWindowTest, ShiftWindowRefusesTwiceANameAndSaves) { ShiftWindowRefusesTwiceANameAndSaves(); }
TEST_F(AttendanceWindowOnPostgres, ShiftWindowRefusesTwiceANameAndSaves) {
  ShiftWindowRefusesTwiceANameAndSaves();
}

// A manual row of another day takes that day's shift from the roster (it
// took today's); with the box ticked an off row suspends the technician.
// The shift rules show their title and shift by name.
void AttendanceWindowTest::ShiftRulesShowTitleAndShiftByName() {
  TBaseDSSM base;
  BaseDSSM = &base;
  ReloadSharedHeadShips();
  Sql("INSERT INTO T_HEADSHIPSCHEDULE (F_ID, F_SHOPID, F_HEADSHIPID, F_SCHEDULEID, F_CONDITION, F_PLUSTURN) "
      "VALUES ('R1', '001', 'H1', 'S2', 3, 1)");
  Sql("UPDATE T_HEADSHIPSCHEDULE SET F_ACTIVETIME = '18:00:00' WHERE F_ID = 'R1'");
  {
    THeadShipScheduleForm form;
    form.HintMilliseconds = 0;
    QAbstractItemModel* m = form.grid->model();
    ASSERT_EQ(m->rowCount(), 1);
    QStringList shown;
    for (int c = 0; c < m->columnCount(); ++c) shown << m->data(m->index(0, c)).toString();
    EXPECT_TRUE(shown.contains(u"技师"_s)) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(u"晚班"_s)) << shown.join(u'|').toStdString();
    EXPECT_FALSE(shown.contains(u"H1"_s));
    // Delete clears the activation time whole (it took one character), and
    // the save stores none.
    EXPECT_EQ(form.edtActiveTime->text(), u"18:00:00"_s);
    form.edtActiveTime->setCursorPosition(0);
    QTest::keyClick(form.edtActiveTime, Qt::Key_Delete);
    EXPECT_TRUE(form.edtActiveTime->text().isEmpty());
    ASSERT_TRUE(form.Editor().SaveData());
    EXPECT_EQ(Value("SELECT COALESCE(F_ACTIVETIME, '') FROM T_HEADSHIPSCHEDULE WHERE F_ID = 'R1'"), QString());
    // A rule without a title is refused in plain words, and nothing is saved.
    form.bbtnAdd->click();
    form.Editor().DataSet()->FieldByName(u"F_SCHEDULEID"_s)->SetAsString(u"S1"_s);
    Answers.Answer(ID::OK);
    EXPECT_FALSE(form.Editor().SaveData());
    EXPECT_TRUE(Answers.Texts().value(0).endsWith(u"职务不能为空!"_s)) << Answers.Texts().join(u'\n').toStdString();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T_HEADSHIPSCHEDULE"), u"1"_s);
  }
  BaseDSSM = nullptr;
}
TEST_F(AttendanceWindowTest, ShiftRulesShowTitleAndShiftByName) { ShiftRulesShowTitleAndShiftByName(); }
TEST_F(AttendanceWindowOnPostgres, ShiftRulesShowTitleAndShiftByName) { ShiftRulesShowTitleAndShiftByName(); }

void AttendanceWindowTest::AManualRowTakesTheShiftOfItsOwnDate() {
  SetNow(TDateTime::EncodeDateTime(2024, 6, 10, 10, 0, 0));
  Sql("INSERT INTO T_DISPOSE (F_ID, F_SHOPID, F_WORKID, F_WORKERID, F_MONTH, F_5, F_10) "
      "VALUES ('P1', '001', 'A1', '01', '2024-06-01 00:00:00.000', 'S2', 'S1')");
  Sql("UPDATE T_SCHEDULE SET F_TIME = '1899-12-30 17:00:00.000' WHERE F_ID = 'S2'");
  Sql("INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_INDEX, F_WORKERSTATE, F_QUEUESTATE) "
      "VALUES ('Q1', '001', 'A1', 'H1', 1, 1, 2)");
  FModule.cdsWorkerNameList()->SetData(TPacketService(FFixture->Server().Database()).Query(u"SELECT * FROM T_WORKER"_s));
  FModule.cdsSchedule()->SetData(TPacketService(FFixture->Server().Database()).Query(u"SELECT * FROM T_SCHEDULE"_s));
  TAttendanceHandcraftAddEdiTForm form;
  form.SetAutoID(QString());
  // No worker chosen: refused in our words, nothing saved, the window open.
  Answers.Answer(ID::OK);
  EXPECT_FALSE(form.Confirm());
  EXPECT_EQ(Answers.Texts().value(0), u"保存失败:员工编号不能为空!"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_ATTENDANCE"), u"0"_s);
  form.dtTime->setDateTime(QDateTime(QDate(2024, 6, 5), QTime(21, 30)));
  form.cbbWorker->setCurrentIndex(form.cbbWorker->findData(u"A1"_s));
  form.TakeRosterShift();
  EXPECT_EQ(form.cbbSchedule->currentData().toString(), u"S2"_s);
  EXPECT_EQ(form.Row().FieldByName(u"F_ONTIME"_s)->AsDateTime().toQDateTime(), QDateTime(QDate(2024, 6, 5), QTime(17, 0)));
  form.cbbOnDuty->setCurrentIndex(form.cbbOnDuty->findData(0));
  ASSERT_TRUE(form.Confirm());
  EXPECT_EQ(Value("SELECT F_SCHEDULEID || '|' || F_ISONDUTY || '|' || F_ISHANDCRAFT FROM T_ATTENDANCE"), u"S2|0|1"_s);
  EXPECT_EQ(Value("SELECT F_WORKERSTATE FROM T_WORKERQUEUE WHERE F_ID = 'Q1'"), u"3"_s);

  // The report lists it with both dates unchecked, and prints the period.
  TAttendanceBrowseForm list;
  list.chkStart->setChecked(false);
  list.chkEnd->setChecked(false);
  list.LoadData();
  EXPECT_EQ(list.Rows().RecordCount(), 1);
  list.chkStart->setChecked(true);
  list.dtStart->setDate(QDate(2024, 6, 1));
  QDir().mkpath(WexoAppPath() + u"/Report"_s);
  QFile::remove(WexoAppPath() + u"/Report/Attendance.frf"_s);
  ASSERT_TRUE(QFile::copy(TestReportDir() + u"/Attendance.frf"_s, WexoAppPath() + u"/Report/Attendance.frf"_s));
  QStringList printed;
  list.ShowPrint = [&](TReport& r) { printed = r.MemoLines(u"MemoBetweenDate"_s); };
  list.Print();
  EXPECT_EQ(printed, QStringList{u"2024-06-01~"_s});
}
TEST_F(AttendanceWindowTest, AManualRowTakesTheShiftOfItsOwnDate) { AManualRowTakesTheShiftOfItsOwnDate(); }
TEST_F(AttendanceWindowOnPostgres, AManualRowTakesTheShiftOfItsOwnDate) {
  AManualRowTakesTheShiftOfItsOwnDate();
}

// A new manual row keeps the whole seconds the editor shows; the manual
// list's footer counts the rows of every load, not only of 刷新.
void AttendanceWindowTest::ManualRowsKeepWholeSecondsAndTheListCountsEveryLoad() {
  SetNow(TDateTime::EncodeDateTime(2024, 6, 10, 10, 0, 0).IncMilliSecond(750));
  FModule.cdsWorkerNameList()->SetData(TPacketService(FFixture->Server().Database()).Query(u"SELECT * FROM T_WORKER"_s));
  FModule.cdsSchedule()->SetData(TPacketService(FFixture->Server().Database()).Query(u"SELECT * FROM T_SCHEDULE"_s));
  TAttendanceHandcraftAddForm manual;
  manual.chkStart->setChecked(false);
  manual.chkEnd->setChecked(false);
  manual.LoadData();
  EXPECT_EQ(manual.lblCount->text(), u"合计:0"_s);
  TAttendanceHandcraftAddEdiTForm form;
  form.SetAutoID(QString());
  form.cbbWorker->setCurrentIndex(form.cbbWorker->findData(u"A1"_s));
  ASSERT_TRUE(form.Confirm());
  EXPECT_EQ(ReadMoment("SELECT F_DATETIME FROM T_ATTENDANCE"), u"2024-06-10 10:00:00.000"_s);
  manual.LoadData();  // as after the edit window closes
  EXPECT_EQ(manual.lblCount->text(), u"合计:1"_s);
  // Its moments read whole.
  QAbstractItemModel* m = manual.grid->model();
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString() == u"时间"_s)
      EXPECT_GE(manual.grid->columnWidth(c), MomentWidth(manual.grid));
}
TEST_F(AttendanceWindowTest, ManualRowsKeepWholeSecondsAndTheListCountsEveryLoad) {
  ManualRowsKeepWholeSecondsAndTheListCountsEveryLoad();
}
TEST_F(AttendanceWindowOnPostgres, ManualRowsKeepWholeSecondsAndTheListCountsEveryLoad) {
  ManualRowsKeepWholeSecondsAndTheListCountsEveryLoad();
}

// The report's search frame narrows the loaded rows; a state other than
// "正常" is drawn on red in its own cell only.
void AttendanceWindowTest::ReportSearchesItsRowsAndReddensOtherStates() {
  FModule.cdsSearchCondition()->SetData(TSearchConditionRuleClient().GetAll(true));
  Worker("A2", "02");
  Sql("INSERT INTO T_ATTENDANCE (F_ID, F_STATE, F_WORKERID, F_DATETIME, F_SHOPID, F_ISONDUTY, F_ISOUT, F_ISHANDCRAFT) VALUES "
      "('T1', '正常', 'A1', '2024-06-10 08:55:00.000', '001', 1, 0, 0), "
      "('T2', '迟到', 'A2', '2024-06-10 09:20:00.000', '001', 1, 0, 0), "
      "('T3', '早退', 'A1', '2024-06-10 16:40:00.000', '001', 0, 0, 0)");
  TAttendanceBrowseForm list;
  list.chkStart->setChecked(false);
  list.chkEnd->setChecked(false);
  list.LoadData();
  ASSERT_EQ(list.Rows().RecordCount(), 3);
  QAbstractItemModel* m = list.grid->model();
  int stateColumn = -1;
  for (int c = 0; c < m->columnCount(); ++c)
    if (m->headerData(c, Qt::Horizontal).toString() == u"状态"_s) stateColumn = c;
  ASSERT_GE(stateColumn, 0);
  auto back = [m](int row, int column) { return m->data(m->index(row, column), Qt::BackgroundRole); };
  EXPECT_FALSE(back(0, stateColumn).isValid());
  EXPECT_EQ(back(1, stateColumn).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(back(2, stateColumn).value<QColor>(), QColor(Qt::red));
  EXPECT_FALSE(back(1, 0).isValid());
  list.resize(960, 600);
  SaveScreenshot(&list, u"考勤报表"_s);

  TSearchFrame& search = *list.SearchFrame1;
  EXPECT_TRUE(search.isVisibleTo(&list));
  search.dblcSearchCondition->setCurrentIndex(search.dblcSearchCondition->findText(u"状态"_s));
  ASSERT_GE(search.dblcSearchCondition->currentIndex(), 0);
  search.dblcSearchConditionChange();
  search.edtContent->setText(u"迟到"_s);
  search.bbtnFilterClick();
  ASSERT_EQ(list.Rows().RecordCount(), 1);
  EXPECT_EQ(list.Rows().FieldByName(u"F_ID"_s)->AsString(), u"T2"_s);
  EXPECT_EQ(back(0, stateColumn).value<QColor>(), QColor(Qt::red));
  // Within the result: the worker 02 keeps it, 01 empties it.
  search.dblcSearchCondition->setCurrentIndex(search.dblcSearchCondition->findText(u"工号"_s));
  search.dblcSearchConditionChange();
  search.edtContent->setText(u"01"_s);
  search.bbtnFilter1Click();
  EXPECT_EQ(list.Rows().RecordCount(), 0);

  TAttendanceHandcraftAddForm manual;
  EXPECT_FALSE(manual.SearchFrame1->isVisibleTo(&manual));
}
TEST_F(AttendanceWindowTest, ReportSearchesItsRowsAndReddensOtherStates) {
  ReportSearchesItsRowsAndReddensOtherStates();
}
TEST_F(AttendanceWindowOnPostgres, ReportSearchesItsRowsAndReddensOtherStates) {
  ReportSearchesItsRowsAndReddensOtherStates();
}

TEST_F(AttendanceWindowTest, AttendanceWindowsFitA1024By768Screen) {
  std::vector<std::pair<const char*, std::unique_ptr<QWidget>>> windows;
  windows.emplace_back("schedule", std::make_unique<TScheduleForm>());
  windows.emplace_back("scheduleTime", std::make_unique<TScheduleTimeForm>());
  windows.emplace_back("headShipSchedule", std::make_unique<THeadShipScheduleForm>());
  windows.emplace_back("timeQuantum", std::make_unique<TTimeQuantumForm>());
  windows.emplace_back("deferBrowse", std::make_unique<TAttenDanceDeferBrowseForm>());
  windows.emplace_back("deferEdit", std::make_unique<TAttenDanceDeferEdiTForm>());
  windows.emplace_back("attendanceReport", std::make_unique<TAttendanceBrowseForm>());
  windows.emplace_back("handcraftList", std::make_unique<TAttendanceHandcraftAddForm>());
  windows.emplace_back("handcraftEdit", std::make_unique<TAttendanceHandcraftAddEdiTForm>());
  for (auto& [name, w] : windows) ExpectFitsSmallScreen(*w, name);
  // Below their fields the set-up lists keep room for five rows (the time
  // windows' list showed one).
  for (size_t i = 0; i < 4; ++i) {
    auto& setUp = static_cast<TGridEditorForm&>(*windows[i].second);
    setUp.show();
    QCoreApplication::processEvents();
    EXPECT_LE(setUp.height(), 768) << windows[i].first;
    EXPECT_GE(setUp.grid->viewport()->height(), 5 * setUp.grid->verticalHeader()->defaultSectionSize()) << windows[i].first;
    setUp.close();
  }
  // The time windows' count follows the rows added and removed before the
  // save (it kept the count of the last load).
  {
    auto& times = static_cast<TScheduleTimeForm&>(*windows[1].second);
    TClientDataSet* d = times.Editor().DataSet();
    const int rows = d->RecordCount();
    EXPECT_EQ(times.lblCount->text(), u"合计:%1"_s.arg(rows));
    times.bbtnAdd->click();
    d->FieldByName(u"F_NAME"_s)->SetAsString(u"夜班时段"_s);
    d->Post();
    EXPECT_EQ(times.lblCount->text(), u"合计:%1"_s.arg(rows + 1));
    d->Delete();
    EXPECT_EQ(times.lblCount->text(), u"合计:%1"_s.arg(rows));
  }
  TAttendanceForm* clockIn = TAttendanceForm::ShowSingle();
  ASSERT_TRUE(clockIn);
  ExpectFitsSmallScreen(*clockIn, "clockIn");
  clockIn->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Enter moves on from the grid of the shift, time window, shift rule and
// time period lists.
TEST_F(AttendanceWindowTest, EnterMovesOnFromTheSetUpGrids) {
  ExpectEnterMovesOnFromEachGrid<TGridEditorForm>({
      {"schedule", [] { return std::make_unique<TScheduleForm>(); }},
      {"scheduleTime", [] { return std::make_unique<TScheduleTimeForm>(); }},
      {"headShipSchedule", [] { return std::make_unique<THeadShipScheduleForm>(); }},
      {"timeQuantum", [] { return std::make_unique<TTimeQuantumForm>(); }},
  });
}

// A defer's minutes follow its two times in either order; a second defer
// of the worker and day, entered as new, asks and then edits the first.
void AttendanceWindowTest::DefersCountTheirMinutesAndFindTheirTwin() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  SetNow(TDateTime::EncodeDateTime(2024, 6, 10, 10, 0, 0));
  Sql("DELETE FROM T_ATTENDANCEDEFER");
  TAttenDanceDeferEdiTForm form;
  form.HintMilliseconds = 0;
  form.SetID(QString());
  const QDateTime pre(QDate(2024, 6, 9), QTime(21, 0));
  form.dtPre->setDateTime(pre);
  form.dtPreWorker->setDateTime(pre.addSecs(30 * 60));
  EXPECT_EQ(form.edtMinute->text(), u"30"_s);
  form.dtPreWorker->setDateTime(pre.addSecs(-30 * 60));
  EXPECT_EQ(form.edtMinute->text(), u"30"_s);
  form.edtWorker->setText(u"01"_s);
  ASSERT_TRUE(form.CheckWorker());
  ASSERT_TRUE(form.Save());
  EXPECT_EQ(Value("SELECT F_WORKERID || '|' || F_MINUTE || '|' || F_USERNAME FROM T_ATTENDANCEDEFER"), u"A1|30|admin"_s);
  // Ready for the next one, with today as the day.
  EXPECT_EQ(form.dtNext->date(), QDate(2024, 6, 10));
  EXPECT_TRUE(form.edtWorker->text().isEmpty());
  form.edtWorker->setText(u"01"_s);
  form.edtMinute->setText(u"5"_s);
  Answers.Answer(ID::YES);
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(Answers.Last().text, u"【员工:01】2024-06-10延时有重复！ 是否修改"_s);
  EXPECT_EQ(form.edtMinute->text(), u"30"_s);  // the existing defer, for editing
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_ATTENDANCEDEFER"), u"1"_s);

  // The Delete key in the list asks first, as the button does.
  TAttenDanceDeferBrowseForm list;
  ASSERT_EQ(list.Rows().RecordCount(), 1);
  // The worker's number shows, not the archives id the row keeps.
  EXPECT_EQ(list.grid->model()->index(0, 0).data().toString(), u"01"_s);
  list.grid->setCurrentIndex(list.grid->model()->index(0, 0));
  Answers.Answer(ID::NO);
  QTest::keyClick(list.grid, Qt::Key_Delete);
  EXPECT_EQ(Answers.Last().text, u"您真的要删除吗？"_s);
  EXPECT_EQ(list.Rows().RecordCount(), 1);
  Answers.Answer(ID::YES);
  QTest::keyClick(list.grid, Qt::Key_Delete);
  EXPECT_EQ(list.Rows().RecordCount(), 0);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_ATTENDANCEDEFER"), u"0"_s);
}
TEST_F(AttendanceWindowTest, DefersCountTheirMinutesAndFindTheirTwin) {
  DefersCountTheirMinutesAndFindTheirTwin();
}
TEST_F(AttendanceWindowOnPostgres, DefersCountTheirMinutesAndFindTheirTwin) {
  DefersCountTheirMinutesAndFindTheirTwin();
}

// A time period takes its id from the server when it is added (a cancelled
// one's id is not used again) and covers the whole day; a time window gets
// its default spans and a server number at the save.
void AttendanceWindowTest::TimePeriodsAndTimeWindowsTakeTheirIdsAndDefaults() {
  const int periods = Value("SELECT COUNT(*) FROM T_TIMEQUANTUM").toInt();
  TTimeQuantumForm quantum;
  quantum.HintMilliseconds = 0;
  quantum.bbtnAdd->click();
  TClientDataSet* q = quantum.Editor().DataSet();
  const int first = q->FieldByName(u"F_AUTOID"_s)->AsInteger();
  EXPECT_GT(first, 0);
  EXPECT_EQ(q->FieldByName(u"F_STARTTIME"_s)->AsDateTime().FormatDateTime(u"hh:nn:ss"_s), u"00:00:00"_s);
  EXPECT_EQ(q->FieldByName(u"F_ENDTIME"_s)->AsDateTime().FormatDateTime(u"hh:nn:ss"_s), u"23:59:59"_s);
  quantum.bbtnCancel->click();
  quantum.bbtnAdd->click();
  EXPECT_NE(q->FieldByName(u"F_AUTOID"_s)->AsInteger(), first);
  Answers.Answer(ID::OK);
  quantum.bbtnSave->click();
  EXPECT_EQ(Answers.Last().text, u"请输入时段名称！"_s);
  quantum.edtName->setText(u"午场"_s);
  emit quantum.edtName->textEdited(u"午场"_s);
  quantum.bbtnSave->click();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_TIMEQUANTUM").toInt(), periods + 1);

  TScheduleTimeForm windows;
  windows.HintMilliseconds = 0;
  windows.bbtnAdd->click();
  TClientDataSet* w = windows.Editor().DataSet();
  EXPECT_EQ(w->FieldByName(u"F_OFFENDTIME"_s)->AsDateTime().FormatDateTime(u"hh:nn:ss"_s), u"02:00:00"_s);
  EXPECT_EQ(w->FieldByName(u"F_ONCOSTMINUTE"_s)->AsInteger(), 5);
  windows.edtName->setText(u"白班时段"_s);
  emit windows.edtName->textEdited(u"白班时段"_s);
  windows.bbtnSave->click();
  EXPECT_GT(Value("SELECT F_AUTOID FROM T_SCHEDULETIME WHERE F_NAME = '白班时段'").toInt(), 0);
  EXPECT_EQ(windows.lblCount->text(), u"合计:1"_s);
}
TEST_F(AttendanceWindowTest, TimePeriodsAndTimeWindowsTakeTheirIdsAndDefaults) {
  TimePeriodsAndTimeWindowsTakeTheirIdsAndDefaults();
}
TEST_F(AttendanceWindowOnPostgres, TimePeriodsAndTimeWindowsTakeTheirIdsAndDefaults) {
  TimePeriodsAndTimeWindowsTakeTheirIdsAndDefaults();
}
