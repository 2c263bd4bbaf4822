#pragma once
// The program's visual styles and window scales: which style number has which style book, menu
// item, text and submenu, the colours each style paints with, and the factor of each scale.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The submenu of a style: "Hell" (light styles) or "Dunkel" (dark styles); None for a style
// without a menu item.
enum class TStyleGroup { None, Light, Dark };

// The form that holds a style book.
enum class TStyleBookForm { StylesForm, StylesMoreForm, StylesPremiumForm };

// Colours as 0xRRGGBB.
struct TStyleColours {
    unsigned Window;      // window and panel background
    unsigned Base;        // memo, list and edit field background
    unsigned Text;        // text on both
    unsigned Button;      // button face
    unsigned Accent;      // borders and group box titles
    unsigned Highlight;   // selection and the highlighted lyrics
};

struct TStyleDefinition {
    int Number;              // StyleIndex
    const char* Book;        // the style book's name, "SB_Air"
    TStyleBookForm Form;
    const char* MenuItem;    // "MMS_StyleAir"; nullptr for the style without a menu item
    const char* Text;        // the menu item's text (the same in both languages)
    TStyleGroup Group;
    TStyleColours Colours;
    int Radius;              // corner radius of buttons and frames, in pixels
};

// Every style, by ascending number.
const std::vector<TStyleDefinition>& StyleTable();
// The style of a number, or nullptr for a number without a style (20 to 23, 33 to 38, negative,
// above 40).
const TStyleDefinition* StyleOfNumber(int Number);
// The menu items of a submenu in menu order.
QStringList StyleMenuOrder(TStyleGroup Group);

// The style at start-up when the settings file holds none (Light), and the one the main window
// shows before the stored style is applied or when the stored number has no style (Malibu).
constexpr int kDefaultStyleIndex = 17;
constexpr int kInitialStyleIndex = 19;

// The scale factor of a ScaleIndex: 0 = 0.5, 1 = 1.0, 2 = 1.5, 3 = 2.0; none for other values.
std::optional<double> ScaleFactorOfIndex(int ScaleIndex);

// The relative luminance of a colour (0 black .. 1 white) and the contrast ratio of two colours
// (1 .. 21), as the accessibility guidelines define them.
double RelativeLuminance(unsigned Rgb);
double ContrastRatio(unsigned Rgb1, unsigned Rgb2);
