#include "pay/pay_mode_buttons.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QGridLayout* LayPayModes(QWidget* aOwner, QPushButton*& oAli, QPushButton*& oWeixin, QPushButton*& oShao,
                         QPushButton*& oShaoWei, const std::function<void(int)>& aChosen) {
  auto* modes = new QGridLayout();
  oAli = new QPushButton(QStringLiteral(u"支付宝二维码"), aOwner);
  oWeixin = new QPushButton(QStringLiteral(u"微信二维码"), aOwner);
  oShao = new QPushButton(QStringLiteral(u"扫客人支付宝"), aOwner);
  oShaoWei = new QPushButton(QStringLiteral(u"扫客人微信"), aOwner);
  int i = 0;
  for (QPushButton* b : {oAli, oWeixin, oShao, oShaoWei}) {
    b->setCheckable(true);
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    modes->addWidget(b, i / 2, i % 2);
    ++i;
    QObject::connect(b, &QPushButton::clicked, aOwner, [aChosen, i] { aChosen(i); });
  }
  return modes;
}

QWidget* PayCodePanel(QWidget* aOwner, QLineEdit*& oCode) {
  auto* panel = new QWidget(aOwner);
  auto* input = new QVBoxLayout(panel);
  input->addWidget(new QLabel(QStringLiteral(u"请输入客人手机上支付数字或扫描客人手机上的识别码"), panel));
  oCode = new QLineEdit(panel);
  input->addWidget(oCode);
  panel->hide();
  return panel;
}
