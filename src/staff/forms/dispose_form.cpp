/*
 * Shows a month's shift roster in a grid and edits it, by cell, by click, by menu or for several
 * workers at once. The roster window owns FMonth, which holds the rows and applies the changes,
 * while the grid model and the cell editor read and write through it. They share the current
 * record of the rows: a handler first moves it to the grid's row and then calls a method that
 * works on it. A reload runs from Refresh through LoadDataSource and FilterRows to ShowRows, which
 * resets the model. The batch window collects workers in a small data set of its own and hands
 * them to the open roster, which it finds through Current().
 */
#include "staff/forms/dispose_form.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "platform/message_box_host.h"
#include "proxies/staff/schedule_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/batch_dispose_rule.h"
#include "staff/forms/change_worker_dispose_form.h"

namespace {

// The roster window built last, or null when there is none. The constructor sets it and the
// destructor clears it.
TDisposeForm* OpenRosterWindow = nullptr;

// Columns before and after the 31 days.
constexpr int FirstDayColumn = 3;
// 3 + 31 = 34, so day d stands in column d + 2 and the three closing columns are 34, 35 and 36.
// The model keeps 31 day columns for every month; the form hides the surplus ones.
constexpr int UserColumn = FirstDayColumn + 31;

// Gives the shift id stored for the day in the current record, or an empty string when none is
// set.
QString DayText(TClientDataSet& d, int day) {
  TField* f = d.FieldByName(DisposeDayField(day));
  return f->IsNull() ? QString() : f->AsString();
}

}  // namespace

// The roster rows as the grid shows them: worker, template, the last day of
// the month before, the days by shift name, user, time and remark.
class TRosterGridModel : public QAbstractTableModel {
 public:
  TRosterGridModel(TRosterMonth& aMonth, QObject* aParent) : QAbstractTableModel(aParent), FMonth(aMonth) {}
  // Read by flags(). While it is false no cell can be edited, whatever edit triggers the grid has.
  bool HandEdit = false;

  int rowCount(const QModelIndex& = QModelIndex()) const override {
    // A closed data set counts as no rows, so the grid can be shown before anything is loaded.
    return FMonth.Rows().Active() ? FMonth.Rows().RecordCount() : 0;
  }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return UserColumn + 3; }

  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, o, role);
    static const char* heads[] = {"工号姓名", "排班模板", "上月底"};
    static const char* tails[] = {"用户", "修改时间", "备注"};
    if (section < FirstDayColumn) return QString::fromUtf8(heads[section]);
    if (section >= UserColumn) return QString::fromUtf8(tails[section - UserColumn]);
    // Column 3 gives day 1 and column 33 day 31. The weekday goes on a second line of the same
    // header.
    const int day = section - FirstDayColumn + 1;
    return QStringLiteral(u"%1日\n%2").arg(day).arg(FMonth.WeekdayHeader(day));
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return QVariant();
    TClientDataSet& d = FMonth.Rows();
    // Model rows count from 0 and records from 1. Reading a cell moves the current record, so each
    // repaint can shift it; code that acts on the current record has to position it first. The
    // comparison saves moves while a row is read cell by cell.
    if (index.row() + 1 != d.RecNo()) d.SetRecNo(index.row() + 1);
    const int c = index.column();
    if (c == 0) return FMonth.WorkName();
    if (c == 1) return FMonth.TemplateName();
    auto text = [&d](const char* name) {
      TField* f = d.FieldByName(QString::fromLatin1(name));
      return f->IsNull() ? QString() : f->DisplayText();
    };
    if (c == 2) return FMonth.ShiftName(text("F_LASTSCHEDULEID"));
    if (c < UserColumn) {
      const QString id = DayText(d, c - FirstDayColumn + 1);
      // The editor gets the shift id, which it needs to find its entry, while the grid shows the
      // shift's name.
      return role == Qt::EditRole ? id : FMonth.ShiftName(id);
    }
    if (c == UserColumn) return text("F_USER");
    if (c == UserColumn + 1) {
      TField* f = d.FieldByName(QStringLiteral("F_LASTPROCESSDATE"));
      return f->IsNull() ? QString() : f->AsDateTime().toDateTimeString();
    }
    return text("F_REMARK");
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int day = index.column() - FirstDayColumn + 1;
    // Days outside the month stay locked: in a month of 30 days column 33 is day 31 and gets no
    // edit flag, and column 2 works out as day 0.
    if (HandEdit && day >= 1 && day <= FMonth.DaysInMonth()) f |= Qt::ItemIsEditable;
    return f;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (role != Qt::EditRole) return false;
    // SetDay changes the current record, so the record has to be set to the edited row first.
    FMonth.Rows().SetRecNo(index.row() + 1);
    FMonth.SetDay(index.column() - FirstDayColumn + 1, value.toString());
    // The whole row is reported as changed and not just the cell, because its other columns show
    // the same record.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
  }

  // The rows have already changed in FMonth, so nothing stands between the two calls. The reset
  // makes the view read everything anew and also clears its current index and selection.
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  TRosterMonth& FMonth;
};

