#include "apps/tepali_pos/startup/open_linked_device.h"

#include <exception>
#include <utility>

namespace tepali {

namespace {

/// The configuration pull keeps its own failure in the model (`configError`), which the PIN screen
/// offers to retry: start-up goes on either way.
QCoro::Task<> pullConfiguration(LocalPosData& model) {
    try {
        auto pulling = model.refresh();
        co_await std::move(pulling);
    } catch (const std::exception&) {
    }
}

QCoro::Task<std::unique_ptr<PosData>> open(LinkedOpening opening, LinkedDeviceOptions options) {
    options.clock = opening.clock;
    auto model = std::make_unique<LocalPosData>(
        linkedDeviceParts(opening.client, opening.database, opening.identity, std::move(options)));
    std::exception_ptr failure;
    try {
        auto starting = model->start();
        co_await std::move(starting);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        model->dispose();
        std::rethrow_exception(failure);
    }
    if (model->hasStaff()) {
        // Workers can already sign in: the fresh configuration arrives behind the PIN screen.
        pullConfiguration(*model);
    } else {
        opening.setStatus(QStringLiteral("Descargando la carta y los trabajadores…"));
        auto pulling = pullConfiguration(*model);
        co_await std::move(pulling);
    }
    co_return model;
}

} // namespace

LinkedRoad openLinkedDevice(LinkedDeviceOptions options) {
    return [options](LinkedOpening opening) { return open(std::move(opening), options); };
}

} // namespace tepali
