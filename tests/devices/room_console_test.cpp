// The room console: the command JSON and the bit tables, and the console
// window on the in-process server with the demo shop's devices, scenes and
// stored state, the companion peer reading every command it sends.
// The console window roads run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QSqlQuery>

#include "appserver/database.h"
#include "appserver/program/demo_shop.h"
#include "devices/center_console.h"
#include "devices/forms/room_console.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "platform/client_data_set.h"
#include "tests/devices/devices_fixture.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/companion_link.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/refused_writes.h"
#include "tests/support/screenshot.h"

// Checks the room console from its bit tables up to its window. The table tests turn single
// functions into enable and status bytes and back, and check the command JSON and the choice of
// scene indexes. The window tests load a room's stored state, operate the controls, and compare
// both the database rows and the commands recorded by the companion peer. Their bodies are fixture
// methods, so that one body runs on SQLite and on PostgreSQL, and the fixture restores the stored
// state after each. This printer lets a failed comparison show a QString as text; it stands in the
// global namespace, where QString is, so that GoogleTest finds it.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Finds a function's position in the table, which is also its position in the form's Controls and
// EnableBoxes. The kind is needed because code 0 occurs twice, as a toggle and as the long press.
// Callers index with the result directly, so they must name a pair that is in the table.
int FunctionAt(int code, TConsoleControlKind kind) {
  const auto& t = ConsoleFunctions();
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i].Code == code && t[i].Kind == kind) return int(i);
  return -1;
}

// Switches on one function at a time, so that a wrong byte, a wrong bit or a bit shared by two
// functions can be told apart.
TEST(CenterConsoleTables, EachFunctionHasItsOwnEnableBitAndStatusBitBothWays) {
  const auto& t = ConsoleFunctions();
  TConsoleBytes allEnable{0, 0, 0}, allStatus{0, 0, 0};
  for (std::size_t i = 0; i < t.size(); ++i) {
    std::vector<bool> only(t.size(), false);
    only[i] = true;
    const TConsoleBytes e = EnableBytesOf(only);
    TConsoleBytes expected{0, 0, 0};
    // A single bit in a single byte: enable byte 2, bit 7 gives {0, 0, 128}.
    expected[t[i].EnableByte] = 1 << t[i].EnableBit;
    EXPECT_EQ(e, expected) << t[i].Name;
    // Compared before the bit is added to the union below; afterwards the overlap would never be
    // 0.
    EXPECT_EQ((allEnable[t[i].EnableByte] & expected[t[i].EnableByte]), 0) << "enable bit twice: " << t[i].Name;
    allEnable[t[i].EnableByte] |= expected[t[i].EnableByte];
    // The way back: from the bytes of function i, function i and no other must read as enabled.
    for (std::size_t j = 0; j < t.size(); ++j) EXPECT_EQ(EnableBitOf(e, t[j]), i == j) << t[i].Name << t[j].Name;
    const TConsoleBytes s = StatusBytesOf(only);
    // A negative status byte marks a function without a status bit. Its bytes stay 0, and the loop
    // goes on before the negative value could be used as an index.
    if (t[i].StatusByte < 0) {
      EXPECT_EQ(s, (TConsoleBytes{0, 0, 0})) << t[i].Name;
      continue;
    }
    EXPECT_EQ(allStatus[t[i].StatusByte] & (1 << t[i].StatusBit), 0) << "status bit twice: " << t[i].Name;
    allStatus[t[i].StatusByte] |= 1 << t[i].StatusBit;
    for (std::size_t j = 0; j < t.size(); ++j) EXPECT_EQ(StatusBitOf(s, t[j]), i == j) << t[i].Name << t[j].Name;
  }
  // Three full bytes without a shared bit mean 24 functions, one for each enable bit. The status
  // union below has 7 + 3 + 8 = 18 bits, so six functions have no status.
  EXPECT_EQ(allEnable, (TConsoleBytes{255, 255, 255}));
  // Status 1 bit 7 and status 2 bits 3 to 7 are never used.
  EXPECT_EQ(allStatus, (TConsoleBytes{0x7F, 0x07, 0xFF}));
  // Spot checks against the table of functions.
  const TConsoleFunction& curtainPause = t[FunctionAt(22, TConsoleControlKind::Option)];
  // Bytes and bits count from 0, so this is the second enable byte with mask 0x10.
  EXPECT_EQ(std::make_pair(curtainPause.EnableByte, curtainPause.EnableBit), std::make_pair(1, 4));
  EXPECT_EQ(std::make_pair(curtainPause.StatusByte, curtainPause.StatusBit), std::make_pair(1, 1));
  const TConsoleFunction& exhaust = t[FunctionAt(48, TConsoleControlKind::Toggle)];
  EXPECT_EQ(std::make_pair(exhaust.EnableByte, exhaust.EnableBit), std::make_pair(2, 7));
  // The long press shares code 0 with the master switch.
  EXPECT_EQ(t[FunctionAt(0, TConsoleControlKind::EnableOnly)].EnableBit, 7);
}

