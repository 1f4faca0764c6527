#include "goods/forms/goods_edit_form.h"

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
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "goods/forms/duct_model_forms.h"
#include "goods/forms/client_price_form.h"
#include "goods/goods_editor.h"
#include "goods/goods_texts.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/goods_type1_rule_client.h"
#include "serverlink/base_dssm.h"

namespace {
using S = QString;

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
  auto edit = [&](const QString& label, const char* field, int row, int col) {
    auto* e = new QLineEdit(this);
    main->addWidget(new QLabel(label, this), row, col * 2);
    main->addWidget(e, row, col * 2 + 1);
    if (field) FEdits.emplace_back(e, QString::fromLatin1(field));
    return e;
  };
  auto combo = [&](const QString& label, const char* field, int row, int col) {
    auto* c = new QComboBox(this);
    main->addWidget(new QLabel(label, this), row, col * 2);
    main->addWidget(c, row, col * 2 + 1);
    if (field) FCombos.emplace_back(c, QString::fromLatin1(field));
    return c;
  };
  edtShowID = edit(QStringLiteral(u"编号*"), "F_ShowID", 0, 0);
  edtName = edit(QStringLiteral(u"名称*"), "F_NAME", 0, 1);
  cbbUnit = combo(QStringLiteral(u"单位*"), "F_UNITID", 0, 2);
  edtPrice = edit(QStringLiteral(u"单价*"), "F_PRICE", 1, 0);
  edtVipPrice = edit(QStringLiteral(u"会员价*"), "F_VIPPRICE", 1, 1);
  edtCost = edit(QStringLiteral(u"成本"), "F_COST", 1, 2);
  cbbType = combo(QStringLiteral(u"类别*"), "F_GOODSTYPEID", 2, 0);
  cbbType1 = combo(QStringLiteral(u"小类*"), "F_GOODSTYPE1ID", 2, 1);
  edtStartTimes = edit(QStringLiteral(u"项目时间"), "F_STARTTIMES", 2, 2);
  edtBarcode = edit(QStringLiteral(u"条码"), nullptr, 3, 0);
  cbbUnit2 = new QComboBox(this);
  edtRate = new QLineEdit(this);
  edtBarcode2 = new QLineEdit(this);
  for (QWidget* w : {static_cast<QWidget*>(cbbUnit2), static_cast<QWidget*>(edtRate), static_cast<QWidget*>(edtBarcode2)})
    w->hide();
  edtRemark = edit(QStringLiteral(u"备注"), "F_REMARK", 3, 1);
  for (QLineEdit* e : {edtPrice, edtVipPrice, edtCost}) e->setMaxLength(7);
  edtStartTimes->setMaxLength(15);

  pgcGoods = new QTabWidget(this);
  auto* deductPage = new QWidget(pgcGoods);
  auto* dl = new QVBoxLayout(deductPage);
  grdDeduct = new QTableView(deductPage);
  FDeductModel = new TDataSetModel(FEditor->Deducts(), grdDeduct);
  FDeductModel->SetColumns({{S("F_HEADSHIPID"), QStringLiteral(u"职务")}, {S("F_MONEYFACTOR"), QStringLiteral(u"比例(%)")},
                            {S("F_DEDUCT"), QStringLiteral(u"提成")}, {S("F_DEDUCTTYPE"), QStringLiteral(u"类型")},
                            {S("F_NAMEDEDUCT"), QStringLiteral(u"指定")}, {S("F_NAMEDEDUCTTYPE"), QStringLiteral(u"类型")},
                            {S("F_ADDDEDUCT"), QStringLiteral(u"加钟")}, {S("F_ADDDEDUCTTYPE"), QStringLiteral(u"类型")},
                            {S("F_SelDeduct"), QStringLiteral(u"选钟")}, {S("F_SelDeductType"), QStringLiteral(u"类型")}});
  grdDeduct->setModel(FDeductModel);
  new TDataSetSelectionSync(grdDeduct, FDeductModel);
  bbtnTemplate = new QPushButton(QStringLiteral(u"选择提成模板"), deductPage);
  dl->addWidget(grdDeduct);
  dl->addWidget(new QLabel(QStringLiteral(u"起步分段设置"), deductPage));
  grdTime = new QTableView(deductPage);
  FTimeModel = new TDataSetModel(FEditor->Times(), grdTime);
  FTimeModel->SetColumns({{S("F_STARPERIODTTIME"), QStringLiteral(u"开始时段")}, {S("F_ENDPERIODTIME"), QStringLiteral(u"结束时段")},
                          {S("F_STARTTIMES"), QStringLiteral(u"起步时间(分)")}, {S("F_STARTTIMESPRICE"), QStringLiteral(u"起步价")},
                          {S("F_CLIENTSTARTTIMESPRICE"), QStringLiteral(u"会员起步价")}, {S("F_TIMESPRICE"), QStringLiteral(u"加价")}});
  grdTime->setModel(FTimeModel);
  new TDataSetSelectionSync(grdTime, FTimeModel);
  dl->addWidget(grdTime);
  dl->addWidget(bbtnTemplate);
  pgcGoods->addTab(deductPage, QStringLiteral(u"提成设置"));

