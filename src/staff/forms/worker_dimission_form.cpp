/*
 * Drives the leave editor and the list of leave records that opens it. The list loads the rows of
 * a period from the server into FRows, and a grid model shows them. Adding and editing both go
 * through Open, which runs the editor on one id and then loads the period again. The editor loads
 * its record by id, copies it into the boxes, and on saving writes the boxes back into the record
 * before the rules object stores it. The rows in FRows also feed the printed report.
 */
#include "staff/forms/worker_dimission_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <tuple>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/staff/worker_dimission_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "serverlink/base_dssm.h"
#include "staff/forms/rule_list_parts.h"

namespace {

// Shared by the editor's constructor, which reads the prefix, and its destructor, which writes it;
// both must use the same path.
QString PrefixFile() { return WexoAppPath() + QStringLiteral("/GridIni/WorkerDimissionEdiTFrom"); }

// Gives an empty string for a missing field as well as for a null one, so callers can't tell the
// two apart from real empty text.
QString LeaveText(const TClientDataSet& d, const char* name) {
  TField* f = d.FindField(QString::fromLatin1(name));
  return f && !f->IsNull() ? f->AsString() : QString();
}

// Writes a text field only when it really changes. Null counts as empty: putting "" into a null
// field leaves the record untouched and out of edit mode, while putting "" over "ill" clears the
// field to null instead of storing an empty string.
void SetLeave(TClientDataSet& d, const char* name, const QString& v) {
  if (d.IsEmpty()) return;
  TField* f = d.FieldByName(QString::fromLatin1(name));
  if ((f->IsNull() ? QString() : f->AsString()) == v) return;
  // A record already being edited or inserted keeps its state, so several calls in a row gather in
  // one pending edit.
  if (d.State() != dsEdit && d.State() != dsInsert) d.Edit();
  if (v.isEmpty()) f->Clear(); else f->SetAsString(v);
}

}  // namespace

// Builds the boxes and fills the choices, but loads no leave record; SetAutoID has to follow
// before there is anything to edit.
TWorkerDimissionEdiTForm::TWorkerDimissionEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FWorkers(std::make_unique<TClientDataSet>(QStringLiteral("cdsSelectWorker"))) {
  setWindowTitle(QStringLiteral(u"员工离职"));
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout();
  root->addLayout(form);
  auto* who = new QHBoxLayout();
  cbbWorker = new QComboBox(this);
  cbbWorker->setEditable(true);
  who->addWidget(cbbWorker, 1);
  lblName = new QLabel(this);
  who->addWidget(lblName);
  form->addRow(QStringLiteral(u"工号："), who);
  cbbType = new QComboBox(this);
  form->addRow(QStringLiteral(u"类型："), cbbType);
  dtDate = new QDateEdit(this);
  dtDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  form->addRow(QStringLiteral(u"日期："), dtDate);
  memReason = new QPlainTextEdit(this);
  memReason->setMaximumHeight(70);
  form->addRow(QStringLiteral(u"原因："), memReason);
  edtRemark = new QLineEdit(this);
  form->addRow(QStringLiteral(u"备注："), edtRemark);
  edtPrefix = new QLineEdit(this);
  form->addRow(QStringLiteral(u"离职后加前缀"), edtPrefix);
  // Room to spare goes below the boxes, where the saved banner shows.
  root->addStretch(1);
  pnlAWoke = SavedBanner(this);
  root->addWidget(pnlAWoke);
  auto* buttons = new QHBoxLayout();
  root->addLayout(buttons);
  buttons->addStretch();
  btnSave = new QPushButton(QStringLiteral(u"保存(&S)"), this);
  btnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  buttons->addWidget(btnSave);
  buttons->addWidget(btnReturn);

  // The leave types come from a shared data set that may not be there or not be open; the type box
  // then stays empty.
  if (BaseDSSM && BaseDSSM->cdsT_DIMISSIONTYPE && BaseDSSM->cdsT_DIMISSIONTYPE->Active()) {
    TClientDataSet* types = BaseDSSM->cdsT_DIMISSIONTYPE;
    // Record numbers run from 1 to RecordCount. The loop moves the cursor of the shared data set
    // and leaves it on the last record.
    for (int r = 1; r <= types->RecordCount(); ++r) {
      types->SetRecNo(r);
      cbbType->addItem(LeaveText(*types, "F_NAME"), LeaveText(*types, "F_ID"));
    }
  }
  FWorkers->SetData(TWorkerRuleClient().GetAll());
  for (FWorkers->First(); !FWorkers->Eof(); FWorkers->Next()) {
    const QString archive = LeaveText(*FWorkers, "F_ARCHIVESID");
    // Rows whose archives id is one of these three words (male, female, any) aren't offered as
    // workers.
    if (archive == u"男" || archive == u"女" || archive == u"随意") continue;
    // Without right 155 only workers of the current shop are listed. FWorkers still holds the rows
    // of the other shops, so a number typed by hand can be looked up and Save has to check the
    // shop again.
    if (!HasPopedom(155) && LeaveText(*FWorkers, "F_SHOPID") != CurrentShopID) continue;
    cbbWorker->addItem(LeaveText(*FWorkers, "F_ID"), archive);
  }
  // Adding the first item to a combo box selects it; this takes the selection back so that no
  // worker is preset.
  cbbWorker->setCurrentIndex(-1);
  edtPrefix->setText(TIniFile(PrefixFile()).ReadString(QStringLiteral("Option"), QStringLiteral("Prefix"), QStringLiteral("L")));
  // Connected after the filling, so loading the list doesn't trigger it. It runs for typed and for
  // picked numbers alike; a number that matches no worker empties the name.
  connect(cbbWorker, &QComboBox::currentTextChanged, this, [this](const QString& number) {
    const Variant name = FWorkers->Lookup(QStringLiteral("F_ID"), Variant(number.trimmed()), QStringLiteral("F_NAME"));
    lblName->setText(name.isEmptyOrNull() ? QString() : name.toString());
  });
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  SetEnterMovesOn();
  SetEscapeFocuses(cbbWorker);
}

