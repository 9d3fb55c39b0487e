#pragma once

// Helpers for tests that run the catalogue database on a real file in a temporary folder.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <exception>
#include <memory>
#include <optional>

#include "core/async/blocking_wait.h"
#include "core/async/stream.h"
#include "core/data/database/main_database.h"
#include "core/data/database/native_database.h"
#include "core/data/entities/commands/base_command.h"
#include "support/scoped_working_directory.h"

namespace vantrel::test {

/// Waits for the task and gives its result, or throws what it threw.
template <typename T>
T awaitTask(QCoro::Task<T> task) {
    return blockingWait(std::move(task));
}

/// Processes events until the condition holds or the time is up; returns the condition.
template <typename F>
bool processEventsUntil(F condition, int timeoutMs = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

/// Lets every posted event run, so that a test can check that nothing more arrived.
inline void drainEvents() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

/// Listens to a stream and keeps every value and error it delivers.
template <typename T>
class StreamRecorder {
public:
    explicit StreamRecorder(const Stream<T>& stream)
        : m_subscription(
              stream.listen([this](const T& value) { m_values.push_back(value); },
                            [this](const std::exception_ptr& e) { m_errors.push_back(e); })) {}

    /// Waits until `count` values have arrived in all.
    bool waitForValues(int count) {
        return processEventsUntil([&] { return int(m_values.size()) >= count; });
    }
    bool waitForErrors(int count) {
        return processEventsUntil([&] { return int(m_errors.size()) >= count; });
    }

    [[nodiscard]] const QList<T>& values() const { return m_values; }
    [[nodiscard]] const T& last() const { return m_values.last(); }
    [[nodiscard]] const QList<std::exception_ptr>& errors() const { return m_errors; }
    void cancel() { m_subscription.cancel(); }

private:
    QList<T> m_values;
    QList<std::exception_ptr> m_errors;
    Subscription m_subscription;
};

/// The text of the exception a call throws, or an empty text when it throws nothing.
template <typename F>
std::string thrownMessage(F f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

/// A second, independent connection to a database file, for looking at what is stored
/// (and for doing to the file what the program never would).
class RawConnection {
public:
    explicit RawConnection(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path.toStdString();
        }
    }
    ~RawConnection() { sqlite3_close(m_db); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    /// Rows as texts; a NULL is a null QString.
    QList<QStringList> query(const QString& sql) {
        QList<QStringList> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(m_db) << " in " << sql.toStdString();
            return rows;
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                if (sqlite3_column_type(statement, i) == SQLITE_NULL) {
                    row << QString();
                } else {
                    row << QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
                }
            }
            rows << row;
        }
        sqlite3_finalize(statement);
        return rows;
    }
    QString scalar(const QString& sql) {
        const auto rows = query(sql);
        return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first();
    }
    void execute(const QString& sql) {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << error << " in " << sql.toStdString();
            sqlite3_free(error);
        }
    }

private:
    sqlite3* m_db = nullptr;
};

/// Small records for the tests; ids are given so that expectations can name them.
inline Category category(const QString& id, const QString& name = QStringLiteral("Tools")) {
    return {id, name};
}
inline Program program(const QString& id, const QString& categoryId,
                       const QString& name = QStringLiteral("Program"),
                       ProgramCommandStorageType storage = ProgramCommandStorageType::persistent) {
    return {id, categoryId, name, std::nullopt, false, false, storage};
}
inline CommandExecute execAt(const QString& id, const QString& programId, int index) {
    return {id,    programId,
            index, FileSystemEntity::file(QStringLiteral("setup.exe")),
            0,     {QStringLiteral("/S")}};
}
inline CommandCopy copyAt(const QString& id, const QString& programId, int index) {
    return {id, programId, index, FileSystemEntity::file(QStringLiteral("a.txt")),
            FileSystemEntity::file(QStringLiteral("b.txt"))};
}
inline CommandDelete deleteAt(const QString& id, const QString& programId, int index) {
    return {id, programId, index, FileSystemEntity::file(QStringLiteral("old.txt")), false};
}
inline CommandMove moveAt(const QString& id, const QString& programId, int index) {
    return {id, programId, index, FileSystemEntity::file(QStringLiteral("c.txt")),
            FileSystemEntity::file(QStringLiteral("d.txt"))};
}
inline CommandMakeDir makeDirAt(const QString& id, const QString& programId, int index) {
    return {id, programId, index, FileSystemEntity::directory(QStringLiteral("install\\app"))};
}

/// A fresh working folder for each test, made the current directory while the test runs;
/// the database is data/vantrel_db.sqlite inside it, as in the program.
class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder.emplace();
        ASSERT_EQ(QDir::currentPath(), m_folder->path());
    }
    void TearDown() override {
        closeDatabase();
        m_folder.reset();
    }

    /// The MainDatabase over data/vantrel_db.sqlite, made on first use (the file itself is
    /// opened by the first statement).
    std::shared_ptr<MainDatabase> database() {
        if (!m_database) {
            m_native = std::make_shared<NativeDatabase>(NativeDatabase::defaultFilePath());
            m_database = std::make_shared<MainDatabase>(m_native);
        }
        return m_database;
    }
    MainDatabase& db() { return *database(); }
    void closeDatabase() {
        m_database.reset();
        m_native.reset();
    }

    /// The path the program uses for the database, as it names it in its errors.
    QString programDatabasePath() { return database()->native().filePath(); }
    [[nodiscard]] QString databasePath() const {
        return QDir(folderPath()).filePath(QStringLiteral("data/vantrel_db.sqlite"));
    }
    [[nodiscard]] QString folderPath() const { return m_folder->path(); }
    [[nodiscard]] QByteArray databaseBytes() const {
        QFile file(databasePath());
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }
    RawConnection raw() const { return RawConnection(databasePath()); }

private:
    std::optional<ScopedWorkingDirectory> m_folder;
    std::shared_ptr<NativeDatabase> m_native;
    std::shared_ptr<MainDatabase> m_database;
};

}  // namespace vantrel::test
