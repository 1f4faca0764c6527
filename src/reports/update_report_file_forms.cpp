/*
 * Manages report files that are to be sent to chosen client machines. The list dialog reads all
 * files and all targets at once and filters the targets to the current file; adding or editing
 * opens the editor, and the list is read again when that closes. The editor holds the file record,
 * its targets and the machines still available in client datasets, moves machines between the two
 * lists, and sends just the logged changes on saving. Grid models borrow these datasets, so they
 * are detached before a dataset is reloaded or freed.
 */
#include "reports/update_report_file_forms.h"

#include <QColor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_column_filter.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "platform/zarn_des.h"
#include "proxies/members/update_report_file_rule_client.h"
#include "reports/engines/report_files.h"

namespace {

const QString FilesCaption = QStringLiteral("岚舟软件提示");

void Inform(const QString& aText) { AppMessageBox(aText, FilesCaption, MB::OK | MB::ICONINFORMATION); }

// Grid and model become children of aParent, and the model comes back through aModel so that the
// caller can attach a dataset later. Editing is shut off twice, in the model and in the grid's
// triggers.
QTableView* ReadOnlyGrid(QWidget* aParent, TDataSetModel*& aModel, std::vector<std::pair<QString, QString>> aColumns) {
  auto* grid = new QTableView(aParent);
  aModel = new TDataSetModel(aParent);
  aModel->SetReadOnly(true);
  aModel->SetColumns(std::move(aColumns));
  grid->setModel(aModel);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The callers work on the dataset's current row, so the grid's selection has to be tied to it.
  new TDataSetSelectionSync(grid, aModel);
  return grid;
}

// Gives a new record its layout, since no server data supplies one. Every field but F_FILEPATH is
// required. Closing and clearing first lets it run again on the same dataset, as happens after a
// new file is saved.
void CreateFileRecord(TClientDataSet* d) {
  d->Close();
  d->FieldDefs().Clear();
  d->FieldDefs().Add(QStringLiteral("F_ID"), ftWideString, 40, true);
  d->FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime, 0, true);
  d->FieldDefs().Add(QStringLiteral("F_FILE"), ftBlob, 0, true);
  d->FieldDefs().Add(QStringLiteral("F_FILENAME"), ftWideString, 50, true);
  d->FieldDefs().Add(QStringLiteral("F_FILEPATH"), ftWideString, 200);
  d->FieldDefs().Add(QStringLiteral("F_USERID"), ftWideString, 50, true);
  d->FieldDefs().Add(QStringLiteral("F_INDEX"), ftInteger, 0, true);
  d->CreateDataSet();
}

// Fields that the dataset lacks are skipped, so the labels fit both a created and a loaded record.
void LabelFile(TClientDataSet* d) {
  const std::pair<const char*, const char16_t*> labels[] = {
      {"F_ID", u"编号"},       {"F_DATETIME", u"日期"}, {"F_FILE", u"文件"},    {"F_FILENAME", u"报表名称"},
      {"F_FILEPATH", u"报表目录"}, {"F_USERID", u"操作员"}, {"F_INDEX", u"索引"}};
  for (const auto& [field, caption] : labels)
    if (TField* f = d->FindField(QString::fromLatin1(field))) f->SetDisplayLabel(QString::fromUtf16(caption));
}

// The milliseconds since the system started, as the marker of a record.
int TickCount() {
  QElapsedTimer t;
  // The timer must be started before its reference point can be read.
  t.start();
  // The mask keeps 31 bits, so the result is never negative. The count returns to 0 after
  // 2147483648 ms, about 24.9 days, so it is a marker and not a unique key.
  return int(t.msecsSinceReference() & 0x7fffffff);
}

}  // namespace

// ---- the editor -------------------------------------------------------

