#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "apps/tepali_pos/data/printing/kitchen_connection.h"
#include "apps/tepali_pos/data/testing/printing_model.h"

namespace tepali::test {

/// A linked device for the settings' tests: the printing model with the kitchen link, the platform,
/// the print queue's counts and the server's unlink answer set by each case.
class LinkedSettingsModel : public PrintingModel {
public:
    explicit LinkedSettingsModel(std::shared_ptr<FixedClock> clock);

    KitchenConnection kitchen;
    bool windows = false;
    bool bluetooth = false;
    /// The queue's counts, when a case sets them; else the real queue's.
    std::optional<int> pending;
    std::optional<int> failed;
    int searches = 0;
    /// The server refuses the unlink with this message.
    std::optional<QString> unlinkRefusal;
    int unlinks = 0;
    /// While set, the server's unlink waits.
    bool holdUnlink = false;

    KitchenConnection kitchenConnection() const override;
    bool supportsWindowsPrinters() const override;
    bool supportsBluetoothPrinters() const override;
    void searchKitchen() override;
    int pendingPrints() const override;
    int failedPrints() const override;

protected:
    QCoro::Task<> unlinkOnServer(QString workerId) override;
};

} // namespace tepali::test
