// The message-box host of the program's user interface: Qt dialogs whose
// icon, buttons and default button come from the original's flags; a call
// from another thread is shown on the user-interface thread.
#pragma once
#include "platform/message_box_host.h"

// The Qt dialogs: icon, buttons and default button from the flags.
class TQtMessageBoxHost : public TMessageBoxHost {
 public:
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags) override;
  bool InputQuery(QWidget* parent, const QString& caption, const QString& prompt, QString* value,
                  bool password) override;
  bool InputQueries(QWidget* parent, const QString& caption, const QStringList& prompts, QStringList* values) override;
  QString OpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                       const QString& filter) override;
  QString SaveFileName(QWidget* parent, const QString& caption, const QString& dir,
                       const QString& filter) override;
  QString ExistingDirectory(QWidget* parent, const QString& caption, const QString& dir) override;

  static TQtMessageBoxHost& Instance();
  // Makes the Qt dialogs the program's default host.
  static void MakeDefault();
};
