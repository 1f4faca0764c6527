/*
 * Keeps a list of user-defined queries in an XML file and runs the chosen one in a background
 * task. FList holds the definitions, and its current record is the one shown, edited and run;
 * FData holds the rows of the last run. Typed values travel from the boxes through PutEdits into
 * FList and reach the file only in SaveCustomReportList. FEditing tells whether the boxes belong
 * to a definition under edit. Results come back as task messages, with the refresh button disabled
 * from start to finish.
 */
#include "reports/custom_browse_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/report_periods.h"
#include "platform/background_task.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/custom_browse_rule_client.h"
#include "reports/custom_report_file.h"
#include "reports/report_period.h"

namespace {
// Shared by the date boxes, the settings file and the bounds sent to the server. Destructor and
// loader must agree on it, or saved dates no longer parse.
const QString CustomBrowseFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString CustomListFile = QStringLiteral("CustomReport.xml");
// These two words are the stored values of F_ISFILTERDATE, not just captions; changing them would
// turn the date choice off in existing lists.
const QString Yes = QStringLiteral("是");
const QString No = QStringLiteral("否");
}  // namespace

TCustomBrowseForm::TCustomBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FList(std::make_unique<TClientDataSet>(QStringLiteral("cdsCustomBrowse"))),
      FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsMain"))) {
  setObjectName(QStringLiteral("CustomBrowseForm"));
  setWindowTitle(QStringLiteral("自定义查询"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  root->addLayout(bar);
  btnAdd = new QPushButton(QStringLiteral("新增(&A)"), this);
  btnEdit = new QPushButton(QStringLiteral("修改(&E)"), this);
  btnDelete = new QPushButton(QStringLiteral("删除(&D)"), this);
  btnRefresh = new QPushButton(QStringLiteral("刷新(&F)"), this);
  btnReturn = new QPushButton(QStringLiteral("返回(&R)"), this);
  for (QPushButton* b : {btnAdd, btnEdit, btnDelete, btnRefresh, btnReturn}) bar->addWidget(b);
  cbYestDateTime = new QComboBox(this);
  dtpStartDate = new QDateTimeEdit(this);
  dtpEndDate = new QDateTimeEdit(this);
  for (QDateTimeEdit* e : {dtpStartDate, dtpEndDate}) e->setDisplayFormat(CustomBrowseFormat);
  cxLookupComboBox1 = new QComboBox(this);
  cxLookupComboBox1->setMinimumWidth(80);
  bar->addWidget(cbYestDateTime);
  bar->addWidget(dtpStartDate);
  bar->addWidget(new QLabel(QStringLiteral("-->"), this));
  bar->addWidget(dtpEndDate);
  bar->addWidget(cxLookupComboBox1);
  bar->addStretch();

  pnlEdit = new QWidget(this);
  auto* form = new QFormLayout(pnlEdit);
  edtID = new QLineEdit(pnlEdit);
  edtName = new QLineEdit(pnlEdit);
  memSql = new QPlainTextEdit(pnlEdit);
  memSql->setMaximumHeight(90);
  edtRemark = new QLineEdit(pnlEdit);
  chkFilterDate = new QCheckBox(QStringLiteral("是否可选日期范围"), pnlEdit);
  edtSumFields = new QLineEdit(pnlEdit);
  form->addRow(QStringLiteral("编号"), edtID);
  form->addRow(QStringLiteral("名称"), edtName);
  form->addRow(QStringLiteral("查询语句"), memSql);
  form->addRow(QStringLiteral("备注"), edtRemark);
  form->addRow(QString(), chkFilterDate);
  form->addRow(QStringLiteral("合计字段名称"), edtSumFields);
  auto* editButtons = new QHBoxLayout;
  btnSave = new QPushButton(QStringLiteral("保存(&S)"), pnlEdit);
  btnCancel = new QPushButton(QStringLiteral("取消(&Q)"), pnlEdit);
  editButtons->addStretch();
  editButtons->addWidget(btnSave);
  editButtons->addWidget(btnCancel);
  form->addRow(editButtons);
  // The panel stays hidden until a definition is added or edited, though its boxes are filled
  // whenever one is chosen.
  pnlEdit->hide();
  root->addWidget(pnlEdit);

  cxGrid1DBTableView1 = new QTableView(this);
  FModel = new TDataSetModel(this);
  FModel->SetReadOnly(true);
  cxGrid1DBTableView1->setModel(FModel);
  cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxGrid1DBTableView1->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxGrid1DBTableView1->horizontalHeader()->setDefaultSectionSize(160);
  root->addWidget(cxGrid1DBTableView1, 1);
  FFooter = new QLabel(this);
  root->addWidget(FFooter);

  connect(btnAdd, &QPushButton::clicked, this, &TCustomBrowseForm::AddDefinition);
  connect(btnEdit, &QPushButton::clicked, this, &TCustomBrowseForm::EditDefinition);
  connect(btnDelete, &QPushButton::clicked, this, &TCustomBrowseForm::DeleteDefinition);
  connect(btnRefresh, &QPushButton::clicked, this, &TCustomBrowseForm::RunCustomQuery);
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::close);
  connect(btnSave, &QPushButton::clicked, this, &TCustomBrowseForm::SaveCustomReportList);
  connect(btnCancel, &QPushButton::clicked, this, &TCustomBrowseForm::CancelEdit);
  // Typed values are put into the old record before the move; after SetRecNo they would land in
  // the newly chosen one. The chooser counts from 0 and records from 1, so index 2 selects record
  // 3.
  connect(cxLookupComboBox1, qOverload<int>(&QComboBox::activated), this, [this](int aIndex) {
    if (!FList->Active() || aIndex < 0) return;
    PutEdits();
    FList->SetRecNo(aIndex + 1);
    ShowDefinition();
  });

  // Right 20 governs changing definitions; choosing and running them stays open without it.
  const bool canEdit = HasPopedom(20);
  for (QPushButton* b : {btnAdd, btnEdit, btnDelete}) b->setEnabled(canEdit);
  // The quick periods offered depend on the user's rights, so their number can differ between
  // users of the same settings file.
  const QStringList choices = QuickReportPeriodChoices(UserPopedom);
  cbYestDateTime->addItems(choices);
  cbYestDateTime->setEnabled(!choices.isEmpty());
  cbYestDateTime->setCurrentIndex(0);
  connect(cbYestDateTime, qOverload<int>(&QComboBox::activated), this, [this](int aIndex) {
    report_period::Apply(dtpStartDate, dtpEndDate, aIndex, BusinessStartTime(), BusinessEndTime(), TDateTime::Now());
  });
  // Fills the dates with the first period as a default. It must run before LoadCustomReportList,
  // which replaces them with saved dates where there are some.
  report_period::Apply(dtpStartDate, dtpEndDate, 0, BusinessStartTime(), BusinessEndTime(), TDateTime::Now());
  LoadCustomReportList();
  // The result is ignored on purpose of no consequence here: mkdir also returns false when the
  // folder already exists.
  QDir(WexoAppFile(QStringLiteral("Report"))).mkdir(QStringLiteral("自定义报表"));
  UpdateCaption();
  // Enter moves on; Esc goes back to the number of the edit panel.
  SetEnterMovesOn();
  SetEscapeFocuses(edtID);
}

