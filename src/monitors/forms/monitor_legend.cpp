/*
 * Decides the colour, font and label name with which a room or technician state is drawn. Fixed
 * tables turn a state text into a label or shape name, and maps then give the look stored for that
 * name; a name without an entry gets a default or an empty value. SyncGroup spreads one label's
 * font or colour over its row of related labels. Read lays an ini file over the values held and
 * Write stores them in the same section, so both must build their keys alike.
 */
#include "monitors/forms/monitor_legend.h"

#include <QPainter>

#include "platform/ini_file.h"

namespace {

// Each row lists labels that SyncGroup keeps alike; nullptr fills up the shorter rows. A label may
// stand in one row only, since GroupOf stops at the first that holds it. lblWorkerEndTime is in
// none, so it cannot be synchronised.
const char* const kGroups[][6] = {
    {"lblFreeRoomID", "lblCheckInRoomID", "lblDoRoomID", "lblCheckoutRoomID", "lblTakeRoomID", "lblFinishRoomID"},
    {"lblFreeAwoke", "lblCheckInAwoke", "lblCheckoutAwoke", "lblTakeAwoke", "lblDoAwoke", "lblFinishAwoke"},
    {"lblFreeAmount", "lblCheckInAmount", "lblCheckoutAmount", "lblTakeAmount", "lblDoAmount", "lblFinishAmount"},
    {"lblFreeWorkerID", "lblWorkerWorkerID", "lblRestWorkerID", "lblCuiWorkerID", "lblNoWorkerWorkerID", nullptr},
    {"lblWorkerFreeStartTime", "lblWorkerStartTime", "lblCuiStartTime", "lblNoWorkerStartTime", nullptr, nullptr},
    {"lblFreeWAwoke", "lblWorkerAwoke", "lblRestAwoke", "lblCuiAwoke", "lblNoWorkerAwoke", nullptr},
    {"lblTruntimesWorker", "lblTruntimesWorkerFree", "lblTruntimesCui", "lblTruntimesRest", "lblTruntimesNoWorker", nullptr},
    {"lblWorkerFreeRoomID", "lblWorkerRoomID", "lblCuiWorkerRoomID", "lblNoWorkerWorkerRoomID", nullptr, nullptr},
    {"lblFreeDestine", "lblWorkerDestine", "lblRestDestine", "lblCuiDestine", "lblNoWorkerDestine", nullptr},
    {"lblFreeHeadShip", "lblWorkerHeadShip", "lblRestHeadShip", "lblCuiHeadShip", "lblNoWorkerHeadShip", nullptr},
    {"lblCheckInState", "lblDoState", "lblFinishState", nullptr, nullptr, nullptr},
};

// The room state's label stem ("CheckIn" for lblCheckInRoomID ...).
QString RoomStem(const QString& s) {
  // Colour and label are both chosen from the stem, so these two texts look the same on screen.
  // Texts must match exactly; an unknown one gives an empty stem, which the callers turn into the
  // free look.
  if (s == u"占用" || s == u"使用中") return QStringLiteral("CheckIn");
  if (s == u"未点单") return QStringLiteral("Do");
  if (s == u"已结账") return QStringLiteral("Checkout");
  if (s == u"已完成") return QStringLiteral("Finish");
  if (s == u"空闲占用") return QStringLiteral("Take");
  if (s == u"空闲") return QStringLiteral("Free");
  return QString();
}

// The label of a technician name and kind, empty for a missing cell.
QString WorkerLabel(int kind, const QString& n) {
  // The position in a row is the kind, so a new kind goes to the same place in all five rows and
  // widens the range test below. nullptr marks a label the state does not have: 休息 has none for
  // kind 4, and kind 7 exists for 上钟 alone.
  static const char* const free[] = {"lblFreeWorkerID", "lblFreeHeadShip", "lblFreeDestine", "lblFreeWAwoke",
                                     "lblWorkerFreeRoomID", "lblWorkerFreeStartTime", "lblTruntimesWorkerFree", nullptr};
  static const char* const work[] = {"lblWorkerWorkerID", "lblWorkerHeadShip", "lblWorkerDestine", "lblWorkerAwoke",
                                     "lblWorkerRoomID", "lblWorkerStartTime", "lblTruntimesWorker", "lblWorkerEndTime"};
  static const char* const rest[] = {"lblRestWorkerID", "lblRestHeadShip", "lblRestDestine", "lblRestAwoke",
                                     nullptr, nullptr, "lblTruntimesRest", nullptr};
  static const char* const cui[] = {"lblCuiWorkerID", "lblCuiHeadShip", "lblCuiDestine", "lblCuiAwoke",
                                    "lblCuiWorkerRoomID", "lblCuiStartTime", "lblTruntimesCui", nullptr};
  static const char* const no[] = {"lblNoWorkerWorkerID", "lblNoWorkerHeadShip", "lblNoWorkerDestine", "lblNoWorkerAwoke",
                                   "lblNoWorkerWorkerRoomID", "lblNoWorkerStartTime", "lblTruntimesNoWorker", nullptr};
  if (kind < 0 || kind > 7) return QString();
  const char* const* row = nullptr;
  // These three states share their labels, although WorkerStateColor gives each its own colour.
  if (n == u"待钟" || n == u"预约" || n == u"加班") row = free;
  else if (n == u"上钟") row = work;
  else if (n == u"挂牌" || n == u"休息") row = rest;
  else if (n == u"催钟") row = cui;
  else if (n == u"未起钟") row = no;
  // The row is tested before it is indexed, because an unknown state leaves it null.
  return row && row[kind] ? QString::fromLatin1(row[kind]) : QString();
}

QFont DefaultFont(const QString& name) {
  QFont f(QStringLiteral("Noto Sans CJK SC"));
  // The size follows from the name alone: lblFreeRoomID gets 22 pixels bold and lblFreeWorkerID 20
  // bold, while lblWorkerRoomID ends in RoomID but contains Worker and so stays at 12, not bold.
  const bool number = name.endsWith(QLatin1String("RoomID")) && !name.contains(QLatin1String("Worker")) ;
  const bool workerNumber = name.endsWith(QLatin1String("WorkerID"));
  f.setPixelSize(number ? 22 : workerNumber ? 20 : 12);
  f.setBold(number || workerNumber);
  // The spoken texts fill the screen.
  if (name == u"grdViewSpeakInfo") {
    f.setPixelSize(48);
    f.setBold(true);
  }
  return f;
}

}  // namespace