TUpdateReportFileManageEditForm::TUpdateReportFileManageEditForm(QWidget* aOwner)
    : QDialog(aOwner),
      FFile(std::make_unique<TClientDataSet>(QStringLiteral("cdsReportFile"))),
      FTargets(std::make_unique<TClientDataSet>(QStringLiteral("cdsReportFileCompute"))),
      FAvailable(std::make_unique<TClientDataSet>(QStringLiteral("cdsCompute"))),
      FAll(std::make_unique<TClientDataSet>(QStringLiteral("cdsComputeClone"))),
      FList(std::make_unique<TClientDataSet>(QStringLiteral("cdsComputeList"))) {
  setObjectName(QStringLiteral("UpdateReportFileManageEditForm"));
  setWindowTitle(QStringLiteral("报表升级编辑"));
  auto* root = new QVBoxLayout(this);
  auto* record = new QHBoxLayout;
  root->addLayout(record);
  edtFileName = new QLineEdit(this);
  edtFilePath = new QLineEdit(this);
  edtDateTime = new QLineEdit(this);
  edtUserID = new QLineEdit(this);
  // Date and operator are filled in by the program when a record is made; the user can read but
  // not change them.
  edtDateTime->setEnabled(false);
  edtUserID->setEnabled(false);
  const std::pair<const char16_t*, QLineEdit*> boxes[] = {
      {u"报表名称", edtFileName}, {u"报表目录", edtFilePath}, {u"日期", edtDateTime}, {u"操作员", edtUserID}};
  for (const auto& [caption, edit] : boxes) {
    record->addWidget(new QLabel(QString::fromUtf16(caption), this));
    record->addWidget(edit);
  }
  btnSelectFile = new QPushButton(QStringLiteral("选择文件"), this);
  record->addWidget(btnSelectFile);

  auto* lists = new QHBoxLayout;
  root->addLayout(lists, 1);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral("客户端列表"), this));
  grdCompute = ReadOnlyGrid(this, FAvailableModel,
                            {{QStringLiteral("F_SHOPID"), QStringLiteral("店号")}, {QStringLiteral("F_NAME"), QStringLiteral("客户端")},
                             {QStringLiteral("F_LASTDATETIME"), QStringLiteral("最后时间")}});
  left->addWidget(grdCompute);
  lists->addLayout(left, 1);
  auto* moves = new QVBoxLayout;
  btnAdd = new QPushButton(QStringLiteral(">"), this);
  btnAddAll = new QPushButton(QStringLiteral(">>"), this);
  btnRemove = new QPushButton(QStringLiteral("<"), this);
  btnRemoveAll = new QPushButton(QStringLiteral("<<"), this);
  moves->addStretch();
  for (QPushButton* b : {btnAdd, btnAddAll, btnRemove, btnRemoveAll}) moves->addWidget(b);
  moves->addStretch();
  lists->addLayout(moves);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("升级客户端列表"), this));
  grdReportFileCompute = ReadOnlyGrid(this, FTargetModel,
                                      {{QStringLiteral("F_SHOPID"), QStringLiteral("店号")},
                                       {QStringLiteral("F_COMPUTENAME"), QStringLiteral("客户端")},
                                       {QStringLiteral("F_ISUPGRADED"), QStringLiteral("升级成功")}});
  // The flag is shown as a check box; the model is read-only, so it cannot be ticked here.
  FTargetModel->SetCheckBoxFields({QStringLiteral("F_ISUPGRADED")});
  right->addWidget(grdReportFileCompute);
  lists->addLayout(right, 1);
  // Both grids get column filters. SetID and SaveReportFile clear them again where hidden rows
  // would matter.
  FilterGridByColumns(grdCompute);
  FilterGridByColumns(grdReportFileCompute);

  pnlHint = new QFrame(this);
  auto* hint = new QHBoxLayout(pnlHint);
  hint->addWidget(new QLabel(QStringLiteral("恭喜,保存成功"), pnlHint));
  // Stays hidden until a save succeeds.
  pnlHint->hide();
  root->addWidget(pnlHint);
  auto* buttons = new QHBoxLayout;
  root->addLayout(buttons);
  buttons->addStretch();
  bbtnSave = new QPushButton(QStringLiteral("保存(&S)"), this);
  bbtnSave->setObjectName(QStringLiteral("bbtnSave"));
  bbtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  buttons->addWidget(bbtnSave);
  buttons->addWidget(bbtnReturn);

  connect(btnSelectFile, &QPushButton::clicked, this, &TUpdateReportFileManageEditForm::SelectReportFile);
  // The first flag moves all rows or the chosen ones, the second gives the direction.
  connect(btnAdd, &QPushButton::clicked, this, [this] { MoveComputes(false, true); });
  connect(btnAddAll, &QPushButton::clicked, this, [this] { MoveComputes(true, true); });
  connect(btnRemove, &QPushButton::clicked, this, [this] { MoveComputes(false, false); });
  connect(btnRemoveAll, &QPushButton::clicked, this, [this] { MoveComputes(true, false); });
  // A double click does the same as the single-arrow button beside that list.
  connect(grdCompute, &QTableView::doubleClicked, this, [this] { MoveComputes(false, true); });
  connect(grdReportFileCompute, &QTableView::doubleClicked, this, [this] { MoveComputes(false, false); });
  connect(bbtnSave, &QPushButton::clicked, this, &TUpdateReportFileManageEditForm::SaveReportFile);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  // textEdited comes from typing, not from setText. ShowRecord can therefore fill the boxes
  // without TakeEdits putting the record into edit state.
  for (QLineEdit* e : {edtFileName, edtFilePath})
    connect(e, &QLineEdit::textEdited, this, [this] { TakeEdits(); });

  // The machines are read from the server once per dialog; each later SetID rebuilds its lists
  // from this copy.
  LoadComputeList();
  // Starting value of the counter that MoveComputes hands over for new target rows. SaveReportFile
  // runs AssignAutoIDsByShop over them before they are sent.
  FIncAutoId = -10000;
}

