/*
 * Opens bills in quick succession from a room and a hand tag, either typed or read from a locker
 * card. Enter walks through the checked edits and ends in OpenBill, which looks up both numbers,
 * saves the bill through the cashier host, lists it and may write the locker card. Two timers feed
 * the form: one reads cards while the tag edit has the focus, the other fetches checked-out tags.
 * FLists holds the opened bills and the checked-out tags, and ShowLists redraws both tables from
 * it. FOpening, FReading and IsClose keep these paths apart while window messages are processed in
 * the middle of a bill.
 */
#include "reception/fast_invoice_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "checkout/wexo_log_analysis.h"
#include "devices/lockers/cabinet_lock.h"
#include "devices/lockers/hand_brand_dispenser.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "reception/cashier_host.h"
#include "reception/open_bill_deletion.h"
#include "reception/reception_messages.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/wexo_service.h"

namespace {

// The form has the larger height while a card-issue failure is shown and goes back to the smaller
// one when the failure text is empty.
constexpr int NormalHeight = 365, GrownHeight = 400;

QString InvoiceSettingsFile() { return WexoAppPath() + QStringLiteral("GridIni/FastInvoiceForm"); }
const QString Section = QStringLiteral("TFastInvoiceForm");

// Cells cannot be edited and a click selects one whole row, so the handlers can take the row of
// the first selected item and read the key from column 0.
QTableWidget* KeyValueList(QWidget* aParent, const char* aName, const QString& aKey, const QString& aValue) {
  auto* list = new QTableWidget(0, 2, aParent);
  list->setObjectName(QString::fromLatin1(aName));
  list->setHorizontalHeaderLabels({aKey, aValue});
  list->horizontalHeader()->setStretchLastSection(true);
  list->verticalHeader()->hide();
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return list;
}

// Calls a getter of CdsDSSM given as a member pointer, or yields null while CdsDSSM does not
// exist. The lookups therefore can receive a null data set.
TClientDataSet* Shared(TClientDataSet* (TCdsDSSM::*aMember)() const) { return CdsDSSM ? (CdsDSSM->*aMember)() : nullptr; }

}  // namespace

