/*
 * Builds four modal editors for shifts, attendance time windows, title-to-shift rules and time
 * periods, all on one base form with a shop filter above a read-only list. A constructor binds the
 * input fields to the data set and then fills the editor's hooks: Read fetches rows from the
 * server, Send returns the changes, Defaults fills a new row and Loaded dresses the list. Reload
 * comes last in the constructors, because it runs through those hooks. Forms that need their own
 * checks or a direct server delete replace the button handlers through OnSave and OnDelete. The
 * registration at the end ties the forms to menu commands.
 */
#include "staff/forms/attendance_setup_forms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <set>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/time_quan_tum_rule_client.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "proxies/staff/schedule_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "staff/attendance/clock_in.h"
#include "staff/forms/attendance_list_forms.h"
#include "staff/forms/clock_in_form.h"
#include "staff/forms/rule_list_parts.h"

namespace {

// One pointer per form, null at the start. The menu commands at the end of the file pass them to
// ShowModalForm, so every command works on its own form.
TScheduleForm* AttScheduleForm = nullptr;
TScheduleTimeForm* AttScheduleTimeForm = nullptr;
THeadShipScheduleForm* AttHeadShipScheduleForm = nullptr;
TTimeQuantumForm* AttTimeQuantumForm = nullptr;

// Holds what the four editors have in common: the saved notice in the hint panel and a reload
// after saving. The callers choose where the key comes from, its field and the two numbering
// values. It is a free function because the result is needed for the base constructor, before the
// form's own members exist.
TEditorVariant AttSetupVariant(TEditorKey aKey, const QString& aKeyField, int aKind, int aMode) {
  TEditorVariant v;
  v.Key = aKey;
  v.KeyField = aKeyField;
  v.NumberKind = aKind;
  v.NumberMode = aMode;
  v.Saved = TSavedNotice::HintPanel;
  v.ReloadAfterSave = true;
  return v;
}

// Times of day shown and typed as "hh:mm:ss".
void AttTimeFields(TClientDataSet* d, std::initializer_list<const char*> aFields) {
  // FindField lets a name that is absent from the data set be skipped, so a reply without one of
  // the columns still loads.
  for (const char* name : aFields)
    if (TField* f = d->FindField(QString::fromLatin1(name))) {
      // In a Delphi-style pattern nn is the minutes; mm by itself would mean the month.
      f->DisplayFormat = QStringLiteral("hh:nn:ss");
      f->EditFormat = QStringLiteral("hh:nn:ss");
      // A null time becomes blank text; without this test it could not be told from midnight,
      // 00:00:00. The third argument is ignored, so the text is the same whatever it says.
      f->OnGetText = [](TField* aField, QString& aText, bool) {
        aText = aField->IsNull() ? QString() : aField->AsDateTime().FormatDateTime(QStringLiteral("hh:nn:ss"));
      };
    }
}

// Stores a bare time of day; minutes and seconds may be left out, so 17 gives 17:00:00 and 23, 59,
// 59 the last second of the day.
void AttSetTime(TClientDataSet* d, const char* aField, int h, int m = 0, int s = 0) {
  d->FieldByName(QString::fromLatin1(aField))->SetAsDateTime(TDateTime::EncodeTime(h, m, s));
}

// Fills a box with the name as text and the key as item data, both trimmed. It walks the data set
// to its end, so the caller's current row is lost.
void AttItems(QComboBox* aBox, TClientDataSet& aRows, const char* aKey, const char* aName) {
  aBox->clear();
  // The blank first entry has an empty key and lets the user choose nothing.
  aBox->addItem(QString(), QString());
  // When the server read failed the data set was never opened; the box then keeps just its blank
  // entry and the form can still be shown.
  if (!aRows.Active()) return;
  for (aRows.First(); !aRows.Eof(); aRows.Next())
    aBox->addItem(FieldText(&aRows, aName).trimmed(), FieldText(&aRows, aKey).trimmed());
}

}  // namespace

// ---- TShopFilteredEditorForm ----

