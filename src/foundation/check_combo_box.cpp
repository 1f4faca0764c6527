#include "foundation/check_combo_box.h"

#include <QAbstractItemView>
#include <QStandardItemModel>
#include <QStylePainter>

namespace {
constexpr int kShortDescriptionRole = Qt::UserRole + 1;
}

TCheckComboBox::TCheckComboBox(QWidget* parent) : QComboBox(parent), FModel(new QStandardItemModel(this)) {
  setModel(FModel);
  // A click in the list toggles the item and keeps the list open.
  connect(view(), &QAbstractItemView::pressed, this, [this](const QModelIndex& index) {
    SetChecked(index.row(), !Checked(index.row()));
    FKeepPopup = true;
  });
  connect(FModel, &QStandardItemModel::itemChanged, this, [this] {
    update();
    emit CheckedChanged();
  });
}

void TCheckComboBox::AddItem(const QString& description, const QString& shortDescription, bool checked) {
  auto* item = new QStandardItem(description);
  item->setData(shortDescription, kShortDescriptionRole);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  FModel->appendRow(item);
}

void TCheckComboBox::ClearItems() { FModel->clear(); }
int TCheckComboBox::ItemCount() const { return FModel->rowCount(); }

QString TCheckComboBox::Description(int index) const {
  const QStandardItem* item = FModel->item(index);
  return item ? item->text() : QString();
}

QString TCheckComboBox::ShortDescription(int index) const {
  const QStandardItem* item = FModel->item(index);
  return item ? item->data(kShortDescriptionRole).toString() : QString();
}

bool TCheckComboBox::Checked(int index) const {
  const QStandardItem* item = FModel->item(index);
  return item && item->checkState() == Qt::Checked;
}

void TCheckComboBox::SetChecked(int index, bool checked) {
  if (QStandardItem* item = FModel->item(index)) item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QString TCheckComboBox::CheckedText() const {
  QStringList captions;
  for (int i = 0; i < ItemCount(); ++i)
    if (Checked(i)) captions << Description(i);
  return captions.join(FSeparator);
}

void TCheckComboBox::hidePopup() {
  if (FKeepPopup) {
    FKeepPopup = false;
    return;
  }
  QComboBox::hidePopup();
}

void TCheckComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText = CheckedText();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
