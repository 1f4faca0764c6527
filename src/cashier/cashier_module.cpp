/*
 * Puts the cashier window behind the service slots that the reception windows, room boards and
 * caller-ID window call. RegisterCashierModule fills the slots and adds two menu commands; calls
 * then land in TCashFormCashierHost, which forwards them to the global CashForm. Calls that need a
 * window get it from EnsureCashForm, while others test CashForm and do nothing without it. A
 * checkout asked for by a board first passes ReleaseCashForm, which frees the old window, and goes
 * on in a new one if that succeeds.
 */
#include "cashier/cashier_module.h"
#include "cashier/read_card_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

#include "cashier/cash_bill_commands.h"
#include "cashier/cash_check_out_commands.h"
#include "cashier/cash_form.h"
#include "cashier/client_cash_form.h"
#include "cashier/many_receive_add_consume_choose_receive_form.h"
#include "checkout/bill_session.h"
#include "checkout/cash_behavior.h"
#include "checkout/open_bill.h"
#include "devices/device_services.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "reception/cashier_host.h"
#include "reception/receive_merge.h"
#include "roomboard/room_board_cashier.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

namespace {

// The reception windows' way into the cashier window.
class TCashFormCashierHost : public TCashierHost {
 public:
  // Returns a reference, so the window has to exist afterwards. The methods that test CashForm
  // instead must not bring up a cashier as a side effect.
  TBillSession& Session() override { return EnsureCashForm().Session(); }
  void LoadHangReceiveCaption(const QString& aReceiveID) override {
    if (CashForm) CashForm->LoadHangReceiveCaption(aReceiveID);
  }
  void AppendConsumeWorkers(const Variant& aPacket) override {
    if (!CashForm) return;
    TClientDataSet* own = CashForm->cdsConsumeWorker();
    // The first packet becomes the whole data set; later packets are appended to the rows already
    // there. Either way the rows end up outside the change log, so they do not count as edits of
    // this window.
    if (!own->Active()) {
      own->SetData(aPacket);
      own->MergeChangeLog();
    } else {
      AppendRowsUnlogged(own, aPacket);
    }
  }
  void RemoveConsumeWorkersOf(const QString& aReceiveID) override {
    if (!CashForm) return;
    TClientDataSet* own = CashForm->cdsConsumeWorker();
    if (!own->Active()) return;
    own->First();
    // Delete makes the following row current, so Next is called just for rows that stay. Calling
    // it after a delete too would skip the second of two neighbouring rows of the same bill.
    while (!own->Eof())
      if (FieldText(own, QStringLiteral("F_RECEIVEID")) == aReceiveID)
        own->Delete();
      else
        own->Next();
    // Folds the deletions into the base data, so they are not kept as pending changes.
    own->MergeChangeLog();
  }
  void SetReceiveID(const QString& aReceiveID) override { EnsureCashForm().SetReceiveID(aReceiveID); }
  void SetIsUseHandBrand(bool aValue) override {
    if (CashForm) CashForm->SetIsUseHandBrand(aValue);
  }
  void SaveCheckOut(const QString& aPayType) override {
    TCashForm& form = EnsureCashForm();
    const QString held = HeldCheckOutPayType(aPayType);
    // The held pay type picks the button that is held during the save; a type that matches none of
    // the four names falls to the bank button.
    QPushButton* button = held == u"现金"    ? form.bbtnCheckOut
                          : held == u"储值卡" ? form.bbtnCheckOutByVIPCard
                          : held == u"挂账"   ? form.bbtnCredit
                          : held == u"other"  ? form.bbtnCheckOutOther
                                              : form.bbtnCheckoutByBank;
    // The lock test may run when the window is already gone, so it goes through a QPointer and
    // then answers false.
    const QPointer<TCashForm> guarded(&form);
    const THeldButton hold(button, [guarded] { return guarded && guarded->Commands().IsLocked(); });
    form.Commands().RunSaveCheckOut(aPayType);
  }
  bool AppendAndSaveReceive(const QString& aRoomID, const QString& aHandBrandID, const QString& aStartTime,
                            QString& oReceiveID, const QString& aJoinID) override {
    TCashForm& form = EnsureCashForm();
    // Opened for another window (quick opening, a transfer's new bill): a
    // hidden cashier stays hidden, also after its first new bill.
    if (!form.isVisible()) form.SetIsShowForm(false);
    return form.Bill().AppendAndSaveReceive(aRoomID, aHandBrandID, aStartTime, oReceiveID, aJoinID);
  }
  void ClearPayOrder() override {
    if (CashForm) CashForm->State().FPayOrderID.clear();
  }
  void ShowReceive(const QString& aReceiveID, bool aIsCheckOut) override {
    TCashForm& form = EnsureCashForm();
    // The mode is set before the bill ID, as in ReopenChangedBill and ModifyWorkers, so it is in
    // place while the bill is being set.
    form.SetIsCheckOut(aIsCheckOut);
    form.SetReceiveID(aReceiveID);
    ShowCashForm(form);
  }
  void ReopenChangedBill(const QStringList& aReceiveIDs, const QString& aChangeRemark) override {
    if (aReceiveIDs.isEmpty()) return;
    TCashForm& form = EnsureCashForm();
    form.SetIsCheckOut(false);
    // The first ID becomes the window's bill and the rest are merged into it: with A, B and C, A
    // is opened and B and C are added. Merging needs the first bill in the session, so this order
    // matters.
    form.SetReceiveID(aReceiveIDs.first());
    for (qsizetype i = 1; i < aReceiveIDs.size(); ++i) TReceiveMerge(form.Session()).AddToCheckOut(aReceiveIDs[i], TReceivePriorType::Bill);
    form.State().FChangeRemark = aChangeRemark;
    ShowCashForm(form);
  }
  void ModifyWorkers(const QString& aReceiveID) override {
    TCashForm& form = EnsureCashForm();
    form.SetIsCheckOut(true);
    form.SetIsModifyWorker(true);
    form.SetReceiveID(aReceiveID);
    ShowCashForm(form);
  }
  void AddToCheckOut(int aType, const QString& aValue, bool aIsElectronHandBrand) override {
    TCashForm& form = EnsureCashForm();
    form.Commands().AddToCheckOut(aType, aValue, aIsElectronHandBrand);
  }
  void InputClient() override {
    TCashForm& form = EnsureCashForm();
    form.State().aCashType = 1;
    form.Commands().InputClient(false, false, 3, true);
  }
  void PrintBill() override {
    // Goes through the button, so printing follows the same path as a click by the operator and is
    // refused while the button is disabled.
    if (CashForm && CashForm->bbtnPrint->isEnabled()) CashForm->bbtnPrint->click();
  }
  void RefreshLines() override {
    // Repaints the grid's visible rows; no data is read again.
    if (CashForm) CashForm->grdDetail->viewport()->update();
  }
  void StartReservationBill(const QString& aClientID, const QString& aRoomID) override {
    TCashForm& form = EnsureCashForm();
    // The empty ID asks for a new bill. The fields below are written just when that left a row to
    // edit and the caller gave a client or a room; an empty argument leaves its field as it was.
    form.SetReceiveID(QString());
    TClientDataSet* r = form.Session().cdsReceive;
    if (!r->Active() || r->IsEmpty() || (aClientID.isEmpty() && aRoomID.isEmpty())) return;
    r->Edit();
    if (!aClientID.isEmpty()) r->FieldByName(QStringLiteral("F_CLIENTID"))->SetAsString(aClientID);
    if (!aRoomID.isEmpty()) r->FieldByName(QStringLiteral("F_ROOMID"))->SetAsString(aRoomID);
    r->Post();
  }
  QString AppendConsume(const QString& aGoodsID, bool aIsAdd, const QString& aFirstWorkerID,
                        const QString& aFirstWorkerHeadShipID, bool aIsFirstWorkerNamed, bool aIsSelfCall,
                        bool aIsRoomCost, const QString& aSatisfyConsumeWorkerID) override {
    return EnsureCashForm().Bill().AppendConsume(aGoodsID, aIsAdd, aFirstWorkerID, aFirstWorkerHeadShipID,
                                                 aIsFirstWorkerNamed, aIsSelfCall, aIsRoomCost, aSatisfyConsumeWorkerID);
  }
  void ShowNewBill() override {
    TCashForm& form = EnsureCashForm();
    form.State().FIsSave = true;
    // Uses the button's own click handler to change to another bill; when the button is disabled,
    // the bill in the window is shown as it is.
    if (form.bbtnChange->isEnabled()) form.bbtnChange->click();
    ShowCashForm(form);
  }
  bool HasUnsavedBill() const override { return CashForm && CashForm->HasUnsavedLines(); }
  bool SaveBill() override {
    // SaveReceiveAndConsume reports through this variable; the caller of SaveBill gets just the
    // success flag.
    bool added = false;
    return EnsureCashForm().SaveReceiveAndConsume(false, added, false, QString());
  }
  void ShowSavedBill() override {
    TCashForm& form = EnsureCashForm();
    form.State().FIsSave = true;
    ShowCashForm(form);
  }
  void CloseCashier() override {
    if (CashForm) CashForm->close();
  }
  bool InputReceiveOnNewBill() const override { return CashForm && CashForm->InputReceiveOnNewBill(); }
  void SetInputReceiveOnNewBill(bool aValue) override {
    if (CashForm) CashForm->SetInputReceiveOnNewBill(aValue);
  }
};

// Frees the cashier window before a checkout in a new one; false keeps it
// (unsaved lines the operator did not save) and brings it to the front: the
// board that asked may hide it.
bool ReleaseCashForm() {
  // SaveBeforeRelease may itself free the window, so the pointer is tested again after it on both
  // paths.
  const QPointer<TCashForm> form = CashForm;
  if (!form) return true;
  if (!form->SaveBeforeRelease()) {
    if (form) ShowCashForm(*form);
    return false;
  }
  // Freed at once, also when closing (or the save) only scheduled it: a late
  // destructor would unbind the engine from the new window.
  if (form) {
    form->close();
    delete form.data();
  }
  return true;
}

// Goes through the service slot to AddToCheckOut, whose EnsureCashForm supplies the window after
// ReleaseCashForm freed the old one. With an empty slot nothing happens.
void CheckOutInNewCashForm(int aType, const QString& aValue, bool aIsElectronHandBrand) {
  if (TCashierHost* cashier = FindService<TCashierHost>()) cashier->AddToCheckOut(aType, aValue, aIsElectronHandBrand);
}

}  // namespace

