// The line value dialog, the never-started items dialog and the evaluation
// wait under the offscreen platform.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

#include "cashier/edit_consume_form.h"
#include "cashier/not_start_is_free_edit_form.h"
#include "cashier/wait_evaluation_form.h"
#include "checkout/bill_session.h"
#include "checkout/checkout_rows.h"
#include "checkout/client_cash_screen.h"
#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/base_form.h"
#include "foundation/module_registry.h"
#include "platform/message_box_host.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/dialog_answerer.h"

namespace {

using checkout::Money;
using checkout::Str;

// Drives three cashier windows by calling their handlers directly and reading back what they leave
// behind. SetUp gives the session one consume line, L1, with goods G1, amount 1 and price 30, plus
// a goods table that tells packages from plain goods. The tests then vary user rights through the
// global UserPopedom, and let a TDialogAnswerer, queued before the call, reply to the message
// boxes. The two line dialogs work on that line, while the evaluation wait uses no dataset and
// reports through a callback and the registered second screen.
class LineDialogs : public ::testing::Test {
 protected:
  // The dialogs are given this object, while SetUp and the tests reach the line through
  // CurrentBillSession(), so both ways must lead to the same datasets.
  TBillSession FBill;
  void SetUp() override {
    // A new temporary folder becomes the application path for each test, so files kept there by
    // one test are not met by the next.
    FFolder.emplace();
    SetWexoAppPath(FFolder->path());
    // Rights are single characters and right n sits at index n - 1: right 67 is [66] and right 295
    // is [294]. Every right starts as '6'; a test withdraws one by writing '0'.
    UserPopedom = QString(400, u'6');
    TClientDataSet* line = CurrentBillSession()->cdsConsume;
    // CreateDataSet builds the columns from FieldDefs, so the dataset is closed and earlier
    // definitions are dropped before the new list is added.
    line->Close();
    line->FieldDefs().Clear();
    line->FieldDefs().Add(QStringLiteral("F_ID"), ftWideString, 50);
    line->FieldDefs().Add(QStringLiteral("F_GOODSID"), ftWideString, 30);
    line->FieldDefs().Add(QStringLiteral("F_AMOUNT"), ftCurrency);
    line->FieldDefs().Add(QStringLiteral("F_PRICE"), ftCurrency);
    line->FieldDefs().Add(QStringLiteral("F_REMARK"), ftWideString, 100);
    for (const char* f : {"F_CANREBATE", "F_ISPRESENT", "F_ISSTORAGE", "F_ISTIME", "F_NOTSTARTISFREEAMOUNT"})
      line->FieldDefs().Add(QString::fromLatin1(f), ftInteger);
    line->FieldDefs().Add(QStringLiteral("F_MINISTERID"), ftWideString, 50);
    line->FieldDefs().Add(QStringLiteral("F_STARTDATETIME"), ftDateTime);
    line->CreateDataSet();
    line->Append();
    line->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("L1"));
    line->FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(QStringLiteral("G1"));
    line->FieldByName(QStringLiteral("F_AMOUNT"))->SetAsCurrency(Currency(1));
    line->FieldByName(QStringLiteral("F_PRICE"))->SetAsCurrency(Currency(30));
    line->Post();
    TClientDataSet* sale = Cds().cdsVGoodsIsSale();
    sale->Close();
    sale->FieldDefs().Clear();
    sale->FieldDefs().Add(QStringLiteral("F_ID"), ftWideString, 30);
    sale->FieldDefs().Add(QStringLiteral("F_ISPACKAGE"), ftInteger);
    sale->CreateDataSet();
    // G1 is plain goods and P1 is a package; only the refusal of negative amounts needs the
    // difference.
    for (auto [id, package] : {std::pair{"G1", 0}, {"P1", 1}}) {
      sale->Append();
      sale->FieldByName(QStringLiteral("F_ID"))->SetAsString(QString::fromLatin1(id));
      sale->FieldByName(QStringLiteral("F_ISPACKAGE"))->SetAsInteger(package);
      sale->Post();
    }
  }
  TCdsDSSM& Cds() { return FModules.Cds; }

  // Constructed before SetUp overwrites UserPopedom, so it sees the value from before the test.
  TKeptValues FKept{UserPopedom};
  std::optional<QTemporaryDir> FFolder;
  // Members are destroyed in reverse order, so the modules go while the folder above still exists.
  TInstalledModules FModules;
};

