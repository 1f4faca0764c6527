/*
 * Turns typing, clicks, drags and keys into calls on TInputWorkerEntry and redraws its two tables
 * from the datasets in FS. Row r of grdConsumeWorker is record r + 1 of FS.Workers under its
 * present filter, so a handler for a given row makes that record current, calls the entry and then
 * refills. FFilling separates the program's own cell writes from the user's edits, which raise the
 * same signals. Closing goes through done(), where the entry finishes the line.
 */
#include "rotation/dispatch/input_worker_form.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/ini_file.h"
#include "reception/reception_messages.h"
#include "rotation/dispatch/dispatch_data.h"
#include "serverlink/cds_dssm.h"

using namespace DispatchData;

namespace {

// Worked out at each call, so the application path is not asked for during static initialisation.
QString InputWorkerIni() { return WexoAppPath() + QStringLiteral("/GridIni/InputWorkerForm.ini"); }
const QString InputWorkerSection = QStringLiteral("InputWorkerForm");
const QString ShowListKey = QStringLiteral("chkShowWorkerList");
// The fields of the grid's check-box and commission columns, in column order.
const char* const FlagFields[] = {"F_ISNAMED", "F_ISADDCLOCK", "F_SelClock"};
// Indexed by column minus colMoneyFactor: column 6 gives 6 - 5 = 1, F_DEDUCTFACTOR. FlagFields
// works the same way from colNamed, so both arrays must follow the order of TColumn.
const char* const CommissionFields[] = {"F_MONEYFACTOR", "F_DEDUCTFACTOR", "F_DEDUCTTYPE"};

}  // namespace

QString TInputWorkerGrid::MimeType() { return QStringLiteral("application/x-wexo-pick-worker"); }

// Tests the format alone; the row under the pointer changes during the drag and is tested at each
// move.
void TInputWorkerGrid::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasFormat(MimeType()))
    e->acceptProposedAction();
  else
    e->ignore();
}

// rowAt gives -1 below the last row, so the pointer shows there that a drop is refused.
void TInputWorkerGrid::dragMoveEvent(QDragMoveEvent* e) {
  if (e->mimeData()->hasFormat(MimeType()) && rowAt(e->position().toPoint().y()) >= 0)
    e->acceptProposedAction();
  else
    e->ignore();
}

// The row comes from the height within the viewport alone; the column dropped on makes no
// difference. The payload is the archive id as UTF-8, as TInputWorkerPickGrid::mimeData wrote it.
bool TInputWorkerGrid::DropAt(const QPoint& pos, const QMimeData* data) {
  const int row = rowAt(pos.y());
  if (!data || !data->hasFormat(MimeType()) || row < 0) return false;
  if (OnDrop) OnDrop(row, QString::fromUtf8(data->data(MimeType())));
  return true;
}

// The base class is not called: Qt's own handling would write the dragged items into the table's
// cells, whereas here the dataset changes and the table is refilled from it.
void TInputWorkerGrid::dropEvent(QDropEvent* e) {
  if (DropAt(e->position().toPoint(), e->mimeData()))
    e->acceptProposedAction();
  else
    e->ignore();
}

QStringList TInputWorkerPickGrid::mimeTypes() const { return {TInputWorkerGrid::MimeType()}; }

// Whichever column is dragged, the id is read from column 0 of that row, where FillPickList stores
// it under UserRole. Returning nullptr makes Qt start no drag.
QMimeData* TInputWorkerPickGrid::mimeData(const QList<QTableWidgetItem*>& items) const {
  if (items.isEmpty()) return nullptr;
  const QTableWidgetItem* first = item(items.first()->row(), 0);
  if (!first) return nullptr;
  auto* data = new QMimeData();
  data->setData(TInputWorkerGrid::MimeType(), first->data(Qt::UserRole).toString().toUtf8());
  return data;
}

