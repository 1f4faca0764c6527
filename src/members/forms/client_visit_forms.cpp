/*
 * Lists, adds, changes and deletes the follow-up visits of members. The list window fills its data
 * set through TClientVisitRuleClient, shows it in a grid by way of FModel, and opens a modal
 * editor for one visit. The editor works on a data set of its own: it copies the row into its
 * boxes, writes the boxes back only when saving, and sends the delta to the server. For that
 * reason the list loads again once the editor closes. What a load asks for depends on the
 * remembered find value together with the reminder box.
 */
#include "members/forms/client_visit_forms.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <QCloseEvent>
#include <QDir>
#include <QMenu>
#include <QSignalBlocker>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/search_frame.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/client_visit_rule_client.h"

// The open list window, set by its constructor and put back to null by its destructor.
// ShowClientVisitBrowseForm tests it to choose between building a window and using the one already
// there.
TClientVisitBrowseForm* ClientVisitBrowseForm = nullptr;

namespace {

QPushButton* VisitButton(QWidget* aOwner, const char* aName, const QString& aText) {
  auto* b = new QPushButton(aText, aOwner);
  b->setObjectName(QLatin1String(aName));
  // Buttons in a dialog are auto-default unless told otherwise, and Enter would then press one. In
  // the editor Enter is meant to move on instead.
  b->setAutoDefault(false);
  return b;
}

QDateEdit* DateBox(QWidget* aOwner, const char* aName) {
  auto* d = new QDateEdit(QDate::currentDate(), aOwner);
  d->setObjectName(QLatin1String(aName));
  d->setCalendarPopup(true);
  d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  return d;
}

// The text form in which both ends of the period go to GetVByShopID. Month and day are padded, so
// 5 March ends in 03-05.
QString DateText(const QDateEdit* aBox) { return aBox->date().toString(QStringLiteral("yyyy-MM-dd")); }

}  // namespace

// Builds the boxes first and calls SetAutoID(-1) near the end, because that call clears the boxes
// and needs them to exist. The editor is therefore ready for a new visit even if the caller sets
// no id.
TClientVisitEdiTForm::TClientVisitEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), cdsClientVisit(std::make_unique<TClientDataSet>()), cdsClient(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("ClientVisitEdiTForm"));
  setWindowTitle(QStringLiteral(u"会员回访编辑"));
  auto* root = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  edtClientID = new QLineEdit(this);
  edtClientID->setObjectName(QStringLiteral("edtClientID"));
  lblName = new QLabel(QStringLiteral(u"会 员 姓 名"), this);
  lblClientName = new QLabel(this);
  dtpDate = DateBox(this, "dtpDate");
  edtContent = new QLineEdit(this);
  edtContent->setObjectName(QStringLiteral("edtContent"));
  // Qt applies this limit to text set from code as well as to typed text.
  edtContent->setMaxLength(200);
  edtWorkerID = new QLineEdit(this);
  edtWorkerID->setObjectName(QStringLiteral("edtWorkerID"));
  dtpNextDate = DateBox(this, "dtpNextDate");
  edtRemark = new QLineEdit(this);
  edtRemark->setObjectName(QStringLiteral("edtRemark"));
  edtRemark->setMaxLength(100);
  form->addRow(QStringLiteral(u"会员"), edtClientID);
  form->addRow(lblName, lblClientName);
  form->addRow(QStringLiteral(u"回访日期"), dtpDate);
  form->addRow(QStringLiteral(u"联系内容"), edtContent);
  form->addRow(QStringLiteral(u"职员"), edtWorkerID);
  form->addRow(QStringLiteral(u"下次回访时间"), dtpNextDate);
  form->addRow(QStringLiteral(u"备注"), edtRemark);
  root->addLayout(form);
  lblAwoke = new QLabel(this);
  lblAwoke->setStyleSheet(QStringLiteral("color: red"));
  root->addWidget(lblAwoke);
  auto* buttons = new QHBoxLayout;
  bbtnSave = VisitButton(this, "bbtnSave", QStringLiteral(u"保存(&S)"));
  bbtnReturn = VisitButton(this, "bbtnReturn", QStringLiteral(u"返回(&R)"));
  buttons->addStretch();
  buttons->addWidget(bbtnSave);
  buttons->addWidget(bbtnReturn);
  root->addLayout(buttons);
  connect(bbtnSave, &QPushButton::clicked, this, &TClientVisitEdiTForm::SaveClientVisit);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  // Emitted on Enter and when the box loses focus, so the member is looked up once the number is
  // complete and not at each keystroke.
  connect(edtClientID, &QLineEdit::editingFinished, this, &TClientVisitEdiTForm::LoadMember);
  SetAutoID(-1);
  // Enter moves on; Esc goes back to the card number.
  SetEnterMovesOn();
  SetEscapeFocuses(edtClientID);
}

