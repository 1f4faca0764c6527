/*
 * Creates the two receipt boxes from an INI file and writes their state back, so both functions
 * need the same aSettingsFile.
 */
#include "storedvalue/expensecards/forms/receipt_print_boxes.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSettings>

#include "foundation/app_path.h"

TReceiptPrintBoxes MakeReceiptPrintBoxes(QWidget* aOwner, const QString& aSettingsFile, bool aAutoPrintByDefault) {
  TReceiptPrintBoxes boxes;
  boxes.autoPrint = new QCheckBox(QStringLiteral("自动打印"), aOwner);
  boxes.copies = new QLineEdit(QStringLiteral("1"), aOwner);
  // Up to three digits can be typed, and an empty box passes too. setText isn't held to the
  // validator, so code that reads the text must cope with other content from the file.
  boxes.copies->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), boxes.copies));
  boxes.copies->setMaximumWidth(40);
  QSettings ini(WexoAppPath() + aSettingsFile, QSettings::IniFormat);
  boxes.autoPrint->setChecked(ini.value(QStringLiteral("Set/AutoPrint"), aAutoPrintByDefault).toBool());
  boxes.copies->setText(ini.value(QStringLiteral("Set/Copies"), QStringLiteral("1")).toString());
  return boxes;
}

void SaveReceiptPrintBoxes(const TReceiptPrintBoxes& aBoxes, const QString& aSettingsFile) {
  const QString path = WexoAppPath() + aSettingsFile;
  QDir().mkpath(QFileInfo(path).absolutePath());
  // The values reach the file at the latest when ini is destroyed on return.
  QSettings ini(path, QSettings::IniFormat);
  ini.setValue(QStringLiteral("Set/AutoPrint"), aBoxes.autoPrint->isChecked());
  ini.setValue(QStringLiteral("Set/Copies"), aBoxes.copies->text());
}
