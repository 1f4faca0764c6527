/*
 * Shows the prepayments of one bill in a window where the user adds them by pay type and amount or
 * removes them row by row. TPrePayForm reads the rows from the bill session's dataset through
 * TPrepayModel, which puts an extra last column after the dataset's own, and AddRemoveButtons lays
 * a button over that column for each row. Adding and removing go through TReceivePrepay on the
 * same session, and the session's Changed signal brings the sums up to date through ShowTotals.
 * ReceiveID must be set before the window is shown, because showEvent loads the prepayments with
 * it.
 */
#include "reception/pre_pay_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <functional>

#include "checkout/bill_session.h"
#include "checkout/checkout_rows.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/money_edit.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reception/receive_prepay.h"

namespace {

// The prepayments with one more column, "操作", for the rows' buttons.
class TPrepayModel : public TDataSetModel {
 public:
  using TDataSetModel::TDataSetModel;
  int columnCount(const QModelIndex& aParent = QModelIndex()) const override {
    // A valid parent means a cell, and cells of a table have no children, so it gets 0. For the
    // top level the dataset's five columns become six, and the buttons stand at index 5.
    return aParent.isValid() ? 0 : TDataSetModel::columnCount(aParent) + 1;
  }
  QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override {
    // The base model has no field behind the last column, so it is not asked about it; the cell
    // stays blank under its button.
    return IsButtons(aIndex.column()) ? QVariant() : TDataSetModel::data(aIndex, aRole);
  }
  QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override {
    if (aOrientation == Qt::Horizontal && IsButtons(aSection))
      return aRole == Qt::DisplayRole ? QVariant(QStringLiteral("操作")) : QVariant();
    return TDataSetModel::headerData(aSection, aOrientation, aRole);
  }
  Qt::ItemFlags flags(const QModelIndex& aIndex) const override {
    // Enabled without being selectable or editable: the button on the cell reacts, but the cell
    // itself takes no part in the selection.
    return IsButtons(aIndex.column()) ? Qt::ItemIsEnabled : TDataSetModel::flags(aIndex);
  }
  // Worked out from the column count each time, so the button column stays last if SetColumns is
  // given more or fewer fields.
  bool IsButtons(int aColumn) const { return aColumn == columnCount() - 1; }
};

// The pay-type chooser, which says when its list closes.
class TPayTypeBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> OnCloseUp;
  void hidePopup() override {
    QComboBox::hidePopup();
    // Called after the base class has closed the list, so a callback that moves the focus is not
    // working against a list still open.
    if (OnCloseUp) OnCloseUp();
  }
};

}  // namespace

