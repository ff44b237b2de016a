// The setup tool's disc work: the image check, the install's one pass of copying and hashing,
// and the hash-only pass of a reinstall from the installed image beside the system's sha1sum
// over the same file, on synthetic images in the system's temporary folder (mostly page cache).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "setup/image_check.h"
#include "setup/install.h"
#include "setup/state.h"
#include "tests/setup/setup_fixtures.h"

namespace {

struct Scratch {
    QTemporaryDir dir;
    QString image;
    // in_place: the image is the installed disc/game.iso itself.
    explicit Scratch(uint64_t padding, int layout = 0, bool in_place = false)
        : image(dir.path() + (in_place ? "/install/disc/game.iso" : "/image.iso")) {
        if (in_place) QDir().mkpath(dir.path() + "/install/disc");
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

// Reinstalling from the installed image: the executable is written again and the image only
// hashed, the tool's hash-only pass.
void BM_HashInstalledImage(benchmark::State& state) {
    Scratch scratch((uint64_t)state.range(0) << 20, 0, true);
    const setup::ImageCheck check = setup::check_image(scratch.image);
    for (auto _ : state) {
        QByteArray digest;
        const QString error = setup::install_image(scratch.image, check, &digest, [](qint64, qint64) {});
        if (!error.isEmpty()) state.SkipWithError(error.toUtf8().constData());
        benchmark::DoNotOptimize(digest.data());
    }
    state.SetBytesProcessed(state.iterations() * check.image_size);
}
BENCHMARK(BM_HashInstalledImage)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick of the pass above: the system's sha1sum over an image of the same size.
void BM_Sha1sumTool(benchmark::State& state) {
    Scratch scratch((uint64_t)state.range(0) << 20, 0, true);
    const std::string command = "sha1sum '" + scratch.image.toStdString() + "' 2>/dev/null";
    for (auto _ : state) {
        FILE* tool = popen(command.c_str(), "r");
        char line[256] = {};
        const bool read = tool && fgets(line, sizeof line, tool) != nullptr;
        const int status = tool ? pclose(tool) : -1;
        if (!read || status != 0) {
            state.SkipWithError("sha1sum did not run");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)QFileInfo(scratch.image).size());
}
BENCHMARK(BM_Sha1sumTool)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
