/*
 * Answers the model's questions on a linked device from state held elsewhere: the identity, the
 * mirrored configuration, and the pulls and uploads with their figures. Catalogue, staff and
 * settings are read from the configuration at the time of the call, with no copy kept here. What
 * this object does keep is the worker whose PIN matched last, which is handed to the next check,
 * and the stored lockout, which comes in through one method while another writes lockouts to the
 * device settings.
 */
#include "apps/tepali_pos/data/linked/topics/linked_business_answers.h"

#include <algorithm>
#include <utility>

#include "apps/tepali_pos/data/inbox/order_inbox.h"
#include "apps/tepali_pos/data/linked/linked_context.h"
#include "apps/tepali_pos/data/linked/sync/linked_config_pull.h"
#include "apps/tepali_pos/data/linked/sync/linked_configuration.h"
#include "apps/tepali_pos/data/linked/sync/linked_operations_sync.h"
#include "apps/tepali_pos/data/linked/sync/linked_uploads.h"
#include "apps/tepali_pos/data/pos_data.h"
#include "tepali_data/device/device_settings_store.h"

namespace tepali {

LinkedBusinessAnswers::LinkedBusinessAnswers(LinkedContext& context, const LinkedConfiguration& configuration,
                                             LinkedConfigPull& configPull, LinkedOperationsSync& operations,
                                             const LinkedUploads& uploads,
                                             std::function<QString(const QString&)> photoUrl)
    : m_context(context)
    , m_configuration(configuration)
    , m_configPull(configPull)
    , m_operations(operations)
    , m_uploads(uploads)
    , m_photoUrl(std::move(photoUrl)) {}

QString LinkedBusinessAnswers::deviceId() const {
    return m_context.identity.deviceId();
}

// A missing id counts as this device and gets its own name, just as its own id does; an id the
// configuration has no name for gets the generic text.
QString LinkedBusinessAnswers::deviceNameOf(const std::optional<QString>& id) const {
    if (!id || *id == m_context.identity.deviceId()) {
        return m_context.identity.deviceName();
    }
    return m_configuration.deviceNames().value(*id, QStringLiteral("otro equipo"));
}

QString LinkedBusinessAnswers::businessName() const {
    return m_configuration.businessName();
}

QList<ProductCategory> LinkedBusinessAnswers::categories() const {
    return m_configuration.catalog().categories();
}

QList<PaymentMethod> LinkedBusinessAnswers::paymentMethods() const {
    QList<PaymentMethod> methods;
    methods.reserve(m_configuration.catalog().paymentMethods().size());
    for (const BusinessPaymentMethod& method : m_configuration.catalog().paymentMethods()) {
        methods.append(method.method());
    }
    return methods;
}

QList<Discount> LinkedBusinessAnswers::discounts() const {
    return m_configuration.catalog().discounts();
}

QList<PosTable> LinkedBusinessAnswers::tables() const {
    QList<PosTable> tables;
    tables.reserve(m_configuration.catalog().tables().size());
    for (const TableSpot& spot : m_configuration.catalog().tables()) {
        tables.append(PosTable{spot.id(), spot.label(), spot.areaName()});
    }
    return tables;
}

QList<Product> LinkedBusinessAnswers::products() const {
    return m_configuration.catalog().products();
}

// The generic label stands in for an id that is not in the mirrored staff, an empty staff list
// included.
QString LinkedBusinessAnswers::workerName(const QString& id) const {
    for (const StaffCredential& member : m_configuration.staff()) {
        if (member.id() == id) {
            return member.name();
        }
    }
    return QStringLiteral("Trabajador");
}

std::optional<QString> LinkedBusinessAnswers::receiptSeries() const {
    return m_context.identity.receiptSeries();
}

DocumentSettings LinkedBusinessAnswers::chargeDocuments() const {
    return m_configuration.documentSettings();
}

std::optional<QString> LinkedBusinessAnswers::photoUrl(const Product& product) const {
    // Three cases give no address: no path, an empty path, and no builder, which has to be tested
    // because calling an empty std::function throws.
    if (!product.imagePath() || product.imagePath()->isEmpty() || !m_photoUrl) {
        return std::nullopt;
    }
    return m_photoUrl(*product.imagePath());
}

// The result always holds a value on a linked device. The QR error is read through the model,
// which therefore must still exist when this is called.
std::optional<SyncFigures> LinkedBusinessAnswers::syncFigures() const {
    return SyncFigures{
        .refreshing = m_configPull.refreshing(),
        .configSyncedAt = m_configPull.configSyncedAt(),
        .configError = m_configPull.configError(),
        .opsPulledAt = m_operations.opsPulledAt(),
        .opsError = m_operations.opsError(),
        .uploadedAt = m_uploads.uploadedAt(),
        .uploadError = m_uploads.uploadError(),
        .pendingUploads = m_uploads.pendingUploads(),
        .rejectedUploads = m_uploads.rejectedUploads(),
        .lastRejection = m_uploads.lastRejection(),
        .qrOrdersEnabled = m_configuration.qrOrdersEnabled(),
        .qrError = m_context.model->inbox().qrError(),
    };
}

QCoro::Task<std::optional<PosWorker>> LinkedBusinessAnswers::verifyPin(QString pin) {
    const QPointer<PosData> self(m_context.model);
    auto verify = m_pinVerifier.verify(pin, m_configuration.staff(), m_lastWorkerId);
    const std::optional<StaffCredential> credential = co_await std::move(verify);
    if (!credential) {
        co_return std::nullopt;
    }
    // The model may have gone during the check, and the field must not be written then; the answer
    // itself needs only the local credential and a static conversion.
    if (self) {
        m_lastWorkerId = credential->id();
    }
    co_return LinkedConfiguration::_posWorker(*credential);
}

// Only writes the setting: storedPinLockout goes on returning the value last given to
// keepStoredPinLockout, and no change is announced here.
void LinkedBusinessAnswers::savePinLockout(const PinLockout& lockout) {
    m_context.writeSetting(device_setting::pinLockout, QString::fromStdString(lockout.toJson().dump()));
}

void LinkedBusinessAnswers::keepStoredPinLockout(PinLockout lockout) {
    // Assigned before the announcement, so a listener that reads storedPinLockout in response gets
    // the new value.
    m_storedLockout = std::move(lockout);
    m_storedLockoutChanged.announce();
}

QCoro::Task<> LinkedBusinessAnswers::refresh() {
    auto pull = m_configPull._refreshConfig();
    co_await std::move(pull);
}

QCoro::Task<> LinkedBusinessAnswers::syncOperationsNow() {
    return m_operations.syncOperationsNow();
}

} // namespace tepali
