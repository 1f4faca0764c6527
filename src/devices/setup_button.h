// The command button of the device set-up windows.
#pragma once

class QHBoxLayout;
class QPushButton;
class QWidget;

// A button of a command row, never the default one.
QPushButton* DeviceSetupButton(QWidget* aOwner, QHBoxLayout* aRow, const char* aName,
                               const char16_t* aCaption);
