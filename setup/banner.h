// The painted header of the main window: a night sky, a fixed field of stars, a gold
// constellation, the title and the version. It holds no state: every paint draws the same
// picture for the same size.
#pragma once
#include <QWidget>
#include <cstdint>

namespace setup {

class Banner : public QWidget {
public:
    Banner() = default;
    ~Banner() override = default;

protected:
    void paintEvent(QPaintEvent* event) override;
};

struct BannerStar {
    double x, y, radius;
    int alpha;
};

constexpr uint32_t banner_star_seed = 388817;
constexpr int banner_star_count = 90;

// The next field star for a banner of width w and height h, advancing the generator state.
BannerStar next_banner_star(uint32_t& state, double w, double h);

extern const char* const tool_version;  // "v0.2.9"

}  // namespace setup
