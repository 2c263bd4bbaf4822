/*
 * Holds the fixed table of visual styles and answers lookups over it by style number, since the
 * numbers have gaps and do not match positions in the table. The submenus take their item order
 * from separate lists, and each table entry of a group appears in its group's list exactly once.
 * The scale factors, luminance and contrast are plain calculations that do not use the table.
 */
#include "app/settings/StyleTable.h"

#include <algorithm>
#include <cmath>

namespace {

using F = TStyleBookForm;
using G = TStyleGroup;

// Window, base, text, button, accent, highlight. The submenu decides whether a style is light or
// dark, also where its name says otherwise ("Coral Dark" is a light style, "Air" a dark one).
const std::vector<TStyleDefinition> kStyles = {
    {0, "SB_Air", F::StylesForm, "MMS_StyleAir", "Air", G::Dark,
     {0x2B3037, 0x1F2328, 0xE6EAF0, 0x3A414A, 0x6E8BA8, 0x4A88C2}, 4},
    {1, "SB_Ama", F::StylesForm, "MMS_StyleAmakrits", "Amakrits", G::Dark,
     {0x2A2420, 0x1E1A17, 0xEDE3D6, 0x3D342D, 0xC7903F, 0xA8742A}, 2},
    {2, "SB_Aqua", F::StylesForm, "MMS_StyleAquaGraphite", "Aqua Graphite", G::Dark,
     {0x33363A, 0x26282B, 0xE4E6E8, 0x45494E, 0x7E8A96, 0x5A86B0}, 8},
    {3, "SB_AquaSlate", F::StylesMoreForm, "MMS_StyleAquaSlate", "Aqua Slate", G::Light,
     {0xE4EAF0, 0xFFFFFF, 0x1E2A36, 0xD3DCE6, 0x5B7A99, 0x3F7FB8}, 8},
    {4, "SB_BlackPearl", F::StylesForm, "MMS_StyleBlackPearl", "Black Pearl", G::Dark,
     {0x1B1E24, 0x121418, 0xD9DEE6, 0x2A2F38, 0x4E5A6B, 0x3E6FA8}, 3},
    {5, "SB_Blend", F::StylesForm, "MMS_StyleBlend", "Blend", G::Dark,
     {0x2E2A36, 0x221F29, 0xE6E1EE, 0x413B4D, 0x8C7AB0, 0x6E5C96}, 6},
    {6, "SB_ClearDay", F::StylesMoreForm, "MMS_StyleClearDay", "Clear Day", G::Light,
     {0xEEF5FB, 0xFFFFFF, 0x1B2B3A, 0xDDEBF7, 0x7FB2E5, 0x2F7FC8}, 5},
    {7, "SB_Copper", F::StylesPremiumForm, "MMS_StyleCopper", "Copper", G::Light,
     {0xF4ECE4, 0xFFFBF7, 0x3A2618, 0xE8D5C2, 0xB87333, 0x9E5F25}, 4},
    {8, "SB_CopperDark", F::StylesPremiumForm, "MMS_StyleCopperDark", "Copper Dark", G::Dark,
     {0x2B221C, 0x1F1814, 0xF0E2D6, 0x42342A, 0xB87333, 0x9E5F25}, 4},
    {9, "SB_CoralCrystal", F::StylesPremiumForm, "MMS_StyleCoralCrystal", "Coral", G::Dark,
     {0x2C2221, 0x211918, 0xF2E2DE, 0x43312F, 0xE0705A, 0xB8503C}, 6},
    {10, "SB_CoralDark", F::StylesPremiumForm, "MMS_StyleCoralDark", "Coral Dark", G::Light,
     {0xF6E9E6, 0xFFFFFF, 0x3B1F1A, 0xEBCFC8, 0xC8553D, 0xB84A33}, 6},
    {11, "SB_Dark", F::StylesForm, "MMS_StyleDark", "Dark", G::Dark,
     {0x2D2D2D, 0x1E1E1E, 0xE8E8E8, 0x3C3C3C, 0x5A5A5A, 0x2F65CA}, 3},
    {12, "SB_Diamond", F::StylesPremiumForm, "MMS_StyleDiamond", "Diamond", G::Light,
     {0xF2F4F7, 0xFFFFFF, 0x20242A, 0xE3E7ED, 0x9AA5B4, 0x4F73A8}, 7},
    {13, "SB_EmeraldCrystal", F::StylesPremiumForm, "MMS_StyleEmeraldCrystal", "Emerald Crystal", G::Dark,
     {0x1E2B27, 0x16201D, 0xDDEEE8, 0x2C3E38, 0x3FAE84, 0x2A7E5E}, 6},
    {14, "SB_EmeraldDark", F::StylesPremiumForm, "MMS_StyleEmeraldDark", "Emerald Gray", G::Light,
     {0xE6ECEA, 0xFAFCFB, 0x1F2D28, 0xD2DDD9, 0x2E8B6A, 0x257556}, 4},
    {15, "SB_Gold", F::StylesForm, "MMS_StyleGolden", "Golden", G::Dark,
     {0x2A261C, 0x1F1C14, 0xF2E8CC, 0x40392A, 0xD4AF37, 0x8C6D12}, 4},
    {16, "SB_Jet", F::StylesPremiumForm, "MMS_StyleJet", "Jet", G::Dark,
     {0x141414, 0x0A0A0A, 0xE0E0E0, 0x242424, 0x3A3A3A, 0x3A68B2}, 0},
    {17, "SB_Light", F::StylesForm, "MMS_StyleLight", "Light", G::Light,
     {0xF0F0F0, 0xFFFFFF, 0x000000, 0xE6E6E6, 0xA0A0A0, 0x3875D7}, 3},
    {18, "SB_MadiDark", F::StylesForm, "MMS_StyleMadiDark", "Madison Dark", G::Dark,
     {0x1F2838, 0x172030, 0xDCE4F0, 0x2D3A50, 0x4F6D9A, 0x45689C}, 3},
    {19, "SB_Malibu", F::StylesForm, "MMS_StyleMalibu", "Malibu", G::Light,
     {0xE8F4FA, 0xFFFFFF, 0x0F2A3A, 0xCDE8F5, 0x5DBCD2, 0x1F84A8}, 5},
    {24, "SB_Radiant", F::StylesPremiumForm, "MMS_StyleRadiant", "Radiant", G::Light,
     {0xFAF7EF, 0xFFFFFF, 0x2B2616, 0xF1E6C6, 0xE0A526, 0x9A6A00}, 6},
    {25, "SB_RegalBlue", F::StylesForm, nullptr, "Regal Blue", G::None,
     {0x1F3A5C, 0x17304D, 0xE6EEF8, 0x2C4D75, 0x5C86B8, 0x4A74A8}, 4},
    {26, "SB_Ruby", F::StylesMoreForm, "MMS_StyleRuby", "Ruby", G::Dark,
     {0x2A1A1E, 0x1F1216, 0xF0DCE0, 0x42262D, 0xB0303F, 0x9A2A37}, 4},
    {27, "SB_Sterling", F::StylesPremiumForm, "MMS_StyleSterling", "Sterling", G::Light,
     {0xE9EAEC, 0xF7F8F9, 0x25282C, 0xD8DADD, 0x8A9097, 0x5F6B78}, 2},
    {28, "SB_Transparent", F::StylesMoreForm, "MMS_StyleTransparent", "Transparent", G::Dark,
     {0x3A3F44, 0x30353A, 0xEEF1F4, 0x4A5057, 0x8A949E, 0x4E7FB0}, 10},
    {29, "SB_Vapor", F::StylesPremiumForm, "MMS_StyleVapor", "Vapor", G::Dark,
     {0x262A36, 0x1C1F29, 0xE2E6F2, 0x363B4C, 0x7B8FD6, 0x5466B0}, 8},
    {30, "SB_Wedgewood", F::StylesMoreForm, "MMS_StyleWedgewood", "Wedgewood", G::Light,
     {0xE7EDF3, 0xFFFFFF, 0x22303F, 0xCFDBE7, 0x4E7FA6, 0x4E7FA6}, 4},
    {31, "SB_WhiteSmoke", F::StylesForm, "MMS_StyleWhiteSmoke", "White Smoke", G::Light,
     {0xF5F5F5, 0xFFFFFF, 0x202020, 0xEBEBEB, 0xC4C4C4, 0x3F72D8}, 3},
    {32, "SB_White", F::StylesMoreForm, "MMS_StyleWhiteTexture", "White Texture", G::Light,
     {0xFAFAF8, 0xFFFFFF, 0x2A2A2A, 0xF0F0EC, 0xCFCFC8, 0x5478A6}, 2},
    {39, "SB_Oxford", F::StylesMoreForm, "MMS_StyleOxfordBlue", "Oxford Blue", G::Dark,
     {0x1C2636, 0x141C29, 0xDCE3EE, 0x2A374D, 0x3E5C8A, 0x3E5C8A}, 3},
    {40, "SB_PattBlue", F::StylesForm, "MMS_StylePattBlue", "Pattern Blue", G::Light,
     {0xDCE6F2, 0xF5F9FD, 0x152640, 0xC3D4EA, 0x2F5F9E, 0x2F5F9E}, 4},
};

// Linearises one 0..255 sRGB channel: small values are divided by 12.92, the rest go through the
// 2.4 power curve; 0 gives 0 and 255 gives 1.
double Channel(unsigned Value) {
    const double c = Value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

// The reference points to a static table, so it stays valid for the whole run.
const std::vector<TStyleDefinition>& StyleTable() { return kStyles; }

// A linear search, because the numbers skip 20 to 23 and 33 to 38 and so cannot index the vector;
// the pointer refers into the static table. Example: 24 gives Radiant, 21 gives nullptr.
const TStyleDefinition* StyleOfNumber(int Number) {
    for (const TStyleDefinition& s : kStyles)
        if (s.Number == Number) return &s;
    return nullptr;
}

QStringList StyleMenuOrder(TStyleGroup Group) {
    // The submenus list the styles of the first two style forms first, then the premium ones.
    switch (Group) {
    case TStyleGroup::Light:
        // Each part is sorted by menu item name; the list holds all 14 Light entries of the table,
        // and Regal Blue is in neither list.
        return {"MMS_StyleAquaSlate", "MMS_StyleClearDay", "MMS_StyleLight", "MMS_StyleMalibu",
                "MMS_StylePattBlue", "MMS_StyleWedgewood", "MMS_StyleWhiteSmoke", "MMS_StyleWhiteTexture",
                "MMS_StyleCopper", "MMS_StyleCoralDark", "MMS_StyleDiamond", "MMS_StyleEmeraldDark",
                "MMS_StyleRadiant", "MMS_StyleSterling"};
    case TStyleGroup::Dark:
        // Each part is sorted by menu item name; the list holds all 16 Dark entries of the table.
        return {"MMS_StyleAir", "MMS_StyleAmakrits", "MMS_StyleAquaGraphite", "MMS_StyleBlackPearl",
                "MMS_StyleBlend", "MMS_StyleDark", "MMS_StyleGolden", "MMS_StyleMadiDark",
                "MMS_StyleOxfordBlue", "MMS_StyleRuby", "MMS_StyleTransparent", "MMS_StyleCopperDark",
                "MMS_StyleCoralCrystal", "MMS_StyleEmeraldCrystal", "MMS_StyleJet", "MMS_StyleVapor"};
    // A value outside the enum also falls through to the empty list below.
    case TStyleGroup::None: break;
    }
    return {};
}

// The factor is (ScaleIndex + 1) / 2 for 0 to 3; any other index yields nullopt, so the caller
// decides what happens then.
std::optional<double> ScaleFactorOfIndex(int ScaleIndex) {
    switch (ScaleIndex) {
    case 0: return 0.5;
    case 1: return 1.0;
    case 2: return 1.5;
    case 3: return 2.0;
    default: return std::nullopt;
    }
}

// The three weights add up to 1, so 0xFFFFFF gives 1 and 0x000000 gives 0; bits above 23 are
// masked off and ignored.
double RelativeLuminance(unsigned Rgb) {
    return 0.2126 * Channel((Rgb >> 16) & 0xFF) + 0.7152 * Channel((Rgb >> 8) & 0xFF) + 0.0722 * Channel(Rgb & 0xFF);
}

// The lighter colour goes on top whatever the argument order, so the ratio is symmetric and never
// below 1, and the 0.05 keeps black from dividing by zero. Black and white give 1.05 / 0.05 = 21;
// equal colours give 1.
double ContrastRatio(unsigned Rgb1, unsigned Rgb2) {
    const double a = RelativeLuminance(Rgb1);
    const double b = RelativeLuminance(Rgb2);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
