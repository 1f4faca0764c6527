/*
 * Edits and lists job titles of type MinisterHeadShipType and the staff titles mapped to them in a
 * chosen shop. In the editor, typing and list moves change just the client datasets FTitle and
 * FMapping; Save then sends both change logs to the server in one call. The shop chooser decides
 * which mapping rows and free titles are loaded, so it is filled first, and it is locked while
 * mapping changes are pending. The list form computes two columns per title, one of them from a
 * second dataset of mappings, opens the editor through ShowEdit and reloads once the editor saves
 * or closes.
 */
#include "staff/forms/minister_head_ship_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/forms/rule_list_parts.h"
#include "staff/head_ship.h"

namespace {

constexpr int MinisterMappingKind = 92;

// Without an open shop dataset the box stays empty, and the chosen shop then reads as an empty
// string. The id is stored as item data, so callers find a shop by id whether or not the name is
// part of the visible text.
void FillShops(QComboBox* aBox, bool aWithNames) {
  aBox->clear();
  TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr;
  if (!shops || !shops->Active()) return;
  TField* name = shops->FindField(QStringLiteral("F_NAME"));
  for (int r = 0; r < shops->RecordCount(); ++r) {
    const QString id = shops->ValueAt(r, shops->FieldByName(QStringLiteral("F_ID"))->Index()).toString();
    aBox->addItem(aWithNames && name ? id + u' ' + shops->ValueAt(r, name->Index()).toString() : id, id);
  }
}

}  // namespace

// ---- TMinisterHeadShipBrowseEdiTForm ----

