// The reception windows on the demo shop at the screen they are designed
// for (1024x768): each fits it with every control whole, and its grids and
// date boxes read as the shop reads them.
#include <QTest>
#include <QRadioButton>
#include <QTableView>
#include <functional>
#include <map>
#include <string>
#include <memory>

#include "reception/disconnect_receive_form.h"
#include "reception/combination_receive_form.h"
#include "reception/entry_statistic_form.h"
#include "reception/fast_invoice_form.h"
#include "reception/gratist_consume_edit_form.h"
#include "reception/input_receive_form.h"
#include "reception/pre_pay_form.h"
#include "reception/receive_change_form.h"
#include "reception/receive_over_time_form.h"
#include "reception/receive_timing_locking_form.h"
#include "reception/worker_input_consume_form.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/window_fit.h"

namespace {

// Runs on the shared reception fixture, whose bill FBill is passed to the windows that need one.
// The single test builds the windows one after another from a table of factories, loads bills into
// two of them, and collects layout and readability problems per window.
class ReceptionScreenTest : public TReceptionTest {};

template <class T>
std::function<QWidget*()> Make() {
  // The window is built only when the factory is called, so filling the table creates no widgets.
  // The caller owns the result.
  return [] { return new T; };
}
// A window of the open bill.
template <class T>
std::function<QWidget*()> Make(TBillSession& aBill) {
  // Captures the caller's session by reference, so the session must outlive the factory and the
  // window. The fixture's FBill does.
  return [&aBill] { return new T(aBill); };
}

TEST_F(ReceptionScreenTest, EveryWindowFitsAndReads) {
  const std::vector<std::pair<const char*, std::function<QWidget*()>>> windows{
      {"TInputReceiveForm", Make<TInputReceiveForm>(FBill)},
      {"TFastInvoiceForm", Make<TFastInvoiceForm>()},
      {"TWorkerInputConsumeForm", Make<TWorkerInputConsumeForm>()},
      {"TGratistConsumeEdiTForm", Make<TGratistConsumeEdiTForm>(FBill)},
      {"TReceiveChangeForm", Make<TReceiveChangeForm>(FBill)},
      {"TDisconnectReceiveForm", Make<TDisconnectReceiveForm>()},
      {"TPrePayForm", Make<TPrePayForm>(FBill)},
      {"TReceiveOverTimeForm", Make<TReceiveOverTimeForm>()},
      {"TEntryStatisticForm", Make<TEntryStatisticForm>()},
      {"TCombinationReceiveForm", Make<TCombinationReceiveForm>()},
      {"TReceiveTimingLockingForm", Make<TReceiveTimingLockingForm>()},
  };
  // The split and group windows get the demo shop's bills on rooms 105 and 106.
  const std::map<std::string, std::function<void(QWidget*)>> withBill{
      {"TCombinationReceiveForm",
       [](QWidget* w) {
         auto* form = static_cast<TCombinationReceiveForm*>(w);
         form->AddReceive(QStringLiteral("001-R105"), 1);
         form->AddReceive(QStringLiteral("001-R106"), 1);
       }},
      {"TDisconnectReceiveForm",
       [](QWidget* w) {
         auto* form = static_cast<TDisconnectReceiveForm*>(w);
         // The id below is a bill's, not a room's or a tag's, so the bill choice is ticked first.
         form->rbReceive->setChecked(true);
         form->SetHandBrandAndRoomId(QStringLiteral("D-R0005"));
       }},
  };
  for (const auto& [name, make] : windows) {
    // Fresh for each window and declared before it, so it outlives the window's destructor.
    TDialogAnswerer answers;
    std::unique_ptr<QWidget> form(make());
    if (auto load = withBill.find(name); load != withBill.end()) {
      load->second(form.get());
      // One filled grid is enough. This shows that the bills really loaded, so the checks below do
      // not run on empty lists.
      bool rows = false;
      for (QTableView* grid : form->findChildren<QTableView*>()) rows = rows || (grid->model() && grid->model()->rowCount() > 0);
      EXPECT_TRUE(rows) << name;
    }
    const QStringList unfit = FitProblems(form.get(), false);
    // EXPECT rather than ASSERT, so one bad window does not hide the problems of those after it.
    EXPECT_TRUE(unfit.isEmpty()) << name << "\n" << unfit.join(u'\n').toStdString();
    const QStringList unreadable = UnreadableColumnsAndDates(form.get());
    EXPECT_TRUE(unreadable.isEmpty()) << name << "\n" << unreadable.join(u'\n').toStdString();
  }
}

}  // namespace
