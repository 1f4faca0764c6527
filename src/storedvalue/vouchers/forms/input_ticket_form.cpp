/*
 * The voucher dialog is a view over the TInputTicket it owns: typed text goes in, the rules
 * decide, and the widgets are redrawn from the result. Switching mode and adding follow one cycle:
 * ToRules copies the boxes into FRules, a rule call answers a TFocus, FromRules copies the state
 * back, and PlaceFocus moves the cursor. The order matters, because FromRules overwrites the
 * number and amount boxes with what FRules holds. The ticks and the mode persist in an ini file,
 * read on show and written on OK or close. The event filter supplies what signals don't: Enter to
 * add, Delete in the grid, and noticing that the line list is being used.
 */
#include "storedvalue/vouchers/forms/input_ticket_form.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "checkout/checkout_rows.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"

using namespace checkout;

namespace {

// Part of the saved ini's format, so the spelling has to stay: under another section name
// ReadSettings would find nothing and fall back to its defaults.
const QString Section = QStringLiteral("InputTicketFrom");

}  // namespace

// FRules is built in the initializer list because the grid model, the type list and the line list
// below all read from it. Signals are connected only after the widgets have their starting values,
// so the setChecked calls here run no handler against a half-built form.
TInputTicketFrom::TInputTicketFrom(TBillSession& aBill, QWidget* aOwner)
    : TBaseForm(aOwner), FRules(std::make_unique<TInputTicket>(aBill)) {
  setObjectName(QStringLiteral("InputTicketFrom"));
  setWindowTitle(QStringLiteral(u"消费券"));
  auto* v = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  rbNumber = new QRadioButton(QStringLiteral(u"券号(&1)"), this);
  rbNew = new QRadioButton(QStringLiteral(u"新增(&2)"), this);
  rbNumber->setChecked(true);
  edtNumber = new QLineEdit(this);
  edtNumber->setObjectName(QStringLiteral("edtNumber"));
  edtNumber->setPlaceholderText(QStringLiteral(u"券号/姓名/电话/卡号"));
  cbbType = new QComboBox(this);
  cbbType->setObjectName(QStringLiteral("cbbType"));
  edtAmount = new QLineEdit(this);
  edtAmount->setObjectName(QStringLiteral("edtAmount"));
  cbbLine = new QComboBox(this);
  cbbLine->setObjectName(QStringLiteral("cbbLine"));
  cbLine = new QCheckBox(QStringLiteral(u"抵券消费项目"), this);
  cbLine->setChecked(true);
  btnAdd = new QPushButton(QStringLiteral(u"添加(&A)"), this);
  btnSetting = new QPushButton(QStringLiteral(u"设置"), this);
  grid->addWidget(rbNumber, 0, 0);
  grid->addWidget(rbNew, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral(u"券号"), this), 1, 0);
  grid->addWidget(edtNumber, 1, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral(u"类型"), this), 2, 0);
  grid->addWidget(cbbType, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral(u"金额"), this), 2, 2);
  grid->addWidget(edtAmount, 2, 3);
  grid->addWidget(cbLine, 3, 0);
  grid->addWidget(cbbLine, 3, 1, 1, 3);
  auto* addRow = new QHBoxLayout();
  addRow->addStretch();
  addRow->addWidget(btnAdd);
  addRow->addWidget(btnSetting);
  grid->addLayout(addRow, 4, 0, 1, 4);
  v->addLayout(grid);

  pnlSetting = new QWidget(this);
  auto* setting = new QHBoxLayout(pnlSetting);
  cbFilterSmall = new QCheckBox(QStringLiteral(u"过滤小项目"), pnlSetting);
  cbAutoChoose = new QCheckBox(QStringLiteral(u"自动选最优项目"), pnlSetting);
  cbAutoChoose->setChecked(true);
  setting->addWidget(cbFilterSmall);
  setting->addWidget(cbAutoChoose);
  pnlSetting->hide();
  v->addWidget(pnlSetting);

  grdTicket = new QTableView(this);
  grdTicket->setObjectName(QStringLiteral("grdTicket"));
  // The model shows the rules' own ticket dataset, not a copy. Rows change through Add and Delete
  // on FRules, and the Refresh in FromRules then brings the view up to date.
  FGridModel = std::make_unique<TDataSetModel>(FRules->Grid());
  FGridModel->SetReadOnly(true);
  FGridModel->SetColumns({{QStringLiteral("F_ConsumeID"), QStringLiteral(u"抵券消费项目")},
                          {QStringLiteral("F_SNID"), QStringLiteral(u"消费券号")},
                          {QStringLiteral("F_TYPE"), QStringLiteral(u"类型")},
                          {QStringLiteral("F_MONEY"), QStringLiteral(u"金额/折扣%")},
                          {QStringLiteral("F_CLIENTID"), QStringLiteral(u"所属卡号")}});
  grdTicket->setModel(FGridModel.get());
  grdTicket->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdTicket->setSelectionMode(QAbstractItemView::SingleSelection);
  grdTicket->horizontalHeader()->setStretchLastSection(true);
  v->addWidget(grdTicket, 1);

  auto* bottom = new QHBoxLayout();
  lblTotal = new QLabel(this);
  lblRebate = new QLabel(this);
  for (QLabel* l : {lblTotal, lblRebate}) l->setMinimumWidth(120);
  btnOK = new QPushButton(QStringLiteral(u"确定(&S)"), this);
  btnDelete = new QPushButton(QStringLiteral(u"删除(&D)"), this);
  bottom->addWidget(lblTotal);
  bottom->addWidget(lblRebate);
  bottom->addStretch();
  bottom->addWidget(btnOK);
  bottom->addWidget(btnDelete);
  v->addLayout(bottom);
  // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could click one of
  // them. Enter is reserved for adding from the input boxes.
  for (QPushButton* b : {btnAdd, btnSetting, btnOK, btnDelete}) b->setAutoDefault(false);
  resize(560, 420);

  // This walks the rules' own dataset rather than a clone, so the cursor is put back on the first
  // type afterwards. A null Types() leaves the box empty.
  if (TClientDataSet* types = FRules->Types())
    for (types->First(); !types->Eof(); types->Next()) cbbType->addItem(Str(types, QStringLiteral("F_NAME")));
  if (TClientDataSet* types = FRules->Types()) types->First();
  // Filling an empty combo box selects its first entry by itself. Setting the index explicitly
  // shows the rules' type instead, or nothing (-1) when TypeName is not in the list.
  cbbType->setCurrentIndex(cbbType->findText(FRules->TypeName));
  FillLines();

  connect(rbNumber, &QRadioButton::toggled, this, [this] { ModeChanged(); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  // Hiding the panel doesn't switch its ticks off. The small-item filter acts as soon as it is
  // toggled, while the auto-choose tick is picked up by the next ToRules.
  connect(btnSetting, &QPushButton::clicked, this, [this] {
    const bool show = pnlSetting->isHidden();
    pnlSetting->setVisible(show);
    btnSetting->setText(show ? QStringLiteral(u"完成设置") : QStringLiteral(u"设置"));
  });
  connect(cbFilterSmall, &QCheckBox::toggled, this, [this](bool on) {
    if (FUpdating) return;
    // The line box has no change handler, so a newly picked line is still unknown to the rules
    // here. It has to reach LineID before FillLines rebuilds the list and selects by that ID.
    ToRules();
    FRules->SetFilterSmall(on);
    FillLines();
  });
  connect(cbLine, &QCheckBox::toggled, this, [this] { FromRules(); });
  // Kept so that eventFilter can recognise the popup list by pointer; its Show event tells that
  // the list was opened.
  FLineView = cbbLine->view();
  FLineView->installEventFilter(this);
  for (QWidget* w : std::initializer_list<QWidget*>{edtNumber, edtAmount, cbbType, cbbLine, grdTicket, cbLine})
    w->installEventFilter(this);
  // Enter in the number, type or amount box adds (see eventFilter).
  SetEnterMovesOn({edtNumber, edtAmount, cbbType}, false);
}

TInputTicketFrom::~TInputTicketFrom() = default;

// The parts are joined without a separator, so WexoAppPath() has to end in one.
QString TInputTicketFrom::SettingsFile() { return WexoAppPath() + QStringLiteral("GridIni/InputTicketFrom.ini"); }

// Sets only the widgets; showEvent passes the values on to the rules afterwards. The blockers keep
// the filter and mode handlers from running while just some of the ticks are loaded.
void TInputTicketFrom::ReadSettings() {
  const TIniFile ini(SettingsFile());
  const QSignalBlocker b1(cbFilterSmall), b2(rbNumber);
  cbAutoChoose->setChecked(ini.ReadBool(Section, QStringLiteral("AutoChoose"), true));
  cbLine->setChecked(ini.ReadBool(Section, QStringLiteral("TicketLine"), true));
  cbFilterSmall->setChecked(ini.ReadBool(Section, QStringLiteral("FilterSmall"), false));
  const bool isNew = ini.ReadBool(Section, QStringLiteral("New"), false);
  rbNew->setChecked(isNew);
  // The default follows the other radio button, so an ini with only New=1 gives Number=false, and
  // one with neither key starts in number mode.
  rbNumber->setChecked(ini.ReadBool(Section, QStringLiteral("Number"), !isNew));
}

void TInputTicketFrom::WriteSettings() {
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  try {
    TIniFile ini(SettingsFile());
    ini.WriteBool(Section, QStringLiteral("AutoChoose"), cbAutoChoose->isChecked());
    ini.WriteBool(Section, QStringLiteral("TicketLine"), cbLine->isChecked());
    ini.WriteBool(Section, QStringLiteral("FilterSmall"), cbFilterSmall->isChecked());
    ini.WriteBool(Section, QStringLiteral("New"), rbNew->isChecked());
    ini.WriteBool(Section, QStringLiteral("Number"), rbNumber->isChecked());
  } catch (const std::exception&) {
    // A read-only program folder only loses the ticks.
  }
}

// The ticks must be loaded before anything reaches the rules. The filter is then set before the
// list is filled, and ModeChanged comes last and is called by hand because ReadSettings blocked
// the radio button's signal.
void TInputTicketFrom::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  ReadSettings();
  FRules->AutoChoose = cbAutoChoose->isChecked();
  // Unticked at the start, the first add chooses no line itself.
  if (!FRules->AutoChoose) FRules->LineListOpened();
  FRules->SetFilterSmall(cbFilterSmall->isChecked());
  FillLines();
  ModeChanged();
}

