// TCheckComboBox: a drop-down list of check items, each with a caption
// (Description) and a short description that holds its key (a shop id for
// the shop selectors). The box shows the captions of the checked items.
#pragma once
#include <QComboBox>

class QStandardItemModel;

class TCheckComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit TCheckComboBox(QWidget* parent = nullptr);

  void AddItem(const QString& description, const QString& shortDescription, bool checked = false);
  void ClearItems();
  int ItemCount() const;
  QString Description(int index) const;
  QString ShortDescription(int index) const;
  bool Checked(int index) const;
  void SetChecked(int index, bool checked);
  // The captions of the checked items joined by the separator (";" unless
  // set), as the box shows them.
  QString CheckedText() const;
  void SetSeparator(const QString& separator) { FSeparator = separator; }

  // The box is wide enough for the captions it shows.
  QSize sizeHint() const override;
  // The list is as wide as its widest caption, however narrow the box.
  void showPopup() override;
  void hidePopup() override;

 signals:
  void CheckedChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSize WithCheckedText(QSize aHint) const;

  QStandardItemModel* FModel;
  bool FKeepPopup = false;
  QString FSeparator = QStringLiteral(";");
};