TClientVisitEdiTForm::~TClientVisitEdiTForm() = default;

// Loads the visit with this id into the boxes, or prepares a new one. Whatever was typed and not
// saved is dropped, because the data set is closed and filled again.
void TClientVisitEdiTForm::SetAutoID(int aAutoID) {
  FAutoID = aAutoID;
  cdsClientVisit->Close();
  // Runs for -1 too. Nothing else here defines the fields, so the Append and FieldByName calls
  // below rely on the columns that come with this result.
  cdsClientVisit->SetData(TClientVisitRuleClient().GetByAutoID(aAutoID));
  lblClientName->clear();
  // An id without a visit also ends in the new-visit branch, while FAutoID keeps the id asked for.
  // Example: SetAutoID(57) finds no row, the user fills in and saves, the row gets number 90, and
  // SaveClientVisit then shows visit 90.
  if (aAutoID == -1 || cdsClientVisit->IsEmpty()) {
    // Leaves the data set in insert state, which is how SaveClientVisit later knows that the visit
    // still needs a number.
    cdsClientVisit->Append();
    cdsClientVisit->FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(LoginUserName);
    if (!CurrentShopID.isEmpty()) cdsClientVisit->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
    cdsClientVisit->FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(TDateTime::Now());
    edtClientID->clear();
    edtContent->clear();
    edtWorkerID->clear();
    edtRemark->clear();
    dtpDate->setDate(QDate::currentDate());
    return;
  }
  const auto text = [this](const char* f) { return cdsClientVisit->FieldByName(QLatin1String(f))->AsString(); };
  edtClientID->setText(text("F_CLIENTID"));
  edtContent->setText(text("F_CONTENT"));
  edtWorkerID->setText(text("F_WORKERID"));
  edtRemark->setText(text("F_REMARK"));
  if (TField* d = cdsClientVisit->FieldByName(QStringLiteral("F_DATE")); !d->IsNull())
    dtpDate->setDate(d->AsDateTime().toQDate());
  if (TField* d = cdsClientVisit->FieldByName(QStringLiteral("F_NEXTCONTECTDATE")); !d->IsNull())
    dtpNextDate->setDate(d->AsDateTime().toQDate());
  // Setting the text from code does not emit editingFinished, so the member name has to be asked
  // for here.
  LoadMember();
}

// Presets the member, for instance after SetAutoID(-1). It must come after SetAutoID, which would
// clear the number again.
void TClientVisitEdiTForm::SetClientID(const QString& aClientID) {
  edtClientID->setText(aClientID);
  LoadMember();
}

