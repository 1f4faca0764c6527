// TCashForm's side of what the cashier's business classes ask of the
// window: the checkout pipeline, the save and line commands and the payment
// commands each call the window through TCashFormHost, and the window hands
// its buttons and menu items to them.
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QLabel>
#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <optional>

#include "devices/service_photo.h"
#include "cashier/cash_bill_commands.h"
#include "cashier/cash_bill_model.h"
#include "cashier/cash_check_out_commands.h"
#include "checkout/cash_check_out_pipeline.h"
#include "cashier/cash_form.h"
#include "cashier/edit_consume_form.h"
#include "cashier/input_check_out_form.h"
#include "cashier/not_start_is_free_edit_form.h"
#include "cashier/wait_evaluation_form.h"
#include "foundation/app_message_box.h"
#include "platform/client_data_set.h"
#include "reception/input_receive_form.h"
#include "reception/pre_pay_form.h"
#include "reception/receive_records.h"
#include "reception/receive_browse_form.h"
#include "reception/receive_merge.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "roomboard/room_tile_list.h"

// Both classes receive this window as their host. The session is dereferenced here, so FSession
// must be set before this call, and the forwarding methods below need it to have run.
void TCashForm::CreateBusinessClasses() {
  FBill = std::make_unique<TCashBillCommands>(*this);
  FCommands = std::make_unique<TCashCheckOutCommands>(*this, *FSession);
}

// ---- the checkout pipeline ----

TCashCheckOutPipeline& TCashForm::Pipeline() { return FCommands->Pipeline(); }

// The camera's trail: a snapshot at the press, the checkout's id once
// stored, and the record closed saved or not.
void TCashForm::CheckOutBegins(const QString& aPayType) {
  const QString action = aPayType == u"挂账" ? QStringLiteral(u"挂账") : QStringLiteral(u"结账");
  TServicePhoto::SendTakeOne();
  // No checkout ID exists at the press, so "-1" takes its place; CheckOutEnded sends the real one
  // after a successful store.
  TServicePhoto::SendSetKeyID(QStringLiteral("-1"), action);
}

void TCashForm::CheckOutEnded(bool aStored, const QString& aCheckOutID) {
  if (aStored) {
    TServicePhoto::SendSetKeyID(aCheckOutID, QStringLiteral("-1"));
    TServicePhoto::SendEndNew(1);
  } else {
    TServicePhoto::SendEndNew(0);
  }
  // Only the window that the global CashForm points to goes on to the next step; the camera record
  // above is closed in either case.
  if (CashForm != this) return;
  ShowCheckOutGoOn();
}

// The member panel follows cdsClient.
void TCashForm::MemberEntered() {}

bool TCashForm::CheckNotStartIsFree() { return FBill->CheckNotStartIsFree(); }

bool TCashForm::SaveReceiveAndConsume(bool aIsCheckOut, bool& ioIsAddReceive, bool aIsNotCalLeast,
                                      const QString& aStartTime) {
  return FBill->SaveReceiveAndConsume(aIsCheckOut, ioIsAddReceive, aIsNotCalLeast, aStartTime);
}

void TCashForm::SetGoodsGridEnabled(bool aEnabled) {
  // Acts on the page shown at the time of the call, so a disable and its later enable must find
  // the same page current.
  if (QWidget* page = pgItem->currentWidget()) page->setEnabled(aEnabled);
}

void TCashForm::DisableCreditButton() { bbtnCredit->setEnabled(false); }

void TCashForm::AddGroupToCheckOut(const QString& aJoinID) {
  TReceiveMerge merge(Session());
  merge.AddToCheckOut(aJoinID, TReceivePriorType::Join);
}

void TCashForm::ShowWaitEvaluation(const QString& aCheckOutID) {
  // One wait form serves successive checkouts: a second call only hands it the new checkout ID.
  // After creation the global WaitEvaluationForm is used, not the local pointer, so the form must
  // have registered itself there by then.
  if (!WaitEvaluationForm) {
    auto* wait = new TWaitEvaluationForm([] {
      // The callback reads the global when it runs instead of capturing this window, which may be
      // gone by then.
      if (CashForm) CashForm->EffectPrint();
    });
    wait->show();
  }
  WaitEvaluationForm->SetCheckOutID(aCheckOutID);
}

void TCashForm::HideWindow() { hide(); }

void TCashForm::ReloadRoomViews() {
  ReloadRoomBoard();
  RefreshReceiveBrowse();
}

// ---- the save and line commands ----

