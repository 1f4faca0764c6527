// The member editor's plan page "理疗方案", its print, the webcam photo,
// the duplicate hints, the card read (F12) and "保存/充值(&B)".
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "cards/icard_reader.h"
#include "devices/device_services.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/field_selector_form.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/sync_card_balance_dialog.h"
#include "foundation/system_parameter.h"
#include "members/client_editor.h"
#include "members/forms/client_edit_form.h"
#include "members/primary_key.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/date_time.h"
#include "reportengine/report.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {

// Yields an empty string when the dataset is closed, the field does not exist or its value is
// null, so callers cannot tell these cases from a stored empty text. ShowPlan, ShowLists and
// PutLists rely on this to run without checks of their own.
QString RecordText(TClientDataSet& c, const char* aField) {
  const TField* f = c.Active() ? c.FindField(QLatin1String(aField)) : nullptr;
  return f && !f->IsNull() ? f->AsString() : QString();
}

// Read-only, since the text is a mirror of the record: PickPlanField changes the field and
// ShowPlan then fills the box again.
QLineEdit* PickBox(QWidget* aOwner, const char* aName) {
  auto* e = new QLineEdit(aOwner);
  e->setObjectName(QLatin1String(aName));
  e->setReadOnly(true);
  return e;
}

}  // namespace