  auto* k5Page = new QWidget(pgcGoods);
  auto* kl = new QFormLayout(k5Page);
  cbbK5Type = new QComboBox(k5Page);
  for (const QString& t : GoodsK5TypeNames) cbbK5Type->addItem(t);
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
      if (before == e->text()) return;
      if (g->State() != dsEdit && g->State() != dsInsert) g->Edit();
      g->FieldByName(field)->SetAsString(e->text());
      g->Post();
      if (field == S("F_NAME")) FEditor->NameChanged(), FEditor->Goods()->Post();
      if (field == S("F_PRICE")) {
        FEditor->PriceLeft();
        if (FEditor->Goods()->State() == dsEdit) FEditor->Goods()->Post();
      }
      if (field == S("F_ShowID") && !FCanChangeID) edtBarcode->setText(e->text()), FEditor->Barcode = e->text();
      ShowRecord();
    });
  }
  for (auto& [c, field] : FCombos) {
    connect(c, &QComboBox::activated, this, [this, c = c, field = field] {
      TClientDataSet* g = FEditor->Goods();
      g->Edit();
      g->FieldByName(field)->SetAsString(c->currentData().toString());
      g->Post();
    });
  }
  connect(edtBarcode, &QLineEdit::editingFinished, this, [this] { FEditor->Barcode = edtBarcode->text(); });
  connect(cbbK5Type, &QComboBox::currentIndexChanged, this, [this] { FillK5Categories(); });
  connect(cbbK5Category, &QComboBox::activated, this, [this] { FEditor->K5Category = cbbK5Category->currentText(); });
  connect(bbtnSaveCategory, &QPushButton::clicked, this, [this] {
    const QString refusal = FEditor->AddK5Category(QString::number(cbbK5Type->currentIndex()), edtNewCategory->text().trimmed());
    if (!refusal.isEmpty()) return AppInfo(refusal);
    FillK5Categories();
  });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(bbtnTemplate, &QPushButton::clicked, this, [this] { ChooseTemplate(); });
  connect(bbtnClientPrice, &QPushButton::clicked, this, [this] {
    TClientPriceForm prices(this);
    prices.SetGoodsID(FEditor->ID());
    prices.exec();
  });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  // Enter moves on, except in the commission grid; Esc goes back to the
  // number.
  SetEnterMovesOn({grdDeduct});
  SetEscapeFocuses(edtShowID);
}

TGoodsEdiTForm::~TGoodsEdiTForm() {
  // The grids' models let go of the editor's data sets before they go.
  FDeductModel->SetDataSet(nullptr);
  FTimeModel->SetDataSet(nullptr);
}