namespace {

// A day cell's editor: the shop's shift names, keyed by shift id.
class TShiftDelegate : public QStyledItemDelegate {
 public:
  TShiftDelegate(TRosterMonth& aMonth, QObject* aParent) : QStyledItemDelegate(aParent), FMonth(aMonth) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* box = new QComboBox(parent);
    // The blank entry carries an empty id, and choosing it clears the day.
    box->addItem(QString(), QString());
    TClientDataSet& s = FMonth.Shifts();
    // With the shift list closed the loop does not run and the blank entry is the only choice.
    for (int r = 1; s.Active() && r <= s.RecordCount(); ++r) {
      s.SetRecNo(r);
      box->addItem(s.FieldByName(QStringLiteral("F_NAME"))->AsString(), s.FieldByName(QStringLiteral("F_ID"))->AsString());
    }
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* box = static_cast<QComboBox*>(editor);
    // An id that is no longer in the list gives -1, which max turns into 0, the blank entry.
    box->setCurrentIndex(std::max(0, box->findData(index.data(Qt::EditRole))));
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    // Passes the id and not the visible name, under the edit role, since setData refuses other
    // roles.
    model->setData(index, static_cast<QComboBox*>(editor)->currentData(), Qt::EditRole);
  }

 private:
  TRosterMonth& FMonth;
};

QString OptionsFile() { return WexoAppPath() + QStringLiteral("/GridIni/DisposeForm.Ini"); }

}  // namespace

// Lets the batch window reach the open roster without holding a pointer to it; the result is null
// when no roster is open.
TDisposeForm* TDisposeForm::Current() { return OpenRosterWindow; }