// Uses pgcMain, the hair and allergy boxes, bbtnCaseHistoryPhoto and FEditor without a check, so
// the constructor has to create these before it calls this.
void TClientEdiTForm::BuildPlanPage() {
  tslPoint = new QWidget(pgcMain);
  tslPoint->setObjectName(QStringLiteral("tslPoint"));
  auto* form = new QFormLayout(tslPoint);
  cbbMedicalRecord = new QComboBox(tslPoint);
  cbbMedicalRecord->setObjectName(QStringLiteral("cbbMedicalRecord"));
  cbbCustomSkill = new QComboBox(tslPoint);
  cbbCustomSkill->setObjectName(QStringLiteral("cbbCustomSkill"));
  cbbCustomSkill->setEditable(true);
  form->addRow(QStringLiteral(u"理疗"), cbbMedicalRecord);
  form->addRow(QStringLiteral(u"习惯手法"), cbbCustomSkill);
  // Each entry holds the address of a member pointer, so the loop below both creates the box and
  // stores it in the form. A further pick field needs an entry here and a line in ShowPlan.
  const struct {
    QLineEdit** box;
    const char* name;
    const char16_t* label;
    const char* field;
  } picks[] = {{&cxDBButtonEdit1, "cxDBButtonEdit1", u"主    穴", "F_MASTERPOINT"},
               {&cxDBButtonEdit2, "cxDBButtonEdit2", u"配    穴", "F_COSTARPOINT"},
               {&cxDBButtonEdit3, "cxDBButtonEdit3", u"调 节 穴", "F_ADJUSTPOINT"},
               {&btnAcupuncturepoint, "btnAcupuncturepoint", u"穴    道", "F_ACUPUNCTUREPOINT"},
               {&btnBodyparts, "btnBodyparts", u"部    位", "F_BODYPARTS"},
               {&btnMeridian, "btnMeridian", u"经    络", "F_MERIDIAN"},
               {&dbeF_HEALTHSOUPS, "dbeF_HEALTHSOUPS", u"养 生 汤", "F_HEALTHSOUPS"}};
  for (const auto& p : picks) {
    *p.box = PickBox(tslPoint, p.name);
    auto* row = new QHBoxLayout;
    row->addWidget(*p.box);
    auto* pick = new QPushButton(QStringLiteral("..."), tslPoint);
    pick->setObjectName(QLatin1String(p.name) + QStringLiteral("Pick"));
    // Keeps Enter, pressed in another box of the dialog, from triggering this button.
    pick->setAutoDefault(false);
    pick->setFixedWidth(32);
    row->addWidget(pick);
    form->addRow(QString::fromUtf16(p.label), row);
    // Copied out of the loop variable because the click comes long after picks is gone. The field
    // name itself is a string literal and lives as long as the program.
    QLineEdit* box = *p.box;
    const char* field = p.field;
    connect(pick, &QPushButton::clicked, this, [this, box, field] { PickPlanField(box, field); });
  }
  pnlAdvancedPoint = new QWidget(tslPoint);
  pnlAdvancedPoint->setObjectName(QStringLiteral("pnlAdvancedPoint"));
  auto* advanced = new QVBoxLayout(pnlAdvancedPoint);
  advanced->setContentsMargins(0, 0, 0, 0);
  advanced->addWidget(new QLabel(QStringLiteral(u"高级调理"), pnlAdvancedPoint));
  cxdbmemAdvancedPoint = new QPlainTextEdit(pnlAdvancedPoint);
  cxdbmemAdvancedPoint->setObjectName(QStringLiteral("cxdbmemAdvancedPoint"));
  cxdbmemAdvancedPoint->setMaximumHeight(70);
  advanced->addWidget(cxdbmemAdvancedPoint);
  form->addRow(pnlAdvancedPoint);
  // Stays hidden until ShowPlan or CaseHistoryChosen finds the advanced case history in use.
  pnlAdvancedPoint->setVisible(false);
  lblPointDate = new QLabel(tslPoint);
  lblPointDate->setObjectName(QStringLiteral("lblPointDate"));
  lblPointUser = new QLabel(tslPoint);
  lblPointUser->setObjectName(QStringLiteral("lblPointUser"));
  form->addRow(QStringLiteral(u"上次时间"), lblPointDate);
  form->addRow(QStringLiteral(u"上次登记人"), lblPointUser);
  BitBtn1 = new QPushButton(QStringLiteral(u"打印方案"), tslPoint);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  BitBtn1->setAutoDefault(false);
  form->addRow(QString(), BitBtn1);
  pgcMain->addTab(tslPoint, QStringLiteral(u"理疗方案"));
  connect(BitBtn1, &QPushButton::clicked, this, &TClientEdiTForm::PrintPointPlan);

  // What shows: the hair and allergy boxes for hair salons, the plan page
  // and the case photos with IsShowCaseHistory and right 93 or 94.
  const QString title = SystemParameter.ProjectCaption;
  const bool hair = title.contains(QStringLiteral(u"美发"));
  lblHairmass->setVisible(hair);
  cxdblcHairmass->setVisible(hair);
  lblAnaphylaxis->setVisible(hair);
  cxdblcAnaphylaxis->setVisible(hair);
  const bool cases = SystemParameter.IsShowCaseHistory;
  // Matters for a caption that contains both words: the hair test above has shown the allergy
  // boxes, and without case histories they are hidden again while the hair boxes stay.
  if (!cases && title.contains(QStringLiteral(u"保健沐足"))) {
    lblAnaphylaxis->setVisible(false);
    cxdblcAnaphylaxis->setVisible(false);
  }
  // The page is only hidden, not left out, so its boxes exist in either case and ShowPlan can fill
  // them without asking for the rights.
  const bool plan = cases && (HasPopedom(93) || HasPopedom(94));
  pgcMain->setTabVisible(pgcMain->indexOf(tslPoint), plan);
  bbtnCaseHistoryPhoto->setVisible(plan);
  // Depends on the setting alone, not on rights 93 and 94, because the allergy box on the other
  // page takes its names from the same list.
  if (cases) {
    FEditor->LoadCaseHistory();
    TClientDataSet& list = FEditor->CaseHistory();
    QStringList names;
    if (list.Active())
      for (int row = 0; row < list.RecordCount(); ++row)
        names << list.ValueAt(row, list.FieldByName(QStringLiteral("F_NAME"))->Index()).toString();
    // Both boxes stand for the one field F_ANAPHYLAXIS and so get the same entries. The blank
    // entry comes first because ShowPlan falls back to index 0.
    for (QComboBox* box : {cbbMedicalRecord, cxdblcAnaphylaxis}) {
      box->setEditable(false);
      box->addItem(QString());
      box->addItems(names);
      // The activated signal comes from the user's choice only, so the index that ShowPlan sets in
      // code does not lead back into CaseHistoryChosen.
      connect(box, &QComboBox::activated, this, [this, box] { CaseHistoryChosen(box->currentText()); });
    }
  }
}

