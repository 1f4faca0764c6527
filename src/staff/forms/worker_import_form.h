// TAddWorkerByReadxlsForm "从Excel导入职员": a workbook's first sheet in an
// editable grid, then each row saved as a new worker, the successes in the
// left memo and the failures in the right (TWorkerImport holds the rules).
#pragma once
#include <functional>

#include "foundation/base_form.h"
#include "staff/worker_import.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class TDataSetModel;

class TAddWorkerByReadxlsForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAddWorkerByReadxlsForm(QWidget* aOwner = nullptr);
  ~TAddWorkerByReadxlsForm() override;

  void Open(const QString& aFileName);  // 打开 with the chosen file
  void DeleteRow();                     // 删除
  void Import();                        // 导入
  TWorkerImport& Rows() { return FImport; }
  // The open dialog; tests replace it.
  std::function<QString()> AskFile;

  QTableView* grid = nullptr;
  QPlainTextEdit *memOK = nullptr, *memError = nullptr;
  QProgressBar* progress = nullptr;
  QPushButton *btnOpen = nullptr, *btnDelete = nullptr, *btnImport = nullptr, *btnReturn = nullptr;

 private:
  TWorkerImport FImport;
  TDataSetModel* FModel = nullptr;
};
