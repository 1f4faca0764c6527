// TAddClientByReadxlsForm ("从Excel导入会员"): the template, a workbook's
// first sheet in a grid whose rows can be removed, and the import with its
// lists of taken and refused rows (TClientImport holds the rules).
#pragma once
#include <functional>

#include "foundation/base_form.h"
#include "members/client_import.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class TDataSetModel;

class TAddClientByReadxlsForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAddClientByReadxlsForm(QWidget* aOwner = nullptr);
  ~TAddClientByReadxlsForm() override;

  void ExportTemplate();                 // 导出模板
  void Open(const QString& aFileName);  // 打开 with the chosen file
  void DeleteRow();                     // 删除
  void Import();                        // 导入
  TClientImport& Rows() { return FImport; }

  QTableView* grid = nullptr;
  QPlainTextEdit *memOK = nullptr, *memError = nullptr;
  QProgressBar* progress = nullptr;
  QPushButton *btnTemplate = nullptr, *btnOpen = nullptr, *btnDelete = nullptr, *btnImport = nullptr,
              *btnReturn = nullptr;

 private:
  TClientImport FImport;
  TDataSetModel* FModel = nullptr;
};
