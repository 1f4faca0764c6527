// "电子文件柜": the shops' files kept on the server, one file per row, with
// the rights 177 (add), 178 (replace, shop and remark of any row) and 179
// (delete). The size limit is in office_setup.h.
#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "foundation/base_form.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TEditGroup;
class TSearchFrame;

class TFileEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TFileEdiTForm(QWidget* aOwner = nullptr);
  ~TFileEdiTForm() override;

  TClientDataSet* cdsFile() const { return FFiles.get(); }
  void LoadData();
  void AddFile();
  // "导入文件(&I)": false when nothing was loaded.
  bool ImportFile();
  void DeleteFile();
  void ExportFile();
  void SaveFiles();
  // The rights on the current row: shop, remark and import.
  void ShowRights();

  // The desktop's opener of a written file (no shell); tests replace it.
  static std::function<bool(const QString& aPath)>& OpenDocument();
  // The temporary key of the next added row.
  static int NextTempID();

  QCheckBox* chkStart;
  QCheckBox* chkEnd;
  QDateEdit* dtpStart;
  QDateEdit* dtpEnd;
  TCheckComboBox* clcbShop;
  TSearchFrame* frmSearch;
  QPushButton* bbtnAdd;
  QPushButton* bbtnDelete;
  QPushButton* bbtnImport;
  QPushButton* bbtnExport;
  QPushButton* bbtnSave;
  QPushButton* bbtnRefresh;
  QPushButton* bbtnClose;
  QTableView* grid;
  QMenu* pmFile;
  TEditGroup* gbEdit;
  QComboBox* cbbShop;
  QLineEdit* edtRemark;

 private:
  std::unique_ptr<TClientDataSet> FFiles;
  std::unique_ptr<TClientDataSet> FShops;
  TClientDataSet* FSearched = nullptr;
  TDataSetModel* FModel;
  int FListener = 0;
};
