/*
 * The window passes input to a TDisconnectReceive, which holds the bills, their lines and the new
 * bill, and shows what those datasets then contain. A search or an opening value goes to the
 * rules, a double click ticks a line, and the split's result decides whether the window closes,
 * starts again or stays open. Both grids read the rules' datasets directly, while the new bill's
 * number and head counts are copied into their widgets by ShowNewReceive. That copying raises the
 * same signals as typing, so FShowing marks it and the handlers of the spin boxes, hand tag and
 * room ignore it.
 */
#include "reception/disconnect_receive_form.h"

#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include "checkout/checkout_rows.h"
#include "checkout/disconnect_receive.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"

namespace {

QString SplitIniPath() { return QDir(WexoAppPath()).filePath(QStringLiteral("GridIni/DisconnectReceiveForm.Ini")); }

// Gives the position that ValueAt needs, ignoring letter case, or -1 when the dataset has no such
// field; callers must test for -1 before using it.
int FieldIndex(TClientDataSet* ds, const char* name) {
  const auto& fields = ds->FieldList();
  for (size_t i = 0; i < fields.size(); ++i)
    if (fields[i]->FieldName().compare(QString::fromLatin1(name), Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

// The tick grid: prior-checked-out lines on gray, the lines of the bill
// chosen in the list on money green.
class TLineModel : public TDataSetModel {
 public:
  TLineModel(TClientDataSet* aLines, TClientDataSet* aBills, QObject* aParent)
      : TDataSetModel(aLines, aParent), FBills(aBills) {}

  // Only the background is decided here; every other role goes to the base model. Gray is tested
  // first, so a prior-checked-out line stays gray even when its bill is the chosen one.
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::BackgroundRole || !index.isValid()) return TDataSetModel::data(index, role);
    TClientDataSet* lines = DataSet();
    const int prior = FieldIndex(lines, "F_ISPRIOR"), bill = FieldIndex(lines, "F_RECEIVEID");
    if (prior >= 0 && lines->ValueAt(index.row(), prior).toInt() == 1) return QColor(Qt::gray);
    // HasRow comes first because an empty bill list has no current row to compare with.
    if (bill >= 0 && checkout::HasRow(FBills) &&
        lines->ValueAt(index.row(), bill).toString() == checkout::Str(FBills, QStringLiteral("F_ID")))
      return QColor(0xC0, 0xDC, 0xC0);
    return QVariant();
  }

 private:
  // Used only for its current row, the bill whose lines are coloured; the model does not own it.
  TClientDataSet* FBills;
};

// The view allows no editing, so a line's tick can change only through the double-click handler,
// which goes through the rules.
QTableView* MakeGrid(QWidget* aParent, TDataSetModel* aModel, const char* aName) {
  auto* grid = new QTableView(aParent);
  grid->setObjectName(QString::fromLatin1(aName));
  grid->setModel(aModel);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  new TDataSetSelectionSync(grid, aModel);
  return grid;
}

}  // namespace

// FRules is made in the initialiser list because both models are built on its datasets in the
// body.
TDisconnectReceiveForm::TDisconnectReceiveForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRules(std::make_unique<TDisconnectReceive>()) {
  setObjectName(QStringLiteral("DisconnectReceiveForm"));
  setWindowTitle(QStringLiteral(u"拆单"));
  resize(900, 600);
  auto* layout = new QVBoxLayout(this);

  auto* search = new QHBoxLayout;
  // The four buttons share the form as parent, so Qt lets only one be checked at a time.
  rbHandBrand = new QRadioButton(QStringLiteral(u"手牌&1"), this);
  rbRoom = new QRadioButton(QStringLiteral(u"房间&2"), this);
  rbReceive = new QRadioButton(QStringLiteral(u"接待单&3"), this);
  rbJoin = new QRadioButton(QStringLiteral(u"团体号&4"), this);
  rbHandBrand->setChecked(true);
  edtValue = new QLineEdit(this);
  edtValue->setObjectName(QStringLiteral("edtValue"));
  for (QWidget* w : std::initializer_list<QWidget*>{rbHandBrand, rbRoom, rbReceive, rbJoin, edtValue}) search->addWidget(w);
  layout->addLayout(search);
  connect(edtValue, &QLineEdit::returnPressed, this, &TDisconnectReceiveForm::SearchClick);

  FReceiveModel = new TDataSetModel(FRules->Receive(), this);
  FReceiveModel->SetReadOnly(true);
  FReceiveModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"单号")},
                             {QStringLiteral("F_DATETIME"), QStringLiteral(u"接待时间")},
                             {QStringLiteral("F_ROOMSHOWID"), QStringLiteral(u"房间")},
                             {QStringLiteral("F_HANDBRANDSHOWID"), QStringLiteral(u"手牌")},
                             {QStringLiteral("F_JOINID"), QStringLiteral(u"团体号")},
                             {QStringLiteral("F_AMOUNT"), QStringLiteral(u"人数")},
                             {QStringLiteral("F_MALEAMOUNT"), QStringLiteral(u"男宾数")},
                             {QStringLiteral("F_USERID"), QStringLiteral(u"操作员")},
                             {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  grdReceive = MakeGrid(this, FReceiveModel, "grdReceive");
  grdReceive->setContextMenuPolicy(Qt::CustomContextMenu);
  pmReceive = new QMenu(this);
  pmReceive->addAction(QStringLiteral(u"删除"), this, &TDisconnectReceiveForm::DeleteBillClick);
  // The grid is a scroll area, so the point is in viewport coordinates; mapping it from the grid
  // itself would shift the menu by the header.
  connect(grdReceive, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmReceive->popup(grdReceive->viewport()->mapToGlobal(p)); });
  // The Delete key goes to the focused grid, so the form has to watch it to treat the key like the
  // menu item.
  grdReceive->installEventFilter(this);
  layout->addWidget(grdReceive, 1);

  FConsumeModel = new TLineModel(FRules->ConsumeTemp(), FRules->Receive(), this);
  FConsumeModel->SetReadOnly(true);
  grdConsume = MakeGrid(this, FConsumeModel, "grdConsume");
  connect(grdConsume, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    TClientDataSet* temp = FRules->ConsumeTemp();
    // The dataset must stand on the clicked row before F_ID and F_FLAG are read from it; if the
    // move fails, nothing is ticked.
    if (!FConsumeModel->SetCurrentRow(index.row())) return;
    // The flag is reversed: a line with F_FLAG 1 is passed as false, any other value as true.
    FRules->Tick(checkout::Str(temp, QStringLiteral("F_ID")), checkout::Int(temp, QStringLiteral("F_FLAG")) != 1);
  });
  // The green lines depend on the current row of the other dataset, so choosing another bill has
  // to repaint this grid explicitly.
  connect(FReceiveModel, &TDataSetModel::currentRowChanged, this, [this] { grdConsume->viewport()->update(); });
  layout->addWidget(grdConsume, 2);

  auto* bill = new QGroupBox(QStringLiteral(u"新接待单"), this);
  auto* grid = new QGridLayout(bill);
  edtNewID = new QLineEdit(bill);
  edtNewID->setReadOnly(true);
  edtHandBrand = new QLineEdit(bill);
  edtRoom = new QLineEdit(bill);
  edtJoin = new QLineEdit(bill);
  edtRemark = new QLineEdit(bill);
  seAmount = new QSpinBox(bill);
  // A spin box clamps what it is given, so a stored count above 999 would show as 999.
  seAmount->setRange(0, 999);
  seMaleAmount = new QSpinBox(bill);
  seMaleAmount->setRange(0, 999);
  lblFemale = new QLabel(bill);
  lblFemale->setToolTip(QStringLiteral(u"女宾数=人数-男宾数,自动产生不能输入"));
  cbHandBrand = new QCheckBox(QStringLiteral(u"手牌"), bill);
  cbRoom = new QCheckBox(QStringLiteral(u"房号"), bill);
  cbJoin = new QCheckBox(QStringLiteral(u"团体"), bill);
  cbAmount = new QCheckBox(QStringLiteral(u"人数"), bill);
  cbMaleAmount = new QCheckBox(QStringLiteral(u"男宾数"), bill);
  cbRemark = new QCheckBox(QStringLiteral(u"备注"), bill);
  cbHandBrand->setChecked(true);
  cbRoom->setChecked(true);
  grid->addWidget(new QLabel(QStringLiteral(u"单号"), bill), 0, 0);
  grid->addWidget(edtNewID, 0, 1);
  const std::pair<QCheckBox*, QWidget*> rows[] = {{cbHandBrand, edtHandBrand}, {cbRoom, edtRoom},
                                                  {cbJoin, edtJoin},           {cbAmount, seAmount},
                                                  {cbMaleAmount, seMaleAmount}, {cbRemark, edtRemark}};
  int r = 1;
  for (const auto& [box, edit] : rows) {
    grid->addWidget(box, r, 0);
    grid->addWidget(edit, r, 1);
    connect(box, &QCheckBox::toggled, this, &TDisconnectReceiveForm::ApplyTabOrder);
    ++r;
  }
  // After the six paired rows r is 7, which puts the calculated count below them; a pair added to
  // the table moves it down by itself.
  grid->addWidget(new QLabel(QStringLiteral(u"女宾数"), bill), r, 0);
  grid->addWidget(lblFemale, r, 1);
  layout->addWidget(bill);
  // This runs on Enter and when the box loses focus. A tag the rules refuse is cleared, so the box
  // does not keep a text that the new bill lacks.
  connect(edtHandBrand, &QLineEdit::editingFinished, this, [this] {
    if (FShowing) return;
    if (!FRules->SetNewHandBrand(edtHandBrand->text())) edtHandBrand->clear();
  });
  connect(edtRoom, &QLineEdit::editingFinished, this, [this] {
    if (FShowing) return;
    if (!FRules->SetNewRoom(edtRoom->text())) edtRoom->clear();
  });
  // The group number is stored without surrounding blanks, the remark exactly as typed.
  connect(edtJoin, &QLineEdit::editingFinished, this,
          [this] { FRules->SetNewField(QStringLiteral("F_JOINID"), edtJoin->text().trimmed()); });
  connect(edtRemark, &QLineEdit::editingFinished, this,
          [this] { FRules->SetNewField(QStringLiteral("F_REMARK"), edtRemark->text()); });
  // The rules take the number first, then the widgets are filled again from the new bill, so the
  // boxes show what was kept and the female count follows.
  connect(seAmount, &QSpinBox::valueChanged, this, [this](int v) {
    if (FShowing) return;
    FRules->SetAmount(v);
    ShowNewReceive();
  });
  connect(seMaleAmount, &QSpinBox::valueChanged, this, [this](int v) {
    if (FShowing) return;
    FRules->SetMaleAmount(v);
    ShowNewReceive();
  });

  auto* buttons = new QHBoxLayout;
  cbPrint = new QCheckBox(QStringLiteral(u"打印"), this);
  // The box and the copy count are hidden but still read by the split; untouched, they pass false
  // and 1.
  cbPrint->hide();
  seCopies = new QSpinBox(this);
  seCopies->setRange(1, 9);
  seCopies->setValue(1);
  seCopies->hide();
  cbContinue = new QCheckBox(QStringLiteral(u"连续拆单"), this);
  cbContinue->hide();
  // The setting is read before the signal is connected, so restoring it does not write it back.
  // Without a stored value it is off.
  cbContinue->setChecked(TIniFile(SplitIniPath()).ReadBool(QStringLiteral("DisconnectReceiveForm"), QStringLiteral("cbContinue"), false));
  connect(cbContinue, &QCheckBox::toggled, this, [](bool on) {
    TIniFile(SplitIniPath()).WriteBool(QStringLiteral("DisconnectReceiveForm"), QStringLiteral("cbContinue"), on);
  });
  bbtnDisconnect = new QPushButton(QStringLiteral(u"拆单(S)"), this);
  // The caption has no "&" to make a shortcut from, so Alt+S is set by hand.
  bbtnDisconnect->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
  bbtnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  bbtnprintReport = new QPushButton(QStringLiteral(u"打印(&P)"), this);
  bbtnprintReport->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{cbPrint, seCopies, cbContinue, bbtnprintReport, bbtnDisconnect, bbtnReturn})
    buttons->addWidget(w);
  layout->addLayout(buttons);
  connect(bbtnDisconnect, &QPushButton::clicked, this, &TDisconnectReceiveForm::bbtnDisconnectClick);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(bbtnprintReport, &QPushButton::clicked, this, &TDisconnectReceiveForm::bbtnprintReportClick);
  // Enter in the search box searches.
  SetEnterMovesOn({edtValue}, false);
  // The hand tag and room boxes were checked before their signals were connected, so the focus
  // policies must be set once here.
  ApplyTabOrder();
  ShowNewReceive();
}

