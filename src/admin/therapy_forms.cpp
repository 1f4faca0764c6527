/*
 * Sets up two grid editors, one for the shared list of points and one for therapy plans, by
 * filling in the hooks of the TMasterDataEditor reached through Editor(). Each constructor binds
 * its edits to fields and sets Read, Send, Loaded and the refusal message, and only then calls
 * LoadData, which depends on those hooks. The plan form also has pickers that write names chosen
 * from other lists into the current plan as one text.
 */
#include "admin/therapy_forms.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/field_selector_form.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/members/base_info_type.h"
#include "proxies/members/case_history_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "foundation/wexo_errors.h"

namespace {

// The rule client takes the kind as a plain int; reading and saving must pass the same one.
constexpr int PointKind = int(TBaseInfoType::T_POINT);

// The two editors share these settings and differ in two: what happens when there is nothing to
// save, and which error counts mean a failed save.
TEditorVariant TherapyVariant(TNothingToSave aNothing, TSaveFailure aFailure) {
  TEditorVariant v;
  v.Key = TEditorKey::Typed;
  v.ProposeKey = false;
  v.NothingToSave = aNothing;
  v.Failure = aFailure;
  v.Saved = TSavedNotice::HintPanel;
  v.ReloadAfterSave = true;
  return v;
}

// The result goes straight into the base class constructor, before the form's own body could test
// it, so a missing list throws here instead of coming back as null.
TClientDataSet* SharedPoints() {
  if (!CdsDSSM || !CdsDSSM->cdsPoint()) throw EWexoException(QStringLiteral(u"找不到控件cdsPoint，请检查！"));
  return CdsDSSM->cdsPoint();
}

// Gives null when the data module is missing; Pick then returns without opening a picker.
TClientDataSet* BaseList(TBaseInfoType aType) {
  return BaseDSSM ? BaseDSSM->FindDataSet(BaseInfoDataSetName(aType)) : nullptr;
}

// The hook's bool is ignored, so each refusal gets the same box with flags 0.
void PlainRefusal(TMasterDataEditor& aEditor) {
  aEditor.Refused = [](const QString& aText, bool) { AppMessageBox(aText, AppCaption, 0); };
}

}  // namespace

TPointBrowseForm::TPointBrowseForm(QWidget* aOwner)
    : TGridEditorForm(SharedPoints(), TherapyVariant(TNothingToSave::Message, TSaveFailure::NotZero),
                      QStringLiteral("T_POINT"), aOwner) {
  setWindowTitle(QStringLiteral(u"穴位管理"));
  gbEdit->BindEdit("edtName", QStringLiteral(u"名    称"), QStringLiteral("F_NAME"));
  gbEdit->BindEdit("edtMinutes", QStringLiteral(u"说  明"), QStringLiteral("F_MINUTES"));
  TMasterDataEditor& e = Editor();
  e.Read = [] { return TBaseInfoRuleClient().GetAll(PointKind, true, false); };
  // The error count and the text come back through the references; the variant's NotZero rule says
  // which counts are a failure.
  e.Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    TBaseInfoRuleClient().Save(PointKind, aDelta, oErrors, oMessage);
  };
  PlainRefusal(e);
  // The columns are set from the Loaded hook, after the data is there, and not once in the
  // constructor.
  e.Loaded = [this](TClientDataSet*) {
    Model()->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                         {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                         {QStringLiteral("F_MINUTES"), QStringLiteral(u"说明")}});
  };
  e.LoadData();
}

// QDialog sends accept, reject and the window's close button through done, so each way of leaving
// reads the list again before the base class closes the form.
void TPointBrowseForm::done(int aResult) {
  RunShowingFailure([this] { Editor().LoadData(); });
  TGridEditorForm::done(aResult);
}

