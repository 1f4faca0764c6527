/*
 * Runs the cashier window: it builds the widgets, loads one reception bill into the session's
 * shared datasets and turns keys, clicks, drags and menu items into changes of that bill. Changes
 * go through the command objects and the session's calculation part into the datasets; the
 * session's notices come back through FollowBill and redraw the labels. FState holds the window's
 * state, and the engine is given pointers into it in CreateSteps, which the destructor takes back.
 * BuildWindow must run before CreateSteps, and both before SetReceiveID, which opens a bill.
 * ReleaseBill closes the shared datasets when the window closes.
 */
#include "cashier/cash_form.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QDrag>
#include <QMimeData>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <functional>

#include "cashier/cash_bill_commands.h"
#include "cashier/cash_bill_model.h"
#include "cashier/cash_check_out_commands.h"
#include "cashier/client_cash_form.h"
#include "checkout/bill_session.h"
#include "checkout/cash_assist_behavior.h"
#include "checkout/cash_behavior.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/cash_check_out_pipeline.h"
#include "checkout/cash_form_options.h"
#include "checkout/cash_print_behavior.h"
#include "checkout/cashier_common.h"
#include "checkout/checkout_rows.h"
#include "checkout/client_cash_screen.h"
#include "checkout/online_member_service.h"
#include "checkout/open_bill.h"
#include "devices/pole_display.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/key_preview.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "reception/input_receive_form.h"
#include "reception/receive_prepay.h"
#include "rights/temp_accredit.h"
#include "roomboard/room_board_form.h"
#include "roomboard/room_state_form.h"
#include "roomboard/room_state_with_filter_form.h"
#include "roomboard/room_tile_list.h"
#include "rotation/dispatch/input_worker_form.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/notice_bus.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_tcp_client.h"

// The current cashier window, or null. The constructor sets it; the destructor clears it only when
// it still points at the window being destroyed, because closeEvent may already have cleared it
// and a newer window may have taken its place.
TCashForm* CashForm = nullptr;

namespace {
const QString UnsavedLinesText = QStringLiteral(u"有数据未保存,现在保存吗？");
}  // namespace

using cashier::Info;
using checkout::EnsureEdit;
using checkout::HasRow;
using checkout::SetIfHas;

namespace {

// Reads a field as text, with a null or closed dataset giving an empty string. The callers rely on
// that: an empty F_ID stands for no bill or no member, without a test of the dataset first.
QString Txt(TClientDataSet* ds, const char* f) { return ds && ds->Active() ? FieldText(ds, QLatin1String(f)) : QString(); }
// Closes, unfilters and empties a shared dataset (it keeps its fields).
void Empty(TClientDataSet* ds) {
  if (!ds) return;
  ds->SetFiltered(false);
  ds->SetFilter(QString());
  if (ds->Active()) {
    ds->CancelUpdates();
    ds->EmptyDataSet();
    // Folding the change log into the data leaves ChangeCount at zero. HasUnsavedLines reads that
    // count, so an emptied bill must not look like one with lines still to save.
    ds->MergeChangeLog();
  }
}
// Replaces the content of a dataset with a packet read from a rule client. The filter goes off
// because one left from the former bill could hide rows of the new one. An empty packet leaves the
// dataset closed, which later Active() tests take as no data. The dataset itself must not be null.
void Load(TClientDataSet* ds, const Variant& packet) {
  ds->Close();
  ds->SetFiltered(false);
  if (!packet.isEmptyOrNull()) ds->SetData(packet);
}
// The shared member row takes only an answer with a member: a read that
// found none leaves it closed, as "no member on the bill".
void LoadMember(TClientDataSet* ds, const Variant& packet) {
  Load(ds, packet);
  if (ds->Active() && ds->IsEmpty()) ds->Close();
}
// A missing field and a null value both give nullopt, so a caller has one test for no time set.
// Unlike Txt, it needs a dataset that is not null.
std::optional<TDateTime> Date(TClientDataSet* ds, const char* f) {
  TField* fd = ds->FindField(QLatin1String(f));
  if (!fd || fd->IsNull()) return std::nullopt;
  return fd->AsDateTime();
}
bool One(TClientDataSet* ds, const char* f) { return Txt(ds, f) == u"1"; }

// The number shown for a room or hand tag id, read through a cursor of its
// own over the shop's list, so that the list's filter and place stay.
QString ShownNumber(TClientDataSet* list, const QString& id) {
  if (id.isEmpty() || !list || !list->Active()) return QString();
  TClientDataSet copy;
  copy.CloneCursor(list, true);
  if (!copy.FindField(QStringLiteral("F_ID")) || !copy.FindField(QStringLiteral("F_SHOWID"))) return QString();
  const Variant v = copy.Lookup(QStringLiteral("F_ID"), Variant(id), QStringLiteral("F_SHOWID"));
  return v.isEmptyOrNull() ? QString() : v.toString();
}

}  // namespace

#include "pay/orders/wexo_pay_rule.h"
#include "proxies/frontdesk/awoke_checkout_rule_client.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/promotion_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/ticket_rule_client.h"
#include "proxies/staff/goods_rule_client.h"

// The order of the steps counts. The window's own datasets are made before CreateSteps hands their
// raw pointers to the engine, and the notices are connected after BuildWindow because FollowBill
// writes into the labels made there. RefreshLabels then fills the labels once, as no notice has
// come yet.
TCashForm::TCashForm(TBillSession& aBill, QWidget* aOwner) : TBaseForm(aOwner), FSession(&aBill) {
  setObjectName(QStringLiteral("CashForm"));
  setWindowTitle(CashFormCaption);
  CashForm = this;
  CreateBusinessClasses();
  FVPromotion = std::make_unique<TClientDataSet>(QStringLiteral("cdsVPromotion"));
  FVGoodUnit = std::make_unique<TClientDataSet>(QStringLiteral("cdsVGoodUnit"));
  FConsumeWorkerOwn = std::make_unique<TClientDataSet>(QStringLiteral("cdsConsumeWorker"));
  FConsumeStop = std::make_unique<TClientDataSet>(QStringLiteral("cdsConsumeStop"));
  FWorker = std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"));
  FRoomType = std::make_unique<TClientDataSet>(QStringLiteral("cdsRoomType"));
  FCheckOutType = std::make_unique<TClientDataSet>(QStringLiteral("cdsCHECKOUTTYPE"));
  BuildWindow();
  // The labels follow the bill's notices, as the grids follow their
  // datasets: nothing the window or the engine changes is drawn by hand.
  connect(FSession, &TBillSession::Changed, this, [this](TClientDataSet* ds) { FollowBill(ds, false); });
  connect(FSession, &TBillSession::Scrolled, this, [this](TClientDataSet* ds) { FollowBill(ds, true); });
  CreateSteps();
  RefreshLabels();
  InstallKeyPreview(this, std::function<bool(QKeyEvent*, QWidget*)>(
                              [this](QKeyEvent* e, QWidget* to) { return PreviewKey(e, to); }));
  TNoticeBus::Instance().RegisterCashForm(this, [this](const TMainPromData& d) { NoticeFromBus(d); });
}

// Stores the options and the grid layout while widgets and datasets still exist, then cuts the
// links by which others reach this window: the second screen, the notice bus, the engine's
// context, the dataset handlers and the grid models. The shared datasets live in the session and
// are not freed here.
TCashForm::~TCashForm() {
  // The second screen's poll no longer writes into this window.
  if (ClientCashForm && ClientCashForm->PayOrderID() == &FState.FPayOrderID) ClientCashForm->HandPayOrderID(nullptr);
  // The fields leave the focus as the window goes: no longer this window's.
  for (QLineEdit* e : {edtGoodsID, edtTimeGoodsID}) e->disconnect(this);
  // A failure to store the options is dropped, because an exception that leaves a destructor ends
  // the program.
  try {
    TCashFormOptions::Save(FState, CheckedGoodsTypes());
    KeepDetailLayout();
    TCashFormOptions::SaveDetail(FDetailLayout);
  } catch (...) {
  }
  TNoticeBus::Instance().Unregister(this);
  // The engine no longer reaches this window's state.
  if (FSession && FSession->Context().FormHandle() == reinterpret_cast<uintptr_t>(this)) FSession->Context().Reset();
  if (CdsDSSM && FSession) {
    if (FSession->cdsConsume) FSession->cdsConsume->BeforePost = nullptr;
    // Takes back what SetReceiveID set up under the same option: the two lists of deleted ids and
    // the two delete handlers that fill them.
    if (ShopParameter.IsUseDelBusinessDataBackup) {
      FSession->DelBusinessDataConsumeIDs.clear();
      FSession->DelBusinessDataConsumeWorkerIDs.clear();
      if (FSession->cdsConsume) FSession->cdsConsume->BeforeDelete = nullptr;
      if (FSession->cdsConsumeWorker) FSession->cdsConsumeWorker->BeforeDelete = nullptr;
    }
  }
  // The grids go before the datasets they show.
  for (TDataSetModel* m : std::initializer_list<TDataSetModel*>{FGoodsModel, FTimeGoodsModel, FOverNightModel, FBathModel, FBillModel})
    if (m) m->SetDataSet(nullptr);
  if (CashForm == this) CashForm = nullptr;
}

// Returns the open cashier window or makes one for the program's open bill. The constructor stores
// the new window in CashForm itself, so the result of new is not kept here. Without an open bill
// the code relies on RaiseNotAvailable not returning, since bill is dereferenced next.
TCashForm& EnsureCashForm() {
  // The one cashier window shows the program's open bill.
  if (!CashForm) {
    TBillSession* bill = FindOpenBill();
    if (!bill) RaiseNotAvailable();
    new TCashForm(*bill, nullptr);
  }
  CashForm->setAttribute(Qt::WA_DeleteOnClose);
  return *CashForm;
}

// Room and hand tag must be set before SetReceiveID, because a new bill copies them into its row
// and then forgets them. A given bill is shown in any case; a new one is shown only if FIsShowForm
// is still set. For example, with 开单显示接待信息 ticked and its dialog cancelled, the flag is false and
// the window closes.
void OpenCashForm(const QString& aReceiveID, const QString& aRoomID, const QString& aHandBrandID) {
  TCashForm& form = EnsureCashForm();
  if (!aRoomID.isEmpty()) form.SetRoomId(aRoomID);
  if (!aHandBrandID.isEmpty()) form.SetHandBrandId(aHandBrandID);
  form.SetReceiveID(aReceiveID);
  if (!aReceiveID.isEmpty() || form.IsShowForm()) {
    form.show();
    form.raise();
  } else {
    form.close();
  }
}

namespace {

// The coupon column's cell: its money with a button at the right end that
// opens the coupon entry of the line.
class TTicketButtonDelegate : public QStyledItemDelegate {
 public:
  TTicketButtonDelegate(std::function<void(int)> aClicked, QObject* aParent)
      : QStyledItemDelegate(aParent), FClicked(std::move(aClicked)) {}
  // Painting and hit testing share this rectangle, so the click area is the one drawn. The side is
  // the cell height, at most 24. QRect::right() is the last pixel inside, hence the + 1: in a cell
  // from x 0 to 99 and 30 high, the button covers x 76 to 99 and starts 3 below the top.
  static QRect ButtonRect(const QRect& aCell) {
    const int side = std::min(aCell.height(), 24);
    return QRect(aCell.right() - side + 1, aCell.top() + (aCell.height() - side) / 2, side, side);
  }
  void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override {
    QStyleOptionViewItem text = aOption;
    // The money is painted in the part left of the button, so that a right-aligned amount is not
    // covered by it.
    text.rect.setRight(ButtonRect(aOption.rect).left() - 1);
    QStyledItemDelegate::paint(aPainter, text, aIndex);
    QStyleOptionButton button;
    button.rect = ButtonRect(aOption.rect);
    button.text = QStringLiteral("…");
    button.state = QStyle::State_Raised | (aOption.state & QStyle::State_Enabled);
    const QWidget* view = aOption.widget;
    (view ? view->style() : QApplication::style())->drawControl(QStyle::CE_PushButton, &button, aPainter, view);
  }
  // The button exists only as paint, so its click is found here from the mouse position. It acts
  // on release of the left button and returns true, which keeps the click from the base class;
  // other events take the normal way.
  bool editorEvent(QEvent* aEvent, QAbstractItemModel* aModel, const QStyleOptionViewItem& aOption,
                   const QModelIndex& aIndex) override {
    if (aEvent->type() == QEvent::MouseButtonRelease) {
      auto* e = static_cast<QMouseEvent*>(aEvent);
      if (e->button() == Qt::LeftButton && ButtonRect(aOption.rect).contains(e->position().toPoint())) {
        FClicked(aIndex.row());
        return true;
      }
    }
    return QStyledItemDelegate::editorEvent(aEvent, aModel, aOption, aIndex);
  }

 private:
  std::function<void(int)> FClicked;
};

// Opened from a modal window (a journal's 改单 or 修改员工), the cashier
// takes the input on top of it until it is closed; otherwise it is an
// ordinary window. A modality change needs the window shown anew.
// Once hidden, the cashier is an ordinary window again.
class TModalityReset : public QObject {
 public:
  // The form is the parent, so the filter goes with it. The object name is what ShowCashForm looks
  // for to avoid installing a second filter.
  explicit TModalityReset(QWidget* aForm) : QObject(aForm) { setObjectName(QStringLiteral("TModalityReset")); }
  // Returns false for every event, so the form still handles its own hide; the filter only adds
  // the change of modality.
  bool eventFilter(QObject* aObject, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::Hide) static_cast<QWidget*>(aObject)->setWindowModality(Qt::NonModal);
    return false;
  }
};

}  // namespace

// Shows the cashier, application-modal when another modal window is open, so that it can take
// input above it. A window whose modality already fits is not hidden first and is just raised and
// activated.
void ShowCashForm(TCashForm& form) {
  QWidget* modal = QApplication::activeModalWidget();
  const Qt::WindowModality wanted = modal && modal != &form ? Qt::ApplicationModal : Qt::NonModal;
  if (form.windowModality() != wanted) {
    // The hide must come before the new modality is set. On a later showing the TModalityReset
    // filter is already installed and answers the hide event by setting NonModal, which would undo
    // a modality set earlier.
    if (form.isVisible()) form.hide();
    form.setWindowModality(wanted);
  }
  if (wanted != Qt::NonModal && !form.findChild<QObject*>(QStringLiteral("TModalityReset"), Qt::FindDirectChildrenOnly))
    form.installEventFilter(new TModalityReset(&form));
  form.show();
  form.raise();
  form.activateWindow();
}

// ---- the window ----

