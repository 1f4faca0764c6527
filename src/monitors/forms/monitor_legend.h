// The legend samples of the wall screens: the colour of each sample shape
// and the font of each sample label, which the boards draw with and the
// operator edits in place; stored in the screen's layout file.
#pragma once
#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>
#include <map>

class TMonitorLegend {
 public:
  TMonitorLegend();

  QColor Shape(const QString& aName) const;
  void SetShape(const QString& aName, const QColor& aColour) { FShapes[aName] = aColour; }
  // The room-call blink's next colour: the second call colour after the
  // first, the first after any other.
  QColor NextCallColor(const QColor& aCurrent) const;
  QFont Label(const QString& aName) const;
  void SetLabel(const QString& aName, const QFont& aFont) { FLabels[aName] = aFont; }
  // A label's font colour (black unless set).
  QColor LabelColour(const QString& aName) const;
  void SetLabelColour(const QString& aName, const QColor& aColour) { FLabelColours[aName] = aColour; }

  // Rooms: the shape colour of a state, and the label font of kind 0 room
  // number, 1 guests, 2 staff, 3 minutes (lblFreeRoomID's for the others).
  QColor RoomStateColor(const QString& aState) const;
  QFont RoomStateFont(int aKind, const QString& aState) const { return Label(RoomStateLabel(aKind, aState)); }
  QString RoomStateLabel(int aKind, const QString& aState) const;
  // Technicians: kinds 0 number .. 7 end time.
  QColor WorkerStateColor(const QString& aName) const;
  QFont WorkerStateFont(int aKind, const QString& aName) const { return Label(WorkerStateLabel(aKind, aName)); }
  QString WorkerStateLabel(int aKind, const QString& aName) const;
  // Paints with a sample label: its font and its colour.
  void Use(class QPainter& aPainter, const QString& aLabel) const;

  QSize RoomTile() const { return FRoomTile; }
  QSize WorkerTile() const { return FWorkerTile; }
  void SetRoomTile(QSize aSize) { FRoomTile = aSize; }
  void SetWorkerTile(QSize aSize) { FWorkerTile = aSize; }
  // A sample label's stored text and a sample shape's stored size (empty /
  // invalid: the panel's own); only those set are kept in the file.
  QString Caption(const QString& aLabel) const;
  void SetCaption(const QString& aLabel, const QString& aText) { FCaptions[aLabel] = aText; }
  QSize ShapeSize(const QString& aShape) const;
  void SetShapeSize(const QString& aShape, QSize aSize) { FShapeSizes[aShape] = aSize; }

  // The labels of aLabel's group ("同步设置字体大小" / "同步设置字体颜色"); empty
  // for a label outside the groups.
  static QStringList GroupOf(const QString& aLabel);
  // Copies size and face (aColour false) or colour to every label of the
  // group; false when the label has none.
  bool SyncGroup(const QString& aLabel, bool aColour);

  void Read(const QString& aFile);
  void Write(const QString& aFile) const;

 private:
  std::map<QString, QColor> FShapes;
  std::map<QString, QFont> FLabels;
  std::map<QString, QColor> FLabelColours;
  std::map<QString, QString> FCaptions;
  std::map<QString, QSize> FShapeSizes;
  QSize FRoomTile{120, 90}, FWorkerTile{110, 70};
};