TDisposeForm::TDisposeForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("DisposeForm"));
  setWindowTitle(QStringLiteral(u"考勤排班表"));
  OpenRosterWindow = this;
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  root->addLayout(top);
  top->addWidget(new QLabel(QStringLiteral(u"月份"), this));
  dtMonth = new QDateEdit(this);
  dtMonth->setDisplayFormat(QStringLiteral("yyyy/MM"));
  dtMonth->setDate(RoutineNow().toQDate());
  top->addWidget(dtMonth);
  top->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  cbbShop = new QComboBox(this);
  if (CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) {
    TClientDataSet* shops = CdsDSSM->cdsShop();
    for (int r = 1; r <= shops->RecordCount(); ++r) {
      shops->SetRecNo(r);
      const QString id = shops->FieldByName(QStringLiteral("F_ID"))->AsString();
      TField* name = shops->FindField(QStringLiteral("F_NAME"));
      // The entry shows id and name, as "01 Centre", but carries the id alone, which the loads
      // use. If the list has no name field, the id stands by itself.
      cbbShop->addItem(id + (name ? u' ' + name->AsString() : QString()), id);
    }
  }
  // Added when the shop list is closed or lacks the current shop, so that the findData below has
  // something to select.
  if (cbbShop->findData(CurrentShopID) < 0) cbbShop->addItem(CurrentShopID, CurrentShopID);
  cbbShop->setCurrentIndex(cbbShop->findData(CurrentShopID));
  cbbShop->setEnabled(!CurrentShopID.isEmpty());
  top->addWidget(cbbShop);
  top->addWidget(new QLabel(QStringLiteral(u"工号"), this));
  edtWorkerID = new QLineEdit(this);
  edtWorkerID->setMaximumWidth(80);
  top->addWidget(edtWorkerID);
  top->addStretch();
  // The commands on a row of their own: with the month, shop and number in
  // one row they are wider than the screen.
  auto* commands = new QHBoxLayout();
  root->addLayout(commands);
  // Each pair holds the address of a button member, so the loop both creates the button and stores
  // it. The order here is the order on the screen.
  for (auto [b, text] : {std::pair{&btnRefresh, "刷新"}, std::pair{&btnDelete, "删除(&D)"},
                         std::pair{&btnBatch, "批量排班"}, std::pair{&btnChange, "修改排班"},
                         std::pair{&btnSave, "保存(&S)"}, std::pair{&btnExport, "导出&Excel"},
                         std::pair{&btnReturn, "返回(&R)"}}) {
    *b = new QPushButton(QString::fromUtf8(text), this);
    commands->addWidget(*b);
  }
  commands->addStretch();

  auto* options = new QHBoxLayout();
  root->addLayout(options);
  chkFixed = new QCheckBox(QStringLiteral(u"固定班次"), this);
  options->addWidget(chkFixed);
  cbbSchedule = new QComboBox(this);
  options->addWidget(cbbSchedule);
  auto* hint = new QLabel(QStringLiteral(u"此选项可以单击鼠标左键进行快速排班"), this);
  hint->setStyleSheet(QStringLiteral("color: red"));
  options->addWidget(hint);
  chkByWeek = new QCheckBox(QStringLiteral(u"按周排班"), this);
  options->addWidget(chkByWeek);
  options->addWidget(new QLabel(QStringLiteral(u"换班星期"), this));
  cbbWeek = new QComboBox(this);
  // One entry for each character, Monday at index 0 to Sunday at index 6. CellClicked adds 1 and
  // passes 1 to 7.
  for (const QChar c : QStringLiteral(u"一二三四五六日")) cbbWeek->addItem(c);
  cbbWeek->setToolTip(QStringLiteral(u"开始换班的星期"));
  options->addWidget(cbbWeek);
  chkHandEdit = new QCheckBox(QStringLiteral(u"允许手工修改班次"), this);
  chkHandEdit->setToolTip(QStringLiteral(u"可以单独修改员工当天的班次"));
  options->addWidget(chkHandEdit);
  options->addWidget(new QLabel(QStringLiteral(u"职务"), this));
  // A drop-down of checks: a list in the row is too narrow at 1024 wide.
  lstHeadShip = new TCheckComboBox(this);
  lstHeadShip->SetSeparator(QStringLiteral("/"));
  lstHeadShip->setMinimumWidth(90);
  options->addWidget(lstHeadShip, 1);

  grid = new QTableView(this);
  FModel = new TRosterGridModel(FMonth, this);
  grid->setModel(FModel);
  // The editor is set for the whole grid, but the model's flags open it in day cells alone.
  grid->setItemDelegate(new TShiftDelegate(FMonth, grid));
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
  grid->horizontalHeader()->setDefaultSectionSize(52);
  grid->setColumnWidth(0, 110);
  grid->setColumnWidth(1, 80);
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  root->addWidget(grid, 1);
  lblFooter = new QLabel(QStringLiteral(u"合计:0"), this);
  root->addWidget(lblFooter);
  FGridPool = new TcxGridMenuPool(grid, false, false, this);

  pmDispose = new QMenu(this);
  actWholeMonth = pmDispose->addAction(QStringLiteral(u"整月排班"));
  actClearMonth = pmDispose->addAction(QStringLiteral(u"取消整月排班"));
  actCopy = pmDispose->addAction(QStringLiteral(u"复制排班"));
  actPaste = pmDispose->addAction(QStringLiteral(u"粘贴排班"));

  {
    TIniFile ini(OptionsFile());
    chkByWeek->setChecked(ini.ReadBool(QStringLiteral("Option"), QStringLiteral("IsByWeek"), false));
    // The stored number is held within the seven entries: 9 becomes 6 and -1 becomes 0. Both
    // options are read before their signals are connected, so restoring them does not save them
    // again.
    cbbWeek->setCurrentIndex(std::clamp(ini.ReadInteger(QStringLiteral("Option"), QStringLiteral("ChangeWeek"), 0), 0, 6));
  }

  connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] {
    // DeleteCurrent works on the current record, which repainting may have moved, so it is set to
    // the grid's row first.
    if (grid->currentIndex().isValid()) FMonth.Rows().SetRecNo(grid->currentIndex().row() + 1);
    FMonth.DeleteCurrent();
    ShowRows();
  });
  connect(btnBatch, &QPushButton::clicked, this, [this] { ChangeWorkerDispose(); });
  connect(btnChange, &QPushButton::clicked, this, [this] { OpenBatchChange(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { SaveData(); });
  connect(btnExport, &QPushButton::clicked, this, [this] {
    const QString file = TMessageBoxHost::Current().SaveFileName(this, QString(), windowTitle() + QStringLiteral(".xlsx"),
                                                                 QStringLiteral(u"Excel文件(*.xlsx)|*.xlsx"));
    // An empty name means that the file dialog was cancelled.
    if (!file.isEmpty()) ExportExcel(file);
  });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  connect(grid, &QTableView::clicked, this, [this](const QModelIndex& i) { CellClicked(i.row(), i.column()); });
  connect(grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    // A double click on the worker's name opens the shift change, but only where automatic
    // scheduling is switched on.
    if (i.column() == 0 && ShopParameter.IsAutoDisposeSchedule) ChangeWorkerDispose();
  });
  // The grid's pop-up is the roster's own; the pool's would open over it.
  disconnect(grid, &QWidget::customContextMenuRequested, FGridPool, nullptr);
  connect(grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // Checked each time the menu opens, as a copied row may have come or gone since.
    actPaste->setEnabled(FMonth.CanPaste());
    pmDispose->popup(grid->viewport()->mapToGlobal(p));
  });
  // Wraps a menu command: go to the grid's row, run it, show the rows again. After a model reset
  // the grid has no current index, and the command then takes the record that ShowRows put back.
  // The connections below capture the wrapper by copy, because this local ends with the
  // constructor.
  auto onRow = [this](const std::function<void()>& f) {
    if (grid->currentIndex().isValid()) FMonth.Rows().SetRecNo(grid->currentIndex().row() + 1);
    f();
    ShowRows();
  };
  connect(actWholeMonth, &QAction::triggered, this, [this, onRow] {
    // Filling a month needs the fixed-shift box checked and a shift chosen; otherwise the command
    // does nothing.
    if (chkFixed->isChecked() && !ChosenShift().isEmpty()) onRow([this] { FMonth.WholeMonth(ChosenShift()); });
  });
  // Clearing is the same operation with an empty shift id, so it does not depend on the
  // fixed-shift box.
  connect(actClearMonth, &QAction::triggered, this, [onRow, this] { onRow([this] { FMonth.WholeMonth(QString()); }); });
  connect(actCopy, &QAction::triggered, this, [onRow, this] {
    onRow([this] {
      // A returned text is the message for the user; an empty one means there is nothing to tell.
      const QString message = FMonth.CopyCurrent();
      if (!message.isEmpty()) AppMessageBox(message, AppCaption, MB::ICONINFORMATION);
    });
  });
  connect(actPaste, &QAction::triggered, this, [onRow, this] { onRow([this] { FMonth.PasteCurrent(); }); });
  // No reset is needed, because the view asks for a cell's flags when an edit is about to begin.
  connect(chkHandEdit, &QCheckBox::toggled, this, [this](bool on) { FModel->HandEdit = on; });
  connect(chkByWeek, &QCheckBox::toggled, this, [this] { SaveOptions(); });
  connect(cbbWeek, &QComboBox::currentIndexChanged, this, [this] { SaveOptions(); });
  connect(lstHeadShip, &TCheckComboBox::CheckedChanged, this, [this] {
    // While the constructor fills the list, FShown is still false, and a change of checks does not
    // filter rows that are not loaded yet. The shop box below is guarded in the same way.
    if (FShown) FilterRows();
  });
  connect(cbbShop, &QComboBox::currentIndexChanged, this, [this] {
    if (FShown) Refresh();
  });

  showMaximized();
  const QString shop = cbbShop->currentData().toString();
  // Has to come before the loop below, which fills the drop-down from the job titles it loads.
  FMonth.LoadBaseInfo(shop);
  lstHeadShip->ClearItems();
  TClientDataSet& titles = FMonth.HeadShips();
  for (int r = 1; r <= titles.RecordCount(); ++r) {
    titles.SetRecNo(r);
    TField* att = titles.FindField(QStringLiteral("F_ATTENDANCE"));
    // Only titles marked 1 for attendance are offered. A missing field, a null or another number
    // leaves the title out.
    if (!att || att->IsNull() || att->AsInteger() != 1) continue;
    lstHeadShip->AddItem(titles.FieldByName(QStringLiteral("F_NAME"))->AsString(),
                         titles.FieldByName(QStringLiteral("F_ID"))->AsString());
  }
  // The drop-down shows whole names, wider than the box when need be.
  lstHeadShip->view()->setMinimumWidth(lstHeadShip->view()->sizeHintForColumn(0) + 24);
  // Runs before the first Refresh, so that the rows loaded there come after the automatic
  // scheduling. Errors are shown and do not stop the window from loading.
  if (ShopParameter.IsAutoDisposeSchedule) {
    const QString errors = ProcessWorkerDisposeByDate(TDateTime::EncodeDate(1999, 12, 30));
    if (!errors.isEmpty()) Notes({QStringLiteral(u"自动排班错误:\r") + errors});
  }
  Refresh();
  // Set last: from here on a change of shop reloads and a change of titles filters.
  FShown = true;
}