// The datasets are members and are freed before QDialog deletes its child models, so the models
// have to let go of them here.
TUpdateReportFileManageEditForm::~TUpdateReportFileManageEditForm() {
  FAvailableModel->SetDataSet(nullptr);
  FTargetModel->SetDataSet(nullptr);
}

void TUpdateReportFileManageEditForm::LoadComputeList() {
  TUpdateReportFileRuleClient rule;
  FList->SetData(rule.GetComputeList());
}

// Must be called before the dialog is shown, as the constructor loads no record. An id opens that
// file; an empty one starts a new record, and SaveReportFile uses this to begin the next file.
// ShowRecord comes last because it copies the finished record into the boxes.
void TUpdateReportFileManageEditForm::SetID(const QString& aId) {
  FID = aId;
  if (!aId.isEmpty()) {
    LoadReportFile(aId);
  } else {
    LoadReportFile(QString());
    AppendNewReportFile();
    // Filters typed for the previous file would hide machines from the new one, so both the grids'
    // and the datasets' filters are dropped.
    for (QTableView* g : {grdCompute, grdReportFileCompute}) TGridColumnFilter::Of(g)->Clear();
    for (TClientDataSet* d : {FAvailable.get(), FTargets.get()}) {
      d->SetFiltered(false);
      d->SetFilter(QString());
    }
  }
  ShowRecord();
}

// Fills the file and its targets, from the server or as empty layouts, then rebuilds the available
// machines. The models are detached first, so that the grids do not follow datasets while they are
// being replaced.
void TUpdateReportFileManageEditForm::LoadReportFile(const QString& aId) {
  FAvailableModel->SetDataSet(nullptr);
  FTargetModel->SetDataSet(nullptr);
  FTargets->SetFiltered(false);
  FTargets->SetFilter(QString());
  if (!aId.isEmpty()) {
    TUpdateReportFileRuleClient rule;
    FFile->SetData(rule.GetUpdateReportFileById(aId));
    // The same six fields that CreateFileRecord marks are required on a loaded record too.
    for (const char* name : {"F_ID", "F_DATETIME", "F_FILE", "F_FILENAME", "F_USERID", "F_INDEX"})
      if (TField* f = FFile->FindField(QString::fromLatin1(name))) f->Required = true;
    FTargets->SetData(rule.GetUpdateReportFileComputeByPId(aId));
  } else {
    CreateFileRecord(FFile.get());
    report_files::CreateTargets(FTargets.get());
  }
  LabelFile(FFile.get());
  // Needs the targets already in place, because the available list is built against them.
  BuildComputeList();
  FTargetModel->SetDataSet(FTargets.get());
}