void InstallCashier(TModuleRegistry& aRegistry) {
  // The registry is given a pointer, so the host is static and outlives this call.
  static TCashFormCashierHost host;
  aRegistry.Fill<TCashierHost>(&host);
  TRoomBoardCashier& board = aRegistry.Fill<TRoomBoardCashier>();
  InstallBoardCashierCommands(board);
  board.OpenCashForm = [](const QString& aReceiveID, const QString& aRoomID, const QString& aHandBrandID) {
    OpenCashForm(aReceiveID, aRoomID, aHandBrandID);
  };
  board.CheckOut = [](int aType, const QString& aValue, bool aIsElectronHandBrand) {
    // If the old window was kept, the checkout is dropped here, and the operator finds the unsaved
    // lines in front.
    if (ReleaseCashForm()) CheckOutInNewCashForm(aType, aValue, aIsElectronHandBrand);
  };
}

// The caller-ID window's ways into the card payment: the number box of the
// open dialog, and a checkout paid by the caller's stored-value card.
void FillCallerCardPayment(TModuleRegistry& aRegistry) {
  TCardPaymentNumberBox& box = aRegistry.Fill<TCardPaymentNumberBox>();
  box.IsOpen = [] { return TReadCardForm::Current() != nullptr; };
  box.EnterMemberID = [](const QString& aClientID) {
    TReadCardForm* form = TReadCardForm::Current();
    if (!form) return;
    // Put in at once, as a card reader would, then Enter.
    form->Rules().MarkAutoSearched();
    form->edtID->setText(aClientID);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // The dialog has handled Enter when this call returns.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(form->edtID, &press);
  };
  aRegistry.Fill<TStoredValueCardCheckout>().CheckoutByCard = [](QWidget*, const QString& aClientID) {
    TCashForm& form = EnsureCashForm();
    // The card payment unseen, for a stored-value card outside a checkout.
    TReadCardRules rules(form.Session());
    // LoadClient takes no arguments: the card kind and the number have to be set on the rules
    // first.
    rules.IsVIPCard = true;
    rules.edtID = aClientID;
    rules.LoadClient();
    TClientDataSet* member = rules.Bill().cdsClient;
    // An unknown card loads no member, and the checkout is then not started.
    if (!member->Active() || member->RecordCount() == 0) return;
    if (TCashierHost* host = FindService<TCashierHost>()) host->SaveCheckOut(QStringLiteral(u"储值卡"));
  };
}

