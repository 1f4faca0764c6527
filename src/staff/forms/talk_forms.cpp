/*
 * Holds the talk record editor, the talk template editor and the constructor of the talk browser,
 * which opens the record editor for a chosen talk. The record editor leaves loading, adding,
 * templates and saving to its TTalkList, while the template editor works on its own client dataset
 * and sends the changes to the server through TTalkRuleClient. In both, a TEditGroup binds the
 * controls to the current row and a read-only model shows the rows in a grid. Code that changes
 * the dataset runs inside RunShowingFailure and is followed by ShowRow where the controls must
 * catch up. The initiator chooser depends on the loaded rows and is refilled after loading.
 */
#include "staff/forms/talk_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/talk_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "staff/forms/rule_list_parts.h"
#include "staff/talk.h"

namespace {

// The kind AddDetail passes to GetNewAutoID when it asks for the F_AUTOID of a new template
// detail.
constexpr int TalkTemplateNumberKind = 79;

// Refills the box with a blank entry and then one entry per row, showing aShown and keeping aKey
// as the item data. The blank comes before the test of the list, so a null or closed list still
// leaves a box with that one entry. Row 0 of the list lands at index 1 of the box.
void Items(QComboBox* aBox, TClientDataSet* aList, const char* aKey, const char* aShown) {
  aBox->clear();
  aBox->addItem(QString());
  if (!aList || !aList->Active()) return;
  for (int r = 0; r < aList->RecordCount(); ++r)
    aBox->addItem(aList->ValueAt(r, aList->FieldByName(QString::fromLatin1(aShown))->Index()).toString(),
                  aList->ValueAt(r, aList->FieldByName(QString::fromLatin1(aKey))->Index()).toString());
}

// Null while the shared data module does not exist, so callers test the pointer before use. The
// same holds for AllWorkers.
TClientDataSet* TalkTypes() { return BaseDSSM ? BaseDSSM->cdsT_TALKTYPE : nullptr; }
TClientDataSet* AllWorkers() { return CdsDSSM ? CdsDSSM->cdsWorkerAllNatural() : nullptr; }

// The initiator chooser offers what the other event dialogs offer; one who
// left stays only where a row of aRows names him.
void WorkerItems(QComboBox* aBox, TClientDataSet& aRows) {
  // Stays empty when the dataset is closed or has no F_WORKERID; then no one who left is kept. The
  // result depends on the rows present now, so the box has to be refilled after each load.
  QStringList keep;
  if (const TField* f = aRows.Active() ? aRows.FindField(QStringLiteral("F_WORKERID")) : nullptr)
    for (int r = 0; r < aRows.RecordCount(); ++r) keep << aRows.ValueAt(r, f->Index()).toString();
  aBox->clear();
  aBox->addItem(QString());
  // The item data is the archives ID, which is what F_WORKERID holds; the worker's number is
  // unpacked but not used.
  for (const auto& [archives, number, shown] : EventWorkerChoices(keep)) aBox->addItem(shown, archives);
}

}  // namespace

// ---- TTalkEdiTForm ----