TFastInvoiceForm::TFastInvoiceForm(QWidget* aOwner) : TBaseForm(aOwner), FLists(RoutineNow()) {
  setObjectName(QStringLiteral("FastInvoiceForm"));
  setWindowTitle(QStringLiteral(u"快速开单"));
  SetOriginCaption(windowTitle());
  resize(560, NormalHeight);

  auto* root = new QVBoxLayout(this);
  auto* edits = new QGridLayout;
  edtRoomID = new QLineEdit(this);
  edtRoomID->setObjectName(QStringLiteral("edtRoomID"));
  edtHandBrand = new QLineEdit(this);
  edtHandBrand->setObjectName(QStringLiteral("edtHandBrand"));
  edtJoinID = new QLineEdit(TFastInvoiceRules::GroupPlaceholder(), this);
  edtJoinID->setObjectName(QStringLiteral("edtJoinID"));
  edtJoinID->setReadOnly(true);
  cbRoom = new QCheckBox(QStringLiteral(u"房号"), this);
  cbRoom->setObjectName(QStringLiteral("cbRoom"));
  cbHandBrand = new QCheckBox(QStringLiteral(u"手牌"), this);
  cbHandBrand->setObjectName(QStringLiteral("cbHandBrand"));
  cbJoin = new QCheckBox(QStringLiteral(u"团体"), this);
  cbJoin->setObjectName(QStringLiteral("cbJoin"));
  cbKeepRoom = new QCheckBox(QStringLiteral(u"按小键盘[*]清空房号"), this);
  cbKeepRoom->setObjectName(QStringLiteral("cbKeepRoom"));
  edits->addWidget(cbRoom, 0, 0);
  edits->addWidget(edtRoomID, 0, 1);
  edits->addWidget(cbHandBrand, 1, 0);
  edits->addWidget(edtHandBrand, 1, 1);
  edits->addWidget(cbJoin, 2, 0);
  edits->addWidget(edtJoinID, 2, 1);
  edits->addWidget(cbKeepRoom, 3, 1);
  root->addLayout(edits);

  pnlHint = new QFrame(this);
  pnlHint->setObjectName(QStringLiteral("pnlHint"));
  auto* hint = new QHBoxLayout(pnlHint);
  auto* hintLabel = new QLabel(QStringLiteral(u"锁柜手牌已发卡"), pnlHint);
  hintLabel->setObjectName(QStringLiteral("lblHint"));
  hint->addWidget(hintLabel);
  pnlHint->hide();
  root->addWidget(pnlHint);
  lblError = new QLabel(this);
  lblError->setObjectName(QStringLiteral("lblError"));
  lblError->setStyleSheet(QStringLiteral("color: red;"));
  lblError->setFixedHeight(42);
  lblError->hide();
  root->addWidget(lblError);

  auto* lists = new QHBoxLayout;
  vleReceive = KeyValueList(this, "vleReceive", QStringLiteral(u"接待单号"), QStringLiteral(u"房间/手牌/团体"));
  vleChekcout = KeyValueList(this, "vleChekcout", QStringLiteral(u"手牌号"), QStringLiteral(u"结帐单号"));
  lists->addWidget(vleReceive);
  lists->addWidget(vleChekcout);
  root->addLayout(lists, 1);
  auto* buttons = new QHBoxLayout;
  bbtnOK = new QPushButton(QStringLiteral(u"确定&O"), this);
  bbtnOK->setObjectName(QStringLiteral("bbtnOK"));
  bbtnReturn = new QPushButton(QStringLiteral(u"返回&R"), this);
  bbtnReturn->setObjectName(QStringLiteral("bbtnReturn"));
  buttons->addStretch();
  buttons->addWidget(bbtnOK);
  buttons->addWidget(bbtnReturn);
  root->addLayout(buttons);

  auto* menu = new QMenu(vleReceive);
  QAction* del = menu->addAction(QStringLiteral(u"删除"));
  del->setObjectName(QStringLiteral("pmiDelete"));
  // Without right 258 the menu still opens, but its delete entry is disabled.
  del->setEnabled(HasPopedomIn(UserPopedom, 258));
  vleReceive->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(vleReceive, &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& p) { menu->popup(vleReceive->viewport()->mapToGlobal(p)); });
  connect(del, &QAction::triggered, this, &TFastInvoiceForm::DeleteOpened);
  for (QTableWidget* list : {vleReceive, vleChekcout})
    connect(list, &QTableWidget::cellDoubleClicked, this, [this] {
      const auto selected = vleReceive->selectedItems();
      if (selected.isEmpty()) return;
      const QString id = vleReceive->item(selected.first()->row(), 0)->text();
      // The form closes just when a cashier host was found to show the bill; otherwise it stays
      // open.
      if (TCashierHost* cashier = ServiceOrNotice<TCashierHost>()) {
        cashier->ShowReceive(id, false);
        close();
      }
    });

  {
    const TIniFile ini(InvoiceSettingsFile());
    // With no saved entry the room and the tag take part in the Enter order, the group does not,
    // and the room is cleared after each bill.
    cbRoom->setChecked(ini.ReadBool(Section, QStringLiteral("cbRoom"), true));
    cbHandBrand->setChecked(ini.ReadBool(Section, QStringLiteral("cbHandBrand"), true));
    cbJoin->setChecked(ini.ReadBool(Section, QStringLiteral("cbJoin"), false));
    cbKeepRoom->setChecked(ini.ReadBool(Section, QStringLiteral("cbKeepRoom"), false));
  }

  // These four widgets send their events through eventFilter first. A new edit that should take
  // part in the Enter order or the pad keys must be added here and in FocusNext.
  for (QWidget* w : {static_cast<QWidget*>(edtRoomID), static_cast<QWidget*>(edtHandBrand),
                     static_cast<QWidget*>(edtJoinID), static_cast<QWidget*>(bbtnOK)})
    w->installEventFilter(this);
  connect(bbtnOK, &QPushButton::clicked, this, &TFastInvoiceForm::OpenBill);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);

  tmrCabinetLock = new QTimer(this);
  tmrCabinetLock->setObjectName(QStringLiteral("tmrCabinetLock"));
  tmrCabinetLock->setInterval(1000);
  // A tick reads a card just while the tag edit has the focus, so a card on the reader does not
  // disturb typing in the room edit.
  connect(tmrCabinetLock, &QTimer::timeout, this, [this] {
    if (edtHandBrand->hasFocus()) ReadLockerCard();
  });
  if (ShopParameter.IsUseCabinetLock) tmrCabinetLock->start();
  tmrGetCheckoutHandbrand = new QTimer(this);
  tmrGetCheckoutHandbrand->setObjectName(QStringLiteral("tmrGetCheckoutHandbrand"));
  tmrGetCheckoutHandbrand->setInterval(10000);
  connect(tmrGetCheckoutHandbrand, &QTimer::timeout, this, &TFastInvoiceForm::RefreshCheckedOut);
  tmrGetCheckoutHandbrand->start();
}