void TCashForm::BuildWindow() {
  // Makes the widgets, models and connections. It puts no bill data or stored options into them;
  // CreateSteps and the notices do that. The widgets have parents and are freed by Qt. Many
  // handlers run on later events, so they read FCommands and FState at that time, not now.
  auto* root = new QVBoxLayout(this);
  pnlTop = new QWidget(this);
  auto* top = new QGridLayout(pnlTop);
  lblReceiveID = new QLabel(pnlTop);
  lblHandBrand = new QLabel(pnlTop);
  lblRoom = new QLabel(pnlTop);
  lblJoinID = new QLabel(pnlTop);
  lblRemark = new QLabel(pnlTop);
  lblBirthday = new QLabel(QStringLiteral(u"客户生日"), pnlTop);
  lblBirthday->hide();
  tmrBirthday = new QTimer(this);
  tmrBirthday->setInterval(1000);
  lblGathering = new QLabel(QStringLiteral(u"实收"), pnlTop);
  lblGatheringValue = new QLabel(pnlTop);
  lblTotal = new QLabel(pnlTop);
  int c = 0;
  for (QLabel* l : {lblReceiveID, lblHandBrand, lblRoom, lblJoinID, lblRemark, lblGathering, lblGatheringValue, lblTotal,
                    lblBirthday}) {
    top->addWidget(l, 0, c++);
    // The filter lets a click on a label work like 修改. It sits on all the labels of the row, but
    // eventFilter acts only for the five that show reception data and lets clicks on the amounts
    // and the birthday label pass.
    l->installEventFilter(this);
  }
  // The member of the bill: who, the balances, the discounts and the
  // member commands.
  pnlMember = new QWidget(pnlTop);
  pnlMember->setObjectName(QStringLiteral("pnlClientMsg"));
  auto* member = new QHBoxLayout(pnlMember);
  member->setContentsMargins(0, 0, 0, 0);
  auto pair = [&](QLabel*& caption, QLabel*& value, const char16_t* text) {
    caption = new QLabel(QString::fromUtf16(text), pnlMember);
    value = new QLabel(pnlMember);
    member->addWidget(caption);
    member->addWidget(value);
  };
  pair(lblClientID, dbtClientID, u"会员:");
  pair(lblClientName, dbtClientName, u"姓名:");
  pair(lblCanCostMoney, dbtCanCostMoney, u"余额:");
  pair(lblPresentMoney, dbtPresentMoney, u"赠送金额:");
  // The six discount captions stay empty here. InitRebateLabels writes them from the system
  // parameters and hides the pairs that are switched off.
  pair(lblGoods, dbtGoodsRebate, u"");
  pair(lblGoods1, dbtGoodsRebate1, u"");
  pair(lblServe, dbtServerRebate, u"");
  pair(lblServe1, dbtServerRebate1, u"");
  pair(lblServe2, dbtServerRebate2, u"");
  pair(lblServe3, dbtServerRebate3, u"");
  pair(lblCredit, dbtCredit, u"挂账额度:");
  member->addStretch(1);
  auto memberButton = [&](QPushButton*& b, const char* name, const char16_t* caption) {
    b = new QPushButton(QString::fromUtf16(caption), pnlMember);
    b->setObjectName(QLatin1String(name));
    member->addWidget(b);
  };
  memberButton(bbtnClientEdit, "bbtnClientEdit", u"会员新增");
  memberButton(bbtnClientFind, "bbtnClientFind", u"查找会员^F");
  memberButton(bbtnMemberAmply, "bbtnMemberAmply", u"综合信息");
  // After the loop above c is 9, the number of labels placed, so the member panel spans the full
  // width of the label row.
  top->addWidget(pnlMember, 1, 0, 1, c);
  root->addWidget(pnlTop);

  pnlPriorNotice = new QWidget(this);
  auto* prior = new QHBoxLayout(pnlPriorNotice);
  lblNotice = new QLabel(QStringLiteral(u"预结账单需要先处理!"), pnlPriorNotice);
  prior->addWidget(lblNotice);
  bbtnPriorToCheckout = new QPushButton(QStringLiteral(u"转成结账"), pnlPriorNotice);
  bbtnPriorToCheckout->setObjectName(QStringLiteral("bbtnPriorToCheckout"));
  prior->addWidget(bbtnPriorToCheckout);
  bbtnCancel = new QPushButton(QStringLiteral(u"取消"), pnlPriorNotice);
  bbtnCancel->setObjectName(QStringLiteral("bbtnCancel"));
  prior->addWidget(bbtnCancel);
  cbPrintExpenceCard = new QCheckBox(QStringLiteral(u"打印"), pnlPriorNotice);
  cbPrintExpenceCard->setObjectName(QStringLiteral("cbPrintExpenceCard"));
  cbPrintExpenceCard->hide();
  prior->addWidget(cbPrintExpenceCard);
  pnlPriorNotice->hide();
  root->addWidget(pnlPriorNotice);

  auto* middle = new QHBoxLayout;
  pnlBill = new QWidget(this);
  pnlBill->setObjectName(QStringLiteral("cxgrdDetail"));
  auto* bill = new QVBoxLayout(pnlBill);
  grdDetail = new QTableView(pnlBill);
  grdDetail->setObjectName(QStringLiteral("cxgrdbndtblvwDetail"));
  FBillModel = new TCashBillModel(this, CdsDSSM ? FSession->cdsConsume : nullptr, grdDetail);
  grdDetail->setModel(FBillModel);
  new TDataSetSelectionSync(grdDetail, FBillModel);
  grdDetail->setAcceptDrops(true);
  // Mouse, drag and drop events of a table view arrive at its viewport, so the filter that takes
  // dropped goods has to sit there and not on the grid itself.
  grdDetail->viewport()->installEventFilter(this);
  grdDetail->setContextMenuPolicy(Qt::CustomContextMenu);
  bill->addWidget(grdDetail, 3);
  // The bill grid's sub-levels: bath-fee head counts and overnight fees.
  tcDetailLevels = new QTabWidget(pnlBill);
  grdBathAmount = new QTableView(tcDetailLevels);
  FBathModel = new TDataSetModel(FSession->cdsBathAmount, grdBathAmount);
  FBathModel->SetReadOnly(true);
  grdBathAmount->setModel(FBathModel);
  grdOverNight = new QTableView(tcDetailLevels);
  grdOverNight->setObjectName(QStringLiteral("cxgrdDetailDBTableView1"));
  FOverNightModel = new TDataSetModel(FSession->cdsOverNightAmount, grdOverNight);
  FOverNightModel->SetReadOnly(true);
  grdOverNight->setModel(FOverNightModel);
  new TDataSetSelectionSync(grdOverNight, FOverNightModel);
  tcDetailLevels->addTab(grdBathAmount, QStringLiteral(u"浴资人数"));
  tcDetailLevels->addTab(grdOverNight, QStringLiteral(u"过夜费明细"));
  bill->addWidget(tcDetailLevels, 1);
  middle->addWidget(pnlBill, 3);

  pgItem = new QTabWidget(this);
  pgItem->setObjectName(QStringLiteral("pgItem"));
  tsGoods = new QWidget(pgItem);
  auto* g = new QVBoxLayout(tsGoods);
  edtGoodsID = new QLineEdit(tsGoods);
  edtGoodsID->setObjectName(QStringLiteral("edtGoodsID"));
  cxccbGoodsType1 = new QListWidget(tsGoods);
  cxccbGoodsType1->setObjectName(QStringLiteral("cxccbGoodsType1"));
  cxccbGoodsType1->hide();
  grdGoods = new QTableView(tsGoods);
  grdGoods->setObjectName(QStringLiteral("cxgrdbtblvwGoods"));
  FGoodsModel = new TCashListModel(CdsDSSM ? CdsDSSM->cdsVGoodsIsSale() : nullptr, grdGoods);
  FGoodsModel->SetReadOnly(true);
  grdGoods->setModel(FGoodsModel);
  new TDataSetSelectionSync(grdGoods, FGoodsModel);
  grdGoods->setDragEnabled(true);
  // The goods grid has two filters: the one on the viewport sees the mouse and starts a drag, the
  // one on the grid sees the keys and takes Enter.
  grdGoods->viewport()->installEventFilter(this);
  grdGoods->installEventFilter(this);
  g->addWidget(edtGoodsID);
  g->addWidget(cxccbGoodsType1);
  g->addWidget(grdGoods);
  pgItem->addTab(tsGoods, QStringLiteral(u"消费项目F2"));
  tsTimeGoods = new QWidget(pgItem);
  tsTimeGoods->setObjectName(QStringLiteral("tsTimeGoods"));
  auto* t = new QVBoxLayout(tsTimeGoods);
  edtTimeGoodsID = new QLineEdit(tsTimeGoods);
  edtTimeGoodsID->setObjectName(QStringLiteral("edtTimeGoodsID"));
  grdTimeGoods = new QTableView(tsTimeGoods);
  grdTimeGoods->setObjectName(QStringLiteral("cxgrdbtblvwTimeGoods"));
  FTimeGoodsModel = new TCashListModel(FSession->cdsVMemberByTime, grdTimeGoods);
  FTimeGoodsModel->SetReadOnly(true);
  grdTimeGoods->setModel(FTimeGoodsModel);
  new TDataSetSelectionSync(grdTimeGoods, FTimeGoodsModel);
  grdTimeGoods->installEventFilter(this);
  t->addWidget(edtTimeGoodsID);
  t->addWidget(grdTimeGoods);
  pgItem->addTab(tsTimeGoods, QStringLiteral(u"按次项目F12"));
  middle->addWidget(pgItem, 2);
  root->addLayout(middle, 1);
  for (QLineEdit* e : {edtGoodsID, edtTimeGoodsID}) e->installEventFilter(this);
  // The columns each grid shows, kept through every reload.
  FGoodsModel->SetColumns({QStringLiteral(u"F_ShowID=编号"), QStringLiteral(u"F_NAME=名称"), QStringLiteral(u"F_PRICE=单价")});
  FTimeGoodsModel->SetColumns(
      {QStringLiteral(u"F_GOODSID=编号"), QStringLiteral(u"F_GOODSNAME=名称"), QStringLiteral(u"F_AMOUNT=次数")});
  FBillModel->SetColumns(CashBillColumns());
  // A model reset can drop the header's column settings, so the arrangement is applied again after
  // each reset and once right away. The view is the context object of the connection, which ends
  // with it.
  auto arrange = [](TCashListModel* m, QTableView* v, std::function<void()> after = {}) {
    connect(m, &QAbstractItemModel::modelReset, v, [m, v, after] {
      m->Arrange(v);
      if (after) after();
    });
    m->Arrange(v);
  };
  arrange(FGoodsModel, grdGoods);
  arrange(FTimeGoodsModel, grdTimeGoods);
  // The layout has to be read before the reset, while the header still describes the old columns;
  // ArrangeBillGrid puts it back afterwards.
  connect(FBillModel, &QAbstractItemModel::modelAboutToBeReset, this, [this] { KeepDetailLayout(); });
  connect(FBillModel, &QAbstractItemModel::modelReset, this, [this] { ArrangeBillGrid(); });
  ArrangeBillGrid();
  // What the operator does to the bill grid's columns is kept at once.
  QHeaderView* detailHeader = grdDetail->horizontalHeader();
  // These signals also come while ArrangeBillGrid moves and sizes the columns itself.
  // FArrangingDetail makes KeepDetailLayout ignore those, so that a half-arranged grid is not kept
  // as the operator's choice.
  connect(detailHeader, &QHeaderView::sectionMoved, this, [this] { KeepDetailLayout(); });
  connect(detailHeader, &QHeaderView::sectionResized, this, [this] { KeepDetailLayout(); });

  // The start-time panel and the overnight-fee audit.
  pnl1 = new QWidget(this);
  pnl1->setObjectName(QStringLiteral("pnl1"));
  auto* p1 = new QHBoxLayout(pnl1);
  lblDate = new QLabel(pnl1);
  cxTimeEdit1 = new QTimeEdit(pnl1);
  cxTimeEdit1->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  chkDate = new QCheckBox(QStringLiteral(u"昨天"), pnl1);
  bbtnUpdateDate = new QPushButton(QStringLiteral(u"确定"), pnl1);
  bbtnNoDate = new QPushButton(QStringLiteral(u"取消"), pnl1);
  for (QWidget* w : std::initializer_list<QWidget*>{lblDate, cxTimeEdit1, chkDate, bbtnUpdateDate, bbtnNoDate})
    p1->addWidget(w);
  pnl1->hide();
  root->addWidget(pnl1);
  grpAuditingOverNight = new QWidget(this);
  grpAuditingOverNight->setObjectName(QStringLiteral("grpAuditingOverNight"));
  auto* au = new QHBoxLayout(grpAuditingOverNight);
  lblOverNightDate = new QLabel(grpAuditingOverNight);
  edtOverNightRemark = new QLineEdit(grpAuditingOverNight);
  rbYes = new QRadioButton(QStringLiteral(u"收取"), grpAuditingOverNight);
  rbNo = new QRadioButton(QStringLiteral(u"不收取"), grpAuditingOverNight);
  btnEnterYes = new QPushButton(QStringLiteral(u"确 定"), grpAuditingOverNight);
  btnEnterNo = new QPushButton(QStringLiteral(u"取 消"), grpAuditingOverNight);
  for (QWidget* w : std::initializer_list<QWidget*>{lblOverNightDate, edtOverNightRemark, rbYes, rbNo, btnEnterYes, btnEnterNo})
    au->addWidget(w);
  grpAuditingOverNight->hide();
  root->addWidget(grpAuditingOverNight);

  // Options and commands.
  auto* options = new QHBoxLayout;
  cbCheckOutPrint = new QCheckBox(QStringLiteral(u"结帐打印账单"), this);
  cbInputWorker = new QCheckBox(QStringLiteral(u"新增项目后录入职员"), this);
  cbCloseAfterSave = new QCheckBox(QStringLiteral(u"保存或结账后关闭窗口"), this);
  cbInputReceive = new QCheckBox(QStringLiteral(u"开单显示接待信息"), this);
  cbViewCard = new QCheckBox(QStringLiteral(u"结帐打印可视卡"), this);
  chkIsRoomCheckout = new QCheckBox(QStringLiteral(u"房间置空"), this);
  chkOpenReceiveReCal = new QCheckBox(QStringLiteral(u"打开时重计费"), this);
  chkOpenReceiveReCal->setToolTip(QStringLiteral(u"打开一个已有单时重新计算项目费用"));
  cbCheckOutGoOn = new QCheckBox(QStringLiteral(u"继续结账"), this);
  edtPrintPages = new QLineEdit(QStringLiteral("1"), this);
  edtPrintPages->setMaximumWidth(40);
  for (QWidget* w : std::initializer_list<QWidget*>{cbCheckOutPrint, cbInputWorker, cbCloseAfterSave, cbInputReceive,
                                                    cbViewCard, chkOpenReceiveReCal, edtPrintPages})
    options->addWidget(w);
  // 继续结账 and 房间置空 belong to the prior-checkout panel.
  prior->insertWidget(prior->indexOf(cbPrintExpenceCard), cbCheckOutGoOn);
  prior->insertWidget(prior->indexOf(cbPrintExpenceCard), chkIsRoomCheckout);
  root->addLayout(options);
  // Two rows of commands, the checkouts above, so that the window fits a
  // 1024x768 screen.
  auto* buttons = new QGridLayout;
  int place = 0;
  // Makes a command button and places it by its order of creation, eight to a row. bbtnReadCard,
  // for instance, is the ninth, so place is 8 and it lands in row 1, column 0. Adding a button in
  // the middle shifts those after it.
  auto button = [&](QPushButton*& b, const char* name, const char16_t* caption, void (TCashForm::*slot)()) {
    b = new QPushButton(QString::fromUtf16(caption), this);
    b->setObjectName(QLatin1String(name));
    buttons->addWidget(b, place / 8, place % 8);
    ++place;
    connect(b, &QPushButton::clicked, this, [this, slot] {
      (this->*slot)();
    });
  };
  button(bbtnCheckOut, "bbtnCheckOut", u"现金F4", &TCashForm::bbtnCheckOutClick);
  button(bbtnCheckOutByVIPCard, "bbtnCheckOutByVIPCard", u"储值卡F5", &TCashForm::bbtnCheckOutByVIPCardClick);
  button(bbtnCheckoutByBank, "bbtnCheckoutByBank", u"银行卡&B", &TCashForm::bbtnCheckoutByBankClick);
  button(bbtnCredit, "bbtnCredit", u"挂账&G", &TCashForm::bbtnCreditClick);
  button(bbtnCheckOutOther, "bbtnCheckOutOther", u"其它结账&A", &TCashForm::bbtnCheckOutOtherClick);
  button(bbtnJoinCheckOut, "bbtnJoinCheckOut", u"并单结账F7", &TCashForm::bbtnJoinCheckOutClick);
  button(btnMicroPay, "btnMicroPay", u"微支付", &TCashForm::btnMicroPayClick);
  button(bbtnSave, "bbtnSave", u"保存F6", &TCashForm::bbtnSaveClick);
  button(bbtnReadCard, "bbtnReadCard", u"刷卡F8", &TCashForm::bbtnReadCardClick);
  button(bbtnLoad, "bbtnLoad", u"取单F9", &TCashForm::bbtnLoadClick);
  button(bbtnChange, "bbtnChange", u"修改F10", &TCashForm::bbtnChangeClick);
  button(bbtnPrint, "bbtnPrint", u"打印账单&P", &TCashForm::bbtnPrintClick);
  button(bbtnReceiveBrowse, "bbtnReceiveBrowse", u"未结账单", &TCashForm::bbtnReceiveBrowseClick);
  button(bbtnRoomState, "bbtnRoomState", u"房态查询", &TCashForm::bbtnRoomStateClick);
  button(btnReceivePrepay, "btnReceivePrepay", u"消费预付", &TCashForm::btnReceivePrepayClick);
  button(bbtnReturn, "bbtnReturn", u"返回&R", &TCashForm::bbtnReturnClick);
  root->addLayout(buttons);
  connect(bbtnClientEdit, &QPushButton::clicked, this, [this] { FCommands->bbtnClientEditClick(); });
  connect(bbtnClientFind, &QPushButton::clicked, this, [this] { FCommands->bbtnClientFindClick(); });
  connect(bbtnMemberAmply, &QPushButton::clicked, this, [this] { FCommands->bbtnMemberAmplyClick(); });
  // The ^F in the caption is plain text to Qt, so the key needs a shortcut of its own. Visibility
  // is tested because click() would also work on a hidden button.
  auto* findMember = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
  connect(findMember, &QShortcut::activated, this, [this] {
    if (bbtnClientFind->isEnabled() && bbtnClientFind->isVisible()) bbtnClientFind->click();
  });
  // The command can change the state behind 继续结账, so the box is set from FState again after it.
  connect(bbtnCancel, &QPushButton::clicked, this, [this] {
    FCommands->bbtnCancelClick();
    ShowCheckOutGoOn();
  });
  connect(tmrBirthday, &QTimer::timeout, this, [this] {
    tmrBirthday->stop();
    if (lblBirthday->isVisible()) lblBirthday->setStyleSheet(QStringLiteral("color: red; background: red;"));
  });
  connect(bbtnPriorToCheckout, &QPushButton::clicked, this, [this] {
    bbtnPriorToCheckoutClick();
    // The checkout may have closed the window, and closeEvent then clears CashForm when the window
    // is to be deleted. The box is touched only while this is still the cashier.
    if (CashForm == this) ShowCheckOutGoOn();
  });

  // The line menu: the commands of the line's own part are one slot each.
  pmConsume = new QMenu(this);
  pmConsume->setObjectName(QStringLiteral("pmConsume"));
  // The object names are the keys of these commands: RunLineMenuItem gets them, and GoodsIDEntered
  // finds the actions by them to see whether they are enabled. A renamed entry has to be renamed
  // in those places too.
  const std::pair<const char*, const char16_t*> items[] = {
      {"pmiJiaZhong", u"开始&E"},           {"pmmiCanelStartTime", u"取消开始&Q"},   {"pmiAddClockConsume", u"加钟&A"},
      {"pmiEndConsume", u"完成项目&F"},     {"pmiAllDone", u"完成所有项目&D"},       {"pmiCannelEndConsume", u"取消完成项目&C"},
      {"pmiWorkerConsumePrint", u"打印提成单"}, {"pmiIsPresent", u"赠送&G"},          {"pmiIsStorage", u"算库存&H"},
      {"pmiInputWorker", u"改员工(/)"},     {"pmiPrice", u"改单价(*)"},              {"pmiAmount", u"改数量(+)"},
      {"pmiDelete", u"删除消费(-)"},        {"pmiReturnConsume", u"退消费&R"}};
  for (const auto& [name, caption] : items) {
    QAction* a = pmConsume->addAction(QString::fromUtf16(caption));
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, [this, a] { RunLineMenuItem(a->objectName()); });
  }
  pmiAddClockConsume = pmConsume->findChild<QAction*>(QStringLiteral("pmiAddClockConsume"));
  pmiInputWorker = pmConsume->findChild<QAction*>(QStringLiteral("pmiInputWorker"));
  pmiPrice = pmConsume->findChild<QAction*>(QStringLiteral("pmiPrice"));
  pmiAmount = pmConsume->findChild<QAction*>(QStringLiteral("pmiAmount"));
  pmiDelete = pmConsume->findChild<QAction*>(QStringLiteral("pmiDelete"));
  mmiSetup = new QAction(QStringLiteral(u"设置产品小类"), this);
  mmiSetup->setCheckable(true);
  connect(mmiSetup, &QAction::toggled, this, [this](bool on) { cxccbGoodsType1->setVisible(on); });
  connect(grdDetail, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // ApplyButtonRights stores in this property whether the line menu is allowed for the bill.
    // Until it has run the property is unset, which reads as false, so no menu opens.
    if (!grdDetail->property("lineMenu").toBool()) return;
    ApplyLineMenuState();
    pmConsume->popup(grdDetail->viewport()->mapToGlobal(p));
  });

  connect(edtGoodsID, &QLineEdit::textChanged, this, [this] { FilterGoods(); });
  connect(edtTimeGoodsID, &QLineEdit::textChanged, this, [this] { FilterTimeGoods(); });
  // Runs when the field is left. Selected text means the code was already used, since
  // ResetGoodsInput selects it after an entry, and the list is then not narrowed by it again.
  // After Enter FIsFilterGoodsFlag asks for the filter all the same; the flag is lowered here.
  connect(edtGoodsID, &QLineEdit::editingFinished, this, [this] {
    if (!edtGoodsID->hasSelectedText() || FState.FIsFilterGoodsFlag) {
      FState.FIsFilterGoodsFlag = false;
      FilterGoods();
    }
  });
  connect(cxccbGoodsType1, &QListWidget::itemChanged, this, [this] { FilterGoods(); });
  connect(pgItem, &QTabWidget::currentChanged, this, [this] { pgItemChange(); });
  connect(grdGoods, &QTableView::doubleClicked, this, [this] {
    // A line needs a reception to belong to. With no bill open, an empty id opens a new one first.
    if (Txt(FSession->cdsReceive, "F_ID").isEmpty()) SetReceiveID(QString());
    AppendConsume(QString(), true);
  });
  connect(grdTimeGoods, &QTableView::doubleClicked, this, [this] {
    if (Txt(FSession->cdsReceive, "F_ID").isEmpty()) SetReceiveID(QString());
    AppendConsume(QString(), true);
  });
  connect(grdDetail, &QTableView::doubleClicked, this, [this] { DetailDoubleClick(); });
  connect(grdOverNight, &QTableView::doubleClicked, this, [this] { OpenOverNightAudit(); });
  connect(btnEnterYes, &QPushButton::clicked, this, [this] { ConfirmOverNightAudit(true); });
  connect(btnEnterNo, &QPushButton::clicked, this, [this] { ConfirmOverNightAudit(false); });
  connect(bbtnUpdateDate, &QPushButton::clicked, this, [this] { bbtnUpdateDateClick(); });
  connect(bbtnNoDate, &QPushButton::clicked, this, [this] { bbtnNoDateClick(); });
  // The clicked signal is used and not toggled, because setChecked from code does not emit it.
  // CreateSteps and ShowCheckOutGoOn can thus fill the boxes without storing the options; code
  // that wants them stored calls StoreOptions itself, as InputConsumeWorker does.
  for (QCheckBox* b : {cbCheckOutPrint, cbInputWorker, cbCloseAfterSave, cbInputReceive, cbViewCard, chkIsRoomCheckout,
                       chkOpenReceiveReCal, cbCheckOutGoOn})
    connect(b, &QCheckBox::clicked, this, [this] { StoreOptions(); });
}

