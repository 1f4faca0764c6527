// Qt's own dialogs speak Chinese once the program has loaded Qt's
// translations: a file chooser's buttons and labels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

#include "foundation/qt_translations.h"

namespace {

// Reads the buttons from the dialog's child widgets, which requires Qt's own dialog rather than
// the platform's.
QStringList ButtonTexts(QFileDialog& aDialog) {
  QStringList texts;
  for (QDialogButtonBox* box : aDialog.findChildren<QDialogButtonBox*>())
    for (QAbstractButton* b : box->buttons()) texts << b->text();
  return texts;
}

TEST(QtTranslationsTest, FileDialogButtonsReadInChinese) {
  const std::vector<QTranslator*> installed = InstallQtTranslations();
  ASSERT_FALSE(installed.empty()) << "Qt's translations (qt6-translations-l10n) are not installed";
  {
    // The inner block destroys the dialog before its translators are removed and deleted.
    QFileDialog dialog(nullptr, QStringLiteral(u"导出PDF"));
    // A native dialog would leave no Qt buttons to read.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList texts = ButtonTexts(dialog);
    ASSERT_FALSE(texts.isEmpty());
    for (const QString& t : texts) {
      EXPECT_FALSE(t.contains(QStringLiteral("Save")) || t.contains(QStringLiteral("Cancel"))) << t.toStdString();
      // The range covers the common Chinese characters. One per text is enough, because a button
      // may also carry a Latin shortcut letter.
      EXPECT_TRUE(std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }))
          << t.toStdString();
    }
    EXPECT_EQ(dialog.labelText(QFileDialog::FileType), QStringLiteral(u"文件类型："));
  }
  for (QTranslator* t : installed) {
    // The translators belong to the caller, and they are process-wide: left installed, they would
    // change later tests.
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  // Without them the dialog is Qt's English one again.
  QFileDialog english;
  english.setOption(QFileDialog::DontUseNativeDialog);
  // This dialog keeps the default accept mode, so its button reads Open, not Save.
  EXPECT_TRUE(ButtonTexts(english).join(u' ').contains(QStringLiteral("Open")));
}

}  // namespace
