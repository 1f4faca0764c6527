// Voice broadcast settings: the sound cards, the broadcast
// types offered and the settings grid with one column per card.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <optional>

#include "devices/forms/sound_browse_form.h"
#include "devices/voice_broadcast.h"
#include "foundation/app_info.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/system_parameter_loader.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/wexo_service.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/refused_writes.h"
#include "tests/support/screenshot.h"
#include "tests/support/typing.h"
#include "tests/support/window_keys.h"

namespace {

// Fixture that gives a test a known sound setup and then drives TSoundBrowseForm through its
// buttons, edit group and datasets, reading the result back from the tables with SQL. The walks
// are member functions rather than TEST_F bodies, so the derived PostgreSQL fixture can call the
// same code. SetUp must finish before a form is built, because the form reads the device list and
// the seeded rows as it opens.
class SoundBrowseTest : public TDevicesTest {
 protected:
  void SetUp() override {
    TDevicesTest::SetUp();
    FModules.emplace();
    // SoundDevices belongs to the class, not to one form, so it has to be replaced before a form
    // is constructed. With two fixed names the source list no longer depends on the machine's
    // hardware.
    TSoundBrowseForm::SoundDevices = [] { return QStringList{QStringLiteral("扬声器 A"), QStringLiteral("耳机 B")}; };
    // Two cards with the same name; a setting lists card 801 and a card no
    // longer present (809).
    Sql(QStringLiteral("DELETE FROM T_SOUND; DELETE FROM T_PLAYSOUND;"
                       "INSERT INTO T_SOUND (F_AUTOID, F_NAME, F_SOUNDNAME, F_SHOPID, F_COMPUTERNAME) VALUES "
                       "(801, '大厅', '扬声器 A', '001', 'PC1'), (802, '大厅', '耳机 B', '001', 'PC2');"
                       "INSERT INTO T_PLAYSOUND (F_AUTOID, F_TYPE, F_SOUNDS, F_SHOPID, F_REMARK, F_TIME, F_PALYTYPE) VALUES "
                       "(811, '报钟', '801,809', '001', '', 2, 1);"));
  }
  void TearDown() override {
    // The static hook outlives the test, so it is replaced by one returning an empty list and the
    // two invented devices do not leak into later tests.
    TSoundBrowseForm::SoundDevices = [] { return QStringList(); };
    FModules.reset();
  }
  // Walked on SQLite and on PostgreSQL.
  void SettingsListOnlyTheCardsTickedAndNewCardsGetNumbersAndColumns();
  void CardsAndSettingsAreEditedInTheirEditGroups();
  void SavedSettingsReachTheVoiceMessagesAtTheNextDownload();
  void ARefusedSaveKeepsTheGridAndTheNextSaveRebuildsFromIt();
  std::optional<TInstalledModules> FModules;
};
using SoundBrowseOnPostgres = DevicesOnPostgres<SoundBrowseTest>;

// Checks the order of the offered types: the call kinds first, then four fixed types, then two
// entries per room, and the floor entries at the end. The datasets are built in memory, so no
// server is involved.
TEST(VoiceBroadcastTypes, CallKindsRoomsAndFloorsWithTheirOwnVoice) {
  TClientDataSet calls, rooms, floors;
  calls.FieldDefs().Add(QStringLiteral("F_SHOWNAME"), ftString, 20);
  calls.CreateDataSet();
  for (const char16_t* n : {u"服务", u"取消", u"静音", u"买单"}) {
    calls.Append();
    calls.Fields(0)->SetAsString(QString::fromUtf16(n));
    calls.Post();
  }
  rooms.FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 20);
  rooms.CreateDataSet();
  rooms.Append();
  rooms.Fields(0)->SetAsString(QStringLiteral("技师房1"));
  rooms.Post();
  floors.FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 20);
  floors.FieldDefs().Add(QStringLiteral("F_IndependentVoice"), ftInteger);
  floors.CreateDataSet();
  // The two floors differ in F_IndependentVoice, 0 for 一楼 and 1 for 二楼. The tail of the list is
  // checked for 二楼, the one with the flag set.
  floors.AppendRecord({::Variant(QStringLiteral("一楼")), ::Variant(0)});
  floors.AppendRecord({::Variant(QStringLiteral("二楼")), ::Variant(1)});
  const QStringList types = BroadcastTypes(&calls, &rooms, &floors);
  EXPECT_EQ(types.mid(0, 8), (QStringList{"呼叫-服务", "呼叫-买单", "茶水", "报钟", "退技师", "前台提醒", "报钟-技师房1",
                                          "退技师-技师房1"}));
  EXPECT_FALSE(types.contains(QStringLiteral("呼叫-取消")));
  // Five entries for the floor: one for tea, one for each of the two call kinds left after 取消 and
  // 静音 are skipped, and two for cleaning. The call entries put the floor before the kind, as in
  // 呼叫-二楼服务.
  EXPECT_EQ(types.mid(types.size() - 5), (QStringList{"茶水-二楼", "呼叫-二楼服务", "呼叫-二楼买单", "需要打扫-二楼",
                                                      "打扫完毕-二楼"}));
  // Each dataset pointer may be null; 16 types are still offered without any of them.
  EXPECT_EQ(BroadcastTypes(nullptr, nullptr, nullptr).size(), 16);
  EXPECT_EQ(PlayTypeOfText(QStringLiteral("语音")), 2);
  // The two directions fall back differently: an unknown text becomes 3, while an unknown number
  // such as 7 is shown as 语音, the text that converts to 2.
  EXPECT_EQ(PlayTypeOfText(QStringLiteral("随便")), 3);
  EXPECT_EQ(PlayTypeText(7), QStringLiteral("语音"));
}