TShopFilteredEditorForm::TShopFilteredEditorForm(TClientDataSet* aData, TEditorVariant aVariant, QWidget* aOwner)
    : TGridEditorForm(aData, aVariant, QString(), aOwner) {
  // The derived forms pass a data set made with new and keep no pointer to free, so ownership is
  // settled here, once for all of them.
  OwnDataSet();
  // Rows are changed through the bound fields in gbEdit, not in the grid cells.
  Model()->SetReadOnly(true);
  if (bbtnChangeID) bbtnChangeID->hide();
  cbbShop = new QComboBox(this);
  cbbShop->setObjectName(QStringLiteral("cbbShop"));
  ShopNameItems(cbbShop);
  AddFilterRow(QStringLiteral("店号"), cbbShop);
  // Choosing the shop here triggers no load: the derived constructors have not connected the box
  // yet, and its activated signal answers to user choices alone. They call Reload themselves.
  StartOnCurrentShop(cbbShop);
  // The editor reports refusals through this hook; aError picks between the error and the
  // information icon.
  Editor().Refused = [](const QString& aText, bool aError) {
    AppMessageBox(aText, AppCaption, aError ? MB::ICONERROR : MB::ICONINFORMATION);
  };
}

TShopFilteredEditorForm::~TShopFilteredEditorForm() = default;

// Reads the box at the moment of the call, so a Read hook picks up the latest choice. With no shop
// chosen the result is empty, and the Defaults hooks that test it then leave the new row's shop
// unset.
QString TShopFilteredEditorForm::FilterShop() const { return cbbShop->currentData().toString(); }

// This box edits F_SHOPID of the current row, unlike cbbShop, which chooses the rows to load.
void TShopFilteredEditorForm::BindRowShop(const QString& aCaption) {
  QComboBox* shop = gbEdit->BindCombo("cbbRowShop", aCaption, QStringLiteral("F_SHOPID"));
  ShopNameItems(shop);
  // The row's shop can be changed only when a current shop is set and the user holds right 113;
  // either one missing locks the box.
  gbEdit->SetAllowed(shop, !CurrentShopID.isEmpty() && HasPopedom(113));
}

// Replaces the save action instead of adding to it. Anything else meant to run on this button has
// to be connected after this call, or it is dropped as well.
void TShopFilteredEditorForm::OnSave(std::function<void()> aSave) {
  // A null receiver and slot remove every connection of this signal, the base form's included;
  // without that, one click would run both the old save and the new one.
  disconnect(bbtnSave, &QPushButton::clicked, nullptr, nullptr);
  connect(bbtnSave, &QPushButton::clicked, this, [aSave] { RunShowingFailure(aSave); });
}

// Works like OnSave, for the delete button. The handlers that some forms connect to bbtnAdd are
// different: they run in addition to the existing ones.
void TShopFilteredEditorForm::OnDelete(std::function<void()> aDelete) {
  disconnect(bbtnDelete, &QPushButton::clicked, nullptr, nullptr);
  connect(bbtnDelete, &QPushButton::clicked, this, [aDelete] { RunShowingFailure(aDelete); });
}

// Deletes the current row straight on the server by its key, not as a pending change of the data
// set. After success the list is read again; after a failure it is left as it was and the server's
// message is shown.
void TShopFilteredEditorForm::DeleteOnServer(const QString& aKeyField,
                                             std::function<bool(const QString&, QString&)> aDelete) {
  TClientDataSet* d = Editor().DataSet();
  // With no open data set or no row there is no key to read, so the question is not asked either.
  if (!d->Active() || d->IsEmpty()) return;
  // DEFBUTTON2 puts the default on No, so a hasty Enter deletes nothing.
  if (AppMessageBox(QStringLiteral("您真的要删除该记录吗？"), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) !=
      ID::YES)
    return;
  QString message;
  if (aDelete(d->FieldByName(aKeyField)->AsString(), message))
    Reload();
  else
    AppMessageBox(QStringLiteral("删除失败！") + message, AppCaption, MB::ICONERROR);
}

// Sets a minimum height, so the list may still grow. With five rows, a 30 pixel section, a 17
// pixel scroll bar and a 1 pixel frame it is 6 * 30 + 17 + 2 = 199.
void TShopFilteredEditorForm::KeepListRows(int aRows) {
  // (The header has no columns yet: it is counted as one more row.)
  grid->setMinimumHeight((aRows + 1) * grid->verticalHeader()->defaultSectionSize() +
                         grid->horizontalScrollBar()->sizeHint().height() + 2 * grid->frameWidth());
}

// Needs the Read hook in place and whatever Loaded touches already built, which is why the
// constructors call it as their last step.
void TShopFilteredEditorForm::Reload() { RunShowingFailure([this] { Editor().LoadData(); }); }

// ---- TScheduleForm ----