// The engine puts the choice into effect first; the page is then filled again from the record,
// which also brings the second box into line with the one just used.
void TClientEdiTForm::CaseHistoryChosen(const QString& aName) {
  const bool advanced = FEditor->ChooseCaseHistory(aName);
  pnlAdvancedPoint->setVisible(advanced);
  ShowPlan();
}

void TClientEdiTForm::PickPlanField(QLineEdit* aBox, const char* aField) {
  TClientDataSet& c = FEditor->Client();
  // An empty dataset is refused only while browsing. With a new record being inserted the state
  // differs and the pick goes on.
  if (!c.Active() || (c.IsEmpty() && c.State() == dsBrowse)) return;
  const QString answer = SelectFields(TClientEditor::PickList(QLatin1String(aField)), aBox->text(), this);
  FEditor->SetPicked(QLatin1String(aField), answer);
  // The box is filled from the record instead of from the answer, so it shows what the engine
  // really stored.
  ShowPlan();
}

// Only reads the record, so it can be called after any change. F_HAIRMASS and F_ANAPHYLAXIS each
// feed two boxes, one here and one on the other page.
void TClientEdiTForm::ShowPlan() {
  TClientDataSet& c = FEditor->Client();
  const QString medical = RecordText(c, "F_ANAPHYLAXIS");
  for (QComboBox* box : {cbbMedicalRecord, cxdblcAnaphylaxis}) {
    // A fixed list can show only its own entries. For a text it lacks, findText gives -1 and max
    // turns that into 0, the blank entry; the record keeps its text.
    if (box->isEditable())
      box->setCurrentText(medical);
    else
      box->setCurrentIndex(std::max(0, box->findText(medical)));
  }
  cbbCustomSkill->setCurrentText(RecordText(c, "F_HAIRMASS"));
  cxdblcHairmass->setCurrentText(RecordText(c, "F_HAIRMASS"));
  cxDBButtonEdit1->setText(RecordText(c, "F_MASTERPOINT"));
  cxDBButtonEdit2->setText(RecordText(c, "F_COSTARPOINT"));
  cxDBButtonEdit3->setText(RecordText(c, "F_ADJUSTPOINT"));
  btnAcupuncturepoint->setText(RecordText(c, "F_ACUPUNCTUREPOINT"));
  btnBodyparts->setText(RecordText(c, "F_BODYPARTS"));
  btnMeridian->setText(RecordText(c, "F_MERIDIAN"));
  dbeF_HEALTHSOUPS->setText(RecordText(c, "F_HEALTHSOUPS"));
  cxdbmemAdvancedPoint->setPlainText(RecordText(c, "F_ADVANCEDPOINT"));
  // Decided by the record's text, so this overrides the visibility that CaseHistoryChosen set just
  // before.
  pnlAdvancedPoint->setVisible(medical == u"高级病历");
  lblPointDate->setText(RecordText(c, "F_POINTLASTMODITYDATE"));
  lblPointUser->setText(RecordText(c, "F_POINTLASTMODITYUSERNAME"));
}

