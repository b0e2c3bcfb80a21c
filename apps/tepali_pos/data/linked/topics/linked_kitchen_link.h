#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/kitchen/kitchen_backend.h"
#include "tepali_data/kitchen/kitchen_client.h"
#include "tepali_data/kitchen/kitchen_endpoint.h"
#include "tepali_data/kitchen/lan_network.h"

namespace tepali {

class LinkedConfiguration;
struct LinkedContext;
class LinkedPrinters;

/// The kitchen side of a linked device: the link to the kitchen display, built over the LAN key and
/// the addresses the business configuration announces or the one typed here, the kitchen orders still
/// waiting for it, and the kitchen papers handed to the printers.
class LinkedKitchenLink : public KitchenBackend {
public:
    LinkedKitchenLink(LinkedContext& context, const LinkedConfiguration& configuration,
                      LinkedPrinters& printers, KitchenScanner scanner, KitchenClientTimings timings);

    QString kitchenOutput() const override;
    std::optional<QSet<QString>> kitchenScreenCategories() const override;
    KitchenConnection kitchenConnection() const override;
    void searchKitchen() override;
    /// Stores the trimmed address with its host in plain decimal, rebuilds the link and searches now.
    QCoro::Task<> setKitchenAddress(QString text) override;
    void kitchenOrdersChanged() override;
    void kitchenPrint(KitchenPrintKind kind, const KitchenOrder& order, const QStringList& itemIds) override;

    /// This device's kitchen orders of the last three hours still waiting for the display.
    int kitchenWaiting() const { return m_kitchenWaiting; }
    /// The running client; none while the link is not used.
    const KitchenClient* kitchenClient() const { return m_kitchenClient.get(); }
    /// The address typed on this device as it stored it.
    void restoreManualAddress(std::optional<QString> address) { m_manualKitchenAddress = std::move(address); }
    /// Builds, keeps or stops the client as the key, the kitchen devices, the typed address and the
    /// kitchen output say.
    void _updateKitchenLink();
    void _stopKitchen();
    /// The addresses the client tries first: the typed one, the last that answered, the announced ones.
    QCoro::Task<QList<KitchenEndpoint>> _kitchenEndpoints();
    /// Stores the display's versions and merges them into the model.
    QCoro::Task<> _onKitchenOrders(QList<KitchenOrder> orders);
    /// Recounts `kitchenWaiting`; a failure keeps the old count.
    QCoro::Task<> _refreshWaiting();
    /// The kitchen orders the display's versions were stored into but never handed to the model (a
    /// later order of the same batch failed): the next operations sync takes them over.
    const QSet<QString>& notHandedOver() const { return m_notHandedOver; }
    void handedOver(const QSet<QString>& ids) { m_notHandedOver.subtract(ids); }

private:
    LinkedContext& m_context;
    const LinkedConfiguration& m_configuration;
    LinkedPrinters& m_printers;
    const KitchenScanner m_kitchenScanner;
    const KitchenClientTimings m_kitchenTimings;
    std::optional<QString> m_manualKitchenAddress;
    std::unique_ptr<KitchenClient> m_kitchenClient;
    /// The LAN key the running client was built with.
    std::optional<QString> m_kitchenClientKey;
    int m_kitchenWaiting = 0;
    QSet<QString> m_notHandedOver;
};

} // namespace tepali