// Fills in the default colours. Read asks the file only for shapes already in FShapes, so a new
// shape needs an entry before its colour can be loaded.
TMonitorLegend::TMonitorLegend() {
  const std::pair<const char*, QColor> shapes[] = {
      {"shpFree", Qt::white},          {"shpCheckIn", QColor(0, 128, 0)},   {"shpDo", QColor(158, 39, 33)},
      {"shpCheckout", QColor(0, 128, 128)}, {"shpFinish", QColor(128, 0, 128)}, {"shpTake", QColor(153, 180, 209)},
      {"shpRoomStatePlus", QColor(192, 220, 192)}, {"lblRoomcallColor1", QColor(255, 128, 64)},
      {"lblRoomcallColor2", QColor(255, 0, 255)}, {"shpWorkerNoWorker", QColor(0, 102, 204)},
      {"shpWorkerFree", Qt::white},    {"shpWorker", QColor(0, 128, 0)},    {"shpRest", QColor(192, 192, 192)},
      {"shpStop", QColor(102, 102, 102)}, {"shpCui", QColor(158, 39, 33)},  {"shpNoWorker", QColor(128, 128, 0)},
      {"shpDestine", QColor(154, 255, 154)}};
  for (const auto& [n, c] : shapes) FShapes[QString::fromLatin1(n)] = c;
}

QColor TMonitorLegend::Shape(const QString& aName) const {
  const auto it = FShapes.find(aName);
  return it == FShapes.end() ? QColor(Qt::white) : it->second;
}

// Alternates between the two call colours. Any colour other than the first leads to the first, so
// a caller can start from whatever colour it has; if a file sets both alike, the result stays the
// same.
QColor TMonitorLegend::NextCallColor(const QColor& aCurrent) const {
  const QColor first = Shape(QStringLiteral("lblRoomcallColor1"));
  return aCurrent == first ? Shape(QStringLiteral("lblRoomcallColor2")) : first;
}

// A default font is worked out on each call and not stored, so Write saves no font for a label
// that has none of its own.
QFont TMonitorLegend::Label(const QString& aName) const {
  const auto it = FLabels.find(aName);
  return it == FLabels.end() ? DefaultFont(aName) : it->second;
}

