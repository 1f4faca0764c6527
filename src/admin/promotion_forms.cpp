/*
 * Builds the windows that list and edit two kinds of shop offer, and the one that edits the points
 * scheme. A list window sets its Read, Loaded, Edit and Remove hooks and then loads; its Edit hook
 * opens an editor for the chosen key, or for NewOfferID when there is none. An editor shares one
 * dataset between its record object and its edit groups: the record loads and saves it, the groups
 * show its row. Tick lists are not bound to a field, so two hooks carry them: Shown sets the ticks
 * from the row, BeforeSend writes them back during a save. Groups must go before the dataset they
 * are bound to, which is why the destructors delete them by hand.
 */
#include "admin/promotion_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/card_type_setup.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/promotion_rule_client.h"
#include "proxies/members/card_type_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

// In these format strings "nn" is the minutes, since "mm" already stands for the month.
const QString DateTimeFormat = QStringLiteral("yyyy-mm-dd hh:nn:ss");
const QString TimeFormat = QStringLiteral("hh:nn:ss");

// A field the dataset lacks is skipped, so a caller may name fields that only one kind of offer
// has. Both formats are set alike, so a value looks the same while it is shown and while it is
// edited.
void Formatted(TClientDataSet* aData, const char* aField, const QString& aFormat) {
  if (TField* f = aData->FindField(QString::fromLatin1(aField))) {
    f->DisplayFormat = aFormat;
    f->EditFormat = aFormat;
  }
}

// A flag of 0 or 1 as a tick box captioned aCaption.
QCheckBox* FlagBox(TEditGroup* aGroup, const QString& aName, const QString& aCaption, const QString& aField) {
  QCheckBox* box = aGroup->BindCheck(aName.toLatin1().constData(), aCaption, aField);
  aGroup->ShowRow();
  return box;
}

QListWidget* TickList(QWidget* aOwner, const char* aName) {
  auto* list = new QListWidget(aOwner);
  list->setObjectName(QString::fromLatin1(aName));
  list->setMaximumHeight(120);
  return list;
}

// Gives the values kept under Qt::UserRole, not the captions, in the order of the list and not in
// the order of ticking. With nothing ticked the result is empty.
QStringList Ticked(const QListWidget* aList) {
  QStringList out;
  for (int i = 0; i < aList->count(); ++i)
    if (aList->item(i)->checkState() == Qt::Checked) out << aList->item(i)->data(Qt::UserRole).toString();
  return out;
}

// Making the item with aList as its parent already appends it. The check state has to be set even
// though it is "unchecked": Qt draws no box for an item that has no check state at all.
void AddTick(QListWidget* aList, const QString& aCaption, const QString& aValue) {
  auto* item = new QListWidgetItem(aCaption, aList);
  item->setData(Qt::UserRole, aValue);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(Qt::Unchecked);
}

// Delete on a tick list clears it; Enter (not on a button) is answered
// with the next control by the window.
bool KeyHandled(QWidget* aForm, QObject* aWatched, QEvent* aEvent, bool& oNext) {
  // True means the key is used up. oNext then tells the two cases apart: false after a cleared
  // list, true when the caller has to move the focus. The move is left to the caller because
  // focusNextChild is a protected member of QWidget.
  oNext = false;
  if (aEvent->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(aEvent)->key();
  // Delete in any other control, such as a line edit, falls through with oNext false and keeps its
  // usual effect there.
  if (key == Qt::Key_Delete)
    if (auto* list = qobject_cast<QListWidget*>(aWatched)) {
      for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Unchecked);
      return true;
    }
  // Key_Return is the main key and Key_Enter the one on the keypad. Push buttons are left out so
  // that Enter still reaches a focused button.
  oNext = (key == Qt::Key_Return || key == Qt::Key_Enter) && !qobject_cast<QPushButton*>(aWatched) && aForm;
  return oNext;
}

// Reaches only the widgets that exist at the time of the call, nested ones included. The
// constructors therefore call it after their last control is made; one added later would not get
// the Enter and Delete handling.
void InstallFilter(QWidget* aForm) {
  for (QWidget* w : aForm->findChildren<QWidget*>()) w->installEventFilter(aForm);
}

