#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

struct archive;
class QIODevice;

namespace vantrel {

/// Writes a zip archive into an open device through libarchive. Entry names are UTF-8 with
/// "/" between folders. Errors (of libarchive or of the device) are thrown as
/// std::runtime_error with libarchive's reason.
class BundleArchiveWriter {
public:
    /// The device stays owned by the caller and must outlive the writer.
    explicit BundleArchiveWriter(QIODevice& device);
    ~BundleArchiveWriter();
    BundleArchiveWriter(const BundleArchiveWriter&) = delete;
    BundleArchiveWriter& operator=(const BundleArchiveWriter&) = delete;

    void addBytes(const QString& name, const QByteArray& bytes);
    /// The file at path, which must hold exactly size bytes while it is read.
    void addFile(const QString& name, const QString& path, qint64 size);
    void addDirectory(const QString& name);
    /// Writes the archive's end; nothing may be added afterwards.
    void finish();

private:
    void beginEntry(const QString& name, bool directory, qint64 size);
    void writeData(const char* data, qint64 size);
    void endEntry();
    [[noreturn]] void fail(const QString& what) const;

    QIODevice& m_device;
    archive* m_archive = nullptr;
    bool m_finished = false;
};

/// Reads a zip archive entry by entry, refusing what a bundle never holds: links, devices,
/// encrypted or unnamed entries. Every fault of the archive is a BundleError.
class BundleArchiveReader {
public:
    struct Entry {
        QString name;
        bool directory = false;
        /// The size the archive states, or -1 when it states none.
        qint64 statedSize = -1;
    };

    explicit BundleArchiveReader(const QString& path);
    ~BundleArchiveReader();
    BundleArchiveReader(const BundleArchiveReader&) = delete;
    BundleArchiveReader& operator=(const BundleArchiveReader&) = delete;

    /// The next entry's header, or false at the archive's end.
    bool next(Entry& entry);
    /// The current entry's data, handed to sink in pieces, reading no more than limit + 1
    /// bytes: an entry longer than limit is refused as soon as that is known. Returns the size.
    qint64 readData(qint64 limit, const std::function<void(const char*, qint64)>& sink);
    /// The current entry's data whole, at most limit bytes.
    QByteArray readAll(qint64 limit);

private:
    [[noreturn]] void fail(const QString& what) const;

    QString m_path;
    archive* m_archive = nullptr;
    QString m_current;
};

}  // namespace vantrel
