/*
 * Builds a chooser that puts technicians into a job title's queue. The constructor loads two
 * datasets once, the job titles and the shop's technicians, and fills the tabs and the title list
 * from the first. A change of tab, title check or hide box builds a new filter text, applies it to
 * the technician dataset and refills the grid from the rows that pass. Check marks are kept in the
 * dataset's f_flag field, so they outlast a refill. The queue belongs to the queue form, which is
 * read to colour and hide rows and called to append one.
 */
#include "rotation/input_worker_queue_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "rotation/worker_queue_form.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/proxy_base.h"

TInputWorkerQueueForm* InputWorkerQueueForm = nullptr;

namespace {
// Pairs of dataset field and header text, in grid column order. Column 0 is the check box and
// column 8 the hidden archive id by which the other methods identify a row; both positions and the
// count of 9 are written as literals below, so a change of order has to follow there.
const char* const Columns[][2] = {{"f_flag", "选择"},        {"F_ID", "工号"},    {"F_NAME", "姓名"},
                                  {"F_SEX", "性别"},         {"F_HEADSHIPNAME", "职务"}, {"F_STATE", "状态"},
                                  {"F_HEADSHIPFLAG", "职务标记"}, {"F_STATE2", "在岗"}, {"F_ARCHIVESID", ""}};
}

