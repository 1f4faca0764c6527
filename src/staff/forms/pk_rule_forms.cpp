#include "staff/forms/pk_rule_forms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/card_type_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/pk_score_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/forms/rule_list_parts.h"
#include "staff/pk_rules.h"

namespace {

constexpr int GoodsScoreKind = 122, SupplementScoreKind = 123;

}  // namespace

void PkShops(QComboBox* aBox) {
  aBox->clear();
  TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr;
  if (shops && shops->Active())
    for (int r = 0; r < shops->RecordCount(); ++r) {
      const QString id = shops->ValueAt(r, shops->FieldByName(QStringLiteral("F_ID"))->Index()).toString();
      aBox->addItem(id, id);
    }
  if (CurrentShopID.isEmpty()) {
    aBox->setEnabled(false);
    aBox->setCurrentIndex(-1);
    return;
  }
  if (aBox->findData(CurrentShopID) < 0) aBox->addItem(CurrentShopID, CurrentShopID);
  aBox->setCurrentIndex(aBox->findData(CurrentShopID));
}

QString PkShopOf(QComboBox* aBox) { return aBox->isEnabled() ? aBox->currentData().toString() : QString(); }



// ---- TItemPickerBox ----

TItemPickerBox::TItemPickerBox(QWidget* aParent) : QWidget(aParent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral(u"对应项目"), this));
  edtSearch = new QLineEdit(this);
  edtSearch->setPlaceholderText(QStringLiteral(u"查找"));
  left->addWidget(edtSearch);
  gridItems = new QTableWidget(this);
  gridItems->setColumnCount(5);
  gridItems->setHorizontalHeaderLabels({QStringLiteral(u"编号"), QStringLiteral(u"项目"), QStringLiteral(u"职务"),
                                        QStringLiteral(u"提成"), QStringLiteral(u"提成方式")});
  gridItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridItems->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridItems->verticalHeader()->hide();
  left->addWidget(gridItems, 1);
  row->addLayout(left, 3);
  auto* moves = new QVBoxLayout;
  moves->addStretch();
  for (auto [b, text] : {std::pair{&btnAll, ">>"}, std::pair{&btnOne, ">"}, std::pair{&btnBack, "<"}, std::pair{&btnAllBack, "<<"}}) {
    *b = new QPushButton(QString::fromLatin1(text), this);
    (*b)->setFixedWidth(40);
    moves->addWidget(*b);
  }
  moves->addStretch();
  row->addLayout(moves);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral(u"已选项目"), this));
  lstSelected = new QListWidget(this);
  right->addWidget(lstSelected, 1);
  row->addLayout(right, 2);

  connect(edtSearch, &QLineEdit::textChanged, this, [this](const QString& t) {
    FPicker.SetSearch(t);
    ShowLists();
  });
  connect(edtSearch, &QLineEdit::returnPressed, this, [this] {
    FPicker.SelectFirst();
    edtSearch->clear();
    edtSearch->setFocus();
    ShowLists();
  });
  connect(btnOne, &QPushButton::clicked, this, [this] {
    FPicker.SelectFirst();
    ShowLists();
    edtSearch->setFocus();
  });
  connect(btnAll, &QPushButton::clicked, this, [this] {
    FPicker.SelectAll();
    ShowLists();
  });
  connect(btnBack, &QPushButton::clicked, this, [this] {
    FPicker.ReturnFirst();
    ShowLists();
  });
  connect(btnAllBack, &QPushButton::clicked, this, [this] {
    FPicker.Restore();
    if (IsFreeButEdited) FPicker.RemoveUsedGoods(IsFreeButEdited);
    ShowLists();
  });
  connect(gridItems, &QTableWidget::cellDoubleClicked, this, [this](int aRow, int) {
    const std::vector<int> shown = FPicker.Shown();
    if (aRow >= 0 && aRow < int(shown.size())) FPicker.SelectGoods(shown[size_t(aRow)]);
    ShowLists();
  });
  connect(lstSelected, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* aItem) {
    FPicker.ReturnSelected(lstSelected->row(aItem));
    ShowLists();
  });
}