TScheduleForm::TScheduleForm(QWidget* aOwner)
    : TShopFilteredEditorForm(new TClientDataSet(QStringLiteral("cdsSchedule")),
                              AttSetupVariant(TEditorKey::Typed, QStringLiteral("F_ID"), 0, 1), aOwner) {
  setObjectName(QStringLiteral("AttScheduleForm"));
  setWindowTitle(QStringLiteral("班次管理"));
  // In roster mode one shift carries on, off and outing times together, so the separate outing
  // type is left out below and Defaults fills more fields.
  const bool roster = ShopParameter.AttendanceMode;
  edtID = edtKey;
  edtName = gbEdit->BindEdit("edtName", QStringLiteral("名称"), QStringLiteral("F_NAME"));
  cbbType = gbEdit->BindTextBox("cbbType", QStringLiteral("类型"), QStringLiteral("F_TYPE"));
  // The type is stored as the text shown, and FollowType compares that text, so free typing is
  // shut off. Outside roster mode the list has four entries, in roster mode three.
  cbbType->setEditable(false);
  cbbType->addItems({QStringLiteral("上班"), QStringLiteral("下班")});
  if (!roster) cbbType->addItem(QStringLiteral("外出"));
  cbbType->addItem(QStringLiteral("上下班"));
  edtTime = gbEdit->BindEdit("edtTime", roster ? QStringLiteral("上班时间") : QStringLiteral("时间"), QStringLiteral("F_TIME"));
  edtTimeOff = gbEdit->BindEdit("edtTimeOff", QStringLiteral("下班时间"), QStringLiteral("F_TIMEOFF"));
  gbEdit->BindEdit("edtDistance", QStringLiteral("上下班最小间隔(分)"), QStringLiteral("F_DISTANCEMINUTE"));
  gbEdit->BindEdit("edtOutTime", QStringLiteral("外出开始时间"), QStringLiteral("F_OUTTIME"));
  gbEdit->BindEdit("edtOutTimeOff", QStringLiteral("外出结束时间"), QStringLiteral("F_OUTTIMEOFF"));
  gbEdit->BindEdit("edtOutDistance", QStringLiteral("外出最小间隔(分)"), QStringLiteral("F_OUTDISTANCEMINUTE"));
  cbbScheduleTime = gbEdit->BindCombo("cbbScheduleTime", QStringLiteral("考勤时段"), QStringLiteral("F_SCHEDULETIMEAUTOID"));
  cbbQueueSchedule = gbEdit->BindCombo("cbbQueueSchedule", QStringLiteral("排钟班次"), QStringLiteral("F_WORKERQUEUESHEDULEID"));
  cbbQueueSchedule->setVisible(ShopParameter.WorkerQueueType == 1);
  // The form layout keeps the caption as a widget of its own, so hiding the box alone would leave
  // a caption beside an empty place.
  if (auto* form = qobject_cast<QFormLayout*>(gbEdit->layout()))
    if (QWidget* label = form->labelForField(cbbQueueSchedule)) label->setVisible(ShopParameter.WorkerQueueType == 1);
  gbEdit->BindEdit("edtQueueIndex", QStringLiteral("排钟序列"), QStringLiteral("F_QUEUEINDEX"));
  BindRowShop(QStringLiteral("店号"));
  gbEdit->BindEdit("edtRemark", QStringLiteral("备注"), QStringLiteral("F_REMARK"));
  TClientDataSet windows;
  // Asks with an empty shop, where the list of the time-window form passes the chosen one. Both
  // choice lists are filled once, while the form is built; Reload does not refill them.
  RunShowingFailure([&] { windows.SetData(TScheduleRuleClient().GetAllTime(QString())); });
  AttItems(cbbScheduleTime, windows, "F_AUTOID", "F_NAME");
  TClientDataSet shifts;
  RunShowingFailure([&] { shifts.SetData(TScheduleRuleClient().GetAll(CurrentShopID)); });
  AttItems(cbbQueueSchedule, shifts, "F_ID", "F_NAME");

  // The time window's name beside its id, from the shared time-window list.
  if (TClientDataSet* timeWindows = CdsDSSM ? CdsDSSM->cdsScheduleTime() : nullptr) {
    TClientDataSet* d = Editor().DataSet();
    // The key field has to exist before the lookup field that refers to it, and both are added
    // before the first load.
    d->AddField(QStringLiteral("F_SCHEDULETIMEAUTOID"), ftInteger);
    d->AddLookupField(QStringLiteral("F_ScheduleTimename"), ftString, 50, QStringLiteral("F_SCHEDULETIMEAUTOID"), timeWindows,
                      QStringLiteral("F_AUTOID"), QStringLiteral("F_NAME"));
  }
  Editor().Read = [this] { return TScheduleRuleClient().GetAll(FilterShop()); };
  // The error count and the message come back through the reference arguments, for the editor to
  // judge.
  Editor().Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    TScheduleRuleClient().Save(aDelta, oErrors, oMessage);
  };
  // A new shift starts as an on-duty type at 08:00. Roster mode adds off duty at 17:00 and an
  // outing from 17:00 to 19:00. The shop is set when the filter names one.
  Editor().Defaults = [this, roster](TClientDataSet* d) {
    d->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(QStringLiteral("上班"));
    AttSetTime(d, "F_TIME", 8);
    if (roster) {
      AttSetTime(d, "F_TIMEOFF", 17);
      AttSetTime(d, "F_OUTTIME", 17);
      AttSetTime(d, "F_OUTTIMEOFF", 19);
    }
    if (!FilterShop().isEmpty()) d->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(FilterShop());
    d->FieldByName(QStringLiteral("F_DISTANCEMINUTE"))->SetAsInteger(60);
    d->FieldByName(QStringLiteral("F_OUTDISTANCEMINUTE"))->SetAsInteger(10);
    d->FieldByName(QStringLiteral("F_QUEUEINDEX"))->SetAsInteger(0);
  };
  Editor().Loaded = [this](TClientDataSet* d) {
    AttTimeFields(d, {"F_TIME", "F_TIMEOFF", "F_OUTTIME", "F_OUTTIMEOFF"});
    Model()->SetColumns({{QStringLiteral("F_ID"), QStringLiteral("编号")},
                         {QStringLiteral("F_NAME"), QStringLiteral("名称")},
                         {QStringLiteral("F_TYPE"), QStringLiteral("类型")},
                         {QStringLiteral("F_TIME"), ShopParameter.AttendanceMode ? QStringLiteral("上班时间") : QStringLiteral("时间")},
                         {QStringLiteral("F_TIMEOFF"), QStringLiteral("下班时间")},
                         {QStringLiteral("F_DISTANCEMINUTE"), QStringLiteral("上下班最小间隔(分)")},
                         {QStringLiteral("F_OUTTIME"), QStringLiteral("外出开始时间")},
                         {QStringLiteral("F_OUTTIMEOFF"), QStringLiteral("外出结束时间")},
                         {QStringLiteral("F_OUTDISTANCEMINUTE"), QStringLiteral("外出最小间隔(分)")},
                         {QStringLiteral("F_ScheduleTimename"), QStringLiteral("考勤时段")},
                         {QStringLiteral("F_QUEUEINDEX"), QStringLiteral("排钟序列")},
                         {QStringLiteral("F_SHOPID"), QStringLiteral("店号")},
                         {QStringLiteral("F_REMARK"), QStringLiteral("备注")}});
    // Must follow SetColumns, which titles F_TIME by mode alone; FollowType then corrects the
    // title to suit the current row's type.
    FollowType();
  };
  OnSave([this] {
    const QString refusal = SaveRefusal();
    if (!refusal.isEmpty()) {
      AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
      // Puts the cursor where the refusal points: the number first, then the name. For a repeated
      // name both are filled and the focus stays where it is.
      if (edtKey->text().trimmed().isEmpty())
        edtKey->setFocus();
      else if (edtName->text().trimmed().isEmpty())
        edtName->setFocus();
      return;
    }
    Editor().SaveData();
  });
  OnDelete([this] {
    DeleteOnServer(QStringLiteral("F_ID"), [](const QString& aID, QString& oMessage) {
      return TScheduleRuleClient().DeleteByID(aID, oMessage);
    });
  });
  TClientDataSet* d = Editor().DataSet();
  // Both a changed record and a move to another row can bring a different type, so the fields
  // follow on either event.
  FListener = d->AddListener([this](TDataEvent aEvent, TField*) {
    if (aEvent == deRecordChange || aEvent == deDataSetScroll) FollowType();
  });
  // The activated signal comes from a user's choice, even of the same shop again, so picking the
  // current entry also refreshes the list.
  connect(cbbShop, &QComboBox::activated, this, [this] { Reload(); });
  // Thirteen fields above the list: the rows close together, and the list
  // keeps room for five shifts.
  if (auto* form = qobject_cast<QFormLayout*>(gbEdit->layout())) form->setVerticalSpacing(2);
  KeepListRows(5);
  Reload();
}

