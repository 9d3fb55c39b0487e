// The baseline of the command-line install benchmark: a process that makes the same folders
// as the installation does, in a plain loop. Usage: vantrel_mkdir_loop PROGRAMS COMMANDS
// makes install/pP/dC for every P below PROGRAMS and C below COMMANDS, relative to the
// working directory.
#include <QCoreApplication>
#include <QDir>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) return 64;
    const int programs = args[1].toInt();
    const int commands = args[2].toInt();
    QDir here;
    for (int p = 0; p < programs; ++p) {
        for (int c = 0; c < commands; ++c) {
            if (!here.mkpath(QStringLiteral("install/p%1/d%2").arg(p).arg(c))) return 1;
        }
    }
    return 0;
}
