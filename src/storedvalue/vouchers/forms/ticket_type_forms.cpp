/*
 * Holds three dialogs for voucher types: the list, the editor of one type, and the choice of goods
 * tied to a type. Each owns a rules object that holds the data sets and does the loading and
 * saving; the dialog paints from it and hands it the user's choices. The list opens the editor and
 * reloads after it closes, and the editor opens the goods dialog. The editor expects SetNewID
 * before SetID, and the goods dialog expects SetTicketTypeID before it is run. In the editor,
 * three tables pair boxes with fields, and both ShowType and WriteType walk them.
 */
#include "storedvalue/vouchers/forms/ticket_type_forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/grid_menu_pool.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/base_info_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "storedvalue/vouchers/forms/voucher_form_parts.h"

using namespace checkout;

namespace {

QString TypeText(const char* aName) { return QString::fromLatin1(aName); }

// The goods columns of a goods row grid.
const std::vector<std::pair<QString, QString>>& GoodsColumns() {
  // Built on the first call and then shared by reference, so the list's goods grid and the chosen
  // goods in the goods dialog show the same columns.
  static const std::vector<std::pair<QString, QString>> columns{{QStringLiteral("F_GOODSID"), QStringLiteral(u"系统编号")},
                                                                {QStringLiteral("F_ShowID"), QStringLiteral(u"项目编号")},
                                                                {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"项目名称")},
                                                                {QStringLiteral("F_GOODSPRICE"), QStringLiteral(u"项目单价")}};
  return columns;
}

}  // namespace

// ---- The list ----

