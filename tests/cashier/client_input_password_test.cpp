// The member's password keypad: keys mirrored into the bound edit, "确 定"
// as Enter in that edit, nothing written while no edit is bound.
#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "cashier/client_input_password_form.h"
#include "tests/support/window_fit.h"

namespace {

QString K(const char* s) { return QString::fromUtf8(s); }

// Counts the Enter keys an edit receives.
class TEnterCounter : public QObject {
 public:
  int Count = 0;
  bool eventFilter(QObject*, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Return) ++Count;
    return false;
  }
};

TEST(ClientInputPassword, KeysAreMirroredIntoTheBoundEdit) {
  QLineEdit dialogPassword;
  dialogPassword.setObjectName(K("edtPassword"));
  dialogPassword.setText(K("9"));
  TEnterCounter enter;
  dialogPassword.installEventFilter(&enter);
  TClientInputPasswordForm keypad;
  keypad.SetReadCardPasswordEdt(&dialogPassword);
  EXPECT_EQ(keypad.edtPassword->text(), K("9"));
  keypad.btn0Click(keypad.btnDigit[1]);
  keypad.btn0Click(keypad.btnDigit[2]);
  EXPECT_EQ(dialogPassword.text(), K("912"));
  keypad.btn0Click(keypad.btnBackspace);
  EXPECT_EQ(dialogPassword.text(), K("91"));
  keypad.btn0Click(keypad.btnEnter);
  EXPECT_EQ(enter.Count, 1);
  keypad.btn0Click(keypad.btnClear);
  EXPECT_TRUE(dialogPassword.text().isEmpty());
  keypad.btn0Click(keypad.btnBackspace);  // on an empty password
  EXPECT_TRUE(keypad.edtPassword->text().isEmpty());
  keypad.btn0Click(nullptr);  // not a button
  EXPECT_TRUE(keypad.edtPassword->text().isEmpty());
  // Another edit than the dialog's password field takes no Enter.
  QLineEdit other;
  TEnterCounter otherEnter;
  other.installEventFilter(&otherEnter);
  keypad.SetReadCardPasswordEdt(&other);
  keypad.btn0Click(keypad.btnDigit[7]);
  keypad.btn0Click(keypad.btnEnter);
  EXPECT_EQ(other.text(), K("7"));
  EXPECT_EQ(otherEnter.Count, 0);
  EXPECT_EQ(FitProblems(&keypad, false), QStringList());
}

TEST(ClientInputPassword, WithNoEditBoundNothingIsWritten) {
  TClientInputPasswordForm keypad;
  keypad.btn0Click(keypad.btnDigit[5]);
  keypad.btn0Click(keypad.btnEnter);
  EXPECT_EQ(keypad.edtPassword->text(), K("5"));
  QLineEdit gone;
  keypad.SetReadCardPasswordEdt(nullptr);
  EXPECT_TRUE(keypad.edtPassword->text().isEmpty());
  keypad.btn0Click(keypad.btnDigit[3]);
  EXPECT_TRUE(gone.text().isEmpty());
}

}  // namespace