TMinisterHeadShipBrowseEdiTForm::TMinisterHeadShipBrowseEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FTitle(std::make_unique<TClientDataSet>(QStringLiteral("cdsHeadShip"))),
      FMapping(std::make_unique<TClientDataSet>(QStringLiteral("cdsMinisterHeadShip"))) {
  setObjectName(QStringLiteral("MinisterHeadShipBrowseEdiTForm"));
  setWindowTitle(QStringLiteral(u"推荐职务编辑"));
  auto* root = new QVBoxLayout(this);
  pnlAWoke = SavedBanner(this);
  root->addWidget(pnlAWoke);
  auto* form = new QFormLayout;
  root->addLayout(form);
  edtID = new QLineEdit(this);
  edtName = new QLineEdit(this);
  edtOrder = new QLineEdit(this);
  chkAvailable = new QCheckBox(QStringLiteral(u"是否可用"), this);
  form->addRow(QStringLiteral(u"编号"), edtID);
  form->addRow(QStringLiteral(u"名称"), edtName);
  form->addRow(QStringLiteral(u"顺序"), edtOrder);
  form->addRow(QString(), chkAvailable);
  auto* shopRow = new QHBoxLayout;
  cbbShop = new QComboBox(this);
  edtShop = new QLineEdit(this);
  edtShop->setReadOnly(true);
  edtShop->hide();
  shopRow->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  shopRow->addWidget(cbbShop);
  shopRow->addWidget(edtShop);
  shopRow->addStretch();
  root->addLayout(shopRow);
  auto* lists = new QHBoxLayout;
  root->addLayout(lists);
  lstLeft = new QListWidget(this);
  lstRight = new QListWidget(this);
  for (QListWidget* l : {lstLeft, lstRight}) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* leftBox = new QVBoxLayout;
  leftBox->addWidget(new QLabel(QStringLiteral(u"可映射"), this));
  leftBox->addWidget(lstLeft);
  lists->addLayout(leftBox);
  auto* moves = new QVBoxLayout;
  btnRight = new QPushButton(QStringLiteral(">"), this);
  btnLeft = new QPushButton(QStringLiteral("<"), this);
  moves->addStretch();
  moves->addWidget(btnRight);
  moves->addWidget(btnLeft);
  moves->addStretch();
  lists->addLayout(moves);
  auto* rightBox = new QVBoxLayout;
  rightBox->addWidget(new QLabel(QStringLiteral(u"已映射"), this));
  rightBox->addWidget(lstRight);
  lists->addLayout(rightBox);
  AddSaveCloseRow(this, root, btnSave, btnClose);

  // The shop must be chosen before BuildMappable and SetID run further down, because both ask
  // Shop() for it.
  FillShops(cbbShop, true);
  StartOnCurrentShop(cbbShop);
  // textEdited and clicked fire for the user's input but not for setText or setChecked, so
  // ShowTitle can fill the controls without writing the values back into FTitle.
  connect(edtID, &QLineEdit::textEdited, this, [this](const QString& t) { WriteTitle("F_ID", t.trimmed()); });
  connect(edtName, &QLineEdit::textEdited, this, [this](const QString& t) { WriteTitle("F_NAME", t); });
  connect(edtOrder, &QLineEdit::textEdited, this, [this](const QString& t) { WriteTitle("F_ORDERINDEX", t.toInt()); });
  connect(chkAvailable, &QCheckBox::clicked, this, [this](bool on) { WriteTitle("F_AVAILABLE", on ? 1 : 0); });
  // Leaving the id for the close button skips the check; otherwise an empty id would pull the
  // focus back and hold the user in the window.
  connect(edtID, &QLineEdit::editingFinished, this, [this] {
    if (!btnClose->hasFocus()) IdLeft();
  });
  connect(edtName, &QLineEdit::editingFinished, this, [this] { NameLeft(); });
  connect(btnRight, &QPushButton::clicked, this, [this] { MoveRight(); });
  connect(btnLeft, &QPushButton::clicked, this, [this] { MoveLeft(); });
  connect(lstLeft, &QListWidget::itemDoubleClicked, this, [this] { MoveRight(); });
  connect(lstRight, &QListWidget::itemDoubleClicked, this, [this] { MoveLeft(); });
  // activated is emitted for a choice by the user and not for setCurrentIndex, so ChooseShop can
  // set the index itself without being called again.
  connect(cbbShop, &QComboBox::activated, this, [this] { ChooseShop(cbbShop->currentData().toString()); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // The id and the name are checked once, as the focus leaves them.
  SetEnterMovesOn({}, false);
  RunShowingFailure([this] { BuildMappable(); });
  // The window starts as a new title; a caller that wants an existing one calls SetID again with
  // its id.
  SetID(QString());
}

TMinisterHeadShipBrowseEdiTForm::~TMinisterHeadShipBrowseEdiTForm() = default;

QString TMinisterHeadShipBrowseEdiTForm::Shop() const { return cbbShop->currentData().toString(); }

// Works out the free staff titles from the mapping rows of the whole shop, not just those of the
// edited title. It does not catch failures itself, so callers wrap it in RunShowingFailure. It has
// to run again after a change of shop or a save.
void TMinisterHeadShipBrowseEdiTForm::BuildMappable() {
  TClientDataSet taken;
  taken.SetData(THeadShipRuleClient().GetAllMinisterHeadShipByShopID(Shop()));
  FMappable = MappableHeadShips(taken);
}

// Loads the title and its mapping for the chosen shop, dropping what the two datasets held before.
// FMappable is left as it is; whoever changes the shop or saves rebuilds it first.
void TMinisterHeadShipBrowseEdiTForm::SetID(const QString& aID) {
  FID = aID.trimmed();
  // Temporary keys restart with each load, as the rows that carried the earlier ones are replaced.
  FTempKey = -10000;
  RunShowingFailure([this] {
    FTitle->SetData(THeadShipRuleClient().GetHeadShipByID(FID));
    FMapping->SetData(THeadShipRuleClient().GetMinisterHeadShipByID(FID, Shop()));
    // The load above runs for an empty id too, so the new row is appended to a dataset that is
    // already open. Posting the defaults counts as a change, so a new title has something to send
    // even before its mapping is touched.
    if (FID.isEmpty()) {
      FTitle->Append();
      SetMinisterHeadShipDefaults(*FTitle);
      FTitle->Post();
    }
  });
  // Mapping rows take the title's id at the moment they are added, so for a new title the buttons
  // wait until IdLeft has accepted an id.
  btnRight->setEnabled(!FID.isEmpty());
  btnLeft->setEnabled(!FID.isEmpty());
  ShowTitle();
  ShowLists();
  LockShop();
}

void TMinisterHeadShipBrowseEdiTForm::ShowTitle() {
  edtID->setText(FieldText(*FTitle, "F_ID").trimmed());
  edtName->setText(FieldText(*FTitle, "F_NAME").trimmed());
  edtOrder->setText(FieldText(*FTitle, "F_ORDERINDEX").trimmed());
  chkAvailable->setChecked(FieldText(*FTitle, "F_AVAILABLE").trimmed() == QStringLiteral("1"));
}

// Rebuilds both lists from FMappable and FMapping in their own order. MoveRight depends on this: a
// row number in lstLeft is also the index in FMappable.
void TMinisterHeadShipBrowseEdiTForm::ShowLists() {
  lstLeft->clear();
  for (const QString& id : FMappable) lstLeft->addItem(HeadShipName(id));
  lstRight->clear();
  for (int r = 0; FMapping->Active() && r < FMapping->RecordCount(); ++r)
    lstRight->addItem(HeadShipName(FMapping->ValueAt(r, FMapping->FieldByName(QStringLiteral("F_HEADSHIPID"))->Index()).toString()));
}

// While mapping changes are unsaved the shop cannot change.
void TMinisterHeadShipBrowseEdiTForm::LockShop() {
  // ChangeCount drops to 0 after a fresh load or MergeChangeLog, which is what unlocks the
  // chooser. The text put into edtShop also serves ChooseShop as its record of the shop in force.
  const bool locked = FMapping->Active() && FMapping->ChangeCount() > 0;
  edtShop->setText(Shop());
  edtShop->setToolTip(QStringLiteral(u"请先保存") + Shop() + QStringLiteral(u"店数据在操作其他店数据"));
  edtShop->setVisible(locked);
  cbbShop->setVisible(!locked);
}

// Does nothing while no title is loaded. The first keystroke puts the posted row into edit state
// and later ones reuse that state; NameLeft or Save posts it. An int value is stored as an
// integer, anything else as text.
void TMinisterHeadShipBrowseEdiTForm::WriteTitle(const char* aField, const QVariant& aValue) {
  if (!FTitle->Active() || FTitle->IsEmpty()) return;
  RunShowingFailure([&] {
    if (FTitle->State() == dsBrowse) FTitle->Edit();
    TField* f = FTitle->FieldByName(QString::fromLatin1(aField));
    if (aValue.typeId() == QMetaType::Int) f->SetAsInteger(aValue.toInt()); else f->SetAsString(aValue.toString());
  });
}

// Decides what a typed id means for a new title: unused, it opens the mapping buttons; belonging
// to a staff title, it is refused; belonging to a recommending title, the window switches to
// editing that one.
void TMinisterHeadShipBrowseEdiTForm::IdLeft() {
  const QString id = edtID->text().trimmed();
  if (id.isEmpty()) {
    edtID->setFocus();
    return;
  }
  // A title that was loaded by id is not looked up again.
  if (!FID.isEmpty()) return;
  TClientDataSet found;
  if (!RunShowingFailure([&] { found.SetData(THeadShipRuleClient().GetHeadShipByID(id)); })) return;
  if (found.IsEmpty()) {
    btnRight->setEnabled(true);
    btnLeft->setEnabled(true);
    return;
  }
  if (FieldText(found, "F_TYPE").trimmed().toInt() != MinisterHeadShipType) {
    AppMessageBox(QStringLiteral(u"推荐编号和员工职务编号重复"), AppCaption, MB::ICONINFORMATION);
    edtID->setFocus();
    return;
  }
  // From here FID is set, so the window edits the existing title; the highlighted background of
  // the id tells the user so.
  SetID(id);
  QPalette p = edtID->palette();
  p.setColor(QPalette::Base, palette().color(QPalette::Highlight));
  edtID->setPalette(p);
}

// Warns about a name already in use but does not block; Save makes no such check itself.
void TMinisterHeadShipBrowseEdiTForm::NameLeft() {
  // Posts a pending edit first, so that the change count below includes the name just typed.
  RunShowingFailure([this] { FTitle->CheckBrowseMode(); });
  if (FTitle->ChangeCount() == 0 && FMapping->ChangeCount() == 0) return;
  if (HeadShipNameTaken(edtName->text(), FieldText(*FTitle, "F_ID").trimmed()))
    AppMessageBox(QStringLiteral(u"错误！该职务名已经存在！"), AppCaption, MB::ICONINFORMATION);
}

void TMinisterHeadShipBrowseEdiTForm::MoveRight() {
  const QString minister = edtID->text().trimmed();
  QList<int> rows;
  for (QListWidgetItem* item : lstLeft->selectedItems()) rows << lstLeft->row(item);
  // Highest row first, so that removing an entry from FMappable does not shift the ones still to
  // come. With rows 1 and 3 selected, 3 goes first and 1 still points at the same title; the other
  // way round, the old row 3 would have become 2.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  RunShowingFailure([&] {
    for (int row : rows) {
      const QString id = FMappable.value(row);
      if (id.isEmpty()) continue;
      FMapping->Append();
      // A provisional negative key that counts up from -10000 (-10000, -9999 and so on), which
      // keeps rows added since the last load distinct. Save runs AssignAutoIDs over the dataset
      // before taking the delta.
      FMapping->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(FTempKey++);
      FMapping->FieldByName(QStringLiteral("F_MINISTERHEADSHIPID"))->SetAsString(minister);
      if (!Shop().isEmpty()) FMapping->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(Shop());
      FMapping->FieldByName(QStringLiteral("F_HEADSHIPID"))->SetAsString(id);
      FMapping->Post();
      FMappable.removeAt(row);
    }
  });
  ShowLists();
  LockShop();
}