TDisposeForm::~TDisposeForm() {
  // Cleared only if it still points here, since a roster window opened later has put itself in
  // this place.
  if (OpenRosterWindow == this) OpenRosterWindow = nullptr;
}

void TDisposeForm::SaveOptions() {
  QDir().mkpath(WexoAppPath() + QStringLiteral("/GridIni"));
  TIniFile ini(OptionsFile());
  ini.WriteBool(QStringLiteral("Option"), QStringLiteral("IsByWeek"), chkByWeek->isChecked());
  ini.WriteInteger(QStringLiteral("Option"), QStringLiteral("ChangeWeek"), cbbWeek->currentIndex());
}

void TDisposeForm::Notes(const QStringList& aNotes) {
  for (const QString& n : aNotes) AppMessageBox(n, AppCaption, MB::ICONINFORMATION);
}

void TDisposeForm::SetButtons(bool aEnabled) {
  // Locks just the commands that reload, delete, save or leave. The batch, change and export
  // buttons stay usable.
  for (QPushButton* b : {btnRefresh, btnDelete, btnSave, btnReturn}) b->setEnabled(aEnabled);
}

// Empty both when nothing is selected and when the blank entry is.
QString TDisposeForm::ChosenShift() const { return cbbSchedule->currentData().toString(); }

