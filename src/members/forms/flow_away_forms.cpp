/*
 * Builds an editor for one event, a list of events and a bar chart report, and moves values
 * between their controls and the FlowAway functions. The editor works on the data set held by
 * FEditor: SetAutoID selects an event, ShowEvent copies it into the controls, and SaveEvent copies
 * the controls back and saves. The list runs the editor modally and calls LoadEvents once it
 * closes. In the list and the report, the shop box and the two dates choose what is loaded, and
 * both constructors end with a first load.
 */
#include "members/forms/flow_away_forms.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>

#include "admin/base_info_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "members/forms/member_form_parts.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/members/base_info_type.h"

namespace {

QDate MonthStart() { return QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1); }

// Two bar series over the rows: people with their share in the category
// label, and events.
void DrawFlowBars(QChartView* aView, const QString& aTitle, const std::vector<FlowAway::TBar>& aBars) {
  // Both sets and the labels are filled in the same loop because the chart matches them by
  // position: the third label belongs to the third value of each set.
  auto* human = new QBarSet(QStringLiteral(u"人数"));
  auto* count = new QBarSet(QStringLiteral(u"次数"));
  QStringList labels;
  double top = 0;
  for (const FlowAway::TBar& b : aBars) {
    *human << b.Human;
    *count << b.Count;
    labels << QStringLiteral("%1 (%2%)").arg(b.Label).arg(b.Share, 0, 'f', 1);
    top = std::max(top, double(std::max(b.Human, b.Count)));
  }
  auto* series = new QBarSeries;
  series->append(human);
  series->append(count);
  series->setLabelsVisible(true);
  auto* chart = new QChart;
  chart->setTitle(aTitle);
  chart->addSeries(series);
  auto* x = new QBarCategoryAxis;
  x->append(labels);
  // Whole numbers of people and events: the ticks stand on whole numbers
  // from 0, so that each label names the height it stands at.
  const int peak = std::max(1, int(std::ceil(top * 1.2)));
  // Rounding up gives at most five intervals, and the axis end is then raised to a multiple of the
  // step. With a highest bar of 7, peak is 9, step is 2 and the axis runs from 0 to 10. With no
  // rows, peak and step are both 1 and the axis runs from 0 to 1, so the range never collapses.
  const int step = std::max(1, (peak + 4) / 5);
  auto* y = new QValueAxis;
  y->setRange(0, step * ((peak + step - 1) / step));
  y->setTickType(QValueAxis::TicksDynamic);
  y->setTickAnchor(0);
  y->setTickInterval(step);
  y->setLabelFormat(QStringLiteral("%d"));
  // The axes must belong to the chart before the series is attached to them, and the series was
  // added to the chart above for the same reason.
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  series->attachAxis(x);
  series->attachAxis(y);
  // setChart hands the previous chart back to the caller, so it is deleted here, and only after
  // the view has let go of it. Without the delete each refresh would leave a chart behind.
  QChart* old = aView->chart();
  aView->setChart(chart);
  delete old;
}

// The lists' first row: the month so far and the shops.
void FlowAwayPeriodRow(QWidget* aOwner, QHBoxLayout* aRow, QDateEdit*& oStart, QDateEdit*& oEnd, TCheckComboBox*& oShop) {
  // The three controls are returned through the reference parameters into the caller's members.
  // They are children of aOwner, which destroys them.
  oStart = MemberFormDayEdit(aOwner, "dtpStart");
  oStart->setDate(MonthStart());
  oEnd = MemberFormDayEdit(aOwner, "dtpEnd");
  oShop = MemberFormShopBox(aOwner);
  aRow->addWidget(oStart);
  aRow->addWidget(new QLabel(QStringLiteral(u"到"), aOwner));
  aRow->addWidget(oEnd);
  aRow->addWidget(oShop);
}

}  // namespace