// The data set outlives this part of the form, and the listener calls FollowType on it; left in
// place, an event during the base destructor would reach members already destroyed.
TScheduleForm::~TScheduleForm() { Editor().DataSet()->RemoveListener(FListener); }

// Returns the text to show, or an empty string when the save may go on. It has side effects: a
// pending edit is posted and the cursor moves through the rows and back.
QString TScheduleForm::SaveRefusal() const {
  // Editor() is not const, and the scan below needs to move the cursor.
  TClientDataSet* d = const_cast<TScheduleForm*>(this)->Editor().DataSet();
  // These checks come before the post below, so a row with a blank number or name stays in editing
  // where the user can complete it. In browse state nothing is being typed and they are skipped.
  if (d->State() != dsBrowse && FieldText(d, "F_ID").trimmed().isEmpty()) return QStringLiteral("请输入班次编号！");
  // A nameless shift would show as a blank in the roster and the clock-in.
  if (d->State() != dsBrowse && FieldText(d, "F_NAME").trimmed().isEmpty()) return QStringLiteral("请输入班次名称！");
  // Ends the pending edit, so the scan compares the name just typed and not the old one.
  d->CheckBrowseMode();
  std::set<QString> names;
  const TBookmark here = d->GetBookmark();
  bool twice = false;
  // A set refuses a value it already holds, and that ends the loop. Names are compared trimmed, so
  // a trailing blank does not make a name different. Only the loaded rows are compared, so the
  // shop filter limits what can be found.
  for (d->First(); !d->Eof() && !twice; d->Next()) twice = !names.insert(FieldText(d, "F_NAME").trimmed()).second;
  // The scan has scrolled the data set, and the listener has followed it; going back restores both
  // the user's row and the fields shown for it.
  if (d->BookmarkValid(here)) d->GotoBookmark(here);
  return twice ? QStringLiteral("当前记录是重复的名称!请修改后再保存.") : QString();
}