TCaseHistoryfrom::TCaseHistoryfrom(QWidget* aOwner)
    : TGridEditorForm(new TClientDataSet(QStringLiteral("cdsCaseHistory")),
                      TherapyVariant(TNothingToSave::Silent, TSaveFailure::PositiveOrMinusOne), QString(), aOwner) {
  // The dataset was created in the initializer above and nobody else holds it, so the form must
  // take it over. The points editor works on a shared list and makes no such call.
  OwnDataSet();
  setWindowTitle(QStringLiteral(u"理疗方案"));
  gbEdit->BindEdit("edtName", QStringLiteral(u"名 称*"), QStringLiteral("F_NAME"));
  // Binds an edit and gives it a trailing button that opens the picker for the same field. The
  // field name is captured as a QString by value, because the lambda's parameters are gone when
  // the button is pressed.
  const auto picked = [this](const char* aName, const QString& aCaption, const char* aField) {
    QLineEdit* edit = gbEdit->BindEdit(aName, aCaption, QString::fromLatin1(aField));
    QAction* ellipsis = edit->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    ellipsis->setText(QStringLiteral("..."));
    connect(ellipsis, &QAction::triggered, this,
            [this, field = QString::fromLatin1(aField)] { RunShowingFailure([this, field] { Pick(field); }); });
    return edit;
  };
  edtMasterPoint = picked("edtMasterPoint", QStringLiteral(u"主 穴"), "F_MASTERPOINT");
  edtCostarPoint = picked("edtCostarPoint", QStringLiteral(u"配 穴"), "F_COSTARPOINT");
  edtAdjustPoint = picked("edtAdjustPoint", QStringLiteral(u"调整穴"), "F_ADJUSTPOINT");
  edtMeridian = picked("edtMeridian", QStringLiteral(u"经 络"), "F_MERIDIAN");
  edtBodyParts = picked("edtBodyParts", QStringLiteral(u"部 位"), "F_BODYPARTS");
  edtAcupuncturePoint = picked("edtAcupuncturePoint", QStringLiteral(u"穴　道"), "F_ACUPUNCTUREPOINT");
  gbEdit->BindEdit("edtRemark", QStringLiteral(u"备 注"), QStringLiteral("F_REMARK"));
  TMasterDataEditor& e = Editor();
  e.Read = [] { return TCaseHistoryRuleClient().GetAll(); };
  e.Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    TCaseHistoryRuleClient().Save(aDelta, oErrors, oMessage);
  };
  PlainRefusal(e);
  e.Loaded = [this](TClientDataSet*) {
    Model()->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编 号")},
                         {QStringLiteral("F_NAME"), QStringLiteral(u"名 称")},
                         {QStringLiteral("F_MASTERPOINT"), QStringLiteral(u"主 穴")},
                         {QStringLiteral("F_COSTARPOINT"), QStringLiteral(u"配 穴")},
                         {QStringLiteral("F_ADJUSTPOINT"), QStringLiteral(u"调整穴")},
                         {QStringLiteral("F_MERIDIAN"), QStringLiteral(u"经 络")},
                         {QStringLiteral("F_BODYPARTS"), QStringLiteral(u"部 位")},
                         {QStringLiteral("F_ACUPUNCTUREPOINT"), QStringLiteral(u"穴　道")},
                         {QStringLiteral("F_REMARK"), QStringLiteral(u"备 注")}});
  };
  // The save button rests while the save runs.
  bbtnSave->disconnect();
  // The earlier click connections were removed just before; otherwise a click would also run the
  // base class's handler. Enabling the button again relies on RunShowingFailure returning after a
  // failure and not throwing.
  connect(bbtnSave, &QPushButton::clicked, this, [this] {
    bbtnSave->setEnabled(false);
    RunShowingFailure([this] { Editor().SaveData(); });
    bbtnSave->setEnabled(true);
  });
  e.LoadData();
}

// The field name decides both the list offered and the field written. Meridians, body parts and
// F_ACUPUNCTUREPOINT have base lists of their own; other names, such as F_MASTERPOINT or
// F_ADJUSTPOINT, take the shared points.
void TCaseHistoryfrom::Pick(const QString& aField) {
  TClientDataSet* plans = Editor().DataSet();
  // An empty table in browse state has no row to write to. An empty table in another state has a
  // first row being entered, so picking is allowed there.
  if (!plans->Active() || (plans->IsEmpty() && plans->State() == dsBrowse)) return;
  TClientDataSet* list = nullptr;
  if (aField == QStringLiteral("F_MERIDIAN"))
    list = BaseList(TBaseInfoType::T_MERIDIAN);
  else if (aField == QStringLiteral("F_BODYPARTS"))
    list = BaseList(TBaseInfoType::T_BODYPARTS);
  else if (aField == QStringLiteral("F_ACUPUNCTUREPOINT"))
    list = BaseList(TBaseInfoType::T_ACUPUNCTUREPOINT);
  else
    list = CdsDSSM ? CdsDSSM->cdsPoint() : nullptr;
  if (!list) return;
  TField* field = plans->FieldByName(aField);
  const QString result = SelectFields(list, field->AsString(), this);
  if (result == QStringLiteral("null")) return;
  // Only a row at rest is put into edit; a row being entered or changed carries on with its other
  // values. Nothing is posted here, so the pick is saved with the rest of the row.
  if (plans->State() == dsBrowse) plans->Edit();
  if (result.isEmpty())
    field->Clear();
  else
    field->SetAsString(result);
  // The field was changed in the dataset and not through its edit, so the edits have to be filled
  // from the row again.
  gbEdit->ShowRow();
}
