#include "devices/setup_button.h"

#include <QHBoxLayout>
#include <QPushButton>

QPushButton* DeviceSetupButton(QWidget* aOwner, QHBoxLayout* aRow, const char* aName,
                               const char16_t* aCaption) {
  auto* b = new QPushButton(QString::fromUtf16(aCaption), aOwner);
  b->setObjectName(QLatin1String(aName));
  b->setAutoDefault(false);
  aRow->addWidget(b);
  return b;
}