// Turns the server's machine list into FAll with readable names, then derives FAvailable from FAll
// and FTargets. FAll stays complete, so MoveBack can look a machine up there when it leaves the
// targets.
void TUpdateReportFileManageEditForm::BuildComputeList() {
  report_files::CreateComputes(FAll.get());
  const QString key = SettingsKey();
  for (FList->First(); FList->Active() && !FList->Eof(); FList->Next()) {
    const QString stored = FList->FieldByName(QStringLiteral("F_NAME"))->AsString();
    QString shop, name;
    // The catch sits inside the loop, so a name that cannot be decrypted affects its own row and
    // the rest are still read.
    try {
      std::tie(shop, name) = report_files::SplitComputeName(TWexoSystem::ZarnDecry(stored, key));
    } catch (const EZarnDesError&) {
      // A name the list holds in plain text, with its shop beside it.
      name = stored;
      if (TField* f = FList->FindField(QStringLiteral("F_SHOPID"))) shop = f->AsString();
    }
    FAll->Append();
    FAll->FieldByName(QStringLiteral("F_ID"))->SetAsString(FList->FieldByName(QStringLiteral("F_ID"))->AsString());
    FAll->FieldByName(QStringLiteral("F_NAME"))->SetAsString(name);
    FAll->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(shop);
    // A machine without a last time keeps a null there instead of a made-up date.
    if (TField* f = FList->FindField(QStringLiteral("F_LASTDATETIME")); f && !f->IsNull())
      FAll->FieldByName(QStringLiteral("F_LASTDATETIME"))->SetValue(f->Value());
    FAll->Post();
  }
  report_files::BuildAvailable(FAll.get(), FTargets.get(), FAvailable.get());
  FAvailableModel->SetDataSet(FAvailable.get());
}

// Leaves the new row in insert state on purpose: the file, its name and its path are still to come
// from UseFile and TakeEdits, and posting now would miss required fields.
void TUpdateReportFileManageEditForm::AppendNewReportFile() {
  FFile->Append();
  // The id is fixed before saving, since the targets need it as their link to the file while they
  // are being chosen.
  FFile->FieldByName(QStringLiteral("F_ID"))->SetAsString(GetNewStringIDByShop(160));
  FFile->FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
  FFile->FieldByName(QStringLiteral("F_USERID"))->SetAsString(LoginUserName);
  FFile->FieldByName(QStringLiteral("F_INDEX"))->SetAsInteger(TickCount());
}

// Copies the record into the boxes, never the other way. A missing field, a closed dataset or an
// empty one gives a blank box.
void TUpdateReportFileManageEditForm::ShowRecord() {
  const auto text = [&](const char* aField) {
    TField* f = FFile->FindField(QString::fromLatin1(aField));
    return f && FFile->Active() && !FFile->IsEmpty() ? f->DisplayText() : QString();
  };
  edtFileName->setText(text("F_FILENAME"));
  edtFilePath->setText(text("F_FILEPATH"));
  edtDateTime->setText(text("F_DATETIME"));
  edtUserID->setText(text("F_USERID"));
}

