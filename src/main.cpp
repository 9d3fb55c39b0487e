/*
 * Calls the process-signals setup before anything else, then runs the application, whose result
 * becomes the process's exit code.
 */
#include "app/application.h"
#include "features/installation/domain/command_executor/process_signals.h"

int main(int argc, char** argv) {
    vantrel::process_signals::setUpVantrel();
    return vantrel::runApplication(argc, argv);
}
