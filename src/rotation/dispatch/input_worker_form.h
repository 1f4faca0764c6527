// TInputWorkerForm: the technicians of the cashier's current line, typed
// by job number in the grid or the field above the pick list, picked, or
// given by the sex buttons. The rules are TInputWorkerEntry's; the cashier
// saves the bill afterwards.
#pragma once
#include <QString>
#include <memory>

#include "foundation/base_form.h"
#include "rotation/dispatch/input_worker_rules.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TInputWorkerForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TInputWorkerForm(const TInputWorkerSources& aSources, QWidget* aOwner = nullptr);
  ~TInputWorkerForm() override;

  TInputWorkerEntry& Entry() { return *FEntry; }
  // The field above the pick list left with its text.
  void FieldEntered();
  // A job number typed into the grid's cell of a row.
  void CellEntered(int aRow, const QString& aText);
  // The "女", "男", "随意" buttons.
  void DefaultWorker(const QString& aWord);
  void Fill();

  bool IsSaved = false;
  QLineEdit* edtWorkerID;
  QTableWidget *grdConsumeWorker, *grdWorker;
  QCheckBox* chkShowWorkerList;
  QPushButton *btnFemale, *btnMale, *btnAny, *bbtnSave, *bbtnReturn;

 protected:
  void done(int r) override;

 private:
  TInputWorkerSources FS;
  std::unique_ptr<TInputWorkerEntry> FEntry;
  bool FFilling = false;
};