TInputWorkerForm::TInputWorkerForm(const TInputWorkerSources& aSources, QWidget* aOwner)
    : TBaseForm(aOwner), FS(aSources) {
  // The caller's pick list comes first, then the shared cdsWorkerQueued, and last a dataset owned
  // by the form.
  if (!FS.PickList) {
    if (CdsDSSM && CdsDSSM->cdsWorkerQueued()) {
      FS.PickList = CdsDSSM->cdsWorkerQueued();
    } else {
      FOwnPickList = std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkerQueued"));
      FS.PickList = FOwnPickList.get();
    }
  }
  // The entry takes its own copy of FS, so the pick list must be settled before this; a pointer
  // changed in FS afterwards would not reach the entry.
  FEntry = std::make_unique<TInputWorkerEntry>(FS);
  setObjectName(QStringLiteral("InputWorkerForm"));
  setWindowTitle(QStringLiteral(u"输入工号后请按回车,如果要指定请在工号后输入+"));
  auto* root = new QHBoxLayout(this);
  auto* v = new QVBoxLayout();
  root->addLayout(v, 1);
  grdConsumeWorker = new TInputWorkerGrid(0, 8, this);
  grdConsumeWorker->setObjectName(QStringLiteral("grdConsumeWorker"));
  grdConsumeWorker->setHorizontalHeaderLabels(
      {QStringLiteral(u"职务"), QStringLiteral(u"工号"),
       SystemParameter.ClockNamed.isEmpty() ? QStringLiteral(u"点钟") : SystemParameter.ClockNamed, QStringLiteral(u"加钟"),
       QStringLiteral(u"选钟"), QStringLiteral(u"金额系数"), QStringLiteral(u"提成"), QStringLiteral(u"提成方式")});
  grdConsumeWorker->setAcceptDrops(true);
  grdConsumeWorker->viewport()->setAcceptDrops(true);
  grdConsumeWorker->setDragDropMode(QAbstractItemView::DropOnly);
  grdConsumeWorker->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdConsumeWorker->OnDrop = [this](int row, const QString& archive) { DropOnRow(row, archive); };
  v->addWidget(grdConsumeWorker);
  btnAppend = new QPushButton(QStringLiteral(u"添加"), this);
  btnAppend->setObjectName(QStringLiteral("btnAppend"));
  v->addWidget(btnAppend, 0, Qt::AlignLeft);
  edtWorkerID = new QLineEdit(this);
  edtWorkerID->setObjectName(QStringLiteral("edtWorkerID"));
  edtWorkerID->setToolTip(QStringLiteral(u"您可以输入以下命令并按回车提高您的操作速度:\r+:设置录入员工为指定\r-:删除项目为非指定\r.:保存数据\r"));
  v->addWidget(edtWorkerID);
  auto* sexes = new QHBoxLayout();
  btnFemale = new QPushButton(QStringLiteral(u"女"), this);
  btnMale = new QPushButton(QStringLiteral(u"男"), this);
  btnAny = new QPushButton(QStringLiteral(u"随意"), this);
  for (QPushButton* b : {btnFemale, btnMale, btnAny}) {
    sexes->addWidget(b);
    b->setVisible(ShopParameter.IsUseWorkerQueue);
    connect(b, &QPushButton::clicked, this, [this, b] { DefaultWorker(b->text()); });
  }
  v->addLayout(sexes);
  auto* options = new QHBoxLayout();
  chkShowWorkerList = new QCheckBox(QStringLiteral(u"显示员工信息列表"), this);
  chkNotAutoShow = new QCheckBox(QStringLiteral(u"不再自动弹出本窗口"), this);
  chkNotAutoShow->setObjectName(QStringLiteral("chkNotAutoShow"));
  // The box says the opposite of the setting: InputWorkerOn true leaves it unchecked. Without that
  // callback there is nothing to show, and the box is hidden.
  chkNotAutoShow->setVisible(bool(FS.InputWorkerOn));
  if (FS.InputWorkerOn) chkNotAutoShow->setChecked(!FS.InputWorkerOn());
  options->addWidget(chkShowWorkerList);
  options->addWidget(chkNotAutoShow);
  options->addStretch();
  v->addLayout(options);
  auto* buttons = new QHBoxLayout();
  bbtnSave = new QPushButton(QStringLiteral(u"保存&S"), this);
  bbtnReturn = new QPushButton(QStringLiteral(u"返回&R"), this);
  buttons->addStretch();
  buttons->addWidget(bbtnSave);
  buttons->addWidget(bbtnReturn);
  v->addLayout(buttons);
  pnlWorker = new QWidget(this);
  pnlWorker->setObjectName(QStringLiteral("pnlWorker"));
  pnlWorker->setFixedWidth(320);
  auto* panel = new QVBoxLayout(pnlWorker);
  panel->setContentsMargins(0, 0, 0, 0);
  grdWorker = new TInputWorkerPickGrid(0, 4, pnlWorker);
  grdWorker->setObjectName(QStringLiteral("grdWorker"));
  grdWorker->setHorizontalHeaderLabels(
      {QStringLiteral(u"工号"), QStringLiteral(u"姓名"), QStringLiteral(u"职务"), QStringLiteral(u"性别")});
  grdWorker->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdWorker->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdWorker->setSelectionMode(QAbstractItemView::SingleSelection);
  grdWorker->setDragEnabled(true);
  grdWorker->setDragDropMode(QAbstractItemView::DragOnly);
  panel->addWidget(grdWorker);
  pnlWorker->hide();
  root->addWidget(pnlWorker);
  connect(edtWorkerID, &QLineEdit::returnPressed, this, [this] { FieldEntered(); });
  // textEdited reports the user's typing but not clear(), so FocusField does not come back here.
  // Typing "12+" sets F_ISNAMED to 1 on the current row at once and filters by "12"; Enter then
  // assigns the technician and leaves that flag alone. A lone "+" waits for Enter.
  connect(edtWorkerID, &QLineEdit::textEdited, this, [this](const QString& text) {
    // A trailing flag character acts at once; the rest narrows the list.
    if (text.size() > 1 && QStringLiteral("+-*/").contains(text.back())) FEntry->ApplyFlagCommand(QString(text.back()));
    FEntry->FilterPickList(text);
    FillPickList();
    Fill();
  });
  connect(grdConsumeWorker, &QTableWidget::cellChanged, this, [this](int row, int column) {
    if (!FFilling) CellEdited(row, column);
  });
  // Keeps the dataset's current record on the selected row, since the entry writes to the current
  // record. While Fill rebuilds the table, the dataset leads instead.
  connect(grdConsumeWorker, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (!FFilling && row >= 0 && row < FS.Workers->RecordCount()) FS.Workers->SetRecNo(row + 1);
  });
  connect(grdWorker, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { PickRow(row, true); });
  connect(btnAppend, &QPushButton::clicked, this, [this] {
    FEntry->AppendWorkerRow();
    Fill();
  });
  connect(chkNotAutoShow, &QCheckBox::toggled, this, [this](bool on) {
    if (FS.SetInputWorkerOn) FS.SetInputWorkerOn(!on);
  });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { accept(); });
  connect(bbtnReturn, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
  // Has to come before ApplyDeductColumns and Fill: it decides IsShowDeduct and filters the
  // technicians to the current line.
  FEntry->PrepareConsumeWorker();
  LoadPickList();
  adjustSize();
  // Wide enough for every column; an item without manual commission then
  // narrows it by the commission columns.
  int columns = grdConsumeWorker->verticalHeader()->sizeHint().width() + 2 * grdConsumeWorker->frameWidth() +
                grdConsumeWorker->verticalScrollBar()->sizeHint().width();
  for (int c = colHeadShip; c <= colDeductType; ++c) columns += grdConsumeWorker->columnWidth(c);
  const QMargins m = layout()->contentsMargins();
  resize(std::max(width(), columns + m.left() + m.right()), height());
  // FDeductShown starts as true, matching the columns just measured, so this call changes the
  // layout just for an item without manual commission.
  ApplyDeductColumns();
  // Checked before toggled is connected, so the explicit ShowWorkerList below loads and opens the
  // panel once rather than twice.
  if (TIniFile(InputWorkerIni()).ReadBool(InputWorkerSection, ShowListKey, false)) chkShowWorkerList->setChecked(true);
  ShowWorkerList(chkShowWorkerList->isChecked());
  connect(chkShowWorkerList, &QCheckBox::toggled, this, [this](bool on) { ShowWorkerList(on); });
  Fill();
  // Enter belongs to the inputs, never to a default button.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  // Covers the children that exist at this moment, so it has to stay after the last widget is
  // built.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void TInputWorkerForm::ApplyDeductColumns() {
  const bool show = FEntry->IsShowDeduct();
  btnAppend->setVisible(show);
  // Moving between two lines of the same sort ends here; otherwise the window would grow or shrink
  // at each move.
  if (show == FDeductShown) return;
  // A hidden column has no width: shown first, measured after.
  int widths = 0;
  for (int c : {colMoneyFactor, colDeduct, colDeductType}) {
    if (show) grdConsumeWorker->setColumnHidden(c, false);
    widths += grdConsumeWorker->columnWidth(c);
    if (!show) grdConsumeWorker->setColumnHidden(c, true);
  }
  FDeductShown = show;
  resize(width() + (show ? widths : -widths), height());
}

