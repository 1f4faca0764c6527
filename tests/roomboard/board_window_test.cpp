// The two board windows on the demo shop: opening by right 27, the tiles
// after the first refresh, the hand-tag list, the filter board's switches
// kept across a restart, the refresh that callback "1" brings after another
// workstation's save, and screenshots of both boards.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "foundation/shared/wexo_background_worker.h"
#include "platform/ds_client_callback_channel_manager.h"
#include "proxies/frontdesk/room_call_rule_client.h"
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
  TRoomBoardForm* board = OpenRoomStateBoard(nullptr, true);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board, static_cast<TRoomBoardForm*>(RoomStateForm));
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

}  // namespace
