// TSearchFrame: the one-line search above a browse window's grid. It
// filters the caller's client dataset by one of the stored search
// conditions of its table, alone, within the current result or added to it.
#pragma once
#include <QFrame>
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class TClientDataSet;

inline const QString SearchOr = QStringLiteral(" or  ");
inline const QString SearchAnd = QStringLiteral(" and ");

class TSearchFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TSearchFrame(QWidget* aOwner = nullptr);
  ~TSearchFrame() override;

  // Loads the conditions of aTable and remembers the caller's dataset
  // variable as the one to filter.
  void SetTable(const QString& aTable, TClientDataSet*& aDataSet);

  // A condition was chosen: shows the date, the list of values or the text input.
  void dblcSearchConditionChange();
  void bbtnFilterClick();   // "查询"
  void bbtnFilter1Click();  // "在结果中查"
  // Filters with the connector SearchOr or SearchAnd.
  void Apply(const QString& aConnector);

  QLabel* lblCondition;
  QComboBox* dblcSearchCondition;
  QComboBox* cbCondition;
  QLineEdit* edtContent;
  QComboBox* cbContent;
  QDateEdit* dtpContent;
  QPushButton* bbtnFilter;
  QPushButton* bbtnFilter1;
  QCheckBox* cbIsOrCondition;
  std::unique_ptr<TClientDataSet> cdsSearchCondition;

 private:
  void ResetOperators();
  void ShowInput(QWidget* aInput);
  bool ConditionChosen();
  QString ConditionField(const QString& aName) const;

  TClientDataSet** FDataSet = nullptr;
};