// Outside roster mode only an on-and-off shift shows its off time, and
// its time is the on time.
void TScheduleForm::FollowType() {
  // Roster mode shows the off time for every type, with the captions set when the form was built.
  if (ShopParameter.AttendanceMode) return;
  // Any type but the combined one, blank included, counts as a shift with a single time.
  const bool both = FieldText(Editor().DataSet(), "F_TYPE").trimmed() == QStringLiteral("上下班");
  const QString caption = both ? QStringLiteral("上班时间") : QStringLiteral("时间");
  edtTimeOff->setVisible(both);
  if (auto* form = qobject_cast<QFormLayout*>(gbEdit->layout())) {
    // The caption is null when the layout does not know the field, hence the test before use.
    if (QWidget* label = form->labelForField(edtTimeOff)) label->setVisible(both);
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(edtTime))) label->setText(caption);
  }
  // Keeps the list's column title equal to the field's caption. The title covers the whole column
  // although it is taken from the current row.
  Model()->SetColumnTitle(QStringLiteral("F_TIME"), caption);
}

// ---- TScheduleTimeForm ----

TScheduleTimeForm::TScheduleTimeForm(QWidget* aOwner)
    : TShopFilteredEditorForm(new TClientDataSet(QStringLiteral("cdsScheduleTime")),
                              AttSetupVariant(TEditorKey::AutoID, QStringLiteral("F_AUTOID"), 115, 1), aOwner) {
  setObjectName(QStringLiteral("AttScheduleTimeForm"));
  setWindowTitle(QStringLiteral("考勤时段管理"));
  edtName = gbEdit->BindEdit("edtName", QStringLiteral("名称"), QStringLiteral("F_NAME"));
  gbEdit->BindEdit("edtOnStart", QStringLiteral("上班开始时间"), QStringLiteral("F_ONSTARTTIME"));
  gbEdit->BindEdit("edtOnEnd", QStringLiteral("上班结束时间"), QStringLiteral("F_ONENDTIME"));
  gbEdit->BindEdit("edtOffStart", QStringLiteral("下班开始时间"), QStringLiteral("F_OFFSTARTTIME"));
  gbEdit->BindEdit("edtOffEnd", QStringLiteral("下班结束时间"), QStringLiteral("F_OFFENDTIME"));
  gbEdit->BindEdit("edtOnCost", QStringLiteral("记上班迟到分钟"), QStringLiteral("F_ONCOSTMINUTE"));
  gbEdit->BindEdit("edtOffCost", QStringLiteral("记下班早退分钟"), QStringLiteral("F_OFFCOSTMINUTE"));
  BindRowShop(QStringLiteral("店号"));
  // Made before the hooks run, because both Loaded and the listener write to it.
  lblCount = new QLabel(this);
  lblCount->setObjectName(QStringLiteral("lblCount"));
  layout()->addWidget(lblCount);
  Editor().Read = [this] { return TScheduleRuleClient().GetAllTime(FilterShop()); };
  Editor().Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    TScheduleRuleClient().SaveTime(aDelta, oErrors, oMessage);
  };
  // The off-duty window starts at 21:00 and ends at 02:00, so its end is a smaller time of day
  // than its start: it runs past midnight. The on-duty window, 09:00 to 14:00, stays within one
  // day.
  Editor().Defaults = [this](TClientDataSet* d) {
    AttSetTime(d, "F_ONSTARTTIME", 9);
    AttSetTime(d, "F_ONENDTIME", 14);
    AttSetTime(d, "F_OFFSTARTTIME", 21);
    AttSetTime(d, "F_OFFENDTIME", 2);
    if (!FilterShop().isEmpty()) d->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(FilterShop());
    d->FieldByName(QStringLiteral("F_ONCOSTMINUTE"))->SetAsInteger(5);
    d->FieldByName(QStringLiteral("F_OFFCOSTMINUTE"))->SetAsInteger(5);
  };
  Editor().Loaded = [this](TClientDataSet* d) {
    AttTimeFields(d, {"F_ONSTARTTIME", "F_ONENDTIME", "F_OFFSTARTTIME", "F_OFFENDTIME"});
    Model()->SetColumns({{QStringLiteral("F_AUTOID"), QStringLiteral("编号")},
                         {QStringLiteral("F_NAME"), QStringLiteral("名称")},
                         {QStringLiteral("F_ONSTARTTIME"), QStringLiteral("上班开始时间")},
                         {QStringLiteral("F_ONENDTIME"), QStringLiteral("上班结束时间")},
                         {QStringLiteral("F_OFFSTARTTIME"), QStringLiteral("下班开始时间")},
                         {QStringLiteral("F_OFFENDTIME"), QStringLiteral("下班结束时间")},
                         {QStringLiteral("F_ONCOSTMINUTE"), QStringLiteral("记上班迟到分钟")},
                         {QStringLiteral("F_OFFCOSTMINUTE"), QStringLiteral("记下班早退分钟")},
                         {QStringLiteral("F_SHOPID"), QStringLiteral("店号")}});
    // Sets the count after a load; the listener further down skips the event for opening and
    // closing.
    lblCount->setText(QStringLiteral("合计:%1").arg(d->RecordCount()));
  };
  TClientDataSet* d = Editor().DataSet();
  OnSave([this, d] {
    // An empty list saves its deletions without asking for a name.
    if (d->Active() && !d->IsEmpty() && FieldText(d, "F_NAME").trimmed().isEmpty()) {
      AppMessageBox(QStringLiteral("请输入班次时段名称！"), AppCaption, MB::ICONINFORMATION);
      edtName->setFocus();
      return;
    }
    Editor().SaveData();
  });
  // Runs beside the existing add handler. Qt calls handlers in the order they were connected, so
  // one connected by the base constructor has already acted when the focus moves.
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { edtName->setFocus(); });
  connect(cbbShop, &QComboBox::activated, this, [this] { Reload(); });
  // The count follows the rows added and removed before the save.
  FListener = d->AddListener([this, d](TDataEvent aEvent, TField*) {
    // RecordCount is read only from an open data set; a closed one shows 0.
    if (aEvent != deActiveChanged)
      lblCount->setText(QStringLiteral("合计:%1").arg(d->Active() ? d->RecordCount() : 0));
  });
  KeepListRows(5);
  Reload();
}