// Readies the built window for its first bill and is run once by the constructor. The default
// printer is noted before another is chosen, the engine gets its pointers before anything is
// calculated, and the stored options are loaded before the filters and rights that depend on them
// are applied. It opens no bill; SetReceiveID does.
void TCashForm::CreateSteps() {
  FState.FIsModifyWorker = false;
  // Sub-levels of the bill grid.
  const bool bath = ShopParameter.HandBrandIsLeast == 3;
  const bool overnight = !ShopParameter.OverNightGoodsID.isEmpty();
  tcDetailLevels->setTabVisible(0, bath);
  tcDetailLevels->setTabVisible(1, overnight);
  // With a single sub-level there is nothing to switch between, so the tab bar goes and just its
  // table stays. With neither, the whole tab widget is hidden and the bill lines get the room.
  tcDetailLevels->tabBar()->setVisible(bath && overnight);
  tcDetailLevels->setVisible(bath || overnight);
  // The stop records have the lines' columns; filled with each bill.
  FConsumeStop->Close();
  FState.FIsFilterGoodsFlag = false;
  btnMicroPay->setEnabled(!ShopParameter.ShouQianBaVendor_sn.isEmpty() || TWexoPayRule::WexoPayCheckIsUse());
  // The printer index is read before SelectByName below can change it, because ReleaseBill puts
  // this one back when the window closes.
  if (!TPrinterSelection::Printers().isEmpty()) FState.DefaultPrinterIndex = TPrinterSelection::PrinterIndex();
  {
    TAppInfo info;
    FState.IsShowKeXian = info.IsShowKeXian();
    FState.KeXianCom = info.KeXianCom();
    FState.KeXianBaud = unsigned(info.KeXianBaud());
    const QString printer = info.CheckOutPrinter();
    // The printer from the settings is chosen only if it is among those installed now; otherwise
    // the present one stays. The case of the name does not matter.
    if (!printer.isEmpty() && TPrinterSelection::Printers().contains(printer, Qt::CaseInsensitive))
      TPrinterSelection::SelectByName(printer);
  }
  resize(1108, 768);
  if (const QScreen* s = QGuiApplication::primaryScreen(); s && s->size().height() <= 768) setWindowState(Qt::WindowMaximized);
  edtGoodsID->setFocus();
  FState.FTicketAutoId = -10000;
  FState.consumeAutoID = -10000;
  if (CdsDSSM) FSession->ConsumeWorkerAutoID = -10000;
  // The engine's context.
  FCash.vPromotion = FVPromotion.get();
  FCash.vGoodUnit = FVGoodUnit.get();
  FCash.consumeWorker = FConsumeWorkerOwn.get();
  TCashContext& context = Session().Context();
  context.RegisterCashForm(FCash, reinterpret_cast<uintptr_t>(this));
  // The counter, prior flag and split reception are the window's state.
  context.SetConsumeAutoID(&FState.consumeAutoID);
  context.SetIsPriorCheckOut(&FState.FIsPriorCheckOut);
  context.SetSplitReceiveID(&FState.FSplitReceiveID);
  if (ShopParameter.IsUseNumberFastKeyAtCash) {
    edtGoodsID->setToolTip(GoodsCommandHelpText());
    edtTimeGoodsID->setToolTip(GoodsCommandHelpText());
  }
  // A cloned cursor shares the rows of the program's list but has a place and filter of its own,
  // so reading it here does not disturb others who use the shared list.
  if (BaseDSSM && BaseDSSM->cdsT_ROOMTYPE && BaseDSSM->cdsT_ROOMTYPE->Active()) FRoomType->CloneCursor(BaseDSSM->cdsT_ROOMTYPE, true);
  if (BaseDSSM && BaseDSSM->cdsT_CHECKOUTTYPE && BaseDSSM->cdsT_CHECKOUTTYPE->Active())
    FCheckOutType->CloneCursor(BaseDSSM->cdsT_CHECKOUTTYPE, true);
  cxccbGoodsType1->clear();
  if (CdsDSSM && HasRow(CdsDSSM->cdsGoodsType1())) {
    TClientDataSet types;
    types.CloneCursor(CdsDSSM->cdsGoodsType1(), true);
    for (types.First(); !types.Eof(); types.Next()) {
      auto* item = new QListWidgetItem(FieldText(&types, QStringLiteral("F_NAME")), cxccbGoodsType1);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
  }
  InitRebateLabels();
  // A failed read of the units or compositions must not keep the cashier from opening, so the
  // error is dropped. The units are closed first and stay closed then, while the shared
  // composition list is replaced only by a packet that holds something.
  try {
    FVGoodUnit->Close();
    const Variant units = TGoodsRuleClient().GetVAllGoodUnit(CurrentShopID, false);
    if (!units.isEmptyOrNull()) FVGoodUnit->SetData(units);
    // The items' compositions, for the stock taken out at checkout.
    const Variant details = TGoodsRuleClient().GetVDetailAll(false);
    if (!details.isEmptyOrNull()) Load(CdsDSSM->cdsVGoodsDetail(), details);
  } catch (const std::exception&) {
  }
  // The head counts of the reception follow the shop's way of counting
  // guests.
  if (TClientDataSet* r = FSession->cdsReceive) {
    // These handlers sit on fields of the shared reception and can outlast the window. They
    // therefore capture the data module and the flag by value, and not this. A later change of
    // IsUseInputPersonAmountFlow takes effect with the next window.
    TCdsDSSM* m = CdsDSSM;
    const bool byPerson = ShopParameter.IsUseInputPersonAmountFlow;
    if (TField* male = r->FindField(QStringLiteral("F_MALEAMOUNT")))
      male->OnChange = [m, byPerson](TField* f) {
        byPerson ? m->cdsReceiveF_MALEAMOUNTChangeByPersonAmount(f) : m->cdsReceiveF_MALEAMOUNTChange(f);
      };
    if (TField* female = r->FindField(QStringLiteral("F_FEMALEAMOUNT")))
      female->OnGetText = [m, byPerson](TField* f, QString& t, bool d) {
        byPerson ? m->cdsReceiveF_FEMALEAMOUNTGetTextByPersonAmount(f, t, d) : m->cdsReceiveF_FEMALEAMOUNTGetText(f, t, d);
      };
  }
  // Workers of the worker columns.
  TClientDataSet* workers = SystemParameter.IsInputAllWorker ? CdsDSSM->cdsWorker() : CdsDSSM->cdsWorkerNatural();
  if (workers && workers->Active()) FWorker->CloneCursor(workers, true);
  FState.FIsCheckOutByHandbrand = ShopParameter.IsUseHandbrand != 0;
  // The companion service's add-clock announcement and queue goods.
  CopySpeakCashParameters(ShopParameter);
  pmiAddClockConsume->setEnabled(HasPopedomIn(UserPopedom, 185));
  bbtnReadCard->setEnabled(HasPopedomIn(UserPopedom, 255));
  cbViewCard->setVisible(ShopParameter.IsUseViewCard);
  cbViewCard->setEnabled(ShopParameter.IsUseViewCard);
  // The stored options.
  QStringList types;
  // These two options are preset to on before Load, so that it can replace them with the stored
  // choice.
  FState.cbInputWorker = true;
  FState.chkIsRoomCheckout = true;
  TCashFormOptions::Load(FState, types);
  // The bill grid as the operator left it.
  FDetailShowsBill = false;  // nothing the grid shows yet is the operator's
  FDetailLayout.clear();
  TCashFormOptions::LoadDetail(FDetailLayout);
  FBillModel->SetLayout(FDetailLayout);
  ArrangeBillGrid();
  // The stored value is overruled before the box is set from it, so a shop without the visible
  // card cannot start with a ticked box the operator does not see.
  if (!ShopParameter.IsUseViewCard) FState.cbViewCard = false;
  cbCheckOutPrint->setChecked(FState.cbCheckOutPrint);
  cbInputWorker->setChecked(FState.cbInputWorker);
  cbCloseAfterSave->setChecked(FState.cbCloseAfterSave);
  cbInputReceive->setChecked(FState.cbInputReceive);
  cbViewCard->setChecked(FState.cbViewCard);
  chkIsRoomCheckout->setChecked(FState.chkIsRoomCheckout);
  {
    // Ticking a box emits itemChanged, which would run FilterGoods for each stored type in turn.
    // The signals are blocked and the list is filtered once afterwards.
    const QSignalBlocker block(cxccbGoodsType1);
    for (int i = 0; i < cxccbGoodsType1->count(); ++i)
      if (types.contains(cxccbGoodsType1->item(i)->text())) cxccbGoodsType1->item(i)->setCheckState(Qt::Checked);
  }
  FilterGoods();
  FilterTimeGoods();
  if (FState.IsShowKeXian) InitPoleDisplay(FState.KeXianCom, FState.KeXianBaud);
  for (QPushButton* b : {bbtnCheckOut, bbtnCheckOutByVIPCard, bbtnCheckoutByBank, bbtnCredit, bbtnCheckOutOther,
                         bbtnJoinCheckOut, bbtnSave})
    InitControl(QStringLiteral("TCashForm"), b->text(), b);
  InitControl(QStringLiteral("TCashForm"), pgItem->tabText(1), tsTimeGoods);
  FState.FChangeRemark.clear();
  RefreshCommandState();
}

// ---- commands of the other parts ----
void TCashForm::bbtnCheckOutClick() { FCommands->bbtnCheckOutClick(); }
void TCashForm::bbtnCheckOutByVIPCardClick() { FCommands->bbtnCheckOutByVIPCardClick(); }
void TCashForm::bbtnCheckoutByBankClick() { FCommands->bbtnCheckoutByBankClick(); }
void TCashForm::bbtnCreditClick() { FCommands->bbtnCreditClick(); }
void TCashForm::bbtnCheckOutOtherClick() { FCommands->bbtnCheckOutOtherClick(); }
void TCashForm::bbtnJoinCheckOutClick() { FCommands->bbtnJoinCheckOutClick(); }
void TCashForm::bbtnSaveClick() { FCommands->bbtnSaveClick(); }
void TCashForm::bbtnReadCardClick() { FCommands->bbtnReadCardClick(); }
void TCashForm::bbtnLoadClick() { FCommands->bbtnLoadClick(); }
void TCashForm::bbtnChangeClick() { FCommands->bbtnChangeClick(); }
void TCashForm::bbtnPrintClick() { FCommands->bbtnPrintClick(); }
void TCashForm::btnMicroPayClick() { FCommands->btnMicroPayClick(); }
void TCashForm::bbtnPriorToCheckoutClick() { FCommands->bbtnPriorToCheckoutClick(); }
void TCashForm::bbtnReceiveBrowseClick() { FCommands->bbtnReceiveBrowseClick(); }
void TCashForm::bbtnRoomStateClick() { FCommands->bbtnRoomStateClick(); }
void TCashForm::btnReceivePrepayClick() { FCommands->btnReceivePrepayClick(); }
void TCashForm::bbtnReturnClick() { FCommands->bbtnReturnClick(); }
// These slots run the entries of the line menu from elsewhere. Calling a slot does not look at
// whether the menu action is enabled, so GoodsIDEntered tests that before the call.
void TCashForm::pmiJiaZhongClick() { RunLineMenuItem(QStringLiteral("pmiJiaZhong")); }
void TCashForm::pmiEndConsumeClick() { RunLineMenuItem(QStringLiteral("pmiEndConsume")); }
void TCashForm::pmiIsPresentClick() { RunLineMenuItem(QStringLiteral("pmiIsPresent")); }
void TCashForm::pmiIsStorageClick() { RunLineMenuItem(QStringLiteral("pmiIsStorage")); }
// Works only when reached through a signal of a QAction, whose object name picks the command.
// Called directly, sender() is null and nothing happens.
void TCashForm::pmiConsumeCommandClick() {
  if (auto* a = qobject_cast<QAction*>(sender())) RunLineMenuItem(a->objectName());
}
void TCashForm::ShowEditConsumeValue(bool aIsPrice) { EditConsume(aIsPrice); }
bool TCashForm::ShowInputReceive(int aInputType) {
  TInputReceiveForm form(Session(), this);
  form.SetInputType(aInputType);
  return form.exec() == QDialog::Accepted;
}
bool TCashForm::SaveReceiveAndConsume() { return RunSaveReceiveAndConsume(); }

// ---- TCashFormHost ----

void TCashForm::CloseWindow() { close(); }

// The pages also count as off while the window is hidden, so that a reset after a closing command
// neither moves the focus nor changes the filters.
bool TCashForm::PagesOn() const { return pgItem->isEnabled() && isVisible(); }

// Page 0 is the goods, page 1 the items bought by number of times. setCurrentIndex runs
// pgItemChange only if the page really changes, so the focus is set here as well for a page
// already open.
void TCashForm::ShowPage(int aIndex) {
  if (!pgItem->isEnabled()) return;
  pgItem->setCurrentIndex(aIndex);
  (aIndex == 0 ? edtGoodsID : edtTimeGoodsID)->setFocus();
}

// Prepares the input for the next code. The old code stays but is selected, so typing replaces it.
// As its text does not change, textChanged stays quiet and the list keeps the wider filter set
// here: the ticked goods types on the goods page, none on the other.
void TCashForm::ResetGoodsInput() {
  if (!PagesOn()) return;
  if (pgItem->currentWidget() == tsGoods) {
    edtGoodsID->setFocus();
    edtGoodsID->selectAll();
    TClientDataSet* goods = CdsDSSM->cdsVGoodsIsSale();
    if (goods && goods->Active()) {
      // The filter is changed in three steps; with the controls disabled the grid follows once at
      // the end and not after each step. EnableControls must match every DisableControls, or the
      // grid stays frozen.
      goods->DisableControls();
      goods->SetFiltered(false);
      goods->SetFilter(GoodsTypeCondition(CheckedGoodsTypes()));
      goods->SetFiltered(true);
      goods->EnableControls();
    }
  } else {
    edtTimeGoodsID->setFocus();
    edtTimeGoodsID->selectAll();
    if (TClientDataSet* time = FSession->cdsVMemberByTime) time->SetFiltered(false);
  }
}

void TCashForm::RefreshCommandState() { ApplyButtonRights(); }

// Collects the facts of the open bill, lets CommandState decide from them and the user's rights,
// and puts the answer on the widgets. It has to run again whenever another bill is loaded or its
// checkout state changes, since the facts are read once per call.
void TCashForm::ApplyButtonRights() {
  TClientDataSet* r = CdsDSSM ? FSession->cdsReceive : nullptr;
  TBillRightsFacts f;
  f.HasRow = HasRow(r);
  // A bill counts as new either by its update status or by the text 新增, which AppendNewReceive
  // writes as its id.
  f.IsInserted = f.HasRow && (r->UpdateStatus() == usInserted || Txt(r, "F_ID") == u"新增");
  f.IsCheckedOut = f.HasRow && !Txt(r, "F_CHECKOUTID").isEmpty();
  f.IsPriorCheckedOut = f.HasRow && !Txt(r, "F_PRIORCHECKOUTID").isEmpty();
  f.IsUseRURMode = ShopParameter.IsUseRURMode;
  const TCommandState s = CommandState(f, [](int n) { return HasPopedomIn(UserPopedom, n); });
  bbtnSave->setEnabled(s.Save);
  bbtnCheckOut->setEnabled(s.CheckOut);
  bbtnCheckOutByVIPCard->setEnabled(s.CheckOutByVIPCard);
  bbtnCheckoutByBank->setEnabled(s.CheckoutByBank);
  bbtnCheckOutOther->setEnabled(s.CheckOutOther);
  bbtnJoinCheckOut->setEnabled(s.JoinCheckOut);
  bbtnCredit->setEnabled(s.Credit);
  bbtnPrint->setEnabled(s.Print);
  edtPrintPages->setEnabled(s.PrintPages);
  pgItem->setEnabled(s.Goods);
  // The bill grid's panel is what the prior-checkout lock disables.
  pnlBill->setEnabled(s.Grid);
  grdDetail->setEnabled(s.Grid);
  bbtnReceiveBrowse->setEnabled(s.ReceiveBrowse);
  bbtnRoomState->setEnabled(s.RoomState);
  bbtnReadCard->setEnabled(s.ReadCard);
  bbtnChange->setEnabled(s.Change);
  if (!s.MicroPay) btnMicroPay->setEnabled(false);
  grdDetail->setProperty("lineMenu", s.LineMenu);
  FBillModel->SetEditable(s.GoodsEdit, s.PriceEdit, s.AmountEdit);
  pnlPriorNotice->setVisible(s.PriorPanel);
  pnlMember->setEnabled(s.MemberPanel);
  bbtnClientFind->setEnabled(s.ClientFind);
  bbtnMemberAmply->setEnabled(s.ClientFind);
  bbtnClientEdit->setEnabled(s.ClientAdd);
  if (!s.PrintCardBox) {
    cbPrintExpenceCard->setChecked(false);
    cbPrintExpenceCard->hide();
  }
  // This comes last because it can set the checkout buttons anew by the hand tag rule, after the
  // rights above have been applied.
  SetIsUseHandBrand(FState.FIsUseHandBrand);
}

// In a shop that works with hand tags, a user without right 176 gets the six checkout buttons by
// this value. In other cases the value is just remembered, and ApplyButtonRights passes it in
// again.
void TCashForm::SetIsUseHandBrand(bool aValue) {
  FState.FIsUseHandBrand = aValue;
  if (FState.FIsCheckOutByHandbrand && !HasPopedomIn(UserPopedom, 176))
    for (QPushButton* b : {bbtnCheckOut, bbtnCheckOutByVIPCard, bbtnCheckOutOther, bbtnCredit, bbtnCheckoutByBank,
                           bbtnJoinCheckOut})
      b->setEnabled(aValue);
}

void TCashForm::SetRoomId(const QString& aValue) {
  FState.FaRoomId = aValue;
  FState.FAwokeCheckout.IsAwokeCheckout = false;
}

void TCashForm::SetHandBrandId(const QString& aValue) {
  FState.FaHandBrandId = aValue;
  FState.FAwokeCheckout.IsAwokeCheckout = false;
}

// ---- opening a bill ----

void TCashForm::SetReceiveID(const QString& aReceiveID) {
  // Opens the bill of an id, or a new bill for an empty one. What belonged to the former bill is
  // reset first, as loading and calculation read it. FIsCheckOut is not reset: a caller sets it
  // beforehand to read a checked-out bill. The rights are applied last, because they depend on the
  // loaded row.
  FState.FSplitReceiveID.clear();
  FState.FMicroPayID.clear();
  FState.FPayOrderID.clear();
  FState.FIsPriorCheckOut = false;
  FState.FReceiveID = aReceiveID;
  FState.FAwokeCheckout.IsAwokeCheckout = false;
  FState.FAwokeCheckout.CanCostMoney = Currency();
  FState.FAwokeCheckout.Gathering = Currency();
  if (ShopParameter.IsUseDelBusinessDataBackup) {
    FSession->DelBusinessDataConsumeIDs.clear();
    FSession->DelBusinessDataConsumeWorkerIDs.clear();
    auto collect = [](QString& list) {
      return [&list](TClientDataSet* ds) {
        const QString id = FieldText(ds, QStringLiteral("F_ID"));
        if (IsTemporaryID(id)) return;
        if (!list.isEmpty()) list += u',';
        list += id;
      };
    };
    FSession->cdsConsume->BeforeDelete = collect(FSession->DelBusinessDataConsumeIDs);
    FSession->cdsConsumeWorker->BeforeDelete = collect(FSession->DelBusinessDataConsumeWorkerIDs);
  }
  if (aReceiveID.isEmpty()) {
    FConsumeWorkerOwn->Close();
    LoadReceive(QString());
    AppendNewReceive();
    // The shop's start goods becomes the first line of a new bill. Locate puts the sale list on it
    // first, because the line is appended with an empty goods id. If the goods are not on the
    // list, the bill simply starts without a line.
    const QString start = SystemParameter.CheckInStartGoods;
    if (!start.isEmpty() && HasRow(CdsDSSM->cdsVGoodsIsSale()) &&
        CdsDSSM->cdsVGoodsIsSale()->Locate(QStringLiteral("F_ID"), Variant(start)))
      AppendConsume(QString(), true);
    if (HasRow(FSession->cdsReceive))
      if (const auto t = Date(FSession->cdsReceive, "F_DATETIME")) Session().Calc().GetPromotion(*t);
  } else {
    LoadReceive(aReceiveID);
    // A bill from another shop can hold goods this shop does not sell. They are added to the sale
    // list so that the lookups for its lines find them.
    if (HasRow(FSession->cdsReceive) && Txt(FSession->cdsReceive, "F_SHOPID") != CurrentShopID) AddOtherShopGoods();
  }
  Session().Calc().CalcRoomCharge(QString());
  // The recalculation is for existing bills and is saved at once. FIsModifyWorker keeps it away
  // from a bill that HandleCheckOutNotice loads, whose amounts are already settled by the
  // checkout.
  if (!aReceiveID.isEmpty() && chkOpenReceiveReCal->isChecked() && !FState.FIsModifyWorker) {
    Session().Calc().CalcConsumeRebate(QStringLiteral("-1"));
    Session().Calc().CalcConsumeSumPrice(QStringLiteral("-1"), false);
    SaveReceiveAndConsume();
  }
  if (ShopParameter.EnableOnlineMemberService)
    Session().Assist().GetMemberByTimeOnline();
  else
    Session().Assist().GetMemberbyTime();
  ApplyButtonRights();
}

// Adds the row of a new reception with its starting values. LoadReceive must have run with an
// empty id before, so that the table is empty. SetIfHas is used for the values so that a table
// lacking one of the columns is still accepted.
void TCashForm::AppendNewReceive() {
  TClientDataSet* r = FSession->cdsReceive;
  if (!r->Active()) r->SetData(TReceiveRuleClient().GetByID(QStringLiteral("-1")));
  r->Append();
  SetIfHas(r, "F_DATETIME", Variant(RoutineNow()));
  SetIfHas(r, "F_USERID", Variant(LoginUserName));
  if (!CurrentShopID.isEmpty()) SetIfHas(r, "F_SHOPID", Variant(CurrentShopID));
  if (!FState.FaRoomId.isEmpty()) SetIfHas(r, "F_ROOMID", Variant(FState.FaRoomId));
  if (!FState.FaHandBrandId.isEmpty()) SetIfHas(r, "F_HANDBRANDID", Variant(FState.FaHandBrandId));
  // Room and hand tag are taken once. Left in place, they would also go into the next new bill.
  FState.FaRoomId.clear();
  FState.FaHandBrandId.clear();
  SetIfHas(r, "F_AMOUNT", Variant(1));
  SetIfHas(r, "F_PersonAmount", Variant(1));
  SetIfHas(r, "F_EARNEST", Variant(Currency()));
  SetIfHas(r, "F_MALEAMOUNT", Variant(0));
  // This text stands in for the id until the bill is saved. ApplyButtonRights and showEvent
  // compare with it to recognise a new bill, so it must be the same in all three places.
  SetIfHas(r, "F_ID", Variant(QStringLiteral(u"新增")));
  if (r->State() == dsEdit || r->State() == dsInsert) r->Post();
  // If the flag was down, this bill does not show the window by itself but raises the flag, and
  // OpenCashForm then decides by it. The reception dialog below has the last word when its box is
  // ticked.
  if (FState.FIsShowForm)
    show();
  else
    FState.FIsShowForm = true;
  // 开单显示接待信息: the reception dialog's "修改接待信息"; the bill shows
  // only when it closed with OK.
  if (cbInputReceive->isChecked()) FState.FIsShowForm = ShowInputReceive(3);
}

// Empties the bill's datasets and reads them again for the id; an empty id leaves tables with
// columns and no rows. With FIsCheckOut set, the reception, lines and workers come from the
// checkout calls. Emptying is used rather than closing, as the fields and their handlers then
// stay. The member comes last, because its id is in the reception.
void TCashForm::LoadReceive(const QString& aReceiveID) {
  // A reservation taken up by a bill that was never saved leaves with it:
  // the next bill's save must not store it.
  for (TClientDataSet* ds : {FSession->cdsReceive, FSession->cdsConsume, FSession->cdsConsumeWorker, FSession->cdsTicketEdit, FSession->cdsTicketClone,
                             FSession->cdsBathAmount, FSession->cdsOverNightAmount, FSession->cdsReceivePrepay,
                             FSession->cdsDestine})
    Empty(ds);
  FState.FCurReceiveID.clear();
  if (!aReceiveID.isEmpty()) {
    const bool checkout = FState.FIsCheckOut;
    {
      TAwokeCheckoutRuleClient awoke;
      Load(FSession->cdsAwokeCheckout, awoke.GetAwokeDataByReceiveID(aReceiveID));
    }
    {
      TReceiveRuleClient receive;
      Load(FSession->cdsReceive, checkout ? receive.GetByIDByCheckout(aReceiveID) : receive.GetByID(aReceiveID));
      // Prepayments are not read for a checked-out bill, and the two labels that show their sum
      // are hidden for it further down.
      if (!checkout) Load(FSession->cdsReceivePrepay, receive.GetReceivePerpayByID(aReceiveID));
    }
    LoadHangReceiveCaption(aReceiveID);
    {
      TConsumeRuleClient consume;
      Load(FSession->cdsConsume, checkout ? consume.GetByReceiveIDByCheckOut(aReceiveID) : consume.GetByReceiveID(aReceiveID));
      Load(FConsumeStop.get(), consume.GetStopConsumeByAutoID(aReceiveID));
      Load(FSession->cdsConsumeWorker, checkout ? consume.GetConsumeWorkerByRecieveIDByCheckout(aReceiveID)
                                         : consume.GetConsumeWorkerByRecieveID(aReceiveID));
      FConsumeWorkerOwn->Close();
      // Passing Data to SetData makes a copy with rows of its own. Later changes to the session's
      // workers do not show in it, unlike in a cloned cursor. The coupon clone below is filled the
      // same way and keeps the coupons as they were read.
      if (FSession->cdsConsumeWorker->Active()) FConsumeWorkerOwn->SetData(FSession->cdsConsumeWorker->Data());
      Load(FSession->cdsBathAmount, consume.GetBathAmount(aReceiveID));
      Load(FSession->cdsOverNightAmount, consume.GetOverNightAmount(aReceiveID));
    }
    {
      TTicketRuleClient tickets;
      Load(FSession->cdsTicketEdit, tickets.GetByReceiveID(aReceiveID));
      FSession->cdsTicketClone->Close();
      if (FSession->cdsTicketEdit->Active()) FSession->cdsTicketClone->SetData(FSession->cdsTicketEdit->Data());
    }
  }
  // Reading the id -1 serves to get the columns and no rows. It is needed only for a dataset that
  // is closed, because Empty keeps the columns of an open one.
  if (aReceiveID.isEmpty()) {
    // A new bill: the empty tables with their columns.
    if (!FSession->cdsReceive->Active()) Load(FSession->cdsReceive, TReceiveRuleClient().GetByID(QStringLiteral("-1")));
    TConsumeRuleClient consume;
    if (!FSession->cdsConsume->Active()) Load(FSession->cdsConsume, consume.GetByReceiveID(QStringLiteral("-1")));
    if (!FSession->cdsConsumeWorker->Active())
      Load(FSession->cdsConsumeWorker, consume.GetConsumeWorkerByRecieveID(QStringLiteral("-1")));
    if (!FConsumeStop->Active()) Load(FConsumeStop.get(), consume.GetStopConsumeByAutoID(QStringLiteral("-1")));
    Empty(FConsumeStop.get());
  }
  if (!HasRow(FSession->cdsReceive)) {
    FSession->cdsClient->Close();
  } else {
    if (const auto t = Date(FSession->cdsReceive, "F_DATETIME")) Session().Calc().GetPromotion(*t);
    const QString client = Txt(FSession->cdsReceive, "F_CLIENTID");
    // The former member goes before the new one is read, so a bill without a member, or one whose
    // member is not found, leaves the dataset closed. pgItemChange takes that as the sign to ask
    // for a card.
    FSession->cdsClient->Close();
    if (!client.isEmpty()) {
      if (ShopParameter.EnableOnlineMemberService) {
        if (const TOnlineMemberService* online = ServiceOrNotice<TOnlineMemberService>()) {
          LoadMember(FSession->cdsClient, online->GetClient(client));
        }
      } else {
        LoadMember(FSession->cdsClient, TClientRuleClient().GetByID(client));
      }
    }
  }
  for (TClientDataSet* ds : {FSession->cdsSmartMessage, FSession->cdsDeleteConsume}) Empty(ds);
  lblGathering->setVisible(!FState.FIsCheckOut);
  lblGatheringValue->setVisible(!FState.FIsCheckOut);
  // Start and end as the shop's mode shows them.
  if (FSession->cdsConsume->Active())
    for (const char* f : {"F_STARTDATETIME", "F_ENDDATETIME"})
      if (TField* fd = FSession->cdsConsume->FindField(QLatin1String(f)))
        fd->DisplayFormat =
            ShopParameter.IsUseBathhouseMode ? QStringLiteral("yy-mm-dd hh:nn") : QStringLiteral("hh:nn:ss");
}

void TCashForm::LoadHangReceiveCaption(const QString& aReceiveID) {
  TClientDataSet hang;
  const Variant rows = TReceiveRuleClient().GetHangReceiveByReceiveID(aReceiveID);
  if (!rows.isEmptyOrNull()) hang.SetData(rows);
  FHangText = HangText(&hang);
  setWindowTitle(HangCaption(FHangText, windowTitle()));
}

void TCashForm::RefreshHeader() {
  TClientDataSet* r = FSession->cdsReceive;
  lblReceiveID->setText(QStringLiteral(u"接待单:") + Txt(r, "F_ID"));
  // A new bill has its room and hand tag ids only; their numbers come with
  // the first save.
  QString tag = Txt(r, "F_HANDBRANDSHOWID"), room = Txt(r, "F_ROOMSHOWID");
  if (tag.isEmpty()) tag = ShownNumber(CdsDSSM->cdsHandBrand(), Txt(r, "F_HANDBRANDID"));
  if (room.isEmpty()) room = ShownNumber(CdsDSSM->cdsRoom(), Txt(r, "F_ROOMID"));
  lblHandBrand->setText(QStringLiteral(u"手牌:") + tag);
  lblRoom->setText(QStringLiteral(u"房间:") + room);
  lblJoinID->setText(QStringLiteral(u"团体号:") + Txt(r, "F_JOINID"));
  lblRemark->setText(QStringLiteral(u"备忘:") + Txt(r, "F_REMARK"));
}

// Decides by the dataset's address what to draw again; other datasets are ignored. Moving between
// lines or prepayments changes no sum, so scrolling skips those totals. For the reception and the
// member a scroll can mean another row, so they are drawn in both cases.
void TCashForm::FollowBill(TClientDataSet* aDataSet, bool aScrolled) {
  if (aDataSet == FSession->cdsReceive) {
    RefreshHeader();
    // The lines' colours mark those of the current reception.
    grdDetail->viewport()->update();
  } else if (aDataSet == FSession->cdsConsume) {
    if (!aScrolled) RefreshTotal();
  } else if (aDataSet == FSession->cdsClient) {
    RefreshMember();
    // The lines' colours mark the goods classes the member's card may not take.
    grdDetail->viewport()->update();
  } else if (aDataSet == FSession->cdsReceivePrepay) {
    if (!aScrolled) RefreshPrepay();
  }
}

void TCashForm::RefreshLabels() {
  RefreshHeader();
  RefreshPrepay();
  RefreshTotal();
  RefreshMember();
}

void TCashForm::RefreshPrepay() { lblGatheringValue->setText(TReceivePrepay(Session()).Sum().toFixed(2)); }

void TCashForm::RefreshMember() {
  TClientDataSet* c = FSession->cdsClient;
  const std::pair<QLabel*, const char*> member[] = {
      {dbtClientID, "F_ID"},           {dbtClientName, "F_NAME"},           {dbtCanCostMoney, "F_CANCOSTMONEY"},
      {dbtPresentMoney, "F_PRESENTMONEY"}, {dbtGoodsRebate, "F_GOODSREBATE"}, {dbtGoodsRebate1, "F_GOODSREBATE1"},
      {dbtServerRebate, "F_SERVEREBATE"}, {dbtServerRebate1, "F_SERVEREBATE1"}, {dbtServerRebate2, "F_SERVEREBATE2"},
      {dbtServerRebate3, "F_SERVEREBATE3"}, {dbtCredit, "F_CANDEBTMONEY"}};
  // Without a member row the labels are cleared, so that the balance of the former member does not
  // stay on the screen.
  for (const auto& [label, field] : member) label->setText(HasRow(c) ? Txt(c, field) : QString());
}

void TCashForm::RefreshTotal() {
  // With no open lines the totals come from a default TLineTotals, so the label still gets a text
  // and not the sums of the former bill.
  TClientDataSet* lines = CdsDSSM ? FSession->cdsConsume : nullptr;
  const checkout::TLineTotals t = lines && lines->Active() ? checkout::LineTotals(lines) : checkout::TLineTotals();
  lblTotal->setText(QStringLiteral(u"应收: ") + t.Receivable.toFixed(2) + QStringLiteral(u"  总消费: ") + t.Gathering.toFixed(2));
}

// Applies the kept layout to the bill grid after its columns were built. FArrangingDetail is up
// meanwhile, so that the header's signals are not taken for the operator's changes.
// FDetailShowsBill is set at the end and tells KeepDetailLayout whether the columns now shown are
// worth keeping.
void TCashForm::ArrangeBillGrid() {
  FArrangingDetail = true;
  FBillModel->Arrange(grdDetail);
  // The coupon column with right 294 only.
  const int coupon = FBillModel->ColumnOf(QStringLiteral("F_TICKETMONEY"));
  if (coupon >= 0) grdDetail->setColumnHidden(coupon, !HasPopedomIn(UserPopedom, 294));
  // A delegate is bound to a column number, not to a field. If the coupon column moves from 7 to
  // 5, the delegate is taken off 7 and set on 5; at -1 the column is missing and it is just taken
  // off. The delegate object is made once and reused.
  if (coupon != FTicketButtonColumn) {
    if (FTicketButtonColumn >= 0) grdDetail->setItemDelegateForColumn(FTicketButtonColumn, nullptr);
    if (!FTicketButton) FTicketButton = new TTicketButtonDelegate([this](int row) { TicketButtonClicked(row); }, grdDetail);
    if (coupon >= 0) grdDetail->setItemDelegateForColumn(coupon, FTicketButton);
    FTicketButtonColumn = coupon;
  }
  TClientDataSet* lines = CdsDSSM ? FSession->cdsConsume : nullptr;
  FDetailShowsBill = lines && lines->Active();
  FArrangingDetail = false;
}

// Only a grid over the open bill shows all its columns: a closed bill keeps
// the fields with handlers alone, and what the grid then shows is no layout.
void TCashForm::KeepDetailLayout() {
  // Nothing is kept while the window itself arranges the grid, or before the grid shows an open
  // bill. Without these tests the reduced columns of a closed bill would replace the operator's
  // layout.
  if (FArrangingDetail || !FBillModel || !FDetailShowsBill) return;
  QList<TCashColumnLayout> columns = FBillModel->CurrentLayout(grdDetail);
  if (columns.isEmpty()) return;
  for (TCashColumnLayout& c : columns) {
    // The coupon column shows by right 294: without it the stored choice
    // stays.
    if (c.Name != u"F_TICKETMONEY" || HasPopedomIn(UserPopedom, 294)) continue;
    // A column hidden for lack of the right would be kept as hidden and stay so for users who have
    // it. Its visibility is therefore taken from the stored layout, or is true if nothing was
    // stored.
    c.Visible = true;
    for (const TCashColumnLayout& stored : FDetailLayout)
      if (stored.Name == c.Name) c.Visible = stored.Visible;
  }
  // Columns this bill's lines lack keep what was stored for them.
  for (const TCashColumnLayout& stored : FDetailLayout)
    if (std::none_of(columns.begin(), columns.end(), [&](const TCashColumnLayout& c) { return c.Name == stored.Name; }))
      columns << stored;
  FDetailLayout = columns;
  FBillModel->SetLayout(FDetailLayout);
}

void TCashForm::InitRebateLabels() {
  const QString suffix = QStringLiteral(u"折扣(%)");
  lblGoods->setText(SystemParameter.GTGoods + suffix);
  lblGoods1->setText(SystemParameter.GTGoods1 + suffix);
  lblServe->setText(SystemParameter.GTServe + suffix);
  lblServe1->setText(SystemParameter.GTServe1 + suffix);
  lblServe2->setText(SystemParameter.GTServe2 + suffix);
  lblServe3->setText(SystemParameter.GTServe3 + suffix);
  // Caption and value are hidden together. These rows follow the switches in the system
  // parameters; the first goods discount has no switch and is not in the table.
  const std::pair<std::pair<QLabel*, QLabel*>, bool> shown[] = {
      {{lblGoods1, dbtGoodsRebate1}, SystemParameter.ShowGTGoods1},
      {{lblServe, dbtServerRebate}, SystemParameter.ShowGTServe},
      {{lblServe1, dbtServerRebate1}, SystemParameter.ShowGTServe1},
      {{lblServe2, dbtServerRebate2}, SystemParameter.ShowGTServe2},
      {{lblServe3, dbtServerRebate3}, SystemParameter.ShowGTServe3},
      {{lblCredit, dbtCredit}, SystemParameter.IsUseCredit},
      {{lblPresentMoney, dbtPresentMoney}, SystemParameter.EnableClientPresentMoney}};
  for (const auto& [labels, on] : shown) {
    labels.first->setVisible(on);
    labels.second->setVisible(on);
  }
}

// Brings the box in line with FState after a command has changed it. setChecked does not emit
// clicked, so StoreOptions does not run. An empty caption falls back to 继续结账.
void TCashForm::ShowCheckOutGoOn() {
  cbCheckOutGoOn->setChecked(FState.cbCheckOutGoOn);
  cbCheckOutGoOn->setText(FState.cbCheckOutGoOnCaption.isEmpty() ? QStringLiteral(u"继续结账")
                                                                 : FState.cbCheckOutGoOnCaption);
}

void TCashForm::AddOtherShopGoods() {
  TCdsDSSM* d = CdsDSSM;
  TClientDataSet *goods = d->cdsVGoods(), *deducts = d->cdsVGoodsDeductAll(), *lines = FSession->cdsConsume,
                 *onSale = d->cdsVGoodsIsSale(), *saleDeducts = d->cdsVGoodsDeductDetailIsSale();
  if (!HasRow(goods) || !HasRow(deducts) || !HasRow(lines) || !onSale || !onSale->Active()) return;
  // Locate finds only rows that pass the filter. One left on would hide goods that are there, and
  // they would be added a second time.
  for (TClientDataSet* ds : {goods, deducts, lines, onSale, saleDeducts})
    if (ds && ds->Active()) ds->SetFiltered(false);
  // The ids are gathered before the lists are changed. An id may occur twice when two lines have
  // the same goods; on the second turn Locate finds the row appended on the first, so nothing is
  // doubled.
  QStringList ids;
  for (lines->First(); !lines->Eof(); lines->Next()) ids << Txt(lines, "F_GOODSID");
  for (const QString& id : ids) {
    if (!onSale->Locate(QStringLiteral("F_ID"), Variant(id)) && goods->Locate(QStringLiteral("F_ID"), Variant(id))) {
      onSale->Append();
      for (TField* f : onSale->FieldList()) {
        // Only stored fields are copied; calculated and lookup fields get their values from the
        // dataset. A required field that the source lacks is set to 0, because Post refuses a row
        // with a required field left empty.
        if (f->FieldKind() != fkData) continue;
        if (TField* from = goods->FindField(f->FieldName()))
          f->SetAsVariant(from->AsVariant());
        else if (f->Required)
          f->SetAsInteger(0);
      }
      onSale->Post();
    }
    if (!saleDeducts || !saleDeducts->Active()) continue;
    deducts->SetFilter(QStringLiteral("F_GOODSID = ") + QuotedFilterText(id));
    deducts->SetFiltered(true);
    // Copies the deduction rows of these goods that the sale list lacks. F_AUTOID identifies a
    // row, so rows already there are skipped.
    for (deducts->First(); !deducts->Eof(); deducts->Next()) {
      if (saleDeducts->Locate(QStringLiteral("F_AUTOID"), deducts->FieldByName(QStringLiteral("F_AUTOID"))->AsVariant()))
        continue;
      saleDeducts->Append();
      for (TField* f : saleDeducts->FieldList())
        if (f->FieldKind() == fkData)
          if (TField* from = deducts->FindField(f->FieldName())) f->SetAsVariant(from->AsVariant());
      saleDeducts->Post();
    }
  }
}

// Tells the operator and the second screen whether the member has a birthday. An empty id clears
// both, which is how ReleaseBill uses it. The second screen also gets an empty message when there
// is no birthday, so an old greeting does not stay.
void TCashForm::CheckClientBirthday(const QString& aClientID) {
  if (aClientID.isEmpty()) {
    lblBirthday->hide();
    if (TClientCashScreen* screen = ClientCashScreen()) screen->CheckClientISBirthday(QString());
    return;
  }
  QString message;
  const bool birthday = TCashAssistBehavior::CheckClientISBirthday(aClientID, message);
  if (TClientCashScreen* screen = ClientCashScreen()) screen->CheckClientISBirthday(birthday ? message : QString());
  if (birthday) {
    lblBirthday->setText(QStringLiteral(u"客户生日"));
    lblBirthday->setStyleSheet(QStringLiteral("color: red; background: red;"));
    lblBirthday->show();
    lblBirthday->repaint();
  } else {
    lblBirthday->hide();
  }
}

void TCashForm::ModifyReceiveInfo() {
  FBill->ModifyReceiveInfo();
  // The room windows follow, also after a failed save.
  TWexoBackgroundWorker::Schedule(1005);
}

// Works on the box that is open when message 1236 arrives: the active modal widget, or else the
// active window. Its first input line is emptied, and the buttons recognised as OK and Cancel get
// Chinese captions. If no window is active nothing is done.
void TCashForm::RenameQueryButtons() {
  QWidget* top = QApplication::activeModalWidget();
  if (!top) top = QApplication::activeWindow();
  if (!top) return;
  if (auto* edit = top->findChild<QLineEdit*>()) edit->clear();
  for (QPushButton* b : top->findChildren<QPushButton*>()) {
    if (IsInputButton(b->text(), ID::OK)) b->setText(QStringLiteral(u"确认"));
    if (IsInputButton(b->text(), ID::CANCEL)) b->setText(QStringLiteral(u"取消"));
  }
}

bool TCashForm::event(QEvent* aEvent) {
  // The type is compared before the cast, which is valid only for this event class. Such a message
  // counts as handled even when its number is not the one looked for.
  if (aEvent->type() == TWexoWindowMessage::EventType()) {
    if (static_cast<TWexoWindowMessage*>(aEvent)->Msg == 1236) RenameQueryButtons();
    return true;
  }
  return TBaseForm::event(aEvent);
}

// ---- goods pages ----

QStringList TCashForm::CheckedGoodsTypes() const {
  // Returns the names of the ticked types, not their ids, in the order of the list. The names go
  // into the goods filter and into the stored options, and CreateSteps ticks the boxes again by
  // comparing names.
  QStringList names;
  for (int i = 0; i < cxccbGoodsType1->count(); ++i)
    if (cxccbGoodsType1->item(i)->checkState() == Qt::Checked) names << cxccbGoodsType1->item(i)->text();
  return names;
}

// Combines the typed code with the ticked types in one filter and runs on each change of the text
// or of a tick. The filter is turned off before the text is set and on again after it, so the rows
// are tested against the finished text only.
void TCashForm::FilterGoods() {
  TClientDataSet* goods = CdsDSSM ? CdsDSSM->cdsVGoodsIsSale() : nullptr;
  if (!goods || !goods->Active()) return;
  goods->DisableControls();
  goods->SetFiltered(false);
  goods->SetFilter(GoodsFilterText(edtGoodsID->text(), GoodsTypeCondition(CheckedGoodsTypes())));
  goods->SetFilterOptions(foCaseInsensitive);
  goods->SetFiltered(true);
  goods->EnableControls();
}

void TCashForm::FilterTimeGoods() {
  TClientDataSet* time = FSession->cdsVMemberByTime;
  if (!time || !time->Active()) return;
  time->DisableControls();
  time->SetFiltered(false);
  time->SetFilter(TimeGoodsFilterText(edtTimeGoodsID->text()));
  time->SetFiltered(true);
  time->EnableControls();
}

// Runs after the page has changed and either takes the new page into use or goes back. The
// by-times page needs a member, so the card is asked for when none is loaded; afterwards the list
// is looked at, since reading a card may have changed it.
void TCashForm::pgItemChange() {
  if (pgItem->currentWidget() != tsTimeGoods) {
    edtGoodsID->setFocus();
    return;
  }
  // A prior-checked-out bill: the window is locked and stays on the goods.
  if (!FCommands->CheckPriorCheckOutBill()) {
    // Going back would emit currentChanged and run this method again from within itself; the
    // blocker prevents that.
    const QSignalBlocker block(pgItem);
    pgItem->setCurrentWidget(tsGoods);
    return;
  }
  if (!FSession->cdsClient->Active() && bbtnReadCard->isEnabled()) bbtnReadCardClick();
  TClientDataSet* time = FSession->cdsVMemberByTime;
  if (time && time->Active() && time->RecordCount() == 0)
    Info(QStringLiteral(u"当前会员没有购买按次项目,您可以到[充值管理]中按[新增]给该会员充值按次消费项目!"));
  edtTimeGoodsID->setFocus();
}

// aIsAdd true adds a line; EditLineField and DropGoods pass false to change the goods of the
// current line. Callers pass an empty goods id after placing the goods list on the wanted row. An
// empty result means that no line was made, which AppendAddClockConsume tests.
QString TCashForm::AppendConsume(const QString& aGoodsID, bool aIsAdd, const QString& aFirstWorkerID,
                                 const QString& aFirstWorkerHeadShipID, bool aIsFirstWorkerNamed, bool aIsSelfCall) {
  return FBill->AppendConsume(aGoodsID, aIsAdd, aFirstWorkerID, aFirstWorkerHeadShipID, aIsFirstWorkerNamed,
                              aIsSelfCall, false, QString());
}

// Handles Enter in one of the two code fields. The text is first read as a shortcut command. A
// line command ends here; after other commands the text still goes through the goods search, where
// one hit is added, none is reported and several move the focus into the grid.
void TCashForm::GoodsIDEntered(QLineEdit* aEdit) {
  const QString text = aEdit->text();
  const TGoodsCommand command = ParseGoodsCommand(text, ShopParameter.IsUseNumberFastKeyAtCash);
  const bool hasLines = HasRow(FSession->cdsConsume);
  auto click = [](QPushButton* b) {
    if (b->isEnabled()) b->click();
  };
  auto trigger = [this](const char* name, void (TCashForm::*slot)()) {
    QAction* a = pmConsume->findChild<QAction*>(QLatin1String(name));
    if (a && a->isEnabled()) (this->*slot)();
  };
  // Commands for a line need a line. On a bill without lines the same text goes on and is treated
  // like a goods code. The field is cleared after a line command, so that the text is not searched
  // for as goods.
  if (IsLineCommand(command) && hasLines) {
    switch (command) {
      case TGoodsCommand::Amount: EditConsumeAmountOrPrice(false); break;
      case TGoodsCommand::Price: EditConsumeAmountOrPrice(true); break;
      case TGoodsCommand::Delete:
        if (pmiDelete->isEnabled()) RunLineMenuItem(QStringLiteral("pmiDelete"));
        break;
      default: InputConsumeWorker(false); break;
    }
    aEdit->clear();
    return;
  }
  switch (command) {
    case TGoodsCommand::CheckOutOther: click(bbtnCheckOutOther); break;
    case TGoodsCommand::Start: trigger("pmiJiaZhong", &TCashForm::pmiJiaZhongClick); break;
    case TGoodsCommand::EndConsume: trigger("pmiEndConsume", &TCashForm::pmiEndConsumeClick); break;
    case TGoodsCommand::Present: trigger("pmiIsPresent", &TCashForm::pmiIsPresentClick); break;
    case TGoodsCommand::Storage: trigger("pmiIsStorage", &TCashForm::pmiIsStorageClick); break;
    case TGoodsCommand::Print: click(bbtnPrint); break;
    case TGoodsCommand::CheckOut: click(bbtnCheckOut); break;
    case TGoodsCommand::CheckOutByVIP: click(bbtnCheckOutByVIPCard); break;
    case TGoodsCommand::Save: click(bbtnSave); break;
    case TGoodsCommand::JoinCheckOut: click(bbtnJoinCheckOut); break;
    case TGoodsCommand::ReadCard: click(bbtnReadCard); break;
    case TGoodsCommand::Load: click(bbtnLoad); break;
    case TGoodsCommand::Change: click(bbtnChange); break;
    default: break;
  }
  // The goods entry with the text as it stands (a command may have reset
  // the goods input and its filter meanwhile).
  const bool goodsPage = pgItem->currentWidget() == tsGoods;
  if (command != TGoodsCommand::None && aEdit->text() == text) {
    if (goodsPage)
      FilterGoods();
    else
      FilterTimeGoods();
  }
  TClientDataSet* list = goodsPage ? CdsDSSM->cdsVGoodsIsSale() : FSession->cdsVMemberByTime;
  QTableView* grid = goodsPage ? grdGoods : grdTimeGoods;
  if (!list || !list->Active()) {
    ResetGoodsInput();
    return;
  }
  if (list->RecordCount() == 1) {
    // RecordCount counts the rows that pass the filter. First puts the list on the single hit, as
    // the line is appended from an empty goods id.
    list->First();
    AppendConsume(QString(), true);
    ResetGoodsInput();
  } else if (list->RecordCount() == 0 && !text.trimmed().isEmpty()) {
    // No goods of the code: said so, and the list and the code stay for
    // another try.
    Info(QStringLiteral(u"您添加的的项目不存在,请检查!"));
    ResetGoodsInput();
  } else if (list->RecordCount() > 1 && grid->isEnabled() && (!goodsPage || (isVisible() && !pnlPriorNotice->isVisible()))) {
    // With several hits the operator chooses in the grid, where Enter adds the current row through
    // eventFilter. The focus stays in the field while the prior-checkout notice is shown, because
    // the goods page is not to be used then.
    grid->setFocus();
  }
}

// ---- bill grid ----

TLineEditFacts TCashForm::LineFacts() const {
  // Gathers what the edit rules need to know about the current line, so that they work on plain
  // values and not on datasets. IsSaved asks for three things: a row, a status other than inserted
  // and an id that is not temporary.
  TClientDataSet* c = FSession->cdsConsume;
  TLineEditFacts f;
  f.GoodsName = Txt(c, "F_GoodsName");
  f.IsPrior = One(c, "F_ISPRIOR");
  f.IsOnlineDestine = One(c, "F_ISONLINEDESTINE");
  f.IsSaved = HasRow(c) && c->UpdateStatus() != usInserted && !IsTemporaryID(Txt(c, "F_ID"));
  const QString goods = Txt(c, "F_GOODSID");
  f.IsPackage = LookupValue(CdsDSSM->cdsVGoodsIsSale(), QStringLiteral("F_ID"), Variant(goods), QStringLiteral("F_ISPACKAGE"))
                    .toString() == u"1";
  const QString timing =
      LookupValue(CdsDSSM->cdsVGoods(), QStringLiteral("F_ID"), Variant(goods), QStringLiteral("F_TIMINGTYPE")).toString();
  f.IsTimedGoods = !timing.isEmpty() && timing != u"0";
  // Empty goods are excluded first. Without that test a line with no goods would match a shop
  // parameter that was left empty and count as the minimum line.
  f.IsMinimumLine = !goods.isEmpty() && (goods == ShopParameter.HandBrandLeastGoodsID ||
                                         goods == ShopParameter.ChildrenHandBrandLestGoodsID);
  f.HandBrandIsLeast = ShopParameter.HandBrandIsLeast;
  f.HasCheckOutID = !Txt(FSession->cdsReceive, "F_CHECKOUTID").isEmpty();
  return f;
}

QString TCashForm::Summary() const {
  return QStringLiteral(u"接待单:") + Txt(FSession->cdsReceive, "F_ID") + QStringLiteral(u"卡号:") +
         Txt(FSession->cdsClient, "F_ID");
}

namespace {
// Joins the two ways to be allowed an edit: Has looks at the logged-in user's own rights, and
// Grant asks for a temporary login for the one action, with the bill's summary to show what it is
// for.
TEditRights CashRights() {
  TEditRights r;
  r.Has = [](int n) { return HasPopedomIn(UserPopedom, n); };
  r.Grant = [](int n, const QString& from, const QString& summary) {
    return IsSuccessfulTempLogin(n, from, summary, true);
  };
  return r;
}
}  // namespace

// Changes amount, price or goods of the current line from typed text and returns true if the line
// was changed. The text is checked first, then the rules; an empty refusal means allowed. Other
// fields are turned down. After a change of amount or price the sums are calculated again, so
// callers need not do that.
bool TCashForm::EditLineField(const QString& aField, const QString& aText) {
  TClientDataSet* c = FSession->cdsConsume;
  if (!HasRow(c)) return false;
  const TLineEditFacts facts = LineFacts();
  QString refusal;
  const QString field = aField.toUpper();
  Currency value;
  if (field == u"F_AMOUNT" || field == u"F_PRICE") {
    if (!Currency::tryParse(aText.trimmed(), &value)) {
      Info(QStringLiteral(u"请输入正确的数字!"));
      return false;
    }
    refusal = field == u"F_AMOUNT" ? CheckAmountEdit(facts, value, CashRights()) : CheckPriceEdit(facts, CashRights());
  } else if (field == u"F_GOODSID") {
    refusal = CheckGoodsEdit(facts);
    if (refusal.isEmpty()) {
      const QString old = c->FindField(QStringLiteral("F_GOODSID")) ? Txt(c, "F_GOODSID") : QString();
      if (!Session().Assist().CheckIsCanModifyConsume(old)) return false;
    }
  } else {
    return false;
  }
  if (!refusal.isEmpty()) {
    // GrantRefused is a marker and not a text for the operator, so it is not shown. Cancel takes
    // the line out of edit mode, which drops what the grid's editor may have begun.
    if (refusal != GrantRefused) Info(refusal);
    if (c->State() == dsEdit || c->State() == dsInsert) c->Cancel();
    return false;
  }
  if (field == u"F_GOODSID") {
    const bool goodsPage = pgItem->currentWidget() == tsGoods;
    TClientDataSet* list = goodsPage ? CdsDSSM->cdsVGoodsIsSale() : FSession->cdsVMemberByTime;
    // The typed code can belong to a row the present filter hides, so the filter goes off before
    // the search. The goods page is searched by the shown number, the other by F_GOODSID.
    if (list && list->Active()) list->SetFiltered(false);
    if (!list || !list->Active() || !list->Locate(goodsPage ? QStringLiteral("F_ShowID") : QStringLiteral("F_GOODSID"),
                                                  Variant(aText.trimmed()))) {
      Info(QStringLiteral(u"您添加的的项目不存在,请检查!"));
      return false;
    }
    AppendConsume(Txt(list, "F_ID"), false);
    return true;
  }
  EnsureEdit(c);
  c->FieldByName(field)->SetAsCurrency(value);
  c->Post();
  // The price of a minimum-charge line feeds the minimum calculation, which is run in place of the
  // normal calculation of the line sums.
  if (field == u"F_PRICE" && facts.IsMinimumLine)
    Session().Calc().CalHandBrandLeast(QString());
  else
    Session().Calc().CalcConsumeSumPrice(QStringLiteral("-1"), false);
  return true;
}

std::pair<int, int> TCashForm::LineColours(int aRow, const QString& aField) const {
  // Reads the values of the asked row by its number and does not move the dataset's cursor. This
  // runs while the grid paints, and moving the cursor there would send scroll notices and cause
  // more painting. The result is background first, then text colour.
  TClientDataSet* c = FSession->cdsConsume;
  auto at = [&](const char* f) -> Variant {
    TField* fd = c->FindField(QLatin1String(f));
    return fd ? c->ValueAt(aRow, fd->Index()) : Variant();
  };
  auto text = [&](const char* f) { return at(f).toString().trimmed(); };
  TLineColourFacts l;
  l.ID = text("F_ID");
  l.GoodsType1ID = text("F_GOODSTYPE1ID");
  l.NotStartIsFreedGoodType = ShopParameter.NotStartIsFreedGoodType;
  l.HasStart = !at("F_STARTDATETIME").isEmptyOrNull();
  l.HasEnd = !at("F_ENDDATETIME").isEmptyOrNull();
  l.MergeShowing = InputReceiveForm && InputReceiveForm->isVisible() && FSession->cdsReceive->Active() &&
                   FSession->cdsReceive->RecordCount() > 1;
  l.OfCurrentReceive = text("F_RECEIVEID") == Txt(FSession->cdsReceive, "F_ID");
  l.IsPrior = text("F_ISPRIOR") == u"1";
  l.IsTime = text("F_ISTIME") == u"1";
  l.CardTypeCanGoodsType = Txt(FSession->cdsClient, "F_CardTypeCANGOODSTYPE");
  l.GoodsTypeName = text("F_GoodsTypeName");
  l.IsReturn = !text("F_BACKCONSUMEID").isEmpty();
  l.IsTicketColumn = aField.compare(QStringLiteral("F_TICKETMONEY"), Qt::CaseInsensitive) == 0;
  // The rebate and the money of a coupon are set only when the line has a value, so that a stored
  // 0 can be told from no coupon at all.
  if (!at("F_TICKETREBATE").isEmptyOrNull()) l.TicketRebate = Currency::parse(text("F_TICKETREBATE"));
  if (!at("F_TICKETMONEY").isEmptyOrNull()) l.TicketMoney = Currency::parse(text("F_TICKETMONEY"));
  const TCellColours colours = LineCellColours(l);
  return {colours.Background, colours.Text};
}

bool TCashForm::CheckIsStopByConusmeId(const QString& aConsumeId) const {
  return FBill->CheckIsStopByConusmeId(aConsumeId);
}

// Lists the coupons used on the current line, or returns an empty string when there are none. A
// cursor of its own is walked so that the coupon dataset keeps its place. Both line and reception
// must match. F_FACTORTYPE 0, 1 and 2 are put into words, so a coupon with 1 reads 整单折扣; another
// value leaves that column blank.
QString TCashForm::TicketHint() const {
  TClientDataSet* tickets = FSession->cdsTicketEdit;
  TClientDataSet* c = FSession->cdsConsume;
  if (!HasRow(tickets) || !HasRow(c)) return {};
  const QString line = Txt(c, "F_ID");
  TClientDataSet rows;
  rows.CloneCursor(tickets, true);
  QString hint;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (FieldText(&rows, QStringLiteral("F_CONSUMEID")) != line ||
        FieldText(&rows, QStringLiteral("F_RECEIVEID")) != FState.FReceiveID)
      continue;
    const QString type = FieldText(&rows, QStringLiteral("F_FACTORTYPE"));
    const QString kind = type == u"0" ? QStringLiteral(u"抵金") : type == u"1" ? QStringLiteral(u"整单折扣")
                                                                 : type == u"2" ? QStringLiteral(u"单品折扣")
                                                                                : QString();
    hint += QStringLiteral("%1        %2         %3    %4  %5")
                .arg(FieldText(&rows, QStringLiteral("F_TYPENAME")), FieldText(&rows, QStringLiteral("F_MONEY")), kind,
                     Txt(c, "F_GoodsName"), line) +
            QStringLiteral("\r\n");
  }
  if (hint.isEmpty()) return {};
  return QStringLiteral(u"所选项目使用的消费券:\r\n") + QStringLiteral(u"类型         金额/折扣   折扣方式  归属项目    消费编号") +
         QStringLiteral("\r\n") + hint;
}

