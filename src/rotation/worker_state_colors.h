// The painting colours of the technician states.
#pragma once
#include <QColor>

namespace RotationCodes {

// The painting colour of states 1 to 7; an invalid colour for any other.
QColor WorkerStateColor(int state);
// A colour given as 0x00BBGGRR.
QColor ColorFromBgr(unsigned bgr);

}  // namespace RotationCodes
