#include "reports/log_browse_forms.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/remind_scheme_rule_client.h"
#include "proxies/members/clear_history_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "reports/report_grid.h"
#include "reports/report_period.h"

namespace {

// An empty box is an open end.
QString LogBound(const QDateEdit* aEdit, bool aEnd) {
  const QString text = aEdit->text().trimmed();
  if (!text.isEmpty()) return text;
  return aEnd ? QStringLiteral("3000-01-01 00:00:00") : QStringLiteral("1900-01-01 00:00:00");
}

}  // namespace

TLogBrowseForm::TLogBrowseForm(const TSetup& aSetup, QWidget* aOwner)
    : TBaseForm(aOwner), FSetup(aSetup), FData(std::make_unique<TClientDataSet>(aSetup.dataSet)) {
  setObjectName(aSetup.name);
  setWindowTitle(aSetup.caption);
  auto* root = new QVBoxLayout(this);
  FBar = new QHBoxLayout;
  root->addLayout(FBar);
  FGrid = new QTableView(this);
  FModel = new TDataSetModel(this);
  FModel->SetReadOnly(true);
  FModel->SetColumns(aSetup.columns);
  FGrid->setModel(FModel);
  FGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FFooter = new QLabel(this);
  root->addWidget(FGrid, 1);
  root->addWidget(FFooter);
}

TLogBrowseForm::~TLogBrowseForm() {
  if (!FSetup.layout.isEmpty() && FData->Active())
    report_grid::StoreLayout(WexoAppFile(FSetup.layout), FGrid, FModel, true);
  FModel->SetDataSet(nullptr);
}

void TLogBrowseForm::RestoreLayout() {
  if (!FSetup.layout.isEmpty()) report_grid::RestoreLayout(WexoAppFile(FSetup.layout), FGrid, FModel, true);
}

QPushButton* TLogBrowseForm::AddButton(const QString& aCaption) {
  auto* b = new QPushButton(aCaption, this);
  FBar->addWidget(b);
  return b;
}

TPeriodLogBrowseForm::TPeriodLogBrowseForm(const TSetup& aSetup, const QString& aFormat, bool aRotationDay,
                                           QWidget* aOwner)
    : TLogBrowseForm(aSetup, aOwner) {
  cxccbShop = new TCheckComboBox(this);
  dbdtehStart = new QDateEdit(this);
  dbdtehEnd = new QDateEdit(this);
  edtWorkerID = new QLineEdit(this);
  for (QDateEdit* e : {dbdtehStart, dbdtehEnd}) e->setDisplayFormat(aFormat);
  Bar()->addWidget(new QLabel(QStringLiteral("店号"), this));
  Bar()->addWidget(cxccbShop);
  Bar()->addWidget(dbdtehStart);
  Bar()->addWidget(new QLabel(QStringLiteral("-->"), this));
  Bar()->addWidget(dbdtehEnd);
  Bar()->addWidget(new QLabel(QStringLiteral("工号"), this));
  Bar()->addWidget(edtWorkerID);
  Bar()->addStretch();
  bbtnQuery = AddButton(QStringLiteral("查询(&F)"));
  bbtnPrintGrid = AddButton(QStringLiteral("打印表格"));
  bbtnReturn = AddButton(QStringLiteral("返回(&R)"));
  connect(bbtnQuery, &QPushButton::clicked, this, &TLogBrowseForm::LoadData);
  connect(bbtnPrintGrid, &QPushButton::clicked, this, &TLogBrowseForm::PrintGrid);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  FillShopCheckCombo(cxccbShop);
  cxccbShop->setEnabled(HasPopedom(23));
  if (aRotationDay)
    report_period::Apply(dbdtehStart, dbdtehEnd, 0, WorkerQueueStartTime(), WorkerQueueEndTime(), TDateTime::Now());
  else
    report_period::Apply(dbdtehStart, dbdtehEnd, 0, BusinessStartTime(), BusinessEndTime(), TDateTime::Now());
}

QString TPeriodLogBrowseForm::StartText() const { return LogBound(dbdtehStart, false); }
QString TPeriodLogBrowseForm::EndText() const { return LogBound(dbdtehEnd, true); }

void TLogBrowseForm::LoadData() {
  FModel->SetDataSet(nullptr);
  FData->Close();
  FFooter->clear();
  try {
    FData->SetData(Query());
  } catch (const std::exception& e) {
    // The grid stays empty until a query succeeds.
    AppError(QString::fromUtf8(e.what()));
    return;
  }
  PrepareFields();
  FModel->SetDataSet(FData.get());
  FFooter->setText(FSetup.footer + QString::number(FData->RecordCount()));
}

void TLogBrowseForm::PrintGrid() { report_grid::PrintGrid(this, FGrid, FModel); }

QString TLogBrowseForm::FooterText() const { return FFooter->text(); }