// Takes goods dropped on the bill grid. On a line they replace its goods, or with aIsSeries add a
// clock after it; beside the lines, or on an empty bill, they become a new line. The goods are the
// current row of the goods list.
void TCashForm::DropGoods(int aLineRow, bool aIsSeries) {
  FState.FAddClockWorker.clear();
  FState.FAddClockConsumeAutoID.clear();
  TClientDataSet* c = FSession->cdsConsume;
  if (!HasRow(c) || aLineRow < 0) {
    AppendConsume(QString(), true);
    return;
  }
  // The checks and changes that follow work on the dataset's current line, so it is moved to the
  // line under the mouse first.
  FBillModel->SetCurrentRow(aLineRow);
  if (ShopParameter.IsUseRURMode && c->UpdateStatus() == usModified &&
      LookupValue(CdsDSSM->cdsVGoods(), QStringLiteral("F_ID"), Variant(Txt(c, "F_GOODSID")), QStringLiteral("F_ISPACKAGE"))
              .toString() == u"1") {
    Info(QStringLiteral(u"套票不能修改"));
    return;
  }
  if (aIsSeries) {
    // The flag is up just for the duration of this call, in which the code adding the line can
    // read it from the shared state.
    FState.FIsSeries = true;
    AppendAddClockConsume();
    FState.FIsSeries = false;
    return;
  }
  if (One(c, "F_ISPRIOR")) {
    Info(PriorLineText(Txt(c, "F_GoodsName")));
    return;
  }
  if (Session().Assist().CheckIsCanModifyConsume(Txt(c, "F_GOODSID"))) AppendConsume(QString(), false);
}

