/*
 * Builds the common window and runs the load, edit and save cycle over a dataset that the subclass
 * hands to Setup. Setup has to come before Load, Add, DeleteRow or Save, because these use the
 * rows, the model and the two callbacks without testing for them. Edits gather in the dataset's
 * change log until Save passes its delta to the saver, and the log is merged only when the saver
 * reports no errors. The virtual hooks NewRow, RowChanged and AfterLoad let the subclass join in
 * at fixed points of that cycle.
 */
#include "rotation/time_settings_form.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "foundation/data_set_model.h"
#include "platform/message_box_host.h"

namespace {
const QString TimeSettingsCaption = QStringLiteral("岚舟软件提示");
}

TTimeSettingsForm::TTimeSettingsForm(const QString& caption, QWidget* aOwner) : TBaseForm(aOwner) {
  setWindowTitle(caption);
  auto* root = new QVBoxLayout(this);
  FInputs = new QHBoxLayout();
  root->addLayout(FInputs);
  auto* commands = new QHBoxLayout();
  root->addLayout(commands);
  commands->addWidget(new QLabel(QStringLiteral("店号"), this));
  cbShop = new TCheckComboBox(this);
  commands->addWidget(cbShop);
  // The pairs hold the addresses of the button members, so the loop can create each button and
  // store it in its member.
  for (auto [b, text] : {std::pair{&btnAdd, "新增(&A)"}, std::pair{&btnDelete, "删除(&D)"}, std::pair{&btnSave, "保存(&S)"},
                         std::pair{&btnRefresh, "刷新(&R)"}, std::pair{&btnReturn, "返回(&C)"}}) {
    *b = new QPushButton(QString::fromUtf8(text), this);
    commands->addWidget(*b);
  }
  btnSave->setObjectName(QStringLiteral("bbtnSave"));
  commands->addStretch();
  pnlHint = new QFrame(this);
  auto* hl = new QHBoxLayout(pnlHint);
  lblHint = new QLabel(QStringLiteral("恭喜,保存成功"), pnlHint);
  hl->addWidget(lblHint);
  pnlHint->hide();
  root->addWidget(pnlHint);
  grid = new QTableView(this);
  root->addWidget(grid, 1);
  FillShopCheckCombo(cbShop);
  connect(btnAdd, &QPushButton::clicked, this, [this] { Add(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteRow(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { Load(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
}

TTimeSettingsForm::~TTimeSettingsForm() { ReleaseRows(); }

// Can run twice, from the subclass destructor and again from the base one; the second pass only
// repeats the detachment. Disconnecting comes first, so that a row change during the detachment no
// longer reaches RowChanged.
void TTimeSettingsForm::ReleaseRows() {
  if (!FModel) return;
  FModel->disconnect(this);
  FModel->SetDataSet(nullptr);
  FRows = nullptr;
}

void TTimeSettingsForm::Setup(TClientDataSet* rows, std::function<Variant(const QString&)> read,
                              std::function<void(const Variant&, int&, QString&)> save) {
  FRows = rows;
  FRead = std::move(read);
  FSave = std::move(save);
  FModel = new TDataSetModel(rows, this);
  grid->setModel(FModel);
  new TDataSetSelectionSync(grid, FModel);
  connect(FModel, &TDataSetModel::currentRowChanged, this, [this](int) { RowChanged(); });
}

void TTimeSettingsForm::CountRows() {
  // The label is made on the first call. The other methods test lblCount before counting, so a
  // window that does not call this itself gets no count.
  if (!lblCount) {
    lblCount = new QLabel(this);
    layout()->addWidget(lblCount);
  }
  lblCount->setText(QStringLiteral("合计:") + QString::number(FRows && FRows->Active() ? FRows->RecordCount() : 0));
}

void TTimeSettingsForm::Caption(std::initializer_list<std::pair<const char*, const char*>> captions) {
  for (const auto& [name, caption] : captions)
    if (TField* f = FRows->FindField(QLatin1String(name))) f->SetDisplayLabel(QString::fromUtf8(caption));
}

void TTimeSettingsForm::Load() {
  FRows->SetData(FRead(TAppInfo::GetShopID(cbShop)));
  // Captions and display texts must be on the fields before the model refreshes the grid from
  // them.
  if (FRows->Active()) AfterLoad();
  FModel->Refresh();
  if (lblCount) CountRows();
  RowChanged();
}

void TTimeSettingsForm::Add() {
  if (!FRows->Active()) return;
  FRows->Append();
  FRows->FieldByName(QStringLiteral("F_ID"))->SetAsString(GetNewStringIDByShop(132));
  if (!CurrentShopID.isEmpty()) FRows->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  // The row is still being inserted here, so the subclass can fill fields without calling Edit or
  // Post.
  NewRow();
  FRows->Post();
  if (lblCount) CountRows();
  RowChanged();
}

void TTimeSettingsForm::DeleteRow() {
  // The row leaves only the local dataset; the server learns of it with the next Save.
  if (FRows->Active() && !FRows->IsEmpty()) FRows->Delete();
  if (lblCount) CountRows();
  RowChanged();
}

void TTimeSettingsForm::Save() {
  if (!FRows->Active()) return;
  // Posts a row still being edited, otherwise its values would be missing from the change count
  // and the delta.
  FRows->CheckBrowseMode();
  if (FRows->ChangeCount() == 0) {
    AppMessageBox(QStringLiteral("没有需要保存的数据!"), TimeSettingsCaption, MB::ICONINFORMATION);
    return;
  }
  int errors = 0;
  QString message;
  FSave(FRows->Delta(), errors, message);
  // On failure the change log stays as it is, so the same changes can be saved again.
  if (errors != 0) {
    AppMessageBox(QStringLiteral("保存失败:") + message, TimeSettingsCaption, MB::ICONINFORMATION);
    return;
  }
  // Without this the next Save would send the changes already stored once more.
  FRows->MergeChangeLog();
  ShowPanelHint(pnlHint, Qt::red, 1000);
}
