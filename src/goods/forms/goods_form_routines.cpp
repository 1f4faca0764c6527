#include "goods/forms/goods_form_routines.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "platform/client_data_set.h"

QPushButton* AddGoodsButton(QBoxLayout* aRow, const QString& aText, QWidget* aOwner) {
  auto* b = new QPushButton(aText, aOwner);
  b->setAutoDefault(false);
  aRow->addWidget(b);
  return b;
}

QFrame* NewSavedHint(QWidget* aOwner) {
  auto* panel = new QFrame(aOwner);
  auto* hint = new QLabel(QStringLiteral(u"恭喜,保存成功"), panel);
  hint->setStyleSheet(QStringLiteral("color: red"));
  (new QHBoxLayout(panel))->addWidget(hint);
  panel->hide();
  return panel;
}

void FillNameBox(QComboBox* aBox, TClientDataSet* aRows, const char* aIdField) {
  aBox->clear();
  for (aRows->First(); !aRows->Eof(); aRows->Next())
    aBox->addItem(aRows->FieldByName(QStringLiteral("F_NAME"))->AsString(),
                  aRows->FieldByName(QString::fromLatin1(aIdField))->AsString());
  aBox->setCurrentIndex(-1);
}
