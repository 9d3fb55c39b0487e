// Feeds every file of the given files and folders to the fuzz entry once; for ctest, without
// libFuzzer.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {
// Returns false only when the file cannot be opened; the entry itself aborts on a broken
// invariant, so its return value is ignored.
bool replay(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                           static_cast<std::size_t>(bytes.size()));
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    // Called before any path is read, as libFuzzer would do.
    LLVMFuzzerInitialize(&argc, &argv);
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        // Folders are walked recursively and only their files are replayed; the first unreadable
        // file stops the run with exit code 1.
        if (QFileInfo(path).isDir()) {
            QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                if (!replay(it.next())) return 1;
                ++count;
            }
        } else {
            if (!replay(path)) return 1;
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    // Exits with 1 when nothing was replayed, so an empty corpus fails the test.
    return count > 0 ? 0 : 1;
}
