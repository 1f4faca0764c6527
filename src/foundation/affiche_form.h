// TAfficheForm: the notice strip. A borderless, always-on-top window along
// the bottom of its owner window in which the notice text scrolls from
// right to left; the label's font is kept in a layout file of "GridIni".
#pragma once
#include <QPointer>
#include <QString>

#include "foundation/base_form.h"

class QFontDialog;
class QLabel;
class QMenu;
class QTimer;

class TAfficheForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TAfficheForm(QWidget* aOwner = nullptr);
  ~TAfficheForm() override;

  QString Noties() const;
  void SetNoties(const QString& aText);
  QString IniFileName() const { return FIniFileName; }
  // "GridIni/" + aName holds the label's font; it is read at once.
  void SetIniFileName(const QString& aName);
  QWidget* OwnerF() const { return FOwnerF; }
  void SetOwnerF(QWidget* aOwner) { FOwnerF = aOwner; }
  int Step() const { return FStep; }
  // Accepted for 0 < n < 100; otherwise the operator is told and the step stays.
  void SetStep(int aStep);

  // One step of the scroll (the timer's tick).
  void tmrStepTimer();
  // Puts the strip on the owner's bottom edge.
  void Dock();
  // A font for the label (the font dialog's choice); kept in the layout file.
  void ApplyFont(const QFont& aFont);

  QLabel* lblCaption;
  QMenu* pmCaption;
  QTimer* tmrStep;
  QFontDialog* FontDialog;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  bool eventFilter(QObject* aObject, QEvent* aEvent) override;

 private:
  void FitHeight();
  QString StorePath() const;
  void RestoreFont();
  void StoreFont() const;

  QPointer<QWidget> FOwnerF;
  QString FIniFileName;
  int FStep = 5;
};
