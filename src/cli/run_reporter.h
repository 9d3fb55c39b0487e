#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "core/data/models/interactable_category.h"

namespace vantrel {

/// Tells the user what an installation run does: one line per state change of a category,
/// program or command node (text, or one JSON object per line), then a closing summary.
/// It reads the states of the run's own tree, whose nodes the run changes in place.
class RunReporter {
public:
    /// What the run came to, counted from the reported command states.
    struct Counts {
        int categories = 0;
        int programs = 0;
        int commands = 0;
        int executed = 0;
        int failed = 0;   ///< every failed command, those allowed to fail included
        int ignored = 0;  ///< failed commands that let their program go on
        int aborted = 0;
        int notRun = 0;        ///< commands not run because an earlier command of theirs failed
        int programsDone = 0;  ///< programs that ended executed, with warnings or not
        int programsWithWarnings = 0;
        int programsFailed = 0;

        /// Failed commands that ended their program: these make the run fail.
        [[nodiscard]] int failedForGood() const { return failed - ignored; }
        /// Programs that did not end done or failed (not reached, aborted, stopped).
        [[nodiscard]] int programsNotRun() const {
            return programs - programsDone - programsFailed;
        }
    };

    explicit RunReporter(bool json);

    /// The tree the run walks; every node starts as idle.
    void setTree(const FeedTree& tree);
    /// Reports the state changes since the last call. Only the part of the tree that the run
    /// can have reached is looked at, so a long run costs little per step.
    void update();
    /// Reports the changes that were never sent as a snapshot (the categories an abort ends).
    /// With `stopped` (the run was aborted or ended with an error), every node left unfinished
    /// (idle, executing or paused) is reported as aborted.
    void finish(bool stopped);
    [[nodiscard]] const Counts& counts() const { return m_counts; }
    /// What the closing line tells besides the counts.
    struct SummaryExtras {
        bool restartNeeded = false;
        /// The report's JSON file; empty when none was written.
        QString reportPath;
    };
    /// The closing line, with the exit status the process ends with.
    void writeSummary(int exitCode, const SummaryExtras& extras) const;

    /// The plan of a dry run: one line per command (or per program without commands), in
    /// order, then a summary.
    static void writePlan(const FeedTree& tree, bool json);

private:
    struct CommandRecord {
        const InteractableCommand* node;
        ExecutionState reported = ExecutionState::idle;
    };
    struct ProgramRecord {
        const InteractableProgram* node;
        ExecutionState reported = ExecutionState::idle;
        std::vector<CommandRecord> commands;
        size_t cursor = 0;  ///< commands before it have reached their final state
    };
    struct CategoryRecord {
        const InteractableCategory* node;
        ExecutionState reported = ExecutionState::idle;
        std::vector<ProgramRecord> programs;
        size_t cursor = 0;
    };
    /// How a pass looks at the tree.
    struct Pass {
        bool whole = false;    ///< every node, not only those the run can have reached
        bool stopped = false;  ///< unfinished nodes count as aborted
    };

    void visit(CategoryRecord& category, const Pass& pass);
    void visit(const CategoryRecord& category, ProgramRecord& program, const Pass& pass);
    void visit(const CategoryRecord& category, const ProgramRecord& program, size_t position,
               CommandRecord& command, const Pass& pass);
    void report(ExecutionState state, const CategoryRecord* category,
                const ProgramRecord* program = nullptr, size_t position = 0,
                const CommandRecord* command = nullptr);

    bool m_json;
    std::vector<CategoryRecord> m_categories;
    size_t m_cursor = 0;
    Counts m_counts;
};

}  // namespace vantrel
