/*
 * Lets the user set up the serial port of a code scanner, opens and closes it, and passes each
 * code received to ShowSatisfyCardByCode. The combo boxes hold the settings: LoadSettings fills
 * them from an INI file when the form is built, SaveSettings writes them back, and Settings turns
 * them into what the code source needs. There is one shared form, made on demand by I2DCodeForm
 * and deleted by FreeI2DCodeForm. Codes arrive through a signal, so they are handled whether or
 * not the window is visible.
 */
#include "reception/i2d_code_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QDir>
#include <QPushButton>

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "platform/ini_file.h"
#include "reception/show_satisfy_card_form.h"

namespace {

// The shared form, or null. The form's destructor clears it, so it does not dangle however the
// form is deleted.
TI2DCodeForm* ScannerForm = nullptr;

QString ScannerSettingsFile() { return WexoAppPath() + QStringLiteral("BackgroundGridini/I2DCodeForm.INI"); }

// A sample card of the hidden test button: line "TEST-CW", technician "09".
const char* const SampleCode = "<Wexo Command=\"SatisfyCard\">VEVTVC1DVywwOSww</Wexo>";

// The object name is also the key in the INI file, so changing a name drops the setting saved
// under the old one.
QComboBox* SettingBox(QWidget* aParent, const char* aName, const QStringList& aItems, const QString& aDefault) {
  auto* box = new QComboBox(aParent);
  box->setObjectName(QString::fromLatin1(aName));
  box->addItems(aItems);
  box->setCurrentText(aDefault);
  return box;
}

}  // namespace

