/*
 * Checks how ProcessLaunch turns a program and its arguments into a launch. Executables start
 * directly, .msi packages go through msiexec, and batch files go through cmd.exe with one prebuilt
 * native command line. Two local models check that line from outside. interpretAsCmd replays what
 * cmd.exe does with a /s /c line and flags anything it would expand or treat as a metacharacter.
 * splitLikeTheCRuntime then splits the result back into arguments, and an argument counts as
 * carried when that round trip returns it unchanged, after the script path and before the
 * following argument.
 */
#include "features/installation/domain/command_executor/process_launch.h"

#include <gtest/gtest.h>

#include "features/installation/domain/failures/installation_error.h"

using namespace vantrel;

namespace {

// The interpreter path given to every ProcessLaunch::windows call; batch launches must name it as
// their program.
const QString kCmd = QStringLiteral("C:\\Windows\\system32\\cmd.exe");

/// What cmd.exe does with a /s /c line before starting the script: drop the outer pair of
/// quotes and expand variables. Only the guard variable `%cd:~,%` (an empty substring) occurs
/// in our lines; any other "%" that could start an expansion is reported as unsafe.
struct CmdView {
    QString command;   ///< the line cmd.exe executes
    bool safe = true;  ///< no metacharacter outside quotes, no expandable "%...%"
};

// Reports unsafe at once when the fixed switches or the closing quote are missing; otherwise it
// strips the outer quote pair that /s removes, expands the guards, then scans for unquoted
// metacharacters.
CmdView interpretAsCmd(const QString& nativeArguments) {
    const QString prefix = QStringLiteral("/d /e:ON /v:OFF /s /c \"");
    CmdView view;
    if (!nativeArguments.startsWith(prefix) || !nativeArguments.endsWith(QLatin1Char('"'))) {
        view.safe = false;
        return view;
    }
    QString line = nativeArguments.mid(prefix.size());
    line.chop(1);
    // Variable expansion: "%cd:~,%" vanishes; a "%" left over must not pair with a later one.
    const QString guard = QStringLiteral("%cd:~,%");
    QString expanded;
    for (qsizetype i = 0; i < line.size();) {
        if (line.mid(i, guard.size()) == guard) {
            i += guard.size();
            continue;
        }
        if (line.at(i) == QLatin1Char('%')) {
            // The guard must follow at once, or a later "%" could close a variable name.
            if (line.mid(i + 1, guard.size()) != guard) view.safe = false;
            expanded += QLatin1Char('%');
            // Skips the "%" and a guard's length after it, so "100%%cd:~,% sure" becomes "100%
            // sure"; the lone "%" kept here is checked again below when it is outside quotes.
            i += 1 + guard.size();
            continue;
        }
        expanded += line.at(i++);
    }
    bool quoted = false;
    for (const QChar c : expanded) {
        // The quote state flips on every quote, so a doubled quote inside a quoted argument leaves
        // it unchanged once both are read.
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (!quoted && QStringLiteral("&|<>^()!%").contains(c)) view.safe = false;
    }
    view.command = expanded;
    return view;
}

/// The program's own view of its command line, by the Microsoft C runtime's rules.
QStringList splitLikeTheCRuntime(const QString& line) {
    QStringList out;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size();) {
        const QChar c = line.at(i);
        if (!quoted && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (inArgument) out.append(current);
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        inArgument = true;
        // A run of backslashes matters only before a quote: 3 backslashes then a quote give one
        // backslash and a literal quote, while 4 give two backslashes and the quote toggles
        // quoting; elsewhere every backslash is kept.
        if (c == QLatin1Char('\\')) {
            qsizetype n = 0;
            while (i < line.size() && line.at(i) == QLatin1Char('\\')) ++n, ++i;
            if (i < line.size() && line.at(i) == QLatin1Char('"')) {
                current += QString(n / 2, QLatin1Char('\\'));
                if (n % 2 == 1) {
                    current += QLatin1Char('"');
                    ++i;
                }
            } else {
                current += QString(n, QLatin1Char('\\'));
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            // Inside quotes, two quotes in a row give one literal quote and quoting continues,
            // which is how "x""y" comes back as x"y.
            if (quoted && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                current += QLatin1Char('"');
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    // An empty quoted argument "" still sets inArgument, so it is kept as an empty string.
    if (inArgument) out.append(current);
    return out;
}

// TOOL.COM and Product.MSI show the extension is matched regardless of case; an .msi is passed to
// msiexec after /i, ahead of the given arguments, and direct leaves the native line empty.
TEST(ProcessLaunch, startsProgramsAndInstallersWithoutTheInterpreter) {
    const QStringList args{"/quiet", "a b"};
    EXPECT_EQ(ProcessLaunch::windows("C:\\x\\setup.exe", args, kCmd),
              (ProcessLaunch{"C:\\x\\setup.exe", args, {}}));
    EXPECT_EQ(ProcessLaunch::windows("C:\\x\\TOOL.COM", args, kCmd),
              (ProcessLaunch{"C:\\x\\TOOL.COM", args, {}}));
    EXPECT_EQ(ProcessLaunch::windows("C:\\x\\Product.MSI", args, kCmd),
              (ProcessLaunch{"msiexec.exe", {"/i", "C:\\x\\Product.MSI", "/quiet", "a b"}, {}}));
    EXPECT_EQ(ProcessLaunch::direct("/opt/x/run.sh", args),
              (ProcessLaunch{"/opt/x/run.sh", args, {}}));
}

// Inside the outer quotes that /s strips, the path and any argument with a space or quote are
// quoted, an embedded quote is doubled and the empty argument becomes a quote pair; arguments
// stays empty.
TEST(ProcessLaunch, batchFilesGoThroughTheInterpreterWithAnExactLine) {
    const ProcessLaunch launch =
        ProcessLaunch::windows("C:\\My Files\\setup.cmd", {"plain", "a b", "x\"y", ""}, kCmd);

    EXPECT_EQ(launch.program, kCmd);
    EXPECT_TRUE(launch.arguments.isEmpty());
    EXPECT_EQ(
        launch.nativeArguments,
        "/d /e:ON /v:OFF /s /c \"\"C:\\My Files\\setup.cmd\" plain \"a b\" \"x\"\"y\" \"\"\"");
}

TEST(ProcessLaunch, interpreterArgumentsAreNeitherSplitNorExpanded) {
    const QStringList arguments = {
        "plain",      "with space", "double\"quote", "\"quoted\"",
        "a & b",      "a|b",        "100%",          "%PATH%",
        "%%",         "^caret",     "<in",           ">out",
        "!bang!",     "(paren)",    "semi;colon",    "",
        "trailing\\", "C:\\dir\\",  "back\\\"slash", "two\\\\\"",
        "tab\there",  "ünïcødé",    "=equals",       ",comma",
        "a\"&\"b",
    };
    for (const QString& argument : arguments) {
        // Each argument is followed by "next", so a trailing backslash or quote that leaked would
        // merge or shift arguments; the "%" in the script path checks that the path is guarded
        // too.
        const ProcessLaunch launch =
            ProcessLaunch::windows("C:\\100% sure\\run.bat", {argument, "next"}, kCmd);
        const CmdView view = interpretAsCmd(launch.nativeArguments);
        EXPECT_TRUE(view.safe) << argument.toStdString() << " -> "
                               << launch.nativeArguments.toStdString();
        EXPECT_EQ(splitLikeTheCRuntime(view.command),
                  (QStringList{"C:\\100% sure\\run.bat", argument, "next"}))
            << argument.toStdString() << " -> " << launch.nativeArguments.toStdString();
    }
}

TEST(ProcessLaunch, whatTheInterpreterCannotPassOnIsRefused) {
    EXPECT_THROW(ProcessLaunch::windows("C:\\x\\run.bat", {"line\nbreak"}, kCmd),
                 InstallationError);
    EXPECT_THROW(ProcessLaunch::windows("C:\\x\\run.bat", {"carriage\rreturn"}, kCmd),
                 InstallationError);
    // A quote in the script path is refused as well, while a line break is accepted when the
    // program starts directly without cmd.exe.
    EXPECT_THROW(ProcessLaunch::windows("C:\\x\"y\\run.bat", {}, kCmd), InstallationError);
    EXPECT_NO_THROW(ProcessLaunch::windows("C:\\x\\setup.exe", {"line\nbreak"}, kCmd));
}

}  // namespace