// True means that the template was found and the print call made; the outcome of the printing
// itself is not checked.
bool TClientEdiTForm::PrintPointPlan() {
  // The folder is joined as it stands, so WexoAppPath has to end with a separator.
  const QString file = WexoAppPath() + QStringLiteral(u"Report/会员调理.frf");
  if (!QFile::exists(file)) {
    AppInfo(QStringLiteral(u"打印方案出错，报表文件 Report\\会员调理.frf 不存在！"));
    return false;
  }
  // Has to come before the print, which takes its point rows from the ClientPoint dataset bound
  // below.
  FEditor->BuildPointRows();
  TReport report;
  report.LoadFromFile(file);
  // The names are those under which the template finds its data; renaming one here means changing
  // the template too. The datasets belong to the editor and outlive the local report.
  report.BindDataSet(QStringLiteral("cdsClient"), &FEditor->Client());
  report.BindDataSet(QStringLiteral("cdsClientPoint"), &FEditor->ClientPoint());
  report.PrinterName = TAppInfo().PointPrinter();
  report.ShowProgress = false;
  report.Print(1);
  // Sets the working directory to the program's folder, so relative paths used later resolve there
  // whatever it was before the print.
  QDir::setCurrent(WexoAppPath());
  return true;
}

// "拍照(&P)": the webcam of the devices takes the photo into the photo
// folder under the card number and name.
void TClientEdiTForm::TakePhoto() {
  if (ShopParameter.EnableOnlineMemberService) {
    ShowBalloonHintForControl(this, bbtnPhoto, QStringLiteral(u"线上会员模式下暂不支持拍照!"));
    return;
  }
  // The file name is built from card number and name, so both must be filled before PhotoTarget is
  // asked.
  if (!PhotoNamed()) return;
  auto* webcam = ServiceOrNotice<TWebcamPhotoService>();
  // A service can be present with its function unset, and calling an empty std::function throws.
  if (!webcam || !webcam->TakePhoto) return;
  const QString target = PhotoTarget();
  // The file must exist as well as the call succeed. Otherwise the editor keeps its former
  // PhotoFile and IsPhoto, and no save is pointed at a file that is not there.
  if (!webcam->TakePhoto(this, target) || !QFile::exists(target)) return;
  ShowPhoto(target);
  FEditor->PhotoFile = target;
  FEditor->IsPhoto = true;
}

// Any kind other than 2 or 3 is treated as the telephone. The lookup runs only on a text that is
// filled, unmasked and, for a mobile, valid.
void TClientEdiTForm::CheckDuplicate(int aKind) {
  QLabel* label = aKind == 2 ? Label2 : aKind == 3 ? Label26 : Label4;
  QLineEdit* box = aKind == 2 ? dbeName : aKind == 3 ? dbeMoveTel : dbeTelephone;
  const QString text = box->text().trimmed();
  // Undoes exactly the three marks set at the end of the method; a further mark there needs its
  // reset here.
  const auto clear = [label, box] {
    label->setStyleSheet(QString());
    label->setToolTip(QString());
    box->setToolTip(QString());
  };
  // A number beginning with an asterisk under masking is the display text, not the member's
  // number, so looking it up would be pointless. Names are not subject to this test. An empty
  // mobile also ends here, before the validity check, and is therefore accepted.
  if (text.isEmpty() || (aKind != 2 && Masked() && text.startsWith(u'*'))) {
    clear();
    return;
  }
  // Any mark from an earlier check stays as it was, since no lookup has been made for the new
  // text.
  if (aKind == 3 && !TClientEditor::IsValidMobile(text)) {
    AppInfo(QStringLiteral(u"请填写正确的手机号码!"));
    box->setFocus();
    box->selectAll();
    return;
  }
  const QString hint = FEditor->DuplicateHint(aKind, text);
  if (hint.isEmpty()) {
    clear();
    return;
  }
  label->setStyleSheet(QStringLiteral("color: red"));
  label->setToolTip(hint);
  box->setToolTip(hint);
}

void TClientEdiTForm::ReadMemberCard() {
  if (SystemParameter.IsMoneySaveCard == 0) return;
  // Set before the read so that the engine can ask the user about the balance in the course of it.
  // The captured form owns the editor, so the pointer holds for as long as the editor lives.
  FEditor->SyncBalance = [this](const QStringList& aLines, TClientDataSet* aClient) {
    return SyncCardBalanceDialog(aLines, aClient, this);
  };
  // A read that fails closes the whole window as cancelled.
  if (!FEditor->ReadMemberCard()) {
    reject();
    return;
  }
  ShowState();
}

