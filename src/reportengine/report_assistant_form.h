// "报表设计助手": the fields of the datasets a report window prints, each as
// the expression a template writes for it (cdsMain."F_X", or "F_X" without
// a dataset name). Ticking fields composes a sum formula; "校验公式" checks
// the formula's field references against the list and marks the unknown
// ones and Chinese quotation marks in red. One window for the process,
// owned by the window that first asks for it; closing only hides it.
#pragma once
#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTextEdit;
class TClientDataSet;

class TReportAssistantForm : public QDialog {
  Q_OBJECT
 public:
  // The one window, created on first use with owner as its parent.
  static TReportAssistantForm* Instance(QWidget* owner);
  // The window while it exists, else nullptr.
  static TReportAssistantForm* Existing();
  // Shows the one window; the one it creates lists aCds's fields first.
  static void ShowFor(QWidget* owner, TClientDataSet* aCds, const QString& aCdsName);

  // Appends every field of the dataset, numbering on from the entries
  // already listed, then refreshes the list.
  void AddCds(TClientDataSet* aCds, const QString& aCdsName);
  // "过滤": the entries whose expression contains the filter text.
  void RefreshFieldList();
  // On a tick change: the ticked entries' expressions joined by "+" in
  // their order replace the formula.
  void BuildFormulaFromChecks();
  // "校验公式": ticks the known references, marks the unknown ones and the
  // Chinese quotation marks red and says how many faults it found.
  void CheckFormula();

  TClientDataSet* cdsFieldName() const { return FFields.get(); }
  QLineEdit* edtFilter = nullptr;
  QPushButton* bbtnFilter = nullptr;
  QLabel* lblFieldCount = nullptr;
  QPushButton* bbtnCheckContent = nullptr;
  QPushButton* bbtnReturn = nullptr;
  QTextEdit* rchedtContent = nullptr;
  QMenu* pmRich = nullptr;
  QListWidget* clbSetup = nullptr;

 protected:
  void showEvent(QShowEvent* aEvent) override;

 private:
  explicit TReportAssistantForm(QWidget* owner);
  ~TReportAssistantForm() override;
  void Colour(int aStart, int aLength, bool aRed);

  std::unique_ptr<TClientDataSet> FFields;
};
