/*
 * Runs two windows over staff reminder dates: one edits the dates of a single worker, the other
 * lists the dates that fall in a period for the ticked shops. In the editor, choosing a worker or
 * a shop reloads FDates; ShowRow copies the current row into the boxes and WriteRow copies the
 * boxes back, so the two must stay in step with the row the grid is on. Saving and deleting go
 * through FDates, which answers with a message to display. The list fills FRows in Query, once at
 * construction and again on request, and keeps its grid layout in a file.
 */
#include "staff/forms/worker_commemorate_form.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_layout_file.h"
#include "foundation/shared/commemorate_boxes.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/worker_rule_client.h"
#include "staff/forms/rule_list_parts.h"

TWorkerCOMMEMORATEForm::TWorkerCOMMEMORATEForm(QWidget* aOwner) : TCommemorateWindow(aOwner) {
  setWindowTitle(QStringLiteral(u"员工重要提醒"));
  auto* root = new QVBoxLayout(this);
  grid = new QTableView(this);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  root->addWidget(grid, 1);
  lblCount = new QLabel(QStringLiteral(u"合计:0"), this);
  root->addWidget(lblCount);
  auto* form = new QFormLayout();
  root->addLayout(form);
  edtName = new QLineEdit(this);
  edtName->setMaxLength(50);
  edtDate = new QLineEdit(this);
  // The 9s demand digits and the blank after the semicolon is the filler for unfilled places. Qt
  // holds back editingFinished until the mask is satisfied, so a half-typed date does not reach
  // the row through that signal.
  edtDate->setInputMask(QStringLiteral("9999-99-99; "));
  edtMessage = new QLineEdit(this);
  edtMessage->setMaxLength(100);
  edtRemark = new QLineEdit(this);
  edtRemark->setMaxLength(100);
  form->addRow(QStringLiteral(u"名称："), edtName);
  form->addRow(QStringLiteral(u"日期："), edtDate);
  form->addRow(QStringLiteral(u"消息："), edtMessage);
  form->addRow(QStringLiteral(u"备注："), edtRemark);
  auto* bar = new QHBoxLayout();
  root->addLayout(bar);
  bar->addStretch();
  // Each pair carries the address of a button member with its caption, so the loop both creates
  // the button and stores it in the member; the order of the pairs is the order on the bar.
  for (auto [b, text] : {std::pair{&btnAdd, u"新增(&A)"}, std::pair{&btnDelete, u"删除(&D)"},
                         std::pair{&btnSave, u"保存(&S)"}, std::pair{&btnReturn, u"返回(&E)"}}) {
    *b = new QPushButton(QString::fromUtf16(text), this);
    bar->addWidget(*b);
  }
  FModel = NewDatesModel(&FDates.Rows());
  grid->setModel(FModel);
  new TDataSetSelectionSync(grid, FModel);
  SetEditing(false);
  connect(grid, &QTableView::clicked, this, [this] { RowClicked(); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { Add(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  // Qt emits editingFinished on Return and on loss of focus, so typed text lands in the current
  // row without a separate step.
  for (QLineEdit* e : {edtName, edtDate, edtMessage, edtRemark})
    connect(e, &QLineEdit::editingFinished, this, [this] { WriteRow(); });
  resize(560, 460);
}

// FDates is a member and dies before the QObject base deletes the child widgets, so the model has
// to let go of its rows here.
TWorkerCOMMEMORATEForm::~TWorkerCOMMEMORATEForm() { FModel->SetDataSet(nullptr); }

// Loads at once with whatever shop is held. A caller that sets both worker and shop loads twice,
// and only the second load has the two new values together.
void TWorkerCOMMEMORATEForm::SetWorkerId(const QString& aArchivesID) {
  FWorkerId = aArchivesID;
  Reload();
}

void TWorkerCOMMEMORATEForm::SetShopID(const QString& aShopID) {
  FShopID = aShopID;
  Reload();
}

// The rows are loaded first, since the grid, the count and the boxes are then all redrawn from
// them.
void TWorkerCOMMEMORATEForm::Reload() {
  FDates.Load(FWorkerId, FShopID);
  FModel->Refresh();
  lblCount->setText(QStringLiteral(u"合计:%1").arg(FDates.Rows().RecordCount()));
  ShowRow();
}

void TWorkerCOMMEMORATEForm::ShowRow() { ShowCommemorateRow(FDates.Rows(), Boxes()); }

void TWorkerCOMMEMORATEForm::WriteRow() { WriteCommemorateRow(FDates.Rows(), Boxes()); }

void TWorkerCOMMEMORATEForm::RowClicked() {
  ShowRow();
  EditNamedRow(FDates.Rows());
}

// When FDates refuses a new row, nothing on screen changes. Otherwise ShowRow must run before any
// typing: boxes still holding the previous row's text would be written into the new row by the
// next WriteRow.
void TWorkerCOMMEMORATEForm::Add() {
  if (!FDates.Add()) return;
  SetEditing(true);
  FModel->Refresh();
  ShowRow();
  edtName->setFocus();
}

void TWorkerCOMMEMORATEForm::Save() {
  btnSave->setEnabled(false);
  // A box may still have the focus, with its text not yet in the row, so the boxes are written
  // before the rows are saved.
  WriteRow();
  const QString message = FDates.Save();
  btnSave->setEnabled(true);
  FModel->Refresh();
  lblCount->setText(QStringLiteral(u"合计:%1").arg(FDates.Rows().RecordCount()));
  // An empty message ends quietly, with the editing state left as it was.
  if (message.isEmpty()) return;
  AppMessageBox(message, AppCaption, MB::ICONINFORMATION);
  // Success is recognised by this exact text, full-width exclamation mark included. It must match
  // what FDates.Save returns, or the window stays in editing mode after a good save.
  if (message == QStringLiteral(u"保存成功！")) {
    ShowRow();
    SetEditing(false);
  }
}

void TWorkerCOMMEMORATEForm::Delete() {
  TClientDataSet& d = FDates.Rows();
  if (!d.Active() || d.IsEmpty()) return;
  // DEFBUTTON2 puts the default on No, so a stray Enter deletes nothing.
  if (AppMessageBox(QStringLiteral(u"您确定要删除名称【%1】的重要提醒吗？\r").arg(d.FieldByName(QStringLiteral("F_NAME"))->AsString()),
                    AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  const QString message = FDates.DeleteCurrent();
  if (!message.isEmpty()) AppMessageBox(message, AppCaption, MB::ICONINFORMATION);
  // Grid, count and boxes are redrawn whatever the message said, because the current row may have
  // changed.
  FModel->Refresh();
  lblCount->setText(QStringLiteral(u"合计:%1").arg(d.RecordCount()));
  ShowRow();
}

TWorkerCommemorateAlerTForm::TWorkerCommemorateAlerTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsCommemorate"))) {
  setWindowTitle(QStringLiteral(u"员工重要提醒"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  root->addLayout(top);
  cbbShop = new TCheckComboBox(this);
  cbbShop->setMinimumWidth(160);
  dtStart = new QDateEdit(this);
  dtEnd = new QDateEdit(this);
  for (QDateEdit* d : {dtStart, dtEnd}) d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  const QDate today = RoutineNow().toQDate();
  dtStart->setDate(today);
  // The period opens today and runs ahead by the shop's parameter: with 7 on 2024-03-28 it ends on
  // 2024-04-04.
  dtEnd->setDate(today.addDays(ShopParameter.AworkWorkerCommemorateDay));
  top->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  top->addWidget(cbbShop);
  top->addWidget(new QLabel(QStringLiteral(u"开始日期"), this));
  top->addWidget(dtStart);
  top->addWidget(new QLabel(QStringLiteral(u"结束日期"), this));
  top->addWidget(dtEnd);
  btnQuery = new QPushButton(QStringLiteral(u"查询(&S)"), this);
  btnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  top->addWidget(btnQuery);
  top->addStretch();
  top->addWidget(btnReturn);
  grid = new QTableView(this);
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // lblCount is still null when passed in; CountedList has to fill it, since Query writes the
  // count to it.
  FModel = CountedList(this, root, grid, FRows.get(), lblCount);
  FModel->SetColumns({{QStringLiteral("F_SHOWWORKERID"), QStringLiteral(u"工号")},
                      {QStringLiteral("F_WORKERNAME"), QStringLiteral(u"员工姓名")},
                      {QStringLiteral("F_NAME"), QStringLiteral(u"提醒名称")},
                      {QStringLiteral("F_MESSAGE"), QStringLiteral(u"消息")},
                      {QStringLiteral("F_DATE"), QStringLiteral(u"提醒日期")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  grid->setModel(FModel);
  new TDataSetSelectionSync(grid, FModel);
  FillShopCheckCombo(cbbShop);
  FLayout = new TGridLayoutFile(grid, QStringLiteral("GridIni/WorkerCommemorateAlertGrid.ini"));
  FLayout->Load();
  connect(btnQuery, &QPushButton::clicked, this, [this] { Query(); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { close(); });
  resize(860, 520);
  // Comes last because Query uses the model, the shop box, the count label and FLayout, all of
  // which must exist by then.
  Query();
}

// FRows dies before the child objects do, so the model is detached first.
TWorkerCommemorateAlerTForm::~TWorkerCommemorateAlerTForm() { FModel->SetDataSet(nullptr); }

// Both dates travel as yyyy-MM-dd text. The stored layout is applied again after each refresh, and
// the count is taken from the new rows.
void TWorkerCommemorateAlerTForm::Query() {
  FRows->SetData(TWorkerRuleClient().GetWorkerCommemoratebyDate(dtStart->date().toString(QStringLiteral("yyyy-MM-dd")),
                                                                dtEnd->date().toString(QStringLiteral("yyyy-MM-dd")),
                                                                TAppInfo::GetShopID(cbbShop)));
  FModel->Refresh();
  FLayout->Apply();
  lblCount->setText(QStringLiteral(u"合计:%1").arg(FRows->RecordCount()));
}

// The base class decides first; the layout is written only when the window is really going to
// close.
void TWorkerCommemorateAlerTForm::FormCloseQuery(bool& CanClose) {
  TBaseForm::FormCloseQuery(CanClose);
  if (CanClose) FLayout->Save();
}