TPrePayForm::TPrePayForm(TBillSession& aBill, QWidget* aOwner)
    : QDialog(aOwner), FBill(aBill), FPayTypes(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("PrePayForm"));
  setWindowTitle(QStringLiteral("消费预付"));
  auto* root = new QGridLayout(this);
  lblReceiveID = new QLabel(this);
  lblReceiveID->setObjectName(QStringLiteral("lblReceiveID"));
  root->addWidget(lblReceiveID, 0, 0, 1, 4);
  root->addWidget(new QLabel(QStringLiteral("支付方式"), this), 1, 0);
  // Kept under its own type here because OnCloseUp is not part of QComboBox. The destructor casts
  // cbPayType back to TPayTypeBox, so this member must go on pointing to one.
  auto* payType = new TPayTypeBox(this);
  cbPayType = payType;
  cbPayType->setObjectName(QStringLiteral("cbPayType"));
  cbPayType->installEventFilter(this);
  root->addWidget(cbPayType, 1, 1);
  root->addWidget(new QLabel(QStringLiteral("金额"), this), 1, 2);
  edtMoney = new QLineEdit(this);
  edtMoney->setObjectName(QStringLiteral("edtMoney"));
  GuardMoneyEdit(edtMoney, true);
  root->addWidget(edtMoney, 1, 3);
  btnAdd = new QPushButton(QStringLiteral("增加"), this);
  btnAdd->setObjectName(QStringLiteral("btnAdd"));
  root->addWidget(btnAdd, 1, 4);
  grdPrepay = new QTableView(this);
  grdPrepay->setObjectName(QStringLiteral("grdPrepay"));
  FModel = new TPrepayModel(FBill.cdsReceivePrepay, grdPrepay);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral("编号")},
                      {QStringLiteral("F_PAYMENTTYPE"), QStringLiteral("支付方式")},
                      {QStringLiteral("F_GATHERING"), QStringLiteral("金额")},
                      {QStringLiteral("F_REMARK"), QStringLiteral("备注")},
                      {QStringLiteral("F_TYPE"), QStringLiteral("类型")}});
  grdPrepay->setModel(FModel);
  // Each row has its "移除", made as the model shows the rows.
  connect(FModel, &QAbstractItemModel::modelReset, this, [this] {
    // The view has let go of every button: they go at once, but the one
    // being clicked, which goes when its click is over.
    for (const QPointer<QPushButton>& b : FRemoveButtons)
      if (b && b != FClicked) delete b.data();
    FRemoveButtons.clear();
    // With no rows this runs from 0 to -1 and makes nothing.
    AddRemoveButtons(0, FModel->rowCount() - 1);
  });
  connect(FModel, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int aFirst, int aLast) { AddRemoveButtons(aFirst, aLast); });
  grdPrepay->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdPrepay->setSelectionMode(QAbstractItemView::SingleSelection);
  grdPrepay->verticalHeader()->setVisible(false);
  // Must follow setModel, which gives the view a new selection model. The row chosen in the grid
  // becomes the dataset's current row.
  connect(grdPrepay->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& index) { FModel->SetCurrentRow(index.row()); });
  root->addWidget(grdPrepay, 2, 0, 1, 5);
  lblSum = new QLabel(this);
  lblSum->setObjectName(QStringLiteral("lblSum"));
  root->addWidget(lblSum, 3, 0, 1, 3);
  lblTotals = new QLabel(this);
  lblTotals->setObjectName(QStringLiteral("lblTotals"));
  root->addWidget(lblTotals, 4, 0, 1, 5);
  btnClose = new QPushButton(QStringLiteral("关闭"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  root->addWidget(btnClose, 3, 4);
  // Wide enough for the five columns and "操作" without scrolling.
  resize(660, 420);
  connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
  connect(edtMoney, &QLineEdit::returnPressed, btnAdd, [this] { btnAdd->setFocus(); });
  payType->OnCloseUp = [this] { edtMoney->setFocus(); };
  TReceivePrepay::LoadPayTypes(FPayTypes.get());
  for (FPayTypes->First(); !FPayTypes->Eof(); FPayTypes->Next())
    cbPayType->addItem(FPayTypes->FieldByName(QStringLiteral("F_NAME"))->AsString());
  // Adding the first item to an empty chooser selects it; -1 takes that back, so the pay type
  // stays empty until the user picks one.
  cbPayType->setCurrentIndex(-1);
  // The model had its dataset before modelReset was connected, so rows already present get their
  // buttons here.
  AddRemoveButtons(0, FModel->rowCount() - 1);
  // The sum and the totals follow the bill's prepayments and lines.
  connect(&FBill, &TBillSession::Changed, this, [this](TClientDataSet* aDataSet) {
    // The session reports changes of its other datasets too, which are passed over. Waiting for
    // dsBrowse keeps a row that is still being entered or edited out of the sums.
    if ((aDataSet == FBill.cdsReceivePrepay || aDataSet == FBill.cdsConsume) && aDataSet->State() == dsBrowse)
      ShowTotals();
  });
}

TPrePayForm::~TPrePayForm() {
  // The chooser closes its list as it goes, after this window.
  static_cast<TPayTypeBox*>(cbPayType)->OnCloseUp = nullptr;
}

void TPrePayForm::AddRemoveButtons(int aFirst, int aLast) {
  const int buttons = FModel->columnCount() - 1;
  for (int row = aFirst; row <= aLast; ++row) {
    auto* remove = new QPushButton(QStringLiteral("移除"), grdPrepay);
    remove->setObjectName(QStringLiteral("btnRemove"));
    // A persistent index moves along when rows above it come or go, where a plain row number kept
    // from now would point to another prepayment later. Once its row is gone it turns invalid and
    // the click does nothing.
    const QPersistentModelIndex at(FModel->index(row, buttons));
    connect(remove, &QPushButton::clicked, this, [this, remove, at] {
      // Removing the row can reset the model while this button is still sending its clicked
      // signal. The modelReset handler deletes the other buttons at once but leaves the one held
      // here, so the signal does not return into a deleted object.
      FClicked = remove;
      if (at.isValid()) btnRemoveClick(at.row());
      FClicked = nullptr;
    });
    // The view owns the button from here on and may delete it itself, which is why FRemoveButtons
    // holds QPointers that then turn null.
    grdPrepay->setIndexWidget(at, remove);
    FRemoveButtons.push_back(remove);
  }
}

// While the lines' dataset is closed the totals are those of an empty TLineTotals, but the prepaid
// sum is still shown.
void TPrePayForm::ShowTotals() {
  lblSum->setText(QStringLiteral("预付: ") + TReceivePrepay(FBill).Sum().toFixed(2));
  // The bill's totals from the cashier's lines.
  const checkout::TLineTotals t = FBill.cdsConsume->Active() ? checkout::LineTotals(FBill.cdsConsume) : checkout::TLineTotals();
  lblTotals->setText(QStringLiteral("应收: ") + t.Receivable.toFixed(2) + QStringLiteral("  总消费: ") +
                     t.Gathering.toFixed(2) + QStringLiteral("  折扣额: ") + t.Rebate.toFixed(2) +
                     QStringLiteral("  券金额: ") + t.Ticket.toFixed(2));
}

// The number is not yet known in the constructor, since callers set ReceiveID afterwards; so the
// label and the load wait until the window shows.
void TPrePayForm::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  lblReceiveID->setText(QStringLiteral("接待单号: ") + ReceiveID);
  TReceivePrepay(FBill).GetReceivePrepayOuterCall(ReceiveID);
  ShowTotals();
  cbPayType->setFocus();
}

