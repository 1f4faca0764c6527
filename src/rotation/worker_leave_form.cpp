/*
 * Lists the leave requests of a period and opens the edit window on them. LoadDataSource gathers
 * the filter controls into a period, FList fills its dataset and the grid shows it through FModel.
 * New, edit and end of leave follow one path: check the right, show the edit window through
 * OpenEdit, reload, then place the cursor. Edit, delete and end of leave act on the dataset's
 * current row.
 */
#include "rotation/worker_leave_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <tuple>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "rotation/clock_report.h"
#include "rotation/rotation_report.h"
#include "rotation/shown_fields.h"
#include "rotation/worker_leave_edit_form.h"
#include "serverlink/cds_dssm.h"

namespace {

// The list's columns in their order, with their labels.
const std::pair<const char*, const char*> ListColumns[] = {
    {"F_AUTOID", "序号"},          {"F_SHOWWORKERID", "工号"},     {"F_LINKWORKERNAME", "姓名"},
    {"F_SHOPID", "店号"},          {"F_BEGINTIME", "请假开始时间"}, {"F_ENDTIME", "请假结束时间"},
    {"F_ENDLEAVETIME", "销假时间"}, {"F_DAYCOUNT", "请假天数"},     {"F_STATE", "类型"},
    {"F_REASON", "原因"},          {"F_REMARK", "备注"},           {"F_USERID", "操作员"},
    {"F_ISLEAVE", "算入请假"}};

// LoadDataSource calls this after each load, because the labels and the text handler belong to the
// dataset's fields. F_ISLEAVE 1 reads 是, another value 否.
void Label(TClientDataSet& d) {
  ShowOnlyFields(d, ListColumns);
  if (TField* f = d.FindField(QStringLiteral("F_ISLEAVE")))
    f->OnGetText = [](TField* sender, QString& text, bool) {
      text = sender->AsInteger() == 1 ? QStringLiteral("是") : QStringLiteral("否");
    };
}

}  // namespace