// "保存/充值(&B)": the save, then the recharge window for the card.
void TClientEdiTForm::SaveAndRecharge() {
  if (dbeName->text().trimmed().isEmpty()) {
    AppInfo(QStringLiteral(u"姓名字段数据异常, 请检查!"));
    return;
  }
  // Both are taken before the save, so the steps after it work with the card number and editor ID
  // of that moment. An empty editor ID marks a new member.
  const QString id = dbeID->text().trimmed();
  const QString editing = FEditor->ID();
  // SaveClient stands first in the test, so an empty card number stops the recharge but not the
  // save.
  if (!SaveClient() || id.isEmpty()) return;
  auto* recharge = ServiceOrNotice<TMemberRechargeWindow>();
  if (!recharge || !recharge->Show) return;
  recharge->Show(this, id, IsSaveDataInCard->isChecked());
  // An existing member is set again so that the window does not go on with the state from before
  // the recharge. For a new member this is skipped.
  if (!editing.isEmpty()) SetID(editing);
}

// Only for a new member: the editor's ID must still be empty, so this has to run before SetID is
// given the new number. That is why the number comes as a parameter.
void TClientEdiTForm::EnrolFingerPrints(const QString& aID) {
  if (!ShopParameter.IsUseClientFingerPrints || !FEditor->ID().isEmpty() || !HasPopedom(292) || aID.isEmpty()) return;
  if (auto* w = ServiceOrNotice<TMemberFingerPrintEnrol>(); w && w->Enrol) w->Enrol(this, aID);
}

namespace {

// A pick list's rows as (shown text, key).
void FillPick(QComboBox* aBox, TClientDataSet* aList, const char* aKey, const char* aShown, bool aKeyInText) {
  // Item 0 is blank with an empty key, so dataset row n becomes item n + 1. A closed list or an
  // unknown field leaves just the blank item. With aKeyInText, key 7 and text Web show as "7
  // Web", while the item's data stays 7.
  aBox->clear();
  aBox->addItem(QString(), QString());
  if (!aList || !aList->Active()) return;
  const TField* key = aList->FindField(QLatin1String(aKey));
  const TField* shown = aList->FindField(QLatin1String(aShown));
  if (!key || !shown) return;
  const int k = key->Index(), s = shown->Index();
  for (int row = 0; row < aList->RecordCount(); ++row) {
    const QString id = aList->ValueAt(row, k).toString();
    const QString text = aList->ValueAt(row, s).toString();
    aBox->addItem(aKeyInText ? id + QStringLiteral("  ") + text : text, id);
  }
}

}  // namespace