// Gives each member a different value, so that two members written in each other's place would
// show.
TEST(CenterConsoleTables, TheCommandIsCompactJsonOfSevenIntegersAndScenesTakeTheLowestFreeIndex) {
  TCenterConsoleCommand c;
  c.CommandType = -3;
  c.Index = 31;
  c.OneByte = 80;
  c.TwoByte = -1;
  c.ThreeByte = 7;
  c.BRight = 100;
  c.Degrees = 26;
  const QString text = CenterConsoleCommandJson(c);
  // Checked on the raw text, because the parsed object no longer tells whether there were blanks
  // or line breaks.
  EXPECT_FALSE(text.contains(u'\n'));
  EXPECT_FALSE(text.contains(u' '));
  const QJsonObject o = QJsonDocument::fromJson(text.toUtf8()).object();
  EXPECT_EQ(o.size(), 7);
  const std::pair<const char*, int> members[] = {{"CommandType", -3}, {"Index", 31}, {"OneByte", 80}, {"TwoByte", -1},
                                                {"ThreeByte", 7},     {"BRight", 100}, {"Degrees", 26}};
  for (const auto& [name, value] : members) {
    // QJsonValue holds numbers as doubles; the check rules out a number written as a quoted
    // string.
    EXPECT_TRUE(o.value(QLatin1String(name)).isDouble()) << name;
    EXPECT_EQ(o.value(QLatin1String(name)).toInt(), value) << name;
  }
  // Of a saved scene just the index varies. The other six values are fixed and do not come from
  // the scene.
  const QJsonObject saved = QJsonDocument::fromJson(CenterConsoleCommandJson(SceneSavedCommand(5)).toUtf8()).object();
  EXPECT_EQ(saved, (QJsonObject{{"CommandType", 0}, {"Index", 5}, {"OneByte", 255}, {"TwoByte", 255}, {"ThreeByte", 255},
                                {"BRight", 100}, {"Degrees", 26}}));

  EXPECT_EQ(LowestFreeSceneIndex({}), 0);
  EXPECT_EQ(LowestFreeSceneIndex({0, 1, 2, 3}), 4);
  // The gap at 3 is taken before 6, the next index after the last. The line below shows that the
  // indexes need not be sorted.
  EXPECT_EQ(LowestFreeSceneIndex({0, 1, 2, 4, 5}), 3);
  EXPECT_EQ(LowestFreeSceneIndex({3, 0, 2, 1}), 4);
}