TTicketTypeBrowseFrom::TTicketTypeBrowseFrom(QWidget* aOwner) : QDialog(aOwner), FRules(std::make_unique<TTicketTypeBrowse>()) {
  setObjectName(QStringLiteral("TicketTypeBrowseFrom"));
  setWindowTitle(QStringLiteral(u"消费券类型管理"));
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  cbShop = new QComboBox(this);
  FillShopBox(cbShop, true);
  // Chosen before the box's signal is connected, so this does not filter rows that have not been
  // loaded yet.
  SelectData(cbShop, CurrentShopID);
  cbShop->installEventFilter(this);
  cbShowStopped = new QCheckBox(QStringLiteral(u"不过滤停用券"), this);
  top->addWidget(new QLabel(QStringLiteral(u"发券店"), this));
  top->addWidget(cbShop);
  top->addWidget(cbShowStopped);
  top->addStretch();
  v->addLayout(top);

  // The model shows the rules' own data set, not a copy. After the rules change the rows, Refresh
  // has to be called for the grid to follow.
  FTypeModel = std::make_unique<TDataSetModel>(FRules->Types());
  FTypeModel->SetReadOnly(true);
  FTypeModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                          {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                          {QStringLiteral("F_StyleName"), QStringLiteral(u"分类")},
                          {QStringLiteral("F_FACTORTYPE"), QStringLiteral(u"使用方式")},
                          {QStringLiteral("F_MONEY"), QStringLiteral(u"金额/折扣%")},
                          {QStringLiteral("F_COSTTYPE"), QStringLiteral(u"改金额方式")},
                          {QStringLiteral("F_CONSUMETYPE"), QStringLiteral(u"消费方式")},
                          {QStringLiteral("F_ISMONEYCANREBATE"), QStringLiteral(u"券金额是否打折")},
                          {QStringLiteral("F_MONEYREBATETYPE"), QStringLiteral(u"券金额打折方式")},
                          {QStringLiteral("F_ISGIFTVOUCHER"), QStringLiteral(u"是否礼金券")},
                          {QStringLiteral("F_ISCHECKSHOPID"), QStringLiteral(u"只在本店使用")},
                          {QStringLiteral("F_GoodsType1ID"), QStringLiteral(u"项目小类")},
                          {QStringLiteral("F_ShopID"), QStringLiteral(u"发券店")},
                          {QStringLiteral("F_IsStop"), QStringLiteral(u"停止使用")},
                          {QStringLiteral("F_IsVirtualCard"), QStringLiteral(u"是否虚拟券")},
                          {QStringLiteral("F_FollowAdd"), QStringLiteral(u"关注即赠送")},
                          {QStringLiteral("F_SelfApply"), QStringLiteral(u"自助申领")},
                          {QStringLiteral("F_OnceMore"), QStringLiteral(u"再次申领")},
                          {QStringLiteral("F_GivingCount"), QStringLiteral(u"转赠次数")},
                          {QStringLiteral("F_Remark"), QStringLiteral(u"说明")}});
  grdType = MakeVoucherGrid(this, FTypeModel.get(), QStringLiteral("grdType"));
  grdType->installEventFilter(this);
  v->addWidget(grdType, 3);
  FGoodsModel = std::make_unique<TDataSetModel>(FRules->Goods());
  FGoodsModel->SetReadOnly(true);
  FGoodsModel->SetColumns(GoodsColumns());
  grdGoods = MakeVoucherGrid(this, FGoodsModel.get(), QStringLiteral("grdGoods"));
  v->addWidget(grdGoods, 1);

  auto* bottom = new QHBoxLayout();
  lblFooter = new QLabel(this);
  pnlAWoke = MakeSavedPanel(this);
  btnAdd = MakeVoucherButton(this, QStringLiteral(u"新增(&A)"));
  btnEdit = MakeVoucherButton(this, QStringLiteral(u"编辑(&D)"));
  btnDelete = MakeVoucherButton(this, QStringLiteral(u"删除(&D)"));
  btnSave = MakeVoucherButton(this, QStringLiteral(u"保存(&S)"));
  btnSave->setObjectName(QStringLiteral("bbtnSave"));
  btnRefresh = MakeVoucherButton(this, QStringLiteral(u"刷新(&F)"));
  btnReturn = MakeVoucherButton(this, QStringLiteral(u"返回(&R)"));
  bottom->addWidget(lblFooter);
  bottom->addWidget(pnlAWoke);
  bottom->addStretch();
  for (QPushButton* b : {btnAdd, btnEdit, btnDelete, btnSave, btnRefresh, btnReturn}) bottom->addWidget(b);
  v->addLayout(bottom);
  resize(1000, 560);

  OpenEditor = [this](const QString& aID, const QString& aNewID) {
    // Runs the editor modally, so the caller can reload as soon as this returns. SetNewID comes
    // first because SetID passes the proposed id on to the rules.
    TTicketTypeEditForm editor(this);
    editor.SetNewID(aNewID);
    editor.SetID(aID);
    editor.exec();
  };
  // The shown texts of the coded fields.
  FRules->Types()->AfterOpen = [](TClientDataSet* d) {
    // Runs after the data set opens and hooks the coded fields, so the grid shows words for them
    // while the stored values stay as they are. The names are compared in upper case because the
    // columns use mixed case: F_IsStop matches F_ISSTOP. Name and data set pointer are captured by
    // value since the hook outlives this loop.
    for (TField* field : d->FieldList())
      if (QStringList{QStringLiteral("F_ISCHECKSHOPID"), QStringLiteral("F_COSTTYPE"), QStringLiteral("F_FACTORTYPE"),
                      QStringLiteral("F_CONSUMETYPE"), QStringLiteral("F_ISMONEYCANREBATE"), QStringLiteral("F_MONEYREBATETYPE"),
                      QStringLiteral("F_ISGIFTVOUCHER"), QStringLiteral("F_FOLLOWADD"), QStringLiteral("F_SELFAPPLY"),
                      QStringLiteral("F_ONCEMORE"), QStringLiteral("F_ISSTOP"), QStringLiteral("F_ISVIRTUALCARD")}
              .contains(field->FieldName().toUpper()))
        field->OnGetText = [d, name = field->FieldName()](TField*, QString& aText, bool) { aText = TicketTypeShownText(d, name); };
  };

  // The shop and the tick only filter the rows already held, through ShowRows; the refresh button
  // is what loads them again.
  connect(cbShop, &QComboBox::currentIndexChanged, this, [this] { ShowRows(); });
  connect(cbShowStopped, &QCheckBox::toggled, this, [this] { ShowRows(); });
  connect(FTypeModel.get(), &TDataSetModel::currentRowChanged, this, [this] {
    // The rules must bring the goods into line with the new current type before the goods grid
    // repaints, or it would show those of the row just left.
    FRules->FollowCurrent();
    FGoodsModel->Refresh();
  });
  connect(btnAdd, &QPushButton::clicked, this, [this] { RunHandled([this] { btnAddClick(); }); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { RunHandled([this] { btnEditClick(); }); });
  connect(grdType, &QTableView::doubleClicked, this, [this] { RunHandled([this] { btnEditClick(); }); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { RunHandled([this] { btnDeleteClick(); }); });
  connect(btnSave, &QPushButton::clicked, this, [this] { RunHandled([this] { btnSaveClick(); }); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { RunHandled([this] { LoadData(); }); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { reject(); });

  // The first load waits until the models, the signals and the AfterOpen hook are in place, so the
  // coded fields have their shown texts from the start.
  LoadData();
  FGridMenu = new TcxGridMenuPool(grdType, false, false, this);
  FGridMenu->SetIniName(QStringLiteral("TicketTypeBrowseFrom"));
}

TTicketTypeBrowseFrom::~TTicketTypeBrowseFrom() {
  // An unsaved edit is dropped before the layout is kept.
  if (FRules->Types()->Active() && FRules->Types()->State() != dsBrowse) FRules->Types()->Cancel();
  // Deleted by hand while the grid, its model and the rules still exist; the members are destroyed
  // right after this body.
  delete FGridMenu;
  FGridMenu = nullptr;
}

// Loads the types for the chosen shop and tick, then repaints both grids and the footer. Opening,
// refreshing, and returning from an edit, a delete or a save all pass through here.
void TTicketTypeBrowseFrom::LoadData() {
  FRules->Load(cbShop->currentData().toString(), cbShowStopped->isChecked());
  FTypeModel->Refresh();
  FGoodsModel->Refresh();
  lblFooter->setText(FRules->FooterText());
}

// Applies the shop and the tick to the loaded types without loading again. The footer is taken
// anew because its text comes from the rules after filtering.
void TTicketTypeBrowseFrom::ShowRows() {
  FRules->ApplyFilter(cbShop->currentData().toString(), cbShowStopped->isChecked());
  FTypeModel->Refresh();
  FGoodsModel->Refresh();
  lblFooter->setText(FRules->FooterText());
}

// The id "-1" asks the editor for a new type, and the proposed id travels beside it. The list
// reloads even when the editor was left without saving.
void TTicketTypeBrowseFrom::btnAddClick() {
  OpenEditor(QStringLiteral("-1"), FRules->ProposeID());
  LoadData();
}

void TTicketTypeBrowseFrom::btnEditClick() {
  if (!HasRow(FRules->Types())) {
    AppInfo(QStringLiteral(u"没有记录!"));
    return;
  }
  // The id is copied before the reload, which replaces the rows; Locate then uses it to bring the
  // cursor back to the edited type.
  const QString id = Str(FRules->Types(), TypeText("F_ID"));
  OpenEditor(id, QString());
  LoadData();
  FRules->Types()->Locate(TypeText("F_ID"), Variant(id));
}

// Without a current row nothing happens. Otherwise the list is loaded again whatever DeleteCurrent
// did, so it shows what is really stored.
void TTicketTypeBrowseFrom::btnDeleteClick() {
  if (!HasRow(FRules->Types())) return;
  FRules->DeleteCurrent();
  LoadData();
}

void TTicketTypeBrowseFrom::btnSaveClick() {
  // ChangeCount covers posted changes, while an edit still open in the current row shows only in
  // the state. Both must be clear before the save can be skipped.
  if (FRules->Types()->ChangeCount() == 0 && FRules->Types()->State() == dsBrowse) return;
  // A failed save returns before LoadData, which would otherwise replace the user's unsaved
  // changes.
  if (!FRules->Save()) return;
  FlashSaved(pnlAWoke);
  LoadData();
}

// Delete in the shop box goes back to the first item. The index change raises the box's signal, so
// ShowRows filters the list, and returning true keeps the key from the box itself. Other events go
// on to QDialog.
bool TTicketTypeBrowseFrom::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Delete && aWatched == cbShop) {
    cbShop->setCurrentIndex(0);
    return true;
  }
  return QDialog::eventFilter(aWatched, aEvent);
}

void ShowTicketTypeBrowseForm(QWidget* aOwner) {
  TTicketTypeBrowseFrom form(aOwner);
  form.exec();
}

// ---- The editor ----

namespace {

// Pairs a tick box with its field through a pointer to member, so one table serves any editor
// instance. A row added here is both shown and written without further code.
struct TTypeCheck {
  QCheckBox* TTicketTypeEditForm::*box;
  const char* field;
};

const TTypeCheck TypeChecks[] = {
    {&TTicketTypeEditForm::chkMoneyCanRebate, "F_ISMONEYCANREBATE"}, {&TTicketTypeEditForm::chkGift, "F_ISGIFTVOUCHER"},
    {&TTicketTypeEditForm::chkCheckShop, "F_ISCHECKSHOPID"},         {&TTicketTypeEditForm::chkStop, "F_IsStop"},
    {&TTicketTypeEditForm::chkVirtual, "F_IsVirtualCard"},           {&TTicketTypeEditForm::chkFollowAdd, "F_FollowAdd"},
    {&TTicketTypeEditForm::chkSelfApply, "F_SelfApply"},             {&TTicketTypeEditForm::chkOnceMore, "F_OnceMore"},
};

// Pairs a text box with its field. Whether the text is a date is not noted here: ShowType and
// WriteType ask the field's data type.
struct TTypeText {
  QLineEdit* TTicketTypeEditForm::*box;
  const char* field;
};

const TTypeText TypeTexts[] = {
    {&TTicketTypeEditForm::edtID, "F_ID"},
    {&TTicketTypeEditForm::edtName, "F_NAME"},
    {&TTicketTypeEditForm::edtMoney, "F_MONEY"},
    {&TTicketTypeEditForm::edtGivingCount, "F_GivingCount"},
    {&TTicketTypeEditForm::edtLimitedCount, "F_LimitedCount"},
    {&TTicketTypeEditForm::edtUseDayCount, "F_UseDayCount"},
    {&TTicketTypeEditForm::edtUseStart, "F_UseStartDate"},
    {&TTicketTypeEditForm::edtUseEnd, "F_UseEndDate"},
    {&TTicketTypeEditForm::edtAskForStart, "F_AskForStartDate"},
    {&TTicketTypeEditForm::edtAskForEnd, "F_AskForEndDate"},
    {&TTicketTypeEditForm::edtRemark, "F_Remark"},
};

// Pairs a choice box with its field. With byText false the item's position is the stored value:
// F_FACTORTYPE 1 selects the second item, "整单折扣".
struct TTypeChoice {
  QComboBox* TTicketTypeEditForm::*box;
  const char* field;
  bool byText;  // the item's data is a text id, not the value's index
};

const TTypeChoice TypeChoices[] = {
    {&TTicketTypeEditForm::cbFactor, "F_FACTORTYPE", false},     {&TTicketTypeEditForm::cbCostType, "F_COSTTYPE", false},
    {&TTicketTypeEditForm::cbConsume, "F_CONSUMETYPE", false},   {&TTicketTypeEditForm::cbRebateType, "F_MONEYREBATETYPE", false},
    {&TTicketTypeEditForm::cbStyle, "F_StyleName", true},        {&TTicketTypeEditForm::cbShop, "F_ShopID", true},
    {&TTicketTypeEditForm::cbGoodsType, "F_GoodsType1ID", true},
};

// Refills a box with one item per row, after an empty item that lets the user choose nothing. The
// walk uses a cloned cursor, so the current row of aRows does not move. With aShowKey, key 12 and
// name A give the text "12 A" and the data "12"; without it only the name is shown. A null or
// closed data set leaves just the empty item.
void FillFromDataSet(QComboBox* aBox, TClientDataSet* aRows, const QString& aKey, bool aShowKey) {
  aBox->clear();
  aBox->addItem(QString(), QString());
  if (!aRows || !aRows->Active()) return;
  TClientDataSet walk;
  walk.CloneCursor(aRows, true);
  for (walk.First(); !walk.Eof(); walk.Next()) {
    const QString key = walk.FieldByName(aKey)->AsString();
    const QString name = walk.FieldByName(QStringLiteral("F_NAME"))->AsString();
    aBox->addItem(aShowKey ? key + u' ' + name : name, key);
  }
}

}  // namespace

// Builds both tabs, fills the choice boxes and connects the signals. The boxes hold no type until
// SetID is called.
TTicketTypeEditForm::TTicketTypeEditForm(QWidget* aOwner) : TBaseForm(aOwner), FRules(std::make_unique<TTicketTypeEdit>()) {
  setObjectName(QStringLiteral("TicketTypeEditForm"));
  setWindowTitle(QStringLiteral(u"消费券类型编辑"));
  auto* v = new QVBoxLayout(this);
  pcMain = new QTabWidget(this);
  v->addWidget(pcMain);
  auto* basic = new QWidget(pcMain);
  auto* form = new QFormLayout(basic);
  auto line = [](QWidget* parent) { return new QLineEdit(parent); };
  edtID = line(basic);
  edtName = line(basic);
  cbStyle = new QComboBox(basic);
  cbShop = new QComboBox(basic);
  cbFactor = new QComboBox(basic);
  edtMoney = line(basic);
  // Seven characters at most, the decimal point counted: 1000.50 just fits.
  edtMoney->setMaxLength(7);
  cbCostType = new QComboBox(basic);
  cbConsume = new QComboBox(basic);
  chkMoneyCanRebate = new QCheckBox(QStringLiteral(u"券金额是否打折"), basic);
  lblRebateType = new QLabel(QStringLiteral(u"券金额打折方式"), basic);
  cbRebateType = new QComboBox(basic);
  chkGift = new QCheckBox(QStringLiteral(u"是否礼金券(选择项目之后才能使用消费券)"), basic);
  chkCheckShop = new QCheckBox(QStringLiteral(u"只在发券店使用"), basic);
  cbGoodsType = new QComboBox(basic);
  chkStop = new QCheckBox(QStringLiteral(u"此券停用"), basic);
  form->addRow(QStringLiteral(u"编号"), edtID);
  form->addRow(QStringLiteral(u"名称"), edtName);
  form->addRow(QStringLiteral(u"券 类 别"), cbStyle);
  form->addRow(QStringLiteral(u"发券店号"), cbShop);
  form->addRow(QStringLiteral(u"使用方式"), cbFactor);
  form->addRow(QStringLiteral(u"金额/折扣%"), edtMoney);
  form->addRow(QStringLiteral(u"修改金额/折扣方式"), cbCostType);
  form->addRow(QStringLiteral(u"消费方式"), cbConsume);
  form->addRow(QString(), chkMoneyCanRebate);
  form->addRow(lblRebateType, cbRebateType);
  form->addRow(QString(), chkGift);
  form->addRow(QString(), chkCheckShop);
  form->addRow(QStringLiteral(u"关联的项目小类"), cbGoodsType);
  form->addRow(QString(), chkStop);
  pcMain->addTab(basic, QStringLiteral(u"基本信息"));

  auto* virtualTab = new QWidget(pcMain);
  auto* vf = new QFormLayout(virtualTab);
  chkVirtual = new QCheckBox(QStringLiteral(u"此券为虚拟券"), virtualTab);
  chkFollowAdd = new QCheckBox(QStringLiteral(u"关注即赠送"), virtualTab);
  chkSelfApply = new QCheckBox(QStringLiteral(u"此券可自助申领"), virtualTab);
  chkOnceMore = new QCheckBox(QStringLiteral(u"用完或过期可再次申领"), virtualTab);
  edtGivingCount = line(virtualTab);
  edtLimitedCount = line(virtualTab);
  edtUseStart = line(virtualTab);
  edtUseEnd = line(virtualTab);
  edtAskForStart = line(virtualTab);
  edtAskForEnd = line(virtualTab);
  edtUseDayCount = line(virtualTab);
  edtRemark = line(virtualTab);
  for (QCheckBox* c : {chkVirtual, chkFollowAdd, chkSelfApply, chkOnceMore}) vf->addRow(QString(), c);
  vf->addRow(QStringLiteral(u"允许好友间赠送的次数"), edtGivingCount);
  vf->addRow(QStringLiteral(u"限量赠送张数"), edtLimitedCount);
  vf->addRow(QStringLiteral(u"使用开始日期"), edtUseStart);
  vf->addRow(QStringLiteral(u"使用结束日期"), edtUseEnd);
  vf->addRow(QStringLiteral(u"申领开始日期"), edtAskForStart);
  vf->addRow(QStringLiteral(u"申领结束日期"), edtAskForEnd);
  auto* days = new QHBoxLayout();
  days->addWidget(new QLabel(QStringLiteral(u"领券后"), virtualTab));
  days->addWidget(edtUseDayCount);
  // The day count has two meanings, as the label tells the user: 0 means the end date above
  // applies, while 30 makes the voucher usable for 30 days from the day it was received.
  days->addWidget(new QLabel(QStringLiteral(u"天内使用      设置为0使用结束日期为上方的使用结束日期,设置为天数则从领券之日起的天数内可使用."),
                             virtualTab));
  vf->addRow(days);
  vf->addRow(QStringLiteral(u"券说明"), edtRemark);
  pcMain->addTab(virtualTab, QStringLiteral(u"虚拟券"));

  auto* bottom = new QHBoxLayout();
  pnlAWoke = MakeSavedPanel(this);
  btnGoods = MakeVoucherButton(this, QStringLiteral(u"消费券项目管理"));
  btnSave = MakeVoucherButton(this, QStringLiteral(u"保存(&S)"));
  btnSave->setObjectName(QStringLiteral("bbtnSave"));
  btnReturn = MakeVoucherButton(this, QStringLiteral(u"返回(&R)"));
  bottom->addWidget(pnlAWoke);
  bottom->addStretch();
  for (QPushButton* b : {btnGoods, btnSave, btnReturn}) bottom->addWidget(b);
  v->addLayout(bottom);

  // The order of these names is part of the stored data, since the position is written to the
  // field. Reordering them or inserting one in the middle would change the meaning of types
  // already saved.
  FillChoices(cbFactor, {QStringLiteral(u"抵金"), QStringLiteral(u"整单折扣"), QStringLiteral(u"单品折扣")});
  FillChoices(cbCostType, {QStringLiteral(u"可以改"), QStringLiteral(u"不准改"), QStringLiteral(u"只改小")});
  FillChoices(cbConsume, {QStringLiteral(u"用券时能打折和用卡"), QStringLiteral(u"用券时不能享受会员价和折扣")});
  FillChoices(cbRebateType, TicketMoneyRebateTypeNames());
  // Without the shared data module the box holds only its empty item and the editor still opens.
  FillFromDataSet(cbGoodsType, CdsDSSM ? CdsDSSM->cdsGoodsType1() : nullptr, QStringLiteral("F_ID"), true);
  // Lives only to the end of the constructor, which is enough because the box takes its texts from
  // it while being filled.
  TClientDataSet styles;
  styles.SetData(TBaseInfoRuleClient().GetAll(int(31), false, false));
  // The style's name serves as its key too, because the type stores the style by name in
  // F_StyleName.
  FillFromDataSet(cbStyle, &styles, QStringLiteral("F_NAME"), false);
  FillShopBox(cbShop, true);

  connect(cbFactor, &QComboBox::activated, this, [this](int aIndex) {
    if (FShowing) return;
    // The typed values go into the row first. ChooseFactorType may then adjust the type, and
    // ShowType repaints from the row without losing what was typed.
    WriteType();
    FRules->ChooseFactorType(aIndex);
    ShowType();
  });
  connect(cbConsume, &QComboBox::activated, this, [this](int aIndex) {
    // Only the visibility changes here; the choice reaches the field later through WriteType. The
    // comparison is by text, so this string has to stay identical to the first name given to
    // FillChoices above.
    if (!FShowing) ShowRebateBoxes(cbConsume->itemText(aIndex) == QStringLiteral(u"用券时能打折和用卡"));
  });
  connect(btnSave, &QPushButton::clicked, this, [this] { RunHandled([this] { btnSaveClick(); }); });
  connect(btnGoods, &QPushButton::clicked, this, [this] { RunHandled([this] { btnGoodsClick(); }); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { reject(); });
  SetEnterMovesOn();
  resize(620, 560);
  edtName->setFocus();
}

TTicketTypeEditForm::~TTicketTypeEditForm() = default;

// Loads the type through the rules and shows it. FNewID is read here, so a SetNewID made
// afterwards would have no effect on this load.
void TTicketTypeEditForm::SetID(const QString& aID) {
  FID = aID;
  FRules->SetID(aID, FNewID);
  ShowType();
}

// Paints the type's row into the boxes. FShowing is raised meanwhile, so the choice handlers
// ignore changes made by this code and do not write half-painted boxes back.
void TTicketTypeEditForm::ShowType() {
  FShowing = true;
  TClientDataSet* t = FRules->Type();
  for (const TTypeText& e : TypeTexts) {
    // FindField returns null for a field the row lacks, and the box is then simply empty.
    const TField* f = t->FindField(TypeText(e.field));
    QString text = f ? f->AsString() : QString();
    // Date fields are cut to the day. A stored time of day is therefore not visible, which
    // WriteType has to allow for.
    if (f && (f->DataType() == ftDateTime || f->DataType() == ftDate))
      text = f->IsNull() ? QString() : f->AsDateTime().toQDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    (this->*e.box)->setText(text);
  }
  // A value other than 0 shows as ticked.
  for (const TTypeCheck& c : TypeChecks) (this->*c.box)->setChecked(Int(t, TypeText(c.field)) != 0);
  for (const TTypeChoice& c : TypeChoices) {
    QComboBox* box = this->*c.box;
    // A Null code selects nothing (-1), which differs from a stored 0, the first item.
    if (c.byText)
      SelectData(box, Str(t, TypeText(c.field)));
    else
      box->setCurrentIndex(IsNull(t, TypeText(c.field)) ? -1 : Int(t, TypeText(c.field)));
  }
  // The id can be typed only for a new type; an existing one keeps the id it is known by.
  edtID->setReadOnly(!FRules->IsNew());
  ShowRebateBoxes(FRules->ShowsMoneyRebate());
  FShowing = false;
}

// Hides or shows the rebate boxes together. Hidden boxes keep their values, and WriteType still
// reads them.
void TTicketTypeEditForm::ShowRebateBoxes(bool aShown) {
  for (QWidget* w : std::initializer_list<QWidget*>{lblRebateType, cbRebateType, chkMoneyCanRebate}) w->setVisible(aShown);
}

// Carries the boxes into the type's row, which is put into edit state first. A field is set only
// where its box differs from it, so untouched fields keep their exact stored values.
void TTicketTypeEditForm::WriteType() {
  TClientDataSet* t = FRules->Type();
  EnsureEdit(t);
  // A field the row lacks counts as not different, so it is never written.
  const auto differs = [t](const QString& field, const QString& text) {
    const TField* f = t->FindField(field);
    return f && f->AsString() != text;
  };
  for (const TTypeText& e : TypeTexts) {
    const QString field = TypeText(e.field);
    TField* f = t->FindField(field);
    const QString text = (this->*e.box)->text().trimmed();
    if (!f || !differs(field, text)) continue;
    // The field's own text for a date may be formatted differently from the box, so passing the
    // first comparison does not prove a change. Dates are compared again below, by day.
    if (f->DataType() == ftDateTime || f->DataType() == ftDate) {
      // An emptied date box clears the field to Null, and a field already Null is left alone.
      if (text.isEmpty()) {
        if (!f->IsNull()) f->SetAsVariant(Variant::Null());
        continue;
      }
      TDateTime when;
      // Only a different day is written. A field holding some day at 18:30 shows that day alone;
      // if the user leaves it, the days match and 18:30 survives. Text that is no date is passed
      // over and the field keeps its value.
      if (TDateTime::TryStrToDateTime(text, &when) && when.toQDateTime().date().toString(QStringLiteral("yyyy-MM-dd")) !=
                                                          (f->IsNull() ? QString() : f->AsDateTime().toQDateTime().date().toString(QStringLiteral("yyyy-MM-dd"))))
        f->SetAsVariant(Variant(when));
      continue;
    }
    // Reached by fields that are not dates. The text is trimmed, and the field converts it to its
    // own type.
    f->SetAsString(text);
  }
  for (const TTypeCheck& c : TypeChecks) {
    // Stored as 1 or 0. A field already holding that number is not set again.
    const int value = (this->*c.box)->isChecked() ? 1 : 0;
    if (t->FindField(TypeText(c.field)) && Int(t, TypeText(c.field)) != value) Set(t, TypeText(c.field), value);
  }
  for (const TTypeChoice& c : TypeChoices) {
    QComboBox* box = this->*c.box;
    const QString field = TypeText(c.field);
    if (!t->FindField(field)) continue;
    if (c.byText) {
      const QString value = box->currentData().toString();
      // The empty item is stored as Null, so "no shop" or "no style" does not become an empty
      // text.
      if (Str(t, field) != value) Set(t, field, value.isEmpty() ? Variant::Null() : Variant(value));
    } else if (box->currentIndex() >= 0 && (IsNull(t, field) || Int(t, field) != box->currentIndex())) {
      // Nothing selected (-1) leaves the field as it is. A Null field takes the picked position
      // even when that is 0, since an unset code and the first choice are different things.
      Set(t, field, box->currentIndex());
    }
  }
}

// Writes the boxes to the row and saves. A refused save leaves the typed values for correction.
// After success the id is locked, because the type now exists under it, and the boxes are
// repainted from the saved row.
void TTicketTypeEditForm::btnSaveClick() {
  WriteType();
  if (!FRules->Save()) return;
  edtID->setReadOnly(true);
  FlashSaved(pnlAWoke);
  ShowType();
}

void TTicketTypeEditForm::btnGoodsClick() {
  TTicketTypeGoodsForm goods(this);
  // Takes the id from the box, typed or loaded. An empty one opens the goods dialog without a
  // type, and the user then picks it there.
  goods.SetTicketTypeID(edtID->text().trimmed());
  goods.exec();
}

// ---- The goods of a type ----

TTicketTypeGoodsForm::TTicketTypeGoodsForm(QWidget* aOwner) : QDialog(aOwner), FRules(std::make_unique<TTicketTypeGoods>()) {
  setObjectName(QStringLiteral("TicketTypeGoodsForm"));
  setWindowTitle(QStringLiteral(u"消费券项目编辑"));
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout();
  cbType = new QComboBox(this);
  // The empty item is what shows when the dialog is opened without a type.
  cbType->addItem(QString(), QString());
  TClientDataSet* types = FRules->Types();
  // The id, name, amount and short use kind are joined for the eye; the item's data is the id
  // alone, and that is what the rules receive.
  for (types->First(); !types->Eof(); types->Next())
    cbType->addItem(Str(types, TypeText("F_ID")) + u' ' + Str(types, TypeText("F_NAME")) + u' ' +
                        Money(types, TypeText("F_MONEY")).toString() + u' ' +
                        TicketFactorShortText(types->FieldByName(TypeText("F_FACTORTYPE"))->AsVariant()),
                    Str(types, TypeText("F_ID")));
  top->addWidget(new QLabel(QStringLiteral(u"消费券类型"), this));
  top->addWidget(cbType, 1);
  v->addLayout(top);

  auto* middle = new QHBoxLayout();
  // Candidates and chosen goods are two data sets of the same rules object. The move buttons
  // change them there, and the models repaint them.
  FCandidateModel = std::make_unique<TDataSetModel>(FRules->Candidates());
  FCandidateModel->SetReadOnly(true);
  FCandidateModel->SetColumns({{QStringLiteral("F_ShowID"), QStringLiteral(u"编号")},
                               {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                               {QStringLiteral("F_PRICE"), QStringLiteral(u"项目单价")}});
  FSelectedModel = std::make_unique<TDataSetModel>(FRules->Selected());
  FSelectedModel->SetReadOnly(true);
  FSelectedModel->SetColumns(GoodsColumns());
  auto* left = new QGroupBox(QStringLiteral(u"备选项目"), this);
  grdCandidates = MakeVoucherGrid(left, FCandidateModel.get(), QStringLiteral("grdCandidates"));
  (new QVBoxLayout(left))->addWidget(grdCandidates);
  auto* right = new QGroupBox(QStringLiteral(u"已选项目"), this);
  grdSelected = MakeVoucherGrid(right, FSelectedModel.get(), QStringLiteral("grdSelected"));
  (new QVBoxLayout(right))->addWidget(grdSelected);
  auto* moves = new QVBoxLayout();
  btnIn = MakeVoucherButton(this, QStringLiteral(">"));
  btnAllIn = MakeVoucherButton(this, QStringLiteral(">>"));
  btnOut = MakeVoucherButton(this, QStringLiteral("<"));
  btnAllOut = MakeVoucherButton(this, QStringLiteral("<<"));
  moves->addStretch();
  for (QPushButton* b : {btnIn, btnAllIn, btnOut, btnAllOut}) moves->addWidget(b);
  moves->addStretch();
  middle->addWidget(left, 1);
  middle->addLayout(moves);
  middle->addWidget(right, 1);
  v->addLayout(middle, 1);

  auto* bottom = new QHBoxLayout();
  pnlAWoke = MakeSavedPanel(this);
  btnSave = MakeVoucherButton(this, QStringLiteral(u"保存(&S)"));
  btnSave->setObjectName(QStringLiteral("bbtnSave"));
  btnReturn = MakeVoucherButton(this, QStringLiteral(u"返回(&R)"));
  bottom->addWidget(pnlAWoke);
  bottom->addStretch();
  bottom->addWidget(btnSave);
  bottom->addWidget(btnReturn);
  v->addLayout(bottom);
  resize(860, 520);

  // Makes a handler from one step of the rules: it runs the step and then repaints both grids. The
  // step pointer is captured by value because the handler is called long after the constructor has
  // ended.
  const auto move = [this](void (TTicketTypeGoods::*aStep)()) {
    return [this, aStep] {
      (FRules.get()->*aStep)();
      RefreshGrids();
    };
  };
  connect(btnIn, &QPushButton::clicked, this, move(&TTicketTypeGoods::MoveIn));
  // A double click on a candidate does the same as the ">" button, and one on a chosen row the
  // same as "<".
  connect(grdCandidates, &QTableView::doubleClicked, this, move(&TTicketTypeGoods::MoveIn));
  connect(btnAllIn, &QPushButton::clicked, this, move(&TTicketTypeGoods::MoveAllIn));
  connect(btnOut, &QPushButton::clicked, this, move(&TTicketTypeGoods::MoveOut));
  connect(grdSelected, &QTableView::doubleClicked, this, move(&TTicketTypeGoods::MoveOut));
  connect(btnAllOut, &QPushButton::clicked, this, move(&TTicketTypeGoods::MoveAllOut));
  // Tells the rules which type the goods are for. The signal comes from the user's choice, not
  // from SelectData in SetTicketTypeID, which gives the id to the rules itself.
  connect(cbType, &QComboBox::activated, this, [this] { FRules->ChooseType(cbType->currentData().toString()); });
  connect(btnSave, &QPushButton::clicked, this, [this] { RunHandled([this] { btnSaveClick(); }); });
  connect(btnReturn, &QPushButton::clicked, this, [this] { reject(); });
}

TTicketTypeGoodsForm::~TTicketTypeGoodsForm() = default;

// Sets the starting type and paints the grids. An id of blanks counts as none, and
// FOpenedWithoutType remembers this for the focus after a save.
void TTicketTypeGoodsForm::SetTicketTypeID(const QString& aID) {
  FOpenedWithoutType = aID.trimmed().isEmpty();
  FRules->SetTicketTypeID(aID);
  if (!FOpenedWithoutType) SelectData(cbType, aID.trimmed());
  RefreshGrids();
}

// Both grids are repainted together because a move takes goods from one side to the other.
void TTicketTypeGoodsForm::RefreshGrids() {
  FCandidateModel->Refresh();
  FSelectedModel->Refresh();
}

void TTicketTypeGoodsForm::btnSaveClick() {
  // The type is handed over once more, so the save uses what the box shows at this moment.
  FRules->ChooseType(cbType->currentData().toString());
  if (!FRules->Save()) {
    // When no type has been chosen, the cursor goes to the type box, where the user can supply it.
    // After other failures the focus stays where it was.
    if (FRules->TicketTypeID().isEmpty()) cbType->setFocus();
    return;
  }
  FlashSaved(pnlAWoke);
  RefreshGrids();
  // Opened without a type, the dialog stays ready for another one, so the cursor returns to the
  // type box. Opened for a given type, it leaves the focus alone.
  if (FOpenedWithoutType) cbType->setFocus();
}
