/*
 * Lists open or checked-out bills in an upper grid with the lines of the selected bill below, and
 * starts the work on a bill from there. LoadDataSource reads the filters and fetches bills and
 * lines in a background task; OmniEventMonitorTaskMessage puts the packets into FReceive and
 * FConsume as they arrive. A listener on FReceive refilters FConsume, which keeps the lower grid
 * on the current bill. The button handlers read the current row through Current, and those that
 * change bills on the server mostly load the list again. The enabled state of bbtnRefresh doubles
 * as the mark that no load is running. Column layouts and the hang panel's settings are read in
 * the constructor and written in the destructor.
 */
#include "reception/receive_browse_form.h"

#include "reception/disconnect_receive_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QDir>
#include <QFileInfo>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "platform/ini_file.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "checkout/bill_session.h"
#include "reception/cashier_host.h"
#include "reception/hang_receive_panel.h"
#include "reception/open_bill_deletion.h"
#include "reception/receive_browse_rules.h"
#include "reception/reception_day.h"
#include "reception/reception_messages.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"
#include "foundation/shared/wexo_background_worker.h"
#include "proxies/staff/worker_queue_rule_client.h"

// The one lasting browser window, set by OpenReceiveBrowseForm and cleared by the form's
// destructor. The pick-up window of OpenPickUpBrowseForm is a form of its own and is not kept
// here.
TReceiveBrowseForm* ReceiveBrowseForm = nullptr;

namespace {

// The task sends these ids and OmniEventMonitorTaskMessage tells them apart: the first two carry
// data packets, the last two frame the load. MsgFinish has to arrive, because it unlocks the next
// load.
constexpr int MsgBills = 80, MsgLines = 81, MsgStart = 998, MsgFinish = 997;
// Used both to show the dates and to write them as text for the server and the hang panel, so a
// change here changes what they receive.
const char* const BrowseDateTimeFormat = "yyyy-MM-dd HH:mm:ss";
const QString BrowseNoRight = QStringLiteral(u"对不起，您没有该权限！");

// Grid layouts and the hang panel's settings below the program folder.
QString BrowseIni(const char* aName) { return WexoAppPath() + QStringLiteral("GridIni/") + QString::fromLatin1(aName); }
const QString BrowseSection = QStringLiteral("ReceiveBrowserForm");

// Brings a server result into the one shape the receiver reads with toByteArray: nothing becomes
// an empty array, text its UTF-8 bytes, and other values their raw bytes.
QVariant PacketOf(const Variant& v) {
  if (v.isEmptyOrNull()) return QVariant(QByteArray());
  return QVariant(v.type() == TVarType::String ? v.toString().toUtf8() : v.toBytes());
}

// The columns in the given order (a stored layout, applied afterwards, wins).
void OrderColumns(QTableView* aGrid, TDataSetModel* aModel, const QStringList& aFields) {
  QHeaderView* header = aGrid->horizontalHeader();
  int place = 0;
  for (const QString& name : aFields) {
    // A field the model lacks is skipped without using up a place, so the columns after it close
    // up.
    const int column = aModel->ColumnOf(name);
    if (column < 0) continue;
    // moveSection counts in visible positions, which shift with each move, so the present one is
    // asked for every time. With A, B, C on screen and C, A wanted, C goes from 2 to 0, giving C,
    // A, B; A is then found at 1 and stays.
    header->moveSection(header->visualIndex(column), place++);
  }
}

QPushButton* Button(QWidget* aParent, const char* aName, const QString& aCaption) {
  auto* b = new QPushButton(aCaption, aParent);
  b->setObjectName(QString::fromLatin1(aName));
  return b;
}

}  // namespace

