// The card reader window: its four pages (screenshots), the panels by
// reader kind, reading and writing by hand, saving the settings, the batch
// numbers and the batch writer that never overwrites a written card, the
// visual-card template.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "cards/card_numbers.h"
#include "cards/forms/cards_module.h"
#include "cards/forms/icard_form.h"
#include "cards/icard_reader.h"
#include "cards/simulated_cards.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "reportengine/report.h"
#include "tests/cards/cards_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"

namespace {

// Each test gets its own temporary folder as the application path, so its System.ini starts with
// only the keys written in SetUp. The simulated reader is shared by the whole process, hence the
// reset both before and after a test: a card left on it would otherwise be found by the next
// window.
class CardWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    SetWexoAppPath(FDir.path());
    SimulatedCardReader().Reset();
    Set("Simulated", "1");
    Set("Key", "3");
  }
  // Runs while FDir still exists; the path is cleared here because the folder is removed when the
  // fixture is destroyed.
  void TearDown() override {
    SimulatedCardReader().Reset();
    SetWexoAppPath(QString());
  }
  void Set(const char* aKey, const char* aValue) {
    TIniFile(FDir.filePath(Q("System.ini"))).WriteString(Q("ICard"), Q(aKey), Q(aValue));
  }
  // Returns "?" for a key that is absent, so a test can tell a key that was never written from one
  // saved as empty.
  QString Get(const char* aKey) {
    return TIniFile(FDir.filePath(Q("System.ini"))).ReadString(Q("ICard"), Q(aKey), Q("?"));
  }
  QTemporaryDir FDir;
  TDialogAnswerer FAnswers;
};

TEST_F(CardWindow, PagesPanelsAndScreenshots) {
  // The card must lie on the reader before the window is built: the search message is expected
  // below without any click.
  SimulatedCardReader().PutCard(TSimulatedCard::BlankMifare(0x0A0B0C0D));
  TICardForm form;
  EXPECT_EQ(form.windowTitle(), Q("IC卡操作  4442"));
  ASSERT_EQ(form.pcMain->count(), 4);
  const QStringList captions = {Q("基础设置"), Q("更多设置"), Q("写卡设置"), Q("可视卡")};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(form.pcMain->tabText(i), captions[i]);
  EXPECT_EQ(form.cbType->count(), 7);
  EXPECT_EQ(form.cbType->itemText(4), Q("可视卡TCP300Ⅱ"));
  EXPECT_EQ(form.edtOffset->text(), Q("32"));
  EXPECT_TRUE(form.edtOffset->isReadOnly());
  EXPECT_EQ(form.edtInterval->text(), Q("3"));
  EXPECT_TRUE(form.lbInfo->findItems(Q("寻卡成功"), Qt::MatchExactly).size() == 1);
  // Qt reports children of a window that is not shown as not visible, so the panel checks only
  // mean something after this.
  form.show();
  EXPECT_TRUE(form.pnlCard->isVisible());
  EXPECT_FALSE(form.bbtnRest->isVisible());
  const char* names[] = {"icard_form_base", "icard_form_more", "icard_form_auto", "icard_form_viewcard"};
  for (int i = 0; i < 4; ++i) {
    form.pcMain->setCurrentIndex(i);
    EXPECT_FALSE(SaveScreenshot(&form, Q(names[i])).isEmpty());
  }
  // Widgets on a tab page that is not current also count as not visible, so the first page is
  // brought back before the panels are compared again.
  form.pcMain->setCurrentIndex(0);
  form.cbType->setCurrentIndex(ickViewCardTCP400);
  EXPECT_FALSE(form.pnlCard->isVisible());
  EXPECT_TRUE(form.pnlViewCard->isVisible());
  EXPECT_TRUE(form.bbtnRest->isVisible());
  form.cbType->setCurrentIndex(ickRF330);
  EXPECT_TRUE(form.pnlCard->isVisible());
}