// The limit itself passes: 10000 is accepted as an amount and 10000.01 is not, yet the same
// 10000.01 is accepted as a price. A negative number needs right 295, and a package refuses a
// negative amount even with it. A remark skips every numeric rule, although its text here starts
// with -1 and its goods is a package.
TEST_F(LineDialogs, ValueRules) {
  using K = TEditConsumeField;
  struct TCase {
    K field;
    const char* text;
    const char* goods;
    bool right295;
    const char16_t* refusal;
  } cases[] = {
      {K::Amount, "10000", "G1", true, u""},
      {K::Amount, "10000.01", "G1", true, u"数量不能超过10000,请检查!"},
      {K::Price, "10000.01", "G1", true, u""},
      {K::Amount, "-1", "G1", false, u"您没有权限进行改负数量操作!"},
      {K::Price, "-1", "G1", false, u"您没有权限进行改负数量操作!"},
      {K::Price, "-1", "G1", true, u""},
      {K::Amount, "-1", "P1", true, u"套票项目不允许进行改负数量操作!"},
      {K::Amount, "abc", "G1", true, u"[abc]不是有效的数值,请检查!"},
      {K::Remark, "-1 随便什么 10000.01", "P1", false, u""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Written for every case, since the string keeps what the case before it left there.
    UserPopedom[294] = c.right295 ? u'6' : u'0';
    // An empty result means the value is accepted; QString compares a null and an empty string as
    // equal.
    EXPECT_EQ(EditConsumeRefusal(c.field, QString::fromUtf8(c.text), QString::fromLatin1(c.goods)),
              QString::fromUtf16(c.refusal));
  }
}

TEST_F(LineDialogs, TheValueDialogPostsOrRefuses) {
  TDialogAnswerer answers;
  TClientDataSet* line = CurrentBillSession()->cdsConsume;
  UserPopedom[66] = u'0';  // no right 67: 现价 is disabled
  {
    TEditConsumeForm form(FBill);
    EXPECT_EQ(form.windowTitle(), QStringLiteral(u"请输入内容!按回车确定,ESC取消"));
    EXPECT_FALSE(form.rbPrice->isEnabled());
    EXPECT_TRUE(form.rbAmount->isEnabled());
    form.SetField(TEditConsumeField::Amount);
    EXPECT_EQ(form.edtValue->text(), QStringLiteral("1"));
    form.show();
    // Enter with a refused value keeps the window open and the line as it was.
    form.edtValue->setText(QStringLiteral("20000"));
    // The answer has to be queued before the call, because the message box is raised inside it.
    answers.Answer(ID::OK);
    // The argument tells Enter (true) from the button (false) and decides what a refusal does to
    // the window. An accepted value, as the 3 below, closes it with Accepted.
    form.bbtnOKClick(true);
    EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"数量不能超过10000,请检查!"));
    EXPECT_TRUE(form.isVisible());
    form.edtValue->setText(QStringLiteral("3"));
    form.bbtnOKClick(true);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  EXPECT_EQ(Money(line, QStringLiteral("F_AMOUNT")), Currency(3));
  {
    // The button with a refused value ends the window; nothing is posted.
    TEditConsumeForm form(FBill);
    form.SetField(TEditConsumeField::Amount);
    form.show();
    form.edtValue->setText(QStringLiteral("-2"));
    // Withdrawn after the window is open and the text is set, so the right has to be read when the
    // button is pressed.
    UserPopedom[294] = u'0';
    answers.Answer(ID::OK);
    form.bbtnOKClick(false);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  EXPECT_EQ(Money(line, QStringLiteral("F_AMOUNT")), Currency(3));
  // A refusal must not leave the row in edit state, or a later Post could store a half-made
  // change.
  EXPECT_EQ(line->State(), dsBrowse);
  {
    // A remark is saved as typed.
    TEditConsumeForm form(FBill);
    form.rbRemark->click();
    form.show();
    // Right 295 is still '0' from the block above, so this text would be refused as an amount.
    form.edtValue->setText(QStringLiteral(u"-5 不加冰"));
    form.bbtnOKClick(false);
  }
  EXPECT_EQ(Str(line, QStringLiteral("F_REMARK")), QStringLiteral(u"-5 不加冰"));
  EXPECT_EQ(answers.Pending(), 0u);
}

TEST_F(LineDialogs, TheNeverStartedDialogAppliesTheChoiceOnOk) {
  TClientDataSet* line = CurrentBillSession()->cdsConsume;
  // An amount of 2 differs from the flag value 1 and the row count 1, so the checks below cannot
  // pass by mixing them up.
  line->Edit();
  line->FieldByName(QStringLiteral("F_AMOUNT"))->SetAsCurrency(Currency(2));
  line->Post();
  TClientDataSet list;
  CreateNotStartIsFreeList(list);
  list.Append();
  list.FieldByName(QStringLiteral("F_FLAG"))->SetAsInteger(1);
  // F_CONSUMEID holds the F_ID of the consume line, which is how the choice finds its way back to
  // L1.
  list.FieldByName(QStringLiteral("F_CONSUMEID"))->SetAsString(QStringLiteral("L1"));
  list.FieldByName(QStringLiteral("F_GOODSNAME"))->SetAsString(QStringLiteral(u"足浴"));
  list.Post();
  {
    TNotStartIsFreeEdiTForm form(FBill, list);
    EXPECT_EQ(form.windowTitle(), QStringLiteral(u"未做项目处理"));
    EXPECT_EQ(form.lblCount->text(), QStringLiteral(u"合计:1"));
    // The flag goes from 1 to 0 after the form was built, so OK has to read the list as it stands
    // at the click.
    list.Edit();
    list.FieldByName(QStringLiteral("F_FLAG"))->SetAsInteger(0);
    list.Post();
    form.show();
    form.btnOkClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  // The whole amount moves: F_AMOUNT drops from 2 to 0 and F_NOTSTARTISFREEAMOUNT takes the 2.
  EXPECT_EQ(Money(line, QStringLiteral("F_AMOUNT")), Currency());
  EXPECT_EQ(line->FieldByName(QStringLiteral("F_NOTSTARTISFREEAMOUNT"))->AsInteger(), 2);
  {
    // Cancel changes nothing.
    TNotStartIsFreeEdiTForm form(FBill, list);
    form.show();
    form.btnCancel->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  EXPECT_EQ(Money(line, QStringLiteral("F_AMOUNT")), Currency());
}

// A second screen that records the checkouts it is asked to rate.
class TRatingScreen : public TClientCashScreen {
 public:
  void ShowQRCode(const QImage&, const QString&) override {}
  void SetCheckOutID(const QString& aCheckOutID) override { Ids << aCheckOutID; }
  QStringList Ids;
};

TEST_F(LineDialogs, TheEvaluationWaitsForTheSecondScreen) {
  int prints = 0;
  // The form is deleted through a deferred delete event. No event loop runs here, so the event is
  // sent by hand before the results are checked.
  auto flush = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
  // Without a second screen nothing is waited for: the print runs at once.
  {
    auto* form = new TWaitEvaluationForm([&] { ++prints; });
    EXPECT_EQ(WaitEvaluationForm, form);
    form->SetCheckOutID(QStringLiteral("C1"));
    EXPECT_FALSE(form->isVisible());
    flush();
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(WaitEvaluationForm, nullptr);
  }
  TRatingScreen screen;
  // The lambda holds a reference to a local variable, so the registration has to be emptied before
  // this test returns.
  ModuleRegistry().Refill<TClientCashScreenWindow>().Current = [&] { return &screen; };
  // With no waiting time there is no countdown; "完成评价" ends it.
  TAppInfo().SetEffectTimerByCheckOut(0);
  {
    auto* form = new TWaitEvaluationForm([&] { ++prints; });
    form->SetCheckOutID(QStringLiteral("C2"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->lblEvaluationTime->text().isEmpty());
    EXPECT_FALSE(form->tmrEvaluation->isActive());
    form->btnDone->click();
    flush();
  }
  EXPECT_EQ(prints, 2);
  // C1 is missing because no screen was registered then. The empty id after C2 is sent when the
  // evaluation ends.
  EXPECT_EQ(screen.Ids, (QStringList{"C2", ""}));
  // A countdown of two seconds ends by itself.
  TAppInfo().SetEffectTimerByCheckOut(2);
  {
    auto* form = new TWaitEvaluationForm([&] { ++prints; });
    form->SetCheckOutID(QStringLiteral("C3"));
    EXPECT_EQ(form->lblEvaluationTime->text(), QStringLiteral("2"));
    EXPECT_TRUE(form->tmrEvaluation->isActive());
    // The ticks are called by hand instead of waiting: 2 becomes 1, and the second tick ends the
    // wait.
    form->tmrEvaluationTimer();
    EXPECT_EQ(form->lblEvaluationTime->text(), QStringLiteral("1"));
    form->tmrEvaluationTimer();
    flush();
  }
  EXPECT_EQ(prints, 3);
  EXPECT_EQ(screen.Ids.last(), QString());
  ModuleRegistry().Empty<TClientCashScreenWindow>();
}

}  // namespace