TFlowAwayEdiTForm::TFlowAwayEdiTForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("FlowAwayEdiTForm"));
  setWindowTitle(QStringLiteral(u"客户流失编辑"));
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  edtShopID = new QLineEdit(this);
  // The shop number can be typed only when CurrentShopID is set and the user holds right 113.
  // Otherwise the box just shows the event's shop, which SaveEvent still writes back.
  edtShopID->setEnabled(!CurrentShopID.isEmpty() && HasPopedomIn(UserPopedom, 113));
  dtpDate = MemberFormDayEdit(this, "dtpDate");
  dtpTime = new QTimeEdit(this);
  dtpTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  edtAmount = new QSpinBox(this);
  edtAmount->setObjectName(QStringLiteral("edtAmount"));
  edtAmount->setRange(0, 100000);
  cbType = new QComboBox(this);
  cbType->setObjectName(QStringLiteral("cbType"));
  // The combo box has to exist by now, since FillTypes reads its current choice first.
  FillTypes();
  btnAddType = MemberFormButton(this, "btnAddType", QStringLiteral("+"));
  auto* reason = new QHBoxLayout;
  reason->addWidget(cbType, 1);
  reason->addWidget(btnAddType);
  connect(btnAddType, &QPushButton::clicked, this, [this] {
    // The right is checked at the click, so the button stays enabled and a user without it gets
    // the message.
    if (!HasPopedomIn(UserPopedom, 7)) {
      AppInfo(QStringLiteral(u"对不起，您没有该权限！"));
      return;
    }
    TBaseInfoForm::Run(this, TBaseInfoType::T_FLOWAWAYTYPE, QStringLiteral(u"客户流失类型"));
    // Reads the list again after Run returns, so that changes made there show up in the box.
    FillTypes();
  });
  edtRemark = new QLineEdit(this);
  edtRemark->setMaxLength(200);
  form->addRow(QStringLiteral(u"店号"), edtShopID);
  form->addRow(QStringLiteral(u"日期"), dtpDate);
  form->addRow(QStringLiteral(u"时间"), dtpTime);
  form->addRow(QStringLiteral(u"人数"), edtAmount);
  form->addRow(QStringLiteral(u"流失原因"), reason);
  form->addRow(QStringLiteral(u"备注"), edtRemark);
  root->addLayout(form);
  auto* buttons = new QHBoxLayout;
  pnlHint = new QLabel(this);
  pnlHint->setStyleSheet(QStringLiteral("color: red"));
  pnlHint->hide();
  btnOK = MemberFormButton(this, "btnOK", QStringLiteral(u"确 定"));
  btnCancel = MemberFormButton(this, "btnCancel", QStringLiteral(u"取消"));
  buttons->addWidget(pnlHint);
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  root->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &TFlowAwayEdiTForm::SaveEvent);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last because it fills the controls through ShowEvent. The list's add button uses the
  // editor as this call leaves it, while its edit button calls SetAutoID again with the F_ID of
  // the row.
  SetAutoID(QStringLiteral("-1"));
}

TFlowAwayEdiTForm::~TFlowAwayEdiTForm() = default;

// The reasons read again, the chosen one kept.
void TFlowAwayEdiTForm::FillTypes() {
  // The choice is remembered by id and must be read before clear(), which drops it.
  const QString chosen = cbType->currentData().toString();
  cbType->clear();
  TClientDataSet types;
  types.SetData(TBaseInfoRuleClient().GetAll(int(TBaseInfoType::T_FLOWAWAYTYPE), true, false));
  // The blank entry at index 0 stands for no reason. Its data is empty, so SaveEvent clears
  // F_FLOWAWAYTYPEID when it is chosen.
  cbType->addItem(QString(), QString());
  for (types.First(); !types.Eof(); types.Next())
    cbType->addItem(types.FieldByName(QStringLiteral("F_NAME"))->AsString(), types.FieldByName(QStringLiteral("F_ID"))->AsString());
  // findData gives -1 when the remembered id is no longer in the list, and max turns that into the
  // blank entry at index 0.
  cbType->setCurrentIndex(std::max(0, cbType->findData(chosen)));
}

void TFlowAwayEdiTForm::SetAutoID(const QString& aID) {
  FEditor.SetAutoID(aID);
  ShowEvent();
}