// The order matters: both datasets and models are set up first, then the dates, stored settings
// and rights, and the first load comes last because it reads the dates and the chosen view from
// the widgets.
TReceiveBrowseForm::TReceiveBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FGoods(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoods"))),
      FReceive(std::make_unique<TClientDataSet>(QStringLiteral("cdsReceive"))),
      FConsume(std::make_unique<TClientDataSet>(QStringLiteral("cdsConsume"))) {
  setObjectName(QStringLiteral("ReceiveBrowseForm"));
  setWindowTitle(QStringLiteral(u"未结帐单  注：未结帐单过多时会影响速度，请及时结帐或删除！"));
  SetOriginCaption(windowTitle());
  resize(1000, 640);

  auto* root = new QVBoxLayout(this);
  auto* filters = new QGridLayout;
  rbNotCheckOut = new QRadioButton(QStringLiteral(u"只查看未结单"), this);
  rbNotCheckOut->setObjectName(QStringLiteral("rbNotCheckOut"));
  // Set before the toggled signal is connected further down, so it does not start a load while the
  // window is half built.
  rbNotCheckOut->setChecked(true);
  rbCheckOut = new QRadioButton(QStringLiteral(u"已结帐单"), this);
  rbCheckOut->setObjectName(QStringLiteral("rbCheckOut"));
  rbCheckOut->setEnabled(HasPopedomIn(UserPopedom, 108));
  dtpStart = new QDateTimeEdit(this);
  dtpStart->setObjectName(QStringLiteral("dtpStart"));
  dtpEnd = new QDateTimeEdit(this);
  dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
  for (QDateTimeEdit* e : {dtpStart, dtpEnd}) e->setDisplayFormat(QString::fromLatin1(BrowseDateTimeFormat));
  cbbPreset = new QComboBox(this);
  cbbPreset->setObjectName(QStringLiteral("cbbPreset"));
  ccbShop = new TCheckComboBox(this);
  ccbShop->setObjectName(QStringLiteral("ccbShop"));
  FillShopCheckCombo(ccbShop);
  edtRoom = new QLineEdit(this);
  edtRoom->setObjectName(QStringLiteral("edtRoom"));
  edtHandBrand = new QLineEdit(this);
  edtHandBrand->setObjectName(QStringLiteral("edtHandBrand"));
  cbOnlyBirthday = new QCheckBox(QStringLiteral(u"提货"), this);
  cbOnlyBirthday->setObjectName(QStringLiteral("cbOnlyBirthday"));
  dtpPickFrom = new QDateEdit(QDate::currentDate(), this);
  dtpPickFrom->setObjectName(QStringLiteral("dtpPickFrom"));
  dtpPickTo = new QDateEdit(QDate::currentDate().addDays(1), this);
  dtpPickTo->setObjectName(QStringLiteral("dtpPickTo"));
  for (QDateEdit* e : {dtpPickFrom, dtpPickTo}) e->setDisplayFormat(QString::fromUtf16(TDateTime::ShortDateFormat));
  // Two rows of their own widths, so that they fit a small screen.
  auto* views = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{rbNotCheckOut, rbCheckOut, dtpStart, dtpEnd, cbbPreset, ccbShop})
    views->addWidget(w);
  views->addStretch(1);
  auto* search = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(QStringLiteral(u"房间"), this), edtRoom,
                                                    new QLabel(QStringLiteral(u"手牌"), this), edtHandBrand, cbOnlyBirthday,
                                                    dtpPickFrom, dtpPickTo})
    search->addWidget(w);
  search->addStretch(1);
  filters->addLayout(views, 0, 0);
  filters->addLayout(search, 1, 0);
  root->addLayout(filters);

  auto* buttons = new QHBoxLayout;
  bbtnAdd = Button(this, "bbtnAdd", QStringLiteral(u"新增(&A)"));
  bbtnEdit = Button(this, "bbtnEdit", QStringLiteral(u"修改/消费(&E)"));
  bbtnDelete = Button(this, "bbtnDelete", QStringLiteral(u"删除(&D)"));
  bbtnCheckOut = Button(this, "bbtnCheckOut", QStringLiteral(u"结帐(&B)"));
  bbtnRefresh = Button(this, "bbtnRefresh", QStringLiteral(u"刷新(&F)"));
  bbtnSearch = Button(this, "bbtnSearch", QStringLiteral(u"查询(&Q)"));
  bbtnSplit = Button(this, "bbtnSplit", QStringLiteral(u"拆单(&M)"));
  bbtnHang = Button(this, "bbtnHang", QStringLiteral(u"挂单"));
  bbtnReturn = Button(this, "bbtnReturn", QStringLiteral(u"返回(&R)"));
  for (QPushButton* b : {bbtnAdd, bbtnEdit, bbtnDelete, bbtnCheckOut, bbtnRefresh, bbtnSearch, bbtnSplit, bbtnHang, bbtnReturn}) {
    // As narrow as the caption lets it on a small screen.
    b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    buttons->addWidget(b);
  }
  root->addLayout(buttons);

  grdReceive = new QTableView(this);
  grdReceive->setObjectName(QStringLiteral("grdReceive"));
  grdConsume = new QTableView(this);
  grdConsume->setObjectName(QStringLiteral("grdConsume"));
  for (QTableView* g : {grdReceive, grdConsume}) {
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->horizontalHeader()->setStretchLastSection(true);
  }
  auto* grids = new QVBoxLayout;
  grids->addWidget(grdReceive, 3);
  grids->addWidget(grdConsume, 2);
  auto* body = new QHBoxLayout;
  body->addLayout(grids, 1);
  // The hang panel asks the browser through these callbacks at the moment it needs something, so
  // it gets the selection, view and dates of that moment rather than those at construction.
  THangBrowserLink link;
  link.checkedOutView = [this] { return rbCheckOut->isChecked(); };
  link.selectedReceiveID = [this] { return Current("F_ID"); };
  link.selectedRoomShowID = [this] { return GetRoomShowID(Current("F_ROOMID")); };
  link.selectedHandBrandShowID = [this] { return GetHandBrandShowID(Current("F_HANDBRANDID")); };
  link.startText = [this] { return dtpStart->dateTime().toString(QString::fromLatin1(BrowseDateTimeFormat)); };
  link.endText = [this] { return dtpEnd->dateTime().toString(QString::fromLatin1(BrowseDateTimeFormat)); };
  link.hasBills = [this] { return CurrentBill(); };
  link.setBillFilter = [this](const QString& aFilter) {
    if (!FReceive->Active()) return;
    // The bills have a single filter text, shared with bbtnSearchClick and SetPickUpFilter;
    // whichever sets it last replaces what the others had set.
    FReceive->SetFilter(aFilter);
    FReceive->SetFiltered(!aFilter.isEmpty());
  };
  link.openBill = [this](const QString& aID) {
    // Locate makes the bill the current one, which is the one bbtnEditClick opens. A bill that is
    // not found opens nothing, rather than the one selected before.
    if (FReceive->Active() && FReceive->Locate(QStringLiteral("F_ID"), Variant(aID))) bbtnEditClick();
  };
  link.reloadBrowser = [this] { LoadDataSource(); };
  pnlHang = new THangReceivePanel(std::move(link), this);
  pnlHang->setObjectName(QStringLiteral("pnlHang"));
  body->addWidget(pnlHang);
  root->addLayout(body, 1);
  FReceiveModel = new TDataSetModel(this);
  FReceiveModel->SetReadOnly(true);
  FConsumeModel = new TDataSetModel(this);
  FConsumeModel->SetReadOnly(true);
  grdReceive->setModel(FReceiveModel);
  grdConsume->setModel(FConsumeModel);
  // The selected row is the dataset's current bill, whose lines show below.
  new TDataSetSelectionSync(grdReceive, FReceiveModel);
  new TDataSetSelectionSync(grdConsume, FConsumeModel);
  TReceiveBrowseRules::AddGoodsNameField(FConsume.get(), FGoods.get());
  TReceiveBrowseRules::AddFemaleAmountField(FReceive.get());
  // The values are read by row number without moving the dataset. Moving it while painting would
  // change the current bill and set off the listener that refilters the lines.
  SetGridRowColor(grdReceive, FReceiveModel, [](TClientDataSet* ds, int row) {
    TField* prior = ds->FindField(QStringLiteral("F_PRIORCHECKOUTID"));
    TField* continued = ds->FindField(QStringLiteral("F_ContinuousId"));
    return TReceiveBrowseRules::BillRowColor(prior ? ds->ValueAt(row, prior->Index()).toString(true) : QString(),
                                             continued ? ds->ValueAt(row, continued->Index()).toString(true) : QString());
  });

  pmReceive = new QMenu(grdReceive);
  pmiHang = pmReceive->addAction(QStringLiteral(u"挂单"));
  pmiUnlock = pmReceive->addAction(QStringLiteral(u"超额锁定解锁"));
  pmiPersonAmount = pmReceive->addAction(QStringLiteral(u"更改人数"));
  grdReceive->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grdReceive, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmReceive->popup(grdReceive->viewport()->mapToGlobal(p)); });

  // An empty number asks the cashier for a new bill.
  connect(bbtnAdd, &QPushButton::clicked, this, [] {
    if (TCashierHost* cashier = ServiceOrNotice<TCashierHost>()) cashier->ShowReceive(QString(), false);
  });
  connect(bbtnEdit, &QPushButton::clicked, this, &TReceiveBrowseForm::bbtnEditClick);
  connect(grdReceive, &QTableView::doubleClicked, this, [this] {
    if (bbtnEdit->isEnabled()) bbtnEditClick();
  });
  connect(bbtnDelete, &QPushButton::clicked, this, &TReceiveBrowseForm::bbtnDeleteClick);
  connect(bbtnCheckOut, &QPushButton::clicked, this, &TReceiveBrowseForm::bbtnCheckOutClick);
  connect(bbtnRefresh, &QPushButton::clicked, this, &TReceiveBrowseForm::LoadDataSource);
  connect(bbtnSearch, &QPushButton::clicked, this, &TReceiveBrowseForm::bbtnSearchClick);
  connect(bbtnSplit, &QPushButton::clicked, this, &TReceiveBrowseForm::bbtnSplitClick);
  connect(bbtnHang, &QPushButton::clicked, this, [this] { pnlHang->HangClick(); });
  connect(pmiHang, &QAction::triggered, this, [this] { pnlHang->HangClick(); });
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(pmiUnlock, &QAction::triggered, this, &TReceiveBrowseForm::UnlockTimingMoney);
  connect(pmiPersonAmount, &QAction::triggered, this, &TReceiveBrowseForm::ChangePersonAmount);
  for (QRadioButton* r : {rbNotCheckOut, rbCheckOut})
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      // Switching the view toggles both buttons, one off and one on. Reacting to the one turned on
      // loads once per switch.
      if (!on) return;
      ApplyView();
      LoadDataSource();
    });
  // The activated signal comes from the user's choice, not from setCurrentIndex, so ApplyView can
  // refill the box without moving the dates or loading.
  connect(cbbPreset, qOverload<int>(&QComboBox::activated), this, &TReceiveBrowseForm::ApplyPreset);
  connect(cbOnlyBirthday, &QCheckBox::toggled, this, &TReceiveBrowseForm::SetPickUpFilter);
  // Setting the filter again makes the dataset test its rows against the new dates, since the
  // filter text itself does not contain them.
  for (QDateEdit* d : {dtpPickFrom, dtpPickTo})
    connect(d, &QDateEdit::dateChanged, this, [this] { SetPickUpFilter(cbOnlyBirthday->isChecked()); });
  bbtnEdit->setShortcut(Qt::Key_F3);
  bbtnCheckOut->setShortcut(Qt::Key_F5);

  FReceive->OnFilterRecord = [this](TClientDataSet* aData, bool& aAccept) {
    // With the box off the row's acceptance is left as it came in, so a filter set by a search or
    // by the hang panel works unaffected.
    if (!cbOnlyBirthday->isChecked()) return;
    // A packet without this column lets no bill through while the box is on; a bill whose date is
    // null goes to PickUpPasses marked as having none.
    TField* d = aData->FindField(QStringLiteral("F_DELIVERYDATE"));
    aAccept = d && TReceiveBrowseRules::PickUpPasses(!d->IsNull(), d->IsNull() ? TDateTime() : d->AsDateTime(),
                                                     TDateTime::fromQDate(dtpPickFrom->date()),
                                                     TDateTime::fromQDate(dtpPickTo->date()));
  };
  // This ties the two grids together: what happens in the bills' dataset, such as a move to
  // another row, brings up that bill's lines. The returned handle is needed to take the listener
  // off again.
  FListener = FReceive->AddListener([this](TDataEvent, TField*) { ShowLinesOfCurrent(); });

  // The range follows the business hours rather than the calendar day.
  const TReceptionDayRange day = TReceptionDay(BusinessStartTime(), BusinessEndTime()).Day(RoutineNow());
  dtpStart->setDateTime(day.Start.toQDateTime());
  dtpEnd->setDateTime(day.End.toQDateTime());
  RestoreSettings();
  ApplyView();
  LoadDataSource();
}

