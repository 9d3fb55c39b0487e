#include "core/data/database/main_database.h"

namespace vantrel {

void MainDatabase::transaction(const std::function<void()>& body) {
    beginTransaction();
    try {
        body();
    } catch (...) {
        rollbackTransaction();
        throw;
    }
    commitTransaction();
}

namespace {
QString savepointName(int depth) {
    return QStringLiteral("\"nested_%1\"").arg(depth);
}
}  // namespace

void MainDatabase::beginTransaction() {
    settlePrefetch();
    if (m_transactionDepth == 0) {
        m_native->execute(QStringLiteral("BEGIN IMMEDIATE"));
        m_changedInTransaction.emplace();
    } else {
        m_native->execute(QStringLiteral("SAVEPOINT ") + savepointName(m_transactionDepth));
    }
    ++m_transactionDepth;
}

void MainDatabase::commitTransaction() {
    if (m_transactionDepth == 0) throw StateError(QStringLiteral("No transaction is running"));
    if (m_transactionDepth > 1) {
        m_native->execute(QStringLiteral("RELEASE ") + savepointName(m_transactionDepth - 1));
        --m_transactionDepth;
        return;
    }
    // A failed commit leaves the transaction open: the caller rolls it back.
    m_native->execute(QStringLiteral("COMMIT"));
    m_transactionDepth = 0;
    const QSet<QString> changed = std::move(*m_changedInTransaction);
    m_changedInTransaction.reset();
    m_notifier->notify(changed);
}

void MainDatabase::rollbackTransaction() noexcept {
    if (m_transactionDepth == 0) return;
    --m_transactionDepth;
    try {
        if (m_transactionDepth > 0) {
            // What the outer transaction heard of stays heard: watchers then only read again.
            const QString name = savepointName(m_transactionDepth);
            m_native->execute(QStringLiteral("ROLLBACK TO ") + name);
            m_native->execute(QStringLiteral("RELEASE ") + name);
            return;
        }
        m_changedInTransaction.reset();
        if (m_native->inTransaction()) m_native->execute(QStringLiteral("ROLLBACK"));
    } catch (...) {
        // The first error is the one the caller needs to see.
    }
}

}  // namespace vantrel