void TMinisterHeadShipBrowseEdiTForm::MoveLeft() {
  QList<int> rows;
  for (QListWidgetItem* item : lstRight->selectedItems()) rows << lstRight->row(item);
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  // The names are read before anything is deleted, and each row is then found through its title
  // id, so the order of rows in FMapping does not matter here.
  QStringList names;
  for (int row : rows) names << lstRight->item(row)->text();
  RunShowingFailure([&] {
    for (const QString& name : names) {
      const QString id = HeadShipIdByName(name);
      if (id.isEmpty() || !FMapping->Locate(QStringLiteral("F_HEADSHIPID"), Variant(id))) continue;
      FMapping->Delete();
      // The title becomes free again in this shop; the test keeps it from being listed twice.
      if (!FMappable.contains(id)) FMappable << id;
    }
  });
  ShowLists();
  LockShop();
}

void TMinisterHeadShipBrowseEdiTForm::ChooseShop(const QString& aShopID) {
  // With unsaved mapping changes the switch is refused and the chooser goes back to the shop noted
  // in edtShop. An id that is not in the box gives -1 from findData, which max turns into the
  // first entry.
  if (FMapping->Active() && FMapping->ChangeCount() > 0) {
    cbbShop->setCurrentIndex(std::max(0, cbbShop->findData(edtShop->text())));
    LockShop();
    edtShop->setFocus();
    return;
  }
  cbbShop->setCurrentIndex(std::max(0, cbbShop->findData(aShopID)));
  RunShowingFailure([this] {
    BuildMappable();
    // Uses the typed id rather than FID, so a new title whose id is already entered is covered as
    // well. Pending edits in FTitle survive the change of shop.
    FMapping->SetData(THeadShipRuleClient().GetMinisterHeadShipByID(edtID->text().trimmed(), Shop()));
  });
  ShowLists();
  LockShop();
}

