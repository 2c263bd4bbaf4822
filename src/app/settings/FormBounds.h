#pragma once
// Fitting stored window rectangles and positions to the desktop at start-up. A coordinate below
// -9998 marks a rectangle as unset; such values are left alone.

#include <QRectF>

void ClampFormBounds(int& Height, int& Left, int& Top, int& Width, const QRectF& Desktop);
void ClampFormPosition(int& Left, int& Top, const QRectF& Desktop);