TCustomBrowseForm::~TCustomBrowseForm() {
  // The task is stopped first so that none of its messages meets a form being torn down. The model
  // is a child widget object and outlives FData, so it must let go of the data set here.
  StopBaseTask();
  FModel->SetDataSet(nullptr);
  // A list that failed to load leaves the saved settings untouched. With an open but empty list,
  // an empty report name is written.
  if (FList->Active()) {
    try {
      TIniFile ini(SettingsFile());
      const QString section = QStringLiteral("Custom");
      ini.WriteString(section, QStringLiteral("CurReportName"),
                      FList->RecordCount() ? FList->FieldByName(QStringLiteral("F_NAME"))->AsString() : QString());
      ini.WriteInteger(section, QStringLiteral("CurDateSel"), cbYestDateTime->currentIndex());
      ini.WriteString(section, QStringLiteral("StartDate"), dtpStartDate->text());
      ini.WriteString(section, QStringLiteral("EndDate"), dtpEndDate->text());
    } catch (const std::exception&) {
      // The settings are a convenience: a folder that cannot be written keeps none.
    }
  }
}

QString TCustomBrowseForm::SettingsFile() const { return WexoAppFile(QStringLiteral("GridIni/自定义报表.ini")); }

void TCustomBrowseForm::LoadCustomReportList() {
  FLoading = true;
  try {
    FList->Close();
    // The list is read from the current working directory, while the settings lie under the
    // application folder. SaveCustomReportList builds the same path, and the two must change
    // together.
    FList->SetData(Variant(custom_report_file::Read(QDir::current().filePath(CustomListFile)).ToJson()));
    TIniFile ini(SettingsFile());
    const QString section = QStringLiteral("Custom");
    // The chooser needs its items before ShowDefinition can select one of them.
    FillChooser();
    const QString name = ini.ReadString(section, QStringLiteral("CurReportName"), QString());
    // A saved name that is gone, for example after a deletion, falls back to the current record of
    // the freshly loaded list.
    if (!name.isEmpty() && FList->Locate(QStringLiteral("F_NAME"), Variant(name))) ShowDefinition();
    else if (FList->RecordCount()) ShowDefinition();
    int period = ini.ReadInteger(section, QStringLiteral("CurDateSel"), 0);
    // A saved position may exceed the periods this user is offered: 5 with three choices becomes
    // 0.
    if (period < 0 || period >= cbYestDateTime->count()) period = 0;
    // Setting the index by code does not emit activated, so no period is applied and the saved
    // dates below are kept as they were.
    cbYestDateTime->setCurrentIndex(period);
    for (const auto& [key, edit] : {std::pair{"StartDate", dtpStartDate}, std::pair{"EndDate", dtpEndDate}}) {
      const QString text = ini.ReadString(section, QString::fromLatin1(key), QString());
      if (!text.isEmpty()) edit->setDateTime(QDateTime::fromString(text, CustomBrowseFormat));
    }
  } catch (const std::exception&) {
    AppInfo(QStringLiteral("自定义查询文件有误，请检查！"));
  }
  FLoading = false;
}

