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

#include "admin/grid_editor_form.h"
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
#include "staff/forms/rule_list_parts.h"
#include "staff/staff_settings.h"

namespace {

constexpr int MixedAutoIDKind = 88;

TClientDataSet* HeadShips() { return BaseDSSM ? BaseDSSM->cdsT_HEADSHIP : nullptr; }

}  // namespace

// ---- THeadShipMixedEdiTForm ----

THeadShipMixedEdiTForm::THeadShipMixedEdiTForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRule(std::make_unique<TClientDataSet>(QStringLiteral("cdsHeadShipMixed"))) {
  setObjectName(QStringLiteral("HeadShipMixedEdiTForm"));
  setWindowTitle(QStringLiteral(u"混排规则编辑"));
  resize(620, 460);
  auto* root = new QVBoxLayout(this);
  pnlAWoke = SavedBanner(this);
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
  btnOne = RuleButton(this, moves, u">");
  btnAll = RuleButton(this, moves, u">>");
  btnBack = RuleButton(this, moves, u"<");
  btnAllBack = RuleButton(this, moves, u"<<");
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
  btnSave = RuleButton(this, buttons, u"保存(&S)");
  btnClose = RuleButton(this, buttons, u"返回(&R)");
  root->addLayout(buttons);

  // The items sold directly, from the shared list.
  RunShowingFailure([] {
    if (CdsDSSM && CdsDSSM->cdsVGoodsIsSale() && !CdsDSSM->cdsVGoodsIsSale()->Active())
      CdsDSSM->cdsVGoodsIsSale()->SetData(TGoodsRuleClient().GetVByIsSale(CurrentShopID, false));
  });
  if (TClientDataSet* goods = CdsDSSM ? CdsDSSM->cdsVGoodsIsSale() : nullptr; goods && goods->Active()) {
    goods->SetFilter(QString());
    goods->SetFiltered(false);
    for (goods->First(); !goods->Eof(); goods->Next())
      cbbGoods->addItem(RuleText(*goods, "F_NAME"), RuleText(*goods, "F_ID"));
  }
  cbbGoods->setCurrentIndex(-1);
  if (TClientDataSet* titles = HeadShips(); titles && titles->Active())
    for (titles->First(); !titles->Eof(); titles->Next()) lstAll->addItem(RuleText(*titles, "F_NAME"));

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
  RunShowingFailure([this] { FRule->SetData(THeadShipRuleClient().GetMixedByGoodID(FID)); });
  if (!FRule->Active()) return;
  if (!FID.isEmpty() && !FRule->IsEmpty()) {
    ShowCascade();
    cbbGoods->setCurrentIndex(cbbGoods->findData(RuleText(*FRule, "F_GOODSID")));
    return;
  }
  FRule->Append();
  if (!CurrentShopID.isEmpty()) FRule->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
}

void THeadShipMixedEdiTForm::ShowCascade() {
  lstSelected->clear();
  for (const QString& name : CascadeHeadShipNames(RuleText(*FRule, "F_CASCADEHEADSHIP"), HeadShips())) AddHeadShip(name);
}

void THeadShipMixedEdiTForm::GoodsChosen() {
  if (!FRule->Active() || FRule->IsEmpty()) return;
  if (FRule->State() == dsBrowse) FRule->Edit();
  FRule->FieldByName(QStringLiteral("F_GOODSID"))->SetAsString(cbbGoods->currentData().toString());
}

bool THeadShipMixedEdiTForm::Save() {
  if (!FRule->Active() || FRule->IsEmpty()) return false;
  bool saved = false;
  RunShowingFailure([&] {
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
    if (!SendRuleDelta(*FRule, [](const Variant& aDelta, int& oErrors, QString& oMessage) {
          THeadShipRuleClient().SaveMixed(aDelta, oErrors, oMessage);
        }))
      return;
    // Saved: the next save sends only what changes after it.
    FRule->MergeChangeLog();
    saved = true;
    ShowPanelHint(pnlAWoke, Qt::red, 1000);
  });
  return saved;
}

// ---- THeadShipMixedBrowseForm ----

THeadShipMixedBrowseForm::THeadShipMixedBrowseForm(QWidget* aOwner)
    : TRuleListForm(aOwner, QStringLiteral("cdsHeadShipMixed")) {
  setObjectName(QStringLiteral("HeadShipMixedBrowseForm"));
  setWindowTitle(QStringLiteral(u"混排规则管理"));
  resize(760, 520);
  FRows->AddField(QStringLiteral("F_GOODSSHOWID"), ftString, 30, fkCalculated);
  FRows->AddField(QStringLiteral("F_CASCADENAMES"), ftString, 200, fkCalculated);
  FRows->OnCalcFields = [](TClientDataSet* d) {
    const QString goods = RuleText(*d, "F_GOODSID");
    const QString shown = GetGoodsShowID(goods);
    d->FieldByName(QStringLiteral("F_GOODSSHOWID"))->SetAsString(shown.isEmpty() ? goods : shown);
    d->FieldByName(QStringLiteral("F_CASCADENAMES"))
        ->SetAsString(CascadeHeadShipNames(RuleText(*d, "F_CASCADEHEADSHIP"), HeadShips()).join(u','));
  };
  ShowEdit = [this](const QString& aID) {
    THeadShipMixedEdiTForm form(this);
    form.SetID(aID);
    form.exec();
  };
  Start({{QStringLiteral("F_GOODSSHOWID"), QStringLiteral(u"项目编号")},
         {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"项目名")},
         {QStringLiteral("F_CASCADENAMES"), QStringLiteral(u"关联职务")},
         {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")}},
        [this] { AddMixed(); }, [this] { EditMixed(); }, [this] { DeleteMixed(); }, [this] { LoadMixed(); });
}

void THeadShipMixedBrowseForm::done(int r) {
  TBaseForm::done(r);
  // The rotation statistics use the edited rules at once.
  if (!isVisible()) RunShowingFailure([] { ReloadHeadShipMixed(); });
}

void THeadShipMixedBrowseForm::LoadMixed() {
  RunShowingFailure([this] { FRows->SetData(THeadShipRuleClient().GetMixedAll(PkShopOf(cbbShop))); });
  ShowRows();
}

void THeadShipMixedBrowseForm::AddMixed() {
  if (ShowEdit) ShowEdit(QString());
  LoadMixed();
}

void THeadShipMixedBrowseForm::EditMixed() {
  if (!FRows->Active() || FRows->IsEmpty()) return;
  if (ShowEdit) ShowEdit(RuleText(*FRows, "F_GOODSID"));
  LoadMixed();
}

void THeadShipMixedBrowseForm::DeleteMixed() {
  const QString question = QStringLiteral(u"您真的要删除[") + RuleText(*FRows, "F_GOODSNAME") + QStringLiteral(u"]的职务关联吗？");
  const QString goods = RuleText(*FRows, "F_GOODSID");
  if (DeleteRuleAsked(*FRows, question, [&](QString& oMessage) { return THeadShipRuleClient().DeleteByGOODSID(goods, oMessage); }))
    LoadMixed();
}
