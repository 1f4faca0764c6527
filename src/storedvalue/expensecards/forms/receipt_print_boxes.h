// A consumption-card window's receipt boxes, "自动打印" and the number of
// copies, kept in the window's settings file ([Set] AutoPrint, Copies).
#pragma once
#include <QString>

class QCheckBox;
class QLineEdit;
class QWidget;

struct TReceiptPrintBoxes {
  QCheckBox* autoPrint = nullptr;
  QLineEdit* copies = nullptr;
};

// The boxes read from aSettingsFile (below the program folder).
TReceiptPrintBoxes MakeReceiptPrintBoxes(QWidget* aOwner, const QString& aSettingsFile, bool aAutoPrintByDefault);
// Their state written back, the file's folder made when missing.
void SaveReceiptPrintBoxes(const TReceiptPrintBoxes& aBoxes, const QString& aSettingsFile);
