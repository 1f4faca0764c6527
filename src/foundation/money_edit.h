// Money fields: a text field that takes an amount (digits, one decimal
// point, at most four places, and a leading minus sign where the amount may
// be negative). A key that cannot make such an amount is refused, and the
// field says why in the system's words: "金额不能小于0，请重新输入！" for a
// minus sign where none is allowed, "金额错误！请重新输入" otherwise.
#pragma once

class QLineEdit;

void GuardMoneyEdit(QLineEdit* aEdit, bool aAllowNegative);
