#include "features/installation/domain/command_executor/output_tail.h"

#include <QProcess>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>

namespace vantrel {

OutputTail::OutputTail(qsizetype capacity) : m_capacity(std::max<qsizetype>(capacity, 1)) {}

void OutputTail::append(const char* data, qsizetype size) {
    if (size <= 0) return;
    m_total += size;
    if (m_ring.size() != m_capacity) m_ring.resize(m_capacity);
    char* ring = m_ring.data();
    if (size >= m_capacity) {
        std::memcpy(ring, data + (size - m_capacity), size_t(m_capacity));
        m_start = 0;
        m_size = m_capacity;
        return;
    }
    // Writes at the end of what is kept, wrapping round; the oldest bytes are overwritten.
    qsizetype end = (m_start + m_size) % m_capacity;
    const qsizetype first = std::min(size, m_capacity - end);
    std::memcpy(ring + end, data, size_t(first));
    std::memcpy(ring, data + first, size_t(size - first));
    const qsizetype kept = m_size + size;
    if (kept > m_capacity) {
        m_start = (m_start + (kept - m_capacity)) % m_capacity;
        m_size = m_capacity;
    } else {
        m_size = kept;
    }
}

QByteArray OutputTail::bytes() const {
    QByteArray out;
    if (m_size == 0) return out;
    out.resize(m_size);
    const qsizetype first = std::min(m_size, m_capacity - m_start);
    std::memcpy(out.data(), m_ring.constData() + m_start, size_t(first));
    std::memcpy(out.data() + first, m_ring.constData(), size_t(m_size - first));
    return out;
}

QString OutputTail::text() const {
    return decode(bytes(), m_total > m_size);
}

QString OutputTail::decode(const QByteArray& bytes, bool cut) {
#ifdef Q_OS_WIN
    QStringDecoder decoder(QStringDecoder::System);
    QString text = decoder.decode(bytes);
    // A code page character cut in two decodes as one replacement character at the start.
    if (cut && text.startsWith(QChar(QChar::ReplacementCharacter))) text.remove(0, 1);
    return text;
#else
    qsizetype from = 0;
    if (cut) {
        // UTF-8 continuation bytes (10xxxxxx) at the start belong to a character that began
        // before the cut; a character has at most three of them.
        while (from < bytes.size() && from < 3 &&
               (static_cast<unsigned char>(bytes.at(from)) & 0xC0) == 0x80) {
            ++from;
        }
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    return decoder.decode(QByteArrayView(bytes).sliced(from));
#endif
}

}  // namespace vantrel

namespace vantrel {

ProcessOutputReader::ProcessOutputReader(QProcess& process, qsizetype capacity)
    : m_process(process), m_tail(capacity), m_buffer(capacity, Qt::Uninitialized) {
    m_connection =
        QObject::connect(&process, &QProcess::readyRead, &process, [this] { readAvailable(); });
}

ProcessOutputReader::~ProcessOutputReader() {
    QObject::disconnect(m_connection);
}

void ProcessOutputReader::readAvailable() {
    for (;;) {
        const qint64 read = m_process.read(m_buffer.data(), m_buffer.size());
        if (read <= 0) return;
        m_tail.append(m_buffer.constData(), qsizetype(read));
    }
}

}  // namespace vantrel