// The window's body above its hint panel and the row "保存(&S)", "返回(&R)".
void SaveReturnLayout(QDialog* aForm, QWidget* aBody, QPushButton*& oSave, QPushButton*& oClose, QFrame*& oHint) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  oSave = CommandButton(aForm, buttons, "bbtnSave", QStringLiteral(u"保存(&S)"));
  oClose = CommandButton(aForm, buttons, "bbtnClose", QStringLiteral(u"返回(&R)"));
  oHint = SavedHintPanel(aForm);
  // Becomes the window's own layout. TPromotionEdiTForm relies on this being a QVBoxLayout with
  // the body at index 0 when it rearranges its groups.
  auto* top = new QVBoxLayout(aForm);
  top->addWidget(aBody);
  top->addWidget(oHint);
  top->addLayout(buttons);
  QObject::connect(oClose, &QPushButton::clicked, aForm, &QDialog::reject);
}

}  // namespace

// ---- TOfferEditForm ----

TOfferEditForm::TOfferEditForm(const QString& aName, TShopOfferRecord::TKind aKind, QWidget* aOwner)
    : TBaseForm(aOwner), FOffer(std::make_unique<TClientDataSet>(aName)), FRecord(FOffer.get(), std::move(aKind)) {
  gbEdit = new TEditGroup(FOffer.get(), RunShowingFailure, nullptr, this);
  gbEdit->setTitle(QStringLiteral(u"信息编辑"));
  cxdbedtName = gbEdit->BindEdit("cxdbedtName", QStringLiteral(u"活动名称"), QStringLiteral("F_NAME"));
  gbEdit->BindEdit("cxdbdedtStartTime", QStringLiteral(u"开始时间"), QStringLiteral("F_STARTTIME"));
  gbEdit->BindEdit("cxdbdedtEndTime", QStringLiteral(u"结束时间"), QStringLiteral("F_ENDTIME"));
  cxdblcbShopID = gbEdit->BindCombo("cxdblcbShopID", QStringLiteral(u"店   号"), QStringLiteral("F_SHOPID"));
  ShopNameItems(cxdblcbShopID);
  SaveReturnLayout(this, gbEdit, bbtnSave, bbtnClose, pnlAWoke);
  // The result of SaveOffer is not needed here: it has already shown its message or its hint, and
  // the window stays open either way.
  connect(bbtnSave, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { SaveOffer(); }); });
}

// Members such as FOffer are destroyed after this body but before QWidget deletes the children, so
// groups left to Qt would outlive the dataset they are bound to. The groups are siblings under the
// window, so deleting one does not delete another in the list.
TOfferEditForm::~TOfferEditForm() { qDeleteAll(findChildren<TEditGroup*>()); }

void TOfferEditForm::Load(const QString& aID) {
  FRecord.SetID(aID);
  ShowOffer();
}

// Called after a load and again after a save. The formats go onto the fields before the groups
// show them, and Shown comes last to set what the groups do not bind. Without a Shown hook that
// step is left out.
void TOfferEditForm::ShowOffer() {
  Formatted(FOffer.get(), "F_STARTTIME", DateTimeFormat);
  Formatted(FOffer.get(), "F_ENDTIME", DateTimeFormat);
  Formatted(FOffer.get(), "F_STARTPERIODTIME", TimeFormat);
  Formatted(FOffer.get(), "F_ENDPERIODTIME", TimeFormat);
  for (TEditGroup* g : findChildren<TEditGroup*>()) g->ShowRow();
  if (Shown) Shown();
}

bool TOfferEditForm::SaveOffer() {
  QString text;
  // BeforeSend goes along so that the ticks are put into the dataset as part of the save; a
  // control that is not bound to a field has to be stored there or its change is lost.
  const TShopOfferRecord::TResult result = FRecord.Save(text, BeforeSend);
  switch (result) {
    case TShopOfferRecord::TResult::BlankName:
      // The focus moves only after the box is closed, so the user lands on the name that has to be
      // filled in.
      AppMessageBox(text, AppCaption, MB::ICONERROR);
      cxdbedtName->setFocus();
      return false;
    case TShopOfferRecord::TResult::Refused:
      AppMessageBox(text, AppCaption, MB::ICONINFORMATION);
      return false;
    // Ends without a message and without the saved hint; callers see false, as for a refusal.
    case TShopOfferRecord::TResult::Nothing:
      return false;
    case TShopOfferRecord::TResult::Saved:
      break;
  }
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  // Shows the row again as the record left it after saving, the ticks included.
  ShowOffer();
  cxdbedtName->setFocus();
  return true;
}

bool TOfferEditForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  bool next = false;
  // Keys that KeyHandled does not use, and events other than key presses, go on to the base class.
  // Returning true further down keeps a used key from also reaching the control.
  if (!KeyHandled(this, aWatched, aEvent, next)) return TBaseForm::eventFilter(aWatched, aEvent);
  if (next) focusNextChild();
  return true;
}

