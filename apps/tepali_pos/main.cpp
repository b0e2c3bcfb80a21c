/*
 * Starts the Qt application, turns the `--quit-when-ready` argument into an entry option and
 * returns the entry function's result as exit code.
 */
#include <iostream>

#include <QApplication>
#include <QStringList>

#include "apps/tepali_pos/startup/pos_entry.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    tepali::EntryOptions options;
    options.quitWhenReady = QApplication::arguments().contains(QStringLiteral("--quit-when-ready"));
    return tepali::runTepaliPos(application, tepali::EntrySettings::fromBuild(), options, std::cerr);
}