// Reloads the workers and shifts of the selected shop and then the month's rows. The shift box is
// refilled on the way, and its selection is kept by id.
void TDisposeForm::Refresh() {
  const QString shop = cbbShop->currentData().toString();
  FMonth.LoadWorkers(shop);
  // Has to be taken before clear() drops the selection. If the shift is gone after the reload,
  // findData gives -1 and the blank entry is selected.
  const QString keep = ChosenShift();
  cbbSchedule->clear();
  cbbSchedule->addItem(QString(), QString());
  TClientDataSet& s = FMonth.Shifts();
  for (int r = 1; r <= s.RecordCount(); ++r) {
    s.SetRecNo(r);
    cbbSchedule->addItem(s.FieldByName(QStringLiteral("F_NAME"))->AsString(), s.FieldByName(QStringLiteral("F_ID"))->AsString());
  }
  cbbSchedule->setCurrentIndex(std::max(0, cbbSchedule->findData(keep)));
  LoadDataSource();
}

// Narrows the loaded rows by the checked titles and the typed worker number. Typing a number does
// nothing by itself: the text is read here, on a refresh or when the checks change.
void TDisposeForm::FilterRows() {
  QStringList names;
  for (int i = 0; i < lstHeadShip->ItemCount(); ++i)
    if (lstHeadShip->Checked(i)) names << lstHeadShip->Description(i);
  FMonth.SetFilter(names, edtWorkerID->text());
  FMonth.ApplyFilter();
  ShowRows();
}

// Loads the month of the selected shop with the buttons locked. The notes come last, so that their
// message boxes open over a filled grid with the buttons free again.
void TDisposeForm::LoadDataSource() {
  SetButtons(false);
  const QStringList notes = FMonth.LoadDataSource(cbbShop->currentData().toString(), TDateTime::fromQDate(dtMonth->date()));
  // Sets each of the three columns either way, so a longer month brings them back. A month of 30
  // days hides column 33 alone, one of 28 days hides columns 31 to 33.
  for (int day = 29; day <= 31; ++day) grid->setColumnHidden(FirstDayColumn + day - 1, day > FMonth.DaysInMonth());
  FilterRows();
  SetButtons(true);
  Notes(notes);
}

