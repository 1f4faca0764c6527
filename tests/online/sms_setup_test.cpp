// The SMS settings: every key's default on a missing file and its round
// trip, the storage rules of the save, the hand-over template switch, and
// the window "短信设置" with its switches and dependent boxes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/system_parameter.h"
#include "online/forms/system_setup_form.h"
#include "online/sms_setup.h"
#include "platform/ini_file.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace sms_setup_test {

QString Q(const char* aText) { return QString::fromUtf8(aText); }

// Each test gets a temporary folder of its own as the application path, so the settings file is
// missing when the test starts and nothing carries over from one test to the next. The ticket flag
// is process-wide, so it is saved and put back around each test.
class SMSSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The path has to be set before anything loads or saves, because the settings file is looked
    // up through it.
    SetWexoAppPath(FDir.path());
    FTicket = SystemParameter.IsWithTicketBrowse;
    SystemParameter.IsWithTicketBrowse = true;
  }
  // Runs while FDir still exists: the path is taken off the folder before the folder is deleted.
  void TearDown() override {
    SystemParameter.IsWithTicketBrowse = FTicket;
    SetWexoAppPath(QString());
  }
  // Reads the raw key from the file instead of going through LoadSMSSetup, so a test sees the
  // stored name and text. The fallback tells an absent key from one stored empty: the first gives
  // "<missing>", the second an empty string.
  QString Stored(const char* aKey) {
    return TIniFile(TAppInfo().FilePath(TSettingFile::SMSSetup)).ReadString(Q("SMS"), Q(aKey), Q("<missing>"));
  }
  QTemporaryDir FDir;
  bool FTicket = false;
};

TEST_F(SMSSetupTest, AMissingFileGivesTheDefaultsAndEveryKeyRoundTrips) {
  const online::TSMSSetupValues defaults = online::LoadSMSSetup(true);
  // One value per row also means that no two rows name the same control.
  EXPECT_EQ(defaults.size(), online::SMSSetupRows().size());
  for (const online::TSMSSetupRow& row : online::SMSSetupRows()) {
    const QString value = defaults.at(Q(row.Control));
    // Only these two kinds must start at 0; the AllUser and AutoSend rows are not checked here.
    if (row.Kind == online::TSMSSetupKind::Switch || row.Kind == online::TSMSSetupKind::TimeSwitch) {
      EXPECT_EQ(value, Q("0")) << row.Control;
    }
  }
  EXPECT_EQ(defaults.at(Q("edtFormatClientCardByMsg")), Q("4"));
  EXPECT_EQ(defaults.at(Q("mmoTimeCardAndSupplementMsg")),
            Q("尊敬的[姓名],您[卡号]的卡于[时间]在本店充值[金额],充值后余额还有[余额]元,次卡充值:[充值明细],本店谒诚为您服"));
  EXPECT_EQ(defaults.at(Q("edtClientMinute")), Q("0"));
  EXPECT_TRUE(defaults.at(Q("cxTime")).isEmpty());

  // Every control gets a value of its own and reads it back.
  online::TSMSSetupValues values;
  // The counter gives each time and number box a different value, so two controls mixed up in the
  // save or load would show. If the first such row is a time it gets 08:10:00, and a number row
  // after it gets 11.
  int n = 0;
  for (const online::TSMSSetupRow& row : online::SMSSetupRows()) {
    const QString name = Q(row.Control);
    switch (row.Kind) {
      case online::TSMSSetupKind::Switch:
      case online::TSMSSetupKind::AllUser:
      case online::TSMSSetupKind::AutoSend:
      case online::TSMSSetupKind::TimeSwitch:
        values[name] = Q("1");
        break;
      case online::TSMSSetupKind::SendTime:
        values[name] = QStringLiteral("08:%1:00").arg(10 + n++);
        break;
      case online::TSMSSetupKind::Whole:
      case online::TSMSSetupKind::CardDigits:
      case online::TSMSSetupKind::Trimmed:
      case online::TSMSSetupKind::Minutes:
        values[name] = QString::number(10 + n++);
        break;
      default:
        // The control's name keeps each text distinct; the Chinese characters and brackets must
        // survive the file too.
        values[name] = name + Q("：值[卡号]");
    }
  }
  ASSERT_TRUE(online::SaveSMSSetup(values, true));
  EXPECT_EQ(online::LoadSMSSetup(true), values);
  // The round trip alone would pass with a misspelt key, so some keys are read by their stored
  // names, which differ from the control names: cxTime is kept as BirthDaySendTime.
  EXPECT_EQ(Stored("BirthDaySendTime"), values.at(Q("cxTime")));
  EXPECT_EQ(Stored("IsHandOverAutoSend"), Q("1"));
  EXPECT_EQ(Stored("CallWoMan"), Q("edtCallWoman：值[卡号]"));

  // Without the ticket list the gift-ticket pair is left as it is.
  values[Q("edtGiveTicketMsg")] = Q("其他");
  // With false the save skips the pair, so the new text never reaches the file, and the load below
  // leaves the entry out altogether instead of returning it empty.
  ASSERT_TRUE(online::SaveSMSSetup(values, false));
  EXPECT_EQ(Stored("GiveTicketMsg"), Q("edtGiveTicketMsg：值[卡号]"));
  EXPECT_EQ(online::LoadSMSSetup(false).count(Q("edtGiveTicketMsg")), 0u);
}

