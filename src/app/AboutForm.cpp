/*
 * Builds the about box: a fixed 400 by 240 modal dialog whose white panel stacks a painted badge
 * picture, the product name and an empty version label, with three contact lines pushed to the
 * bottom by a stretch. The picture is painted at run time on a 16-unit grid. Every label goes
 * through one helper that sets its name, centring and font. Return, Enter and Escape all close the
 * box through accept(), and other keys go to the dialog's own handling.
 */
#include "app/AboutForm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>


namespace {

// The program's picture: a lyric line with a note over a round badge.
QPixmap ProgramPicture(int Size) {
    // Transparent fill, so only the round badge shows over the panel's background.
    QPixmap pm(Size, Size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, Size);
    g.setColorAt(0, QColor(0x2F, 0xA4, 0xC8));
    g.setColorAt(1, QColor(0x1B, 0x5E, 0x8C));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    // Inset by one pixel on each side so the antialiased edge of the circle is not clipped at the
    // pixmap's border.
    p.drawEllipse(QRectF(1, 1, Size - 2, Size - 2));
    p.setBrush(Qt::white);
    // A quaver: head, stem and flag.
    const double u = Size / 16.0;
    // All shapes sit on a 16-unit grid; with Size 64, u is 4, so the note head is 14.4 by 11.2
    // pixels with its corner at (16, 38).
    p.drawEllipse(QRectF(4 * u, 9.5 * u, 3.6 * u, 2.8 * u));
    // The stem starts at 6.9u, inside the head's right edge at 7.6u, so head and stem join into
    // one shape.
    p.drawRect(QRectF(6.9 * u, 3.5 * u, 0.8 * u, 7.6 * u));
    QPainterPath flag;
    flag.moveTo(7.7 * u, 3.5 * u);
    flag.cubicTo(9.5 * u, 4.5 * u, 11 * u, 5.5 * u, 10.6 * u, 8 * u);
    flag.cubicTo(10.2 * u, 6.6 * u, 9 * u, 6 * u, 7.7 * u, 5.6 * u);
    flag.closeSubpath();
    p.drawPath(flag);
    // The lyric line under it.
    p.drawRoundedRect(QRectF(4 * u, 13 * u, 8 * u, 0.7 * u), 0.3 * u, 0.3 * u);
    return pm;
}

QLabel* AddLabel(QWidget* Parent, const char* Name, const QString& Text, const QString& Family, int PointSize,
                 bool Bold = false) {
    // Owned by Parent; the caller still has to place the label in a layout.
    auto* l = new QLabel(Text, Parent);
    l->setObjectName(QString::fromLatin1(Name));
    l->setAlignment(Qt::AlignHCenter);
    QFont f(Family);
    f.setPointSize(PointSize);
    f.setBold(Bold);
    l->setFont(f);
    return l;
}

}  // namespace

TAboutForm::TAboutForm(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("AboutForm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(400, 240);
    setModal(true);
    // The box keeps its own look in every style.
    setStyleSheet(QStringLiteral("QWidget#Panel { background: white; } QLabel { color: black; background: transparent; }"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    // The style sheet paints the panel white by its object name, and a plain QWidget draws a
    // style-sheet background only with this attribute.
    Panel->setAttribute(Qt::WA_StyledBackground, true);
    outer->addWidget(Panel);

    auto* v = new QVBoxLayout(Panel);
    v->setContentsMargins(16, 14, 16, 14);
    v->setSpacing(4);
    ProgramIcon = new QLabel(Panel);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(ProgramPicture(64));
    ProgramIcon->setAlignment(Qt::AlignHCenter);
    ProgramIcon->setToolTip(QStringLiteral("Cantiro Maker 2"));
    L_ProductName = AddLabel(Panel, "L_ProductName", QStringLiteral("Cantiro Maker 2"), QStringLiteral("Verdana"), 16, true);
    L_Version = AddLabel(Panel, "L_Version", QString(), QStringLiteral("Verdana"), 9);
    L_MyName = AddLabel(Panel, "L_MyName", QStringLiteral("Sonovale"), QStringLiteral("Tahoma"), 9);
    L_ForWho = AddLabel(Panel, "L_ForWho", QStringLiteral("Für Sängerinnen, Sänger und Karaoke-Gastgeber"),
                        QStringLiteral("Tahoma"), 9);
    L_MyEmail = AddLabel(Panel, "L_MyEmail", QStringLiteral("info@sonovale.example"), QStringLiteral("Tahoma"), 9);
    L_MyEmail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(ProgramIcon);
    v->addWidget(L_ProductName);
    v->addWidget(L_Version);
    // The stretch takes the spare height and pushes the three contact lines to the bottom of the
    // panel.
    v->addStretch(1);
    v->addWidget(L_MyName);
    v->addWidget(L_ForWho);
    v->addWidget(L_MyEmail);
}

void TAboutForm::SetEnglishTexts() { L_ForWho->setText(QStringLiteral("For singers and karaoke hosts")); }

bool TAboutForm::FormKeyDown(int Key) {
    // Both keys accept the box, so Escape gives an accepted result rather than the rejection
    // QDialog would give it; every other key returns false.
    if (Key != 13 && Key != 27) return false;
    accept();
    return true;
}

void TAboutForm::keyPressEvent(QKeyEvent* Event) {
    int key = 0;  // the key code the handler knows: Return 13, Escape 27
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) key = 13;
    if (Event->key() == Qt::Key_Escape) key = 27;
    // Keys other than Return, Enter and Escape stay 0 here and go on to the dialog's own handling.
    if (FormKeyDown(key)) return;
    QDialog::keyPressEvent(Event);
}