// The check box still exists here, because child widgets are deleted later by the base class. An
// exception must not leave a destructor, since that would end the program.
TInputWorkerForm::~TInputWorkerForm() {
  // The option is a convenience: a folder that cannot be written loses it.
  try {
    QDir().mkpath(QFileInfo(InputWorkerIni()).absolutePath());
    TIniFile ini(InputWorkerIni());
    ini.WriteBool(InputWorkerSection, ShowListKey, chkShowWorkerList->isChecked());
  } catch (const std::exception&) {
  }
}

// Replaces the whole content of FS.PickList, which may be the shared cdsWorkerQueued, and so drops
// a filter left from typing.
void TInputWorkerForm::LoadPickList() {
  TInputWorkerEntry::LoadPickList(*FS.PickList, TInputWorkerEntry::ReadPickList(CurrentShopID));
  FillPickList();
}

void TInputWorkerForm::ShowWorkerList(bool show) {
  if (show) LoadPickList();
  // isVisibleTo asks whether the panel would show once the form does; isVisible would be false
  // throughout the constructor. The return comes after the reload, so showing an open panel
  // refreshes its rows without widening the window again.
  if (show == pnlWorker->isVisibleTo(this)) return;
  const int panel = pnlWorker->width() + layout()->spacing();
  pnlWorker->setVisible(show);
  resize(width() + (show ? panel : -panel), height());
}