class RoomConsoleTest : public TDevicesTest {
 protected:
  void SetUp() override {
    TDevicesTest::SetUp();
    FLink.Link(FPeer);
  }
  // Puts back the state that the tests change. The rows of other addresses go first, so the UPDATE
  // without a WHERE reaches the row of address 101 alone. Its numbers are the bytes the first
  // window test expects: 41 is 0x29 and 63 is 0x3F.
  void TearDown() override {
    // The demo shop's stored state of room 101 and nothing else.
    Sql(QStringLiteral("DELETE FROM T_GDCSTATE WHERE F_ADDRESS <> '101'; UPDATE T_GDCSTATE SET F_MODEINDEX = 3, "
                       "F_STATUSONE = 41, F_STATUSTWO = 1, F_STATUSTHREE = 63, F_ENABLEONE = 255, F_ENABLETWO = 255, "
                       "F_ENABLETHREE = 255, F_BRIGHT = 80, F_TEMPERATURE = 24"));
    FLink.Reset();
    // The shared window outlives the call that opened it, so it is removed here; deleting a null
    // pointer does nothing.
    delete SharedGDConsoleCenterForm();
  }
  // The console commands the peer got, as "room|kind|index|b1,b2,b3|bright|degrees".
  QStringList Commands(int expected) {
    // Expecting commands, it waits until at least that many have arrived; expecting none, it lets
    // events run for a while so that an unwanted one could show up. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    if (expected > 0) EXPECT_TRUE(FPeer.WaitFor([&] { return TCompanionLink::Reminders(FPeer).size() >= expected; }));
    else TCompanionPeer::Pump(150);
    QStringList out;
    for (const QString& r : TCompanionLink::Reminders(FPeer)) {
      // A reminder reads kind|room|JSON. The command JSON holds names and integers, so splitting
      // at the bar does not cut it.
      const QStringList parts = r.split(u'|');
      EXPECT_EQ(parts.value(0), QString::number(int(TSmartRemindType::SRTCenterConsole)));
      const QJsonObject o = QJsonDocument::fromJson(parts.value(2).toUtf8()).object();
      // A member that is absent would read as 0 here; that the JSON has its seven members is
      // checked in the table test.
      const auto n = [&](const char* m) { return QString::number(o.value(QLatin1String(m)).toInt()); };
      out << parts.value(1) + u'|' + n("CommandType") + u'|' + n("Index") + u'|' + n("OneByte") + u',' + n("TwoByte") +
                 u',' + n("ThreeByte") + u'|' + n("BRight") + u'|' + n("Degrees");
    }
    // Clears the record, so each call returns what was sent since the one before.
    FPeer.ClearRecord();
    return out;
  }
  static QAbstractButton* Control(TGDConsoleCenterForm& f, int code, TConsoleControlKind kind) {
    return f.Controls[FunctionAt(code, kind)];
  }

  // Declared before the link that uses it, and so destroyed after it.
  TCompanionPeer FPeer;
  TCompanionLink FLink;
  // Walked on SQLite and on PostgreSQL.
  void TheRoomSettingLoadsTheStoredStateThroughTheDeviceListAndSavesWhatTheOperatorSet();
  void ARoomWithoutStateShowsTheDefaultSceneAndItsSaveAddsTheRow();
  void ScenesTakeTheLowestFreeIndexStopAtSixteenKeepTheBuiltInOnesAndAnnounceTheirSave();
  void ARefusedSaveIsToldSendsNothingAndReloads();
  void LiveSwitchingSendsOneCommandPerChangeAndNothingWhileLoading();
  void AllRoomsGoToEveryDeviceAndOnlyTheSceneSwitchAsks();
  void ARoomWithoutADeviceShowsTheConfigurationMessageInsteadOfTheWindow();
};

using RoomConsoleOnPostgres = DevicesOnPostgres<RoomConsoleTest>;

