// The workstation's own bills: "打印机设置" (the default printer and the
// printer of each bill kind, in System.ini) and "打印参数设置" (the bill
// templates' parameters, a preview on sample rows, the designer and a test
// print). Thin above print_template_setup.h.
#pragma once
#include <QString>
#include <memory>

#include "admin/print_template_setup.h"
#include "foundation/base_form.h"

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TReport;
class TReportPreview;

class TPrinterEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TPrinterEdiTForm(QWidget* aOwner = nullptr);
  // "保存": the default printer (the name before " on ") and the four keys.
  void Save();

  QComboBox* cbPrinter;
  QComboBox* cbCheckOut;
  QComboBox* cbSupplement;
  QComboBox* cbViewCard;
  QComboBox* cbbPoint;
  QPushButton* btnSave;
  QPushButton* btnExit;
  QFrame* pnlAWoke;
};

class TPrintParameterEdiTForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TPrintParameterEdiTForm(QWidget* aOwner = nullptr);
  ~TPrintParameterEdiTForm() override;

  // rgType / rgWidth clicked.
  void Choose(int aKind, int aWidth);
  void SaveTemplate();
  void SaveWidthAsDefault();
  // "测试打印": the printer of the kind (not installed: the default).
  void TestPrint();
  void Design();
  TReport& Report() { return *FReport; }
  TBillTemplateEditor& Editor() { return FEditor; }
  TBillSampleData& SampleData() { return FSamples; }

  QButtonGroup* rgType;
  QButtonGroup* rgWidth;
  QGroupBox* GroupBox1;
  QWidget* pnlCard;
  QWidget* pnlViewCard;
  QLineEdit* edtTitle;
  QLineEdit* edtAddress;
  QLineEdit* edtPhone;
  QPlainTextEdit* mmoViewCardContent;
  QLineEdit* edtTop;
  QLineEdit* edtLeft;
  QLineEdit* edtBottom;
  QLineEdit* edtRight;
  TReportPreview* frPreview1;
  QPushButton* btnSave;
  QPushButton* btnDefault;
  QPushButton* btnDesign;
  QPushButton* btnPrint;
  QPushButton* btnTyperEdit;
  QPushButton* bbtnExit;
  QFrame* pnlAWoke;

 protected:
  void done(int aResult) override;

 private:
  void ShowParameters();
  TBillParameters Typed() const;
  void Show(const QStringList& aMessages);
  void SetCustomEditsEnabled(bool aOn);
  void Buttons();
  void ShowPreview();
  // A save of the editor: its messages told, a bad margin shown as 0, the
  // saved hint.
  bool Saved(bool (TBillTemplateEditor::*aSave)(const TBillParameters&, QStringList&, int&));
  std::unique_ptr<TReport> FReport;
  TBillTemplateEditor FEditor;
  TBillSampleData FSamples;
};