// Stores the prefix for the next editor, whether or not anything was saved. The folder is created
// first, since writing the file needs it to exist.
TWorkerDimissionEdiTForm::~TWorkerDimissionEdiTForm() {
  QDir().mkpath(WexoAppPath() + QStringLiteral("/GridIni"));
  TIniFile(PrefixFile()).WriteString(QStringLiteral("Option"), QStringLiteral("Prefix"), edtPrefix->text());
}

// Loads the record before asking IsNew, as the answer depends on what was loaded. The list passes
// -1 for a new record. The prefix can be changed only while the record is new.
void TWorkerDimissionEdiTForm::SetAutoID(int aAutoID) {
  FEdit.Load(aAutoID);
  edtPrefix->setEnabled(FEdit.IsNew());
  ShowRecord();
}

// Presets the worker by archives id, not by the number shown in the box; ShowRecord turns the one
// into the other.
void TWorkerDimissionEdiTForm::SetWorkerID(const QString& aArchivesID) {
  FEdit.SetWorker(aArchivesID);
  ShowRecord();
}

// Copies the record into the boxes. The name label isn't set here: changing the text of the worker
// box fires the handler that looks the name up.
void TWorkerDimissionEdiTForm::ShowRecord() {
  TClientDataSet& r = FEdit.Record();
  const QString archive = LeaveText(r, "F_WORKERID");
  // The record stores the archives id under F_WORKERID, while the box shows the worker's F_ID. An
  // id without a match leaves the box empty.
  const Variant number = FWorkers->Lookup(QStringLiteral("F_ARCHIVESID"), Variant(archive), QStringLiteral("F_ID"));
  cbbWorker->setCurrentText(number.isEmptyOrNull() ? QString() : number.toString());
  // findData returns -1 for an unknown or empty type, which leaves nothing selected.
  cbbType->setCurrentIndex(cbbType->findData(LeaveText(r, "F_DIMISSIONTYPE")));
  // The field is fetched only when there is a record; with no record or a null date the box falls
  // back to today.
  TField* date = r.IsEmpty() ? nullptr : r.FieldByName(QStringLiteral("F_DATE"));
  dtDate->setDate(date && !date->IsNull() ? date->AsDateTime().toQDate() : RoutineNow().toQDate());
  memReason->setPlainText(LeaveText(r, "F_REASON"));
  edtRemark->setText(LeaveText(r, "F_REMARK"));
}

