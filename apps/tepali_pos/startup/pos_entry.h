#pragma once

#include <chrono>
#include <memory>
#include <ostream>

#include <QString>
#include <QWidget>

#include "apps/tepali_pos/startup/pos_startup.h"

class QApplication;

namespace tepali {

/// The build settings the entry decides on, as a value so that a test can give its own.
struct EntrySettings {
    /// The hosted backend's address; empty in the demonstration build.
    QString backendUrl;
    /// The backend key compiled into the program.
    QString backendKey;

    static EntrySettings fromBuild();
};

/// How the program was asked to run.
struct EntryOptions {
    /// End with 0 right after the first page is painted (the smoke run and the cold-start
    /// measurement), at once with 1 after a start failure, and with 2 when nothing is painted in time.
    bool quitWhenReady = false;
    std::chrono::milliseconds readyWithin{10'000};
};

/// The window the entry opened; `failed` when it is the failure page.
struct EntryWindow {
    std::unique_ptr<QWidget> window;
    bool failed = false;
};

/// The signed-in flow that a linked build's start-up opens once its model is ready.
PosStartupOptions::SignedInFlow signedInFlow();

/// The application frame: the English (United States) locale, with our own fixed Spanish texts,
/// and the point of sale's theme at the root.
void prepareApplication(QApplication& application);

/// Builds the first window. A secret backend key is refused before anything else is made: its
/// message goes to `errors` and the failure page shows it without buttons, since the key is built
/// into the program and neither a retry nor a reset helps. Without a backend address the
/// demonstration opens; with one, the linked start-up over the backend's client.
EntryWindow openTepaliPos(const EntrySettings& settings, std::ostream& errors);

/// The program: the frame, the first window, then the event loop. Answers the exit code: non-zero
/// after a start failure, once its window is closed.
int runTepaliPos(QApplication& application, const EntrySettings& settings, const EntryOptions& options,
                 std::ostream& errors);

} // namespace tepali
