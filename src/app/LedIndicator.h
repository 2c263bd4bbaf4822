/*
 * Declares a small round lamp widget that holds its on colour and lit state; its size hint matches
 * its fixed 18 by 18 size.
 */
#pragma once
#include <QColor>
#include <QWidget>

// A small round lamp: lit or dark.
class TLedIndicator : public QWidget {
    Q_OBJECT
public:
    TLedIndicator(const QString& Name, QColor OnColor, QWidget* Parent = nullptr);
    bool State() const { return FState; }
    void SetState(bool On);
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor FOnColor;
    bool FState = false;
};