void TCashForm::AppendAddClockConsume() {
  TClientDataSet* c = FSession->cdsConsume;
  if (!HasRow(c)) return;
  // What is needed from the base line is copied now, because AppendConsume moves the dataset to
  // the new line.
  const QString baseID = Txt(c, "F_ID");
  const auto baseStart = Date(c, "F_STARTDATETIME");
  const auto baseEnd = Date(c, "F_ENDDATETIME");
  QString worker, headship;
  bool named = false;
  {
    TClientDataSet rows;
    rows.CloneCursor(FSession->cdsConsumeWorker, true);
    for (rows.First(); !rows.Eof(); rows.Next())
      if (FieldText(&rows, QStringLiteral("F_CONSUMEID")) == baseID) {
        worker = FieldText(&rows, QStringLiteral("F_WORKERID"));
        headship = FieldText(&rows, QStringLiteral("F_HEADSHIPID"));
        named = FieldText(&rows, QStringLiteral("F_ISNAMED")) == u"1";
        // Only the first worker found for the base line is carried over to the new line.
        break;
      }
  }
  TAddClockStart times;
  if (ShopParameter.IsEndAndStartAddClock || baseEnd) times = FBill->GetAddClockStartTime(baseEnd.has_value());
  const QString id = AppendConsume(QString(), true, worker, headship, false, true);
  if (id.isEmpty() || !c->Locate(QStringLiteral("F_ID"), Variant(id))) return;
  const QString goods = Txt(c, "F_GOODSID");
  const QString small = LookupValue(CdsDSSM->cdsVGoods(), QStringLiteral("F_ID"), Variant(goods), QStringLiteral("F_ISSMALL")).toString();
  const QString timed =
      LookupValue(CdsDSSM->cdsVGoods(), QStringLiteral("F_ID"), Variant(goods), QStringLiteral("F_STARTTIMES")).toString();
  const bool isSmall = !small.isEmpty() && small != u"0";
  const bool isTimed = !timed.isEmpty() && timed != u"0";
  // The base line has started but has no end, and the new item is a small one with minutes. It
  // gets no start time here: F_DELAYID ties it to the base line, and the worker and line id are
  // left for InputConsumeWorker, which starts it after the dialog. In other cases a timed line
  // gets its start in the branch below.
  if (isSmall && isTimed && baseStart && !baseEnd) {
    FState.FAddClockWorker = worker;
    FState.FAddClockConsumeAutoID = id;
    EnsureEdit(c);
    SetIfHas(c, "F_DELAYID", Variant(baseID));
    c->Post();
  } else {
    FState.FAddClockConsumeAutoID = id;
    if (isTimed) {
      EnsureEdit(c);
      SetIfHas(c, "F_STARTDATETIME", times.Start ? Variant(*times.Start) : Variant::Null());
      c->Post();
      // The planned end belongs to the base line, so the cursor goes back there to write it. It is
      // set on the new line again afterwards, because the worker dialog works on the current line.
      if (times.PlannedEnd && c->Locate(QStringLiteral("F_ID"), Variant(baseID))) {
        EnsureEdit(c);
        SetIfHas(c, "F_ENDDATETIME", Variant(*times.PlannedEnd));
        c->Post();
      }
    }
    c->Locate(QStringLiteral("F_ID"), Variant(id));
    FState.FAddClockConsumeAutoID.clear();
  }
  // The new line's technicians are add-clock ones.
  TClientDataSet* w = FSession->cdsConsumeWorker;
  for (w->First(); !w->Eof(); w->Next()) {
    if (FieldText(w, QStringLiteral("F_CONSUMEID")) != id) continue;
    w->Edit();
    SetIfHas(w, "F_ISADDCLOCK", Variant(1));
    // A named worker stays named on the added clock only if one of the two shop options says so.
    // AppendConsume was told false above, so this is the place where the mark is set.
    if (named && (ShopParameter.IsNamedByAddClcokByNamed || ShopParameter.IsNamedByAddClcokByPlan))
      SetIfHas(w, "F_ISNAMED", Variant(1));
    w->Post();
  }
  InputConsumeWorker(true);
}

