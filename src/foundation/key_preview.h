// Key preview: a window sees the keys meant for its controls before they do,
// so its keys work whichever control has the focus (a text field keeps the
// key releases to itself, a grid or a button does not).
#pragma once
#include <QList>
#include <functional>

class QEvent;
class QObject;
class QKeyEvent;
class QWidget;

// aPreview gets every key press and key release (QKeyEvent::type()) sent to
// aForm or to a control inside it, before the control; a window that aForm
// opens has keys of its own. Answering true consumes the key. The preview
// lives as long as aForm; of several, the last installed sees a key first.
void InstallKeyPreview(QWidget* aForm, std::function<bool(QKeyEvent*)> aPreview);
// The same, with the control the key was sent to.
void InstallKeyPreview(QWidget* aForm, std::function<bool(QKeyEvent*, QWidget* aReceiver)> aPreview);

// Clicks aForm's enabled, visible button whose mnemonic is the key
// (Alt+letter), as a form does with its accelerators; false when none.
bool ClickMnemonic(QWidget* aForm, const QKeyEvent* aEvent);
// True for a key press of Return or Enter (the keys that move a window's
// focus to its next control).
bool IsEnterPress(const QEvent* aEvent);
// Enter moves the focus on (aMoveOn: the window's focusNextChild) from any
// control of aForm but a button (a check box or radio moves on too) and
// but aStays and what is inside them; with aKeyGoesOn the control then
// sees the key as well, a box without finishing its editing a second time
// (its returnPressed comes, its editingFinished came as it was left).
void InstallEnterMovesOn(QWidget* aForm, std::function<void()> aMoveOn, const QList<QWidget*>& aStays = {},
                         bool aKeyGoesOn = true);
// A focus moved by the keyboard shows its frame on a button or check box as
// after Tab, which alone marks a window so: Enter's moves (focusNextChild)
// showed none. For every event the program delivers (its notify).
void ShowKeyboardFocus(QObject* aReceiver, const QEvent* aEvent);
// A key typed into a date or time box where Qt refuses it (the section
// under the cursor is full, as in a box just clicked into, or the whole text
// is selected) types over the section it falls in, as Windows' date boxes
// do. For every event the program delivers (its notify).
void TypeOverDateSection(QObject* aReceiver, const QEvent* aEvent);
