/*
 * Shows the hang records in a grid and runs commands on them from buttons, a context menu and
 * double clicks. The records belong to FHangs, which loads and changes them; the grid sits
 * directly on its dataset. What the panel needs of the browser comes through the callbacks in
 * FLink, and each may be unset, so it is tested before the call. After a load or a command that
 * can change the records, and when the current row moves, UpdateActions brings the menu and the
 * count into line with the list.
 */
#include "reception/hang_receive_panel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>
#include <QCursor>
#include <QVBoxLayout>

#include "checkout/checkout_rows.h"
#include "foundation/data_set_model.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reception/receive_records.h"
#include "reception/reception_grid.h"
#include "serverlink/cds_dssm.h"

THangReceivePanel::THangReceivePanel(THangBrowserLink aLink, QWidget* aParent) : QWidget(aParent), FLink(std::move(aLink)) {
  setObjectName(QStringLiteral("HangReceivePanel"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  cbExpand = new QCheckBox(QStringLiteral("展开挂单信息"), this);
  cbExpand->setObjectName(QStringLiteral("cbExpand"));
  cbWorker = new QComboBox(this);
  cbWorker->setObjectName(QStringLiteral("cbWorker"));
  cbShowNotCheckOut = new QCheckBox(QStringLiteral("显示未结单"), this);
  cbShowNotCheckOut->setObjectName(QStringLiteral("cbShowNotCheckOut"));
  btnQuery = new QPushButton(QStringLiteral("查询"), this);
  btnQuery->setObjectName(QStringLiteral("btnQuery"));
  // Two rows, so that the panel leaves the bill grids room on a small screen.
  auto* second = new QHBoxLayout;
  bar->addWidget(cbExpand);
  bar->addWidget(btnQuery);
  second->addWidget(cbWorker, 1);
  second->addWidget(cbShowNotCheckOut);
  root->addLayout(bar);
  root->addLayout(second);
  grdHang = new TReceptionGrid(QStringLiteral("grdHang"), FHangs.Rows(), this);
  grdHang->setContextMenuPolicy(Qt::ActionsContextMenu);
  FModifyReason = new QAction(QStringLiteral("修改记录"), grdHang);
  FModifyWorker = new QAction(QStringLiteral("修改挂单人"), grdHang);
  FCancel = new QAction(QStringLiteral("取消挂单"), grdHang);
  FOpen = new QAction(QStringLiteral("修改/消费"), grdHang);
  FFilter = new QAction(QStringLiteral("过滤接待单"), grdHang);
  // Qt::ActionsContextMenu builds the menu from the widget's own action list, so having grdHang as
  // parent is not enough: an action left out here would not appear. The order here is the menu's
  // order.
  for (QAction* a : {FModifyReason, FModifyWorker, FCancel, FOpen, FFilter}) grdHang->addAction(a);
  // The same test as THangReceives::CurrentIsValid, but for the row being painted, read by row
  // number so that the dataset's current row stays put. A missing column counts as not cancelled:
  // flag 0 with a cancel id of blanks gives -1, flag 1 gives grey whatever the id.
  grdHang->SetRowColor([](TClientDataSet* ds, int row) {
    TField* c = ds->FindField(QStringLiteral("F_ISCANCELED"));
    TField* id = ds->FindField(QStringLiteral("F_CANCELID"));
    const bool invalid = (c && ds->ValueAt(row, c->Index()).toInt(true) == 1) ||
                         (id && !ds->ValueAt(row, id->Index()).toString(true).trimmed().isEmpty());
    return invalid ? 0x808080 : -1;
  });
  root->addWidget(grdHang, 100);
  lblCount = new QLabel(QStringLiteral("数量:0"), this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  root->addWidget(lblCount);
  // Without the list the commands stay at the top.
  root->addStretch(1);
  // The blank entry carries no data, so Reload gets an empty worker number from it and the list is
  // not narrowed to one worker.
  cbWorker->addItem(QString());
  if (CdsDSSM->cdsWorker()->Active()) {
    TClientDataSet view;
    // The clone has its own position, so filling the box does not move the current row of the
    // shared worker table.
    view.CloneCursor(CdsDSSM->cdsWorker(), true);
    for (view.First(); !view.Eof(); view.Next())
      cbWorker->addItem(view.FieldByName(QStringLiteral("F_ID"))->AsString() + u' ' +
                            (view.FindField(QStringLiteral("F_NAME")) ? view.FieldByName(QStringLiteral("F_NAME"))->AsString() : QString()),
                        view.FieldByName(QStringLiteral("F_ID"))->AsString());
  }
  connect(btnQuery, &QPushButton::clicked, this, [this] { Reload(true); });
  connect(FModifyReason, &QAction::triggered, this, [this] {
    FHangs.ModifyReason();
    UpdateActions();
  });
  connect(FModifyWorker, &QAction::triggered, this, [this] {
    FHangs.ModifyWorker();
    UpdateActions();
  });
  connect(FCancel, &QAction::triggered, this, [this] {
    FHangs.Cancel();
    UpdateActions();
  });
  auto open = [this] {
    if (FHangs.Rows()->Active() && FHangs.Rows()->RecordCount() > 0 && FLink.openBill)
      FLink.openBill(FHangs.Rows()->FieldByName(QStringLiteral("F_RECEIVEID"))->AsString());
  };
  connect(FOpen, &QAction::triggered, this, open);
  connect(grdHang, &QAbstractItemView::doubleClicked, this, open);
  connect(FFilter, &QAction::triggered, this, [this] { FilterBills(); });
  connect(grdHang->Model(), &TDataSetModel::currentRowChanged, this, [this] { UpdateActions(); });
  UpdateActions();
}

// Members are destroyed before the QWidget base deletes the children. The grid must go first,
// because it still points at the dataset owned by FHangs.
THangReceivePanel::~THangReceivePanel() { delete grdHang; }

// Does nothing while the panel is collapsed, so the browser can call it freely without causing
// server reads.
void THangReceivePanel::Reload(bool aByDate) {
  if (!cbExpand->isChecked()) return;
  const QString worker = cbWorker->currentData().toString();
  const bool checkedOut = FLink.checkedOutView && FLink.checkedOutView();
  {
    // Loaded with the controls off: the grid is built once.
    const checkout::TControlsOff quiet(FHangs.Rows());
    // Open bills list the whole shop. In the checked-out view the box decides: ticked with aByDate
    // reads the browser's date range, ticked without it (a scroll, say) reads the shop list again,
    // and unticked reads the records of the selected bill.
    if (!checkedOut)
      FHangs.LoadShop(worker);
    else if (cbShowNotCheckOut->isChecked() && aByDate && FLink.startText && FLink.endText)
      FHangs.LoadShopByDate(FLink.startText(), FLink.endText(), worker);
    else if (cbShowNotCheckOut->isChecked())
      FHangs.LoadShop(worker);
    else
      FHangs.LoadBill(FLink.selectedReceiveID ? FLink.selectedReceiveID() : QString());
  }
  UpdateActions();
}

void THangReceivePanel::HangClick() {
  const QString bill = FLink.selectedReceiveID ? FLink.selectedReceiveID() : QString();
  const THangReceives::THangResult r =
      FHangs.Hang(bill, FLink.selectedRoomShowID ? FLink.selectedRoomShowID() : QString(),
                  FLink.selectedHandBrandShowID ? FLink.selectedHandBrandShowID() : QString(),
                  FLink.checkedOutView && FLink.checkedOutView());
  // Hang returns this result without a message, so the hint is given here; for refused or failed
  // hangs it has already told the user.
  if (r == THangReceives::THangResult::AlreadyHung) QToolTip::showText(QCursor::pos(), QStringLiteral("接待单已有有效的挂单记录"));
  if (r == THangReceives::THangResult::Done && FLink.reloadBrowser) FLink.reloadBrowser();
  UpdateActions();
}

// An empty filter text means no records are listed; the browser then keeps the filter it has.
void THangReceivePanel::FilterBills() {
  const QString filter = FHangs.BillFilter();
  if (!filter.isEmpty() && FLink.hasBills && FLink.hasBills() && FLink.setBillFilter) FLink.setBillFilter(filter);
}

void THangReceivePanel::UpdateActions() {
  TClientDataSet* rows = FHangs.Rows();
  const bool any = rows->Active() && rows->RecordCount() > 0;
  // Reason and cancel are closed in the checked-out view, while the worker may still be changed
  // there. All three need a valid current record.
  const bool editable = any && !(FLink.checkedOutView && FLink.checkedOutView()) && FHangs.CurrentIsValid();
  FModifyReason->setEnabled(editable);
  FCancel->setEnabled(editable);
  FModifyWorker->setEnabled(any && FHangs.CurrentIsValid());
  FFilter->setEnabled(any && FLink.hasBills && FLink.hasBills());
  lblCount->setText(QStringLiteral("数量:%1").arg(any ? rows->RecordCount() : 0));
}