TFastInvoiceForm::~TFastInvoiceForm() {
  // A settings file that cannot be written keeps its old values.
  try {
    // An exception must not leave the destructor, so the check of the folder and the writes share
    // one try block.
    TAppInfo::CheckConfigureFile(QStringLiteral("GridIni"));
    TIniFile ini(InvoiceSettingsFile());
    ini.WriteBool(Section, QStringLiteral("cbRoom"), cbRoom->isChecked());
    ini.WriteBool(Section, QStringLiteral("cbHandBrand"), cbHandBrand->isChecked());
    ini.WriteBool(Section, QStringLiteral("cbJoin"), cbJoin->isChecked());
    ini.WriteBool(Section, QStringLiteral("cbKeepRoom"), cbKeepRoom->isChecked());
  } catch (const std::exception&) {
  }
}

// The placeholder text itself marks "no group"; there is no separate flag. An edit emptied by the
// focus counts as shown here, so callers must handle empty text themselves.
bool TFastInvoiceForm::GroupShown() const { return edtJoinID->text() != TFastInvoiceRules::GroupPlaceholder(); }

void TFastInvoiceForm::ToggleGroup() {
  // A number in the edit is dropped for the placeholder. Both the placeholder and an empty edit go
  // on to fetch a new number, so pressing "+" twice ends without a group.
  if (GroupShown() && !edtJoinID->text().isEmpty()) {
    edtJoinID->setText(TFastInvoiceRules::GroupPlaceholder());
    return;
  }
  // A group number of the numbering service: unique in the shop, so bills
  // of two days never share one.
  TAutoIDRuleClient ids;
  edtJoinID->setText(ids.GetNewJoinID(CurrentShopID));
}

// With neither the room nor the tag box checked the focus still goes to the room edit, so there is
// always a place to type.
void TFastInvoiceForm::FocusFirst() {
  if (cbRoom->isChecked())
    edtRoomID->setFocus();
  else if (cbHandBrand->isChecked())
    edtHandBrand->setFocus();
  else
    edtRoomID->setFocus();
}

void TFastInvoiceForm::FocusNext(QObject* aFrom) {
  // Holds the checked edits in their Enter order. With room and group checked but not the tag,
  // Enter in the room goes to the group, and Enter in the group opens the bill. An edit whose box
  // is unchecked is not found in the list and also leads straight to the bill.
  std::vector<QWidget*> stops;
  if (cbRoom->isChecked()) stops.push_back(edtRoomID);
  if (cbHandBrand->isChecked()) stops.push_back(edtHandBrand);
  if (cbJoin->isChecked()) stops.push_back(edtJoinID);
  for (size_t i = 0; i < stops.size(); ++i)
    if (stops[i] == aFrom) {
      if (i + 1 < stops.size()) {
        stops[i + 1]->setFocus();
        return;
      }
      break;
    }
  // From the last tab stop the focus reaches "确定&O", which opens the bill.
  bbtnOK->setFocus();
  OpenBill();
}