TClientDataSet* TCashForm::ConsumeStop() { return FConsumeStop.get(); }

void TCashForm::InputReceiveNumber(const QString& aCaption) {
  TInputReceiveForm form(Session(), this);
  form.SetInputType(3);
  form.setWindowTitle(aCaption);
  form.exec();
}

bool TCashForm::IsGoodsPageShown() { return pgItem->currentWidget() == tsGoods; }

void TCashForm::FocusGoodsEdit() {
  // Each goods page has its own input box. A disabled box cannot take the focus, so it is left
  // alone.
  QLineEdit* edit = IsGoodsPageShown() ? edtGoodsID : edtTimeGoodsID;
  if (edit->isEnabled()) edit->setFocus();
}

void TCashForm::ShowStartTimePanel(const QString& aDateLabel, const QString& aTime) {
  lblDate->setText(aDateLabel);
  // The time must come as HH:mm:ss, for example 09:05:00; another form gives an invalid QTime.
  // pmiJiaZhongClick formats it that way.
  cxTimeEdit1->setTime(QTime::fromString(aTime, QStringLiteral("HH:mm:ss")));
  // Unticked at each opening, so a tick made for an earlier line does not carry over.
  chkDate->setChecked(false);
  pnl1->show();
}

bool TCashForm::EditConsume(bool aIsPrice) { return ExecEditConsumeForm(Session(), this, aIsPrice); }

bool TCashForm::NotStartIsFree(TClientDataSet& aList) { return ExecNotStartIsFreeEditForm(Session(), this, aList); }

// ---- the payment commands ----

bool TCashForm::RunSaveReceiveAndConsume() { return FBill->SaveReceiveAndConsume(false); }

void TCashForm::SetControlEnabled(const QString& aName, bool aEnabled) {
  // findChild looks only at descendants, so the window's own name needs this test. A name that
  // matches nothing is ignored.
  if (objectName() == aName) {
    setEnabled(aEnabled);
    return;
  }
  if (QWidget* w = findChild<QWidget*>(aName)) w->setEnabled(aEnabled);
}

void TCashForm::ShowPriorPanel(bool aShow, const QString& aText) {
  // An empty text leaves the previous notice in the label, so the panel can be hidden or shown
  // again without repeating it.
  if (!aText.isEmpty()) lblNotice->setText(aText);
  pnlPriorNotice->setVisible(aShow);
}

void TCashForm::SetPrintExpenseCardVisible(bool aVisible) { cbPrintExpenceCard->setVisible(aVisible); }
bool TCashForm::IsPrintExpenseCardChecked() { return cbPrintExpenceCard->isChecked(); }
void TCashForm::SetTicketColumnReadOnly(bool aReadOnly) { FTicketColumnReadOnly = aReadOnly; }

int TCashForm::ShowInputCheckOutForm(TInputCheckOutRules& aRules) {
  // The leading :: reaches the free function, which this method's own name would otherwise hide.
  return ::ShowInputCheckOutForm(aRules, this, grdDetail);
}

void TCashForm::ShowInputReceiveForm(int aInputType) { ShowInputReceive(aInputType); }

bool TCashForm::InputReceiveOnNewBill() const { return cbInputReceive->isChecked(); }

void TCashForm::SetInputReceiveOnNewBill(bool aValue) {
  // Stored at once, so the choice does not depend on how the window is closed later.
  cbInputReceive->setChecked(aValue);
  StoreOptions();
}

void TCashForm::ShowMergeForm(int aKind, const QString& aValue, bool aUseHandBrand) {
  // The window's flag is only ever switched on here; false leaves it as it was, while the dialog
  // takes the value either way.
  if (aUseHandBrand) SetIsUseHandBrand(true);
  TInputReceiveForm form(Session(), this);
  form.SetInputType(1);
  form.SetIsUseHandBrand(aUseHandBrand);
  // The checkout's kinds (0 hand tag, 1 room, 2 bill, 3 group) as the
  // finder's search kinds.
  static const TReceivePriorType kinds[] = {TReceivePriorType::HandBrand, TReceivePriorType::Room,
                                            TReceivePriorType::Bill, TReceivePriorType::Join};
  // The table order must match the checkout's numbers: 2 picks Bill, 3 picks Join. With -1 or
  // another number outside 0 to 3 the dialog keeps its own kind.
  if (aKind >= 0 && aKind <= 3) form.SetKind(kinds[aKind]);
  if (!aValue.isEmpty()) {
    // The kind is set before the value is merged, and both before exec, so the dialog opens with
    // the bill already added.
    form.edtValue->setText(aValue);
    form.AddToCheckOut();
  }
  // The cashier shows the bills gathered, and what stops their checkout
  // (the prior-checkout panel) stays in sight after the dialog.
  if (isVisible() && isMinimized()) showNormal();
  ShowCashForm(*this);
  form.exec();
  // The lines' colours mark the merge only while the finder shows.
  grdDetail->viewport()->update();
}