// FRules is a member and is destroyed before the base class deletes its child objects, the models
// among them. Detaching them here keeps them from touching freed datasets.
TDisconnectReceiveForm::~TDisconnectReceiveForm() {
  // The models listen to the split's datasets, which go first.
  FReceiveModel->SetDataSet(nullptr);
  FConsumeModel->SetDataSet(nullptr);
}

// Called for the opening value and again after each split in continuous mode. The new bill is
// shown afterwards because the rules prepare it during the call.
void TDisconnectReceiveForm::SetHandBrandAndRoomId(const QString& aValue) {
  edtValue->setText(aValue);
  // With "接待单&3" chosen the value is a bill id.
  if (rbReceive->isChecked())
    FRules->SetHandBrandAndRoomId(aValue, TDisconnectSearch::Receive);
  else
    FRules->SetHandBrandAndRoomId(aValue);
  edtValue->clear();
  ShowNewReceive();
}

QString TDisconnectReceiveForm::HandBrandAndRoomId() const { return FRules->HandBrandAndRoomId(); }

// The hand tag is the fallback when none of the other three is checked. The box is emptied and
// focused whatever the search finds, so the next value can be entered at once.
void TDisconnectReceiveForm::SearchClick() {
  const TDisconnectSearch kind = rbRoom->isChecked()      ? TDisconnectSearch::Room
                                 : rbReceive->isChecked() ? TDisconnectSearch::Receive
                                 : rbJoin->isChecked()    ? TDisconnectSearch::Join
                                                          : TDisconnectSearch::HandBrand;
  FRules->Search(kind, edtValue->text());
  edtValue->clear();
  edtValue->setFocus();
}

