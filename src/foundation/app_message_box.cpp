#include "foundation/app_message_box.h"

// No parent: the host puts the box over the program's active window, as the
// application object did.
int AppMessageBox(const QString& Text, const QString& Caption, unsigned Flags) {
  return TMessageBoxHost::Current().MessageBox(nullptr, Text, Caption, Flags);
}

void AppInfo(const QString& aText, unsigned aIcon) { AppMessageBox(aText, AppCaption, MB::OK | aIcon); }

void AppError(const QString& aText) { AppInfo(aText, MB::ICONERROR); }

bool AppAsk(const QString& aText, bool aNoByDefault) {
  return AppMessageBox(aText, AppCaption,
                       MB::YESNO | MB::ICONQUESTION | (aNoByDefault ? MB::DEFBUTTON2 : 0u)) == ID::YES;
}

QString MessageLines(const QString& aText) {
  QString shown = aText;
  return shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}