TReceiveBrowseForm::~TReceiveBrowseForm() {
  // Must come first: the layouts are taken from grids whose models still have their datasets.
  StoreSettings();
  // The listener and the filter callback use this form, so they go before its members do.
  FReceive->RemoveListener(FListener);
  FReceive->OnFilterRecord = nullptr;
  // The models are child objects and outlive the dataset members, which are destroyed before the
  // base class deletes its children. Detached here, they hold no pointer to a dataset that is
  // gone.
  FReceiveModel->SetDataSet(nullptr);
  FConsumeModel->SetDataSet(nullptr);
  // The pick-up window is destroyed through here too and must not clear the pointer to the lasting
  // browser.
  if (ReceiveBrowseForm == this) ReceiveBrowseForm = nullptr;
}

// The column layouts are just read here. They are applied when rows arrive, because the grids have
// no columns before that.
void TReceiveBrowseForm::RestoreSettings() {
  FReceiveLayout.Read(BrowseIni("ReceiveBrowseForm-Main.ini"));
  FConsumeLayout.Read(BrowseIni("ReceiveBrowseForm-Detail.ini"));
  TIniFile ini(BrowseIni("ReceiveBrowserForm.ini"));
  pnlHang->cbExpand->setChecked(ini.ReadBool(BrowseSection, QStringLiteral("ExpandHang"), false));
  pnlHang->cbShowNotCheckOut->setChecked(ini.ReadBool(BrowseSection, QStringLiteral("ShowNotCheckOut"), false));
  const int width = ini.ReadInteger(BrowseSection, QStringLiteral("HangWidth"), 0);
  // 0 stands for no stored width, and the panel then keeps its own.
  if (width > 0) pnlHang->resize(width, pnlHang->height());
  // The panel's list shows as the box said when the window was made.
  pnlHang->grdHang->setVisible(pnlHang->cbExpand->isChecked());
  pnlHang->lblCount->setVisible(pnlHang->cbExpand->isChecked());
}