void TDisconnectReceiveForm::DeleteBillClick() { FRules->RemoveCurrentBill(); }

void TDisconnectReceiveForm::bbtnDisconnectClick() {
  // The new bill is shown again before the result is examined, since the split may have changed it
  // whichever way it ends.
  const TDisconnectReceive::TResult result = FRules->Disconnect(seCopies->value(), cbPrint->isChecked());
  ShowNewReceive();
  switch (result) {
    case TDisconnectReceive::TResult::Done:
      // In continuous mode the window starts over with the value the rules hold; otherwise it
      // closes as accepted.
      if (cbContinue->isChecked())
        SetHandBrandAndRoomId(FRules->HandBrandAndRoomId());
      else
        accept();
      break;
    case TDisconnectReceive::TResult::NothingToDo:
      reject();
      break;
    case TDisconnectReceive::TResult::Refused:
      // A refusal keeps the window open and puts the cursor where input is lacking: in the search
      // box when no bill is listed.
      if (!checkout::HasRow(FRules->Receive())) edtValue->setFocus();
      // Text in the box with no tag in the new bill means the tag was not taken. This test runs
      // last, so its focus wins over the search box when both apply.
      if (checkout::Str(FRules->NewReceive(), QStringLiteral("F_HANDBRANDID")).isEmpty() && !edtHandBrand->text().isEmpty()) {
        edtHandBrand->clear();
        edtHandBrand->setFocus();
      }
      break;
    default:
      break;
  }
}