TTalkEdiTForm::TTalkEdiTForm(QWidget* aOwner) : TBaseForm(aOwner), FList(std::make_unique<TTalkList>()) {
  setObjectName(QStringLiteral("TalkEdiTForm"));
  setWindowTitle(QStringLiteral(u"谈话记录"));
  auto* root = new QVBoxLayout(this);
  pnlAWoke = SavedBanner(this);
  root->addWidget(pnlAWoke);
  auto* top = new QHBoxLayout;
  edtWorker = new QLineEdit(this);
  lblWorker = new QLabel(this);
  top->addWidget(new QLabel(QStringLiteral(u"工   号："), this));
  top->addWidget(edtWorker);
  top->addWidget(lblWorker, 1);
  root->addLayout(top);
  // Loaded before the edit group is built, because the group, the chooser and the model below all
  // attach to this dataset. The -1 asks for no existing talk; SetAutoID likewise treats a negative
  // ID as a new entry.
  RunShowingFailure([this] { FList->Load(-1); });
  // The second argument wraps the group's writes, so a write that fails is shown to the user
  // instead of escaping into the event loop.
  gbTalk = new TEditGroup(&FList->Talks(), [](const std::function<void()>& aWrite) { RunShowingFailure(aWrite); }, this, this);
  Items(gbTalk->BindCombo("cbbTalkType", QStringLiteral(u"谈话类型："), QStringLiteral("F_TALKTYPEID")), TalkTypes(), "F_ID",
        "F_NAME");
  QComboBox* shop = gbTalk->BindCombo("cbbShop", QStringLiteral(u"分    店:"), QStringLiteral("F_SHOPID"));
  // Key and shown text are both F_ID, so the box lists the shops by their ID.
  Items(shop, CdsDSSM ? CdsDSSM->cdsShop() : nullptr, "F_ID", "F_ID");
  // The shop can be changed only when a current shop is set and the user holds right 113; either
  // one alone is not enough.
  gbTalk->SetAllowed(shop, !CurrentShopID.isEmpty() && HasPopedom(113));
  QComboBox* done = gbTalk->BindCombo("cbbCommit", QStringLiteral(u"是否完成"), QStringLiteral("F_ISCOMMIT"));
  // The item data are the stored values: 0 for an open talk, 1 for a finished one.
  done->addItem(QStringLiteral(u"未完成"), QStringLiteral("0"));
  done->addItem(QStringLiteral(u"完成"), QStringLiteral("1"));
  QLineEdit* entered = gbTalk->BindEdit("edtDate", QStringLiteral(u"录入日期:"), QStringLiteral("F_DATE"));
  // The entry date is shown but cannot be edited here, unlike the talk date below.
  gbTalk->SetAllowed(entered, false);
  gbTalk->BindEdit("edtTalkDate", QStringLiteral(u"谈话日期:"), QStringLiteral("F_TALKDATE"));
  gbTalk->BindEdit("edtRemark", QStringLiteral(u"谈话内容:"), QStringLiteral("F_REMARK"))->setMaxLength(200);
  cbbWorker = gbTalk->BindCombo("cbbWorker", QStringLiteral(u"发起谈话："), QStringLiteral("F_WORKERID"));
  WorkerItems(cbbWorker, FList->Talks());
  gbTalk->show();
  root->addWidget(gbTalk);
  auto* buttons = new QHBoxLayout;
  chkOpen = new QCheckBox(QStringLiteral(u"未完成"), this);
  // Only sets the box: setChecked emits no clicked, and the connection to SetOpenOnly is made
  // further down. The filter is therefore changed by the user's clicks alone.
  chkOpen->setChecked(true);
  buttons->addWidget(chkOpen);
  // Each pair holds the address of a button member and its caption, and the loop creates the
  // button and stores it there. The members must not be used before this point, which is why the
  // connections follow later.
  for (auto [b, text] : {std::pair{&btnAdd, u"新增"}, std::pair{&btnDelete, u"删除"}, std::pair{&btnTemplate, u"设置模板"},
                         std::pair{&btnApply, u"按模板"}, std::pair{&btnSave, u"保存(&S)"}, std::pair{&btnClose, u"返回(&R)"}}) {
    *b = new QPushButton(QString::fromUtf16(text), this);
    buttons->addWidget(*b);
  }
  root->addLayout(buttons);
  mnuTemplates = new QMenu(this);
  if (TClientDataSet* types = TalkTypes(); types && types->Active())
    for (int r = 0; r < types->RecordCount(); ++r) {
      const QString name = types->ValueAt(r, types->FieldByName(QStringLiteral("F_NAME"))->Index()).toString();
      // The name is captured by value, since the loop variable is gone when the action is
      // triggered.
      mnuTemplates->addAction(name, this, [this, name] { ApplyTemplate(name); });
    }
  btnApply->setMenu(mnuTemplates);
  // With no talk types the menu is empty, and the button that would open it is hidden. It needs no
  // clicked connection, as the actions do the work.
  btnApply->setVisible(!mnuTemplates->isEmpty());
  grid = new QTableView(this);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  root->addWidget(grid, 1);
  FModel = new TDataSetModel(&FList->Talks(), this);
  // The grid is for choosing a row; changes go through the edit group.
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_TALKDATE"), QStringLiteral(u"谈话日期")},
                      {QStringLiteral("F_TALKTYPEID"), QStringLiteral(u"谈话类型")},
                      {QStringLiteral("F_ISCOMMIT"), QStringLiteral(u"是否完成")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"谈话内容")}});
  grid->setModel(FModel);
  new TDataSetSelectionSync(grid, FModel);
  RunShowingFailure([this] { FList->LoadTemplates(); });
  // Kept as a replaceable function that SetTemplates calls. The templates are loaded again after
  // the dialog closes, because the user may have changed them there and ApplyTemplate works from
  // FList.
  ShowTemplates = [this] {
    TTalkTemplateEdiTForm form(this);
    form.exec();
    RunShowingFailure([this] { FList->LoadTemplates(); });
  };
  connect(edtWorker, &QLineEdit::editingFinished, this, [this] {
    // editingFinished also fires when the box loses the focus. If it went to the close button the
    // check is skipped; otherwise an unknown number would pull the focus back while the user is
    // trying to leave.
    if (!btnClose->hasFocus()) WorkerLeft();
  });
  connect(chkOpen, &QCheckBox::clicked, this, [this](bool on) { RunShowingFailure([&] { FList->SetOpenOnly(on); }); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { AddTalk(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] {
    RunShowingFailure([this] {
      if (!FList->Talks().IsEmpty()) FList->Talks().Delete();
    });
  });
  connect(btnTemplate, &QPushButton::clicked, this, [this] { SetTemplates(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  SetEnterMovesOn();
}

// Members such as FList are destroyed right after this body, but child widgets only later, in the
// base class. The model and the edit group both refer to the dataset inside FList, so they are
// detached or deleted here first. Deleting gbTalk by hand also takes it out of its parent's
// children, so it is not deleted twice.
TTalkEdiTForm::~TTalkEdiTForm() {
  FModel->SetDataSet(nullptr);
  delete gbTalk;
  gbTalk = nullptr;
}

// Loads one talk, or prepares a new entry when the ID is negative. For an ID of 12 the worker box
// is locked, and the person is taken from the row's F_INTERVIEWEE; for -1 the box is open and
// empty. The chooser is refilled before ShowRow, so the row's initiator is already among the
// entries when it is displayed.
void TTalkEdiTForm::SetAutoID(int aAutoID) {
  RunShowingFailure([&] { FList->Load(aAutoID); });
  WorkerItems(cbbWorker, FList->Talks());
  gbTalk->ShowRow();
  // Cleared first, so the person of an earlier talk is not carried into this one when no row is
  // found.
  FTopArchives.clear();
  edtWorker->setEnabled(aAutoID < 0);
  if (aAutoID >= 0 && !FList->Talks().IsEmpty()) {
    FTopArchives = FList->Talks().FieldByName(QStringLiteral("F_INTERVIEWEE"))->AsString();
    // F_INTERVIEWEE holds an archives ID, while the box shows the worker's number. setText emits
    // no editingFinished, so WorkerLeft does not run and the loaded row is not put into edit.
    edtWorker->setText(GetWorkerIDByArchivesID(FTopArchives));
  } else {
    edtWorker->clear();
  }
}

// The archives ID, not the number typed in the box; empty while no person has been set.
QString TTalkEdiTForm::TopWorker() const { return FTopArchives; }

// A known number shows the worker; an unknown one empties the box, which
// keeps the focus; so does one who has left, after the refusal. The worker
// is the one talked with.
void TTalkEdiTForm::WorkerLeft() {
  const QString archives = GetWorkerArchivesID(edtWorker->text().trimmed());
  const bool departed = IsDepartedWorker(archives);
  if (departed) AppMessageBox(DepartedWorkerText(), AppCaption, MB::ICONINFORMATION);
  if (archives.isEmpty() || departed) {
    edtWorker->clear();
    lblWorker->clear();
    edtWorker->setFocus();
    return;
  }
  // Set before the talks are touched, because AddTalk below reads the person from this field.
  FTopArchives = archives;
  TClientDataSet* w = AllWorkers();
  // The lambda reads the current row of the worker list, so it may be used only after Locate has
  // found the worker.
  if (w && w->Locate(QStringLiteral("F_ARCHIVESID"), Variant(archives))) {
    const auto text = [w](const char* f) {
      TField* x = w->FindField(QString::fromLatin1(f));
      if (!x) return QString();
      // The working and join dates are days.
      const bool day = x->DataType() == ftDate || x->DataType() == ftDateTime;
      // A date is cut to its day, as in 2024-03-05. An empty date goes through AsString instead,
      // so it is never formatted as a date.
      return day && !x->IsNull() ? x->AsDateTime().FormatDateTime(QStringLiteral("yyyy-mm-dd")) : x->AsString();
    };
    lblWorker->setText(text("F_NAME") + u' ' + text("F_STARTWORKINGDATE") + u' ' + text("F_SHOPID") + u' ' +
                       text("F_JOINDATE") + u' ' + text("F_SEX"));
  }
  TClientDataSet& talks = FList->Talks();
  // The first known number in an empty list starts a talk straight away. With talks present, the
  // current one is given the new person instead.
  if (talks.IsEmpty()) {
    AddTalk();
  } else {
    RunShowingFailure([&] {
      // A row already being edited or inserted stays in that state, so what has been typed so far
      // is kept.
      if (talks.State() == dsBrowse) talks.Edit();
      talks.FieldByName(QStringLiteral("F_INTERVIEWEE"))->SetAsString(archives);
    });
  }
}

// The person comes from FTopArchives. ShowRow runs even after a failure, so the controls show
// whatever row the dataset then stands on.
void TTalkEdiTForm::AddTalk() {
  RunShowingFailure([this] { FList->AddTalk(FTopArchives); });
  gbTalk->ShowRow();
}

// The menu knows only the type's name, so the ID is looked up first. A closed list or an unknown
// name leaves the ID empty, and nothing happens.
void TTalkEdiTForm::ApplyTemplate(const QString& aTypeName) {
  TClientDataSet* types = TalkTypes();
  QString type;
  if (types && types->Active())
    type = types->Lookup(QStringLiteral("F_NAME"), Variant(aTypeName), QStringLiteral("F_ID")).toString();
  if (type.isEmpty()) return;
  RunShowingFailure([&] { FList->ApplyTemplate(type, FTopArchives, RoutineNow()); });
  WorkerItems(cbbWorker, FList->Talks());  // the talks show the initiators the template named
  gbTalk->ShowRow();
}

// There are three ways out. An error has already been shown by RunShowingFailure, so the method
// just returns; a refusal by FList comes back as text and is shown here; only a real save reaches
// the banner.
void TTalkEdiTForm::Save() {
  QString refusal;
  bool saved = false;
  if (!RunShowingFailure([&] { saved = FList->Save(refusal); })) return;
  if (!saved) {
    AppMessageBox(refusal, AppCaption, MB::ICONERROR);
    return;
  }
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  // After a new entry the person is cleared together with the box and label, since AddTalk would
  // otherwise go on using the saved one. An existing talk keeps its person.
  if (FList->IsNew()) {
    FTopArchives.clear();
    edtWorker->clear();
    lblWorker->clear();
  }
  gbTalk->ShowRow();
}

void TTalkEdiTForm::SetTemplates() {
  // The dialog is opened directly and not through the menu command N87, so the same right, 11, is
  // tested here.
  if (!HasPopedom(11)) {
    AppMessageBox(QStringLiteral(u"对不起，您没有该权限！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (ShowTemplates) ShowTemplates();
}

// ---- TTalkTemplateEdiTForm ----

TTalkTemplateEdiTForm::TTalkTemplateEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FDetails(std::make_unique<TClientDataSet>(QStringLiteral("cdsTemplateDetail"))) {
  setObjectName(QStringLiteral("TalkTemplateEdiTForm"));
  setWindowTitle(QStringLiteral(u"谈话模板"));
  auto* root = new QVBoxLayout(this);
  pnlAWoke = SavedBanner(this);
  root->addWidget(pnlAWoke);
  auto* buttons = new QHBoxLayout;
  for (auto [b, text] : {std::pair{&btnAdd, u"+"}, std::pair{&btnRemove, u"-"}, std::pair{&btnSave, u"保存(&S)"},
                         std::pair{&btnRefresh, u"刷新(&S)"}, std::pair{&btnClose, u"返回(&R)"}}) {
    *b = new QPushButton(QString::fromUtf16(text), this);
    buttons->addWidget(*b);
  }
  buttons->addStretch();
  root->addLayout(buttons);
  auto* body = new QHBoxLayout;
  root->addLayout(body, 1);
  lstTypes = new QListWidget(this);
  if (TClientDataSet* types = TalkTypes(); types && types->Active())
    for (int r = 0; r < types->RecordCount(); ++r) {
      auto* item = new QListWidgetItem(types->ValueAt(r, types->FieldByName(QStringLiteral("F_NAME"))->Index()).toString());
      // The type's ID travels with the item, so ChooseType can read it from the list without
      // searching by name.
      item->setData(Qt::UserRole, types->ValueAt(r, types->FieldByName(QStringLiteral("F_ID"))->Index()).toString());
      lstTypes->addItem(item);
    }
  body->addWidget(lstTypes);
  auto* right = new QVBoxLayout;
  body->addLayout(right, 1);
  gbDetail = new TEditGroup(FDetails.get(), [](const std::function<void()>& aWrite) { RunShowingFailure(aWrite); }, this, this);
  gbDetail->BindEdit("edtName", QStringLiteral(u"说    明"), QStringLiteral("F_NAME"))->setMaxLength(20);
  // The gap may be given as a range: the tooltip explains 0-99 as 0 up to 99. AddDetail starts a
  // new row with a plain 1.
  gbDetail->BindEdit("edtDay", QStringLiteral(u"间隔天数"), QStringLiteral("F_DAY"))->setToolTip(QStringLiteral(u"如:0-99代表从0到99"));
  gbDetail->BindEdit("edtDetail", QStringLiteral(u"详    细"), QStringLiteral("F_DETAIL"))->setMaxLength(200);
  // Left unfilled here, because its entries depend on the details that LoadData fetches.
  cbbWorker = gbDetail->BindCombo("cbbWorker", QStringLiteral(u"发起谈话"), QStringLiteral("F_WORKERID"));
  gbDetail->show();
  right->addWidget(gbDetail);
  grid = new QTableView(this);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  right->addWidget(grid, 1);
  FModel = new TDataSetModel(FDetails.get(), this);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_AUTOID"), QStringLiteral(u"编号")},
                      {QStringLiteral("F_WORKERID"), QStringLiteral(u"发起谈话")},
                      {QStringLiteral("F_TALKTYPEID"), QStringLiteral(u"谈话类型")},
                      {QStringLiteral("F_NAME"), QStringLiteral(u"说明 ")},
                      {QStringLiteral("F_DETAIL"), QStringLiteral(u"详细内容")},
                      {QStringLiteral("F_DAY"), QStringLiteral(u"天数")}});
  grid->setModel(FModel);
  new TDataSetSelectionSync(grid, FModel);
  connect(lstTypes, &QListWidget::currentRowChanged, this, [this](int row) { ChooseType(row); });
  connect(btnAdd, &QPushButton::clicked, this, [this] { AddDetail(); });
  connect(btnRemove, &QPushButton::clicked, this, [this] { RemoveDetail(); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadData(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  // Comes last, because it uses the type list, the chooser and the edit group created above.
  LoadData();
}

TTalkTemplateEdiTForm::~TTalkTemplateEdiTForm() {
  // The edit group and model listen to the detail dataset; they go before it does.
  FModel->SetDataSet(nullptr);
  delete gbDetail;
  gbDetail = nullptr;
}

// Serves both the constructor and the refresh button. The filter is off from the start until
// ChooseType sets it again at the end, so the chooser is filled from the details of all types and
// not just the chosen one.
void TTalkTemplateEdiTForm::LoadData() {
  RunShowingFailure([this] {
    FDetails->SetFiltered(false);
    FDetails->SetData(TTalkRuleClient().GetTemplateDetailData());
    // The grid names the type and the initiator.
    ShowTalkTypeNames(*FDetails);
    if (TField* initiator = FDetails->FindField(QStringLiteral("F_WORKERID")))
      initiator->OnGetText = [](TField* x, QString& t, bool) {
        t = x->IsNull() ? QString() : x->AsString();
        TClientDataSet* workers = AllWorkers();
        if (t.isEmpty() || !workers || !workers->Active()) return;
        const Variant name = workers->Lookup(QStringLiteral("F_ARCHIVESID"), Variant(t), QStringLiteral("F_NAME"));
        if (!name.isEmptyOrNull()) t = name.toString();
      };
  });
  WorkerItems(cbbWorker, *FDetails);
  // Puts the chosen type's filter back. Before a first choice FTypeID is empty, and the details of
  // all types stay listed.
  if (!FTypeID.isEmpty()) ChooseType(lstTypes->currentRow());
  gbDetail->ShowRow();
}

void TTalkTemplateEdiTForm::ChooseType(int aRow) {
  // The list reports row -1 when nothing is current; the earlier type and filter are then kept.
  if (aRow < 0 || aRow >= lstTypes->count()) return;
  FTypeID = lstTypes->item(aRow)->data(Qt::UserRole).toString();
  RunShowingFailure([this] {
    // Ends a pending edit before the filter can move the dataset to another row.
    FDetails->CheckBrowseMode();
    FDetails->SetFiltered(false);
    // Quotes in the ID are doubled so they cannot end the literal early: an ID of 3 gives
    // F_TALKTYPEID = '3', and a'b gives 'a''b'.
    FDetails->SetFilter(QStringLiteral("F_TALKTYPEID = '%1'").arg(QString(FTypeID).replace(u'\'', QStringLiteral("''"))));
    FDetails->SetFiltered(true);
  });
  gbDetail->ShowRow();
}

void TTalkTemplateEdiTForm::AddDetail() {
  RunShowingFailure([this] {
    FDetails->CheckBrowseMode();
    // Fetched before Append, so a failed call leaves no half-filled row behind.
    const int id = TAutoIDRuleClient().GetNewAutoID(TalkTemplateNumberKind, 1);
    FDetails->Append();
    FDetails->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(id);
    // Gives the row the type being filtered on, without which it would not match the filter. If no
    // type has been chosen, the field is left unset.
    if (!FTypeID.isEmpty()) FDetails->FieldByName(QStringLiteral("F_TALKTYPEID"))->SetAsString(FTypeID);
    FDetails->FieldByName(QStringLiteral("F_DAY"))->SetAsInteger(1);
  });
  gbDetail->ShowRow();
}

// The detail being typed is only cancelled; else the current one goes.
void TTalkTemplateEdiTForm::RemoveDetail() {
  // Removal is local until Save sends the changes to the server.
  RunShowingFailure([this] {
    if (FDetails->State() == dsInsert || FDetails->State() == dsEdit) FDetails->Cancel();
    else if (!FDetails->IsEmpty()) FDetails->Delete();
  });
  gbDetail->ShowRow();
}

// Posting comes first, so the text still being typed is part of what is counted and sent; if
// posting fails, nothing is sent.
void TTalkTemplateEdiTForm::Save() {
  if (!RunShowingFailure([this] { FDetails->CheckBrowseMode(); })) return;
  if (FDetails->ChangeCount() == 0) {
    AppMessageBox(QStringLiteral(u"没有需要保存的数据!"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  int errors = 0;
  QString message;
  if (!RunShowingFailure([&] { TTalkRuleClient().TemplateDataSave(FDetails->Delta(), errors, message); })) return;
  // The change log is left as it is on an error, so the user can correct the rows and save again.
  if (errors != 0) {
    AppMessageBox(QStringLiteral(u"保存失败:") + message, AppCaption, MB::ICONERROR);
    return;
  }
  // Merged only once the server has reported no errors. Afterwards the change count is 0, so a
  // second save without new edits ends at the message above.
  FDetails->MergeChangeLog();
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
}

// The event kind is built from today's date, and the rest of the browser is the shared base class.
// ShowEdit supplies the talk-specific part: a fresh editor per call, loaded through SetAutoID
// before exec and destroyed on closing. The second argument is not needed here.
TTalkBrowseForm::TTalkBrowseForm(QWidget* aOwner) : TStaffEventBrowseForm(TalkEventKind(RoutineNow().toQDate()), aOwner) {
  ShowEdit = [this](int aAutoID, const QString&) {
    TTalkEdiTForm form(this);
    form.SetAutoID(aAutoID);
    form.exec();
  };
}