void TReceiveBrowseForm::StoreSettings() {
  // Without rows the grid has no columns to take a layout from. Skipping it writes back the layout
  // that was read, so a window closed before its first rows arrive loses nothing.
  if (FReceive->Active()) FReceiveLayout.Take(grdReceive, FReceiveModel);
  if (FConsume->Active()) FConsumeLayout.Take(grdConsume, FConsumeModel);
  FReceiveLayout.Write(BrowseIni("ReceiveBrowseForm-Main.ini"));
  FConsumeLayout.Write(BrowseIni("ReceiveBrowseForm-Detail.ini"));
  const QString path = BrowseIni("ReceiveBrowserForm.ini");
  // Creates the settings folder if it is missing; it does nothing when the folder exists.
  QDir().mkpath(QFileInfo(path).absolutePath());
  TIniFile ini(path);
  ini.WriteBool(BrowseSection, QStringLiteral("ExpandHang"), pnlHang->cbExpand->isChecked());
  ini.WriteBool(BrowseSection, QStringLiteral("ShowNotCheckOut"), pnlHang->cbShowNotCheckOut->isChecked());
  ini.WriteInteger(BrowseSection, QStringLiteral("HangWidth"), pnlHang->width());
}

// Sets what the user may do in the chosen view from the rights and the shop's settings. It runs at
// construction and on each switch of view, before the load.
void TReceiveBrowseForm::ApplyView() {
  const bool open = rbNotCheckOut->isChecked();
  bbtnSplit->setVisible(!ShopParameter.IsUseRURMode);
  bbtnSplit->setEnabled(open && HasPopedomIn(UserPopedom, 191));
  bbtnCheckOut->setEnabled(open && HasPopedomIn(UserPopedom, 34));
  // Either right is enough, the same test that bbtnDeleteClick repeats before it deletes.
  bbtnDelete->setEnabled(open && (HasPopedomIn(UserPopedom, 36) || HasPopedomIn(UserPopedom, 223)));
  ccbShop->setEnabled(HasPopedomIn(UserPopedom, 23));
  pmiHang->setEnabled(open);
  if (open) {
    // Open bills are fetched by shop alone, so a date range would have no effect on them and is
    // locked.
    dtpStart->setEnabled(false);
    dtpEnd->setEnabled(false);
    cbbPreset->setEnabled(false);
    pmiUnlock->setVisible(true);
    pmiPersonAmount->setVisible(false);
  } else {
    dtpStart->setEnabled(HasPopedomIn(UserPopedom, 109));
    dtpEnd->setEnabled(HasPopedomIn(UserPopedom, 109));
    const QStringList presets =
        TReceiveBrowseRules::PresetItems(HasPopedomIn(UserPopedom, 109), HasPopedomIn(UserPopedom, 222));
    // The list is built anew on each switch, as otherwise the entries would pile up. Choosing the
    // first entry here is display; the dates stay as they are until the user picks one.
    cbbPreset->clear();
    cbbPreset->addItems(presets);
    cbbPreset->setEnabled(!presets.isEmpty());
    if (!presets.isEmpty()) cbbPreset->setCurrentIndex(0);
    pmiUnlock->setVisible(false);
    pmiPersonAmount->setVisible(true);
  }
}

