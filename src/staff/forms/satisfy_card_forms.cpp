/*
 * Keeps two windows on one kind of rule: a list of a shop's rules, and a modal editor that changes
 * or adds one of them. The list opens the editor through ShowEdit. The editor loads the shop's
 * goods and the rule into two client data sets and lets the picker hold the chosen items. Save
 * copies the controls into the rule record and sends its delta to the server. The editor asks the
 * list's loaded rows which goods are still free, so the list has to be reloaded after a save
 * before the picker is filtered again.
 */
#include "staff/forms/satisfy_card_forms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_memory_data_rule.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "proxies/members/satisfy_card_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/base_dssm.h"
#include "staff/forms/pk_rule_forms.h"
#include "staff/forms/rule_list_parts.h"
#include "staff/item_picker.h"
#include "staff/staff_settings.h"

// ---- TSatisfyCardEdiTForm ----

TSatisfyCardEdiTForm::TSatisfyCardEdiTForm(TSatisfyCardBrowseForm* aBrowse, QWidget* aOwner)
    : TBaseForm(aOwner),
      FBrowse(aBrowse),
      FItems(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoods"))),
      FRule(std::make_unique<TClientDataSet>(QStringLiteral("cdsSatisfyCard"))) {
  setObjectName(QStringLiteral("SatisfyCardEdiTForm"));
  setWindowTitle(QStringLiteral(u"满意卡提成编辑"));
  resize(760, 520);
  // The callbacks run later than this call: with a list present, Free reads edtID and cbbEffect,
  // which are created only further down.
  const TPickerEditParts parts =
      BuildPickerEditor(this, [this](const QString& n, bool aButEdited) { return Free(n, aButEdited); }, [this] { Save(); });
  pnlAWoke = parts.pnlAWoke;
  picker = parts.picker;
  btnSave = parts.btnSave;
  btnClose = parts.btnClose;
  edtID = new QLineEdit(this);
  edtID->setMaxLength(20);
  edtMoney = new QLineEdit(this);
  edtMoney->setMaxLength(9);
  cbbEffect = new QComboBox(this);
  lblEffect = new QLabel(QStringLiteral(u"反馈意见"), this);
  parts.form->addRow(QStringLiteral(u"编号"), edtID);
  parts.form->addRow(QStringLiteral(u"奖励金额"), edtMoney);
  parts.form->addRow(lblEffect, cbbEffect);
  // The feedback box only where the guest's feedback counts in commissions.
  const bool effect = ShopParameter.IsEvaluationCombineDeduct;
  lblEffect->setVisible(effect);
  cbbEffect->setVisible(effect);
  // The blank entry lets a rule have no feedback text, and is the one choice left when the shared
  // list is missing or closed.
  cbbEffect->addItem(QString());
  if (TClientDataSet* effects = BaseDSSM ? BaseDSSM->cdsT_EFFECT : nullptr; effects && effects->Active())
    for (effects->First(); !effects->Eof(); effects->Next()) cbbEffect->addItem(RuleText(*effects, "F_NAME"));
  // Connected after the filling, so that adding the entries does not renew a picker that has no
  // goods yet.
  connect(cbbEffect, &QComboBox::currentTextChanged, this, [this] { EffectChanged(); });
}

// Defined here because deleting the data sets needs the full TClientDataSet type, which the header
// only declares.
TSatisfyCardEdiTForm::~TSatisfyCardEdiTForm() = default;

// isVisibleTo asks whether the box would show together with the form, so the answer is right even
// while SetID runs before the dialog is on screen. A hidden box counts as no feedback.
QString TSatisfyCardEdiTForm::Effect() const { return cbbEffect->isVisibleTo(this) ? cbbEffect->currentText().trimmed() : QString(); }

// The answer comes from the list's rows as last loaded, and without a list every item is free.
// With aButEdited the number now in the box goes along, even if it is not saved yet.
bool TSatisfyCardEdiTForm::Free(const QString& aName, bool aButEdited) const {
  if (!FBrowse) return true;
  return IsSatisfyGoodsFree(const_cast<TItemPickerBox*>(picker)->Picker(), aName, FBrowse->Rules(), Effect(),
                            aButEdited ? edtID->text().trimmed() : QString());
}

// An exception in one step skips the later ones, so after failing goods the rule set stays as it
// was, perhaps closed. The callers therefore test Active. An empty id is queried too, since a new
// rule needs an open set to be appended to.
void TSatisfyCardEdiTForm::LoadCardData(const QString& aID) {
  RunShowingFailure([&] {
    FItems->SetData(TGoodsRuleClient().GetVGoodsHeadShipDeductByIsSale(shopID));
    picker->Picker().Load(*FItems);
    FRule->SetData(TSatisfyCardRuleClient().GetByID(aID));
  });
}

void TSatisfyCardEdiTForm::AppendSatisfyCard() {
  if (!FRule->Active()) return;
  FRule->Append();
  if (!shopID.isEmpty()) FRule->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(shopID);
  FRule->FieldByName(QStringLiteral("F_MONEY"))->SetAsCurrency(Currency());
  edtMoney->setText(QStringLiteral("0"));
}

// shopID must be set before this call. An id that finds no rule also ends in a new record, but FID
// keeps it, so Save still takes the path of an edit.
void TSatisfyCardEdiTForm::SetID(const QString& aID) {
  FID = aID.trimmed();
  LoadCardData(FID);
  if (!FID.isEmpty() && FRule->Active() && !FRule->IsEmpty()) {
    ShowContactItem();
  } else {
    AppendSatisfyCard();
  }
  // A new rule too is offered only the items its feedback leaves free.
  picker->Picker().RemoveUsedGoods(picker->IsFree);
  picker->ShowLists();
}

void TSatisfyCardEdiTForm::ShowContactItem() {
  {
    // Without the blocker the new text would run EffectChanged and renew the picker before the
    // rule's items are selected.
    const QSignalBlocker block(cbbEffect);
    const QString effect = RuleText(*FRule, "F_EFFECT");
    // A box that cannot be edited ignores a text it has no entry for. A stored text absent from
    // the shared list is added, or Save would replace it with the entry shown.
    if (cbbEffect->findText(effect) < 0) cbbEffect->addItem(effect);
    cbbEffect->setCurrentText(effect);
  }
  edtID->setText(RuleText(*FRule, "F_ID"));
  edtMoney->setText(QString::number(FRule->FieldByName(QStringLiteral("F_MONEY"))->AsFloat(), 'f', 0));
  // The ids are joined by &: "12&&15" gives 12 and 15, the empty part being skipped. An id without
  // a name among the loaded goods is not selected.
  for (const QString& id : RuleText(*FRule, "F_CONTACTITEM").split(u'&', Qt::SkipEmptyParts)) {
    const QString name = picker->Picker().NameOfId(id.trimmed());
    if (!name.isEmpty()) picker->Picker().AddSelected(name);
  }
}

// Free depends on the feedback text, so another text can change which items may be offered.
void TSatisfyCardEdiTForm::EffectChanged() { picker->Renew(); }

// Returns true only after the delta was sent with success; with no record to write it returns
// false without a message.
bool TSatisfyCardEdiTForm::Save() {
  if (edtID->text().trimmed().isEmpty()) {
    edtID->setFocus();
    AppMessageBox(QStringLiteral(u"编号不能为空！"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  if (picker->Picker().Selected().isEmpty()) {
    AppMessageBox(QStringLiteral(u"已选项目不能为空！\r如要删除全部项目,请在浏览界面删除！"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  if (!FRule->Active() || FRule->IsEmpty()) return false;
  bool saved = false;
  RunShowingFailure([&] {
    // An empty amount counts as 0. Parsing comes before the first change, so a throwing parse
    // leaves the record untouched.
    const Currency money = Currency::parse(edtMoney->text().trimmed().isEmpty() ? QStringLiteral("0") : edtMoney->text().trimmed());
    if (FRule->State() == dsBrowse) FRule->Edit();
    auto set = [&](const char* aField, const QString& aValue) {
      TField* f = FRule->FieldByName(QString::fromLatin1(aField));
      // Only a differing value is assigned, which keeps untouched fields out of the changes.
      if (f->AsString() != aValue) f->SetAsString(aValue);
    };
    set("F_ID", edtID->text().trimmed());
    set("F_CONTACTITEM", SatisfyContactItems(picker->Picker()));
    // While the box is hidden the stored feedback is left alone and not overwritten with an empty
    // text.
    if (cbbEffect->isVisibleTo(this)) set("F_EFFECT", Effect());
    TField* m = FRule->FieldByName(QStringLiteral("F_MONEY"));
    // The null test makes sure that an amount of 0 is written into a field that has no value yet.
    if (m->IsNull() || m->AsCurrency() != money) m->SetAsCurrency(money);
    saved = SendRuleDelta(*FRule, [](const Variant& aDelta, int& oErrors, QString& oMessage) {
      TSatisfyCardRuleClient().Save(aDelta, oErrors, oMessage);
    });
  });
  if (!saved) return false;
  // After a new rule the window is made ready for the next one; after an edit the saved values
  // become the base against which later changes count.
  if (FID.isEmpty()) {
    picker->edtSearch->clear();
    picker->Picker().ClearSelected();
    LoadCardData(QString());
    AppendSatisfyCard();
  } else {
    FRule->MergeChangeLog();
  }
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  // Must come before RemoveUsedGoods: the goods just saved count as used only once they are in the
  // list's rows.
  if (FBrowse) FBrowse->LoadDataSource();
  if (FID.isEmpty()) picker->Picker().RemoveUsedGoods(picker->IsFree);
  picker->ShowLists();
  edtID->setFocus();
  return true;
}

// ---- TSatisfyCardBrowseForm ----

TSatisfyCardBrowseForm::TSatisfyCardBrowseForm(QWidget* aOwner) : TRuleListForm(aOwner, QStringLiteral("cdsSatisfyCard")) {
  setObjectName(QStringLiteral("SatisfyCardBrowseForm"));
  setWindowTitle(QStringLiteral(u"满意卡浏览"));
  resize(820, 520);
  // The names are not read from the server but worked out for each row from the ids in
  // F_CONTACTITEM.
  FRows->AddField(QStringLiteral("F_CONTACTNAMES"), ftString, 400, fkCalculated);
  FRows->OnCalcFields = [](TClientDataSet* d) {
    d->FieldByName(QStringLiteral("F_CONTACTNAMES"))->SetAsString(SatisfyContactNames(RuleText(*d, "F_CONTACTITEM")));
  };
  ShowEdit = [this](const QString& aShopID, const QString& aID) {
    TSatisfyCardEdiTForm form(this, this);
    // Set before SetID, which queries the goods of this shop and writes it into a new record.
    form.shopID = aShopID;
    form.SetID(aID);
    form.exec();
  };
  Start({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
         {QStringLiteral("F_CONTACTNAMES"), QStringLiteral(u"对应项目")},
         {QStringLiteral("F_EFFECT"), QStringLiteral(u"反馈意见")},
         {QStringLiteral("F_MONEY"), QStringLiteral(u"金额")},
         {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")}},
        [this] { AddSatisfyCard(); }, [this] { EditSatisfyCard(); }, [this] { DeleteSatisfyCard(); },
        [this] { LoadDataSource(); });
}

QString TSatisfyCardBrowseForm::ShopID() const { return PkShopOf(cbbShop); }

void TSatisfyCardBrowseForm::done(int r) {
  TBaseForm::done(r);
  // The base may keep the window open; then it is still visible and nothing is pushed.
  if (!isVisible()) RunShowingFailure([] { TSharedMemoryDataRule::PushSatisfyCardToMemoryData(); });
}

void TSatisfyCardBrowseForm::LoadDataSource() {
  // After a failed call the former rows stay and are shown again.
  RunShowingFailure([this] { FRows->SetData(TSatisfyCardRuleClient().GetByShopID(ShopID())); });
  ShowRows();
}

void TSatisfyCardBrowseForm::AddSatisfyCard() {
  // The empty id asks the editor for a new rule.
  if (ShowEdit) ShowEdit(ShopID(), QString());
  LoadDataSource();
}

void TSatisfyCardBrowseForm::EditSatisfyCard() {
  if (!FRows->Active() || FRows->IsEmpty()) return;
  // The shop handed over is the one chosen in the box, not the row's F_SHOPID.
  if (ShowEdit) ShowEdit(ShopID(), RuleText(*FRows, "F_ID"));
  LoadDataSource();
}

void TSatisfyCardBrowseForm::DeleteSatisfyCard() {
  // Taken before the question, so that the text asked and the rule deleted carry the same id. The
  // list is read again only when the deletion is reported as done.
  const QString id = RuleText(*FRows, "F_ID");
  if (DeleteRuleAsked(*FRows, QStringLiteral(u"您真的要删除[") + id + QStringLiteral(u"]的对应项目吗？"),
                      [&](QString& oMessage) { return TSatisfyCardRuleClient().DeleteByID(id, oMessage); }))
    LoadDataSource();
}