// The listener writes to lblCount and is removed before the base class starts to tear down the
// form and its data set.
TScheduleTimeForm::~TScheduleTimeForm() { Editor().DataSet()->RemoveListener(FListener); }

// ---- THeadShipScheduleForm ----

THeadShipScheduleForm::THeadShipScheduleForm(QWidget* aOwner)
    : TShopFilteredEditorForm(new TClientDataSet(QStringLiteral("cdsHeadShipSchedule")), [] {
        // The lambda completes the variant before the base constructor receives it; a change in
        // the body below would come too late for that constructor.
        TEditorVariant v = AttSetupVariant(TEditorKey::AutoIDByShop, QStringLiteral("F_ID"), 128, 2);
        v.FocusAddAfterSave = true;
        return v;
      }(), aOwner) {
  setObjectName(QStringLiteral("AttHeadShipScheduleForm"));
  setWindowTitle(QStringLiteral("职务班次规则"));
  BindRowShop(QStringLiteral("店号"));
  cbbHeadShip = gbEdit->BindCombo("cbbHeadShip", QStringLiteral("职务"), QStringLiteral("F_HEADSHIPID"));
  cbbSchedule = gbEdit->BindCombo("cbbSchedule", QStringLiteral("班次"), QStringLiteral("F_SCHEDULEID"));
  gbEdit->BindEdit("edtCondition", QStringLiteral("排    第(轮之后自动附加)"), QStringLiteral("F_CONDITION"));
  gbEdit->BindEdit("edtPlusTurn", QStringLiteral("附加轮数(轮)"), QStringLiteral("F_PLUSTURN"));
  edtActiveTime = gbEdit->BindEdit("edtActiveTime", QStringLiteral("激活时间"), QStringLiteral("F_ACTIVETIME"));
  // Sends the field's key presses through eventFilter below, which handles Delete.
  edtActiveTime->installEventFilter(this);
  TClientDataSet titles, shifts;
  RunShowingFailure([&] {
    titles.SetData(THeadShipRuleClient().GetByQueue(true, false));
    shifts.SetData(TScheduleRuleClient().GetAll(CurrentShopID));
    // Puts the shift choices in order of their time. An index needs an open data set, so a read
    // that brought none is skipped.
    if (shifts.Active()) shifts.SetIndexFieldNames(QStringLiteral("F_TIME"));
  });
  AttItems(cbbHeadShip, titles, "F_ID", "F_NAME");
  AttItems(cbbSchedule, shifts, "F_ID", "F_NAME");
  // The title and the shift shown by name, from the shared lists.
  TClientDataSet* rules = Editor().DataSet();
  // Either shared list may be missing. The two flags are kept for Loaded, which shows the name
  // column where the lookup exists and the plain id where it does not.
  const bool titleNames = BaseDSSM && BaseDSSM->cdsT_HEADSHIP, shiftNames = CdsDSSM && CdsDSSM->cdsSchedule();
  if (titleNames) {
    // The lookup compares this field with F_ID, so the key is defined first and both must exist
    // before the first load.
    rules->AddField(QStringLiteral("F_HEADSHIPID"), ftString, 10);
    rules->AddLookupField(QStringLiteral("F_HEADSHIPNAME"), ftString, 20, QStringLiteral("F_HEADSHIPID"),
                          BaseDSSM->cdsT_HEADSHIP, QStringLiteral("F_ID"), QStringLiteral("F_NAME"));
  }
  if (shiftNames) {
    rules->AddField(QStringLiteral("F_SCHEDULEID"), ftString, 10);
    rules->AddLookupField(QStringLiteral("F_SCHEDULENAME"), ftString, 50, QStringLiteral("F_SCHEDULEID"),
                          CdsDSSM->cdsSchedule(), QStringLiteral("F_ID"), QStringLiteral("F_NAME"));
  }
  Editor().Read = [this] { return THeadShipRuleClient().GetHeadShipSchedule(FilterShop()); };
  Editor().Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    THeadShipRuleClient().SaveHeadShipSchedule(aDelta, oErrors, oMessage);
  };
  // A new rule takes the current shop and not the one in the filter, unlike the defaults of the
  // other three forms. Both counters start at 0; title, shift and activation time are left for the
  // user.
  Editor().Defaults = [](TClientDataSet* d) {
    d->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
    d->FieldByName(QStringLiteral("F_CONDITION"))->SetAsInteger(0);
    d->FieldByName(QStringLiteral("F_PLUSTURN"))->SetAsInteger(0);
  };
  Editor().Loaded = [this, titleNames, shiftNames](TClientDataSet*) {
    Model()->SetColumns({{QStringLiteral("F_SHOPID"), QStringLiteral("店号")},
                         {titleNames ? QStringLiteral("F_HEADSHIPNAME") : QStringLiteral("F_HEADSHIPID"), QStringLiteral("职务")},
                         {shiftNames ? QStringLiteral("F_SCHEDULENAME") : QStringLiteral("F_SCHEDULEID"), QStringLiteral("班次")},
                         {QStringLiteral("F_CONDITION"), QStringLiteral("排第N轮之后")},
                         {QStringLiteral("F_PLUSTURN"), QStringLiteral("附加轮数")},
                         {QStringLiteral("F_ACTIVETIME"), QStringLiteral("激活时间")}});
  };
  // Neither OnSave nor OnDelete is called in this form, so both buttons keep the handlers of the
  // base form.
  KeepListRows(5);
  Reload();
}