void TReceiveBrowseForm::ApplyPreset(int aIndex) {
  // The position in the box is the index here, so the order must match that of PresetItems: 0 is
  // today, 1 yesterday, 2 this month. An index of 1 puts yesterday's range into both date edits
  // and loads it.
  static const TDayPreset presets[] = {TDayPreset::Today, TDayPreset::Yesterday, TDayPreset::ThisMonth};
  if (aIndex < 0 || aIndex > 2) return;
  const TReceptionDayRange r =
      TReceptionDay(BusinessStartTime(), BusinessEndTime()).Preset(presets[aIndex], RoutineNow());
  dtpStart->setDateTime(r.Start.toQDateTime());
  dtpEnd->setDateTime(r.End.toQDateTime());
  LoadDataSource();
}

void TReceiveBrowseForm::LoadDataSource() {
  // A disabled button means that a load is running. A call made meanwhile is dropped, not queued,
  // so two tasks never fill the same datasets at once.
  if (!bbtnRefresh->isEnabled()) return;
  // Taken over before the lines arrive, since their texts are looked up in FGoods. If the shared
  // list is not there or not open, FGoods keeps what it had.
  if (CdsDSSM && CdsDSSM->cdsVGoodsList()->Active()) FGoods->SetDataFrom(*CdsDSSM->cdsVGoodsList());
  bbtnRefresh->setEnabled(false);
  // The widgets are read here and their values captured by copy, because the task runs in the
  // background and must not touch the window.
  const QString start = dtpStart->dateTime().toString(QString::fromLatin1(BrowseDateTimeFormat));
  const QString end = dtpEnd->dateTime().toString(QString::fromLatin1(BrowseDateTimeFormat));
  const QString shops = TAppInfo::GetShopID(ccbShop);
  const bool open = rbNotCheckOut->isChecked();
  RunBaseTask(QStringLiteral("LoadDataSource"), [start, end, shops, open](TTaskContext& task) {
    task.Comm(MsgStart, QStringLiteral("START"));
    // Each call has its own try, so when the bills fail the lines are still fetched. A failed call
    // sends no packet and its grid keeps the former rows, while MsgFinish follows in either case.
    try {
      TReceiveRuleClient c;
      task.Comm(MsgBills, PacketOf(open ? c.GetNotCheckOutPart(shops) : c.GetCheckOutedBetweenDate(shops, start, end)));
    } catch (const std::exception&) {
    }
    try {
      TConsumeRuleClient c;
      task.Comm(MsgLines, PacketOf(open ? c.GetNotCheckOut(shops) : c.GetCheckOutedBetweenDate(shops, start, end)));
    } catch (const std::exception&) {
    }
    task.Comm(MsgFinish, QStringLiteral("FINISH"));
  });
}

void TReceiveBrowseForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  try {
    if (aMsgID == MsgBills) {
      // The layout is taken while the old columns still stand, so widths and order the user
      // changed since the last load survive this one.
      if (FReceive->Active()) FReceiveLayout.Take(grdReceive, FReceiveModel);
      // The grid is off the dataset while its packet and texts are exchanged, so it does not show
      // rows half prepared.
      FReceiveModel->SetDataSet(nullptr);
      FReceive->SetDataPacket(aData.toByteArray());
      // The shared lists as they are when a text is shown: the window may
      // outlive them.
      TReceiveBrowseRules::ApplyBillTexts(
          FReceive.get(), [] { return CdsDSSM ? CdsDSSM->cdsRoom() : nullptr; },
          [] { return CdsDSSM ? CdsDSSM->cdsHandBrand() : nullptr; });
      FReceiveModel->SetDataSet(FReceive.get());
      // The default order and widths come first, so that a stored layout applied afterwards
      // overrides them and new columns still have a sensible place.
      OrderColumns(grdReceive, FReceiveModel, TReceiveBrowseRules::BillFields());
      grdReceive->resizeColumnsToContents();
      FReceiveLayout.Apply(grdReceive, FReceiveModel);
      // Widths kept from other rows (the open bills' short ids) may cut these.
      WidenColumnsToContents(grdReceive);
      // A search's filter stays on the new rows, as the edits still show it.
      if (cbOnlyBirthday->isChecked()) SetPickUpFilter(true);
    } else if (aMsgID == MsgLines) {
      // The same sequence as for the bills, and for the same reasons: take the layout, detach,
      // load, attach, then arrange.
      if (FConsume->Active()) FConsumeLayout.Take(grdConsume, FConsumeModel);
      FConsumeModel->SetDataSet(nullptr);
      FConsume->SetDataPacket(aData.toByteArray());
      // FGoods belongs to this form and is refilled in place, so the pointer stays good over later
      // loads, unlike the shared lists.
      TReceiveBrowseRules::ApplyLineTexts(FConsume.get(), [goods = FGoods.get()] { return goods; });
      FConsumeModel->SetDataSet(FConsume.get());
      OrderColumns(grdConsume, FConsumeModel, TReceiveBrowseRules::LineFields());
      grdConsume->resizeColumnsToContents();
      FConsumeLayout.Apply(grdConsume, FConsumeModel);
      WidenColumnsToContents(grdConsume);
      // The new rows hold the lines of all fetched bills. The bills usually came in earlier, so no
      // event of theirs can be relied on to filter these.
      ShowLinesOfCurrent();
    } else if (aMsgID == MsgFinish) {
      // Unlocks before the hang panel reloads, so a failure there does not hold up the next load.
      bbtnRefresh->setEnabled(true);
      pnlHang->Reload();
    }
  } catch (const std::exception&) {
    // If this button stayed disabled, LoadDataSource would return at its first line from then on.
    if (aMsgID == MsgFinish) bbtnRefresh->setEnabled(true);
  }
}

bool TReceiveBrowseForm::CurrentBill() const { return FReceive->Active() && !FReceive->IsEmpty(); }

// Gives an empty text when there is no current bill, so callers may compare it without a check of
// their own.
QString TReceiveBrowseForm::Current(const char* aField) const {
  if (!CurrentBill()) return QString();
  return FieldText(FReceive.get(), aField);
}

// Without a current bill the number is empty and the filter matches no bill's lines, so the lower
// grid empties instead of keeping the last bill's.
void TReceiveBrowseForm::ShowLinesOfCurrent() {
  if (!FConsume->Active()) return;
  const QString id = Current("F_ID");
  FConsume->SetFilter(QStringLiteral("F_RECEIVEID = ") + QuotedFilterText(id));
  FConsume->SetFiltered(true);
}

void TReceiveBrowseForm::SetPickUpFilter(bool aOn) {
  if (!FReceive->Active()) return;
  // "1=1" is true for each row; it is there so that filtering has a text. The real test is
  // OnFilterRecord, which compares the pick-up dates. Switching off clears the text and shows all
  // the bills again.
  FReceive->SetFilter(aOn ? QStringLiteral("1=1") : QString());
  FReceive->SetFiltered(aOn);
}