void TGoodsEdiTForm::SetShowType(const QString& aKind) {
  setWindowTitle(aKind + QStringLiteral(u":带*为必填项目"));
  FEditor->SetShowType(aKind);
  FillEditBox(cbbUnit, BaseDSSM ? BaseDSSM->cdsT_UNIT : nullptr);
  FillEditBox(cbbUnit2, BaseDSSM ? BaseDSSM->cdsT_UNIT : nullptr);
  FillEditBox(cbbType, BaseDSSM ? BaseDSSM->cdsT_GOODSTYPE : nullptr);
  TClientDataSet types;
  TGoodsType1RuleClient rule;
  types.SetData(aKind == Goods::StockKind ? rule.GetAllStock(false) : rule.GetAllSale(false));
  FillEditBox(cbbType1, &types);
  const bool stock = aKind == Goods::StockKind;
  if (stock) {
    const bool may = HasPopedom(174);
    for (QLineEdit* e : {edtPrice, edtCost}) e->setEnabled(may);
  }
}

void TGoodsEdiTForm::SetID(const QString& aID) {
  FEditor->SetID(aID, [](const QString& aQuestion) { return AppAsk(aQuestion, true); });
  ShowRecord();
}

void TGoodsEdiTForm::ShowRecord() {
  FShowing = true;
  TClientDataSet* g = FEditor->Goods();
  const bool hidePrices = FEditor->ShowType() == Goods::StockKind && !HasPopedom(175);
  for (auto& [e, field] : FEdits) {
    const bool money = field == S("F_PRICE") || field == S("F_COST");
    e->setText(hidePrices && money ? S("***") : g->FieldByName(field)->AsString());
  }
  for (auto& [c, field] : FCombos) c->setCurrentIndex(c->findData(g->FieldByName(field)->AsString()));
  edtBarcode->setText(FEditor->Barcode);
  const TGoodsEditor::TSecondUnit second = FEditor->SecondUnit();
  cbbUnit2->setCurrentIndex(cbbUnit2->findData(second.Unit));
  edtRate->setText(second.Rate);
  edtBarcode2->setText(second.Barcode);
  const int type = FEditor->K5Type.isEmpty() ? -1 : FEditor->K5Type.toInt();
  cbbK5Type->setCurrentIndex(type);
  FillK5Categories();
  cbbK5Category->setCurrentIndex(cbbK5Category->findText(FEditor->K5Category));
  FShowing = false;
}

void TGoodsEdiTForm::FillK5Categories() {
  cbbK5Category->clear();
  if (cbbK5Type->currentIndex() < 0) {
    FEditor->K5Type.clear();
    return;
  }
  FEditor->K5Type = QString::number(cbbK5Type->currentIndex());
  cbbK5Category->addItems(FEditor->K5CategoryNames(FEditor->K5Type));
  cbbK5Category->setCurrentIndex(cbbK5Category->findText(FEditor->K5Category));
}

void TGoodsEdiTForm::Save() {
  bbtnSave->setEnabled(false);
  const TGoodsEditor::TSaveAnswer a = FEditor->Save();
  bbtnSave->setEnabled(true);
  if (!a.Message.isEmpty()) {
    AppError(a.Message);
    if (a.Message == QStringLiteral(u"项目编号不能为空！") && isVisible()) edtShowID->setFocus();
  } else if (a.Saved) {
    ShowPanelHint(pnlHint, Qt::red, HintMilliseconds);
  }
  if (!a.K5Message.isEmpty()) AppInfo(a.K5Message);
  ShowRecord();
  (FEditor->IsNew() ? edtShowID : edtName)->setFocus();
}

void TGoodsEdiTForm::ChooseTemplate() {
  TDuctModelBrowseoForm list(this);
  list.SetSelect();
  if (list.exec() != QDialog::Accepted) return;
  const int id = list.SelectedID();
  if (id <= 0) return;
  FEditor->ApplyTemplate(id, [] { return AppAsk(QStringLiteral(u"您真的要清空当前提成数据！并使用模板吗？"), true); });
}
