// The two board windows on the demo shop: opening by right 27, the tiles
// after the first refresh, the hand-tag list, the filter board's switches
// kept across a restart, the refresh that callback "1" brings after another
// workstation's save, and screenshots of both boards.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "foundation/shared/wexo_background_worker.h"
#include "platform/ds_client_callback_channel_manager.h"
#include "proxies/frontdesk/room_call_rule_client.h"
#include "admin/room_state_setup_form.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "roomboard/room_board_module.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "serverlink/cds_dssm.h"
#include "tests/roomboard/board_fixture.h"
#include "tests/support/screenshot.h"

namespace {

class BoardWindowTest : public TBoardTest {
 protected:
  void SetUp() override {
    TBoardTest::SetUp();
    qputenv("WEXO_DOCUMENTS_DIR", (FFixture->Folder() + QStringLiteral("/Documents")).toUtf8());
  }
  void TearDown() override {
    delete RoomStateForm;
    delete RoomStateWithFilterForm;
    TBoardTest::TearDown();
  }
  // Waits until the board's refresh has ended with n tiles.
  static bool Settled(TRoomBoardForm* board, int n) {
    return QTest::qWaitFor([&] { return !board->IsRefreshing() && board->lvRoom->Count() == n; }, 20000);
  }
  TDialogAnswerer FAnswerer;  // an unexpected message box fails the test
  static TTileFace Tile(TRoomBoardForm* board, const QString& caption) {
    const int i = board->lvRoom->IndexOf(caption);
    EXPECT_GE(i, 0) << caption.toStdString();
    return i < 0 ? TTileFace() : board->lvRoom->Face(i);
  }
};

TEST_F(BoardWindowTest, PlainBoardShowsTheDemoShop) {
  // 房态查询 as the module registers it.
  TModuleRegistry registry;
  RegisterRoomBoardModule(registry);
  ASSERT_TRUE(registry.RunCommand(QStringLiteral("mmiRoomState"), nullptr));
  TRoomBoardForm* board = RoomStateForm;
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->windowTitle(), QStringLiteral("房态/手牌查询"));
  ASSERT_TRUE(Settled(board, 20));
  EXPECT_EQ(Tile(board, QStringLiteral("101")).State, QStringLiteral("使用中"));
  EXPECT_EQ(Tile(board, QStringLiteral("102")).State, QStringLiteral("未点单"));
  EXPECT_EQ(Tile(board, QStringLiteral("105")).StateLine, QStringLiteral("预结账"));
  EXPECT_EQ(board->lblRoomFree->text(), QStringLiteral("空闲:12"));
  EXPECT_EQ(board->lblRoomUse->text(), QStringLiteral("使用:8"));
  EXPECT_EQ(board->lblAmount->text(), QStringLiteral("客数:11"));
  SaveScreenshot(board, QStringLiteral("room_state_form"));
  EXPECT_EQ(OpenRoomStateBoard(nullptr, false), board);  // the cashier's opener finds the same board

  board->rbHandBrand->click();
  ASSERT_TRUE(Settled(board, 30));
  EXPECT_EQ(board->lvRoom->Kind(), TTileKind::HandBrand);
  EXPECT_EQ(Tile(board, QStringLiteral("001")).State, QStringLiteral("占用"));
  EXPECT_EQ(board->lblHandBrandUse->text(), QStringLiteral("使用:7/0"));
  SaveScreenshot(board, QStringLiteral("room_state_form_hand_tags"));
  board->rbRoom->click();
  ASSERT_TRUE(Settled(board, 20));

  // The timer's exports.
  board->ExportConsumeData();
  board->ExportWorkerQueuePicture();
  EXPECT_TRUE(QFile::exists(TRoomBoardForm::DocumentsFolder() + QStringLiteral("/岚舟当前消费数据.xml")));
  EXPECT_TRUE(QFile::exists(TRoomBoardForm::DocumentsFolder() + QStringLiteral("/岚舟员工排钟表.jpg")));
}

TEST_F(BoardWindowTest, RightTwentySevenIsTested) {
  UserPopedom[26] = u'0';
  TDialogAnswerer answerer;
  answerer.Answer(1).Answer(1);
  EXPECT_EQ(OpenRoomStateBoard(nullptr, true), nullptr);
  EXPECT_EQ(OpenRoomStateBoard(nullptr, false), nullptr);
  const QStringList texts = answerer.Texts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(texts[0].startsWith(QStringLiteral("对不起，您没有"))) << texts[0].toStdString();
  EXPECT_EQ(texts[1], QStringLiteral("对不起，您没有该权限！"));
  EXPECT_EQ(RoomStateForm, nullptr);
}

