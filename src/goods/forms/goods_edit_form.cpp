/*
 * Shows one goods record held by TGoodsEditor and writes the user's changes into its data set as
 * soon as a box is left or clicked, so Save only has to call the editor. The constructor registers
 * most boxes with their field names in FEdits, FCombos and FChecks; the signal handlers and
 * ShowRecord both run over these lists. SetShowType comes before SetID, because it fills the lists
 * in which ShowRecord looks up the stored ids. While ShowRecord fills the controls, FShowing keeps
 * the field handlers from writing back. Barcode and K5 values live in the editor itself, outside
 * the goods fields.
 */
#include "goods/forms/goods_edit_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "goods/forms/duct_model_forms.h"
#include "goods/forms/goods_form_routines.h"
#include "goods/forms/client_price_form.h"
#include "goods/goods_editor.h"
#include "goods/goods_texts.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/goods_type1_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {
using S = QString;

// Walks a cloned cursor so that the current row of a shared data set stays where other users left
// it. The name is the text and F_ID the item data, which is what gets stored and looked up. A null
// or inactive data set leaves the box empty.
void FillEditBox(QComboBox* box, TClientDataSet* ds) {
  box->clear();
  if (!ds || !ds->Active()) return;
  TClientDataSet view;
  view.CloneCursor(ds);
  for (view.First(); !view.Eof(); view.Next())
    box->addItem(view.FieldByName(S("F_NAME"))->AsString(), view.FieldByName(S("F_ID"))->AsString());
}
}  // namespace

