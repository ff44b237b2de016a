// The setup tool's disc work: the image check, and the install's one pass of copying and
// hashing, on synthetic images in the system's temporary folder (mostly page cache).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "setup/image_check.h"
#include "setup/install.h"
#include "setup/state.h"
#include "tests/setup/setup_fixtures.h"

namespace {

struct Scratch {
    QTemporaryDir dir;
    QString image;
    explicit Scratch(uint64_t padding, int layout = 0) : image(dir.path() + "/image.iso") {
        setup_fixtures::ImageSpec spec;
        spec.padding_bytes = padding;
        spec.layout = layout;
        setup_fixtures::write_file(image.toStdString(), setup_fixtures::build_image(spec));
        setup::install_dir = dir.path() + "/install";
    }
};

void BM_CheckImage(benchmark::State& state) {
    Scratch scratch(0, (int)state.range(0));
    for (auto _ : state) {
        const setup::ImageCheck check = setup::check_image(scratch.image);
        if (!check.ok) state.SkipWithError("image refused");
        benchmark::DoNotOptimize(check.executable.data());
    }
}
BENCHMARK(BM_CheckImage)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_InstallImage(benchmark::State& state) {
    Scratch scratch((uint64_t)state.range(0) << 20);
    const setup::ImageCheck check = setup::check_image(scratch.image);
    for (auto _ : state) {
        QByteArray digest;
        const QString error = setup::install_image(scratch.image, check, &digest, [](qint64, qint64) {});
        if (!error.isEmpty()) state.SkipWithError(error.toUtf8().constData());
    }
    state.SetBytesProcessed(state.iterations() * check.image_size);
}
BENCHMARK(BM_InstallImage)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