// Follows a setting from F_SOUNDS to tick columns and back to F_SOUNDS, then adds a card and
// expects the open grid to gain its column.
void SoundBrowseTest::SettingsListOnlyTheCardsTickedAndNewCardsGetNumbersAndColumns() {
  TDialogAnswerer answerer;
  TSoundBrowseForm f;
  f.HintMilliseconds = 1;
  // The window opens on page 1, the settings; page 0 holds the cards.
  EXPECT_EQ(f.pcMain->currentIndex(), 1);
  EXPECT_EQ(f.lblTitle->text(), QStringLiteral("语音配置"));
  EXPECT_EQ(f.cbbSoundName->count(), 2);
  TClientDataSet* grid = f.cdsConfig;
  // Six fixed columns plus one for each of the two cards. The card columns start at index 6 and
  // are reached by index here, since both carry the same label.
  ASSERT_EQ(grid->FieldCount(), 8);
  EXPECT_EQ(grid->Fields(6)->DisplayLabel(), QStringLiteral("大厅"));
  EXPECT_EQ(grid->Fields(7)->DisplayLabel(), QStringLiteral("大厅"));
  ASSERT_EQ(grid->RecordCount(), 1);
  EXPECT_EQ(grid->FieldByName(QStringLiteral("F_PLAYMODE"))->AsString(), QStringLiteral("提示"));
  // '801,809' is split into ticks: 801 sets column 6, 802 is not listed and leaves column 7 at 0,
  // and 809 has no card and therefore no column.
  EXPECT_EQ(grid->Fields(6)->AsInteger(), 1);
  EXPECT_EQ(grid->Fields(7)->AsInteger(), 0);

  // The new row is already open for editing with its defaults filled in, so the fields below are
  // set without a call to Edit.
  f.bbtnAdd->click();
  EXPECT_EQ(grid->FieldByName(QStringLiteral("F_TIME"))->AsInteger(), 1);
  EXPECT_EQ(grid->FieldByName(QStringLiteral("F_PLAYMODE"))->AsString(), QStringLiteral("提示+语音"));
  grid->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(QStringLiteral("茶水"));
  // A mode outside the known texts is accepted in the grid and saved as 3, the fallback of
  // PlayTypeOfText.
  grid->FieldByName(QStringLiteral("F_PLAYMODE"))->SetAsString(QStringLiteral("大声"));
  grid->Fields(7)->SetAsInteger(1);
  f.bbtnSave->click();
  // F_SOUNDS is rebuilt from the ticks, not copied from the old value. That is why 报钟 changes from
  // '801,809' to '801' although nobody touched its row.
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_TYPE || ':' || F_SOUNDS || ':' || F_PALYTYPE || ':' || F_TIME "
                                  "FROM T_PLAYSOUND WHERE F_SHOPID = '001' ORDER BY F_TYPE")),
            QStringLiteral("报钟:801:1:2,茶水:802:3:1"));
  // No row may be stored with a negative F_AUTOID; a new row has to carry its real number once it
  // is saved.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_PLAYSOUND WHERE F_AUTOID < 0")), QStringLiteral("0"));
  SaveScreenshot(FFixture->Server().Database(), &f, QStringLiteral("sound_browse"));

  // The Add and Save buttons are shared by both pages and act on the current one, so the page is
  // switched before the next click.
  f.pcMain->setCurrentIndex(0);
  EXPECT_EQ(f.lblTitle->text(), QStringLiteral("声卡管理"));
  f.bbtnAdd->click();
  // A new card is preset with this computer's name and the current shop, leaving the name and the
  // sound source to be entered.
  EXPECT_EQ(f.cdsSound->FieldByName(QStringLiteral("F_COMPUTERNAME"))->AsString(), TWexoService::ComputerName());
  EXPECT_EQ(f.cdsSound->FieldByName(QStringLiteral("F_SHOPID"))->AsString(), QStringLiteral("001"));
  f.cdsSound->FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral("包房"));
  // Calling the signal stands for a choice made by the user. Setting the combo box's text from
  // code would not emit textActivated, and the row would not be told.
  f.cbbSoundName->textActivated(QStringLiteral("耳机 B"));
  f.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_SOUNDNAME FROM T_SOUND WHERE F_NAME = '包房' AND F_AUTOID > 0")),
            QStringLiteral("耳机 B"));
  // Saving a card rebuilds the settings grid in the same window: six fixed columns plus three
  // cards.
  EXPECT_EQ(f.cdsConfig->FieldCount(), 9);
  QStringList cards;
  // The position of the new column is not assumed; its label is looked for among indexes 6 to 8.
  for (int i = 6; i < 9; ++i) cards << f.cdsConfig->Fields(i)->DisplayLabel();
  EXPECT_TRUE(cards.contains(QStringLiteral("包房")));
  f.bbtnClose->click();
}
TEST_F(SoundBrowseTest, SettingsListOnlyTheCardsTickedAndNewCardsGetNumbersAndColumns) { SettingsListOnlyTheCardsTickedAndNewCardsGetNumbersAndColumns(); }
TEST_F(SoundBrowseOnPostgres, SettingsListOnlyTheCardsTickedAndNewCardsGetNumbersAndColumns) { SettingsListOnlyTheCardsTickedAndNewCardsGetNumbersAndColumns(); }

