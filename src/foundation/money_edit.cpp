#include "foundation/money_edit.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>
#include <utility>

#include "foundation/app_message_box.h"

namespace {

class TMoneyValidator : public QValidator {
 public:
  TMoneyValidator(bool aAllowNegative, QObject* aParent) : QValidator(aParent), FAllowNegative(aAllowNegative) {}

  State validate(QString& aInput, int&) const override {
    FRefusal.clear();
    static const QRegularExpression amount(QStringLiteral("^-?\\d*(\\.\\d{0,4})?$"));
    const bool negative = aInput.startsWith(u'-');
    if (amount.match(aInput).hasMatch() && (FAllowNegative || !negative)) {
      const QString digits = aInput.mid(negative ? 1 : 0);
      return digits.isEmpty() || digits == u"." ? Intermediate : Acceptable;
    }
    FRefusal = !FAllowNegative && aInput.contains(u'-') && amount.match(QString(aInput).remove(u'-')).hasMatch()
                   ? QStringLiteral(u"金额不能小于0，请重新输入！")
                   : QStringLiteral(u"金额错误！请重新输入");
    return Invalid;
  }
  // Why the last input was refused (once); empty when it was not.
  QString TakeRefusal() { return std::exchange(FRefusal, QString()); }

 private:
  bool FAllowNegative;
  mutable QString FRefusal;
};

}  // namespace

void GuardMoneyEdit(QLineEdit* aEdit, bool aAllowNegative) {
  auto* validator = new TMoneyValidator(aAllowNegative, aEdit);
  aEdit->setValidator(validator);
  QObject::connect(aEdit, &QLineEdit::inputRejected, aEdit, [aEdit, validator] {
    const QString refusal = validator->TakeRefusal();
    if (refusal.isEmpty()) return;  // too long: the field's length alone
    AppInfo(refusal);
    aEdit->setFocus();
  });
}
