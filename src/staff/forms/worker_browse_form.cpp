/*
 * Lists the workers of the checked shops in a grid and runs the actions on them. Refresh starts a
 * background task that posts its result back as messages; the finish message enables the refresh
 * button again, filters the rows and runs the step a caller left in FAfterLoad. Most actions work
 * on the dataset's current row, which the selection sync ties to the grid. Adding, editing,
 * leaving and importing reload the list after their dialog, while a direct delete and a
 * recommendation patch the loaded rows once the server has agreed. Closing the form writes the
 * leavers box and, unless the grid was reset, the column layout.
 */
#include "staff/forms/worker_browse_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/search_frame.h"
#include "foundation/shared/shared_memory_data_rule.h"
#include "foundation/grid_column_filter.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "online/wexo_log.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "platform/ini_file.h"
#include "proxies/staff/batch_dispose_option_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "foundation/grid_layout_file.h"
#include "serverlink/cds_dssm.h"
#include "staff/forms/rule_list_parts.h"
#include "staff/forms/worker_commemorate_form.h"
#include "staff/forms/worker_dimission_form.h"
#include "staff/forms/worker_edit_form.h"
#include "staff/forms/worker_import_form.h"
#include "staff/forms/worker_select_all_form.h"

namespace {

// The load task posts these in the order start, list, finish. When the fetch fails the list
// message is left out, but start and finish still come.
constexpr int MsgWorkerStart = 998;
constexpr int MsgWorkerList = 210;
constexpr int MsgWorkerFinish = 997;

// A card number that is also a hand tag's is drawn on its own colour.
class THandTagCardDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  // The base call comes first because it fills the whole option, background included, and would
  // wipe the colour set below. Without the shared module, with a closed tag list or an empty cell,
  // the cell keeps its normal look.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    TClientDataSet* tags = CdsDSSM ? CdsDSSM->cdsHandBrand() : nullptr;
    const QString card = index.data().toString();
    if (!card.isEmpty() && tags && tags->Active() &&
        !tags->Lookup(QStringLiteral("F_CARDID"), Variant(card), QStringLiteral("F_ID")).isEmptyOrNull())
      option->backgroundBrush = QColor(232, 171, 203);
  }
};

// Holds the state of the leavers box, apart from GridIni/WorkerBrowseForm.ini, which keeps the
// column layout. The path is joined without a separator, so WexoAppPath has to end in one.
QString LeaversIni() { return WexoAppPath() + QStringLiteral("GridIni/WorkerBrowse.ini"); }

}  // namespace