// Makes the edits through the group's controls instead of the dataset, to prove that each control
// writes to the current row and is refilled when the row changes.
void SoundBrowseTest::CardsAndSettingsAreEditedInTheirEditGroups() {
  TDialogAnswerer answerer;
  TSoundBrowseForm f;
  f.HintMilliseconds = 1;
  // Enter moves to the next control, from the grids too; a typed type is
  // not added to the list.
  f.show();
  // An editable QComboBox by default inserts the typed text on Enter. The count is taken before 自定
  // is typed and compared again after Enter was pressed.
  const int types = f.cbbType->count();
  f.cbbType->setEditText(QStringLiteral("自定"));
  // The element type is spelled out because the three pointers have different classes, from which
  // the compiler could not deduce a common list type.
  for (QWidget* box : std::initializer_list<QWidget*>{f.cbbType, f.findChild<QLineEdit*>(QStringLiteral("edtPlayTimes")),
                                                      f.gridConfig})
    EXPECT_TRUE(EnterMovesOnFrom(box)) << box->objectName().toStdString();
  EXPECT_EQ(f.cbbType->count(), types);
  // A widget on a hidden tab page cannot hold the focus, so the card page is brought up before
  // Enter is tried in its grid.
  f.pcMain->setCurrentIndex(0);
  EXPECT_TRUE(EnterMovesOnFrom(f.gridSound));
  f.pcMain->setCurrentIndex(1);
  f.hide();
  // A setting: type chosen, remark and count typed, a mode typed by hand.
  f.bbtnAdd->click();
  EXPECT_EQ(f.cbbPlayMode->currentText(), QStringLiteral("提示+语音"));
  EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("edtPlayTimes"))->text(), QStringLiteral("1"));
  emit f.cbbType->textActivated(QStringLiteral("茶水"));
  TypeInto(&f, "edtConfigRemark", QStringLiteral("二楼"));
  TypeInto(&f, "edtPlayTimes", QStringLiteral("4"));
  // setText emits textChanged but not textEdited, which Qt reserves for typing. The signal is
  // therefore emitted by hand with the same text.
  f.cbbPlayMode->lineEdit()->setText(QStringLiteral("语音"));
  emit f.cbbPlayMode->lineEdit()->textEdited(QStringLiteral("语音"));
  f.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_REMARK || ':' || F_TIME || ':' || F_PALYTYPE FROM T_PLAYSOUND WHERE F_TYPE = '茶水'")),
            QStringLiteral("二楼:4:2"));
  // The group follows the current setting row.
  ASSERT_TRUE(f.cdsConfig->Locate(QStringLiteral("F_TYPE"), ::Variant(QStringLiteral("报钟"))));
  // Locate moves the dataset's cursor, and the controls must follow it: the seeded row has type 报钟
  // and count 2, in place of the 茶水 and 4 just entered.
  EXPECT_EQ(f.cbbType->currentText(), QStringLiteral("报钟"));
  EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("edtPlayTimes"))->text(), QStringLiteral("2"));

  // A card: name typed, source chosen; then an existing card renamed.
  f.pcMain->setCurrentIndex(0);
  f.bbtnAdd->click();
  TypeInto(&f, "edtSoundCardName", QStringLiteral("包房"));
  emit f.cbbSoundName->textActivated(QStringLiteral("扬声器 A"));
  // Typing replaces the computer name preset by Add, so the card can belong to another machine.
  TypeInto(&f, "edtComputerName", QStringLiteral("PC9"));
  f.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_SOUNDNAME || ':' || F_COMPUTERNAME FROM T_SOUND WHERE F_NAME = '包房'")),
            QStringLiteral("扬声器 A:PC9"));
  // Card 802 is looked up by number because names need not be unique: it shares 大厅 with card 801.
  ASSERT_TRUE(f.cdsSound->Locate(QStringLiteral("F_AUTOID"), ::Variant(802)));
  EXPECT_EQ(f.cbbSoundName->currentText(), QStringLiteral("耳机 B"));
  TypeInto(&f, "edtSoundCardName", QStringLiteral("前台"));
  f.bbtnSave->click();
  EXPECT_EQ(One(QStringLiteral("SELECT F_NAME FROM T_SOUND WHERE F_AUTOID = 802")), QStringLiteral("前台"));

  // A refused card save keeps the typed card.
  {
    // The refusal covers INSERT on T_SOUND and lasts for this block, so the new card fails at the
    // server after the form has accepted it.
    const TRefusedWrites refused(FFixture->Server().Database(), QStringLiteral("T_SOUND"), QStringLiteral("INSERT"));
    f.bbtnAdd->click();
    TypeInto(&f, "edtSoundCardName", QStringLiteral("走廊"));
    // The answer is queued before the click, since the error message opens while the save is still
    // running.
    answerer.Answer(ID::OK);
    f.bbtnSave->click();
  }
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("有错误产生，请检查！")));
  EXPECT_EQ(f.cdsSound->FieldByName(QStringLiteral("F_NAME"))->AsString(), QStringLiteral("走廊"));
}
TEST_F(SoundBrowseTest, CardsAndSettingsAreEditedInTheirEditGroups) { CardsAndSettingsAreEditedInTheirEditGroups(); }
TEST_F(SoundBrowseOnPostgres, CardsAndSettingsAreEditedInTheirEditGroups) { CardsAndSettingsAreEditedInTheirEditGroups(); }

