/*
 * Builds the window that lists the stored files of a period and a choice of shops, and lets the
 * user add, replace, delete, export and save them. LoadData fills FFiles from the server, and the
 * grid, the edit group and the commands work on that data set's current row. Adding, importing and
 * deleting change the local rows only; SaveFiles sends the collected changes in one call. A
 * listener on FFiles reruns ShowRights when the row or the data changes, so the controls follow
 * the rights on the current row. FShops is read before FFiles because it turns shop keys into
 * names.
 */
#include "admin/file_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include "admin/cal_syc_option_form.h"
#include "admin/grid_editor_form.h"
#include "admin/office_setup.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/search_frame.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/file_rule_client.h"
#include "proxies/members/shop_rule_client.h"

namespace {

// Key for a row the server has not numbered yet. It is shared by the windows of this class, put
// back to -999 by the constructor and raised by one per added row: -999, -998, -997.
int FileTempID = -999;

QDateEdit* TickedDate(QWidget* aOwner, const char* aName, QDate aDate) {
  auto* edit = new QDateEdit(aDate, aOwner);
  edit->setObjectName(QLatin1String(aName));
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  edit->setCalendarPopup(true);
  return edit;
}

// A row is new while it is being inserted and also after it is posted, until the change log is
// merged. Both tests are needed: the state covers the unposted row, the update status the posted
// one.
bool RowIsNew(TClientDataSet* aFiles) {
  return aFiles->State() == dsInsert || aFiles->UpdateStatus() == usInserted;
}

}  // namespace

std::function<bool(const QString&)>& TFileEdiTForm::OpenDocument() {
  // The static is handed out by reference, so assigning to OpenDocument() replaces the opener for
  // the whole process, not for one window.
  static std::function<bool(const QString&)> open = [](const QString& aPath) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(aPath));
  };
  return open;
}

int TFileEdiTForm::NextTempID() { return FileTempID; }