// Shows the records that pass the present filter; a closed dataset leaves the table empty.
void TInputWorkerForm::FillPickList() {
  TClientDataSet* p = FS.PickList;
  grdWorker->setRowCount(0);
  if (!IsOpen(p)) return;
  grdWorker->setRowCount(p->RecordCount());
  int row = 0;
  for (p->First(); !p->Eof(); p->Next(), ++row) {
    const QString values[] = {Text(p, QStringLiteral("F_SHOWWORKERID")), Text(p, QStringLiteral("F_NAME")),
                              Text(p, QStringLiteral("F_HEADSHIPNAME")), Text(p, QStringLiteral("F_SEX"))};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(values[c]);
      // PickRow and the drag both read the archive id from here. The visible text is the job
      // number, which the assignment by archive id cannot use.
      if (c == 0) item->setData(Qt::UserRole, Text(p, QStringLiteral("F_ID")));
      grdWorker->setItem(row, c, item);
    }
  }
  p->First();
}

// Rebuilds every cell from FS.Workers, so a refused or half-made edit is replaced by what the
// dataset holds. The walk moves the current record; the bookmark brings it back, provided that
// record still exists.
void TInputWorkerForm::Fill() {
  FFilling = true;
  TClientDataSet* w = FS.Workers;
  const TBookmark mark = w->GetBookmark();
  grdConsumeWorker->setRowCount(w->RecordCount());
  int row = 0;
  for (w->First(); !w->Eof(); w->Next(), ++row) {
    const QString worker = Text(w, QStringLiteral("F_WORKERID"));
    const QString job = LookupText(FS.Technicians, QStringLiteral("F_ARCHIVESID"), worker, QStringLiteral("F_ID"));
    const bool manual = FEntry->IsShowDeduct();
    // The dataset stores archive ids, and the grid shows the job number looked up for each. An id
    // missing from FS.Technicians is shown as it is.
    const QString values[] = {
        LookupText(FS.HeadShips, QStringLiteral("F_ID"), Text(w, QStringLiteral("F_HEADSHIPID")), QStringLiteral("F_NAME")),
        job.isEmpty() ? worker : job, QString(), QString(), QString(), Text(w, QStringLiteral("F_MONEYFACTOR")),
        Text(w, QStringLiteral("F_DEDUCTFACTOR")), Text(w, QStringLiteral("F_DEDUCTTYPE"))};
    for (int c = colHeadShip; c <= colDeductType; ++c) {
      auto* item = new QTableWidgetItem(values[c]);
      // The job number can be edited on every line, the job title and the commission columns just
      // for an item with manual commission. The flag columns take no text but can be ticked.
      const bool editable = c == colWorker || (manual && (c == colHeadShip || c >= colMoneyFactor));
      if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
      if (c >= colNamed && c <= colSelClock) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Int(w, QLatin1String(FlagFields[c - colNamed])) == 1 ? Qt::Checked : Qt::Unchecked);
      }
      grdConsumeWorker->setItem(row, c, item);
    }
  }
  if (mark.IsValid() && w->BookmarkValid(mark)) w->GotoBookmark(mark);
  SyncCurrentRow();
  FFilling = false;
}

