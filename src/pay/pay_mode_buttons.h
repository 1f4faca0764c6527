// The parts the mobile payment windows share: the four pay modes and the
// panel where the code from the guest's phone is typed or scanned.
#pragma once
#include <functional>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

// "支付宝二维码", "微信二维码" (codes shown to the guest), "扫客人支付宝",
// "扫客人微信" (the guest's code read), checkable, two a row; a click hands
// aChosen its mode, 1 to 4 in that order.
QGridLayout* LayPayModes(QWidget* aOwner, QPushButton*& oAli, QPushButton*& oWeixin, QPushButton*& oShao,
                         QPushButton*& oShaoWei, const std::function<void(int)>& aChosen);
// The hidden panel asking for the guest's pay code, with its editor.
QWidget* PayCodePanel(QWidget* aOwner, QLineEdit*& oCode);
