#include "foundation/app_message_box.h"

// No parent: the host puts the box over the program's active window, as the
// application object did.
int AppMessageBox(const QString& Text, const QString& Caption, unsigned Flags) {
  return TMessageBoxHost::Current().MessageBox(nullptr, Text, Caption, Flags);
}