// ---- TPromotionEdiTForm ----

TPromotionEdiTForm::TPromotionEdiTForm(QWidget* aOwner)
    : TOfferEditForm(QStringLiteral("cdsPromotion"), PromotionKind(), aOwner),
      FCardTypes(std::make_unique<TClientDataSet>(QStringLiteral("cdsVCardType"))) {
  setWindowTitle(QStringLiteral(u"促销活动编辑"));
  gbEdit->BindEdit("cxdbtedtStartPeriod", QStringLiteral(u"开始时段"), QStringLiteral("F_STARTPERIODTIME"));
  gbEdit->BindEdit("cxdbtedtEndPeriod", QStringLiteral(u"结束时段"), QStringLiteral("F_ENDPERIODTIME"));
  dbcbeRebate = gbEdit->BindCombo("dbcbeRebate", QStringLiteral(u"折扣卡参与方式"), QStringLiteral("F_REBATEMODE"));
  dbcbeVIP = gbEdit->BindCombo("dbcbeVIP", QStringLiteral(u"储值卡参与方式"), QStringLiteral("F_VIPMODE"));
  // The position in PromotionModeTexts is the stored value: the first text is kept as "0", the
  // second as "1". Reordering those texts would change the meaning of rows already saved.
  for (QComboBox* box : {dbcbeRebate, dbcbeVIP})
    for (int i = 0; i < PromotionModeTexts().size(); ++i) box->addItem(PromotionModeTexts()[i], QString::number(i));
  cxcbCardType = TickList(this, "cxcbCardType");
  gbEdit->AddControl(QStringLiteral(u"卡 类 型"), cxcbCardType);
  gbEdit->BindEdit("cxdbedtRemark", QStringLiteral(u"备    注"), QStringLiteral("F_REMARK"));
  gbRebate = new TEditGroup(FOffer.get(), RunShowingFailure, nullptr, this);
  gbRebate->setTitle(QStringLiteral(u"折扣"));
  for (int i = 0; i < 6; ++i) {
    const TCardGoodsType& t = CardGoodsTypes()[size_t(i)];
    const QString rebate = QString::fromLatin1(t.RebateField);
    const QString name = CardGoodsTypeName(i);
    // mid(2) drops the leading "F_" of the rebate field, so a field F_CLIENTREBATE would pair with
    // the flag F_ISUSECLIENTREBATE, the same pattern as the member pair written out after the
    // loop.
    QCheckBox* use = FlagBox(gbRebate, QString::fromLatin1(t.Box).replace(QStringLiteral("cbSever"), QStringLiteral("cbServe")),
                             name + QStringLiteral(u"折扣(%)"), QStringLiteral("F_ISUSE") + rebate.mid(2));
    QLineEdit* edit = gbRebate->BindEdit(("cxdb" + rebate.toLatin1()).constData(), name + QStringLiteral(u"折扣"), rebate);
    // A goods type not in use keeps its bound controls and only loses its place on screen. Hiding
    // the row of the form layout as well takes the caption away, which hiding the control alone
    // would not ensure.
    if (!CardGoodsTypeInUse(i)) {
      use->hide();
      edit->hide();
      // The casts give both pointers one type, without which the braced list could not be deduced.
      for (QWidget* w : {static_cast<QWidget*>(use), static_cast<QWidget*>(edit)})
        if (auto* form = qobject_cast<QFormLayout*>(gbRebate->layout())) form->setRowVisible(w, false);
    }
  }
  FlagBox(gbRebate, QStringLiteral("cbClient"), QStringLiteral(u"会员折扣%"), QStringLiteral("F_ISUSECLIENTREBATE"));
  gbRebate->BindEdit("cxDBTextEdit1", QStringLiteral(u"会员卡折扣"), QStringLiteral("F_CLIENTREBATE"))
      ->setToolTip(QStringLiteral(u"会员刷卡时在活动折扣上的折扣"));
  gbDays = new TEditGroup(FOffer.get(), RunShowingFailure, nullptr, this);
  gbDays->setTitle(QStringLiteral(u"限定信息"));
  // The stems are cut so that "DAY" can follow them: "TUES" gives the box cbTUES and the field
  // F_ISTUESDAYTOUSE, "WEDNES" gives F_ISWEDNESDAYTOUSE. The list window uses the same stems for
  // its columns.
  const std::pair<const char*, const char16_t*> days[] = {{"MON", u"周一"},   {"TUES", u"周二"},  {"WEDNES", u"周三"},
                                                         {"THURS", u"周四"}, {"FRI", u"周五"},   {"SATUR", u"周六"},
                                                         {"SUN", u"周日"}};
  for (const auto& [day, caption] : days)
    FlagBox(gbDays, QStringLiteral("cb%1").arg(QLatin1String(day)), QString::fromUtf16(caption),
            QStringLiteral("F_IS%1DAYTOUSE").arg(QLatin1String(day)));
  auto* columns = new QHBoxLayout;
  // The base constructor has already placed gbEdit in the window's layout. It is taken out first,
  // then comes back as the widest of three columns (3 : 2 : 1), inserted at 0 so that the hint and
  // the buttons stay below.
  static_cast<QVBoxLayout*>(layout())->removeWidget(gbEdit);
  columns->addWidget(gbEdit, 3);
  columns->addWidget(gbRebate, 2);
  columns->addWidget(gbDays, 1);
  static_cast<QVBoxLayout*>(layout())->insertLayout(0, columns);
  // The shop can be changed only where the workstation has a shop and the user holds right 113.
  // The group is given the same answer through SetAllowed, so the two calls belong together.
  cxdblcbShopID->setEnabled(!CurrentShopID.isEmpty() && HasPopedomIn(UserPopedom, 113));
  gbEdit->SetAllowed(cxdblcbShopID, cxdblcbShopID->isEnabled());
  FCardTypes->SetData(TCardTypeRuleClient().GetByState(0));
  FilterVisibleCardTypes(FCardTypes.get());
  // The list must be filled before an offer is shown, because ShowTicks only sets the state of
  // items already there. A card type with ID 3 and the name "A" appears as "3 A" but carries only
  // "3" as its value.
  for (FCardTypes->First(); !FCardTypes->Eof(); FCardTypes->Next()) {
    const QString id = FCardTypes->FieldByName(QStringLiteral("F_ID"))->AsString();
    AddTick(cxcbCardType, id + QStringLiteral(" ") + FCardTypes->FieldByName(QStringLiteral("F_NAME"))->AsString(), id);
  }
  // The IDs on the list are passed beside the ticked ones, so that a type the user left unticked
  // can be told from one the list did not offer.
  BeforeSend = [this](TClientDataSet* aPromotion) {
    QStringList visible;
    for (int i = 0; i < cxcbCardType->count(); ++i) visible << cxcbCardType->item(i)->data(Qt::UserRole).toString();
    StoreCardTypes(aPromotion, TickedCardTypes(), visible);
  };
  Shown = [this] { ShowTicks(); };
  InstallFilter(this);
  resize(1000, 600);
}

