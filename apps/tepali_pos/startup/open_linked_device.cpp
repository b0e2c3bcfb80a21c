#include "apps/tepali_pos/startup/open_linked_device.h"

#include <exception>
#include <functional>
#include <utility>

#include "apps/tepali_pos/data/pos_data.h"

namespace tepali {

namespace {

/// The configuration pull keeps its own failure in the back end (`configError`), which the PIN screen
/// offers to retry: start-up goes on either way.
QCoro::Task<> pullConfiguration(LinkedBackend& linked) {
    try {
        auto pulling = linked.business().refresh();
        co_await std::move(pulling);
    } catch (const std::exception&) {
    }
}

QCoro::Task<std::unique_ptr<PosData>> open(LinkedOpening opening, LinkedDeviceOptions options,
                                           std::function<void(LinkedBackend&)> built) {
    options.clock = opening.clock;
    auto backend = std::make_unique<LinkedBackend>(
        linkedDeviceParts(opening.client, opening.database, opening.identity, std::move(options)));
    LinkedBackend& linked = *backend;
    auto model = std::make_unique<PosData>(std::move(backend), opening.clock);
    if (built) {
        built(linked);
    }
    std::exception_ptr failure;
    try {
        auto starting = linked.start();
        co_await std::move(starting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        model->dispose();
        std::rethrow_exception(failure);
    }
    if (linked.configuration().hasStaff()) {
        // Workers can already sign in: the fresh configuration arrives behind the PIN screen.
        pullConfiguration(linked);
    } else {
        opening.setStatus(QStringLiteral("Descargando la carta y los trabajadores…"));
        auto pulling = pullConfiguration(linked);
        co_await std::move(pulling);
    }
    co_return model;
}

} // namespace

LinkedRoad openLinkedDevice(LinkedDeviceOptions options, std::function<void(LinkedBackend&)> built) {
    return [options, built](LinkedOpening opening) { return open(std::move(opening), options, built); };
}

} // namespace tepali
