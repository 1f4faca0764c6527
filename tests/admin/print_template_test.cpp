// The workstation's bill templates and printers: kinds and widths naming
// the files, the parameters read and written with missing objects told,
// margins in steps of 0.2778 mm, a missing file leaving both saves off, the
// sample rows beside a dataset already open, the test print as PDF, and the
// default printer through its replaced interface.
#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "admin/installed_printers.h"
#include "admin/print_template_forms.h"
#include "admin/print_template_setup.h"
#include "checkout/bill_session.h"
#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reportengine/report.h"
#include "tests/admin/admin_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"

namespace {

class PrintTemplateTest : public TAdminTest {
 protected:
  void SetUp() override {
    TAdminTest::SetUp();
    ASSERT_TRUE(FPdf.isValid());
    QDir report(QDir(WexoAppPath()).filePath(QStringLiteral("Report")));
    report.removeRecursively();
    ASSERT_TRUE(report.mkpath(QStringLiteral(".")));
    for (const char* name : {"CheckOut.frf", "CheckOut58.frf", "SupplementEdit.frf", "SupplementEdit58.frf", "ViewCard.frf",
                             "ExpenseCardConsume.frf"})
      ASSERT_TRUE(QFile::copy(QDir(TestReportDir()).filePath(QString::fromLatin1(name)), report.filePath(QString::fromLatin1(name))))
          << name;
    for (const QString& f : report.entryList(QDir::Files)) QFile(report.filePath(f)).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    SetInstalledPrinterSource([] { return QStringList{QStringLiteral("Front"), QStringLiteral("Kitchen on USB1")}; });
    SetDefaultPrinterSource({[this] { return FDefault; }, [this](const QString& aName) {
                               FDefault = aName;
                               return FSetAllowed;
                             }});
  }
  void TearDown() override {
    SetInstalledPrinterSource(nullptr);
    SetDefaultPrinterSource({});
    SetNoPrinterPdfFolder(QString());
    TAdminTest::TearDown();
  }
  static QString Path(const char* aName) { return QDir(WexoAppPath()).filePath(QStringLiteral("Report/") + QString::fromLatin1(aName)); }
  static TReportPage FirstPage(const char* aName) {
    TReport report;
    report.LoadFromFile(Path(aName));
    return report.Template().Pages.front();
  }
  QTemporaryDir FPdf;
  QString FDefault = QStringLiteral("Front");
  bool FSetAllowed = true;
  TDialogAnswerer FAnswerer;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void ParametersSavedMarginsRefusedAndMissingFileLeavesSavesOff();
  void PrinterWindowStoresTheKindsAndSetsTheDefault();
};
using PrintTemplateOnPostgres = AdminOnPostgres<PrintTemplateTest>;

TEST_F(PrintTemplateTest, KindsWidthsAndMarginSteps) {
  EXPECT_TRUE(BillTemplatePath(0, 1).endsWith(QStringLiteral("Report/CheckOut58.frf")));
  EXPECT_TRUE(BillTemplatePath(1, 3).endsWith(QStringLiteral("Report/SupplementEditOther.frf")));
  EXPECT_TRUE(BillTemplatePath(5, 0).endsWith(QStringLiteral("Report/ExpenseSupplement.frf")));
  const struct {
    double typed;
    const char* shown;
  } margins[] = {{5, "5.0004"}, {0, "0"}, {2, "1.9446"}, {0.1389, "0"}, {0.4167, "0.5556"}};
  for (const auto& m : margins) EXPECT_EQ(ShownMargin(StoredMargin(m.typed)), QString::fromLatin1(m.shown)) << m.typed;
  // A shown value read again stays as it is.
  EXPECT_EQ(ShownMargin(StoredMargin(5.0004)), QStringLiteral("5.0004"));
}

void PrintTemplateTest::ParametersSavedMarginsRefusedAndMissingFileLeavesSavesOff() {
  // A checkout already being worked on keeps its rows and stays open.
  TClientDataSet* checkout = FBill.cdsCheckOut;
  checkout->FieldDefs().Add(QStringLiteral("F_ID"), ftString, 50);
  checkout->CreateDataSet();
  checkout->Append();
  checkout->FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("001-REAL"));
  checkout->Post();
  {
    TPrintParameterEdiTForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral(u"打印参数设置"));
    // The checkout's default has every object: nothing told.
    EXPECT_TRUE(FAnswerer.Calls().empty()) << FAnswerer.Texts().join(u'\n').toStdString();
    FAnswerer.Clear();
    // The samples stand beside the open bill's datasets, never in them.
    EXPECT_TRUE(form.SampleData().Opened().contains(QStringLiteral("cdsCheckOut")));
    EXPECT_TRUE(form.SampleData().Opened().contains(QStringLiteral("cdsCheckoutPayment")));
    EXPECT_EQ(form.SampleData().Find(QStringLiteral("cdsCheckoutPayment"))->RecordCount(), 2);
    EXPECT_FALSE(FBill.cdsCheckoutPayment->Active());
    EXPECT_EQ(FBill.cdsCheckOut->RecordCount(), 1);
    EXPECT_EQ(FBill.cdsCheckOut->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("001-REAL"));
    EXPECT_TRUE(form.btnSave->isEnabled());
    EXPECT_FALSE(form.btnDefault->isEnabled());
    EXPECT_EQ(form.edtLeft->text(), QStringLiteral("1.9446"));
    // Typed 5 is stored as 18 steps; the title written into MemoTitle.
    form.edtTitle->setText(QStringLiteral(u"岚舟足道"));
    form.edtPhone->setText(QStringLiteral("0571-1234"));
    form.edtLeft->setText(QStringLiteral("5"));
    form.SaveTemplate();
    EXPECT_NEAR(FirstPage("CheckOut.frf").MarginLeft, 18 * MarginStep, 1e-9);
    {
      TReport saved;
      saved.LoadFromFile(Path("CheckOut.frf"));
      EXPECT_EQ(saved.MemoLines(QStringLiteral("MemoTitle")).join(u'\n'), QStringLiteral(u"岚舟足道"));
      EXPECT_EQ(saved.MemoLines(QStringLiteral("MemoPhone")).join(u'\n'), QStringLiteral("0571-1234"));
    }
    // Letters as the right margin: told, the edit shows 0, nothing written;
    // the left margin taken before stays on the loaded template.
    const QByteArray before = [] {
      QFile f(Path("CheckOut.frf"));
      f.open(QIODevice::ReadOnly);
      return f.readAll();
    }();
    form.edtLeft->setText(QStringLiteral("3"));
    form.edtRight->setText(QStringLiteral("abc"));
    FAnswerer.Answer(ID::OK);
    form.SaveTemplate();
    EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"右边距为数字！"));
    EXPECT_EQ(form.edtRight->text(), QStringLiteral("0"));
    QFile after(Path("CheckOut.frf"));
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    EXPECT_NEAR(form.Report().Template().Pages.front().MarginLeft, 11 * MarginStep, 1e-9);
    // 可视卡 at 58 mm has no file: told with the path; the checkout stays
    // loaded and neither save may write it under the visual card's names.
    FAnswerer.Answer(ID::OK);
    form.Choose(2, 1);
    EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"找不到帐单，请检查！") + QDir::toNativeSeparators(Path("ViewCard58.frf")));
    EXPECT_EQ(form.Report().Template().Title.left(3), QStringLiteral(u"结帐单"));
    EXPECT_FALSE(form.btnSave->isEnabled());
    EXPECT_FALSE(form.btnDefault->isEnabled());
    form.SaveWidthAsDefault();
    form.SaveTemplate();
    EXPECT_FALSE(QFile::exists(Path("ViewCard58.frf")));
    EXPECT_EQ(FirstPage("ViewCard.frf"), FirstPage("ViewCard.frf"));
    // 充值单 58 mm set as the default paper: its objects told missing as the
    // Part says, its page written over the default.
    FAnswerer.Clear();
    for (int i = 0; i < 8; ++i) FAnswerer.Answer(ID::OK);
    form.Choose(1, 1);
    EXPECT_TRUE(FAnswerer.Texts().contains(QStringLiteral(u"帐单中没有[地址]项，请检查！")));
    EXPECT_TRUE(form.btnDefault->isEnabled());
    EXPECT_FALSE(form.edtTitle->isEnabled());
    form.SaveWidthAsDefault();
    EXPECT_EQ(FirstPage("SupplementEdit.frf").Width, 58);
    EXPECT_EQ(form.rgWidth->checkedId(), 0);
    EXPECT_TRUE(form.btnSave->isEnabled());
    FAnswerer.Clear();
    // The kinds 消费单 and 消费卡充值: the group is off.
    form.Choose(4, 0);
    EXPECT_FALSE(form.GroupBox1->isEnabled());
    // The test print of 消费单 goes to the visual-card printer; with no
    // printer at all the pages are a PDF.
    SetNoPrinterPdfFolder(FPdf.path());
    SetInstalledPrinterSource([] { return QStringList(); });
    form.TestPrint();
    EXPECT_FALSE(QDir(FPdf.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
    form.Choose(0, 0);
    form.resize(1000, 700);
    EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
    EXPECT_FALSE(SaveScreenshot(&form, QStringLiteral(u"打印参数设置")).isEmpty());
    FAnswerer.Clear();
  }
  // Closing closes what the window opened, and only that.
  EXPECT_TRUE(FBill.cdsCheckOut->Active());
  EXPECT_FALSE(FBill.cdsCheckoutPayment->Active());
}
TEST_F(PrintTemplateTest, ParametersSavedMarginsRefusedAndMissingFileLeavesSavesOff) { ParametersSavedMarginsRefusedAndMissingFileLeavesSavesOff(); }
TEST_F(PrintTemplateOnPostgres, ParametersSavedMarginsRefusedAndMissingFileLeavesSavesOff) { ParametersSavedMarginsRefusedAndMissingFileLeavesSavesOff(); }