TFileEdiTForm::TFileEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FFiles(std::make_unique<TClientDataSet>(QStringLiteral("cdsFile"))),
      FShops(std::make_unique<TClientDataSet>(QStringLiteral("cdsShop"))) {
  setWindowTitle(QStringLiteral(u"电子文件柜"));
  const QDateTime now = QDateTime::currentDateTime();
  chkStart = new QCheckBox(this);
  chkStart->setObjectName(QStringLiteral("chkStart"));
  chkStart->setChecked(true);
  chkEnd = new QCheckBox(this);
  chkEnd->setObjectName(QStringLiteral("chkEnd"));
  chkEnd->setChecked(true);
  // The period starts 24 hours back and only the day is kept: opened on the 10th at any hour, it
  // normally runs from the 9th to the 10th.
  dtpStart = TickedDate(this, "dtpStart", now.addSecs(-24 * 3600).date());
  dtpEnd = TickedDate(this, "dtpEnd", now.date());
  clcbShop = new TCheckComboBox(this);
  clcbShop->setObjectName(QStringLiteral("clcbShop"));
  FillShopCheckCombo(clcbShop);
  frmSearch = new TSearchFrame(this);
  QHBoxLayout* bar = PeriodRow(this, chkStart, dtpStart, chkEnd, dtpEnd);
  bar->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  bar->addWidget(clcbShop);
  bar->addStretch();
  auto* buttons = new QHBoxLayout;
  bbtnAdd = CommandButton(this, buttons, "bbtnAdd", QStringLiteral(u"新增文件(&A)"));
  bbtnDelete = CommandButton(this, buttons, "bbtnDelete", QStringLiteral(u"删除文件(&D)"));
  bbtnImport = CommandButton(this, buttons, "bbtnImport", QStringLiteral(u"导入文件(&I)"));
  bbtnExport = CommandButton(this, buttons, "bbtnExport", QStringLiteral(u"导出文件(&E)"));
  bbtnSave = CommandButton(this, buttons, "bbtnSave", QStringLiteral(u"保存文件(&S)"));
  bbtnRefresh = CommandButton(this, buttons, "bbtnRefresh", QStringLiteral(u"刷新(&F)"));
  bbtnClose = CommandButton(this, buttons, "bbtnClose", QStringLiteral(u"返回(&R)"));
  buttons->addStretch();
  FModel = new TDataSetModel(FFiles.get(), this);
  FModel->SetReadOnly(true);
  grid = EditorGrid(this, FModel);
  pmFile = new QMenu(this);
  pmFile->addAction(QStringLiteral(u"导入文件(&I)"), this, [this] { RunShowingFailure([this] { ImportFile(); }); });
  pmFile->addAction(QStringLiteral(u"导出文件(&E)"), this, [this] { RunShowingFailure([this] { ExportFile(); }); });
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports this position in viewport coordinates, so it is mapped through the
  // viewport. Mapping through the grid itself would shift the menu by the size of the headers.
  connect(grid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& aAt) { pmFile->popup(grid->viewport()->mapToGlobal(aAt)); });
  // The two columns that may be edited: the shop and the remark.
  gbEdit = new TEditGroup(FFiles.get(), RunShowingFailure, this, this);
  gbEdit->setTitle(QStringLiteral(u"信息编辑"));
  cbbShop = gbEdit->BindCombo("cbbShop", QStringLiteral(u"店号"), QStringLiteral("F_SHOPID"));
  edtRemark = gbEdit->BindEdit("edtRemark", QStringLiteral(u"备注"), QStringLiteral("F_REMARK"));
  auto* top = new QVBoxLayout(this);
  top->addLayout(bar);
  top->addWidget(frmSearch);  // below the period: one row is wider than the screen
  top->addLayout(buttons);
  top->addWidget(grid, 1);
  top->addWidget(gbEdit);
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { AddFile(); }); });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { DeleteFile(); }); });
  connect(bbtnImport, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { ImportFile(); }); });
  connect(bbtnExport, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { ExportFile(); }); });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { SaveFiles(); }); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { LoadData(); }); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  // Attached after cbbShop, edtRemark and bbtnImport exist, because ShowRights uses them
  // unchecked. FListener is kept so that the destructor can detach the callback.
  FListener = FFiles->AddListener([this](TDataEvent aEvent, TField*) {
    if (aEvent == deDataSetScroll || aEvent == deActiveChanged || aEvent == deDataSetChange) ShowRights();
  });
  setWindowState(windowState() | Qt::WindowMaximized);
  resize(1000, 640);
  // The first reads run as one guarded step: when one throws, the steps after it are skipped, so
  // without the shops no files are loaded either.
  RunShowingFailure([this] {
    FShops->SetData(TShopRuleClient().GetAll(false));
    // The blank first item stands for a file that belongs to no shop. The others show the shop's
    // name and carry its key as item data.
    cbbShop->addItem(QString());
    for (FShops->First(); !FShops->Eof(); FShops->Next())
      cbbShop->addItem(FShops->FieldByName(QStringLiteral("F_NAME"))->AsString(),
                       FShops->FieldByName(QStringLiteral("F_ID"))->AsString());
    LoadData();
    FileTempID = -999;
    FSearched = FFiles.get();
    frmSearch->SetTable(QStringLiteral("T_FILE"), FSearched);
  });
}

// FFiles is a member and is destroyed before the Qt base class deletes the child widgets. The
// listener, the model and gbEdit refer to it, so they are detached or deleted here while it still
// exists.
TFileEdiTForm::~TFileEdiTForm() {
  FFiles->RemoveListener(FListener);
  FModel->SetDataSet(nullptr);
  delete gbEdit;
}