TInputWorkerQueueForm::TInputWorkerQueueForm(TWorkerQueueForm* aQueueForm, QWidget* aOwner)
    : TBaseForm(aOwner ? aOwner : aQueueForm), FQueueForm(aQueueForm), FWorker(std::make_unique<TClientDataSet>()),
      FHeadShip(std::make_unique<TClientDataSet>()) {
  InputWorkerQueueForm = this;
  setWindowTitle(QStringLiteral("选择技师"));
  auto* root = new QVBoxLayout(this);
  auto* queueRow = new QHBoxLayout();
  root->addLayout(queueRow);
  queueRow->addWidget(new QLabel(QStringLiteral("选择分配技师的队列"), this));
  tbcHeadShip = new QTabBar(this);
  queueRow->addWidget(tbcHeadShip, 1);
  lblQueue = new QLabel(this);
  queueRow->addWidget(lblQueue);
  lstHeadShip = new QListWidget(this);
  lstHeadShip->setFlow(QListView::LeftToRight);
  lstHeadShip->setWrapping(true);
  lstHeadShip->setMaximumHeight(60);
  root->addWidget(lstHeadShip);
  auto* filters = new QHBoxLayout();
  root->addLayout(filters);
  cbMale = new QCheckBox(QStringLiteral("男"), this);
  cbFemale = new QCheckBox(QStringLiteral("女"), this);
  cbHideQueued = new QCheckBox(QStringLiteral("隐藏已排员工"), this);
  cbAll = new QCheckBox(QStringLiteral("全选"), this);
  for (QWidget* w : std::initializer_list<QWidget*>{cbMale, cbFemale, cbHideQueued, cbAll}) filters->addWidget(w);
  filters->addStretch();
  btnOK = new QPushButton(QStringLiteral("确定选择(&A)"), this);
  btnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  filters->addWidget(btnOK);
  filters->addWidget(btnReturn);
  grid = new QTableWidget(this);
  grid->setColumnCount(9);
  QStringList labels;
  for (const auto& c : Columns) labels << QString::fromUtf8(c[1]);
  grid->setHorizontalHeaderLabels(labels);
  grid->setColumnHidden(8, true);
  grid->verticalHeader()->hide();
  root->addWidget(grid, 1);

  FHeadShip->SetData(THeadShipRuleClient().GetByQueue(true, false));
  FHeadShip->SetIndexFieldNames(QStringLiteral("F_ID"));
  // Tabs and list items keep just the title's name; its F_ID is looked up by that name later, so
  // two titles of the same name could not be told apart.
  for (FHeadShip->First(); !FHeadShip->Eof(); FHeadShip->Next()) {
    const QString name = FHeadShip->FieldByName(QStringLiteral("F_NAME"))->AsString();
    tbcHeadShip->addTab(name);
    auto* item = new QListWidgetItem(name, lstHeadShip);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
  FWorker->SetData(TWorkerRuleClient().GetVNaturalHaveFlagByShopID(CurrentShopID));
  // Without a technician or a title there is nothing to choose, and btnReturn is the one button
  // left enabled.
  const bool any = FWorker->Active() && FWorker->RecordCount() > 0 && FHeadShip->RecordCount() > 0;
  for (QWidget* w : std::initializer_list<QWidget*>{cbAll, cbHideQueued, cbMale, cbFemale, lstHeadShip, tbcHeadShip, btnOK, grid})
    w->setEnabled(any);

  // Connected once the tabs are filled, so that filling them filters nothing.
  connect(tbcHeadShip, &QTabBar::currentChanged, this, [this] { TabChanged(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { accept(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { reject(); });
  connect(cbAll, &QCheckBox::toggled, this, [this](bool on) { SelectAll(on); });
  // clicked fires for the user's clicks alone, whereas toggled on cbAll also reacts when code
  // changes the box.
  connect(cbHideQueued, &QCheckBox::clicked, this, [this] { ApplyFilter(); });
  connect(lstHeadShip, &QListWidget::itemChanged, this, [this] { ApplyFilter(); });
  connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { DoubleClickRow(row); });
  // Copies a check mark into the dataset, from which Refresh draws it again. No filter condition
  // uses f_flag, so this post cannot push the row out of the list.
  connect(grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() != 0 || !FWorker->Active()) return;
    if (FWorker->Locate(QStringLiteral("F_ARCHIVESID"), Variant(grid->item(item->row(), 8)->text()))) {
      FWorker->Edit();
      FWorker->FieldByName(QStringLiteral("f_flag"))->SetAsInteger(item->checkState() == Qt::Checked ? 1 : 0);
      FWorker->Post();
    }
  });
}

TInputWorkerQueueForm::~TInputWorkerQueueForm() {
  // A form created later may have taken over the pointer; then it stays as it is.
  if (InputWorkerQueueForm == this) InputWorkerQueueForm = nullptr;
}

void TInputWorkerQueueForm::showEvent(QShowEvent* event) {
  TBaseForm::showEvent(event);
  // The first filtering happens here, as the tabs were filled before their signal was connected.
  // Each show event also sets the title checks back to the current tab's title.
  if (FHeadShip->RecordCount() == 0) return;
  TabChanged();
}

QString TInputWorkerQueueForm::CurrentHeadShipID() const {
  const QString name = tbcHeadShip->tabText(tbcHeadShip->currentIndex());
  if (!FHeadShip->Active()) return QString();
  return FHeadShip->Lookup(QStringLiteral("F_NAME"), Variant(name), QStringLiteral("F_ID")).toString();
}

void TInputWorkerQueueForm::TabChanged() {
  const QString name = tbcHeadShip->tabText(tbcHeadShip->currentIndex());
  // Without the block each changed check would run ApplyFilter. Going from the first tab to the
  // second would filter twice, the first time with no title checked and so with no title condition
  // at all.
  lstHeadShip->blockSignals(true);
  for (int i = 0; i < lstHeadShip->count(); ++i)
    lstHeadShip->item(i)->setCheckState(lstHeadShip->item(i)->text() == name ? Qt::Checked : Qt::Unchecked);
  lstHeadShip->blockSignals(false);
  lblQueue->setText(QStringLiteral("当前队列:") + name);
  ApplyFilter();
}

// Looks for the pair of technician and current tab's title, so somebody queued under another title
// counts as not queued here. Needs the row's column 8 to be filled.
bool TInputWorkerQueueForm::RowQueued(int row) const {
  if (!FQueueForm || row < 0 || row >= grid->rowCount()) return false;
  TClientDataSet& q = *FQueueForm->Module().cdsWorkerQueue;
  return q.Active() && q.Locate(QStringLiteral("F_WORKERID;F_HEADSHIPID"),
                                std::vector<Variant>{Variant(grid->item(row, 8)->text()), Variant(CurrentHeadShipID())});
}

// Joins one condition per kind of choice with "and"; a kind with nothing chosen adds none. Titles
// 3 and 5 with cbFemale checked give a title list of both ids and F_SEX IN ('女'). With no choice
// at all the text is empty, which ApplyFilter takes as no filter.
QString TInputWorkerQueueForm::FilterText() {
  QStringList conditions;
  QStringList ids;
  for (int i = 0; i < lstHeadShip->count(); ++i)
    if (lstHeadShip->item(i)->checkState() == Qt::Checked) {
      const QString id = FHeadShip->Lookup(QStringLiteral("F_NAME"), Variant(lstHeadShip->item(i)->text().trimmed()),
                                           QStringLiteral("F_ID")).toString();
      ids << QuotedFilterText(id);
    }
  if (!ids.isEmpty()) conditions << QStringLiteral("F_HEADSHIPID IN (") + ids.join(u',') + u')';
  QStringList sexes;
  if (cbMale->isChecked()) sexes << QStringLiteral("'男'");
  if (cbFemale->isChecked()) sexes << QStringLiteral("'女'");
  if (!sexes.isEmpty()) conditions << QStringLiteral(" F_SEX IN (") + sexes.join(u',') + u')';
  if (cbHideQueued->isChecked() && FQueueForm) {
    QStringList free;
    TClientDataSet& q = *FQueueForm->Module().cdsWorkerQueue;
    const QString headShip = CurrentHeadShipID();
    // The walk runs on a copy, so FWorker's own cursor stays where it is while its next filter is
    // being built.
    TClientDataSet copy;
    copy.SetData(FWorker->Data());
    for (copy.First(); !copy.Eof(); copy.Next()) {
      const QString id = copy.FieldByName(QStringLiteral("F_ARCHIVESID"))->AsString();
      // While the queue dataset is closed nobody counts as queued, and every technician of the
      // copy is taken as free.
      if (!q.Active() || !q.Locate(QStringLiteral("F_WORKERID;F_HEADSHIPID"), std::vector<Variant>{Variant(id), Variant(headShip)}))
        free << QuotedFilterText(id);
    }
    // When all are queued there is no id to list, and leaving the condition out would show
    // everybody; 1=2 holds for no row and empties the list.
    conditions << (free.isEmpty() ? QStringLiteral("1=2") : QStringLiteral("F_ARCHIVESID in (") + free.join(u',') + u')');
  }
  return conditions.join(QStringLiteral(" and "));
}

void TInputWorkerQueueForm::ApplyFilter() {
  if (!FWorker->Active()) return;
  const QString text = FilterText();
  FWorker->SetFilter(text);
  FWorker->SetFiltered(!text.isEmpty());
  Refresh();
}

void TInputWorkerQueueForm::Refresh() {
  // Colouring a cell already in the grid emits itemChanged, whose handler would call Locate on
  // FWorker and disturb the very cursor this loop walks with.
  grid->blockSignals(true);
  grid->setRowCount(0);
  for (FWorker->First(); !FWorker->Eof(); FWorker->Next()) {
    const int row = grid->rowCount();
    grid->insertRow(row);
    for (int c = 0; c < 9; ++c) {
      TField* f = FWorker->FindField(QString::fromUtf8(Columns[c][0]));
      // A field the packet lacks gives an empty cell instead of an error.
      auto* item = new QTableWidgetItem(c == 0 ? QString() : (f ? f->AsString() : QString()));
      if (c == 0) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(f && f->AsInteger() == 1 ? Qt::Checked : Qt::Unchecked);
      } else {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      }
      grid->setItem(row, c, item);
    }
    // Has to follow the loop over the cells, because RowQueued reads the archive id from column 8
    // of this row.
    const QColor back = RowQueued(row) ? QColor(0xC0, 0xDC, 0xC0) : QColor(Qt::white);
    for (int c = 0; c < 9; ++c) grid->item(row, c)->setBackground(back);
  }
  grid->blockSignals(false);
}

// Walks the dataset as filtered, so technicians hidden at the moment keep the flag they had.
void TInputWorkerQueueForm::SelectAll(bool on) {
  if (!FWorker->Active()) return;
  for (FWorker->First(); !FWorker->Eof(); FWorker->Next()) {
    FWorker->Edit();
    FWorker->FieldByName(QStringLiteral("f_flag"))->SetAsInteger(on ? 1 : 0);
    FWorker->Post();
  }
  Refresh();
}

void TInputWorkerQueueForm::DoubleClickRow(int row) {
  if (row < 0 || row >= grid->rowCount() || !FQueueForm) return;
  const QString id = grid->item(row, 8)->text();
  FQueueForm->AppendData(id, CurrentHeadShipID());
  // The flag is taken off so that a technician handed to the queue by double click is not returned
  // by CheckedArchiveIDs as well.
  if (FWorker->Locate(QStringLiteral("F_ARCHIVESID"), Variant(id)) &&
      FWorker->FieldByName(QStringLiteral("f_flag"))->AsInteger() == 1) {
    FWorker->Edit();
    FWorker->FieldByName(QStringLiteral("f_flag"))->SetAsInteger(0);
    FWorker->Post();
  }
  // Works out again who is queued: a row found in the queue now turns green or, with cbHideQueued
  // checked, leaves the list.
  ApplyFilter();
}

// Reads the grid and not f_flag, so a checked technician whom the filter hides is left out: with
// three flagged and one of them filtered away, two ids come back.
QStringList TInputWorkerQueueForm::CheckedArchiveIDs() const {
  QStringList out;
  for (int r = 0; r < grid->rowCount(); ++r)
    if (grid->item(r, 0)->checkState() == Qt::Checked) out << grid->item(r, 8)->text();
  return out;
}