// Loads a room that has a stored state, changes five settings and saves. The third argument of
// LoadData chooses the mode: false edits the stored setting, true switches the devices live.
void RoomConsoleTest::TheRoomSettingLoadsTheStoredStateThroughTheDeviceListAndSavesWhatTheOperatorSet() {
  TDialogAnswerer answerer;
  TGDConsoleCenterForm f;
  f.LoadData(QStringLiteral("001-R101"), QString(), false, QString());
  ASSERT_FALSE(f.NotValid());
  EXPECT_EQ(f.Address, QStringLiteral("101"));
  EXPECT_EQ(f.lblRoom->text(), QStringLiteral("房间:101"));
  EXPECT_EQ(f.lblHeader->text(), QStringLiteral("房间中控修改"));
  EXPECT_EQ(f.Panels[2]->text(), QStringLiteral("读取完毕"));
  // The text goes on with a time, so just its beginning can be compared.
  EXPECT_TRUE(f.Panels[0]->text().startsWith(QStringLiteral("发送时间: ")));
  EXPECT_EQ(f.cbScene->currentText(), QStringLiteral("迎宾"));
  // Status 0x29 0x01 0x3F: master, 冷, 中; 打开; the first six lamps.
  EXPECT_TRUE(Control(f, 0, TConsoleControlKind::Toggle)->isChecked());
  EXPECT_TRUE(Control(f, 13, TConsoleControlKind::Option)->isChecked());
  EXPECT_TRUE(Control(f, 15, TConsoleControlKind::Option)->isChecked());
  EXPECT_TRUE(Control(f, 21, TConsoleControlKind::Option)->isChecked());
  EXPECT_TRUE(Control(f, 46, TConsoleControlKind::Toggle)->isChecked());
  EXPECT_FALSE(Control(f, 47, TConsoleControlKind::Toggle)->isChecked());
  EXPECT_EQ(f.tbBright->value(), 80);
  EXPECT_EQ(f.seTemperature->value(), 24);
  // The form is never shown, so isVisible() would be false for any button; isVisibleTo tells
  // whether the button would appear with the form.
  EXPECT_TRUE(f.btnSaveRoom->isVisibleTo(&f));
  EXPECT_FALSE(f.btnSwitchScene->isVisibleTo(&f));
  // Filling the controls from the stored state must not send a command.
  EXPECT_TRUE(Commands(0).isEmpty());
  SaveScreenshot(&f, QStringLiteral("room_console"));

  // The operator's changes are stored and sent, not the scene's values.
  Control(f, 47, TConsoleControlKind::Toggle)->setChecked(true);
  // 11 and 13 exclude each other, so checking 11 clears 13. The first status byte goes from 41
  // (bits 0, 3, 5) to 35 (bits 0, 1, 5).
  Control(f, 11, TConsoleControlKind::Option)->setChecked(true);
  // Clears enable bit 7 of the third byte, 255 to 127. Checking 47 above sets bit 6 of the third
  // status byte, 63 to 127.
  f.EnableBoxes[FunctionAt(48, TConsoleControlKind::Toggle)]->setChecked(false);
  f.seTemperature->setValue(22);
  f.tbBright->setValue(55);
  answerer.Answer(ID::OK);
  f.btnSaveRoom->click();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("保存成功!"));
  // The scene index is still 3: changing single controls does not detach the room from its scene.
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATUSONE || ',' || F_STATUSTHREE || ',' || F_ENABLETHREE || ',' || F_BRIGHT || ',' "
                               "|| F_TEMPERATURE || ',' || F_MODEINDEX FROM T_GDCSTATE WHERE F_ADDRESS = '101'")),
            QStringLiteral("35,127,127,55,22,3"));
  // One save sends two commands: kind 2 with the status bytes, brightness and temperature, then
  // kind 1 with the enable bytes and zeros for the rest.
  EXPECT_EQ(Commands(2), (QStringList{"001-R101|2|0|35,1,127|55|22", "001-R101|1|0|255,255,127|0|0"}));
  // Reloaded from the server.
  EXPECT_TRUE(Control(f, 11, TConsoleControlKind::Option)->isChecked());
  EXPECT_FALSE(Control(f, 13, TConsoleControlKind::Option)->isChecked());
}
// TEST_F derives a class from the fixture named, which is how it can call the protected body. The
// second registration runs the same body on the PostgreSQL fixture.
TEST_F(RoomConsoleTest, TheRoomSettingLoadsTheStoredStateThroughTheDeviceListAndSavesWhatTheOperatorSet) {
  TheRoomSettingLoadsTheStoredStateThroughTheDeviceListAndSavesWhatTheOperatorSet();
}
TEST_F(RoomConsoleOnPostgres,
       TheRoomSettingLoadsTheStoredStateThroughTheDeviceListAndSavesWhatTheOperatorSet) {
  TheRoomSettingLoadsTheStoredStateThroughTheDeviceListAndSavesWhatTheOperatorSet();
}