// Delete clears the activation time whole.
bool THeadShipScheduleForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // A read-only field lets the key pass to the normal handling, so a locked time cannot be wiped
  // this way.
  if (aWatched == edtActiveTime && aEvent->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Delete && !edtActiveTime->isReadOnly()) {
    edtActiveTime->clear();
    // QLineEdit sends textEdited for typing but not for clear(), so it is sent by hand; a binding
    // that listens for typed changes would otherwise miss the cleared value.
    emit edtActiveTime->textEdited(QString());
    // Stops the key here; the line edit would otherwise also carry out its own delete.
    return true;
  }
  return TShopFilteredEditorForm::eventFilter(aWatched, aEvent);
}

// ---- TTimeQuantumForm ----

TTimeQuantumForm::TTimeQuantumForm(QWidget* aOwner)
    : TShopFilteredEditorForm(new TClientDataSet(QStringLiteral("cdsTimeQuantum")),
                              AttSetupVariant(TEditorKey::Given, QStringLiteral("F_AUTOID"), 100, 1), aOwner) {
  setObjectName(QStringLiteral("AttTimeQuantumForm"));
  setWindowTitle(QStringLiteral("时段管理"));
  edtName = gbEdit->BindEdit("edtName", QStringLiteral("名称"), QStringLiteral("F_NAME"));
  gbEdit->BindEdit("edtStartTime", QStringLiteral("开始时间"), QStringLiteral("F_STARTTIME"));
  gbEdit->BindEdit("edtEndTime", QStringLiteral("结束时间"), QStringLiteral("F_ENDTIME"));
  BindRowShop(QStringLiteral("店号"));
  Editor().Read = [this] { return TTimeQuanTumRuleClient().GetAll(FilterShop()); };
  Editor().Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    TTimeQuanTumRuleClient().Save(aDelta, oErrors, oMessage);
  };
  // The id comes from the server at once: ids of cancelled rows are not reused.
  Editor().Defaults = [this](TClientDataSet* d) {
    // Uses the same two numbers, 100 and 1, as the variant given to the base constructor; a change
    // to one has to be made in the other too.
    d->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(100, 1));
    // The new period covers the whole day, 00:00:00 to 23:59:59. Midnight as the end would be the
    // same value as the start.
    AttSetTime(d, "F_STARTTIME", 0);
    AttSetTime(d, "F_ENDTIME", 23, 59, 59);
    if (!FilterShop().isEmpty()) d->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(FilterShop());
  };
  Editor().Loaded = [this](TClientDataSet* d) {
    AttTimeFields(d, {"F_STARTTIME", "F_ENDTIME"});
    Model()->SetColumns({{QStringLiteral("F_AUTOID"), QStringLiteral("编号")},
                         {QStringLiteral("F_NAME"), QStringLiteral("名称")},
                         {QStringLiteral("F_STARTTIME"), QStringLiteral("开始时间")},
                         {QStringLiteral("F_ENDTIME"), QStringLiteral("结束时间")},
                         {QStringLiteral("F_SHOPID"), QStringLiteral("店号")}});
  };
  OnSave([this] {
    // Tests the text in the box before the row is posted, so a refused row stays open for
    // correction.
    if (edtName->text().trimmed().isEmpty()) {
      AppMessageBox(QStringLiteral("请输入时段名称！"), AppCaption, MB::ICONERROR);
      edtName->setFocus();
      return;
    }
    TClientDataSet* d = Editor().DataSet();
    // Must come before ChangeCount, so that an edit still being typed is posted and counted.
    d->CheckBrowseMode();
    // With nothing changed the click ends here, without a server call or a saved notice.
    if (d->ChangeCount() == 0) return;
    Editor().SaveData();
  });
  OnDelete([this] {
    DeleteOnServer(QStringLiteral("F_AUTOID"), [](const QString& aID, QString& oMessage) {
      return TTimeQuanTumRuleClient().DeleteByID(aID, oMessage);
    });
  });
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { edtName->setFocus(); });
  connect(cbbShop, &QComboBox::activated, this, [this] { Reload(); });
  KeepListRows(5);
  Reload();
}

// The lambdas capture nothing and reach the forms through the pointers at the top of the file. A
// form is not built at registration, so its server reads wait until the menu command is used.
void RegisterAttendanceSetup(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmiSchedule")},
                           {169, QString(), [](QWidget* aOwner) { ShowModalForm(AttScheduleForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiScheduleTime")},
                           {169, QString(), [](QWidget* aOwner) { ShowModalForm(AttScheduleTimeForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mniHeadShipSchedule")},
                           {11, QString(), [](QWidget* aOwner) { ShowModalForm(AttHeadShipScheduleForm, aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiGoodsTimeModel")},
                           {11, QString(), [](QWidget* aOwner) { ShowModalForm(AttTimeQuantumForm, aOwner); }});
  // Adds the attendance lists to the same registry, so one call from the program covers both
  // groups.
  RegisterAttendanceLists(aRegistry);
}