TEST_F(CardWindow, ReadWriteByHandAndSaveSettings) {
  // The test keeps its own pointer to the card, so it can look at the stored block directly and
  // not only through the window.
  auto card = TSimulatedCard::BlankMifare(1);
  SimulatedCardReader().PutCard(card);
  TICardForm form;
  form.edtData->setText(Q("660001"));
  form.bbtnWrite->click();
  EXPECT_EQ(card->Block(2).left(6), QByteArray("660001"));
  EXPECT_TRUE(form.pnlButton->isEnabled());
  // Emptied so that the text found after the read can only have come from the card.
  form.edtData->clear();
  form.bbtnRead->click();
  EXPECT_EQ(form.edtData->text(), Q("660001"));
  EXPECT_EQ(form.lbInfo->item(form.lbInfo->count() - 1)->text(), Q("data:660001"));
  // The settings page writes the keys, the key enciphered; never IDType.
  form.cbIDCompletion->setChecked(true);
  form.edtLength->setText(Q("12"));
  form.edtPassword->setText(Q("A0A1A2A3A4A5"));
  form.bbtnSave->click();
  EXPECT_EQ(Get("IsIDCompletion"), Q("1"));
  EXPECT_EQ(Get("IDLength"), Q("12"));
  EXPECT_EQ(Get("Key"), Q("3"));
  // The stored text must differ from the typed one, while loading the settings further down must
  // give the typed one back.
  EXPECT_NE(Get("Password"), Q("A0A1A2A3A4A5"));
  EXPECT_EQ(Get("IDType"), Q("?"));
  EXPECT_EQ(TICardSettings::Load().Password, Q("A0A1A2A3A4A5"));
  // Reversal follows its box at once.
  form.cbIsReversalCard->setChecked(true);
  // Checked without another click on save: the reader held by the window has already taken the
  // change.
  EXPECT_TRUE(form.Reader().Settings().IsReversalCard);
}

TEST(CardsModule, RegistersTheWindowItsMenuItemAndTheEject) {
  TModuleRegistry registry;
  registry.Register(Q("wexo_cards_forms"), RegisterCardsModule);
  EXPECT_TRUE(registry.HasCommand(Q("mmiICard")));
  EXPECT_NE(registry.Find<TICardWindow>(), nullptr);
  EXPECT_TRUE(registry.HasJobs(TMainFormPoint::EjectVisualCard));
}

TEST(CardNumbers, Batches) {
  struct Case {
    TCardNumberBatch batch;
    QStringList numbers;
    QString message;
  };
  // Takes the values as text, the way the window's boxes supply them; fields not set here keep
  // their defaults.
  auto b = [](const char* amount, const char* prefix, const char* digit, const char* start, const char* skip,
              const char* ending) {
    TCardNumberBatch x;
    x.Amount = Q(amount);
    x.Prefix = Q(prefix);
    x.Digit = Q(digit);
    x.Start = Q(start);
    x.Number1 = Q(skip);
    x.Mantissa1 = Q(ending);
    return x;
  };
  // Digit is the whole length, prefix included: "88" with 6 leaves four places, giving 880001.
  // With skip "4" and ending "3", 880003 and 880004 both drop out and 880005 follows 880002.
  // Starting at 998 with three digits, only 998 and 999 fit; they stay in the list although the
  // message reports the shortage.
  const Case cases[] = {
      {b("3", "88", "6", "1", "4", ""), {Q("880001"), Q("880002"), Q("880003")}, QString()},
      {b("3", "88", "6", "1", "4", "3"), {Q("880001"), Q("880002"), Q("880005")}, QString()},
      {b("5", "", "3", "998", "", ""), {Q("998"), Q("999")}, Q("此卡号长度内的可用卡号数量不足！请检查！")},
      {b("", "88", "6", "1", "", ""), {}, Q("起始编号、卡号长度和数量不能为空!")},
      {b("3", "888", "3", "1", "", ""), {}, Q("卡号长度必须比前缀位数大！")},
      {b("3", "848", "6", "1", "4", ""), {}, Q("前缀中不能有跳过的数！")},
  };
  for (const Case& c : cases) {
    TCardBatchWriter w;
    // 7 is a marker no successful run leaves behind: success sets the index to 1, while a refusal,
    // even one with a partial list, must leave it alone.
    w.FWriteIndex = 7;
    EXPECT_EQ(w.CreateCardNumbers(c.batch), c.message);
    EXPECT_EQ(w.FCardList, c.numbers);
    EXPECT_EQ(w.FWriteIndex, c.message.isEmpty() ? 1 : 7);
  }
}

