#include <gtest/gtest.h>

#include <QApplication>
#include <QCoroTask>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "core/wrappers/file_picker_wrapper.h"

namespace vantrel {
namespace {

using FileType = FilePickerWrapper::FileType;

struct FilterCase {
    std::optional<QStringList> extensions;
    FileType type;
    const char* filter;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << c.filter;
}

class DialogFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DialogFilter, labelsTheExtensionsAndListsTheirPatterns) {
    EXPECT_EQ(FilePickerWrapper::filterFor(GetParam().extensions, GetParam().type),
              QString::fromUtf8(GetParam().filter));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogFilter,
    ::testing::Values(FilterCase{QStringList{"vts", "txt"}, FileType::custom,
                                 "Files (*.vts,*.txt) (*.vts *.txt)"},
                      FilterCase{QStringList{"exe"}, FileType::custom, "Files (*.exe) (*.exe)"},
                      FilterCase{QStringList{"vts"}, FileType::any, "All Files (*.*)"},
                      FilterCase{std::nullopt, FileType::any, "All Files (*.*)"}));

/// Answers the next file dialog the code under test opens, from inside its event loop, for as
/// long as it lives. The dialog lists its folder in the background and may still change its own
/// selection or ask back (a message box) while that runs, so the answer is given again, after
/// closing any message box, for as long as that same dialog stays open.
class DialogAnswerer {
public:
    explicit DialogAnswerer(std::function<void(QFileDialog&)> answer)
        : m_answer(std::move(answer)) {
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start(20);
    }

private:
    void poll() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                box->done(QMessageBox::Ok);
                return;
            }
            if (auto* d = qobject_cast<QFileDialog*>(widget); !m_answered && d && d->isVisible()) {
                m_dialog = d;
            }
        }
        if (!m_dialog || !m_dialog->isVisible()) {
            if (m_answered) m_poll.stop();  // answered and closed
            return;
        }
        if (m_answered && ++m_ticksSinceAnswer < 10) return;
        m_answered = true;
        m_ticksSinceAnswer = 0;
        m_answer(*m_dialog);
    }

    std::function<void(QFileDialog&)> m_answer;
    QTimer m_poll;
    QPointer<QFileDialog> m_dialog;
    bool m_answered = false;
    int m_ticksSinceAnswer = 0;
};

class NativeDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        QFile script(m_folder.filePath("setup.vts"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_folder;
    FilePickerWrapper m_picker;
};

TEST_F(NativeDialogs, pickFilesOpensInTheInitialFolderWithTheFilterAndGivesTheFullPath) {
    QStringList filters;
    QString directory;
    DialogAnswerer answerer([&](QFileDialog& dialog) {
        filters = dialog.nameFilters();
        directory = dialog.directory().absolutePath();
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        // selectFile() leaves the name box alone while it has the keyboard focus, which it
        // may or may not have by now.
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            name->clearFocus();
        }
        dialog.selectFile(m_folder.filePath("setup.vts"));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    const auto picked = QCoro::waitFor(
        m_picker.pickFiles(QStringList{"vts", "txt"}, m_folder.path(), FileType::custom));
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, QStringList{QDir::toNativeSeparators(m_folder.filePath("setup.vts"))});
    EXPECT_EQ(filters, QStringList{"Files (*.vts,*.txt) (*.vts *.txt)"});
    EXPECT_EQ(directory, QDir(m_folder.path()).absolutePath());
}

TEST_F(NativeDialogs, cancellingEitherDialogGivesNothing) {
    {
        DialogAnswerer answerer([](QFileDialog& dialog) { dialog.reject(); });
        EXPECT_FALSE(
            QCoro::waitFor(m_picker.pickFiles(std::nullopt, m_folder.path(), FileType::any)));
    }
    DialogAnswerer answerer([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(QCoro::waitFor(m_picker.getDirectoryPath()));
}

TEST_F(NativeDialogs, getDirectoryPathOffersFoldersOnlyAndGivesTheFullPath) {
    QDir(m_folder.path()).mkdir("tools");
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    DialogAnswerer answerer([&](QFileDialog& dialog) {
        mode = dialog.fileMode();
        // With nothing selected, a folder dialog answers the folder it shows.
        dialog.setDirectory(m_folder.filePath("tools"));
        QMetaObject::invokeMethod(&dialog, "accept");
    });
    const auto picked = QCoro::waitFor(m_picker.getDirectoryPath());
    EXPECT_EQ(mode, QFileDialog::Directory);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, QDir::toNativeSeparators(m_folder.filePath("tools")));
}

}  // namespace
}  // namespace vantrel