bool TFastInvoiceForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // The placeholder goes when the group edit gets the focus and comes back when it is left empty.
  // In between the edit is empty, which OpenBill passes on as no group.
  if (aEvent->type() == QEvent::FocusIn && aWatched == edtJoinID && !GroupShown()) edtJoinID->clear();
  if (aEvent->type() == QEvent::FocusOut && aWatched == edtJoinID && edtJoinID->text().isEmpty())
    edtJoinID->setText(TFastInvoiceRules::GroupPlaceholder());
  if (aEvent->type() != QEvent::KeyPress) return TBaseForm::eventFilter(aWatched, aEvent);
  auto* key = static_cast<QKeyEvent*>(aEvent);
  const bool pad = key->modifiers() & Qt::KeypadModifier;
  // Just the plus key of the number pad toggles the group; the one on the main keyboard goes on to
  // the widget.
  if (key->key() == Qt::Key_Plus && pad) {
    ToggleGroup();
    return true;
  }
  // The asterisk is swallowed in either case and never lands in an edit. It clears the room when
  // cbKeepRoom is checked, the mode in which OpenBill leaves the room standing for the next bill.
  if (key->key() == Qt::Key_Asterisk) {
    if (cbKeepRoom->isChecked()) edtRoomID->clear();
    return true;
  }
  // Reads a locker card on request, without waiting for the timer. If the reading is not acquired
  // or fails, the card text goes into the lookup as it is, and an empty result leaves the edit
  // unchanged.
  if (key->key() == Qt::Key_Slash && ShopParameter.IsUseCabinetLock) {
    QString card;
    try {
      TLockerCardReading reading;
      if (reading.Acquired()) {
        TCabinetLock lock;
        lock.ReadCardId(card);
      }
    } catch (const std::exception& e) {
      ReceptionInfo(QString::fromUtf8(e.what()));
    }
    const QString show = TFastInvoiceLookup::HandBrandByLockerCard(Shared(&TCdsDSSM::cdsHandBrand), card);
    if (!show.isEmpty()) edtHandBrand->setText(show);
    return true;
  }
  // OpenBill polls this flag through TakeAbort while a card is being issued, so Backspace is the
  // key that ends the issue loop.
  if (key->key() == Qt::Key_Backspace) IsClose = true;  // the key still reaches the edit
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    if (aWatched == bbtnOK)
      OpenBill();
    else
      FocusNext(aWatched);
    return true;
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

// Rebuilds both tables from FLists, so FLists must be changed first. The rows are made anew and
// the selection is lost; a caller that needs one sets it afterwards.
void TFastInvoiceForm::ShowLists() {
  vleReceive->setRowCount(0);
  for (const TFastInvoiceLists::TOpened& o : FLists.Opened()) {
    const int r = vleReceive->rowCount();
    vleReceive->insertRow(r);
    vleReceive->setItem(r, 0, new QTableWidgetItem(o.ReceiveID));
    vleReceive->setItem(r, 1, new QTableWidgetItem(o.Value()));
  }
  vleChekcout->setRowCount(0);
  for (const TFastInvoiceLists::TCheckedOut& c : FLists.CheckedOut()) {
    const int r = vleChekcout->rowCount();
    vleChekcout->insertRow(r);
    vleChekcout->setItem(r, 0, new QTableWidgetItem(c.HandBrandShowID));
    vleChekcout->setItem(r, 1, new QTableWidgetItem(c.Value()));
  }
}

void TFastInvoiceForm::ShowHint() { ShowPanelHint(pnlHint, Qt::red, 1000); }