TEST_F(CardWindow, BatchWriterSkipsWrittenCards) {
  TICardForm form;
  form.edtAmount->setText(Q("2"));
  form.edtDigit->setText(Q("6"));
  form.edtFirst->setText(Q("77"));
  form.edtStart->setText(Q("1"));
  form.btnAutoCreateCardNumber->click();
  EXPECT_EQ(form.lblCurCardID->text(), Q("770001"));
  // A reference to the window's own writer, so FWriteIndex can be followed between ticks. It
  // counts from 1: 1 while 770001 is pending, 2 once that is written.
  TCardBatchWriter& w = form.Writer();
  form.btnAutoWriteCard->click();
  EXPECT_TRUE(form.tmrAutoWriteCard->isActive());
  EXPECT_FALSE(form.btnAutoCreateCardNumber->isEnabled());
  // The interval box holds seconds: its 3 becomes 3000 milliseconds. The ticks below are called by
  // hand, so the test does not wait for them.
  EXPECT_EQ(form.tmrAutoWriteCard->interval(), 3000);
  // No card: the same number waits.
  form.TimerTick();
  EXPECT_EQ(form.lblCurCardID->text(), Q("未找到卡:770001"));
  // A written card is never overwritten.
  auto used = TSimulatedCard::BlankMifare(2);
  // Block 2 is where the window writes the number, so this card reads as neither blank nor 770001.
  used->SetBlock(2, QByteArray("123"));
  SimulatedCardReader().PutCard(used);
  form.TimerTick();
  EXPECT_EQ(form.lblCurCardID->text(), Q("卡号不一致:770001"));
  EXPECT_EQ(used->Block(2).left(3), QByteArray("123"));
  EXPECT_EQ(w.FWriteIndex, 1);
  // A blank card is written and counted once it reads back.
  auto blank = TSimulatedCard::BlankMifare(3);
  SimulatedCardReader().PutCard(blank);
  form.TimerTick();
  EXPECT_EQ(form.lblCurCardID->text(), Q("写卡成功:770001"));
  EXPECT_EQ(w.FWriteIndex, 2);
  EXPECT_TRUE(form.tmrAutoWriteCard->isActive());
  // The card now holds 770001 while 770002 is due, so a card left lying on the reader is refused
  // like any other written one.
  form.TimerTick();  // the same card again
  EXPECT_EQ(form.lblCurCardID->text(), Q("卡号不一致:770002"));
  SimulatedCardReader().PutCard(TSimulatedCard::BlankMifare(4));
  form.TimerTick();
  EXPECT_EQ(form.lblCurCardID->text(), Q("写卡成功:770002"));
  // The end of the round is noticed on the tick after the last write, not during it, and it takes
  // precedence over the mismatch this card would give.
  form.TimerTick();
  EXPECT_EQ(form.lblCurCardID->text(), Q("本轮写卡结束"));
  EXPECT_FALSE(form.tmrAutoWriteCard->isActive());
  EXPECT_TRUE(form.btnAutoCreateCardNumber->isEnabled());
  // Blank is empty or ten bytes 0xFF as the code page reads them.
  EXPECT_TRUE(IsBlankCardText(QString(10, QChar(0xF8F5))));
  // One character short is no longer blank, so such a card would not be written.
  EXPECT_FALSE(IsBlankCardText(QString(9, QChar(0xF8F5))));
  // A bad number input goes to the message box.
  form.edtDigit->clear();
  // The answer has to be queued before the call that opens the box.
  FAnswers.Answer(1);
  form.btnAutoCreateCardNumberClick();
  EXPECT_EQ(FAnswers.Last().text, Q("起始编号、卡号长度和数量不能为空!"));
}

TEST_F(CardWindow, VisualCardTemplate) {
  TICardForm form;
  QString opened;
  // Stands in for the designer and records the path it is asked to open.
  form.OpenDesigner = [&](const QString& aPath) { opened = aPath; };
  FAnswers.Answer(1);
  form.btnDesignClick();
  EXPECT_EQ(FAnswers.Last().text, Q("请设计报表,并保存报表文件到程序目录下ViewCard.fr3"));
  EXPECT_EQ(opened, ViewCardTemplateFile());
  EXPECT_EQ(form.MemberName, Q("测试姓名"));
  EXPECT_EQ(form.CardID, Q("123456789"));
  // The temporary application folder holds no template, so both designing and printing meet a
  // missing file.
  EXPECT_TRUE(form.Reader().Info().contains(Q("报表文件不存在:") + ViewCardTemplateFile()));
  form.cbPrint->setChecked(true);
  form.PrintCard(Q("1"), Q("张三"));
  EXPECT_TRUE(form.Reader().Info().last().startsWith(Q("可视卡报表文件 Report\\ViewCard.fr3 不存在,未打印")));
  // The shipped template prints the dataset "可视卡".
  TReport report;
  // Loaded from the test report folder, since the application folder of this fixture has none.
  report.LoadFromFile(TestReportDir() + Q("/ViewCard.fr3"));
  TClientDataSet card;
  card.FieldDefs().Add(Q("卡号"), ftString, 50);
  card.FieldDefs().Add(Q("姓名"), ftString, 50);
  card.CreateDataSet();
  card.AppendRecord({Variant(Q("880001")), Variant(Q("张三"))});
  // The dataset name and the two field names above must match those used in the template, or the
  // values would not reach the page.
  report.BindDataSet(Q("可视卡"), &card);
  // All texts of the first page are joined, so the checks do not depend on the order of the
  // template's objects.
  const QString page = report.Prepare().PageTexts(0).join(u'|');
  EXPECT_TRUE(page.contains(Q("卡号：880001"))) << page.toStdString();
  EXPECT_TRUE(page.contains(Q("姓名：张三")));
}

}  // namespace