// Returns the function by reference, so the way the dialog is run can be replaced by assignment.
// It is static and thus shared by all cashier windows.
std::function<bool(TInputWorkerForm&)>& TCashForm::WorkerDialog() {
  static std::function<bool(TInputWorkerForm&)> dialog = [](TInputWorkerForm& f) { return f.exec() == QDialog::Accepted; };
  return dialog;
}

void TCashForm::InputConsumeWorker(bool aIsCloseAfterPost) {
  (void)aIsCloseAfterPost;  // the dialog closes after its save either way
  TClientDataSet* c = FSession->cdsConsume;
  if (!HasRow(c)) return;
  const QString goods = Txt(c, "F_GOODSID");
  TClientDataSet* all = CdsDSSM->cdsVGoodsDeductDetailIsSale();
  if (!all || !all->Active()) return;
  // Filtering a cloned cursor leaves the shared deduction list as it was. Goods without deduction
  // rows have no worker to enter, so no dialog opens for them.
  TClientDataSet details;
  details.CloneCursor(all, true);
  details.SetFilter(QStringLiteral("F_GOODSID = ") + QuotedFilterText(goods));
  details.SetFiltered(true);
  if (details.RecordCount() == 0) return;
  TClientDataSet headShips;
  if (BaseDSSM && BaseDSSM->cdsT_HEADSHIP && BaseDSSM->cdsT_HEADSHIP->Active())
    headShips.CloneCursor(BaseDSSM->cdsT_HEADSHIP, true);
  TInputWorkerSources sources = CashierInputWorkerSources(Session());
  sources.DeductDetails = &details;
  sources.HeadShips = &headShips;
  sources.Now = [] { return RoutineNow(); };
  sources.InputWorkerOn = [this] { return cbInputWorker->isChecked(); };
  sources.SetInputWorkerOn = [this](bool on) {
    cbInputWorker->setChecked(on);
    StoreOptions();
  };
  {
    // The inner block destroys the form while details and headShips, to which its sources point,
    // still exist. They are declared outside for that reason.
    TInputWorkerForm form(sources, this);
    WorkerDialog()(form);
  }
  const QString pending = FState.FAddClockConsumeAutoID, worker = FState.FAddClockWorker;
  // Starts the add-clock line that AppendAddClockConsume left waiting, provided that its worker is
  // still on it after the dialog. The end is the start plus the F_STARTTIMES of the goods: with 30
  // minutes, a line confirmed at 10:50 ends at 11:20.
  if (!worker.isEmpty() &&
      FSession->cdsConsumeWorker->Locate(QStringLiteral("F_WORKERID;F_CONSUMEID"),
                                        std::vector<Variant>{Variant(worker), Variant(pending)}) &&
      c->Locate(QStringLiteral("F_ID"), Variant(pending))) {
    const TDateTime now = RoutineNow();
    const int minutes =
        LookupValue(CdsDSSM->cdsVGoods(), QStringLiteral("F_ID"), Variant(Txt(c, "F_GOODSID")), QStringLiteral("F_STARTTIMES"))
            .toString()
            .toInt();
    EnsureEdit(c);
    SetIfHas(c, "F_STARTDATETIME", Variant(now));
    SetIfHas(c, "F_ENDDATETIME", Variant(now.IncMinute(minutes)));
    c->Post();
  }
  // The waiting line is used up. Left set, these values would start the same line again after the
  // next worker dialog.
  FState.FAddClockWorker.clear();
  FState.FAddClockConsumeAutoID.clear();
  ResetGoodsInput();
}