QColor TMonitorLegend::RoomStateColor(const QString& s) const {
  const QString stem = RoomStem(s);
  if (stem == u"CheckIn") return Shape(QStringLiteral("shpCheckIn"));
  if (stem == u"Do") return Shape(QStringLiteral("shpDo"));
  if (stem == u"Checkout") return Shape(QStringLiteral("shpCheckout"));
  if (stem == u"Finish") return Shape(QStringLiteral("shpFinish"));
  if (stem == u"Take") return Shape(QStringLiteral("shpTake"));
  // Reached by 空闲 and by every unknown text.
  return Shape(QStringLiteral("shpFree"));
}

QString TMonitorLegend::RoomStateLabel(int kind, const QString& s) const {
  const QString stem = RoomStem(s);
  static const char* const kinds[] = {"RoomID", "Amount", "State", "Awoke"};
  if (stem.isEmpty() || kind < 0 || kind > 3) return QStringLiteral("lblFreeRoomID");
  // Only these three stems have a State label. 已结账 therefore gives lblFreeRoomID for kind 2, but
  // lblCheckoutAmount for kind 1.
  if (kind == 2 && stem != u"CheckIn" && stem != u"Do" && stem != u"Finish") return QStringLiteral("lblFreeRoomID");
  return QStringLiteral("lbl") + stem + QString::fromLatin1(kinds[kind]);
}

// Font and pen stay set on the painter after the call, so they hold for all later texts until
// changed again.
void TMonitorLegend::Use(QPainter& p, const QString& aLabel) const {
  p.setFont(Label(aLabel));
  p.setPen(LabelColour(aLabel));
}

QColor TMonitorLegend::WorkerStateColor(const QString& n) const {
  if (n == u"待钟") return Shape(QStringLiteral("shpWorkerFree"));
  if (n == u"上钟") return Shape(QStringLiteral("shpWorker"));
  if (n == u"挂牌") return Shape(QStringLiteral("shpRest"));
  if (n == u"休息") return Shape(QStringLiteral("shpStop"));
  if (n == u"催钟") return Shape(QStringLiteral("shpCui"));
  if (n == u"未起钟") return Shape(QStringLiteral("shpNoWorker"));
  if (n == u"预约") return Shape(QStringLiteral("shpDestine"));
  // A fixed colour outside FShapes, which the ini file cannot change.
  if (n == u"加班") return QColor(232, 171, 203);
  // An unknown state gets the colour of 挂牌, whereas WorkerStateLabel falls back to the label of a
  // free technician.
  return Shape(QStringLiteral("shpRest"));
}

QString TMonitorLegend::WorkerStateLabel(int kind, const QString& n) const {
  const QString label = WorkerLabel(kind, n);
  return label.isEmpty() ? QStringLiteral("lblFreeWorkerID") : label;
}

QStringList TMonitorLegend::GroupOf(const QString& aLabel) {
  for (const auto& g : kGroups) {
    QStringList names;
    for (const char* n : g)
      if (n) names << QString::fromLatin1(n);
    if (names.contains(aLabel)) return names;
  }
  return {};
}

// Copies either the font or the colour of aLabel to its whole row, as aColour says; false means
// the label is in no row and nothing changed.
bool TMonitorLegend::SyncGroup(const QString& aLabel, bool aColour) {
  const QStringList group = GroupOf(aLabel);
  if (group.isEmpty()) return false;
  const QFont from = Label(aLabel);
  for (const QString& n : group) {
    if (aColour) continue;
    // Starts from the label's own font so that weight and style survive; only family and size are
    // taken over. Giving lblFreeRoomID 30 pixels makes all six room numbers 30 pixels high.
    QFont f = Label(n);
    f.setFamily(from.family());
    // Qt answers -1 for the pixel size of a font that was sized in points, so the point size is
    // copied then.
    if (from.pixelSize() > 0) f.setPixelSize(from.pixelSize());
    else f.setPointSizeF(from.pointSizeF());
    FLabels[n] = f;
  }
  // A label without a stored colour counts as black, so synchronising from it stores black for the
  // whole row.
  if (aColour)
    for (const QString& n : group) FLabelColours[n] = LabelColour(aLabel);
  return true;
}