TWorkerBrowseForm::TWorkerBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))),
      FTemplates(std::make_unique<TClientDataSet>(QStringLiteral("cdsDisposeOption"))) {
  setObjectName(QStringLiteral("WorkerBrowseForm"));
  setWindowTitle(QStringLiteral(u"职员管理"));
  SetUpWorkerList(*FRows);
  // The template name is looked up in FTemplates by F_DISPOSEOPTIONID, so both load paths fetch
  // the templates before the rows.
  FRows->AddLookupField(QStringLiteral("F_DISPOSEOPTIONNAME"), ftString, 50, QStringLiteral("F_DISPOSEOPTIONID"),
                        FTemplates.get(), QStringLiteral("F_ID"), QStringLiteral("F_NAME"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  root->addLayout(top);
  for (auto [b, text] : {std::pair{&btnNew, u"新增(&A)"}, std::pair{&btnEdit, u"修改(&E)"},
                         std::pair{&btnDelete, u"删除(&D)"}, std::pair{&btnRefresh, u"刷新(&F)"},
                         std::pair{&btnPrint, u"打印(&P)"}, std::pair{&btnSms, u"短信(&S)"},
                         std::pair{&btnCommemorate, u"重要提醒"}, std::pair{&btnImport, u"Excel导入职员"},
                         std::pair{&btnReturn, u"返回(&R)"}}) {
    *b = new QPushButton(QString::fromUtf16(text), this);
    top->addWidget(*b);
  }
  top->addStretch();
  chkHideLeavers = new QCheckBox(QStringLiteral(u"不显示离职人员"), this);
  // Without an entry in the ini file the box starts checked, so leavers are hidden until the user
  // has chosen otherwise. FormCloseQuery writes the choice back.
  chkHideLeavers->setChecked(TIniFile(LeaversIni()).ReadBool(QStringLiteral("Option"), QStringLiteral("HideLeavers"), true));
  chkYear = new QCheckBox(QStringLiteral(u"过滤工龄周年"), this);
  chkBirthday = new QCheckBox(QStringLiteral(u"只显示生日在"), this);
  dtStart = new QDateEdit(this);
  dtEnd = new QDateEdit(this);
  const QDate today = RoutineNow().toQDate();
  dtStart->setDate(today);
  // One less than the parameter because today is the first day of the range: with 7 days and today
  // 10 March it ends on 16 March, seven days with both ends.
  dtEnd->setDate(today.addDays(ShopParameter.AworkWorkerBirthdayDay - 1));
  for (QDateEdit* d : {dtStart, dtEnd}) d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  cbbShop = new TCheckComboBox(this);
  cbbShop->setMinimumWidth(140);
  auto* filters = new QHBoxLayout();
  root->addLayout(filters);
  filters->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  filters->addWidget(cbbShop);
  filters->addWidget(chkHideLeavers);
  filters->addWidget(chkYear);
  filters->addWidget(chkBirthday);
  filters->addWidget(dtStart);
  filters->addWidget(new QLabel(QStringLiteral(u"至"), this));
  filters->addWidget(dtEnd);
  filters->addStretch();
  SearchFrame1 = new TSearchFrame(this);
  SearchFrame1->setObjectName(QStringLiteral("SearchFrame1"));
  root->addWidget(SearchFrame1);
  grid = new QTableView(this);
  grid->setObjectName(QStringLiteral("grdWorker"));
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FModel = CountedList(this, root, grid, FRows.get(), lblCount);
  std::vector<std::pair<QString, QString>> columns;
  for (const char* c : {"F_ID:工号", "F_NAME:姓名", "F_SEX:性别", "F_BORNDATE:出生日期", "F_LUNARYBORNDATE:农历生日",
                        "F_ZODIAC:生肖", "F_TELEPHONE:联系电话", "F_QQ:QQ号码", "F_HEADSHIPNAME:职务", "F_SHOPID:店号",
                        "F_IDCARD:身份证号", "F_JOINDATE:加盟日期", "F_STATE:状态", "F_DIMISSIONDATE:离职时间",
                        "F_ADDRESS:地址", "F_REMARK:备注", "F_ARCHIVESID:档案号", "F_TRUENAME:真实姓名",
                        "F_STRONGSUIT:特长", "F_NATION:民族", "F_STATURE:身高", "F_DIPLOMA:文化程度",
                        "F_STARTWORKINGDATE:上岗日期", "F_SALARY:基本工资", "F_DEDUCTTEXT:提成系数",
                        "F_NAMEDEDUCTTEXT:指定系数", "F_ISARCHIVESTEXT:已有档案", "F_ISCONTRACTTEXT:已签合同",
                        "F_CARDID:卡号", "F_WORKINGYEAR:工龄(年)", "F_ISYEARTEXT:是否周年", "F_WORKERDAYS:在职天数",
                        "F_LEAVEDAYCOUNT:请假天数", "F_WORKERDAYSBYLEAVE:实际在职天数", "F_ISRECOMMENDTEXT:是否推荐",
                        "F_WORKERROOMID:技师房", "F_DISPOSEOPTIONNAME:自动排班模板", "F_PETNAME:昵称",
                        "F_DOCUMENT:手工档案号"}) {
    // Field name and caption are parted at the colon, so a caption with a colon of its own would
    // lose its tail.
    const QStringList p = QString::fromUtf8(c).split(u':');
    // Without right 254 the model gets no salary column at all, which is more than hiding it:
    // there is nothing for the column settings to bring back.
    if (p[0] == QStringLiteral("F_SALARY") && !HasPopedom(254)) continue;
    columns.emplace_back(p[0], p[1]);
  }
  if (ShopParameter.IsUseWorkerQueue) columns.emplace_back(QStringLiteral("F_HEADSHIPFLAG"), QStringLiteral(u"职务特征"));
  if (ShopParameter.IsUseATT) columns.emplace_back(QStringLiteral("F_ATTID"), QStringLiteral(u"考勤号"));
  FModel->SetColumns(columns);
  grid->setModel(FModel);
  // Found by name, and after SetColumns: when F_SALARY is left out, the columns behind it,
  // F_CARDID among them, move one place to the left.
  grid->setItemDelegateForColumn(FModel->ColumnOf(QStringLiteral("F_CARDID")), new THandTagCardDelegate(grid));
  new TDataSetSelectionSync(grid, FModel);
  FPool = new TcxGridMenuPool(grid, false, false, this);
  // The grid's column filter becomes the list's filter, for print and export.
  connect(FilterGridByColumns(grid, FPool), &TGridColumnFilter::FilterChanged, this,
          [this] { lblCount->setText(QStringLiteral(u"合计:%1").arg(FRows->RecordCount())); });
  FLayout = new TGridLayoutFile(grid, QStringLiteral("GridIni/WorkerBrowseForm.ini"));
  // The layout works on the grid's columns, so it is loaded once the model with its columns is
  // set. ApplyFilter puts it on again later.
  FLayout->Load();
  FillShopCheckCombo(cbbShop);

  popup = new QMenu(this);
  actDimission = popup->addAction(QStringLiteral(u"离职"), this, [this] { Dimission(); });
  actRecommend = popup->addAction(QStringLiteral(u"推荐"), this, [this] { Recommend(true); });
  actCancelRecommend = popup->addAction(QStringLiteral(u"取消推荐"), this, [this] { Recommend(false); });
  actHistory = popup->addAction(QStringLiteral(u"综合历程"), this, [this] { History(); });
  popup->addSeparator();
  actPrintGrid = popup->addAction(QStringLiteral(u"打印表格"), this, [this] { FPool->DoPrintGrid(); });
  actExport = popup->addAction(QStringLiteral(u"导出Excel"), this, [this] {
    const QString file = AskExportFile ? AskExportFile()
                                       : QFileDialog::getSaveFileName(this, QString(), QStringLiteral(u"职员.xlsx"),
                                                                      QStringLiteral(u"Excel文件(*.xlsx)"));
    // A native file dialog can change the working directory. It is put back before the check for
    // an empty name, so that a cancelled dialog is covered too.
    QDir::setCurrent(WexoAppPath());
    if (file.isEmpty()) return;
    QString error;
    if (!FPool->ExportXlsx(file, &error)) AppMessageBox(error, AppCaption, MB::ICONERROR);
  });
  actSelectAll = popup->addAction(QStringLiteral(u"全选"), this, [this] { grid->selectAll(); });
  actCopy = popup->addAction(QStringLiteral(u"复制"), this, [this] {
    QApplication::clipboard()->setText(FPool->SelectedRowsText());
    AppMessageBox(QStringLiteral(u"复制数据成功,请打开 Excel 或 记事本 进行[粘贴]"), AppCaption, MB::ICONINFORMATION);
  });
  actCopyPhones = popup->addAction(QStringLiteral(u"复制手机"), this, [this] { CopyPhones(); });
  popup->addSeparator();
  actColumns = popup->addAction(QStringLiteral(u"设置"), this, [this] { ChooseColumns(); });
  actResetGrid = popup->addAction(QStringLiteral(u"还原表格"), this, [this] { ResetGrid(); });
  // Cuts whatever the pool has connected to this signal, so that a right click opens this form's
  // popup and not a second menu.
  disconnect(grid, &QWidget::customContextMenuRequested, FPool, nullptr);
  connect(grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    const bool any = FRows->Active() && !FRows->IsEmpty();
    // -1 stands for no row and matches neither test below, so an empty list offers neither
    // recommending nor its cancelling.
    const int recommended = any ? FRows->FieldByName(QStringLiteral("F_ISRECOMMEND"))->AsInteger() : -1;
    actRecommend->setVisible(recommended == 0);
    actCancelRecommend->setVisible(recommended == 1);
    actCopyPhones->setEnabled(any);
    popup->popup(grid->viewport()->mapToGlobal(at));
  });

  connect(btnNew, &QPushButton::clicked, this, [this] { NewRecord(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditRecord(); });
  // The double click follows the state of the edit button, so disabling that button closes both
  // ways in.
  connect(grid, &QTableView::doubleClicked, this, [this] {
    if (btnEdit->isEnabled()) EditRecord();
  });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteRecord(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(btnSms, &QPushButton::clicked, this, [this] { SendSms(); });
  connect(btnCommemorate, &QPushButton::clicked, this, [this] { Commemorate(); });
  connect(btnImport, &QPushButton::clicked, this, [this] { ImportWorkers(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  // The first two boxes filter the loaded rows again, the birthday box fetches them anew. The date
  // pickers are not connected here: a new range counts from the next filter or refresh. The
  // clicked signal stays silent when code sets a box, so setChecked starts no load.
  connect(chkHideLeavers, &QCheckBox::clicked, this, [this] { ApplyFilter(); });
  connect(chkYear, &QCheckBox::clicked, this, [this] { ApplyFilter(); });
  connect(chkBirthday, &QCheckBox::clicked, this, [this] { Refresh(); });

  // The default dialogs live on the stack and run modally. The methods that call them go on when
  // the dialog is closed, so the Refresh that follows comes after the user's changes.
  ShowEdit = [this](const QString& aArchivesID, bool aCanChangeID) {
    TWorkerEdiTForm form(this);
    form.SetCanChangeID(aCanChangeID);
    form.SetID(aArchivesID);
    form.exec();
  };
  ShowDimission = [this](const QString& aArchivesID) {
    TWorkerDimissionEdiTForm form(this);
    form.SetAutoID(-1);
    form.SetWorkerID(aArchivesID);
    form.exec();
  };
  ShowHistory = [this](const QString& aArchivesID) {
    TWorkerSelectAllForm form(this);
    // setText emits no editingFinished, so the step for leaving the field is called directly. With
    // an empty ID the form opens with no worker preset.
    if (!aArchivesID.isEmpty()) {
      form.dbeArchivesId->setText(aArchivesID);
      form.ArchivesLeft();
    }
    form.exec();
  };
  ShowCommemorate = [this] {
    TWorkerCommemorateAlerTForm form(this);
    form.exec();
  };
  ShowImport = [this] {
    TAddWorkerByReadxlsForm form(this);
    form.exec();
  };
  SetEnterMovesOn();
}

// FRows is a member and dies before the form's child objects, so the model must let go of it here
// or it would be left with a dangling pointer.
TWorkerBrowseForm::~TWorkerBrowseForm() { FModel->SetDataSet(nullptr); }

// The first load waits until the form is shown, so a form that is built and left hidden fetches
// nothing by itself. Hiding and showing it again keeps the rows.
void TWorkerBrowseForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  if (FShown) return;
  FShown = true;
  Refresh();
  FSearchView = FRows.get();
  SearchFrame1->SetTable(QStringLiteral("T_WORKER"), FSearchView);
  grid->setFocus();
}

// Takes the state of the boxes and pickers at this moment. The lunar bounds are worked out from
// the same two dates each time, so the solar and the lunar range can't drift apart.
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

// Filters the dataset first, then has the model read it again and puts the layout back on. The
// count comes last and is taken from the dataset as the filter left it.
void TWorkerBrowseForm::ApplyFilter() {
  ApplyWorkerFilter(*FRows, Filter());
  FModel->Refresh();
  FLayout->Apply();
  lblCount->setText(QStringLiteral(u"合计:%1").arg(FRows->RecordCount()));
}

// There is no separate flag: a disabled refresh button means a load is running. Code that disables
// the button for another reason would also block Refresh and InitBirthdayDate.
bool TWorkerBrowseForm::Loading() const { return !btnRefresh->isEnabled(); }

void TWorkerBrowseForm::Refresh() {
  if (Loading()) return;
  // Read here and captured by value, so that the task body works on its own copy and touches no
  // widget.
  const QString shops = TAppInfo::GetShopID(cbbShop);
  try {
    // This call runs in the foreground, before the task starts, so the form waits for its answer.
    FTemplates->SetData(TBatchDisposeOptionRuleClient().GetByShopID(shops));
  } catch (const std::exception&) {
    // The template names stay as they were.
  }
  // Disabled before the task starts; the other way round, an early finish message could come first
  // and the button would then stay disabled.
  btnRefresh->setEnabled(false);
  RunBaseTask(QStringLiteral("LoadDataSource"), [shops](TTaskContext& task) {
    task.Comm(MsgWorkerStart, QStringLiteral("START"));
    try {
      task.Comm(MsgWorkerList, TWorkerRuleClient().GetByShopID(shops).toBytes());
    } catch (const std::exception&) {
      // The list keeps its rows.
    }
    // Sent after a failed fetch too. Without it the button would stay disabled and each later
    // Refresh would return at its first line.
    task.Comm(MsgWorkerFinish, QStringLiteral("FINISH"));
  });
}

// The list message replaces the rows and the finish message does the rest. After a failed fetch
// just the finish comes, so the old rows are filtered again and FAfterLoad still runs.
void TWorkerBrowseForm::OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) {
  TBaseForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
  if (aMsgID == MsgWorkerList) {
    LoadPacket(aData.toByteArray());
  } else if (aMsgID == MsgWorkerFinish) {
    // Enabled before Loaded, so that a step in FAfterLoad could start a new load; while Loading is
    // true Refresh would ignore it.
    btnRefresh->setEnabled(true);
    Loaded();
  }
}

void TWorkerBrowseForm::LoadPacket(const QByteArray& aPacket) {
  // The old filter is switched off before the new packet goes in. Loaded puts the current one on
  // through ApplyFilter.
  FRows->SetFiltered(false);
  FRows->SetDataPacket(aPacket);
}

void TWorkerBrowseForm::Loaded() {
  ApplyFilter();
  if (FAfterLoad) {
    // Moved out and cleared before the call: the step runs once, and if it leaves a new step for
    // the next load, that one isn't wiped.
    const auto after = std::move(FAfterLoad);
    FAfterLoad = nullptr;
    after();
  }
}

// Loads in the foreground, so the rows are ready for Phones or Rows when it returns. Unlike
// Refresh it lets an exception from the server calls through to the caller. While a background
// load runs it returns at once and leaves the rows alone.
void TWorkerBrowseForm::InitBirthdayDate() {
  if (Loading()) return;
  const QString shops = TAppInfo::GetShopID(cbbShop);
  FTemplates->SetData(TBatchDisposeOptionRuleClient().GetByShopID(shops));
  FRows->SetFiltered(false);
  FRows->SetData(TWorkerRuleClient().GetByShopID(shops));
  ApplyFilter();
}

// Reads the model and not the dataset, so the numbers follow the rows on show. They are trimmed,
// so one made of blanks counts as empty; a number shared by two workers comes twice.
QStringList TWorkerBrowseForm::Phones() const {
  QStringList out;
  const int column = FModel->ColumnOf(QStringLiteral("F_TELEPHONE"));
  if (column < 0) return out;
  for (int row = 0; row < FModel->rowCount(); ++row) {
    const QString phone = FModel->index(row, column).data().toString().trimmed();
    if (!phone.isEmpty()) out << phone;
  }
  return out;
}

// Finds the worker again after a reload has replaced the rows. With an empty ID there is nothing
// to look for and just the model is refreshed.
void TWorkerBrowseForm::GoTo(const QString& aArchivesID) {
  if (!aArchivesID.isEmpty()) FRows->Locate(QStringLiteral("F_ARCHIVESID"), Variant(aArchivesID));
  FModel->Refresh();
}

// A closed or empty list gives empty text instead of a failure, so a caller that must tell this
// from an empty field checks IsEmpty first.
QString TWorkerBrowseForm::Current(const char* aField) const {
  if (!FRows->Active() || FRows->IsEmpty()) return QString();
  return FieldText(FRows.get(), aField);
}

void TWorkerBrowseForm::NewRecord() {
  QString message;
  if (!CheckPopedom(UserPopedom, 297, message)) {
    AppMessageBox(message, AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (ShowEdit) ShowEdit(QString(), false);
  // ShowEdit returns no ID, so there is nothing to locate the new worker by and the step goes to
  // the last row. It is set before Refresh because the finish message picks it up.
  FAfterLoad = [this] {
    if (!FRows->IsEmpty()) FRows->Last();
    FModel->Refresh();
  };
  Refresh();
}

void TWorkerBrowseForm::EditRecord() {
  // One of the two rights is enough to get in; the refusal needs both to be missing.
  if (!HasPopedom(298) && !HasPopedom(299)) {
    AppMessageBox(QStringLiteral(u"对不起，您没有[职员编辑]和[修改职员卡号]任意一项权限!"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (FRows->IsEmpty()) return;
  // Read before the dialog and captured by value, since the reload replaces the rows and with them
  // the current one.
  const QString archive = Current("F_ARCHIVESID");
  if (ShowEdit) ShowEdit(archive, true);
  FAfterLoad = [this, archive] { GoTo(archive); };
  Refresh();
}

void TWorkerBrowseForm::DeleteRecord() {
  if (FRows->IsEmpty()) return;
  if (AppMessageBox(QStringLiteral(u"您真的要删除该记录吗？"), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) !=
      ID::YES)
    return;
  const QString archive = Current("F_ARCHIVESID");
  TField* group = FRows->FindField(QStringLiteral("F_TRANSMITGROUP"));
  if (SystemParameter.IsDataUpLoad && group && !group->IsNull()) {
    // A worker of a transmission group is deleted by the upload, not here.
    TWexoLog log;
    // The log entry names the worker by F_ID, not by the archive ID. This path returns without
    // touching the loaded rows, so the worker stays on show for now.
    log.Start();
    log.CreateDataUploadLog(QStringLiteral("T_WORKER"), Current("F_ID"), QStringLiteral(u"删除员工记录"), QString(),
                            QString(), QString(), QStringList());
    log.Commit();
    return;
  }
  TWorkerRuleClient rule;
  // Asked before the delete: a single item booked for the worker is enough to refuse.
  if (rule.GetLocalWorkerHaveGoods(archive) >= 1) {
    AppMessageBox(QStringLiteral(u"技师本地已经有排钟项目,不能删除!"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  QString message;
  // The server deletes by archive ID, but the shared worker list is searched by F_ID, so both are
  // taken while the row is still there.
  const QString number = Current("F_ID");
  if (rule.DeleteByID(archive, message)) {
    TClientDataSet* shared = CdsDSSM ? CdsDSSM->cdsVWorker() : nullptr;
    if (shared && shared->Active() && shared->Locate(QStringLiteral("F_ID"), Variant(number))) {
      shared->Delete();
      // The server has already deleted the worker. Merging the log makes the removal part of the
      // loaded data, so that it doesn't linger as a pending change; the same goes for FRows below.
      shared->MergeChangeLog();
    }
    FRows->Delete();
    FRows->MergeChangeLog();
    FModel->Refresh();
    lblCount->setText(QStringLiteral(u"合计:%1").arg(FRows->RecordCount()));
  } else {
    AppMessageBox(QStringLiteral(u"删除失败！") + message, AppCaption, MB::ICONERROR);
  }
}

void TWorkerBrowseForm::Dimission() {
  if (FRows->IsEmpty()) return;
  // Workers of the current shop need no right here. Right 290 is asked for when the row belongs to
  // another shop.
  if (Current("F_SHOPID") != CurrentShopID && !HasPopedom(290)) {
    AppMessageBox(QStringLiteral(u"您没有对其他店员工进行离职操作的权限"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (ShowDimission) ShowDimission(Current("F_ARCHIVESID"));
  Refresh();
}

void TWorkerBrowseForm::Recommend(bool aOn) {
  if (FRows->IsEmpty()) return;
  TField* flag = FRows->FieldByName(QStringLiteral("F_ISRECOMMEND"));
  // Nothing to do when the flag already has the wanted state: with F_ISRECOMMEND 1 and aOn true
  // both sides are true and it returns, with 0 and aOn true it goes on.
  if ((flag->AsInteger() == 1) == aOn) return;
  const QString number = Current("F_ID");
  if (!TWorkerRuleClient().UpdateWorkerRecomment(number, aOn)) {
    AppMessageBox(aOn ? QStringLiteral(u"推荐技师【%1】失败, 请您重新推荐").arg(number)
                      : QStringLiteral(u"取消推荐技师【%1】失败, 请您重新取消推荐").arg(number),
                  AppCaption, MB::ICONINFORMATION);
    return;
  }
  // The row is patched after the server has accepted the change, so a failed call leaves the list
  // as it was.
  FRows->Edit();
  flag->SetAsInteger(aOn ? 1 : 0);
  FRows->Post();
  FRows->MergeChangeLog();
  FModel->Refresh();
}

void TWorkerBrowseForm::History() {
  if (ShowHistory) ShowHistory(FRows->IsEmpty() ? QString() : Current("F_ARCHIVESID"));
}

void TWorkerBrowseForm::Commemorate() {
  if (ShowCommemorate) ShowCommemorate();
}

void TWorkerBrowseForm::ImportWorkers() {
  if (ShowImport) ShowImport();
  Refresh();
}

void TWorkerBrowseForm::Print() {
  TReport report;
  try {
    report.LoadFromFile(QDir(WexoAppPath()).filePath(QStringLiteral("Report/Worker.frf")));
  } catch (const std::exception& e) {
    AppMessageBox(QString::fromUtf8(e.what()), AppCaption, MB::ICONERROR);
    return;
  }
  // The report template reaches the rows under the name cdsWorker. It gets the list's own dataset,
  // so the filter on it counts for the print as well.
  report.BindDataSet(QStringLiteral("cdsWorker"), FRows.get());
  if (ShowPrint) ShowPrint(report); else TReportPreviewForm::ShowReport(report, this);
  QDir::setCurrent(WexoAppPath());
}

void TWorkerBrowseForm::CopyPhones() {
  if (FRows->IsEmpty()) return;
  QApplication::clipboard()->setText(Phones().join(QStringLiteral("\r\n")));
  AppMessageBox(QStringLiteral(u"复制成功,请打开 Excel 或 记事本 进行[粘贴]"), AppCaption, MB::ICONINFORMATION);
}

// Hands over the same numbers as CopyPhones, but joined with semicolons instead of line breaks.
void TWorkerBrowseForm::SendSms() { SendSMSByFile(Phones().join(u';'), QString(), 2); }

void TWorkerBrowseForm::ChooseColumns() { ChooseGridColumns(grid, this); }

void TWorkerBrowseForm::ResetGrid() {
  if (AppMessageBox(QStringLiteral(u"你真的要还原表格吗？\r还原后窗体会自动关闭!"), AppCaption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  FLayout->Reset();
  // The grid menu keeps a layout of its own: it goes too.
  const QString poolFile = FPool->IniFileName();
  // The name is read while the pool still exists, and the pool goes before its file, so nothing it
  // writes on the way out can bring the file back. Print, export and copy use FPool, so the form
  // closes right after this.
  delete FPool;
  FPool = nullptr;
  QFile::remove(poolFile);
  // Keeps FormCloseQuery, which close runs into, from saving the present layout over the reset
  // one.
  FSaveLayout = false;
  close();
}

// When the base refuses the close, nothing is pushed or saved. A failed push of the workers
// doesn't hold the form open.
void TWorkerBrowseForm::FormCloseQuery(bool& CanClose) {
  TBaseForm::FormCloseQuery(CanClose);
  if (!CanClose) return;
  try {
    TSharedMemoryDataRule::PushWorkerToMemoryData();
  } catch (const std::exception&) {
    // The shared lists reload at their next refresh.
  }
  // An open drop-down list is a window of its own, so it is hidden along with the form.
  for (QComboBox* box : {SearchFrame1->dblcSearchCondition, SearchFrame1->cbCondition, SearchFrame1->cbContent})
    box->hidePopup();
  // Makes the folder before the ini file is written into it; mkpath is content when the folder
  // exists.
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  TIniFile(LeaversIni()).WriteBool(QStringLiteral("Option"), QStringLiteral("HideLeavers"), chkHideLeavers->isChecked());
  if (FSaveLayout) FLayout->Save();
}