// To be called after each change in the number or order of rows. It resets the model, fits the
// closing columns and updates the total in the footer.
void TDisposeForm::ShowRows() {
  FModel->Reset();
  // Who changed a row, when and why are read whole (the model's reads move
  // the rows' cursor: it is put back).
  TClientDataSet& rows = FMonth.Rows();
  // Remembered because the width calculations below read cells and so move the record. -1 stands
  // for a closed data set, which has no position to restore.
  const int here = rows.Active() ? rows.RecNo() : -1;
  grid->resizeColumnToContents(UserColumn);
  // The time column is widened to hold a full moment but is not made narrower than it already is.
  grid->setColumnWidth(UserColumn + 1, std::max(grid->columnWidth(UserColumn + 1), MomentWidth(grid)));
  grid->resizeColumnToContents(UserColumn + 2);
  if (here > 0 && rows.RecNo() != here) rows.SetRecNo(here);
  lblFooter->setText(QStringLiteral(u"合计:%1").arg(FModel->rowCount()));
}

// Quick rostering with the left button: while the fixed-shift box is checked, a click on a day
// applies the chosen shift. Column 2 works out as day 0 and column 34 as day 32, and both are
// ignored.
void TDisposeForm::CellClicked(int aRow, int aColumn) {
  const int day = aColumn - FirstDayColumn + 1;
  if (!chkFixed->isChecked() || day < 1 || day > 31 || aRow < 0) return;
  FMonth.Rows().SetRecNo(aRow + 1);
  // QuickRoster works on the record set above. The row is repainted only if it reports a change; a
  // reset is not needed, since the number of rows stays the same.
  if (FMonth.QuickRoster(day, ChosenShift(), chkByWeek->isChecked(), cbbWeek->currentIndex() + 1))
    emit FModel->dataChanged(FModel->index(aRow, 0), FModel->index(aRow, FModel->columnCount() - 1));
}

// Saves with the buttons locked and shows the rows again before the resulting note, so the grid is
// already up to date behind the message box.
void TDisposeForm::SaveData() {
  for (QPushButton* b : {btnRefresh, btnDelete, btnSave, btnReturn}) b->setEnabled(false);
  const QString note = FMonth.SaveData();
  SetButtons(true);
  ShowRows();
  if (!note.isEmpty()) AppMessageBox(note, AppCaption, MB::ICONINFORMATION);
}

// Opens the shift change for the worker of the current row. Answering yes to the question saves
// and ends here, so the command has to be given again. Answering no, the default, goes on, and the
// Refresh at the end reloads the rows.
void TDisposeForm::ChangeWorkerDispose() {
  if (FMonth.Rows().ChangeCount() > 0 &&
      AppMessageBox(QStringLiteral(u"你还有没有保存的数据,不保存的话则会丢失,需要先保存吗？"), AppCaption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) == ID::YES) {
    SaveData();
    return;
  }
  // Without rows there is no worker to read the number from.
  if (FMonth.Rows().IsEmpty()) return;
  if (grid->currentIndex().isValid()) FMonth.Rows().SetRecNo(grid->currentIndex().row() + 1);
  const QString worker = FMonth.Rows().FieldByName(QStringLiteral("F_WORKERID"))->AsString();
  const QString month = FMonth.Month().toDateString();
  // When this hook is set, it is called with shop, month and worker in place of the dialog. The
  // roster is refreshed after either of them.
  if (ShowChangeWorkerDispose) {
    ShowChangeWorkerDispose(cbbShop->currentData().toString(), month, worker);
  } else {
    TChangeWorkerDisposeForm form(this);
    form.SetShopID(cbbShop->currentData().toString());
    form.SetMonth(month);
    form.SetWorkerID(worker);
    form.exec();
  }
  Refresh();
}

// The window is opened with show(), so this method returns while it is still open. It deletes
// itself on closing, and no pointer to it is kept here.
void TDisposeForm::OpenBatchChange() {
  auto* form = new TBatchChangeDisposeForm(this);
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->LoadDataSource();
  form->show();
}

void TDisposeForm::ExportExcel(const QString& aFileName) {
  QString error;
  if (!FGridPool->ExportXlsx(aFileName, &error)) AppMessageBox(error, AppCaption, MB::ICONERROR);
  // Puts the working directory back to the application's folder whether or not the export
  // succeeded.
  QDir::setCurrent(WexoAppPath());
}