QStringList TPromotionEdiTForm::TickedCardTypes() const { return Ticked(cxcbCardType); }

void TPromotionEdiTForm::ShowTicks() {
  // A dataset that is closed or has no row gives an empty text instead of a field access.
  const QString list = FOffer->Active() && !FOffer->IsEmpty() ? FOffer->FieldByName(QStringLiteral("F_CARDTYPEID"))->AsString() : QString();
  // Each item is set either way, not only ticked, so no tick remains from what was shown before.
  for (int i = 0; i < cxcbCardType->count(); ++i)
    cxcbCardType->item(i)->setCheckState(CardTypeListed(list, cxcbCardType->item(i)->data(Qt::UserRole).toString())
                                             ? Qt::Checked
                                             : Qt::Unchecked);
}

// ---- TManJianEditForm ----

TManJianEditForm::TManJianEditForm(QWidget* aOwner)
    : TOfferEditForm(QStringLiteral("cdsManJian"), ManJianKind(), aOwner) {
  setWindowTitle(QStringLiteral(u"满减活动编辑"));
  gbEdit->BindEdit("cxdbedtMoney", QStringLiteral(u"满减金额"), QStringLiteral("F_ManJianMoney"));
  cbbGoodsTypeIds = gbEdit->BindCombo("cbbGoodsTypeIds", QStringLiteral(u"满减项目"), QStringLiteral("F_ManJianGoodsId"));
  // The blank first entry lets the user choose no goods item at all.
  cbbGoodsTypeIds->addItem(QString(), QString());
  // When the shared module is absent or its dataset is closed, the combo keeps just the blank
  // entry and the window still opens.
  if (TClientDataSet* goods = CdsDSSM ? CdsDSSM->cdsVGoodsIsSale() : nullptr; goods && goods->Active()) {
    TClientDataSet copy;
    // The rows are walked on a cloned cursor so that the shared dataset keeps its current record
    // for whoever else is using it. The goods types below are read in the same way.
    copy.CloneCursor(goods, true);
    for (copy.First(); !copy.Eof(); copy.Next())
      cbbGoodsTypeIds->addItem(copy.FieldByName(QStringLiteral("F_NAME"))->AsString(),
                               copy.FieldByName(QStringLiteral("F_ID"))->AsString());
  }
  cxccbGoodsType1 = TickList(this, "cxccbGoodsType1");
  gbEdit->AddControl(QStringLiteral(u"满减小类"), cxccbGoodsType1);
  if (TClientDataSet* types = CdsDSSM ? CdsDSSM->cdsGoodsType1() : nullptr; types && types->Active()) {
    TClientDataSet copy;
    copy.CloneCursor(types, true);
    for (copy.First(); !copy.Eof(); copy.Next()) {
      TField* sale = copy.FindField(QStringLiteral("F_ISSALE"));
      // Only an explicit 0 leaves a type out. If the field is missing or null the type is offered,
      // just as with 1.
      if (sale && !sale->IsNull() && sale->AsInteger() == 0) continue;
      const QString name = copy.FieldByName(QStringLiteral("F_NAME"))->AsString();
      // The name serves as both caption and value because F_GoodsTypeIds holds names, despite what
      // the field is called.
      AddTick(cxccbGoodsType1, name, name);
    }
  }
  FlagBox(gbEdit, QStringLiteral("chkAvailable"), QStringLiteral(u"是否可用"), QStringLiteral("F_AVAILABLE"));
  gbEdit->BindEdit("cxdbedtRemark", QStringLiteral(u"备注"), QStringLiteral("F_REMARK"));
  cxdblcbShopID->setEnabled(!CurrentShopID.isEmpty() && HasPopedomIn(UserPopedom, 23));
  gbEdit->SetAllowed(cxdblcbShopID, cxdblcbShopID->isEnabled());
  // Compares texts, not sets, to decide whether the row changes. If the stored text is "B;A" and
  // the list runs A, B, the ticks give "A;B", which differs and is written.
  BeforeSend = [this](TClientDataSet* aOffer) {
    TField* field = aOffer->FieldByName(QStringLiteral("F_GoodsTypeIds"));
    const QString text = TickedGoodsTypes();
    // Leaving before Edit keeps the row unmodified when the ticks are as stored, so they alone do
    // not cause a change to be sent.
    if (text == field->AsString()) return;
    aOffer->Edit();
    // No ticks are stored as null, not as an empty text.
    if (text.isEmpty())
      field->Clear();
    else
      field->SetAsString(text);
    aOffer->Post();
  };
  Shown = [this] { ShowTicks(); };
  InstallFilter(this);
  resize(560, 560);
}