TGoodsEdiTForm::TGoodsEdiTForm(QWidget* aOwner) : TBaseForm(aOwner), FEditor(std::make_unique<TGoodsEditor>()) {
  setObjectName(S("GoodsEdiTForm"));
  resize(980, 640);
  auto* main = new QGridLayout;
  // Four label and box pairs share a row: pair n takes grid columns 2n and 2n+1, so pair 3 sits in
  // columns 6 and 7, which is why full-width rows span 8. The label is remembered with its box so
  // that SetShown can hide both.
  auto place = [&](const QString& label, QWidget* box, int row, int col) {
    auto* l = new QLabel(label, this);
    main->addWidget(l, row, col * 2);
    main->addWidget(box, row, col * 2 + 1);
    FLabels.emplace_back(box, l);
  };
  // A null field makes a box that is laid out but not bound, so neither the common handler nor
  // ShowRecord's loop touches it.
  auto edit = [&](const QString& label, const char* field, int row, int col) {
    auto* e = new QLineEdit(this);
    place(label, e, row, col);
    if (field) FEdits.emplace_back(e, QString::fromLatin1(field));
    return e;
  };
  auto combo = [&](const QString& label, const char* field, int row, int col) {
    auto* c = new QComboBox(this);
    place(label, c, row, col);
    if (field) FCombos.emplace_back(c, QString::fromLatin1(field));
    return c;
  };
  // A box beside another in one cell, written through its stored value.
  auto side = [&](QWidget* aFirst, const char* field, std::initializer_list<const char16_t*> items) {
    // The item text is also the item data, so the field holds the visible text itself and a
    // changed caption would no longer match stored records.
    auto* c = new QComboBox(this);
    for (const char16_t* item : items) c->addItem(QString::fromUtf16(item), QString::fromUtf16(item));
    FCombos.emplace_back(c, QString::fromLatin1(field));
    // The position has to be read while the box is still in the grid. For edtCost, pair 2 of row
    // 1, it gives row 1, column 5, and the new cell with both boxes goes back there.
    const int index = main->indexOf(aFirst);
    int row = 0, col = 0, rs = 0, cs = 0;
    main->getItemPosition(index, &row, &col, &rs, &cs);
    main->removeWidget(aFirst);
    auto* cell = new QHBoxLayout;
    cell->addWidget(aFirst, 1);
    cell->addWidget(c);
    main->addLayout(cell, row, col);
    return c;
  };
  edtShowID = edit(QStringLiteral(u"编号*"), "F_ShowID", 0, 0);
  edtName = edit(QStringLiteral(u"名称*"), "F_NAME", 0, 1);
  cbbUnit = combo(QStringLiteral(u"单位*"), "F_UNITID", 0, 2);
  edtPolyphone = edit(QStringLiteral(u"语音"), "F_POLYPHONE", 0, 3);
  edtPolyphone->setToolTip(QStringLiteral(u"项目名称有些字语音播报时会发音不准,所以需要另设一个同音字代替"));
  edtPrice = edit(QStringLiteral(u"单价*"), "F_PRICE", 1, 0);
  edtVipPrice = edit(QStringLiteral(u"会员价*"), "F_VIPPRICE", 1, 1);
  edtCost = edit(QStringLiteral(u"成本"), "F_COST", 1, 2);
  cbbCostType = side(edtCost, "F_COSTTYPE", {u"元", u"%"});
  edtSafeAmount = edit(QStringLiteral(u"安全库存"), "F_SAFEAMOUNT", 1, 3);
  edtSafeAmount->setToolTip(QStringLiteral(u"对不计算库存的项目无效"));
  cbbType = combo(QStringLiteral(u"类别*"), "F_GOODSTYPEID", 2, 0);
  cbbType1 = combo(QStringLiteral(u"小类*"), "F_GOODSTYPE1ID", 2, 1);
  edtStartTimes = edit(QStringLiteral(u"项目时间"), "F_STARTTIMES", 2, 2);
  cbbCaseHistoryType = combo(QStringLiteral(u"理疗类别"), "F_CASEHISTORYTYPE", 2, 3);
  // The empty entry has an empty string as its data. Choosing it clears the field, and a null
  // field read as an empty string finds this entry again in ShowRecord.
  for (const char16_t* t : {u"", u"足穴", u"推拿"}) cbbCaseHistoryType->addItem(QString::fromUtf16(t), QString::fromUtf16(t));
  edtBarcode = edit(QStringLiteral(u"条码"), nullptr, 3, 0);
  // These three are kept out of the grid and hidden; ShowRecord still fills them from the editor's
  // second unit.
  cbbUnit2 = new QComboBox(this);
  edtRate = new QLineEdit(this);
  edtBarcode2 = new QLineEdit(this);
  for (QWidget* w : {static_cast<QWidget*>(cbbUnit2), static_cast<QWidget*>(edtRate), static_cast<QWidget*>(edtBarcode2)})
    w->hide();
  edtRemark = edit(QStringLiteral(u"备注"), "F_REMARK", 3, 1);
  edtHumanAmount = edit(QStringLiteral(u"人数"), "F_HUMANAMOUNT", 3, 2);
  edtFallTime = edit(QStringLiteral(u"排钟轮数"), "F_FALLTIME", 3, 3);
  // Bound to the same field as edtStartTimes. An edit in either box is posted and followed by
  // ShowRecord, which brings the other into line.
  edtStartTimes2 = edit(QStringLiteral(u"起步时间(分)"), "F_STARTTIMES", 4, 0);
  edtStartTimesPrice = edit(QStringLiteral(u"起步价"), "F_STARTTIMESPRICE", 4, 1);
  // The timing type and, beside it, the step length after the start period.
  auto* timing = new QComboBox(this);
  for (const auto& [text, value] : {std::pair{u"不计", "0"}, {u"加价", "1"}, {u"加次", "2"}})
    timing->addItem(QString::fromUtf16(text), QString::fromLatin1(value));
  place(QStringLiteral(u"计时方式"), timing, 4, 2);
  FCombos.emplace_back(timing, S("F_TIMINGTYPE"));
  cbbTimingType = timing;
  edtTimes = new QLineEdit(this);
  FEdits.emplace_back(edtTimes, S("F_TIMES"));
  {
    // The place call above put the box at pair 2 of row 4, grid column 2 * 2 + 1 = 5. It is taken
    // out and returns to that cell together with the step length.
    main->removeWidget(timing);
    auto* cell = new QHBoxLayout;
    cell->addWidget(timing);
    cell->addWidget(edtTimes, 1);
    main->addLayout(cell, 4, 5);
  }
  edtTimesPrice = edit(QStringLiteral(u"分钟加价"), "F_TIMESPRICE", 4, 3);
  edtTimeKeeping = edit(QStringLiteral(u"分钟内不计费"), "F_TIMEKEEPING", 5, 0);
  // The order of the items carries meaning here: marks are stored as bits by item position, so a
  // different order of the list would tick other entries for the same stored number.
  ccbHeadShipTrait = new TCheckComboBox(this);
  FillCheckComboByName(ccbHeadShipTrait, CdsDSSM ? CdsDSSM->cdsHeadShipTrait() : nullptr);
  place(QStringLiteral(u"职务标记"), ccbHeadShipTrait, 5, 1);
  ccbArea = new TCheckComboBox(this);
  ccbArea->SetSeparator(QStringLiteral(","));
  FillCheckComboByName(ccbArea, BaseDSSM ? BaseDSSM->cdsT_ROOMTYPE : nullptr);
  ccbArea->setToolTip(QStringLiteral(u"根据沐铃匣类型显示相应的项目"));
  place(QStringLiteral(u"项目区域"), ccbArea, 5, 2);
  auto* checks = new QHBoxLayout;
  // The last argument is the field value that a tick stands for; the other state is stored as 1
  // minus it.
  auto check = [&](const char16_t* text, const char* field, int on) {
    auto* c = new QCheckBox(QString::fromUtf16(text), this);
    checks->addWidget(c);
    FChecks.push_back({c, QString::fromLatin1(field), on});
    return c;
  };
  chkCanRebate = check(u"可打折", "F_CANREBATE", 1);
  // The caption is the reverse of the field, hence 0: ticking "停用项目" writes F_AVAILABLE = 0 and
  // unticking it writes 1.
  chkStopped = check(u"停用项目", "F_AVAILABLE", 0);
  chkIsPackage = check(u"是否套票", "F_ISPACKAGE", 1);
  chkIsSmall = check(u"小项目", "F_ISSMALL", 1);
  chkIsOverTime = check(u"计算加班", "F_ISOVERTIME", 1);
  chkIsInputDeduct = check(u"手工输入提成", "F_ISINPUTDEDUCT", 1);
  chkIsCleanWater = check(u"清水", "F_ISCLEANWATER", 1);
  chkIsExternalSound = check(u"外部语音", "F_ISEXTERNALSOUND", 1);
  chkIsHastenClock = check(u"是否催钟", "F_ISHASTENCLOCK", 1);
  checks->addStretch();
  main->addLayout(checks, 6, 0, 1, 8);
  lblCreated = new QLabel(this);
  lblModified = new QLabel(this);
  auto* stamps = new QHBoxLayout;
  stamps->addWidget(lblCreated);
  stamps->addSpacing(24);
  stamps->addWidget(lblModified);
  stamps->addStretch();
  main->addLayout(stamps, 7, 0, 1, 8);
  // Only the odd columns, which hold the boxes, take up spare width; the labels keep their own
  // size.
  for (int c = 1; c < 8; c += 2) main->setColumnStretch(c, 1);
  for (QLineEdit* e : {edtPrice, edtVipPrice, edtCost}) e->setMaxLength(7);
  for (QLineEdit* e : {edtSafeAmount, edtStartTimesPrice, edtTimes, edtTimesPrice, edtTimeKeeping}) e->setMaxLength(13);
  for (QLineEdit* e : {edtStartTimes, edtStartTimes2}) e->setMaxLength(15);
  for (QLineEdit* e : {edtFallTime, edtHumanAmount}) e->setMaxLength(10);

  pgcGoods = new QTabWidget(this);
  auto* deductPage = new QWidget(pgcGoods);
  auto* dl = new QVBoxLayout(deductPage);
  grdDeduct = new QTableView(deductPage);
  // The model works on a data set owned by the editor, so the destructor has to detach it before
  // the editor goes.
  FDeductModel = new TDataSetModel(FEditor->Deducts(), grdDeduct);
  FDeductModel->SetColumns({{S("F_HEADSHIPID"), QStringLiteral(u"职务")}, {S("F_MONEYFACTOR"), QStringLiteral(u"比例(%)")},
                            {S("F_DEDUCT"), QStringLiteral(u"提成")}, {S("F_DEDUCTTYPE"), QStringLiteral(u"类型")},
                            {S("F_NAMEDEDUCT"), QStringLiteral(u"指定")}, {S("F_NAMEDEDUCTTYPE"), QStringLiteral(u"类型")},
                            {S("F_ADDDEDUCT"), QStringLiteral(u"加钟")}, {S("F_ADDDEDUCTTYPE"), QStringLiteral(u"类型")},
                            {S("F_SelDeduct"), QStringLiteral(u"选钟")}, {S("F_SelDeductType"), QStringLiteral(u"类型")}});
  grdDeduct->setModel(FDeductModel);
  // Bound to column 0 by position, so F_HEADSHIPID must stay first in SetColumns above.
  grdDeduct->setItemDelegateForColumn(0, new TIdNameDelegate(BaseDSSM ? BaseDSSM->cdsT_HEADSHIP : nullptr, grdDeduct));
  new TDataSetSelectionSync(grdDeduct, FDeductModel);
  bbtnTemplate = new QPushButton(QStringLiteral(u"选择提成模板"), deductPage);
  dl->addWidget(grdDeduct);
  lblTimeCaption = new QLabel(QStringLiteral(u"起步分段设置"), deductPage);
  dl->addWidget(lblTimeCaption);
  grdTime = new QTableView(deductPage);
  FTimeModel = new TDataSetModel(FEditor->Times(), grdTime);
  // The order counts: the two start price columns are hidden further down by their positions 3 and
  // 4.
  FTimeModel->SetColumns({{S("F_STARPERIODTTIME"), QStringLiteral(u"开始时段")}, {S("F_ENDPERIODTIME"), QStringLiteral(u"结束时段")},
                          {S("F_STARTTIMES"), QStringLiteral(u"起步时间(分)")}, {S("F_STARTTIMESPRICE"), QStringLiteral(u"起步价")},
                          {S("F_CLIENTSTARTTIMESPRICE"), QStringLiteral(u"会员起步价")}, {S("F_TIMESPRICE"), QStringLiteral(u"加价")}});
  grdTime->setModel(FTimeModel);
  new TDataSetSelectionSync(grdTime, FTimeModel);
  // The start prices of the periods only with several start prices.
  for (int column : {3, 4}) grdTime->setColumnHidden(column, !SystemParameter.IsUseMultipleStartTimePrice);
  dl->addWidget(grdTime);
  dl->addWidget(bbtnTemplate);
  pgcGoods->addTab(deductPage, QStringLiteral(u"提成设置"));

  auto* k5Page = new QWidget(pgcGoods);
  auto* kl = new QFormLayout(k5Page);
  cbbK5Type = new QComboBox(k5Page);
  // The position in this list is the stored type: the third name is kept as K5Type "2". Reordering
  // the names would change what existing records show.
  for (const QString& t : GoodsK5TypeNames) cbbK5Type->addItem(t);
  // Adding to an empty combo box selects the first entry, so the selection is taken back. No
  // handler is connected yet, and the editor's K5Type stays untouched.
  cbbK5Type->setCurrentIndex(-1);
  cbbK5Category = new QComboBox(k5Page);
  edtNewCategory = new QLineEdit(k5Page);
  bbtnSaveCategory = new QPushButton(QStringLiteral(u"保存服务小类"), k5Page);
  kl->addRow(QStringLiteral(u"服务类别"), cbbK5Type);
  kl->addRow(QStringLiteral(u"服务小类"), cbbK5Category);
  kl->addRow(QStringLiteral(u"新增服务小类"), edtNewCategory);
  kl->addRow(bbtnSaveCategory);
  pgcGoods->addTab(k5Page, QStringLiteral(u"K5设置"));

  bbtnSave = new QPushButton(QStringLiteral(u"保存(&S)"), this);
  bbtnClientPrice = new QPushButton(QStringLiteral(u"会员时段价"), this);
  bbtnClose = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  pnlHint = new QFrame(this);
  auto* hint = new QLabel(QStringLiteral(u"恭喜,保存成功"), pnlHint);
  hint->setStyleSheet(S("color: red"));
  pnlHint->hide();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(pnlHint);
  buttons->addStretch();
  for (QPushButton* b : {bbtnSave, bbtnClientPrice, bbtnClose}) {
    // Buttons in a dialog are auto-default, and Enter in a line edit would press one of them; here
    // Enter is meant to move to the next box.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  auto* all = new QVBoxLayout(this);
  all->addLayout(main);
  all->addWidget(pgcGoods, 1);
  all->addLayout(buttons);

  // Field edits go into the record as they are left.
  for (auto& [e, field] : FEdits) {
    connect(e, &QLineEdit::editingFinished, this, [this, e = e, field = field] {
      if (FShowing) return;
      TClientDataSet* g = FEditor->Goods();
      const QString before = g->FieldByName(field)->AsString();
      // Leaving a box without a change must not post, or merely tabbing through the form would
      // mark the record as modified.
      if (before == e->text()) return;
      if (g->State() != dsEdit && g->State() != dsInsert) g->Edit();
      g->FieldByName(field)->SetAsString(e->text());
      g->Post();
      // The new name is already posted when the editor is told of it; the second Post stores what
      // NameChanged puts into the record.
      if (field == S("F_NAME")) FEditor->NameChanged(), FEditor->Goods()->Post();
      if (field == S("F_PRICE")) {
        FEditor->PriceLeft();
        // PriceLeft may or may not leave the record in edit state, so it is posted only if it
        // does.
        if (FEditor->Goods()->State() == dsEdit) FEditor->Goods()->Post();
      }
      // While FCanChangeID is false, the barcode follows the number. Both the box and the editor's
      // copy are set, because setText doesn't raise editingFinished and the barcode handler
      // wouldn't run.
      if (field == S("F_ShowID") && !FCanChangeID) edtBarcode->setText(e->text()), FEditor->Barcode = e->text();
      // The editor may have filled other fields from this one, so all boxes are read again.
      ShowRecord();
    });
  }
  for (auto& [c, field] : FCombos) {
    // The activated signal is raised by the user only, so the setCurrentIndex calls in ShowRecord
    // don't come through here.
    connect(c, &QComboBox::activated, this, [this, c = c, field = field] {
      const QString value = c->currentData().toString();
      // An empty choice is passed as a null variant, and WriteGoods then clears the field.
      WriteGoods(field, value.isEmpty() ? Variant() : Variant(value));
    });
  }
  for (const TCheck& c : FChecks)
    connect(c.Box, &QCheckBox::clicked, this, [this, c](bool aTicked) { WriteGoods(c.Field, Variant(aTicked ? c.On : 1 - c.On)); });
  connect(ccbHeadShipTrait, &TCheckComboBox::CheckedChanged, this, [this] {
    // One entry for each item, ticked or not, so that an item's index in the vector equals its
    // position in the box.
    std::vector<bool> ticked;
    for (int i = 0; i < ccbHeadShipTrait->ItemCount(); ++i) ticked.push_back(ccbHeadShipTrait->Checked(i));
    WriteGoods(S("F_HEADSHIPTRAIT"), Variant(int64_t(Goods::HeadShipTraitBits(ticked))));
  });
  connect(ccbArea, &TCheckComboBox::CheckedChanged, this, [this] {
    QStringList names;
    for (int i = 0; i < ccbArea->ItemCount(); ++i)
      if (ccbArea->Checked(i)) names << ccbArea->Description(i);
    // Areas are stored by name and not by id, and ShowRecord ticks them by comparing names. With
    // nothing ticked the field becomes null.
    const QString text = Goods::AreaText(names);
    WriteGoods(S("F_SMTTypeName"), text.isEmpty() ? Variant() : Variant(text));
  });
  // The barcode isn't a field of the goods record, so it goes straight to the editor and
  // WriteGoods isn't involved.
  connect(edtBarcode, &QLineEdit::editingFinished, this, [this] { FEditor->Barcode = edtBarcode->text(); });
  // Unlike the other boxes this one uses currentIndexChanged, so the subcategories are also
  // refilled when ShowRecord sets the type.
  connect(cbbK5Type, &QComboBox::currentIndexChanged, this, [this] { FillK5Categories(); });
  // Only a choice by the user reaches K5Category. Clearing and refilling the list in
  // FillK5Categories raises no activated signal and so leaves the remembered name alone.
  connect(cbbK5Category, &QComboBox::activated, this, [this] { FEditor->K5Category = cbbK5Category->currentText(); });
  connect(bbtnSaveCategory, &QPushButton::clicked, this, [this] {
    // The answer is the text of a refusal; an empty one means the category was accepted, and the
    // list is read again to include it.
    const QString refusal = FEditor->AddK5Category(QString::number(cbbK5Type->currentIndex()), edtNewCategory->text().trimmed());
    if (!refusal.isEmpty()) return AppInfo(refusal);
    FillK5Categories();
  });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(bbtnTemplate, &QPushButton::clicked, this, [this] { ChooseTemplate(); });
  connect(bbtnClientPrice, &QPushButton::clicked, this, [this] {
    TClientPriceForm prices(this);
    // The price window works on the id the editor holds, not on the number typed into edtShowID.
    prices.SetGoodsID(FEditor->ID());
    prices.exec();
  });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  // Enter moves on, except in the commission grid; Esc goes back to the
  // number.
  SetEnterMovesOn({grdDeduct});
  SetEscapeFocuses(edtShowID);
}

// FEditor is destroyed as a member right after this body, whereas the models are children of the
// grids and last until the base class deletes the widgets.
TGoodsEdiTForm::~TGoodsEdiTForm() {
  // The grids' models let go of the editor's data sets before they go.
  FDeductModel->SetDataSet(nullptr);
  FTimeModel->SetDataSet(nullptr);
}

// Must run before SetID: ShowRecord selects entries by findData, and with empty lists unit, type
// and subtype would all come out blank.
void TGoodsEdiTForm::SetShowType(const QString& aKind) {
  setWindowTitle(aKind + QStringLiteral(u":带*为必填项目"));
  FEditor->SetShowType(aKind);
  FillEditBox(cbbUnit, BaseDSSM ? BaseDSSM->cdsT_UNIT : nullptr);
  FillEditBox(cbbUnit2, BaseDSSM ? BaseDSSM->cdsT_UNIT : nullptr);
  FillEditBox(cbbType, BaseDSSM ? BaseDSSM->cdsT_GOODSTYPE : nullptr);
  // A local data set is enough, since FillEditBox copies names and ids into the box.
  TClientDataSet types;
  TGoodsType1RuleClient rule;
  types.SetData(aKind == Goods::StockKind ? rule.GetAllStock(false) : rule.GetAllSale(false));
  FillEditBox(cbbType1, &types);
  const bool stock = aKind == Goods::StockKind;
  if (stock) {
    // Without right 174 a stock product's price, cost and cost type can't be edited. For service
    // items these boxes are left as they are.
    const bool may = HasPopedom(174);
    for (QWidget* e : {static_cast<QWidget*>(edtPrice), static_cast<QWidget*>(edtCost), static_cast<QWidget*>(cbbCostType)})
      e->setEnabled(may);
  }
  // Stock products have no technician settings; service items no safety
  // stock, turns and marks only with the rotation queue, periods only with
  // time prices.
  const bool queue = !stock && ShopParameter.IsUseWorkerQueue;
  SetShown(edtFallTime, queue);
  SetShown(ccbHeadShipTrait, queue);
  SetShown(edtHumanAmount, !stock);
  chkIsSmall->setVisible(!stock);
  chkIsOverTime->setVisible(!stock);
  SetShown(edtSafeAmount, stock);
  const bool periods = stock || SystemParameter.IsUserGoodsTime;
  lblTimeCaption->setVisible(periods);
  grdTime->setVisible(periods);
}

// Hides the caption with the box, which place recorded in FLabels; a hidden box would otherwise
// leave its label standing. The check boxes have their own text and are switched directly.
void TGoodsEdiTForm::SetShown(QWidget* aBox, bool aShown) {
  aBox->setVisible(aShown);
  for (const auto& [box, label] : FLabels)
    if (box == aBox) label->setVisible(aShown);
}

// Common way into the record for combo boxes, check boxes and the two tick lists. Each call posts
// at once, so the record isn't left in edit state between two controls.
void TGoodsEdiTForm::WriteGoods(const QString& aField, const Variant& aValue) {
  if (FShowing) return;
  TClientDataSet* g = FEditor->Goods();
  if (g->State() != dsEdit && g->State() != dsInsert) g->Edit();
  TField* f = g->FieldByName(aField);
  // A null or empty value is stored as null, so "nothing chosen" doesn't turn into an empty string
  // in the field.
  if (aValue.isEmptyOrNull())
    f->Clear();
  else
    f->SetValue(aValue);
  g->Post();
}

void TGoodsEdiTForm::SetID(const QString& aID) {
  // The editor gets the yes/no question as a callback, so it can ask during loading without
  // knowing this window.
  FEditor->SetID(aID, [](const QString& aQuestion) { return AppAsk(aQuestion, true); });
  ShowRecord();
}

// Reads everything from the editor again and is used after loading, after a field edit and after
// saving. FShowing must stay set until the last control is filled, because changes to the controls
// here are not the user's.
void TGoodsEdiTForm::ShowRecord() {
  FShowing = true;
  TClientDataSet* g = FEditor->Goods();
  // For stock products, price and cost are shown as asterisks to users without right 175.
  const bool hidePrices = FEditor->ShowType() == Goods::StockKind && !HasPopedom(175);
  for (auto& [e, field] : FEdits) {
    const bool money = field == S("F_PRICE") || field == S("F_COST");
    e->setText(hidePrices && money ? S("***") : g->FieldByName(field)->AsString());
  }
  // A value that isn't in the list gives index -1 and a blank box, so an unknown id shows as
  // nothing and not as the first entry.
  for (auto& [c, field] : FCombos) c->setCurrentIndex(c->findData(g->FieldByName(field)->AsString()));
  for (const TCheck& c : FChecks) {
    // Null is tested separately because it reads as 0: a record with no F_AVAILABLE would
    // otherwise show as stopped, since 0 is that box's ticked value.
    TField* f = g->FieldByName(c.Field);
    c.Box->setChecked(!f->IsNull() && f->AsInteger() == c.On);
  }
  const int64_t marks = g->FieldByName(S("F_HEADSHIPTRAIT"))->AsLargeInt();
  for (int i = 0; i < ccbHeadShipTrait->ItemCount(); ++i) ccbHeadShipTrait->SetChecked(i, Goods::HasHeadShipTrait(marks, i));
  const QStringList areas = Goods::AreaNames(g->FieldByName(S("F_SMTTypeName"))->AsString());
  for (int i = 0; i < ccbArea->ItemCount(); ++i) ccbArea->SetChecked(i, areas.contains(ccbArea->Description(i)));
  // A moment that isn't set leaves the text after the caption empty.
  auto stamp = [&](const char* moment) {
    TField* t = g->FieldByName(S::fromLatin1(moment));
    return t->IsNull() ? QString() : t->AsDateTime().toDateTimeString();
  };
  lblCreated->setText(QStringLiteral(u"创建时间:") + stamp("F_CREATTIME") + QStringLiteral(u"  创建人:") +
                      g->FieldByName(S("F_CREATEUSERID"))->AsString());
  lblModified->setText(QStringLiteral(u"最近修改时间:") + stamp("F_MODIFYTIME") + QStringLiteral(u"  修改人:") +
                       g->FieldByName(S("F_MODIFYUSERID"))->AsString());
  edtBarcode->setText(FEditor->Barcode);
  const TGoodsEditor::TSecondUnit second = FEditor->SecondUnit();
  cbbUnit2->setCurrentIndex(cbbUnit2->findData(second.Unit));
  edtRate->setText(second.Rate);
  edtBarcode2->setText(second.Barcode);
  // An empty type becomes -1, no selection. Otherwise the text is the list position, so "2"
  // selects the third name.
  const int type = FEditor->K5Type.isEmpty() ? -1 : FEditor->K5Type.toInt();
  cbbK5Type->setCurrentIndex(type);
  // Called explicitly because currentIndexChanged isn't raised when two records have the same
  // type, and the list would still show the category of the previous one.
  FillK5Categories();
  cbbK5Category->setCurrentIndex(cbbK5Category->findText(FEditor->K5Category));
  FShowing = false;
}

// Takes the type from the box into the editor, then offers that type's categories. Without a
// selected type the list stays empty and the editor's type is cleared too.
void TGoodsEdiTForm::FillK5Categories() {
  cbbK5Category->clear();
  if (cbbK5Type->currentIndex() < 0) {
    FEditor->K5Type.clear();
    return;
  }
  FEditor->K5Type = QString::number(cbbK5Type->currentIndex());
  cbbK5Category->addItems(FEditor->K5CategoryNames(FEditor->K5Type));
  // The refilled box has selected its first entry by itself. Looking up the editor's category
  // replaces that, with -1 when the name doesn't belong to this type.
  cbbK5Category->setCurrentIndex(cbbK5Category->findText(FEditor->K5Category));
}

void TGoodsEdiTForm::Save() {
  // Disabled while the editor works and enabled again before any message appears, so one save
  // can't be started on top of another.
  bbtnSave->setEnabled(false);
  const TGoodsEditor::TSaveAnswer a = FEditor->Save();
  bbtnSave->setEnabled(true);
  if (!a.Message.isEmpty()) {
    AppError(a.Message);
    // The case is recognised by the message text, so this literal has to stay identical to the
    // editor's wording.
    if (a.Message == QStringLiteral(u"项目编号不能为空！") && isVisible()) edtShowID->setFocus();
  } else if (a.Saved) {
    ShowPanelHint(pnlHint, Qt::red, HintMilliseconds);
  }
  // Reported apart from the main result, since the K5 message can come along with a successful
  // save.
  if (!a.K5Message.isEmpty()) AppInfo(a.K5Message);
  // The editor may have changed the record while saving, and after a refusal the boxes should show
  // what it holds. The focus then goes to the number for a new item and to the name for an
  // existing one.
  ShowRecord();
  (FEditor->IsNew() ? edtShowID : edtName)->setFocus();
}

void TGoodsEdiTForm::ChooseTemplate() {
  TDuctModelBrowseoForm list(this);
  list.SetSelect();
  // Cancelling the list, or accepting it without a usable id, leaves the commission rows as they
  // are.
  if (list.exec() != QDialog::Accepted) return;
  const int id = list.SelectedID();
  if (id <= 0) return;
  // The question about clearing the present rows is handed over as a callback, so the editor
  // decides whether and when it is asked.
  FEditor->ApplyTemplate(id, [] { return AppAsk(QStringLiteral(u"您真的要清空当前提成数据！并使用模板吗？"), true); });
}