TI2DCodeForm::TI2DCodeForm(QWidget* aOwner) : TBaseForm(aOwner), FSource(MakeCodeSource(this)) {
  setObjectName(QStringLiteral("I2DCodeForm"));
  setWindowTitle(QStringLiteral(u"二维码扫描枪设置"));
  SetOriginCaption(windowTitle());
  auto* grid = new QGridLayout(this);
  QStringList ports;
  for (int i = 1; i <= 9; ++i) ports << QString::number(i);
  cbPort = SettingBox(this, "cbPort", ports, QStringLiteral("1"));
  cbBaudRate = SettingBox(this, "cbBaudRate", {QStringLiteral("115200"), QStringLiteral("288000")}, QString());
  cbBaudRate->setEditable(true);
  // Adding items had selected the first one. Without this the box would show 9600, which is not in
  // its list, while its index still pointed at 115200.
  cbBaudRate->setCurrentIndex(-1);
  cbBaudRate->setEditText(QStringLiteral("9600"));
  cbParity = SettingBox(this, "cbParity",
                        {QStringLiteral(u"无"), QStringLiteral(u"奇校验"), QStringLiteral(u"偶校验"),
                         QStringLiteral(u"标记"), QStringLiteral(u"空格")},
                        QStringLiteral(u"无"));
  cbStopBits = SettingBox(this, "cbStopBits", {QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2")},
                          QStringLiteral("1"));
  cbDataBits = SettingBox(this, "cbDataBits",
                          {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")},
                          QStringLiteral("8"));
  const std::pair<const char16_t*, QComboBox*> rows[] = {{u"端   口", cbPort},
                                                         {u"波特率", cbBaudRate},
                                                         {u"校验位", cbParity},
                                                         {u"停止位", cbStopBits},
                                                         {u"数据位", cbDataBits}};
  int row = 0;
  for (const auto& [caption, box] : rows) {
    grid->addWidget(new QLabel(QString::fromUtf16(caption), this), row, 0);
    // The row number moves on only here, so caption and box share a row. After the five settings
    // it is 5: open and save go into row 5, the test button into row 6.
    grid->addWidget(box, row++, 1);
  }
  btnOpen = new QPushButton(QStringLiteral(u"打开端口"), this);
  btnOpen->setObjectName(QStringLiteral("btnOpen"));
  btnSave = new QPushButton(QStringLiteral(u"保存配置"), this);
  btnSave->setObjectName(QStringLiteral("btnSave"));
  btnTest = new QPushButton(QStringLiteral(u"测试"), this);
  btnTest->setObjectName(QStringLiteral("btnTest"));
  btnTest->hide();
  grid->addWidget(btnOpen, row, 0);
  grid->addWidget(btnSave, row, 1);
  grid->addWidget(btnTest, row + 1, 0);
  resize(320, 230);
  // Needs the boxes filled and named; what the file does not give keeps the defaults set above.
  LoadSettings();

  connect(btnOpen, &QPushButton::clicked, this, &TI2DCodeForm::OpenOrClosePort);
  connect(btnSave, &QPushButton::clicked, this, &TI2DCodeForm::SaveSettings);
  connect(btnTest, &QPushButton::clicked, this, [] { ShowSatisfyCardByCode(QString::fromLatin1(SampleCode)); });
  connect(FSource, &TCodeSource::CodeReceived, this, [](const QString& aText) { ShowSatisfyCardByCode(aText); });
}

TI2DCodeForm::~TI2DCodeForm() {
  // Checked, so that deleting some other instance would not clear the pointer to the shared one.
  if (ScannerForm == this) ScannerForm = nullptr;
  if (FSource->IsOpen()) FSource->Close();
}

TCodeSourceSettings TI2DCodeForm::Settings() const {
  TCodeSourceSettings s;
  s.Port = cbPort->currentText().toInt();
  s.BaudRate = cbBaudRate->currentText().toInt();
  // Parity goes by position in the list: none is 0, odd 1, even 2, mark 3, space 4. The order of
  // the items therefore matters. With nothing selected the index is -1, which becomes 0.
  s.Parity = std::max(cbParity->currentIndex(), 0);
  // Kept as text because 1.5 is one of the choices.
  s.StopBits = cbStopBits->currentText();
  s.DataBits = cbDataBits->currentText().toInt();
  return s;
}

void TI2DCodeForm::OpenOrClosePort() {
  // Errors of the port are not shown.
  const bool open = FSource->IsOpen();
  // The flag holds the state before the click. If the port was open, this click closes it, the
  // button offers opening again and the boxes can be edited.
  if (open)
    FSource->Close();
  else
    FSource->Open(Settings());
  btnOpen->setText(open ? QStringLiteral(u"打开端口") : QStringLiteral(u"关闭端口"));
  for (QComboBox* box : {cbPort, cbBaudRate, cbParity, cbStopBits, cbDataBits}) box->setEnabled(open);
}

void TI2DCodeForm::LoadSettings() {
  const TIniFile ini(ScannerSettingsFile());
  const QString section = QStringLiteral("I2DCodeForm");
  for (QComboBox* box : {cbPort, cbParity, cbStopBits, cbDataBits}) {
    const int i = ini.ReadInteger(section, box->objectName(), -1);
    // The file stores list positions, not values: port 3 is saved as 2. A missing key reads as -1
    // and, like a position beyond the list, leaves the default.
    if (i >= 0 && i < box->count()) box->setCurrentIndex(i);
  }
  const int baud = ini.ReadInteger(section, cbBaudRate->objectName(), -1);
  // A listed rate is found by position, 1 being 288000. For any other rate the position is -1 and
  // the saved text is used, such as 9600.
  if (baud >= 0 && baud < cbBaudRate->count())
    cbBaudRate->setCurrentIndex(baud);
  else if (const QString typed = ini.ReadString(section, QStringLiteral("cbBaudRateText"), QString()); !typed.isEmpty())
    cbBaudRate->setEditText(typed);
}

void TI2DCodeForm::SaveSettings() {
  // The folder may not exist yet on a first save.
  QDir().mkpath(WexoAppPath() + QStringLiteral("BackgroundGridini"));
  TIniFile ini(ScannerSettingsFile());
  const QString section = QStringLiteral("I2DCodeForm");
  // The position is looked up from the text, since typing into the editable rate box need not
  // change its current index. A typed 9600 gives -1, which sends LoadSettings to the saved text.
  for (QComboBox* box : {cbPort, cbBaudRate, cbParity, cbStopBits, cbDataBits})
    ini.WriteInteger(section, box->objectName(), box->findText(box->currentText()));
  // A typed baud rate is no item: its text is kept beside the index.
  ini.WriteString(section, QStringLiteral("cbBaudRateText"), cbBaudRate->currentText());
  AppInfo(QStringLiteral(u"保存本次配置结果成功！"));
}

// With aCreate false the result is null until the form has been made, so callers have to test it.
// The form has no owner and lives until FreeI2DCodeForm.
TI2DCodeForm* I2DCodeForm(bool aCreate) {
  if (!ScannerForm && aCreate) ScannerForm = new TI2DCodeForm(nullptr);
  return ScannerForm;
}

// Harmless without a form, as deleting null does nothing; a later I2DCodeForm(true) makes a new
// one.
void FreeI2DCodeForm() { delete ScannerForm; }