void TDisconnectReceiveForm::bbtnprintReportClick() {
  // The report is declared before the preview that refers to it, so it is destroyed after it.
  TReport report;
  FRules->PrepareTicket(report);
  TReportPreviewForm preview(report, this);
  preview.exec();
  // exec returns only when the preview closes, so the filter stays on while the ticket is shown.
  // The line grid reads the same dataset and needs it lifted afterwards.
  checkout::ClearFilter(FRules->ConsumeTemp());
}

// A checked box lets Tab stop at its edit; an unchecked one leaves the edit reachable by mouse
// only. Nothing is disabled, so values can still be entered there.
void TDisconnectReceiveForm::ApplyTabOrder() {
  const std::pair<QCheckBox*, QWidget*> rows[] = {{cbHandBrand, edtHandBrand}, {cbRoom, edtRoom},
                                                  {cbJoin, edtJoin},           {cbAmount, seAmount},
                                                  {cbMaleAmount, seMaleAmount}, {cbRemark, edtRemark}};
  for (const auto& [box, edit] : rows) edit->setFocusPolicy(box->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TDisconnectReceiveForm::ShowNewReceive() {
  TClientDataSet* n = FRules->NewReceive();
  // Without the flag, setting a spin box would call SetAmount or SetMaleAmount and come back into
  // this method halfway through filling.
  FShowing = true;
  edtNewID->setText(checkout::Str(n, QStringLiteral("F_ID")));
  seAmount->setValue(checkout::Int(n, QStringLiteral("F_AMOUNT")));
  seMaleAmount->setValue(checkout::Int(n, QStringLiteral("F_MALEAMOUNT")));
  // The female count is not read from a field but worked out: 5 people with 3 men show 2.
  lblFemale->setText(QString::number(checkout::Int(n, QStringLiteral("F_AMOUNT")) - checkout::Int(n, QStringLiteral("F_MALEAMOUNT"))));
  FShowing = false;
}

// Returning true stops the Delete key from reaching the grid as well; all other events go on to
// the base class.
bool TDisconnectReceiveForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(aEvent);
    if (aWatched == grdReceive && key->key() == Qt::Key_Delete) {
      DeleteBillClick();
      return true;
    }
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

void OpenDisconnectReceiveForm(QWidget* aOwner, const QString& aHandBrandAndRoomId) {
  TDisconnectReceiveForm form(aOwner);
  // The value is searched before exec, so the window opens with its result already listed. exec
  // then blocks the caller until the window closes.
  form.SetHandBrandAndRoomId(aHandBrandAndRoomId);
  form.exec();
}