void TCustomBrowseForm::FillChooser() {
  cxLookupComboBox1->clear();
  if (!FList->Active()) return;
  // Items follow record order without gaps, because the chooser's index is turned straight into a
  // record number. ValueAt reads by row, so the current record is not moved.
  for (int r = 0; r < FList->RecordCount(); ++r)
    cxLookupComboBox1->addItem(FList->ValueAt(r, FList->FieldByName(QStringLiteral("F_NAME"))->Index()).toString());
}

void TCustomBrowseForm::ShowDefinition() {
  if (!FList->Active() || FList->RecordCount() == 0) return;
  // The reverse of the chooser's step: record 3 selects index 2. Since activated fires only on a
  // user's choice, this does not call back into the handler.
  cxLookupComboBox1->setCurrentIndex(FList->RecNo() - 1);
  edtID->setText(FList->FieldByName(QStringLiteral("F_ID"))->AsString());
  edtName->setText(FList->FieldByName(QStringLiteral("F_NAME"))->AsString());
  memSql->setPlainText(FList->FieldByName(QStringLiteral("F_SELECTSQL"))->AsString());
  edtRemark->setText(FList->FieldByName(QStringLiteral("F_REMARK"))->AsString());
  chkFilterDate->setChecked(FList->FieldByName(QStringLiteral("F_ISFILTERDATE"))->AsString() == Yes);
  edtSumFields->setText(FList->FieldByName(QStringLiteral("F_SUMFIELDNAMES"))->AsString());
}

// The boxes into the definition being added or edited.
void TCustomBrowseForm::PutEdits() {
  // The boxes also show definitions nobody is editing. Without this test, merely choosing another
  // one would put its record into edit state.
  if (!FEditing || !FList->Active()) return;
  // A record already being inserted or edited stays in that state; only a browsed one is opened.
  if (FList->State() != dsInsert && FList->State() != dsEdit) FList->Edit();
  // An empty box is no value, which a required field refuses at the post.
  const auto put = [this](const char* aField, const QString& aText) {
    TField* f = FList->FieldByName(QString::fromLatin1(aField));
    if (aText.isEmpty()) f->SetValue(Variant::Null());
    else f->SetAsString(aText);
  };
  put("F_ID", edtID->text());
  put("F_NAME", edtName->text());
  put("F_SELECTSQL", memSql->toPlainText());
  put("F_REMARK", edtRemark->text());
  put("F_ISFILTERDATE", chkFilterDate->isChecked() ? Yes : No);
  put("F_SUMFIELDNAMES", edtSumFields->text());
}

void TCustomBrowseForm::AddDefinition() {
  if (!FList->Active()) return;
  // Saves the typed values of a definition still under edit before Append moves to a new record.
  PutEdits();
  FList->Append();
  // A new definition starts without a date range, matching the box cleared below.
  FList->FieldByName(QStringLiteral("F_ISFILTERDATE"))->SetAsString(No);
  FEditing = true;
  for (QLineEdit* e : {edtID, edtName, edtRemark, edtSumFields}) e->clear();
  memSql->clear();
  chkFilterDate->setChecked(false);
  pnlEdit->show();
}

void TCustomBrowseForm::EditDefinition() {
  if (!FList->Active() || FList->RecordCount() == 0) return;
  // Refills the boxes from the record, so editing starts from the values the list holds.
  ShowDefinition();
  FEditing = true;
  pnlEdit->show();
}

void TCustomBrowseForm::CancelEdit() {
  // The typed values stay with the definition until the next post.
  PutEdits();
  pnlEdit->hide();
}