// Checks everything before saving: a failed check puts the focus on the edit concerned and leaves
// the input for correction. Once AppendAndSaveReceive has succeeded the bill exists, and the later
// steps deal with the list, the notice and the locker card.
void TFastInvoiceForm::OpenBill() {
  // The card-issue loop lets window messages through: an Enter or a card
  // reading meanwhile must not open a second bill inside the first.
  if (FOpening || FIssue.Running()) return;
  FOpening = true;
  // Clears FOpening on each way out, including the early returns and exceptions. Without it one
  // refused bill would block the following ones.
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{FOpening};

  // One of the two is enough to go on without a question. With both empty the second button is the
  // default, so a stray Enter does not open an empty bill.
  if (edtRoomID->text().isEmpty() && edtHandBrand->text().isEmpty()) {
    if (AppMessageBox(QStringLiteral(u"您未输入手牌和房间信息，要继续开单吗？"), AppCaption,
                      MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES) {
      FocusFirst();
      return;
    }
  }
  const TFastInvoiceHit room =
      TFastInvoiceLookup::Room(edtRoomID->text(), Shared(&TCdsDSSM::cdsRoomByShop), Shared(&TCdsDSSM::cdsRoom));
  if (!room.Ok()) {
    ReceptionInfo(room.Message);
    edtRoomID->setFocus();
    return;
  }
  // A lookup can succeed without a ShowID; the edit then keeps its text. Otherwise the typed text
  // is replaced by the number that was found.
  if (!room.ShowID.isEmpty()) edtRoomID->setText(room.ShowID);
  const TFastInvoiceHit tag = TFastInvoiceLookup::HandBrand(edtHandBrand->text(), Shared(&TCdsDSSM::cdsHandBrandByShop),
                                                            Shared(&TCdsDSSM::cdsHandBrand));
  if (!tag.Ok()) {
    ReceptionInfo(tag.Message);
    edtHandBrand->setFocus();
    return;
  }
  // The server is asked about the tag just when one was found, so a bill for a room alone skips
  // this check.
  if (!tag.ID.isEmpty()) {
    edtHandBrand->setText(tag.ShowID);
    THandBrandRuleClient tags;
    QString message;
    if (!tags.CheckHandBrand(CurrentShopID, QString(), tag.ID, message)) {
      ReceptionInfo(message);
      edtHandBrand->setFocus();
      return;
    }
  }
  const QString join = GroupShown() ? edtJoinID->text() : QString();
  QString receiveID;
  // Without a cashier host nothing is saved, and the edits keep their content for another try.
  TCashierHost* cashier = ServiceOrNotice<TCashierHost>();
  if (!cashier) return;
  if (!cashier->AppendAndSaveReceive(room.ID, tag.ID, QString(), receiveID, join)) return;
  if (!tag.ID.isEmpty()) TWexoService::SendFastInvoiceReceiveOpen(tag.ShowID, false);
  if (!FLists.AddOpened({receiveID, room.ShowID, tag.ShowID, join})) return;
  ShowLists();
  // ShowLists has dropped the selection, so the last row is selected again for the menu and the
  // double click.
  vleReceive->selectRow(vleReceive->rowCount() - 1);

  if (ShopParameter.IsUseCabinetLock) {
    // Type 0 writes no card and just shows the hint. For other types a card is issued if the bill
    // has a tag and the tag has a card number: type 2 sends the tag's shown number along as well,
    // the rest send the card alone.
    if (ShopParameter.CabinetLockType == 0) {
      ShowHint();
    } else if (!tag.ID.isEmpty()) {
      const QString card = TFastInvoiceLookup::LockerCardOf(Shared(&TCdsDSSM::cdsHandBrand), tag.ShowID);
      if (!card.isEmpty()) {
        const bool box = ShopParameter.CabinetLockType == 2;
        // The hooks capture local variables by reference, so they must not be kept beyond this
        // call.
        TCardIssueLoop::THooks hooks;
        hooks.Issue = [&](const QString& aCard, QString& aMessage) {
          return box ? RF003SetCardWithBoxID(aCard, tag.ShowID, aMessage) : RF003SetCard(aCard, aMessage);
        };
        hooks.ShowFailure = [this](const QString& aFailure) {
          resize(width(), aFailure.isEmpty() ? NormalHeight : GrownHeight);
          lblError->setText(aFailure);
          lblError->setVisible(!aFailure.isEmpty());
        };
        // Handling events on both sides of the pause keeps the window alive and lets a Backspace
        // reach eventFilter. Timer ticks and Enter also get through here, which is why FOpening
        // and FIssue.Running() are tested at the top.
        hooks.Wait = [] {
          QApplication::processEvents();
          QThread::msleep(100);
          QApplication::processEvents();
        };
        // Looks the card number up again from the shared tag table, so a change there during the
        // loop can be picked up.
        hooks.ReadAgain = [&] { return TFastInvoiceLookup::LockerCardOf(Shared(&TCdsDSSM::cdsHandBrand), tag.ShowID); };
        // Reading the flag also clears it, so one Backspace counts as one abort.
        hooks.TakeAbort = [this] {
          const bool abort = IsClose;
          IsClose = false;
          return abort;
        };
        // Backspace is also used for ordinary typing before the bill is opened. Without this reset
        // an earlier correction in an edit would abort the issue at once.
        IsClose = false;
        // After an abort the bill stays saved and listed; just the hint and the clearing of the
        // edits are skipped.
        if (FIssue.Run(card, hooks) == TCardIssueLoop::TResult::Aborted) return;
        ShowHint();
      }
    }
  }
  edtHandBrand->clear();
  if (!cbKeepRoom->isChecked()) edtRoomID->clear();
  FocusFirst();
}

void TFastInvoiceForm::ReadLockerCard() {
  // Nothing is read while another reading or a bill is in progress. The issue loop processes
  // events, so a tick can arrive in the middle of a bill.
  if (FReading || FOpening) return;
  TLockerCardReading reading;
  if (!reading.Acquired()) return;
  FReading = true;
  tmrCabinetLock->stop();
  // Restarts the timer on each return below and after an exception, as long as locker locks are in
  // use. The timer stays stopped during the work, so slow readings do not pile up.
  struct TRestart {
    TFastInvoiceForm* Form;
    ~TRestart() {
      Form->FReading = false;
      if (ShopParameter.IsUseCabinetLock) Form->tmrCabinetLock->start();
    }
  } restart{this};
  QString card;
  if (ShopParameter.CabinetLockType == 0) {
    try {
      if (!ReadLockerCardId(0, card)) return;
    } catch (const std::exception& e) {
      // A missing library would raise every second: the label says it.
      lblError->setText(QString::fromUtf8(e.what()));
      lblError->show();
      return;
    }
  } else if (!ReadLockerCardId(ShopParameter.CabinetLockType, card)) {
    return;
  }
  const QString show = TFastInvoiceLookup::HandBrandByLockerCard(Shared(&TCdsDSSM::cdsHandBrand), card);
  // A card left on the reader gives the same tag at each tick. Comparing with the edit makes it
  // act once and not every second.
  if (show.isEmpty() || edtHandBrand->text() == show) return;
  edtHandBrand->setText(show);
  // For these types the checked-out tags are fetched before the decision. A tag that has just been
  // checked out is reported as a checkout and ends here; otherwise the same card would go on to
  // open a new bill.
  if (ShopParameter.CabinetLockType != 0) {
    RefreshCheckedOut();
    if (FLists.TakeCheckedOut(show)) {
      TWexoService::SendFastInvoiceCheckout(show);
      ShowLists();
      return;
    }
  }
  // A tag that already has a bill in this list sends the notice with true, where OpenBill sends
  // false for a new one, and no second bill is opened.
  if (FLists.IsOpenWithHandBrand(show)) {
    TWexoService::SendFastInvoiceReceiveOpen(show, true);
    return;
  }
  // From here FOpening does the guarding in place of FReading. The timer is still stopped and
  // starts again when OpenBill has returned.
  FReading = false;
  OpenBill();
}

void TFastInvoiceForm::RefreshCheckedOut() {
  // Stopping and starting the timer gives a full ten seconds after each refresh, also when
  // ReadLockerCard called it between two ticks.
  tmrGetCheckoutHandbrand->stop();
  try {
    TCheckOutRuleClient client;
    TClientDataSet rows;
    // Asks from the last known checkout time. If the call throws, the merge and the redraw are
    // skipped and the lists stay as they were.
    rows.SetData(client.GetCheckoutHandBrands(FLists.LastCheckoutTime.toDateTimeString(), CurrentShopID));
    FLists.MergeCheckouts(&rows);
    ShowLists();
  } catch (const std::exception&) {
    // The next tick reads again.
  }
  tmrGetCheckoutHandbrand->start();
}

// Deletes the selected bill on the server, then in the list, and finally frees its room and tag.
// The bill is read afresh from the server, because the list holds just what was known when it was
// opened.
void TFastInvoiceForm::DeleteOpened() {
  const auto selected = vleReceive->selectedItems();
  if (selected.isEmpty()) return;
  const QString id = vleReceive->item(selected.first()->row(), 0)->text();
  if (id.isEmpty()) return;
  TReceiveRuleClient receive;
  TClientDataSet bill(QStringLiteral("cdsReceive"));
  // The packet is kept apart from the data set: it still holds the bill as it was before the
  // deletion, which the change log below needs.
  const Variant packet = receive.GetByID(id);
  bill.SetData(packet);
  if (bill.IsEmpty()) return;
  // The allowed minutes, the bill's time and the current time decide. A non-empty text is the
  // reason for refusal and is shown to the user.
  const QString refusal = TFastInvoiceRules::CheckDelete(
      ShopParameter.ShoesBarDelReceiveMinute, bill.FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime(), RoutineNow());
  if (!refusal.isEmpty()) {
    ReceptionInfo(refusal);
    return;
  }
  // Taken before Delete, after which the record can no longer be read. The quotes are part of the
  // value: room ID 12 becomes '12', and an empty field becomes a pair of quotes.
  const QString room = u'\'' + bill.FieldByName(QStringLiteral("F_ROOMID"))->AsString() + u'\'';
  const QString tag = u'\'' + bill.FieldByName(QStringLiteral("F_HANDBRANDID"))->AsString() + u'\'';
  // Removes the record locally; the server learns of it through the Delta that Save sends.
  bill.Delete();
  int errors = 0;
  QString message;
  receive.Save(bill.Delta(), Variant(), errors, message);
  // A positive count and -1 both mean that the save failed. The bill then stays in the list, and
  // its room and tag are not freed.
  if (errors > 0 || errors == -1) {
    ReceptionInfo(QStringLiteral(u"有错误产生，请检查！") + message, MB::ICONERROR);
    return;
  }
  FLists.RemoveOpened(id);
  ShowLists();
  if (SystemParameter.IsDataUpLoad) {
    try {
      TWexoLogAnalysis log;
      log.SetOperating(QStringLiteral(u"【快速开单】"));
      log.SetcdsReceive(packet, QString());
      log.AnalyseLog(bill.Delta(), {QStringLiteral("T_RECEIVE")});
    } catch (const std::exception&) {
      // The bill is deleted; its change-log rows are not part of the delete.
    }
  }
  // Room and tag are freed just after a save that reported exactly 0.
  if (errors != 0) return;
  TOpenBillDeletion::FreeRoomAndTag(room, tag);
}

void TFastInvoiceForm::done(int aResult) {
  // The boards show the bills opened here.
  if (!FLists.Opened().empty()) {
    // Either parameter selects the board with the filter, otherwise the plain board is used. A
    // board that does not exist is skipped.
    if (ShopParameter.IsUseRURMode || ShopParameter.IsUseRoomStateWithFilter) {
      if (RoomStateWithFilterForm) RoomStateWithFilterForm->LoadDataSource();
    } else if (RoomStateForm) {
      RoomStateForm->LoadDataSource();
    }
  }
  // Runs after the reload, since the base class ends the dialog here with the given result.
  TBaseForm::done(aResult);
}

void OpenFastInvoiceForm(QWidget* aOwner) {
  static TFastInvoiceForm* instance = nullptr;
  ShowModalForm(instance, aOwner);
}