// Checks the right, moves the boxes into the record, then lets FEdit store it. Returns true only
// after a successful save; on failure the boxes keep their contents so the user can correct them
// and try again.
bool TWorkerDimissionEdiTForm::Save() {
  const QString number = cbbWorker->currentText().trimmed();
  const Variant shop = FWorkers->Lookup(QStringLiteral("F_ID"), Variant(number), QStringLiteral("F_SHOPID"));
  // Right 290 is needed only for a known worker of another shop. An empty or unknown number passes
  // this test and goes on to FEdit.Save.
  if (!number.isEmpty() && !shop.isEmptyOrNull() && shop.toString() != CurrentShopID && !HasPopedom(290)) {
    AppMessageBox(QStringLiteral(u"您没有对其他店员工进行离职操作的权限"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  // The prefix never goes to the save empty; the box shows the fallback as well, so the destructor
  // stores it too.
  if (edtPrefix->text().isEmpty()) edtPrefix->setText(QStringLiteral("L"));
  TClientDataSet& r = FEdit.Record();
  // With no type selected, currentData is invalid and turns into an empty string, which clears the
  // field.
  SetLeave(r, "F_DIMISSIONTYPE", cbbType->currentData().toString());
  if (!r.IsEmpty()) {
    // Unlike the text fields, the date is written without comparing, so a present record always
    // enters edit mode here.
    if (r.State() != dsEdit && r.State() != dsInsert) r.Edit();
    r.FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(TDateTime::fromQDate(dtDate->date()));
  }
  SetLeave(r, "F_REASON", memReason->toPlainText());
  SetLeave(r, "F_REMARK", edtRemark->text());
  // The save gives a new record its key: whether it was new is told first.
  const bool wasNew = FEdit.IsNew();
  QString message;
  try {
    // An empty result means success. Refusals come back as text and exceptions are turned into
    // text, so both are reported in one place below.
    message = FEdit.Save(number, edtPrefix->text());
  } catch (const std::exception& e) {
    message = QString::fromUtf8(e.what());
  }
  if (!message.isEmpty()) {
    // A missing number is shown as an error and puts the cursor back in the worker box; other
    // messages appear as information.
    AppMessageBox(message, AppCaption, number.isEmpty() ? MB::ICONERROR : MB::ICONINFORMATION);
    if (number.isEmpty()) cbbWorker->setFocus();
    return false;
  }
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  // After a new record the editor loads another blank one, so several leaves can be entered in a
  // row. An edited record stays loaded.
  if (wasNew) {
    SetAutoID(-1);
    cbbWorker->setFocus();
  }
  return true;
}

// ---- The list ----

TWorkerDimissionForm::TWorkerDimissionForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorkerDimission"))) {
  setWindowTitle(QStringLiteral(u"员工离职管理"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  root->addLayout(top);
  // The time is cut off so that both default bounds count from midnight today.
  const TDateTime today = RoutineNow().DatePart();
  chkStart = new QCheckBox(QStringLiteral(u"开始"), this);
  chkEnd = new QCheckBox(QStringLiteral(u"结束"), this);
  dtStart = new QDateTimeEdit(this);
  dtEnd = new QDateTimeEdit(this);
  // The default period reaches back by the shop parameter and forward to the end of tomorrow: with
  // 30 in the parameter it starts 30 days ago at 00:00.
  for (auto [check, box, at] : {std::tuple{chkStart, dtStart, today.IncDay(-ShopParameter.AworkWorkerDimission)},
                                std::tuple{chkEnd, dtEnd, today.IncDay(1).EndOfTheDay()}}) {
    check->setChecked(true);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
    box->setDateTime(at.toQDateTime());
    top->addWidget(check);
    top->addWidget(box);
  }
  // The table holds the addresses of the button members, so creating a button through it also sets
  // the member. Its order is the order on screen.
  for (auto [b, text] : {std::pair{&btnNew, "新增(&A)"}, std::pair{&btnEdit, "编辑(&E)"}, std::pair{&btnDelete, "删除(&D)"},
                         std::pair{&btnRefresh, "刷新(&F)"}, std::pair{&btnPrint, "打印(&P)"},
                         std::pair{&btnReturn, "返回(&R)"}}) {
    *b = new QPushButton(QString::fromUtf8(text), this);
    top->addWidget(*b);
  }
  top->addStretch();
  grid = new QTableView(this);
  root->addWidget(grid, 1);
  lblCount = new QLabel(this);
  root->addWidget(lblCount);
  btnNew->setEnabled(HasPopedom(105));
  // Editing and deleting share right 106; adding has its own, 105.
  btnEdit->setEnabled(HasPopedom(106));
  btnDelete->setEnabled(HasPopedom(106));
  FModel = new TDataSetModel(FRows.get(), this);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_AUTOID"), QStringLiteral(u"序号")},
                      {QStringLiteral("F_SHOWWORKERID"), QStringLiteral(u"工号")},
                      {QStringLiteral("F_WORKERNAME"), QStringLiteral(u"姓名")},
                      {QStringLiteral("F_DIMISSIONTYPENAME"), QStringLiteral(u"离职类型")},
                      {QStringLiteral("F_REASON"), QStringLiteral(u"原因")},
                      {QStringLiteral("F_DATE"), QStringLiteral(u"日期")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")},
                      {QStringLiteral("F_USERID"), QStringLiteral(u"操作员")}});
  grid->setModel(FModel);
  // EditRecord and DeleteRecord work on the current record of FRows, so the row selected in the
  // grid has to be that record.
  new TDataSetSelectionSync(grid, FModel);
  connect(btnNew, &QPushButton::clicked, this, [this] { NewRecord(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditRecord(); });
  // A double click bypasses the button, so it asks whether the button is enabled and thereby
  // respects the same right.
  connect(grid, &QTableView::doubleClicked, this, [this] {
    if (btnEdit->isEnabled()) EditRecord();
  });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteRecord(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadDataSource(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  // Comes last because loading refreshes the model and writes the count label, both of which must
  // exist by then.
  LoadDataSource();
}

// FRows is released before the base class deletes the model, a child of the form. Detaching it
// first keeps the model from holding a pointer to a deleted data set.
TWorkerDimissionForm::~TWorkerDimissionForm() { FModel->SetDataSet(nullptr); }

// Replaces all rows with those of the chosen period. An unticked bound is sent as a far-off date,
// so the query always gets two limits; with both unticked it spans 1900 to 3000.
void TWorkerDimissionForm::LoadDataSource() {
  const QString start = chkStart->isChecked() ? TDateTime::fromQDateTime(dtStart->dateTime()).toDateString()
                                              : QStringLiteral("1900-01-01");
  const QString end = chkEnd->isChecked() ? TDateTime::fromQDateTime(dtEnd->dateTime()).toDateString()
                                          : QStringLiteral("3000-01-01");
  FRows->SetData(TWorkerDimissionRuleClient().GetBetweenDate(start, end));
  FModel->Refresh();
  lblCount->setText(QStringLiteral(u"合计:%1").arg(FRows->RecordCount()));
}

// Runs the editor for one record, with a negative id meaning a new one. The form lives on the
// stack, so a ShowEdit replacement must not keep the reference. The rows are loaded again however
// the editor was closed, because it may have saved several times.
void TWorkerDimissionForm::Open(int aAutoID) {
  TWorkerDimissionEdiTForm form(this);
  form.SetAutoID(aAutoID);
  // The worker of an existing leave record can't be exchanged; only a new one lets the user
  // choose.
  if (aAutoID >= 0) form.cbbWorker->setEnabled(false);
  if (ShowEdit) ShowEdit(form); else form.exec();
  LoadDataSource();
}

void TWorkerDimissionForm::NewRecord() {
  Open(-1);
  // Moves to the last row of the reloaded list, also when the editor was closed without saving.
  if (!FRows->IsEmpty()) FRows->Last();
  FModel->Refresh();
}

void TWorkerDimissionForm::EditRecord() {
  if (FRows->IsEmpty()) return;
  // The id is read before Open, since the reload there replaces the rows and loses the position;
  // Locate then finds the record again by this id.
  const int id = FRows->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  Open(id);
  FRows->Locate(QStringLiteral("F_AUTOID"), Variant(id));
  FModel->Refresh();
}

void TWorkerDimissionForm::DeleteRecord() {
  if (FRows->IsEmpty()) return;
  // The second button, No, is the default, so pressing Enter by reflex deletes nothing.
  if (AppMessageBox(QStringLiteral(u"您真的要删除吗？"), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  QString message;
  // The server deletes first, and the local row goes only when that succeeded. On failure the list
  // stays as it was and the text returned in message is shown.
  if (TWorkerDimissionRuleClient().DeleteByAutoID(FRows->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger(), message)) {
    FRows->Delete();
    // Merging the change log makes the local deletion final, so it isn't kept as a pending change
    // for a record the server has already removed.
    FRows->MergeChangeLog();
    FModel->Refresh();
  } else {
    AppMessageBox(QStringLiteral(u"删除失败！") + message, AppCaption, MB::ICONERROR);
  }
}

namespace {

// The layout printed when Report\WorkerDimission.fr3 is missing (the same
// as src/staff/report/WorkerDimission.fr3).
constexpr char BuiltInDimissionLayout[] = R"fr3(<?xml version="1.0" encoding="UTF-8"?>
<WexoReport version="1" title="员工离职表">
 <Print copies="1" collate="true"/>
 <DataSets>
  <DataSet name="cdsWorkerDimission"/>
 </DataSets>
 <Page width="210" height="297" orientation="portrait" left="10" top="10" right="10" bottom="10">
  <Band kind="ReportTitle" name="ReportTitle1" height="18">
   <Text name="MemoTitle" left="0" top="0" width="190" height="8" font="宋体" size="14" bold="true" align="center">员工离职表</Text>
   <Text name="MemoHead0" left="0" top="11" width="16" height="6" font="宋体" size="9" bold="true" frame="all">序号</Text>
   <Text name="MemoHead1" left="16" top="11" width="18" height="6" font="宋体" size="9" bold="true" frame="all">工号</Text>
   <Text name="MemoHead2" left="34" top="11" width="22" height="6" font="宋体" size="9" bold="true" frame="all">姓名</Text>
   <Text name="MemoHead3" left="56" top="11" width="24" height="6" font="宋体" size="9" bold="true" frame="all">离职类型</Text>
   <Text name="MemoHead4" left="80" top="11" width="62" height="6" font="宋体" size="9" bold="true" frame="all">原因</Text>
   <Text name="MemoHead5" left="142" top="11" width="24" height="6" font="宋体" size="9" bold="true" frame="all">日期</Text>
   <Text name="MemoHead6" left="166" top="11" width="24" height="6" font="宋体" size="9" bold="true" frame="all">操作员</Text>
  </Band>
  <Band kind="MasterData" name="MasterData1" height="6" dataset="cdsWorkerDimission">
   <Text name="MemoData0" left="0" top="0" width="16" height="6" font="宋体" size="9" frame="all">[F_AUTOID]</Text>
   <Text name="MemoData1" left="16" top="0" width="18" height="6" font="宋体" size="9" frame="all">[F_SHOWWORKERID]</Text>
   <Text name="MemoData2" left="34" top="0" width="22" height="6" font="宋体" size="9" frame="all">[F_WORKERNAME]</Text>
   <Text name="MemoData3" left="56" top="0" width="24" height="6" font="宋体" size="9" frame="all">[F_DIMISSIONTYPENAME]</Text>
   <Text name="MemoData4" left="80" top="0" width="62" height="6" font="宋体" size="9" frame="all">[F_REASON]</Text>
   <Text name="MemoData5" left="142" top="0" width="24" height="6" font="宋体" size="9" frame="all" format="yyyy-mm-dd">[F_DATE]</Text>
   <Text name="MemoData6" left="166" top="0" width="24" height="6" font="宋体" size="9" frame="all">[F_USERID]</Text>
  </Band>
  <Band kind="PageFooter" name="PageFooter1" height="8">
   <Text name="MemoPage" left="0" top="1" width="190" height="6" font="宋体" size="9" align="center">第 [Page] 页</Text>
  </Band>
 </Page>
</WexoReport>)fr3";

}  // namespace

// Prints the rows now loaded, with the layout file if there is one and the built-in layout
// otherwise. A layout that can't be read is reported and nothing is printed; a damaged file does
// not fall back to the built-in one.
void TWorkerDimissionForm::Print() {
  TReport report;
  const QString file = QDir(WexoAppPath()).filePath(QStringLiteral("Report/WorkerDimission.fr3"));
  try {
    if (QFileInfo::exists(file)) {
      report.LoadFromFile(file);
    } else {
      TReportTemplate layout;
      layout.FromXml(QByteArray(BuiltInDimissionLayout), QStringLiteral(u"员工离职表"));
      report.SetTemplate(layout);
    }
  } catch (const std::exception& e) {
    AppMessageBox(QString::fromUtf8(e.what()), AppCaption, MB::ICONERROR);
    return;
  }
  // The name must match the data set name in the layout, as the data band refers to it. The report
  // uses FRows itself, and it is local, so ShowPrint has to finish with it before returning.
  report.BindDataSet(QStringLiteral("cdsWorkerDimission"), FRows.get());
  if (ShowPrint) ShowPrint(report); else TReportPreviewForm::ShowReport(report, this);
  // Sets the working directory back to the application folder once the preview returns, so
  // relative paths resolve from there whatever happened in between.
  QDir::setCurrent(WexoAppPath());
}