void TPrePayForm::btnAddClick() {
  const QString text = edtMoney->text().trimmed();
  Currency amount(0);
  // An empty text passes as an amount of 0 and is left to Add to judge. "12.50" parses and goes
  // on, while "-" stops here with a message and the focus back in the edit.
  if (!text.isEmpty() && !Currency::tryParse(text, &amount)) {  // "-" or "." alone
    AppInfo(QStringLiteral("金额错误！请重新输入"));
    edtMoney->setFocus();
    return;
  }
  // Saved, the amount is cleared: Enter again on 增加 adds nothing more.
  if (TReceivePrepay(FBill).Add(ReceiveID, amount, cbPayType->currentText())) edtMoney->clear();
}

void TPrePayForm::btnRemoveClick(int aRow) {
  // RemoveCurrent works on the dataset's current row, and clicking a button need not have selected
  // its row. If the row cannot be made current, stopping here keeps another prepayment from being
  // removed.
  if (!FModel->SetCurrentRow(aRow)) return;
  TReceivePrepay(FBill).RemoveCurrent();
}

bool TPrePayForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // Enter in the pay-type chooser goes on to 增加.
  if (aWatched == cbPayType && aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      btnAdd->setFocus();
      // The key ends here; passed on, the dialog would also act on Enter with its default button.
      return true;
    }
  }
  return QDialog::eventFilter(aWatched, aEvent);
}

bool ShowPrePayForCashier(TBillSession& aBill, QWidget* aOwner) {
  TClientDataSet* bills = aBill.cdsReceive;
  // The working list can hold several bills, and the prepayment belongs to exactly one, so none or
  // two of them open no window.
  if (!bills->Active() || bills->RecordCount() != 1) return false;
  bills->First();
  const QString id = bills->FieldByName(QStringLiteral("F_ID"))->AsString();
  // A bill not saved yet has no number, or one containing "新增", that a prepayment could be booked
  // on.
  if (id.isEmpty() || id.contains(QStringLiteral("新增"))) return false;
  TPrePayForm form(aBill, aOwner);
  // Set before exec, since showEvent loads by it. The result true says that the window was shown,
  // not that anything was entered.
  form.ReceiveID = id;
  form.exec();
  return true;
}
