/*
 * Paints the header back to front: sky, glow, field stars, constellation, text and a bottom rule.
 * The scenery is placed by fractions of the widget's size, so it stretches on a resize, while
 * text, dots and star radii keep fixed pixel sizes. paintEvent owns the generator state and passes
 * it through next_banner_star for each field star.
 */
#include "setup/banner.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "setup/state.h"

namespace setup {

const char* const tool_version = "v0.2.9";

namespace {

const QColor kGold(0xd9, 0xb4, 0x4a);
const QColor kPaleGold(0xf2, 0xd4, 0x73);

QColor with_alpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

struct Fraction {
    double x, y;
};

const Fraction kConstellation[8] = {{0.70, 0.30}, {0.80, 0.27}, {0.82, 0.55}, {0.71, 0.58},
                                    {0.62, 0.70}, {0.55, 0.62}, {0.88, 0.18}, {0.93, 0.36}};
// Each pair indexes kConstellation, so reordering the stars there means renumbering here: {2, 7}
// joins (0.82, 0.55) to (0.93, 0.36).
const int kLines[8][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {3, 4}, {4, 5}, {1, 6}, {2, 7}};

// The unsigned multiplication wraps modulo 2^32. Dropping the low 8 bits leaves 24, so the result
// is at least 0 and below 1: state 0 becomes 1013904223, shifted to 3960563, giving about 0.236.
double next_fraction(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return (double)(state >> 8) / 16777216.0;
}

}  // namespace

// Takes four draws per star in a fixed order; adding or swapping one changes the field. The radius
// runs from 0.4 to just under 1.5, and alpha from 60 to 209 because the cast truncates.
BannerStar next_banner_star(uint32_t& state, double w, double h) {
    const double u1 = next_fraction(state), u2 = next_fraction(state);
    const double u3 = next_fraction(state), u4 = next_fraction(state);
    return {u1 * w, u2 * h, u3 * 1.1 + 0.4, (int)(u4 * 150 + 60)};
}

void Banner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();

    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0, QColor(0x22, 0x1c, 0x5c));
    sky.setColorAt(0.55, QColor(0x14, 0x12, 0x38));
    sky.setColorAt(1, QColor(0x0f, 0x0e, 0x24));
    painter.fillRect(rect(), sky);

    QRadialGradient glow(QPointF(0.8 * w, 0.35 * h), 1.1 * h);
    glow.setColorAt(0, with_alpha(kGold, 70));
    glow.setColorAt(1, with_alpha(kGold, 0));
    painter.fillRect(rect(), glow);

    uint32_t state = banner_star_seed;
    for (int i = 0; i < banner_star_count; ++i) {
        const BannerStar s = next_banner_star(state, w, h);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, s.alpha));
        painter.drawEllipse(QRectF(s.x - s.radius, s.y - s.radius, 2 * s.radius, 2 * s.radius));
    }

    auto point = [&](int i) { return QPointF(kConstellation[i].x * w, kConstellation[i].y * h); };
    painter.setPen(QPen(with_alpha(kGold, 110), 1.2));
    for (const auto& line : kLines) painter.drawLine(point(line[0]), point(line[1]));

    for (int i = 0; i < 8; ++i) {
        const QPointF c = point(i);
        QRadialGradient star(c, 7);
        star.setColorAt(0, QColor(0xff, 0xf1, 0xc2));
        star.setColorAt(0.35, with_alpha(kPaleGold, 200));
        star.setColorAt(1, with_alpha(kPaleGold, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(star);
        painter.drawEllipse(QRectF(c.x() - 7, c.y() - 7, 14, 14));
    }

    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    QFont title = font();
    title.setPixelSize(34);
    title.setWeight(QFont::Bold);
    title.setLetterSpacing(QFont::PercentageSpacing, 108);
    painter.setFont(title);
    // The star loop left the painter without a pen, and text is not drawn without one.
    painter.setPen(kGold);
    painter.drawText(QRectF(28, 30, w, 44), flags, "ASTREON");

    QFont second = font();
    second.setPixelSize(16);
    second.setLetterSpacing(QFont::PercentageSpacing, 125);
    painter.setFont(second);
    painter.setPen(QColor(0xe4, 0xe1, 0xf5));
    painter.drawText(QRectF(30, 76, w, 24), flags, QString::fromUtf8("THE NOCTHAR  \u00b7  PC PORT"));

    QFont version = font();
    version.setPixelSize(12);
    painter.setFont(version);
    painter.setPen(QColor(0x8f, 0x8b, 0xbd));
    painter.drawText(QRectF(30, 104, w, 20), flags,
                     pick_text("Setup  \u00b7  version %1", "Instalador  \u00b7  versão %1").arg(tool_version));

    painter.setPen(QPen(with_alpha(kGold, 90), 1));
    // Half a pixel up centres the line on the last pixel row: at height 140, y = 139.5 covers 139
    // to 140.
    painter.drawLine(QPointF(0, h - 0.5), QPointF(w, h - 0.5));
    painter.end();
}

}  // namespace setup