// Follows a setting through the whole chain: form, T_PLAYSOUND, download, and finally the messages
// built by GetPlaySound.
void SoundBrowseTest::SavedSettingsReachTheVoiceMessagesAtTheNextDownload() {
  TDialogAnswerer answerer;
  LoadSystemParameter();
  LoadShopParameter(CurrentShopID);
  {
    // The form lives in its own block and is gone before the download, so what arrives can come
    // from the saved tables but not from the open window.
    TSoundBrowseForm f;
    f.HintMilliseconds = 1;
    f.bbtnAdd->click();
    f.cdsConfig->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(QStringLiteral("报钟-技师房1"));
    f.cdsConfig->FieldByName(QStringLiteral("F_PLAYMODE"))->SetAsString(QStringLiteral("语音"));
    f.cdsConfig->FieldByName(QStringLiteral("F_TIME"))->SetAsInteger(3);
    f.cdsConfig->Fields(7)->SetAsInteger(1);
    f.bbtnSave->click();
    f.bbtnClose->click();
  }
  TGetLocalDataForm download;
  download.GetData();
  TWexoServiceMessage message;
  message.Value = QStringLiteral("8号技师报钟");
  // The type with the value has its own setting: card 802 three times as voice.
  const TWexoServiceMessageArr own = TWexoService::GetPlaySound(message, QStringLiteral("报钟"), QStringLiteral("技师房1"));
  // One message is built for the one card listed. The size is asserted because the lines below
  // index the first element.
  ASSERT_EQ(own.size(), 1u);
  EXPECT_EQ(own[0].Computer, QStringLiteral("PC2"));
  EXPECT_EQ(own[0].SoundDevice, QStringLiteral("耳机 B"));
  // PlaySyc carries the setting's F_TIME and PlayType its mode number, 2 for 语音. Computer and
  // SoundDevice come from the card's own row.
  EXPECT_EQ(own[0].PlaySyc, 3);
  EXPECT_EQ(own[0].PlayType, 2);
  EXPECT_EQ(own[0].Value, message.Value);
  // Another value falls back to "报钟": card 801 (809 is gone and was dropped at the save).
  const TWexoServiceMessageArr plain = TWexoService::GetPlaySound(message, QStringLiteral("报钟"), QStringLiteral("技师房2"));
  // No setting is named 报钟-技师房2, so the plain type applies with its own values: count 2 and mode
  // 1.
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].Computer, QStringLiteral("PC1"));
  EXPECT_EQ(plain[0].PlaySyc, 2);
  EXPECT_EQ(plain[0].PlayType, 1);
  // With no 茶水 setting at all there is nothing to fall back to, and the result is empty rather
  // than a default message.
  EXPECT_TRUE(TWexoService::GetPlaySound(message, QStringLiteral("茶水"), QString()).empty());
}
TEST_F(SoundBrowseTest, SavedSettingsReachTheVoiceMessagesAtTheNextDownload) { SavedSettingsReachTheVoiceMessagesAtTheNextDownload(); }
TEST_F(SoundBrowseOnPostgres, SavedSettingsReachTheVoiceMessagesAtTheNextDownload) { SavedSettingsReachTheVoiceMessagesAtTheNextDownload(); }