void TItemPickerBox::ShowLists() {
  const std::vector<int> shown = FPicker.Shown();
  gridItems->setRowCount(int(shown.size()));
  for (int r = 0; r < int(shown.size()); ++r) {
    const TPickItem& item = FPicker.Items()[size_t(shown[size_t(r)])];
    const QString texts[] = {GetGoodsShowID(item.ID), item.Name, item.HeadShipName, QString::number(item.Deduct), item.DeductType};
    for (int c = 0; c < 5; ++c) gridItems->setItem(r, c, new QTableWidgetItem(texts[c]));
  }
  lstSelected->clear();
  lstSelected->addItems(FPicker.Selected());
}

void TItemPickerBox::Renew() {
  FPicker.Restore();
  if (IsFree) FPicker.RemoveUsedGoods(IsFree);
  ShowLists();
}

TPickerEditParts BuildPickerEditor(QDialog* aOwner, std::function<bool(const QString& aName, bool aButEdited)> aFree,
                                   std::function<void()> aSave) {
  TPickerEditParts p;
  auto* root = new QVBoxLayout(aOwner);
  p.pnlAWoke = SavedBanner(aOwner);
  root->addWidget(p.pnlAWoke);
  p.form = new QFormLayout;
  root->addLayout(p.form);
  p.picker = new TItemPickerBox(aOwner);
  root->addWidget(p.picker, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  p.btnSave = RuleButton(aOwner, buttons, u"保存(&S)");
  p.btnClose = RuleButton(aOwner, buttons, u"返回(&R)");
  root->addLayout(buttons);
  p.picker->IsFree = [aFree](const QString& n) { return aFree(n, false); };
  p.picker->IsFreeButEdited = [aFree](const QString& n) { return aFree(n, true); };
  QObject::connect(p.btnSave, &QPushButton::clicked, aOwner, aSave);
  QObject::connect(p.btnClose, &QPushButton::clicked, aOwner, &QDialog::reject);
  return p;
}

// ---- TGoodsScoreRuleEditForm ----

TGoodsScoreRuleEditForm::TGoodsScoreRuleEditForm(TGoodsScoreRuleBrowseForm* aBrowse, QWidget* aOwner)
    : TBaseForm(aOwner),
      FBrowse(aBrowse),
      FItems(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoods"))),
      FRules(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsScore"))) {
  setObjectName(QStringLiteral("GoodsScoreRuleEditForm"));
  setWindowTitle(QStringLiteral(u"PK项目积分设置"));
  resize(760, 520);
  const TPickerEditParts parts =
      BuildPickerEditor(this, [this](const QString& n, bool aButEdited) { return Free(n, aButEdited); }, [this] { Save(); });
  pnlAWoke = parts.pnlAWoke;
  picker = parts.picker;
  btnSave = parts.btnSave;
  btnClose = parts.btnClose;
  cbbClockType = new QComboBox(this);
  cbbClockType->setEditable(true);
  // A typed clock type does not join the four names.
  cbbClockType->setInsertPolicy(QComboBox::NoInsert);
  cbbClockType->addItems(PkClockTypes());
  cbbClockType->setCurrentIndex(-1);
  edtScore = new QLineEdit(this);
  parts.form->addRow(QStringLiteral(u"钟　　态"), cbbClockType);
  parts.form->addRow(QStringLiteral(u"奖励积分"), edtScore);
  connect(cbbClockType, &QComboBox::currentTextChanged, this, [this] { ClockTypeChanged(); });
  SetEnterMovesOn();
}

TGoodsScoreRuleEditForm::~TGoodsScoreRuleEditForm() = default;

bool TGoodsScoreRuleEditForm::Free(const QString& aName, bool aButEdited) const {
  if (!FBrowse) return true;
  return IsGoodsFree(const_cast<TItemPickerBox*>(picker)->Picker(), aName, FBrowse->GoodsRules(), "F_ClockType",
                     cbbClockType->currentText(), "F_GoodsID", aButEdited ? FID : QString());
}

void TGoodsScoreRuleEditForm::LoadRuleData(const QString& aID) {
  RunShowingFailure([&] {
    FItems->SetData(TGoodsRuleClient().GetVGoodsHeadShipDeductByIsSale(shopID));
    picker->Picker().Load(*FItems);
    FRules->SetData(TPKScoreRuleClient().GetGoodsScoreByID(aID));
  });
}

void TGoodsScoreRuleEditForm::SetID(const QString& aID) {
  FID = aID.trimmed();
  LoadRuleData(FID);
  if (!FID.isEmpty()) {
    ShowRule();
    picker->Picker().RemoveUsedGoods(picker->IsFree);
  }
  picker->ShowLists();
}

void TGoodsScoreRuleEditForm::ShowRule() {
  if (!FRules->Active() || FRules->IsEmpty()) return;
  const QSignalBlocker block(cbbClockType);
  for (const QString& id : FieldText(*FRules, "F_GoodsID").trimmed().split(u'&', Qt::SkipEmptyParts)) {
    const QString name = SharedGoodsName(id);
    if (!name.isEmpty()) picker->Picker().AddSelected(name);
  }
  cbbClockType->setCurrentText(FieldText(*FRules, "F_ClockType").trimmed());
  edtScore->setText(FieldText(*FRules, "F_Score").trimmed());
}

void TGoodsScoreRuleEditForm::ClockTypeChanged() { picker->Renew(); }

bool TGoodsScoreRuleEditForm::Save() {
  const QString clock = cbbClockType->currentText().trimmed();
  if (clock.isEmpty()) {
    cbbClockType->setFocus();
    AppMessageBox(QStringLiteral(u"钟态不能为空！"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  if (edtScore->text().trimmed().isEmpty()) {
    edtScore->setFocus();
    AppMessageBox(QStringLiteral(u"奖励积分不能为空！"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  if (picker->Picker().Selected().isEmpty()) {
    AppMessageBox(QStringLiteral(u"已选项目不能为空！\r如要删除全部项目,请在浏览界面删除！"), AppCaption, MB::ICONINFORMATION);
    return false;
  }
  Currency score;
  if (!RunShowingFailure([&] { score = Currency::parse(edtScore->text().trimmed()); })) return false;
  bool saved = false;
  RunShowingFailure([&] {
    // An edit replaces the loaded rule: its row goes, one row per item comes.
    if (!FID.isEmpty())
      for (FRules->First(); !FRules->IsEmpty();) FRules->Delete();
    AppendGoodsScoreRows(*FRules, picker->Picker().Selected(), clock, shopID, score,
                         [] { return TAutoIDRuleClient().GetNewStringIDByShop(GoodsScoreKind, CurrentShopID); });
    FRules->CheckBrowseMode();
    if (FRules->ChangeCount() == 0) {
      AppMessageBox(QStringLiteral(u"内容没有改变无需保存"), AppCaption, MB::ICONINFORMATION);
      return;
    }
    int errors = 0;
    QString message;
    TPKScoreRuleClient().SaveGoodsScore(FRules->Delta(), errors, message);
    if (errors > 0 || errors == -1) {
      FRules->CancelUpdates();  // a retry appends the rows once
      AppMessageBox(QStringLiteral(u"有错误产生，请检查！") + message, AppCaption, MB::ICONINFORMATION);
      return;
    }
    saved = true;
  });
  if (!saved) {
    if (FRules->Active() && FRules->ChangeCount() > 0) FRules->CancelUpdates();
    return false;
  }
  // The rule saved: the editor goes on with a new rule set.
  FID.clear();
  picker->edtSearch->clear();
  LoadRuleData(QString());
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  if (FBrowse) FBrowse->LoadDataSource();
  picker->ShowLists();
  cbbClockType->setFocus();
  edtScore->clear();
  return true;
}

// ---- TGoodsScoreRuleBrowseForm ----

TGoodsScoreRuleBrowseForm::TGoodsScoreRuleBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FGoods(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsScore"))),
      FSupplement(std::make_unique<TClientDataSet>(QStringLiteral("cdsSupplementScore"))),
      FCardTypes(std::make_unique<TClientDataSet>(QStringLiteral("cdsCardType"))) {
  setObjectName(QStringLiteral("GoodsScoreRuleBrowseForm"));
  setWindowTitle(QStringLiteral(u"PK积分设置浏览"));
  resize(900, 600);
  auto* root = new QVBoxLayout(this);
  pnlAWoke = SavedBanner(this);
  root->addWidget(pnlAWoke);
  tabs = new QTabWidget(this);
  root->addWidget(tabs, 1);

  auto* goodsPage = new QWidget(tabs);
  auto* g = new QVBoxLayout(goodsPage);
  auto* gTop = new QHBoxLayout;
  g->addLayout(gTop);
  for (auto [b, text] : {std::pair{&btnAdd, u"新增(&A)"}, std::pair{&btnEdit, u"编辑(&E)"}, std::pair{&btnDelete, u"删除(&D)"},
                         std::pair{&btnRefresh, u"刷新(&F)"}, std::pair{&btnClose, u"返回(&R)"}}) {
    *b = new QPushButton(QString::fromUtf16(text), goodsPage);
    gTop->addWidget(*b);
  }
  gTop->addWidget(new QLabel(QStringLiteral(u"店号"), goodsPage));
  cbbGoodsShop = new QComboBox(goodsPage);
  gTop->addWidget(cbbGoodsShop);
  gTop->addStretch();
  gridGoods = new QTableView(goodsPage);
  gridGoods->setSelectionBehavior(QAbstractItemView::SelectRows);
  gridGoods->setSelectionMode(QAbstractItemView::ExtendedSelection);
  g->addWidget(gridGoods, 1);
  lblGoodsCount = new QLabel(QStringLiteral(u"合计:0"), goodsPage);
  g->addWidget(lblGoodsCount);
  tabs->addTab(goodsPage, QStringLiteral(u"项目积分设置"));

  auto* supplementPage = new QWidget(tabs);
  auto* s = new QVBoxLayout(supplementPage);
  auto* sTop = new QHBoxLayout;
  s->addLayout(sTop);
  for (auto [b, text] : {std::pair{&btnSupplementAdd, u"新增(&A)"}, std::pair{&btnSupplementSave, u"保存(&S)"},
                         std::pair{&btnSupplementDelete, u"删除(&D)"}, std::pair{&btnSupplementCancel, u"取消(&C)"},
                         std::pair{&btnSupplementRefresh, u"刷新(&F)"}}) {
    *b = new QPushButton(QString::fromUtf16(text), supplementPage);
    sTop->addWidget(*b);
  }
  sTop->addWidget(new QLabel(QStringLiteral(u"店号"), supplementPage));
  cbbSupplementShop = new QComboBox(supplementPage);
  sTop->addWidget(cbbSupplementShop);
  sTop->addStretch();
  auto* edit = new QHBoxLayout;
  s->addLayout(edit);
  cbbCardType = new QComboBox(supplementPage);
  cbbCardType->setMaxVisibleItems(10);
  edtSupplementScore = new QLineEdit(supplementPage);
  edtSupplementScore->setMaxLength(15);
  cbbRuleShop = new QComboBox(supplementPage);
  edit->addWidget(new QLabel(QStringLiteral(u"充卡类型"), supplementPage));
  edit->addWidget(cbbCardType, 1);
  edit->addWidget(new QLabel(QStringLiteral(u"奖励积分"), supplementPage));
  edit->addWidget(edtSupplementScore);
  edit->addWidget(new QLabel(QStringLiteral(u"店  号"), supplementPage));
  edit->addWidget(cbbRuleShop);
  gridSupplement = new QTableView(supplementPage);
  gridSupplement->setSelectionBehavior(QAbstractItemView::SelectRows);
  s->addWidget(gridSupplement, 1);
  lblSupplementCount = new QLabel(QStringLiteral(u"合计:0"), supplementPage);
  s->addWidget(lblSupplementCount);
  tabs->addTab(supplementPage, QStringLiteral(u"充值积分设置"));

  // Shown names of the ids.
  FGoods->AddField(QStringLiteral("F_GOODSNAMETEXT"), ftString, 100, fkCalculated);
  FGoods->OnCalcFields = [](TClientDataSet* d) {
    d->FieldByName(QStringLiteral("F_GOODSNAMETEXT"))->SetAsString(SharedGoodsName(FieldText(*d, "F_GoodsID").trimmed()));
  };
  FSupplement->AddField(QStringLiteral("F_CARDTYPENAME"), ftString, 50, fkCalculated);
  FSupplement->OnCalcFields = [this](TClientDataSet* d) {
    QString name;
    if (FCardTypes->Active())
      name = FCardTypes->Lookup(QStringLiteral("F_ID"), Variant(FieldText(*d, "F_CardTypeID").trimmed()), QStringLiteral("F_NAME")).toString();
    d->FieldByName(QStringLiteral("F_CARDTYPENAME"))->SetAsString(name);
  };
  FGoodsModel = new TDataSetModel(FGoods.get(), this);
  FGoodsModel->SetReadOnly(true);
  FGoodsModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                           {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                           {QStringLiteral("F_GOODSNAMETEXT"), QStringLiteral(u"项目")},
                           {QStringLiteral("F_ClockType"), QStringLiteral(u"钟态")},
                           {QStringLiteral("F_Score"), QStringLiteral(u"奖励积分")}});
  gridGoods->setModel(FGoodsModel);
  new TDataSetSelectionSync(gridGoods, FGoodsModel);
  FSupplementModel = new TDataSetModel(FSupplement.get(), this);
  FSupplementModel->SetReadOnly(true);
  FSupplementModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                                {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                                {QStringLiteral("F_CARDTYPENAME"), QStringLiteral(u"卡类型")},
                                {QStringLiteral("F_Score"), QStringLiteral(u"奖励积分")}});
  gridSupplement->setModel(FSupplementModel);
  new TDataSetSelectionSync(gridSupplement, FSupplementModel);

  ShowEdit = [this](const QString& aShopID, const QString& aID) {
    TGoodsScoreRuleEditForm form(this, this);
    form.shopID = aShopID;
    form.SetID(aID);
    form.exec();
  };
  connect(btnAdd, &QPushButton::clicked, this, [this] { AddGoodsScoreRule(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditGoodsScoreRule(); });
  connect(gridGoods, &QTableView::doubleClicked, this, [this] { EditGoodsScoreRule(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteGoodsScoreRule(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadDataSource(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnSupplementAdd, &QPushButton::clicked, this, [this] { AppendSupplementScore(); });
  connect(btnSupplementSave, &QPushButton::clicked, this, [this] { SaveSupplementScore(); });
  connect(btnSupplementDelete, &QPushButton::clicked, this, [this] { DeleteSupplementScoreRule(); });
  connect(btnSupplementCancel, &QPushButton::clicked, this, [this] {
    if (FSupplement->Active()) FSupplement->CancelUpdates();
    FSupplementModel->Refresh();
    ShowSupplementRow();
  });
  connect(btnSupplementRefresh, &QPushButton::clicked, this, [this] { LoadSupplementScore(); });
  FSupplement->AddListener([this](TDataEvent aEvent, TField*) {
    if (aEvent == deDataSetScroll || aEvent == deDataSetChange) ShowSupplementRow();
  });
  connect(cbbCardType, &QComboBox::activated, this, [this] { WriteSupplementRow(); });
  connect(cbbRuleShop, &QComboBox::activated, this, [this] { WriteSupplementRow(); });
  connect(edtSupplementScore, &QLineEdit::textEdited, this, [this] { WriteSupplementRow(); });

  PkShops(cbbGoodsShop);
  PkShops(cbbSupplementShop);
  PkShops(cbbRuleShop);
  cbbRuleShop->setEnabled(true);
  RunShowingFailure([this] {
    FCardTypes->SetData(TCardTypeRuleClient().GetByState(0));
    for (int r = 0; r < FCardTypes->RecordCount(); ++r) {
      auto at = [&](const char* f) { return FCardTypes->ValueAt(r, FCardTypes->FieldByName(QString::fromLatin1(f))->Index()).toString(); };
      cbbCardType->addItem(at("F_ID") + u' ' + at("F_NAME") + u' ' + at("F_SHOPID"), at("F_ID"));
    }
    cbbCardType->setCurrentIndex(-1);
    TCardTypeRuleClient().GetVAll(true);
  });
  LoadDataSource();
  LoadSupplementScore();
}

TGoodsScoreRuleBrowseForm::~TGoodsScoreRuleBrowseForm() {
  FGoodsModel->SetDataSet(nullptr);
  FSupplementModel->SetDataSet(nullptr);
}

void TGoodsScoreRuleBrowseForm::LoadDataSource() {
  RunShowingFailure([this] { FGoods->SetData(TPKScoreRuleClient().GetGoodsScoreByShopID(PkShopOf(cbbGoodsShop))); });
  FGoodsModel->Refresh();
  lblGoodsCount->setText(QStringLiteral(u"合计:%1").arg(FGoods->Active() ? FGoods->RecordCount() : 0));
}

void TGoodsScoreRuleBrowseForm::LoadSupplementScore() {
  RunShowingFailure([this] { FSupplement->SetData(TPKScoreRuleClient().GetSupplementScoreByShopID(PkShopOf(cbbSupplementShop))); });
  FSupplementModel->Refresh();
  lblSupplementCount->setText(QStringLiteral(u"合计:%1").arg(FSupplement->Active() ? FSupplement->RecordCount() : 0));
  ShowSupplementRow();
}

void TGoodsScoreRuleBrowseForm::AddGoodsScoreRule() {
  if (ShowEdit) ShowEdit(PkShopOf(cbbGoodsShop), QString());
  LoadDataSource();
}

void TGoodsScoreRuleBrowseForm::EditGoodsScoreRule() {
  if (!FGoods->Active() || FGoods->IsEmpty()) return;
  if (ShowEdit) ShowEdit(PkShopOf(cbbGoodsShop), FieldText(*FGoods, "F_ID").trimmed());
  LoadDataSource();
}

void TGoodsScoreRuleBrowseForm::DeleteGoodsScoreRule() {
  const QString id = FieldText(*FGoods, "F_ID").trimmed();
  if (DeleteRuleAsked(*FGoods, QStringLiteral(u"您真的要删除[") + id + QStringLiteral(u"]的对应项目吗？"),
                      [&](QString& oMessage) { return TPKScoreRuleClient().DeleteGoodsScoreByID(id, oMessage); }))
    LoadDataSource();
}

void TGoodsScoreRuleBrowseForm::ShowSupplementRow() {
  if (FShowing) return;
  FShowing = true;
  const bool any = FSupplement->Active() && !FSupplement->IsEmpty();
  cbbCardType->setCurrentIndex(any ? cbbCardType->findData(FieldText(*FSupplement, "F_CardTypeID").trimmed()) : -1);
  edtSupplementScore->setText(any ? FieldText(*FSupplement, "F_Score").trimmed() : QString());
  cbbRuleShop->setCurrentIndex(any ? cbbRuleShop->findData(FieldText(*FSupplement, "F_SHOPID").trimmed()) : -1);
  FShowing = false;
}

void TGoodsScoreRuleBrowseForm::WriteSupplementRow() {
  if (FShowing || !FSupplement->Active() || FSupplement->IsEmpty()) return;
  FShowing = true;
  RunShowingFailure([this] {
    if (FSupplement->State() == dsBrowse) FSupplement->Edit();
    FSupplement->FieldByName(QStringLiteral("F_CardTypeID"))->SetAsString(cbbCardType->currentData().toString());
    const QString score = edtSupplementScore->text().trimmed();
    TField* f = FSupplement->FieldByName(QStringLiteral("F_Score"));
    if (score.isEmpty()) f->Clear();
    else if (Currency c; Currency::tryParse(score, &c)) f->SetAsCurrency(c);
    FSupplement->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(cbbRuleShop->currentData().toString());
  });
  FShowing = false;
}

void TGoodsScoreRuleBrowseForm::AppendSupplementScore() {
  RunShowingFailure([this] {
    if (!FSupplement->Active()) return;
    FShowing = true;
    FSupplement->Append();
    FSupplement->FieldByName(QStringLiteral("F_ID"))
        ->SetAsString(TAutoIDRuleClient().GetNewStringIDByShop(SupplementScoreKind, CurrentShopID));
    if (!PkShopOf(cbbSupplementShop).isEmpty())
      FSupplement->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(PkShopOf(cbbSupplementShop));
    FShowing = false;
  });
  FShowing = false;
  FSupplementModel->Refresh();
  ShowSupplementRow();
}

void TGoodsScoreRuleBrowseForm::SaveSupplementScore() {
  if (!FSupplement->Active()) return;
  if (cbbCardType->currentIndex() < 0) {
    AppMessageBox(QStringLiteral(u"卡类型不能为空！"), AppCaption, MB::ICONERROR);
    cbbCardType->setFocus();
    return;
  }
  if (edtSupplementScore->text().trimmed().isEmpty()) {
    AppMessageBox(QStringLiteral(u"奖励积分不能为空！"), AppCaption, MB::ICONERROR);
    edtSupplementScore->setFocus();
    return;
  }
  Currency score;
  if (!RunShowingFailure([&] { score = Currency::parse(edtSupplementScore->text().trimmed()); })) return;
  WriteSupplementRow();
  const bool isNew = FSupplement->State() == dsInsert || FSupplement->UpdateStatus() == usInserted;
  if (isNew) {
    const QString shop = FieldText(*FSupplement, "F_SHOPID").trimmed();
    bool exists = false;
    if (!RunShowingFailure([&] { exists = TPKScoreRuleClient().CheckExist(shop, FieldText(*FSupplement, "F_CardTypeID").trimmed()); })) return;
    if (exists) {
      const QString shopLine = shop.isEmpty() ? QString() : QStringLiteral(u"店号:  ") + shop + u'\n';
      AppMessageBox(shopLine + QStringLiteral(u"卡类型: ") + cbbCardType->currentText() + QStringLiteral(u"\n已经存在不能重复添加！"),
                    AppCaption, MB::ICONINFORMATION);
      return;
    }
  }
  RunShowingFailure([this] {
    FSupplement->CheckBrowseMode();
    if (FSupplement->ChangeCount() == 0) return;
    int errors = 0;
    QString message;
    TPKScoreRuleClient().SaveSupplementScore(FSupplement->Delta(), errors, message);
    if (errors > 0 || errors == -1) {
      AppMessageBox(QStringLiteral(u"有错误产生，请检查！") + message, AppCaption, MB::ICONINFORMATION);
      return;
    }
    ShowPanelHint(pnlAWoke, Qt::red, 1000);
    LoadSupplementScore();
  });
}

void TGoodsScoreRuleBrowseForm::DeleteSupplementScoreRule() {
  if (!FSupplement->Active() || FSupplement->IsEmpty()) return;
  if (AppMessageBox(QStringLiteral(u"您真的要删除该记录吗？"), AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  QString message;
  bool deleted = false;
  if (!RunShowingFailure([&] { deleted = TPKScoreRuleClient().DeleteSupplementScoreByID(FieldText(*FSupplement, "F_ID").trimmed(), message); }))
    return;
  if (!deleted) {
    AppMessageBox(QStringLiteral(u"删除失败！") + message, AppCaption, MB::ICONERROR);
    return;
  }
  LoadSupplementScore();
}
