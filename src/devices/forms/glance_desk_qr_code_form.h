// "K5二维码设置": one QR code row per console device and kind, with the
// links made from the shop's pattern and shortened.
#pragma once
#include <memory>

#include "foundation/base_form.h"

class ISHORTURL;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TClientDataSet;
class TDataSetModel;

class TGlanceDeskQrCodeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TGlanceDeskQrCodeForm(QWidget* aOwner = nullptr);
  ~TGlanceDeskQrCodeForm() override;

  void LoadData();
  void AddRow();
  void SaveAll();       // "保存": links for the rows without one, then the save
  void Regenerate();    // "重新生成选中"
  void BatchAdd();      // "批量新增"
  void BatchDelete();   // "批量删除"

  // The short-link client; tests may replace it.
  std::unique_ptr<ISHORTURL> ShortUrl;

  TClientDataSet *cdsQrCode, *cdsRooms, *cdsSmart;
  TDataSetModel* QrModel;
  QTableView* gridQrCode;
  QLineEdit* edtTitle;
  QLabel *lblLongUrl, *lblShortUrl;
  QPushButton *btnAdd, *btnEdit, *btnDelete, *btnRefresh, *btnSave, *btnRegenerate, *btnBatchAdd, *btnBatchDelete;

 private:
  // The row's long and short link; false when the short one came back empty.
  bool MakeLink();
  void SaveList();
  void LinkFailed();
  void InstallDeviceLookup();
};
