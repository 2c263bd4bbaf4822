/*
 * Pulls a stored window rectangle or position back inside the desktop rectangle, and touches
 * nothing when any coordinate is unset, such as -9999.
 */
#include "app/settings/FormBounds.h"

namespace {
bool Unset(int v) { return v < -9998; }
int Trunc(double v) { return static_cast<int>(v); }  // toward zero
}  // namespace

void ClampFormBounds(int& Height, int& Left, int& Top, int& Width, const QRectF& D) {
    if (Unset(Height) || Unset(Left) || Unset(Top) || Unset(Width)) return;
    if (Height > D.height()) Height = Trunc(D.height());
    if (Width > D.width()) Width = Trunc(D.width());
    if (Left < D.left()) Left = Trunc(D.left());
    // Width is clamped first, so this uses the clamped width: on a 1920-wide desktop starting at
    // 0, Left 1910 with Width 800 moves to 1120.
    if (Left > D.left() + D.width() - 20) Left = Trunc((D.left() + D.width()) - Width);
    if (Top < D.top()) Top = 0;
    if (Top > D.height() - 20) Top = Trunc(D.height() - Height);
}

void ClampFormPosition(int& Left, int& Top, const QRectF& D) {
    if (Unset(Left) || Unset(Top)) return;
    if (Left < D.left() || Left > D.left() + D.width() - 20) Left = Trunc(D.left());
    if (Top < D.top() || Top > D.height() - 20) Top = 0;
}