TEST_F(BoardWindowTest, FilterBoardSwitchesAndTheirFile) {
  ShopParameter.IsUseRoomStateWithFilter = true;
  QFile::remove(FilterTabSettingsPath());
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board, static_cast<TRoomBoardForm*>(RoomStateWithFilterForm));
  // Design states: 空闲, 已结账 and 已完成 on; the rooms in use are hidden.
  ASSERT_TRUE(Settled(board, 13));
  RoomStateWithFilterForm->dtsUsing->setChecked(true);
  EXPECT_EQ(board->lvRoom->Count(), 20);
  EXPECT_EQ(RoomStateWithFilterForm->dtsEmpty->text(), QStringLiteral("空闲(12)"));
  SaveScreenshot(board, QStringLiteral("room_state_with_filter_form"));
  board->close();
  ASSERT_TRUE(QTest::qWaitFor([] { return RoomStateWithFilterForm == nullptr; }, 5000));

  const TFilterTabSettings saved = LoadFilterTabSettings(FilterTabSettingsPath());
  EXPECT_TRUE(saved.Switches.Using);
  board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(Settled(board, 20));
  EXPECT_TRUE(RoomStateWithFilterForm->dtsUsing->isChecked());
}

// The callback of the workstation: "1" queues the room refresh job.
class TRoomsChanged : public TDBXCallback {
 public:
  QJsonValue Execute(const QJsonValue& arg) override {
    if (arg.toString() == u"1") TWexoBackgroundWorker::Schedule(1005);
    return QJsonValue(true);
  }
};

TEST_F(BoardWindowTest, CallbackOneFromAnotherSaveRefreshesTheBoard) {
  TWexoBackgroundWorker::SetPause([](int) {});
  TWexoBackgroundWorker::InitBackgroundWork();
  TDSClientCallbackChannelManager channel;
  channel.ChannelName = QStringLiteral("LZDLAChannel");
  channel.DSHostname = QStringLiteral("127.0.0.1");
  channel.DSPort = QString::number(FFixture->Server().Port());
  channel.UserName = FFixture->Server().User();
  channel.Password = FFixture->Server().Password();
  channel.ManagerId = QStringLiteral("board-test");
  channel.PollWaitMs = 1000;
  ASSERT_TRUE(channel.RegisterCallback(QStringLiteral("board-test-cb"), new TRoomsChanged));

  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(Settled(board, 20));
  EXPECT_EQ(Tile(board, QStringLiteral("108")).State, QStringLiteral("空闲"));
  // Another workstation opens a bill on room 108 and has the snapshot rebuilt.
  Sql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_PERSONAMOUNT, F_DATETIME) "
                     "VALUES ('X-R108', '001', '001-R108', 3, '2026-01-01 10:00:00.000')"));
  TRoomCallRuleClient(nullptr).AsyncNotifyGenerateRoom(QStringLiteral("001"));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Tile(board, QStringLiteral("108")).State == u"未点单"; }, 20000));
  EXPECT_EQ(Tile(board, QStringLiteral("108")).Guests, QStringLiteral("3"));
  Sql(QStringLiteral("DELETE FROM T_RECEIVE WHERE F_ID = 'X-R108'"));
  channel.UnregisterCallback(QStringLiteral("board-test-cb"));
  TWexoBackgroundWorker::CleanBackgroundWork();
  TWexoBackgroundWorker::SetPause({});
}