// Not Qt's showEvent, which differs in case: it runs only from SetAutoID and after a successful
// save. Without a row the controls keep what they show, and a null date or time leaves its control
// unchanged.
void TFlowAwayEdiTForm::ShowEvent() {
  TClientDataSet& d = FEditor.Event();
  if (d.IsEmpty()) return;
  const auto text = [&d](const char* f) { return d.FieldByName(QLatin1String(f))->AsString(); };
  edtShopID->setText(text("F_SHOPID"));
  edtRemark->setText(text("F_REMARK"));
  // A negative stored number is shown as 0, the lower end of the range set in the constructor.
  edtAmount->setValue(std::max(0, d.FieldByName(QStringLiteral("F_AMOUNT"))->AsInteger()));
  if (TField* f = d.FieldByName(QStringLiteral("F_DATE")); !f->IsNull()) dtpDate->setDate(f->AsDateTime().toQDateTime().date());
  if (TField* f = d.FieldByName(QStringLiteral("F_TIME")); !f->IsNull()) dtpTime->setTime(f->AsDateTime().toQDateTime().time());
  cbType->setCurrentIndex(std::max(0, cbType->findData(text("F_FLOWAWAYTYPEID"))));
}

// Copies the controls into the event's row and saves it. The result is false when there is no row
// or FEditor.Save() refuses, and then the hint stays hidden and the entries remain on screen. The
// window stays open after a success as well.
bool TFlowAwayEdiTForm::SaveEvent() {
  TClientDataSet& d = FEditor.Event();
  if (d.IsEmpty()) return false;
  // Only a row at rest is switched to edit. One already being edited or inserted keeps its state.
  if (d.State() == dsBrowse) d.Edit();
  // Empty text is stored as null, not as an empty string.
  const auto put = [&d](const char* f, const QString& aText) {
    if (aText.isEmpty())
      d.FieldByName(QLatin1String(f))->Clear();
    else
      d.FieldByName(QLatin1String(f))->SetAsString(aText);
  };
  put("F_SHOPID", edtShopID->text().trimmed());
  put("F_REMARK", edtRemark->text());
  put("F_FLOWAWAYTYPEID", cbType->currentData().toString());
  d.FieldByName(QStringLiteral("F_AMOUNT"))->SetAsInteger(edtAmount->value());
  d.FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(TDateTime::fromQDate(dtpDate->date()));
  // F_TIME carries the day as well as the time: 18:30 on the 5th is stored as the 5th at 18:30,
  // while F_DATE takes the 5th alone. ShowEvent takes only the time part back out.
  d.FieldByName(QStringLiteral("F_TIME"))->SetAsDateTime(TDateTime::fromQDateTime(QDateTime(dtpDate->date(), dtpTime->time())));
  if (!FEditor.Save()) return false;
  pnlHint->setText(QStringLiteral(u"恭喜,保存成功"));
  ShowPanelHint(pnlHint, Qt::red, 1000);
  // Shows the row as the data set holds it after the save, in case saving changed a value.
  ShowEvent();
  return true;
}

void TFlowAwayEdiTForm::keyPressEvent(QKeyEvent* aEvent) {
  switch (MemberFormEntryKey(aEvent)) {
    case TMemberFormKey::Next:
      focusNextChild();
      return;
    case TMemberFormKey::Escape:
      // Escape ends here even when the box is disabled. Passed on to the base class it would reach
      // QDialog, which closes the window on that key.
      if (edtAmount->isEnabled()) edtAmount->setFocus();
      return;
    default:
      TBaseForm::keyPressEvent(aEvent);
  }
}