void RegisterCashierModule(TModuleRegistry& aRegistry) {
  InstallCashier(aRegistry);
  FillReadCardWindow(aRegistry);
  FillCallerCardPayment(aRegistry);
  RegisterClientCashScreen(aRegistry);
  aRegistry.Fill<TChooseReceiveWindow>().Show = [](TBillSession& aBill) {
    // The dialog is modal and lives on the stack, so it is gone when Show returns.
    TManyReceiveAddConsumeChooseReceiveForm form(aBill);
    form.exec();
  };
  // 开    单 (F3): a new bill in the cashier window, no right tested.
  aRegistry.AddMenuCommand({QStringLiteral("mmiReceiveAdd")}, {0, QString(), [](QWidget*) {
                              OpenCashForm(QString(), QString(), QString());
                            }});
  // F12 (刷手牌): right 34; the bill of an electronic hand tag in a new
  // cashier window.
  aRegistry.AddMenuCommand({QStringLiteral("actOpenCheckout")}, {34, QString(), [](QWidget*) {
                              if (!ReleaseCashForm()) return;
                              // CdsDSSM is tested first, so the open bill is looked up just when
                              // that module exists. Its reception data is closed before the new
                              // checkout begins.
                              if (TBillSession* bill = CdsDSSM ? FindOpenBill() : nullptr)
                                bill->cdsReceive->Close();
                              CheckOutInNewCashForm(0, QString(), true);
                            }});
}