// Ticking the first and third of A, B, C gives "A;C". ShowTicks splits at the same separator, so
// both have to change together.
QString TManJianEditForm::TickedGoodsTypes() const { return Ticked(cxccbGoodsType1).join(u';'); }

void TManJianEditForm::ShowTicks() {
  // Empty parts are dropped, so "A;;C;" yields A and C. Whole names are then compared: a type "AB"
  // is not ticked because "A" is stored.
  const QStringList names = FOffer->Active() && !FOffer->IsEmpty()
                                ? FOffer->FieldByName(QStringLiteral("F_GoodsTypeIds"))->AsString().split(u';', Qt::SkipEmptyParts)
                                : QStringList();
  for (int i = 0; i < cxccbGoodsType1->count(); ++i)
    cxccbGoodsType1->item(i)->setCheckState(names.contains(cxccbGoodsType1->item(i)->data(Qt::UserRole).toString())
                                                ? Qt::Checked
                                                : Qt::Unchecked);
}

// ---- the lists ----

TOfferBrowseForm::TOfferBrowseForm(const QString& aDataSetName, const QString& aIniName, QWidget* aOwner)
    : TListEditForm(new TClientDataSet(aDataSetName), QStringLiteral("F_ID"), aOwner) {
  OwnDataSet();
  EmptyEditText = QStringLiteral(u"没有可修改的数据!");
  EmptyDeleteText = QStringLiteral(u"没有可删除的数据！");
  DeleteFailedText = QStringLiteral(u"删除失败!");
  QuestionText = [] { return QStringLiteral(u"您真的要删除吗？"); };
  GridMenu = new TcxGridMenuPool(grid, false, false, this);
  GridMenu->SetIniName(aIniName);
  // Right 84 governs adding, editing and deleting together; without it the list can still be
  // viewed.
  const bool allowed = HasPopedomIn(UserPopedom, 84);
  bbtnAdd->setEnabled(allowed);
  bbtnEdit->setEnabled(allowed);
  bbtnDelete->setEnabled(allowed);
  resize(1000, 600);
}

