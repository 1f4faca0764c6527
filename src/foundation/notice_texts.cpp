#include "foundation/notice_texts.h"

QString FrontDeskNotice;
QString CustomerAdvert;
