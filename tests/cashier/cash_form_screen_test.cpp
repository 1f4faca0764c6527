// The cashier window with a bill at the screen it is designed for
// (1024x768): every control inside and whole, readable grids, and a
// screenshot.
#include <QTest>
#include <functional>
#include <memory>

#include "cashier/cash_form.h"
#include "checkout/cash_form_options.h"
#include "cashier/cashier_module.h"
#include "cashier/edit_consume_form.h"
#include "cashier/wait_evaluation_form.h"
#include "checkout/bill_session.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "roomboard/room_board_cashier.h"
#include "tests/cashier/cashier_release.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"

namespace {

// Opens the cashier window on a stored two-line bill, and its line dialogs on their own, and
// checks that their controls fit and their columns and dates can be read. The fixture installs the
// cashier on the shared bill session before each test and releases it afterwards, then removes the
// bill's rows. Problems are gathered as lists of texts, so a failure prints every one found.
class CashFormScreenTest : public TReceptionTest {
 protected:
  void SetUp() override {
    TReceptionTest::SetUp();
    InstallDefaultCashierOn(FBill);
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the cashier is released while the base fixture and the bill's rows
    // still exist.
    ReleaseInstalledCashier();
    // Technicians and lines are deleted before the bill they refer to.
    Sql(QStringLiteral("DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID = 'S-W1'; DELETE FROM T_CONSUME WHERE "
                       "F_RECEIVEID = 'S-W1'; DELETE FROM T_RECEIVE WHERE F_ID = 'S-W1';"));
    TReceptionTest::TearDown();
  }
};

TEST_F(CashFormScreenTest, ABillFitsTheDesignScreen) {
  // Created before the window opens so that it records any message box; the test ends by requiring
  // that there was none.
  TDialogAnswerer answers;
  ASSERT_EQ(OpenTestBill(QStringLiteral("S-W1"), QStringLiteral("001-R109"), QString(),
                         {{QStringLiteral("S-W1-L1"), QStringLiteral("D001"), QStringLiteral("001-DA06")},
                          {QStringLiteral("S-W1-L2"), QStringLiteral("D008"), QString()}})
                .first,
            0);
  RequireService<TRoomBoardCashier>().OpenCashForm(QStringLiteral("S-W1"), QStringLiteral("001-R109"), QString());
  ASSERT_TRUE(CashForm);
  // The layout checks mean little on an empty grid, so the test stops here unless both lines were
  // loaded.
  ASSERT_EQ(FBill.cdsConsume->RecordCount(), 2);
  const QStringList unfit = FitProblems(CashForm, true), unreadable = UnreadableColumnsAndDates(CashForm);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
  EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
  SaveScreenshot(CashForm, QStringLiteral("cash_form_bill_1024x768"));
  EXPECT_TRUE(GrowsWith(CashForm));
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

// The cashier's line dialogs there too.
TEST_F(CashFormScreenTest, LineDialogsFitTheDesignScreen) {
  TDialogAnswerer answers;
  // Holds factories, not windows, so each dialog is built only when its turn comes.
  const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows{
      {"TEditConsumeForm", [this] { return new TEditConsumeForm(FBill); }},
      {"TWaitEvaluationForm", [] { return new TWaitEvaluationForm([] {}); }},
  };
  for (const auto& [name, make] : windows) {
    // Owns the dialog for one pass of the loop, so it is destroyed before the next one is made.
    std::unique_ptr<QWidget> form(make());
    const QStringList unfit = FitProblems(form.get(), false), unreadable = UnreadableColumnsAndDates(form.get());
    EXPECT_TRUE(unfit.isEmpty()) << name << "\n" << unfit.join(u'\n').toStdString();
    EXPECT_TRUE(unreadable.isEmpty()) << name << "\n" << unreadable.join(u'\n').toStdString();
  }
}

}  // namespace
