// The legend samples of a wall screen's settings panel: one row per state
// with its sample shape and sample labels, edited in place. Releasing the
// mouse on a shape opens a colour dialog, a double click on a label a font
// dialog; pressing a label makes it the source of the sample menu's
// "同步设置字体大小" / "同步设置字体颜色" for its group.
#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QLabel;
class QMenu;
class TMonitorLegend;

class TMonitorLegendPanel : public QWidget {
  Q_OBJECT
 public:
  // One legend row: the caption, the shape (empty: none), the sample
  // labels with their texts, and a check box without caption before the
  // row (its name; empty: none).
  struct TRow {
    QString Caption, Shape;
    std::vector<std::pair<QString, QString>> Labels;
    QString Check{};
  };
  TMonitorLegendPanel(TMonitorLegend& aLegend, const std::vector<TRow>& aRows, QWidget* aParent);

  // The dialogs (tests answer them): a colour, and a font with its colour.
  using TChooseColour = std::function<std::optional<QColor>(const QColor&)>;
  using TChooseFont = std::function<std::optional<std::pair<QFont, QColor>>(const QFont&, const QColor&)>;
  static TChooseColour& ChooseColour();
  static TChooseFont& ChooseFont();

  void shpMouseUp(const QString& aShape);
  void lblDblClick(const QString& aLabel);
  void lblMouseDown(const QString& aLabel) { FCurFont = aLabel; }
  void pmmiFontSizeClick();
  void pmmiFontColorClick();
  QString CurFont() const { return FCurFont; }
  QWidget* Sample(const QString& aName) const;
  QCheckBox* CheckBox(const QString& aName) const;
  QMenu* FontMenu() const { return pmSetFont; }
  // The samples again from the legend (after a layout was read).
  void Refresh();

 signals:
  void Changed();
  // A label took a font from its dialog.
  void LabelChanged(const QString& aLabel);

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void PaintSample(const QString& aName);

  TMonitorLegend& FLegend;
  QString FCurFont;
  QMenu* pmSetFont = nullptr;
  std::map<QString, QWidget*> FShapes;
  std::map<QString, QLabel*> FLabels;
  std::map<QString, QCheckBox*> FChecks;
};

// The legend rows of the room screen's room samples and technician samples.
std::vector<TMonitorLegendPanel::TRow> RoomLegendRows();
std::vector<TMonitorLegendPanel::TRow> WorkerLegendRows();
