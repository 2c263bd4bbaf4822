/*
 * Turns each style definition from the style table into a palette and a style sheet, both built
 * once when its TStyleBook is created. The books hang as QObject children on the three container
 * forms, one form per TStyleBookForm value. AddBooks runs in each container's constructor and
 * picks that form's definitions. StyleBookOfNumber later finds a book by going to its definition's
 * form and looking for the child named after the definition's Book. ApplyTo puts the sheet and
 * palette on a window and records the book's name there, which StyleBookNameOf reads back.
 */
#include "app/StylesForms.h"

#include <QColor>
#include <QMenu>
#include <QWidget>

#include "app/Forms.h"

namespace {

// Only the low 24 bits count: QColor::fromRgb(QRgb) ignores the alpha byte, so 0xFFFFFF gives
// opaque white.
QColor Rgb(unsigned Value) { return QColor::fromRgb(QRgb(Value)); }

// Linear blend per channel: weight 0 gives A and 1 gives B, while black and white at 0.5 give
// channels of 0.5. The result is always opaque, because the alpha of both inputs is dropped.
QColor Mix(const QColor& A, const QColor& B, double WeightOfB) {
    return QColor::fromRgbF(float(A.redF() * (1 - WeightOfB) + B.redF() * WeightOfB),
                            float(A.greenF() * (1 - WeightOfB) + B.greenF() * WeightOfB),
                            float(A.blueF() * (1 - WeightOfB) + B.blueF() * WeightOfB));
}

// White or black, whichever reads better on Background.
unsigned TextOn(unsigned Background) {
    // Because the test is >=, a tie between the two ratios picks white.
    return ContrastRatio(Background, 0xFFFFFF) >= ContrastRatio(Background, 0x000000) ? 0xFFFFFF : 0x000000;
}

// Every colour group gets the same roles first. The disabled group is overridden after the loop,
// so its text roles and highlight move toward the window colour. A style whose window luminance is
// under 0.3 counts as dark and gets lighter bevel and link shades.
QPalette MakePalette(const TStyleColours& c) {
    const QColor window = Rgb(c.Window), base = Rgb(c.Base), text = Rgb(c.Text), button = Rgb(c.Button);
    const QColor highlight = Rgb(c.Highlight), highlightedText = Rgb(TextOn(c.Highlight));
    const bool dark = RelativeLuminance(c.Window) < 0.3;
    QPalette p;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, text);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, Mix(base, window, 0.5));
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::Button, button);
        p.setColor(g, QPalette::ButtonText, text);
        p.setColor(g, QPalette::BrightText, dark ? QColor(Qt::white) : QColor(Qt::black));
        // The selection looks the same with and without the focus: the sung lyrics stay marked.
        p.setColor(g, QPalette::Highlight, highlight);
        p.setColor(g, QPalette::HighlightedText, highlightedText);
        p.setColor(g, QPalette::ToolTipBase, base);
        p.setColor(g, QPalette::ToolTipText, text);
        p.setColor(g, QPalette::PlaceholderText, Mix(text, base, 0.5));
        p.setColor(g, QPalette::Link, dark ? highlight.lighter(150) : highlight);
        p.setColor(g, QPalette::Light, button.lighter(dark ? 130 : 115));
        p.setColor(g, QPalette::Midlight, button.lighter(dark ? 115 : 107));
        p.setColor(g, QPalette::Mid, button.darker(dark ? 115 : 125));
        p.setColor(g, QPalette::Dark, button.darker(dark ? 140 : 160));
        p.setColor(g, QPalette::Shadow, dark ? QColor(0, 0, 0) : button.darker(250));
    }
    const QColor disabled = Mix(text, window, 0.55);
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, r, disabled);
    p.setColor(QPalette::Disabled, QPalette::Highlight, Mix(highlight, window, 0.5));
    return p;
}

QString Name(const QColor& c) { return c.name(QColor::HexRgb); }