TEST_F(SMSSetupTest, TheSaveAppliesTheStorageRules) {
  online::TSMSSetupValues values = online::LoadSMSSetup(true);
  // Text that is no number falls back to the default, 4.
  values[Q("edtFormatClientCardByMsg")] = Q("x");
  values[Q("edtClientMinute")] = QString();
  values[Q("edtUnClientMinute")] = QString();
  values[Q("edtNotComeDays")] = Q(" 15 ");
  ASSERT_TRUE(online::SaveSMSSetup(values, true));
  EXPECT_EQ(Stored("FormatClientCardByMsg"), Q("4"));
  EXPECT_EQ(Stored("ClientMinute"), Q("0"));
  EXPECT_EQ(Stored("UnClientMinute"), Q("0"));
  EXPECT_EQ(Stored("NotComeDays"), Q("15"));
  // An empty time is written as an empty value; a key left out would read "<missing>".
  EXPECT_EQ(Stored("BirthDaySendTime"), QString());

  // An empty expiry day box stops the save after the keys before it.
  values[Q("edtClientMatureDays")] = QString();
  values[Q("edtBirthDayMsg")] = Q("生日好");
  values[Q("edtClientAddDayMsg")] = Q("欢迎");
  // The keys are written one after another and not rolled back: a false result can leave the file
  // partly updated, here with the birthday text new and the text after the expiry days old.
  EXPECT_FALSE(online::SaveSMSSetup(values, true));
  EXPECT_EQ(Stored("BirthdayMsg"), Q("生日好"));
  EXPECT_NE(Stored("ClientAddDayMsg"), Q("欢迎"));
}

TEST_F(SMSSetupTest, TheHandOverChoiceSwitchesTheTemplateBothWays) {
  const QString standard = TAppInfo().HandOverMsg();
  const QString all = online::SwitchHandOverTemplate(standard, true);
  EXPECT_TRUE(all.startsWith(Q("交班提示:  实收现金[实收现金]"))) << all.toStdString();
  // Switching there and back must give the standard text again, character for character.
  EXPECT_EQ(online::SwitchHandOverTemplate(all, false), standard);
}

