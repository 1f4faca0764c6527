// Typing into a window's boxes as the operator does: the text set and
// textEdited sent, so the window's own handlers run.
#pragma once
#include <gtest/gtest.h>

#include <QLatin1String>
#include <QLineEdit>
#include <QString>
#include <QWidget>

inline void TypeText(QLineEdit* aEdit, const QString& aText) {
  aEdit->setText(aText);
  emit aEdit->textEdited(aText);
}

// The same into the window's box of that object name; a missing box fails
// the test.
inline void TypeInto(QWidget* aWindow, const char* aName, const QString& aText) {
  auto* e = aWindow->findChild<QLineEdit*>(QLatin1String(aName));
  ASSERT_TRUE(e) << aName;
  TypeText(e, aText);
}