// The member's lists and dates: card type, joining date and birthday on
// the base page; source, area, sales person, validity and WeChat access on
// the other page.
void TClientEdiTForm::BuildListBoxes() {
  // Pages 0 and 1 must already be in pgcMain and have form layouts; otherwise the cast gives null
  // and the first addRow fails.
  auto* base = qobject_cast<QFormLayout*>(pgcMain->widget(0)->layout());
  auto* other = qobject_cast<QFormLayout*>(pgcMain->widget(1)->layout());
  const auto combo = [](QWidget* aPage, const char* aName) {
    auto* c = new QComboBox(aPage);
    c->setObjectName(QLatin1String(aName));
    return c;
  };
  const auto date = [](QWidget* aPage, const char* aName) {
    auto* e = new QLineEdit(aPage);
    e->setObjectName(QLatin1String(aName));
    e->setPlaceholderText(QStringLiteral("yyyy-MM-dd"));
    return e;
  };
  cbbrF_CARDTYPEID = combo(pgcMain->widget(0), "cbbrF_CARDTYPEID");
  FillPick(cbbrF_CARDTYPEID, CdsDSSM ? CdsDSSM->cdsVCardType() : nullptr, "F_ID", "F_NAME", false);
  lblCardType = new QLabel(QStringLiteral(u"新卡类型"), pgcMain->widget(0));
  base->addRow(lblCardType, cbbrF_CARDTYPEID);
  lblCardType->setVisible(ShopParameter.IsCanModityCardType);
  cbbrF_CARDTYPEID->setVisible(ShopParameter.IsCanModityCardType);
  dbeDate = date(pgcMain->widget(0), "dbeDate");
  DBDateTimeEditEh2 = date(pgcMain->widget(0), "DBDateTimeEditEh2");
  dbdtedtLunaryBornDate = date(pgcMain->widget(0), "dbdtedtLunaryBornDate");
  // Above the photo row.
  base->insertRow(base->rowCount() - 2, QStringLiteral(u"加入日期"), dbeDate);
  // The count grows with each insertion, which keeps the three dates in order. With 10 rows at
  // first they go to 8, 9 and 10, and the two former last rows stay last.
  base->insertRow(base->rowCount() - 2, QStringLiteral(u"出生日期"), DBDateTimeEditEh2);
  base->insertRow(base->rowCount() - 2, QStringLiteral(u"农历生日"), dbdtedtLunaryBornDate);
  dblcSource = combo(pgcMain->widget(1), "dblcSource");
  FillPick(dblcSource, BaseDSSM ? BaseDSSM->cdsT_SOURCE : nullptr, "F_ID", "F_NAME", false);
  dblcArea = combo(pgcMain->widget(1), "dblcArea");
  FillPick(dblcArea, BaseDSSM ? BaseDSSM->cdsT_AREA : nullptr, "F_ID", "F_NAME", false);
  dblcWorker = combo(pgcMain->widget(1), "dblcWorker");
  FillPick(dblcWorker, CdsDSSM ? CdsDSSM->cdsWorkerNatural() : nullptr, "F_ARCHIVESID", "F_NAME", false);
  // The item's key is F_ARCHIVESID, which the record stores, while users know the staff by F_ID.
  // Only the text is changed, so finding by key still works. Row 0 is item 1 because of the blank
  // item.
  if (CdsDSSM && CdsDSSM->cdsWorkerNatural() && CdsDSSM->cdsWorkerNatural()->Active()) {
    // Shown as the staff number and the name.
    TClientDataSet& w = *CdsDSSM->cdsWorkerNatural();
    const TField* id = w.FindField(QStringLiteral("F_ID"));
    for (int row = 0; id && row < w.RecordCount(); ++row)
      dblcWorker->setItemText(row + 1, w.ValueAt(row, id->Index()).toString() + QStringLiteral("  ") +
                                           dblcWorker->itemText(row + 1));
  }
  dbeStartDate = date(pgcMain->widget(1), "dbeStartDate");
  dbeEndDate = date(pgcMain->widget(1), "dbeEndDate");
  cbbIsAllowCheckConsume = combo(pgcMain->widget(1), "cbbIsAllowCheckConsume");
  // No blank item here: a record without a value gives index -1 in ShowLists, and PutLists then
  // leaves the field alone.
  cbbIsAllowCheckConsume->addItem(QStringLiteral(u"微信不能访问消费明细"), QStringLiteral("0"));
  cbbIsAllowCheckConsume->addItem(QStringLiteral(u"微信可以访问消费明细"), QStringLiteral("1"));
  cbbIsAllowCheckConsume->addItem(QStringLiteral(u"微信凭密码访问消费明细"), QStringLiteral("2"));
  other->insertRow(0, QStringLiteral(u"来源"), dblcSource);
  other->insertRow(1, QStringLiteral(u"地区"), dblcArea);
  other->addRow(QStringLiteral(u"销售人员"), dblcWorker);
  other->addRow(QStringLiteral(u"开始日期"), dbeStartDate);
  other->addRow(QStringLiteral(u"结束日期"), dbeEndDate);
  other->addRow(QStringLiteral(u"微信访问"), cbbIsAllowCheckConsume);
  // ShowLists and PutLists work from these two tables, so a box entered here is both shown and
  // saved.
  FLists = {{cbbrF_CARDTYPEID, "F_CARDTYPEID"}, {dblcSource, "F_SOURCEID"}, {dblcArea, "F_AREAID"},
            {dblcWorker, "F_WORKERID"}, {cbbIsAllowCheckConsume, "F_IsAllowWeiXinCheckConsume"}};
  FDates = {{dbeDate, "F_DATE"},           {DBDateTimeEditEh2, "F_BORNDATE"}, {dbdtedtLunaryBornDate, "F_LUNARYBORNDATE"},
            {dbeStartDate, "F_STARTDATE"}, {dbeEndDate, "F_ENDDATE"}};
}

