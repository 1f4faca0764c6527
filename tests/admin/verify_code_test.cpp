// The SMS verification code: drawing, expiry, the resend countdown and the
// SMS hand-off file.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "admin/verify_code.h"
#include "foundation/app_path.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_errors.h"
#include "foundation/wexo_system.h"
#include "platform/gbk.h"
#include "tests/admin/admin_fixture.h"
#include "tests/support/screenshot.h"

namespace {

// Checks the code object and its dialog against a clock and a GUID source that the fixture
// supplies, so expiry and countdown run without waiting and the drawn digits are known. Both
// sources are static on TCVCode: SetUp installs them and TearDown takes them away again. Each
// scenario is a fixture method started by two TEST_F lines, one for each database. Scenarios move
// time with Pass and queue GUIDs in FGuids, then read back results, messages, button states and
// the text file a send leaves.
class VerifyCodeTest : public TAdminTest {
 protected:
  void SetUp() override {
    TAdminTest::SetUp();
    TCVCode::SetClock([this] { return FNow; });
    // Queued GUIDs are used up in order; with the queue empty every draw gives the digits 12345,
    // which the dialog scenario expects in the sent text.
    TCVCode::SetGuidSource([this] { return FGuids.isEmpty() ? QStringLiteral("{12345678-9abc}") : FGuids.takeFirst(); });
    // A file left by an earlier send would let the existence check pass without any sending.
    QFile::remove(WexoAppFile(QStringLiteral("sms.txt")));
  }
  void TearDown() override {
    // The installed lambdas capture this fixture, which gtest destroys after each test, so they
    // must not outlive it.
    TCVCode::SetClock({});
    TCVCode::SetGuidSource({});
    // The flag is shared state; left on, it would make dialogs in later tests send as soon as they
    // are shown.
    ShopParameter.AutoClientVCode = false;
    TAdminTest::TearDown();
  }
  // Verify takes the entry already enciphered, so tests encipher with the same settings key.
  static QString Enciphered(const QString& s) { return TWexoSystem::ZarnEncry(s, SettingsKey()); }
  // Moves the fake clock only; no timer fires through it, so the countdown also needs a call to
  // Tick.
  void Pass(int aSeconds) { FNow = FNow.IncSecond(aSeconds); }
  TDateTime FNow = At(2026, 5, 1, 10, 0, 0);
  QStringList FGuids;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void TheCodeIsTheFirstFiveDigitsOfAGuidAndNeverKeptPlain();
  void AWrongEntryKeepsTheCodeAndElevenWholeMinutesEndIt();
  void TheDialogSendsByTheHandOffFileCountsDownAndVerifies();
  void WithAutomaticCodesShowingTheDialogSendsTheFirstOne();
};
using VerifyCodeOnPostgres = AdminOnPostgres<VerifyCodeTest>;

void VerifyCodeTest::TheCodeIsTheFirstFiveDigitsOfAGuidAndNeverKeptPlain() {
  // Non-digits are skipped and at most five digits kept: the first case drops everything after 5,
  // the second has only two to give.
  const struct {
    const char* guid;
    const char* code;
  } cases[] = {{"{a1b2c3d4-e5f6-7890}", "12345"}, {"{ab1c-d2}", "12"}, {"{9-8-7-6-5-4}", "98765"}};
  for (const auto& c : cases) EXPECT_EQ(DigitsOfGuid(QString::fromLatin1(c.guid)), QString::fromLatin1(c.code));
  // A GUID without digits: another is drawn.
  FGuids = {QStringLiteral("{abcdef}"), QStringLiteral("{x7y}")};
  TCVCode code;
  code.Init(QStringLiteral("13800000000"), QStringLiteral("M1"), QStringLiteral("张三"));
  QString plain;
  code.NewCode(plain);
  EXPECT_EQ(plain, QStringLiteral("7"));
  EXPECT_EQ(code.VCode, Enciphered(plain));
  EXPECT_FALSE(code.IsValid());  // not later than the moment it was drawn
  Pass(1);
  EXPECT_TRUE(code.IsValid());
}
TEST_F(VerifyCodeTest, TheCodeIsTheFirstFiveDigitsOfAGuidAndNeverKeptPlain) { TheCodeIsTheFirstFiveDigitsOfAGuidAndNeverKeptPlain(); }
TEST_F(VerifyCodeOnPostgres, TheCodeIsTheFirstFiveDigitsOfAGuidAndNeverKeptPlain) { TheCodeIsTheFirstFiveDigitsOfAGuidAndNeverKeptPlain(); }

void VerifyCodeTest::AWrongEntryKeepsTheCodeAndElevenWholeMinutesEndIt() {
  TCVCode code;
  code.Init(QStringLiteral("13800000000"), QStringLiteral("M1"), QStringLiteral("张三"));
  QString plain;
  code.NewCode(plain);
  QString message;
  // 659 seconds are still ten whole minutes; the one second added further down makes 660, the
  // eleventh, and the code ends.
  Pass(10 * 60 + 59);
  EXPECT_FALSE(code.Verify(QStringLiteral("M1"), Enciphered(QStringLiteral("00000")), message));
  EXPECT_EQ(message, QStringLiteral(u"验证码错误, 请重新输入"));
  // On success the message carries the name handed to Init instead of an error text.
  EXPECT_TRUE(code.Verify(QStringLiteral("M1"), Enciphered(plain), message));
  EXPECT_EQ(message, QStringLiteral(u"张三"));
  Pass(1);
  EXPECT_FALSE(code.Verify(QStringLiteral("M1"), Enciphered(plain), message));
  EXPECT_EQ(message, QStringLiteral(u"验证码已过期, 请重新发送"));
  EXPECT_FALSE(code.IsValid());
  code.Init(QStringLiteral("13800000000"), QStringLiteral("M1"), QStringLiteral("张三"));
  code.NewCode(plain);
  // The right code under another card number fails and empties the ID, unlike a wrong entry, after
  // which the code can still be used.
  EXPECT_FALSE(code.Verify(QStringLiteral("M2"), Enciphered(plain), message));
  EXPECT_EQ(message, QStringLiteral(u"验证码校验失败, 请重新发送"));
  EXPECT_TRUE(code.ID.isEmpty());
}
TEST_F(VerifyCodeTest, AWrongEntryKeepsTheCodeAndElevenWholeMinutesEndIt) { AWrongEntryKeepsTheCodeAndElevenWholeMinutesEndIt(); }
TEST_F(VerifyCodeOnPostgres, AWrongEntryKeepsTheCodeAndElevenWholeMinutesEndIt) { AWrongEntryKeepsTheCodeAndElevenWholeMinutesEndIt(); }

void VerifyCodeTest::TheDialogSendsByTheHandOffFileCountsDownAndVerifies() {
  EXPECT_THROW(TVerifyCodeForm(QStringLiteral("M1"), QString(), QStringLiteral("停卡"), QStringLiteral("张三")),
               EWexoException);
  TVerifyCodeForm form(QStringLiteral("M1"), QStringLiteral("13800000000"), QStringLiteral("停卡"), QStringLiteral("张三"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral(u"验证码"));
  EXPECT_EQ(form.lblOperation->text(), QStringLiteral(u"正在申请[停卡]"));
  // Before a send, "验证" does nothing.
  form.edtCode->setText(QStringLiteral("12345"));
  form.Check();
  EXPECT_NE(form.result(), QDialog::Accepted);
  form.edtCode->clear();
  // The empty field is reported even though nothing has been sent yet.
  form.Check();
  EXPECT_EQ(LastBalloonHintText(), QStringLiteral(u"验证码未填写"));
  form.Send();
  QFile sms(WexoAppFile(QStringLiteral("sms.txt")));
  ASSERT_TRUE(sms.open(QIODevice::ReadOnly));
  EXPECT_EQ(Gbk::decode(sms.readAll()),
            QStringLiteral(u"13800000000\r\n发送内容\r\n{\"sms_template_code\":\"STMS_10\",\"cardid\":\"M1\",\"operation\":"
                           u"\"停卡\",\"code\":\"12345\"}\r\n"));
  EXPECT_FALSE(form.btnSend->isEnabled());
  EXPECT_TRUE(form.Timer2->isActive());
  Pass(1);
  form.Tick();
  EXPECT_EQ(form.btnSend->text(), QStringLiteral(u"重新发送(59)"));
  // The label follows the clock, not the number of ticks: 59 seconds after the send, a single Tick
  // jumps from 59 to 1.
  Pass(58);
  form.Tick();
  EXPECT_EQ(form.btnSend->text(), QStringLiteral(u"重新发送(1)"));
  Pass(1);
  form.Tick();
  EXPECT_EQ(form.btnSend->text(), QStringLiteral(u"重新发送"));
  EXPECT_TRUE(form.btnSend->isEnabled());
  EXPECT_FALSE(form.Timer2->isActive());
  form.show();
  SaveScreenshot(&form, QStringLiteral("verify_code_form"));
  // Only sixty seconds have passed, so the refusal comes from the mismatch and not from expiry.
  form.edtCode->setText(QStringLiteral("54321"));
  form.Check();
  EXPECT_EQ(LastBalloonHintText(), QStringLiteral(u"验证码错误, 请重新输入"));
  form.edtCode->setText(QStringLiteral("12345"));
  form.Check();
  EXPECT_EQ(form.result(), QDialog::Accepted);
}
TEST_F(VerifyCodeTest, TheDialogSendsByTheHandOffFileCountsDownAndVerifies) { TheDialogSendsByTheHandOffFileCountsDownAndVerifies(); }
TEST_F(VerifyCodeOnPostgres, TheDialogSendsByTheHandOffFileCountsDownAndVerifies) { TheDialogSendsByTheHandOffFileCountsDownAndVerifies(); }

void VerifyCodeTest::WithAutomaticCodesShowingTheDialogSendsTheFirstOne() {
  ShopParameter.AutoClientVCode = true;
  TVerifyCodeForm form(QStringLiteral("M1"), QStringLiteral("13800000000"), QStringLiteral("换卡"), QStringLiteral("张三"));
  form.show();
  EXPECT_TRUE(QFile::exists(WexoAppFile(QStringLiteral("sms.txt"))));
  // No Tick has run yet, so the label shows no seconds although the button is already locked.
  EXPECT_EQ(form.btnSend->text(), QStringLiteral(u"重新发送"));
  EXPECT_FALSE(form.btnSend->isEnabled());
}
TEST_F(VerifyCodeTest, WithAutomaticCodesShowingTheDialogSendsTheFirstOne) { WithAutomaticCodesShowingTheDialogSendsTheFirstOne(); }
TEST_F(VerifyCodeOnPostgres, WithAutomaticCodesShowingTheDialogSendsTheFirstOne) { WithAutomaticCodesShowingTheDialogSendsTheFirstOne(); }

}  // namespace