// Checks the entries, posts both datasets, sends their deltas together and reloads. A failure on
// the way returns with the change logs intact, so the user can correct the input and save again.
void TMinisterHeadShipBrowseEdiTForm::Save() {
  if (edtID->text().trimmed().isEmpty()) {
    AppMessageBox(QStringLiteral(u"请输入推荐职务编号！"), AppCaption, MB::ICONINFORMATION);
    edtID->setFocus();
    return;
  }
  if (edtName->text().trimmed().isEmpty()) {
    AppMessageBox(QStringLiteral(u"请输入推荐职务名称！"), AppCaption, MB::ICONINFORMATION);
    edtName->setFocus();
    return;
  }
  Variant title, mapping;
  const bool ready = RunShowingFailure([&] {
    FTitle->CheckBrowseMode();
    if (FTitle->ChangeCount() > 0) title = FTitle->Delta();
    // A mapping row still being entered without a staff title is dropped instead of posted.
    if (FMapping->State() != dsBrowse && FieldText(*FMapping, "F_HEADSHIPID").trimmed().isEmpty()) FMapping->Cancel();
    // Runs before Delta is taken, so that the delta carries the assigned ids.
    AssignAutoIDs(FMapping.get(), MinisterMappingKind, 1);
    FMapping->CheckBrowseMode();
    if (FMapping->ChangeCount() > 0) mapping = FMapping->Delta();
  });
  // A variant stays empty when its dataset has no changes; if both are empty there is nothing to
  // send.
  if (!ready || (title.isEmptyOrNull() && mapping.isEmptyOrNull())) return;
  int errors = 0;
  QString message;
  if (!RunShowingFailure([&] { THeadShipRuleClient().SaveMinisterHeadship(title, mapping, errors, message); })) return;
  // A positive count and -1 both mean that the save failed.
  if (errors > 0 || errors == -1) {
    AppMessageBox(QStringLiteral(u"保存失败请检查! 编号是否重复 ") + message, AppCaption, MB::ICONERROR);
    edtID->setFocus();
    return;
  }
  // Turns the saved rows into the new baseline, so the change counts are 0 again and the same
  // changes are not sent twice.
  FTitle->MergeChangeLog();
  FMapping->MergeChangeLog();
  if (Saved) Saved();
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  RunShowingFailure([] { ReloadSharedHeadShips(); });
  RunShowingFailure([this] { BuildMappable(); });
  // An existing title is read back from the server. For a new one FID is still empty, so the
  // window returns blank, ready for the next title.
  SetID(FID);
}

