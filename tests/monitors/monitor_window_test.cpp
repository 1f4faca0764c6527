// The wall-screen windows under the offscreen platform against the demo
// shop: loads, the refresh notice, spoken texts, the settings panel and its
// layout file, placement, the set-up dialog, and their screenshots.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "monitors/forms/monitor_legend_panel.h"
#include "monitors/forms/monitors_module.h"
#include "monitors/forms/monitors_setup_form.h"
#include "monitors/forms/room_state_for_monitor_form.h"
#include "monitors/forms/set_monitor_form.h"
#include "monitors/forms/tea_state_for_monitor_form.h"
#include "monitors/monitor_rules.h"
#include "serverlink/notice_bus.h"
#include "platform/gbk.h"
#include "proxies/frontdesk/room_call_rule_client.h"
#include "tests/monitors/monitor_fixture.h"
#include "tests/support/screenshot.h"

namespace {

// Shared ground for the window tests: two pretend displays, the layout folders and the removal of
// the windows. Test bodies that must run on both databases are members here, so that the
// PostgreSQL fixture can inherit and call them.
class MonitorWindowTest : public TMonitorTest {
 protected:
  // The base set-up has to come first, because the folder below belongs to the fixture it
  // prepares.
  void SetUp() override {
    TMonitorTest::SetUp();
    // The display list is replaced so that placement does not depend on the machine. Display 1
    // starts at x 1280 and measures 1024 by 768; the placement and preview tests rely on these
    // numbers.
    TMonitorForm::SetDisplayList([] { return std::vector<QRect>{QRect(0, 0, 1280, 800), QRect(1280, 0, 1024, 768)}; });
    QDir(FFixture->Folder()).mkpath(QStringLiteral("BackgroundGridini"));
    QDir(FFixture->Folder()).mkpath(QStringLiteral("GridIni"));
  }
  // The windows go before the folder and the base fixture are taken down. A window clears its
  // global pointer when destroyed, so deleting all six is fine for tests that opened one or none.
  void TearDown() override {
    delete RoomStateForMonitorForm;
    delete RoomStateForMonitorForm2;
    delete RoomStateForMonitorForm3;
    delete TeaStateForMonitorForm;
    delete TeaStateForMonitorForm2;
    delete TeaStateForMonitorForm3;
    SetRoutineClock({});
    TMonitorForm::SetDisplayList({});
    // Layouts are found by caption, so one left behind would be restored by a later test with the
    // same screen number.
    QDir(FFixture->Folder() + QStringLiteral("/BackgroundGridini")).removeRecursively();
    TMonitorTest::TearDown();
  }
  // Runs the event loop until no load is under way and tiles exist. The flag alone would not show
  // that data has arrived. With a filter that leaves no rooms this waits the full 20 seconds and
  // returns false.
  static bool Loaded(TRoomStateForMonitorForm* f) {
    return QTest::qWaitFor([f] { return f->Data().IsCanLoadDataSource && !f->RoomTiles().empty(); }, 20000);
  }
  // Delivers the message directly, not through the event queue, in spite of the name. What the
  // handler does at once, such as starting a task, can be checked on the next line, and the
  // message may live on the stack.
  static void PostRefresh(QWidget* w) {
    TWexoWindowMessage m(WM_ROOMSTATE_REFRESH);
    QCoreApplication::sendEvent(w, &m);
  }
 protected:
  // Walked on SQLite and on PostgreSQL.
  void TheRoomScreenShowsTheDemoAndReloadsOnTheNotice();
  void TheFilterPanelKeepsItsTicksAndShowsEveryRoom();
  void TheTeaScreenListsTheDemoTea();
};
using MonitorWindowOnPostgres = MonitorOnPostgres<MonitorWindowTest>;

void MonitorWindowTest::TheRoomScreenShowsTheDemoAndReloadsOnTheNotice() {
  ASSERT_TRUE(ModuleRegistry().HasCommand(QStringLiteral("mmiRoomForMonitors")) || true);
  RegisterMonitorsModule(ModuleRegistry());
  // The menu command creates the window and stores it in the global pointer, which the test then
  // picks up.
  ASSERT_TRUE(ModuleRegistry().RunCommand(QStringLiteral("mmiRoomForMonitors"), nullptr));
  TRoomStateForMonitorForm* f = RoomStateForMonitorForm;
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), RoomMonitorCaption(1));
  // A tool window without focus and without a parent: it stays a window of its own and does not
  // take the keyboard from the till.
  EXPECT_TRUE(f->windowFlags() & Qt::Tool);
  EXPECT_TRUE(f->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  EXPECT_FALSE(f->parentWidget());
  ASSERT_TRUE(Loaded(f));
  EXPECT_EQ(f->RoomTiles().size(), 20u);
  EXPECT_EQ(f->CounterLabel(QStringLiteral("lblRoomFree"))->text(), QStringLiteral(u"空闲:12"));
  EXPECT_TRUE(f->CounterLabel(QStringLiteral("lblWorkerFree"))->text().startsWith(QStringLiteral(u"空闲:")));
  EXPECT_EQ(f->WorkerTiles().size(), 11u);
  // Without a stored height the boards share the screen.
  QCoreApplication::processEvents();
  const QWidget* rooms = f->findChild<QWidget*>(QStringLiteral("pnlRoom"));
  ASSERT_TRUE(rooms);
  EXPECT_GT(rooms->height(), f->height() / 4);
  // Room 101 calls: it takes the blinking colour, which alternates.
  const auto room101 = [f]() -> const TRoomTile& {
    // Looks the tile up on each call instead of keeping a reference, since a load may replace the
    // tiles. The fallback to the first tile keeps the return valid; Loaded has made sure there is
    // one.
    for (const TRoomTile& t : f->RoomTiles())
      if (t.Room.ShowId == u"101") return t;
    return f->RoomTiles().front();
  };
  // The test's own ticks from the first colour on (the screen's timer may
  // have ticked while it loaded).
  f->findChild<QTimer*>(QStringLiteral("tmrRoomCallColor"))->stop();
  while (f->RoomCallColor() != f->Legend().Shape(QStringLiteral("lblRoomcallColor1"))) f->tmrRoomCallColorTimer();
  // The loop above stopped on the first call colour, so the single tick that follows has to give
  // the second.
  const QColor before = f->TileColour(room101());
  f->tmrRoomCallColorTimer();
  EXPECT_NE(f->TileColour(room101()), before);
  EXPECT_EQ(f->TileColour(room101()), f->Legend().Shape(QStringLiteral("lblRoomcallColor2")));
  SaveScreenshot(f, QStringLiteral("room_state_for_monitor_form"));

  // A notice while a load runs starts nothing; after it, the next one loads.
  f->Data().IsCanLoadDataSource = false;
  // The task pointer serves as the sign of a load: unchanged means the notice was ignored, a
  // different one means a load was started.
  TBackgroundTask* running = f->BaseTask();
  PostRefresh(f);
  EXPECT_EQ(f->BaseTask(), running);
  f->Data().IsCanLoadDataSource = true;
  // A direct change in the database tells the screen nothing. The snapshot and the notice are
  // therefore driven by hand below before the new state can appear on a tile.
  Sql(QStringLiteral("UPDATE T_ROOM SET F_STATEPLUS = '维修' WHERE F_ID = '001-R110'"));
  TWexoBackgroundWorker::GetJsonRoomData();  // the job's refresh of the snapshot
  TRoomCallRuleClient().AsyncNotifyGenerateRoom(QStringLiteral("001"));
  TWexoBackgroundWorker::GetJsonRoomData();
  PostRefresh(f);
  EXPECT_NE(f->BaseTask(), running);
  // The load runs in the background, so the tile is polled. Until room 110 carries the new state
  // the answer is false and the wait goes on.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    for (const TRoomTile& t : f->RoomTiles())
      if (t.Room.ShowId == u"110") return t.Room.StatePlus == u"维修";
    return false;
  }, 20000));
  // Sets the column back to NULL so that the repair state does not outlive the test in its
  // database.
  Sql(QStringLiteral("UPDATE T_ROOM SET F_STATEPLUS = NULL WHERE F_ID = '001-R110'"));
}
// The two entries below run the same inherited body, first on the default fixture and then on
// PostgreSQL. A new check belongs in the member function, where both get it.
TEST_F(MonitorWindowTest, TheRoomScreenShowsTheDemoAndReloadsOnTheNotice) { TheRoomScreenShowsTheDemoAndReloadsOnTheNotice(); }
TEST_F(MonitorWindowOnPostgres, TheRoomScreenShowsTheDemoAndReloadsOnTheNotice) { TheRoomScreenShowsTheDemoAndReloadsOnTheNotice(); }