// Room 102 has a device but no stored state, so the form fills itself from scene 0 and says that a
// save would apply it.
void RoomConsoleTest::ARoomWithoutStateShowsTheDefaultSceneAndItsSaveAddsTheRow() {
  TDialogAnswerer answerer;
  TGDConsoleCenterForm f;
  f.LoadData(QStringLiteral("001-R102"), QString(), false, QString());
  EXPECT_EQ(f.Panels[2]->text(), QStringLiteral("当前房间未设置, 点击保存可应用默认设置"));
  EXPECT_EQ(f.Panels[0]->text(), QStringLiteral("已加载情景:默认"));
  EXPECT_EQ(f.cbScene->currentText(), QStringLiteral("默认"));
  EXPECT_EQ(f.tbBright->value(), 100);
  // The default scene: status 0x11 0x01 0x03.
  EXPECT_TRUE(Control(f, 14, TConsoleControlKind::Option)->isChecked());
  EXPECT_TRUE(Control(f, 42, TConsoleControlKind::Toggle)->isChecked());
  answerer.Answer(ID::OK);
  f.btnSaveRoom->click();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("保存成功!"));
  // The save inserted a row for address 102: scene 0 and first status byte 17, which is 0x11.
  // TearDown removes it again.
  EXPECT_EQ(One(QStringLiteral("SELECT F_MODEINDEX || ',' || F_STATUSONE || ',' || F_SHOPID FROM T_GDCSTATE "
                               "WHERE F_ADDRESS = '102'")),
            QStringLiteral("0,17,001"));
  EXPECT_EQ(Commands(2), (QStringList{"001-R102|2|0|17,1,3|100|26", "001-R102|1|0|255,255,255|0|0"}));
  // After the save the room loads like one that had a stored state from the start.
  EXPECT_EQ(f.Panels[2]->text(), QStringLiteral("读取完毕"));
}
TEST_F(RoomConsoleTest, ARoomWithoutStateShowsTheDefaultSceneAndItsSaveAddsTheRow) {
  ARoomWithoutStateShowsTheDefaultSceneAndItsSaveAddsTheRow();
}
TEST_F(RoomConsoleOnPostgres, ARoomWithoutStateShowsTheDefaultSceneAndItsSaveAddsTheRow) {
  ARoomWithoutStateShowsTheDefaultSceneAndItsSaveAddsTheRow();
}

void RoomConsoleTest::ARefusedSaveIsToldSendsNothingAndReloads() {
  // Room 101 already has a row, so its save is an UPDATE, the operation refused here. The object
  // is local and is gone before TearDown updates the same table.
  TRefusedWrites refused(FFixture->Server().Database(), QStringLiteral("T_GDCSTATE"),
                         QStringLiteral("UPDATE"), QStringLiteral("设备状态被锁定"));
  TDialogAnswerer answerer;
  TGDConsoleCenterForm f;
  f.LoadData(QStringLiteral("001-R101"), QString(), false, QString());
  // Differs from the stored 24, so the check further down can tell a reloaded form from one that
  // kept the typed value.
  f.seTemperature->setValue(30);
  answerer.Answer(ID::OK);
  f.btnSaveRoom->click();
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("保存失败:"))) << answerer.Last().text.toStdString();
  EXPECT_TRUE(answerer.Last().text.contains(QStringLiteral("设备状态被锁定")));
  EXPECT_NE(f.seTemperature->value(), 30);
  EXPECT_TRUE(Commands(0).isEmpty());
}
TEST_F(RoomConsoleTest, ARefusedSaveIsToldSendsNothingAndReloads) {
  ARefusedSaveIsToldSendsNothingAndReloads();
}
TEST_F(RoomConsoleOnPostgres, ARefusedSaveIsToldSendsNothingAndReloads) {
  ARefusedSaveIsToldSendsNothingAndReloads();
}