// ---- The batch change ----

TBatchChangeDisposeForm::TBatchChangeDisposeForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FSchedule(std::make_unique<TClientDataSet>(QStringLiteral("cdsSchedule"))),
      FWorker(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))),
      FChosen(std::make_unique<TClientDataSet>(QStringLiteral("cdsChosen"))) {
  setWindowTitle(QStringLiteral(u"批量修改排班"));
  auto* root = new QVBoxLayout(this);
  auto* line1 = new QHBoxLayout();
  root->addLayout(line1);
  line1->addWidget(new QLabel(QStringLiteral(u"选择排班时间"), this));
  dtDate = new QDateEdit(this);
  dtDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  line1->addWidget(dtDate);
  cbbQuick = new QComboBox(this);
  cbbQuick->addItems({QStringLiteral(u"今日"), QStringLiteral(u"明日")});
  line1->addWidget(cbbQuick);
  auto* line2 = new QHBoxLayout();
  root->addLayout(line2);
  line2->addWidget(new QLabel(QStringLiteral(u"输入工号"), this));
  edtWorkerID = new QLineEdit(this);
  line2->addWidget(edtWorkerID);
  btnFind = new QPushButton(QStringLiteral(u"查找"), this);
  line2->addWidget(btnFind);
  auto* line3 = new QHBoxLayout();
  root->addLayout(line3);
  line3->addWidget(new QLabel(QStringLiteral(u"修改到班次"), this));
  cbbSchedule = new QComboBox(this);
  line3->addWidget(cbbSchedule);
  lblTime = new QLabel(this);
  line3->addWidget(lblTime);
  root->addWidget(new QLabel(QStringLiteral(u"已选职工"), this));
  // The chosen workers live in a local data set whose four fields match the ones FindWorker
  // copies. F_ARCHIVESID is kept in the rows but has no column in the grid.
  FChosen->FieldDefs().Add(QStringLiteral("F_ID"), ftString, 10);
  FChosen->FieldDefs().Add(QStringLiteral("F_NAME"), ftString, 20);
  FChosen->FieldDefs().Add(QStringLiteral("F_SEX"), ftString, 10);
  FChosen->FieldDefs().Add(QStringLiteral("F_ARCHIVESID"), ftString, 10);
  FChosen->CreateDataSet();
  grid = new QTableView(this);
  FModel = new TDataSetModel(FChosen.get(), this);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"工号")},
                      {QStringLiteral("F_NAME"), QStringLiteral(u"姓名")},
                      {QStringLiteral("F_SEX"), QStringLiteral(u"性别")}});
  grid->setModel(FModel);
  new TDataSetSelectionSync(grid, FModel);
  root->addWidget(grid, 1);
  auto* buttons = new QHBoxLayout();
  root->addLayout(buttons);
  for (auto [b, text] : {std::pair{&btnDelete, "删除"}, std::pair{&btnClear, "清空"}, std::pair{&btnOK, "确定"},
                         std::pair{&btnCancel, "取消"}, std::pair{&btnApply, "应用"}}) {
    *b = new QPushButton(QString::fromUtf8(text), this);
    buttons->addWidget(*b);
  }
  connect(btnFind, &QPushButton::clicked, this, [this] { FindWorker(); });
  connect(edtWorkerID, &QLineEdit::returnPressed, this, [this] { FindWorker(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] {
    // Deletes the current record of FChosen. With an empty list there is none, so the call is
    // skipped.
    if (!FChosen->IsEmpty()) FChosen->Delete();
    FModel->Refresh();
  });
  connect(btnClear, &QPushButton::clicked, this, [this] {
    FChosen->EmptyDataSet();
    FModel->Refresh();
  });
  connect(btnOK, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
  connect(btnApply, &QPushButton::clicked, this, [this] { Apply(); });
  // Index 1 is tomorrow and anything else today. Connected after the entries were added, so the
  // first selection does not fire it; LoadDataSource sets the first date itself.
  connect(cbbQuick, &QComboBox::currentIndexChanged, this, [this](int i) {
    dtDate->setDate(RoutineNow().toQDate().addDays(i == 1 ? 1 : 0));
  });
  connect(cbbSchedule, &QComboBox::currentIndexChanged, this, [this] {
    const Variant id(cbbSchedule->currentData().toString());
    // Cleared first, so that the blank entry or an unknown shift leaves no times of the former one
    // behind.
    lblTime->clear();
    if (!FSchedule->Active() || !FSchedule->Locate(QStringLiteral("F_ID"), id)) return;
    // A missing or null time gives an empty text; a shift with neither time shows just the dash.
    auto time = [this](const char* f) {
      TField* t = FSchedule->FindField(QString::fromLatin1(f));
      return t && !t->IsNull() ? t->AsDateTime().toTimeString() : QString();
    };
    lblTime->setText(time("F_TIME") + QStringLiteral(" - ") + time("F_TIMEOFF"));
  });
}

// The model is a child object and is deleted after the members, so it would outlive FChosen. It is
// detached from the data set first.
TBatchChangeDisposeForm::~TBatchChangeDisposeForm() { FModel->SetDataSet(nullptr); }

void TBatchChangeDisposeForm::LoadDataSource() {
  // Loaded before the box is filled, because each change of the box looks up the shift's times in
  // FSchedule.
  FSchedule->SetData(TScheduleRuleClient().GetAll(CurrentShopID));
  FWorker->SetData(TWorkerRuleClient().GetNeedAttendanceDataByShopID(CurrentShopID));
  cbbSchedule->clear();
  cbbSchedule->addItem(QString(), QString());
  for (int r = 1; r <= FSchedule->RecordCount(); ++r) {
    // Set anew in each round, as the box's change handler may move the same data set's record with
    // its Locate.
    FSchedule->SetRecNo(r);
    cbbSchedule->addItem(FSchedule->FieldByName(QStringLiteral("F_NAME"))->AsString(),
                         FSchedule->FieldByName(QStringLiteral("F_ID"))->AsString());
  }
  dtDate->setDate(RoutineNow().toQDate().addDays(cbbQuick->currentIndex() == 1 ? 1 : 0));
}

// Adds the typed worker to the chosen list. The field is cleared only when a worker was added, so
// an unknown or repeated number stays there to be corrected.
void TBatchChangeDisposeForm::FindWorker() {
  const QString number = edtWorkerID->text().trimmed();
  // The order matters: the first Locate puts FWorker on the record that is copied below, and the
  // second, on FChosen, keeps a worker from being listed twice.
  if (!number.isEmpty() && FWorker->Locate(QStringLiteral("F_ID"), Variant(number)) &&
      !FChosen->Locate(QStringLiteral("F_ID"), Variant(number))) {
    FChosen->Append();
    for (const char* f : {"F_ID", "F_NAME", "F_SEX", "F_ARCHIVESID"})
      FChosen->FieldByName(QString::fromLatin1(f))->SetValue(FWorker->FieldByName(QString::fromLatin1(f))->Value());
    FChosen->Post();
    FModel->Refresh();
    edtWorkerID->clear();
  }
  edtWorkerID->setFocus();
}

// Returns true when the change was taken over or no roster is open, and false when the roster
// refused it. Confirm closes the window on true, so a refusal leaves the input in place.
bool TBatchChangeDisposeForm::Apply() {
  TDisposeForm* roster = TDisposeForm::Current();
  if (!roster) return true;
  QStringList workers;
  for (int r = 1; r <= FChosen->RecordCount(); ++r) {
    FChosen->SetRecNo(r);
    workers << FChosen->FieldByName(QStringLiteral("F_ID"))->AsString();
  }
  // The change is made in the roster's own rows. SaveData is not called here, so saving remains a
  // step of the roster window. An empty answer means the change was accepted.
  const QString refusal = roster->Month().ApplyBatchChange(TDateTime::fromQDate(dtDate->date()),
                                                           cbbSchedule->currentData().toString(), workers);
  if (!refusal.isEmpty()) {
    AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
    return false;
  }
  // The rows were changed behind the grid's back, so the roster has to read them again.
  roster->ShowRows();
  return true;
}

// Requires a shift and at least one worker before applying. The apply button calls Apply directly,
// so there a refusal from ApplyBatchChange is what stops the change.
void TBatchChangeDisposeForm::Confirm() {
  if (cbbSchedule->currentData().toString().isEmpty()) {
    AppMessageBox(QStringLiteral(u"请选择班次"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (FChosen->IsEmpty()) {
    AppMessageBox(QStringLiteral(u"未输入员工"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (Apply()) close();
}