// The shapes the palette cannot give: rounded buttons and frames in the accent colour, the menus
// in the style's colours. Lengths in em grow with the window's scale.
QString MakeStyleSheet(const TStyleDefinition& s) {
    const TStyleColours& c = s.Colours;
    const bool dark = RelativeLuminance(c.Window) < 0.3;
    const QColor button = Rgb(c.Button), accent = Rgb(c.Accent), text = Rgb(c.Text), window = Rgb(c.Window);
    const QColor top = button.lighter(dark ? 125 : 108), bottom = button.darker(dark ? 105 : 104);
    const QColor pressed = button.darker(dark ? 130 : 115);
    // Buttons use the style's full radius, but group boxes and text fields use at most 4px: Radius
    // 8 gives 8px buttons and 4px frames, and Radius 2 gives 2px for both.
    const QString radius = QString::number(s.Radius) + QStringLiteral("px");
    const QString frameRadius = QString::number(qMin(s.Radius, 4)) + QStringLiteral("px");
    QString css;
    css += QStringLiteral(
               "QPushButton, QToolButton { color: %1; border: 1px solid %2; border-radius: %3;"
               " padding: 0.25em 0.9em; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %4, stop:1 %5); }\n")
               .arg(Name(text), Name(accent), radius, Name(top), Name(bottom));
    css += QStringLiteral("QPushButton:hover, QToolButton:hover { border-color: %1; }\n").arg(Name(Rgb(c.Highlight)));
    css += QStringLiteral("QPushButton:pressed, QToolButton:pressed { background: %1; }\n").arg(Name(pressed));
    css += QStringLiteral("QPushButton:disabled, QToolButton:disabled { color: %1; }\n").arg(Name(Mix(text, window, 0.55)));
    css += QStringLiteral("QPushButton:default { border-width: 2px; }\n");
    css += QStringLiteral(
               "QGroupBox { border: 1px solid %1; border-radius: %2; margin-top: 0.9em; padding-top: 0.5em; }\n"
               "QGroupBox::title { subcontrol-origin: margin; left: 0.7em; padding: 0 0.3em; color: %3; }\n")
               .arg(Name(accent), frameRadius, Name(text));
    // The colours of the text fields are part of the sheet: a widget with its own palette roles
    // (the lyrics memo keeps its selection visible without the focus) would not follow the
    // window's palette.
    css += QStringLiteral(
               "QPlainTextEdit, QListWidget, QLineEdit { border: 1px solid %1; border-radius: %2; background: %3;"
               " color: %4; selection-background-color: %5; selection-color: %6; }\n")
               .arg(Name(accent), frameRadius, Name(Rgb(c.Base)), Name(text), Name(Rgb(c.Highlight)),
                    Name(Rgb(TextOn(c.Highlight))));
    // The logo label is matched by its object name. On dark styles its highlight colour is pushed
    // 45 percent toward white.
    css += QStringLiteral("QLabel#Img_Logo { color: %1; font-weight: bold; }\n")
               .arg(Name(dark ? Mix(Rgb(c.Highlight), QColor(Qt::white), 0.45) : Rgb(c.Highlight)));
    // QString::arg with several arguments replaces every occurrence of each %n, and this block
    // relies on that for %2 and %6.
    css += QStringLiteral(
               "QMenuBar { background: %1; color: %2; }\n"
               "QMenuBar::item:selected, QMenu::item:selected { background: %3; color: %4; }\n"
               "QMenu { background: %5; color: %2; border: 1px solid %6; }\n"
               "QMenu::item:disabled { color: %7; }\n"
               "QMenu::separator { height: 1px; background: %6; margin: 0.2em 0.5em; }\n")
               .arg(Name(window), Name(text), Name(Rgb(c.Highlight)), Name(Rgb(TextOn(c.Highlight))), Name(Rgb(c.Base)),
                    Name(accent), Name(Mix(text, Rgb(c.Base), 0.55)));
    return css;
}

// Each matching definition becomes a child book of Form, and the form then owns and deletes it.
void AddBooks(QObject* Form, TStyleBookForm Which) {
    for (const TStyleDefinition& s : StyleTable())
        if (s.Form == Which) new TStyleBook(s, Form);
}

// The container forms are globals and may be null while they do not exist. The final return also
// covers a value outside the enumeration.
QObject* FormOf(TStyleBookForm Which) {
    switch (Which) {
    case TStyleBookForm::StylesForm: return StylesForm;
    case TStyleBookForm::StylesMoreForm: return StylesMoreForm;
    case TStyleBookForm::StylesPremiumForm: return StylesPremiumForm;
    }
    return nullptr;
}

}  // namespace

// The palette and sheet are computed once here and never rebuilt. Definition is a reference
// member, so the entry passed in must outlive the book.
TStyleBook::TStyleBook(const TStyleDefinition& Definition, QObject* Form)
    : QObject(Form), Definition(Definition), FPalette(MakePalette(Definition.Colours)),
      FStyleSheet(MakeStyleSheet(Definition)) {
    // This name is what StyleBookOfNumber searches for among the form's children and what ApplyTo
    // records on a window.
    setObjectName(QString::fromLatin1(Definition.Book));
}

void TStyleBook::ApplyTo(QWidget* Window) const {
    if (!Window) return;
    // The style sheet first: changing it gives the widgets back the palette they had before the
    // previous sheet, which the new palette then replaces.
    Window->setStyleSheet(FStyleSheet);
    Window->setPalette(FPalette);
    // Menus are windows of their own and take no palette from the window they belong to.
    for (QMenu* m : Window->findChildren<QMenu*>()) m->setPalette(FPalette);
    Window->setProperty("StyleBook", objectName());
}

TStylesForm::TStylesForm() {
    setObjectName(QStringLiteral("StylesForm"));
    AddBooks(this, TStyleBookForm::StylesForm);
}

TStylesPremiumForm::TStylesPremiumForm() {
    setObjectName(QStringLiteral("StylesPremiumForm"));
    AddBooks(this, TStyleBookForm::StylesPremiumForm);
}

TStylesMoreForm::TStylesMoreForm() {
    setObjectName(QStringLiteral("StylesMoreForm"));
    AddBooks(this, TStyleBookForm::StylesMoreForm);
}

TStyleBook* StyleBookOfNumber(int Number) {
    const TStyleDefinition* s = StyleOfNumber(Number);
    QObject* form = s ? FormOf(s->Form) : nullptr;
    if (!form) return nullptr;
    // Only direct children are searched, and those are the books AddBooks parented to the form.
    return form->findChild<TStyleBook*>(QString::fromLatin1(s->Book), Qt::FindDirectChildrenOnly);
}

QString StyleBookNameOf(const QWidget* Window) {
    // A window that never went through ApplyTo has no such property, and an invalid QVariant
    // converts to an empty string.
    return Window ? Window->property("StyleBook").toString() : QString();
}