TFlowAwayBrowseForm::TFlowAwayBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsFlowAway(std::make_unique<TClientDataSet>(QStringLiteral("cdsFlowAway"))),
      FModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("FlowAwayBrowseForm"));
  setWindowTitle(QStringLiteral(u"客户流失管理"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  FlowAwayPeriodRow(this, top, dtpStart, dtpEnd, cxccbShop);
  btnAdd = MemberFormButton(this, "btnAdd", QStringLiteral(u"新增(&A)"));
  btnEdit = MemberFormButton(this, "btnEdit", QStringLiteral(u"编辑(&E)"));
  btnDelete = MemberFormButton(this, "btnDelete", QStringLiteral(u"删除(&D)"));
  btnSave = MemberFormButton(this, "btnSave", QStringLiteral(u"保存(&S)"));
  btnRefresh = MemberFormButton(this, "btnRefresh", QStringLiteral(u"刷新(&F)"));
  btnPrint = MemberFormButton(this, "btnPrint", QStringLiteral(u"打印表格(&P)"));
  btnReturn = MemberFormButton(this, "btnReturn", QStringLiteral(u"返回(&R)"));
  for (QPushButton* b : {btnAdd, btnEdit, btnDelete, btnSave, btnRefresh, btnPrint, btnReturn}) top->addWidget(b);
  top->addStretch();
  root->addLayout(top);
  grdFlowAway = new QTableView(this);
  grdFlowAway->setObjectName(QStringLiteral("grdFlowAway"));
  grdFlowAway->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdFlowAway->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Cells cannot be changed in the grid. Events are altered through the editor or removed with the
  // delete button.
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_DATE"), QStringLiteral(u"日期")},
                      {QStringLiteral("F_TIME"), QStringLiteral(u"时间")},
                      {QStringLiteral("F_AMOUNT"), QStringLiteral(u"人数")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")},
                      {QStringLiteral("F_FLOWAWAYTYPEID"), QStringLiteral(u"流失原因")}});
  grdFlowAway->setModel(FModel.get());
  new TDataSetSelectionSync(grdFlowAway, FModel.get());  // the clicked event is the one edited or deleted
  root->addWidget(grdFlowAway, 1);
  lblCount = new QLabel(QStringLiteral(u"合计:0"), this);
  root->addWidget(lblCount);
  FMenu = new TcxGridMenuPool(grdFlowAway, false, false, this);
  FMenu->SetIniName(QStringLiteral("grdFlowAwayBrowse"));
  // Answers true, after telling the user, when the right is missing, so handlers can return on it.
  // The handlers capture it by value because this local is gone once the constructor ends.
  const auto refused = [](int aRight) {
    if (HasPopedomIn(UserPopedom, aRight)) return false;
    AppInfo(QStringLiteral(u"对不起，您没有该权限！"));
    return true;
  };
  connect(btnAdd, &QPushButton::clicked, this, [this, refused] {
    if (refused(237)) return;
    TFlowAwayEdiTForm editor(this);
    editor.exec();
    LoadEvents();
  });
  connect(btnEdit, &QPushButton::clicked, this, [this, refused] {
    // The right is tested first, so a user without it gets the message even when the list is
    // empty.
    if (refused(238) || !cdsFlowAway->Active() || cdsFlowAway->IsEmpty()) return;
    TFlowAwayEdiTForm editor(this);
    editor.SetAutoID(cdsFlowAway->FieldByName(QStringLiteral("F_ID"))->AsString());
    editor.exec();
    // Runs whether the editor saved or was cancelled, since it stays open after a save and its
    // result does not tell.
    LoadEvents();
  });
  connect(btnDelete, &QPushButton::clicked, this, [this, refused] {
    if (!refused(239)) DeleteEvent();
  });
  connect(btnSave, &QPushButton::clicked, this, &TFlowAwayBrowseForm::SaveEvents);
  connect(btnRefresh, &QPushButton::clicked, this, &TFlowAwayBrowseForm::LoadEvents);
  connect(btnPrint, &QPushButton::clicked, this, [this] { FMenu->DoPrintGrid(); });
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::close);
  // Needs the dates, the shop box, the model, the grid and the count label, so it stands after all
  // of them.
  LoadEvents();
}

// Takes the data set out of the model before the members are destroyed, so the model no longer
// refers to it at that point.
TFlowAwayBrowseForm::~TFlowAwayBrowseForm() { FModel->SetDataSet(nullptr); }