void TCashForm::TicketButtonClicked(int aRow) {
  // The button is drawn by the delegate whatever the state of the grid, so its use is checked
  // here. The clicked row becomes the current one first, since the coupon entry gets no row and
  // works on the current line.
  if (FTicketColumnReadOnly || !grdDetail->isEnabled() || !FBillModel->SetCurrentRow(aRow)) return;
  FBill->InputConsumeTicket();
  grdDetail->setFocus();
}

void TCashForm::DetailDoubleClick() {
  // This right works the other way round: a user who has it is refused, as the message says.
  if (HasPopedomIn(UserPopedom, 268)) {
    Info(QStringLiteral(u"对不起!您[不允许录单改员工]，请检查!"));
    return;
  }
  if (CheckIsStopByConusmeId(Txt(FSession->cdsConsume, "F_ID"))) {
    Info(QStringLiteral(u"该技师当前正处于停钟状态,不允许换技师,请先结束停钟！"));
    return;
  }
  InputConsumeWorker(false);
  ResetGoodsInput();
}

void TCashForm::EditConsumeAmountOrPrice(bool aIsPrice) {
  if (!HasRow(FSession->cdsConsume)) return;
  FBill->EditConsumeValue(aIsPrice);
}

void TCashForm::RefreshPayQRCode() {
  // The second screen comes with its own part; without it there is no code.
}

// ---- overnight fee and start time ----

void TCashForm::OpenOverNightAudit() {
  TClientDataSet* o = FSession->cdsOverNightAmount;
  if (!HasRow(o)) return;
  TClientDataSet* r = FSession->cdsReceive;
  if (!Txt(r, "F_PRIORCHECKOUTID").isEmpty() || !Txt(r, "F_CHECKOUTID").isEmpty()) {
    Info(QStringLiteral(u"预结账或已结帐单不允许修改!"));
    return;
  }
  // The values before the audit are kept for ConfirmOverNightAudit, which compares the first to
  // see whether the choice has changed and puts back the second on 取消.
  FOverNightOldCancel = Txt(o, "F_CANCEL") == u"1" ? 1 : 0;
  FOverNightOldRemark = Txt(o, "F_REMARK");
  lblOverNightDate->setText(Txt(o, "F_TIMEQUANTUM"));
  edtOverNightRemark->setText(FOverNightOldRemark);
  (FOverNightOldCancel == 1 ? rbNo : rbYes)->setChecked(true);
  grpAuditingOverNight->show();
  // The member panel and the lines are disabled while the audit is open, so that the bill under it
  // stays the same. ConfirmOverNightAudit enables them again on both ways out.
  pnlTop->setEnabled(false);
  pnlBill->setEnabled(false);
}

// Stores the decision on an overnight fee, with user and time, and adjusts the consumption line it
// belongs to. 取消 writes back the old remark and leaves the line alone. The panel is closed and the
// window enabled even if the row is gone by then.
void TCashForm::ConfirmOverNightAudit(bool aOk) {
  TClientDataSet* o = FSession->cdsOverNightAmount;
  if (HasRow(o)) {
    EnsureEdit(o);
    if (aOk) {
      const int cancel = rbYes->isChecked() ? 0 : 1;
      SetIfHas(o, "F_CANCEL", Variant(cancel));
      SetIfHas(o, "F_USERID", Variant(LoginUserName));
      SetIfHas(o, "F_AUDITINGTIME", Variant(RoutineNow()));
      SetIfHas(o, "F_REMARK", Variant(edtOverNightRemark->text()));
      o->Post();
      TClientDataSet* c = FSession->cdsConsume;
      // The line changes only if the decision did; otherwise confirming twice would count twice.
      // With amount 3 and price 50, a switch to 不收取 gives amount 2 and both sums 100; switching
      // back gives 3 and 150.
      if (cancel != FOverNightOldCancel && HasRow(c) &&
          c->Locate(QStringLiteral("F_ID"), Variant(Txt(o, "F_CONSUMEID")))) {
        EnsureEdit(c);
        const Currency amount = c->FieldByName(QStringLiteral("F_AMOUNT"))->AsCurrency() + (cancel == 1 ? -1 : 1);
        c->FieldByName(QStringLiteral("F_AMOUNT"))->SetAsCurrency(amount);
        const Currency sum = amount * c->FieldByName(QStringLiteral("F_PRICE"))->AsCurrency();
        c->FieldByName(QStringLiteral("F_GATHERINGSUM"))->SetAsCurrency(sum);
        c->FieldByName(QStringLiteral("F_RECEIVABLESUM"))->SetAsCurrency(sum);
        c->Post();
      }
    } else {
      SetIfHas(o, "F_REMARK", Variant(FOverNightOldRemark));
      o->Post();
    }
  }
  grpAuditingOverNight->hide();
  pnlTop->setEnabled(true);
  pnlBill->setEnabled(true);
  grdDetail->viewport()->update();
}

void TCashForm::bbtnUpdateDateClick() {
  FBill->bbtnUpdateDateClick(chkDate->isChecked(), cxTimeEdit1->text());
  pnl1->hide();
}

void TCashForm::bbtnNoDateClick() { pnl1->hide(); }

// ---- notices, print, close ----

void TCashForm::NoticeFromBus(const TMainPromData& aData) {
  // Checkout notices count only while the client delivers its local line. Others that reach the
  // bus do not touch the bill shown here.
  if (!TWexoTcpClient::IsDeliveringLocalLine()) return;
  if (aData.MainPromType != TMainPromType::MPTNoticeCheckout) return;
  HandleCheckOutNotice(aData.Value);
}