void RoomConsoleTest::LiveSwitchingSendsOneCommandPerChangeAndNothingWhileLoading() {
  TDialogAnswerer answerer;
  // 127 clears bit 7 of the second enable byte, the long press; 254 clears bit 0 of the third,
  // function 41.
  Sql(QStringLiteral("UPDATE T_GDCSTATE SET F_ENABLETWO = 127, F_ENABLETHREE = 254 WHERE F_ADDRESS = '101'"));
  TGDConsoleCenterForm f;
  f.LoadData(QStringLiteral("001-R101"), QString(), true, QString());
  EXPECT_EQ(f.lblHeader->text(), QStringLiteral("单开关控制模式"));
  EXPECT_FALSE(f.btnSaveRoom->isVisibleTo(&f));
  EXPECT_FALSE(f.cbSetEnable->isVisibleTo(&f));
  EXPECT_TRUE(f.btnSwitchScene->isVisibleTo(&f));
  EXPECT_TRUE(Commands(0).isEmpty());
  // Long press cleared: the master switch (code 0) is disabled too; the
  // chandelier is not enabled; the number box never is disabled.
  EXPECT_FALSE(Control(f, 0, TConsoleControlKind::Toggle)->isEnabled());
  EXPECT_FALSE(Control(f, 41, TConsoleControlKind::Toggle)->isEnabled());
  EXPECT_TRUE(Control(f, 42, TConsoleControlKind::Toggle)->isEnabled());
  EXPECT_TRUE(f.seTemperature->isEnabled());

  // A click flips the stored state: 47 was off and sends 1, the next one, 42, was on and sends 0.
  Control(f, 47, TConsoleControlKind::Toggle)->click();
  Control(f, 42, TConsoleControlKind::Toggle)->click();
  Control(f, 22, TConsoleControlKind::Option)->click();
  f.seTemperature->setValue(20);
  // Kind 3 carries the function's code as the index and the new value in the first byte. The
  // number box sends under code 18 with the temperature itself, 20.
  EXPECT_EQ(Commands(4), (QStringList{"001-R101|3|47|1,0,0|0|0", "001-R101|3|42|0,0,0|0|0", "001-R101|3|22|1,0,0|0|0",
                                      "001-R101|3|18|20,0,0|0|0"}));
  // Reloading fills the controls without sending.
  f.btnLoad->click();
  EXPECT_TRUE(Commands(0).isEmpty());
  // Choosing a scene does not send anything; the switch button does. The exact list of two
  // commands below would show an extra one.
  f.cbScene->setCurrentIndex(f.cbScene->findText(QStringLiteral("安静")));
  f.btnSwitchScene->click();
  f.btnUpdateDB->click();
  // Kind 5 switches to the scene whose index it carries, here 1; kind 4 comes from the update
  // button and carries zeros.
  EXPECT_EQ(Commands(2), (QStringList{"001-R101|5|1|0,0,0|0|0", "001-R101|4|0|0,0,0|0|0"}));
  EXPECT_TRUE(answerer.Calls().empty());
}
TEST_F(RoomConsoleTest, LiveSwitchingSendsOneCommandPerChangeAndNothingWhileLoading) {
  LiveSwitchingSendsOneCommandPerChangeAndNothingWhileLoading();
}
TEST_F(RoomConsoleOnPostgres, LiveSwitchingSendsOneCommandPerChangeAndNothingWhileLoading) {
  LiveSwitchingSendsOneCommandPerChangeAndNothingWhileLoading();
}

// An empty room id stands for all rooms: the address becomes "0" and the commands go out with an
// empty room.
void RoomConsoleTest::AllRoomsGoToEveryDeviceAndOnlyTheSceneSwitchAsks() {
  TDialogAnswerer answerer;
  TGDConsoleCenterForm f;
  f.LoadData(QString(), QString(), true, QString());
  EXPECT_FALSE(f.NotValid());
  EXPECT_EQ(f.Address, QStringLiteral("0"));
  EXPECT_TRUE(f.RoomID.isEmpty());
  Control(f, 43, TConsoleControlKind::Toggle)->click();
  f.btnUpdateDB->click();
  EXPECT_EQ(Commands(2), (QStringList{"|3|43|1,0,0|0|0", "|4|0|0,0,0|0|0"}));
  // Switching one function and updating went to all devices without a question; the scene switch
  // below does ask.
  EXPECT_TRUE(answerer.Calls().empty());
  answerer.Answer(ID::NO);
  f.btnSwitchScene->click();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("是否确定切换所有设备的情景模式 ?\n索引[0]"));
  EXPECT_EQ(answerer.Last().caption, QStringLiteral("警告"));
  // The second button is the default, so pressing Enter by habit does not switch all the devices.
  EXPECT_EQ(answerer.Last().flags & MB::DEFMASK, MB::DEFBUTTON2);
  EXPECT_TRUE(Commands(0).isEmpty());
  answerer.Answer(ID::YES);
  f.btnSwitchScene->click();
  EXPECT_EQ(Commands(1), (QStringList{"|5|0|0,0,0|0|0"}));
}
TEST_F(RoomConsoleTest, AllRoomsGoToEveryDeviceAndOnlyTheSceneSwitchAsks) {
  AllRoomsGoToEveryDeviceAndOnlyTheSceneSwitchAsks();
}
TEST_F(RoomConsoleOnPostgres, AllRoomsGoToEveryDeviceAndOnlyTheSceneSwitchAsks) {
  AllRoomsGoToEveryDeviceAndOnlyTheSceneSwitchAsks();
}

