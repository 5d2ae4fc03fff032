#pragma once

#include "Painter.h"

// A full-screen page of the first-run guide: a soft backdrop, a scene drawn
// from simple shapes ("scene" option: gate, circle or chat), the picture's
// text as one welcome line under it and the page dots ("page" of "pages").
void drawGuidePage(QPainter& painter, const PictureSpec& picture);
