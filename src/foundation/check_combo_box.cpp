#include "foundation/check_combo_box.h"

#include <QAbstractItemView>
#include <QStandardItemModel>
#include <QStylePainter>
#include <algorithm>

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
    setToolTip(CheckedText());
    updateGeometry();
    update();
    emit CheckedChanged();
  });
}

void TCheckComboBox::AddItem(const QString& description, const QString& shortDescription, bool checked) {
  auto* item = new QStandardItem(description);
  item->setData(shortDescription, kShortDescriptionRole);
  // Not user-checkable: the list's own delegate would toggle the item again
  // on the release of the click that the press toggled.
  item->setFlags(Qt::ItemIsEnabled);
  item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  FModel->appendRow(item);
  setToolTip(CheckedText());
  updateGeometry();
}

void TCheckComboBox::ClearItems() {
  FModel->clear();
  setToolTip(QString());
  updateGeometry();
}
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

QSize TCheckComboBox::WithCheckedText(QSize aHint) const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  const QSize text(fontMetrics().horizontalAdvance(CheckedText()), aHint.height());
  const QSize need = style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
  return {std::max(aHint.width(), need.width()), aHint.height()};
}

QSize TCheckComboBox::sizeHint() const { return WithCheckedText(QComboBox::sizeHint()); }

void TCheckComboBox::showPopup() {
  QAbstractItemView* list = view();
  int text = 0;
  for (int i = 0; i < ItemCount(); ++i) text = std::max(text, list->fontMetrics().horizontalAdvance(Description(i)));
  // The caption beside its tick, with the margins of a menu row.
  text += 2 * style()->pixelMetric(QStyle::PM_IndicatorWidth) + 4 * style()->pixelMetric(QStyle::PM_MenuHMargin) + 24;
  int width = std::max(list->sizeHintForColumn(0), text) + 2 * list->frameWidth();
  if (count() > maxVisibleItems()) width += list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  list->setMinimumWidth(width);
  QComboBox::showPopup();
  // The popup's frame is sized from the captions alone, without the ticks.
  QWidget* frame = list->parentWidget();
  if (frame && list->width() < width) frame->resize(frame->width() + width - list->width(), frame->height());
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
  // Cut with an ellipsis where the box cannot grow wide enough; the tip
  // shows the whole.
  const QRect label = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  option.currentText = fontMetrics().elidedText(CheckedText(), Qt::ElideRight, label.width());
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
