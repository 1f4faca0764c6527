#include "staff/forms/worker_browse_form.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "online/wexo_log.h"
#include "platform/field.h"
#include "proxies/staff/batch_dispose_option_rule_client.h"
#include "proxies/staff/worker_rule_client.h"

TWorkerBrowseForm::TWorkerBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))),
      FTemplates(std::make_unique<TClientDataSet>(QStringLiteral("cdsDisposeOption"))) {
  setWindowTitle(QStringLiteral(u"职员管理"));
  SetUpWorkerList(*FRows);
  FRows->AddLookupField(QStringLiteral("F_DISPOSEOPTIONNAME"), ftString, 50, QStringLiteral("F_DISPOSEOPTIONID"),
                        FTemplates.get(), QStringLiteral("F_ID"), QStringLiteral("F_NAME"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  root->addLayout(top);
  for (auto [b, text] : {std::pair{&btnNew, "新增(&A)"}, std::pair{&btnEdit, "修改(&E)"}, std::pair{&btnDelete, "删除(&D)"},
                         std::pair{&btnRefresh, "刷新(&F)"}, std::pair{&btnReturn, "返回(&R)"}}) {
    *b = new QPushButton(QString::fromUtf8(text), this);
    top->addWidget(*b);
  }
  chkHideLeavers = new QCheckBox(QStringLiteral(u"不显示离职人员"), this);
  chkHideLeavers->setChecked(true);
  chkYear = new QCheckBox(QStringLiteral(u"过滤工龄周年"), this);
  chkBirthday = new QCheckBox(QStringLiteral(u"只显示生日在"), this);
  dtStart = new QDateEdit(this);
  dtEnd = new QDateEdit(this);
  const QDate today = RoutineNow().toQDate();
  dtStart->setDate(today);
  dtEnd->setDate(today.addDays(ShopParameter.AworkWorkerBirthdayDay - 1));
  for (QDateEdit* d : {dtStart, dtEnd}) d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  top->addStretch();
  auto* filters = new QHBoxLayout();
  root->addLayout(filters);
  filters->addWidget(chkHideLeavers);
  filters->addWidget(chkYear);
  filters->addWidget(chkBirthday);
  filters->addWidget(dtStart);
  filters->addWidget(new QLabel(QStringLiteral(u"至"), this));
  filters->addWidget(dtEnd);
  filters->addStretch();
  grid = new QTableView(this);
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  root->addWidget(grid, 1);
  lblCount = new QLabel(this);
  root->addWidget(lblCount);
  FModel = new TDataSetModel(FRows.get(), this);
  FModel->SetReadOnly(true);
  std::vector<std::pair<QString, QString>> columns;
  for (const char* c : {"F_ID:工号", "F_NAME:姓名", "F_SEX:性别", "F_BORNDATE:出生日期", "F_LUNARYBORNDATE:农历生日",
                        "F_ZODIAC:生肖", "F_TELEPHONE:联系电话", "F_QQ:QQ号码", "F_HEADSHIPNAME:职务", "F_SHOPID:店号",
                        "F_IDCARD:身份证号", "F_JOINDATE:加盟日期", "F_STATE:状态", "F_DIMISSIONDATE:离职时间",
                        "F_ADDRESS:地址", "F_REMARK:备注", "F_ARCHIVESID:档案号", "F_TRUENAME:真实姓名",
                        "F_STRONGSUIT:特长", "F_NATION:民族", "F_STATURE:身高", "F_DIPLOMA:文化程度",
                        "F_STARTWORKINGDATE:上岗日期", "F_SALARY:基本工资", "F_DEDUCTTEXT:提成系数",
                        "F_NAMEDEDUCTTEXT:指定系数", "F_ISARCHIVESTEXT:已有档案", "F_ISCONTRACTTEXT:已签合同",
                        "F_CARDID:卡号", "F_WORKINGYEAR:工龄(年)", "F_ISYEARTEXT:是否周年", "F_WORKERDAYS:在职天数",
                        "F_ISRECOMMENDTEXT:是否推荐", "F_DISPOSEOPTIONNAME:自动排班模板", "F_PETNAME:昵称",
                        "F_DOCUMENT:手工档案号"}) {
    const QStringList p = QString::fromUtf8(c).split(u':');
    if (p[0] == QStringLiteral("F_SALARY") && !HasPopedom(254)) continue;
    columns.emplace_back(p[0], p[1]);
  }
  if (ShopParameter.IsUseWorkerQueue) columns.emplace_back(QStringLiteral("F_HEADSHIPFLAG"), QStringLiteral(u"职务特征"));
  if (ShopParameter.IsUseATT) columns.emplace_back(QStringLiteral("F_ATTID"), QStringLiteral(u"考勤号"));
  FModel->SetColumns(columns);
  grid->setModel(FModel);
  new TDataSetSelectionSync(grid, FModel);
  connect(btnNew, &QPushButton::clicked, this, [this] { NewRecord(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditRecord(); });
  connect(grid, &QTableView::doubleClicked, this, [this] {
    if (btnEdit->isEnabled()) EditRecord();
  });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteRecord(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  connect(chkHideLeavers, &QCheckBox::clicked, this, [this] { ApplyFilter(); });
  connect(chkYear, &QCheckBox::clicked, this, [this] { ApplyFilter(); });
  connect(chkBirthday, &QCheckBox::clicked, this, [this] { Refresh(); });
  Refresh();
}

TWorkerBrowseForm::~TWorkerBrowseForm() { FModel->SetDataSet(nullptr); }

TWorkerBrowseFilter TWorkerBrowseForm::Filter() const {
  TWorkerBrowseFilter f;
  f.HideLeavers = chkHideLeavers->isChecked();
  f.YearOnly = chkYear->isChecked();
  f.Birthday = chkBirthday->isChecked();
  f.Start = dtStart->date();
  f.End = dtEnd->date();
  f.LunarStart = LunarBound(f.Start);
  f.LunarEnd = LunarBound(f.End);
  return f;
}

void TWorkerBrowseForm::ApplyFilter() {
  ApplyWorkerFilter(*FRows, Filter());
  FModel->Refresh();
  lblCount->setText(QStringLiteral(u"合计:%1").arg(FRows->RecordCount()));
}

void TWorkerBrowseForm::Refresh() {
  try {
    FTemplates->SetData(TBatchDisposeOptionRuleClient().GetByShopID(TAppInfo::GetShopID(CurrentShopID)));
    FRows->SetFiltered(false);
    FRows->SetData(TWorkerRuleClient().GetByShopID(TAppInfo::GetShopID(CurrentShopID)));
  } catch (const std::exception&) {
    // The list keeps its previous rows.
  }
  ApplyFilter();
}

void TWorkerBrowseForm::InitBirthdayDate() { Refresh(); }

void TWorkerBrowseForm::GoTo(const QString& aArchivesID) {
  if (!aArchivesID.isEmpty()) FRows->Locate(QStringLiteral("F_ARCHIVESID"), Variant(aArchivesID));
  FModel->Refresh();
}

void TWorkerBrowseForm::NewRecord() {
  QString message;
  if (!CheckPopedom(UserPopedom, 297, message)) {
    AppMessageBox(message, AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (!ShowEdit) {
    AppMessageBox(QStringLiteral(u"该功能暂未开放!"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  ShowEdit(QString(), false);
  Refresh();
  if (!FRows->IsEmpty()) FRows->Last();
  FModel->Refresh();
}

void TWorkerBrowseForm::EditRecord() {
  if (!HasPopedom(298) && !HasPopedom(299)) {
    AppMessageBox(QStringLiteral(u"对不起，您没有[职员编辑]和[修改职员卡号]任意一项权限!"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (FRows->IsEmpty()) return;
  const QString archive = FRows->FieldByName(QStringLiteral("F_ARCHIVESID"))->AsString();
  if (!ShowEdit) {
    AppMessageBox(QStringLiteral(u"该功能暂未开放!"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  ShowEdit(archive, true);
  Refresh();
  GoTo(archive);
}

void TWorkerBrowseForm::DeleteRecord() {
  if (FRows->IsEmpty()) return;
  if (AppMessageBox(QStringLiteral(u"您真的要删除该记录吗？"), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) !=
      ID::YES)
    return;
  const QString archive = FRows->FieldByName(QStringLiteral("F_ARCHIVESID"))->AsString();
  TField* group = FRows->FindField(QStringLiteral("F_TRANSMITGROUP"));
  if (SystemParameter.IsDataUpLoad && group && !group->IsNull()) {
    // A worker of a transmission group is deleted by the upload, not here.
    TWexoLog log;
    log.Start();
    log.CreateDataUploadLog(QStringLiteral("T_WORKER"), FRows->FieldByName(QStringLiteral("F_ID"))->AsString(),
                            QStringLiteral(u"删除员工记录"), QString(), QString(), QString(), QStringList());
    log.Commit();
    return;
  }
  TWorkerRuleClient rule;
  if (rule.GetLocalWorkerHaveGoods(archive) >= 1) {
    AppMessageBox(QStringLiteral(u"技师本地已经有排钟项目,不能删除!"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  QString message;
  if (rule.DeleteByID(archive, message)) {
    FRows->Delete();
    FRows->MergeChangeLog();
    FModel->Refresh();
    lblCount->setText(QStringLiteral(u"合计:%1").arg(FRows->RecordCount()));
  } else {
    AppMessageBox(QStringLiteral(u"删除失败！") + message, AppCaption, MB::ICONERROR);
  }
}