// Shows the name that belongs to the card number, or a red notice when the lookup returns no row.
// Only the two labels change; the visit row is not touched. An empty box returns early and leaves
// the labels as they are.
void TClientVisitEdiTForm::LoadMember() {
  const QString id = edtClientID->text().trimmed();
  if (id.isEmpty()) return;
  cdsClient->Close();
  cdsClient->SetData(TClientRuleClient().GetByID(id));
  if (cdsClient->IsEmpty()) {
    lblName->setText(QStringLiteral(u"注      意:"));
    lblName->setStyleSheet(QStringLiteral("color: red"));
    lblClientName->setText(QStringLiteral(u"该会员编号不存在~！！"));
    lblClientName->setStyleSheet(QStringLiteral("color: red"));
    return;
  }
  // Takes back the caption and colour that an earlier unknown number may have left.
  lblName->setText(QStringLiteral(u"会 员 姓 名"));
  lblName->setStyleSheet(QString());
  lblClientName->setStyleSheet(QString());
  lblClientName->setText(cdsClient->FieldByName(QStringLiteral("F_NAME"))->AsString());
}

// Posts the boxes into the row and sends the change log to the server. Returns true when the visit
// was saved or nothing had changed, and false when the card number is empty or the server reports
// an error; the boxes then keep their text.
bool TClientVisitEdiTForm::SaveClientVisit() {
  if (edtClientID->text().trimmed().isEmpty()) {
    AppError(QStringLiteral(u"卡号不能为空！"));
    edtClientID->setFocus();
    return false;
  }
  TClientDataSet& v = *cdsClientVisit;
  // A loaded visit is in browse state and needs Edit, while a new one is in insert state since
  // SetAutoID. After a failed save the row is already posted, so a second try comes through Edit
  // as well and keeps the number drawn the first time.
  if (v.State() == dsBrowse) v.Edit();
  // Writes a field only if its text differs, so an untouched box adds no change. An emptied box is
  // stored as null: a remark "abc" that the user deletes becomes null and not an empty string.
  const auto put = [&v](const char* f, const QString& aText) {
    TField* field = v.FieldByName(QLatin1String(f));
    if (field->AsString() == aText) return;
    if (aText.isEmpty())
      field->Clear();
    else
      field->SetAsString(aText);
  };
  put("F_CLIENTID", edtClientID->text().trimmed());
  put("F_CONTENT", edtContent->text());
  put("F_WORKERID", edtWorkerID->text().trimmed());
  put("F_REMARK", edtRemark->text());
  // For a new visit this replaces the current time that SetAutoID put in, so the saved date is the
  // one chosen in the box.
  v.FieldByName(QStringLiteral("F_DATE"))->SetAsDateTime(TDateTime::fromQDate(dtpDate->date()));
  v.FieldByName(QStringLiteral("F_NEXTCONTECTDATE"))->SetAsDateTime(TDateTime::fromQDate(dtpNextDate->date()));
  // The number is drawn as late as possible and only for a new row. An editor closed without
  // saving uses up none, and a changed visit keeps its own.
  if (v.State() == dsInsert) v.FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(34, 1));
  v.Post();
  // Without a pending change the server is not called and the success text is not set.
  if (v.ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  TClientVisitRuleClient().Save(v.Delta(), errors, message);
  // Both a positive count and -1 are failures; only 0 goes on among the values tested here. The
  // change log is left alone, so the next save sends the same changes again.
  if (errors > 0 || errors == -1) {
    AppMessageBox(QStringLiteral(u"保存信息时有错误产生，请检查！") + message, AppCaption, MB::ICONERROR);
    return false;
  }
  // Must wait until the server has taken the delta. Merging empties the change log, and after a
  // failure there would be nothing left to send.
  v.MergeChangeLog();
  // SetAutoID does not touch this label, so the text stays visible after the boxes are filled
  // again.
  lblAwoke->setText(QStringLiteral(u"恭喜,保存成功"));
  // Read before SetAutoID closes the data set. An editor opened for a new visit goes on to the
  // next blank one, so several can be entered in a row; one opened on visit 57 shows 57 again.
  const int id = v.FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  SetAutoID(FAutoID == -1 ? -1 : id);
  edtClientID->setFocus();
  return true;
}