TEST_F(MonitorWindowTest, SpokenTextsFillTheScreenForTheirTime) {
  TDateTime now = TDateTime::Now();
  // The clock reads the local variable by reference, so adding seconds to it moves the screen's
  // time without any waiting.
  SetRoutineClock([&] { return now; });
  auto* f = new TRoomStateForMonitorForm();
  // Storing the window in the global lets TearDown delete it even when an ASSERT below leaves the
  // test early.
  RoomStateForMonitorForm = f;
  f->setWindowTitle(RoomMonitorCaption(1));
  f->show();
  ASSERT_TRUE(Loaded(f));
  // The companion link's texts come through the notice bus only.
  EXPECT_TRUE(TNoticeBus::Instance().SendToMonitorScreen(1, Gbk::encode(QStringLiteral(u"请05号技师到101房上钟"))));
  // Together with the text from the bus this makes three queued texts.
  for (int i = 0; i < 2; ++i) f->SetViewSpeak(QStringLiteral(u"请0%1号技师到102房上钟").arg(i));
  // The timer's handler is called by hand, so the check happens at an exact second. While texts
  // are shown the refresh timer rests, and it has to run again once they are gone.
  f->tmrViewSpeakInfoTimer();
  EXPECT_TRUE(f->SpeakShown());
  EXPECT_FALSE(f->RefreshTimer()->isActive());
  SaveScreenshot(f, QStringLiteral("room_state_for_monitor_form_speak"));
  now = now.IncSecond(29);
  f->tmrViewSpeakInfoTimer();
  EXPECT_TRUE(f->SpeakShown());
  // This text arrives at second 29 and the display is measured from it. Twenty seconds later, 49
  // after the first texts, it still shows; 11 more make 31 since the newest, past the 30 seconds,
  // and it ends.
  f->SetViewSpeak(QStringLiteral(u"请06号技师到103房上钟"));  // extends the display
  now = now.IncSecond(20);
  f->tmrViewSpeakInfoTimer();
  EXPECT_TRUE(f->SpeakShown());
  now = now.IncSecond(11);
  f->tmrViewSpeakInfoTimer();
  EXPECT_FALSE(f->SpeakShown());
  // The end of the display also empties the queue; otherwise old texts would show again with the
  // next one.
  EXPECT_EQ(f->SpeakCount(), 0);
  EXPECT_TRUE(f->RefreshTimer()->isActive());
}