// Runs on each keystroke and writes both boxes, whichever was typed in. Nothing is posted here;
// that waits for CheckBrowseMode in SaveReportFile.
void TUpdateReportFileManageEditForm::TakeEdits() {
  if (!FFile->Active() || FFile->IsEmpty()) return;
  // A new record is already in insert state and is written on as it is; a loaded or saved one has
  // to enter edit state first.
  if (FFile->State() != dsEdit && FFile->State() != dsInsert) FFile->Edit();
  FFile->FieldByName(QStringLiteral("F_FILENAME"))->SetAsString(edtFileName->text());
  FFile->FieldByName(QStringLiteral("F_FILEPATH"))->SetAsString(edtFilePath->text());
}

void TUpdateReportFileManageEditForm::SelectReportFile() {
  const QString file =
      TMessageBoxHost::Current().OpenFileName(this, QString(), QString(), QStringLiteral("报表文件|*.fr*|所有文件|*.*"));
  // An empty name means the dialog was cancelled, and the record stays as it was.
  if (!file.isEmpty()) UseFile(file);
}

// Takes a file into the record without the dialog, so it can also be called with a known path. The
// size is checked before the file is opened, and both refusals leave the record untouched.
void TUpdateReportFileManageEditForm::UseFile(const QString& aFileName) {
  const QFileInfo info(aFileName);
  if (!report_files::SizeAllowed(info.size(), SystemParameter.FileManageSize)) {
    Inform(QStringLiteral("文件超过设定大小,请重新选择!"));
    return;
  }
  QFile in(aFileName);
  if (!in.open(QIODevice::ReadOnly)) {
    AppError(in.errorString());
    return;
  }
  // The whole file is held in memory and stored as the blob, which the size limit above keeps
  // within bounds.
  const QByteArray bytes = in.readAll();
  if (FFile->State() != dsEdit && FFile->State() != dsInsert) FFile->Edit();
  FFile->FieldByName(QStringLiteral("F_FILE"))->SetAsBytes(bytes);
  FFile->FieldByName(QStringLiteral("F_FILENAME"))->SetAsString(info.fileName());
  // FilePath may give no value for a folder. The path already in the record then stays, and the
  // user can type one.
  if (const auto path = report_files::FilePath(WexoAppPath(), info.absolutePath()))
    FFile->FieldByName(QStringLiteral("F_FILEPATH"))->SetAsString(*path);
  // The name and path were set in the record, so the boxes have to be filled again.
  ShowRecord();
}

// Serves all four arrows and both double clicks. Changes stay in the client datasets until the
// file is saved.
void TUpdateReportFileManageEditForm::MoveComputes(bool aAll, bool aToTargets) {
  // New targets are linked to the file by this id; without a record it is empty.
  const QString fileId = FFile->Active() && !FFile->IsEmpty() ? FFile->FieldByName(QStringLiteral("F_ID"))->AsString() : QString();
  if (aToTargets)
    report_files::MoveToTargets(FAvailable.get(), FTargets.get(), fileId, FIncAutoId, aAll);
  else
    report_files::MoveBack(FTargets.get(), FAvailable.get(), FAll.get(), aAll);
}

