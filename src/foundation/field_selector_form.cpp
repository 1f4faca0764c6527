/*
 * Shows two grids side by side and moves rows between the in-memory datasets behind them, FSource
 * for the items on offer and FDest for the chosen ones. SelectFields runs it: LoadItems copies the
 * caller's rows and moves those already chosen, exec shows the window, and Result is read after it
 * closes. The buttons and double clicks end in moveRows, which appends a row to one dataset and
 * deletes it from the other. showResult then rebuilds the comma list, which follows the row order
 * of FDest.
 */
#include "foundation/field_selector_form.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "platform/client_data_set.h"
#include "foundation/data_set_model.h"

namespace {

// moveRows copies just these fields. FDest is created with the same four, so a further field has
// to be added in both places to survive a move.
const char* const ItemFields[] = {"F_ID", "F_NAME", "F_ORDERINDEX", "F_AVAILABLE"};

}  // namespace

TFieldSelectorForm::TFieldSelectorForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FSource(std::make_unique<TClientDataSet>(QStringLiteral("cdsSource"))),
      FDest(std::make_unique<TClientDataSet>(QStringLiteral("cdsDest"))) {
  setObjectName(QStringLiteral("FieldSelectorForm"));
  setWindowTitle(QStringLiteral(u"字段选择器"));
  resize(648, 384);

  FDest->FieldDefs().Add(QStringLiteral("F_ID"), ftString, 10);
  FDest->FieldDefs().Add(QStringLiteral("F_NAME"), ftString);
  FDest->FieldDefs().Add(QStringLiteral("F_ORDERINDEX"), ftInteger);
  FDest->FieldDefs().Add(QStringLiteral("F_AVAILABLE"), ftInteger);
  FDest->CreateDataSet();

  auto* hint = new QLabel(QStringLiteral(u"请把需要的项目选择到右边框"), this);
  lblShowIDs = new QLabel(this);
  lblShowIDs->setObjectName(QStringLiteral("lblShowIDs"));
  lblShowIDs->setWordWrap(true);
  FSourceGrid = makeGrid(FSource.get(), &FSourceModel);
  FSourceGrid->setObjectName(QStringLiteral("cxGridSource"));
  FDestGrid = makeGrid(FDest.get(), &FDestModel);
  FDestGrid->setObjectName(QStringLiteral("cxGridDest"));

  auto button = [this](const QString& caption, const char* name) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QLatin1String(name));
    // Without this, Enter in the dialog could press one of these buttons.
    b->setAutoDefault(false);
    return b;
  };
  btnToDest = button(QStringLiteral("-->"), "btnToDest");
  btnToSource = button(QStringLiteral("<--"), "btnToSource");
  btnToDestByAll = button(QStringLiteral("==>"), "btnToDestByAll");
  btnToSourceByAll = button(QStringLiteral("<=="), "btnToSourceByAll");
  btnEnter = button(QStringLiteral(u"确\u3000定"), "btnEnter");
  btnCancel = button(QStringLiteral(u"取\u3000消"), "btnCancel");

  auto* moves = new QVBoxLayout;
  moves->addStretch();
  for (QPushButton* b : {btnToDest, btnToSource, btnToDestByAll, btnToSourceByAll}) moves->addWidget(b);
  moves->addStretch();
  auto* grids = new QHBoxLayout;
  grids->addWidget(FSourceGrid, 1);
  grids->addLayout(moves);
  grids->addWidget(FDestGrid, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblShowIDs, 1);
  bottom->addWidget(btnEnter);
  bottom->addWidget(btnCancel);
  auto* main = new QVBoxLayout(this);
  main->addWidget(hint);
  main->addLayout(grids, 1);
  main->addLayout(bottom);

  connect(btnToDest, &QPushButton::clicked, this, &TFieldSelectorForm::ToDest);
  connect(btnToSource, &QPushButton::clicked, this, &TFieldSelectorForm::ToSource);
  connect(btnToDestByAll, &QPushButton::clicked, this, &TFieldSelectorForm::ToDestByAll);
  connect(btnToSourceByAll, &QPushButton::clicked, this, &TFieldSelectorForm::ToSourceByAll);
  // The slots take no index and move the dataset's current row, so a double click relies on the
  // selection sync set up in makeGrid.
  connect(FSourceGrid, &QTableView::doubleClicked, this, &TFieldSelectorForm::ToDest);
  connect(FDestGrid, &QTableView::doubleClicked, this, &TFieldSelectorForm::ToSource);
  // The list is rebuilt before accept ends exec, so Result is current when SelectFields reads it.
  connect(btnEnter, &QPushButton::clicked, this, [this] {
    showResult();
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFieldSelectorForm::~TFieldSelectorForm() {
  // The models go with the window, after the datasets.
  FSourceModel->SetDataSet(nullptr);
  FDestModel->SetDataSet(nullptr);
}

// The model is a child of the grid, which deletes it. It is also handed back through the second
// parameter, because the form must refresh it later and detach its dataset.
QTableView* TFieldSelectorForm::makeGrid(TClientDataSet* ds, TDataSetModel** model) {
  auto* grid = new QTableView(this);
  *model = new TDataSetModel(ds, grid);
  (*model)->SetReadOnly(true);
  grid->setModel(*model);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  new TDataSetSelectionSync(grid, *model);
  return grid;
}

void TFieldSelectorForm::LoadItems(TClientDataSet* aSource, const QString& aChosen) {
  FSource->Close();
  if (!aSource) return;
  FSource->SetData(aSource->Data());
  FSource->Open();
  for (TClientDataSet* ds : {FSource.get(), FDest.get()}) {
    for (TField* f : ds->FieldList()) f->Visible = false;
    if (TField* f = ds->FindField(QStringLiteral("F_ID"))) {
      f->Visible = true;
      f->SetDisplayLabel(QStringLiteral(u"编号"));
    }
    if (TField* f = ds->FindField(QStringLiteral("F_NAME"))) {
      f->Visible = true;
      f->SetDisplayLabel(QStringLiteral(u"名称"));
    }
  }
  FSourceModel->Refresh();
  FDestModel->Refresh();
  FSourceGrid->setColumnWidth(0, 71);
  FSourceGrid->setColumnWidth(1, 152);
  FDestGrid->setColumnWidth(0, 71);
  FDestGrid->setColumnWidth(1, 152);

  // Only commas separate; a name no row carries is dropped.
  if (!aChosen.isEmpty()) {
    for (const QString& name : aChosen.split(u',')) {
      // Locate makes the found row current, and that is the row moveRows takes. With rows A, B, C
      // and aChosen "C,A", FDest becomes C, A and B stays in FSource. A name given twice moves a
      // second row only if another row carries it.
      if (FSource->Locate(QStringLiteral("F_NAME"), Variant(name))) moveRows(FSource.get(), FDest.get(), false);
    }
  }
  FSource->MergeChangeLog();
  FDest->MergeChangeLog();
  FSource->First();
  FDest->First();
}

void TFieldSelectorForm::moveRows(TClientDataSet* aFrom, TClientDataSet* aTo, bool aAll) {
  if (aAll) aFrom->First();
  if (!aFrom->Active()) return;
  // The fields are looked up once, before the loop. One that is missing on either side is left out
  // of the copy.
  std::vector<std::pair<TField*, TField*>> fields;
  for (const char* name : ItemFields) {
    TField* from = aFrom->FindField(QLatin1String(name));
    TField* to = aTo->FindField(QLatin1String(name));
    if (from && to) fields.emplace_back(from, to);
  }
  // Delete shrinks aFrom and leaves the cursor on the following row, so the loop needs no Next.
  // Moving all of A, B, C from the first row appends them in that order. An empty aFrom moves
  // nothing. The values must be read before Delete, while their row is still current.
  while (!aFrom->IsEmpty()) {
    aTo->Append();
    for (const auto& [from, to] : fields) to->SetAsVariant(from->AsVariant());
    aTo->Post();
    aFrom->Delete();
    if (!aAll) break;
  }
}

// With no row chosen FResult becomes an empty string, which differs from its starting value
// "null".
void TFieldSelectorForm::showResult() {
  QStringList names;
  if (FDest->Active()) {
    // The walk moves the cursor of FDest, which decides the row ToSource takes next; the bookmark
    // puts it back. Controls are off meanwhile so that the grid does not follow the walk.
    const TBookmark mark = FDest->GetBookmark();
    TField* name = FDest->FieldByName(QStringLiteral("F_NAME"));
    FDest->DisableControls();
    for (FDest->First(); !FDest->Eof(); FDest->Next()) names << name->AsString();
    if (FDest->BookmarkValid(mark)) FDest->GotoBookmark(mark);
    FDest->EnableControls();
  }
  FResult = names.join(u',');
  lblShowIDs->setText(FResult);
  FSource->MergeChangeLog();
  FDest->MergeChangeLog();
}

// Fills the label and FResult from the rows LoadItems has already moved, before the operator does
// anything.
void TFieldSelectorForm::showEvent(QShowEvent* event) {
  TBaseForm::showEvent(event);
  showResult();
}

void TFieldSelectorForm::ToDest() {
  moveRows(FSource.get(), FDest.get(), false);
  showResult();
}

void TFieldSelectorForm::ToSource() {
  moveRows(FDest.get(), FSource.get(), false);
  showResult();
}

void TFieldSelectorForm::ToDestByAll() {
  // Keeps the source grid from following each single deletion; FDest still announces its appended
  // rows.
  FSource->DisableControls();
  moveRows(FSource.get(), FDest.get(), true);
  FSource->EnableControls();
  showResult();
}

void TFieldSelectorForm::ToSourceByAll() {
  FDest->DisableControls();
  moveRows(FDest.get(), FSource.get(), true);
  FDest->EnableControls();
  showResult();
}

QString SelectFields(TClientDataSet* aDataSet, const QString& aChosen, QWidget* aOwner) {
  TFieldSelectorForm form(aOwner);
  form.LoadItems(aDataSet, aChosen);
  // "null" lets the caller tell a cancelled window from one confirmed with nothing chosen, which
  // answers an empty string.
  if (form.exec() != QDialog::Accepted) return QStringLiteral("null");
  return form.Result();
}