// Nothing is reset beforehand: a key that is missing or unreadable leaves the present value, so a
// file may hold just a part of the settings.
void TMonitorLegend::Read(const QString& aFile) {
  const TIniFile ini(aFile);
  const QString s = QStringLiteral("Legend");
  for (auto& [name, colour] : FShapes) {
    const QString v = ini.ReadString(s, name, QString());
    if (QColor c(v); !v.isEmpty() && c.isValid()) colour = c;
  }
  // Label fonts and colours are found by their key prefix, not by known names, so labels that have
  // no entry yet are loaded too. Font.lblFreeRoomID loses its first 5 characters and sets
  // lblFreeRoomID.
  for (const QString& key : ini.ReadSection(s)) {
    if (!key.startsWith(QLatin1String("Font."))) continue;
    QFont f;
    if (f.fromString(ini.ReadString(s, key, QString()))) FLabels[key.mid(5)] = f;
  }
  for (const QString& key : ini.ReadSection(s)) {
    // The prefix has 7 characters, which is what mid cuts off below; the two have to change
    // together.
    if (!key.startsWith(QLatin1String("Colour."))) continue;
    if (QColor c(ini.ReadString(s, key, QString())); c.isValid()) FLabelColours[key.mid(7)] = c;
  }
  // Accepts two positive whole numbers around an x: 80x60 is taken, while 80x, 0x60 and 80x60x1
  // leave the size as it was.
  const auto size = [&](const char* n, QSize& v) {
    const QStringList p = ini.ReadString(s, QString::fromLatin1(n), QString()).split(QLatin1Char('x'));
    if (p.size() == 2 && p[0].toInt() > 0 && p[1].toInt() > 0) v = QSize(p[0].toInt(), p[1].toInt());
  };
  size("shpFree.Size", FRoomTile);
  size("shpWorkerFree.Size", FWorkerTile);
  // Only captions and shape sizes that already have an entry are looked up, with the present text
  // as the default.
  for (auto& [name, text] : FCaptions) text = ini.ReadString(s, QStringLiteral("Caption.") + name, text);
  // The temporary byte array lives until the call returns, which is long enough because size turns
  // the name into a QString at once.
  for (auto& [name, v] : FShapeSizes) size((name + QStringLiteral(".Size")).toLatin1().constData(), v);
}

void TMonitorLegend::Write(const QString& aFile) const {
  TIniWriteBatch b(aFile);
  const QString s = QStringLiteral("Legend");
  // name() writes #rrggbb, so a colour's transparency is not kept.
  for (const auto& [name, colour] : FShapes) b.WriteString(s, name, colour.name());
  for (const auto& [name, font] : FLabels) b.WriteString(s, QStringLiteral("Font.") + name, font.toString());
  for (const auto& [name, colour] : FLabelColours) b.WriteString(s, QStringLiteral("Colour.") + name, colour.name());
  b.WriteString(s, QStringLiteral("shpFree.Size"), QStringLiteral("%1x%2").arg(FRoomTile.width()).arg(FRoomTile.height()));
  b.WriteString(s, QStringLiteral("shpWorkerFree.Size"),
                QStringLiteral("%1x%2").arg(FWorkerTile.width()).arg(FWorkerTile.height()));
  for (const auto& [name, text] : FCaptions) b.WriteString(s, QStringLiteral("Caption.") + name, text);
  // A size with a side of zero or less is written as it stands, but Read ignores it and keeps its
  // own.
  for (const auto& [name, v] : FShapeSizes)
    b.WriteString(s, name + QStringLiteral(".Size"), QStringLiteral("%1x%2").arg(v.width()).arg(v.height()));
  b.Commit();
}

QString TMonitorLegend::Caption(const QString& aLabel) const {
  const auto it = FCaptions.find(aLabel);
  return it == FCaptions.end() ? QString() : it->second;
}

// An unknown shape gives an invalid size of -1 x -1, which a caller can tell apart with isValid.
QSize TMonitorLegend::ShapeSize(const QString& aShape) const {
  const auto it = FShapeSizes.find(aShape);
  return it == FShapeSizes.end() ? QSize() : it->second;
}

// The black default is not stored, so Write leaves out labels whose colour was never set.
QColor TMonitorLegend::LabelColour(const QString& aName) const {
  const auto it = FLabelColours.find(aName);
  return it == FLabelColours.end() ? QColor(Qt::black) : it->second;
}