// Posts what is pending, sends the changes of file and targets in one call and then either settles
// the record or starts the next. The change logs are merged only after success, so a failed save
// keeps its changes and can be tried again.
void TUpdateReportFileManageEditForm::SaveReportFile() {
  // The filters go first, so that the count, the ids and the changes below cover targets that the
  // grid was hiding.
  TGridColumnFilter::Of(grdReportFileCompute)->Clear();
  FTargets->SetFiltered(false);
  FTargets->SetFilter(QString());
  if (FTargets->RecordCount() == 0) {
    Inform(QStringLiteral("请选择需要升级的客户端再保存~！"));
    return;
  }
  try {
    // Posts rows still in edit or insert state, since the changes to be sent are taken from posted
    // rows. A refusal, such as an empty required field, ends in the catch below.
    FFile->CheckBrowseMode();
    FTargets->CheckBrowseMode();
    // Has to run before Delta() is taken, or the rows would be sent without their final ids.
    AssignAutoIDsByShop(FTargets.get(), 161, 2, CurrentShopID);
    // Null stands for no change in that dataset. With only a target moved, file is null and
    // targets is not; with both null there is nothing to send, and the method returns without a
    // message.
    const Variant file = FFile->ChangeCount() > 0 ? FFile->Delta() : Variant::Null();
    const Variant targets = FTargets->ChangeCount() > 0 ? FTargets->Delta() : Variant::Null();
    if (file.isNull() && targets.isNull()) return;
    int errors = 0;
    QString message;
    {
      TUpdateReportFileRuleClient rule;
      rule.Save(file, targets, errors, message);
    }
    // A positive count and -1 both mean failure, and 0 means saved.
    if (errors > 0 || errors == -1) {
      Inform(QStringLiteral("有错误产生，请检查！") + message);
      return;
    }
  } catch (const std::exception& e) {
    AppError(QString::fromUtf8(e.what()));
    return;
  }
  ShowPanelHint(pnlHint, QColor(Qt::red), 1000);
  // An existing file stays open. Merging makes the saved state the new base, so the next save
  // sends later changes alone.
  if (!FID.isEmpty()) {
    FFile->MergeChangeLog();
    FTargets->MergeChangeLog();
  } else {
    // After a new file the editor is set up for another one, with a fresh id and empty targets.
    SetID(QString());
  }
}

// ---- the list ---------------------------------------------------------

TUpdateReportFileManageForm::TUpdateReportFileManageForm(QWidget* aOwner)
    : QDialog(aOwner),
      FFiles(std::make_unique<TClientDataSet>(QStringLiteral("cdsUpdateFileList"))),
      FTargets(std::make_unique<TClientDataSet>(QStringLiteral("cdsUpdateFileComputeList"))) {
  setObjectName(QStringLiteral("UpdateReportFileManageForm"));
  setWindowTitle(QStringLiteral("报表升级管理"));
  auto* root = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  root->addLayout(buttons);
  bbtnAdd = new QPushButton(QStringLiteral("新增(&A)"), this);
  bbtnEdit = new QPushButton(QStringLiteral("修改(&E)"), this);
  bbtnDelete = new QPushButton(QStringLiteral("删除(&D)"), this);
  bbtnRefresh = new QPushButton(QStringLiteral("刷新(&F)"), this);
  bbtnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  for (QPushButton* b : {bbtnAdd, bbtnEdit, bbtnDelete, bbtnRefresh, bbtnReturn}) buttons->addWidget(b);
  buttons->addStretch();
  grdFiles = ReadOnlyGrid(this, FFileModel,
                          {{QStringLiteral("F_ID"), QStringLiteral("编号")}, {QStringLiteral("F_DATETIME"), QStringLiteral("日期")},
                           {QStringLiteral("F_FILENAME"), QStringLiteral("报表名称")},
                           {QStringLiteral("F_FILEPATH"), QStringLiteral("报表目录")},
                           {QStringLiteral("F_USERID"), QStringLiteral("操作员")}, {QStringLiteral("F_INDEX"), QStringLiteral("索引")}});
  grdTargets = ReadOnlyGrid(this, FTargetModel,
                            {{QStringLiteral("F_COMPUTENAME"), QStringLiteral("客户端")},
                             {QStringLiteral("F_SHOPID"), QStringLiteral("店号")},
                             {QStringLiteral("F_ISUPGRADED"), QStringLiteral("升级成功")}});
  FTargetModel->SetCheckBoxFields({QStringLiteral("F_ISUPGRADED")});
  root->addWidget(grdFiles, 2);
  root->addWidget(grdTargets, 1);
  connect(bbtnAdd, &QPushButton::clicked, this, &TUpdateReportFileManageForm::AddReportFile);
  connect(bbtnEdit, &QPushButton::clicked, this, &TUpdateReportFileManageForm::EditReportFile);
  connect(bbtnDelete, &QPushButton::clicked, this, &TUpdateReportFileManageForm::DeleteReportFile);
  connect(bbtnRefresh, &QPushButton::clicked, this, &TUpdateReportFileManageForm::RefreshReportFileList);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  // Moving to another file row changes the filter of the lower grid and needs no server call.
  connect(FFileModel, &TDataSetModel::currentRowChanged, this, [this] { ShowTargetsOfCurrent(); });
  // Comes after both models exist, because it detaches and attaches their datasets.
  RefreshReportFileList();
  setWindowState(windowState() | Qt::WindowMaximized);
}