// ---- history clearings ------------------------------------------------

TClearHistoryBrowseForm::TClearHistoryBrowseForm(QWidget* aOwner)
    : TLogBrowseForm({QStringLiteral("ClearHistoryBrowseForm"), QStringLiteral("数据清空记录查询"),
                      QStringLiteral("cdsClearHistory"), QString(), QStringLiteral("数量："),
                      report_grid::ColumnList({{"F_AUTOID", u"序号"}, {"F_DATETIME", u"清空时间"}, {"F_STARTDATETIME", u"开始时间"},
                                  {"F_ENDDATETIME", u"结束时间"}, {"F_NOTE", u"内容"}, {"F_SHOPID", u"分店"},
                                  {"F_REMARK", u"备注"}, {"F_USERNAME", u"操作员"}})},
                     aOwner) {
  Bar()->addStretch();
  bbtnRefresh = AddButton(QStringLiteral("刷新(&F)"));
  bbtnReturn = AddButton(QStringLiteral("返回(&R)"));
  connect(bbtnRefresh, &QPushButton::clicked, this, &TLogBrowseForm::LoadData);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  LoadData();
  // While the window is open and the program has the focus.
  HotKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12), this);
  HotKey->setContext(Qt::ApplicationShortcut);
  connect(HotKey, &QShortcut::activated, this, &TClearHistoryBrowseForm::ShowResumeHistoryData);
}

Variant TClearHistoryBrowseForm::Query() {
  TClearHistoryRuleClient rule;
  return rule.GetAll();
}

void TClearHistoryBrowseForm::ShowResumeHistoryData() {
  if (TResumeHistoryData* resume = ServiceOrNotice<TResumeHistoryData>(); resume && resume->Show) resume->Show(this);
}

// ---- handled reminders ------------------------------------------------

TRemindNotesForm::TRemindNotesForm(QWidget* aOwner)
    : TPeriodLogBrowseForm({QStringLiteral("RemindNotesForm"), QStringLiteral("提醒处理日志"), QStringLiteral("cdsRemindNotes"),
                            QStringLiteral("GridIni/MinisterStatisticsForm.ini"), QStringLiteral("合计:"),
                            report_grid::ColumnList({{"F_DATETIME", u"日期"}, {"F_WORKERID", u"员工"}, {"F_TYPE", u"提醒类型"},
                                                     {"F_ROOMID", u"房间编号"}, {"F_SHOPID", u"店号"}, {"F_REMARK", u"备注"}})},
                           QStringLiteral("yyyy-MM-dd"), true, aOwner) {
  RestoreLayout();
  UpdateCaption();
  LoadData();
}

Variant TRemindNotesForm::Query() {
  TRemindSchemeRuleClient rule;
  return rule.GetRemindNotes(StartText(), EndText(), TAppInfo::GetShopID(cxccbShop), edtWorkerID->text());
}

void TRemindNotesForm::PrepareFields() {
  TClientDataSet* d = DataSet();
  if (TField* f = d->FindField(QStringLiteral("F_TYPE")))
    f->OnGetText = [](TField* sender, QString& text, bool) {
      const int type = sender->IsNull() ? -1 : sender->AsInteger();
      text = type == 0 ? QStringLiteral("加茶水") : type == 1 ? QStringLiteral("卫生检查") : QString();
    };
  if (TField* f = d->FindField(QStringLiteral("F_ROOMID")))
    f->OnGetText = [](TField* sender, QString& text, bool) { text = GetRoomShowID(sender->AsString()); };
  if (TField* f = d->FindField(QStringLiteral("F_WORKERID")))
    f->OnGetText = [](TField* sender, QString& text, bool) { text = GetWorkerIDByArchivesID(sender->AsString()); };
}

// ---- card stops -------------------------------------------------------

TClientStateChangeLogForm::TClientStateChangeLogForm(QWidget* aOwner)
    : TPeriodLogBrowseForm({QStringLiteral("ClientStateChangeLogForm"), QStringLiteral("停卡日志浏览"),
                            QStringLiteral("cdsClientStateChangeLog"), QString(), QStringLiteral("合计:"),
                            report_grid::ColumnList({{"F_AUTOID", u"序号"}, {"F_CLIENTID", u"卡号"}, {"F_DATETIME", u"操作时间"},
                                                     {"F_USERID", u"操作员"}, {"F_CONTENT", u"操作内容"}, {"F_SHOPID", u"店号"}})},
                           QStringLiteral("yyyy/MM/dd"), false, aOwner) {
  UpdateCaption();
  LoadData();
}

Variant TClientStateChangeLogForm::Query() {
  TClientRuleClient rule;
  return rule.GetcClientStateChangeLog(StartText(), EndText(), TAppInfo::GetShopID(cxccbShop), edtWorkerID->text());
}
