// A tick in the programs feed on a large catalogue (50 categories, 1,000 programs of 20
// commands each), from the tick until the next finished feed tree is delivered, against
// reading the same data once by hand: the 20,000 stored command rows with raw sqlite3 (one
// query per command table), or the 1,000 script files read and split into lines.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "core/async/blocking_wait.h"
#include "core/providers/data_source_providers.h"
#include "features/management/presentation/viewmodels/feed_controller.h"
#include "support/large_catalogue.h"

using namespace vantrel;
using vantrel::bench::Catalogue;
using vantrel::bench::categoryOf;
using vantrel::bench::kCategories;
using vantrel::bench::kCommands;
using vantrel::bench::kPrograms;
using vantrel::bench::programId;

namespace {

/// Waits for events until the condition holds.
template <typename F>
void waitFor(F condition) {
    // Polls, processing events for up to 5 ms at a time, so queued signals and continuations run
    // on this thread; if 60 seconds pass without the condition holding, it throws instead of
    // hanging.
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 60000) throw std::runtime_error("timed out");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Builds the catalogue with the given storage kind, subscribes to the feed stream, and times one
// program interaction per iteration until the next tree arrives.
void tickToTree(benchmark::State& state, ProgramCommandStorageType storage) {
    Catalogue catalogue(storage);
    ProviderContainer container;
    std::vector<FeedTree> trees;
    Subscription treeSubscription;
    auto follow = container.listen<Stream<FeedTree>>(
        showableSelectableFeedStreamProvider,
        [&](const Stream<FeedTree>& stream) {
            // The subscription is kept in a variable outside the callback so it stays alive; each
            // delivered tree is appended, and the vector's size marks new deliveries.
            treeSubscription = stream.listen([&](const FeedTree& tree) { trees.push_back(tree); });
        },
        true);
    // The untimed setup waits for a tree of all kCategories categories and a controller map of the
    // same size, so the first iteration does not include the initial load.
    waitFor([&] {
        return !trees.empty() && trees.back().size() == kCategories &&
               container.read(feedControllerProvider)->feedMap().entries().size() == kCategories;
    });
    bool value = true;
    for (auto _ : state) {
        // The tree count before the call is what tells a new tree apart.
        const auto seen = trees.size();
        container.read(feedControllerProvider)
            ->onProgramInteraction(programId(7), categoryOf(7), value);
        // The value alternates between true and false, so no two successive ticks ask for the same
        // state.
        value = !value;
        waitFor([&] { return trees.size() > seen; });
        // The first program of the first category must carry kCommands commands, which checks that
        // the delivered tree holds the command data.
        if (trees.back().front()->programs.front()->commandCount != kCommands) {
            state.SkipWithError("wrong commands");
        }
    }
}

void FeedTickStored1000x20(benchmark::State& state) {
    tickToTree(state, ProgramCommandStorageType::persistent);
}

void FeedTickStored1000x20_baseline(benchmark::State& state) {
    Catalogue catalogue(ProgramCommandStorageType::persistent);
    sqlite3* db = nullptr;
    // A relative path, so the file is looked up in the current working directory; it is opened
    // read-only because this baseline only reads.
    if (sqlite3_open_v2("data/vantrel_db.sqlite", &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open");
    const char* tables[] = {"commands_execute_table", "commands_copy", "commands_delete",
                            "commands_move", "commands_make_dir"};
    for (auto _ : state) {
        qsizetype rows = 0;
        for (const char* table : tables) {
            sqlite3_stmt* s = nullptr;
            // Prepared and finalized inside the loop, so compiling the statement is part of each
            // timed pass.
            sqlite3_prepare_v2(db, (QByteArray("SELECT * FROM ") + table).constData(), -1, &s,
                               nullptr);
            while (sqlite3_step(s) == SQLITE_ROW) {
                // Every column of every row is turned into a QString, as a full read by hand.
                for (int c = 0; c < sqlite3_column_count(s); ++c) {
                    QString text =
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, c)),
                                          sqlite3_column_bytes(s, c));
                    benchmark::DoNotOptimize(text);
                }
                ++rows;
            }
            sqlite3_finalize(s);
        }
        // For 1,000 programs of 20 commands, the five tables must hold 20,000 rows between them.
        if (rows != kPrograms * kCommands) state.SkipWithError("wrong number of rows");
    }
    sqlite3_close(db);
}

void FeedTickScripts1000x20(benchmark::State& state) {
    tickToTree(state, ProgramCommandStorageType::script);
}

void FeedTickScripts1000x20_baseline(benchmark::State& state) {
    Catalogue catalogue(ProgramCommandStorageType::script);
    for (auto _ : state) {
        qsizetype lines = 0;
        for (int p = 0; p < kPrograms; ++p) {
            QFile file(QStringLiteral("scripts/%1.vts").arg(programId(p)));
            if (!file.open(QIODevice::ReadOnly)) state.SkipWithError("cannot read");
            const QStringList split =
                QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            lines += split.size();
        }
        if (lines != kPrograms * kCommands) state.SkipWithError("wrong number of lines");
    }
}

}  // namespace

// Each benchmark runs for at least two seconds, so the time of a tick is averaged over many ticks.
BENCHMARK(FeedTickStored1000x20)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(FeedTickStored1000x20_baseline)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(FeedTickScripts1000x20)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(FeedTickScripts1000x20_baseline)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