void TInputTicketFrom::closeEvent(QCloseEvent* aEvent) {
  WriteSettings();
  TBaseForm::closeEvent(aEvent);
}

// Rebuilds the line box from the rules, with the line's name as text and its F_ID as data. The
// walk uses a cloned cursor, so the current record of the rules' dataset stays where it is.
void TInputTicketFrom::FillLines() {
  const QSignalBlocker block(cbbLine);
  cbbLine->clear();
  TClientDataSet* lines = FRules->Lines();
  if (lines && lines->Active()) {
    TClientDataSet walk;
    walk.CloneCursor(lines, true);
    for (walk.First(); !walk.Eof(); walk.Next())
      cbbLine->addItem(Str(&walk, QStringLiteral("F_GOODSNAME")), Str(&walk, QStringLiteral("F_ID")));
  }
  // Without this the first line added would look chosen and the next ToRules would pass it on. A
  // LineID that is no longer listed gives -1 as well, which ToRules reads as no line.
  cbbLine->setCurrentIndex(FRules->LineID.isEmpty() ? -1 : cbbLine->findData(FRules->LineID));
}

void TInputTicketFrom::ToRules() {
  TInputTicket& r = *FRules;
  r.NumberText = edtNumber->text();
  r.AmountText = edtAmount->text();
  r.TypeName = cbbType->currentText();
  r.AutoChoose = cbAutoChoose->isChecked();
  r.LineTicked = cbLine->isChecked();
  const QString line = cbbLine->currentIndex() >= 0 ? cbbLine->currentData().toString() : QString();
  // SelectLine runs only on a real change, so collecting the boxes again before an add doesn't
  // repeat the selection.
  if (line != r.LineID) r.SelectLine(line);
}

