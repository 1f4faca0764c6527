/*
 * Lets the operator renew the balance check values of members, either for every member of the
 * chosen shops or for one typed card number. The constructor builds both halves of the window and
 * wires each button to its method. Both methods hand the real work to
 * VerificationRenewal::RenewOne, one member number at a time; the bulk run first fetches the list
 * of numbers and then reports progress in the labels and the bar.
 */
#include "members/forms/verification_renewal_form.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/check_combo_box.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "members/forms/member_form_parts.h"
#include "members/verification_renewal.h"

TCompelVerificationClinetCanMoneySetForm::TCompelVerificationClinetCanMoneySetForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setObjectName(QStringLiteral("CompelVerificationClinetCanMoneySetForm"));
  setWindowTitle(QStringLiteral(u"会员余额校验更新"));
  auto* root = new QVBoxLayout(this);
  auto* all = new QGroupBox(QStringLiteral(u"更新所有会员余额校验值"), this);
  auto* allLayout = new QVBoxLayout(all);
  auto* shopRow = new QHBoxLayout;
  cxccbShop = MemberFormShopBox(all);
  btnStart = MemberFormButton(all, "btnStart", QStringLiteral(u"开  始"));
  shopRow->addWidget(new QLabel(QStringLiteral(u"店号"), all));
  shopRow->addWidget(cxccbShop, 1);
  shopRow->addWidget(btnStart);
  allLayout->addLayout(shopRow);
  allLayout->addWidget(new QLabel(QStringLiteral(u"说明：如果是单店使用此功能，会员卡在分店间不通用，那么可以只更新本店的会员卡就行了."), all));
  auto* counts = new QHBoxLayout;
  lblTotal = new QLabel(QStringLiteral(u"会员总数：0"), all);
  lblCurrent = new QLabel(QStringLiteral(u"当前处理数：0"), all);
  counts->addWidget(lblTotal);
  counts->addWidget(lblCurrent);
  allLayout->addLayout(counts);
  pbRun = new QProgressBar(all);
  pbRun->setValue(0);
  allLayout->addWidget(pbRun);
  root->addWidget(all);
  auto* one = new QGroupBox(QStringLiteral(u"单个会员处理余额校验值"), this);
  auto* oneLayout = new QVBoxLayout(one);
  auto* oneRow = new QHBoxLayout;
  edtClientID = new QLineEdit(one);
  edtClientID->setObjectName(QStringLiteral("edtClientID"));
  btnOne = MemberFormButton(one, "btnOne", QStringLiteral(u"处 理"));
  oneRow->addWidget(new QLabel(QStringLiteral(u"会员卡号"), one));
  oneRow->addWidget(edtClientID, 1);
  oneRow->addWidget(btnOne);
  oneLayout->addLayout(oneRow);
  oneLayout->addWidget(new QLabel(QStringLiteral(u"说明：用于处理特殊情况的会员校验通不过."), one));
  root->addWidget(one);
  connect(btnStart, &QPushButton::clicked, this, &TCompelVerificationClinetCanMoneySetForm::RenewAll);
  connect(btnOne, &QPushButton::clicked, this, &TCompelVerificationClinetCanMoneySetForm::RenewOne);
}

TCompelVerificationClinetCanMoneySetForm::~TCompelVerificationClinetCanMoneySetForm() = default;

void TCompelVerificationClinetCanMoneySetForm::RenewOne() {
  QString message;
  // Spaces around the typed number are trimmed, so a number pasted with blanks still matches.
  if (!VerificationRenewal::RenewOne(edtClientID->text().trimmed(), message)) AppInfo(message);
  AppInfo(QStringLiteral(u"更新完成!"));
}

void TCompelVerificationClinetCanMoneySetForm::RenewAll() {
  // The list is read once, before the loop, so the total and the bar stay fixed during the run.
  const QStringList ids = VerificationRenewal::ClientIDs(TAppInfo::GetShopID(cxccbShop));
  if (ids.isEmpty()) {
    AppInfo(QStringLiteral(u"没有找到会员资料!"));
    return;
  }
  // The loop feeds the bar its zero-based index, so the range ends one below the count: 200
  // members run from 0 to 199 while the label counts 1 to 200.
  pbRun->setRange(0, int(ids.size()) - 1);
  lblTotal->setText(QStringLiteral(u"会员总数：%1").arg(ids.size()));
  for (int i = 0; i < ids.size(); ++i) {
    pbRun->setValue(i);
    lblCurrent->setText(QStringLiteral(u"当前处理数：%1").arg(i + 1));
    // The loop runs in the window's own thread; without this call the labels and the bar would not
    // repaint until it ends.
    QApplication::processEvents();
    QString message;
    if (VerificationRenewal::RenewOne(ids[i], message)) continue;
    // Only a failure interrupts the run. Any answer but YES leaves the loop, and the members after
    // this one are not touched.
    if (AppMessageBox(QStringLiteral(u"会员[") + ids[i] + QStringLiteral(u"]更新失败了,继续处理下一位会员吗?"), AppCaption,
                      MB::YESNO) != ID::YES)
      break;
  }
  AppInfo(QStringLiteral(u"所有会员更新完成!"));
}
