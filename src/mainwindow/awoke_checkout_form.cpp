/*
 * Lists the shop's open checkout requests in a small tool window and shows or hides it by whether
 * there are any. A timer runs Poll, which replaces the dataset, refreshes the model and calls
 * ShowOrHide. OpenRequest and CancelRecord work on the dataset's current row, and CancelRecord
 * holds the timer while it saves.
 */
#include "mainwindow/awoke_checkout_form.h"

#include <QAction>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "mainwindow/task_bar_place.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/awoke_checkout_rule_client.h"
#include "roomboard/room_board_cashier.h"
#include "foundation/grid_layout_file.h"

namespace {

// The room column shows the room's display number.
class TRoomShowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // A room without a display number shows its stored id instead of an empty cell.
  QString displayText(const QVariant& aValue, const QLocale&) const override {
    const QString shown = GetRoomShowID(aValue.toString());
    return shown.isEmpty() ? aValue.toString() : shown;
  }
};

}  // namespace

TAwokeCheckoutForm::TAwokeCheckoutForm(QWidget* aOwner)
    : TBaseForm(aOwner), cdsAwokeCheckout(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("AwokeCheckoutForm"));
  setWindowTitle(QStringLiteral(u"房间内申请结帐提醒    双击某条记录买单"));
  setWindowFlag(Qt::Tool);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  grdAwokeCheckout = new QTableView(this);
  grdAwokeCheckout->setObjectName(QStringLiteral("grdAwokeCheckout"));
  FModel = new TDataSetModel(cdsAwokeCheckout.get(), this);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                      {QStringLiteral("F_DATETIME"), QStringLiteral(u"时间")},
                      {QStringLiteral("F_WORKERID"), QStringLiteral(u"申请职员")},
                      {QStringLiteral("F_ROOMID"), QStringLiteral(u"房间")},
                      {QStringLiteral("F_RECEIVEID"), QStringLiteral(u"接待单")},
                      {QStringLiteral("F_CLIENTID"), QStringLiteral(u"会员")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  grdAwokeCheckout->setModel(FModel);
  FLayout = new TGridLayoutFile(grdAwokeCheckout, QStringLiteral("GridIni/AwokeCheckoutToCash.Ini"));
  // Applied after the model is set, because the columns exist only from then on. Without a stored
  // layout the defaults remain.
  if (FLayout->Load()) FLayout->Apply();
  // Column 3, counted from 0, is F_ROOMID in the list above; a change to that list has to be
  // followed here.
  grdAwokeCheckout->setItemDelegateForColumn(3, new TRoomShowDelegate(grdAwokeCheckout));
  grdAwokeCheckout->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdAwokeCheckout->setSelectionMode(QAbstractItemView::SingleSelection);
  // Opening and cancelling read the dataset's current row, not the view's selection, so the two
  // have to agree.
  new TDataSetSelectionSync(grdAwokeCheckout, FModel);
  layout->addWidget(grdAwokeCheckout);
  pmmiCancelRecord = new QAction(QStringLiteral(u"取消记录"), this);
  pmmiCancelRecord->setObjectName(QStringLiteral("pmmiCancelRecord"));
  grdAwokeCheckout->setContextMenuPolicy(Qt::ActionsContextMenu);
  grdAwokeCheckout->addAction(pmmiCancelRecord);
  connect(pmmiCancelRecord, &QAction::triggered, this, [this] { CancelRecord(); });
  connect(grdAwokeCheckout, &QTableView::doubleClicked, this, [this] { OpenRequest(); });
  resize(560, 220);
  // The lower right corner of the primary display, above the task bar,
  // set once.
  PlaceByTaskBar(this);
  tmrMainTimer = new QTimer(this);
  // The first poll comes 10 seconds after construction; nothing is fetched here.
  tmrMainTimer->setInterval(10000);
  connect(tmrMainTimer, &QTimer::timeout, this, [this] { Poll(); });
  tmrMainTimer->start();
}

// The grid and the model are child objects and go only in the base destructor, after the dataset
// member is destroyed. The layout is therefore saved while the grid exists, and the model lets go
// of the dataset before it disappears.
TAwokeCheckoutForm::~TAwokeCheckoutForm() {
  FLayout->Save();
  FModel->SetDataSet(nullptr);
}

void TAwokeCheckoutForm::ShowOrHide() {
  // A set that was never filled counts as empty.
  if (!cdsAwokeCheckout->Active() || cdsAwokeCheckout->IsEmpty())
    hide();
  else if (!isVisible())
    show();
}

void TAwokeCheckoutForm::Poll() {
  // Stopped during the call so that polls cannot overlap; the next one comes a full interval after
  // this one ends.
  tmrMainTimer->stop();
  try {
    // If the server call throws, the old list and the window's visibility stay as they were.
    cdsAwokeCheckout->SetData(TAwokeCheckoutRuleClient().GetAwokeData(CurrentShopID));
    FModel->Refresh();
    ShowOrHide();
  } catch (...) {
    // The next poll tries again.
  }
  tmrMainTimer->start();
}

void TAwokeCheckoutForm::OpenRequest() {
  if (!cdsAwokeCheckout->Active() || cdsAwokeCheckout->IsEmpty()) return;
  // Copied before the cashier window opens, since a poll may replace the rows while it is in use.
  // The request itself stays in the list.
  const QString receive = cdsAwokeCheckout->FieldByName(QStringLiteral("F_RECEIVEID"))->AsString();
  if (const TRoomBoardCashier* cashier = ServiceOrNotice<TRoomBoardCashier>(); cashier && cashier->OpenCashForm)
    cashier->OpenCashForm(receive, QString(), QString());
}

void TAwokeCheckoutForm::CancelRecord() {
  if (!cdsAwokeCheckout->Active() || cdsAwokeCheckout->IsEmpty()) return;
  // A poll between Delete and Save would replace the set and lose the pending deletion.
  tmrMainTimer->stop();
  cdsAwokeCheckout->Delete();
  if (cdsAwokeCheckout->ChangeCount() > 0) {
    int errors = 0;
    QString message;
    TAwokeCheckoutRuleClient().Save(cdsAwokeCheckout->Delta(), errors, message);
    // A refused save leaves the request to the next poll.
    if (errors == 0) {
      // Clears the accepted deletion from the change log. ShowOrHide then hides the window if this
      // was the last request.
      cdsAwokeCheckout->MergeChangeLog();
      ShowOrHide();
    }
  }
  FModel->Refresh();
  tmrMainTimer->start();
}
