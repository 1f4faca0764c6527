// TI2DCodeForm ("二维码扫描枪设置"): the satisfaction-card scanner's serial
// settings, kept in "BackgroundGridini\I2DCodeForm.INI", and its port; each
// notification of received data is one scanned code.
#pragma once
#include "foundation/base_form.h"
#include "reception/code_source.h"

class QComboBox;
class QPushButton;

class TI2DCodeForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TI2DCodeForm(QWidget* aOwner = nullptr);
  ~TI2DCodeForm() override;

  TCodeSource* Source() const { return FSource; }
  TCodeSourceSettings Settings() const;
  void OpenOrClosePort();
  void SaveSettings();

  QComboBox *cbPort, *cbBaudRate, *cbParity, *cbStopBits, *cbDataBits;
  QPushButton *btnOpen, *btnSave, *btnTest;

 private:
  void LoadSettings();
  TCodeSource* FSource;
};

// The program's scanner window (made on demand, lives to the end).
TI2DCodeForm* I2DCodeForm(bool aCreate);
void FreeI2DCodeForm();