// Builds the window and connects the commands but does not call LoadClientVisits. Rows come with
// SetFindValue, a refresh or a change of the reminder box.
TClientVisitBrowseForm::TClientVisitBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), cdsVClientVisit(std::make_unique<TClientDataSet>()), FModel(std::make_unique<TDataSetModel>()) {
  ClientVisitBrowseForm = this;
  setObjectName(QStringLiteral("ClientVisitBrowseForm"));
  setWindowTitle(QStringLiteral(u"会员回访管理"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  dtehStartDate = DateBox(this, "dtehStartDate");
  dtehEndDate = DateBox(this, "dtehEndDate");
  dtehEndDate->setDate(QDate::currentDate().addDays(7));
  cbConnectDate = new QCheckBox(QStringLiteral(u"回访提醒"), this);
  cxccbShop = new TCheckComboBox(this);
  cxccbShop->setObjectName(QStringLiteral("cxccbShop"));
  cxccbShop->setMinimumWidth(120);
  FillShopCheckCombo(cxccbShop);
  bbtnAdd = VisitButton(this, "bbtnAdd", QStringLiteral(u"新增(&A)"));
  bbtnEdit = VisitButton(this, "bbtnEdit", QStringLiteral(u"修改(&E)"));
  bbtnDelete = VisitButton(this, "bbtnDelete", QStringLiteral(u"删除(&D)"));
  bbtnRefresh = VisitButton(this, "bbtnRefresh", QStringLiteral(u"刷新(&F)"));
  bbtnExport = VisitButton(this, "bbtnExport", QStringLiteral(u"导出Excel"));
  bbtnReturn = VisitButton(this, "bbtnReturn", QStringLiteral(u"返回(&R)"));
  top->addWidget(new QLabel(QStringLiteral(u"从"), this));
  top->addWidget(dtehStartDate);
  top->addWidget(new QLabel(QStringLiteral(u"到"), this));
  top->addWidget(dtehEndDate);
  top->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  top->addWidget(cxccbShop);
  top->addWidget(cbConnectDate);
  top->addStretch();
  root->addLayout(top);
  // The commands in a row of their own, so the window fits the screen.
  auto* commands = new QHBoxLayout;
  for (QPushButton* b : {bbtnAdd, bbtnEdit, bbtnDelete, bbtnRefresh, bbtnExport}) commands->addWidget(b);
  commands->addStretch();
  commands->addWidget(bbtnReturn);
  root->addLayout(commands);
  SearchFrame1 = new TSearchFrame(this);
  SearchFrame1->setObjectName(QStringLiteral("SearchFrame1"));
  // Points to the data set that cdsVClientVisit owns. Loads refill that object in place and never
  // replace it, so the pointer holds as long as the form does.
  FSearchView = cdsVClientVisit.get();
  SearchFrame1->SetTable(QStringLiteral("V_CLIENTVISIT"), FSearchView);
  root->addWidget(SearchFrame1);
  grdVisit = new QTableView(this);
  grdVisit->setObjectName(QStringLiteral("grdVisit"));
  grdVisit->setSelectionBehavior(QAbstractItemView::SelectRows);
  root->addWidget(grdVisit);
  FModel->SetColumns({{QStringLiteral("F_AUTOID"), QStringLiteral(u"序号")},
                      {QStringLiteral("F_DATE"), QStringLiteral(u"日期")},
                      {QStringLiteral("F_CLIENTID"), QStringLiteral(u"卡号")},
                      {QStringLiteral("F_CLIENTNAME"), QStringLiteral(u"姓名")},
                      {QStringLiteral("F_NEXTCONTECTDATE"), QStringLiteral(u"下次联系日期")},
                      {QStringLiteral("F_CONTENT"), QStringLiteral(u"联系内容")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")},
                      {QStringLiteral("F_USERNAME"), QStringLiteral(u"操作员")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_WORKERID"), QStringLiteral(u"员工号")},
                      {QStringLiteral("F_WORKERNAME"), QStringLiteral(u"职员")}});
  grdVisit->setModel(FModel.get());
  new TDataSetSelectionSync(grdVisit, FModel.get());  // the clicked visit is the one edited or deleted
  FMenu = new TcxGridMenuPool(grdVisit, false, false, this);
  connect(bbtnAdd, &QPushButton::clicked, this, &TClientVisitBrowseForm::AddClientVisit);
  FMenu->SetIniName(QStringLiteral("ClientVisitBrowseForm"));
  connect(bbtnEdit, &QPushButton::clicked, this, &TClientVisitBrowseForm::EditClientVisit);
  connect(grdVisit, &QTableView::doubleClicked, this, &TClientVisitBrowseForm::EditClientVisit);
  connect(bbtnDelete, &QPushButton::clicked, this, &TClientVisitBrowseForm::DeleteClientVisit);
  // Repeats the current lookup: a list opened for one card stays with that card, and one with an
  // empty find value takes the period now in the date boxes.
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { LoadClientVisits(FFindValue); });
  connect(bbtnExport, &QPushButton::clicked, this, &TClientVisitBrowseForm::ExportExcel);
  QMenu* menu = FMenu->GridMenu();
  menu->addSeparator();
  menu->addAction(QStringLiteral(u"导出Excel"), this, &TClientVisitBrowseForm::ExportExcel);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::close);
  // Ticking makes today's date the find value, and unticking empties it, which leads back to the
  // period. Value and tick belong together, since LoadClientVisits would take the same date text
  // for a card number if the box were not ticked.
  connect(cbConnectDate, &QCheckBox::toggled, this, [this](bool aOn) {
    FFindValue = aOn ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : QString();
    LoadClientVisits(FFindValue);
  });
}

TClientVisitBrowseForm::~TClientVisitBrowseForm() {
  if (ClientVisitBrowseForm == this) ClientVisitBrowseForm = nullptr;
  // The grid is a Qt child and outlives the form's own members, so the model lets go of the rows
  // before those members are destroyed.
  FModel->SetDataSet(nullptr);
}

// Closing unticks the reminder box (without a load).
void TClientVisitBrowseForm::closeEvent(QCloseEvent* aEvent) {
  // Unblocked, the untick would emit toggled, empty FFindValue and query the server for a window
  // that is going away.
  const QSignalBlocker quiet(cbConnectDate);
  cbConnectDate->setChecked(false);
  TBaseForm::closeEvent(aEvent);
}

void TClientVisitBrowseForm::ExportExcel() {
  const QString file = TMessageBoxHost::Current().SaveFileName(this, QStringLiteral(u"导出Excel"),
                                                               windowTitle() + QStringLiteral(".xlsx"),
                                                               QStringLiteral(u"Excel文件(*.xlsx)|*.xlsx"));
  // No name means that the user cancelled.
  if (file.isEmpty()) return;
  QString error;
  if (!FMenu->ExportXlsx(file, &error)) AppInfo(error);
  // A file dialog can change the current folder of the process. It is set back after a failed
  // export too, so relative paths resolve as before.
  QDir::setCurrent(WexoAppPath());
}

// "修改(&E)" and a double click: the visit in the editor, then the list
// again on that visit.
void TClientVisitBrowseForm::EditClientVisit() {
  if (!HasPopedom(124)) {
    AppInfo(QStringLiteral(u"对不起，您没有该权限！"));
    return;
  }
  if (!cdsVClientVisit->Active() || cdsVClientVisit->IsEmpty()) return;
  // Noted before the reload, which replaces the rows and with them the current position.
  const int id = cdsVClientVisit->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  {
    TClientVisitEdiTForm editor(this);
    editor.SetAutoID(id);
    editor.exec();
  }
  LoadClientVisits(FFindValue);
  // A visit whose date was moved out of the period is missing from the new list, and Locate then
  // finds nothing.
  cdsVClientVisit->Locate(QStringLiteral("F_AUTOID"), Variant(int32_t(id)));
}

// Remembers the value for later refreshes and loads at once, except for "-1", where the grid keeps
// the rows it has. An empty value does load: it stands for the period.
void TClientVisitBrowseForm::SetFindValue(const QString& aValue) {
  FFindValue = aValue;
  if (aValue != u"-1") LoadClientVisits(aValue);
}

// Chooses one of three queries. With the reminder box ticked, a value is a next-contact date and
// the ticked shops apply. Without the tick it is a card number: "8001" asks for that card alone,
// and neither period nor shops are sent. An empty value asks for the period in the date boxes and
// the ticked shops.
void TClientVisitBrowseForm::LoadClientVisits(const QString& aValue) {
  const QString shops = TAppInfo::GetShopID(cxccbShop);
  TClientVisitRuleClient rule;
  // The model is detached while the rows are closed and replaced, so the grid cannot read a data
  // set that is half way through a load.
  FModel->SetDataSet(nullptr);
  cdsVClientVisit->Close();
  if (!aValue.isEmpty() && cbConnectDate->isChecked())
    cdsVClientVisit->SetData(rule.GetVByNextDateShopID(aValue, shops));
  else if (!aValue.isEmpty())
    cdsVClientVisit->SetData(rule.GetVByClientID(aValue));
  else
    cdsVClientVisit->SetData(rule.GetVByShopID(DateText(dtehStartDate), DateText(dtehEndDate), shops));
  FModel->SetDataSet(cdsVClientVisit.get());
  grdVisit->resizeColumnsToContents();
}

void TClientVisitBrowseForm::AddClientVisit() {
  if (!HasPopedom(123)) {
    AppInfo(QStringLiteral(u"对不起，您没有该权限！"));
    return;
  }
  TClientVisitEdiTForm editor(this);
  editor.SetAutoID(-1);
  editor.exec();
  // Loads whatever way the editor was left. It stays open after a save and ends through reject, so
  // the result of exec does not tell whether visits were added.
  LoadClientVisits(FFindValue);
}

// Deletes the current visit after checking the right, the presence of a row and the user's answer,
// in that order. The server goes first, and the local row is removed only if that succeeded, so a
// failure leaves the list unchanged.
void TClientVisitBrowseForm::DeleteClientVisit() {
  if (!HasPopedom(125)) {
    AppInfo(QStringLiteral(u"对不起，您没有该权限！"));
    return;
  }
  if (!cdsVClientVisit->Active() || cdsVClientVisit->IsEmpty()) return;
  if (!AppAsk(QStringLiteral(u"您真的要删除该记录吗？"), true)) return;
  QString message;
  if (TClientVisitRuleClient().DeleteByID(cdsVClientVisit->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger(), message)) {
    FModel->SetDataSet(nullptr);
    cdsVClientVisit->Delete();
    // The server has already deleted the visit. Merging clears the local deletion from the change
    // log, so it does not remain as a pending change.
    cdsVClientVisit->MergeChangeLog();
    FModel->SetDataSet(cdsVClientVisit.get());
  } else {
    AppError(QStringLiteral(u"删除失败！") + message);
  }
}

// Shows the single list window and returns it. A new one needs no assignment here, because the
// constructor registers it in ClientVisitBrowseForm, which the statements below use.
TClientVisitBrowseForm* ShowClientVisitBrowseForm(QWidget* aOwner, const QString& aFindValue) {
  if (!ClientVisitBrowseForm) {
    auto* form = new TClientVisitBrowseForm(aOwner);
    // Closing destroys the window, and its destructor resets the global pointer, so the next call
    // builds a new one.
    form->setAttribute(Qt::WA_DeleteOnClose);
  }
  // Each showing starts on the coming week.
  ClientVisitBrowseForm->dtehStartDate->setDate(QDate::currentDate());
  ClientVisitBrowseForm->dtehEndDate->setDate(QDate::currentDate().addDays(7));
  ClientVisitBrowseForm->show();
  ClientVisitBrowseForm->grdVisit->setFocus();
  // Comes after the dates are set, because an empty find value loads the period read from those
  // two boxes.
  ClientVisitBrowseForm->SetFindValue(aFindValue);
  return ClientVisitBrowseForm;
}
