/*
 * Lists the members due for a card type upgrade in the checked shops and upgrades them in one run.
 * LoadCandidates turns the checked shops into one text and lets FUpgrade load its candidate set;
 * ShowCandidates then gives some fields a readable text and binds the set to the grid's model.
 * FModel only looks at the set that FUpgrade owns, so both loading and upgrading detach it first
 * and end in ShowCandidates, which binds it again.
 */
#include "members/forms/card_upgrade_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "members/forms/member_form_parts.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

TPromoteClientForm::TPromoteClientForm(QWidget* aOwner) : TBaseForm(aOwner), FModel(std::make_unique<TDataSetModel>()) {
  setObjectName(QStringLiteral("PromoteClientForm"));
  setWindowTitle(QStringLiteral(u"会员卡升级"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  cxccbShop = MemberFormShopBox(this);
  btnPromote = MemberFormButton(this, "btnPromote", QStringLiteral(u"全部升级"));
  btnRefresh = MemberFormButton(this, "btnRefresh", QStringLiteral(u"刷新待升级"));
  btnReturn = MemberFormButton(this, "btnReturn", QStringLiteral(u"返回(&R)"));
  top->addWidget(cxccbShop);
  for (QPushButton* b : {btnPromote, btnRefresh, btnReturn}) top->addWidget(b);
  top->addStretch();
  root->addLayout(top);
  grdPromote = new QTableView(this);
  grdPromote->setObjectName(QStringLiteral("grdPromote"));
  grdPromote->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdPromote->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_DATE"), QStringLiteral(u"开卡日期")},
                      {QStringLiteral("F_curYear"), QStringLiteral(u"当前计算日期")},
                      {QStringLiteral("F_ID"), QStringLiteral(u"会员卡号")},
                      {QStringLiteral("F_CARDTYPEID"), QStringLiteral(u"原卡类型")},
                      {QStringLiteral("F_TOCARDTYPEID"), QStringLiteral(u"升级卡类型")},
                      {QStringLiteral("F_CALWAY"), QStringLiteral(u"升级计算方法")},
                      {QStringLiteral("f_curMoney"), QStringLiteral(u"消费金额")},
                      {QStringLiteral("f_promoteplanmoney"), QStringLiteral(u"升级所需金额")},
                      {QStringLiteral("F_NAME"), QStringLiteral(u"姓名")},
                      {QStringLiteral("F_MOVETEL"), QStringLiteral(u"手机")}});
  grdPromote->setModel(FModel.get());
  root->addWidget(grdPromote, 1);
  lblCount = new QLabel(QStringLiteral(u"合计:0"), this);
  root->addWidget(lblCount);
  connect(btnPromote, &QPushButton::clicked, this, &TPromoteClientForm::PromoteAll);
  connect(btnRefresh, &QPushButton::clicked, this, &TPromoteClientForm::LoadCandidates);
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::close);
  resize(1000, 600);  // the eleven columns with both amounts
  // Comes last because the load reads cxccbShop and ends by writing lblCount and sizing
  // grdPromote, so these must exist by now.
  LoadCandidates();
}

// Lets the model go of the candidate set while both still live; FModel and FUpgrade are destroyed
// after this body.
TPromoteClientForm::~TPromoteClientForm() { FModel->SetDataSet(nullptr); }

void TPromoteClientForm::LoadCandidates() {
  QStringList shops;
  // Shops checked as 01 and 03 give "01;03"; with none checked Load gets an empty text.
  for (int i = 0; i < cxccbShop->ItemCount(); ++i)
    if (cxccbShop->Checked(i)) shops << cxccbShop->ShortDescription(i);
  FModel->SetDataSet(nullptr);
  FUpgrade.Load(shops.join(u';'));
  ShowCandidates();
}

void TPromoteClientForm::ShowCandidates() {
  TClientDataSet& c = FUpgrade.Candidates();
  // OnGetText changes only the shown text: the grid shows the card type's name while the field
  // keeps its number for the upgrade.
  for (const char* type : {"F_CARDTYPEID", "F_TOCARDTYPEID"})
    if (TField* f = c.FindField(QLatin1String(type)))
      f->OnGetText = [this](TField* aField, QString& aText, bool) { aText = FUpgrade.CardTypeName(aField->AsString()); };
  // Keeps the first ten characters, so a text like 2024-05-01 08:30:00 shows as 2024-05-01.
  if (TField* f = c.FindField(QStringLiteral("F_curYear")))
    f->OnGetText = [](TField* aField, QString& aText, bool) { aText = aField->AsString().left(10); };
  FModel->SetDataSet(&c);
  lblCount->setText(QStringLiteral(u"合计:%1").arg(c.Active() ? c.RecordCount() : 0));
  grdPromote->resizeColumnsToContents();
}

void TPromoteClientForm::PromoteAll() {
  TClientDataSet& c = FUpgrade.Candidates();
  // With nothing to upgrade it returns before the question, so the operator isn't asked for
  // nothing.
  if (!c.Active() || c.IsEmpty()) return;
  if (!IsAutoPromote &&
      !AppAsk(QStringLiteral(u"确认把所有会员全部升级吗？\r\r升级过程可能较慢,请耐心等待... ..."), true))
    return;
  grdPromote->setEnabled(false);
  FModel->SetDataSet(nullptr);
  // The destructor of this guard enables the grid and binds the candidates again on leaving the
  // method, also when Run throws. It must be declared before Run is called.
  struct TEnableAgain {
    TPromoteClientForm* Form;
    ~TEnableAgain() {
      Form->grdPromote->setEnabled(true);
      Form->ShowCandidates();
    }
  } again{this};
  FUpgrade.Run(IsAutoPromote);
}
