// Measures the archive work of a write on a 32 MiB archive of realistic members (PCM tones,
// motion tables, incompressible packed audio): GzipFile compression and in-place inflation, and
// OdaArchive load and write. Each figure is printed beside the gzip command doing the same work on
// the same bytes in the same run, with the ratio ours / gzip; the peers libdeflate-gzip and
// `pigz -p 2` (both cores) stand beside gzip the same way. Every figure is the best of a few runs.
//
// Usage: archive_bench [runs] (default 3)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "Timing.h"
#include "engine/GzipFile.h"
#include "engine/OdaArchive.h"
#include "support/ArchiveBuilder.h"
#include "support/SampleContent.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kArchiveBytes = 32u << 20;

int runs = 3;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "archive_bench: %s\n", what.c_str());
    std::exit(1);
}

// The best time in milliseconds of `runs` runs of `work`, each after an untimed `prepare`.
double BestMs(const std::function<void()>& prepare, const std::function<void()>& work) {
    return tw::bench::BestMs(runs, prepare, work);
}

void Shell(const std::string& command) {
    if (std::system(command.c_str()) != 0) Fail("command failed: " + command);
}

std::string Quoted(const fs::path& path) {
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

void Copy(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

void Row(const char* work, double ours, const char* gzipWork, double gzip, const char* target = "") {
    std::printf("%-34s %9.1f ms   %-8s %9.1f ms   %5.2fx%s\n", work, ours, gzipWork, gzip, ours / gzip, target);
}

// The time of `command` on the plain or the compressed archive, best of the runs.
double CommandMs(const std::string& command) {
    return BestMs([] {}, [&] { Shell(command); });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) runs = std::max(1, std::atoi(argv[1]));
    tw::test::TempDir dir;
    const fs::path plain = dir / "AUDIO.ODA";
    const auto members = tw::test::SampleMembers(kArchiveBytes, 2024);
    const std::string archiveBytes = tw::test::MakeOdaArchive(members);
    tw::test::WriteFile(plain, archiveBytes);
    const fs::path work = dir / "WORK.ODA";
    const fs::path gzipOut = dir / "gzip.out";
    const fs::path peerOut = dir / "peer.out";

    // gzip -6 and GzipFile::Compress on the same plain archive.
    tw::GzipFile gzip;
    fs::path gzPath;
    const double compress = BestMs([&] { Copy(plain, work); }, [&] {
        if (!gzip.Compress(work, gzPath)) Fail("Compress failed");
    });
    const double gzipCompress = CommandMs("gzip -6 -c " + Quoted(plain) + " > " + Quoted(gzipOut));
    const double libdeflateCompress = CommandMs("libdeflate-gzip -6 -c " + Quoted(plain) + " > " + Quoted(peerOut));
    const double pigzCompress = CommandMs("pigz -p 2 -6 -c " + Quoted(plain) + " > " + Quoted(peerOut));
    const fs::path compressed = dir / "AUDIO.ODA.gz";
    Copy(gzPath, compressed);
    const auto oursSize = fs::file_size(compressed);
    const auto gzipSize = fs::file_size(gzipOut);

    // gzip -d and GzipFile::InflateInPlace on the same gzip file.
    const double inflate = BestMs([&] { Copy(compressed, work); }, [&] {
        if (!tw::GzipFile::InflateInPlace(work)) Fail("InflateInPlace failed");
    });
    if (tw::test::ReadFile(work) != archiveBytes) Fail("inflated archive differs");
    const double gzipInflate = CommandMs("gzip -d -c " + Quoted(compressed) + " > " + Quoted(gzipOut));
    const double libdeflateInflate = CommandMs("libdeflate-gzip -d -c " + Quoted(compressed) + " > " + Quoted(peerOut));
    const double pigzInflate = CommandMs("pigz -p 2 -d -c " + Quoted(compressed) + " > " + Quoted(peerOut));

    // OdaArchive::Load of the gzip form (inflation in place, then reading) and of the plain form.
    const double loadGzip = BestMs([&] { Copy(compressed, work); }, [&] {
        tw::OdaArchive archive;
        if (archive.Load(work) != 0) Fail("Load of the gzip archive failed");
    });
    const double loadPlain = BestMs([&] { Copy(plain, work); }, [&] {
        tw::OdaArchive archive;
        if (archive.Load(work) != 0) Fail("Load of the plain archive failed");
    });

    // OdaArchive::Write alone, and followed by compression as the staging of an archive does.
    tw::OdaArchive loaded;
    if (loaded.Load(plain) != 0) Fail("Load failed");
    const fs::path written = dir / "NEW.ODA";
    const double write = BestMs([] {}, [&] {
        if (loaded.Write(written) != 0) Fail("Write failed");
    });
    if (tw::test::ReadFile(written) != archiveBytes) Fail("written archive differs");
    const double writeCompress = BestMs([] {}, [&] {
        if (loaded.Write(written) != 0 || !gzip.Compress(written, gzPath)) Fail("Write and Compress failed");
    });

    std::printf("archive: %zu members, %zu bytes; gzip file: ours %llu bytes, gzip -6 %llu bytes; best of %d runs\n",
                members.size(), archiveBytes.size(), static_cast<unsigned long long>(oursSize),
                static_cast<unsigned long long>(gzipSize), runs);
    Row("GzipFile::Compress", compress, "gzip -6", gzipCompress, "   (target: at most 0.35x)");
    Row("  peer: libdeflate-gzip -6", libdeflateCompress, "gzip -6", gzipCompress);
    Row("  peer: pigz -p 2 -6", pigzCompress, "gzip -6", gzipCompress);
    Row("GzipFile::InflateInPlace", inflate, "gzip -d", gzipInflate, "   (target: at most 0.4x)");
    Row("  peer: libdeflate-gzip -d", libdeflateInflate, "gzip -d", gzipInflate);
    Row("  peer: pigz -p 2 -d", pigzInflate, "gzip -d", gzipInflate);
    Row("OdaArchive::Load (gzip file)", loadGzip, "gzip -d", gzipInflate);
    Row("OdaArchive::Load (plain file)", loadPlain, "gzip -d", gzipInflate);
    Row("OdaArchive::Write", write, "gzip -6", gzipCompress);
    Row("OdaArchive::Write + Compress", writeCompress, "gzip -6", gzipCompress);
    return 0;
}