TEST_F(SMSSetupTest, TheWindowLoadsSwitchesItsBoxesAndSaves) {
  // Stored before the window is built, since the window reads the file as it opens. Only the time
  // is written, yet the box is ticked below: the switch follows from a time being present.
  TAppInfo().SetNotComeDaysTime(Q("09:30:00"));
  TSystemSetupForm form;
  EXPECT_EQ(form.windowTitle(), Q("短信设置"));
  EXPECT_EQ(form.pgcSetup->count(), 8);
  EXPECT_EQ(form.pgcSetup->tabText(form.pgcSetup->currentIndex()), Q("会员提醒"));
  auto check = [&](const char* aName) { return qobject_cast<QCheckBox*>(form.Control(Q(aName))); };
  auto edit = [&](const char* aName) { return qobject_cast<QLineEdit*>(form.Control(Q(aName))); };
  // Opening: off switches disable their boxes, except the birthday days.
  EXPECT_FALSE(check("chkIsBirthDaySend")->isChecked());
  EXPECT_FALSE(edit("cxTime")->isEnabled());
  EXPECT_TRUE(edit("edtBirthDayDays")->isEnabled());
  EXPECT_TRUE(check("chkIsNotComeDaysSend")->isChecked());
  EXPECT_EQ(edit("cxTime2")->text(), Q("09:30:00"));
  EXPECT_TRUE(edit("edtNotComeDays")->isEnabled());
  EXPECT_FALSE(edit("edtClientMinute")->isEnabled());
  EXPECT_TRUE(form.rbCurUser->isChecked());
  form.show();
  EXPECT_FALSE(SaveScreenshot(&form, Q("sms_setup_form")).isEmpty());

  // Switching: unticking clears the time and disables both boxes.
  check("chkIsNotComeDaysSend")->click();
  EXPECT_TRUE(edit("cxTime2")->text().isEmpty());
  EXPECT_FALSE(edit("edtNotComeDays")->isEnabled());
  check("chkIsClientNotComeDestine")->click();
  EXPECT_TRUE(edit("edtClientMinute")->isEnabled());
  form.rbAllUser->click();
  EXPECT_TRUE(edit("edtHandOverMsg")->text().startsWith(Q("交班提示:  实收现金")));
  form.rbCurUser->click();
  EXPECT_EQ(edit("edtHandOverMsg")->text(), TAppInfo().HandOverMsg());

  // Each day and minute box checks itself when left.
  edit("edtClientMatureDays")->clear();
  // Called directly, so the check does not depend on focus moving. An empty expiry day box becomes
  // 1, which also keeps the save below from stopping at it.
  form.NumberBoxExit(edit("edtClientMatureDays"));
  EXPECT_EQ(edit("edtClientMatureDays")->text(), Q("1"));
  {
    TDialogAnswerer boxes;
    boxes.Answer(1);
    edit("edtBirthDayDays")->setValidator(nullptr);
    // All digits, but beyond the 32-bit limit of 2147483647, so it does not read as an integer.
    edit("edtBirthDayDays")->setText(Q("99999999999"));
    form.NumberBoxExit(edit("edtBirthDayDays"));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text, Q("请输入整数!"));
    // Put right before the save, which must store this 3.
    edit("edtBirthDayDays")->setText(Q("3"));
  }

  form.bbtnSaveSMSSetup->click();
  EXPECT_TRUE(form.bbtnSaveSMSSetup->isEnabled());
  // Unticking cleared the box, so the save overwrites the stored 09:30:00 with an empty value.
  EXPECT_EQ(Stored("NotComeDaysTime"), QString());
  EXPECT_EQ(Stored("IsClientNotComeDestine"), Q("1"));
  EXPECT_EQ(Stored("ClientMatureDays"), Q("1"));
  EXPECT_EQ(Stored("BirthDayDays"), Q("3"));
  EXPECT_EQ(Stored("IsSendAllUser"), Q("0"));

  // A day box that cannot be read: the save says so.
  TDialogAnswerer boxes;
  // The answer is queued before the click, because the message box opens inside it. This answerer
  // is new, so its call count starts at zero.
  boxes.Answer(1);
  edit("edtLimitMoney")->setValidator(nullptr);
  edit("edtLimitMoney")->setText(Q("abc"));
  form.bbtnSaveSMSSetup->click();
  ASSERT_EQ(boxes.Calls().size(), 1u);
  EXPECT_EQ(boxes.Calls()[0].text, Q("保存发生异常 请检查文件属性是否是只读!"));
  // The button must be usable again after a failed save as well as after a good one.
  EXPECT_TRUE(form.bbtnSaveSMSSetup->isEnabled());
}

TEST_F(SMSSetupTest, WithoutTheTicketListTheGiftTicketPairIsHidden) {
  // Changed before the window is built, overriding the true from SetUp; TearDown restores the
  // saved value.
  SystemParameter.IsWithTicketBrowse = false;
  TSystemSetupForm form;
  form.show();
  EXPECT_TRUE(form.Control(Q("chkIsGiveTicketSend"))->isHidden());
  EXPECT_TRUE(form.Control(Q("edtGiveTicketMsg"))->isHidden());
}

}  // namespace sms_setup_test
