// The shared routines: text, list, date and amount rules, dataset chores,
// lookups in the shared dataset modules, the SMS hand-off file, processes
// and the pole display.
#include "foundation/shared/shared_routines.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <map>
#include <memory>
#include <thread>

#include "foundation/app_info.h"
#include "foundation/check_combo_box.h"
#include "foundation/log4wexo.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/gbk.h"
#include "reportengine/report.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "tests/foundation/program_folder.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/companion_peer.h"

namespace {


// The shared modules and the process-wide values, restored after each test.
class SharedRoutinesTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    FModules.emplace();
  }
  void TearDown() override {
    SetRoutineClock({});
    SetPoleDisplaySender({});
    FModules.reset();
    ProgramFolderTest::TearDown();
  }
  void SetNow(TDateTime t) {
    SetRoutineClock([t] { return t; });
  }

 private:
  TKeptValues FKept{SystemParameter, ShopParameter, CurrentShopID, LoginUserName};
  std::optional<TInstalledModules> FModules;
};

}  // namespace

TEST(SharedText, RoundAmountByMode) {
  struct Case {
    int mode;
    const char* amount;
    const char* expected;
  } cases[] = {
      {1, "12.50", "12"}, {2, "12.50", "13"},    {3, "12.50", "13"},   {4, "12.50", "12"},  {3, "12.49", "12"},
      {7, "12.50", "12.5"}, {1, "-12.5", "-13"}, {2, "-12.5", "-12"}, {4, "-12.5", "-12"}, {3, "-12.5", "-12"},
      {3, "-12.51", "-13"}, {2, "12", "12"},     {2, "0.0001", "1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoundAmount(c.mode, Currency::parse(QString::fromUtf8(c.amount))).toString(), QString::fromUtf8(c.expected))
        << c.mode << " " << c.amount;
}

TEST(SharedText, DiffMinutesTruncatesAndAppliesTheMode) {
  const TDateTime ten = At(2024, 3, 2, 10, 0);
  const TDateTime before = At(2024, 3, 2, 9, 58, 30);
  EXPECT_EQ(DiffMinutes(ten, before, 0), 1);
  EXPECT_EQ(DiffMinutes(ten, before, 1), 0);
  EXPECT_EQ(DiffMinutes(ten, before, 2), -1);
  EXPECT_EQ(DiffMinutes(before, ten, 1), 1);  // 1.5 minutes forward
  EXPECT_EQ(DiffMinutes(ten, At(2024, 3, 3, 10, 0), 0), 1440);
}

TEST(SharedText, CommaListsAndSplits) {
  EXPECT_EQ(QuoteCommaList(QStringLiteral("a,,b")), QStringLiteral("'a','b'"));
  EXPECT_EQ(QuoteCommaList(QStringLiteral("O'Neil,x")), QStringLiteral("'O''Neil','x'"));
  EXPECT_EQ(QuoteCommaList(QString()), QString());
  EXPECT_EQ(SplitString(QStringLiteral("a--b"), QStringLiteral("--")), (QStringList{"a", "b"}));
  EXPECT_EQ(SplitString(QString(), QStringLiteral(",")), QStringList{QString()});
  EXPECT_EQ(SplitString(QStringLiteral("a,"), QStringLiteral(",")), (QStringList{"a", ""}));

  struct Case {
    const char* list;
    const char* value;
    bool in;
  } cases[] = {
      {"1,2,3", "2", true},         {"1, 2 ,3", "2", true},   {"1 2 3", "3", true},
      {"\"a b\",c", "a b", true},   {"\"a b\",c", "a", false}, {"12,3", "1", false},
      {"a,,b", "", true},           {"", "", false},          {"\"say \"\"hi\"\"\"", "say \"hi\"", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SharedRoutines::IsInCommaList(QString::fromUtf8(c.list), QString::fromUtf8(c.value)), c.in)
        << c.list << " / " << c.value;
}

TEST(SharedText, GuidAndDoubleByteCut) {
  const QString g = CreateGuidStr();
  EXPECT_EQ(g.size(), 38);
  EXPECT_TRUE(g.startsWith(u'{') && g.endsWith(u'}'));
  EXPECT_NE(g, CreateGuidStr());

  EXPECT_EQ(LeftStrDBCS(QStringLiteral("ab岚舟c"), 3), QStringLiteral("ab"));  // 岚 would need columns 3 and 4
  EXPECT_EQ(LeftStrDBCS(QStringLiteral("ab岚舟c"), 4), QStringLiteral("ab岚"));
  EXPECT_EQ(LeftStrDBCS(QStringLiteral("ab岚舟c"), 99), QStringLiteral("ab岚舟c"));
  EXPECT_EQ(LeftStrDBCS(QStringLiteral("岚"), 0), QString());
  EXPECT_LE(Gbk::encode(LeftStrDBCS(QStringLiteral("岚舟软件提示"), 7)).size(), 7);
}

TEST_F(SharedRoutinesTest, BusinessDayFollowsTheQueueWindowAcrossMidnight) {
  ShopParameter.IsUserWorkerQueueTime = true;
  ShopParameter.WorkerQueueStartTime = QStringLiteral("10:00:00");
  ShopParameter.WorkerQueueEndTime = QStringLiteral("02:00:00");
  SystemParameter.BusinessStartTime = QStringLiteral("08:00:00");
  SystemParameter.BusinessEndTime = QStringLiteral("20:00:00");
  struct Case {
    TDateTime now;
    bool queueWindow;
    const char *start, *end, *date;
  } cases[] = {
      {At(2024, 3, 2, 1, 30), true, "2024-03-01 10:00:00", "2024-03-02 02:00:00", "2024-03-01"},
      {At(2024, 3, 2, 2, 0), true, "2024-03-01 10:00:00", "2024-03-02 02:00:00", "2024-03-01"},
      {At(2024, 3, 2, 2, 30), true, "2024-03-02 10:00:00", "2024-03-03 02:00:00", "2024-03-02"},
      {At(2024, 3, 1, 0, 10), true, "2024-02-29 10:00:00", "2024-03-01 02:00:00", "2024-02-29"},
      {At(2024, 3, 2, 1, 30), false, "2024-03-02 08:00:00", "2024-03-02 20:00:00", "2024-03-02"},
  };
  for (const Case& c : cases) {
    ShopParameter.IsUserWorkerQueueTime = c.queueWindow;
    SetNow(c.now);
    QString s, e, d;
    GetWorkerQueueDayRange(s, e, d);
    EXPECT_EQ(s, QString::fromUtf8(c.start));
    EXPECT_EQ(e, QString::fromUtf8(c.end));
    EXPECT_EQ(d, QString::fromUtf8(c.date));
  }
  // Equal start and end: the window passes midnight.
  ShopParameter.IsUserWorkerQueueTime = true;
  ShopParameter.WorkerQueueStartTime = ShopParameter.WorkerQueueEndTime = QStringLiteral("06:00:00");
  SetNow(At(2024, 3, 2, 5, 0));
  QString s, e, d;
  GetWorkerQueueDayRange(s, e, d);
  EXPECT_EQ(s, QStringLiteral("2024-03-01 06:00:00"));
  EXPECT_EQ(e, QStringLiteral("2024-03-02 06:00:00"));
}

TEST_F(SharedRoutinesTest, StartTimesByTimePeriod) {
  TClientDataSet goods, periods;
  FillTable(&goods, {{"F_ID", ftString, 10}, {"F_STARTTIMES", ftInteger}}, {{"G1", 1}, {"G2", 5}});
  FillTable(&periods,
       {{"F_GOODSID", ftString, 10}, {"F_STARPERIODTTIME", ftTime}, {"F_ENDPERIODTIME", ftTime}, {"F_STARTTIMES", ftInteger}},
       {{"G1", TDateTime::EncodeTime(22, 0, 0), TDateTime::EncodeTime(6, 0, 0), 3},
        {"G1", TDateTime::EncodeTime(11, 0, 0), TDateTime::EncodeTime(13, 0, 0), 2},
        {"G2", TDateTime::EncodeTime(0, 0, 0), TDateTime::EncodeTime(23, 59, 59), 9}});
  goods.SetFilter(QStringLiteral("F_ID = 'G2'"));
  goods.SetFiltered(true);
  SystemParameter.IsUserGoodsTime = false;
  EXPECT_EQ(GetGoodsStartTimes(QStringLiteral("G1"), QStringLiteral("23:30:00"), &goods, &periods), 1);
  SystemParameter.IsUserGoodsTime = true;
  struct Case {
    const char* time;
    int expected;
  } cases[] = {{"23:30:00", 3}, {"05:00:00", 3}, {"12:00:00", 2}, {"14:00:00", 1}, {"22:00:00", 3}, {"06:00:00", 3}};
  for (const Case& c : cases)
    EXPECT_EQ(GetGoodsStartTimes(QStringLiteral("G1"), QString::fromUtf8(c.time), &goods, &periods), c.expected)
        << c.time;
  EXPECT_FALSE(periods.Filtered());
  EXPECT_TRUE(periods.Filter().isEmpty());
  EXPECT_EQ(GetGoodsStartTimes(QStringLiteral("NONE"), QStringLiteral("12:00:00"), &goods, &periods), 0);
}

TEST_F(SharedRoutinesTest, LookupsInTheSharedModules) {
  CurrentShopID = QStringLiteral("01");
  LoginUserName = QStringLiteral("W07");
  FillTable(CdsDSSM->cdsWorkerNameList(), {{"F_ID", ftString, 10}, {"F_SHOPID", ftString, 10}, {"F_ARCHIVESID", ftString, 10}},
       {{"W07", "02", "A-2"}, {"W07", "01", "A-1"}});
  EXPECT_EQ(GetLoginWorkerArchivesID(), QStringLiteral("A-1"));
  LoginUserName = QStringLiteral("nobody");
  EXPECT_EQ(GetLoginWorkerArchivesID(), QString());

  EXPECT_EQ(GetMinisterHeadship(QStringLiteral("H1"), QString()), QString());  // closed dataset
  FillTable(CdsDSSM->cdsMinisterHeadship(),
       {{"F_HEADSHIPID", ftString, 10}, {"F_SHOPID", ftString, 10}, {"F_MINISTERHEADSHIPID", ftString, 10}},
       {{"H1", "01", "M1"}, {"H1", "02", "M2"}, {"H3", "01", "M1"}});
  EXPECT_EQ(GetMinisterHeadship(QStringLiteral("H1"), QStringLiteral("02")), QStringLiteral("M2"));
  EXPECT_EQ(GetMinisterHeadship(QStringLiteral("H1"), QString()), QStringLiteral("M1"));
  EXPECT_EQ(GetMinisterHeadship(QStringLiteral("M1"), QStringLiteral("02")), QStringLiteral("M1"));  // a supervisor
  EXPECT_EQ(GetMinisterHeadship(QStringLiteral("H9"), QStringLiteral("01")), QString());
  EXPECT_EQ(GetMinisterHeadship(QString(), QStringLiteral("01")), QString());

  FillTable(BaseDSSM->cdsT_HEADSHIP, {{"F_ID", ftString, 10}, {"F_TYPE", ftInteger}}, {{"1", 1}, {"2", 0}, {"3", 1}});
  EXPECT_EQ(GetTechnicianHeadshipIDs(), QStringLiteral("'1','3'"));
  EXPECT_FALSE(BaseDSSM->cdsT_HEADSHIP->Filtered());

  FillTable(CdsDSSM->cdsHandBrand(),
       {{"F_ID", ftString, 10}, {"F_SHOWID", ftString, 10}, {"F_SHOPID", ftString, 10}, {"F_CARDID", ftString, 20}},
       {{"01-1", "8", "01", "C100"}, {"02-1", "8", "02", "C200"}, {"01-2", "C100", "01", "C300"}});
  struct Case {
    const char *value, *shop, *expected;
  } cases[] = {
      {"8", "02", "02-1"},  {"8", "01", "01-1"},   {"C100", "", "01-1"},  // card id first
      {"8", "", "01-1"},    {"01-2", "", "01-2"}, {"zz", "", ""},         {"", "01", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetHandBrandID(QString::fromUtf8(c.value), QString::fromUtf8(c.shop)), QString::fromUtf8(c.expected))
        << c.value << "/" << c.shop;
}

TEST_F(SharedRoutinesTest, RecentTakingsOfABill) {
  SetNow(At(2024, 3, 2, 12, 0));
  TClientDataSet g;
  FillTable(&g, {{"F_RECEIVEID", ftString, 20}, {"F_ENTERDATETIME", ftDateTime}, {"F_GATHERINGSUM", ftCurrency}},
       {{"R1", At(2024, 3, 2, 11, 50), Currency(300)},
        {"R1", At(2024, 3, 2, 11, 0), Currency(900)},  // too old
        {"R2", At(2024, 3, 2, 11, 59), Currency(900)},
        {"R1", At(2024, 3, 2, 11, 55), Currency(200)}});
  EXPECT_TRUE(IsRecentGatheringOver(&g, QStringLiteral("R1"), 500, 30));
  EXPECT_FALSE(IsRecentGatheringOver(&g, QStringLiteral("R1"), 501, 30));
  EXPECT_FALSE(IsRecentGatheringOver(&g, QStringLiteral("R1"), 1401, 120));  // 300 + 900 + 200
  EXPECT_TRUE(IsRecentGatheringOver(&g, QStringLiteral("R1"), 1400, 120));
  EXPECT_FALSE(g.Filtered());
  EXPECT_EQ(g.RecordCount(), 4);
}

TEST_F(SharedRoutinesTest, DatasetChores) {
  TClientDataSet ds(QStringLiteral("cdsCodes"));
  FillTable(&ds, {{"F_ID", ftString, 10}, {"F_CODE", ftString, 10}, {"F_ORDER", ftInteger}},
       {{"a", "0098", 1}, {"b", "12", 2}, {"c", "x1", 3}, {"d", " Beta ", 4}});
  EXPECT_EQ(NextNumericCode(&ds, QStringLiteral("F_CODE")), QStringLiteral("0099"));
  TClientDataSet none;
  FillTable(&none, {{"F_CODE", ftString, 10}}, {{"abc"}});
  EXPECT_EQ(NextNumericCode(&none, QStringLiteral("F_CODE")), QStringLiteral("1"));
  EXPECT_EQ(FieldValuesToSortedList(&ds, QStringLiteral("F_CODE")), (QStringList{"0098", "12", "Beta", "x1"}));
  TClientDataSet closed;
  EXPECT_TRUE(FieldValuesToSortedList(&closed, QStringLiteral("F_CODE")).isEmpty());

  // Moving b up swaps its order with a and stays on b.
  ds.SetIndexFieldNames(QStringLiteral("F_ORDER"));
  ASSERT_TRUE(ds.Locate(QStringLiteral("F_ID"), Variant("b")));
  MoveRecordOrder(&ds, true, QStringLiteral("F_ID"), QStringLiteral("F_ORDER"));
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("b"));
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_ORDER"))->AsInteger(), 1);
  EXPECT_EQ(ds.Lookup(QStringLiteral("F_ID"), Variant("a"), QStringLiteral("F_ORDER")).toInt(), 2);
  ds.First();  // b now; moving it up does nothing
  MoveRecordOrder(&ds, true, QStringLiteral("F_ID"), QStringLiteral("F_ORDER"));
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_ORDER"))->AsInteger(), 1);
  ds.Last();  // d; moving it down does nothing
  MoveRecordOrder(&ds, false, QStringLiteral("F_ID"), QStringLiteral("F_ORDER"));
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_ORDER"))->AsInteger(), 4);

  // Controls: never nested.
  SetDataSetControls(&ds, false);
  SetDataSetControls(&ds, false);
  EXPECT_TRUE(ds.ControlsDisabled());
  SetDataSetControls(&ds, true);
  EXPECT_FALSE(ds.ControlsDisabled());

  // Loading a packet: good, malformed, null.
  TClientDataSet target;
  EXPECT_TRUE(FillCdsData(&target, ds.Data()));
  EXPECT_EQ(target.RecordCount(), 4);
  EXPECT_FALSE(FillCdsData(&target, Variant(QByteArray("not a packet"))));
  EXPECT_FALSE(target.ControlsDisabled());
  EXPECT_FALSE(FillCdsData(&target, Variant::Null()));

  // Recreated empty, with its own fields or a template's.
  ClearCDS(&ds);
  EXPECT_TRUE(ds.Active());
  EXPECT_EQ(ds.RecordCount(), 0);
  EXPECT_NE(ds.FindField(QStringLiteral("F_CODE")), nullptr);
  TClientDataSet fromPacket;
  ASSERT_TRUE(FillCdsData(&fromPacket, none.Data()));
  ClearCDS(&target, &fromPacket);
  EXPECT_EQ(target.RecordCount(), 0);
  EXPECT_EQ(target.FieldNames(), QStringList{"F_CODE"});
  ClearCDS(&fromPacket);
  EXPECT_TRUE(fromPacket.Active());
  EXPECT_EQ(fromPacket.RecordCount(), 0);
}

// A click on an item of the open list ticks it, a second click clears it,
// and the list stays open; the list is wide enough for its captions also
// when the box is narrow.
TEST_F(SharedRoutinesTest, AClickInACheckListTogglesTheItemOnce) {
  TCheckComboBox box;
  box.resize(40, box.sizeHint().height());
  box.AddItem(QStringLiteral(u"足浴按摩"), QStringLiteral("1"));
  box.AddItem(QStringLiteral(u"饮料"), QStringLiteral("2"));
  box.show();
  box.showPopup();
  QAbstractItemView* list = box.view();
  ASSERT_TRUE(list->isVisible());
  EXPECT_GT(list->width(), list->fontMetrics().horizontalAdvance(QStringLiteral(u"足浴按摩")));
  const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  EXPECT_TRUE(box.Checked(0));
  EXPECT_FALSE(box.Checked(1));
  EXPECT_TRUE(list->isVisible());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  EXPECT_FALSE(box.Checked(0));
  box.hidePopup();
}

TEST_F(SharedRoutinesTest, CheckCombosAndDateEditors) {
  TClientDataSet ds;
  FillTable(&ds, {{"F_NAME", ftString, 20}}, {{"张三"}, {"李四"}});
  TCheckComboBox box;
  box.AddItem(QStringLiteral("old"), QStringLiteral("old"), true);
  EXPECT_TRUE(FillCheckComboByName(&box, &ds));
  ASSERT_EQ(box.ItemCount(), 2);
  EXPECT_EQ(box.Description(1), QStringLiteral("李四"));
  EXPECT_EQ(CheckedItemCount(&box), 0);
  box.SetChecked(0, true);
  EXPECT_EQ(CheckedItemCount(&box), 1);
  QLabel label;
  EXPECT_EQ(CheckedItemCount(&label), 0);

  QDateEdit start, end;
  start.setDate(QDate(2024, 3, 10));
  end.setDate(QDate(2024, 3, 5));
  LimitDateRange(&start, &end, 7, true);
  EXPECT_EQ(end.date(), QDate(2024, 3, 11));  // end before start: start + 1 day
  EXPECT_EQ(end.maximumDate(), QDate(2024, 3, 17));
  end.setDate(QDate(2024, 3, 12));
  start.setDate(QDate(2024, 3, 14));
  LimitDateRange(&start, &end, 7, false);
  EXPECT_EQ(start.date(), QDate(2024, 3, 11));  // start after end: end - 1 day
  EXPECT_EQ(start.minimumDate(), QDate(2024, 3, 5));
  // Old dates and a zero span leave the editors alone.
  QDateEdit oldStart, oldEnd;
  oldStart.setDate(QDate(1988, 1, 1));
  oldEnd.setDate(QDate(1987, 1, 1));
  LimitDateRange(&oldStart, &oldEnd, 7, true);
  EXPECT_EQ(oldEnd.date(), QDate(1987, 1, 1));
  LimitDateRange(&start, &end, 0, true);
  LimitDateRange(&label, &end, 7, true);
}

TEST_F(SharedRoutinesTest, UserLogDeltaHasOneRow) {
  SetNow(At(2024, 3, 2, 9, 30));
  CurrentShopID = QStringLiteral("01");
  Variant delta;
  MakeUserLogDelta(QStringLiteral("T_ANY"), QStringLiteral("admin"), QStringLiteral("修改权限"), QStringLiteral("备注"), delta);
  ASSERT_FALSE(delta.isEmptyOrNull());
  TClientDataSet back;
  back.SetData(delta);
  ASSERT_EQ(back.RecordCount(), 1);
  EXPECT_EQ(back.FieldNames(), (QStringList{"F_USERNAME", "F_OPERATION", "F_DATETIME", "F_SHOPID", "F_REMARK"}));
  EXPECT_EQ(back.FieldByName(QStringLiteral("F_OPERATION"))->AsString(), QStringLiteral("修改权限"));
  EXPECT_EQ(back.FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime(), At(2024, 3, 2, 9, 30));
  EXPECT_EQ(back.FieldByName(QStringLiteral("F_SHOPID"))->AsString(), QStringLiteral("01"));
  EXPECT_EQ(back.FieldByName(QStringLiteral("F_OPERATION"))->Size(), 150);
  CurrentShopID.clear();
  MakeUserLogDelta(QString(), QStringLiteral("admin"), QStringLiteral("x"), QString(), delta);
  back.SetData(delta);
  EXPECT_TRUE(back.FieldByName(QStringLiteral("F_SHOPID"))->IsNull());
}

TEST_F(SharedRoutinesTest, SmsHandOffFileAndSender) {
  InitLogFolder();
  SetLog4WexoClock([] { return QDateTime(QDate(2026, 12, 17), QTime(9, 0)); });
  const auto logged = [this] {
    QFile log(Path(QStringLiteral("Logs/2026-12-17.log")));
    return log.open(QIODevice::ReadOnly) ? Gbk::decode(log.readAll()) : QString();
  };
  SendSMSByFile(QStringLiteral(" 13800000001;13800000002 "), QStringLiteral("您的余额为100元"), 0);
  // Each hand-off is logged with its count of numbers and the sender.
  EXPECT_TRUE(logged().contains(QStringLiteral(u"短信交付sms.txt: 2个号码, 未找到SMS.exe"))) << logged().toStdString();
  QFile f(Path(QStringLiteral("sms.txt")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(Gbk::decode(f.readAll()), QStringLiteral("13800000001\r\n13800000002\r\n发送内容\r\n您的余额为100元\r\n"));
  f.close();
  SendSMSByFile(QStringLiteral("13800000001"), QString(), 0);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("13800000001\r\n"));
  f.close();

  // The sender beside the program is started with "auto" in mode 1.
  QFile sender(Path(QStringLiteral("SMS.exe")));
  ASSERT_TRUE(sender.open(QIODevice::WriteOnly));
  sender.write("#!/bin/sh\necho \"[$1]\" > \"$(dirname \"$0\")/started.txt\"\n");
  sender.close();
  sender.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  SendSMSByFile(QStringLiteral("1"), QStringLiteral("a;b"), 1);
  ASSERT_TRUE(TCompanionPeer::WaitFor([&] { return QFile(Path(QStringLiteral("started.txt"))).size() > 0; }));
  QFile started(Path(QStringLiteral("started.txt")));
  ASSERT_TRUE(started.open(QIODevice::ReadOnly));
  EXPECT_EQ(started.readAll().trimmed(), QByteArray("[auto]"));
  ASSERT_TRUE(TCompanionPeer::WaitFor([&] { return logged().contains(QStringLiteral(u"1个号码, SMS.exe已启动")); }))
      << logged().toStdString();

  // A job off the user-interface thread hands the start to that thread.
  QFile::remove(Path(QStringLiteral("started.txt")));
  std::thread job([] { SendSMSByFile(QStringLiteral("13800000003"), QStringLiteral("x"), 1); });
  job.join();
  EXPECT_TRUE(Exists(QStringLiteral("sms.txt")));
  ASSERT_TRUE(TCompanionPeer::WaitFor([&] { return QFile(Path(QStringLiteral("started.txt"))).size() > 0; }));
  SetLog4WexoClock({});
  SetWexoAppPath(QString());
  InitLogFolder();
}

TEST_F(SharedRoutinesTest, DefaultFileIsCopiedOnce) {
  QDir().mkpath(Path(QStringLiteral("Default")));
  QFile def(Path(QStringLiteral("Default/Layout.ini")));
  ASSERT_TRUE(def.open(QIODevice::WriteOnly));
  def.write("default");
  def.close();
  EnsureFileFromDefault(QStringLiteral("Default"), QStringLiteral("BackgroundGridini"), QStringLiteral("Layout.ini"));
  QFile copy(Path(QStringLiteral("BackgroundGridini/Layout.ini")));
  ASSERT_TRUE(copy.open(QIODevice::ReadWrite));
  EXPECT_EQ(copy.readAll(), QByteArray("default"));
  copy.resize(0);
  copy.write("mine");
  copy.close();
  EnsureFileFromDefault(QStringLiteral("Default"), QStringLiteral("BackgroundGridini"), QStringLiteral("Layout.ini"));
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  EXPECT_EQ(copy.readAll(), QByteArray("mine"));  // an existing file is kept
  // A missing default: the folders exist, no file.
  EnsureFileFromDefault(QStringLiteral("Default2"), QStringLiteral("Other"), QStringLiteral("X.ini"));
  EXPECT_TRUE(Exists(QStringLiteral("Other")) && Exists(QStringLiteral("Default2")));
  EXPECT_FALSE(Exists(QStringLiteral("Other/X.ini")));
  // A folder that cannot be made.
  QFile blocker(Path(QStringLiteral("Blocked")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  try {
    EnsureFileFromDefault(QStringLiteral("Default"), QStringLiteral("Blocked/Sub"), QStringLiteral("X.ini"));
    FAIL() << "no error";
  } catch (const EWexoException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral("创建文件夹Blocked/Sub失败!"));
  }
}

TEST_F(SharedRoutinesTest, KillsOnlyProcessesOfThatName) {
  // A copy of sleep under a name nobody else uses.
  const QString name = QStringLiteral("wexo_probe_%1").arg(QCoreApplication::applicationPid());
  const QString exe = Path(name);
  ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), exe));
  QFile(exe).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcess p;
  p.start(exe, {QStringLiteral("30")});
  ASSERT_TRUE(p.waitForStarted());
  ASSERT_TRUE(TCompanionPeer::WaitFor([&] { return FindProcessesByName(exe, false).size() == 1; }));
  EXPECT_EQ(FindProcessesByName(name.toUpper(), false).size(), 1);  // ASCII case ignored
  EXPECT_FALSE(KillProcessByName(name + QStringLiteral("x")));
  EXPECT_TRUE(KillProcessByName(name.toUpper()));
  EXPECT_TRUE(p.waitForFinished(5000));
  EXPECT_TRUE(FindProcessesByName(exe, false).isEmpty());
}

TEST_F(SharedRoutinesTest, PoleDisplayCommands) {
  QStringList sent;
  QList<int> lengths;
  SetPoleDisplaySender([&](const QString& c, int n) {
    sent << c;
    lengths << n;
  });
  DisplaySetLamp(3);
  DisplayShowText(QStringLiteral("12.50"));
  EXPECT_EQ(sent, (QStringList{QStringLiteral("\x1bs3"), QStringLiteral("\x1bQA12.50\r")}));
  EXPECT_EQ(lengths, (QList<int>{3, 9}));
  SetPoleDisplaySender({});
  DisplaySetLamp(1);  // no display: nothing, no failure
}

TEST_F(SharedRoutinesTest, HintsAndHintPanel) {
  QWidget form;
  form.setWindowTitle(QStringLiteral("收银"));
  ShowBalloonHintAtPoint(&form, QPoint(10, 10), QStringLiteral("请输入金额"));
  EXPECT_EQ(LastBalloonHintTitle(), QStringLiteral("收银"));
  EXPECT_EQ(LastBalloonHintText(), QStringLiteral("请输入金额"));
  QLineEdit* none = nullptr;
  ShowBalloonHintForControl(&form, none, QStringLiteral("x"));
  EXPECT_EQ(LastBalloonHintText(), QStringLiteral("请输入金额"));  // no control: nothing
  QPushButton control(&form);
  control.setToolTip(QStringLiteral("金额|实收的金额"));
  ShowBalloonHintForControl(&form, &control, QStringLiteral("必须大于0"));
  EXPECT_EQ(LastBalloonHintTitle(), QStringLiteral("金额"));

  QFrame* panel = new QFrame(&form);
  QLabel* label = new QLabel(QStringLiteral("已保存"), panel);
  QPushButton* save = new QPushButton(&form);
  save->setObjectName(QStringLiteral("bbtnSave"));
  panel->hide();
  ShowPanelHint(panel, Qt::red, 0);
  EXPECT_TRUE(panel->isHidden());
  EXPECT_TRUE(save->isEnabled());
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
  // A hint that is itself the label takes the colour too.
  QLabel* bare = new QLabel(QStringLiteral("恭喜,保存成功"), &form);
  ShowPanelHint(bare, Qt::red, 0);
  EXPECT_EQ(bare->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// A report with the memos it was designed with.
class TMemoReport : public TReportMemos {
 public:
  std::map<QString, QStringList> Memos;
  bool HasMemo(const QString& aName) const override { return Memos.count(aName) > 0; }
  QStringList MemoLines(const QString& aName) const override { return Memos.at(aName); }
  void SetMemoLines(const QString& aName, const QStringList& aLines) override { Memos[aName] = aLines; }
};

TEST_F(SharedRoutinesTest, ReportHeadingComesFromTheWorkstationsShop) {
  FillTable(CdsDSSM->cdsShop(),
            {{"F_ID", ftString}, {"F_ADDRESS", ftString}, {"F_PHONE", ftString}, {"F_TITLE", ftString}},
            {{"01", "一路1号", "111", "总店"}, {"02", "二路2号", "", "分店"}});
  TMemoReport report;
  report.Memos = {{QStringLiteral("MemoAddress"), {QStringLiteral("x"), QStringLiteral("second line")}},
                  {QStringLiteral("MemoPhone"), {QStringLiteral("电话：")}},
                  {QStringLiteral("MemoTitle"), {}}};
  CurrentShopID = QStringLiteral("02");
  SetReportShopInfo(report);
  EXPECT_EQ(report.Memos[QStringLiteral("MemoAddress")], (QStringList{"地址: 二路2号", "second line"}));
  EXPECT_EQ(report.Memos[QStringLiteral("MemoPhone")], QStringList{"电话："});  // no phone: as designed
  EXPECT_EQ(report.Memos[QStringLiteral("MemoTitle")], QStringList{"分店"});
  EXPECT_EQ(CdsDSSM->cdsShop()->FieldByName(QStringLiteral("F_ID"))->AsString(), u"01");  // cursor stays

  // The shop not known yet: the first row; memos the report lacks are left out.
  CurrentShopID.clear();
  report.Memos.erase(QStringLiteral("MemoTitle"));
  SetReportShopInfo(report);
  EXPECT_EQ(report.Memos[QStringLiteral("MemoAddress")][0], u"地址: 一路1号");
  EXPECT_EQ(report.Memos[QStringLiteral("MemoPhone")], QStringList{"电话：111"});
  EXPECT_FALSE(report.HasMemo(QStringLiteral("MemoTitle")));
}

TEST_F(SharedRoutinesTest, ReportHeadingFillsAnEngineReport) {
  FillTable(CdsDSSM->cdsShop(),
            {{"F_ID", ftString}, {"F_ADDRESS", ftString}, {"F_PHONE", ftString}, {"F_TITLE", ftString}},
            {{"01", "一路1号", "111", "总店"}});
  TReportTemplate t;
  TReportPage page;
  TReportBand band;
  band.Kind = TBandKind::ReportTitle;
  for (const char* name : {"MemoTitle", "MemoPhone"}) {
    TReportObject o;
    o.Name = QString::fromLatin1(name);
    o.Lines = {QStringLiteral("x"), QStringLiteral("second")};
    band.Objects.push_back(o);
  }
  page.Bands.push_back(band);
  t.Pages.push_back(page);
  TReport report;
  report.SetTemplate(t);
  CurrentShopID = QStringLiteral("01");
  SetReportShopInfo(report);
  EXPECT_EQ(report.MemoLines(QStringLiteral("MemoTitle")), (QStringList{"总店", "second"}));
  EXPECT_EQ(report.MemoLines(QStringLiteral("MemoPhone")), (QStringList{"电话：111", "second"}));
  EXPECT_FALSE(report.HasMemo(QStringLiteral("MemoAddress")));
}

// A grid view with a filter the user typed.
class TTypedFilterView : public TFilteredGridView {
 public:
  TTypedFilterView(TClientDataSet* ds, QString filter) : FDs(ds), FFilter(std::move(filter)) {}
  QString FilterText() const override { return FFilter; }
  TClientDataSet* DataSet() const override { return FDs; }

 private:
  TClientDataSet* FDs;
  QString FFilter;
};

TEST_F(SharedRoutinesTest, GridFilterGoesToTheDatasetAndABadOneIsCleared) {
  TClientDataSet ds;
  FillTable(&ds, {{"F_ID", ftString}, {"F_AMOUNT", ftInteger}}, {{"a", 1}, {"b", 5}, {"c", 9}});
  ApplyGridFilterToDataSet(TTypedFilterView(&ds, QStringLiteral("F_AMOUNT > 3")));
  EXPECT_TRUE(ds.Filtered());
  EXPECT_EQ(ds.RecordCount(), 2);
  ApplyGridFilterToDataSet(TTypedFilterView(&ds, QStringLiteral("F_AMOUNT >")));
  EXPECT_EQ(ds.Filter(), QString());
  EXPECT_EQ(ds.RecordCount(), 3);
}