// Answers the news that the bill shown here was checked out: the bill is loaded again in its
// checked-out form, printed and then closed or replaced by a new one. FIsCheckOut must be set
// before SetReceiveID, since LoadReceive chooses its calls by it, and FIsModifyWorker keeps the
// settled bill from being calculated again.
void TCashForm::HandleCheckOutNotice(const QString& aReceiveID) {
  if (aReceiveID != FState.FReceiveID || aReceiveID.isEmpty()) return;
  FState.FIsCheckOut = true;
  FState.FIsModifyWorker = true;
  SetReceiveID(aReceiveID);
  const QString checkout = Txt(FSession->cdsReceive, "F_CHECKOUTID");
  if (checkout.isEmpty()) return;
  {
    TCheckOutRuleClient rule;
    Load(FSession->cdsCheckOut, rule.GetLocalByID(checkout));
    Load(FSession->cdsCheckoutPayment, rule.GetLocalCheckOutPaymentByCheckID(checkout));
  }
  const QString client = Txt(FSession->cdsCheckOut, "F_CLIENTID");
  if (!client.isEmpty()) LoadMember(FSession->cdsClient, TClientRuleClient().GetByID(client));
  PrintCheckOutNow();
  // These three were loaded for the print. They are closed before the window goes on, so that the
  // next bill does not start with the member or payment of this one.
  for (TClientDataSet* ds : {FSession->cdsCheckOut, FSession->cdsCheckoutPayment, FSession->cdsClient}) ds->Close();
  if (cbCloseAfterSave->isChecked()) {
    close();
    return;
  }
  // Both flags go down before the new bill is opened; otherwise it would be treated as a
  // checked-out one.
  FState.FIsCheckOut = false;
  FState.FIsModifyWorker = false;
  SetReceiveID(QString());
  if (isVisible() && isEnabled()) ShowPage(0);
}

// The number comes from a free text field. A text such as abc, a 0 or a negative number counts as
// 1, so a slip in the field does not suppress the print.
void TCashForm::PrintCheckOutNow() {
  bool ok = false;
  const int pages = edtPrintPages->text().toInt(&ok);
  Session().Print().PrintCheckOut(false, QString(), QString(), QStringLiteral(u"其他"), ok && pages > 0 ? pages : 1,
                                    FState.FSplitReceiveID, false);
}

void TCashForm::EffectPrint() {
  if (!FState.FIsNeedEffectPrint) return;
  // The flag is lowered first for two reasons: the print then runs once, and FormCloseQuery
  // refuses to close the window while it is up, which would stop the close() below.
  FState.FIsNeedEffectPrint = false;
  PrintCheckOutNow();
  if (!FState.FSplitReceiveID.isEmpty()) {
    // A copy is needed, because SetReceiveID takes its id by reference and clears FSplitReceiveID
    // as its first step. Passing the member itself would open a bill with an empty id.
    const QString split = FState.FSplitReceiveID;
    SetReceiveID(split);
    FState.FSplitReceiveID.clear();
    Session().Calc().CalcConsumeRebate(QStringLiteral("-1"));
    return;
  }
  if (cbCloseAfterSave->isChecked()) {
    TWexoBackgroundWorker::Schedule(1005);
    close();
    return;
  }
  SetReceiveID(QString());
  ShowPage(0);
}

void TCashForm::StoreOptions() {
  FState.cbCheckOutPrint = cbCheckOutPrint->isChecked();
  FState.cbInputWorker = cbInputWorker->isChecked();
  FState.cbCloseAfterSave = cbCloseAfterSave->isChecked();
  FState.cbInputReceive = cbInputReceive->isChecked();
  FState.cbViewCard = cbViewCard->isChecked();
  FState.chkIsRoomCheckout = chkIsRoomCheckout->isChecked();
  FState.chkOpenReceiveReCal = chkOpenReceiveReCal->isChecked();
  FState.cbCheckOutGoOn = cbCheckOutGoOn->isChecked();
  bool ok = false;
  const int pages = edtPrintPages->text().toInt(&ok);
  FState.edtPrintPages = ok && pages > 0 ? pages : 1;
  // The options go to storage only when the window is visible. Before that they are taken into
  // FState alone.
  if (isVisible()) TCashFormOptions::Save(FState, CheckedGoodsTypes());
}

// Called before the window closes. A print still to be done keeps it open. For unsaved lines the
// operator is asked, but the answer does not hold the window back; SaveBeforeRelease is the check
// for callers who must know that the lines were saved.
void TCashForm::FormCloseQuery(bool& aCanClose) {
  TBaseForm::FormCloseQuery(aCanClose);
  if (!aCanClose) return;
  if (FState.FIsNeedEffectPrint) {
    aCanClose = false;
    return;
  }
  if (HasUnsavedLines() && HasPopedomIn(UserPopedom, 4) && cashier::Ask(UnsavedLinesText)) bbtnSaveClick();
}

// Counts the entries in the change log of the lines only. A change to the reception or the coupons
// alone is not noticed here.
bool TCashForm::HasUnsavedLines() const {
  TClientDataSet* c = CdsDSSM ? FSession->cdsConsume : nullptr;
  return c && c->Active() && c->ChangeCount() > 0;
}

// Returns true when the bill may be left. A user without right 4 cannot save and is not asked. A
// No returns false, and so does a save after which changes remain, so a failed save does not pass
// for a finished one.
bool TCashForm::SaveBeforeRelease() {
  if (!HasUnsavedLines() || !HasPopedomIn(UserPopedom, 4)) return true;
  if (!cashier::Ask(UnsavedLinesText)) return false;
  bbtnSaveClick();
  return !HasUnsavedLines();
}

void TCashForm::closeEvent(QCloseEvent* aEvent) {
  TBaseForm::closeEvent(aEvent);
  // A refused close leaves the window in use, so the bill is released only after the base class
  // has accepted the event.
  if (!aEvent->isAccepted()) return;
  ReleaseBill();
  // A window freed on close is no longer the cashier: the next opener makes
  // a new one rather than showing this one until its deletion.
  if (testAttribute(Qt::WA_DeleteOnClose) && CashForm == this) CashForm = nullptr;
}

// Gives back what the open bill and the window had taken: the shared datasets, the printer chosen
// for checkouts, the pole display, the second screen and the room board. The layout is kept first,
// while the lines are still open and the grid shows its full columns.
void TCashForm::ReleaseBill() {
  KeepDetailLayout();
  for (TClientDataSet* ds : {FSession->cdsClient, FSession->cdsConsume, FSession->cdsReceive, FSession->cdsCheckOut})
    if (ds && ds->Active()) ds->Close();
  // A negative index means that no printer was noted in CreateSteps, so there is none to go back
  // to.
  if (FState.DefaultPrinterIndex >= 0) TPrinterSelection::SetPrinterIndex(FState.DefaultPrinterIndex);
  if (FState.IsShowKeXian) ResetPoleDisplay();
  CheckClientBirthday(QString());
  if (TClientCashScreen* screen = ClientCashScreen()) {
    screen->SetShowPriceList(false);
    screen->HideQRCode();
  }
  TCashAssistBehavior::CreateMiniAppQRCode(QString());
  // The board's tiles take input again.
  TRoomBoardForm* board = ShopParameter.IsUseRURMode || ShopParameter.IsUseRoomStateWithFilter
                              ? static_cast<TRoomBoardForm*>(RoomStateWithFilterForm)
                              : static_cast<TRoomBoardForm*>(RoomStateForm);
  if (board) board->lvRoom->setEnabled(true);
}

// Runs on every showing, also when ShowCashForm hides the window and shows it again. FIsShowForm
// is raised here, so that the next new bill shows the window by itself.
void TCashForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  FState.FIsShowForm = true;
  if (TClientCashScreen* screen = ClientCashScreen()) screen->SetShowPriceList(true);
  CheckClientBirthday(Txt(FSession->cdsClient, "F_ID"));
  const QString bill = Txt(FSession->cdsReceive, "F_ID");
  // The code is made for stored bills; 新增 is not an id that could be looked up.
  if (!bill.isEmpty() && bill != u"新增") TCashAssistBehavior::CreateMiniAppQRCode(bill);
  // Promotions are read afresh on each showing and then worked out for the present time. A failed
  // read is dropped, so the window still opens, and an empty answer leaves the shared list as it
  // was.
  try {
    FVPromotion->Close();
    const Variant p = TPromotionRuleClient().GetByShopID(CurrentShopID);
    if (!p.isEmptyOrNull()) {
      CdsDSSM->cdsVPromotion()->Close();
      CdsDSSM->cdsVPromotion()->SetData(p);
    }
    Session().Calc().GetPromotion(RoutineNow());
  } catch (const std::exception&) {
  }
}

// ---- keys ----

void TCashForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_Escape) return;  // Escape never closes the cashier
  TBaseForm::keyPressEvent(aEvent);
}

// Sees the keys before the focused widget does; true means the key is used up, false passes it on.
// Escape leads back to the goods page, letters with Alt go to the buttons' mnemonics, and the
// function keys listed below run commands.
bool TCashForm::PreviewKey(QKeyEvent* aEvent, QWidget* aReceiver) {
  const int key = aEvent->key();
  if (aEvent->type() == QEvent::KeyPress) {
    // A cell editor of the bill grid takes its Escape back first.
    if (key == Qt::Key_Escape && aReceiver != grdDetail->viewport() && grdDetail->viewport()->isAncestorOf(aReceiver))
      return false;
    if (key == Qt::Key_Escape) {
      if (pgItem->isEnabled()) ShowPage(0);
      return true;  // Escape never closes the cashier
    }
    if (ClickMnemonic(this, aEvent)) return true;
  }
  QPushButton* button = nullptr;
  switch (key) {
    // F2 and F12 share the case of F4 only so that they do not fall into the default, which would
    // pass them on. They return further down, before button is used.
    case Qt::Key_F2:
    case Qt::Key_F12:
    case Qt::Key_F4: button = bbtnCheckOut; break;
    case Qt::Key_F5: button = bbtnCheckOutByVIPCard; break;
    case Qt::Key_F6: button = bbtnSave; break;
    case Qt::Key_F7: button = bbtnJoinCheckOut; break;
    case Qt::Key_F8: button = bbtnReadCard; break;
    case Qt::Key_F9: button = bbtnLoad; break;
    case Qt::Key_F10: button = bbtnChange; break;
    default: return false;
  }
  // The window's function keys act on release; their presses are the
  // window's too (a grid would start editing on F2).
  if (aEvent->type() != QEvent::KeyRelease || aEvent->isAutoRepeat()) return true;
  if (key == Qt::Key_F2) {
    if (pgItem->isEnabled()) ShowPage(0);
    return true;
  }
  if (key == Qt::Key_F12) {
    if (pgItem->isEnabled()) {
      // With the page already open, ShowPage would emit no page change, so the member check is run
      // directly.
      if (pgItem->currentIndex() == 1)
        pgItemChange();
      else
        ShowPage(1);  // the page change runs pgItemChange
    }
    return true;
  }
  if (button->isEnabled() && button->isVisible()) button->click();
  // The command may have closed the window. PagesOn is then false and this does nothing.
  ResetGoodsInput();
  return true;
}

namespace {
// A format of its own lets the bill grid accept drags from the goods grid and turn down text or
// files from elsewhere.
const QString GoodsDragMime = QStringLiteral("application/x-wexo-cash-goods");
}

// Serves several widgets at once: the drag from the goods grid, the drop on the bill grid, the
// keys of the code fields and goods grids, and clicks on the reception labels. Returning true
// keeps the event from the widget; what is not handled goes to the base class.
bool TCashForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Goods dragged from the goods grid onto the bill grid.
  if (aWatched == grdGoods->viewport()) {
    if (aEvent->type() == QEvent::MouseButtonPress) {
      auto* e = static_cast<QMouseEvent*>(aEvent);
      // A drag can begin only when the bill has lines to drop on. The mouse button is noted with
      // it: any other than the left asks for an added clock, and the flag is read when the drop
      // arrives.
      FDragArmed = HasRow(FSession->cdsConsume);
      FState.FIsSeries = e->button() != Qt::LeftButton;
      FDragStart = e->position().toPoint();
    } else if (aEvent->type() == QEvent::MouseButtonDblClick) {
      // A double click already adds the goods, so a small movement during it must not start a drag
      // as well.
      FDragArmed = false;
    } else if (aEvent->type() == QEvent::MouseMove && FDragArmed) {
      auto* e = static_cast<QMouseEvent*>(aEvent);
      if ((e->position().toPoint() - FDragStart).manhattanLength() >= QApplication::startDragDistance()) {
        // exec runs an event loop of its own until the drop. Disarming first prevents further
        // mouse moves from starting a second drag.
        FDragArmed = false;
        auto* drag = new QDrag(grdGoods);
        auto* mime = new QMimeData;
        // The goods id travels with the drag, but the drop tests the format alone; DropGoods then
        // takes the goods list's current row.
        mime->setData(GoodsDragMime, Txt(CdsDSSM->cdsVGoodsIsSale(), "F_ID").toUtf8());
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction);
        return true;
      }
    } else if (aEvent->type() == QEvent::MouseButtonRelease) {
      FDragArmed = false;
    }
  }
  if (aWatched == grdDetail->viewport()) {
    if (aEvent->type() == QEvent::DragEnter || aEvent->type() == QEvent::DragMove) {
      auto* e = static_cast<QDragMoveEvent*>(aEvent);
      if (e->mimeData()->hasFormat(GoodsDragMime))
        e->acceptProposedAction();
      else
        e->ignore();
      return true;
    }
    if (aEvent->type() == QEvent::Drop) {
      auto* e = static_cast<QDropEvent*>(aEvent);
      if (!e->mimeData()->hasFormat(GoodsDragMime)) return true;
      e->acceptProposedAction();
      // rowAt gives -1 below the last line, the same value as for an empty bill. DropGoods reads
      // both as a wish for a new line.
      const int row = HasRow(FSession->cdsConsume) ? grdDetail->rowAt(e->position().toPoint().y()) : -1;
      DropGoods(row, FState.FIsSeries);
      FState.FIsSeries = false;
      return true;
    }
  }
  if (aEvent->type() == QEvent::KeyPress && (aWatched == edtGoodsID || aWatched == edtTimeGoodsID)) {
    auto* e = static_cast<QKeyEvent*>(aEvent);
    auto* edit = static_cast<QLineEdit*>(aWatched);
    TClientDataSet* c = FSession->cdsConsume;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      // Tells the editingFinished handler that the code was entered with Enter, so it filters by
      // it even if the text is selected by then.
      if (edit == edtGoodsID) FState.FIsFilterGoodsFlag = true;
      GoodsIDEntered(edit);
      return true;
    }
    // In an empty field the left and right arrows have no text to move in, so they walk through
    // the bill's lines. With text in the field they move the caret as usual. At the first or last
    // line the key is passed on.
    if (edit->text().isEmpty() && c && c->Active()) {
      if (e->key() == Qt::Key_Right && !c->Eof()) {
        c->Next();
        return true;
      }
      if (e->key() == Qt::Key_Left && !c->Bof()) {
        c->Prior();
        return true;
      }
    }
    if (e->key() == Qt::Key_Down) {
      QTableView* grid = edit == edtGoodsID ? grdGoods : grdTimeGoods;
      if (grid->isEnabled()) grid->setFocus();
      return true;
    }
  }
  if (aEvent->type() == QEvent::KeyPress && (aWatched == grdGoods || aWatched == grdTimeGoods)) {
    auto* e = static_cast<QKeyEvent*>(aEvent);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      TClientDataSet* list = aWatched == grdGoods ? CdsDSSM->cdsVGoodsIsSale() : FSession->cdsVMemberByTime;
      if (HasRow(list)) AppendConsume(QString(), true);
      return true;
    }
  }
  // A click on one of the reception labels opens the same dialog as 修改F10. The slot is called
  // directly, so the button's enabled state has to be tested here.
  if (aEvent->type() == QEvent::MouseButtonRelease)
    for (QLabel* l : {lblReceiveID, lblHandBrand, lblRoom, lblJoinID, lblRemark})
      if (aWatched == l && bbtnChange->isEnabled()) {
        bbtnChangeClick();
        return true;
      }
  return TBaseForm::eventFilter(aWatched, aEvent);
}