// Room 201 has no device. The modal call and the shared window must each give the message and not
// show a window.
void RoomConsoleTest::ARoomWithoutADeviceShowsTheConfigurationMessageInsteadOfTheWindow() {
  TDialogAnswerer answerer;
  answerer.Answer(ID::OK);
  ShowGDConsoleCenterModal(QStringLiteral("001-R201"), false);
  EXPECT_EQ(answerer.Last().text, RoomConsoleInvalidText);
  EXPECT_EQ(answerer.Last().caption, QStringLiteral("岚舟软件提示"));
  answerer.Answer(ID::OK);
  ShowGDConsoleCenter(QStringLiteral("001-R201"), true);
  EXPECT_EQ(answerer.Texts().size(), 2);
  // The shared form has been created all the same and stays hidden, ready for the next room.
  ASSERT_NE(SharedGDConsoleCenterForm(), nullptr);
  EXPECT_FALSE(SharedGDConsoleCenterForm()->isVisible());
  // The shared window shows a room with a device without waiting.
  ShowGDConsoleCenter(QStringLiteral("001-R103"), true);
  EXPECT_TRUE(SharedGDConsoleCenterForm()->isVisible());
  EXPECT_EQ(SharedGDConsoleCenterForm()->Address, QStringLiteral("103"));
  // Still two messages: opening room 103 added none.
  EXPECT_EQ(answerer.Texts().size(), 2);
}
TEST_F(RoomConsoleTest, ARoomWithoutADeviceShowsTheConfigurationMessageInsteadOfTheWindow) {
  ARoomWithoutADeviceShowsTheConfigurationMessageInsteadOfTheWindow();
}
TEST_F(RoomConsoleOnPostgres, ARoomWithoutADeviceShowsTheConfigurationMessageInsteadOfTheWindow) {
  ARoomWithoutADeviceShowsTheConfigurationMessageInsteadOfTheWindow();
}

