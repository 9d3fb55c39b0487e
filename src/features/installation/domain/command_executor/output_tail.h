#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace vantrel {

/// The last bytes a program wrote, kept in a fixed ring as they arrive: however much the
/// program writes, only the tail is held, and no more memory than that is ever used.
class OutputTail {
public:
    /// How much of a command's output is kept: its last 64 KiB.
    static constexpr qsizetype kDefaultCapacity = qsizetype{64} * 1024;

    explicit OutputTail(qsizetype capacity = kDefaultCapacity);

    /// Adds bytes at the end; what falls out of the ring is dropped.
    void append(const char* data, qsizetype size);
    void append(const QByteArray& bytes) { append(bytes.constData(), bytes.size()); }

    /// How many bytes were written in all, kept or not.
    [[nodiscard]] qint64 totalBytes() const { return m_total; }
    /// The kept bytes, oldest first.
    [[nodiscard]] QByteArray bytes() const;
    /// The kept bytes as text: UTF-8 (on Windows the system code page), beginning at the first
    /// whole character when the cut fell inside one.
    [[nodiscard]] QString text() const;

    /// `bytes` decoded as the output of a program is, the first incomplete character dropped
    /// when `cut` says the bytes are the end of a longer output.
    [[nodiscard]] static QString decode(const QByteArray& bytes, bool cut);

private:
    QByteArray m_ring;
    qsizetype m_capacity;
    qsizetype m_start = 0;  ///< index of the oldest kept byte
    qsizetype m_size = 0;   ///< bytes kept
    qint64 m_total = 0;
};

}  // namespace vantrel

class QProcess;

namespace vantrel {

/// Keeps the tail of what a process writes on its read channel, reading it as it arrives so
/// that the process never blocks on a full pipe. Made before the process starts; the process
/// must outlive it.
class ProcessOutputReader {
public:
    explicit ProcessOutputReader(QProcess& process,
                                 qsizetype capacity = OutputTail::kDefaultCapacity);
    ~ProcessOutputReader();
    ProcessOutputReader(const ProcessOutputReader&) = delete;
    ProcessOutputReader& operator=(const ProcessOutputReader&) = delete;

    /// Reads what is waiting now (call once more after the process has ended).
    void readAvailable();
    [[nodiscard]] const OutputTail& tail() const { return m_tail; }

private:
    QProcess& m_process;
    OutputTail m_tail;
    QByteArray m_buffer;
    QMetaObject::Connection m_connection;
};

}  // namespace vantrel
