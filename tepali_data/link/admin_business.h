#pragma once

#include <QList>
#include <QString>

#include "tepali_core/base/errors.h"

namespace tepali {

/// A business that the signed-in account owns or administers.
class AdminBusiness {
public:
    AdminBusiness(QString businessId, QString name)
        : m_businessId(std::move(businessId))
        , m_name(std::move(name)) {}

    const QString& businessId() const { return m_businessId; }
    /// "Negocio" when the backend gave no name.
    const QString& name() const { return m_name; }

    bool operator==(const AdminBusiness&) const = default;

private:
    QString m_businessId;
    QString m_name;
};

/// The account administers several businesses and linking has to know which one.
class ChooseBusinessException : public DeviceLinkException {
public:
    explicit ChooseBusinessException(QList<AdminBusiness> businesses)
        : DeviceLinkException(QStringLiteral("Elige el negocio al que pertenece este equipo"))
        , m_businesses(std::move(businesses)) {}

    /// The businesses to choose from, in the backend's order.
    const QList<AdminBusiness>& businesses() const { return m_businesses; }
    TEPALI_ERROR_KIND(ChooseBusinessException)

private:
    QList<AdminBusiness> m_businesses;
};

} // namespace tepali
