/*
 * Wraps libarchive to write zip archives into a caller's QIODevice and to read zip archives from a
 * file, one entry at a time. Each add call on the writer runs beginEntry, writeData and endEntry
 * for one entry, and finish then closes the archive; every failure goes through fail and becomes a
 * std::runtime_error. The reader opens the file in its constructor, and callers then alternate
 * next() with readData or readAll for the current entry. m_current keeps the last entry name for
 * error texts, and every fault of the reader becomes a BundleError. Both destructors free the
 * libarchive handle.
 */
#include "features/bundle/domain/bundle_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDateTime>
#include <QFile>
#include <QIODevice>
#include <stdexcept>

#include "features/bundle/domain/bundle_error.h"

namespace vantrel {

namespace {

// 64 KiB. It is the buffer size for copying a file in addFile and for reading an entry in
// readData.
constexpr qint64 kChunk = qint64{64} * 1024;

// libarchive's write callback. client is the &m_device given to archive_write_open2. A short write
// returns -1, so libarchive sees a failure and the lost bytes are never ignored; for example, a
// length of 4096 with only 1000 bytes written gives -1.
la_ssize_t writeToDevice(archive*, void* client, const void* buffer, size_t length) {
    auto* device = static_cast<QIODevice*>(client);
    const qint64 written = device->write(static_cast<const char*>(buffer), qint64(length));
    if (written != qint64(length)) return -1;
    return la_ssize_t(written);
}

// Falls back to fixed text when libarchive has no error string to give.
QString reasonOf(archive* a) {
    const char* text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown archive error");
}

// Lets a unique_ptr free an archive_entry, so the entry in beginEntry is released even when fail
// throws.
struct EntryDeleter {
    void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};

}  // namespace

// ---- writing -------------------------------------------------------------------------------

BundleArchiveWriter::BundleArchiveWriter(QIODevice& device) : m_device(device) {
    // A null handle is refused here, before fail, because fail reads m_archive.
    m_archive = archive_write_new();
    if (!m_archive) throw std::runtime_error("cannot start an archive");
    // Only the hdrcharset option is allowed to come back as a warning; the other settings must
    // return ARCHIVE_OK. Setting 1 byte in the last block keeps libarchive from padding the end of
    // the output to a block size.
    if (archive_write_set_format_zip(m_archive) != ARCHIVE_OK ||
        archive_write_zip_set_compression_deflate(m_archive) != ARCHIVE_OK ||
        archive_write_set_option(m_archive, "zip", "hdrcharset", "UTF-8") < ARCHIVE_WARN ||
        archive_write_set_bytes_in_last_block(m_archive, 1) != ARCHIVE_OK) {
        fail(QStringLiteral("cannot set up the zip format"));
    }
    // &m_device is the client data that writeToDevice casts back. No open, close or free callbacks
    // are given, so the device stays opened, closed and owned by the caller.
    if (archive_write_open2(m_archive, &m_device, nullptr, &writeToDevice, nullptr, nullptr) !=
        ARCHIVE_OK) {
        fail(QStringLiteral("cannot start writing"));
    }
}

// Frees the handle whether or not finish ran.
BundleArchiveWriter::~BundleArchiveWriter() {
    if (m_archive) archive_write_free(m_archive);
}

// Uses the device's error text in place of libarchive's whenever the device reports something
// other than Qt's default "Unknown error". For example, "cannot write data" with a full disk
// becomes "cannot write data: " followed by the device's out-of-space message.
void BundleArchiveWriter::fail(const QString& what) const {
    const QString device = m_device.errorString();
    QString reason = reasonOf(m_archive);
    if (!device.isEmpty() && device != QLatin1String("Unknown error")) reason = device;
    throw std::runtime_error((what + QStringLiteral(": ") + reason).toStdString());
}

// Directory entries get 0755 and size 0; regular files get 0644 and the size the caller states,
// which must match the bytes written afterwards. The mtime is the time of writing, not the source
// file's mtime.
void BundleArchiveWriter::beginEntry(const QString& name, bool directory, qint64 size) {
    std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
    const QByteArray utf8 = name.toUtf8();
    archive_entry_update_pathname_utf8(entry.get(), utf8.constData());
    archive_entry_set_filetype(entry.get(), directory ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry.get(), directory ? 0755 : 0644);
    archive_entry_set_size(entry.get(), directory ? 0 : size);
    archive_entry_set_mtime(entry.get(), QDateTime::currentSecsSinceEpoch(), 0);
    // Warnings are tolerated; only results below ARCHIVE_WARN throw.
    if (archive_write_header(m_archive, entry.get()) < ARCHIVE_WARN) {
        fail(QStringLiteral("cannot write the entry %1").arg(name));
    }
}

// Loops because archive_write_data may take fewer bytes than it was given. For example, 100000
// bytes could go in as 65536 and then 34464. A result of 0 or less throws, so the loop cannot spin
// forever.
void BundleArchiveWriter::writeData(const char* data, qint64 size) {
    while (size > 0) {
        const la_ssize_t written = archive_write_data(m_archive, data, size_t(size));
        if (written <= 0) fail(QStringLiteral("cannot write data"));
        data += written;
        size -= written;
    }
}

void BundleArchiveWriter::endEntry() {
    if (archive_write_finish_entry(m_archive) < ARCHIVE_WARN) {
        fail(QStringLiteral("cannot end an entry"));
    }
}

// The header size is bytes.size(), so the header and the data agree by construction.
void BundleArchiveWriter::addBytes(const QString& name, const QByteArray& bytes) {
    beginEntry(name, false, bytes.size());
    writeData(bytes.constData(), bytes.size());
    endEntry();
}

// The header states size before any byte is read, so the file must still hold exactly that many
// bytes. With size 100, a file that has grown to 150 reads 150 in one chunk: total passes 100, the
// loop breaks, and the mismatch throws. A file that has shrunk to 80 ends with total 80, which is
// not 100, and also throws.
void BundleArchiveWriter::addFile(const QString& name, const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(
            QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
    }
    beginEntry(name, false, size);
    QByteArray buffer(int(kChunk), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const qint64 got = file.read(buffer.data(), kChunk);
        if (got < 0) {
            throw std::runtime_error(
                QStringLiteral("cannot read %1: %2").arg(path, file.errorString()).toStdString());
        }
        if (got == 0) break;
        total += got;
        // Breaking before writeData keeps the archive from receiving more bytes than the header
        // states.
        if (total > size) break;
        writeData(buffer.constData(), got);
    }
    if (total != size) {
        throw std::runtime_error(
            QStringLiteral("%1 changed while it was being read").arg(path).toStdString());
    }
    endEntry();
}

// Adds a trailing '/', so "a/b" is written as "a/b/", the zip form of a folder name.
void BundleArchiveWriter::addDirectory(const QString& name) {
    beginEntry(name.endsWith(QLatin1Char('/')) ? name : name + QLatin1Char('/'), true, 0);
    endEntry();
}

// m_finished turns a second call into a no-op. archive_write_close writes the end of the zip.
void BundleArchiveWriter::finish() {
    if (m_finished) return;
    m_finished = true;
    if (archive_write_close(m_archive) != ARCHIVE_OK)
        fail(QStringLiteral("cannot end the archive"));
}

// ---- reading -------------------------------------------------------------------------------

BundleArchiveReader::BundleArchiveReader(const QString& path) : m_path(path) {
    m_archive = archive_read_new();
    if (!m_archive) throw std::runtime_error("cannot start reading an archive");
    // Only zip, read through its central directory: a cut-off file has none and is refused.
    archive_read_support_format_zip_seekable(m_archive);
#ifdef Q_OS_WIN
    // On Windows the path goes in as UTF-16 wide characters. Elsewhere, QFile::encodeName gives
    // the local 8-bit file-name encoding.
    const int rc = archive_read_open_filename_w(
        m_archive, reinterpret_cast<const wchar_t*>(path.utf16()), 64 * 1024);
#else
    const int rc = archive_read_open_filename(m_archive, QFile::encodeName(path).constData(),
                                              size_t{64} * 1024);
#endif
    // The handle is freed and nulled here because a constructor that throws never reaches the
    // destructor.
    if (rc != ARCHIVE_OK) {
        const QString reason = reasonOf(m_archive);
        archive_read_free(m_archive);
        m_archive = nullptr;
        throw BundleError(
            QStringLiteral("%1 is not a Vantrel bundle, or it is damaged or cut off (%2)")
                .arg(path, reason));
    }
}

BundleArchiveReader::~BundleArchiveReader() {
    if (m_archive) archive_read_free(m_archive);
}

void BundleArchiveReader::fail(const QString& what) const {
    throw BundleError(
        QStringLiteral("%1 is damaged or cut off: %2 (%3)").arg(m_path, what, reasonOf(m_archive)));
}

// Returns false only at ARCHIVE_EOF; warnings are accepted. The error text names the entry read
// before the failing one, or says "first entry" when none has been read yet. m_current is set
// before the link, type and encryption checks, so their messages name the offending entry. entry
// is filled only once every check has passed.
bool BundleArchiveReader::next(Entry& entry) {
    archive_entry* header = nullptr;
    const int rc = archive_read_next_header(m_archive, &header);
    if (rc == ARCHIVE_EOF) return false;
    if (rc < ARCHIVE_WARN) {
        fail(m_current.isEmpty() ? QStringLiteral("cannot read its first entry")
                                 : QStringLiteral("cannot read the entry after %1").arg(m_current));
    }
    const char* name = archive_entry_pathname_utf8(header);
    if (!name || !*name) throw BundleError(QStringLiteral("an entry has no readable name"));
    m_current = QString::fromUtf8(name);
    if (archive_entry_hardlink(header) || archive_entry_symlink(header)) {
        throw BundleError(QStringLiteral("the entry %1 is a link").arg(m_current));
    }
    const auto type = archive_entry_filetype(header);
    if (type != AE_IFREG && type != AE_IFDIR) {
        throw BundleError(
            QStringLiteral("the entry %1 is not a file or a folder (a link or a device)")
                .arg(m_current));
    }
    if (archive_entry_is_encrypted(header)) {
        throw BundleError(QStringLiteral("the entry %1 is encrypted").arg(m_current));
    }
    entry.name = m_current;
    entry.directory = type == AE_IFDIR;
    entry.statedSize = archive_entry_size_is_set(header) ? archive_entry_size(header) : -1;
    return true;
}

// Each call asks for at most limit + 1 - total bytes. With limit 100, the first request is
// min(65536, 101) = 101. A 150-byte entry returns 101 bytes, total 101 > 100, and it throws before
// sink sees anything. A 100-byte entry returns 100 bytes, then a request of 1 gets 0, and the
// result is 100. With an empty sink the data is read and dropped, but still counted.
qint64 BundleArchiveReader::readData(qint64 limit,
                                     const std::function<void(const char*, qint64)>& sink) {
    QByteArray buffer(int(kChunk), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        // Never more than one byte past the limit: that byte is enough to know.
        const qint64 want = std::min<qint64>(kChunk, limit + 1 - total);
        const la_ssize_t got = archive_read_data(m_archive, buffer.data(), size_t(want));
        if (got < 0) fail(QStringLiteral("cannot read the entry %1").arg(m_current));
        if (got == 0) break;
        total += got;
        if (total > limit) {
            throw BundleError(
                QStringLiteral("the entry %1 is bigger than the bundle's manifest says (%2 bytes)")
                    .arg(m_current)
                    .arg(limit));
        }
        if (sink) sink(buffer.constData(), got);
    }
    return total;
}

// Appends every piece in order; throws as readData does when the entry exceeds limit.
QByteArray BundleArchiveReader::readAll(qint64 limit) {
    QByteArray bytes;
    readData(limit, [&](const char* data, qint64 size) { bytes.append(data, size); });
    return bytes;
}

}  // namespace vantrel
