/*
 * Chooses colours by measuring contrast rather than by fixed light and dark tables. A wanted
 * colour is blended in twenty steps toward a stronger one, and the first blend whose contrast
 * ratio is high enough wins. The palette functions differ in what they hold fixed and in which
 * direction they blend. GrPaneTextColor() uses this only for colours still at their defaults.
 */
#include "grlib/ui/GrPaneColors.h"

#include <algorithm>
#include <cmath>

#include "grlib/GrFontAndColor.h"
#include "grlib/ui/GrPaneFont.h"

namespace {

double Linear(double channel)
{
    // Undoes the sRGB curve for a channel in 0..1, since luminance adds up only in linear light:
    // 0.5 becomes about 0.214.
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor Mix(const QColor& from, const QColor& to, double share)
{
    // A share of 0 gives `from`, 1 gives `to`; alpha is not carried over.
    auto channel = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

bool IsDark(const QColor& color)
{
    return color.lightness() < 128;
}

}  // namespace

double GrRelativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double GrContrastRatio(const QColor& a, const QColor& b)
{
    const double la = GrRelativeLuminance(a);
    const double lb = GrRelativeLuminance(b);
    // The order of the arguments does not matter, and the 0.05 keeps black from dividing by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor GrReadableOn(const QColor& background, const QColor& text, const QColor& wanted)
{
    // Small steps keep as much of the wanted hue as reading allows.
    for (int step = 0; step <= 20; ++step) {
        // Step 0 is `wanted` itself, so a colour that already reads comes back unchanged; step 20
        // is `text`.
        const QColor candidate = Mix(wanted, text, step / 20.0);
        if (GrContrastRatio(candidate, background) >= kGrReadableContrast)
            return candidate;
    }
    // Reached when even `text` falls short of the contrast, so callers cannot count on 4.5.
    return text;
}

QColor GrCurrentTabMark(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor button = palette.color(QPalette::Button);
    const QColor highlight = palette.color(QPalette::Highlight);
    const QColor away = IsDark(base) ? QColor(Qt::white) : QColor(Qt::black);
    for (int step = 0; step <= 20; ++step) {
        const QColor candidate = Mix(highlight, away, step / 20.0);
        // Both neighbours have to pass for the same candidate. With GrDarkPalette(), step 5
        // reaches only about 2.7 against Button; step 6, a share of 0.3, reaches about 3.05 and is
        // taken.
        if (GrContrastRatio(candidate, base) >= kGrDistinctContrast &&
            GrContrastRatio(candidate, button) >= kGrDistinctContrast)
            return candidate;
    }
    return away;
}

QColor GrHighlightRed(const QPalette& palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor red = IsDark(base) ? QColor(255, 110, 110) : QColor(200, 0, 0);
    return GrReadableOn(base, palette.color(QPalette::Text), red);
}

GrSelectionColors GrReadableSelection(const QPalette& palette)
{
    const QColor text = palette.color(QPalette::HighlightedText);
    const QColor away = IsDark(text) ? QColor(Qt::white) : QColor(Qt::black);
    // The roles are swapped here: the text stays fixed as the colour to contrast with, and the
    // highlight moves away from it. White text on (38, 79, 120) has a ratio of about 8.5, so that
    // highlight stays as it is.
    return {text, GrReadableOn(text, away, palette.color(QPalette::Highlight))};
}

QColor GrPaneTextColor(const QPalette& palette, const GrFontAndColor& settings, int index)
{
    const GrColorRef chosen = settings.GetColor(index);
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    // A chosen colour equal to the default cannot be told from an unset one, so it follows the
    // palette too.
    if (index == 2 && settings.HasColor(2))
        return chosen == GrFontAndColor::kDefaultHighlight ? GrHighlightRed(palette) : GrToQColor(chosen);
    // The grey is the text moved 45% toward the base: 222 over 30 gives 136, which reads at about
    // 4.7 and is kept.
    if (index == 3 && settings.HasColor(3))
        return chosen == GrFontAndColor::kDefaultMixed ? GrReadableOn(base, text, Mix(text, base, 0.45))
                                                       : GrToQColor(chosen);
    // Other indexes, and a 2 or 3 the settings have no colour for, fall back to the normal colour.
    const GrColorRef normal = settings.GetColor(1);
    return normal == GrFontAndColor::kDefaultNormal ? text : GrToQColor(normal);
}

QPalette GrDarkPalette()
{
    const QColor window(45, 45, 48);
    const QColor base(30, 30, 32);
    const QColor text(222, 222, 222);
    QPalette dark(window);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, QColor(40, 40, 43));
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, QColor(55, 55, 58));
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::white);
    dark.setColor(QPalette::ToolTipBase, QColor(60, 60, 63));
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    dark.setColor(QPalette::Highlight, QColor(38, 79, 120));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Link, QColor(110, 170, 255));
    dark.setColor(QPalette::Light, QColor(80, 80, 84));
    dark.setColor(QPalette::Midlight, QColor(65, 65, 68));
    dark.setColor(QPalette::Mid, QColor(70, 70, 74));
    dark.setColor(QPalette::Dark, QColor(20, 20, 22));
    dark.setColor(QPalette::Shadow, Qt::black);
    // Has to come after the calls above, which set a role for all colour groups and would
    // overwrite the disabled grey.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(QPalette::Disabled, role, QColor(130, 130, 130));
    return dark;
}
