/*
 * Turns a state number into a QColor by unpacking a constant whose low byte is red: 0xFFFABC
 * becomes red 0xBC, green 0xFA, blue 0xFF.
 */
#include "rotation/worker_state_colors.h"

namespace RotationCodes {

QColor ColorFromBgr(unsigned bgr) { return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

QColor WorkerStateColor(int state) {
  static const unsigned colours[] = {0xFFFABC, 0x32A38A, 0xAEE3FE, 0xFFA9C6, 0xCBABE8, 0x9AFF9A, 0xFFF79A};
  return state >= 1 && state <= 7 ? ColorFromBgr(colours[state - 1]) : QColor();
}

}  // namespace RotationCodes