TWorkerLeaveForm::TWorkerLeaveForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setWindowTitle(QStringLiteral("员工请假管理"));
  auto* root = new QVBoxLayout(this);
  auto* filter = new QHBoxLayout();
  root->addLayout(filter);
  filter->addWidget(new QLabel(QStringLiteral("店号"), this));
  cbbShop = new QComboBox(this);
  cbbShop->setEditable(true);
  if (CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) {
    TClientDataSet* shops = CdsDSSM->cdsShop();
    const int id = shops->FieldByName(QStringLiteral("F_ID"))->Index();
    for (int r = 0; r < shops->RecordCount(); ++r) cbbShop->addItem(shops->ValueAt(r, id).toString());
  }
  cbbShop->setCurrentText(CurrentShopID);
  // Without right 23 the box stays locked to the current shop set above, so LoadDataSource keeps
  // filtering by that shop.
  cbbShop->setEnabled(!CurrentShopID.isEmpty() && HasPopedom(23));
  filter->addWidget(cbbShop);
  const TReportPeriod today = QuickPeriod(QStringLiteral("当日"), BusinessDayOfSystem(), RoutineNow());
  // The entries carry the addresses of the members to fill, so one loop builds both the start and
  // the end pair.
  for (auto [check, box, text, at] : {std::tuple{&chkStart, &dtStart, "开始", today.Start},
                                      std::tuple{&chkEnd, &dtEnd, "结束", today.End}}) {
    *check = new QCheckBox(QString::fromUtf8(text), this);
    (*check)->setChecked(true);
    *box = new QDateTimeEdit(this);
    (*box)->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    (*box)->setDateTime(at.toQDateTime());
    filter->addWidget(*check);
    filter->addWidget(*box);
  }
  chkDue = new QCheckBox(QStringLiteral("到假提醒"), this);
  chkCounted = new QCheckBox(QStringLiteral("过滤不计算请假的记录"), this);
  filter->addWidget(chkDue);
  filter->addWidget(chkCounted);
  filter->addStretch();
  auto* commands = new QHBoxLayout();
  root->addLayout(commands);
  for (auto [b, text] : {std::pair{&btnNew, "新增(&A)"}, std::pair{&btnEdit, "编辑(&E)"}, std::pair{&btnDelete, "删除(&D)"},
                         std::pair{&btnEndLeave, "销假(&L)"}, std::pair{&btnRefresh, "刷新(&F)"},
                         std::pair{&btnPrint, "打印(&P)"}, std::pair{&btnReturn, "返回(&R)"}}) {
    *b = new QPushButton(QString::fromUtf8(text), this);
    commands->addWidget(*b);
  }
  commands->addStretch();
  grid = new QTableView(this);
  root->addWidget(grid, 1);
  FModel = new TDataSetModel(&FList.Rows(), this);
  FModel->SetReadOnly(true);
  {
    // Whose request it is stands first.
    std::vector<std::pair<QString, QString>> columns;
    for (const auto& [name, label] : ListColumns) columns.emplace_back(QString::fromLatin1(name), QString::fromUtf8(label));
    FModel->SetColumns(columns);
  }
  grid->setModel(FModel);
  // The commands take the dataset's current row and not the grid's selection, so they depend on
  // the two being kept in step.
  new TDataSetSelectionSync(grid, FModel);
  connect(btnNew, &QPushButton::clicked, this, [this] { NewLeave(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditLeave(); });
  connect(grid, &QTableView::doubleClicked, this, [this] { EditLeave(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteLeave(); });
  connect(btnEndLeave, &QPushButton::clicked, this, [this] { EndLeave(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadDataSource(); });
  connect(btnPrint, &QPushButton::clicked, this, [this] { Print(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  // This filter reloads at once; the shop, the dates and the other check boxes have no connection
  // and take effect at the next load.
  connect(chkCounted, &QCheckBox::toggled, this, [this] { LoadDataSource(); });
  LoadDataSource();
}

// FModel is a child of the form, so the QWidget destructor deletes it after FList and its dataset
// are already gone. Detaching it here keeps it from reaching a destroyed dataset.
TWorkerLeaveForm::~TWorkerLeaveForm() { FModel->SetDataSet(nullptr); }

void TWorkerLeaveForm::LoadDataSource() {
  TWorkerLeaveList::TPeriod p;
  p.UseStart = chkStart->isChecked();
  p.UseEnd = chkEnd->isChecked();
  p.Start = TDateTime::fromQDateTime(dtStart->dateTime());
  p.End = TDateTime::fromQDateTime(dtEnd->dateTime());
  p.DueOnly = chkDue->isChecked();
  p.CountedOnly = chkCounted->isChecked();
  p.ShopID = cbbShop->currentText().trimmed();
  FList.Load(p);
  Label(FList.Rows());
  FModel->Refresh();
  grid->resizeColumnsToContents();
}

bool TWorkerLeaveForm::Allowed(int right) {
  QString refusal;
  if (CheckPopedom(UserPopedom, right, refusal)) return true;
  AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
  return false;
}

// The window lives on the stack and is set up before it is shown. A ShowEdit function takes the
// place of exec and must not keep the reference after it returns.
void TWorkerLeaveForm::OpenEdit(const std::function<void(TWorkerLeaveEdiTForm&)>& setUp) {
  TWorkerLeaveEdiTForm form(this);
  setUp(form);
  if (ShowEdit)
    ShowEdit(form);
  else
    form.exec();
}

// A reload loses the place in the list, so the request is searched again by its id; a negative id
// leaves the cursor where it is.
void TWorkerLeaveForm::GoTo(int autoID) {
  if (autoID >= 0) Rows().Locate(QStringLiteral("F_AUTOID"), Variant(autoID));
  FModel->Refresh();
}

// SetIsCal comes before SetAutoID(-1), because that call already loads the new request with its
// defaults. The list is reloaded whether or not something was saved, and the cursor goes to the
// last row.
void TWorkerLeaveForm::NewLeave() {
  if (!Allowed(99)) return;
  OpenEdit([](TWorkerLeaveEdiTForm& f) {
    f.SetIsCal(true);
    f.SetAutoID(-1);
  });
  LoadDataSource();
  if (Rows().Active()) Rows().Last();
  FModel->Refresh();
}

void TWorkerLeaveForm::EditLeave() {
  if (!Allowed(100) || !Rows().Active() || Rows().IsEmpty()) return;
  // The id is read before LoadDataSource replaces the rows, so that GoTo can find the same request
  // afterwards.
  const int id = Rows().FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  OpenEdit([id](TWorkerLeaveEdiTForm& f) { f.SetAutoID(id); });
  LoadDataSource();
  GoTo(id);
}

// Shares right 100 with editing. The delete works on the rows already loaded, so the view is
// refreshed without a reload.
void TWorkerLeaveForm::DeleteLeave() {
  if (!Allowed(100)) return;
  FList.DeleteCurrent();
  FModel->Refresh();
}

void TWorkerLeaveForm::EndLeave() {
  // The right is checked first, so a user without it sees that refusal and not the message about
  // an ended request.
  if (!Allowed(250) || !FList.CanEndLeave()) return;
  const int id = Rows().FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  OpenEdit([id](TWorkerLeaveEdiTForm& f) {
    // The mode must be on before SetAutoID, which chooses the boxes to show by it.
    f.SetIsEndLeave(true);
    f.edtWorkerID->setEnabled(false);
    f.SetAutoID(id);
  });
  LoadDataSource();
  GoTo(id);
}

void TWorkerLeaveForm::Print() {
  // The report gets the loaded dataset itself, so it prints the list as last filtered and not as
  // the filter controls may stand now.
  ShowRotationReport(QStringLiteral("WorkerLeave.fr3"), {{QStringLiteral("cdsWorkerLeave"), &Rows()}}, {}, this);
}