void TClientEdiTForm::ShowLists() {
  TClientDataSet& c = FEditor->Client();
  // A value the list lacks shows blank and is kept at the save.
  for (const auto& [box, field] : FLists) box->setCurrentIndex(box->findData(RecordText(c, field)));
  for (const auto& [edit, field] : FDates) {
    const TField* f = c.Active() ? c.FindField(QLatin1String(field)) : nullptr;
    edit->setText(f && !f->IsNull() ? f->AsDateTime().toQDate().toString(QStringLiteral("yyyy-MM-dd")) : QString());
  }
  // Disabling does more than block typing: PutLists skips disabled boxes, so these rights also
  // decide what is written.
  const bool isNew = FEditor->ID().isEmpty();
  DBDateTimeEditEh2->setEnabled(isNew || HasPopedom(121));
  dbdtedtLunaryBornDate->setEnabled(isNew || HasPopedom(121));
  cbbrF_CARDTYPEID->setEnabled(isNew || HasPopedom(302));
}

// The lists and dates into the record; a card type chosen brings its
// rebates.
void TClientEdiTForm::PutLists() {
  TClientDataSet& c = FEditor->Client();
  if (!c.Active()) return;
  // Edit mode starts only with the first real difference, so a save without changes here leaves a
  // browsing dataset untouched. A record already being edited or inserted stays in its state.
  const auto editing = [&c] {
    if (c.State() == dsBrowse) c.Edit();
  };
  // Read before the loop, which may overwrite it.
  const QString oldType = RecordText(c, "F_CARDTYPEID");
  for (const auto& [box, field] : FLists) {
    // Index -1 means that the list lacks the stored value: a record with source 9 and no such item
    // keeps its 9. The hidden test uses isHidden because isVisible is also false when the box
    // merely lies on a page not in front.
    if (!box->isEnabled() || box->currentIndex() < 0 || (box == cbbrF_CARDTYPEID && box->isHidden())) continue;
    const QString value = box->currentData().toString();
    if (value == RecordText(c, field)) continue;
    editing();
    TField* f = c.FindField(QLatin1String(field));
    if (!f) continue;
    if (value.isEmpty())
      f->Clear();
    else
      f->SetAsString(value);
  }
  // Compared after all lists are stored, so CardTypeChanged finds the new values, and choosing the
  // same type again does not bring the rebates anew.
  if (RecordText(c, "F_CARDTYPEID") != oldType) FEditor->CardTypeChanged();
  for (const auto& [edit, field] : FDates) {
    if (!edit->isEnabled()) continue;
    TField* f = c.FindField(QLatin1String(field));
    if (!f) continue;
    const QDate day = QDate::fromString(edit->text().trimmed(), QStringLiteral("yyyy-MM-dd"));
    const QString now = f->IsNull() ? QString() : f->AsDateTime().toQDate().toString(QStringLiteral("yyyy-MM-dd"));
    // An unchanged day is skipped, so a stored 2024-05-01 14:30 keeps its time. A text that is no
    // date, such as 2024-02-30, is passed over and the stored date remains.
    if (edit->text().trimmed() == now || (!day.isValid() && !edit->text().trimmed().isEmpty())) continue;
    editing();
    // An invalid day can only be an emptied box at this point, which clears the field.
    if (day.isValid())
      f->SetAsDateTime(TDateTime::fromQDate(day));
    else
      f->Clear();
  }
}