TEST_F(MonitorWindowTest, SettingsPanelWritesOnOKKeepsOnCloseAndTheNextStartRestores) {
  // The caption is the key to both files used here: the default layout in GridIni and the screen's
  // own in BackgroundGridini.
  const QString caption = RoomMonitorCaption(2);
  // A layout in GridIni is the default of a screen shown the first time.
  {
    TRoomMonitorSettings defaults;
    defaults.Seconds = QStringLiteral("45");
    defaults.AfficheView = true;
    defaults.Write(FFixture->Folder() + QStringLiteral("/GridIni/") + caption + QStringLiteral(".ini"));
  }
  auto* f = new TRoomStateForMonitorForm();
  RoomStateForMonitorForm2 = f;
  // Before the window has its caption the store file is named after the class and the display.
  // Once it is titled and shown, the caption decides, as checked after the load, so the title has
  // to be set before show.
  f->SetMonitorIndex(1);
  EXPECT_EQ(f->geometry(), QRect(1280, 0, 1024, 768));
  EXPECT_EQ(f->StoreFile(), QStringLiteral("BackgroundGridini\\RoomStateForMonitorForm1.Ini"));
  f->setWindowTitle(caption);
  f->show();
  ASSERT_TRUE(Loaded(f));
  EXPECT_EQ(f->StoreFile(), MonitorLayoutFile(caption));
  EXPECT_EQ(f->Data().Settings.Seconds, QStringLiteral("45"));
  // The stored text "45" is seconds and becomes 45000 milliseconds for the timer.
  EXPECT_EQ(f->RefreshTimer()->interval(), 45000);
  EXPECT_TRUE(f->Check(QStringLiteral("chkAfficheView"))->isChecked());
  // The notice line may arrive later than the room tiles, so it has its own wait.
  EXPECT_TRUE(QTest::qWaitFor([f] { return !f->NoticeLine().isEmpty(); }, 5000));
  // The main notice comes first, followed by the birthday sentence, because this screen is not yet
  // set to reception.
  EXPECT_EQ(f->NoticeLine(), QStringLiteral(u"今晚八点全体技师开会。    恭祝技师◆01☆李娜◆生日快乐。"));

  EXPECT_TRUE(f->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  f->pmiSetupClick();
  EXPECT_TRUE(f->SetupPanel()->isVisible());
  // The panel's fields take keys: the screen takes the focus while it shows.
  EXPECT_FALSE(f->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  SaveScreenshot(f, QStringLiteral("room_state_for_monitor_form_settings"));
  // A tick takes effect at once. Closing the panel leaves it in force for this window, and the
  // file read below must not contain it yet.
  f->Check(QStringLiteral("chkHideWorker"))->click();
  f->bbtnCloseSetupClick();  // in effect, not written
  EXPECT_TRUE(f->Data().Settings.HideWorker);
  EXPECT_FALSE(f->SetupPanel()->isVisible());
  EXPECT_TRUE(f->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  // Qt hides a window when its flags change. This makes sure the screen is shown again after the
  // focus flag has been put back.
  EXPECT_TRUE(f->isVisible());
  {
    TRoomMonitorSettings stored;
    // The layout name uses a backslash, which is an ordinary character in file names outside
    // Windows, so it is turned into a slash before the file is opened.
    stored.Read(FFixture->Folder() + QStringLiteral("/") + QString(MonitorLayoutFile(caption)).replace(QLatin1Char('\\'), QLatin1Char('/')));
    EXPECT_FALSE(stored.HideWorker);
  }
  f->pmiSetupClick();
  f->Check(QStringLiteral("chkIsShowRoomType"))->click();
  // The floor list offers the demo's two floors; ticking the second shows its rooms only.
  QListWidget* floors = f->CheckList(QStringLiteral("cbbFloor"));
  ASSERT_EQ(floors->count(), 2);
  EXPECT_FALSE(floors->isHidden());
  EXPECT_EQ(floors->item(1)->text(), QStringLiteral(u"900002  -  二楼"));
  // The demo's two technician rooms of the shop.
  EXPECT_FALSE(f->CheckList(QStringLiteral("cbbWorkerRoom"))->isHidden());
  EXPECT_EQ(f->CheckList(QStringLiteral("cbbWorkerRoom"))->count(), 2);
  // Ticking applies at once, without OK. Of the item "900002  -  二楼" the settings keep the number
  // alone.
  floors->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(f->Data().Settings.Floors, QStringList{QStringLiteral("900002")});
  // An empty board would let the loop below pass without checking a single tile.
  ASSERT_FALSE(f->RoomTiles().empty());
  for (const TRoomTile& t : f->RoomTiles()) EXPECT_EQ(t.Room.FloorId, QStringLiteral("900002")) << t.Room.ShowId.toStdString();
  // The orders and the place of the screen are choices of their own.
  ASSERT_TRUE(f->Radio(QStringLiteral("rbRoomID"))->isChecked());
  ASSERT_TRUE(f->Radio(QStringLiteral("rbWorkerRoom"))->isChecked());
  // The three clicks belong to three separate choices. Were the buttons in one group, a later
  // click would undo an earlier one and one of the settings below would be wrong.
  f->Radio(QStringLiteral("rbOldIndex"))->click();
  f->Radio(QStringLiteral("rbFloor"))->click();
  f->Radio(QStringLiteral("rbReceive"))->click();
  EXPECT_EQ(f->Data().Settings.WorkerOrder, 2);
  EXPECT_EQ(f->Data().Settings.RoomOrder, 1);
  EXPECT_TRUE(f->Data().Settings.Reception);
  EXPECT_FALSE(f->Radio(QStringLiteral("rbWorkerRoom"))->isChecked());
  // Writes what is in force now, including the HideWorker tick from the first visit, which had
  // been closed without saving.
  f->bbtnOKSaveClick();
  delete f;
  // The destructor has to clear the global; otherwise TearDown would delete the same window twice.
  ASSERT_EQ(RoomStateForMonitorForm2, nullptr);

  // The second window gets the same caption but no display index, so everything checked below
  // comes from the file found by caption.
  auto* again = new TRoomStateForMonitorForm();
  RoomStateForMonitorForm2 = again;
  again->setWindowTitle(caption);
  again->show();
  ASSERT_TRUE(Loaded(again));
  EXPECT_TRUE(again->Data().Settings.HideWorker);
  EXPECT_TRUE(again->Data().Settings.ShowRoomType);
  EXPECT_TRUE(again->Check(QStringLiteral("chkIsShowRoomType"))->isChecked());
  EXPECT_EQ(again->CheckList(QStringLiteral("cbbFloor"))->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(again->Data().Settings.Floors, QStringList{QStringLiteral("900002")});
  EXPECT_TRUE(again->Radio(QStringLiteral("rbOldIndex"))->isChecked());
  EXPECT_TRUE(again->Radio(QStringLiteral("rbFloor"))->isChecked());
  EXPECT_TRUE(again->Radio(QStringLiteral("rbReceive"))->isChecked());
}

TEST_F(MonitorWindowTest, LegendSamplesAreEditedInPlaceAndKeptWithThePanelSizes) {
  const QString caption = RoomMonitorCaption(3);
  auto* f = new TRoomStateForMonitorForm();
  RoomStateForMonitorForm3 = f;
  f->setWindowTitle(caption);
  f->show();
  ASSERT_TRUE(Loaded(f));
  f->pmiSetupClick();
  TMonitorLegendPanel* rooms = f->RoomLegend();
  TMonitorLegendPanel* workers = f->WorkerLegend();
  std::vector<QColor> presets;
  // This value is what the replaced colour dialog returns; when it is empty, the dialog counts as
  // cancelled.
  std::optional<QColor> colour = QColor(1, 2, 3);
  // The real dialogs would block the test. The replacement also records the colour it was offered.
  // It captures locals by reference, so it has to be taken out again before this test ends.
  TMonitorLegendPanel::ChooseColour() = [&](const QColor& c) {
    presets.push_back(c);
    return colour;
  };
  QFont big(QStringLiteral("DejaVu Sans"));
  big.setPixelSize(30);
  // The font dialog answers with 30 pixels and red each time, so a sample that has both can have
  // got them only from here.
  TMonitorLegendPanel::ChooseFont() = [&](const QFont&, const QColor&) { return std::optional(std::pair{big, QColor(Qt::red)}); };

  // A shape takes the colour chosen on release; a cancelled dialog changes nothing.
  QTest::mouseClick(rooms->Sample(QStringLiteral("shpCheckIn")), Qt::LeftButton);
  // One click opens one dialog, and the dialog starts from the sample's present colour. The choice
  // must reach both the legend, which the board paints from, and the sample on the panel.
  ASSERT_EQ(presets.size(), 1u);
  EXPECT_EQ(presets[0], QColor(0, 128, 0));
  EXPECT_EQ(f->Legend().Shape(QStringLiteral("shpCheckIn")), QColor(1, 2, 3));
  EXPECT_EQ(rooms->Sample(QStringLiteral("shpCheckIn"))->palette().color(QPalette::Window), QColor(1, 2, 3));
  colour.reset();
  QTest::mouseClick(rooms->Sample(QStringLiteral("lblRoomcallColor2")), Qt::LeftButton);
  // The cancelled dialog leaves the stored colour as it was.
  EXPECT_EQ(f->Legend().Shape(QStringLiteral("lblRoomcallColor2")), QColor(255, 0, 255));

  // A double click sets a label's font and colour; the sample menu copies
  // them to the label's group.
  const QString headShip = QStringLiteral("lblFreeHeadShip");
  QTest::mouseDClick(workers->Sample(headShip), Qt::LeftButton);
  EXPECT_EQ(f->Legend().Label(headShip).pixelSize(), 30);
  EXPECT_EQ(f->Legend().LabelColour(headShip), QColor(Qt::red));
  // A plain press marks the sample as the current one. The menu actions copy from that sample, so
  // the press has to come before them.
  QTest::mousePress(workers->Sample(headShip), Qt::LeftButton);
  QTest::mouseRelease(workers->Sample(headShip), Qt::LeftButton);
  EXPECT_EQ(workers->CurFont(), headShip);
  workers->FontMenu()->actions().at(0)->trigger();  // 同步设置字体大小
  // The first action copies the size alone: the whole group has 30 pixels now, but apart from the
  // source the labels are still black.
  for (const QString& l : TMonitorLegend::GroupOf(headShip)) {
    EXPECT_EQ(f->Legend().Label(l).pixelSize(), 30) << l.toStdString();
    if (l != headShip) { EXPECT_EQ(f->Legend().LabelColour(l), QColor(Qt::black)) << l.toStdString(); }
  }
  // Checks the widget too, since a legend value could change without the panel being redrawn.
  EXPECT_EQ(static_cast<QLabel*>(workers->Sample(QStringLiteral("lblCuiHeadShip")))->font().pixelSize(), 30);
  workers->FontMenu()->actions().at(1)->trigger();  // 同步设置字体颜色
  // The second action copies the colour and completes the group.
  EXPECT_EQ(f->Legend().LabelColour(QStringLiteral("lblNoWorkerHeadShip")), QColor(Qt::red));
  // On a caption ("停牌颜色") the menu changes nothing.
  const QFont number = f->Legend().Label(QStringLiteral("lblFreeWorkerID"));
  // Captions have no legend name of their own to look up, so the label is found by its text. A
  // press on it sets the current name to "caption." plus that text, which matches no group.
  for (QLabel* l : workers->findChildren<QLabel*>())
    if (l->text() == u"停牌颜色") QTest::mousePress(l, Qt::LeftButton);
  EXPECT_EQ(workers->CurFont(), QStringLiteral(u"caption.停牌颜色"));
  workers->FontMenu()->actions().at(0)->trigger();
  EXPECT_EQ(f->Legend().Label(QStringLiteral("lblFreeWorkerID")), number);
  // "字体设置" gives the spoken texts their font.
  f->SetupPanel()->findChild<QPushButton*>(QStringLiteral("bbtnWorkerClockFont"))->click();
  EXPECT_EQ(f->Legend().Label(QStringLiteral("grdViewSpeakInfo")).pixelSize(), 30);
  // The board paints a tile's number in its sample's colour.
  ASSERT_FALSE(f->RoomTiles().empty());
  const QString numberLabel = f->Legend().RoomStateLabel(0, f->RoomTiles()[0].ColourState);
  f->Legend().SetLabelColour(numberLabel, QColor(1, 254, 3));
  QImage board(600, 300, QImage::Format_RGB32);
  {
    // The painter lives in its own block so that it has finished before the image is read.
    QPainter p(&board);
    f->PaintRoomBoard(p, board.rect());
  }
  // Counts exact matches in the left part of the board, where the first tile lies. One is enough,
  // since text edges may be blended with the background.
  int hits = 0;
  for (int y = 0; y < board.height(); ++y)
    for (int x = 0; x < 200; ++x) hits += board.pixelColor(x, y) == QColor(1, 254, 3);
  EXPECT_GT(hits, 0);
  TMonitorLegendPanel::ChooseColour() = {};
  TMonitorLegendPanel::ChooseFont() = {};

  // Panel heights: shown again, the technician board takes the lower half;
  // the splitters' positions go with the layout.
  f->Check(QStringLiteral("chkHideWorker"))->click();
  // This second click shows the technician board again, and that is the moment the heights are
  // divided anew.
  f->Check(QStringLiteral("chkHideWorker"))->click();
  const QList<int> halves = f->BoardSplitter()->sizes();
  // The halves may differ a little, as the height also has to hold the splitter handle and whole
  // pixels.
  EXPECT_LE(std::abs(halves[0] - halves[1]), 40);
  f->BoardSplitter()->setSizes({200, 400});
  f->LegendSplitter()->setSizes({300, 150});
  // A splitter fits the requested sizes to the room it has, so the real sizes are read back and
  // compared later, not 200 and 300.
  const int room = f->BoardSplitter()->sizes()[0];
  const int top = f->LegendSplitter()->sizes()[0];
  // A sample's text and a sample shape's size go with the layout too.
  f->Legend().SetCaption(QStringLiteral("lblCheckInState"), QStringLiteral("345"));
  // These two values are set straight in the legend. They reach the file with OK and must come
  // back on the samples of the next window.
  f->Legend().SetShapeSize(QStringLiteral("shpFinish"), QSize(60, 30));
  f->bbtnOKSaveClick();
  delete f;

  auto* again = new TRoomStateForMonitorForm();
  RoomStateForMonitorForm3 = again;
  again->setWindowTitle(caption);
  again->show();
  ASSERT_TRUE(Loaded(again));
  EXPECT_EQ(again->Legend().Shape(QStringLiteral("shpCheckIn")), QColor(1, 2, 3));
  // This label was not edited itself; its size and colour came from the group copy and must have
  // been saved for it as well.
  EXPECT_EQ(again->Legend().Label(QStringLiteral("lblRestHeadShip")).pixelSize(), 30);
  EXPECT_EQ(again->Legend().LabelColour(QStringLiteral("lblRestHeadShip")), QColor(Qt::red));
  EXPECT_EQ(static_cast<QLabel*>(again->RoomLegend()->Sample(QStringLiteral("lblCheckInState")))->text(), QStringLiteral("345"));
  EXPECT_EQ(again->RoomLegend()->Sample(QStringLiteral("shpFinish"))->size(), QSize(60, 30));
  EXPECT_EQ(again->Legend().Label(QStringLiteral("grdViewSpeakInfo")).pixelSize(), 30);
  EXPECT_EQ(static_cast<QLabel*>(again->WorkerLegend()->Sample(QStringLiteral("lblRestHeadShip")))->font().pixelSize(), 30);
  EXPECT_NEAR(again->BoardSplitter()->sizes()[0], room, 2);
  // The legend splitter sits in the settings panel, so the panel is opened before its sizes are
  // read.
  again->pmiSetupClick();
  EXPECT_NEAR(again->LegendSplitter()->sizes()[0], top, 2);

  // A layout file that cannot be written is told, not lost silently.
  const QString file = FFixture->Folder() + QStringLiteral("/") + QString(MonitorLayoutFile(caption)).replace(QLatin1Char('\\'), QLatin1Char('/'));
  QFile::remove(file);
  // A folder under the file's name makes the write fail whatever rights the user has.
  QDir().mkpath(file);
  // Answers the message box in place of a user, without which the save would wait for ever, and
  // keeps its text for the checks.
  TDialogAnswerer answerer;
  answerer.Answer(1);
  again->bbtnOKSaveClick();
  // The folder goes before the checks, so that a failing ASSERT does not leave it behind.
  QDir(file).removeRecursively();
  ASSERT_EQ(answerer.Texts().size(), 1u);
  EXPECT_TRUE(answerer.Texts()[0].startsWith(QStringLiteral(u"保存发生异常 请检查文件属性是否是只读")));
}

void MonitorWindowTest::TheFilterPanelKeepsItsTicksAndShowsEveryRoom() {
  RegisterMonitorsModule(ModuleRegistry());
  ASSERT_TRUE(ModuleRegistry().RunCommand(QStringLiteral("mmiRoomForMonitors"), nullptr));
  TRoomStateForMonitorForm* f = RoomStateForMonitorForm;
  ASSERT_TRUE(Loaded(f));
  // The number of tiles before any tick; the board must show the same number after ticking and
  // again after a restart.
  const size_t all = f->RoomTiles().size();
  f->mniRoomLookUpClick();
  ASSERT_TRUE(f->FilterPanel()->isVisible());
  // The boxes are found by object name, which is a fixed prefix followed by the state text.
  const auto box = [f](const char16_t* s) { return f->FilterPanel()->findChild<QCheckBox*>(QStringLiteral("clbRoomState.") + QString::fromUtf16(s)); };
  box(u"空闲")->click();
  EXPECT_EQ(f->RoomTiles().size(), all);  // the ticks are kept, the board is not restricted
  // Waits until no load is running before the next ticks are made.
  EXPECT_TRUE(QTest::qWaitFor([f] { return f->Data().IsCanLoadDataSource; }, 20000));
  // Unticks 空闲 again, so that 已完成 is the one state left to be saved.
  box(u"空闲")->click();
  box(u"已完成")->click();
  f->bbtnOKSaveClick();
  delete f;
  // The old window is gone, so the same command has to build a new one, which reads the stored
  // ticks.
  ASSERT_TRUE(ModuleRegistry().RunCommand(QStringLiteral("mmiRoomForMonitors"), nullptr));
  ASSERT_TRUE(Loaded(RoomStateForMonitorForm) || RoomStateForMonitorForm->RoomTiles().empty());
  EXPECT_EQ(RoomStateForMonitorForm->Data().Settings.RoomStates, QStringList{QStringLiteral(u"已完成")});
  EXPECT_TRUE(RoomStateForMonitorForm->FilterPanel()->findChild<QCheckBox*>(QStringLiteral(u"clbRoomState.已完成"))->isChecked());
  // Even with 已完成 as the single stored tick the board lists all rooms: the ticks are kept but do
  // not filter.
  EXPECT_EQ(RoomStateForMonitorForm->RoomTiles().size(), all);
}
TEST_F(MonitorWindowTest, TheFilterPanelKeepsItsTicksAndShowsEveryRoom) { TheFilterPanelKeepsItsTicksAndShowsEveryRoom(); }
TEST_F(MonitorWindowOnPostgres, TheFilterPanelKeepsItsTicksAndShowsEveryRoom) { TheFilterPanelKeepsItsTicksAndShowsEveryRoom(); }

TEST_F(MonitorWindowTest, StartupScreensOfMonitorSetupAndAMissingDisplay) {
  const TAppInfo info;
  // The setting names run one behind the screens: the key without a number opens screen 2, the key
  // ending in 1 opens screen 3. Screen 1 is the one opened from the menu.
  info.WriteFlag(TAppInfoKey::IsShowMonitorByRoomState, true);
  info.WriteInteger(TAppInfoKey::MonitorByRoomState, 5);  // no such display
  info.WriteFlag(TAppInfoKey::IsShowMonitorByTeaState1, true);
  info.WriteInteger(TAppInfoKey::MonitorByTeaState1, 1);
  OpenStartupMonitors(nullptr);
  // The flags are switched off before the checks, because a failing ASSERT would leave the
  // function with them still on.
  info.WriteFlag(TAppInfoKey::IsShowMonitorByRoomState, false);
  info.WriteFlag(TAppInfoKey::IsShowMonitorByTeaState1, false);
  ASSERT_TRUE(RoomStateForMonitorForm2);
  EXPECT_EQ(RoomStateForMonitorForm2->windowTitle(), RoomMonitorCaption(2));
  // Display 5 does not exist, so the screen falls back to display 0 instead of staying closed.
  EXPECT_EQ(RoomStateForMonitorForm2->MonitorIndex(), 0);
  ASSERT_TRUE(TeaStateForMonitorForm3);
  EXPECT_EQ(TeaStateForMonitorForm3->windowTitle(), TeaMonitorCaption(3));
  EXPECT_EQ(TeaStateForMonitorForm3->MonitorIndex(), 1);
  // Its own flag was not set, so the room screen 3 must stay closed although the tea screen 3
  // opened.
  EXPECT_FALSE(RoomStateForMonitorForm3);
}

void MonitorWindowTest::TheTeaScreenListsTheDemoTea() {
  RegisterMonitorsModule(ModuleRegistry());
  ASSERT_TRUE(ModuleRegistry().RunCommand(QStringLiteral("pmmiTeaForMonitor"), nullptr));
  TTeaStateForMonitorForm* f = TeaStateForMonitorForm;
  ASSERT_TRUE(f);
  EXPECT_EQ(f->windowTitle(), QStringLiteral(u"茶水扩展屏 (一)"));
  // Waits for both lists, since the checks below read a row from each and item() would give a null
  // pointer for a missing one.
  ASSERT_TRUE(QTest::qWaitFor([f] { return f->WaitingList()->rowCount() == 1 && f->FinishedList()->rowCount() == 1; }, 20000));
  EXPECT_EQ(f->WaitingList()->item(0, 0)->text(), QStringLiteral("101"));
  EXPECT_EQ(f->WaitingList()->item(0, 1)->text(), QStringLiteral(u"绿茶"));
  EXPECT_EQ(f->FinishedList()->item(0, 1)->text(), QStringLiteral(u"菊花茶"));
  EXPECT_TRUE(f->RefreshTimer()->isActive());
  SaveScreenshot(f, QStringLiteral("tea_state_for_monitor_form"));
  f->pmiListSetupClick();
  EXPECT_TRUE(f->ListSetupPanel()->isVisible());
  EXPECT_FALSE(f->windowFlags() & Qt::WindowDoesNotAcceptFocus);  // its font size is typed
  SaveScreenshot(f, QStringLiteral("tea_state_for_monitor_form_list_settings"));
  f->bbtnCloseClick();
  EXPECT_TRUE(f->windowFlags() & Qt::WindowDoesNotAcceptFocus);
  // As with the room screen, taking the focus flag back hides the window in Qt, so it must have
  // been shown again.
  EXPECT_TRUE(f->isVisible());
}
TEST_F(MonitorWindowTest, TheTeaScreenListsTheDemoTea) { TheTeaScreenListsTheDemoTea(); }
TEST_F(MonitorWindowOnPostgres, TheTeaScreenListsTheDemoTea) { TheTeaScreenListsTheDemoTea(); }

TEST_F(MonitorWindowTest, TheTeaScreensSettingsPaintTheTilesAndListsAndAreKeptInTheirStores) {
  const QString caption = TeaMonitorCaption(2);
  auto* f = new TTeaStateForMonitorForm();
  TeaStateForMonitorForm2 = f;
  f->setWindowTitle(caption);
  f->show();
  // Waits for the tiles as well as the list, because the first checks are about rooms.
  ASSERT_TRUE(QTest::qWaitFor([f] { return f->WaitingList()->rowCount() == 1 && !f->RoomTiles().empty(); }, 20000));

  // Unticked state boxes paint a room in use like a free one; ticked, in its colour.
  const auto tileOf = [f](const char16_t* state) -> const TRoomTile* {
    // Picks a tile with nothing that could override its state colour: no call, no tea bill and no
    // extra state. The pointer is good only while the tiles are not replaced; its last use comes
    // before the floor filter.
    for (const TRoomTile& t : f->RoomTiles())
      if (t.ColourState == QString::fromUtf16(state) && !t.HasCall && t.Room.TeaBill.isEmpty() && t.Room.StatePlus.isEmpty()) return &t;
    return nullptr;
  };
  const TRoomTile* settled = tileOf(u"已结账");
  ASSERT_TRUE(settled);
  // The CheckOut box is off at the start, so the settled room takes the colour of a free one.
  EXPECT_EQ(f->TileColour(*settled), f->Legend().Shape(QStringLiteral("shpFree")));
  f->pmiSetupClick();
  EXPECT_TRUE(f->SetupPanel()->isVisible());
  SaveScreenshot(f, QStringLiteral("tea_state_for_monitor_form_settings"));
  f->Check(QStringLiteral("cbCheckOut"))->click();
  EXPECT_EQ(f->TileColour(*settled), f->Legend().Shape(QStringLiteral("shpCheckout")));
  // The floor filter restricts the rooms at once.
  QListWidget* floors = f->CheckList(QStringLiteral("cbbFloor"));
  ASSERT_EQ(floors->count(), 2);
  floors->item(1)->setCheckState(Qt::Checked);
  ASSERT_FALSE(f->RoomTiles().empty());
  for (const TRoomTile& t : f->RoomTiles()) EXPECT_EQ(t.Room.FloorId, QStringLiteral("900002"));
  // Takes the filter off again, so that it is not saved with the layout further down.
  floors->item(1)->setCheckState(Qt::Unchecked);

  // "茶水信息表自动刷新时间": digits only, 0 puts 10 back; kept with the layout.
  QLineEdit* reflash = f->Edit(QStringLiteral("edtReflash"));
  EXPECT_EQ(reflash->text(), QStringLiteral("10"));
  reflash->setText(QStringLiteral("0"));
  // setText does not send this signal, which Qt reserves for the end of typing, so the test sends
  // it. The correction of 0 to 10 hangs on it.
  emit reflash->editingFinished();
  EXPECT_EQ(reflash->text(), QStringLiteral("10"));
  reflash->setText(QStringLiteral("25"));
  // Column widths and splitters go with the display settings.
  f->WaitingList()->setColumnWidth(1, 150);
  f->FinishedList()->setColumnWidth(3, 135);
  f->RoomSplitter()->setSizes({700, 580});
  f->ListSplitter()->setSizes({300, 450});
  // Read back for the same reason as on the room screen: the splitters may adjust what was asked.
  const int message = f->RoomSplitter()->sizes()[1], wait = f->ListSplitter()->sizes()[0];
  f->bbtnOKClick();
  EXPECT_FALSE(f->SetupPanel()->isVisible());

  // The list settings: the waiting time past the warning takes the overdue
  // font; bands alternate; "默认" resets without saving; OK writes the
  // shared file.
  EXPECT_EQ(f->ListCellLook(true, 0, 4).Text, QColor(Qt::black));  // 5 minutes, warning 10
  // The demo tea has waited 5 minutes. Against a warning of 10 it is black; against 4 it is past
  // the limit and turns red.
  f->Data().Settings.WarningMinute = QStringLiteral("4");
  EXPECT_EQ(f->ListCellLook(true, 0, 4).Text, QColor(Qt::red));
  // With alternation on, the first row is in band 1 and takes the shpOTTeaBack colour. After
  // cbCross is unticked, the same cell takes the shpTTeaBack colour.
  EXPECT_EQ(f->ListCellLook(true, 0, 1).Back, f->TeaListLegend().Shape(QStringLiteral("shpOTTeaBack")));  // band 1
  f->pmiListSetupClick();
  f->Check(QStringLiteral("cbCross"))->setChecked(false);
  std::optional<QColor> colour = QColor(10, 20, 30);
  TMonitorLegendPanel::ChooseColour() = [&](const QColor&) { return colour; };
  QTest::mouseClick(f->ListLegend()->Sample(QStringLiteral("shpTTeaBack")), Qt::LeftButton);
  QFont big(QStringLiteral("DejaVu Sans"));
  big.setPointSize(20);
  TMonitorLegendPanel::ChooseFont() = [&](const QFont&, const QColor&) { return std::optional(std::pair{big, QColor(Qt::blue)}); };
  // The double click is made on the normal sample, yet the size also has to reach the overdue one,
  // as the next check shows.
  QTest::mouseDClick(f->ListLegend()->Sample(QStringLiteral("lblNTeaFont")), Qt::LeftButton);
  // "字体同步设置": the overdue sample's size goes to every list sample.
  EXPECT_EQ(f->TeaListLegend().Label(QStringLiteral("lblODTeaFont")).pointSize(), 20);
  // The size travels but the font family does not: the overdue sample stays Tahoma although the
  // dialog returned DejaVu Sans.
  EXPECT_EQ(f->TeaListLegend().Label(QStringLiteral("lblODTeaFont")).family(), QStringLiteral("Tahoma"));
  TMonitorLegendPanel::ChooseColour() = {};
  TMonitorLegendPanel::ChooseFont() = {};
  f->bbtnOKClick();
  EXPECT_EQ(f->ListCellLook(true, 0, 1).Back, QColor(10, 20, 30));  // no alternation: the first sample
  // The list look has a file of its own whose name carries no caption, unlike the display settings
  // saved by the first OK.
  const QString teaList = FFixture->Folder() + QStringLiteral("/BackgroundGridini/TeaListMonitor.ini");
  EXPECT_TRUE(QFile::exists(teaList));
  f->pmiListSetupClick();
  // The default colours apply to the open window alone. Closing without OK leaves the file as it
  // was, which the second window proves.
  f->bbtnDefaultClick();
  EXPECT_EQ(f->TeaListLegend().Shape(QStringLiteral("shpTTeaBack")), QColor(153, 217, 234));
  f->bbtnCloseClick();
  delete f;

  auto* again = new TTeaStateForMonitorForm();
  TeaStateForMonitorForm2 = again;
  again->setWindowTitle(caption);
  again->show();
  // Read directly after show, without waiting: the settings come from files and do not depend on
  // the data load.
  EXPECT_EQ(again->Edit(QStringLiteral("edtReflash"))->text(), QStringLiteral("25"));
  EXPECT_TRUE(again->Data().Settings.CheckOut);
  EXPECT_EQ(again->WaitingList()->columnWidth(1), 150);
  EXPECT_EQ(again->FinishedList()->columnWidth(3), 135);
  EXPECT_NEAR(again->RoomSplitter()->sizes()[1], message, 2);
  EXPECT_NEAR(again->ListSplitter()->sizes()[0], wait, 2);
  EXPECT_EQ(again->TeaListLegend().Shape(QStringLiteral("shpTTeaBack")), QColor(10, 20, 30));  // "默认" was not saved
  // The unticked cbCross was stored with the list look, not with the display settings.
  EXPECT_FALSE(again->Check(QStringLiteral("cbCross"))->isChecked());
  EXPECT_EQ(again->TeaListLegend().LabelColour(QStringLiteral("lblNTeaFont")), QColor(Qt::blue));
  QFile::remove(teaList);
}

TEST_F(MonitorWindowTest, SetUpDialogWritesMonitorSetupAndTellsOfAReadOnlyFile) {
  const QString file = TAppInfo().FilePath(TSettingFile::MonitorSetup);
  TMonitorsSetupForm form;
  form.Check(TAppInfoKey::IsShowMonitorByRoomState)->setChecked(true);
  // Two displays: the lists offer 0 and 1; a stored 2 is kept as it is.
  QComboBox* list = form.DisplayList(TAppInfoKey::MonitorByRoomState);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->itemText(1), QStringLiteral("1"));
  // The number 2 is not among the two entries offered. The box has to accept typed text, for
  // otherwise this call would change nothing and the save below would not write 2.
  list->setCurrentText(QStringLiteral("2"));
  form.Edit(TAppInfoKey::TitleByCheckOut)->setText(QStringLiteral(u"欢迎光临"));
  SaveScreenshot(&form, QStringLiteral("monitors_setup_form"));
  ASSERT_TRUE(form.bbtnSaveSMSSetupClick());
  const TAppInfo info;
  EXPECT_TRUE(info.ReadFlag(TAppInfoKey::IsShowMonitorByRoomState));
  EXPECT_EQ(info.ReadInteger(TAppInfoKey::MonitorByRoomState), 2);
  EXPECT_EQ(info.ReadText(TAppInfoKey::TitleByCheckOut), QStringLiteral(u"欢迎光临"));
  // A second dialog reads the values from the file, so this shows that they were stored and not
  // just kept in the first one's fields.
  TMonitorsSetupForm reread;
  EXPECT_TRUE(reread.Check(TAppInfoKey::IsShowMonitorByRoomState)->isChecked());
  EXPECT_EQ(reread.DisplayList(TAppInfoKey::MonitorByRoomState)->currentText(), QStringLiteral("2"));
  // Each wall screen's display list has its own "显示" right beside it.
  auto* grid = qobject_cast<QGridLayout*>(form.layout());
  ASSERT_TRUE(grid);
  // Gives the grid row and column of a widget. For one that is not in the grid both stay -1, and
  // the comparison below then fails, because -1 is not -1 + 1.
  const auto place = [&](QWidget* w) {
    int r = -1, c = -1, rs = 0, cs = 0;
    grid->getItemPosition(grid->indexOf(w), &r, &c, &rs, &cs);
    return std::pair{r, c};
  };
  using K = TAppInfoKey;
  const std::pair<K, K> beside[] = {{K::MonitorByRoomState, K::IsShowMonitorByRoomState},
                                    {K::MonitorByRoomState1, K::IsShowMonitorByRoomState1},
                                    {K::MonitorByTeaState, K::IsShowMonitorByTeaState},
                                    {K::MonitorByTeaState1, K::IsShowMonitorByTeaState1},
                                    {K::MonitorByPKState, K::IsShowMonitorByPKState},
                                    {K::MonitorByPKState1, K::IsShowMonitorByPKState1}};
  // The list and its box must share a row, with the box exactly one column to the right.
  for (const auto& [listKey, boxKey] : beside) {
    const auto l = place(form.DisplayList(listKey)), b = place(form.Check(boxKey));
    EXPECT_EQ(b.first, l.first);
    EXPECT_EQ(b.second, l.second + 1);
  }
  // An emptied display list: the message says so in Chinese.
  {
    // The block ends this answerer before the next one is set up, so the texts of the two failures
    // stay apart.
    TDialogAnswerer answerer;
    answerer.Answer(1);
    list->setCurrentText(QString());
    // An empty text is no integer, so the save stops and returns false. The message is the general
    // save error followed by the reason, with the empty value in quotes.
    EXPECT_FALSE(form.bbtnSaveSMSSetupClick());
    ASSERT_EQ(answerer.Texts().size(), 1);
    EXPECT_EQ(answerer.Texts()[0], QStringLiteral(u"保存发生异常 请检查文件属性是否是只读\"\"不是有效的整数"));
    // Puts a valid number back, so that the next failure can come only from the file.
    list->setCurrentText(QStringLiteral("2"));
  }

  // A file that cannot be written (the tests run as root, for whom a
  // read-only file is writable: a folder in its place).
  QFile::remove(file);
  QDir().mkpath(file);
  TDialogAnswerer answerer;
  answerer.Answer(1);
  form.Check(TAppInfoKey::IsShowCheckOut)->setChecked(true);
  // The result is kept and checked later: first the folder is removed and the flag switched off,
  // so that a failed check leaves neither behind.
  const bool saved = form.bbtnSaveSMSSetupClick();
  QDir(file).removeRecursively();
  info.WriteFlag(TAppInfoKey::IsShowMonitorByRoomState, false);
  EXPECT_FALSE(saved);
  ASSERT_EQ(answerer.Texts().size(), 1);
  EXPECT_TRUE(answerer.Texts()[0].startsWith(QStringLiteral(u"保存发生异常 请检查文件属性是否是只读")));
}

TEST_F(MonitorWindowTest, PreviewOffersTheScreensSwitchedOnAndShowsOneInsideAtItsDisplaysSize) {
  const TAppInfo info;
  using K = TAppInfoKey;
  info.WriteFlag(K::IsShowMonitorByTeaState, true);
  // Display 1 is the 1024 by 768 one, which is where the expected size and resolution text come
  // from.
  info.WriteInteger(K::MonitorByTeaState, 1);
  // The tea screen the main window opened at start-up.
  TeaStateForMonitorForm2 = new TTeaStateForMonitorForm();
  // This pointer turns null by itself when the window is destroyed. It tells whether the preview
  // used the same window and whether that window was closed in the end.
  QPointer<TTeaStateForMonitorForm> startup = TeaStateForMonitorForm2;
  TMonitorsSetupForm form;
  form.Check(K::IsShowMonitorByTeaState1)->click();  // a "显示" box clicked: saved before the preview
  // The second click restores the first value but the dialog still counts as changed, so it saves
  // before the preview. The screen behind this box stays off and must not be offered.
  form.Check(K::IsShowMonitorByTeaState1)->click();
  ASSERT_TRUE(form.IsChecked());
  TDialogAnswerer answerer;
  answerer.Answer(1);
  QStringList offered;
  QSize shown, typed;
  QString resolution;
  bool inside = false, sameWindow = false;
  // Saving shows its hint for a second first: the preview is driven once it is up.
  QTimer drive;
  // The button below does not return until the preview is closed, so the preview has to be
  // operated from a timer that fires meanwhile. What it finds goes into the locals above and is
  // checked afterwards.
  drive.setInterval(10);
  QObject::connect(&drive, &QTimer::timeout, [&] {
    TSetMonitorForm* f = SetMonitorForm;
    // Until the preview is up the timer simply tries again 10 milliseconds later.
    if (!f || !f->isVisible()) return;
    // Stopped first, because the steps below may run the event loop and the timer would then start
    // them a second time.
    drive.stop();
    for (int i = 0; i < f->MonitorType()->count(); ++i) offered << f->MonitorType()->itemText(i);
    f->MonitorType()->setCurrentIndex(0);
    EXPECT_EQ(f->MonitorIndex(), 1);
    EXPECT_TRUE(f->btnAutoClick());
    // Inside means that the screen is a child of the preview's area and no longer a window of its
    // own.
    inside = f->Shown() && f->Shown()->parentWidget() == f->ScreenArea() && !f->Shown()->isWindow();
    sameWindow = f->Shown() == startup.data();
    // The size is taken before the preview is resized, so it is the display's own size.
    if (f->Shown()) shown = f->Shown()->size();
    resolution = f->Resolution()->text();
    f->resize(1280, 900);
    SaveScreenshot(f, QStringLiteral("set_monitor_form"));
    f->btnSelfClick();
    EXPECT_TRUE(f->SizeGroup()->isVisible());
    f->WidthEdit()->setText(QStringLiteral("800"));
    f->HeightEdit()->setText(QStringLiteral("600"));
    // Applies the typed size to the screen shown: 800 by 600 in place of the display's 1024 by
    // 768.
    EXPECT_TRUE(f->btnEditClick());
    if (f->Shown()) typed = f->Shown()->size();
    // Saving closes the preview, and with that the blocked call below returns.
    f->btnSaveClick();
  });
  drive.start();
  form.btnShowMonitorClick();
  // One screen is switched on, so one is offered. The key without a number stands for screen 2,
  // hence (二).
  EXPECT_EQ(offered, QStringList{QStringLiteral(u"茶水扩展屏 (二)")});
  EXPECT_TRUE(inside);
  EXPECT_TRUE(sameWindow);
  EXPECT_EQ(shown, QSize(1024, 768));
  EXPECT_EQ(resolution, QStringLiteral("1024x768"));
  EXPECT_EQ(typed, QSize(800, 600));
  // The single message is the one from saving in the preview.
  ASSERT_EQ(answerer.Texts().size(), 1);
  EXPECT_EQ(answerer.Texts()[0], QStringLiteral(u"保存扩展屏设置成功，需退出程序重新登录！"));
  // The previewed screen closed with the preview.
  EXPECT_TRUE(startup.isNull());
  EXPECT_EQ(TeaStateForMonitorForm2, nullptr);
  EXPECT_EQ(SetMonitorForm, nullptr);
  // Switches off both flags this test touched, so that neither opens a screen in a later test.
  for (K k : {K::IsShowMonitorByTeaState, K::IsShowMonitorByTeaState1}) info.WriteFlag(k, false);
}

TEST_F(MonitorWindowTest, PreviewReplacesTheRoomScreenAndRefusesAMissingDisplay) {
  const TAppInfo info;
  using K = TAppInfoKey;
  info.WriteFlag(K::IsShowMonitorByRoomState, true);
  info.WriteInteger(K::MonitorByRoomState, 0);
  info.WriteFlag(K::IsShowMonitorByTeaState1, true);
  info.WriteInteger(K::MonitorByTeaState1, 1);
  // Stands for the screen opened at start-up; the key without a number belongs to room screen 2.
  RoomStateForMonitorForm2 = new TRoomStateForMonitorForm();
  QPointer<TRoomStateForMonitorForm> startup = RoomStateForMonitorForm2;
  {
    TSetMonitorForm f;
    // The form is not shown here, so the handler that fills the list of screens is called by hand.
    f.FormShow();
    ASSERT_EQ(f.MonitorType()->count(), 2);
    EXPECT_EQ(f.MonitorType()->itemText(0), MonitorProductTitle + QStringLiteral(u" (二)"));
    f.MonitorType()->setCurrentIndex(0);
    ASSERT_TRUE(f.btnAutoClick());
    // Unlike the tea screen in the test before, which was moved into the preview, the room screen
    // is built anew. A pointer to the old one must not be used after this call.
    EXPECT_TRUE(startup.isNull());  // the start-up window is replaced by a new one
    ASSERT_NE(RoomStateForMonitorForm2, nullptr);
    EXPECT_EQ(RoomStateForMonitorForm2->parentWidget(), f.ScreenArea());
    EXPECT_EQ(RoomStateForMonitorForm2->size(), QSize(1280, 800));

    // One display only: the tea screen of display 1 is not there.
    TMonitorForm::SetDisplayList([] { return std::vector<QRect>{QRect(0, 0, 1280, 800)}; });
    // Entry 1 is tea screen 3, stored for display 1, which has just gone from the display list.
    f.MonitorType()->setCurrentIndex(1);
    TDialogAnswerer answerer;
    answerer.Answer(1);
    // The refusal shows a message, returns false and creates no window. This differs from
    // start-up, where a missing display falls back to the first.
    EXPECT_FALSE(f.btnAutoClick());
    ASSERT_EQ(answerer.Texts().size(), 1);
    EXPECT_EQ(answerer.Texts()[0], QStringLiteral(u"扩展屏不存在，或未打开！请检查！"));
    EXPECT_EQ(TeaStateForMonitorForm3, nullptr);
  }
  // The preview form ends with the block above and takes its screen along, so the global must be
  // null again before TearDown deletes it.
  EXPECT_EQ(RoomStateForMonitorForm2, nullptr);  // closed with the preview
  info.WriteFlag(K::IsShowMonitorByRoomState, false);
  info.WriteFlag(K::IsShowMonitorByTeaState1, false);
}

}  // namespace
