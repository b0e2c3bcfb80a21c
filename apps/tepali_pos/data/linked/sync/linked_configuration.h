#pragma once

#include <memory>
#include <optional>
#include <utility>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <qcoro/qcorotask.h>

#include "apps/tepali_pos/data/catalog/catalogue_backend.h"
#include "apps/tepali_pos/data/signin/pos_worker.h"
#include "tepali_core/base/json.h"
#include "tepali_core/invoicing/customer.h"
#include "tepali_core/invoicing/sale_document.h"
#include "tepali_core/printing/papers/receipt_header.h"
#include "tepali_data/catalog/catalog_snapshot.h"
#include "tepali_data/kitchen/kitchen_endpoint.h"
#include "tepali_data/staff/staff_credential.h"

namespace tepali {

class AvailabilityService;
class CatalogRepository;
class LinkedKitchenLink;
struct LinkedContext;
class StaffRepository;
class StockService;

/// The business configuration as the mirror that the configuration pull fills holds it: the catalogue,
/// the staff, the documents and the receipt header, the business's devices and the kitchen's settings.
/// The catalogue's own changes (stock, availability, this device's tabs) are stored from here.
class LinkedConfiguration : public CatalogueBackend {
public:
    /// The kitchen-display link follows each reload.
    LinkedConfiguration(LinkedContext& context, LinkedKitchenLink& kitchen,
                        std::shared_ptr<StockService> stock,
                        std::shared_ptr<AvailabilityService> availability);

    QCoro::Task<qint64> saveStock(StockChange change, PosWorker worker) override;
    QCoro::Task<> saveAvailability(Product product, bool available, PosWorker worker) override;
    QCoro::Task<> storeCatalogTabs(QList<CatalogTab> tabs) override;
    QCoro::Task<> storeSelectedCatalogTab(std::optional<QString> id) override;
    QList<CatalogTab> storedCatalogTabs() const override { return m_storedTabs; }
    std::optional<QString> storedSelectedCatalogTab() const override { return m_storedSelectedTab; }
    const ChangeNotice& storedCatalogTabsChanged() const override { return m_storedTabsChanged; }
    /// Keeps the quick tabs and the selected one read from the device settings at start and announces
    /// them.
    void keepStoredCatalogTabs(QList<CatalogTab> tabs, std::optional<QString> selected);
    /// The business's saved customers as the last reload read them, announced by each reload; the
    /// customer directory answers them.
    const QList<Customer>& storedCustomers() const { return m_customers; }
    const ChangeNotice& storedCustomersChanged() const { return m_customersChanged; }

    /// Rebuilds the configuration state from the mirror.
    QCoro::Task<> _reload();
    /// Reloads the catalogue from the mirror and notifies.
    QCoro::Task<> reloadCatalog();
    /// Adds the event's stock change to the mirrored rows and reloads the catalogue; failures drop.
    QCoro::Task<> applyStock(StockDelta delta);

    const CatalogSnapshot& catalog() const { return m_catalog; }
    const QList<StaffCredential>& staff() const { return m_staff; }
    /// Some worker can sign in; start-up waits for a first configuration pull while there is none.
    bool hasStaff() const { return !m_staff.isEmpty(); }
    /// The catalogue's business name, else the identity's.
    QString businessName() const;
    /// The names of the business's devices by their ids.
    const QHash<QString, QString>& deviceNames() const { return m_deviceNames; }
    const DocumentSettings& documentSettings() const { return m_documentSettings; }
    const std::optional<ReceiptHeader>& receiptHeader() const { return m_receiptHeader; }
    const std::optional<QString>& lanKey() const { return m_lanKey; }
    const QString& kitchenOutput() const { return m_kitchenOutput; }
    const std::optional<QSet<QString>>& kitchenScreenCategories() const { return m_kitchenScreenCategories; }
    bool otherActivePos() const { return m_otherActivePos; }
    bool hasKitchenDevice() const { return m_hasKitchenDevice; }
    const QList<KitchenEndpoint>& kitchenEndpoints() const { return m_kitchenEndpoints; }
    bool qrOrdersEnabled() const { return m_qrOrdersEnabled; }
    bool deliveryEnabled() const { return m_deliveryEnabled; }
    /// The worker who hears of the order alerts: the last to sign in here, dropped when he leaves the
    /// staff.
    const std::optional<QString>& alertsWorkerId() const { return m_alertsWorkerId; }
    void setAlertsWorkerId(std::optional<QString> id) { m_alertsWorkerId = std::move(id); }

    /// The `PosWorker` of a staff credential.
    static PosWorker _posWorker(const StaffCredential& credential);

private:
    /// Sets the fields on a mirrored row and reloads the catalogue from the mirror.
    QCoro::Task<> patchMirror(QString table, QString id, Json fields);
    /// Keeps `catalog`, read from the mirror as the `read`-th catalogue, unless one read after it is
    /// kept already: reloads overlap, and their builds may end in any order.
    bool keepCatalog(quint64 read, CatalogSnapshot catalog);

    LinkedContext& m_context;
    LinkedKitchenLink& m_kitchen;
    const std::shared_ptr<StockService> m_stock;
    const std::shared_ptr<AvailabilityService> m_availability;
    const std::shared_ptr<CatalogRepository> m_catalogRepository;
    const std::shared_ptr<StaffRepository> m_staffRepository;

    CatalogSnapshot m_catalog{CatalogSnapshot::Fields{}};
    /// How many catalogues were read from the mirror, and which of them `m_catalog` is.
    quint64 m_catalogReads = 0;
    quint64 m_catalogKept = 0;
    QList<StaffCredential> m_staff;
    DocumentSettings m_documentSettings = DocumentSettings::fromBusiness(std::nullopt);
    std::optional<ReceiptHeader> m_receiptHeader;
    QHash<QString, QString> m_deviceNames;
    std::optional<QString> m_lanKey;
    QString m_kitchenOutput = QStringLiteral("screen");
    std::optional<QSet<QString>> m_kitchenScreenCategories;
    bool m_otherActivePos = false;
    bool m_hasKitchenDevice = false;
    QList<KitchenEndpoint> m_kitchenEndpoints;
    std::optional<QString> m_alertsWorkerId;
    bool m_qrOrdersEnabled = false;
    bool m_deliveryEnabled = false;
    QList<Customer> m_customers;
    ChangeNotice m_customersChanged;
    QList<CatalogTab> m_storedTabs;
    std::optional<QString> m_storedSelectedTab;
    ChangeNotice m_storedTabsChanged;
};

} // namespace tepali
