// The fonts and the measuring device that layout and painting share.
#pragma once
#include <QFont>

struct TReportFont;
class QPaintDevice;

// The font of a report object: its family first, then the CJK fonts of
// this machine for characters the family lacks. Sized in points.
QFont ReportFont(const TReportFont& font);
// A device of 254 dots per inch (ten dots a millimetre) that layout
// measures stretching texts on.
QPaintDevice* MeasureDevice();