// Puts back the earlier FFilling rather than false, since Fill calls this while its own guard is
// up and the arrow keys call it without one.
void TInputWorkerForm::SyncCurrentRow() {
  TClientDataSet* w = FS.Workers;
  const bool was = FFilling;
  FFilling = true;
  if (IsOpen(w) && !w->IsEmpty() && w->RecNo() >= 1) grdConsumeWorker->setCurrentCell(w->RecNo() - 1, colWorker);
  FFilling = was;
}

// clear() raises no textEdited, so the pick list's filter has to be lifted here by hand.
void TInputWorkerForm::FocusField() {
  edtWorkerID->clear();
  FEntry->FilterPickList(QString());
  FillPickList();
  edtWorkerID->setFocus();
}

// A lone "+", "-", "*" or "/" is a command for the current row, while "12+" is not and goes on to
// AssignFromField. The field is emptied and the list unfiltered whether or not the number was
// accepted.
void TInputWorkerForm::FieldEntered() {
  const QString text = edtWorkerID->text().trimmed();
  if (text == u".") {
    accept();
    return;
  }
  if (!FEntry->ApplyFlagCommand(text)) FEntry->AssignFromField(text);
  FocusField();
  Fill();
}

// The refill is queued because it replaces the very item whose change is being reported; by then
// that signal has returned. A job number goes to CellEntered instead, which refills at once and
// then decides where the focus goes.
void TInputWorkerForm::CellEdited(int row, int column) {
  if (row < 0 || row >= FS.Workers->RecordCount()) return;
  const QTableWidgetItem* item = grdConsumeWorker->item(row, column);
  if (!item) return;
  if (column == colWorker) {
    CellEntered(row, item->text());
    return;
  }
  FS.Workers->SetRecNo(row + 1);
  if (column >= colNamed && column <= colSelClock)
    FEntry->SetFlag(QLatin1String(FlagFields[column - colNamed]), item->checkState() == Qt::Checked);
  else if (column == colHeadShip)
    FEntry->EditCommission(QStringLiteral("F_HEADSHIPID"), item->text());
  else
    FEntry->EditCommission(QLatin1String(CommissionFields[column - colMoneyFactor]), item->text());
  // A refused change shows the row's own value again.
  QMetaObject::invokeMethod(this, [this] { Fill(); }, Qt::QueuedConnection);
}

// Fill comes before the focus is set, because it moves the current cell to the dataset's record.
// An accepted number on the last row leads on to the save button; an emptied cell does not, and
// the refill shows its old number again.
void TInputWorkerForm::CellEntered(int row, const QString& text) {
  FS.Workers->SetRecNo(row + 1);
  const bool accepted = FEntry->AssignWorker(text).Ok;
  Fill();
  if (!accepted) {
    // The focus stays on the refused row's job number.
    grdConsumeWorker->setCurrentCell(row, colWorker);
    grdConsumeWorker->setFocus();
  } else if (!text.trimmed().isEmpty() && row == grdConsumeWorker->rowCount() - 1) {
    bbtnSave->setFocus();
  }
}