// Walks through copying, saving, deleting and adding scenes on one form, so each step builds on
// the indexes left by the step before.
void RoomConsoleTest::ScenesTakeTheLowestFreeIndexStopAtSixteenKeepTheBuiltInOnesAndAnnounceTheirSave() {
  TDialogAnswerer answerer;
  TGDConsoleCenterForm f;
  f.LoadData(QStringLiteral("001-R101"), QString(), false, QString());
  f.cbSceneEdit->setChecked(true);
  EXPECT_EQ(f.lblHeader->text(), QStringLiteral("情景模式修改"));
  EXPECT_TRUE(f.btnAddScene->isVisibleTo(&f));
  EXPECT_FALSE(f.btnSaveRoom->isVisibleTo(&f));
  EXPECT_TRUE(f.cbSetEnable->isChecked());

  // A copy of 迎宾 (index 3) saved under a new name: index 4, and kind 0 with
  // the fixed values to all devices.
  f.cbScene->setCurrentIndex(f.cbScene->findText(QStringLiteral("迎宾")));
  // Setting the index from code does not emit activated, the signal a user's choice sends, so it
  // is emitted by hand.
  Q_EMIT f.cbScene->activated(f.cbScene->currentIndex());
  f.btnCopyScene->click();
  EXPECT_EQ(f.cbScene->currentText(), QStringLiteral("迎宾 - 副本"));
  f.tbBright->setValue(33);
  // Saving asks for the name first and reports success afterwards; the answers are queued in that
  // order.
  answerer.AnswerInput(QStringLiteral("聚会"));
  answerer.Answer(ID::OK);
  f.btnSaveScene->click();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("保存成功!"));
  // Indexes 0 to 3 are taken, so the copy gets 4. The brightness is the 33 set here, the third
  // status byte the 63 copied from 迎宾.
  EXPECT_EQ(One(QStringLiteral("SELECT F_INDEX || ',' || F_BRIGHT || ',' || F_STATUSTHREE FROM T_GDCMODE "
                               "WHERE F_NAME = '聚会'")),
            QStringLiteral("4,33,63"));
  // The announcement has the fixed brightness 100, not the scene's 33, and an empty room because a
  // scene belongs to all devices.
  EXPECT_EQ(Commands(1), (QStringList{"|0|4|255,255,255|100|26"}));

  // Deleting 迎宾 frees index 3 for the next scene.
  f.cbScene->setCurrentIndex(f.cbScene->findText(QStringLiteral("迎宾")));
  Q_EMIT f.cbScene->activated(f.cbScene->currentIndex());
  answerer.Answer(ID::YES).Answer(ID::OK);
  f.btnDeleteScene->click();
  // The success message is the last text, so the question is the one before it.
  EXPECT_EQ(answerer.Texts().value(answerer.Texts().size() - 2), QStringLiteral("是否确定删除 ?\n索引[3] 名称[迎宾] "));
  EXPECT_EQ(answerer.Last().text, QStringLiteral("删除成功!"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GDCMODE WHERE F_INDEX = 3")), QStringLiteral("0"));
  f.btnAddScene->click();
  answerer.AnswerInput(QStringLiteral("迎宾"));
  answerer.Answer(ID::OK);
  f.btnSaveScene->click();
  // The new scene takes the freed 3, although 4 is in use behind it.
  EXPECT_EQ(One(QStringLiteral("SELECT F_INDEX FROM T_GDCMODE WHERE F_NAME = '迎宾'")), QStringLiteral("3"));
  EXPECT_EQ(Commands(1), (QStringList{"|0|3|255,255,255|100|26"}));

  // The built-in scenes stay.
  f.cbScene->setCurrentIndex(f.cbScene->findText(QStringLiteral("安静")));
  Q_EMIT f.cbScene->activated(f.cbScene->currentIndex());
  answerer.Answer(ID::OK);
  f.btnDeleteScene->click();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("内建情景, 禁止删除!"));

  // Sixteen at most.
  while (f.cdsGDCMode->RecordCount() < MaxConsoleScenes) f.btnAddScene->click();
  // The list is now full. The scenes added by the loop are not saved; they exist in the form's
  // data set alone.
  answerer.Answer(ID::OK);
  f.btnAddScene->click();
  EXPECT_EQ(answerer.Last().text, QStringLiteral("情景模式数已达上限, 请修改其他模式!"));
  EXPECT_EQ(f.cdsGDCMode->RecordCount(), MaxConsoleScenes);
  // Puts the stored scenes back: the saved copy goes, and index 3, saved anew with the values of
  // an added scene, gets its old ones again.
  Sql(QStringLiteral("DELETE FROM T_GDCMODE WHERE F_INDEX = 4; UPDATE T_GDCMODE SET F_BRIGHT = 100, F_STATUSONE = 41, "
                     "F_STATUSTWO = 1, F_STATUSTHREE = 63, F_TEMPERATURE = 24 WHERE F_INDEX = 3"));
}
TEST_F(RoomConsoleTest, ScenesTakeTheLowestFreeIndexStopAtSixteenKeepTheBuiltInOnesAndAnnounceTheirSave) {
  ScenesTakeTheLowestFreeIndexStopAtSixteenKeepTheBuiltInOnesAndAnnounceTheirSave();
}
TEST_F(RoomConsoleOnPostgres,
       ScenesTakeTheLowestFreeIndexStopAtSixteenKeepTheBuiltInOnesAndAnnounceTheirSave) {
  ScenesTakeTheLowestFreeIndexStopAtSixteenKeepTheBuiltInOnesAndAnnounceTheirSave();
}

}  // namespace
