// Process-wide notice texts, set by the base-data download: the front-desk
// notice (the main window's scrolling text) and the customer advertisement
// (put before the birthday greeting at checkout).
#pragma once
#include <QString>

extern QString FrontDeskNotice;
extern QString CustomerAdvert;
