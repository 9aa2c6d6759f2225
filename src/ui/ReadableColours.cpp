#include "ui/ReadableColours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

bool reads(const QColor &text, const QColor &back)
{
    return contrastRatio(text, back) >= kReadableContrast;
}

QColor mixed(const QColor &from, const QColor &to, int step, int steps)
{
    auto channel = [&](int a, int b) { return a + int(std::lround(double(b - a) * step / steps)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                  channel(from.blue(), to.blue()));
}

} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

namespace {

QColor chooseText(const QColor &back, const QColor &design, const QColor &role)
{
    if (reads(design, back))
        return design.toRgb();
    if (reads(role, back))
        return role.toRgb();
    // One of black and white always reads (at least 4.58:1); the first mix
    // that reads keeps as much of the role's hue as it can. Mixing may pass
    // through the back's own lightness on the way, so every step is tried.
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor end = contrastRatio(black, back) >= contrastRatio(white, back) ? black : white;
    const QColor from = role.toRgb();
    constexpr int steps = 256;
    for (int step = 1; step < steps; ++step) {
        const QColor c = mixed(from, end, step, steps);
        if (reads(c, back))
            return c;
    }
    return end;
}

} // namespace

QColor readableText(const QColor &back, const QColor &design, const QColor &role)
{
    // Panels ask on every change they show, nearly always the same few
    // questions; a mix costs a few hundred tries.
    struct Known {
        QRgb back, design, role;
        QColor text;
    };
    thread_local std::array<Known, 8> known{};
    thread_local std::size_t next = 0;
    const QRgb b = back.rgb(), d = design.rgb(), r = role.rgb();
    for (const Known &k : known)
        if (k.text.isValid() && k.back == b && k.design == d && k.role == r)
            return k.text;
    const QColor text = chooseText(back, design, role);
    known[next] = Known{b, d, r, text};
    next = (next + 1) % known.size();
    return text;
}