namespace {

// With right 23 every shop's, else the workstation's.
QString ListedShop() { return HasPopedomIn(UserPopedom, 23) ? QString() : CurrentShopID; }

}  // namespace

TPromotionBrowseForm::TPromotionBrowseForm(QWidget* aOwner)
    : TOfferBrowseForm(QStringLiteral("cdsPromotion"), QStringLiteral("PromotionBrowseForm"), aOwner),
      FCardTypes(std::make_unique<TClientDataSet>(QStringLiteral("cdsVCardType"))) {
  setWindowTitle(QStringLiteral(u"促销活动管理"));
  // The shop is worked out inside the hook, so each reading uses the rights and the shop as they
  // are at that moment.
  Read = [] { return TPromotionRuleClient().GetByShopID(ListedShop()); };
  // Prepares the rows just read: texts, check marks and formats are set on the fields first, and
  // the model gets its columns last.
  Loaded = [this](TClientDataSet* aRows) {
    // The cell shows card type names while the field keeps its IDs. The names are looked up in
    // FCardTypes when the text is asked for, so that dataset has to live as long as the list.
    if (TField* f = aRows->FindField(QStringLiteral("F_CARDTYPEID")))
      f->OnGetText = [this](TField* aField, QString& aText, bool) { aText = CardTypeNames(FCardTypes.get(), aField->AsString()); };
    std::vector<std::pair<QString, QString>> columns = {{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                                                        {QStringLiteral("F_NAME"), QStringLiteral(u"活动名称")},
                                                        {QStringLiteral("F_STARTTIME"), QStringLiteral(u"开始时间")},
                                                        {QStringLiteral("F_ENDTIME"), QStringLiteral(u"结束时间")},
                                                        {QStringLiteral("F_STARTPERIODTIME"), QStringLiteral(u"时段开始时间")},
                                                        {QStringLiteral("F_ENDPERIODTIME"), QStringLiteral(u"时段结束时间")}};
    for (int i = 0; i < 6; ++i) {
      const QString rebate = QString::fromLatin1(CardGoodsTypes()[size_t(i)].RebateField);
      TMasterDataEditor::InstallCheckMark(aRows->FindField(QStringLiteral("F_ISUSE") + rebate.mid(2)));
      // Only goods types in use get a column, so the width of the grid varies: 17 columns are
      // fixed (6 before these, 4 after them and 7 days), and with four types in use there are 21.
      if (CardGoodsTypeInUse(i)) columns.push_back({rebate, CardGoodsTypeName(i) + QStringLiteral(u"折扣")});
    }
    columns.push_back({QStringLiteral("F_CLIENTREBATE"), QStringLiteral(u"会员折扣")});
    columns.push_back({QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")});
    columns.push_back({QStringLiteral("F_REMARK"), QStringLiteral(u"备注")});
    columns.push_back({QStringLiteral("F_CARDTYPEID"), QStringLiteral(u"卡类型")});
    const std::pair<const char*, const char16_t*> days[] = {{"MON", u"周一"},   {"TUES", u"周二"}, {"WEDNES", u"周三"},
                                                           {"THURS", u"周四"}, {"FRI", u"周五"},  {"SATUR", u"周六"},
                                                           {"SUN", u"周日"}};
    for (const auto& [day, caption] : days) {
      const QString field = QStringLiteral("F_IS%1DAYTOUSE").arg(QLatin1String(day));
      TMasterDataEditor::InstallCheckMark(aRows->FindField(field));
      columns.push_back({field, QString::fromUtf16(caption)});
    }
    Formatted(aRows, "F_STARTTIME", DateTimeFormat);
    Formatted(aRows, "F_ENDTIME", DateTimeFormat);
    Formatted(aRows, "F_STARTPERIODTIME", TimeFormat);
    Formatted(aRows, "F_ENDPERIODTIME", TimeFormat);
    Model()->SetColumns(columns);
  };
  Edit = [this](QWidget* aOwner, const QString& aKey) {
    // The editor lives on the stack, so it and its dataset are gone once RunOrExec returns. An
    // empty key means a new offer.
    TPromotionEdiTForm editor(aOwner);
    editor.SetAutoID(aKey.isEmpty() ? NewOfferID : aKey);
    RunOrExec(RunEditor, editor);
  };
  Remove = [](const QString& aKey, QString& oMessage) { return TPromotionRuleClient().DeleteByID(aKey, oMessage); };
  // The promotions as the grid shows them, counted under it.
  lblFooter = new QLabel(QStringLiteral(u"合计:0"), this);
  lblFooter->setObjectName(QStringLiteral("lblFooter"));
  layout()->addWidget(lblFooter);
  // Not through this: the list's dataset may go while the window is destroyed.
  const auto count = [label = lblFooter, model = Model()] { label->setText(QStringLiteral(u"合计:%1").arg(model->rowCount())); };
  // With the label as context object Qt drops both connections when the label goes. They are made
  // before the first LoadData, so a model reset during that load is already counted.
  connect(Model(), &QAbstractItemModel::rowsRemoved, lblFooter, count);
  connect(Model(), &QAbstractItemModel::modelReset, lblFooter, count);
  RunShowingFailure([this] {
    // The card types come before the rows, since the card type column takes its names from them.
    FCardTypes->SetData(TCardTypeRuleClient().GetByState(0));
    FilterVisibleCardTypes(FCardTypes.get());
    LoadData();
  });
}

TManJianHouDongBrowseForm::TManJianHouDongBrowseForm(QWidget* aOwner)
    : TOfferBrowseForm(QStringLiteral("cdsManJian"), QStringLiteral("ManJianHouDongBrowseForm"), aOwner) {
  setWindowTitle(QStringLiteral(u"满减活动管理"));
  Read = [] { return TPromotionRuleClient().GetManJianByShopID(ListedShop()); };
  Loaded = [this](TClientDataSet* aRows) {
    if (TField* f = aRows->FindField(QStringLiteral("F_ManJianGoodsId")))
      f->OnGetText = [](TField* aField, QString& aText, bool) {
        TClientDataSet* goods = CdsDSSM ? CdsDSSM->cdsVGoods() : nullptr;
        const Variant name = goods && goods->Active() && !aField->AsString().isEmpty()
                                 ? goods->Lookup(QStringLiteral("F_ID"), Variant(aField->AsString()), QStringLiteral("F_NAME"))
                                 : Variant();
        aText = name.isEmptyOrNull() ? QString() : name.toString();
      };
    TMasterDataEditor::InstallCheckMark(aRows->FindField(QStringLiteral("F_AVAILABLE")));
    Formatted(aRows, "F_STARTTIME", DateTimeFormat);
    Formatted(aRows, "F_ENDTIME", DateTimeFormat);
    Model()->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                         {QStringLiteral("F_NAME"), QStringLiteral(u"活动名称")},
                         {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                         {QStringLiteral("F_STARTTIME"), QStringLiteral(u"开始时间")},
                         {QStringLiteral("F_ENDTIME"), QStringLiteral(u"结束时间")},
                         {QStringLiteral("F_ManJianMoney"), QStringLiteral(u"满减金额")},
                         {QStringLiteral("F_ManJianGoodsId"), QStringLiteral(u"满减项目")},
                         {QStringLiteral("F_GoodsTypeIds"), QStringLiteral(u"满减小类")},
                         {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")},
                         {QStringLiteral("F_AVAILABLE"), QStringLiteral(u"可用")}});
  };
  Edit = [this](QWidget* aOwner, const QString& aKey) {
    TManJianEditForm editor(aOwner);
    editor.SetID(aKey.isEmpty() ? NewOfferID : aKey);
    RunOrExec(RunEditor, editor);
  };
  Remove = [](const QString& aKey, QString& oMessage) { return TPromotionRuleClient().DeleteManJianByID(aKey, oMessage); };
  // Comes last, when Read and Loaded are in place.
  RunShowingFailure([this] { LoadData(); });
}

// ---- TIntegralProjecTForm ----

TIntegralProjecTForm::TIntegralProjecTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FData(std::make_unique<TClientDataSet>(QStringLiteral("cdsIntegralProject"))),
      FRecord(FData.get()) {
  setWindowTitle(QStringLiteral(u"积分方案设置"));
  gbEdit = new TEditGroup(FData.get(), RunShowingFailure, nullptr, this);
  // An edit of its row between the texts before and after it ("1 分/" 10 "元").
  const auto framed = [this](const char* aName, const QString& aCaption, const char* aField, const QString& aBefore,
                             const QString& aAfter) {
    QLineEdit* edit = gbEdit->BindEdit(aName, aCaption, QString::fromLatin1(aField));
    auto* rows = static_cast<QFormLayout*>(gbEdit->layout());
    int row = -1;
    QFormLayout::ItemRole role;
    // The row has to be asked for while the edit is still in the layout; afterwards its position
    // is no longer known.
    rows->getWidgetPosition(edit, &row, &role);
    auto* line = new QWidget(gbEdit);
    auto* parts = new QHBoxLayout(line);
    parts->setContentsMargins(0, 0, 0, 0);
    if (!aBefore.isEmpty()) parts->addWidget(new QLabel(aBefore, line));
    // removeWidget empties the field cell but leaves the row and its caption. The cell must be
    // free before the new widget is set there, as QFormLayout does not accept a widget in an
    // occupied cell.
    rows->removeWidget(edit);
    parts->addWidget(edit, 1);
    if (!aAfter.isEmpty()) parts->addWidget(new QLabel(aAfter, line));
    rows->setWidget(row, QFormLayout::FieldRole, line);
    return edit;
  };
  const auto money = [framed](const char* aName, const QString& aCaption, const char* aField, const QString& aBefore,
                              const QString& aAfter) { framed(aName, aCaption, aField, aBefore, aAfter)->setMaxLength(15); };
  // The number is the money that earns one point: with 10 entered, one point is given for each
  // 10元, so a larger number means fewer points.
  money("edtIntegralMoney", QStringLiteral(u"店内消费获得积分"), "F_INTEGRALMONEY", QStringLiteral(u"1 分/"),
        QStringLiteral(u"元"));
  money("edtSupplementMoney", QStringLiteral(u"店内充值获得积分"), "F_INTEGRALSUPPLEMENTMONEY", QStringLiteral(u"1 分/"),
        QStringLiteral(u"元"));
  money("edtBonusRate", QStringLiteral(u"推荐人所得奖励积分百分比"), "F_INTRODUCERBONUSRATE", QString(), QStringLiteral("%"));
  money("edtFirstBonusRate", QStringLiteral(u"第一次充值推荐人所得奖励积分百分比"), "F_INTRODUCERFIRSTBONUSRATE", QString(),
        QStringLiteral("%"));
  FlagBox(gbEdit, QStringLiteral("chkIntegralMod"), QStringLiteral(u"积分是否取整"), QStringLiteral("F_INTEGRALMOD"));
  QComboBox* type = gbEdit->BindCombo("cbbIntegralType", QStringLiteral(u"消费积分方式"), QStringLiteral("F_INTEGRALTYPE"));
  type->addItem(QStringLiteral(u"所有结账方式 "), QStringLiteral("0"));
  type->addItem(QStringLiteral(u"非储值卡结账方式"), QStringLiteral("1"));
  // Runs the other way from the earning fields: the number is how many points make 1元, so 100
  // entered reads "100分等于1元".
  framed("edtToMoney", QStringLiteral(u"积分兑换现金："), "F_INTEGRALTOMONEY", QString(), QStringLiteral(u"分等于1元"));
  SaveReturnLayout(this, gbEdit, bbtnSave, bbtnClose, pnlAWoke);
  connect(bbtnSave, &QPushButton::clicked, this, [this] { RunShowingFailure([this] { SaveProject(); }); });
  InstallFilter(this);
  // There is no key to choose here, so the window loads its data itself while being built, unlike
  // the offer editors, which wait for Load.
  RunShowingFailure([this] {
    FRecord.Load();
    gbEdit->ShowRow();
  });
}

// Deleted here while FData still exists; left to QWidget, the group would go only after the
// dataset. Deleting a child also takes it off its parent's list, so it is not deleted twice.
TIntegralProjecTForm::~TIntegralProjecTForm() { delete gbEdit; }

bool TIntegralProjecTForm::SaveProject() {
  QString text;
  const TIntegralProjectRecord::TResult result = FRecord.Save(text);
  // Done before the result is looked at, so the edits show the row as Save left it after a refusal
  // too.
  gbEdit->ShowRow();
  if (result == TIntegralProjectRecord::TResult::Zero || result == TIntegralProjectRecord::TResult::Refused) {
    AppMessageBox(text, AppCaption, MB::ICONINFORMATION);
    return false;
  }
  // Nothing gives neither a message nor the hint, only false.
  if (result == TIntegralProjectRecord::TResult::Nothing) return false;
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  return true;
}

bool TIntegralProjecTForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  bool next = false;
  if (!KeyHandled(this, aWatched, aEvent, next)) return TBaseForm::eventFilter(aWatched, aEvent);
  if (next) focusNextChild();
  return true;
}
