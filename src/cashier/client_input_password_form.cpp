/*
 * Dispatches keypad presses by the button's caption. A digit, delete or clear key changes the
 * dialog's own edit first, then Mirror copies the whole text into the bound edit, so the bound
 * edit is overwritten rather than appended to. The binding is a QPointer: once that edit is
 * destroyed, the keys change just the dialog's own text. Showing the window moves it onto the
 * monitor whose index the constructor read.
 */
#include "cashier/client_input_password_form.h"

#include <QApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/app_info.h"

TClientInputPasswordForm::TClientInputPasswordForm(QWidget* aOwner) : QDialog(aOwner) {
  setObjectName(QStringLiteral("ClientInputPasswordForm"));
  setWindowTitle(QStringLiteral(u"会员输入密码"));
  auto* top = new QVBoxLayout(this);
  lbl2 = new QLabel(QStringLiteral(u"请输入密码"), this);
  edtPassword = new QLineEdit(this);
  edtPassword->setObjectName(QStringLiteral("edtPassword"));
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPassword->setReadOnly(true);
  top->addWidget(lbl2);
  top->addWidget(edtPassword);
  auto* keys = new QGridLayout;
  const auto button = [this](const QString& aCaption) {
    auto* b = new QPushButton(aCaption, this);
    // Without this, Enter in the dialog could click a key. The caption doubles as the key's
    // command, so a new caption needs the same change in btn0Click.
    b->setAutoDefault(false);
    b->setMinimumSize(72, 56);
    connect(b, &QPushButton::clicked, this, [this, b] { btn0Click(b); });
    return b;
  };
  for (int d = 1; d <= 9; ++d) {
    btnDigit[d] = button(QString::number(d));
    // Digit 7 lands in row 2, column 0; digit 5 in row 1, column 1.
    keys->addWidget(btnDigit[d], (d - 1) / 3, (d - 1) % 3);
  }
  btnClear = button(QStringLiteral(u"清空"));
  btnDigit[0] = button(QStringLiteral("0"));
  btnBackspace = button(QStringLiteral(u"退格"));
  keys->addWidget(btnClear, 3, 0);
  keys->addWidget(btnDigit[0], 3, 1);
  keys->addWidget(btnBackspace, 3, 2);
  btnEnter = button(QStringLiteral(u"确 定"));
  keys->addWidget(btnEnter, 4, 0, 1, 3);
  top->addLayout(keys);
  FMonitorIndex = TAppInfo().MonitorByCheckOut();
}

bool TClientInputPasswordForm::IsDigitKey(const QString& aCaption) {
  // The length test matters because contains() also accepts an empty text or a run such as "12".
  return aCaption.size() == 1 && QStringLiteral("0123456789").contains(aCaption);
}

void TClientInputPasswordForm::SetReadCardPasswordEdt(QLineEdit* aEdit) {
  FReadCardPasswordEdt = aEdit;
  edtPassword->setText(aEdit ? aEdit->text() : QString());
}

void TClientInputPasswordForm::Mirror() {
  if (FReadCardPasswordEdt) FReadCardPasswordEdt->setText(edtPassword->text());
}

void TClientInputPasswordForm::btn0Click(QPushButton* aSender) {
  if (!aSender) return;
  const QString caption = aSender->text();
  if (IsDigitKey(caption)) {
    edtPassword->setText(edtPassword->text() + caption);
    Mirror();
  } else if (caption == u"确 定") {
    // The bound dialog's own Enter handling of its password field.
    if (FReadCardPasswordEdt && FReadCardPasswordEdt->objectName() == u"edtPassword") {
      // sendEvent delivers before it returns, so the event may live on the stack.
      QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(FReadCardPasswordEdt, &enter);
    }
  } else if (caption == u"退格") {
    QString t = edtPassword->text();
    t.chop(1);
    edtPassword->setText(t);
    Mirror();
  } else if (caption == u"清空") {
    edtPassword->clear();
    Mirror();
  }
}

void TClientInputPasswordForm::FormShow() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.isEmpty()) return;
  // An index outside the list falls back to the last screen: index 1 with one monitor gives screen
  // 0.
  QScreen* screen = screens.value(FMonitorIndex, screens.value(screens.size() - 1));
  const QRect area = screen->availableGeometry();
  QRect frame = frameGeometry();
  // The max keeps clamp's upper bound from dropping below its lower one when the window is wider
  // than the screen.
  frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width() + 1)));
  frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1)));
  if (!area.contains(frame.topLeft())) frame.moveTopLeft(area.topLeft());
  move(frame.topLeft());
}

void TClientInputPasswordForm::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  FormShow();
}