void TCustomBrowseForm::SaveCustomReportList() {
  if (!FList->Active()) return;
  try {
    PutEdits();
    if (FList->State() == dsInsert || FList->State() == dsEdit) FList->Post();
  } catch (const std::exception& e) {
    // A required value missing: nothing is written, the panel stays.
    AppError(QString::fromUtf8(e.what()));
    return;
  }
  // Reached only after a successful post; a refused one returns above with the flag on, so the
  // user can correct the boxes and save again.
  FEditing = false;
  // The file is rewritten only when something changed, and then with the whole list. A failed
  // write is reported, while the definitions stay in memory.
  if (FList->ChangeCount() > 0) {
    TDataPacket list = TDataPacket::Parse(FList->DataPacket());
    if (!custom_report_file::Write(QDir::current().filePath(CustomListFile), list))
      AppInfo(QStringLiteral("有错误产生，请检查！"));
  }
  // The position is noted before the chooser is rebuilt, since names may have changed or a record
  // gone. After the last definition is deleted there is no valid position, and ShowDefinition
  // returns at once.
  const int at = FList->RecNo();
  FillChooser();
  if (at > 0) FList->SetRecNo(at);
  ShowDefinition();
  pnlEdit->hide();
}

void TCustomBrowseForm::DeleteDefinition() {
  if (!FList->Active() || FList->RecordCount() == 0) return;
  if (!AppAsk(QStringLiteral("您真的要删除当前自定义查询记录吗？"), true)) return;
  if (FList->State() == dsInsert || FList->State() == dsEdit) FList->Cancel();
  // Must be cleared before the save below: PutEdits would otherwise write the deleted definition's
  // boxes over the record that moved into its place.
  FEditing = false;
  FList->Delete();
  SaveCustomReportList();
}

void TCustomBrowseForm::RunCustomQuery() {
  // The disabled button doubles as the busy mark, so a second call during a run is dropped.
  if (!FList->Active() || FList->RecordCount() == 0 || !btnRefresh->isEnabled()) return;
  const QString sql = FList->FieldByName(QStringLiteral("F_SELECTSQL"))->AsString();
  const bool byDate = FList->FieldByName(QStringLiteral("F_ISFILTERDATE"))->AsString() == Yes;
  // Everything the task needs is read from the list and the boxes here and captured by value, so
  // the background code touches neither widgets nor FList.
  const QString start = dtpStartDate->dateTime().toString(CustomBrowseFormat);
  const QString end = dtpEndDate->dateTime().toString(CustomBrowseFormat);
  btnRefresh->setEnabled(false);
  DataLoadShow();
  RunBaseTask(QStringLiteral("LoadDataSource"), [=](TTaskContext& t) {
    t.Comm(998, QStringLiteral("START"));
    try {
      TCustomBrowseRuleClient rule;
      t.Comm(996, rule.GetData(start, end, sql, byDate).toBytes());
    } catch (const std::exception& e) {
      // A failure is sent as a message, not thrown, so the code goes on to 997. Without that the
      // button would stay disabled and the loading notice open.
      t.Comm(999, QStringLiteral("TCustomBrowseForm.CustomBrowseRule.GetData - ") + QString::fromUtf8(e.what()));
    }
    t.Comm(997, QStringLiteral("FINISH"));
  });
}

QString TCustomBrowseForm::FooterText() const {
  if (!FData->Active()) return QString();
  QStringList parts{QStringLiteral("合计:%1").arg(FData->RecordCount())};
  // Semicolons around both list and name make whole names match: with "F_SUM;F_QTY", the text
  // ";F_SUM;" is found, while a column named F_QT is not. The comparison is case-sensitive.
  const QString sums = u';' + (FList->Active() && FList->RecordCount()
                                   ? FList->FieldByName(QStringLiteral("F_SUMFIELDNAMES"))->AsString()
                                   : QString()) + u';';
  // Starts at the second column; the first gets no total even if it is listed.
  for (int i = 1; i < FData->FieldCount(); ++i) {
    const QString name = FData->Fields(i)->FieldName();
    if (!sums.contains(u';' + name + u';')) continue;
    const Variant v = FData->Aggregate(QStringLiteral("SUM(%1)").arg(name));
    // A sum over no values is null and shows as "0".
    parts << name + u':' + (v.isEmptyOrNull() ? QStringLiteral("0") : v.toString());
  }
  return parts.join(QStringLiteral("    "));
}

void TCustomBrowseForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  // The base sees every message first, including 999, which has no case below. Messages of a task
  // that is not the current one stop here.
  if (aTask != BaseTask()) return;
  switch (aMsgID) {
    case 998:
      // The model is detached before the data closes, so the grid never reads from a closed set;
      // 996 attaches it again once the new rows are in.
      FModel->SetDataSet(nullptr);
      FData->Close();
      FFooter->clear();
      break;
    case 996:
      FData->SetData(Variant(aData.toByteArray()));
      FModel->SetDataSet(FData.get());
      // Set after the rows are loaded, since the totals are computed from FData.
      FFooter->setText(FooterText());
      break;
    case 997:
      btnRefresh->setEnabled(true);
      DataLoadHide();
      break;
    default:
      break;
  }
}