void TInputTicketFrom::FromRules() {
  FUpdating = true;
  TInputTicket& r = *FRules;
  edtNumber->setText(r.NumberText);
  edtAmount->setText(r.AmountText);
  edtNumber->setEnabled(r.NumberEnabled);
  cbbType->setEnabled(r.TypeEnabled);
  edtAmount->setEnabled(r.AmountEnabled);
  FillLines();
  if (r.LineID.isEmpty()) cbbLine->setEditText(r.LineText);
  cbbLine->setToolTip(r.LineText);
  // Tab order: the line box while ticked, the number or amount box by mode.
  cbbLine->setFocusPolicy(cbLine->isChecked() ? Qt::StrongFocus : Qt::NoFocus);
  cbLine->setFocusPolicy(!cbLine->isChecked() && !r.NumberEnabled && !r.AmountEnabled ? Qt::StrongFocus : Qt::NoFocus);
  FGridModel->Refresh();
  lblTotal->setText(QStringLiteral(u"总金额：") + r.TotalText());
  lblRebate->setText(QStringLiteral(u"折扣%：") + r.RebateText());
  FUpdating = false;
}

// Call it after FromRules: Qt ignores setFocus on a disabled widget, and FromRules is what enables
// the boxes for the new state. Moving into the amount box also triggers the FocusIn branch of
// eventFilter.
void TInputTicketFrom::PlaceFocus(TInputTicket::TFocus aFocus) {
  using F = TInputTicket::TFocus;
  switch (aFocus) {
    case F::Number:
      edtNumber->clear();
      edtNumber->setFocus();
      break;
    case F::NumberSelected:
      edtNumber->setFocus();
      edtNumber->selectAll();
      break;
    case F::Type:
      cbbType->setFocus();
      break;
    case F::Amount:
      edtAmount->setFocus();
      break;
    case F::Line:
      cbbLine->setFocus();
      break;
    case F::None:
      break;
  }
}