// ---- TMinisterHeadShipBrowseForm ----

TMinisterHeadShipBrowseForm::TMinisterHeadShipBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FTitles(std::make_unique<TClientDataSet>(QStringLiteral("cdsMinisterHeadShip"))),
      FMappings(std::make_unique<TClientDataSet>(QStringLiteral("cdsMapping"))) {
  setObjectName(QStringLiteral("MinisterHeadShipBrowseForm"));
  setWindowTitle(QStringLiteral(u"推荐职务管理"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top);
  for (auto [b, text] : {std::pair{&btnAdd, u"新增(&A)"}, std::pair{&btnEdit, u"修改(&E)"},
                         std::pair{&btnDelete, u"删除(&D)"}, std::pair{&btnRefresh, u"刷新(&F)"},
                         std::pair{&btnClose, u"返回(&R)"}}) {
    *b = new QPushButton(QString::fromUtf16(text), this);
    top->addWidget(*b);
  }
  top->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  cbbShop = new QComboBox(this);
  top->addWidget(cbbShop);
  top->addStretch();
  FillShops(cbbShop, false);
  StartOnCurrentShop(cbbShop);
  // The calculated columns are added before the first load and filled by OnCalcFields from the row
  // itself and from FMappings.
  FTitles->AddField(QStringLiteral("F_MAPPEDNAMES"), ftString, 500, fkCalculated);
  FTitles->AddField(QStringLiteral("F_AVAILABLETEXT"), ftString, 2, fkCalculated);
  FTitles->OnCalcFields = [this](TClientDataSet* d) {
    d->FieldByName(QStringLiteral("F_MAPPEDNAMES"))->SetAsString(MappedHeadShipNames(*FMappings, FieldText(*d, "F_ID").trimmed()));
    d->FieldByName(QStringLiteral("F_AVAILABLETEXT"))->SetAsString(FieldText(*d, "F_AVAILABLE").trimmed() == QStringLiteral("1")
                                                                     ? QStringLiteral(u"√") : QString());
  };
  grid = new QTableView(this);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FModel = CountedList(this, root, grid, FTitles.get(), lblCount);
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                      {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                      {QStringLiteral("F_MAPPEDNAMES"), QStringLiteral(u"映射的职员职务")},
                      {QStringLiteral("F_ORDERINDEX"), QStringLiteral(u"顺序")},
                      {QStringLiteral("F_AVAILABLETEXT"), QStringLiteral(u"是否可用")}});
  grid->setModel(FModel);
  new TDataSetSelectionSync(grid, FModel);
  // The default editor lives on the stack for the length of the modal call. Its Saved callback
  // refreshes this list while the dialog is still open.
  ShowEdit = [this](const QString& aID) {
    TMinisterHeadShipBrowseEdiTForm form(this);
    form.Saved = [this] { LoadData(); };
    if (!aID.isEmpty()) form.SetID(aID);
    form.exec();
  };
  connect(btnAdd, &QPushButton::clicked, this, [this] { AddRecord(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditRecord(); });
  connect(grid, &QTableView::doubleClicked, this, [this] { EditRecord(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteRecord(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadData(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(cbbShop, &QComboBox::activated, this, [this] { LoadData(); });
  LoadData();
}

// The datasets are members and are destroyed before the base class deletes the child grid, so the
// model lets go of them first.
TMinisterHeadShipBrowseForm::~TMinisterHeadShipBrowseForm() { FModel->SetDataSet(nullptr); }

void TMinisterHeadShipBrowseForm::LoadData() {
  RunShowingFailure([this] {
    // Mappings come first, because the calculated column of FTitles looks its names up in them.
    FMappings->SetData(THeadShipRuleClient().GetAllMinisterHeadShip(cbbShop->currentData().toString()));
    FTitles->SetData(THeadShipRuleClient().GetAllHeadShipBytype(MinisterHeadShipType, true));
  });
  FModel->Refresh();
  lblCount->setText(QStringLiteral(u"合计:%1").arg(FTitles->Active() ? FTitles->RecordCount() : 0));
}

void TMinisterHeadShipBrowseForm::AddRecord() {
  if (ShowEdit) ShowEdit(QString());
  // The editor may have saved several titles before it closed, so the shared titles and the list
  // are reloaded whatever its outcome.
  RunShowingFailure([] { ReloadSharedHeadShips(); });
  LoadData();
}

void TMinisterHeadShipBrowseForm::EditRecord() {
  if (!FTitles->Active() || FTitles->IsEmpty()) return;
  if (ShowEdit) ShowEdit(FieldText(*FTitles, "F_ID").trimmed());
  RunShowingFailure([] { ReloadSharedHeadShips(); });
  LoadData();
}

void TMinisterHeadShipBrowseForm::DeleteRecord() {
  if (!FTitles->Active() || FTitles->IsEmpty()) {
    AppMessageBox(QStringLiteral(u"没有可删除的数据！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  // "No" is the default button, so a stray Enter does not delete.
  if (AppMessageBox(QStringLiteral(u"您真的要删除[") + FieldText(*FTitles, "F_NAME").trimmed() + QStringLiteral(u"]推荐职务吗？"),
                    AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  QString message;
  bool deleted = false;
  // Two kinds of failure are told apart: an exception is shown by RunShowingFailure, while a
  // refusal by the server comes back as false with its message.
  if (!RunShowingFailure([&] { deleted = THeadShipRuleClient().DeleteMinisterHeadShipIDByID(FieldText(*FTitles, "F_ID").trimmed(), message); }))
    return;
  if (!deleted) {
    AppMessageBox(QStringLiteral(u"删除失败!") + message, AppCaption, MB::ICONERROR);
    return;
  }
  LoadData();
}