// Refills the data set with the model detached, so the grid does not read rows that are being
// replaced. The display handlers are set after the load, when the fields exist, and before the
// model is attached again.
void TFlowAwayBrowseForm::LoadEvents() {
  FModel->SetDataSet(nullptr);
  FlowAway::Load(*cdsFlowAway, TAppInfo::GetShopID(cxccbShop), dtpStart->date(), dtpEnd->date());
  TClientDataSet types;
  types.SetData(TBaseInfoRuleClient().GetAll(int(TBaseInfoType::T_FLOWAWAYTYPE), false, false));
  // The lookup is copied into the handler, which runs whenever the grid draws a cell, long after
  // this method has returned.
  QHash<QString, QString> names;
  for (types.First(); !types.Eof(); types.Next())
    names.insert(types.FieldByName(QStringLiteral("F_ID"))->AsString(), types.FieldByName(QStringLiteral("F_NAME"))->AsString());
  // Only the displayed text changes, the field keeps its id. An id without a matching reason is
  // shown as it is: if "3" has a name the name appears, while an unlisted "9" appears as "9".
  if (TField* f = cdsFlowAway->FindField(QStringLiteral("F_FLOWAWAYTYPEID")))
    f->OnGetText = [names](TField* aField, QString& aText, bool) { aText = names.value(aField->AsString(), aField->AsString()); };
  // The field may hold a day too, as SaveEvent writes it, so only the time is shown. A null time
  // gives an empty cell.
  if (TField* f = cdsFlowAway->FindField(QStringLiteral("F_TIME")))
    f->OnGetText = [](TField* aField, QString& aText, bool) {
      aText = aField->IsNull() ? QString() : aField->AsDateTime().toQDateTime().time().toString(QStringLiteral("HH:mm:ss"));
    };
  FModel->SetDataSet(cdsFlowAway.get());
  int people = 0;
  // Walking the rows moves the current record to the end, so First() below puts it back on the
  // first row. Three events of 2, 4 and 1 people give a count of 3 and 7 people.
  for (cdsFlowAway->First(); !cdsFlowAway->Eof(); cdsFlowAway->Next())
    people += cdsFlowAway->FieldByName(QStringLiteral("F_AMOUNT"))->AsInteger();
  cdsFlowAway->First();
  lblCount->setText(QStringLiteral(u"合计:%1  人数:%2").arg(cdsFlowAway->RecordCount()).arg(people));
  grdFlowAway->resizeColumnsToContents();
}

// Removes the current row from the data set and does nothing more. SaveEvents is the step that
// passes the list on to FlowAway::SaveList.
void TFlowAwayBrowseForm::DeleteEvent() {
  if (!cdsFlowAway->Active() || cdsFlowAway->IsEmpty()) return;
  cdsFlowAway->Delete();
}

// When SaveList fails the list is left as it stands and false is returned. After a success it is
// loaded again.
bool TFlowAwayBrowseForm::SaveEvents() {
  if (!FlowAway::SaveList(*cdsFlowAway)) return false;
  AppInfo(QStringLiteral(u"保存成功"));
  LoadEvents();
  return true;
}

TFlowAwayReporTForm::TFlowAwayReporTForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsFlowAwayDate(std::make_unique<TClientDataSet>(QStringLiteral("cdsFlowAwayDate"))),
      cdsFlowAwayTime(std::make_unique<TClientDataSet>(QStringLiteral("cdsFlowAwayTime"))) {
  setObjectName(QStringLiteral("FlowAwayReporTForm"));
  setWindowTitle(QStringLiteral(u"客户流失率统计"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  FlowAwayPeriodRow(this, top, dtpStart, dtpEnd, cxccbShop);
  btnRefresh = MemberFormButton(this, "btnRefresh", QStringLiteral(u"刷新(&F)"));
  btnReturn = MemberFormButton(this, "btnReturn", QStringLiteral(u"返回(&R)"));
  top->addWidget(btnRefresh);
  top->addWidget(btnReturn);
  top->addStretch();
  root->addLayout(top);
  auto* tabs = new QTabWidget(this);
  chtDate = new QChartView(this);
  chtTime = new QChartView(this);
  tabs->addTab(chtDate, QStringLiteral(u"按日期查看"));
  tabs->addTab(chtTime, QStringLiteral(u"按时段查看"));
  root->addWidget(tabs, 1);
  connect(btnRefresh, &QPushButton::clicked, this, &TFlowAwayReporTForm::Refresh);
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::close);
  resize(960, 600);  // a month of day bars with their shares
  Refresh();
}

TFlowAwayReporTForm::~TFlowAwayReporTForm() = default;

// One load fills both data sets, and the bars are derived from them and kept, so DayBars() and
// HourBars() return exactly what the charts were drawn from.
void TFlowAwayReporTForm::Refresh() {
  FlowAway::LoadReport(*cdsFlowAwayDate, *cdsFlowAwayTime, TAppInfo::GetShopID(cxccbShop), dtpStart->date(), dtpEnd->date());
  FDayBars = FlowAway::Bars(*cdsFlowAwayDate, "F_DATE");
  FHourBars = FlowAway::Bars(*cdsFlowAwayTime, "F_TIME");
  DrawFlowBars(chtDate, QStringLiteral(u"按日期查看"), FDayBars);
  DrawFlowBars(chtTime, QStringLiteral(u"按时段查看"), FHourBars);
}
