#include "storedvalue/vouchers/forms/voucher_form_parts.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

#include "foundation/wexo_exception.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"

QFrame* MakeSavedPanel(QWidget* aParent) {
  auto* panel = new QFrame(aParent);
  panel->setObjectName(QStringLiteral("pnlAWoke"));
  auto* label = new QLabel(QStringLiteral(u"恭喜,保存成功"), panel);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, Qt::red);
  label->setPalette(p);
  (new QHBoxLayout(panel))->addWidget(label);
  panel->hide();
  return panel;
}

void FlashSaved(QFrame* aPanel) {
  aPanel->show();
  QTimer::singleShot(1000, aPanel, &QWidget::hide);
}

void RunHandled(const std::function<void()>& aCommand) {
  try {
    aCommand();
  } catch (...) {
    TWexoException::Instance()->HandleCurrentException();
  }
}

void FillChoices(QComboBox* aBox, const QStringList& aTexts) {
  aBox->clear();
  for (int i = 0; i < aTexts.size(); ++i) aBox->addItem(aTexts[i], i);
}

void FillShopBox(QComboBox* aBox, bool aWithEmpty) {
  aBox->clear();
  if (aWithEmpty) aBox->addItem(QString(), QString());
  TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop : nullptr;
  if (!shops || !shops->Active()) return;
  TClientDataSet walk;
  walk.CloneCursor(shops, true);
  for (walk.First(); !walk.Eof(); walk.Next()) {
    const QString id = walk.FieldByName(QStringLiteral("F_ID"))->AsString();
    aBox->addItem(id + u' ' + walk.FieldByName(QStringLiteral("F_NAME"))->AsString(), id);
  }
}

void SelectData(QComboBox* aBox, const QString& aValue) { aBox->setCurrentIndex(aBox->findData(aValue)); }
