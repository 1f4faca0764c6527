// "微信二维码": the rooms' and hand tags' QR codes (checkout, call for
// service) from three address templates kept per workstation, printed as a
// sheet through "Report/RoomAndHandbrandQRCode.fr3".
#pragma once
#include "devices/qr_sheet.h"
#include "foundation/base_form.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTableWidget;
class TCheckComboBox;
class TClientDataSet;
class TDataSetModel;
class TReport;

class TRoomCheckoutQRCodeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TRoomCheckoutQRCodeForm(QWidget* aOwner = nullptr);
  ~TRoomCheckoutQRCodeForm() override;
  void LoadLists();
  // Fills the QR list from the rooms or tags shown with the chosen template.
  void MakeData();
  TQrSheetKind Kind() const;
  // The template file; empty (with the message shown) when it is missing.
  QString ReportFile() const;
  // The report over the QR list, loaded from the template; false when missing.
  bool LoadReport(TReport& aReport);
  static QString SettingsFile();

  TCheckComboBox* ccbShop;
  QRadioButton *rbRoom, *rbHandBrand, *rbCall;
  QLineEdit *edtRoom, *edtHandBrand, *edtCall;
  QTableView* gridList;
  QTableWidget* gridQr;
  QPushButton *btnRefresh, *btnMake, *btnDesign, *btnPrint, *btnClose;
  TClientDataSet *cdsRoom, *cdsHandBrand, *cdsQr;
  TDataSetModel* ListModel;

 public:
  void done(int r) override;

 private:
  void ShowList();
  void SaveTemplates();
};