void TInputTicketFrom::ModeChanged() {
  ToRules();
  const TInputTicket::TFocus focus = FRules->SetMode(rbNew->isChecked() ? TInputTicket::TMode::New : TInputTicket::TMode::Number);
  FromRules();
  PlaceFocus(focus);
}

void TInputTicketFrom::btnAddClick() {
  ToRules();
  const TInputTicket::TFocus focus = FRules->Add();
  FromRules();
  PlaceFocus(focus);
}

// Falls back to the model's current row when the view has no current index, and answers an empty
// string when no row fits. Rows count from 0 and RecNo from 1, so row 0 is record 1; with three
// records, row 3 is refused. Reading the ID moves the dataset's cursor to that record.
QString TInputTicketFrom::SelectedTicketID() const {
  TClientDataSet* g = FRules->Grid();
  const int row = grdTicket->currentIndex().isValid() ? grdTicket->currentIndex().row() : FGridModel->CurrentRow();
  if (!g || !g->Active() || row < 0 || row >= g->RecordCount()) return QString();
  g->SetRecNo(row + 1);
  return Str(g, QStringLiteral("F_ID"));
}

void TInputTicketFrom::btnDeleteClick() {
  if (!FRules->Delete(SelectedTicketID(), true)) return;
  FromRules();
}

void TInputTicketFrom::btnOKClick() {
  FRules->Confirm();
  // accept() hides the dialog without sending a close event, so closeEvent would not save the
  // ticks on this path.
  WriteSettings();
  accept();
}

// Returning true swallows the event; everything else goes on to TBaseForm, including the events
// that are only observed here.
bool TInputTicketFrom::eventFilter(QObject* aWatched, QEvent* aEvent) {
  const QEvent::Type type = aEvent->type();
  if (aWatched == FLineView && type == QEvent::Show) FRules->LineListOpened();
  // A click reports the list before it opens, and Down on the closed box changes the line without
  // opening it at all. One opening can therefore reach LineListOpened more than once.
  if (aWatched == cbbLine && type == QEvent::MouseButtonPress) FRules->LineListOpened();
  if (type == QEvent::FocusIn && aWatched == edtAmount) {
    // The type box has no change handler, so its current text is handed over before AmountEntered
    // runs. The amount box is then refilled from the rules.
    FRules->TypeName = cbbType->currentText();
    FRules->AmountEntered();
    edtAmount->setText(FRules->AmountText);
    edtAmount->selectAll();
  }
  if (type != QEvent::KeyPress) return TBaseForm::eventFilter(aWatched, aEvent);
  const int key = static_cast<QKeyEvent*>(aEvent)->key();
  if (aWatched == cbbLine && key == Qt::Key_Down) FRules->LineListOpened();
  if (aWatched == grdTicket && key == Qt::Key_Delete) {
    if (FRules->Delete(SelectedTicketID(), false)) FromRules();
    // The key is consumed even when Delete answers false; the widgets are redrawn only when it
    // answers true.
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    // Only the number, type and amount boxes add on Enter. The line box, the tick and the grid
    // leave the key to the base form.
    if (aWatched != edtNumber && aWatched != edtAmount && aWatched != cbbType)
      return TBaseForm::eventFilter(aWatched, aEvent);
    btnAddClick();
    return true;
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

// Runs modally and returns when the dialog closes. The form and its TInputTicket end with this
// call, and the caller isn't told whether OK was pressed.
void ExecInputTicketForm(TBillSession& aBill, QWidget* aOwner) {
  TInputTicketFrom form(aBill, aOwner);
  form.exec();
}
