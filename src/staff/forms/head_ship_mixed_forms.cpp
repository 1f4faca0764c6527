#include "staff/forms/head_ship_mixed_forms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/goods_rule_client.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "staff/forms/pk_rule_forms.h"
#include "staff/staff_settings.h"

namespace {

constexpr int MixedAutoIDKind = 88;

TClientDataSet* HeadShips() { return BaseDSSM ? BaseDSSM->cdsT_HEADSHIP : nullptr; }

QString MixedText(TClientDataSet& d, const char* aField) {
  TField* f = d.Active() && !d.IsEmpty() ? d.FindField(QString::fromLatin1(aField)) : nullptr;
  return f ? f->AsString().trimmed() : QString();
}

QPushButton* MixedButton(QWidget* aOwner, QBoxLayout* aRow, const char16_t* aText) {
  auto* b = new QPushButton(QString::fromUtf16(aText), aOwner);
  b->setAutoDefault(false);
  aRow->addWidget(b);
  return b;
}

}  // namespace

// ---- THeadShipMixedEdiTForm ----

THeadShipMixedEdiTForm::THeadShipMixedEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRule(std::make_unique<TClientDataSet>(QStringLiteral("cdsHeadShipMixed"))) {
  setObjectName(QStringLiteral("HeadShipMixedEdiTForm"));
  setWindowTitle(QStringLiteral(u"混排规则编辑"));
  resize(620, 460);
  auto* root = new QVBoxLayout(this);
  pnlAWoke = PkHintPanel(this);
  root->addWidget(pnlAWoke);
  auto* form = new QFormLayout;
  cbbGoods = new QComboBox(this);
  cbbGoods->setObjectName(QStringLiteral("cbbGoods"));
  form->addRow(QStringLiteral(u"项目名:"), cbbGoods);
  root->addLayout(form);
  auto* lists = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(QStringLiteral(u"所有职务"), this));
  lstAll = new QListWidget(this);
  left->addWidget(lstAll, 1);
  lists->addLayout(left, 1);
  auto* moves = new QVBoxLayout;
  moves->addStretch();
  btnOne = MixedButton(this, moves, u">");
  btnAll = MixedButton(this, moves, u">>");
  btnBack = MixedButton(this, moves, u"<");
  btnAllBack = MixedButton(this, moves, u"<<");
  moves->addStretch();
  lists->addLayout(moves);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral(u"已选职务"), this));
  lstSelected = new QListWidget(this);
  right->addWidget(lstSelected, 1);
  lists->addLayout(right, 1);
  root->addLayout(lists, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnSave = MixedButton(this, buttons, u"保存(&S)");
  btnClose = MixedButton(this, buttons, u"返回(&R)");
  root->addLayout(buttons);

  // The items sold directly, from the shared list.
  PkGuarded([] {
    if (CdsDSSM && CdsDSSM->cdsVGoodsIsSale && !CdsDSSM->cdsVGoodsIsSale->Active())
      CdsDSSM->cdsVGoodsIsSale->SetData(TGoodsRuleClient().GetVByIsSale(CurrentShopID, false));
  });
  if (TClientDataSet* goods = CdsDSSM ? CdsDSSM->cdsVGoodsIsSale : nullptr; goods && goods->Active()) {
    goods->SetFilter(QString());
    goods->SetFiltered(false);
    for (goods->First(); !goods->Eof(); goods->Next())
      cbbGoods->addItem(MixedText(*goods, "F_NAME"), MixedText(*goods, "F_ID"));
  }
  cbbGoods->setCurrentIndex(-1);
  if (TClientDataSet* titles = HeadShips(); titles && titles->Active())
    for (titles->First(); !titles->Eof(); titles->Next()) lstAll->addItem(MixedText(*titles, "F_NAME"));

  connect(cbbGoods, &QComboBox::activated, this, [this] { GoodsChosen(); });
  auto addCurrent = [this] {
    if (QListWidgetItem* item = lstAll->currentItem()) AddHeadShip(item->text());
  };
  connect(btnOne, &QPushButton::clicked, this, addCurrent);
  connect(lstAll, &QListWidget::itemDoubleClicked, this, addCurrent);
  connect(btnAll, &QPushButton::clicked, this, [this] {
    lstSelected->clear();
    for (int i = 0; i < lstAll->count(); ++i) lstSelected->addItem(lstAll->item(i)->text());
  });
  auto removeCurrent = [this] { delete lstSelected->currentItem(); };
  connect(btnBack, &QPushButton::clicked, this, removeCurrent);
  connect(lstSelected, &QListWidget::itemDoubleClicked, this, removeCurrent);
  connect(btnAllBack, &QPushButton::clicked, lstSelected, &QListWidget::clear);
  connect(btnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

THeadShipMixedEdiTForm::~THeadShipMixedEdiTForm() = default;

void THeadShipMixedEdiTForm::AddHeadShip(const QString& aName) {
  QStringList names;
  for (int i = 0; i < lstSelected->count(); ++i) names << lstSelected->item(i)->text();
  if (names.contains(aName) || aName.isEmpty()) return;
  lstSelected->addItem(aName);
}

void THeadShipMixedEdiTForm::SetID(const QString& aID) {
  FID = aID.trimmed();
  PkGuarded([this] { FRule->SetData(THeadShipRuleClient().GetMixedByGoodID(FID)); });
  if (!FRule->Active()) return;
  if (!FID.isEmpty() && !FRule->IsEmpty()) {
    ShowCascade();
    cbbGoods->setCurrentIndex(cbbGoods->findData(MixedText(*FRule, "F_GOODSID")));
    return;
  }
  FRule->Append();
  if (!CurrentShopID.isEmpty()) FRule->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
}

void THeadShipMixedEdiTForm::ShowCascade() {
  lstSelected->clear();
  for (const QString& name : CascadeHeadShipNames(MixedText(*FRule, "F_CASCADEHEADSHIP"), HeadShips())) AddHeadShip(name);
}

void THeadShipMixedEdiTForm::GoodsChosen() {
  if (!FRule->Active() || FRule->IsEmpty()) return;
  if (FRule->State() == dsBrowse) FRule->Edit();
  FRule->FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(cbbGoods->currentData().toString());
}

bool THeadShipMixedEdiTForm::Save() {
  if (!FRule->Active() || FRule->IsEmpty()) return false;
  bool saved = false;
  PkGuarded([&] {
    QStringList names;
    for (int i = 0; i < lstSelected->count(); ++i) names << lstSelected->item(i)->text();
    TField* cascade = FRule->FieldByName(QStringLiteral("F_CASCADEHEADSHIP"));
    if (!names.isEmpty() && cascade->AsString() != CascadeHeadShipIDs(names, HeadShips())) {
      if (FRule->State() == dsBrowse) FRule->Edit();
      cascade->SetAsString(CascadeHeadShipIDs(names, HeadShips()));
    }
    TField* autoID = FRule->FieldByName(QStringLiteral("F_AUTOID"));
    if (autoID->IsNull()) {
      if (FRule->State() == dsBrowse) FRule->Edit();
      autoID->SetAsInteger(TAutoIDRuleClient().GetNewAutoID(MixedAutoIDKind, 1));
    }
    FRule->CheckBrowseMode();
    if (FRule->ChangeCount() == 0) {
      AppMessageBox(QStringLiteral(u"内容没有改变无需保存"), AppCaption, MB::ICONINFORMATION);
      return;
    }
    int errors = 0;
    QString message;
    THeadShipRuleClient().SaveMixed(FRule->Delta(), errors, message);
    if (errors > 0 || errors == -1) {  // -1 is a refusal too
      AppMessageBox(QStringLiteral(u"有错误产生，请检查！") + message, AppCaption, MB::ICONINFORMATION);
      return;
    }
    // Saved: the next save sends only what changes after it.
    FRule->MergeChangeLog();
    saved = true;
    ShowPanelHint(pnlAWoke, Qt::red, 1000);
  });
  return saved;
}

// ---- THeadShipMixedBrowseForm ----

THeadShipMixedBrowseForm::THeadShipMixedBrowseForm(QWidget* aOwner)
    : TBaseForm(aOwner), FMixed(std::make_unique<TClientDataSet>(QStringLiteral("cdsHeadShipMixed"))) {
  setObjectName(QStringLiteral("HeadShipMixedBrowseForm"));
  setWindowTitle(QStringLiteral(u"混排规则管理"));
  resize(760, 520);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  btnAdd = MixedButton(this, top, u"新增(&A)");
  btnEdit = MixedButton(this, top, u"编辑(&E)");
  btnDelete = MixedButton(this, top, u"删除(&D)");
  btnRefresh = MixedButton(this, top, u"刷新(&F)");
  btnClose = MixedButton(this, top, u"返回(&R)");
  top->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  cbbShop = new QComboBox(this);
  top->addWidget(cbbShop);
  top->addStretch();
  root->addLayout(top);
  grid = new QTableView(this);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  root->addWidget(grid, 1);
  lblCount = new QLabel(QStringLiteral(u"合计:0"), this);
  root->addWidget(lblCount);

  FMixed->AddField(QStringLiteral("F_GOODSSHOWID"), ftString, 30, fkCalculated);
  FMixed->AddField(QStringLiteral("F_CASCADENAMES"), ftString, 200, fkCalculated);
  FMixed->OnCalcFields = [](TClientDataSet* d) {
    const QString goods = MixedText(*d, "F_GOODSID");
    const QString shown = GetGoodsShowID(goods);
    d->FieldByName(QStringLiteral("F_GOODSSHOWID"))->SetAsString(shown.isEmpty() ? goods : shown);
    d->FieldByName(QStringLiteral("F_CASCADENAMES"))
        ->SetAsString(CascadeHeadShipNames(MixedText(*d, "F_CASCADEHEADSHIP"), HeadShips()).join(u','));
  };
  FModel = new TDataSetModel(FMixed.get(), this);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_GOODSSHOWID"), QStringLiteral(u"项目编号")},
                      {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"项目名")},
                      {QStringLiteral("F_CASCADENAMES"), QStringLiteral(u"关联职务")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")}});
  grid->setModel(FModel);
  new TDataSetSelectionSync(grid, FModel);

  ShowEdit = [this](const QString& aID) {
    THeadShipMixedEdiTForm form(this);
    form.SetID(aID);
    form.exec();
  };
  connect(btnAdd, &QPushButton::clicked, this, [this] { AddMixed(); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { EditMixed(); });
  connect(grid, &QTableView::doubleClicked, this, [this] { EditMixed(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteMixed(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadMixed(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(cbbShop, &QComboBox::activated, this, [this] { LoadMixed(); });
  PkShops(cbbShop);
  LoadMixed();
}

THeadShipMixedBrowseForm::~THeadShipMixedBrowseForm() { FModel->SetDataSet(nullptr); }

void THeadShipMixedBrowseForm::done(int r) {
  TBaseForm::done(r);
  // The rotation statistics use the edited rules at once.
  if (!isVisible()) PkGuarded([] { ReloadHeadShipMixed(); });
}

void THeadShipMixedBrowseForm::LoadMixed() {
  PkGuarded([this] { FMixed->SetData(THeadShipRuleClient().GetMixedAll(PkShopOf(cbbShop))); });
  FModel->Refresh();
  lblCount->setText(QStringLiteral(u"合计:%1").arg(FMixed->Active() ? FMixed->RecordCount() : 0));
}

void THeadShipMixedBrowseForm::AddMixed() {
  if (ShowEdit) ShowEdit(QString());
  LoadMixed();
}

void THeadShipMixedBrowseForm::EditMixed() {
  if (!FMixed->Active() || FMixed->IsEmpty()) return;
  if (ShowEdit) ShowEdit(MixedText(*FMixed, "F_GOODSID"));
  LoadMixed();
}

void THeadShipMixedBrowseForm::DeleteMixed() {
  if (!FMixed->Active() || FMixed->IsEmpty()) {
    AppMessageBox(QStringLiteral(u"没有可删除的数据！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  if (AppMessageBox(QStringLiteral(u"您真的要删除[") + MixedText(*FMixed, "F_GOODSNAME") + QStringLiteral(u"]的职务关联吗？"),
                    AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  QString message;
  bool deleted = false;
  if (!PkGuarded([&] { deleted = THeadShipRuleClient().DeleteByGOODSID(MixedText(*FMixed, "F_GOODSID"), message); })) return;
  if (!deleted) {
    AppMessageBox(QStringLiteral(u"删除失败!") + message, AppCaption, MB::ICONINFORMATION);
    return;
  }
  LoadMixed();
}
