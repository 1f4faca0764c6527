#include "cards/forms/select_card_id_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "foundation/app_message_box.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"

QString SelectCardIDList;
QString SelectedCardID;

namespace {

QLabel* ValueLabel(QGridLayout* aGrid, const QString& aCaption, int aRow, int aColumn, QWidget* aParent) {
  aGrid->addWidget(new QLabel(aCaption, aParent), aRow, aColumn);
  auto* value = new QLabel(aParent);
  aGrid->addWidget(value, aRow, aColumn + 1);
  return value;
}

}  // namespace

TClientDetailFrame::TClientDetailFrame(QWidget* aParent)
    : QFrame(aParent), cdsClient(std::make_unique<TClientDataSet>()) {
  setObjectName(QStringLiteral("ClientDetailFrame"));
  setFrameShape(QFrame::StyledPanel);
  auto* g = new QGridLayout(this);
  g->setContentsMargins(6, 2, 6, 2);
  g->setVerticalSpacing(0);
  lblName = ValueLabel(g, QStringLiteral(u"姓名"), 0, 0, this);
  lblCardType = ValueLabel(g, QStringLiteral(u"卡类型"), 0, 2, this);
  lblShop = ValueLabel(g, QStringLiteral(u"店 号"), 0, 4, this);
  lblLast = ValueLabel(g, QStringLiteral(u"上一次"), 0, 6, this);
  lblID = ValueLabel(g, QStringLiteral(u"卡 号"), 1, 0, this);
  lblRebate = ValueLabel(g, QStringLiteral(u"实际折扣(%)"), 1, 2, this);
  lblMoney = ValueLabel(g, QStringLiteral(u"余 额"), 1, 4, this);
  lblIntegral = ValueLabel(g, QStringLiteral(u"积分"), 1, 6, this);
  btnSelect = new QPushButton(QStringLiteral(u"选择"), this);
  btnSelect->setObjectName(QStringLiteral("btnSelect"));
  g->addWidget(btnSelect, 0, 8, 2, 1);
}

TClientDetailFrame::~TClientDetailFrame() = default;

void TClientDetailFrame::InitClientDate(const Variant& aData) {
  cdsClient->Close();
  cdsClient->SetData(aData);
  auto text = [&](const char* aName) {
    const TField* f = cdsClient->Active() && !cdsClient->IsEmpty()
                          ? cdsClient->FindField(QString::fromLatin1(aName))
                          : nullptr;
    return f ? f->AsString() : QString();
  };
  lblName->setText(text("F_NAME"));
  lblCardType->setText(text("F_CardTypeName"));
  lblShop->setText(text("F_SHOPID"));
  lblLast->setText(text("F_LASTDATE"));
  lblID->setText(text("F_ID"));
  lblRebate->setText(text("F_REBATE"));
  lblMoney->setText(text("F_CANCOSTMONEY"));
  lblIntegral->setText(text("F_INTEGRAL"));
}

QString TClientDetailFrame::ClientID() const { return lblID->text(); }

TSelectCardIDForm::TSelectCardIDForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("SelectCardIDForm"));
  setWindowTitle(QStringLiteral(u"选择卡号"));
  auto* line = new QLabel(QStringLiteral(u"客人有多张绑定卡，请选择要操作的卡："), this);
  line->setGeometry(8, 6, 540, 20);
  setFixedSize(548, 119);
}

TSelectCardIDForm::~TSelectCardIDForm() = default;

void TSelectCardIDForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  FormShow();
}

void TSelectCardIDForm::FormShow() {
  SelectedCardID.clear();
  for (TClientDetailFrame* f : FFrames) delete f;
  FFrames.clear();
  const QStringList items = SelectCardIDList.split(u',');
  std::unique_ptr<TClientRuleClient> proxy;
  int top = 0;
  for (int p = 0; p < items.size(); ++p) {
    if (items.at(p).trimmed().isEmpty()) continue;
    if (!proxy) proxy = std::make_unique<TClientRuleClient>();
    auto* frame = new TClientDetailFrame(this);
    frame->setObjectName(QStringLiteral("ClientDetailFrame%1").arg(p));
    top = 30 + 54 * p;
    frame->setGeometry(0, top, 548, 54);
    frame->InitClientDate(proxy->GetVByID(items.at(p)));
    connect(frame->btnSelect, &QPushButton::clicked, this, [this, frame] { ChooseFrom(frame); });
    frame->show();
    FFrames.push_back(frame);
  }
  if (!FFrames.empty()) setFixedSize(548, top + 89);
}

void TSelectCardIDForm::ChooseFrom(TClientDetailFrame* aFrame) {
  SelectedCardID = aFrame->ClientID();
  close();
}

void TSelectCardIDForm::FormCloseQuery(bool& CanClose) {
  // A list without a usable id leaves nothing to choose.
  bool usable = false;
  for (TClientDetailFrame* f : FFrames) usable = usable || !f->ClientID().isEmpty();
  if (SelectedCardID.isEmpty() && usable) {
    CanClose = false;
    AppInfo(QStringLiteral(u"请先选择卡号!"));
    return;
  }
  TBaseForm::FormCloseQuery(CanClose);
}

QString ChooseCardID(const QString& aList, QWidget* aOwner) {
  SelectCardIDList = aList;
  TSelectCardIDForm form(aOwner);
  form.exec();
  return SelectedCardID;
}
