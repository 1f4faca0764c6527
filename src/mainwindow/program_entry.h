// The program's entry: welcome window and start-up, then the main window
// and the message loop, and the clean-up at the end.
#pragma once

class QApplication;

// Runs the whole program on the application object; the exit code.
int RunWexoProgram(QApplication& app);
