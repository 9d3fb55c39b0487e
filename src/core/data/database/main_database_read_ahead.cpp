#include <future>

#include "core/data/database/command_rows.h"
#include "core/data/database/main_database.h"

namespace vantrel {

std::optional<MainDatabase::CommandCounts> MainDatabase::readAhead(
    const QString& filePath, int busyTimeoutMs, bool openFile,
    const std::shared_ptr<std::promise<bool>>& opened) {
    bool told = false;
    const auto tell = [&](bool checked) {
        if (told) return;
        told = true;
        opened->set_value(checked);
    };
    try {
        NativeDatabase own(filePath);
        // The window waits for this reading: it waits no longer for a busy file than its own
        // connection would.
        own.setBusyTimeout(busyTimeoutMs);
        if (openFile) {
            own.setOpeningSteps(
                [](NativeDatabase& native) { CatalogueSchema::runOpeningSteps(native, true); });
            (void)own.prepare(QStringLiteral("SELECT 1"));
        }
        tell(openFile);
        return command_rows::countByProgram(own);
    } catch (...) {
        // The window's connection opens (and checks) the file itself and reports the error.
        tell(false);
        return std::nullopt;
    }
}

void MainDatabase::prefetchCommandCounts() {
    settlePrefetch();
    const bool workerOpens = !m_native->isOpen();
    auto opened = std::make_shared<std::promise<bool>>();
    Prefetch prefetch;
    prefetch.changesAtStart = m_native->totalChanges();
    prefetch.result = std::async(std::launch::async, &MainDatabase::readAhead, m_native->filePath(),
                                 m_native->busyTimeout(), workerOpens, opened);
    if (workerOpens) m_openingGate->checkedByWorker = opened->get_future().share();
    m_prefetch = std::move(prefetch);
}

void MainDatabase::settlePrefetch() {
    if (m_prefetch && m_prefetch->result.valid()) m_prefetch->result.wait();
}

}  // namespace vantrel