// Reads the files of the chosen period and shops again and sets up the grid. The display handlers
// and columns are installed on every load, after SetData, because they are attached to the fields
// found in the fresh data.
void TFileEdiTForm::LoadData() {
  // An unticked start still sends a date, one early enough to leave the period open at that side.
  const QString start = chkStart->isChecked() ? dtpStart->date().toString(QStringLiteral("yyyy-MM-dd")) : QStringLiteral("1900-01-01");
  // The end is sent as the following day: with the 10th chosen the call gets the 11th. An unticked
  // end counts from today, so it gets tomorrow.
  const QDate end = (chkEnd->isChecked() ? dtpEnd->date() : QDate::currentDate()).addDays(1);
  FFiles->Close();
  FFiles->SetData(TFileRuleClient().GetFileDataByDate(start, end.toString(QStringLiteral("yyyy-MM-dd")),
                                                      TAppInfo::GetShopID(clcbShop), QString()));
  if (TField* shop = FFiles->FindField(QStringLiteral("F_SHOPID")))
    shop->OnGetText = [this](TField* f, QString& aText, bool) {
      // Locate moves the cursor of FShops while the grid paints, so nothing may rely on that
      // cursor's position. A key without a shop row is shown as it is.
      aText = FShops->Locate(QStringLiteral("F_ID"), Variant(f->AsString()))
                  ? FShops->FieldByName(QStringLiteral("F_NAME"))->AsString()
                  : f->AsString();
    };
  // The bytes are not shown: their size is.
  if (TField* file = FFiles->FindField(QStringLiteral("F_FILE")))
    file->OnGetText = [](TField* f, QString& aText, bool) {
      // The size is rounded up to whole KB: 1 byte and 1024 bytes both give 1KB, 1025 bytes give
      // 2KB, and an empty but non-null value gives 0KB.
      aText = f->IsNull() ? QString() : QString::number((f->AsBytes().size() + 1023) / 1024) + QStringLiteral("KB");
    };
  FModel->SetDataSet(FFiles.get());
  FModel->SetColumns({{QStringLiteral("F_AUTOID"), QStringLiteral(u"编号")},
                      {QStringLiteral("F_DATE"), QStringLiteral(u"创建时间")},
                      {QStringLiteral("F_USERID"), QStringLiteral(u"创建人")},
                      {QStringLiteral("F_FILE"), QStringLiteral(u"文件")},
                      {QStringLiteral("F_FILENAME"), QStringLiteral(u"文件名")},
                      {QStringLiteral("F_LASTCHANGEDATE"), QStringLiteral(u"最后修改时间")},
                      {QStringLiteral("F_LASTCHANGEUSERID"), QStringLiteral(u"最后修改操作员")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  ShowRights();
}

void TFileEdiTForm::ShowRights() {
  const bool row = FFiles->Active() && !FFiles->IsEmpty();
  // Right 178 opens any row, while 177 alone opens a row only until its insertion has been saved.
  // With no row the controls are closed whatever the rights.
  const bool may = row && (HasPopedomIn(UserPopedom, 178) || (HasPopedomIn(UserPopedom, 177) && RowIsNew(FFiles.get())));
  gbEdit->SetAllowed(cbbShop, may);
  gbEdit->SetAllowed(edtRemark, may);
  bbtnImport->setEnabled(may);
  gbEdit->ShowRow();
}

// Appends a row with a temporary key and at once asks for its file. When no file is loaded the row
// stays, still in insert state, and can be filled by a later import or dropped by DeleteFile.
void TFileEdiTForm::AddFile() {
  if (!HasPopedomIn(UserPopedom, 177)) {
    AppMessageBox(NoRightText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  TClientDataSet* f = FFiles.get();
  f->Append();
  f->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(FileTempID);
  f->FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(TDateTime::Now());
  f->FieldByName(QStringLiteral("F_USERID"))->SetAsString(LoginUserName);
  // With no current shop the field is left unset and the user may pick a shop in cbbShop.
  if (!CurrentShopID.isEmpty()) f->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  ShowRights();
  ImportFile();
  ++FileTempID;
}

// Puts the picked file's bytes and its name, without the folder, into the current row. The row is
// left unposted; SaveFiles posts it.
bool TFileEdiTForm::ImportFile() {
  if (!HasPopedomIn(UserPopedom, 178) && !HasPopedomIn(UserPopedom, 177)) {
    AppMessageBox(NoRightText, AppCaption, MB::ICONINFORMATION);
    return false;
  }
  TClientDataSet* f = FFiles.get();
  // A data set whose only row is still being inserted may count as empty, so emptiness stops the
  // import in browse state alone. Otherwise the first file could not be added to an empty list.
  if (!f->Active() || (f->IsEmpty() && f->State() == dsBrowse)) return false;
  const QString path = TMessageBoxHost::Current().OpenFileName(this, QStringLiteral(u"导入文件"), QString(),
                                                               QStringLiteral(u"EXCEL97-2003文件|*.xls|所有文件|*.*"));
  if (path.isEmpty()) return false;
  QFile file(path);
  // The size is checked before the file is opened, so an oversized file is never read into memory.
  if (!FileWithinLimit(file.size(), SystemParameter.FileManageSize)) {
    AppMessageBox(QStringLiteral(u"文件超过设定大小,请重新选择!"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  if (!file.open(QIODevice::ReadOnly)) throw EWexoException(QStringLiteral(u"无法读取文件:") + path);
  const QByteArray bytes = file.readAll();
  // A row under insertion or edit already accepts values. Only a browsed row has to be switched to
  // edit first.
  if (f->State() == dsBrowse) f->Edit();
  f->FieldByName(QStringLiteral("F_FILE"))->SetAsBytes(bytes);
  f->FieldByName(QStringLiteral("F_FILENAME"))->SetAsString(QFileInfo(path).fileName());
  FModel->Refresh();
  return true;
}

void TFileEdiTForm::DeleteFile() {
  if (!HasPopedomIn(UserPopedom, 179)) {
    AppMessageBox(NoRightText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  TClientDataSet* f = FFiles.get();
  if (!f->Active()) return;
  // An unposted row is not in the data yet, so it is cancelled. A posted one is deleted locally,
  // and the server hears of it with the next SaveFiles.
  if (f->State() == dsInsert) {
    f->Cancel();
  } else if (!f->IsEmpty()) {
    f->Delete();
  }
  FModel->Refresh();
}

void TFileEdiTForm::ExportFile() {
  TClientDataSet* f = FFiles.get();
  if (!f->Active() || f->IsEmpty()) return;
  const QString proposed = PlainFileName(f->FieldByName(QStringLiteral("F_FILENAME"))->AsString());
  // The stored name is only a proposal; the bytes go to the path the dialog returns, and a blank
  // path means the user gave up.
  const QString path = TMessageBoxHost::Current().SaveFileName(this, QStringLiteral(u"导出文件"), proposed,
                                                               QStringLiteral(u"所有文件|*.*"));
  if (path.isEmpty()) return;
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw EWexoException(QStringLiteral(u"无法写入文件:") + path);
  const QByteArray bytes = f->FieldByName(QStringLiteral("F_FILE"))->AsBytes();
  // A short write and a failed flush both count as failure. Buffered bytes may reach the disk only
  // at the flush, so a full disk can show up there first.
  if (out.write(bytes) != bytes.size() || !out.flush()) throw EWexoException(QStringLiteral(u"无法写入文件:") + path);
  out.close();
  // The second button, No, is the default, so pressing Enter does not open the file.
  if (AppMessageBox(QStringLiteral(u"文件已经保存,需要立刻启动EXCEL打开吗?"), AppCaption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) == ID::YES)
    OpenDocument()(path);
}

// Sends the local changes in one call, after giving inserted rows their server numbers and
// stamping modified rows with the time and user. A deleted row is not met by the loop but still
// travels in the delta.
void TFileEdiTForm::SaveFiles() {
  TClientDataSet* f = FFiles.get();
  if (!f->Active()) return;
  // A pending row is posted first; otherwise its values would be missing from the change count and
  // the delta.
  if (f->State() != dsBrowse) f->Post();
  if (f->ChangeCount() == 0) {
    AppMessageBox(QStringLiteral(u"没有需要保存的内容!"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  const Variant here = f->FieldByName(QStringLiteral("F_AUTOID"))->AsVariant();
  for (f->First(); !f->Eof(); f->Next()) {
    const TUpdateStatus status = f->UpdateStatus();
    if (status == usInserted) {
      f->Edit();
      // The temporary key is replaced before the delta is taken, one server call per inserted row.
      // A posted edit leaves such a row inserted, so it goes out as a single new record.
      f->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(61, 1));
      f->Post();
    } else if (status == usModified) {
      f->Edit();
      f->FieldByName(QStringLiteral("F_LASTCHANGEDATE"))->SetAsDateTime(TDateTime::Now());
      f->FieldByName(QStringLiteral("F_LASTCHANGEUSERID"))->SetAsString(LoginUserName);
      f->Post();
    }
  }
  f->Locate(QStringLiteral("F_AUTOID"), here);
  int errors = 0;
  QString message;
  TFileRuleClient().Save(f->Delta(), errors, message);
  if (errors != 0) {
    AppMessageBox(QStringLiteral(u"保存失败:") + message, AppCaption, MB::ICONINFORMATION);
    // Leaving before the merge keeps the change log, so the rows still count as changed and can be
    // saved again.
    return;
  }
  AppMessageBox(QStringLiteral(u"保存成功!"), AppCaption, MB::ICONINFORMATION);
  f->MergeChangeLog();
  // After the merge the rows are no longer new, so a user with 177 but not 178 loses the edit
  // controls on a file just added.
  ShowRights();
}