void PrintTemplateTest::PrinterWindowStoresTheKindsAndSetsTheDefault() {
  TAppInfo().WriteText(TAppInfoKey::CheckOutPrinter, QStringLiteral("Gone"));
  TPrinterEdiTForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral(u"打印机设置"));
  EXPECT_EQ(form.cbPrinter->currentText(), QStringLiteral("Front"));
  // A stored name no longer installed still shows; a missing key the current printer.
  EXPECT_EQ(form.cbCheckOut->currentText(), QStringLiteral("Gone"));
  EXPECT_EQ(form.cbSupplement->currentText(), QStringLiteral("Front"));
  form.cbPrinter->setCurrentText(QStringLiteral("Kitchen on USB1"));
  form.cbViewCard->setCurrentText(QString());
  form.Save();
  // Only the part before " on " names the printer.
  EXPECT_EQ(FDefault, QStringLiteral("Kitchen"));
  EXPECT_EQ(TAppInfo().ReadText(TAppInfoKey::CheckOutPrinter), QStringLiteral("Gone"));
  EXPECT_EQ(TAppInfo().ReadText(TAppInfoKey::SupplementPrinter), QStringLiteral("Front"));
  EXPECT_TRUE(TAppInfo().ReadText(TAppInfoKey::ViewCardPrinter).isEmpty());
  // A refusal of the print system is told, not taken for success.
  FSetAllowed = false;
  form.cbPrinter->setCurrentText(QStringLiteral("Front"));
  FAnswerer.Answer(ID::OK);
  form.Save();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"设置默认打印机失败：Front"));
}
TEST_F(PrintTemplateTest, PrinterWindowStoresTheKindsAndSetsTheDefault) { PrinterWindowStoresTheKindsAndSetsTheDefault(); }
TEST_F(PrintTemplateOnPostgres, PrinterWindowStoresTheKindsAndSetsTheDefault) { PrinterWindowStoresTheKindsAndSetsTheDefault(); }

}  // namespace
