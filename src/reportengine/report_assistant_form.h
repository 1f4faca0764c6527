// "报表设计助手": the formula fields of the datasets a report window prints,
// to copy into a template in the designer. One window for the process,
// owned by the window that first asks for it.
#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;
class TClientDataSet;

class TReportAssistantForm : public QDialog {
  Q_OBJECT
 public:
  // The one window, created on first use with owner as its parent.
  static TReportAssistantForm* Instance(QWidget* owner);
  // The window while it exists, else nullptr.
  static TReportAssistantForm* Existing();

  // Adds every field of the dataset as "[aName."F_X"]"; a name added
  // again is replaced.
  void AddCds(TClientDataSet* aDataSet, const QString& aName);
  // The formula of the chosen field, and copying it to the clipboard.
  QString CurrentFormula() const;
  void CopyFormula();

  QTreeWidget* tvFields = nullptr;
  QLineEdit* edtFormula = nullptr;
  QPushButton* btnCopy = nullptr;

 private:
  explicit TReportAssistantForm(QWidget* owner);
  ~TReportAssistantForm() override;
};