// Separates the two datasets behind a save: cdsConfig is what the user sees, cdsPlaySound is what
// is sent to the table.
void SoundBrowseTest::ARefusedSaveKeepsTheGridAndTheNextSaveRebuildsFromIt() {
  TDialogAnswerer answerer;
  TSoundBrowseForm f;
  f.HintMilliseconds = 1;
  f.bbtnAdd->click();
  f.cdsConfig->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(QStringLiteral("茶水"));
  {
    const TRefusedWrites refused(FFixture->Server().Database(), QStringLiteral("T_PLAYSOUND"), QStringLiteral("INSERT"),
                                 QStringLiteral("拒绝"));
    answerer.Answer(ID::OK);
    f.bbtnSave->click();
  }
  EXPECT_TRUE(answerer.Last().text.startsWith(QStringLiteral("有错误产生，请检查！")));
  // After the refusal cdsPlaySound holds no pending changes, while the grid still shows both rows.
  // The next save can then be built afresh from the grid without sending leftovers a second time.
  EXPECT_EQ(f.cdsPlaySound->ChangeCount(), 0);
  EXPECT_EQ(f.cdsConfig->RecordCount(), 2);
  f.bbtnSave->click();
  // Exactly one row: the failed attempt left nothing behind and the repeated save did not double
  // the setting.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_PLAYSOUND WHERE F_TYPE = '茶水' AND F_AUTOID > 0")), QStringLiteral("1"));
}
TEST_F(SoundBrowseTest, ARefusedSaveKeepsTheGridAndTheNextSaveRebuildsFromIt) { ARefusedSaveKeepsTheGridAndTheNextSaveRebuildsFromIt(); }
TEST_F(SoundBrowseOnPostgres, ARefusedSaveKeepsTheGridAndTheNextSaveRebuildsFromIt) { ARefusedSaveKeepsTheGridAndTheNextSaveRebuildsFromIt(); }

}  // namespace