// As in the editor, the models would outlive the datasets that are members here.
TUpdateReportFileManageForm::~TUpdateReportFileManageForm() {
  FFileModel->SetDataSet(nullptr);
  FTargetModel->SetDataSet(nullptr);
}

// Reads both levels again and returns to the first file, so the former row is not kept. The models
// are detached while the data is exchanged.
void TUpdateReportFileManageForm::RefreshReportFileList() {
  FFileModel->SetDataSet(nullptr);
  FTargetModel->SetDataSet(nullptr);
  {
    TUpdateReportFileRuleClient rule;
    FFiles->SetData(rule.GetUpdateReportFileList());
    FTargets->SetData(rule.GetUpdateReportFileComputeList());
  }
  FFiles->First();
  FFileModel->SetDataSet(FFiles.get());
  FTargetModel->SetDataSet(FTargets.get());
  // Called directly, so that the targets are filtered even if attaching the model reports no
  // change of row.
  ShowTargetsOfCurrent();
}

// The detail level: the targets of the current file.
void TUpdateReportFileManageForm::ShowTargetsOfCurrent() {
  if (!FTargets->Active()) return;
  const QString id = FFiles->Active() && !FFiles->IsEmpty() ? FFiles->FieldByName(QStringLiteral("F_ID"))->AsString() : QString();
  // The filter is switched off while its text changes and on again after, so the new condition
  // takes effect as a whole.
  FTargets->SetFiltered(false);
  // Quotes in the id are doubled to keep the condition whole: the id A'1 gives F_PID = 'A''1'.
  FTargets->SetFilter(QStringLiteral("F_PID = '") + QString(id).replace(u'\'', QStringLiteral("''")) + u'\'');
  FTargets->SetFiltered(true);
}

// exec() returns when the editor closes. The list is read again whatever happened there, because
// the editor can save several new files in one visit and gives no result back.
void TUpdateReportFileManageForm::RunEditor(const QString& aId) {
  auto* editor = new TUpdateReportFileManageEditForm(this);
  editor->SetID(aId);
  editor->exec();
  RefreshReportFileList();
}

// An empty id makes the editor begin a new record.
void TUpdateReportFileManageForm::AddReportFile() { RunEditor(QString()); }

// Does nothing without a current file; an empty id passed on from here would start a new record
// instead of an edit.
void TUpdateReportFileManageForm::EditReportFile() {
  if (!FFiles->Active() || FFiles->IsEmpty()) return;
  RunEditor(FFiles->FieldByName(QStringLiteral("F_ID"))->AsString());
}

// Deletes on the server first and in the local list after that, so a refusal leaves the row on
// screen.
void TUpdateReportFileManageForm::DeleteReportFile() {
  if (!FFiles->Active() || FFiles->IsEmpty()) return;
  // The second button is the default, so pressing Enter answers no.
  if (AppMessageBox(QStringLiteral("您真的要删除吗？"), FilesCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  bool deleted = false;
  {
    TUpdateReportFileRuleClient rule;
    deleted = rule.DeleteUpdateReportFileById(FFiles->FieldByName(QStringLiteral("F_ID"))->AsString());
  }
  if (!deleted) {
    Inform(QStringLiteral("记录删除失败~！"));
    return;
  }
  FFiles->Delete();
  // The server has already removed the record, so the local deletion must not linger as a pending
  // change.
  FFiles->MergeChangeLog();
  // Another file is now current, or none, and the lower grid has to follow.
  ShowTargetsOfCurrent();
}