void TReceiveBrowseForm::bbtnSearchClick() {
  // Before the first rows arrive (a browser the room board just opened) the
  // filter waits for them.
  const QString tag = TReceiveBrowseRules::ResolveHandBrand(CdsDSSM ? CdsDSSM->cdsHandBrand() : nullptr,
                                                            edtHandBrand->text().trimmed(), CurrentShopID);
  // The user types what is shown on the room or tag, while the bills hold ids; the shop goes along
  // because the lookup is made for the current one.
  const QString room =
      TReceiveBrowseRules::ResolveRoom(CdsDSSM ? CdsDSSM->cdsRoom() : nullptr, edtRoom->text().trimmed(), CurrentShopID);
  const QString filter = TReceiveBrowseRules::SearchFilter(tag, room);
  FReceive->SetFilter(filter);
  // Two empty edits that give an empty filter switch filtering off, which is how a search is
  // undone.
  FReceive->SetFiltered(!filter.isEmpty());
}

void TReceiveBrowseForm::bbtnEditClick() {
  if (!CurrentBill()) return;
  // A bill with a checkout number is already settled, and opening it depends on rights, its age
  // and the configured number of days. An open bill skips this.
  if (!Current("F_CHECKOUTID").trimmed().isEmpty()) {
    const QString refusal = TReceiveBrowseRules::CheckOpenCheckedOut(
        HasPopedomIn(UserPopedom, 119), HasPopedomIn(UserPopedom, 224),
        FReceive->FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime(), RoutineNow(),
        SystemParameter.InputWorkerDeductDays);
    if (!refusal.isEmpty()) {
      ReceptionInfo(refusal);
      return;
    }
  }
  // The second argument tells the cashier which view the bill was opened from. Double-clicks and
  // the hang panel come through here as well, so the refusal above holds for them too.
  if (TCashierHost* cashier = ServiceOrNotice<TCashierHost>()) cashier->ShowReceive(Current("F_ID"), rbCheckOut->isChecked());
}

void TReceiveBrowseForm::bbtnSplitClick() {
  if (!rbNotCheckOut->isChecked() || !CurrentBill() || !bbtnSplit->isEnabled()) return;
  {
    // The inner block destroys the dialog before the list is loaded again. The reload happens
    // however the dialog was closed.
    TDisconnectReceiveForm form(this);
    form.rbReceive->setChecked(true);
    form.SetHandBrandAndRoomId(Current("F_ID"));
    form.exec();
  }
  // The split bill and the new one are shown as they are now.
  LoadDataSource();
}

void TReceiveBrowseForm::bbtnCheckOutClick() {
  if (!CurrentBill()) return;
  // Right 23 also unlocks the shop chooser; without it a user may look at a foreign shop's bill if
  // one is listed, but not settle it.
  if (!HasPopedomIn(UserPopedom, 23) && Current("F_SHOPID") != CurrentShopID) {
    ReceptionInfo(QStringLiteral(u"您不能对其它店数据进行结账操作!"));
    return;
  }
  const QString id = Current("F_ID");
  if (TCashierHost* cashier = ServiceOrNotice<TCashierHost>()) {
    // The bills the cashier holds (one opened earlier, a checked-out one
    // among them) are let go: the checkout takes this bill afresh.
    cashier->Session().cdsReceive->Close();
    cashier->AddToCheckOut(2, id, false);
  }
}

void TReceiveBrowseForm::bbtnDeleteClick() {
  DataLoadShow();
  // Its destructor runs on each way out, early returns included. It takes the loading notice down
  // and puts the line filter back on the current bill, whatever the deletion did with the dataset
  // it was lent.
  struct THide {
    TReceiveBrowseForm* Form;
    ~THide() {
      Form->DataLoadHide();
      if (Form->FConsume->Active()) Form->ShowLinesOfCurrent();
    }
  } hide{this};
  if (!HasPopedomIn(UserPopedom, 36) && !HasPopedomIn(UserPopedom, 223)) {
    ReceptionInfo(BrowseNoRight);
    return;
  }
  if (!CurrentBill()) return;
  // The values are copied out before anything is deleted, since the later steps need the room and
  // tag of a bill that may be gone by then.
  TOpenBillToDelete bill;
  bill.ReceiveID = Current("F_ID");
  bill.RoomID = Current("F_ROOMID");
  bill.HandBrandID = Current("F_HANDBRANDID");
  bill.CheckoutID = Current("F_CHECKOUTID");
  bill.PriorCheckoutID = Current("F_PRIORCHECKOUTID");
  bill.ShopID = Current("F_SHOPID");
  bill.RoomShowID = bill.RoomID.isEmpty() ? QString() : GetRoomShowID(bill.RoomID);
  bill.OpenView = rbNotCheckOut->isChecked();
  bill.Lines = FConsume.get();
  if (FConsume->Active()) {
    TClientDataSet lines;
    // A cursor of its own walks the lines without moving the row selected in the grid. Passing
    // true resets the copy's filter and order, so the loop picks the bill's lines by number
    // itself.
    lines.CloneCursor(FConsume.get(), true);
    // Adds up price times amount: two pieces at 30.00 and one at 15.50 give 75.50. The sum stays 0
    // if no lines are loaded.
    for (lines.First(); !lines.Eof(); lines.Next())
      if (lines.FieldByName(QStringLiteral("F_RECEIVEID"))->AsString() == bill.ReceiveID)
        bill.LinesSum = bill.LinesSum + lines.FieldByName(QStringLiteral("F_PRICE"))->AsCurrency() *
                                            lines.FieldByName(QStringLiteral("F_AMOUNT"))->AsCurrency();
  }
  const TOpenBillDeletion::TResult result = TOpenBillDeletion::Run(bill);
  // These two results leave the bill as it was, so nothing needs to be read again. A failed delete
  // goes on like a successful one, so that the list shows what the server now has.
  if (result == TOpenBillDeletion::TResult::Refused || result == TOpenBillDeletion::TResult::Cancelled) return;
  LoadDataSource();
  if (ShopParameter.IsUseWorkerQueue) {
    TWorkerQueueRuleClient queue;
    queue.UpdateWorkerByDate(RoutineNow().FormatDateTime(QStringLiteral("hh:nn:ss")), CurrentShopID);
  }
  // The shop's settings decide which room window is in use; one that is not open is left alone.
  if (ShopParameter.IsUseRURMode || ShopParameter.IsUseRoomStateWithFilter) {
    if (RoomStateWithFilterForm) RoomStateWithFilterForm->LoadDataSource();
  } else if (RoomStateForm) {
    TWexoBackgroundWorker::Schedule(1005);
  }
}

