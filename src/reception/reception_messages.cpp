#include "reception/reception_messages.h"

#include "foundation/app_message_box.h"
#include "platform/message_box_host.h"

void ReceptionInfo(const QString& aText, unsigned aIcon) { AppInfo(aText, aIcon); }

bool ReceptionAsk(const QString& aText) { return AppAsk(aText, true); }

bool ReceptionInput(const QString& aCaption, const QString& aPrompt, QString& ioValue) {
  QString v = ioValue;
  if (!TMessageBoxHost::Current().InputQuery(nullptr, aCaption, aPrompt, &v)) return false;
  ioValue = v;
  return true;
}