// The two ways of picking differ in an empty F_ISNAMED: a double click makes it 0, Enter leaves it
// empty. A row of -1, when nothing is current, does nothing.
void TInputWorkerForm::PickRow(int row, bool doubleClick) {
  const QTableWidgetItem* item = row >= 0 ? grdWorker->item(row, 0) : nullptr;
  if (!item) return;
  FEntry->AssignPicked(item->data(Qt::UserRole).toString(), doubleClick);
  FocusField();
  Fill();
}

// The target is the row dropped on, not the one that was current; it becomes current and is then
// handled like a double click.
void TInputWorkerForm::DropOnRow(int row, const QString& archive) {
  if (row < 0 || row >= FS.Workers->RecordCount() || archive.isEmpty()) return;
  FS.Workers->SetRecNo(row + 1);
  FEntry->AssignPicked(archive, true);
  Fill();
}

void TInputWorkerForm::MoveLine(int step) {
  if (!FEntry->MoveLine(step)) return;
  // The new line's item may differ in manual commission, so the columns are adjusted before Fill
  // shows its rows.
  ApplyDeductColumns();
  FocusField();
  Fill();
}

// The button's caption serves as a job number: a technician whose F_ID is that very word must
// exist. The archive id is written directly to the current row, without the leave and state
// questions that AssignPicked leads to.
void TInputWorkerForm::DefaultWorker(const QString& word) {
  const QString archive = LookupText(FS.Technicians, QStringLiteral("F_ID"), word, QStringLiteral("F_ARCHIVESID"));
  if (archive.isEmpty()) {
    ReceptionInfo(QStringLiteral(u"未添加默认员工‘") + word + QStringLiteral(u"’") + u'\r' + QStringLiteral(u"请先添加默认员工！"));
    return;
  }
  TClientDataSet* w = FS.Workers;
  if (w->IsEmpty()) return;
  w->Edit();
  Set(w, QStringLiteral("F_WORKERID"), archive);
  w->Post();
  Fill();
}

bool TInputWorkerForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return TBaseForm::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  switch (key->key()) {
    // Caught ahead of the focused child: a table would use F2 to open its cell editor. Returning
    // true keeps the key from going further.
    case Qt::Key_F2:
    case Qt::Key_F3:
      MoveLine(key->key() == Qt::Key_F2 ? -1 : 1);
      return true;
    case Qt::Key_Escape:
      FocusField();
      return true;
    default:
      break;
  }
  if (watched == edtWorkerID) {
    // The arrows change the current technician just while the field is empty; with text in it they
    // move the text cursor as usual. The key is used up even at the first or last row.
    if ((key->key() == Qt::Key_Right || key->key() == Qt::Key_Left) && edtWorkerID->text().isEmpty()) {
      if (FEntry->MoveWorker(key->key() == Qt::Key_Right ? 1 : -1)) SyncCurrentRow();
      return true;
    }
    if (key->key() == Qt::Key_Down && grdWorker->isVisible() && grdWorker->rowCount() > 0) {
      grdWorker->setFocus();
      grdWorker->setCurrentCell(0, 0);
      return true;
    }
  } else if (watched == grdWorker) {
    // Up from the first row leads back to the field, the counterpart of Down above. FocusField
    // also empties the field and lifts the filter.
    if (key->key() == Qt::Key_Up && grdWorker->currentRow() <= 0) {
      FocusField();
      return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      PickRow(grdWorker->currentRow(), false);
      return true;
    }
  }
  return TBaseForm::eventFilter(watched, event);
}

void TInputWorkerForm::keyPressEvent(QKeyEvent* e) {
  // Esc empties the job-number field rather than closing the window.
  if (e->key() == Qt::Key_Escape) {
    FocusField();
    return;
  }
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // A line edit passes Enter on after returnPressed, so it arrives here as well; without this
    // test the focus would leave the field after each number.
    if (!edtWorkerID->hasFocus() && !grdConsumeWorker->hasFocus()) focusNextChild();
    return;
  }
  TBaseForm::keyPressEvent(e);
}

// accept() and reject() both end here, so either button finishes the line. Returning undoes
// nothing, since the edits were posted to FS.Workers as they were made, and IsSaved is set in both
// cases; the result code tells them apart.
void TInputWorkerForm::done(int r) {
  FEntry->FinishInput();
  IsSaved = true;
  TBaseForm::done(r);
}