void TReceiveBrowseForm::ChangePersonAmount() {
  if (!CurrentBill()) return;
  const QString id = Current("F_ID");
  // The present number goes into the question as its default, and the same variable brings back
  // the user's answer.
  QString text = Current("F_AMOUNT");
  if (!TMessageBoxHost::Current().InputQuery(this, QStringLiteral(u"确定更改【接待单:") + id + QStringLiteral(u"】的人数吗？"),
                                             QStringLiteral(u"更改后的人数:"), &text))
    return;
  int count = 0;
  if (!TReceiveBrowseRules::ParsePersonCount(text, count)) {
    ReceptionInfo(QStringLiteral(u"人数输入有误,请检查!"));
    return;
  }
  TReceiveRuleClient client;
  // The number as parsed is sent, not the text as typed, so the server gets plain digits.
  if (client.UpdatePersonAmountByReceiveID(id, QString::number(count))) {
    ReceptionInfo(QStringLiteral(u"更新成功!"));
    LoadDataSource();
  }
}

void TReceiveBrowseForm::UnlockTimingMoney() {
  if (!CurrentBill()) return;
  // "1" is the locked state. It is tested before the right, so a bill that is not locked gets that
  // answer whoever asks.
  if (Current("F_RecieveLockingState") != QStringLiteral("1")) {
    ReceptionInfo(QStringLiteral(u"接待单不是超额锁定状态,不用解锁!"));
    return;
  }
  QString refusal;
  if (!CheckPopedom(UserPopedom, 270, refusal)) {
    ReceptionInfo(refusal);
    return;
  }
  TReceiveRuleClient client;
  if (client.CancelReceiveTimingMoneyOutnumberLocking(Current("F_ID"))) {
    client.AsyncNotifyGenerateRoom(CurrentShopID);
    // The row is changed in place to match the server instead of loading the whole list again,
    // which keeps the user's place in it. The 2 also makes a second unlock stop at the test above.
    FReceive->Edit();
    FReceive->FieldByName(QStringLiteral("F_RecieveLockingState"))->SetAsInteger(2);
    FReceive->Post();
    // The server already has this change, so it is merged into the data and does not stay behind
    // as a pending edit.
    FReceive->MergeChangeLog();
    ReceptionInfo(QStringLiteral(u"解锁成功!"));
  } else {
    ReceptionInfo(QStringLiteral(u"解锁失败!"));
  }
}

void OpenReceiveBrowseForm(QWidget*) {
  // At most one such window exists. A second call brings the open one to the front with its
  // filters as they are, and closing it deletes the form, whose destructor clears the pointer for
  // the next call.
  if (!ReceiveBrowseForm) {
    ReceiveBrowseForm = new TReceiveBrowseForm(nullptr);
    ReceiveBrowseForm->setAttribute(Qt::WA_DeleteOnClose);
  }
  ReceiveBrowseForm->showMaximized();
  ReceiveBrowseForm->raise();
}

void OpenPickUpBrowseForm(QWidget* aOwner) {
  TReceiveBrowseForm form(aOwner);
  // The constructor has already started the load. If the rows are not there yet, SetPickUpFilter
  // returns without effect, and the filter is set when the bills arrive, because the box is
  // checked by then.
  form.cbOnlyBirthday->setChecked(true);
  form.exec();
}