TEST_F(BoardWindowTest, DisplaySettingsReachTheBoardAfterOK) {
  QFile::remove(TRoomStateSetupForm::SettingsFile());
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(board && Settled(board, 20));
  ASSERT_TRUE(RoomStateSetupForm);  // made by the board, with the window's defaults
  EXPECT_EQ(board->RefreshSecond, 30);
  EXPECT_EQ(board->lvRoom->Settings().RoomDoColor, QColor(158, 39, 33));
  EXPECT_EQ(board->lvRoom->Settings().RoomWidth, 104);

  // Runs the settings window: aEdit changes it, then 确定 or the close button.
  const auto run = [&](std::function<void(TRoomStateSetupForm&)> aEdit, bool aOK) {
    QTimer::singleShot(0, [&, aEdit, aOK] {
      TRoomStateSetupForm* w = RoomStateSetupForm;
      if (!w) return;
      aEdit(*w);
      if (aOK)
        w->bbtnOKSave->click();
      else
        w->reject();
    });
    board->pmiSetupClick();
  };
  // Seconds out of 5..1800 give 30; the automatic refresh stays on.
  const struct {
    const char* seconds;
    int refresh;
  } cases[] = {{"4", 30}, {"2000", 30}, {"x", 30}, {"12", 12}};
  for (const auto& c : cases) {
    run([&](TRoomStateSetupForm& w) {
          w.edtSecond->setText(QString::fromLatin1(c.seconds));
          w.cbRefresh->setChecked(false);
        }, true);
    EXPECT_EQ(board->RefreshSecond, c.refresh) << c.seconds;
    EXPECT_TRUE(board->IsAutoRefresh);
    EXPECT_EQ(board->Timer1->interval(), c.refresh * 1000);
  }
  ASSERT_TRUE(Settled(board, 20));
  run([](TRoomStateSetupForm& w) {
        w.SetColor(QStringLiteral("shpDo"), QColor(1, 2, 3));
        w.spnWidth->setValue(120);
        w.Text(QStringLiteral("lblDoState"))->setText(QStringLiteral("待点"));
      }, true);
  EXPECT_EQ(board->lvRoom->Settings().RoomDoColor, QColor(1, 2, 3));
  EXPECT_EQ(board->lvRoom->Settings().RoomWidth, 120);
  ASSERT_TRUE(Settled(board, 20));
  EXPECT_EQ(Tile(board, QStringLiteral("102")).StateLine, QStringLiteral("待点"));
  // Closed without 确定: nothing changes, the window shows the stored values again.
  run([](TRoomStateSetupForm& w) { w.SetColor(QStringLiteral("shpDo"), QColor(9, 9, 9)); }, false);
  EXPECT_EQ(board->lvRoom->Settings().RoomDoColor, QColor(1, 2, 3));
  EXPECT_EQ(RoomStateSetupForm->Color(QStringLiteral("shpDo")), QColor(1, 2, 3));
  {
    // The file keeps them for the next window.
    TRoomStateSetupForm again;
    EXPECT_EQ(again.Color(QStringLiteral("shpDo")), QColor(1, 2, 3));
    EXPECT_EQ(again.TileWidth(), 120);
    EXPECT_EQ(again.StateCaption(QStringLiteral("lblDoState")), QStringLiteral("待点"));
    EXPECT_EQ(again.edtSecond->text(), QStringLiteral("12"));
    // 同步设置字体大小: every tile's number takes the font's name and size, not its colour.
    QFont big(QStringLiteral("Courier"));
    big.setPixelSize(30);
    again.Text(QStringLiteral("lblCheckInRoomID"))->setFont(big);
    const QColor freeColour = again.Text(QStringLiteral("lblFreeRoomID"))->palette().color(QPalette::WindowText);
    again.SyncFontSize(QStringLiteral("lblCheckInRoomID"));
    EXPECT_EQ(again.Text(QStringLiteral("lblFinishRoomID"))->font().pixelSize(), 30);
    EXPECT_EQ(again.Text(QStringLiteral("lblFreeRoomID"))->font().family(), big.family());
    EXPECT_EQ(again.Text(QStringLiteral("lblFreeRoomID"))->palette().color(QPalette::WindowText), freeColour);
    EXPECT_EQ(again.Text(QStringLiteral("lblFreeAmount"))->font().pixelSize(), 13);
  }
  // The board stores the settings as it goes; the other tests start from the defaults.
  delete RoomStateForm;
  QFile::remove(TRoomStateSetupForm::SettingsFile());
}

TEST_F(BoardWindowTest, DialogMessagesRelabelTheDialogJustOpened) {
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_TRUE(board);
  const auto dialog = [](const QString& aTitle, const QString& aYes, const QString& aNo) {
    auto* d = new QDialog;
    d->setWindowTitle(aTitle);
    auto* yes = new QPushButton(aYes, d);
    yes->setObjectName(QStringLiteral("yes"));
    auto* no = new QPushButton(aNo, d);
    no->setObjectName(QStringLiteral("no"));
    new QLineEdit(d);
    d->show();
    return d;
  };
  const auto text = [](QDialog* d, const char* aButton) {
    return d->findChild<QPushButton*>(QString::fromLatin1(aButton))->text();
  };
  {
    std::unique_ptr<QDialog> d(dialog(QStringLiteral("input"), QStringLiteral("OK"), QStringLiteral("Cancel")));
    board->RelabelDialog(TRoomBoardForm::DialogButtonsMessage);
    EXPECT_EQ(text(d.get(), "yes"), QStringLiteral("确认(&Q)"));
    EXPECT_EQ(text(d.get(), "no"), QStringLiteral("取消(&C)"));
  }
  {
    std::unique_ptr<QDialog> d(dialog(QStringLiteral("card"), QStringLiteral("OK"), QStringLiteral("Cancel")));
    board->PostDialogMessage(TRoomBoardForm::PasswordDialogMessage);
    EXPECT_TRUE(QTest::qWaitFor([&] { return text(d.get(), "yes") == QStringLiteral("确认"); }, 5000));
    EXPECT_EQ(d->findChild<QLineEdit*>()->echoMode(), QLineEdit::Password);
  }
  {
    // The transfer question: 换房间 by right 164; 拆单 needs its menu command.
    UserPopedom[163] = u'0';
    std::unique_ptr<QDialog> d(dialog(AppCaption, QStringLiteral("是(&Y)"), QStringLiteral("否(&N)")));
    board->RelabelDialog(TRoomBoardForm::TransferQuestionMessage);
    EXPECT_EQ(text(d.get(), "yes"), QStringLiteral("换房间(&E)"));
    EXPECT_FALSE(d->findChild<QPushButton*>(QStringLiteral("yes"))->isEnabled());
    EXPECT_EQ(text(d.get(), "no"), QStringLiteral("拆单(&D)"));
  }
}

}  // namespace