void TCashForm::ShowPrePayForm(const QString& aReceiveID) {
  TPrePayForm form(Session(), this);
  form.ReceiveID = aReceiveID;
  form.exec();
}

void TCashForm::ShowRoomStateBoard() { OpenRoomStateBoard(this, false); }
void TCashForm::ShowReceiveBrowse() { OpenReceiveBrowseForm(nullptr); }

void TCashForm::RefreshReceiveBrowse() {
  // The global pointer is null while no such window is open; then there is nothing to reload.
  if (ReceiveBrowseForm) ReceiveBrowseForm->LoadDataSource();
}

bool TCashForm::IsRoomBoardOpen(bool aWithFilter) {
  return aWithFilter ? RoomStateWithFilterForm != nullptr : RoomStateForm != nullptr;
}

void TCashForm::ReloadRoomBoard() {
  // Both boards are reloaded through their common base, each only when it exists, so either, both
  // or neither may be open.
  if (RoomStateForm) static_cast<TRoomBoardForm*>(RoomStateForm)->LoadDataSource();
  if (RoomStateWithFilterForm) static_cast<TRoomBoardForm*>(RoomStateWithFilterForm)->LoadDataSource();
}

// ---- the line menu ----

void TCashForm::ApplyLineMenuState() {
  // No value means the bill has no line; the actions then keep the state they had.
  const std::optional<TConsumeMenuState> m = FBill->pmConsumePopup();
  if (!m) return;
  // Only actions given a checked value become checkable; the others get their enabled state alone.
  // An action missing from the menu is skipped.
  auto set = [this](const char* name, bool enabled, std::optional<bool> checked = std::nullopt) {
    QAction* a = pmConsume->findChild<QAction*>(QLatin1String(name));
    if (!a) return;
    a->setEnabled(enabled);
    if (checked) {
      a->setCheckable(true);
      a->setChecked(*checked);
    }
  };
  set("pmiIsPresent", m->IsPresentEnabled, m->IsPresentChecked);
  set("pmiIsStorage", m->IsStorageEnabled, m->IsStorageChecked);
  set("pmiPrice", m->PriceEnabled);
  set("pmiAmount", m->AmountEnabled);
  set("pmiDelete", m->DeleteEnabled);
  set("pmiReturnConsume", m->ReturnEnabled);
}

void TCashForm::RunLineMenuItem(const QString& aName) {
  using TCommand = void (TCashBillCommands::*)();
  // Pairs the menu action's object name with the command it runs. A new item needs an entry here,
  // since a name not in the table does nothing.
  static const std::pair<const char*, TCommand> commands[] = {
      {"pmiJiaZhong", &TCashBillCommands::pmiJiaZhongClick},
      {"pmmiCanelStartTime", &TCashBillCommands::pmmiCanelStartTimeClick},
      {"pmiAddClockConsume", &TCashBillCommands::pmiAddClockConsumeClick},
      {"pmiEndConsume", &TCashBillCommands::pmiEndConsumeClick},
      {"pmiAllDone", &TCashBillCommands::pmiAllDoneClick},
      {"pmiCannelEndConsume", &TCashBillCommands::pmiCannelEndConsumeClick},
      {"pmiWorkerConsumePrint", &TCashBillCommands::pmiWorkerConsumePrintClick},
      {"pmiIsPresent", &TCashBillCommands::pmiIsPresentClick},
      {"pmiIsStorage", &TCashBillCommands::pmiIsStorageClick},
      {"pmiInputWorker", &TCashBillCommands::pmiInputWorkerClick},
      {"pmiPrice", &TCashBillCommands::pmiPriceClick},
      {"pmiAmount", &TCashBillCommands::pmiAmountClick},
      {"pmiDelete", &TCashBillCommands::pmiDeleteClick},
      {"pmiReturnConsume", &TCashBillCommands::pmiReturnConsumeClick}};
  for (const auto& [name, command] : commands) {
    if (aName != QLatin1String(name)) continue;
    // Brings the actions in line with the current bill line before the command can change or
    // delete it.
    ApplyLineMenuState();
    ((*FBill).*command)();
    return;
  }
}
